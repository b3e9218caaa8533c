/*
 * Runs the panel that describes an investigation's file for searching: file path, project class,
 * start and end region, hole type, survey period and eighteen test flags. Edits pass from the
 * control handlers to WriteText or WriteClassCode, which put them into the current record's XML.
 * The reload methods set the controls from arguments or from counts in the project database and
 * then call those same writers. DataStructToMetaUI goes the other way and shows an XML element
 * while quiet_ silences the writers. DataStructDBUpdate stores the XML element, not the controls,
 * as two table rows. InitSearchCombos has to fill the class and large-district lists before codes
 * can be matched to their entries.
 */
#include "app/metadata/filesearch/UctrlSearch.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/modGlobal.h"
#include "app/metadata/MetaSectionPaths.h"
#include "app/metadata/MetaTableWriters.h"
#include "app/metadata/modControlMeta.h"
#include "platform/vb/VbRuntime.h"

#include <QDate>

namespace {

// These strings are XML element names, used both to write the record and to read it back, so a
// changed spelling would stop existing records from being found. kLab and kSite also serve as the
// group key that ShowDataStruct compares with each flag's group.
const QString kDataStruct = QStringLiteral("자료구조형태");
const QString kFileSearch = QStringLiteral("파일검색정보");
const QString kProject = QStringLiteral("프로젝트검색정보");
const QString kRegion = QStringLiteral("프로젝트지역범위");
const QString kHole = QStringLiteral("시추공검색정보");
const QString kPeriod = QStringLiteral("조사기간");
const QString kTestType = QStringLiteral("시험타입");
const QString kLab = QStringLiteral("실내시험");
const QString kSite = QStringLiteral("현장시험");

// The count query of each test flag, in the order of UctrlSearch::TestFlags(); the hole code is bound.
const std::array<const char*, 18> kFlagQueries = {
    "select count(*) as num from geo_classification where mid(sample_code,1,len(trim(sample_code))-4) = ?",
    "select count(*) as num from geo_consolidation where mid(sample_code,1,len(trim(sample_code))-4) = ?",
    "select count(*) as num from geo_Rock_JointShear where HOLE_CODE = ?",
    "select count(*) as num from geo_Rock_PointLoad where HOLE_CODE = ?",
    "select count(*) as num from geo_Rock_Triaxial where HOLE_CODE = ?",
    "select count(*) as num from geo_Rock_Uniaxial where HOLE_CODE = ?",
    "select count(*) as num from geo_triaxial_cu where mid(TRI_CODE,1,len(trim(TRI_CODE))-6) = ?",
    "select count(*) as num from geo_triaxial_uu where mid(TRI_CODE,1,len(trim(TRI_CODE))-6) = ?",
    "select count(*) as num from geo_unconfined_usual where mid(sample_code,1,len(trim(sample_code))-4) = ?",
    "select count(*) as num from geo_cbr_compac where mid(sample_code,1,len(trim(sample_code))-4) = ?",
    "select count(*) as num from geo_DSF where HOLE_CODE = ?",
    "select count(*) as num from geo_field_permeability where HOLE_CODE = ?",
    "select count(*) as num from geo_field_pressuremeter where HOLE_CODE = ?",
    "select count(*) as num from geo_Q where HOLE_CODE = ?",
    "select count(*) as num from geo_RMR where HOLE_CODE = ?",
    "select count(*) as num from geo_RQD where HOLE_CODE = ?",
    "select count(*) as num from geo_slickenside_info where HOLE_CODE = ?",
    "select count(*) as num from geo_field_waterpressure where HOLE_CODE = ?",
};
// The first ten flags are the laboratory tests and the next eight the site tests. The two counts
// have to add up to the size of the query and column arrays, because SetTestFlags uses them as
// index ranges: 0 to 9 and 10 to 17.
constexpr size_t kLabFlags = 10;
constexpr size_t kSiteFlags = 8;

// The mtdt_search_test column of each test flag, in the order of UctrlSearch::TestFlags().
const std::array<const char*, 18> kFlagColumns = {
    "classification", "consolidation", "jointshear", "pointload", "rocktriaxial", "rockuniaxial",
    "triaxial_cu",    "triaxial_uu",   "unconfined", "cbr",       "dsf",          "permeability",
    "pressuremeter",  "q",             "rmr",        "tcr",       "slickenside",  "waterpressure",
};

// The list position whose item number is the whole number the text holds; -1 when the text is empty,
// is not made of digits alone, or no entry carries that number.
int FindItemNumber(const forms::ComboBox& combo, const QString& text)
{
    // An empty text is refused here because the digit loop below would pass it without looking at
    // a character.
    if (text.isEmpty())
        return -1;
    // Signs, blanks and decimal points are refused along with letters, so a text such as "-1"
    // cannot match an entry.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    // A run of digits can still be too large for a long; ok is then false and the text counts as
    // not found.
    bool ok = false;
    const long value = text.toLong(&ok);
    if (!ok)
        return -1;
    // The comparison is between numbers, so leading zeros don't matter: "02" finds the entry whose
    // item number is 2. The first match wins if a number occurs twice.
    for (int i = 0; i < combo.ListCount(); ++i)
        if (combo.ItemData(i) == value)
            return i;
    return -1;
}

// Fills the combo as FillComboFromRecordset does and keeps the first column's text of every row by
// list position; a result without rows changes neither.
void FillCodedCombo(forms::ComboBox& combo, db::Recordset& records, QStringList& codes)
{
    // The item numbers lose the leading zeros of a code, which is why the original text is kept
    // beside the list in codes.
    FillComboFromRecordset(combo, records, true);
    if (records.RecordCount() < 1)
        return;
    // The old codes are dropped only once rows are known to exist, so codes stays in step with the
    // list, which an empty result leaves alone too. WriteClassCode depends on position i in one
    // meaning position i in the other.
    codes.clear();
    for (records.MoveFirst(); !records.EOF_(); records.MoveNext())
        codes << records.Fields(0).ToString();
}

// The date of a date text (year-month-day with "-"); an invalid date for anything else.
QDate ParseDate(const QString& text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d"));
}

// A test flag as a number; an empty or non-numeric flag as NULL.
db::Value FlagValue(const QString& text)
{
    // NULL keeps "not recorded" apart from a recorded zero: "" becomes NULL, while "0" becomes 0
    // and "1" becomes 1.
    if (!vb::IsNumeric(text))
        return db::Value(nullptr);
    return db::Value(vb::Val(text));
}

}  // namespace

