// The consolidation page.
#include "app/labtests/soil/frmConsolidation.h"

#include "app/foundation/ButtonPictures.h"
#include "app/foundation/CountBoxes.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridInputChecks.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/labtests/soil/SoilTestCounts.h"
#include "app/pagekit/PageOrder.h"
#include "app/pagekit/ProjectTree.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/TypedInput.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

const DataPageRegistration<frmConsolidation> registration(QStringLiteral("frmConsolidation"));

const SoilPageParameters kPage{
    "frmConsolidation", "압밀시험", "Consolidation", "Consolidation", "SAND_CONSOLIDATION",
    "GEO_CONSOLIDATION_USUAL", "/SOIL_CONSOLIDATION",
    /*pictures*/ 1, /*imageKind*/ 1, /*pageNumber*/ 3, /*previousNumber*/ 2,
    /*rows*/ 11, /*depthRow*/ 0, /*firstRow*/ 1, "시추공 명    :",
    // A picture of another kind than ".jpg" empties the name box too.
    kEmptiedWhenMissing | EmptiesNameBox(StoredPicture::OtherKind)};

constexpr long kSummaryRows = 11;
constexpr long kStepRows = 10;
// The margin that makes a repeated ArrangeButtons for the same tab harmless.
constexpr int kArrangeMargin = 100;
// The graph's height (twips): low enough that the page, with a window manager's title bar, fits the
// frame's client area of a 1024 x 768 screen with its Previous and Next buttons in sight.
constexpr int kGraphHeight = 2610;
constexpr int kGraphShrink = 3720 - kGraphHeight;

struct Quantity {
    const char* column;
    const char* label;
};

// Rows 1 to 11 of the summary grid.
const Quantity kSummary[kSummaryRows] = {
    {"CONSOL_SAMPLE_DIA", "직경(D, ㎝)"},
    {"CONSOL_SAMPLE_HEIGHT", "길이(H, ㎝)"},
    {"CONSOL_WS", "함수율(Wn, %)"},
    {"CONSOL_W0", "초기함수율(Wo, %)"},
    {"CONSOL_WF", "최종함수율(Wf, %)"},
    {"CONSOL_S0", "초기포화도(So, %)"},
    {"CONSOL_SF", "최종포화도(Sf, %)"},
    {"CONSOL_RD", "건조단위중량(γd, kg/㎤)"},
    {"CONSOL_RF", "습윤단위중량(γw, kg/㎤)"},
    {"CONSOL_PC", "선행압밀하중(Pc, kgf/㎠)"},
    {"CONSOL_CC", "압축지수(Cc)"},
};

// Rows 1 to 10 of the step grid.
const Quantity kSteps[kStepRows] = {
    {"CONSOL_P", "하중(P, kgf/㎠)"},
    {"CONSOL_SETTLEMENT", "침하량(㎝)"},
    {"CONSOL_T90", "시간계수(sec)"},
    {"CONSOL_E", "공극비(e)"},
    {"CONSOL_TWOHA", "변화된 시료높이(㎝)"},
    {"CONSOL_AV", "압축계수(av, ㎠/kgf)"},
    {"CONSOL_CV", "압밀계수(Cv, ㎠/sec)"},
    {"CONSOL_MV", "체적압축계수(Mv, ㎠/kgf)"},
    {"CONSOL_K", "투수계수(K, ㎝/sec)"},
    {"CONSOL_RP", "1차압밀비"},
};

}  // namespace

