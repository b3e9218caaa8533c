// The identification section's list editors driven through their controls: contact lists, the batch
// entry of a party, the repeated entries, the bounding box and identifiers, the extent and the TM
// conversions. Each step is checked in the document by path.

#include "IDInfoFixture.h"

#include "app/metadata/MetaSectionPaths.h"
#include "app/metadata/identification/UctrlIDInfo.h"

#include <QCoreApplication>
#include <QDate>

// Google Test cases that put XML records into a document, work the section's controls as a user
// would, and then compare three things: what the lists show, what the document holds and which
// messages came up. The class below adds small readers for the document, so a check names a path
// and not a node. Most cases start with Open, and the editors then act on the current record.
// Where a message is expected, its answer is queued before the click that raises it. Messages pile
// up until Clear, so checks by position or count depend on what a case has already shown. Strings
// are printed in quotes, which keeps blanks visible in a failure.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class UctrlIDInfoEntryTest : public IDInfoFixture {
protected:
    // An override replaces the base version, so the fixture's own set-up has to be called here
    // explicitly.
    void SetUp() override
    {
        IDInfoFixture::SetUp();
        // The user may open every tab here.
        for (int tab = 0; tab < 6; ++tab)
            section->SSTabIdInfo.SetTabEnabled(tab, true);
    }
    // The texts of the elements a path of names leads to; each step takes every element of that name
    // below each element of the step before (all descendants), so "식별정보" then "음성" gives every voice.
    static QStringList Texts(const xml::Element& from, const QStringList& path)
    {
        // An empty path returns the text of the starting element itself, and a name found nowhere
        // gives an empty list. As each step searches descendants, a path may skip levels: {"팩스"}
        // alone finds the faxes inside 전화. If a name in the path is nested in itself, what lies
        // below is listed twice.
        std::vector<xml::Element> current{from};
        for (const QString& name : path) {
            std::vector<xml::Element> next;
            for (const xml::Element& element : current)
                for (const xml::Element& found : element.GetElementsByTagName(name))
                    next.push_back(found);
            current = next;
        }
        QStringList texts;
        for (const xml::Element& element : current)
            texts << element.Text();
        return texts;
    }
    static size_t Count(const xml::Element& from, const QString& name) { return from.GetElementsByTagName(name).size(); }
    // An element and everything below it, as one line.
    static QString Describe(const xml::Element& element)
    {
        // A missing element gives "-", which differs from an element that exists but is empty, so
        // a comparison of two descriptions also notices an element that was created or removed.
        if (element.IsNull())
            return QStringLiteral("-");
        QString line = element.TagName() + "[" + element.GetAttribute("value") + "]{";
        const std::vector<xml::Element> children = element.ChildElements();
        // Text is taken from leaves only, since the text of a parent could repeat that of its
        // children. A leaf 역할코드 with value 008 and no text becomes 역할코드[008]{}.
        if (children.empty())
            line += element.Text();
        for (const xml::Element& child : children)
            line += Describe(child);
        return line + "}";
    }
    // Rows of a list view count from 1, whereas SetListIndex on list boxes and combos counts from
    // 0.
    static void SelectRow(forms::ListView& view, int row) { view.ListItems(row).SetSelected(true); }
    std::vector<QString> Messages() const { return (*ui)->Messages(); }
};

// A record with nothing but a title. Contact, extent or format elements found in it later were
// therefore put there by the editors. Joining the string several times gives several equal
// records.
const QString kRecordOne = QStringLiteral("<식별정보><참고자료><제목>하나</제목></참고자료></식별정보>");

// --- Contact lists ---

