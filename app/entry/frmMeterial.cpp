// The sample material page.
#include "app/entry/frmMeterial.h"

#include "app/entry/EntryPages.h"
#include "app/foundation/CodeLookups.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridInputChecks.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/PageOrder.h"
#include "app/pagekit/ProjectTree.h"
#include "platform/vb/VbRuntime.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace {

const DataPageRegistration<frmMeterial> registration(QStringLiteral("frmMeterial"));

QString Tag(const char* procedure)
{
    return QStringLiteral(" [Err]Meterial-> ") + QString::fromLatin1(procedure) + QLatin1Char(' ');
}

enum Column : long { kShape = 1, kDepth = 2, kUscs = 3, kGs = 4, kWc = 5, kLl = 6, kPi = 7, kRd = 8 };
constexpr long kColumns = 8;
// The second row-header column: the sample number.
constexpr long kNumberColumn = grid::SpreadHeader + 1;
// RGB(181, 228, 255) as the grid takes colours (&H00BBGGRR).
constexpr long kStaticBackColor = 181 + 228 * 256L + 255 * 65536L;

// A property cell as stored: its number, or null for an empty cell (a blank is no measurement, and is
// not stored as 0). A text that is no number is refused before anything is written.
db::Value Property(const QString& text, long row, const char* what)
{
    if (text.isEmpty())
        return db::Value();
    const std::optional<double> value = CellNumber(text);
    if (!value)
        throw std::invalid_argument(
            QStringLiteral("%1번째 시료의 %2 값이 숫자가 아닙니다: '%3'").arg(row).arg(QString::fromUtf8(what), text).toStdString());
    return *value;
}

}  // namespace

frmMeterial::frmMeterial() : Form(QStringLiteral("frmMeterial")), grid_(Client())
{
    SetCaption(QStringLiteral("기본물성시험정보"));
    resize(forms::ToPixels(11400), forms::ToPixels(8520));
    Frame1.Move(120, 60, 11160, 1620);
    // The project's name, often a long one, has the row across the frame and wraps on two lines; the
    // hole name has the row below.
    Label1.SetCaption(QStringLiteral("프로젝트 명 :"));
    Label1.Move(240, 405, 1320, 255);
    txtPName.Move(1620, 360, 9440, 630);
    txtPName.SetScrollBars(forms::vbSBNone);
    Label9.SetCaption(QStringLiteral("시추공 명 :"));
    Label9.Move(240, 1125, 1320, 255);
    txtHoleNum.Move(1620, 1080, 3800, 315);
    txtPName.SetLocked(true);
    txtPName.setStyleSheet(QStringLiteral("background-color: #E0E0E0"));
    txtHoleNum.SetLocked(true);
    txtHoleNum.setStyleSheet(QStringLiteral("background-color: #E0E0E0"));
    Frame5.SetCaption(QStringLiteral(" 물성시험 "));
    Frame5.Move(120, 1800, 11160, 5940);
    grid_.setObjectName(QStringLiteral("fpSpread"));
    grid_.SetMaxCols(kColumns);  // as designed: the list column exists before the first layout
    grid_.setGeometry(forms::ToPixels(240), forms::ToPixels(2100), forms::ToPixels(10920), forms::ToPixels(5520));
    cmdPrev.SetCaption(QStringLiteral("이전"));
    cmdPrev.Move(8760, 7860, 1200, 420);
    cmdNext.SetCaption(QStringLiteral("다음"));
    cmdNext.Move(10080, 7860, 1200, 420);

    grid_.Change = [this](long Col, long Row) { fpSpread_Change(0, Col, Row); };
    grid_.KeyDown = [this](int& KeyCode, int Shift) { fpSpread_KeyDown(0, KeyCode, Shift); };
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdPrev.Click = [this] { cmdPrev_Click(); };
}

grid::SpreadGrid& frmMeterial::fpSpread(int Index)
{
    if (Index != 0)
        throw vb::VbError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(Index));
    return grid_;
}

const QStringList& frmMeterial::UscsCodes()
{
    static const QStringList codes{"ET", "XR", "HR", "MR", "SR", "WR", "RS", "PT", "OL", "OH", "CL",
                                   "CH", "ML", "MH", "SC", "SM", "SP", "SW", "GC", "GM", "GP", "GW"};
    return codes;
}

void frmMeterial::Form_Load() { CenterForm(*this, 0, 0); }

void frmMeterial::FocusFirstCell() { grid_.SetFocus(); }

