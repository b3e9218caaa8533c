// The identification section over a document of three records, loaded as the editor loads a file:
// counting and moving between records, showing every field of a record, and the single-value writers.

#include "IDInfoFixture.h"

#include "app/metadata/MetaSectionPaths.h"
#include "app/metadata/filesearch/UctrlSearch.h"
#include "app/metadata/identification/UctrlIDInfo.h"
#include "platform/dispatch/Dispatch.h"

#include <QApplication>
#include <QDate>
#include <QTest>

// GoogleTest calls PrintTo to show a QString in a failed expectation, here as quoted UTF-8 text.
// It finds the function through the namespace of the argument type, and QString is in the global
// one, so this must stay outside the anonymous namespace below.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The inside of one party, without the element around it, so the document can wrap it in
// 참고자료책임담당자. The leaves have different values and 음성 comes twice, so a field that reads the wrong
// element, or a list that stops at the first voice, shows up.
const QString kParty = QStringLiteral(
    "<책임자개인명>김철수</책임자개인명><책임기관명>기관A</책임기관명><책임자직위명>연구원</책임자직위명>"
    "<책임담당자역할><역할코드 value=\"001\"/></책임담당자역할><연락정보><전화><음성>02-1</음성><음성>02-2</음성>"
    "<팩스>02-3</팩스></전화><주소><세부주소>중앙로 1</세부주소><도시>대전</도시><행정구역>대전광역시</행정구역>"
    "<우편번호>34000</우편번호><국가><국가코드 value=\"KR\"/></국가><전자우편주소>a@b.kr</전자우편주소></주소>"
    "<온라인자원><연결위치>http://a.kr</연결위치><획득방법><온라인기능코드 value=\"002\"/></획득방법></온라인자원></연락정보>");

// Three records: a full one with a mixed extent, one whose point of contact has only a name, a bare one.
const QString kThreeRecords =
    QStringLiteral("<식별정보><참고자료><제목>지반조사 1</제목><참고일자><일자>20260101</일자><참고일자유형>"
                   "<일자유형코드 value=\"001\"/></참고일자유형></참고일자><참고일자><일자>20260202</일자></참고일자>"
                   "<참고자료책임담당자>") +
    kParty +
    QStringLiteral("</참고자료책임담당자></참고자료><요약설명>요약 1</요약설명><자원문자셋><문자셋코드 value=\"003\"/></자원문자셋>"
                   "<공간정보연락처><책임자개인명>이영희</책임자개인명><연락정보><전화><음성>042-1</음성></전화>"
                   "<온라인자원><연결위치>http://b.kr</연결위치></온라인자원></연락정보></공간정보연락처>"
                   "<자원포맷><포맷명>shp</포맷명><포맷버전>1.0</포맷버전></자원포맷><자원포맷><포맷명>dxf</포맷명></자원포맷>"
                   "<공간표현방식><공간표현방식코드 value=\"002\"/></공간표현방식><공간표현방식/>"
                   "<공간해상도><상응스케일><분모>5000</분모></상응스케일></공간해상도>"
                   "<자원언어><언어코드 value=\"kor\"/></자원언어><자원언어><언어코드 value=\"eng\"/></자원언어>"
                   "<주제분류><주제분류코드 value=\"003\"/></주제분류>"
                   "<범위><범위설명>범위 1</범위설명><지리범위요소><서쪽경계경도>126.9</서쪽경계경도><동쪽경계경도>127.1</동쪽경계경도>"
                   "<남쪽경계위도>37.4</남쪽경계위도><북쪽경계위도>37.6</북쪽경계위도><TMX>1</TMX><TMY>2</TMY></지리범위요소>"
                   "<지리범위요소><지리식별자><식별코드>서울</식별코드></지리식별자></지리범위요소>"
                   "<시간범위요소><시간범위>2004</시간범위></시간범위요소>"
                   "<수직범위요소><최소값>0</최소값><최대값>30</최대값><측정단위>m</측정단위><수직기준점>EL</수직기준점></수직범위요소>"
                   "</범위><지리경계><서쪽경계경도>126</서쪽경계경도><동쪽경계경도>128</동쪽경계경도><남쪽경계위도>36</남쪽경계위도>"
                   "<북쪽경계위도>38</북쪽경계위도></지리경계><지리설명><지리식별자><식별코드>대전</식별코드></지리식별자></지리설명>"
                   "<자료구조형태><파일경로>a.zip</파일경로></자료구조형태></식별정보>"
                   "<식별정보><참고자료><제목>지반조사 2</제목></참고자료><공간정보연락처><책임자개인명>박민수</책임자개인명>"
                   "</공간정보연락처></식별정보>"
                   "<식별정보><참고자료><제목>지반조사 3</제목></참고자료></식별정보>");