UctrlSearch::UctrlSearch(forms::ControlHost& host, const QString& name, QWidget* container)
    : forms::UserControl(host, name, container)
{
    famFileSST.SetCaption(QStringLiteral("파일 검색정보(C)"));
    lblFilePath.SetCaption(QStringLiteral("파일경로(M)"));
    cmdFilePath.SetCaption(QStringLiteral("경로"));
    Frame3.SetCaption(QStringLiteral("프로젝트 정보(M)"));
    Label1.SetCaption(QStringLiteral("프로젝트 대분류(M)"));
    Label4.SetCaption(QStringLiteral("프로젝트 소분류(M)"));
    Frame2.SetCaption(QStringLiteral("지역범위(M)"));
    Label16.SetCaption(QStringLiteral("시작위치"));
    Label21.SetCaption(QStringLiteral("종료위치"));
    Frame1.SetCaption(QStringLiteral("시추공 정보(M)"));
    Label9.SetCaption(QStringLiteral("시추공타입"));
    Label2.SetCaption(QStringLiteral("조사기간(M)"));
    Label3.SetCaption(QStringLiteral("~"));
    TESTTYPE.SetCaption(QStringLiteral("시험 여부(M)"));
    Frame4.SetCaption(QStringLiteral("토사시험"));
    Frame6.SetCaption(QStringLiteral("암석시험"));
    Frame5.SetCaption(QStringLiteral("현장시험"));

    // One row ties a test's label and box to its caption and to the group and element names under
    // which its value is stored in the XML.
    struct FlagEntry {
        forms::Label& label;
        forms::TextBox& box;
        const char* caption;
        const QString& group;
        const char* element;
    };
    // In the order of the count queries.
    const FlagEntry entries[] = {
        {lblClassification, txtClassification, "입도분석시험", kLab, "입도분석"},
        {lblConsolidation_Usual, txtConsolidation_Usual, "압밀시험", kLab, "압밀"},
        {lblJointShear, txtJointShear, "암석절리면전단시험", kLab, "암석절리면전단"},
        {lblPointLoad, txtPointLoad, "암석점재하시험", kLab, "암석점재하"},
        {lblRockTriaxial, txtRockTriaxial, "암석삼축압축시험", kLab, "암석삼축압축"},
        {lblRockUniaxial, txtRockUniaxial, "암석일축압축시험", kLab, "암석일축압축"},
        {lblTriaxial_CU, txtTriaxial_CU, "삼축압축시험(CU)", kLab, "삼축압축_CU"},
        {lblTriaxial_UU, txtTriaxial_UU, "삼축압축시험(UU)", kLab, "삼축압축_UU"},
        {lblUnconfined_Usual, txtUnconfined_Usual, "일축압축시험", kLab, "일축압축"},
        {lblCBRCompac, txtCBRCompac, "CBR시험", kLab, "CBR"},
        {lblDSF, txtDSF, "DSF", kSite, "DSF"},
        {lblPermeability, txtPermeability, "현장투수시험", kSite, "현장투수"},
        {lblPressuremeter, txtPressuremeter, "공내점재하시험", kSite, "공내재하"},
        {lblQsystem, txtQsystem, "Q-System", kSite, "Q"},
        {lblRMR, txtRMR, "RMR", kSite, "RMR"},
        {lblTCRRQD, txtTCRRQD, "TCR/RQD", kSite, "TCRRQD"},
        {lblSlickenSide, txtSlickenSide, "절리정보", kSite, "절리"},
        {lblWaterPressure, txtWaterPressure, "현장수압시험", kSite, "현장수압"},
    };
    for (const FlagEntry& entry : entries) {
        entry.label.SetCaption(QString::fromUtf8(entry.caption));
        // The position in flags_ is the index into kFlagQueries and kFlagColumns as well. A test
        // that is added, removed or moved has to change in all three places, and in kLabFlags or
        // kSiteFlags, or counts end up in the wrong box or column.
        flags_.push_back(TestFlag{&entry.box, entry.group, QString::fromUtf8(entry.element)});
        // The reference names the member control itself, not the loop's entry, so the handler
        // below can keep using it after the constructor has returned.
        forms::TextBox& box = entry.box;
        box.LostFocus = [this, &box] { LeaveTextBox(box, [this, &box] { TestFlag_LostFocus(box); }); };
    }

    // Each group bundles the three controls of one end of the region with its element name, so
    // that the start and the end share the same region methods.
    start_ = RegionGroup{&cmbFileSST_RGLCode, &cmbFileSST_RGSCode, &txtFileSST_RGTCode, QStringLiteral("시작지역")};
    end_ = RegionGroup{&cmbFileSET_RGLCode, &cmbFileSET_RGSCode, &txtFileSET_RGTCode, QStringLiteral("종료지역")};

    // A list's handler looks its codes up in the project database, which may have gone (the project
    // closed) or be of another kind since the lists were filled: a failure is told, as the boxes' are.
    const auto told = [this](void (UctrlSearch::*handler)()) {
        // The returned closure copies the member pointer, so it doesn't depend on the told helper,
        // which is gone once the constructor ends.
        return [this, handler] { RunMetaCommand([this, handler] { (this->*handler)(); }); };
    };
    // The class list needs both events: Click refills the small classes that belong to the chosen
    // class, and Change writes the class code.
    cmbClass.Click = told(&UctrlSearch::cmbClass_Click);
    cmbClass.Change = told(&UctrlSearch::cmbClass_Change);
    cmbDetailClass.Change = told(&UctrlSearch::cmbDetailClass_Change);
    cmbFileSST_RGLCode.Click = told(&UctrlSearch::cmbFileSST_RGLCode_Click);
    cmbFileSST_RGLCode.Change = told(&UctrlSearch::cmbFileSST_RGLCode_Change);
    cmbFileSST_RGSCode.Click = told(&UctrlSearch::cmbFileSST_RGSCode_Click);
    cmbFileSST_RGSCode.Change = told(&UctrlSearch::cmbFileSST_RGSCode_Change);
    cmbFileSET_RGLCode.Click = told(&UctrlSearch::cmbFileSET_RGLCode_Click);
    cmbFileSET_RGLCode.Change = told(&UctrlSearch::cmbFileSET_RGLCode_Change);
    cmbFileSET_RGSCode.Click = told(&UctrlSearch::cmbFileSET_RGSCode_Click);
    cmbFileSET_RGSCode.Change = told(&UctrlSearch::cmbFileSET_RGSCode_Change);
    txtFileSST_RGTCode.LostFocus = [this] { LeaveTextBox(txtFileSST_RGTCode, [this] { txtFileSST_RGTCode_LostFocus(); }); };
    txtFileSET_RGTCode.LostFocus = [this] { LeaveTextBox(txtFileSET_RGTCode, [this] { txtFileSET_RGTCode_LostFocus(); }); };
    txtFilePath.LostFocus = [this] { LeaveTextBox(txtFilePath, [this] { txtFilePath_LostFocus(); }); };
    txtHoleType.LostFocus = [this] { LeaveTextBox(txtHoleType, [this] { txtHoleType_LostFocus(); }); };
    StartDate.Change = told(&UctrlSearch::StartDate_Change);
    EndDate.Change = told(&UctrlSearch::EndDate_Change);
    // Layout places the flag boxes by walking flags_, so it has to run after the loop that fills
    // it.
    Layout();
}

