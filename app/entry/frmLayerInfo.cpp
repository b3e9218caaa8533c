// The layer page.
#include "app/entry/frmLayerInfo.h"

#include "app/entry/EntryPages.h"
#include "app/foundation/CodeLookups.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridInputChecks.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/ColorTable.h"
#include "app/pagekit/PageOrder.h"
#include "app/pagekit/ProjectTree.h"
#include "app/pagekit/frmUSCS.h"
#include "platform/vb/VbKeys.h"
#include "platform/vb/VbRuntime.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const DataPageRegistration<frmLayerInfo> registration(QStringLiteral("frmLayerInfo"));

QString Tag(const char* procedure)
{
    return QStringLiteral(" [Err]Layer-> ") + QString::fromLatin1(procedure) + QLatin1Char(' ');
}

// Layer codes carry the row number in two digits, so a borehole has at most 99 layers.
constexpr int kMaxLayers = 99;

// Tab and Shift+Tab pressed in a box, handed to `tab` (true when it took the key) before the box moves
// the focus on.
class BoxTabs : public QObject {
public:
    BoxTabs(QWidget& box, std::function<bool(bool forward)> tab) : tab_(std::move(tab)) { box.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        bool taken = false;
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            HandledErrLog(ErrLog::Form, Tag("txtDesc_KeyDown"),
                          [&] { taken = tab_(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)); });
        return taken;
    }

private:
    std::function<bool(bool)> tab_;
};

enum Column : long { kFrom = 1, kTo = 2, kName = 3, kUscs = 4, kColor = 5, kColorButton = 6, kDesc = 7 };
constexpr long kColumns = 7;

const char* const kLayerNames[] = {"경암층", "보통암층", "연암층", "풍화암층", "풍화토층",
                                   "잔적토층", "충적토층", "붕적토층", "퇴적토층", "매립토층"};
const char* const kUscsCodes[] = {"ET", "XR", "HR", "MR", "SR", "WR", "RS", "PT", "OL", "OH", "CL",
                                  "CH", "ML", "MH", "SC", "SM", "SP", "SW", "GC", "GM", "GP", "GW"};

QString LayerCode(const QString& holeCode, int row)
{
    return holeCode + QStringLiteral("L") + vb::Format(static_cast<double>(row), QStringLiteral("00"));
}

// To - From in single precision, as the grid's seven significant digits give it back.
double Thickness(double from, double to)
{
    const float thickness = static_cast<float>(to) - static_cast<float>(from);
    return QString::number(static_cast<double>(thickness), 'g', 7).toDouble();
}

// Two depths are the same when they are the same number: "25.0" typed is the 25 the header holds. A
// text that is no number matches only itself.
bool SameDepth(const QString& a, const QString& b)
{
    if (!vb::IsNumeric(a) || !vb::IsNumeric(b))
        return vb::Trim(a) == vb::Trim(b);
    const double x = vb::CDbl(a), y = vb::CDbl(b);
    return std::abs(x - y) <= 1e-9 * std::max({1.0, std::abs(x), std::abs(y)});
}

void ListColumn(grid::SpreadGrid& grid, long column, const char* const* items, std::size_t count)
{
    grid.SetCol(column);
    grid.SetRow(-1);
    grid.SetCellType(grid::CellTypeComboBox);
    for (std::size_t i = 0; i < count; ++i)
        grid.SetTypeComboBoxString(QString::fromUtf8(items[i]));
    grid.SetTypeComboBoxMaxDrop(7);
    grid.SetTypeComboBoxWidth(150);
    grid.SetTypeHAlign(grid::TypeHAlignCenter);
}

}  // namespace

