// The frame of the laboratory test pages.
#include "app/labtests/LabTestForm.h"

#include "app/foundation/ButtonPictures.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridInputChecks.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbRuntime.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// What a value cell's trimmed text binds: null for a blank cell (no value was given: a zero is a
// measurement, and only a zero typed stores one), its number otherwise; nothing when it is no number.
std::optional<db::Value> BoundNumber(const QString& text)
{
    // Tested before the parse, so a blank cell becomes a null value and stays distinct from
    // nullopt, which means refused text. "" gives null, "0" gives 0, and text that CellNumber
    // cannot read gives nullopt.
    if (text.isEmpty())
        return db::Value();
    const std::optional<double> number = CellNumber(text);
    if (!number)
        return std::nullopt;
    return db::Value(*number);
}

}  // namespace

// frame_ is a copy, so a page may pass a temporary, as RockTestForm does with FrameOf(page). Its
// name, caption and logTag are copied as bare pointers, though, and the strings behind them must
// outlive the form. The picture boxes are not loaded here: their labels and delete buttons belong
// to the derived page, whose constructor calls LoadPictureBoxes once those members exist.
LabTestForm::LabTestForm(const LabPageFrame& frame)
    : Form(QString::fromLatin1(frame.name)), fpSpread(Client()), frame_(frame)
{
    // Twips by which everything below the header moves down and by which the form and header frame
    // grow. A rock page has 480 + 720 = 1200, which puts the grid's top at 960 + 1200 = 2160.
    const int extra = frame.headerExtra + kNameRoom;
    SetCaption(QString::fromUtf8(frame.caption));
    resize(forms::ToPixels(12600), forms::ToPixels(8160 + extra));
    Frame1.Move(120, 60, 12360, 780 + extra);
    txtPName.Move(1620, 300, 10260, 630);
    txtPName.SetScrollBars(forms::vbSBNone);
    txtPName.SetLocked(true);
    txtHoleNum.Move(1620, kHoleRowTop, 4200, 315);
    txtHoleNum.SetLocked(true);
    fpSpread.setObjectName(QStringLiteral("fpSpread"));
    fpSpread.setGeometry(forms::ToPixels(120), forms::ToPixels(960 + extra), forms::ToPixels(6960), forms::ToPixels(6480));
    Frame2.SetCaption(QStringLiteral("그래프"));
    Frame2.Move(7200, 900 + extra, 5280, 6540);
    cmdPrev.SetCaption(QStringLiteral("이전"));
    cmdPrev.Move(9960, 7560 + extra, 1200, 420);
    cmdNext.SetCaption(QStringLiteral("다음"));
    cmdNext.Move(11280, 7560 + extra, 1200, 420);

    // The handlers call through `this` when the event comes, so a page's overrides are reached.
    // fpSpread_Click is pure virtual here and must not be raised before the derived page is
    // constructed.
    fpSpread.Click = [this](long Col, long Row) { fpSpread_Click(Col, Row); };
    fpSpread.KeyDown = [this](int& KeyCode, int Shift) { fpSpread_KeyDown(KeyCode, Shift); };
    cmdPicture.On(&forms::CommandButton::Click, [this](int Index) { cmdPicture_Click(Index); });
    txtImageName.On(&forms::TextBox::Change, [this](int Index) { txtImageName_Change(Index); });
    txtImageName.On(&forms::TextBox::GotFocus, [this](int Index) { txtImageName_GotFocus(Index); });
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdPrev.Click = [this] { cmdPrev_Click(); };
}