// The tests drive the section's own controls and then compare three things: what the controls
// show, the globals gIDInfoIdx and gIDInfoCnt, and the XML in gMetaDoc. Records are counted from 1
// in gIDInfoIdx and from 0 in the fixture's Record(), so index 3 is Record(2). Index 0 means there
// is no record.
class UctrlIDInfoTest : public IDInfoFixture {
protected:
    // The cast is not checked at run time, so it holds only as long as the section's search panel
    // is a UctrlSearch.
    UctrlSearch& Search() const { return *static_cast<UctrlSearch*>(section->SearchPanel()); }
    static QStringList Lines(const forms::ListBox& list) { return ListEntries(list); }
    // Text boxes of this section write when they lose the focus, not when their text is set.
    // Raising the event by hand runs that writer without a shown window, so SetText followed by
    // Leave stands for a complete edit.
    void Leave(forms::TextBox& box) { box.LostFocus.Raise(); }
};

TEST_F(UctrlIDInfoTest, LoadingShowsEveryFieldOfRecordOneAndChangesNothing)
{
    Open(kThreeRecords);
    const QString before = gMetaDoc->Xml();
    EXPECT_EQ(gIDInfoIdx, 1);
    EXPECT_EQ(gIDInfoCnt, 3);
    EXPECT_EQ(section->txtPos.Text(), "1");
    EXPECT_EQ(section->txtTitle.Text(), "지반조사 1");
    // Rows joins the columns of a row with a bar. The second date has no 참고일자유형, so its type cell
    // is empty and the text ends in the bar, but the row itself must still appear.
    EXPECT_EQ(Rows(section->lstvwCTTDate), QStringList({"20260101|생성", "20260202|"}));
    EXPECT_EQ(section->txtAbstract.Text(), "요약 1");
    EXPECT_EQ(section->cmbIdInfo_CharsetCode.Text(), "UTF-7");
    const UctrlIDInfo::Party& c = section->CTTRT;
    EXPECT_EQ(c.txtIdvdName.Text(), "김철수");
    EXPECT_EQ(c.txtOrgName.Text(), "기관A");
    EXPECT_EQ(c.txtPstName.Text(), "연구원");
    EXPECT_EQ(c.cmbRoleCode.Text(), "자원제공자");
    EXPECT_EQ(Lines(c.lbxVoice), QStringList({"02-1", "02-2"}));
    EXPECT_EQ(Lines(c.lbxFAX), QStringList({"02-3"}));
    EXPECT_EQ(c.cmbCountryCode.Text(), "대한민국");
    EXPECT_EQ(c.txtPostalCode.Text(), "34000");
    EXPECT_EQ(c.txtAdminArea.Text(), "대전광역시");
    EXPECT_EQ(c.txtCity.Text(), "대전");
    EXPECT_EQ(Lines(c.lbxDeliveryPt), QStringList({"중앙로 1"}));
    EXPECT_EQ(Lines(c.lbxEMail), QStringList({"a@b.kr"}));
    EXPECT_EQ(c.txtLinkage.Text(), "http://a.kr");
    EXPECT_EQ(c.cmbFuncCode.Text(), "정보");
    const UctrlIDInfo::Party& p = section->IIRT;
    EXPECT_EQ(p.txtIdvdName.Text(), "이영희");
    EXPECT_EQ(Lines(p.lbxVoice), QStringList({"042-1"}));
    // This party has no 주소 and no role. Its controls have to be empty even though the other party,
    // filled from the same record, has both.
    EXPECT_EQ(p.txtCity.Text(), "");
    EXPECT_EQ(p.txtLinkage.Text(), "http://b.kr");
    EXPECT_EQ(p.cmbRoleCode.ListIndex(), -1);
    EXPECT_EQ(Rows(section->lstvwII_Format), QStringList({"shp|1.0", "dxf|"}));
    // The record has two 공간표현방식 elements, but the second holds no code and adds no line. Code 002
    // of the first shows as 격자.
    EXPECT_EQ(Lines(section->lbxSIIRTCode), QStringList({"격자"}));
    EXPECT_EQ(Lines(section->lbxResol), QStringList({"5000"}));
    EXPECT_EQ(Lines(section->lbxII_LangCode), QStringList({"한국어", "영어"}));
    EXPECT_EQ(Lines(section->lbxTopicCatCode), QStringList({"경계"}));
    EXPECT_EQ(section->txtET_Desc.Text(), "범위 1");
    // The columns run west, east, south, north. TMX and TMY of the same element do not appear in
    // the row, and the second 지리범위요소, which holds an identifier and no bounds, goes to the list
    // checked next instead of adding a row.
    EXPECT_EQ(Rows(section->lstvwGETBox), QStringList({"126.9|127.1|37.4|37.6"}));
    EXPECT_EQ(Lines(section->lbxGETDesc_GeoID), QStringList({"서울"}));
    // The last geographic element is an identifier: its controls are the enabled ones.
    EXPECT_TRUE(section->optGeoDesc.Value());
    EXPECT_TRUE(section->txtGETDesc_GeoID.Enabled());
    EXPECT_FALSE(section->txtGET_West.Enabled());
    EXPECT_EQ(Lines(section->lbxTET), QStringList({"2004"}));
    EXPECT_EQ(Rows(section->lstvwVET), QStringList({"0|30|m|EL"}));
    EXPECT_EQ(Rows(section->lstvwGeoBox), QStringList({"126|128|36|38"}));
    EXPECT_EQ(Lines(section->lbxGeoID), QStringList({"대전"}));
    EXPECT_EQ(Search().txtFilePath.Text(), "a.zip");
    EXPECT_EQ(gMetaDoc->Xml(), before);
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(UctrlIDInfoTest, NavigationStopsAtTheEndsAndChangesNothing)
{
    Open(kThreeRecords);
    const QString before = gMetaDoc->Xml();
    section->cmdPrev.click();
    EXPECT_EQ(gIDInfoIdx, 1);
    // Three clicks are one more than needed: the index goes from 1 to 2 to 3, and the last click
    // stays at 3.
    for (int i = 0; i < 3; ++i)
        section->cmdNext.click();
    EXPECT_EQ(gIDInfoIdx, 3);
    EXPECT_EQ(section->txtTitle.Text(), "지반조사 3");
    EXPECT_EQ(section->txtPos.Text(), "3");
    // Record 3 has no file-search element: the panel shows nothing of record 1.
    EXPECT_EQ(Search().txtFilePath.Text(), "");
    section->cmdMoveFirst.click();
    EXPECT_EQ(section->txtTitle.Text(), "지반조사 1");
    section->cmdLast.click();
    EXPECT_EQ(gIDInfoIdx, 3);
    section->cmdPrev.click();
    EXPECT_EQ(section->txtTitle.Text(), "지반조사 2");
    EXPECT_EQ(section->IIRT.txtIdvdName.Text(), "박민수");
    // Record 2 has no 참고자료책임담당자, so no voice of a record shown earlier may be left in the list.
    EXPECT_TRUE(Lines(section->CTTRT.lbxVoice).isEmpty());
    section->cmdMoveFirst.click();
    EXPECT_EQ(gMetaDoc->Xml(), before);
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(UctrlIDInfoTest, DeletingRecordsShowsTheNextOneAndKeepsTheCountInStep)
{
    Open(kThreeRecords);
    // The index stays at 1 while the record under it changes: deleting the first of three makes
    // the old second one record 1, and it is shown without a move.
    section->cmdDelete.click();
    EXPECT_EQ(gIDInfoCnt, 2);
    EXPECT_EQ(gIDInfoIdx, 1);
    EXPECT_EQ(section->txtTitle.Text(), "지반조사 2");
    EXPECT_EQ(Root().GetElementsByTagName("식별정보").size(), 2u);
    // Now the last of two goes, so no record moves up into index 2. The index steps back to 1,
    // which still exists.
    section->cmdLast.click();
    section->cmdDelete.click();
    EXPECT_EQ(gIDInfoIdx, 1);
    EXPECT_EQ(section->txtTitle.Text(), "지반조사 2");
    section->cmdDelete.click();
    EXPECT_EQ(gIDInfoCnt, 0);
    EXPECT_EQ(gIDInfoIdx, 0);
    EXPECT_EQ(section->txtTitle.Text(), "");
    EXPECT_EQ(section->txtPos.Text(), "");
    EXPECT_EQ(Root().TagName(), "MD_메타데이터");
    // Nothing left to delete: the count stays at 0.
    section->cmdDelete.click();
    EXPECT_EQ(gIDInfoCnt, 0);
    // A record added and not written is only dropped.
    section->cmdAdd.click();
    // The count includes added records that have no element yet. After two adds and one delete it
    // is 1, with index 1, although the document holds no 식별정보 at all.
    section->cmdAdd.click();
    section->cmdDelete.click();
    EXPECT_EQ(gIDInfoCnt, 1);
    EXPECT_EQ(gIDInfoIdx, 1);
    EXPECT_TRUE(Root().GetElementsByTagName("식별정보").empty());
}

TEST_F(UctrlIDInfoTest, OnANewDocumentAddMakesRecordOneWithItsFirstField)
{
    section->ClearControls();
    section->XMLIDToMetaUI();
    EXPECT_EQ(gIDInfoIdx, 0);
    EXPECT_EQ(gIDInfoCnt, 0);
    const QString before = gMetaDoc->Xml();
    section->cmdDelete.click();
    EXPECT_EQ(gIDInfoCnt, 0);
    EXPECT_EQ(gMetaDoc->Xml(), before);
    // Without a record nothing is written.
    section->txtTitle.SetText("제목");
    // The writer does run here, since Leave raises its event, and has to notice for itself that
    // index 0 names no record.
    Leave(section->txtTitle);
    EXPECT_EQ(gMetaDoc->Xml(), before);

    section->txtAbstract.SetText("old");
    // Adding changes the index, the count and the screen, but not the document. The 식별정보 element
    // is made by the first field written, so the number of elements is asserted only after the
    // title is left, and before Record(0) is used.
    section->cmdAdd.click();
    EXPECT_EQ(gIDInfoIdx, 1);
    EXPECT_EQ(gIDInfoCnt, 1);
    EXPECT_EQ(section->txtPos.Text(), "1");
    EXPECT_EQ(section->txtAbstract.Text(), "");
    section->txtTitle.SetText("첫 제목");
    Leave(section->txtTitle);
    ASSERT_EQ(Root().GetElementsByTagName("식별정보").size(), 1u);
    EXPECT_EQ(FirstTextBelow(Record(0), "제목"), "첫 제목");
}

// Every writer of the record does nothing while there is no record, so the record's fields take no
// typing then: typed text used to stay on the screen while the document (and File, Save) had none of
// it. "+" makes record 1 and the fields take typing; deleting the last record stops them again.
TEST_F(UctrlIDInfoTest, WithoutARecordTheFieldsTakeNoTypingUntilAddMakesOne)
{
    section->ClearControls();
    section->XMLIDToMetaUI();
    ASSERT_EQ(gIDInfoIdx, 0);
    // Focus changes and typed keys reach the boxes as they would for a user only in an active
    // window, so the test ends here if the window does not become active.
    host->Show();
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    UctrlIDInfo& s = *section;
    // One box to type into, the tab it lies on and the element that receives its text. The element
    // name alone is enough to find the text, because no two fields typed into here share a name.
    struct Field {
        int tab;
        forms::TextBox* box;
        QString element;
    };
    const std::vector<Field> fields{{0, &s.txtTitle, "제목"},
                                    {0, &s.txtAbstract, "요약설명"},
                                    {0, &s.CTTRT.txtOrgName, "책임기관명"},
                                    {1, &s.IIRT.txtCity, "도시"}};
    const auto typeInto = [&s](const Field& f, const QString& text) {
        // The tab comes first, since a box on a hidden tab cannot take the focus.
        s.SSTabIdInfo.SetTab(f.tab);
        f.box->SetFocus();
        QTest::keyClicks(f.box, text);
        s.txtPos.SetFocus();  // leaving the field writes it
    };
    const QString before = gMetaDoc->Xml();
    for (const Field& f : fields) {
        SCOPED_TRACE(f.box->Name().toStdString());
        typeInto(f, "typed");
        EXPECT_EQ(f.box->Text(), "");
        EXPECT_EQ(gMetaDoc->Xml(), before);
    }

    s.cmdAdd.click();
    ASSERT_EQ(gIDInfoIdx, 1);
    for (const Field& f : fields) {
        SCOPED_TRACE(f.box->Name().toStdString());
        typeInto(f, "typed");
        EXPECT_EQ(f.box->Text(), "typed");
        EXPECT_EQ(FirstTextBelow(Record(0), f.element), "typed");
    }

    s.cmdDelete.click();
    ASSERT_EQ(gIDInfoIdx, 0);
    const QString emptied = gMetaDoc->Xml();
    typeInto(fields[0], "again");
    EXPECT_EQ(s.txtTitle.Text(), "");
    EXPECT_EQ(gMetaDoc->Xml(), emptied);

    // A document with records takes typing at once.
    Open(kThreeRecords);
    // The title becomes X and not 지반조사 1X, because this box selects its text on focus (see
    // TenBoxesSelectTheirTextOnFocus) and the first key replaces the selection.
    typeInto(fields[0], "X");
    EXPECT_EQ(FirstTextBelow(Record(0), "제목"), "X");
}

TEST_F(UctrlIDInfoTest, TheCityOfThePointOfContactIsWrittenAndPrunedOnRecordTwo)
{
    Open(kThreeRecords);
    // Record 2 has a contact with only a name, so writing the city has to create 연락정보, 주소 and 도시
    // on the way, and in this record rather than in the first.
    section->cmdNext.click();
    host->Show();
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    section->SSTabIdInfo.SetTab(1);
    forms::TextBox& city = section->IIRT.txtCity;
    city.SetFocus();
    QTest::keyClicks(&city, "Busan");
    section->IIRT.txtPostalCode.SetFocus();
    // This element is used for the rest of the test. It survives the pruning below, because 책임자개인명
    // remains inside it.
    const xml::Element contact = FirstBelow(Record(1), "공간정보연락처");
    EXPECT_EQ(FirstTextBelow(FirstBelow(FirstBelow(contact, "연락정보"), "주소"), "도시"), "Busan");
    // Only the contact of record 1 is searched: the other party of that record has a 도시 of its
    // own.
    EXPECT_TRUE(FirstBelow(Record(0), "공간정보연락처").GetElementsByTagName("도시").empty());

    // A country writes its KEY; blanks are stored as they are.
    section->IIRT.cmbCountryCode.SetListIndex(GetCodeIndex(kCountryCodes, "JP"));
    EXPECT_EQ(FirstBelow(contact, "국가코드").GetAttribute("value"), "JP");
    section->IIRT.txtAdminArea.SetText("  ");
    Leave(section->IIRT.txtAdminArea);
    EXPECT_EQ(FirstTextBelow(contact, "행정구역"), "  ");
    // 주소 must hold nothing but 도시 before the pruning can be tried, since a parent goes only when
    // it is empty. The region is emptied through its box, and 국가 is removed straight from the
    // document.
    section->IIRT.txtAdminArea.SetText("");
    Leave(section->IIRT.txtAdminArea);
    section->IIRT.cmbCountryCode.SetListIndex(-1);
    RemoveNode(FirstBelow(contact, "국가"));

    // Emptying the city prunes 도시, then 주소, then 연락정보.
    city.SetFocus();
    city.selectAll();
    QTest::keyClick(&city, Qt::Key_Delete);
    section->IIRT.txtPostalCode.SetFocus();
    EXPECT_TRUE(FirstBelow(contact, "도시").IsNull());
    EXPECT_TRUE(FirstBelow(contact, "주소").IsNull());
    EXPECT_TRUE(FirstBelow(contact, "연락정보").IsNull());
    EXPECT_EQ(FirstTextBelow(contact, "책임자개인명"), "박민수");
}

TEST_F(UctrlIDInfoTest, EveryFieldWritesItsElementAndAnEmptyOneRemovesIt)
{
    Open(kThreeRecords);
    // Record 3 starts with only a title, so any other element the loop finds was written by the
    // loop.
    section->cmdLast.click();
    struct Case {
        forms::TextBox* box;
        QStringList path;
    };
    UctrlIDInfo& s = *section;
    // A path names steps down from the record, and levels in between may be left out: the address
    // paths skip 연락정보, as FirstBelow looks at deeper levels too. Both parties use the same element
    // names, so their paths begin with the party's own element.
    const Case cases[] = {
        {&s.txtTitle, {"참고자료", "제목"}},
        {&s.txtAbstract, {"요약설명"}},
        {&s.txtET_Desc, {"범위", "범위설명"}},
        {&s.CTTRT.txtIdvdName, {"참고자료책임담당자", "책임자개인명"}},
        {&s.CTTRT.txtOrgName, {"참고자료책임담당자", "책임기관명"}},
        {&s.CTTRT.txtPstName, {"참고자료책임담당자", "책임자직위명"}},
        {&s.CTTRT.txtPostalCode, {"참고자료책임담당자", "주소", "우편번호"}},
        {&s.CTTRT.txtAdminArea, {"참고자료책임담당자", "주소", "행정구역"}},
        {&s.CTTRT.txtCity, {"참고자료책임담당자", "주소", "도시"}},
        {&s.CTTRT.txtLinkage, {"참고자료책임담당자", "온라인자원", "연결위치"}},
        {&s.IIRT.txtIdvdName, {"공간정보연락처", "책임자개인명"}},
        {&s.IIRT.txtOrgName, {"공간정보연락처", "책임기관명"}},
        {&s.IIRT.txtPstName, {"공간정보연락처", "책임자직위명"}},
        {&s.IIRT.txtPostalCode, {"공간정보연락처", "주소", "우편번호"}},
        {&s.IIRT.txtAdminArea, {"공간정보연락처", "주소", "행정구역"}},
        {&s.IIRT.txtCity, {"공간정보연락처", "주소", "도시"}},
        {&s.IIRT.txtLinkage, {"공간정보연락처", "온라인자원", "연결위치"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->Name().toStdString());
        c.box->SetText("값");
        Leave(*c.box);
        xml::Element at = Record(2);
        for (const QString& name : c.path)
            at = FirstBelow(at, name);
        ASSERT_FALSE(at.IsNull());
        EXPECT_EQ(at.Text(), "값");
        c.box->SetText("");
        Leave(*c.box);
        // The name is searched in the whole record. That works because each case empties its box
        // before the next one starts, so the other party cannot have left an element of the same
        // name.
        EXPECT_TRUE(Record(2).GetElementsByTagName(c.path.last()).empty());
    }
    EXPECT_TRUE(Record(2).GetElementsByTagName("연락정보").empty());
    EXPECT_TRUE(FirstBelow(Record(0), "요약설명").Text() == "요약 1");

    // The seven code combos write the KEY of the chosen entry.
    s.cmbIdInfo_CharsetCode.SetListIndex(0);
    s.CTTRT.cmbRoleCode.SetListIndex(1);
    s.IIRT.cmbRoleCode.SetListIndex(2);
    s.CTTRT.cmbCountryCode.SetListIndex(0);
    s.IIRT.cmbCountryCode.SetListIndex(1);
    s.CTTRT.cmbFuncCode.SetListIndex(0);
    s.IIRT.cmbFuncCode.SetListIndex(2);
    // An empty party searches the whole record, which suits the character set because it belongs
    // to neither party.
    auto code = [](const QString& party, const QString& name) {
        const xml::Element holder = party.isEmpty() ? Record(2) : FirstBelow(Record(2), party);
        return FirstBelow(holder, name).GetAttribute("value");
    };
    EXPECT_EQ(code({}, "문자셋코드"), "001");
    EXPECT_EQ(code("참고자료책임담당자", "역할코드"), "002");
    EXPECT_EQ(code("공간정보연락처", "역할코드"), "003");
    EXPECT_EQ(code("참고자료책임담당자", "국가코드"), "KR");
    EXPECT_EQ(code("공간정보연락처", "국가코드"), "US");
    EXPECT_EQ(code("참고자료책임담당자", "온라인기능코드"), "001");
    EXPECT_EQ(code("공간정보연락처", "온라인기능코드"), "003");
    // The record is still valid against the document type.
    auto check = NewMetaDocument();
    EXPECT_TRUE(check->LoadXML(gMetaDoc->Xml())) << check->ParseErrorInfo().reason.toStdString();
}

TEST_F(UctrlIDInfoTest, TabsShowTheirEntryPairAndOnlyTheFirstTwoCanBeChosen)
{
    // These counts are taken first and compared again after the second set-up at the end, so
    // entries or columns added twice would show.
    const int items = section->CTTRT.cmbRoleCode.ListCount();
    const int columns = section->lstvwCTTDate.ColumnHeaders.Count();
    EXPECT_EQ(items, gCodeLists.ByNumber(kRoleCodes)->Count());
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(section->SSTabIdInfo.TabCaption(5), "자료구조형태(M)");
    // Tabs 2 and 5 have no entry pair, so both pairs are hidden there. Going back to 0 at the end
    // checks that the first pair returns.
    for (int tab : {1, 2, 5, 0}) {
        SCOPED_TRACE(tab);
        section->SSTabIdInfo.SetTab(tab);
        EXPECT_EQ(section->cmdCTTRT_Entry.Visible(), tab == 0);
        EXPECT_EQ(section->lblCTTRT_Entry.Visible(), tab == 0);
        EXPECT_EQ(section->cmdIIRT_Entry.Visible(), tab == 1);
        EXPECT_EQ(section->lblIIRT_Entry.Visible(), tab == 1);
    }
    section->SStabEnable();
    for (int tab = 0; tab < 6; ++tab)
        EXPECT_EQ(section->SSTabIdInfo.TabEnabled(tab), tab < 2) << tab;
    // A second show adds nothing.
    host->Show();
    section->hide();
    section->show();
    section->UserControl_Init();
    EXPECT_EQ(section->CTTRT.cmbRoleCode.ListCount(), items);
    EXPECT_EQ(section->lstvwCTTDate.ColumnHeaders.Count(), columns);
    EXPECT_EQ(section->cmbTMBasicPt.Tag, "9");
    EXPECT_EQ(section->cmbTMBasicPt.ListCount(), gCodeLists.ByNumber(kTmBasicPtCodes)->Count());
}

TEST_F(UctrlIDInfoTest, TheEditorCallsTheSectionByName)
{
    // The records are loaded with LoadBody instead of Open because this test clears and shows the
    // section by name itself. The names are strings looked up at run time: renaming a method still
    // compiles and fails only when the call is made.
    LoadBody(kThreeRecords);
    dispatch::Dispatch late(section.get());
    late.Invoke("ClearControls");
    late.Invoke("XMLIDToMetaUI");
    EXPECT_EQ(gIDInfoCnt, 3);
    late.Invoke("SStabEnable");
    late.Invoke("Uctrl_SStab", {1});
    EXPECT_EQ(section->SSTabIdInfo.Tab(), 1);
    host->Show();
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    late.Invoke("init_focus", {1});
    EXPECT_TRUE(section->IIRT.txtIdvdName.HasFocus());
    late.Invoke("init_focus", {2});
    EXPECT_TRUE(section->IIRT.txtIdvdName.HasFocus());
    // The wizard reads the project database: without one it fails and makes nothing.
    EXPECT_THROW(late.Invoke("Wizard"), std::exception);
    EXPECT_EQ(gIDInfoCnt, 3);
}

TEST_F(UctrlIDInfoTest, ClearingEmptiesTheFieldsAndKeepsListsColumnsOptionsAndDate)
{
    Open(kThreeRecords);
    section->DTPicker.SetValue(QDate(2001, 2, 3));
    const QString before = gMetaDoc->Xml();
    section->ClearControls();
    EXPECT_EQ(section->txtTitle.Text(), "");
    EXPECT_EQ(section->txtPos.Text(), "");
    EXPECT_EQ(section->CTTRT.cmbRoleCode.ListIndex(), -1);
    EXPECT_EQ(section->CTTRT.cmbRoleCode.ListCount(), gCodeLists.ByNumber(kRoleCodes)->Count());
    EXPECT_EQ(section->lstvwGETBox.ListItems.Count(), 0);
    EXPECT_EQ(section->lstvwGETBox.ColumnHeaders.Count(), 4);
    EXPECT_EQ(section->CTTRT.lbxVoice.ListCount(), 0);
    // The load switched this option on, since the last 지리범위요소 of record 1 is an identifier.
    // Clearing leaves it as the load set it.
    EXPECT_TRUE(section->optGeoDesc.Value());
    EXPECT_EQ(section->DTPicker.Value(), QDate(2001, 2, 3));
    // The panel keeps what it showed: only showing a record or adding one empties it.
    EXPECT_EQ(Search().txtFilePath.Text(), "a.zip");
    EXPECT_EQ(gMetaDoc->Xml(), before);
    // Clearing concerns the screen only: txtPos is empty now, yet the index still names record 1
    // and the count is still 3. An empty position box is therefore no sign that there is no
    // record.
    EXPECT_EQ(gIDInfoIdx, 1);
    EXPECT_EQ(gIDInfoCnt, 3);
}

TEST_F(UctrlIDInfoTest, TenBoxesSelectTheirTextOnFocus)
{
    section->cmdAdd.click();  // the fields take the focus once there is a record
    host->Show();
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    UctrlIDInfo& s = *section;
    // The list has eleven boxes. The last one, the city of the point of contact, is the exception
    // and selects nothing.
    for (forms::TextBox* box : {&s.txtTitle, &s.txtAbstract, &s.CTTRT.txtIdvdName, &s.CTTRT.txtOrgName, &s.CTTRT.txtPstName,
                                &s.CTTRT.txtVoice, &s.CTTRT.txtFAX, &s.CTTRT.txtPostalCode, &s.CTTRT.txtAdminArea,
                                &s.CTTRT.txtCity, &s.IIRT.txtCity}) {
        SCOPED_TRACE(box->Name().toStdString());
        box->SetText("abc");
        // Placing the caret inside the text, and then moving the focus away, makes sure that the
        // selection checked below comes from the focus change itself.
        box->SetSelStart(1);
        s.txtPos.SetFocus();
        box->SetFocus();
        EXPECT_EQ(box->SelText(), box == &s.IIRT.txtCity ? "" : "abc");
    }
}

TEST_F(UctrlIDInfoTest, TheFirstFieldOfAnAddedRecordMakesItAfterTheOthers)
{
    Open(kThreeRecords);
    // The index goes to 4 while the document still has three records. Choosing the country is the
    // first write, and it makes the fourth element, which is Record(3).
    section->cmdAdd.click();
    EXPECT_EQ(gIDInfoIdx, 4);
    EXPECT_EQ(Root().GetElementsByTagName("식별정보").size(), 3u);
    EXPECT_EQ(Search().txtFilePath.Text(), "");
    section->CTTRT.cmbCountryCode.SetListIndex(GetCodeIndex(kCountryCodes, "KR"));
    ASSERT_EQ(Root().GetElementsByTagName("식별정보").size(), 4u);
    EXPECT_EQ(FirstBelow(Record(3), "국가코드").GetAttribute("value"), "KR");
    // Emptying the city of an address that also holds a country takes the city only.
    section->CTTRT.txtCity.SetText("대전");
    Leave(section->CTTRT.txtCity);
    section->CTTRT.txtCity.SetText("");
    Leave(section->CTTRT.txtCity);
    EXPECT_TRUE(FirstBelow(Record(3), "도시").IsNull());
    EXPECT_FALSE(FirstBelow(Record(3), "주소").IsNull());
    // Showing it again selects the stored country and writes nothing.
    section->cmdPrev.click();
    section->cmdNext.click();
    EXPECT_EQ(section->CTTRT.cmbCountryCode.Text(), "대한민국");
}

TEST_F(UctrlIDInfoTest, UnknownCodesShowNoSelectionAndEmptyLines)
{
    Open("<식별정보><자원문자셋><문자셋코드 value=\"999\"/></자원문자셋><참고자료><참고자료책임담당자>"
         "<책임자개인명>첫째</책임자개인명></참고자료책임담당자><참고자료책임담당자><책임자개인명>둘째</책임자개인명>"
         "</참고자료책임담당자></참고자료><자원언어><언어코드 value=\"xx\"/></자원언어><자원언어/></식별정보>");
    EXPECT_EQ(section->cmbIdInfo_CharsetCode.ListIndex(), -1);
    EXPECT_EQ(section->CTTRT.txtIdvdName.Text(), "첫째");
    // The unlisted code xx makes a line with empty text, while the 자원언어 without a code makes none,
    // so two elements give one line.
    EXPECT_EQ(Lines(section->lbxII_LangCode), QStringList({""}));
    EXPECT_EQ(section->txtTitle.Text(), "");
}

}  // namespace
