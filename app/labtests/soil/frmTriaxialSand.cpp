// The triaxial compression page: layout, loading, tabs, samples, test counts, check, save and navigation.
#include "app/labtests/soil/frmTriaxialSand.h"

#include "app/foundation/ButtonPictures.h"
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
#include "app/shell/PageOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/TypedInput.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

const DataPageRegistration<frmTriaxialSand> registration(QStringLiteral("frmTriaxialSand"));

const SoilPageParameters kPage{
    "frmTriaxialSand", "삼축압축시험", "TriaxialSand", "TriaxialSand", "SAND_TRIAXIAL",
    "GEO_TRIAXIAL_USUAL", "/SOIL_TRIAXIAL",
    /*pictures*/ 2, /*imageKind*/ 4, /*pageNumber*/ 5, /*previousNumber*/ 4,
    /*rows*/ 6, /*depthRow*/ 0, /*firstRow*/ 2, "시추공 명    :",
    // No picture, or one of another kind than ".jpg", empties the name box too.
    kEmptiedWhenMissing | EmptiesNameBox(StoredPicture::NoName) | EmptiesNameBox(StoredPicture::OtherKind)};

constexpr long kTypeBackColor = 0xFFE4B5;
constexpr long kLabelColumn = grid::SpreadHeader + 1;  // -999
constexpr long kOrderRow = grid::SpreadHeader + 1;     // -999
constexpr long kTestCodeRow = grid::SpreadHeader + 2;  // -998
constexpr long kUnusedRow = grid::SpreadHeader + 3;    // -997
constexpr int kArrangeMargin = 100;
// The graph frame of the design (twips), below the tabs.
constexpr int kFrameLeft = 90;
constexpr int kFrameTop = 5940;   // below the tabs, under a header with the project name on two lines
constexpr int kFrameWidth = 7845;
constexpr int kFrameHeight = 4380;
// A graph slot: its name row at the top, its picture below (twips, from the slot's top).
constexpr int kSlotNameTop = 255;
constexpr int kSlotPictureTop = 990;
constexpr int kSlotPictureHeight = 3300;
constexpr int kSlotWidth = 3795;
// A picture beside the tabs is never drawn smaller than this (twips).
constexpr int kLeastPictureHeight = 1500;
// The buttons stand this far below the tabs when the graph frame is beside them.
constexpr int kButtonGap = 150;

// Rows 0 to 6 of the summary grid and the table columns of rows 1 to 6.
const char* const kSummaryLabels[] = {"시험코드",          "Type of test",        "시료형태",
                                      "Type of controlled test", "측정회수(회)", "내부마찰각(Φ, ˚)",
                                      "점착력(c, kgf/㎠)"};
const char* const kSummaryColumns[] = {"TRI_TYPEOFTEST", "TRI_TYPEOFSAMPLE", "TRI_TYPEOFCONTROLLEDTEST",
                                       "TRI_NOSTRAIN",   "TRI_PHI_U",        "TRI_CU"};
// The messages of the numeric summary rows 4 to 6.
const char* const kSummaryMessages[] = {"측정횟수에 숫자를 입력하세요", "내부 마찰각에 숫자를 입력하세요",
                                        "점착력에 숫자를 입력하세요"};

struct Quantity {
    const char* column;
    const char* label;
};

const std::vector<Quantity> kCU = {
    {"TRICU_W0", "초기 함수율(Wn, %)"},          {"TRICU_RD0", "초기 건조중량(γdo, kgf/㎤)"},
    {"TRICU_S0", "초기 포화도(So, %)"},          {"TRICU_E0", "초기 공극비(eo)"},
    {"TRICU_WF", "최종 함수율(Wf, %)"},          {"TRICU_RDF", "최종 건조중량(γdf, kgf/㎤)"},
    {"TRICU_SF", "최종 포화도(Sf, %)"},          {"TRICU_EF", "최종 공극비(ef)"},
    {"TRICU_U0", "BACK PRESSURE(kgf/㎠)"},       {"TRICU_SIGMA3", "최소주응력(σmin, kgf/㎠)"},
    {"TRICU_MAXSIGMA", "최대주응력(σmax, kgf/㎠)"}, {"TRICU_ULTSIGMA", "단위주응력(σunit, kgf/㎠)"},
    {"TRICU_D0", "직경(D, ㎝)"},                 {"TRICU_H0", "길이(H, ㎝)"},
    {"TRICU_UF", "공극수압"},
};
const std::vector<Quantity> kUU = {
    {"TRIUU_W0", "초기 함수율(Wn, %)"},          {"TRIUU_RD0", "초기 건조중량(γdo, kgf/㎤)"},
    {"TRIUU_S0", "초기 포화도(So, %)"},          {"TRIUU_E0", "초기 공극비(eo)"},
    {"TRIUU_U0", "BACK PRESSURE(kgf/㎠)"},       {"TRIUU_SIGMA3", "최소주응력(σmin, kgf/㎠)"},
    {"TRIUU_MAXSIGMA", "최대주응력(σmax, kgf/㎠)"}, {"TRIUU_ULTSIGMA", "단위주응력(σunit, kgf/㎠)"},
    {"TRIUU_D0", "직경(D, ㎝)"},                 {"TRIUU_H0", "길이(H, ㎝)"},
};

// What sets the two specimen grids apart.
struct Specimens {
    const char* type;    // "CU"
    const char* table;   // "GEO_TRIAXIAL_CU"
    const char* order;   // "TRICU_TESTORDER"
    const char* code;    // "TRICU_TESTCODE"
    const std::vector<Quantity>* rows;
};
const Specimens kSpecimens[3] = {
    {"", "", "", "", nullptr},
    {"CU", "GEO_TRIAXIAL_CU", "TRICU_TESTORDER", "TRICU_TESTCODE", &kCU},
    {"UU", "GEO_TRIAXIAL_UU", "TRIUU_TESTORDER", "TRIUU_TESTCODE", &kUU},
};

long RowsOf(int Index) { return Index == 0 ? 6 : static_cast<long>(kSpecimens[Index].rows->size()); }

// A stored picture name or path as the arrays keep it: null is "0", anything else as stored.
QString PictureField(const db::Recordset& rs, const QString& column)
{
    const db::Value& value = rs.Fields(column);
    return value.IsNull() ? QStringLiteral("0") : value.ToString();
}

}  // namespace

