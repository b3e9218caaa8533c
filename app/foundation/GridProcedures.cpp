#include "app/foundation/GridProcedures.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/grid/GridEventObserver.h"
#include "platform/forms/WindowKeyboard.h"
#include "platform/vb/VbDispatch.h"
#include "platform/vb/VbRuntime.h"

#include <QApplication>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

using grid::SpreadGrid;

void ClearSpreadText(SpreadGrid& grid)
{
    grid.SetCol(-1);
    grid.SetRow(-1);
    grid.SetAction(grid::ActionClearText);
}

void SetSpreadSize(SpreadGrid& grid, long columns, long rows)
{
    grid.SetMaxCols(columns);
    grid.SetMaxRows(rows);
}

QString ReadOnlyCellMessage(const QString& cellName)
{
    return QStringLiteral("[%1] 칸에는 값을 입력할 수 없고, 이 줄에는 값을 입력할 칸이 없습니다.").arg(cellName);
}

namespace {

// A character typed on a cell that takes no typing, in a row where no cell takes any, is not lost without a
// word: the user hears that it went nowhere.
const bool readOnlyKeysTold = [] {
    grid::SetReadOnlyKeyObserver([](SpreadGrid&, long, long, const QString& cellName, const QString&) {
        Inform(ReadOnlyCellMessage(cellName));
    });
    return true;
}();

// A line the user inserts (삽입: the keyboard on the button that inserts it, or on the grid) is where the
// user types next: once the command is over (the page has laid the grid out for its new count), the
// line's first cell that takes input is the active cell and holds the keyboard. A line inserted while
// another field has the keyboard (a count being typed into its box, a box ticked) leaves the keyboard
// and the active cell where they are; so does one inserted outside any command.
void ActivateInsertedLine(SpreadGrid& grid, Qt::Orientation o, long line)
{
    if (vb::DispatchDepth() == 0)
        return;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && !HasKeyboard(grid) && forms::IsKeyboardField(*focus))
        return;
    // The line's header cell stands for the line, wherever what the command does next moves it.
    const int pr = o == Qt::Vertical ? grid.PhysicalRow(line) : 0;
    const int pc = o == Qt::Horizontal ? grid.PhysicalCol(line) : 0;
    if (pr < 0 || pc < 0)
        return;
    const QPersistentModelIndex at(grid.model()->index(pr, pc));
    vb::AfterHandlers([grid = QPointer<SpreadGrid>(&grid), at, o] {
        if (!grid || !at.isValid())
            return;
        const long row = o == Qt::Vertical ? grid->LogicalRow(at.row()) : grid->FirstInputRow(grid->LogicalCol(at.column()));
        const long col = o == Qt::Horizontal ? grid->LogicalCol(at.column()) : grid->FirstInputCol(row);
        if (row < 1 || col < 1)
            return;
        SetActiveCell(*grid, col, row);
        grid->TakeKeyboard();
    });
}

}  // namespace

void InsertSpreadCol(SpreadGrid& grid, long& column)
{
    if (column < 1)
        column = 0;
    grid.SetMaxCols(grid.MaxCols() + 1);
    grid.SetCol(column + 1);
    grid.SetAction(grid::ActionInsertCol);
    FitCellWidths(grid);
    ActivateInsertedLine(grid, Qt::Horizontal, column + 1);
}

void DeleteSpreadCol(SpreadGrid& grid, long& column)
{
    if (column < 1)
        column = 0;
    grid.SetCol(column);
    grid.SetAction(grid::ActionDeleteCol);
    grid.SetMaxCols(grid.MaxCols() - 1);
}

void InsertSpreadRow(SpreadGrid& grid, long& row)
{
    if (row < 1)
        row = 0;
    grid.SetMaxRows(grid.MaxRows() + 1);
    grid.SetRow(row + 1);
    grid.SetAction(grid::ActionInsertRow);
    FitCellWidths(grid);
    ActivateInsertedLine(grid, Qt::Vertical, row + 1);
}

void DeleteSpreadRow(SpreadGrid& grid, long& row)
{
    if (row < 1)
        row = 0;
    grid.SetRow(row);
    grid.SetAction(grid::ActionDeleteRow);
    grid.SetMaxRows(grid.MaxRows() - 1);
}

bool HasKeyboard(const SpreadGrid& grid)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == &grid || grid.isAncestorOf(focus));
}

void SetActiveCell(SpreadGrid& grid, long column, long row)
{
    grid.SetRow(row);
    grid.SetCol(column);
    grid.SetAction(grid::ActionActiveCell);
}

void ShowSpreadCol(SpreadGrid& grid, short column, bool visible)
{
    grid.SetCol(column);
    grid.SetColHidden(!visible);
}

void ShowSpreadRow(SpreadGrid& grid, short row, bool visible)
{
    grid.SetRow(row);
    grid.SetRowHidden(!visible);
}

void SetCellText(SpreadGrid& grid, long column, long row, const QString& text)
{
    grid.SetCol(column);
    grid.SetRow(row);
    grid.SetText(text);
}

QString GetCellText(SpreadGrid& grid, long column, long row)
{
    grid.SetCol(column);
    grid.SetRow(row);
    return grid.Text();
}