frmLayerInfo::frmLayerInfo() : Form(QStringLiteral("frmLayerInfo")), fpSpread(Client())
{
    SetCaption(QStringLiteral("지층 정보"));
    resize(forms::ToPixels(11400), forms::ToPixels(8715));
    auto row = [](forms::Label& label, const char* caption, auto& box, int left, int top) {
        label.SetCaption(QString::fromUtf8(caption));
        label.Move(left, top + 45, 1320, 255);
        box.Move(left + 1380, top, 3900, 315);
        box.SetLocked(true);
    };
    row(lblPName, "프로젝트 명 :", txtPName, 120, 120);
    row(lblHoleNum, "시추공 명 :", txtHoleNum, 120, 855);
    row(lblHoleCode, "시추공 코드 :", txtHoleCode, 5760, 855);
    // The project's name, often a long one, has the whole row up to the hole code's right edge and
    // wraps on two lines.
    txtPName.Move(1500, 120, 9540, 630);
    txtPName.SetScrollBars(forms::vbSBNone);
    fpSpread.setObjectName(QStringLiteral("fpSpread"));
    fpSpread.setGeometry(forms::ToPixels(120), forms::ToPixels(1335), forms::ToPixels(11160), forms::ToPixels(4920));
    lblDesc.SetCaption(QStringLiteral("현장기술"));
    lblDesc.Move(120, 6375, 1320, 255);
    txtDesc.Move(1500, 6335, 9780, 900);
    cmd_USCS.SetCaption(QStringLiteral("USCS 분류표 보기"));
    cmd_USCS.Move(120, 7755, 2400, 420);
    cmdPrev.SetCaption(QStringLiteral("이전"));
    cmdPrev.Move(8760, 7755, 1200, 420);
    cmdNext.SetCaption(QStringLiteral("다음"));
    cmdNext.Move(10080, 7755, 1200, 420);

    fpSpread.Change = [this](long Col, long Row) { fpSpread_Change(Col, Row); };
    fpSpread.EditChange = [this](long Col, long Row) { fpSpread_EditChange(Col, Row); };
    fpSpread.Click = [this](long Col, long Row) { fpSpread_Click(Col, Row); };
    fpSpread.KeyDown = [this](int& KeyCode, int Shift) { fpSpread_KeyDown(KeyCode, Shift); };
    fpSpread.KeyPress = [this](QString& Text) { fpSpread_KeyPress(Text); };
    // A layer's description cell takes the keys into the box below the grid.
    fpSpread.TypedElsewhere = [this](long Col, long Row) { return Col == kDesc && Row >= 1 && Row <= nLayer_; };
    QObject::connect(&fpSpread, &QTableWidget::currentCellChanged, this, [this] { FollowActiveCell(); });
    fpSpread.ButtonClicked = [this](long Col, long Row, int) { fpSpread_ButtonClicked(Col, Row); };
    SelectAllOnFocus(txtDesc);
    descTabs_ = std::make_unique<BoxTabs>(txtDesc, [this](bool forward) { return TabFromDescription(forward); });
    txtDesc.SetLocked(true);
    txtDesc.Change = [this] { txtDesc_Change(); };
    txtDesc.LostFocus = [this] { txtDesc_LostFocus(); };
    cmd_USCS.Click = [this] { cmd_USCS_Click(); };
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdPrev.Click = [this] { cmdPrev_Click(); };
}

void frmLayerInfo::Form_Load()
{
    CenterForm(*this, 0, 0);
    HandledErrLog(ErrLog::Form, Tag("Form_Load"), [this] {
        fpSpread.SetMaxCols(kColumns);
        ListColumn(fpSpread, kName, kLayerNames, std::size(kLayerNames));
        ListColumn(fpSpread, kUscs, kUscsCodes, std::size(kUscsCodes));
        fpSpread.SetCol(kColorButton);
        fpSpread.SetRow(-1);
        fpSpread.SetCellType(grid::CellTypeButton);
        fpSpread.SetTypeButtonText(QStringLiteral("..."));
        for (long column : {kColor, kDesc}) {
            fpSpread.SetCol(column);
            fpSpread.SetRow(-1);
            fpSpread.SetCellType(grid::CellTypeStaticText);
        }
    });
}