frmTriaxialSand::frmTriaxialSand() : SampleTabsForm(kPage, 3)
{
    resize(forms::ToPixels(8040), forms::ToPixels(10485 + kNameLineRoom));
    txtPName.SetBackColor(0xE0E0E0);
    txtHoleNum.SetBackColor(0xE0E0E0);

    SSTab.Move(45, 1395 + kNameLineRoom, 7920, 4140);
    const char* const captions[] = {"기본정보", "CU", "UU"};
    for (int i = 0; i < 3; ++i) {
        SSTab.SetTabCaption(i, QString::fromUtf8(captions[i]));
        grid::SpreadGrid& grid = fpSpread(i);
        // The tab page begins below the tab row: the grid ends above the page's bottom.
        grid.setGeometry(forms::ToPixels(120), forms::ToPixels(870), forms::ToPixels(7695), forms::ToPixels(2760));
        grid.Click = [this, i](long Col, long Row) { fpSpread_Click(i, Col, Row); };
        grid.Change = [this, i](long Col, long Row) { fpSpread_Change(i, Col, Row); };
        grid.KeyDown = [this, i](int& KeyCode, int Shift) { fpSpread_KeyDown(i, KeyCode, Shift); };
    }
    // Label2(0) to (2) are the count labels of the tabs, (3) and (4) the graph-name labels.
    Label2.Unload(0);
    Label2.Unload(1);
    cmdPic_Delete.Unload(0);
    cmdPic_Delete.Unload(1);
    for (int i = 0; i < 3; ++i) {
        QWidget* tab = SSTab.Page(i);
        Label2.Load(i, *this, tab).SetCaption(QStringLiteral("시험 갯수 :"));
        Label2(i).Move(180, 540, 1200, 255);
        txtTestNum.Load(i, *this, tab).Move(1440, 480, 1200, 330);
        cmInsert.Load(i, *this, tab).Move(4170, 480, 495, 375);
        SetButtonPicture(cmInsert(i), ButtonPicture::ColumnInsert, QStringLiteral("시험 삽입"));
        cmDelete.Load(i, *this, tab).Move(5250, 480, 495, 375);
        SetButtonPicture(cmDelete(i), ButtonPicture::ColumnDelete, QStringLiteral("시험 삭제"));
        const bool visible = i != 0;
        for (forms::Control* c : {static_cast<forms::Control*>(&Label2(i)), static_cast<forms::Control*>(&txtTestNum(i)),
                                  static_cast<forms::Control*>(&cmInsert(i)), static_cast<forms::Control*>(&cmDelete(i))})
            c->SetVisible(visible);
    }
    CheckType.Load(0, *this, SSTab.Page(0)).SetCaption(QStringLiteral("CU"));
    CheckType(0).Move(2520, 540, 700, 255);
    CheckType.Load(1, *this, SSTab.Page(0)).SetCaption(QStringLiteral("UU"));
    CheckType(1).Move(3285, 540, 700, 255);

    // The graph frame holds the two picture slots, so that they go with it.
    Frame2.Move(kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight);
    Label_Img(0).SetCaption(QStringLiteral("삼축압축시험결과 그래프를 입력하세요."));
    Label_Img(1).SetCaption(QStringLiteral("Stress-Strain 그래프를 입력하세요."));
    for (int k = 0; k < 2; ++k) {
        Label2.Load(3 + k, *this, &Frame2).SetCaption(QStringLiteral("그래프 명 :"));
        cmbPic_Delete.Load(k, *this, &Frame2).SetCaption(QStringLiteral("삭제"));
        for (forms::Control* control : {static_cast<forms::Control*>(&Label2(3 + k)), static_cast<forms::Control*>(&txtImageName(k)),
                                        static_cast<forms::Control*>(&cmdPicture(k)), static_cast<forms::Control*>(&cmbPic_Delete(k)),
                                        static_cast<forms::Control*>(&Image1(k)), static_cast<forms::Control*>(&Label_Img(k))}) {
            if (control->Widget().parentWidget() != &Frame2)
                control->Widget().setParent(&Frame2);
            control->Widget().show();
        }
    }
    PlaceGraphSlots(false);
    cmdPrev.Move(600, 10065 + kNameLineRoom, 2130, 360);
    cmdNext.Move(5295, 10065 + kNameLineRoom, 2130, 360);

    cmbSampleNum.Click = [this] { cmbSampleNum_Click(); };
    SSTab.Click = [this](int PreviousTab) { SSTab_Click(PreviousTab); };
    CheckType.On(&forms::CheckBox::Click, [this](int Index) { CheckType_Click(Index); });
    txtTestNum.On(&forms::TextBox::Click, [this](int Index) { txtTestNum_Click(Index); });
    txtTestNum.On(&forms::TextBox::GotFocus, [this](int Index) { txtTestNum_GotFocus(Index); });
    txtTestNum.On(&forms::TextBox::KeyDown, [this](int Index, int& KeyCode, int Shift) { txtTestNum_KeyDown(Index, KeyCode, Shift); });
    txtTestNum.On(&forms::TextBox::LostFocus, [this](int Index) { txtTestNum_LostFocus(Index); });
    txtTestNum.On(&forms::TextBox::Change, [this](int Index) { txtTestNum_Change(Index); });
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmInsert.On(&forms::CommandButton::Click, [this](int Index) { cmInsert_Click(Index); });
    cmDelete.On(&forms::CommandButton::Click, [this](int Index) { cmDelete_Click(Index); });
    cmdPicture.On(&forms::CommandButton::Click, [this](int Index) { cmdPicture_Click(Index); });
    cmbPic_Delete.On(&forms::CommandButton::Click, [this](int Index) { cmbPic_Delete_Click(Index); });
    InitArray();
}

const std::vector<TestEntryForm::RowField>& frmTriaxialSand::Fields() const
{
    static const std::vector<RowField> fields;
    return fields;
}

const std::vector<TestEntryForm::RowLabel>& frmTriaxialSand::Labels() const
{
    static const std::vector<RowLabel> labels;
    return labels;
}

QStringList& frmTriaxialSand::GraphImages(int Index) { return Index == 2 ? mUUGraphImage : mCUGraphImage; }
QStringList& frmTriaxialSand::GraphLocals(int Index) { return Index == 2 ? mUUGraphLocal : mCUGraphLocal; }

void frmTriaxialSand::InitArray()
{
    for (QStringList* names : {&mCUGraphImage, &mCUGraphLocal, &mUUGraphImage, &mUUGraphLocal})
        *names = QStringList{QString()};
}

void frmTriaxialSand::FitPictureArrays(int Index)
{
    if (Index < 1 || Index > 2)
        return;
    const int size = static_cast<int>(2 * std::max(fpSpread(Index).MaxCols(), 0L)) + 1;
    for (QStringList* names : {&GraphImages(Index), &GraphLocals(Index)}) {
        if (names->isEmpty())
            *names << QString();
        while (names->size() < size)
            *names << QStringLiteral("0");
        *names = names->mid(0, size);
    }
}

void frmTriaxialSand::Form_Load()
{
    CenterForm(*this, 0, 0);
    Frame2.SetVisible(false);
    LayOutTab(0);
    InitTriaxialSand();
}

void frmTriaxialSand::FocusFirstCell()
{
    SSTab.SetTab(0);
    fpSpread(0).SetFocus();
    SetActiveCell(fpSpread(0), 1, 2);
}