frmConsolidation::frmConsolidation() : SampleTabsForm(kPage, 2)
{
    resize(forms::ToPixels(8070), forms::ToPixels(10515 - kGraphShrink + kNameLineRoom));
    SSTab.Move(45, 1395 + kNameLineRoom, 7920, 3930);
    SSTab.SetTabCaption(0, QStringLiteral("기본정보"));
    SSTab.SetTabCaption(1, QStringLiteral("세부정보"));
    for (int i = 0; i < 2; ++i) {
        grid::SpreadGrid& grid = fpSpread(i);
        const int top = i == 0 ? 480 : 960;
        grid.setGeometry(forms::ToPixels(120), forms::ToPixels(top), forms::ToPixels(7650), forms::ToPixels(3330 - top));
        grid.Click = [this, i](long Col, long Row) { fpSpread_Click(i, Col, Row); };
        grid.Change = [this, i](long Col, long Row) { fpSpread_Change(i, Col, Row); };
        grid.KeyDown = [this, i](int& KeyCode, int Shift) { fpSpread_KeyDown(i, KeyCode, Shift); };
    }
    Label4.SetCaption(QStringLiteral("시험 갯수 :"));
    Label4.Move(180, 570, 1200, 255);
    txtTestNum.Move(1440, 480, 2355, 330);
    cmInsert.Move(4170, 480, 495, 375);
    SetButtonPicture(cmInsert, ButtonPicture::ColumnInsert, QStringLiteral("시험 삽입"));
    cmDelete.Move(5250, 480, 495, 375);
    SetButtonPicture(cmDelete, ButtonPicture::ColumnDelete, QStringLiteral("시험 삭제"));

    // The graph frame holds the picture controls, so that they go with it.
    Frame2.Move(45, 5400 + kNameLineRoom, 7980, 4605 - kGraphShrink);
    Label_Img(0).SetCaption(QStringLiteral("압밀시험결과 그래프를 입력하세요."));
    const std::pair<forms::Control*, std::array<int, 4>> pictureControls[] = {
        {&Image1(0), {165, 300, 7650, kGraphHeight}},
        {&Label_Img(0), {1800, 300 + kGraphHeight / 2 - 120, 4400, 255}},
        {&Label2(0), {165, 4170 - kGraphShrink, 1020, 255}},
        {&txtImageName(0), {1230, 4125 - kGraphShrink, 4800, 315}},
        {&cmdPicture(0), {6120, 4125 - kGraphShrink, 495, 315}},
        {&cmdPic_Delete(0), {6720, 4125 - kGraphShrink, 1095, 315}},
    };
    for (const auto& [control, place] : pictureControls) {
        control->Widget().setParent(&Frame2.Widget());
        control->Move(place[0], place[1], place[2], place[3]);
        control->Widget().show();
    }
    cmdPrev.Move(615, 10080 - kGraphShrink + kNameLineRoom, 2130, 360);
    cmdNext.Move(5400, 10080 - kGraphShrink + kNameLineRoom, 2130, 360);

    cmbSampleNum.Click = [this] { cmbSampleNum_Click(); };
    SSTab.Click = [this](int PreviousTab) { SSTab_Click(PreviousTab); };
    cmdPicture.On(&forms::CommandButton::Click, [this](int) { cmdPicture_Click(); });
    cmdPic_Delete.On(&forms::CommandButton::Click, [this](int) { cmdPic_Delete_Click(); });
    txtImageName.On(&forms::TextBox::Change, [this](int) { txtImageName_Change(); });
    txtTestNum.Click = [this] { txtTestNum_Click(); };
    txtTestNum.GotFocus = [this] { txtTestNum_GotFocus(); };
    txtTestNum.KeyDown = [this](int& KeyCode, int Shift) { txtTestNum_KeyDown(KeyCode, Shift); };
    txtTestNum.LostFocus = [this] { txtTestNum_LostFocus(); };
    MarkCountBox(txtTestNum);
    txtTestNum.Change = [this] { txtTestNum_Change(); };
    cmInsert.Click = [this] { cmInsert_Click(); };
    cmDelete.Click = [this] { cmDelete_Click(); };
}

const std::vector<TestEntryForm::RowField>& frmConsolidation::Fields() const
{
    static const std::vector<RowField> fields = [] {
        std::vector<RowField> out;
        for (long r = 1; r <= kSummaryRows; ++r)
            out.push_back({r, kSummary[r - 1].column});
        return out;
    }();
    return fields;
}

const std::vector<TestEntryForm::RowLabel>& frmConsolidation::Labels() const
{
    static const std::vector<RowLabel> labels = [] {
        std::vector<RowLabel> out;
        for (long r = 1; r <= kSummaryRows; ++r)
            out.push_back({r, nullptr, 0, kSummary[r - 1].label});
        return out;
    }();
    return labels;
}

const PageEdits::Picture* frmConsolidation::Graph() const
{
    const PageEdits::Lines* lines = Edits().FindLines(kPictureLines);
    const PageEdits::Picture* picture = lines ? lines->PictureOf(1, 1) : nullptr;
    return picture && !picture->name.isEmpty() ? picture : nullptr;
}

