// The test selection page.
#include "app/entry/frmSelectClass.h"

#include "app/entry/EntryPages.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/TestDataDeletion.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/LabTestNodes.h"
#include "app/pagekit/PageOrder.h"
#include "app/pagekit/ProjectTree.h"
#include "platform/vb/VbRuntime.h"

#include <stdexcept>
#include <vector>

namespace {

// Loads one borehole's test selection into eighteen check boxes and, on Next or Previous, writes
// it back and removes the laboratory results of tests that were unticked. A single flat index k
// from 0 to 17 ties everything together: Box(k) is the check box, FlagColumns()[k] its column, and
// from k = 9 on ResultTables()[k - 9] its result tables. The stored row is the reference for what
// was unticked, so the user has to be asked before the save replaces that row. Work after loading
// uses PageHole(), which stays the same when another borehole is picked in the tree.
const DataPageRegistration<frmSelectClass> registration(QStringLiteral("frmSelectClass"));

QString Tag(const char* procedure)
{
    return QStringLiteral(" [Err]SelectClass -> ") + QString::fromLatin1(procedure) + QLatin1Char(' ');
}

// The group sizes fix the meaning of k: 0 to 5 standard, 6 to 8 field, 9 to 13 soil, 14 to 17
// rock. Changing a size moves every later group, so FlagColumns, ResultTables and the caption
// arrays in the constructor have to change with it.
constexpr int kStandard = 6, kField = 3, kSoil = 5, kRock = 4;
constexpr int kFirstSoil = kStandard + kField;  // 9
constexpr int kFirstRock = kFirstSoil + kSoil;  // 14
constexpr int kFlags = kFirstRock + kRock;      // 18

// Where the results of one laboratory test lie: its tables and their key column.
struct LabResults {
    // One test may spread its results over several tables; a row in one of them is enough for the
    // test to count as having results.
    std::vector<std::pair<const char*, const char*>> tables;
    bool byHoleCode;  // rock tests: HOLE_CODE; soil tests: the first ten characters of the key
};

// The result tables of the soil boxes 0 to 4 and the rock boxes 0 to 3, in box order.
const std::array<LabResults, kSoil + kRock>& ResultTables()
{
    // The position is k - kFirstSoil. Box 13, for example, gives entry 4, the triaxial test with
    // its three tables, and box 14 gives entry 5, the first rock test.
    static const std::array<LabResults, kSoil + kRock> tables{{
        {{{"GEO_CLASSIFICATION", "SAMPLE_CODE"}}, false},
        {{{"GEO_CBR_COMPAC", "SAMPLE_CODE"}}, false},
        {{{"GEO_CONSOLIDATION_USUAL", "SAMPLE_CODE"}, {"GEO_CONSOLIDATION", "SAMPLE_CODE"}}, false},
        {{{"GEO_UNCONFINED_USUAL", "SAMPLE_CODE"}}, false},
        {{{"GEO_TRIAXIAL_USUAL", "SAMPLE_CODE"}, {"GEO_TRIAXIAL_CU", "TRI_CODE"}, {"GEO_TRIAXIAL_UU", "TRI_CODE"}},
         false},
        {{{"GEO_ROCK_UNIAXIAL", "HOLE_CODE"}}, true},
        {{{"GEO_ROCK_TRIAXIAL", "HOLE_CODE"}}, true},
        {{{"GEO_ROCK_POINTLOAD", "HOLE_CODE"}}, true},
        {{{"GEO_ROCK_JOINTSHEAR", "HOLE_CODE"}}, true},
    }};
    return tables;
}

// Goes through the tables of one test and stops at the first that holds a row for the hole. The
// hole code is bound as a parameter; table and column names cannot be bound in SQL, so they are
// joined into the text from the constant table above.
bool HasResults(const LabResults& results, const QString& holeCode)
{
    db::Connection& conn = ProjectConnection();
    for (const auto& [table, key] : results.tables) {
        const QString column = QString::fromLatin1(key);
        // A code belongs to the hole when its first ten characters are the hole code and the next one
        // is not a digit, as the deletion reads it.
        const QString where = results.byHoleCode
            ? QStringLiteral(" where ") + column + QStringLiteral(" =?")
            : QStringLiteral(" where substr(") + column + QStringLiteral(",1,10) =? collate nocase and substr(") +
                column + QStringLiteral(",11,1) not glob '[0-9]'");
        // For a soil key, a letter in the eleventh place counts as this hole's and a digit there
        // does not. A key of exactly ten characters counts too, because substr then gives an empty
        // text, which does not match the digit pattern.
        if (CountRows(conn, QString::fromLatin1(table) + where, {holeCode}) > 0)
            return true;
    }
    return false;
}

// The text form in which the deletion procedures take their arguments: "1" keeps a test's results,
// "0" removes them.
QString Flag(bool keep) { return keep ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

// Entry k has to belong to Box(k): entry 9, SAND_CLASSIFICATION, goes with ChkSoil(0). The names
// go unchanged into the insert statement and the field lookups, so their spelling has to be that
// of the table's columns.
const std::array<const char*, 18>& frmSelectClass::FlagColumns()
{
    static const std::array<const char*, 18> columns{
        "STAN_SPT",           "STAN_SLICKENSIDE",  "STAN_TCRRQD",         "STAN_DSF",          "STAN_RMR",
        "STAN_Q",             "FIELD_WATERPRESSURE", "FIELD_PERMEABLITY", "FIELD_PRESSUREMETER",
        "SAND_CLASSIFICATION", "SAND_CBR",         "SAND_CONSOLIDATION",  "SAND_UNCONFINEDCOMP", "SAND_TRIAXIAL",
        "ROCK_UNIXIAL",       "ROCK_TRIAXIAL",     "ROCK_LOADPOINT",      "ROCK_JOINTSHEAR"};
    return columns;
}

frmSelectClass::frmSelectClass() : Form(QStringLiteral("frmSelectClass"))
{
    SetCaption(QStringLiteral("시험항목 선택"));
    resize(forms::ToPixels(7200), forms::ToPixels(7140));

    // Places one header line, with the label 45 units lower than its box. The box parameter is
    // generic because the project name uses a multi-line box and the others a plain one. The boxes
    // are locked, since the header only shows which hole is being edited.
    auto row = [](forms::Label& label, const char* caption, auto& box, int top, int height) {
        label.SetCaption(QString::fromUtf8(caption));
        label.Move(240, top + 45, 1440, 255);
        box.Move(1740, top, 5160, height);
        box.SetLocked(true);
    };
    // The project's name, often a long one, wraps within its box: three lines hold a name of some 80
    // characters whole.
    row(lblPName, "프로젝트 명 :", txtPName, 120, 840);
    txtPName.SetScrollBars(forms::vbSBNone);
    row(lblHoleCode, "시추공 코드 :", txtHoleCode, 1080, 315);
    row(lblHoleNum, "시추공 명 :", txtHoleNum, 1500, 315);
    Label1.SetCaption(QStringLiteral("데이터를 입력 할 시험항목을 선택하십시요."));
    Label1.Move(240, 1980, 6600, 255);

    fraSite.SetCaption(QStringLiteral("기본현장시험"));
    fraSite.Move(120, 2340, 3360, 4080);
    fraStandard.SetCaption(QStringLiteral("기본측정"));
    // The two inner frames are placed relative to fraSite, their parent. They end at 2660 and
    // 4020, inside its height of 4080.
    fraStandard.Move(120, 260, 3120, 2400);
    fraField.SetCaption(QStringLiteral("현장시험"));
    fraField.Move(120, 2700, 3120, 1320);
    fraSoil.SetCaption(QStringLiteral("토사시험"));
    fraSoil.Move(3600, 2340, 3360, 2040);
    fraRock.SetCaption(QStringLiteral("암석시험"));
    fraRock.Move(3600, 4500, 3360, 1920);

    const char* const standard[kStandard] = {"표준관입 시험", "절리간격", "TCR/RQD", "DSF", "RMR", "Q"};
    const char* const field[kField] = {"현장수압 시험", "현장투수 시험", "공내재하 시험"};
    const char* const soil[kSoil] = {"입도시험", "CBR시험", "압밀시험", "일축압축시험", "삼축압축시험"};
    const char* const rock[kRock] = {"일축압축시험", "삼축압축시험", "점하중시험", "절리면전단시험"};
    // Creates the boxes of one group, with i as the index by which Box finds them later. The
    // spacing of 340 lets the longest group fit: the sixth standard box starts at 300 + 5 * 340 =
    // 2000 and ends at 2300, in a frame 2400 high.
    auto load = [this](forms::ControlArray<forms::CheckBox>& boxes, forms::Frame& frame, const char* const* captions,
                       int count) {
        for (int i = 0; i < count; ++i) {
            forms::CheckBox& box = boxes.Load(i, *this, frame);
            box.SetCaption(QString::fromUtf8(captions[i]));
            box.Move(180, 300 + i * 340, 2800, 300);
        }
    };
    load(ChkStandard, fraStandard, standard, kStandard);
    load(ChkField, fraField, field, kField);
    load(ChkSoil, fraSoil, soil, kSoil);
    load(ChkRock, fraRock, rock, kRock);

    cmdPrev.SetCaption(QStringLiteral("이전"));
    cmdPrev.Move(4560, 6540, 1200, 420);
    cmdNext.SetCaption(QStringLiteral("다음"));
    cmdNext.Move(5880, 6540, 1200, 420);
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdPrev.Click = [this] { cmdPrev_Click(); };
}

void frmSelectClass::Form_Load() { CenterForm(*this, 0, 0); }

// Turns the flat index into a group and a place in it: 7 gives ChkField(1), 13 gives ChkSoil(4),
// 14 gives ChkRock(0). There is no range check, so callers have to keep k between 0 and 17.
forms::CheckBox& frmSelectClass::Box(int k) const
{
    if (k < kFirstSoil)
        return k < kStandard ? ChkStandard(k) : ChkField(k - kStandard);
    return k < kFirstRock ? ChkSoil(k - kFirstSoil) : ChkRock(k - kFirstRock);
}

void frmSelectClass::InitSelectClass()
{
    HandledErrLog(ErrLog::Form, Tag("InitSelectClass"), [this] {
        for (int k = 0; k < kFlags; ++k)
            Box(k).SetValue(forms::vbUnchecked);
    });
}

void frmSelectClass::SettingSelectClass()
{
    HandledErrLog(ErrLog::Form, Tag("SettingSelectClass"), [this] {
        const QString& hole = LoadPageHole();
        EnableHole(hole);
        txtPName.SetText(gProjectName);
        // Shows the code from its sixth character on; of a ten-character code that is the last
        // five.
        txtHoleCode.SetText(vb::Mid(hole, 6));
        txtHoleNum.SetText(gHoleName);
        const db::Recordset rs = ProjectConnection().Execute(
            QStringLiteral("select * from GEO_SELECTCLASS_INFO where HOLE_CODE =? order by HOLE_CODE"), hole);
        // Clearing comes after the query and before the test for a row. A query that throws leaves
        // the ticks alone, while a hole without a stored row does not inherit those of the hole
        // shown before.
        InitSelectClass();
        if (rs.RecordCount() < 1)
            return;
        // A null (or any value but 1) reads as not ticked; the later boxes still load.
        for (int k = 0; k < kFlags; ++k)
            Box(k).SetValue(IsSelectedFlag(rs.Fields(QString::fromLatin1(FlagColumns()[static_cast<std::size_t>(k)])))
                                ? forms::vbChecked
                                : forms::vbUnchecked);
    });
}

bool frmSelectClass::AnyTicked() const
{
    for (int k = 0; k < kFlags; ++k)
        if (Box(k).Value() == forms::vbChecked)
            return true;
    return false;
}

// The result starts as false and is set inside the logged block, so an error there counts as a
// refusal and stops the caller.
bool frmSelectClass::CheckSelectClass()
{
    bool result = false;
    HandledErrLog(ErrLog::Form, Tag("CheckSelectClass"), [this, &result] {
        if (AnyTicked()) {
            result = true;
            return;
        }
        result = forms::MsgBox(QStringLiteral("시험 항목을 선택하지 않으셨습니다.\r\n현재상태로 진행하시겠습니까?"),
                               forms::vbYesNo) == forms::vbYes;
    });
    return result;
}

// A false result sends cmdPrev_Click to the LeaveUnsaved question instead of the save.
bool frmSelectClass::CheckSelectClassPrev()
{
    bool result = false;
    HandledErrLog(ErrLog::Form, Tag("CheckSelectClass"), [this, &result] { result = AnyTicked(); });
    return result;
}

// Compares the stored row with the boxes, so it gives a useful answer only before SaveSelectClass
// has replaced that row. It has no error handling of its own: a failed query reaches the caller.
QStringList frmSelectClass::UntickedWithResults() const
{
    QStringList names;
    const QString hole = PageHole();
    const db::Recordset rs = ProjectConnection().Execute(
        QStringLiteral("select * from GEO_SELECTCLASS_INFO where HOLE_CODE =?"), hole);
    if (rs.RecordCount() < 1)
        return names;  // nothing was ticked before
    for (int k = kFirstSoil; k < kFlags; ++k) {
        const bool stored = IsSelectedFlag(rs.Fields(QString::fromLatin1(FlagColumns()[static_cast<std::size_t>(k)])));
        // Tests that were not stored as ticked, or are still ticked, are passed over before their
        // result tables are queried.
        if (!stored || Box(k).Value() == forms::vbChecked)
            continue;
        // The frame caption goes in front because soil and rock tests share names: 일축압축시험 and
        // 삼축압축시험 exist in both groups.
        if (HasResults(ResultTables()[static_cast<std::size_t>(k - kFirstSoil)], hole))
            names << (k < kFirstRock ? fraSoil.Caption() : fraRock.Caption()) + QLatin1Char(' ') + Box(k).Caption();
    }
    return names;
}

bool frmSelectClass::ConfirmRemoval()
{
    const QStringList names = UntickedWithResults();
    if (names.isEmpty())
        return true;
    return Confirm(QStringLiteral("선택을 해제한 다음 시험의 결과 데이터가 삭제됩니다.\r\n") + names.join(QStringLiteral("\r\n")) +
                   QStringLiteral("\r\n계속하시겠습니까?"));
}

bool frmSelectClass::SaveSelectClass()
{
    QString failure;
    const bool saved = HandledErrLog(ErrLog::Form, Tag("SaveSelectClass"), [this] {
        // The borehole the page shows, whichever borehole the tree made current since.
        const QString hole = PageHole();
        db::Connection& conn = ProjectConnection();
        // Opened before the stored row is read, so the comparison, the new row and the removal of
        // results belong to one unit of work.
        db::Transaction work(conn);
        // The tests unticked now: ticked in the stored row, not on the page.
        std::array<bool, kFlags> stored{};
        {
            const db::Recordset rs = conn.Execute(
                QStringLiteral("select * from GEO_SELECTCLASS_INFO where HOLE_CODE =?"), hole);
            // Without a stored row all entries stay false, and then no test counts as unticked and
            // no results are removed.
            for (int k = 0; k < kFlags && rs.RecordCount() > 0; ++k)
                stored[static_cast<std::size_t>(k)] =
                    IsSelectedFlag(rs.Fields(QString::fromLatin1(FlagColumns()[static_cast<std::size_t>(k)])));
        }
        std::array<int, kFlags> value{};
        // Only boxes 0 to 8, the standard and field tests, set this value. A page with nothing but
        // soil or rock tests ticked stores LAB_CHECK as 0.
        int labCheck = 0;
        for (int k = 0; k < kFlags; ++k) {
            value[static_cast<std::size_t>(k)] = Box(k).Value() == forms::vbChecked ? 1 : 0;
            if (k < kFirstSoil && value[static_cast<std::size_t>(k)] == 1)
                labCheck = 1;
        }
        conn.Execute(QStringLiteral("delete from GEO_SELECTCLASS_INFO where HOLE_CODE =?"), hole);
        // The parameters follow the column list exactly: hole code, LAB_CHECK, then the flags in
        // the order of k. Both lists grow in the same loop below to stay in step.
        std::vector<db::Value> params{hole, labCheck};
        QString columns = QStringLiteral("HOLE_CODE, LAB_CHECK");
        for (int k = 0; k < kFlags; ++k) {
            columns += QStringLiteral(", ") + QString::fromLatin1(FlagColumns()[static_cast<std::size_t>(k)]);
            params.emplace_back(value[static_cast<std::size_t>(k)]);
        }
        // Twenty placeholders are needed, two for the leading columns and eighteen for the flags:
        // kFlags + 1 = 19 repeated ones and the closing one.
        conn.Execute(QStringLiteral("insert into GEO_SELECTCLASS_INFO(") + columns + QStringLiteral(") values(") +
                         QStringLiteral("?, ").repeated(kFlags + 1) + QStringLiteral("?)"),
                     params);
        // Keep ("1") every test but those unticked now.
        auto keep = [&](int k) { return Flag(!stored[static_cast<std::size_t>(k)] || value[static_cast<std::size_t>(k)] == 1); };
        // Only stored 1 with page 0 gives "0". A test unticked both before and now gives "1", so
        // results it may have stay untouched.
        const int s = kFirstSoil, r = kFirstRock;
        // Note the order of the soil arguments: triaxial before unconfined compression.
        if (!DeleteSandTests(hole, keep(s), keep(s + 1), keep(s + 2), keep(s + 4), keep(s + 3)) ||
            !DeleteRockTests(hole, keep(r), keep(r + 1), keep(r + 2), keep(r + 3)))
            throw std::runtime_error("the results of the unticked tests could not be removed");
        // Reached only when both deletions succeeded; the exception above skips it, so the new
        // selection is not committed without the removal.
        work.Commit();
    }, KeepDescription(&failure));
    // The user is told after the block has ended, so no transaction stays open while the message
    // waits for an answer.
    if (!saved)
        TellFailure(QStringLiteral("시험항목 정보를 저장할 수 없습니다."), failure);
    return saved;
}

// Asks nothing about results to be removed; that question belongs to Check(), which has to come
// first.
bool frmSelectClass::Save()
{
    if (!SaveSelectClass())
        return false;
    // The tree's marks are a view: a failure there is only logged, the save stands.
    HandledErrLog(ErrLog::Form, Tag("SaveSelectClass"), [this] { LoadProjectTree(PageHole()); });
    return true;
}

void frmSelectClass::cmdNext_Click()
{
    RunPageCommand(*this, Tag("cmdNext_Click"), kNextFailed, [this] {
        // The order matters: ConfirmRemoval reads the old row, which SaveSelectClass then
        // replaces. The first refusal or failure ends the command with the page still open.
        if (!CheckSelectClass() || !ConfirmRemoval() || !SaveSelectClass())
            return;
        // The tree may have made another hole current meanwhile, so the saved one is made current
        // again before the next page opens.
        MakeHoleCurrent(PageHole());
        Hide();
        ShowDataPage(QStringLiteral("frmLayerInfo"), QString());
        FocusDataPage(QStringLiteral("frmLayerInfo"));
        LoadProjectTree(QStringLiteral("None"));
        ProjectTreeView().Nodes(HoleNumberOf(PageHole()) + QStringLiteral("Hole")).SetExpanded(true);
    });
}

void frmSelectClass::cmdPrev_Click()
{
    RunPageCommand(*this, Tag("cmdPrev_Click"), kPreviousFailed, [this] {
        // With a box ticked, Previous saves as Next does. With none ticked it stores nothing, so
        // the old row and its results remain; an empty selection is stored through Next, after its
        // question.
        if (CheckSelectClassPrev()) {
            if (!ConfirmRemoval() || !SaveSelectClass())
                return;  // the page stays
            LoadProjectTree(PageHole());
        } else if (!LeaveUnsaved()) {
            return;
        }
        BackToHole();
    });
}

void frmSelectClass::BackToHole()
{
    Hide();
    // Has to come before the borehole page is shown, so that the page opens with the hole this
    // page was working on.
    MakeHoleCurrent(PageHole());
    ShowDataPage(QStringLiteral("frmHole"), QStringLiteral("txtHoleNum"));
}