void frmTriaxialSand::WriteLabels(int Index)
{
    grid::SpreadGrid& grid = fpSpread(Index);
    if (Index == 0) {
        for (long r = 0; r <= 6; ++r)
            SetCellText(grid, kLabelColumn, r, QString::fromUtf8(kSummaryLabels[r]));
        return;
    }
    const Specimens& s = kSpecimens[Index];
    SetCellText(grid, kLabelColumn, 0, QStringLiteral("삼축시험구분코드"));
    SetCellText(grid, kLabelColumn, kOrderRow, QStringLiteral("시험순서"));
    SetCellText(grid, kLabelColumn, kTestCodeRow, QStringLiteral("시험코드"));
    for (long r = 1; r <= RowsOf(Index); ++r)
        SetCellText(grid, kLabelColumn, r, QString::fromUtf8((*s.rows)[static_cast<std::size_t>(r - 1)].label));
    const QString triCode = cmbSampleNum.Text() + QString::fromLatin1(s.type);
    for (long k = 1; k <= grid.MaxCols(); ++k) {
        SetCellText(grid, k, 0, triCode);
        SetCellText(grid, k, kOrderRow, QString::number(k));
        SetCellText(grid, k, kTestCodeRow, triCode + vb::Format(static_cast<double>(k), QStringLiteral("00")));
    }
}

void frmTriaxialSand::SetGrid(int Index, long nCols)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("SetGrid")), [&] {
        grid::SpreadGrid& grid = fpSpread(Index);
        grid.SetFontName(QStringLiteral("Arial"));
        if (Index == 0)
            SetSpreadSize(grid, nCols, RowsOf(Index));
        else
            ResizeSpecimens(Index, nCols);
        grid.SetColHeaderRows(Index == 0 ? 2 : Index == 1 ? 3 : 4);
        grid.SetRowHeaderCols(2);
        grid.SetColWidth(kLabelColumn, 15);
        for (long c = 1; c <= nCols; ++c)
            grid.SetColWidth(c, 15);
        if (Index == 0) {
            grid.SetCol(-1);
            grid.SetRow(1);
            grid.SetCellType(grid::CellTypeStaticText);
            grid.SetBackColor(kTypeBackColor);
        }
        if (nCols > 0) {
            grid.SetBlockMode(true);
            grid.SetCol(1);
            grid.SetRow(0);
            grid.SetCol2(grid.MaxCols());
            grid.SetRow2(grid.MaxRows());
            grid.SetTypeHAlign(grid::TypeHAlignCenter);
            grid.SetBlockMode(false);
        }
        ShowSpreadCol(grid, 0, false);
        if (Index == 0)
            ShowSpreadRow(grid, static_cast<short>(kOrderRow), false);
        if (Index == 2)
            ShowSpreadRow(grid, static_cast<short>(kUnusedRow), false);
        WriteLabels(Index);
        FitHeaderWidths(grid);
        FitPictureArrays(Index);
        SetActiveCell(grid, 1, Index == 0 ? 2 : 1);
        OpenCellAfterCount(txtTestNum(Index), grid, false);
    });
    for (int i = 0; i < 3; ++i)
        AutoFitRowHeights(fpSpread(i), 1.0);
}

PageEdits::Lines& frmTriaxialSand::SpecimenLines(int Index) { return Edits().GridLines(Index, CutGridLines::Axis::Columns); }

QStringList frmTriaxialSand::SpecimenExtras(int Index, long c)
{
    const int e = static_cast<int>(2 * (c - 1));
    const QString none = QStringLiteral("0");
    const QStringList& images = GraphImages(Index);
    const QStringList& locals = GraphLocals(Index);
    return {images.value(e + 1, none), images.value(e + 2, none), locals.value(e + 1, none), locals.value(e + 2, none)};
}

void frmTriaxialSand::TakeSpecimenExtras(int Index, long c, const QStringList& extras)
{
    if (extras.isEmpty())
        return;
    FitPictureArrays(Index);
    const int e = static_cast<int>(2 * (c - 1));
    const QString none = QStringLiteral("0");
    GraphImages(Index)[e + 1] = extras.value(0, none);
    GraphImages(Index)[e + 2] = extras.value(1, none);
    GraphLocals(Index)[e + 1] = extras.value(2, none);
    GraphLocals(Index)[e + 2] = extras.value(3, none);
}

void frmTriaxialSand::ResizeSpecimens(int Index, long n)
{
    grid::SpreadGrid& grid = fpSpread(Index);
    PageEdits::Lines& lines = SpecimenLines(Index);
    CutGridLines& cut = lines.CutTexts();
    const long rows = RowsOf(Index);
    const long before = grid.MaxCols();
    std::map<long, QStringList> leaving, returning;
    for (long c = n + 1; c <= before; ++c)
        leaving[c] = SpecimenExtras(Index, c);
    for (long c = before + 1; c <= n; ++c)
        if (const auto it = cut.Lines().find(c); it != cut.Lines().end())
            returning[c] = it->second.mid(static_cast<int>(rows));
    cut.Resize(grid, rows, n);
    lines.Resize(n);
    for (const auto& [c, extras] : leaving)
        cut.Lines()[c] << extras;
    FitPictureArrays(Index);
    for (const auto& [c, extras] : returning)
        TakeSpecimenExtras(Index, c, extras);
}

void frmTriaxialSand::ShowNoSample()
{
    cmbSampleNum.Clear();
    mSampleCode.clear();
    for (int i = 0; i < 3; ++i) {
        txtTestNum(i).SetText(QStringLiteral("0"));
        SetGrid(i, 0);
    }
    for (int k = 0; k < 2; ++k)
        CheckType(k).SetValue(0);
    InitArray();
    Edits().Clear();
    TakeSampleInput(false);
}

void frmTriaxialSand::InitTriaxialSand()
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("InitTriaxialSand")), [this] {
        for (int i = 0; i < 3; ++i) {
            txtTestNum(i).SetText(QStringLiteral("0"));
            SetGrid(i, 0);
        }
        ListHoleSamples();
    });
}

void frmTriaxialSand::SettingTriaxialSand()
{
    // The load shows what is stored, from the stored count: what the page held before (columns cut off,
    // specimens deleted, a count given to another sample or project) goes with it.
    Edits().Clear();
    mTestNum.fill(0);
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("SettingTriaxialSand")), [this] {
        EnableHole(LoadPageHole());
        PictureFolder = gImagePath + QStringLiteral("/SOIL_TRIAXIAL");
        txtPName.SetText(gProjectName);
        txtHoleNum.SetText(gHoleName);
        if (cmbSampleNum.Text().isEmpty() || vb::Left(ListedSample(), 10) != PageHole())
            InitTriaxialSand();
        // The summary shows exactly the stored test types: the boxes start unticked (their handler takes
        // the type columns away) and the ticks come from the rows loaded.
        for (int k = 0; k < 2; ++k) {
            if (CheckType(k).Value() == 1)
                CheckType(k).SetValue(0);
        }
        SetSpreadSize(fpSpread(0), 0, 6);
        // The values of all three grids go; the labels and the generated codes stay.
        for (int i = 0; i < 3; ++i) {
            ClearSpreadText(fpSpread(i));
            WriteLabels(i);
        }
        InitArray();
        FitPictureArrays(1);
        FitPictureArrays(2);
        if (cmbSampleNum.Text().isEmpty())
            return;  // a hole without triaxial samples
        const QString sample = ListedSample();
        db::Connection& conn = ProjectConnection();

        db::Recordset summary = conn.Execute(
            QStringLiteral("select * from GEO_TRIAXIAL_USUAL where SAMPLE_CODE = ? order by substr(TRI_CODE, 13)"), sample);
        const long n = summary.RecordCount();
        if (n > 0) {
            SetSpreadSize(fpSpread(0), std::max<long>(n, mTestNum[0]), 6);
            // Every stored type shows its code and values, a null read as empty (a row written by another
            // program may hold no type of sample: left unshown, its column's edits were saved nowhere).
            for (long k = 1; !summary.EOF_(); summary.MoveNext(), ++k) {
                SetCellText(fpSpread(0), k, 0, vb::Mid(TextOf(summary, QStringLiteral("TRI_CODE")), 6));
                for (long r = 1; r <= 6; ++r)
                    SetCellText(fpSpread(0), k, r, TextOf(summary, QString::fromLatin1(kSummaryColumns[r - 1])));
                const QString type = TextOf(summary, QStringLiteral("TRI_TYPEOFTEST"));
                if (type == QStringLiteral("CU"))
                    CheckType(0).SetValue(1);
                else if (type == QStringLiteral("UU"))
                    CheckType(1).SetValue(1);
            }
        }
        LoadSpecimens(1, sample);
        LoadSpecimens(2, sample);
    });
    // Headers and values come with the data (sample numbers, test names, codes): widths fitted once it is shown.
    FitTextWidths(*this);
}