void LabTestForm::LoadPictureBoxes(forms::ControlArray<forms::Label>& nameLabels,
                               forms::ControlArray<forms::CommandButton>& deleteButtons, bool pickIcon)
{
    // The heights are sized for one or two boxes. With two on a rock page, the second image ends
    // at 5580 + 420 + 2580 = 8580, just inside the graph frame, whose bottom is 2100 + 6540 =
    // 8640; a third box would start below it.
    const int pictureHeight = frame_.pictures == 1 ? 5640 : 2700;
    for (int i = 0; i < frame_.pictures; ++i) {
        // Each box takes its picture height plus 480 for the name row and gap. On a rock page box
        // 0 starts at 2400; with two boxes, box 1 starts at 2400 + 3180 = 5580.
        const int top = 1200 + frame_.headerExtra + kNameRoom + i * (pictureHeight + 480);
        nameLabels.Load(i, *this).SetCaption(QStringLiteral("그래프 명 :"));
        nameLabels(i).Move(7320, top + 30, 1020, 255);
        txtImageName.Load(i, *this).Move(8340, top, 2880, 315);
        forms::CommandButton& pick = cmdPicture.Load(i, *this);
        if (pickIcon)
            SetButtonPicture(pick, ButtonPicture::PictureOpen, QStringLiteral("그림 넣기"));
        else
            pick.SetCaption(QStringLiteral("..."));
        pick.Move(11280, top, 420, 315);
        deleteButtons.Load(i, *this).SetCaption(QStringLiteral("삭제"));
        deleteButtons(i).Move(11760, top, 600, 315);
        Image1.Load(i, *this).SetStretch(true);
        Image1(i).Move(7320, top + 420, 5040, pictureHeight - 120);
        Label_Img.Load(i, *this).Move(7560, top + 420 + pictureHeight / 2 - 240, 4560, 255);
    }
}

void LabTestForm::LayOutGrid(long n, long rows, double labelWidth, double columnWidth)
{
    fpSpread.SetFontName(QStringLiteral("Arial"));
    SetSpreadSize(fpSpread, n, rows);
    fpSpread.SetRowHeaderCols(3);
    ShowSpreadCol(fpSpread, 0, false);
    fpSpread.SetColWidth(kGroupLabelColumn, 10);
    fpSpread.SetColWidth(kRowLabelColumn, labelWidth);
    for (long c = 1; c <= n; ++c)
        fpSpread.SetColWidth(c, columnWidth);
    // With no test columns there is no block from 1 to n to centre; the label columns are laid out
    // all the same.
    if (n > 0) {
        fpSpread.SetBlockMode(true);
        fpSpread.SetCol(1);
        fpSpread.SetCol2(n);
        fpSpread.SetRow(0);
        fpSpread.SetRow2(rows);
        fpSpread.SetTypeHAlign(grid::TypeHAlignCenter);
        fpSpread.SetBlockMode(false);
    }
}

void LabTestForm::WriteRowLabels()
{
    for (const RowLabel& label : Labels()) {
        SetCellText(fpSpread, kRowLabelColumn, label.row, QString::fromUtf8(label.label));
        // A group is named only on the entry of its top row; the other rows of the group carry a
        // null group and get just their own label.
        if (!label.group)
            continue;
        SetCellText(fpSpread, kGroupLabelColumn, label.row, QString::fromUtf8(label.group));
        // A group at row 4 with span 3 is joined over rows 4 to 6. A span of 1 is already a single
        // cell.
        if (label.span > 1)
            fpSpread.AddCellSpan(kGroupLabelColumn, label.row, 1, label.span);
    }
}

QString LabTestForm::StoredText(const db::Recordset& rs, const QString& column) const
{
    const QString text = TextOf(rs, column);
    return frame_.trimsStoredText ? vb::Trim(text) : text;
}

QString LabTestForm::LogTag(const QString& procedure) const { return LabLogTag(frame_.logTag, procedure); }

void LabTestForm::Form_Load() { CenterForm(*this, 0, 0); }

// RockTestForm wraps this call in its movingCell_ guard, so that arriving on the page does not
// count as the user picking column 1.
void LabTestForm::FocusFirstCell()
{
    fpSpread.SetFocus();
    SetActiveCell(fpSpread, 1, frame_.firstRow);
}

void LabTestForm::LoadColumn(long c, const db::Recordset& rs)
{
    for (const RowField& f : Fields())
        SetCellText(fpSpread, c, f.row, StoredText(rs, f.column));
}