void frmLayerInfo::SetGrid()
{
    HandledErrLog(ErrLog::Form, Tag("SetGrid"), [this] {
        const db::Recordset rs = ProjectConnection().Execute(
            QStringLiteral("select HOLE_TOTAL_DEPTH, HOLE_LAYER_NUM from geo_HEADER where hole_code = ?"), PageHole());
        if (rs.RecordCount() < 1) {
            // No header: no layer count, so no rows to enter or save.
            nLayer_ = 0;
            totalDepth_.clear();
            SetSpreadSize(fpSpread, kColumns, 0);
            throw std::runtime_error("the borehole has no header row");
        }
        nLayer_ = static_cast<int>(std::clamp<double>(rs.Fields(QStringLiteral("HOLE_LAYER_NUM")).ToDouble(), 0, kMaxLayers));
        totalDepth_ = TextOf(rs, "HOLE_TOTAL_DEPTH");
        SetSpreadSize(fpSpread, kColumns, nLayer_);

        const char* const headers[] = {"번호", "심도 FROM(m)", "심도 TO(m)", "지층명", "USCS코드", "지층색", "", "현장기술"};
        for (long column = 0; column <= kColumns; ++column)
            SetCellText(fpSpread, column, 0, QString::fromUtf8(headers[column]));
        fpSpread.AddCellSpan(kColor, 0, 2, 1);
        for (long column = kFrom; column <= kColorButton; ++column) {
            for (long row : {-1L, 0L}) {
                fpSpread.SetCol(column);
                fpSpread.SetRow(row);
                fpSpread.SetTypeHAlign(grid::TypeHAlignCenter);
            }
        }
        FitColumns();
        ShowCell(1, 1);
    });
}

void frmLayerInfo::FitColumns()
{
    AutoFitColWidths(fpSpread, 1.2);
    // The button column has no text of its own: wide enough for its "..." buttons.
    fpSpread.SetColWidth(kColorButton, std::max(fpSpread.ColWidth(kColorButton), 4.0));
    // The colour column, empty in a new grid, is wide enough for the longest colour the colour
    // composer makes (an adjective, two colour words and "색").
    const int colourPx = fpSpread.fontMetrics().horizontalAdvance(QStringLiteral("암갈황색")) + 12;
    fpSpread.SetColWidth(kColor, std::max(fpSpread.ColWidth(kColor), std::ceil(colourPx / fpSpread.WidthUnit())));
    FitCellWidths(fpSpread);
}

void frmLayerInfo::SettingLayerInfo()
{
    const QScopedValueRollback<bool> moving(movingCell_, true);
    HandledErrLog(ErrLog::Form, Tag("SettingLayerInfo"), [this] {
        const QString& hole = LoadPageHole();
        EnableHole(hole);
        txtPName.SetText(gProjectName);
        txtHoleCode.SetText(vb::Mid(hole, 6));
        txtHoleNum.SetText(gHoleName);
        ClearSpreadText(fpSpread);
        ShowDescription(0);
        changeHeader_ = false;
        nextTopBefore_ = {};
        db::Recordset rs = ProjectConnection().Execute(
            QStringLiteral("select * from geo_layer_info where substr(LAYER_CODE,1,10) = ? order by layer_code"),
            hole);
        SetGrid();
        const long count = rs.RecordCount();
        for (long r = 1; !rs.EOF_(); rs.MoveNext(), ++r) {
            SetCellText(fpSpread, kFrom, r, TextOf(rs, "LAYER_DEPTH_FROM"));
            SetCellText(fpSpread, kTo, r, TextOf(rs, "LAYER_DEPTH_TO"));
            SetCellText(fpSpread, kName, r, GetEngLayerName(TextOf(rs, "LAYER_ENG_NAME")));
            SetCellText(fpSpread, kUscs, r, TextOf(rs, "LAYER_SCIENCE_NAME"));
            SetCellText(fpSpread, kColor, r, TextOf(rs, "LAYER_SOIL_COLOR"));
            SetCellText(fpSpread, kDesc, r, TextOf(rs, "LAYER_DESC"));
            // The bottom of the last stored layer is the borehole's total depth.
            if (r == count)
                SetCellText(fpSpread, kTo, r, totalDepth_);
        }
        // The columns fit what the rows hold, not the empty grid.
        FitColumns();
        ShowCell(1, 1);
    });
    // Headers and values come with the data (sample numbers, test names, codes): widths fitted once it is shown.
    FitTextWidths(*this);
}

QStringList frmLayerInfo::LayersBeyondCount() const
{
    QStringList numbers;
    const QString code = PageHole();
    for (db::Recordset rs = ProjectConnection().Execute(
             QStringLiteral("select LAYER_CODE from GEO_LAYER_INFO where substr(LAYER_CODE,1,10) = ? order by LAYER_CODE"),
             code);
         !rs.EOF_(); rs.MoveNext()) {
        const QString layerCode = TextOf(rs, "LAYER_CODE");
        bool kept = false;
        for (int r = 1; r <= nLayer_ && !kept; ++r)
            kept = layerCode.compare(LayerCode(code, r), Qt::CaseInsensitive) == 0;
        if (!kept)
            numbers << QString::number(vb::Val(vb::Mid(layerCode, 12)));
    }
    return numbers;
}