void UctrlSearch::Layout()
{
    famFileSST.Move(0, 0, 9600, 7400);
    lblFilePath.Move(200, 330, 1300, 255);
    txtFilePath.Move(1550, 300, 6600, 315);
    cmdFilePath.Move(8250, 290, 1100, 335);

    Frame3.Move(120, 720, 9360, 760);
    Label1.Move(120, 330, 1700, 255);
    cmbClass.Move(1850, 300, 2700, 315);
    Label4.Move(4700, 330, 1700, 255);
    cmbDetailClass.Move(6450, 300, 2750, 315);

    Frame2.Move(120, 1540, 9360, 1100);
    Label16.Move(120, 330, 900, 255);
    cmbFileSST_RGLCode.Move(1050, 300, 2400, 315);
    cmbFileSST_RGSCode.Move(3550, 300, 2400, 315);
    txtFileSST_RGTCode.Move(6050, 300, 3150, 315);
    Label21.Move(120, 700, 900, 255);
    cmbFileSET_RGLCode.Move(1050, 670, 2400, 315);
    cmbFileSET_RGSCode.Move(3550, 670, 2400, 315);
    txtFileSET_RGTCode.Move(6050, 670, 3150, 315);

    Frame1.Move(120, 2700, 9360, 4600);
    Label9.Move(120, 330, 1100, 255);
    txtHoleType.Move(1250, 300, 1900, 315);
    Label2.Move(3300, 330, 1200, 255);
    StartDate.Move(4550, 300, 2000, 315);
    Label3.Move(6600, 330, 200, 255);
    EndDate.Move(6850, 300, 2000, 315);
    TESTTYPE.Move(120, 720, 9120, 3780);
    Frame4.Move(120, 300, 2950, 3350);
    Frame6.Move(3110, 300, 2950, 3350);
    Frame5.Move(6100, 300, 2900, 3350);
    // Holds the next free row of each frame: soil tests, rock tests and site tests. The flags are
    // not sorted by frame, so each column counts on its own.
    int row[3] = {0, 0, 0};
    for (const TestFlag& flag : flags_) {
        forms::Control* frame = nullptr;
        // The box's parent widget decides the column, so a box moved to another of these frames is
        // laid out there without a change here.
        for (forms::Control* candidate : std::initializer_list<forms::Control*>{&Frame4, &Frame6, &Frame5})
            if (flag.box->Widget().parentWidget() == &candidate->Widget())
                frame = candidate;
        // A box whose parent is neither Frame4 nor Frame6 goes to the third column, including one
        // for which no frame was found.
        const int column = frame == &Frame4 ? 0 : frame == &Frame6 ? 1 : 2;
        // Rows are 370 apart, starting at 300: the third box of a frame gets 300 + 2 * 370 = 1040.
        const int top = 300 + row[column]++ * 370;
        // The label is found by name, with the box's first three letters exchanged for "lbl":
        // txtDSF leads to lblDSF. Renaming one of the pair without the other leaves the label
        // where it was, as a failed search is skipped.
        auto* label = dynamic_cast<forms::Label*>(FindControl(QStringLiteral("lbl") + flag.box->Name().mid(3)));
        if (label != nullptr)
            label->Move(100, top + 30, 2000, 255);
        flag.box->Move(2150, top, 600, 315);
    }
}

