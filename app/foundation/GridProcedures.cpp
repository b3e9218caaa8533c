#include "app/foundation/GridProcedures.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/modGlobal.h"
#include "platform/vb/VbRuntime.h"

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

void InsertSpreadCol(SpreadGrid& grid, long& column)
{
    if (column < 1)
        column = 0;
    grid.SetMaxCols(grid.MaxCols() + 1);
    grid.SetCol(column + 1);
    grid.SetAction(grid::ActionInsertCol);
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
}

void DeleteSpreadRow(SpreadGrid& grid, long& row)
{
    if (row < 1)
        row = 0;
    grid.SetRow(row);
    grid.SetAction(grid::ActionDeleteRow);
    grid.SetMaxRows(grid.MaxRows() - 1);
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