void frmTriaxialSand::LoadSpecimens(int Index, const QString& sample)
{
    const Specimens& s = kSpecimens[Index];
    const QString order = QString::fromLatin1(s.order);
    // The specimens of the sample's test: TRI_CODE is the sample code followed by the two letters of the
    // type, also for a sample named by hand in another length than the page's codes (the first 14
    // characters alone left such a sample's specimens unshown, or showed them under a shorter name).
    db::Recordset rs = ProjectConnection().Execute(
        QStringLiteral("select * from ") + QString::fromLatin1(s.table) +
            QStringLiteral(" where substr(TRI_CODE, 1, length(?1)) = ?1 and length(TRI_CODE) = length(?1) + 2 order by ") +
            order,
        sample);
    const long n = rs.RecordCount();
    const long count = std::max<long>(n, mTestNum[static_cast<std::size_t>(Index)]);
    txtTestNum(Index).SetText(QString::number(count));
    grid::SpreadGrid& grid = fpSpread(Index);
    if (grid.MaxCols() != count)
        SetGrid(Index, count);
    QStringList& images = GraphImages(Index);
    QStringList& locals = GraphLocals(Index);
    QStringList stored(static_cast<int>(count), QString());
    for (long k = 1; !rs.EOF_(); rs.MoveNext(), ++k) {
        stored[static_cast<int>(k - 1)] = TextOf(rs, QString::fromLatin1(s.code));
        SetCellText(grid, k, 0, vb::Mid(TextOf(rs, QStringLiteral("TRI_CODE")), 6));
        const db::Value& number = rs.Fields(order);
        if (number.IsNull())
            throw std::invalid_argument(QStringLiteral("시험순서가 없는 시편이 있습니다.").toStdString());
        SetCellText(grid, k, kOrderRow, QString::number(static_cast<long>(number.ToDouble())));
        SetCellText(grid, k, kTestCodeRow, vb::Mid(TextOf(rs, QString::fromLatin1(s.code)), 6));
        for (long r = 1; r <= RowsOf(Index); ++r)
            SetCellText(grid, k, r, TextOf(rs, QString::fromLatin1((*s.rows)[static_cast<std::size_t>(r - 1)].column)));
        const int e = static_cast<int>(2 * k);
        images[e - 1] = PictureField(rs, QStringLiteral("GRAPH_IMAGE1"));
        images[e] = PictureField(rs, QStringLiteral("GRAPH_IMAGE2"));
        locals[e - 1] = PictureField(rs, QStringLiteral("GRAPH_LOCAL1"));
        locals[e] = PictureField(rs, QStringLiteral("GRAPH_LOCAL2"));
    }
    SpecimenLines(Index).Load(stored);
}

void frmTriaxialSand::CheckType_Click(int Index)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("CheckType_Click")), [this, Index] {
        grid::SpreadGrid& summary = fpSpread(0);
        const QString type = Index == 0 ? QStringLiteral("CU") : QStringLiteral("UU");
        long column = Index == 0 ? 1 : summary.MaxCols();
        const QString t = column >= 1 ? GetCellText(summary, column, 1) : QString();
        const bool ticked = CheckType(Index).Value() == 1;
        if (t != type && ticked) {
            long after = Index == 0 ? 0 : column;
            InsertSpreadCol(summary, after);
            const long added = Index == 0 ? 1 : summary.MaxCols();
            SetCellText(summary, added, 0, cmbSampleNum.Text() + type);
            SetCellText(summary, added, 1, type);
        } else if (t == type && !ticked) {
            DeleteSpreadCol(summary, column);
        }
        SetGrid(0, summary.MaxCols());
    });
}

void frmTriaxialSand::ArrangeButtons(long nTab)
{
    const int h = Frame2.Height();
    if (nTab == 0) {
        if (Frame2.Top() + kArrangeMargin < cmdPrev.Top()) {
            SetHeight(Height() - h);
            cmdPrev.SetTop(cmdPrev.Top() - h);
            cmdNext.SetTop(cmdNext.Top() - h);
        }
    } else if (cmdPrev.Top() - kArrangeMargin < Frame2.Top()) {
        SetHeight(Height() + h);
        cmdPrev.SetTop(cmdPrev.Top() + h);
        cmdNext.SetTop(cmdNext.Top() + h);
    }
}

void frmTriaxialSand::PlaceGraphSlots(bool stacked, int height)
{
    // Side by side: the first slot on the left, the second on the right. One above the other: each slot
    // as wide as the second, sharing the frame's height.
    const int picture = stacked ? (height - kSlotNameTop - 2 * (kSlotPictureTop - kSlotNameTop) - 2 * 90) / 2
                                : kSlotPictureHeight;
    for (int k = 0; k < 2; ++k) {
        const int left = stacked || k == 0 ? 90 : 3915;
        const int width = stacked ? kSlotWidth : (k == 0 ? 3705 : 3795);
        const int top = stacked && k == 1 ? kSlotPictureTop - kSlotNameTop + picture + 90 : 0;
        const std::pair<forms::Control*, std::array<int, 4>> slot[] = {
            {&Label2(3 + k), {left, top + 300, 1020, 255}},
            {&txtImageName(k), {left + 1020, top + kSlotNameTop, width - 2100, 315}},
            {&cmdPicture(k), {left + width - 1050, top + kSlotNameTop, 420, 315}},
            {&cmbPic_Delete(k), {left + width - 600, top + kSlotNameTop, 600, 315}},
            {&Image1(k), {left, top + kSlotPictureTop, width, picture}},
            {&Label_Img(k), {left + 120, top + kSlotPictureTop + picture / 2 - 140, width - 240, 255}},
        };
        for (const auto& [control, place] : slot)
            control->Move(place[0], place[1], place[2], place[3]);
    }
}

void frmTriaxialSand::LayOutTab(long nTab)
{
    UndoRoomFit();
    ArrangeButtons(nTab);
    FitToRoom(nTab);
}