// --- Set-up and clearing ---

void UctrlSearch::UserControl_Init()
{
    // Without a connection the lists stay unfilled, and later lookups by code find no entry in
    // them.
    if (IsDBConnected())
        InitSearchCombos();
}

void UctrlSearch::InitSearchCombos()
{
    db::Connection& conn = ProjectConnection();
    db::Recordset classes = conn.Execute(QStringLiteral("select class_code, class_name from geo_class"));
    FillCodedCombo(cmbClass, classes, classCodes_);
    // Only the first two characters of ld_id become the item number, which matches the two
    // characters that SelectRegion cuts from the front of a region code.
    db::Recordset districts = conn.Execute(QStringLiteral("select mid(ld_id,1,2), ld_districtcode from geo_district"));
    FillComboFromRecordset(cmbFileSST_RGLCode, districts, true);
    FillComboFromRecordset(cmbFileSET_RGLCode, districts, true);
}

void UctrlSearch::ClearControls()
{
    // Clearing the controls may set off their handlers; in quiet mode the writers return at once,
    // so the record's XML keeps its values.
    const QuietScope quiet(quiet_);
    ClearSectionControls(*this);
}

// --- Lookups: "" for an empty input and for a value no row holds ---

QString UctrlSearch::ClassNameToCode(const QString& className)
{
    if (className.isEmpty())
        return QString();
    // The name is bound as a parameter, so quotes in it need no escaping. If several rows share
    // the name, the first one returned decides.
    db::Recordset rs =
        ProjectConnection().Execute(QStringLiteral("select class_code from geo_class where class_name = ?"), className);
    return rs.EOF_() ? QString() : rs.Fields(QStringLiteral("class_code")).ToString();
}

QString UctrlSearch::LDistrictCodeToId(const QString& districtName)
{
    if (districtName.isEmpty())
        return QString();
    db::Recordset rs = ProjectConnection().Execute(
        QStringLiteral("select ld_id from geo_district where ld_districtcode = ?"), districtName);
    return rs.EOF_() ? QString() : rs.Fields(QStringLiteral("ld_id")).ToString();
}

QString UctrlSearch::LDistrictIdToCode(const QString& districtId)
{
    if (districtId.isEmpty())
        return QString();
    db::Recordset rs = ProjectConnection().Execute(
        QStringLiteral("select ld_districtcode from geo_district where ld_id = ?"), districtId);
    return rs.EOF_() ? QString() : rs.Fields(QStringLiteral("ld_districtcode")).ToString();
}