bool LabTestForm::CheckNumbers(long skip)
{
    for (long c = 1; c <= fpSpread.MaxCols(); ++c) {
        // Columns start at 1, so the default skip of 0 leaves none out.
        if (c == skip)
            continue;
        for (long r = frame_.numberedColumns ? 0 : 1; r <= fpSpread.MaxRows(); ++r) {
            if (r > 0 && FreeTextRow(r))
                continue;
            const QString text = vb::Trim(GetCellText(fpSpread, c, r));
            // The blank allowance covers value rows only; a header in row 0 has to pass CellNumber
            // itself. The test is whether a number came back, not its value, so a typed 0 passes.
            if ((r > 0 && text.isEmpty()) || CellNumber(text))
                continue;
            SetActiveCell(fpSpread, c, r);
            Inform(QStringLiteral("숫자를 입력하세요"));
            return false;
        }
    }
    return true;
}

// FreeTextRow is not consulted here: a page with text among its Fields() rows has to override
// this, or that text is refused as no number.
LabTestForm::Values LabTestForm::ColumnValues(long c)
{
    Values values;
    for (const RowField& f : Fields()) {
        const QString text = vb::Trim(GetCellText(fpSpread, c, f.row));
        const std::optional<db::Value> value = BoundNumber(text);
        // The rock save calls this inside its transaction, so the exception leaves before Commit
        // and its description reaches the user through TellFailure.
        if (!value)
            throw std::invalid_argument(QStringLiteral("%1 시료의 %2행 값이 숫자가 아닙니다: '%3'")
                                            .arg(GetCellText(fpSpread, c, 0))
                                            .arg(f.row)
                                            .arg(text)
                                            .toStdString());
        values.emplace_back(QString::fromLatin1(f.column), *value);
    }
    return values;
}

db::Value LabTestForm::StoredNumber(grid::SpreadGrid& grid, long c, long r, const QString& where)
{
    const QString text = vb::Trim(GetCellText(grid, c, r));
    const std::optional<db::Value> value = BoundNumber(text);
    if (!value)
        throw std::invalid_argument(
            QStringLiteral("%1 %2열 %3행 값이 숫자가 아닙니다: '%4'").arg(where).arg(c).arg(r).arg(text).toStdString());
    return *value;
}

// An empty list counts as nothing given, while a number counts as given even when it is 0: {null,
// " "} is true, {null, 0} is false.
bool LabTestForm::NothingGiven(const Values& values)
{
    return std::all_of(values.begin(), values.end(), [](const ColumnValue& v) {
        return v.second.IsNull() || (v.second.IsText() && vb::Trim(v.second.ToString()).isEmpty());
    });
}

bool LabTestForm::RemoveRowWithoutPicture(db::Connection& conn, const QString& table, const QString& where,
                                          const std::vector<db::Value>& keys, const QStringList& imageColumns)
{
    // The parentheses keep an "or" inside `where` from slipping past the picture conditions added
    // behind it.
    QString sql = QStringLiteral("delete from ") + table + QStringLiteral(" where (") + where + QLatin1Char(')');
    // Null, '' and '0' are all stored forms of "no picture"; any other text in one of these
    // columns keeps the row.
    for (const QString& image : imageColumns)
        sql += QStringLiteral(" and coalesce(") + image + QStringLiteral(", '') in ('', '0')");
    conn.Execute(sql, keys);
    // The answer comes from counting again rather than from the delete, so it is also true when
    // there was no such row to begin with.
    return CountRows(conn, table + QStringLiteral(" where ") + where, keys) == 0;
}

void LabTestForm::InsertRow(db::Connection& conn, const QString& table, const Values& values)
{
    QStringList names;
    std::vector<db::Value> params;
    for (const auto& [name, value] : values) {
        names << name;
        params.push_back(value);
    }
    // One mark is written per name, in the order of `params`: columns a and b give "(a,b)
    // values(?,?)". Table and column names go into the statement as text; only the values are
    // bound.
    conn.Execute(QStringLiteral("insert into ") + table + QLatin1Char('(') + names.join(u',') + QStringLiteral(") values(") +
                     QStringList(static_cast<int>(names.size()), QStringLiteral("?")).join(u',') + QLatin1Char(')'),
                 params);
}