TEST_F(UctrlIDInfoEntryTest, AddingTrimsTheEntryAndStoresItInTheCurrentRecord)
{
    // Three equal records, so that an entry written to the wrong one can be told from its position
    // alone.
    Open(kRecordOne + kRecordOne + kRecordOne);
    section->cmdLast.click();
    section->CTTRT.txtVoice.SetText(" 02-123-4567 ");
    section->CTTRT.cmdVoiceAdd.click();
    EXPECT_EQ(ListEntries(section->CTTRT.lbxVoice), QStringList({"02-123-4567"}));
    EXPECT_EQ(section->CTTRT.txtVoice.Text(), "");
    // The record held none of the elements below 참고자료, so this also shows that the add builds the
    // whole chain of containers. Record counts from 0, so the last of three is 2.
    EXPECT_EQ(Texts(Record(2), {"참고자료", "참고자료책임담당자", "연락정보", "전화", "음성"}), QStringList({"02-123-4567"}));
    EXPECT_EQ(Count(Record(0), "음성"), 0u);
    // A blank entry changes nothing and keeps its blanks; the same entry twice is stored twice.
    section->CTTRT.txtVoice.SetText("   ");
    section->CTTRT.cmdVoiceAdd.click();
    EXPECT_EQ(section->CTTRT.txtVoice.Text(), "   ");
    // One row for each entry kind of a party: where to type, what to click, where it shows and
    // where it must land in the document.
    struct Case {
        forms::TextBox* entry;
        forms::CommandButton* add;
        forms::ListBox* list;
        QStringList path;
    };
    // The point of contact is the same type as the citation party used above, but its elements
    // start at 공간정보연락처 and not below 참고자료.
    UctrlIDInfo::Party& p = section->IIRT;
    const Case cases[] = {
        {&p.txtVoice, &p.cmdVoiceAdd, &p.lbxVoice, {"공간정보연락처", "연락정보", "전화", "음성"}},
        {&p.txtFAX, &p.cmdFAXAdd, &p.lbxFAX, {"공간정보연락처", "연락정보", "전화", "팩스"}},
        {&p.txtEMail, &p.cmdEMailAdd, &p.lbxEMail, {"공간정보연락처", "연락정보", "주소", "전자우편주소"}},
        {&p.txtDeliveryPt, &p.cmdDeliveryPtAdd, &p.lbxDeliveryPt, {"공간정보연락처", "연락정보", "주소", "세부주소"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.last().toStdString());
        for (int i = 0; i < 2; ++i) {
            c.entry->SetText("a@b");
            c.add->click();
        }
        EXPECT_EQ(ListEntries(*c.list), QStringList({"a@b", "a@b"}));
        // Voice and fax share 전화, e-mail and delivery point share 주소. Reading by the full path
        // shows that a kind gets its own two entries and none of its neighbour's.
        EXPECT_EQ(Texts(Record(2), c.path), QStringList({"a@b", "a@b"}));
    }
    // The blank entry was turned down silently; it is not treated as an error.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(UctrlIDInfoEntryTest, DeletingAFaxKeepsTheOthersInOrderAndPrunesEmptiedContainers)
{
    // 전화 holds faxes and no voice number, so it becomes empty with the last fax. The name beside
    // 연락정보 gives the party a reason to outlive its contact details.
    Open("<식별정보><참고자료><참고자료책임담당자><책임자개인명>김</책임자개인명><연락정보><전화>"
         "<팩스>1</팩스><팩스>2</팩스><팩스>3</팩스></전화></연락정보></참고자료책임담당자></참고자료></식별정보>");
    UctrlIDInfo::Party& c = section->CTTRT;
    // Text is typed first so that the check for an empty field after the delete proves something.
    c.txtFAX.SetText("typed");
    // Index 1 is the second entry, fax "2".
    c.lbxFAX.SetListIndex(1);
    c.cmdFAXDelete.click();
    EXPECT_EQ(ListEntries(c.lbxFAX), QStringList({"1", "3"}));
    // The delete drops the selection. The next click on delete therefore has nothing to act on,
    // and the loop further down has to select again each time.
    EXPECT_EQ(c.lbxFAX.ListIndex(), -1);
    EXPECT_EQ(c.txtFAX.Text(), "");
    EXPECT_EQ(Texts(Record(0), {"팩스"}), QStringList({"1", "3"}));
    // Without a selection nothing happens.
    c.txtFAX.SetText("typed");
    c.cmdFAXDelete.click();
    EXPECT_EQ(c.txtFAX.Text(), "typed");
    // Two rounds at index 0 remove "1" and then "3", which has moved up to the first place.
    for (int i = 0; i < 2; ++i) {
        c.lbxFAX.SetListIndex(0);
        c.cmdFAXDelete.click();
    }
    // The only fax gone, and no voice number: 전화 goes, then the emptied 연락정보; the party stays.
    EXPECT_EQ(Count(Record(0), "전화"), 0u);
    EXPECT_EQ(Count(Record(0), "연락정보"), 0u);
    EXPECT_EQ(Texts(Record(0), {"참고자료책임담당자", "책임자개인명"}), QStringList({"김"}));
}

TEST_F(UctrlIDInfoEntryTest, AListThatOutrunsTheDocumentLosesNothingOnDelete)
{
    Open(kRecordOne);
    // Adding straight to the list bypasses the add button, so the list shows an entry that the
    // document lacks.
    section->IIRT.lbxEMail.AddItem("shown only");
    section->IIRT.lbxEMail.SetListIndex(0);
    (*ui)->AnswerMsgBox();
    // The message comes up while the click is running, so its answer had to be queued beforehand.
    section->IIRT.cmdEMailDelete.click();
    // The document had no such element: the user is told and the list keeps its entry.
    ASSERT_EQ(Messages().size(), 1u);
    // Only the opening words are compared; what follows them is left open here.
    EXPECT_TRUE(Messages()[0].startsWith("메타데이터 입력 화면에서 오류가 발생했습니다."));
    EXPECT_EQ(ListEntries(section->IIRT.lbxEMail), QStringList({"shown only"}));
    EXPECT_EQ(Count(Record(0), "전자우편주소"), 0u);
    // The containers the delete walked to are not left behind empty (the party element stays, as a
    // walk to it leaves it).
    EXPECT_EQ(Count(Record(0), "연락정보"), 0u);
    EXPECT_EQ(Count(Record(0), "공간정보연락처"), 1u);
}

TEST_F(UctrlIDInfoEntryTest, WithoutACurrentRecordTheListEditorsChangeNothing)
{
    // LoadBody is used in place of Open, which leaves the document filled but no record current.
    LoadBody(kRecordOne);
    // The document is kept as one string, so a single comparison covers the four adds and the
    // option together.
    const QString before = gMetaDoc->Xml();
    section->CTTRT.txtVoice.SetText("1");
    section->CTTRT.cmdVoiceAdd.click();
    section->txtGeoID.SetText("KR");
    section->cmdGeoIDAdd.click();
    section->txtTET.SetText("2004");
    section->cmdTETAdd.click();
    section->txtResol.SetText("5000");
    section->cmdResolAdd.click();
    section->optGeoDesc.SetValue(true);
    EXPECT_EQ(gMetaDoc->Xml(), before);
    EXPECT_EQ(section->CTTRT.lbxVoice.ListCount(), 0);
    // Choosing the description normally disables the box fields, as the extent case below shows. A
    // west field that is still enabled means the switch was ignored as well.
    EXPECT_TRUE(section->txtGET_West.Enabled());
    EXPECT_TRUE(Messages().empty());
}

// --- A whole party at once ---

const QString kBatchRecord = QStringLiteral(
    "<식별정보><참고자료><제목>%1</제목><참고자료책임담당자><책임자직위명>직위%1</책임자직위명><연락정보><전화>"
    "<음성>%2</음성></전화><주소><도시>도시%1</도시></주소></연락정보></참고자료책임담당자></참고자료>"
    "<공간정보연락처><책임자개인명>연락%1</책임자개인명></공간정보연락처></식별정보>");

TEST_F(UctrlIDInfoEntryTest, BatchEntryGivesEveryRecordTheNameAndTheNonBlankVoices)
{
    // Record 1 brings the voice list "1", "  ", "3".
    // Record 1, shown on the panel, has no position or city of its own.
    Open("<식별정보><참고자료><제목>가</제목><참고자료책임담당자><연락정보><전화><음성>1</음성><음성>  </음성>"
         "<음성>3</음성></전화></연락정보></참고자료책임담당자></참고자료><공간정보연락처><책임자개인명>연락가</책임자개인명>"
         "</공간정보연락처></식별정보>" +
         kBatchRecord.arg("나", "9") + kBatchRecord.arg("다", "8"));
    const QStringList loaded = ListEntries(section->CTTRT.lbxVoice);
    ASSERT_EQ(loaded.size(), 3);
    // This checks the starting point: loading keeps the blank voice in the list, so it is the
    // batch entry that must leave it out later.
    EXPECT_TRUE(loaded[1].trimmed().isEmpty());
    const QString contactsBefore = QString::number(Count(Root(), "공간정보연락처"));
    section->SSTabIdInfo.SetTab(1);
    section->SSTabIdInfo.SetTab(0);
    // The name is the only field filled in by hand; the voices come from the list that the current
    // record loaded.
    section->CTTRT.txtIdvdName.SetText("김조사");
    section->cmdCTTRT_Entry.click();
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const xml::Element party = FirstBelow(Record(n), "참고자료책임담당자");
        EXPECT_EQ(Texts(party, {"책임자개인명"}), QStringList({"김조사"}));
        // Voices are replaced, not appended: the second record held "9" and the third "8", and
        // both end with "1" and "3".
        EXPECT_EQ(Texts(party, {"음성"}), QStringList({"1", "3"}));
        // Fields the panel left empty keep what each record held.
        const QString title = FirstTextBelow(Record(n), "제목");
        // The template builds position and city from the title, so title 나 must still go with 직위나
        // and 도시나. The first record had neither, and the empty panel fields must not create them.
        EXPECT_EQ(Texts(party, {"책임자직위명"}), n == 0 ? QStringList() : QStringList({"직위" + title}));
        EXPECT_EQ(Texts(party, {"도시"}), n == 0 ? QStringList() : QStringList({"도시" + title}));
        // One name is left in the point of contact, so the citation's batch entry neither removed
        // nor doubled it.
        EXPECT_EQ(Texts(Record(n), {"공간정보연락처", "책임자개인명"}).size(), 1);
    }
    EXPECT_EQ(Texts(Record(1), {"참고자료책임담당자", "책임자직위명"}), QStringList({"직위나"}));
    // The current record is shown again from the document.
    EXPECT_EQ(ListEntries(section->CTTRT.lbxVoice), QStringList({"1", "3"}));
    EXPECT_EQ(QString::number(Count(Root(), "공간정보연락처")), contactsBefore);

    // The point of contact's click leaves every citation party as it was.
    QString citationBefore;
    // The three parties are joined in record order into one string, which covers attributes, texts
    // and structure in a single comparison.
    for (int n = 0; n < 3; ++n)
        citationBefore += Describe(FirstBelow(Record(n), "참고자료책임담당자"));
    section->IIRT.txtOrgName.SetText("기관");
    // The combo is set by position, so the code is first turned into its index. What the document
    // keeps is the code itself, in the value attribute.
    section->IIRT.cmbRoleCode.SetListIndex(GetCodeIndex(kRoleCodes, "008"));
    section->cmdIIRT_Entry.click();
    QString after;
    for (int n = 0; n < 3; ++n)
        after += Describe(FirstBelow(Record(n), "참고자료책임담당자"));
    EXPECT_EQ(after, citationBefore);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(Texts(Record(n), {"공간정보연락처", "책임기관명"}), QStringList({"기관"}));
        EXPECT_EQ(FirstBelow(FirstBelow(Record(n), "공간정보연락처"), "역할코드").GetAttribute("value"), "008");
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(UctrlIDInfoEntryTest, BatchEntryCodesNeedAChosenEntryAndAnUnchosenFunctionDropsItsMethod)
{
    Open(kRecordOne + kRecordOne);
    UctrlIDInfo::Party& p = section->IIRT;
    // A role typed that is no entry: every record gets 책임담당자역할, no code.
    p.cmbRoleCode.SetText("아무개");
    p.txtLinkage.SetText("http://x.kr");
    // The first function in the list is the one stored as code 001 below.
    p.cmbFuncCode.SetListIndex(0);
    section->cmdIIRT_Entry.click();
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(Count(Record(n), "책임담당자역할"), 1u);
        EXPECT_EQ(Count(Record(n), "역할코드"), 0u);
        EXPECT_EQ(FirstBelow(Record(n), "온라인기능코드").GetAttribute("value"), "001");
    }
    // Text that matches no entry counts as no choice. The second click must then take away the
    // 획득방법 that the first one stored, not leave the old function in place.
    p.cmbFuncCode.SetText("없는 기능");
    p.txtLinkage.SetText("http://y.kr");
    section->cmdIIRT_Entry.click();
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(Count(Record(n), "획득방법"), 0u);
        EXPECT_EQ(Texts(Record(n), {"온라인자원", "연결위치"}), QStringList({"http://y.kr"}));
    }
}