QString UctrlSearch::MDistrictCodeToId(const QString& largeName, const QString& middleName)
{
    if (middleName.isEmpty())
        return QString();
    // The lookup is narrowed by the large district because the same middle district name can occur
    // in more than one of them.
    db::Recordset rs = ProjectConnection().Execute(
        QStringLiteral("select MD_ID from geo_m_district where MD_DISTRICTCODE = ? and MD_LARGEDISTRICTID = ?"),
        middleName, LDistrictCodeToId(largeName));
    return rs.EOF_() ? QString() : rs.Fields(QStringLiteral("MD_ID")).ToString();
}

QString UctrlSearch::MDistrictIdToCode(const QString& districtId)
{
    if (districtId.isEmpty())
        return QString();
    db::Recordset rs = ProjectConnection().Execute(
        QStringLiteral("select MD_DISTRICTCODE from geo_m_district where MD_ID = ?"), districtId);
    return rs.EOF_() ? QString() : rs.Fields(QStringLiteral("MD_DISTRICTCODE")).ToString();
}

// --- Writers ---

void UctrlSearch::WriteText(std::initializer_list<QString> groups, const QString& name, const QString& text)
{
    // This guard holds for every caller: in quiet mode, or with gIDInfoIdx below 1, no element is
    // created or changed.
    if (quiet_ || gIDInfoIdx < 1)
        return;
    // The path starts at the root group and the caller's groups follow in order. An empty list, as
    // for the file path, puts the element directly below kDataStruct.
    std::vector<QString> path{kDataStruct};
    path.insert(path.end(), groups);
    GetOrCreateElement(ResolveRecordPath(path), name, 0).SetText(text);
}

// The class writers put the table code of the chosen entry into the code's value attribute.
void UctrlSearch::WriteClassCode(const QString& name, const forms::ComboBox& combo, const QStringList& codes)
{
    // The code is taken by list position, so text that matches no selected entry gives index -1
    // and writes nothing. The upper bound covers a list whose codes have not been filled.
    const int index = combo.ListIndex();
    if (quiet_ || gIDInfoIdx < 1 || index < 0 || index >= codes.size())
        return;
    const xml::Element project = ResolveRecordPath({kDataStruct, kFileSearch, kProject});
    GetValueAttribute(GetOrCreateElement(project, name, 0)).SetValue(codes[index]);
}

void UctrlSearch::LeaveTextBox(forms::TextBox& box, const std::function<void()>& writer)
{
    // Leaving a box that hasn't been edited writes nothing, so merely tabbing through the panel
    // doesn't touch the XML.
    if (quiet_ || gIDInfoIdx < 1 || !box.DataChanged())
        return;
    RunMetaCommand([&] {
        writer();
        // The mark is cleared after the writer has finished. If the writer throws, this step is
        // skipped and the box still counts as changed, so leaving it again repeats the attempt.
        box.SetDataChanged(false);
    });
}

void UctrlSearch::txtFilePath_LostFocus() { WriteText({}, QStringLiteral("파일경로"), txtFilePath.Text()); }

void UctrlSearch::txtHoleType_LostFocus()
{
    WriteText({kFileSearch, kHole}, QStringLiteral("시추공타입"), txtHoleType.Text());
}

void UctrlSearch::StartDate_Change()
{
    WriteText({kFileSearch, kHole, kPeriod}, QStringLiteral("조사시작일"), StartDate.Text());
}

void UctrlSearch::EndDate_Change()
{
    WriteText({kFileSearch, kHole, kPeriod}, QStringLiteral("조사종료일"), EndDate.Text());
}

void UctrlSearch::TestFlag_LostFocus(const forms::TextBox& box)
{
    // The box is recognised by its address, which gives the group and element to write to; a box
    // outside flags_ writes nothing.
    for (const TestFlag& flag : flags_)
        if (flag.box == &box)
            WriteText({kFileSearch, kHole, kTestType, flag.group}, flag.element, box.Text());
}

// --- Class combos ---

void UctrlSearch::cmbClass_Click()
{
    if (cmbClass.ListIndex() < 0)
        return;
    db::Recordset details = ProjectConnection().Execute(
        QStringLiteral("select class_detail_code, class_detail_name from geo_class_detail where class_code = ?"),
        ClassNameToCode(cmbClass.Text()));
    // The list and detailCodes_ are refilled together, before a small class is selected, because
    // its code is later taken by position.
    FillCodedCombo(cmbDetailClass, details, detailCodes_);
    // The writer is called directly so that code which calls this handler, such as
    // ReLoadProjectInfo, gets the class code written as well.
    cmbClass_Change();
}

void UctrlSearch::cmbClass_Change() { WriteClassCode(QStringLiteral("대분류코드"), cmbClass, classCodes_); }

void UctrlSearch::cmbDetailClass_Change() { WriteClassCode(QStringLiteral("소분류코드"), cmbDetailClass, detailCodes_); }

// --- Region combos ---