void frmTriaxialSand::UndoRoomFit()
{
    if (!roomFit_)
        return;
    const RoomFit fit = *roomFit_;
    roomFit_.reset();
    Frame2.Move(kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight);
    if (fit.beside)
        PlaceGraphSlots(false);
    SSTab.SetHeight(fit.tabHeight);
    for (int i = 0; i < 3; ++i) {
        grid::SpreadGrid& grid = fpSpread(i);
        grid.resize(grid.width(), fit.gridHeight);
    }
    cmdPrev.SetTop(fit.buttonsTop);
    cmdNext.SetTop(fit.buttonsTop);
    SetWidth(fit.width);
    SetHeight(fit.height);
}

void frmTriaxialSand::FitToRoom(long nTab)
{
    if (nTab != 1 && nTab != 2)
        return;
    const QRect area = forms::WindowArea();
    if (area.isEmpty())
        return;
    grid::SpreadGrid& grid = fpSpread(static_cast<int>(nTab));
    // Every row, the frame and room for a horizontal scroll bar, which more specimens bring.
    const int whole = grid.verticalHeader()->length() + 2 * grid.frameWidth() +
                      grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    if (whole <= grid.height())
        return;
    const int lack = forms::ToTwips(whole - grid.height());
    const int roomWidth = forms::ToTwips(area.width());
    const int roomHeight = forms::ToTwips(area.height());
    const RoomFit fit{Width(), Height(), cmdPrev.Top(), SSTab.Height(), grid.height(), false};

    int grow = lack;
    bool beside = false;
    if (Height() + lack > roomHeight) {
        // Beside the tabs: the buttons below the tabs, the page wider by the graph frame.
        const int tabHeight = SSTab.Height() + lack;
        const int height = Height() + SSTab.Top() + tabHeight + kButtonGap - cmdPrev.Top();
        const int picture = (tabHeight - kSlotNameTop - 2 * (kSlotPictureTop - kSlotNameTop) - 2 * 90) / 2;
        const int width = Width() + kSlotWidth + 2 * 90 + 45;
        beside = height <= roomHeight && width <= roomWidth && picture >= kLeastPictureHeight;
        if (!beside)
            grow = std::max(0, std::min(lack, roomHeight - Height()));
    }
    if (grow == 0)
        return;
    roomFit_ = fit;
    roomFit_->beside = beside;
    SSTab.SetHeight(SSTab.Height() + grow);
    for (int i = 0; i < 3; ++i) {
        grid::SpreadGrid& g = fpSpread(i);
        g.resize(g.width(), fit.gridHeight + forms::ToPixels(grow));
    }
    if (beside) {
        const int buttonsTop = SSTab.Top() + SSTab.Height() + kButtonGap;
        Frame2.Move(SSTab.Left() + SSTab.Width() + 45, SSTab.Top(), kSlotWidth + 2 * 90, SSTab.Height());
        PlaceGraphSlots(true, SSTab.Height());
        cmdPrev.SetTop(buttonsTop);
        cmdNext.SetTop(buttonsTop);
        // The page keeps the room below its buttons that it had.
        SetWidth(fit.width + kSlotWidth + 2 * 90 + 45);
        SetHeight(fit.height + buttonsTop - fit.buttonsTop);
    } else {
        Frame2.SetTop(Frame2.Top() + grow);
        cmdPrev.SetTop(cmdPrev.Top() + grow);
        cmdNext.SetTop(cmdNext.Top() + grow);
        SetHeight(fit.height + grow);
    }
}

void frmTriaxialSand::ShowSpecimenPictures(int Index, long column)
{
    const QStringList& images = GraphImages(Index);
    const QStringList& locals = GraphLocals(Index);
    for (int slot = 0; slot < 2; ++slot) {
        const int e = static_cast<int>(2 * (column - 1)) + slot + 1;
        const QString image = images.value(e, QStringLiteral("0"));
        if (image == QStringLiteral("0") || image.isEmpty()) {
            txtImageName(slot).SetText(QString());
            Picture_Load(slot, QString());
        } else {
            txtImageName(slot).SetText(locals.value(e));
            Picture_Load(slot, image);
        }
    }
}

void frmTriaxialSand::SSTab_Click(int)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("SSTab_Click")), [this] {
        for (int slot = 0; slot < 2; ++slot) {
            txtImageName(slot).SetText(QString());
            Picture_Load(slot, QString());
        }
        const int t = SSTab.Tab();
        if (t == 0) {
            Frame2.SetVisible(false);
            LayOutTab(0);
            fpSpread(0).SetFocus();
            fpSpread(0).SetEditMode(true);
            return;
        }
        if (t != 1 && t != 2)
            return;
        if (!showingCell_ && CheckType(t - 1).Value() == 0) {
            SSTab.SetTab(0);
            forms::MsgBox(QStringLiteral("기본정보의 시험코드를 선택하세요!"), forms::vbOKOnly);
            return;
        }
        Frame2.SetVisible(true);
        LayOutTab(t);
        if (GraphImages(t).size() > 1 && fpSpread(t).MaxCols() >= 1)
            ShowSpecimenPictures(t, 1);
        fpSpread(t).SetFocus();
        SetActiveCell(fpSpread(t), 1, 1);
        fpSpread(t).SetEditMode(true);
    });
}

// ---- the test-count boxes

void frmTriaxialSand::txtTestNum_Click(int) { mTestNumClicked = true; }

void frmTriaxialSand::txtTestNum_GotFocus(int Index)
{
    forms::TextBox& box = txtTestNum(Index);
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
}

void frmTriaxialSand::txtTestNum_Change(int Index)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtTestNum_Change")), [this, Index] {
        forms::TextBox& box = txtTestNum(Index);
        if (box.Text().isEmpty())
            return;
        if (!CheckTestCount(box))
            return;
        if (!mTestNumClicked)
            SetGrid(Index, TestCountOf(box.Text()));
        const int t = SSTab.Tab();
        if ((t == 1 || t == 2) && TestCountOf(txtTestNum(t).Text()) >= 1)
            OpenCellAfterCount(box, fpSpread(t), true);
    });
}

void frmTriaxialSand::txtTestNum_KeyDown(int Index, int& KeyCode, int)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtTestNum_KeyDown")), [&] {
        if (KeyCode == vb::keys::vbKeyReturn)
            ApplyTestCount(Index);
    });
}

void frmTriaxialSand::txtTestNum_LostFocus(int Index)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtTestNum_LostFocus")), [this, Index] {
        if (mTestNumClicked)
            ApplyTestCount(Index);
    });
    mTestNumClicked = false;
}

void frmTriaxialSand::ApplyTestCount(int Index)
{
    const QString text = txtTestNum(Index).Text();
    if (vb::Trim(text).isEmpty()) {
        mTestNumClicked = false;
        return;  // an empty box applies nothing
    }
    const long count = TestCountOf(text);
    mTestNum[static_cast<std::size_t>(Index)] = static_cast<int>(count);
    if (mTestNumClicked) {
        SelectedCol = fpSpread(Index).MaxCols();
        SelectedRow = fpSpread(Index).MaxRows();
    }
    // The columns a lower count cut off come back as they were; new ones are blank.
    SetGrid(Index, count);
    mTestNumClicked = false;
}