// --- Repeated entries ---

TEST_F(UctrlIDInfoEntryTest, ACitationDateIsStoredAsEightDigitsWithItsType)
{
    Open(kRecordOne);
    section->DTPicker.SetValue(QDate(2006, 6, 22));
    section->cmbDateTypeCode.SetListIndex(GetCodeIndex(kDateTypeCodes, "001"));
    section->cmdCTTDateAdd.click();
    // Month and day are padded to two digits: 22 June 2006 becomes 20060622.
    EXPECT_EQ(Texts(Record(0), {"참고자료", "참고일자", "일자"}), QStringList({"20060622"}));
    EXPECT_EQ(FirstBelow(Record(0), "일자유형코드").GetAttribute("value"), "001");
    EXPECT_EQ(Rows(section->lstvwCTTDate), QStringList({"20060622|생성"}));
    // The type is cleared after a successful add, which is why clicking add again at once fails
    // for want of a type.
    EXPECT_EQ(section->cmbDateTypeCode.ListIndex(), -1);
    // Without a type: the message, nothing stored, the date kept.
    const QString before = gMetaDoc->Xml();
    (*ui)->AnswerMsgBox();
    section->cmdCTTDateAdd.click();
    EXPECT_EQ(Messages(), std::vector<QString>({"일자 혹은 참고일자유형이 누락되었습니다."}));
    EXPECT_EQ((*ui)->Transcript().back().title, QCoreApplication::applicationName());
    EXPECT_EQ(gMetaDoc->Xml(), before);
    EXPECT_EQ(section->DTPicker.Value(), QDate(2006, 6, 22));
    // Delete of the selected row.
    SelectRow(section->lstvwCTTDate, 1);
    section->cmdCTTDateDelete.click();
    EXPECT_EQ(Count(Record(0), "참고일자"), 0u);
    // 참고자료 still holds its title, so it is not removed along with its last date.
    EXPECT_EQ(Count(Record(0), "참고자료"), 1u);
    EXPECT_EQ(section->lstvwCTTDate.ListItems.Count(), 0);
}