bool frmLayerInfo::CheckLayerInfo()
{
    bool result = false;
    QString failure;
    const bool checked = HandledErrLog(ErrLog::Form, Tag("SaveLayerInfo"), [this, &result] {
        changeHeader_ = false;
        if (vb::Trim(txtHoleCode.Text()).isEmpty()) {
            Inform(QStringLiteral("시추공을 선택 하세요!"));
            txtHoleCode.SetFocus();
            return;
        }
        const db::Recordset header = ProjectConnection().Execute(
            QStringLiteral("select HOLE_TOTAL_DEPTH from GEO_Header where HOLE_CODE =?"), PageHole());
        const QString storedDepth = header.RecordCount() > 0 ? TextOf(header, "HOLE_TOTAL_DEPTH") : QString();
        auto cell = [this](long column, long row) { return GetCellText(fpSpread, column, row); };
        for (long r = 1; r <= nLayer_; ++r) {
            const QString number = QString::number(r);
            // The cell the message names is the active cell: the keyboard is there once it is read.
            auto refuse = [&](long column, const char* message) {
                SetActiveCell(fpSpread, column, r);
                Inform(number + QString::fromUtf8(message));
                return false;
            };
            if (vb::Trim(cell(kFrom, r)).isEmpty())
                return void(refuse(kFrom, " 번 심도(From)를 입력 하세요!"));
            if (vb::Trim(cell(kTo, r)).isEmpty())
                return void(refuse(kTo, " 번 심도(To)를 입력 하세요!"));
            if (r == nLayer_ && !SameDepth(storedDepth, cell(kTo, r))) {
                if (forms::MsgBox(QStringLiteral("시추공의 총심도와 지층의 최종심도가 일치하지 않습니다. 시추공 총심도를 "
                                                 "변경하시겠습니까?"),
                                  forms::vbYesNo, QStringLiteral("알림")) != forms::vbYes)
                    return;
                changeHeader_ = true;  // written by the save, with the layers
            }
            if (vb::Trim(cell(kName, r)).isEmpty())
                return void(refuse(kName, " 번 지층명을 입력 하세요!"));
            if (vb::Trim(cell(kUscs, r)).isEmpty())
                return void(refuse(kUscs, " 번 USCS코드를 입력 하세요!"));
            if (vb::Trim(cell(kColor, r)).isEmpty())
                return void(refuse(kColor, " 번 지층색을 입력 하세요!"));
            if (vb::Trim(cell(kDesc, r)).isEmpty())
                return void(refuse(kDesc, " 번 현장기술을 입력 하세요!"));
            if (vb::Trim(cell(kDesc, r)).contains(u'\'')) {
                SetActiveCell(fpSpread, kDesc, r);
                forms::MsgBox(QStringLiteral("지층 현장기술란에 사용할 수 없는 문자(')가 포함되어 있습니다. 수정하여 "
                                             "주십시오."));
                return;
            }
        }
        const QStringList beyond = LayersBeyondCount();
        if (!beyond.isEmpty() &&
            !Confirm(QStringLiteral("지층 수(%1)보다 많이 저장된 지층(%2 번)이 삭제됩니다.\r\n계속하시겠습니까?")
                         .arg(nLayer_)
                         .arg(beyond.join(QStringLiteral(", ")))))
            return;
        result = true;
    }, KeepDescription(&failure));
    // A check that could not read the borehole (a database locked by another program, for one) stops the
    // command as a refused check does, and says why.
    if (!checked)
        forms::MsgBox(QStringLiteral("지층 정보를 확인할 수 없습니다.\r\n") + failure, forms::vbCritical,
                      QStringLiteral("오류"));
    if (!result)
        changeHeader_ = false;
    return result;
}