void UctrlSearch::RegionLarge_Click(const RegionGroup& group)
{
    if (group.large->ListIndex() < 0)
        return;
    // The chosen name is first turned into its id, since the middle districts refer to their large
    // district by id and not by name.
    db::Recordset middles = ProjectConnection().Execute(
        QStringLiteral("select md_id, md_districtcode from geo_m_district where MD_LARGEDISTRICTID = ?"),
        LDistrictCodeToId(group.large->Text()));
    FillComboFromRecordset(*group.middle, middles, true);
}

// The region writer: the large district's LD_ID, the middle district's MD_ID and the third-level text.
void UctrlSearch::RegionLarge_Change(const RegionGroup& group)
{
    // WriteText tests the same conditions, but testing them here as well avoids two database
    // lookups whose result would be thrown away.
    if (quiet_ || gIDInfoIdx < 1)
        return;
    const QString large = group.large->Text();
    // The three parts are joined without separators, and SelectRegion splits them by position.
    // With ids "110" and "025" and the text "abc" the value is "110025abc": characters 1 to 2 give
    // 11, characters 4 to 6 give 25, and the rest from character 7 is the text.
    const QString value = LDistrictCodeToId(large) + MDistrictCodeToId(large, group.middle->Text()) + group.third->Text();
    WriteText({kFileSearch, kProject, kRegion}, group.element, value);
}

void UctrlSearch::cmbFileSST_RGLCode_Click() { RegionLarge_Click(start_); }
void UctrlSearch::cmbFileSST_RGLCode_Change() { RegionLarge_Change(start_); }
// The third-level text belongs to the middle district chosen before, so a new choice empties it.
// Code that sets both has to select the district first and fill this box afterwards.
void UctrlSearch::cmbFileSST_RGSCode_Click() { txtFileSST_RGTCode.SetText(QString()); }
void UctrlSearch::cmbFileSST_RGSCode_Change() { cmbFileSST_RGLCode_Change(); }
void UctrlSearch::cmbFileSET_RGLCode_Click() { RegionLarge_Click(end_); }
void UctrlSearch::cmbFileSET_RGLCode_Change() { RegionLarge_Change(end_); }
void UctrlSearch::cmbFileSET_RGSCode_Click() { txtFileSET_RGTCode.SetText(QString()); }
void UctrlSearch::cmbFileSET_RGSCode_Change() { cmbFileSET_RGLCode_Change(); }
// All three levels share one element, so a change in the third-level box rewrites the whole region
// value.
void UctrlSearch::txtFileSST_RGTCode_LostFocus() { cmbFileSST_RGLCode_Change(); }
void UctrlSearch::txtFileSET_RGTCode_LostFocus() { cmbFileSET_RGLCode_Change(); }

// Selects the large and middle districts for a region code and returns true when both were found.
// With runHandlers the region is also written to the XML; ShowDataStruct passes false because it
// only displays. The third-level box is left to the caller.
bool UctrlSearch::SelectRegion(const RegionGroup& group, const QString& code, bool runHandlers)
{
    const int large = FindItemNumber(*group.large, vb::Mid(code, 1, 2));
    if (large < 0) {
        group.large->SetListIndex(-1);
        group.middle->SetListIndex(-1);
        return false;
    }
    {
        // The middle district is looked for in the large district's own list before anything is written.
        const QuietScope quiet(quiet_);
        group.large->SetListIndex(large);  // its Click refills the middle districts
        // The refill is called explicitly too, so the middle list is certain to belong to this
        // large district before it is searched.
        RegionLarge_Click(group);
    }
    // For "110025abc" this cuts out "025" and finds the entry numbered 25. It has to come after
    // the refill, or the search would run over another large district's list.
    const int middle = FindItemNumber(*group.middle, vb::Mid(code, 4, 3));
    if (middle < 0) {
        group.middle->SetListIndex(-1);
        return false;
    }
    if (runHandlers) {
        // Quiet mode has ended by now, so these calls write. The position in middle was found
        // before this second refill and is used after it, which relies on the query returning the
        // same rows in the same order.
        RegionLarge_Click(group);
        RegionLarge_Change(group);
    }
    group.middle->SetListIndex(middle);  // its Click empties the third-level box
    // The earlier write ran before the middle district was selected, so the value is written once
    // more with it included.
    if (runHandlers)
        RegionLarge_Change(group);
    return true;
}

// --- Loaders ---