TEST_F(UctrlIDInfoEntryTest, AFormatNeedsNameAndVersion)
{
    Open(kRecordOne);
    section->txtII_Format_Name.SetText("shp");
    // A version made of blanks counts as missing.
    section->txtII_Format_Ver.SetText("   ");
    (*ui)->AnswerMsgBox();
    section->cmdII_FormatAdd.click();
    EXPECT_EQ(Messages(), std::vector<QString>({"포맷명과 포맷버전을 모두 입력하십시오."}));
    EXPECT_EQ(Count(Record(0), "자원포맷"), 0u);
    // The name stays after the message, so the next attempt only has to supply the version.
    EXPECT_EQ(section->txtII_Format_Name.Text(), "shp");
    section->txtII_Format_Ver.SetText(" 1.0 ");
    section->cmdII_FormatAdd.click();
    EXPECT_EQ(Texts(Record(0), {"자원포맷", "포맷버전"}), QStringList({"1.0"}));
    EXPECT_EQ(Rows(section->lstvwII_Format), QStringList({"shp|1.0"}));
    EXPECT_EQ(section->txtII_Format_Name.Text(), "");
    EXPECT_EQ(section->txtII_Format_Ver.Text(), "");
}

TEST_F(UctrlIDInfoEntryTest, DeletingTheSecondOfThreeCodeEntriesShiftsTheThirdUp)
{
    Open(kRecordOne);
    // The three editors behave alike and differ only in their controls, the element repeated for
    // an entry and the code element inside it.
    struct Case {
        forms::ComboBox* combo;
        forms::CommandButton* add;
        forms::CommandButton* remove;
        forms::ListBox* list;
        QString group;
        QString code;
    };
    UctrlIDInfo& s = *section;
    const Case cases[] = {
        {&s.cmbTopicCatCode, &s.cmdTopicCatCodeAdd, &s.cmdTopicCatCodeDelete, &s.lbxTopicCatCode, "주제분류", "주제분류코드"},
        {&s.cmbII_LangCode, &s.cmdII_LangCodeAdd, &s.cmdII_LangCodeDelete, &s.lbxII_LangCode, "자원언어", "언어코드"},
        {&s.cmbSIIRTCode, &s.cmdSIIRTCodeAdd, &s.cmdSIIRTCodeDelete, &s.lbxSIIRTCode, "공간표현방식", "공간표현방식코드"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        QStringList shown;
        // The combo falls back to no selection after an add, so each round has to choose anew.
        for (int i = 0; i < 3; ++i) {
            c.combo->SetListIndex(i);
            shown << c.combo->Text();
            c.add->click();
            EXPECT_EQ(c.combo->ListIndex(), -1);
        }
        // No chosen entry: nothing.
        c.add->click();
        EXPECT_EQ(ListEntries(*c.list), shown);
        c.list->SetListIndex(1);
        c.remove->click();
        EXPECT_EQ(ListEntries(*c.list), QStringList({shown[0], shown[2]}));
        QStringList codes;
        // Each entry has a group element of its own. Two codes left after the delete mean that the
        // whole group of the second entry went, not just its code.
        for (const xml::Element& group : Record(0).GetElementsByTagName(c.group))
            codes << FirstBelow(group, c.code).GetAttribute("value");
        // The combo's Tag holds the number of its code list.
        const CodeList& list = *gCodeLists.ByNumber(c.combo->Tag.toInt());
        // Code lists count from 1 and the combo from 0, so the remaining entries 0 and 2 are
        // Item(1) and Item(3).
        EXPECT_EQ(codes, QStringList({list.Item(1).KEY, list.Item(3).KEY}));
    }
    // Resolutions take any text.
    s.txtResol.SetText(" abc ");
    s.cmdResolAdd.click();
    EXPECT_EQ(Texts(Record(0), {"공간해상도", "상응스케일", "분모"}), QStringList({"abc"}));
    s.lbxResol.SetListIndex(0);
    s.cmdResolDelete.click();
    // The delete takes the whole 공간해상도, including the 상응스케일 and 분모 around the value.
    EXPECT_EQ(Count(Record(0), "공간해상도"), 0u);
}

// --- Bounding box and identifiers ---

TEST_F(UctrlIDInfoEntryTest, TheBoxNeedsEveryBoundAndOnlyOneIsAllowed)
{
    Open(kRecordOne);
    UctrlIDInfo& s = *section;
    // East is left empty on purpose. Bounds are kept as text, so neither 200000 here nor abc
    // further down is turned down.
    s.txtWest.SetText("200000");
    s.txtSouth.SetText("1");
    s.txtNorth.SetText("2");
    (*ui)->AnswerMsgBox();
    s.cmdGeoBoxAdd.click();
    EXPECT_EQ(Messages(), std::vector<QString>({"모든 경도와 위도를 입력하십시오."}));
    EXPECT_EQ(Count(Record(0), "지리경계"), 0u);
    // What was typed survives the message, so only the east bound has to be added before the next
    // click.
    EXPECT_EQ(s.txtWest.Text(), "200000");
    s.txtEast.SetText(" abc ");
    s.txtTMWest.SetText("1,950,000.12");
    s.cmdGeoBoxAdd.click();
    EXPECT_EQ(Texts(Record(0), {"지리경계", "동쪽경계경도"}), QStringList({"abc"}));
    EXPECT_EQ(Texts(Record(0), {"지리경계", "TMX"}), QStringList({"1,950,000.12"}));
    // The list has one empty text, not zero entries: TMY is written even though nothing was typed
    // for it.
    EXPECT_EQ(Texts(Record(0), {"지리경계", "TMY"}), QStringList({""}));
    // The columns run west, east, south, north.
    EXPECT_EQ(Rows(s.lstvwGeoBox), QStringList({"200000|abc|1|2"}));
    for (forms::TextBox* box : {&s.txtWest, &s.txtEast, &s.txtSouth, &s.txtNorth, &s.txtTMWest})
        EXPECT_EQ(box->Text(), "");
    // A second box: the message without a title of its own.
    (*ui)->Clear();
    for (forms::TextBox* box : {&s.txtWest, &s.txtEast, &s.txtSouth, &s.txtNorth})
        box->SetText("5");
    (*ui)->AnswerMsgBox();
    s.cmdGeoBoxAdd.click();
    ASSERT_EQ(Messages(), std::vector<QString>({"경계는 하나만 가능합니다. 모두 삭제하고 입력하세요"}));
    // Position 0 is this message because Clear dropped the earlier one. The value 0 means no icon,
    // unlike the information icon the extent box uses for the same text.
    EXPECT_EQ((*ui)->Transcript()[0].icon(), 0);
    EXPECT_EQ(Count(Record(0), "지리경계"), 1u);
}

TEST_F(UctrlIDInfoEntryTest, ALoadedBoxWithoutItsWestBoundCanBeDeletedAndANewOneAdded)
{
    Open("<식별정보><지리경계><동쪽경계경도>2</동쪽경계경도></지리경계></식별정보>");
    UctrlIDInfo& s = *section;
    // Only east is present, so the row shows an empty west, then 2, then two empty bounds.
    ASSERT_EQ(Rows(s.lstvwGeoBox), QStringList({"|2||"}));
    SelectRow(s.lstvwGeoBox, 1);
    s.cmdGeoBoxDelete.click();
    EXPECT_EQ(Count(Record(0), "지리경계"), 0u);
    EXPECT_EQ(s.lstvwGeoBox.ListItems.Count(), 0);
    for (forms::TextBox* box : {&s.txtWest, &s.txtEast, &s.txtSouth, &s.txtNorth})
        box->SetText("7");
    s.cmdGeoBoxAdd.click();
    // The delete also frees the single place for a box, so the new one is accepted without a
    // message.
    EXPECT_EQ(Count(Record(0), "지리경계"), 1u);
    EXPECT_TRUE(Messages().empty());
    // Identifiers: two alike, the first deleted.
    for (int i = 0; i < 2; ++i) {
        s.txtGeoID.SetText(i == 0 ? "KR-11" : " KR-12 ");
        s.cmdGeoIDAdd.click();
    }
    EXPECT_EQ(Texts(Record(0), {"지리설명", "식별코드"}), QStringList({"KR-11", "KR-12"}));
    s.lbxGeoID.SetListIndex(0);
    s.cmdGeoIDDelete.click();
    // Each identifier has its own 지리설명, so deleting index 0 takes KR-11 and leaves the other
    // untouched.
    EXPECT_EQ(Texts(Record(0), {"지리설명", "식별코드"}), QStringList({"KR-12"}));
    EXPECT_EQ(ListEntries(s.lbxGeoID), QStringList({"KR-12"}));
    EXPECT_EQ(s.lbxGeoID.ListIndex(), -1);
}

// --- Extent ---

TEST_F(UctrlIDInfoEntryTest, ChoosingDescriptionOverABoxAsksAndOkRemovesTheBox)
{
    Open(kRecordOne);
    UctrlIDInfo& s = *section;
    s.optGeoArea.SetValue(true);
    EXPECT_TRUE(Messages().empty());
    // Choosing the kind of extent already creates 범위, before any box is entered.
    EXPECT_EQ(Count(Record(0), "범위"), 1u);
    for (forms::TextBox* box : {&s.txtGET_West, &s.txtGET_East, &s.txtGET_South, &s.txtGET_North})
        box->SetText("3");
    s.cmdGETAdd.click();
    ASSERT_EQ(Count(Record(0), "지리범위요소"), 1u);
    // A second box: information icon, title "정보".
    for (forms::TextBox* box : {&s.txtGET_West, &s.txtGET_East, &s.txtGET_South, &s.txtGET_North})
        box->SetText("4");
    (*ui)->AnswerMsgBox();
    s.cmdGETAdd.click();
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "경계는 하나만 가능합니다. 모두 삭제하고 입력하세요");
    EXPECT_EQ((*ui)->Transcript()[0].title, "정보");
    EXPECT_EQ((*ui)->Transcript()[0].icon(), forms::vbInformation);
    (*ui)->Clear();

    const QString question = "하나의 [지리범위요소]에 [지리영역]과 [지리설명]이\r\n동시에 존재할 수 없습니다.\r\n"
                             "[지리영역]을 삭제하시겠습니까?";
    (*ui)->AnswerMsgBox(forms::vbCancel);
    s.optGeoDesc.SetValue(true);
    ASSERT_EQ(Messages(), std::vector<QString>({question}));
    EXPECT_EQ((*ui)->Transcript()[0].title, "확인");
    EXPECT_EQ((*ui)->Transcript()[0].buttons(), forms::vbOKCancel);
    // Cancel keeps the box in the document and in the list, yet the option still changes: the box
    // fields are disabled and the identifier field is enabled.
    EXPECT_EQ(Count(Record(0), "서쪽경계경도"), 1u);
    EXPECT_EQ(s.lstvwGETBox.ListItems.Count(), 1);
    EXPECT_FALSE(s.txtGET_West.Enabled());
    EXPECT_TRUE(s.txtGETDesc_GeoID.Enabled());

    s.optGeoArea.SetValue(true);  // no identifier: nothing asked
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbOK);
    s.optGeoDesc.SetValue(true);
    EXPECT_EQ(Messages().size(), 1u);
    // OK removes the whole 지리범위요소, not just the bounds inside it.
    EXPECT_EQ(Count(Record(0), "지리범위요소"), 0u);
    EXPECT_EQ(s.lstvwGETBox.ListItems.Count(), 0);
    EXPECT_EQ(s.txtGET_West.Text(), "");
    EXPECT_TRUE(s.cmdGETDesc_GeoIDAdd.Enabled());
    // The TM conversion fills box fields, so it is disabled together with them.
    EXPECT_FALSE(s.cmdGETTMMove.Enabled());

    // Identifiers, each an element of its own; switching back to boxes removes both.
    for (const char* id : {"서울", "대전"}) {
        s.txtGETDesc_GeoID.SetText(id);
        s.cmdGETDesc_GeoIDAdd.click();
    }
    EXPECT_EQ(Count(Record(0), "지리범위요소"), 2u);
    s.lbxGETDesc_GeoID.SetListIndex(0);
    s.cmdGETDesc_GeoIDDelete.click();
    EXPECT_EQ(Texts(Record(0), {"지리범위요소", "식별코드"}), QStringList({"대전"}));
    (*ui)->AnswerMsgBox(forms::vbOK);
    // One identifier, 대전, is still there, which is what makes the switch ask.
    s.optGeoArea.SetValue(true);
    // The earlier question is still in the list, so the last message is read. Its closing line now
    // names the description as the part to be deleted.
    EXPECT_TRUE(Messages().back().endsWith("\r\n[지리설명]을 삭제하시겠습니까?"));
    EXPECT_EQ(Count(Record(0), "지리범위요소"), 0u);
    EXPECT_EQ(s.lbxGETDesc_GeoID.ListCount(), 0);
}