bool frmLayerInfo::SaveLayerInfo()
{
    QString failure;
    const bool saved = HandledErrLog(ErrLog::Form, Tag("SaveLayerInfo"), [this] {
        const QString code = PageHole();
        // Every depth is a number before anything is written.
        struct Layer {
            double from, to;
            QString toText, name, uscs, color, desc;
        };
        std::vector<Layer> layers;
        for (long r = 1; r <= nLayer_; ++r) {
            const QString from = GetCellText(fpSpread, kFrom, r);
            const QString to = GetCellText(fpSpread, kTo, r);
            for (const QString* depth : {&from, &to})
                if (!vb::IsNumeric(*depth))
                    throw std::invalid_argument(
                        QStringLiteral("%1 번 심도의 값이 숫자가 아닙니다: '%2'").arg(r).arg(*depth).toStdString());
            layers.push_back({vb::CDbl(from), vb::CDbl(to), to, GetCellText(fpSpread, kName, r),
                              GetCellText(fpSpread, kUscs, r), GetCellText(fpSpread, kColor, r),
                              GetCellText(fpSpread, kDesc, r)});
        }

        db::Connection& conn = ProjectConnection();
        db::Transaction work(conn);
        // The borehole's layers are replaced whole: the table holds what the grid holds.
        conn.Execute(QStringLiteral("delete from GEO_LAYER_INFO where substr(LAYER_CODE,1,10) = ?"), code);
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const Layer& layer = layers[i];
            conn.Execute(QStringLiteral("insert into GEO_LAYER_INFO(HOLE_CODE,LAYER_DEPTH_FROM,LAYER_DEPTH_TO,"
                                        "LAYER_THICKNESS,LAYER_CODE,LAYER_ENG_NAME,LAYER_SCIENCE_NAME,LAYER_SOIL_COLOR,"
                                        "LAYER_DESC) values(?,?,?,?,?,?,?,?,?)"),
                         {code, layer.from, layer.to, Thickness(layer.from, layer.to),
                          LayerCode(code, static_cast<int>(i) + 1), QString::number(GetEngLayerId(layer.name)),
                          layer.uscs, layer.color, layer.desc});
        }
        const bool hasHeader =
            CountRows(conn, QStringLiteral("GEO_HEADER where HOLE_CODE =?"), {code}) > 0;
        if (!layers.empty() && hasHeader) {
            const Layer& last = layers.back();
            if (changeHeader_)
                conn.Execute(QStringLiteral("update geo_header set HOLE_TOTAL_DEPTH = ?, HOLE_LAYER_NUM = ? "
                                            "where HOLE_CODE = ?"),
                             {last.to, nLayer_, code});
            else if (!SameDepth(last.toText, totalDepth_))
                conn.Execute(QStringLiteral("update geo_header set HOLE_TOTAL_DEPTH = ? where HOLE_CODE = ?"),
                             {last.to, code});
        }
        work.Commit();
        changeHeader_ = false;
    }, KeepDescription(&failure));
    if (!saved)
        TellFailure(QStringLiteral("지층 정보를 저장할 수 없습니다."), failure);
    return saved;
}

void frmLayerInfo::fpSpread_Change(long Col, long Row)
{
    HandledErrLog(ErrLog::Form, Tag("fpSpread_Change"), [&] {
        if (Col != kFrom && Col != kTo)
            return;
        const QString bottom = GetCellText(fpSpread, kTo, Row);
        CompareDepthPoint(fpSpread, kFrom, kTo, Col, Row, false, false);
        // A bottom refused here was given back its text of before: so is the next layer's top, which
        // followed the typing.
        if (Col == kTo && GetCellText(fpSpread, kTo, Row) != bottom)
            GiveNextTopBack(Row);
    });
}

void frmLayerInfo::fpSpread_EditChange(long Col, long Row)
{
    HandledErrLog(ErrLog::Form, Tag("fpSpread_EditChange"), [&] {
        if (Col != kFrom && Col != kTo)
            return;
        if (Col == kTo)
            KeepNextTop(Row);
        const bool number = CheckCellNumeric(fpSpread, Col, Row);
        if (Col == kTo) {
            if (number)
                NextTopFollows(Row);
            else
                GiveNextTopBack(Row);
        }
    });
}

void frmLayerInfo::NextTopFollows(long row)
{
    // A layer's bottom is the next layer's top while it is typed (a refused text given back, the value
    // given back).
    if (row >= 1 && row < nLayer_ && GetCellText(fpSpread, kFrom, row + 1) != GetCellText(fpSpread, kTo, row))
        SetCellText(fpSpread, kFrom, row + 1, GetCellText(fpSpread, kTo, row));
}