QString frmConsolidation::GraphImage() const
{
    const PageEdits::Picture* graph = Graph();
    return graph ? graph->name : QStringLiteral("0");
}

QString frmConsolidation::GraphLocal() const
{
    const PageEdits::Picture* graph = Graph();
    return graph ? graph->local : QStringLiteral("0");
}

void frmConsolidation::ShowGraph()
{
    const PageEdits::Picture* graph = Graph();
    ShowLinePictureIn(0, graph);
    // Without graph images the name box holds the stored name (and the box shows the file of the name typed).
    if (graph && !gUseGraphImages)
        txtImageName(0).SetText(graph->name);
}

void frmConsolidation::Form_Load()
{
    CenterForm(*this, 0, 0);
    WithFlag(mLoading, [this] { InitConsolidation(); });
    ArrangeButtons(SSTab.Tab());
    SSTab.SetTab(0);
}

void frmConsolidation::FocusFirstCell()
{
    SSTab.SetTab(0);
    fpSpread(0).SetFocus();
    SetActiveCell(fpSpread(0), 1, 1);
}

void frmConsolidation::ShowNoSample()
{
    cmbSampleNum.Clear();
    mSampleCode.clear();
    ClearSpreadText(fpSpread(0));
    ClearSpreadText(fpSpread(1));
    WriteLabels();
    txtTestNum.SetText(QStringLiteral("0"));
    SetSpreadSize(fpSpread(1), 0, kStepRows);
    InitArray();
    ShowGraph();
    SetGrid(0);
    TakeSampleInput(false);
}

void frmConsolidation::InitConsolidation()
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("InitConsolidation")), [this] {
        txtTestNum.SetText(QStringLiteral("0"));
        SetGrid(0);
        ListHoleSamples();
    });
}

void frmConsolidation::SetGrid(long)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("SetGrid")), [this] {
        grid::SpreadGrid& summary = fpSpread(0);
        summary.SetFontName(QStringLiteral("Arial"));
        SetSpreadSize(summary, 1, kSummaryRows);
        summary.SetColWidth(0, 15);
        ShowSpreadRow(summary, 0, false);
        const auto centre = [](grid::SpreadGrid& grid, long firstCol) {
            grid.SetBlockMode(true);
            grid.SetCol(firstCol);
            grid.SetRow(0);
            grid.SetCol2(grid.MaxCols());
            grid.SetRow2(grid.MaxRows());
            grid.SetTypeHAlign(grid::TypeHAlignCenter);
            grid.SetBlockMode(false);
        };
        centre(summary, 0);

        grid::SpreadGrid& steps = fpSpread(1);
        steps.SetFontName(QStringLiteral("Arial"));
        const long count = TestCountOf(txtTestNum.Text());
        CutSteps().Resize(steps, kStepRows, count);
        StepLines().Resize(count);
        steps.SetColWidth(0, 15);
        if (count > 0)
            centre(steps, 1);
        WriteLabels();
        AutoFitRowHeights(summary, 1.0);
        AutoFitRowHeights(steps, 1.0);
        // The label column's design width is narrower than its longest labels: widened to them again
        // after every layout, so that a new count never cuts them.
        FitHeaderWidths(summary);
        FitHeaderWidths(steps);
        if (keepTab_ && SSTab.Tab() == 1) {
            // A new step count is typed on the step tab: the user stays there, on its first cell.
            if (count > 0) {
                SetActiveCell(steps, 1, 1);
                OpenCellAfterCount(txtTestNum, steps, false);
            }
            return;
        }
        SSTab.SetTab(0);
        SetActiveCell(summary, 1, 1);
        OpenCellAfterCount(txtTestNum, summary, false);
    });
}

void frmConsolidation::WriteLabels()
{
    for (long r = 1; r <= kSummaryRows; ++r)
        SetCellText(fpSpread(0), 0, r, QString::fromUtf8(kSummary[r - 1].label));
    for (long r = 1; r <= kStepRows; ++r)
        SetCellText(fpSpread(1), 0, r, QString::fromUtf8(kSteps[r - 1].label));
    for (long c = 1; c <= fpSpread(1).MaxCols(); ++c)
        SetCellText(fpSpread(1), c, 0, QString::number(c));
}