TEST_F(UctrlIDInfoEntryTest, TemporalAndVerticalEntries)
{
    Open(kRecordOne);
    UctrlIDInfo& s = *section;
    s.txtMinValue.SetText("10");
    s.txtUnitOfM.SetText("m");
    s.txtVertDatum.SetText("MSL");
    s.txtMaxValue.SetText(" ");
    (*ui)->AnswerMsgBox();
    s.cmdVETAdd.click();
    EXPECT_EQ(Messages(), std::vector<QString>({"최대값, 최소값, 측정단위, 수직기준점을 모두 입력하십시오."}));
    EXPECT_EQ((*ui)->Transcript()[0].title, QCoreApplication::applicationName());
    EXPECT_EQ(Count(Record(0), "수직범위요소"), 0u);
    for (const char* max : {"1", "2", "3"}) {
        // All four fields are filled in each round, so no round relies on what the previous add
        // left in them.
        s.txtMinValue.SetText("10");
        s.txtMaxValue.SetText(max);
        s.txtUnitOfM.SetText("m");
        s.txtVertDatum.SetText("MSL");
        s.cmdVETAdd.click();
    }
    EXPECT_EQ(Rows(s.lstvwVET), QStringList({"10|1|m|MSL", "10|2|m|MSL", "10|3|m|MSL"}));
    // Row 2 is the entry with maximum 2; the third must move up in the list and in the document
    // alike.
    SelectRow(s.lstvwVET, 2);
    s.cmdVETDelete.click();
    EXPECT_EQ(Texts(Record(0), {"수직범위요소", "최대값"}), QStringList({"1", "3"}));
    EXPECT_EQ(Rows(s.lstvwVET), QStringList({"10|1|m|MSL", "10|3|m|MSL"}));
    s.txtTET.SetText(" 2004-03 ~ 2004-07 ");
    s.cmdTETAdd.click();
    EXPECT_EQ(Texts(Record(0), {"시간범위요소", "시간범위"}), QStringList({"2004-03 ~ 2004-07"}));
    s.lbxTET.SetListIndex(0);
    s.cmdTETDelete.click();
    EXPECT_EQ(Count(Record(0), "시간범위요소"), 0u);
    // 범위 still holds the two vertical entries, so it stays when the only temporal one goes.
    EXPECT_EQ(Count(Record(0), "범위"), 1u);
}