// ---- samples, check, save, navigation

void frmTriaxialSand::cmbSampleNum_Click()
{
    if (Restoring())
        return;
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmbSampleNum_Click")), [this] {
        if (!Initialising() && !mSampleCode.isEmpty() && ListedSample() != mSampleCode) {
            // The sample being left is checked and saved first; a refusal keeps it on the page.
            if (!CheckTriaxialSand() || !SaveTriaxialSand())
                return RestoreSample();
        }
        mTestNum.fill(0);
        SSTab.SetTab(0);
        gSampleCode = ListedSample();
        mSampleCode = gSampleCode;
        for (int k = 0; k < 2; ++k) {
            if (CheckType(k).Value() == 1)
                CheckType(k).SetValue(0);
        }
        for (int slot = 0; slot < 2; ++slot) {
            txtImageName(slot).SetText(QString());
            Picture_Load(slot, QString());
        }
        SettingTriaxialSand();
        SelectedRow = 0;
        SelectedCol = 0;
    });
}

bool frmTriaxialSand::CheckTriaxialSand()
{
    bool result = false;
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("CheckTriaxialSand")), [this, &result] {
        const auto fail = [this](int Index, long c, long r, const QString& message) {
            WithFlag(showingCell_, [&] { SSTab.SetTab(Index); });
            SetActiveCell(fpSpread(Index), c, r);
            Inform(message);
        };
        grid::SpreadGrid& summary = fpSpread(0);
        const long columns = summary.MaxCols();
        for (long c = 1; c <= columns; ++c) {
            for (long r = 4; r <= 6; ++r) {
                const QString text = vb::Trim(GetCellText(summary, c, r));
                if (!text.isEmpty() && !CellNumber(text))
                    return fail(0, c, r, QString::fromUtf8(kSummaryMessages[r - 4]));
            }
        }
        for (int Index = 1; Index <= 2; ++Index) {
            grid::SpreadGrid& grid = fpSpread(Index);
            for (long c = 1; c <= grid.MaxCols(); ++c) {
                for (long r = 1; r <= grid.MaxRows(); ++r) {
                    const QString text = vb::Trim(GetCellText(grid, c, r));
                    if (!text.isEmpty() && !CellNumber(text))
                        return fail(Index, c, r, QStringLiteral("숫자를 입력하세요"));
                }
            }
        }
        result = true;
    });
    return result;
}

QStringList frmTriaxialSand::SpecimensLeaving(const std::array<bool, 3>& shown)
{
    QStringList leaving;
    const QString sample = mSampleCode;
    if (sample.isEmpty())
        return leaving;
    db::Connection& conn = ProjectConnection();
    for (int Index = 1; Index <= 2; ++Index) {
        const Specimens& s = kSpecimens[Index];
        const QString triCode = sample + QString::fromLatin1(s.type);
        if (shown[static_cast<std::size_t>(Index)]) {
            for (const QString& code : SpecimenLines(Index).Cut())
                leaving << vb::Mid(code, 6);
        } else if (CountRows(conn, QStringLiteral("GEO_TRIAXIAL_USUAL where SAMPLE_CODE = ? and TRI_CODE = ?"), {sample, triCode}) > 0 ||
                   CountRows(conn, QString::fromLatin1(s.table) + QStringLiteral(" where TRI_CODE = ?"), {triCode}) > 0) {
            leaving << vb::Mid(triCode, 6);
        }
    }
    return leaving;
}