void frmConsolidation::SettingConsolidation()
{
    // The load shows what is stored, from the stored count: what the page held before (steps cut off or
    // deleted, a count given to another sample or project) goes with it.
    Edits().Clear();
    mTestNum = 0;
    mTestNumClicked = false;  // no count typed before the load waits to be applied to what it shows
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("SettingConsolidation")), [this] {
        EnableHole(LoadPageHole());
        PictureSubFolder = QStringLiteral("/SOIL_CONSOLIDATION");
        txtPName.SetText(gProjectName);
        txtHoleNum.SetText(gHoleName);
        ClearSpreadText(fpSpread(0));
        ClearSpreadText(fpSpread(1));
        WriteLabels();
        // Every sample starts without a picture: a sample without a summary row shows none.
        InitArray();
        ShowGraph();
        if (SampleListStale())
            InitConsolidation();
        if (cmbSampleNum.Text().isEmpty())
            return;  // a hole without consolidation samples
        const QString sample = ListedSample();
        db::Connection& conn = ProjectConnection();

        const db::Recordset summary = conn.Execute(QStringLiteral("select * from GEO_CONSOLIDATION_USUAL where SAMPLE_CODE = ?"), sample);
        // The sample's graph is the picture of the page's one picture line, the summary row its stored row.
        PageEdits::Lines& graph = PictureLines();
        graph.Load({summary.RecordCount() > 0 ? sample : QString()});
        if (summary.RecordCount() > 0) {
            SetSpreadSize(fpSpread(0), 1, kSummaryRows);
            for (long r = 1; r <= kSummaryRows; ++r)
                SetCellText(fpSpread(0), 1, r, StoredText(summary, kSummary[r - 1].column));
            const bool image = !summary.Fields(QStringLiteral("GRAPH_IMAGE")).IsNull();
            const bool local = !summary.Fields(QStringLiteral("GRAPH_LOCAL")).IsNull();
            graph.LoadPicture(1, 1, PictureFolder(), image ? StoredText(summary, "GRAPH_IMAGE") : QStringLiteral("0"),
                              local ? StoredText(summary, "GRAPH_LOCAL") : QStringLiteral("0"));
        }
        ShowGraph();

        // The steps in the order they were written.
        db::Recordset steps =
            conn.Execute(QStringLiteral("select * from GEO_CONSOLIDATION where SAMPLE_CODE = ? order by rowid"), sample);
        const long n = steps.RecordCount();
        txtTestNum.SetText(QString::number(n));
        SetSpreadSize(fpSpread(1), n, kStepRows);
        WriteLabels();
        QStringList stored;
        for (long c = 1; !steps.EOF_() && c <= fpSpread(1).MaxCols(); steps.MoveNext(), ++c) {
            for (long r = 1; r <= kStepRows; ++r)
                SetCellText(fpSpread(1), c, r, StoredText(steps, kSteps[r - 1].column));
            stored << QString::number(c);
        }
        StepLines().Load(stored);
    });
    // Headers and values come with the data (sample numbers, test names, codes): widths fitted once it is shown.
    FitTextWidths(*this);
}

void frmConsolidation::cmbSampleNum_Click()
{
    if (Restoring())
        return;
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmbSampleNum_Click")), [this] {
        if (!Initialising() && !mSampleCode.isEmpty() && ListedSample() != mSampleCode) {
            // The sample being left is checked and saved first; a refusal keeps it on the page.
            if (!CheckConsolidation() || !SaveConsolidation())
                return RestoreSample();
            // Saved: the tree shows it at once (its marks are a view: a failure there is only logged).
            HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmbSampleNum_Click")),
                          [this] { ShowSavedPage(ProjectTreeView(), Name(), PageHole()); });
        }
        mTestNum = 0;
        gSampleCode = ListedSample();
        mSampleCode = gSampleCode;
        ShowLinePictureIn(0, nullptr);
        ClearSpreadText(fpSpread(0));
        WriteLabels();
        SettingConsolidation();
    });
}