void SetComboCell(SpreadGrid& grid, long column, long row, db::Recordset& records)
{
    grid.SetCol(column);
    grid.SetRow(row);
    grid.SetCellType(grid::CellTypeComboBox);
    // The list shows 7 entries at a time and is 150 pixels wide; the list cells take no typed text.
    grid.SetTypeComboBoxWidth(150);
    grid.SetTypeComboBoxMaxDrop(7);
    if (records.RecordCount() > 0) {
        records.MoveFirst();
        while (!records.EOF_()) {
            const db::Value& item = records.Fields(1);
            if (item.IsNull())
                throw vb::VbError(94, QStringLiteral("Invalid use of Null"));
            grid.SetTypeComboBoxString(item.ToString());
            records.MoveNext();
        }
    }
}

void AutoFitColWidths(SpreadGrid& grid, double factor)
{
    const long count = grid.MaxCols();
    for (long i = 1; i <= count; ++i)
        grid.SetColWidth(i, grid.MaxTextColWidth(i) * factor);
}

namespace {

// Room either side of a cell's text, a little more than the grid's own cell margin.
constexpr int kMarginPx = 6;

int WidestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

}  // namespace

void FitHeaderWidths(SpreadGrid& grid)
{
    const QFontMetrics fm = grid.fontMetrics();
    const double unit = grid.WidthUnit();
    const QAbstractItemModel& model = *grid.model();
    auto needed = [&](int pr, int pc) {
        const int widest = WidestLine(fm, grid.GetText(grid.LogicalCol(pc), grid.LogicalRow(pr)));
        return widest == 0 ? 0 : widest + 2 * kMarginPx;
    };
    auto widen = [&](int pc, int px) { grid.SetColWidth(grid.LogicalCol(pc), std::ceil(px / unit)); };
    // Single header cells first, then the joined ones over the columns they cover (the first one of
    // them takes what is missing).
    for (const bool joined : {false, true}) {
        for (int pc = 0; pc < model.columnCount(); ++pc) {
            if (grid.isColumnHidden(pc))
                continue;
            for (int pr = 0; pr < model.rowCount(); ++pr) {
                const int span = grid.columnSpan(pr, pc);
                if (grid.isRowHidden(pr) || !grid.IsHeaderCell(pr, pc) || (span > 1) != joined)
                    continue;
                int width = 0;
                for (int c = pc; c < pc + span && c < model.columnCount(); ++c)
                    if (!grid.isColumnHidden(c))
                        width += grid.columnWidth(c);
                if (const int px = needed(pr, pc); px > width)
                    widen(pc, grid.columnWidth(pc) + px - width);
            }
        }
    }
}

void FitHeaderWidths(QWidget& page)
{
    for (SpreadGrid* grid : page.findChildren<SpreadGrid*>())
        FitHeaderWidths(*grid);
}

void FitCellWidths(SpreadGrid& grid)
{
    const QAbstractItemModel& model = *grid.model();
    for (int pc = 0; pc < model.columnCount(); ++pc) {
        if (grid.isColumnHidden(pc))
            continue;
        int px = 0;
        bool listed = false;   // a column of list cells: its list is the same on every row
        for (int pr = 0; pr < model.rowCount(); ++pr) {
            if (grid.isRowHidden(pr) || grid.IsHeaderCell(pr, pc) || grid.columnSpan(pr, pc) != 1)
                continue;
            const grid::CellFormat format = grid.EffectiveFormat(pr, pc);
            const int type = format.type.value_or(grid::CellTypeEdit);
            if (type == grid::CellTypeButton)
                continue;   // its button text is fitted by the grid's own widths
            px = std::max(px, grid.CellTextWidth(grid.GetText(grid.LogicalCol(pc), grid.LogicalRow(pr)), type));
            if (type == grid::CellTypeComboBox && !listed && format.items)
                for (const QString& item : *format.items)
                    px = std::max(px, grid.CellTextWidth(item, type));
            listed = listed || type == grid::CellTypeComboBox;
        }
        if (px > grid.columnWidth(pc))
            grid.SetColWidth(grid.LogicalCol(pc), std::ceil(px / grid.WidthUnit()));
    }
}

void FitTextWidths(SpreadGrid& grid)
{
    FitHeaderWidths(grid);
    FitCellWidths(grid);
}

void FitTextWidths(QWidget& page)
{
    for (SpreadGrid* grid : page.findChildren<SpreadGrid*>())
        FitTextWidths(*grid);
}

void AutoFitRowHeights(SpreadGrid& grid, double factor)
{
    const long count = grid.MaxRows();
    for (long i = 1; i <= count; ++i)
        grid.SetRowHeight(i, grid.MaxTextRowHeight(i) * factor);
}

void InstallGridHandlerLog()
{
    SpreadGrid::SetHandlerErrorReporter([](const SpreadGrid& grid, const QString& event, const QString& description) {
        if (!gLogFormErrors)
            return;
        const QWidget* page = grid.window();
        const QString owner = page && page != &grid ? page->objectName() : QString();
        const QString name = grid.objectName().isEmpty() ? QStringLiteral("fpSpread") : grid.objectName();
        WriteErrLog(QStringLiteral(" [Err]") + owner + QStringLiteral("-> ") + name + u'_' + event + u' ' +
                        description,
                    kFormLogFile);
    });
}

namespace {
// Every program that links the grid procedures logs its grid handlers' errors from the start.
[[maybe_unused]] const bool gridHandlerLogInstalled = (InstallGridHandlerLog(), true);
}  // namespace