void frmLayerInfo::KeepNextTop(long row)
{
    if (row < 1 || row >= nLayer_)
        return;
    QWidget* editor = fpSpread.indexWidget(fpSpread.model()->index(fpSpread.PhysicalRow(row), fpSpread.PhysicalCol(kTo)));
    if (!editor || (nextTopBefore_.row == row && nextTopBefore_.editor == editor))
        return;  // no edit of the cell going on, or the edit's top already kept
    nextTopBefore_ = {row, editor, GetCellText(fpSpread, kFrom, row + 1)};
}

void frmLayerInfo::GiveNextTopBack(long row)
{
    // (the edit's editor, closed as the cell was left, is still there while its Change runs)
    if (row < 1 || row >= nLayer_ || nextTopBefore_.row != row || !nextTopBefore_.editor) {
        NextTopFollows(row);
        return;
    }
    if (GetCellText(fpSpread, kFrom, row + 1) != nextTopBefore_.text)
        SetCellText(fpSpread, kFrom, row + 1, nextTopBefore_.text);
}

void frmLayerInfo::fpSpread_Click(long Col, long Row)
{
    if (Row < 1 || Row > nLayer_)
        return;  // a header: the box keeps the layer it shows
    ShowDescription(Row);
    if (Col == kDesc)
        txtDesc.SetFocus();
}

void frmLayerInfo::ShowDescription(long row)
{
    descRow_ = 0;  // nothing is written back while the box takes the layer's text
    txtDesc.SetText(row >= 1 ? GetCellText(fpSpread, kDesc, row) : QString());
    descRow_ = row;
    txtDesc.SetLocked(row < 1);
}

void frmLayerInfo::WriteDescription()
{
    if (descRow_ >= 1 && descRow_ <= nLayer_ && GetCellText(fpSpread, kDesc, descRow_) != txtDesc.Text())
        SetCellText(fpSpread, kDesc, descRow_, txtDesc.Text());
}

void frmLayerInfo::txtDesc_Change()
{
    HandledErrLog(ErrLog::Form, Tag("txtDesc_Change"), [this] { WriteDescription(); });
}

void frmLayerInfo::txtDesc_LostFocus()
{
    HandledErrLog(ErrLog::Form, Tag("txtDesc_LostFocus"), [this] { WriteDescription(); });
}

void frmLayerInfo::fpSpread_KeyDown(int& KeyCode, int Shift)
{
    // Space, F2 or Return on a layer's colour or on its "..." opens the colour composer as a click on the
    // "..." does (elsewhere F2 and Return keep what the grid does with them).
    const long col = fpSpread.ActiveCol(), row = fpSpread.ActiveRow();
    if ((KeyCode == vb::keys::vbKeySpace || KeyCode == vb::keys::vbKeyF2 || KeyCode == vb::keys::vbKeyReturn) && Shift == 0 &&
        (col == kColor || col == kColorButton) && row >= 1 && row <= nLayer_) {
        KeyCode = 0;
        OpenColourComposer(row);
        return;
    }
    // The same keys on a layer's description take it to the box below the grid, where it is typed.
    if ((KeyCode == vb::keys::vbKeySpace || KeyCode == vb::keys::vbKeyF2 || KeyCode == vb::keys::vbKeyReturn) && Shift == 0 &&
        col == kDesc && row >= 1 && row <= nLayer_) {
        const bool atEnd = KeyCode == vb::keys::vbKeyF2;
        KeyCode = 0;
        HandledErrLog(ErrLog::Form, Tag("fpSpread_KeyDown"), [&] { EnterDescription(row, QString(), atEnd); });
        return;
    }
    if (KeyCode != vb::keys::vbKeyDelete)
        return;
    SetCellText(fpSpread, fpSpread.ActiveCol(), fpSpread.ActiveRow(), QString());
    // A description emptied in the grid is empty in the box that shows it.
    if (fpSpread.ActiveCol() == kDesc && fpSpread.ActiveRow() == descRow_)
        ShowDescription(descRow_);
}

