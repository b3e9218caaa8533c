// The reference-system and distribution section: set-up, load, the six add and delete buttons with
// their messages, and the wizard's defaults.

#include "SectionFixture.h"

#include "app/metadata/UctrlRefSystem.h"

namespace {

using UctrlRefSystemTest = SectionFixture<UctrlRefSystem>;

// Joins the first two columns of a row with a bar, so a whole list compares as one QStringList.
// ListItems counts from 1, and SubItems(1) is the second column. A row whose second column is
// empty ends in the bar, as "I2|" does in the load test.
QStringList Rows(const forms::ListView& view)
{
    QStringList rows;
    for (int i = 1; i <= view.ListItems.Count(); ++i)
        rows << view.ListItems(i).Text() + "|" + view.ListItems(i).SubItems(1);
    return rows;
}

TEST_F(UctrlRefSystemTest, SetUpFillsTheFunctionListOnceAndTwoColumnsPerList)
{
    const int count = gCodeLists.ByNumber(kFuncCodes)->Count();
    ASSERT_GT(count, 0);
    // The choice is made before the two further calls, so a list filled twice would show in the
    // count, and a list cleared and refilled would show as a lost selection.
    section->cmbFuncCode.SetListIndex(1);
    section->UserControl_Init();
    section->UserControl_Init();
    EXPECT_EQ(section->cmbFuncCode.ListCount(), count);
    EXPECT_EQ(section->cmbFuncCode.ListIndex(), 1);
    EXPECT_EQ(section->cmbFuncCode.Tag, "6");
    // List counts from 0 and Item from 1, so both name the first code.
    EXPECT_EQ(section->cmbFuncCode.List(0), gCodeLists.ByNumber(kFuncCodes)->Item(1).VALUE);
    for (const forms::ListView* view : {&section->lstvwRefSystem, &section->lstvwFormat, &section->lstvwDO})
        EXPECT_EQ(view->ColumnHeaders.Count(), 2);
    // 3165 - 50 is 3115, so a width from 3100 to 3130 passes.
    EXPECT_NEAR(section->lstvwRefSystem.ColumnHeaders(1).Width(), 3165 - 50, 15);  // whole pixels
    EXPECT_NEAR(section->lstvwDO.ColumnHeaders(2).Width(), 2985 - 50, 15);
    EXPECT_EQ(section->famRefSystem.Caption(), "기준계 정보(O)");
    EXPECT_EQ(section->famDTO_ONLINERES.Caption(), "온라인(O)");
    EXPECT_EQ(section->lblDO_FuncCode.Caption(), "획득방법(M)");
    EXPECT_EQ(section->cmdDODelete.Caption(), "삭제");
}

TEST_F(UctrlRefSystemTest, WizardWritesTheDefaultsThroughTheAddButtons)
{
    section->Wizard();
    // The whole text is compared, so the order of the elements counts and an extra one fails. The
    // format and the online option, added by two buttons, end up in one 배포정보. The function is
    // stored as its code 001, while the list below shows its name.
    EXPECT_EQ(Body(), "<기준계정보><기준계식별자><식별코드>세계기준계</식별코드></기준계식별자><기준계><기준계명칭><식별코드>GRS80</식별코드></기준계명칭></기준계></기준계정보>"
                      "<배포정보><배포포맷><포맷명>shp</포맷명><포맷버전>.</포맷버전></배포포맷><전송옵션><온라인><연결위치>http://geoinfo.borvane.example.kr/</연결위치>"
                      "<획득방법><온라인기능코드 value=\"001\"/></획득방법></온라인></전송옵션></배포정보>");
    EXPECT_EQ(Rows(section->lstvwRefSystem), QStringList({"세계기준계|GRS80"}));
    EXPECT_EQ(Rows(section->lstvwFormat), QStringList({"shp|."}));
    EXPECT_EQ(Rows(section->lstvwDO), QStringList({"http://geoinfo.borvane.example.kr/|내려받기"}));
    EXPECT_TRUE(section->txtRSID.Text().isEmpty());
    EXPECT_TRUE(section->txtFormat_Ver.Text().isEmpty());
    EXPECT_EQ(section->cmbFuncCode.ListIndex(), -1);
    // An empty transcript means that no add was refused for an empty field.
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(UctrlRefSystemTest, AnAddWithAnEmptyFieldTellsSoAndChangesNothing)
{
    struct Case {
        std::function<void()> fill;
        std::function<void()> add;
        QString message;
        QString title;
    };
    UctrlRefSystem& s = *section;
    // The cases leave one of the two inputs out in different ways: blanks only, an empty text, and
    // no entry chosen. The first shows that spaces alone count as empty.
    const std::vector<Case> cases{
        {[&] { s.txtRSID.SetText("  "); s.txtRSName.SetText("GRS80"); }, [&] { s.cmdRefSystemAdd_Click(); },
         "기준계식별자와 기준계명칭을 모두 입력하십시오.", QString()},
        {[&] { s.txtFormat_Name.SetText("shp"); s.txtFormat_Ver.SetText(""); }, [&] { s.cmdFormatAdd_Click(); },
         "포맷명과 포맷버전을 모두 입력하십시오.", QString()},
        {[&] { s.txtDO_Linkage.SetText("http://a/"); s.cmbFuncCode.SetListIndex(-1); }, [&] { s.cmdDOAdd_Click(); },
         "연결위치와 획득방법을 모두 입력하십시오", "정보"},
    };
    for (const Case& c : cases) {
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbOK);
        c.fill();
        c.add();
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        EXPECT_EQ((*ui)->Transcript()[0].text, c.message);
        // An empty title in the case means that the title is not compared.
        if (!c.title.isEmpty()) {
            EXPECT_EQ((*ui)->Transcript()[0].title, c.title);
        }
        EXPECT_TRUE(Body().isEmpty());
    }
    EXPECT_EQ(s.txtRSName.Text(), "GRS80");  // the typed inputs stay
    EXPECT_EQ(s.lstvwRefSystem.ListItems.Count() + s.lstvwFormat.ListItems.Count() + s.lstvwDO.ListItems.Count(), 0);
}

TEST_F(UctrlRefSystemTest, DeletingRowTwoOfThreeRemovesTheSecondElement)
{
    for (const char* name : {"A", "B", "C"}) {
        section->txtRSID.SetText(name);
        section->txtRSName.SetText(QString(name) + "n");
        section->cmdRefSystemAdd_Click();
    }
    section->lstvwRefSystem.SetSelectedItem(section->lstvwRefSystem.ListItems(2));
    section->cmdRefSystemDelete_Click();
    EXPECT_EQ(Rows(section->lstvwRefSystem), QStringList({"A|An", "C|Cn"}));
    // The ids are read from the document, since the delete has to hit the same position there as
    // in the list. front() takes the identifier; the name uses the same tag 식별코드 further down in
    // the element.
    QStringList ids;
    for (const xml::Element& e : Root().GetElementsByTagName("기준계정보"))
        ids << e.GetElementsByTagName("식별코드").front().Text();
    EXPECT_EQ(ids, QStringList({"A", "C"}));
    // Nothing selected: nothing happens.
    section->lstvwRefSystem.SetSelectedItem(forms::ListItem());
    section->cmdRefSystemDelete_Click();
    EXPECT_EQ(section->lstvwRefSystem.ListItems.Count(), 2);
}

TEST_F(UctrlRefSystemTest, DeletingTheLastFormatRemovesTheDistributionAndTheLastOptionLeavesItsParent)
{
    section->txtFormat_Name.SetText("shp");
    section->txtFormat_Ver.SetText("1");
    section->cmdFormatAdd_Click();
    section->lstvwFormat.SetSelectedItem(section->lstvwFormat.ListItems(1));
    section->cmdFormatDelete_Click();
    // The format was all that the distribution held, so its parent goes with it. An online option
    // behaves differently: at the end of this test the emptied 전송옵션 stays.
    EXPECT_TRUE(Body().isEmpty());

    section->txtDO_Linkage.SetText("http://a/");
    section->cmbFuncCode.SetListIndex(GetCodeIndex(kFuncCodes, "002"));
    section->cmdDOAdd_Click();
    EXPECT_EQ(Body(), "<배포정보><전송옵션><온라인><연결위치>http://a/</연결위치><획득방법><온라인기능코드 value=\"002\"/></획득방법></온라인></전송옵션></배포정보>");
    section->lstvwDO.SetSelectedItem(section->lstvwDO.ListItems(1));
    section->cmdDODelete_Click();
    EXPECT_EQ(Body(), "<배포정보><전송옵션/></배포정보>");
}

TEST_F(UctrlRefSystemTest, LoadShowsTheFirstDistributionOnly)
{
    // I2 has no name and shows as "I2|". Code 999 matches no function, so L1 shows without one.
    // The second 전송옵션 and the second 배포정보 must not reach the lists.
    LoadBody("<기준계정보><기준계식별자><식별코드>I1</식별코드></기준계식별자><기준계><기준계명칭><식별코드>N1</식별코드></기준계명칭></기준계></기준계정보>"
             "<기준계정보><기준계식별자><식별코드>I2</식별코드></기준계식별자></기준계정보>"
             "<배포정보><배포포맷><포맷명>shp</포맷명><포맷버전>2</포맷버전></배포포맷>"
             "<전송옵션><온라인><연결위치>L1</연결위치><획득방법><온라인기능코드 value=\"999\"/></획득방법></온라인></전송옵션>"
             "<전송옵션><온라인><연결위치>L2</연결위치></온라인></전송옵션></배포정보>"
             "<배포정보><배포포맷><포맷명>dxf</포맷명></배포포맷></배포정보>");
    section->XMLRefSystemToMetaUI();
    EXPECT_EQ(Rows(section->lstvwRefSystem), QStringList({"I1|N1", "I2|"}));
    EXPECT_EQ(Rows(section->lstvwFormat), QStringList({"shp|2"}));
    EXPECT_EQ(Rows(section->lstvwDO), QStringList({"L1|"}));
    section->ClearControls();
    EXPECT_EQ(section->lstvwRefSystem.ListItems.Count() + section->lstvwFormat.ListItems.Count() + section->lstvwDO.ListItems.Count(), 0);
}

}  // namespace