void frmMeterial::SettingMeterial()
{
    HandledErrLog(ErrLog::Form, Tag("SettingMeterial"), [this] {
        const QString& hole = LoadPageHole();
        EnableHole(hole);
        txtPName.SetText(gProjectName);
        txtHoleNum.SetText(gHoleName);
        ClearSpreadText(grid_);
        if (CountRows(ProjectConnection(), QStringLiteral("GEO_SAMPLE_INFO where HOLE_CODE = ?"), {hole}) < 1) {
            SetGrid();
            return;
        }
        LoadSampleCodes(hole);
        // The current sample belongs to the borehole being loaded; one of another borehole is dropped.
        if (!gSampleCode.isEmpty() && vb::Left(gSampleCode, static_cast<int>(hole.size())) != hole)
            gSampleCode.clear();
        if (gSampleCode.isEmpty() && !gSampleCodes.isEmpty())
            gSampleCode = gSampleCodes.first();
        if (gSampleCode.isEmpty())
            return;
        SetCbUSCS();
        SetGrid();
    });
    // Headers and values come with the data (sample numbers, test names, codes): widths fitted once it is shown.
    FitTextWidths(*this);
}

void frmMeterial::SetCbUSCS()
{
    grid_.SetCol(kUscs);
    grid_.SetRow(-1);
    grid_.SetCellType(grid::CellTypeComboBox);
    // The same list settings as the program's other list columns.
    grid_.SetTypeComboBoxWidth(150);
    grid_.SetTypeComboBoxMaxDrop(7);
    for (const QString& code : UscsCodes())
        grid_.SetTypeComboBoxString(code);
}

void frmMeterial::SetGrid()
{
    HandledErrLog(ErrLog::Form, Tag("SetGrid"), [this] {
        db::Recordset rs = ProjectConnection().Execute(
            QStringLiteral("select * from geo_sample_info where hole_code = ? order by substr(sample_code, length(hole_code)+3)"),
            PageHole());
        const long n = std::max(rs.RecordCount(), 0L);
        grid_.SetFontName(QStringLiteral("Arial"));
        SetSpreadSize(grid_, kColumns, n);
        grid_.SetProcessTab(true);
        grid_.SetRowHeaderCols(2);
        grid_.SetColWidth(kNumberColumn, 10);
        for (long column : {kShape, kDepth}) {
            grid_.SetCol(column);
            grid_.SetRow(-1);
            grid_.SetCellType(grid::CellTypeStaticText);
            grid_.SetBackColor(kStaticBackColor);
        }
        grid_.SetCol(1);
        grid_.SetRow(0);
        grid_.SetCol2(kColumns);
        grid_.SetRow2(n);
        grid_.SetBlockMode(true);
        grid_.SetTypeHAlign(grid::TypeHAlignCenter);
        grid_.SetBlockMode(false);
        ShowSpreadCol(grid_, 0, false);

        SetCellText(grid_, kNumberColumn, 0, QStringLiteral("시료번호"));
        const char* const headers[] = {"시료종류",     "심도(m)",         "지반분류코드(USCS)", "비중(Gs)",
                                       "함수율(Wn, %)", "액성한계(LL, %)", "소성지수(PI)",       "단위중량(γ, kg/㎤)"};
        for (long column = 1; column <= kColumns; ++column)
            SetCellText(grid_, column, 0, QString::fromUtf8(headers[column - 1]));

        const char* const fields[] = {"SAMPLE_SHAPE", "SAMPLE_DEPTH_TO", "SAMPLE_USCS", "SAMPLE_GS",
                                      "SAMPLE_WC",    "SAMPLE_LL",       "SAMPLE_PI",   "SAMPLE_RD"};
        for (long r = 1; !rs.EOF_() && r <= n; rs.MoveNext(), ++r) {
            SetCellText(grid_, kNumberColumn, r, vb::Mid(TextOf(rs, "SAMPLE_CODE"), 11));
            for (long column = 1; column <= kColumns; ++column)
                SetCellText(grid_, column, r, TextOf(rs, fields[column - 1]));
        }
        AutoFitColWidths(grid_, 1.5);
        grid_.SetColWidth(kUscs, 15);
        grid_.SetColWidth(kRd, 15);
        SetActiveCell(grid_, kUscs, 1);
        grid_.SetEditMode(true);
    });
}

bool frmMeterial::CheckMeterial()
{
    bool result = false;
    HandledErrLog(ErrLog::Form, Tag("CheckMeterial"), [this, &result] {
        struct Test {
            long column;
            const char* missing;  // after the row number; null: the cell may stay empty
        };
        // The liquid limit may stay empty, but what it holds must be a number as well.
        static const Test tests[] = {{kUscs, "번째 지반분류코드를 선택 하세요!"},
                                     {kGs, "번째 비중을 입력하세요!"},
                                     {kWc, "번째 함수비를 입력 하세요!"},
                                     {kLl, nullptr},
                                     {kPi, "번째 소성지수를 입력 하세요!"},
                                     {kRd, "번째 단위중량을 입력 하세요!"}};
        const long rows = grid_.MaxRows();
        for (long r = 1; r <= rows; ++r) {
            for (const Test& t : tests) {
                const QString text = GetCellText(grid_, t.column, r);
                // The cell the message names is the active cell: the keyboard is there once it is read.
                const auto refuse = [&](const QString& message) {
                    SetActiveCell(grid_, t.column, r);
                    Inform(message);
                };
                if (text.isEmpty()) {
                    if (!t.missing)
                        continue;
                    return refuse(QString::number(r) + QString::fromUtf8(t.missing));
                }
                if (t.column != kUscs && !CellNumber(text))
                    return refuse(QStringLiteral("숫자를 입력하세요"));
            }
        }
        result = true;
    });
    return result;
}