void frmLayerInfo::fpSpread_KeyPress(QString& Text)
{
    const long col = fpSpread.ActiveCol(), row = fpSpread.ActiveRow();
    if (col != kDesc || row < 1 || row > nLayer_)
        return;
    // The description cell shows the text; it is typed in the box (the key would be lost on the cell).
    const QString typed = std::exchange(Text, QString());
    HandledErrLog(ErrLog::Form, Tag("fpSpread_KeyPress"), [&] { EnterDescription(row, typed, false); });
}

void frmLayerInfo::EnterDescription(long row, const QString& typed, bool atEnd)
{
    if (row != descRow_)
        ShowDescription(row);
    txtDesc.SetFocus();
    const int length = static_cast<int>(txtDesc.Text().size());
    txtDesc.SetSelStart(atEnd ? length : 0);
    txtDesc.SetSelLength(atEnd ? 0 : length);
    if (typed.isEmpty())
        return;
    // As the user's own key in the box: it replaces the selected text and is the page's typed input.
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QCoreApplication::sendEvent(&txtDesc, &key);
}

bool frmLayerInfo::TabFromDescription(bool forward)
{
    if (descRow_ < 1 || descRow_ > nLayer_ || (forward && descRow_ >= nLayer_))
        return false;
    const long row = forward ? descRow_ + 1 : descRow_;
    WriteDescription();
    fpSpread.SetFocus();
    SetActiveCell(fpSpread, forward ? kFrom : kColorButton, row);
    return true;
}

void frmLayerInfo::fpSpread_ButtonClicked(long Col, long Row)
{
    if (Col != kColorButton || Row < 1)
        return;
    OpenColourComposer(Row);
}

void frmLayerInfo::OpenColourComposer(long row)
{
    // The colour cell of the row's own layer, whatever cell was clicked last.
    ColorTable& composer = forms::Instance<ColorTable>();
    composer.InitLayerColor(GetCellText(fpSpread, kColor, row), kColor, row);
    composer.Show(forms::vbModeless, *this);
}

void frmLayerInfo::cmd_USCS_Click()
{
    frmUSCS& chart = forms::Instance<frmUSCS>();
    chart.Show(forms::vbModeless, *this);
    chart.activateWindow();
    chart.setFocus();
}

void frmLayerInfo::cmdNext_Click()
{
    RunPageCommand(*this, Tag("cmdNext_Click"), kNextFailed, [this] {
        if (!CheckLayerInfo() || !SaveLayerInfo())
            return;
        if (HasSiteTests(PageHole()))
            OpenFieldTestPage(*this);
        else
            OpenPageWithGrid(*this, QStringLiteral("frmSampleInfo"));
        // The tree's mark is a view: a tree without the borehole's node is logged, the move is made.
        HandledErrLog(ErrLog::Form, Tag("cmdNext_Click"), [this] { ShowSavedPage(ProjectTreeView(), Name(), PageHole()); });
    });
}

void frmLayerInfo::cmdPrev_Click()
{
    RunPageCommand(*this, Tag("cmdPrev_Click"), kPreviousFailed, [this] {
        if (CheckLayerInfo()) {
            if (!SaveLayerInfo())
                return;  // told; the page stays
            // A tree without the borehole's node is logged; the way back stays open.
            HandledErrLog(ErrLog::Form, Tag("cmdPrev_Click"), [this] { ShowSavedPage(ProjectTreeView(), Name(), PageHole()); });
        } else if (!LeaveUnsaved()) {
            return;
        }
        BackToSelection();
    });
}

void frmLayerInfo::BackToSelection()
{
    Hide();
    MakeHoleCurrent(PageHole());
    ShowDataPage(QStringLiteral("frmSelectClass"), QStringLiteral("ChkStandard"));
}

void frmLayerInfo::FocusFirstCell()
{
    fpSpread.SetFocus();
    ShowCell(1, 1);
}

void frmLayerInfo::ShowCell(long col, long row)
{
    const QScopedValueRollback<bool> moving(movingCell_, true);
    SetActiveCell(fpSpread, col, row);
}

void frmLayerInfo::FollowActiveCell()
{
    if (movingCell_ || !HasKeyboard(fpSpread))
        return;
    const long row = fpSpread.ActiveRow();
    if (row >= 1 && row <= nLayer_ && row != descRow_)
        ShowDescription(row);
}