// --- TM entry ---

TEST_F(UctrlIDInfoEntryTest, TheRecordBoxIsConvertedToUtmkWidenedByThreeMetres)
{
    Open(kRecordOne);
    UctrlIDInfo& s = *section;
    s.txtTMWest.SetText("451234.5");
    s.txtTMEast.SetText("452000");
    s.txtTMSouth.SetText("198765.25");
    s.txtTMNorth.SetText("199000");
    s.cmbTMBasicPt.SetListIndex(1);
    const QString before = gMetaDoc->Xml();
    s.cmdTMMove.click();
    EXPECT_TRUE(Messages().empty());
    // Results have thousands separators and at most three decimals. The width grows from 765.5 to
    // 769.917 and the height from 234.75 to 244.745: three metres on each side, plus the scale and
    // rotation between the two grids.
    EXPECT_EQ(s.txtWest.Text(), "1,951,679.752");
    EXPECT_EQ(s.txtEast.Text(), "1,952,449.669");
    EXPECT_EQ(s.txtSouth.Text(), "954,674.518");
    EXPECT_EQ(s.txtNorth.Text(), "954,919.263");
    EXPECT_EQ(s.txtTMWest.Text(), "451234.5");
    // The conversion only fills the fields; the document changes when the box is added.
    EXPECT_EQ(gMetaDoc->Xml(), before);
    // A field that held an earlier result reads again.
    s.txtTMWest.SetText(" 451,234.5 ");
    // Blanks and separators are dropped on reading, so 451,234.5 is the same number as before and
    // gives the same west bound.
    s.cmdTMMove.click();
    EXPECT_EQ(s.txtWest.Text(), "1,951,679.752");
}