bool frmConsolidation::CheckConsolidation()
{
    for (int Index = 0; Index < 2; ++Index) {
        grid::SpreadGrid& grid = fpSpread(Index);
        const long columns = grid.MaxCols();
        const long rows = grid.MaxRows();
        for (long c = 1; c <= columns; ++c) {
            for (long r = 1; r <= rows; ++r) {
                const QString text = vb::Trim(GetCellText(grid, c, r));
                if (text.isEmpty() || CellNumber(text))
                    continue;
                SSTab.SetTab(Index);
                SetActiveCell(grid, c, r);
                Inform(QStringLiteral("숫자를 입력하세요"));
                return false;
            }
        }
    }
    return true;
}

bool frmConsolidation::SaveConsolidation()
{
    if (mLoading)
        return true;
    QString failure;
    bool refused = false;
    const bool saved = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("SaveConsolidation")), [&] {
        const QString code = mSampleCode;
        if (code.isEmpty())
            return;  // no sample on the page yet
        // Everything is read and checked before anything is written.
        std::vector<ColumnValue> values;
        for (long r = 1; r <= kSummaryRows; ++r)
            values.emplace_back(QString::fromLatin1(kSummary[r - 1].column), StoredNumber(fpSpread(0), 1, r, QStringLiteral("기본정보")));
        const PageEdits::Picture* graph = Graph();
        const QString img = graph ? vb::Trim(graph->name) : QString();
        const bool graphRemoved = PictureLines().PictureRemoved(1, 1);
        if (!img.isEmpty()) {
            values.emplace_back(QStringLiteral("GRAPH_IMAGE"), img);
            values.emplace_back(QStringLiteral("GRAPH_LOCAL"), vb::Trim(graph->local));
        }
        // The steps come back in the order written, a step by its place: a step given nothing before one
        // given keeps its place with a row of nulls (left out, the steps behind it moved up a place); the
        // steps given nothing after the last given are no steps and have no row.
        std::vector<std::vector<ColumnValue>> steps;
        std::size_t given = 0;
        for (long c = 1; c <= fpSpread(1).MaxCols(); ++c) {
            std::vector<ColumnValue> step;
            for (long r = 1; r <= kStepRows; ++r)
                step.emplace_back(QString::fromLatin1(kSteps[r - 1].column), StoredNumber(fpSpread(1), c, r, QStringLiteral("세부정보")));
            const bool blank = NothingGiven(step);
            step.emplace(step.begin(), QStringLiteral("SAMPLE_CODE"), code);
            steps.push_back(std::move(step));
            if (!blank)
                given = steps.size();
        }
        steps.resize(given);
        // The stored steps a lower count cut off go only when the user says so.
        if (const QStringList cut = StepLines().Cut(); !cut.isEmpty()) {
            if (!Confirm(QStringLiteral("%1 세부정보 %2 시험결과를 삭제하시겠습니까?")
                             .arg(vb::Mid(code, 6), cut.join(QStringLiteral(", "))))) {
                refused = true;
                return;
            }
        }
        db::Connection& conn = ProjectConnection();
        db::Transaction work(conn);
        const QString summary = QStringLiteral("GEO_CONSOLIDATION_USUAL");
        const bool stored = CountRows(conn, summary + QStringLiteral(" where SAMPLE_CODE = ?"), {code}) > 0;
        // A picture removed on the page goes from the row first (its file after the commit).
        if (stored && graphRemoved)
            conn.Execute(QStringLiteral("update GEO_CONSOLIDATION_USUAL set GRAPH_IMAGE = null, GRAPH_LOCAL = null "
                                        "where SAMPLE_CODE = ?"),
                         code);
        // A sample given nothing (no value, no picture, no step) has no summary row; the row of one whose
        // values were all emptied goes, unless it holds a picture. (The borehole's tests are counted by
        // their summary rows.)
        const bool pictured = !img.isEmpty();
        if (pictured || !NothingGiven(values) || !steps.empty() ||
            (stored && !RemoveRowWithoutPicture(conn, summary, QStringLiteral("SAMPLE_CODE = ?"), {code},
                                                {QStringLiteral("GRAPH_IMAGE")}))) {
            if (stored) {
                UpdateRows(conn, summary, values, QStringLiteral("SAMPLE_CODE = ?"), {code});
            } else {
                values.emplace(values.begin(), QStringLiteral("SAMPLE_CODE"), code);
                InsertRow(conn, summary, values);
            }
        }
        if (CountRows(conn, QStringLiteral("GEO_CONSOLIDATION where SAMPLE_CODE = ?"), {code}) > 0)
            conn.Execute(QStringLiteral("delete from GEO_CONSOLIDATION where SAMPLE_CODE = ?"), code);
        for (const std::vector<ColumnValue>& step : steps)
            InsertRow(conn, QStringLiteral("GEO_CONSOLIDATION"), step);
        work.Commit();
        QStringList keys;
        for (long c = 1; c <= fpSpread(1).MaxCols(); ++c)
            keys << (static_cast<std::size_t>(c) <= given ? QString::number(c) : QString());
        StepLines().Saved(keys);
    }, KeepDescription(&failure));
    if (refused)
        return false;
    if (!saved) {
        TellFailure(QStringLiteral("압밀시험 데이터를 저장할 수 없습니다."), failure);
        return false;
    }
    return Edits().StoreFiles(*this);  // the picture picked goes into the folder, one removed out of it
}