void LabTestForm::UpdateRows(db::Connection& conn, const QString& table, const Values& values, const QString& where,
                             const std::vector<db::Value>& keys)
{
    QStringList names;
    std::vector<db::Value> params;
    for (const auto& [name, value] : values) {
        names << name;
        params.push_back(value);
    }
    // Marks are bound by position and those of `where` come last, so the keys must follow the
    // values: "set a = ?, b = ? where c = ?" takes a, b, then the key.
    params.insert(params.end(), keys.begin(), keys.end());
    // The join puts " = ?, " between names and the tail closes the last one, so `values` needs at
    // least one column.
    conn.Execute(QStringLiteral("update ") + table + QStringLiteral(" set ") + names.join(QStringLiteral(" = ?, ")) +
                     QStringLiteral(" = ? where ") + where,
                 params);
}

void LabTestForm::ClearActiveCell(grid::SpreadGrid& grid, int& KeyCode)
{
    if (KeyCode != vb::keys::vbKeyDelete)
        return;
    // KeyCode is a reference: zero tells the grid that the key has been dealt with.
    KeyCode = 0;
    // Row and Col are the grid's working cell, which other code leaves elsewhere (LayOutGrid
    // leaves it on the header row), so they are set to the active cell before the clear.
    grid.SetRow(grid.ActiveRow());
    grid.SetCol(grid.ActiveCol());
    grid.SetAction(grid::ActionClearText);
}

void LabTestForm::fpSpread_KeyDown(int& KeyCode, int)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("fpSpread_KeyDown")), [&] { ClearActiveCell(fpSpread, KeyCode); });
}

// --- pictures ---------------------------------------------------------------------------------------

void LabTestForm::ShowLinePictureIn(int Index, const PageEdits::Picture* picture)
{
    const bool none = !picture || picture->name.isEmpty();
    // The name box is filled before the picture is shown, because showing it may empty the box
    // again under pictureNameEmptying; the other order would put the path back.
    txtImageName(Index).SetText(none ? QString() : picture->local);
    ShowLinePictureOnly(Index, picture);
}

void LabTestForm::ShowLinePictureOnly(int Index, const PageEdits::Picture* picture)
{
    const bool none = !picture || picture->name.isEmpty();
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("Picture_Load")), [&] {
        ShowLinePicture(Image1(Index), Label_Img(Index), txtImageName(Index), none ? nullptr : picture,
                        frame_.pictureNameEmptying);
    });
}

void LabTestForm::txtImageName_Change(int Index)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtImageName_Change")), [&] {
        // "0" is the stored mark for no path; a rock row with a null GRAPH_LOCAL is loaded with
        // it. Should SetText raise Change again, the text is then empty and the handler stops
        // there.
        if (txtImageName(Index).Text() == QStringLiteral("0"))
            txtImageName(Index).SetText(QString());
    });
}

void LabTestForm::txtImageName_GotFocus(int Index)
{
    forms::TextBox& box = txtImageName(Index);
    box.SetSelStart(0);
    // With the whole text selected, typing replaces the name instead of adding to it.
    box.SetSelLength(static_cast<int>(box.Text().size()));
}

// --- moving along the page order --------------------------------------------------------------------

void LabTestForm::cmdNext_Click()
{
    GoToNextLabPage(*this, *this, frame_.pageNumber, LogTag(QStringLiteral("cmdNext_Click")));
}

void LabTestForm::cmdPrev_Click()
{
    // Previous starts from its own number, not from pageNumber; the rock pages set it to
    // pageNumber - 1.
    GoToPreviousLabPage(*this, *this, frame_.previousNumber, LogTag(QStringLiteral("cmdPrev_Click")));
}