bool frmTriaxialSand::SaveTriaxialSand()
{
    QString failure;
    bool refused = false;
    std::vector<long> blank[3];
    std::array<bool, 3> shown{};
    const QString sample = mSampleCode;
    const bool saved = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("SaveTriaxialSand")), [&] {
        grid::SpreadGrid& summary = fpSpread(0);
        if (sample.isEmpty())
            return;  // no sample on the page
        struct Row {
            QString key;
            std::vector<ColumnValue> values;
        };
        // Everything is read and checked before anything is written.
        std::vector<Row> types;
        for (long c = 1; c <= summary.MaxCols(); ++c) {
            // A type whose stored code names no test (a row of another program) is written under the code
            // a tick gives it: the sample's and the type's.
            QString key = GetCellText(summary, c, 0);
            if (key.isEmpty())
                key = vb::Mid(sample, 6) + GetCellText(summary, c, 1);
            Row row{kProjectCode + key, {}};
            for (long r = 1; r <= 3; ++r) {
                const QString text = GetCellText(summary, c, r);
                // A blank text stays blank: the empty text, as the page has always written it.
                row.values.emplace_back(QString::fromLatin1(kSummaryColumns[r - 1]), text.isEmpty() ? QStringLiteral("") : text);
            }
            for (long r = 4; r <= 6; ++r)
                row.values.emplace_back(QString::fromLatin1(kSummaryColumns[r - 1]),
                                        StoredNumber(summary, c, r, QStringLiteral("기본정보")));
            types.push_back(std::move(row));
        }
        // The specimens shown are written under the numbers of their places, 1 on; a specimen the page
        // made and nothing was given (no value, no picture) is no specimen and is not written.
        struct Specimen {
            QString stored, testCode;
            long order;
            std::vector<ColumnValue> values;
            std::vector<ColumnValue> pictures;
        };
        std::vector<Specimen> specimens[3];
        // The specimens of a type are written only under the summary row written for that type: a type the
        // summary does not show (unticked) goes with its stored specimens, and its hidden grid writes nothing.
        for (int Index = 1; Index <= 2; ++Index) {
            const QString triCode = sample + QString::fromLatin1(kSpecimens[Index].type);
            shown[static_cast<std::size_t>(Index)] = std::any_of(types.begin(), types.end(), [&triCode](const Row& row) { return row.key == triCode; });
        }
        for (int Index = 1; Index <= 2; ++Index) {
            if (!shown[static_cast<std::size_t>(Index)])
                continue;
            grid::SpreadGrid& grid = fpSpread(Index);
            PageEdits::Lines& lines = SpecimenLines(Index);
            const QString triCode = sample + QString::fromLatin1(kSpecimens[Index].type);
            long order = 0;
            for (long c = 1; c <= grid.MaxCols(); ++c) {
                const QString stored = lines.Origin(c);
                std::vector<ColumnValue> values = SpecimenValues(Index, c);
                std::vector<ColumnValue> pictures = SpecimenPictures(Index, c);
                const bool pictured = std::any_of(pictures.begin(), pictures.end(), [](const ColumnValue& v) {
                    return v.first.startsWith(QStringLiteral("GRAPH_IMAGE")) && !v.second.IsNull();
                });
                if (stored.isEmpty() && NothingGiven(values) && !pictured) {
                    blank[Index].push_back(c);
                    continue;
                }
                ++order;
                specimens[Index].push_back({stored, triCode + vb::Format(static_cast<double>(order), QStringLiteral("00")), order,
                                            std::move(values), std::move(pictures)});
            }
        }
        // What the page no longer shows because of a count or an unticked type goes only when the user
        // says so; the specimens deleted with 삭제 go as the page shows.
        if (const QStringList leaving = SpecimensLeaving(shown); !leaving.isEmpty()) {
            if (!Confirm(QStringLiteral("%1 시험결과와 그 그림을 삭제하시겠습니까?").arg(leaving.join(QStringLiteral(", "))))) {
                refused = true;
                return;
            }
        }

        db::Connection& conn = ProjectConnection();
        db::Transaction work(conn);
        QStringList pictures;  // of the specimens deleted
        const auto deleteSpecimens = [&](int Index, const QString& where, const db::Value& key) {
            const QString table = QString::fromLatin1(kSpecimens[Index].table);
            for (db::Recordset rs = conn.Execute(QStringLiteral("select GRAPH_IMAGE1, GRAPH_IMAGE2 from %1 where %2").arg(table, where), key);
                 !rs.EOF_(); rs.MoveNext())
                for (const char* column : {"GRAPH_IMAGE1", "GRAPH_IMAGE2"})
                    if (const QString name = TextOf(rs, QString::fromLatin1(column)); !name.isEmpty())
                        pictures << name;
            conn.Execute(QStringLiteral("delete from %1 where %2").arg(table, where), key);
        };
        conn.Execute(QStringLiteral("delete from GEO_TRIAXIAL_USUAL where SAMPLE_CODE = ?"), sample);
        for (Row& row : types) {
            std::vector<ColumnValue> values{{QStringLiteral("SAMPLE_CODE"), sample}, {QStringLiteral("TRI_CODE"), row.key}};
            values.insert(values.end(), row.values.begin(), row.values.end());
            InsertRow(conn, QStringLiteral("GEO_TRIAXIAL_USUAL"), values);
        }
        for (int Index = 1; Index <= 2; ++Index) {
            const Specimens& s = kSpecimens[Index];
            const QString table = QString::fromLatin1(s.table);
            const QString codeColumn = QString::fromLatin1(s.code);
            const QString byCode = codeColumn + QStringLiteral(" = ?");
            if (!shown[static_cast<std::size_t>(Index)]) {
                deleteSpecimens(Index, QStringLiteral("TRI_CODE = ?"), sample + QString::fromLatin1(s.type));
                continue;
            }
            PageEdits::Lines& lines = SpecimenLines(Index);
            for (const QStringList& gone : {lines.Deleted(), lines.Cut()})
                for (const QString& code : gone)
                    deleteSpecimens(Index, byCode, code);
            // The stored specimens move to their places first, through names no specimen holds, so that
            // no code taken meets one still to move.
            std::vector<const Specimen*> moving;
            for (const Specimen& sp : specimens[Index])
                if (!sp.stored.isEmpty() && sp.stored != sp.testCode)
                    moving.push_back(&sp);
            for (const Specimen* sp : moving)
                conn.Execute(QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(table, codeColumn), QStringLiteral("#") + sp->stored,
                             sp->stored);
            for (const Specimen* sp : moving)
                conn.Execute(QStringLiteral("update %1 set %2 = ?, %3 = ? where %2 = ?").arg(table, codeColumn, QString::fromLatin1(s.order)),
                             {sp->testCode, static_cast<double>(sp->order), QStringLiteral("#") + sp->stored});
            for (Specimen& sp : specimens[Index]) {
                std::vector<ColumnValue> values{{QString::fromLatin1(s.order), static_cast<double>(sp.order)},
                                                {codeColumn, sp.testCode}};
                values.insert(values.end(), sp.values.begin(), sp.values.end());
                values.insert(values.end(), sp.pictures.begin(), sp.pictures.end());
                if (CountRows(conn, table + QStringLiteral(" where ") + byCode, {sp.testCode}) > 0) {
                    UpdateRows(conn, table, values, byCode, {sp.testCode});
                } else {
                    values.emplace(values.begin(), QStringLiteral("TRI_CODE"), sample + QString::fromLatin1(s.type));
                    InsertRow(conn, table, values);
                }
            }
        }
        work.Commit();
        for (int Index = 1; Index <= 2; ++Index) {
            QStringList keys;
            for (const Specimen& sp : specimens[Index])
                keys << sp.testCode;
            if (ListedSample() == sample && shown[static_cast<std::size_t>(Index)]) {
                DropBlankSpecimens(Index, blank[Index]);
            } else if (ListedSample() == sample) {
                // The specimens of a type unticked are gone: its grid starts empty when it is ticked again.
                txtTestNum(Index).SetText(QStringLiteral("0"));
                SetGrid(Index, 0);
            }
            SpecimenLines(Index).Saved(keys);
        }
        // The picture files of the specimens deleted go with the last row that names them.
        for (const QString& name : pictures) {
            bool named = PictureOnPage(name) && ListedSample() == sample;
            for (const char* table : {"GEO_TRIAXIAL_CU", "GEO_TRIAXIAL_UU"})
                named = named || CountRows(conn, QString::fromLatin1(table) + QStringLiteral(" where GRAPH_IMAGE1 = ? or GRAPH_IMAGE2 = ?"),
                                           {name, name}) > 0;
            if (!named)
                Edits().RemovePictureAtSave(PictureFolder, name);
        }
    }, KeepDescription(&failure));
    if (refused)
        return false;
    if (!saved) {
        TellFailure(QStringLiteral("삼축압축시험 데이터를 저장할 수 없습니다."), failure);
        return false;
    }
    return Edits().StoreFiles(*this);  // the pictures picked go into the folder, those let go out of it
}

void frmTriaxialSand::DropBlankSpecimens(int Index, const std::vector<long>& blank)
{
    grid::SpreadGrid& grid = fpSpread(Index);
    CutGridLines& cut = SpecimenLines(Index).CutTexts();
    for (auto it = blank.rbegin(); it != blank.rend(); ++it) {
        long column = *it;
        cut.Delete(grid, column);
        ShiftPictures(Index, *it, false);
    }
    cut.Forget();
    if (!blank.empty())
        txtTestNum(Index).SetText(QString::number(grid.MaxCols()));
    WriteLabels(Index);
}

std::vector<TestEntryForm::ColumnValue> frmTriaxialSand::SpecimenValues(int Index, long c)
{
    grid::SpreadGrid& grid = fpSpread(Index);
    const Specimens& s = kSpecimens[Index];
    const QString where = QString::fromLatin1(s.type);
    std::vector<ColumnValue> values;
    for (long r = 1; r <= RowsOf(Index); ++r)
        values.emplace_back(QString::fromLatin1((*s.rows)[static_cast<std::size_t>(r - 1)].column), StoredNumber(grid, c, r, where));
    return values;
}

std::vector<TestEntryForm::ColumnValue> frmTriaxialSand::SpecimenPictures(int Index, long c)
{
    // A slot without a picture stores none: a picture removed on the page goes from its row with the save.
    std::vector<ColumnValue> pictures;
    for (int k = 1; k <= 2; ++k) {
        const int e = static_cast<int>(2 * (c - 1)) + k;
        const QString name = GraphImages(Index).value(e, QStringLiteral("0"));
        const bool none = name == QStringLiteral("0") || name.isEmpty();
        pictures.emplace_back(QStringLiteral("GRAPH_IMAGE%1").arg(k), none ? db::Value() : db::Value(name));
        pictures.emplace_back(QStringLiteral("GRAPH_LOCAL%1").arg(k),
                              none ? db::Value() : db::Value(GraphLocals(Index).value(e, QStringLiteral("0"))));
    }
    return pictures;
}