void frmConsolidation::cmdPicture_Click()
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmdPicture_Click")), [&] {
        if (cmbSampleNum.Text().isEmpty())
            return Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
        const QString name = MakeImageName(1, ListedSample(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral(".jpg"));
        const QString picked =
            PickLinePicture(*this, PictureLines(), 1, 1, CommonDialog, PictureFolder(), name, StoredCopyPicked::Taken);
        if (picked.isEmpty())
            return;  // cancelled
        ShowGraph();
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림 파일을 넣을 수 없습니다."), failure);
}

void frmConsolidation::cmdPic_Delete_Click()
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmdPic_Delete_Click")), [&] {
        if (SelectedCol < 1 || SelectedRow < 0)
            return Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
        // The picture goes from the page; its row and its file change with the save.
        const bool named = Graph() != nullptr;
        if (named) {
            PictureLines().RemovePicture(1, 1);
            Edits().NoteTyped();
        }
        ShowGraph();
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림을 삭제할 수 없습니다."), failure);
}

void frmConsolidation::txtImageName_Change()
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtImageName_Change")), [this] {
        const QString text = txtImageName(0).Text();
        if (gUseGraphImages) {
            if (text == QStringLiteral("0"))
                txtImageName(0).SetText(QString());
            return;
        }
        // The box holds a stored name: the graph under its name, else the folder's file of the name typed.
        if (text.isEmpty() || text == QStringLiteral("0"))
            return ShowLinePictureOnly(0, nullptr);
        const PageEdits::Picture* graph = Graph();
        if (graph && graph->name == text)
            return ShowLinePictureOnly(0, graph);
        const PageEdits::Picture typed{PictureFolder(), text, text, QString(), QString()};
        ShowLinePictureOnly(0, &typed);
    });
}

void frmConsolidation::fpSpread_Click(int Index, long Col, long Row)
{
    mIndex = Index;
    SelectedCol = Col;
    SelectedRow = Row;
    // A click on a step's number picks the step as a click on its cell does: its first cell becomes the
    // active one, so that the page shows the pick and 삽입 and 삭제 act on that step.
    if (Index == 1 && Row < 1 && Col >= 1 && Col <= fpSpread(1).MaxCols())
        SetActiveCell(fpSpread(1), Col, 1);
    fpSpread(Index).SetEditMode(true);
}

void frmConsolidation::fpSpread_Change(int Index, long Col, long Row)
{
    grid::SpreadGrid& grid = fpSpread(Index == 0 ? 0 : 1);
    if (vb::Trim(GetCellText(grid, Col, Row)).isEmpty() || !CheckCellNumber(grid, Col, Row))
        return;
    grid.SetEditMode(true);
}

void frmConsolidation::fpSpread_KeyDown(int Index, int& KeyCode, int) { ClearActiveCell(fpSpread(Index), KeyCode); }

// ---- step count and tabs

void frmConsolidation::txtTestNum_Click() { mTestNumClicked = true; }

void frmConsolidation::txtTestNum_GotFocus()
{
    txtTestNum.SetSelStart(0);
    txtTestNum.SetSelLength(static_cast<int>(txtTestNum.Text().size()));
}

