// The triaxial compression page: layout, loading and the test-type boxes.
#include "app/labtests/soil/frmTriaxialSand.h"
#include "app/labtests/soil/TriaxialSandTables.h"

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

using namespace frmTriaxialSandTables;

namespace {

const DataPageRegistration<frmTriaxialSand> registration(QStringLiteral("frmTriaxialSand"));

const SoilPageParameters kPage{
    "frmTriaxialSand", "삼축압축시험", "TriaxialSand", "TriaxialSand", "SAND_TRIAXIAL",
    "GEO_TRIAXIAL_USUAL", "/SOIL_TRIAXIAL",
    /*pictures*/ 2, /*imageKind*/ 4, /*pageNumber*/ 5, /*previousNumber*/ 4,
    /*rows*/ 6, /*depthRow*/ 0, /*firstRow*/ 2, "시추공 명    :",
    // No picture, or one of another kind than ".jpg", empties the name box too.
    kEmptiedWhenMissing | EmptiesNameBox(StoredPicture::NoName) | EmptiesNameBox(StoredPicture::OtherKind)};

// A stored picture name or path as the page reads it: null is "0", anything else as stored.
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
    txtTestNum.ForEach(MarkCountBox);
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmInsert.On(&forms::CommandButton::Click, [this](int Index) { cmInsert_Click(Index); });
    cmDelete.On(&forms::CommandButton::Click, [this](int Index) { cmDelete_Click(Index); });
    cmdPicture.On(&forms::CommandButton::Click, [this](int Index) { cmdPicture_Click(Index); });
    cmbPic_Delete.On(&forms::CommandButton::Click, [this](int Index) { cmbPic_Delete_Click(Index); });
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

namespace {

// The pair array of the specimen columns of `lines` shown in a grid of `columns` columns: element 0 "",
// then for each column its two slots as `of` gives them, "0" for a slot without a picture.
QStringList PairArray(const PageEdits::Lines* lines, long columns, QString (*of)(const PageEdits::Lines&, long, int))
{
    QStringList names{QString()};
    for (long c = 1; c <= columns; ++c)
        for (int slot = 1; slot <= 2; ++slot) {
            const QString name = lines ? lines->PictureName(c, slot) : QString();
            names << (name.isEmpty() ? QStringLiteral("0") : of(*lines, c, slot));
        }
    return names;
}

}  // namespace

QStringList frmTriaxialSand::GraphImages(int Index) const
{
    return PairArray(Edits().FindLines(Index), fpSpread(Index).MaxCols(),
                     [](const PageEdits::Lines& l, long c, int slot) { return l.PictureName(c, slot); });
}

QStringList frmTriaxialSand::GraphLocals(int Index) const
{
    return PairArray(Edits().FindLines(Index), fpSpread(Index).MaxCols(),
                     [](const PageEdits::Lines& l, long c, int slot) { return l.PictureLocal(c, slot); });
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
        SetActiveCell(grid, 1, Index == 0 ? 2 : 1);
        OpenCellAfterCount(txtTestNum(Index), grid, false);
    });
    for (int i = 0; i < 3; ++i)
        AutoFitRowHeights(fpSpread(i), 1.0);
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
    mTestNumClicked = false;  // no count typed before the load waits to be applied to what it shows
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("SettingTriaxialSand")), [this] {
        EnableHole(LoadPageHole());
        PictureSubFolder = QStringLiteral("/SOIL_TRIAXIAL");
        txtPName.SetText(gProjectName);
        txtHoleNum.SetText(gHoleName);
        if (SampleListStale())
            InitTriaxialSand();
        // The summary shows exactly the stored test types: the boxes start unticked (their handler takes
        // the type columns away) and the ticks come from the rows loaded.
        for (int k = 0; k < 2; ++k) {
            if (CheckType(k).Value() == 1)
                CheckType(k).SetValue(0);
        }
        Edits().HeldRows(kUntickedTypes).clear();  // the columns of what was shown before the load
        SetSpreadSize(fpSpread(0), 0, 6);
        // The values of all three grids go; the labels and the generated codes stay.
        for (int i = 0; i < 3; ++i) {
            ClearSpreadText(fpSpread(i));
            WriteLabels(i);
        }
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
    ShowPicturesOnShow();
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
    QStringList stored(static_cast<int>(count), QString());
    // Each specimen's two graphs as stored (name, path beside it), read onto its line once the lines are.
    std::vector<std::array<QString, 4>> graphs;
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
        graphs.push_back({PictureField(rs, QStringLiteral("GRAPH_IMAGE1")), PictureField(rs, QStringLiteral("GRAPH_LOCAL1")),
                          PictureField(rs, QStringLiteral("GRAPH_IMAGE2")), PictureField(rs, QStringLiteral("GRAPH_LOCAL2"))});
    }
    PageEdits::Lines& lines = SpecimenLines(Index);
    lines.Load(stored);
    for (std::size_t i = 0; i < graphs.size(); ++i)
        for (int slot = 1; slot <= 2; ++slot)
            lines.LoadPicture(static_cast<long>(i) + 1, slot, PictureFolder(), graphs[i][2 * (slot - 1)], graphs[i][2 * slot - 1]);
}

void frmTriaxialSand::CheckType_Click(int Index)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("CheckType_Click")), [this, Index] {
        grid::SpreadGrid& summary = fpSpread(0);
        const QString type = Index == 0 ? QStringLiteral("CU") : QStringLiteral("UU");
        long column = Index == 0 ? 1 : summary.MaxCols();
        const QString t = column >= 1 ? GetCellText(summary, column, 1) : QString();
        const bool ticked = CheckType(Index).Value() == 1;
        std::map<QString, PageEdits::Rows>& held = Edits().HeldRows(kUntickedTypes);
        if (t != type && ticked) {
            long after = Index == 0 ? 0 : column;
            InsertSpreadCol(summary, after);
            const long added = Index == 0 ? 1 : summary.MaxCols();
            SetCellText(summary, added, 0, cmbSampleNum.Text() + type);
            SetCellText(summary, added, 1, type);
            // The type ticked again shows what its column held when it was unticked.
            if (const auto it = held.find(type); it != held.end()) {
                const QStringList texts = it->second.empty() ? QStringList() : it->second.front();
                for (long r = 2; r < texts.size(); ++r)
                    SetCellText(summary, added, r, texts[static_cast<int>(r)]);
                held.erase(it);
            }
        } else if (t == type && !ticked) {
            QStringList texts;
            for (long r = 0; r <= 6; ++r)
                texts << GetCellText(summary, column, r);
            held[type] = {texts};
            DeleteSpreadCol(summary, column);
        }
        SetGrid(0, summary.MaxCols());
    });
}