void frmTriaxialSand::cmdNext_Click()
{
    // The sample the list shows is the one the grids hold (a refused switch puts the list back).
    if (!cmbSampleNum.Text().isEmpty()) {
        mSampleCode = ListedSample();
        gSampleCode = mSampleCode;
    }
    TestEntryForm::cmdNext_Click();
}

// ---- grid events

void frmTriaxialSand::fpSpread_Change(int Index, long, long) { fpSpread(Index).SetEditMode(true); }

void frmTriaxialSand::fpSpread_KeyDown(int Index, int& KeyCode, int) { ClearActiveCell(fpSpread(Index), KeyCode); }

// ---- specimens and pictures

void frmTriaxialSand::fpSpread_Click(int Index, long Col, long Row)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("fpSpread_Click")), [&] {
        mSelIndex = Index;
        SelectedCol = Col;
        SelectedRow = Row;
        if (Col < 1 || Index == 0)
            return;
        ShowSpecimenPictures(Index, Col);
        fpSpread(Index).SetEditMode(true);
    });
}

void frmTriaxialSand::ShiftPictures(int Index, long column, bool inserted)
{
    const long n = fpSpread(Index).MaxCols();
    QStringList& images = GraphImages(Index);
    QStringList& locals = GraphLocals(Index);
    if (inserted) {
        ImagePairsInsert(column, static_cast<short>(n), locals);
        ImagePairsInsert(column, static_cast<short>(n), images);
    } else {
        ImagePairsDelete(column, static_cast<short>(n), locals);
        ImagePairsDelete(column, static_cast<short>(n), images);
    }
    // The pairs that moved: from the new column on (delete) or after it (insert).
    for (long p = inserted ? column + 2 : column; p <= n; ++p) {
        for (int k = 1; k <= 2; ++k) {
            QString& name = images[static_cast<int>(2 * (p - 1)) + k];
            if (name != QStringLiteral("0") && !name.isEmpty())
                RenameImageFile(4, kProjectCode + GetCellText(fpSpread(Index), p, 0), name, PictureFolder, 0, QString::number(k));
        }
    }
}

void frmTriaxialSand::cmInsert_Click(int Index)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmInsert_Click")), [this, Index] {
        if (SSTab.Tab() != Index)
            return;
        grid::SpreadGrid& grid = fpSpread(Index);
        if (grid.MaxCols() >= kMaxTestCount)
            return;  // a test code keeps two digits
        if (Index == 0) {
            InsertSpreadCol(grid, SelectedCol);
        } else {
            // Always a blank specimen: the columns a lower count cut off move on behind it.
            const long after = std::clamp(SelectedCol, 0L, grid.MaxCols());
            SpecimenLines(Index).Insert(after);
            SpecimenLines(Index).CutTexts().Insert(grid, SelectedCol, false);
            ShiftPictures(Index, SelectedCol, true);
        }
        forms::SetInputTyped(*this, true);  // a column added by the user, not stored yet
        if (!mTestNumClicked)
            txtTestNum(Index).SetText(QString::number(grid.MaxCols()));
    });
}

void frmTriaxialSand::cmDelete_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmDelete_Click")), [&] {
        if (SSTab.Tab() != Index)
            return;
        grid::SpreadGrid& grid = fpSpread(Index);
        if (grid.MaxCols() < 1)
            return;  // no specimen to delete
        const long column = grid.ActiveCol();
        if (column < 1 || column > grid.MaxCols())
            return;
        SelectedCol = column;
        // The specimen goes from the page; its stored row, and the numbers of the stored ones behind it,
        // change with the save.
        if (Index == 0) {
            DeleteSpreadCol(grid, SelectedCol);
        } else {
            SpecimenLines(Index).Delete(column);
            SpecimenLines(Index).CutTexts().Delete(grid, SelectedCol);
            ShiftPictures(Index, SelectedCol, false);
        }
        forms::SetInputTyped(*this, true);
        txtTestNum(Index).SetText(QString::number(grid.MaxCols()));
        if (mTestNumClicked)
            SetGrid(Index, grid.MaxCols());
        for (int slot = 0; slot < 2; ++slot)
            txtImageName(slot).SetText(QString());
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("시편을 삭제할 수 없습니다."), failure);
}

bool frmTriaxialSand::PictureOnPage(const QString& name)
{
    if (mCUGraphImage.contains(name) || mUUGraphImage.contains(name))
        return true;
    for (int Index = 1; Index <= 2; ++Index) {
        const int rows = static_cast<int>(RowsOf(Index));
        for (const auto& [line, texts] : SpecimenLines(Index).CutTexts().Lines())
            if (texts.mid(rows, 2).contains(name))
                return true;
    }
    return false;
}

void frmTriaxialSand::cmdPicture_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmdPicture_Click")), [&] {
        // Only a clicked specimen column records a picture.
        if (mSelIndex < 1 || SelectedCol < 1 || SelectedRow < 0 || SelectedCol > fpSpread(static_cast<int>(mSelIndex)).MaxCols())
            return Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
        const int grid = static_cast<int>(mSelIndex);
        const QString name = MakeImageName(4, kProjectCode + GetCellText(fpSpread(grid), SelectedCol, 0), QStringLiteral("0"),
                                           QString::number(Index + 1), QStringLiteral(".jpg"));
        const QString picked = PickPicture(*this, CommonDialog, PictureFolder, name, StoredCopyPicked::Taken);
        if (picked.isEmpty())
            return;  // cancelled
        mPicIndex = Index;
        FitPictureArrays(grid);
        const int e = static_cast<int>(2 * (SelectedCol - 1)) + mPicIndex + 1;
        GraphImages(grid)[e] = name;
        GraphLocals(grid)[e] = picked;
        txtImageName(Index).SetText(picked);
        Picture_Load(Index, name);
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림 파일을 넣을 수 없습니다."), failure);
}

void frmTriaxialSand::cmbPic_Delete_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmbPic_Delete_Click")), [&] {
        if (mSelIndex < 1 || SelectedCol < 1 || SelectedRow < 0 || SelectedCol > fpSpread(static_cast<int>(mSelIndex)).MaxCols())
            return Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
        const int grid = static_cast<int>(mSelIndex);
        FitPictureArrays(grid);
        const int e = static_cast<int>(2 * (SelectedCol - 1)) + Index + 1;
        const QString old = GraphImages(grid)[e];
        GraphImages(grid)[e] = QStringLiteral("0");
        GraphLocals(grid)[e] = QStringLiteral("0");
        Picture_Load(Index, QString());
        forms::SetInputTyped(*this, true);  // the picture goes from its row with the save
        // The file is shared by the specimens of the test type: it goes with the last that names it.
        if (IsPlainPictureName(old) && old != QStringLiteral("0") && !PictureOnPage(old)) {
            ForgetPickedPicture(PictureFolder, old);
            Edits().RemovePictureAtSave(PictureFolder, old);
        }
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림을 삭제할 수 없습니다."), failure);
}