void UctrlSearch::ReLoadProjectInfo(const QString& classCode, const QString& startSpot, const QString& endSpot)
{
    txtFilePath.SetText(gMetadataID + QStringLiteral(".zip"));
    // Calling the writer directly bypasses LeaveTextBox, so the value is written whether or not
    // the box is marked as changed.
    txtFilePath_LostFocus();

    // The first two characters of the class code pick the class and the whole code picks the small
    // class: "0203" looks for item 2 in cmbClass and then for item 203 in cmbDetailClass.
    const int large = FindItemNumber(cmbClass, vb::Left(classCode, 2));
    cmbClass.SetListIndex(large);
    if (large >= 0) {
        cmbClass_Click();  // refills the small classes and writes 대분류코드
        const int detail = FindItemNumber(cmbDetailClass, classCode);
        cmbDetailClass.SetListIndex(detail);
        // If the small class wasn't found, the list index is -1 and this call writes nothing, so
        // the element keeps the code it had.
        cmbDetailClass_Change();
    } else {
        cmbDetailClass.SetListIndex(-1);
    }

    // The third-level text is filled in after SelectRegion, because selecting the middle district
    // empties that box. The final handler call then writes the complete region value.
    if (!startSpot.isEmpty() && SelectRegion(start_, startSpot, true)) {
        txtFileSST_RGTCode.SetText(vb::Mid(startSpot, 7));
        txtFileSST_RGTCode_LostFocus();
    }
    if (!endSpot.isEmpty() && SelectRegion(end_, endSpot, true)) {
        txtFileSET_RGTCode.SetText(vb::Mid(endSpot, 7));
        txtFileSET_RGTCode_LostFocus();
    }
}

void UctrlSearch::ReLoadHoleInfo(const QString& holeType, const QString& dateFrom, const QString& dateTo)
{
    txtHoleType.SetText(holeType);
    txtHoleType_LostFocus();
    // An empty or unreadable date leaves the picker and its element as they were.
    const QDate from = ParseDate(CompleteDate(dateFrom));
    if (from.isValid()) {
        StartDate.SetValue(from);
        StartDate_Change();
    }
    const QDate to = ParseDate(CompleteDate(dateTo));
    if (to.isValid()) {
        EndDate.SetValue(to);
        EndDate_Change();
    }
}