void frmConsolidation::txtTestNum_Change()
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtTestNum_Change")), [this] {
        if (txtTestNum.Text().isEmpty())
            return;
        if (!CheckTestCount(txtTestNum))
            return GiveBackRefusedCount(txtTestNum, fpSpread(1).MaxCols());
        if (!mTestNumClicked)
            ApplyTestCount();
        OpenCellAfterCount(txtTestNum, fpSpread(0), false);
    });
}

void frmConsolidation::txtTestNum_KeyDown(int& KeyCode, int)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtTestNum_KeyDown")), [&] {
        if (KeyCode != vb::keys::vbKeyReturn)
            return;
        ApplyTestCount();
        EndCountAtReturn(fpSpread(1));
    });
}

void frmConsolidation::txtTestNum_LostFocus()
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtTestNum_LostFocus")), [this] {
        if (mTestNumClicked)
            ApplyTestCount();
    });
    mTestNumClicked = false;
}

void frmConsolidation::ApplyTestCount()
{
    const long count = TestCountOf(txtTestNum.Text());
    // A count typed by the user re-lays the grids out without taking the page off the step tab; the
    // count set while a sample loads still shows the first tab.
    WithFlag(keepTab_, [&] {
        if (!mTestNumClicked) {
            SetGrid(count);
        } else {
            mTestNum = static_cast<int>(count);
            SelectedCol = fpSpread(1).MaxCols();
            SelectedRow = fpSpread(1).MaxRows();
            SetGrid(0);
        }
    });
    mTestNumClicked = false;
}

void frmConsolidation::cmInsert_Click()
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmInsert_Click")), [this] {
        if (!mTestNumClicked && SelectedCol == 0 && SelectedRow == 0)
            mIndex = SSTab.Tab();
        if (SSTab.Tab() != mIndex || mIndex != 1)
            return;
        grid::SpreadGrid& grid = fpSpread(1);
        if (grid.MaxCols() >= kMaxTestCount)
            return;  // a count keeps two digits
        FollowActiveColumn(grid);
        // Always a blank step; those cut off move on behind it.
        StepLines().Insert(std::clamp(SelectedCol, 0L, grid.MaxCols()));
        CutSteps().Insert(grid, SelectedCol, false);
        Edits().NoteTyped();  // a step added by the user, not stored yet
        txtTestNum.SetText(QString::number(grid.MaxCols()));
    });
}

void frmConsolidation::cmDelete_Click()
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmDelete_Click")), [this] {
        if (SSTab.Tab() != mIndex || mIndex != 1 || SelectedCol < 1 || TestCountOf(txtTestNum.Text()) < 1)
            return;
        grid::SpreadGrid& grid = fpSpread(1);
        FollowActiveColumn(grid);
        if (SelectedCol > grid.MaxCols())
            return;
        StepLines().Delete(SelectedCol);
        CutSteps().Delete(grid, SelectedCol);
        Edits().NoteTyped();  // the step is gone from the page only: saving removes it
        txtTestNum.SetText(QString::number(grid.MaxCols()));
    });
}

void frmConsolidation::SSTab_Click(int)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("SSTab_Click")), [this] {
        ArrangeButtons(SSTab.Tab());
        SelectedCol = 0;
        SelectedRow = 0;
        if (SSTab.Tab() == 0) {
            SetActiveCell(fpSpread(0), 1, 1);
            fpSpread(0).SetEditMode(true);
        } else if (TestCountOf(txtTestNum.Text()) >= 1) {
            fpSpread(1).SetFocus();
            SetActiveCell(fpSpread(1), 1, 1);
            fpSpread(1).SetEditMode(true);
        }
    });
}

void frmConsolidation::ArrangeButtons(long nTab)
{
    const int h = Frame2.Height();
    if (nTab == 0) {
        if (cmdPrev.Top() - kArrangeMargin < Frame2.Top()) {
            Frame2.SetVisible(true);
            SetHeight(Height() + h);
            cmdPrev.SetTop(cmdPrev.Top() + h);
            cmdNext.SetTop(cmdNext.Top() + h);
        }
    } else if (Frame2.Top() + kArrangeMargin < cmdPrev.Top()) {
        Frame2.SetVisible(false);
        SetHeight(Height() - h);
        cmdPrev.SetTop(cmdPrev.Top() - h);
        cmdNext.SetTop(cmdNext.Top() - h);
    }
}
