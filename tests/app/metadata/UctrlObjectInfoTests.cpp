// The object-information section: the load of a full document and its write-back, the write path of
// every control with the empty rules, the four contact lists, the coordinate system steering the origin
// list, and the wizard's presets.

#include "SectionFixture.h"

#include "app/metadata/MetaDefaults.h"
#include "app/metadata/UctrlObjectInfo.h"

#include <QDate>

namespace {

using UctrlObjectInfoTest = SectionFixture<UctrlObjectInfo>;

// A run of sibling elements that needs a root around it. 음성 comes three times, and 메타데이터적용계층대상
// twice with different keys, so a load that reads only the first of a repeated element fails.
const char* const kFullBody =
    "<메타데이터파일식별자>P0142</메타데이터파일식별자>"
    "<메타데이터언어><언어코드 value=\"kor\"/></메타데이터언어>"
    "<메타데이터문자셋><문자셋코드 value=\"023\"/></메타데이터문자셋>"
    "<메타데이터연락정보><책임자개인명>홍길동</책임자개인명><책임기관명>기관</책임기관명><책임자직위명>과장</책임자직위명>"
    "<책임담당자역할><역할코드 value=\"002\"/></책임담당자역할>"
    "<연락정보><전화><음성>1</음성><음성>2</음성><음성>3</음성><팩스>F</팩스></전화>"
    "<주소><세부주소>S</세부주소><도시>C</도시><행정구역>A</행정구역><우편번호>P</우편번호><국가><국가코드 value=\"KR\"/></국가>"
    "<전자우편주소>e@x</전자우편주소></주소>"
    "<온라인자원><연결위치>http://x/</연결위치><획득방법><온라인기능코드 value=\"001\"/></획득방법></온라인자원></연락정보></메타데이터연락정보>"
    "<메타데이터생성일자>20261213</메타데이터생성일자>"
    "<메타데이터적용계층대상><범위코드 value=\"005\"/></메타데이터적용계층대상>"
    "<메타데이터적용계층대상><범위코드 value=\"006\"/></메타데이터적용계층대상>"
    "<메타데이터적용계층대상명>현장</메타데이터적용계층대상명>"
    "<메타데이터표준명>표준</메타데이터표준명><메타데이터표준버전>제1판</메타데이터표준버전>"
    "<좌표계정보><타원체><타원체코드 value=\"1000\"/></타원체><좌표계><좌표계코드 value=\"3\"/></좌표계><원점>52N</원점></좌표계정보>";

QStringList Items(const forms::ListBox& list)
{
    QStringList items;
    for (int i = 0; i < list.ListCount(); ++i)
        items << list.List(i);
    return items;
}

// The first element at the path of first elements below the root; null when one is missing.
xml::Element At(const QStringList& path)
{
    xml::Element element = gMetaDoc->DocumentElement();
    for (const QString& step : path) {
        // GetElementsByTagName finds deeper descendants as well as children, so a path may leave
        // out levels in between.
        const std::vector<xml::Element> found = element.GetElementsByTagName(step);
        if (found.empty())
            return {};
        element = found.front();
    }
    return element;
}

QString TextAt(const QStringList& path)
{
    const xml::Element element = At(path);
    return element.IsNull() ? "<none>" : element.Text();
}

// Codes are held in the value attribute. Two separate markers keep a missing element apart from
// one that lacks the attribute.
QString ValueAt(const QStringList& path)
{
    const xml::Element element = At(path);
    if (element.IsNull())
        return "<none>";
    return element.HasAttribute("value") ? element.GetAttribute("value") : "<no value>";
}

TEST_F(UctrlObjectInfoTest, AFullDocumentLoadsAndIsWrittenBackUnchanged)
{
    // A fatal failure inside LoadBody returns only from LoadBody. The macro ends the test too, so
    // the checks below do not run on a document that failed to load.
    ASSERT_NO_FATAL_FAILURE(LoadBody(kFullBody));
    const QString before = Body();
    section->ClearControls();
    section->XMLMetaObjectToMetaUI();
    // Clearing and filling set the same controls whose changes write elements when a user edits
    // them. Neither step may alter the document, so the body is compared as a whole.
    EXPECT_EQ(Body().toStdString(), before.toStdString());

    UctrlObjectInfo& s = *section;
    EXPECT_EQ(s.txtFieldID.Text(), "P0142");
    EXPECT_EQ(s.cmbLangCode.ListIndex(), GetCodeIndex(kLangCodes, "kor"));
    EXPECT_EQ(s.DTPicker.Value(), QDate(2026, 12, 13));
    EXPECT_EQ(s.cmbHrchyLevel.ListIndex(), GetCodeIndex(kScopeCodes, "006"));  // the last one decides
    EXPECT_EQ(s.txtHrchyLevelName.Text(), "현장");
    EXPECT_EQ(Items(s.lbxVoice), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Items(s.lbxFAX), QStringList({"F"}));
    EXPECT_EQ(Items(s.lbxEMail), QStringList({"e@x"}));
    EXPECT_EQ(Items(s.lbxDeliveryPt), QStringList({"S"}));
    EXPECT_EQ(s.txtCity.Text(), "C");
    EXPECT_EQ(s.cmbCountryCode.ListIndex(), GetCodeIndex(kCountryCodes, "KR"));
    EXPECT_EQ(s.cmbFuncCode.ListIndex(), GetCodeIndex(kFuncCodes, "001"));
    EXPECT_EQ(s.cmbGSTCode.ListIndex(), GetCodeIndex(kGstCodes, "3"));
    EXPECT_EQ(s.cmbBasicPtCode.Tag, "7");
    // The coordinate system has to be applied before the origin, because choosing a system refills
    // this combo and drops its selection. Key 3 brings the UTM list with Tag 7, and 52N is looked
    // up there.
    EXPECT_EQ(s.cmbBasicPtCode.ListIndex(), FindCodeIndex(gCodeLists.utmBasicPt, "52N"));
    EXPECT_TRUE(s.txtVoice.Text().isEmpty());
}

TEST_F(UctrlObjectInfoTest, DatesInEitherFormLoadAndOtherTextsLeaveThePickerAndTheLoadGoesOn)
{
    struct Case {
        const char* stored;
        QDate shown;
    };
    // The date the picker holds ahead of each load. A stored text that is no date, such as
    // 2026-13-45 with its month 13, must leave the picker at 2020-01-02.
    const QDate before(2020, 1, 2);
    for (const Case& c : {Case{"20261213", QDate(2026, 12, 13)}, Case{"2026-12-13", QDate(2026, 12, 13)},
                          Case{"2026-13-45", before}, Case{"어제", before}}) {
        // The standard name follows the date in the body, so finding N afterwards proves that an
        // unreadable date did not end the load.
        ASSERT_NO_FATAL_FAILURE(LoadBody(QString("<메타데이터생성일자>") + c.stored + "</메타데이터생성일자><메타데이터표준명>N</메타데이터표준명>"));
        section->ClearControls();
        // This is set after the clearing and before the load, so the value seen later is either
        // this one or one the load put there.
        section->DTPicker.SetValue(before);
        section->XMLMetaObjectToMetaUI();
        EXPECT_EQ(section->DTPicker.Value(), c.shown) << c.stored;
        EXPECT_EQ(section->txtMtdtStdName.Text(), "N") << c.stored;
    }
}

TEST_F(UctrlObjectInfoTest, EachControlWritesItsElement)
{
    UctrlObjectInfo& s = *section;
    struct TextCase {
        forms::TextBox& box;
        QStringList path;
    };
    const std::vector<TextCase> texts{
        {s.txtFieldID, {"메타데이터파일식별자"}},
        {s.txtMtdtStdName, {"메타데이터표준명"}},
        {s.txtMtdtStdVer, {"메타데이터표준버전"}},
        {s.txtIdvdName, {"메타데이터연락정보", "책임자개인명"}},
        {s.txtOrgName, {"메타데이터연락정보", "책임기관명"}},
        {s.txtPstName, {"메타데이터연락정보", "책임자직위명"}},
        {s.txtPostalCode, {"메타데이터연락정보", "연락정보", "주소", "우편번호"}},
        {s.txtAdminArea, {"메타데이터연락정보", "연락정보", "주소", "행정구역"}},
        {s.txtCity, {"메타데이터연락정보", "연락정보", "주소", "도시"}},
        {s.txtLinkage, {"메타데이터연락정보", "연락정보", "온라인자원", "연결위치"}},
    };
    for (const TextCase& c : texts) {
        // In this section SetText alone writes the element, with no loss of focus needed.
        c.box.SetText(" 값 ");
        EXPECT_EQ(TextAt(c.path), " 값 ") << c.path.join('/').toStdString();  // as typed
    }
    struct CodeCase {
        forms::ComboBox& combo;
        short listNo;
        QStringList path;
    };
    const std::vector<CodeCase> codes{
        {s.cmbLangCode, kLangCodes, {"메타데이터언어", "언어코드"}},
        {s.cmbCharsetCode, kCharsetCodes, {"메타데이터문자셋", "문자셋코드"}},
        {s.cmbRoleCode, kRoleCodes, {"메타데이터연락정보", "책임담당자역할", "역할코드"}},
        {s.cmbCountryCode, kCountryCodes, {"메타데이터연락정보", "연락정보", "주소", "국가", "국가코드"}},
        {s.cmbFuncCode, kFuncCodes, {"메타데이터연락정보", "연락정보", "온라인자원", "획득방법", "온라인기능코드"}},
        {s.cmbEllipCode, kEllipCodes, {"좌표계정보", "타원체", "타원체코드"}},
        {s.cmbHrchyLevel, kScopeCodes, {"메타데이터적용계층대상", "범위코드"}},
        {s.cmbGSTCode, kGstCodes, {"좌표계정보", "좌표계", "좌표계코드"}},
    };
    for (const CodeCase& c : codes) {
        // Combo positions count from 0 and code list items from 1, so position 0 is Item(1).
        c.combo.SetListIndex(0);
        EXPECT_EQ(ValueAt(c.path), gCodeLists.ByNumber(c.listNo)->Item(1).KEY) << c.path.join('/').toStdString();
        // The section's clearing keeps the value.
        section->ClearControls();
        EXPECT_EQ(ValueAt(c.path), gCodeLists.ByNumber(c.listNo)->Item(1).KEY) << c.path.join('/').toStdString();
    }
    // The clearing kept every text as well.
    for (const TextCase& c : texts)
        EXPECT_EQ(TextAt(c.path), " 값 ") << c.path.join('/').toStdString();

    // Blanks only: the hierarchy-level name writes nothing at all.
    s.txtHrchyLevelName.SetText("   ");
    EXPECT_EQ(TextAt({"메타데이터적용계층대상명"}), "<none>");
    // Unlike the texts in the loop above, the level name is trimmed before it is written.
    s.txtHrchyLevelName.SetText("  현장 ");
    EXPECT_EQ(TextAt({"메타데이터적용계층대상명"}), "현장");

    // The creation date as yyyymmdd.
    s.DTPicker.SetValue(QDate(2026, 12, 13));
    s.DTPicker_Change();
    EXPECT_EQ(TextAt({"메타데이터생성일자"}), "20261213");
}

TEST_F(UctrlObjectInfoTest, ATextTheUserEmptiesEmptiesItsElement)
{
    for (const QString text : {"a", "ab", "abc", "ab", "a", ""})
        section->txtCity.SetText(text);
    EXPECT_EQ(TextAt({"메타데이터연락정보", "연락정보", "주소", "도시"}), "");
    section->txtHrchyLevelName.SetText("이름");
    section->txtHrchyLevelName.SetText("");
    EXPECT_EQ(TextAt({"메타데이터적용계층대상명"}), "");
}

TEST_F(UctrlObjectInfoTest, ListsAddTrimmedEntriesAndDeleteByPosition)
{
    UctrlObjectInfo& s = *section;
    // A blank entry adds nothing.
    s.txtVoice.SetText("   ");
    s.cmdVoiceAdd_Click();
    EXPECT_EQ(s.lbxVoice.ListCount(), 0);
    EXPECT_TRUE(Body().isEmpty());

    // Adding trims the entry, creates the missing parents 메타데이터연락정보, 연락정보 and 전화, and empties the
    // box for the next number.
    s.txtVoice.SetText(" 02-1 ");
    s.cmdVoiceAdd_Click();
    EXPECT_EQ(Items(s.lbxVoice), QStringList({"02-1"}));
    EXPECT_TRUE(s.txtVoice.Text().isEmpty());
    EXPECT_EQ(Body(), "<메타데이터연락정보><연락정보><전화><음성>02-1</음성></전화></연락정보></메타데이터연락정보>");

    // Deleting the only voice removes 전화 and the then empty 연락정보; 메타데이터연락정보 stays.
    s.lbxVoice.SetListIndex(-1);
    s.spnVoiceDelete_Click();
    EXPECT_EQ(s.lbxVoice.ListCount(), 1);
    s.lbxVoice.SetListIndex(0);
    s.spnVoiceDelete_Click();
    EXPECT_EQ(s.lbxVoice.ListCount(), 0);
    EXPECT_EQ(Body(), "<메타데이터연락정보/>");

    // The same address twice; deleting the second leaves the first.
    for (int i = 0; i < 2; ++i) {
        s.txtEMail.SetText("a@b");
        s.cmdEMailAdd_Click();
    }
    s.txtDeliveryPt.SetText("거리");
    s.cmdDeliveryPtAdd_Click();
    s.txtFAX.SetText("F");
    s.cmdFAXAdd_Click();
    EXPECT_EQ(Items(s.lbxEMail), QStringList({"a@b", "a@b"}));
    // Deletion goes by position and not by text: of two equal entries only the one at position 1
    // goes, and the list and the document each keep one.
    s.lbxEMail.SetListIndex(1);
    s.txtEMailDelete_Click();
    EXPECT_EQ(Items(s.lbxEMail), QStringList({"a@b"}));
    EXPECT_EQ(Root().GetElementsByTagName("전자우편주소").size(), 1u);
    s.lbxFAX.SetListIndex(0);
    s.cmdFAXDelete_Click();
    s.lbxDeliveryPt.SetListIndex(0);
    s.cmdDeliveryPtDelete_Click();
    // 전화 is gone because the fax was its only entry. 주소 has lost 세부주소 but still holds the mail
    // address, so it stays, and 연락정보 with it.
    EXPECT_EQ(Body(), "<메타데이터연락정보><연락정보><주소><전자우편주소>a@b</전자우편주소></주소></연락정보></메타데이터연락정보>");
}

TEST_F(UctrlObjectInfoTest, TheCoordinateSystemChoosesTheOriginList)
{
    UctrlObjectInfo& s = *section;
    // No coordinate system yet: an origin writes no text.
    EXPECT_EQ(s.cmbBasicPtCode.Tag, "9");
    s.cmbBasicPtCode.SetListIndex(0);
    EXPECT_EQ(TextAt({"좌표계정보", "원점"}), "");

    s.cmbGSTCode.SetListIndex(GetCodeIndex(kGstCodes, "2"));
    EXPECT_EQ(s.cmbBasicPtCode.Tag, "6");
    EXPECT_EQ(s.cmbBasicPtCode.ListCount(), gCodeLists.ByNumber(kTmBasicPtCodes)->Count());
    EXPECT_EQ(s.cmbBasicPtCode.ListIndex(), -1);
    // Position 1 is Item(2) of the list. Its KEY becomes the text of 원점 itself, where the
    // coordinate system and the ellipsoid keep theirs in the value attribute of a child element.
    s.cmbBasicPtCode.SetListIndex(1);
    const xml::Element origin = Root().GetElementsByTagName("원점").front();
    EXPECT_EQ(origin.Text(), gCodeLists.ByNumber(kTmBasicPtCodes)->Item(2).KEY);
    EXPECT_TRUE(origin.ChildElements().empty());

    // Key "3": the UTM list; the origin stays until one is picked.
    s.cmbGSTCode.SetListIndex(GetCodeIndex(kGstCodes, "3"));
    EXPECT_EQ(s.cmbBasicPtCode.Tag, "7");
    EXPECT_EQ(s.cmbBasicPtCode.ListCount(), gCodeLists.utmBasicPt.Count());
    EXPECT_EQ(TextAt({"좌표계정보", "원점"}), gCodeLists.ByNumber(kTmBasicPtCodes)->Item(2).KEY);
    // Another key: the origin combo empty, its Tag kept.
    s.cmbGSTCode.SetListIndex(GetCodeIndex(kGstCodes, "1"));
    EXPECT_EQ(s.cmbBasicPtCode.ListCount(), 0);
    EXPECT_EQ(s.cmbBasicPtCode.Tag, "7");
    // The lookup goes from a shown name to its key within the list of the named combo. A name that
    // is not in the list gives an empty string.
    EXPECT_EQ(s.CodeNametoValue("cmbGSTCode", "없는 좌표계"), "");
    EXPECT_EQ(s.CodeNametoValue("cmbGSTCode", gCodeLists.ByNumber(kGstCodes)->Item(2).VALUE), "2");
}

TEST_F(UctrlObjectInfoTest, RepeatedSetUpLeavesTheCombosAsTheyAre)
{
    // An entry is selected first because refilling the combo would lose the selection even if the
    // number of entries came out the same.
    section->cmbLangCode.SetListIndex(1);
    section->UserControl_Init();
    EXPECT_EQ(section->cmbLangCode.ListCount(), gCodeLists.ByNumber(kLangCodes)->Count());
    EXPECT_EQ(section->cmbLangCode.ListIndex(), 1);
    EXPECT_EQ(section->cmbGSTCode.Tag, "8");
    EXPECT_EQ(section->famMetadataMaster.Caption(), "메타데이터 개체셋 정보 마스터");
    EXPECT_EQ(section->lblBasicPtCode.Caption(), "원점(M)");
    EXPECT_EQ(section->spnVoiceDelete.Caption(), "삭제");
}

}  // namespace

namespace {

TEST(MetaDefaultTest, ShippedSettingsAndAMissingKey)
{
    EXPECT_EQ(MetaDefault("MetaContactCity"), "중구");
    EXPECT_EQ(MetaDefault("MetaDistributionWeb"), "http://geoinfo.borvane.example.kr/");
    // A key without a setting gives an empty string instead of an error.
    EXPECT_EQ(MetaDefault("NoSuchSetting"), "");
}

}  // namespace