// Sets count flags, beginning at index first, to 1 or 0 depending on whether the hole has rows in
// each test's table, and writes them to the XML.
void UctrlSearch::SetTestFlags(size_t first, size_t count, const QString& holeCode)
{
    db::Connection& conn = ProjectConnection();
    std::vector<int> found(count, 0);
    {
        // All counts are read before a box is touched. If a query throws, the boxes and the XML
        // keep their former values instead of being partly updated.
        const db::ReadUnit unit(conn);
        for (size_t i = 0; i < count; ++i) {
            // Tables without a hole code are matched by cutting a fixed tail from the sample code:
            // with four characters removed, "BH-1S001" belongs to hole "BH-1". The two triaxial
            // tables cut six characters from TRI_CODE.
            db::Recordset rs = conn.Execute(QString::fromLatin1(kFlagQueries[first + i]), holeCode);
            for (; !rs.EOF_(); rs.MoveNext())
                found[i] = rs.Fields(QStringLiteral("num")).ToDouble() > 0 ? 1 : 0;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        // first + i addresses the same test in flags_ as in kFlagQueries, while found counts from
        // zero: for the site tests, found[0] belongs to flags_[10].
        forms::TextBox& box = *flags_[first + i].box;
        box.SetText(QString::number(found[i]));
        TestFlag_LostFocus(box);
    }
}

void UctrlSearch::ReLabTest(const QString& holeCode) { SetTestFlags(0, kLabFlags, holeCode); }

void UctrlSearch::ReSiteTest(const QString& holeCode) { SetTestFlags(kLabFlags, kSiteFlags, holeCode); }

void UctrlSearch::DataStructToMetaUI(const xml::Element& element)
{
    // ShowDataStruct returns early when parts of the element are absent; keeping it separate makes
    // sure the marking of the boxes follows in those cases too.
    ShowDataStruct(element);
    MarkTextBoxesShown(*this);
}

void UctrlSearch::ShowDataStruct(const xml::Element& element)
{
    // Quiet mode lasts for the whole method, since setting the controls runs handlers that would
    // otherwise write half-shown values back into the record.
    const QuietScope quiet(quiet_);
    // Values missing from the element are skipped below, so without this step the previous
    // record's values would remain on the panel.
    ClearControls();
    const xml::Element path = FirstBelow(element, QStringLiteral("파일경로"));
    if (!path.IsNull())
        txtFilePath.SetText(path.Text());
    const xml::Element search = FirstBelow(element, kFileSearch);
    if (search.IsNull())
        return;

    const xml::Element project = FirstBelow(search, kProject);
    if (!project.IsNull()) {
        const xml::Element large = FirstBelow(project, QStringLiteral("대분류코드"));
        if (!large.IsNull()) {
            const int index = FindItemNumber(cmbClass, vb::Left(CodeOf(large), 2));
            cmbClass.SetListIndex(index);  // its Click refills the small classes
        }
        const xml::Element small = FirstBelow(project, QStringLiteral("소분류코드"));
        // The small classes in the list belong to the selected class, so without one a match would
        // be made against an unrelated list.
        if (!small.IsNull() && cmbClass.ListIndex() >= 0)
            cmbDetailClass.SetListIndex(FindItemNumber(cmbDetailClass, CodeOf(small)));
        const xml::Element region = FirstBelow(project, kRegion);
        for (const RegionGroup* group : {&start_, &end_}) {
            const xml::Element spot = FirstBelow(region, group->element);
            if (spot.IsNull())
                continue;
            const QString code = spot.Text();
            // The result is ignored on purpose of display: the third-level text is shown even if a
            // district isn't in the lists. It has to be set after this call, which may empty the
            // box.
            SelectRegion(*group, code, false);
            group->third->SetText(vb::Mid(code, 7));
        }
    }

    const xml::Element hole = FirstBelow(search, kHole);
    if (hole.IsNull())
        return;
    const xml::Element period = FirstBelow(hole, kPeriod);
    for (auto [name, picker] : {std::pair{QStringLiteral("조사시작일"), &StartDate}, std::pair{QStringLiteral("조사종료일"), &EndDate}}) {
        const xml::Element date = FirstBelow(period, name);
        if (date.IsNull())
            continue;
        // An unknown part stored as "##" is shown as 01, so "1998-11-##" appears as 1 November
        // 1998. The stored text itself stays unchanged because the writers are silent here.
        const QDate value = ParseDate(date.Text().replace(QStringLiteral("##"), QStringLiteral("01")));
        if (value.isValid())
            picker->SetValue(value);
    }
    const xml::Element type = FirstBelow(hole, QStringLiteral("시추공타입"));
    if (!type.IsNull())
        txtHoleType.SetText(type.Text());
    const xml::Element tests = FirstBelow(hole, kTestType);
    if (tests.IsNull())
        return;
    for (const QString& groupName : {kLab, kSite}) {
        const xml::Element group = FirstBelow(tests, groupName);
        if (group.IsNull())
            continue;
        // The group is compared first, so a flag is looked up only below its own group; a flag
        // without an element keeps the cleared box.
        for (const TestFlag& flag : flags_) {
            if (flag.group != groupName)
                continue;
            const xml::Element entry = FirstBelow(group, flag.element);
            if (!entry.IsNull())
                flag.box->SetText(entry.Text());
        }
    }
}

// --- Table record ---

void UctrlSearch::DataStructDBUpdate(const QString& idInfoId, const xml::Element& element)
{
    db::Connection& conn = MetaTablesConnection();
    // The results are passed on without null tests, so a record lacking one of these groups relies
    // on FirstBelow, FirstTextBelow and CodeOf accepting a null element.
    const xml::Element search = FirstBelow(element, kFileSearch);
    const xml::Element project = FirstBelow(search, kProject);
    const xml::Element region = FirstBelow(project, kRegion);
    const xml::Element hole = FirstBelow(search, kHole);
    const xml::Element period = FirstBelow(hole, kPeriod);
    const xml::Element tests = FirstBelow(hole, kTestType);

    // Both rows are written in one transaction, so the search record and its test flags become
    // permanent together at the Commit below.
    db::Transaction transaction(conn);
    // The row is keyed by idinfoid. class_code takes the small class code alone, whose first two
    // characters already identify the class when it is loaded again. Dates go in as stored text,
    // including any "##".
    UpsertMetaRow(conn, {QStringLiteral("mtdt_search"),
                         {{QStringLiteral("idinfoid"), idInfoId}},
                         {{QStringLiteral("metadataid"), gMetadataID},
                          {QStringLiteral("filepath"), FirstTextBelow(element, QStringLiteral("파일경로"))},
                          {QStringLiteral("class_code"), CodeOf(FirstBelow(project, QStringLiteral("소분류코드")))},
                          {QStringLiteral("start_date"), FirstTextBelow(period, QStringLiteral("조사시작일"))},
                          {QStringLiteral("end_date"), FirstTextBelow(period, QStringLiteral("조사종료일"))},
                          {QStringLiteral("start_spot"), FirstTextBelow(region, QStringLiteral("시작지역"))},
                          {QStringLiteral("end_spot"), FirstTextBelow(region, QStringLiteral("종료지역"))},
                          {QStringLiteral("hole_type"), FirstTextBelow(hole, QStringLiteral("시추공타입"))}}});

    MetaTableRow flags{QStringLiteral("mtdt_search_test"),
                       {{QStringLiteral("idinfoid"), idInfoId}},
                       {{QStringLiteral("metadataid"), gMetadataID}}};
    for (size_t i = 0; i < flags_.size(); ++i) {
        // A missing element gives an empty text, which FlagValue turns into NULL, so tests that
        // were never recorded differ from tests recorded as 0.
        const QString text = FirstTextBelow(FirstBelow(tests, flags_[i].group), flags_[i].element).trimmed();
        // Index i picks the column for the flag at the same position: flag 15, stored in the XML
        // as TCRRQD, goes to the column tcr.
        flags.columns.emplace_back(QString::fromLatin1(kFlagColumns[i]), FlagValue(text));
    }
    UpsertMetaRow(conn, flags);
    transaction.Commit();
}