TEST_F(UctrlIDInfoEntryTest, TheExtentBoxCollapsesToTheConvertedPoint)
{
    Open(kRecordOne);
    UctrlIDInfo& s = *section;
    // West and south alone are enough here, as a single point is converted.
    s.txtGET_TMWest.SetText("451234.5");
    s.txtGET_TMSouth.SetText("198765.25");
    s.cmbGET_TMBasicPt.SetListIndex(1);
    s.cmdGETTMMove.click();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(s.txtGET_TMWest.Text(), "451,539.69");
    // East and north take the same values as west and south, with no widening. The result
    // overwrites the TM fields it was read from, whereas the record box writes to its bounds and
    // keeps its TM input.
    EXPECT_EQ(s.txtGET_TMEast.Text(), "451,539.69");
    EXPECT_EQ(s.txtGET_TMSouth.Text(), "198,834.873");
    EXPECT_EQ(s.txtGET_TMNorth.Text(), "198,834.873");
    EXPECT_EQ(s.txtGET_West.Text(), "");
}

TEST_F(UctrlIDInfoEntryTest, BadTMInputShowsTheMessageAndChangesNoField)
{
    Open(kRecordOne);
    UctrlIDInfo& s = *section;
    struct Case {
        const char* west;
        int origin;
        const char* library;
    };
    // In order: not a number, blank, no origin chosen, an origin index that is not accepted,
    // hexadecimal notation, and good input with a library that cannot be found.
    const Case cases[] = {
        {"abc", 1, nullptr},
        {"", 1, nullptr},
        {"451234.5", -1, nullptr},
        {"451234.5", 3, nullptr},
        {"&H10", 1, nullptr},
        {"451234.5", 1, "NoSuchMeridexEx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.west) + " " + std::to_string(c.origin));
        (*ui)->Clear();
        // A null name passes an empty string, so the first five cases run with the default
        // library.
        s.UseMeridexEx(c.library ? QString::fromLatin1(c.library) : QString());
        // Only fields that are purely output get the marker. The extent's west and south are input
        // as well, so west is checked against its typed text at the end.
        for (forms::TextBox* box : {&s.txtWest, &s.txtEast, &s.txtSouth, &s.txtNorth, &s.txtGET_TMEast, &s.txtGET_TMNorth})
            box->SetText("keep");
        s.txtTMWest.SetText(c.west);
        s.txtTMEast.SetText("452000");
        s.txtTMSouth.SetText("198765.25");
        s.txtTMNorth.SetText("199000");
        s.txtGET_TMWest.SetText(c.west);
        s.txtGET_TMSouth.SetText("198765.25");
        s.cmbTMBasicPt.SetListIndex(c.origin);
        s.cmbGET_TMBasicPt.SetListIndex(c.origin);
        (*ui)->AnswerMsgBox().AnswerMsgBox();
        // Two answers are queued because each of the two clicks raises its own message.
        s.cmdTMMove.click();
        s.cmdGETTMMove.click();
        EXPECT_EQ(Messages(), std::vector<QString>({"TM 좌표와 원점을 확인하십시오.", "TM 좌표와 원점을 확인하십시오."}));
        for (forms::TextBox* box : {&s.txtWest, &s.txtEast, &s.txtSouth, &s.txtNorth, &s.txtGET_TMEast, &s.txtGET_TMNorth})
            EXPECT_EQ(box->Text(), "keep");
        EXPECT_EQ(s.txtGET_TMWest.Text(), c.west);
    }
    // The last case left a library name that does not exist, so the default is put back.
    s.UseMeridexEx(QString());
}

}  // namespace