bool frmMeterial::SaveMeterial()
{
    QString failure;
    const bool saved = HandledErrLog(ErrLog::Form, Tag("SaveMeterial"), [this] {
        struct Row {
            QString code;
            std::vector<db::Value> values;
        };
        // Every row is read and its numbers checked before anything is written.
        std::vector<Row> rows;
        const long count = grid_.MaxRows();
        for (long r = 1; r <= count; ++r) {
            const QString code = PageHole() + GetCellText(grid_, kNumberColumn, r);
            auto number = [&](long column, const char* what) { return Property(GetCellText(grid_, column, r), r, what); };
            rows.push_back({code,
                            {vb::Mid(code, 11), GetCellText(grid_, kUscs, r), number(kWc, "함수율"), number(kLl, "액성한계"),
                             number(kPi, "소성지수"), number(kRd, "단위중량"), number(kGs, "비중"), code}});
        }
        db::Connection& conn = ProjectConnection();
        db::Transaction work(conn);
        for (const Row& row : rows) {
            // A row without a stored sample is passed over: this page creates no samples.
            if (CountRows(conn, QStringLiteral("GEO_SAMPLE_INFO where SAMPLE_CODE = ?"), {row.code}) == 0)
                continue;
            conn.Execute(QStringLiteral("update GEO_SAMPLE_INFO set SAMPLE_NUMBER = ?, SAMPLE_USCS = ?, SAMPLE_WC = ?, "
                                        "SAMPLE_LL = ?, SAMPLE_PI = ?, SAMPLE_RD = ?, SAMPLE_GS = ? where SAMPLE_CODE = ?"),
                         row.values);
        }
        work.Commit();
    }, KeepDescription(&failure));
    if (!saved)
        TellFailure(QStringLiteral("기본물성시험정보를 저장할 수 없습니다."), failure);
    return saved;
}

void frmMeterial::cmdNext_Click()
{
    RunPageCommand(*this, Tag("cmdNext_Click"), kNextFailed, [this] {
        const QString saved = PageHole();
        const std::optional<LabSelection> selection = LabTestSelection(saved);
        if (!CheckMeterial() || !SaveMeterial())
            return;
        // The tree shows what was saved at once, before the page order moves on (and, when no test
        // follows, asks about the next borehole).
        HandledErrLog(ErrLog::Form, Tag("cmdNext_Click"), [this, &saved] { ShowSavedPage(ProjectTreeView(), Name(), saved); });
        GoNextTestForm(*this, 1);
        FocusNextTestPage(selection, 1);
    });
}

void frmMeterial::cmdPrev_Click()
{
    RunPageCommand(*this, Tag("cmdPrev_Click"), kPreviousFailed, [this] {
        if (CheckMeterial()) {
            if (!SaveMeterial())
                return;  // told; the page stays
            HandledErrLog(ErrLog::Form, Tag("cmdPrev_Click"), [this] { ShowSavedPage(ProjectTreeView(), Name(), PageHole()); });
        } else if (!LeaveUnsaved()) {
            return;
        }
        OpenPageWithGrid(*this, QStringLiteral("frmSampleInfo"));
    });
}

void frmMeterial::fpSpread_Change(int Index, long Col, long Row)
{
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]frmMeterial-> fpSpread_Change "), [&] {
        grid::SpreadGrid& grid = fpSpread(Index);
        if (Col == kWc || Col == kLl) {
            // A percentage is a number as the save stores it: anything else is refused at once, the
            // cell given back the value it held.
            if (CheckCellNumber(grid, Col, Row))
                CheckPercentValue(grid, Col, Row);
        }
        grid.SetEditMode(true);
    });
}

void frmMeterial::fpSpread_KeyDown(int Index, int& KeyCode, int)
{
    if (KeyCode != vb::keys::vbKeyDelete)
        return;
    HandledErrLog(ErrLog::Form, Tag("fpSpread_KeyDown"), [&] {
        grid::SpreadGrid& grid = fpSpread(Index);
        grid.SetRow(grid.ActiveRow());
        grid.SetCol(grid.ActiveCol());
        grid.SetAction(grid::ActionClearText);
    });
    KeyCode = 0;
}
