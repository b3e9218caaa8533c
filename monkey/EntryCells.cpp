// What the spreadsheet entries read of a grid as a user sees it, and how their checks name what they found.
#include "monkey/EntryCells.h"

#include "monkey/ActionLog.h"
#include "monkey/Coverage.h"
#include "monkey/UserReach.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <cstdio>

namespace monkey {

// Taken before and after a typing, two of these snapshots are compared by key, so a cell missing
// from the earlier one reads as an empty string there. Keys are (row, column), while GetText takes
// the column first.
QMap<QPair<long, long>, QString> CellTexts(const grid::SpreadGrid* g)
{
    QMap<QPair<long, long>, QString> texts;
    for (long r = 1; r <= g->MaxRows(); ++r)
        for (long c = 1; c <= g->MaxCols(); ++c)
            texts[{r, c}] = g->GetText(c, r);
    return texts;
}

QPair<long, long> ShownActive(const grid::SpreadGrid* g)
{
    const QModelIndex current = g->currentIndex();
    // Data rows and columns count from 1 here, so (0, 0) matches no data cell and callers can test
    // for first > 0.
    if (!current.isValid() || g->IsHeaderCell(current.row(), current.column()))
        return {0, 0};
    return {g->LogicalRow(current.row()), g->LogicalCol(current.column())};
}

bool KeysIn(const QWidget* g)
{
    const QWidget* focus = QApplication::focusWidget();
    // The focus is null while no window of the application is active; that counts as keys not in
    // the grid.
    return g && focus && (focus == g || g->isAncestorOf(focus));
}

bool IsListCell(const grid::SpreadGrid* g, long col, long row)
{
    const int pr = g->PhysicalRow(row), pc = g->PhysicalCol(col);
    // A cell whose effective format sets no type counts as an edit cell, not a list.
    return pr >= 0 && pc >= 0 && g->EffectiveFormat(pr, pc).type.value_or(grid::CellTypeEdit) == grid::CellTypeComboBox;
}

QString CellName(const grid::SpreadGrid* g, long row, long col)
{
    const QString header = ColumnHeader(g, g->PhysicalCol(col)).simplified();
    return QStringLiteral("row %1, column %2%3").arg(row).arg(col).arg(header.isEmpty() ? QString() : " (" + header + ")");
}

QString PageName(const QWidget* page) { return Coverage::WindowName(page) + " (" + page->windowTitle() + ")"; }

void EntryCheckFailed(const QString& message)
{
    // Empty parts must be skipped: every message contains the empty string, so "a,,b" or an unset
    // variable would otherwise keep any check from failing the run.
    for (const QString& text : qEnvironmentVariable("MONKEY_REPORT_ONLY").split(',', Qt::SkipEmptyParts))
        if (message.contains(text)) {
            std::fprintf(stderr, "monkey: reported, not failed (MONKEY_REPORT_ONLY): %s\n", qPrintable(message.left(600)));
            LogAction(("check: reported, not failed: " + message.left(300)).toStdString());
            return;
        }
    Fail(message.toStdString());
}

}  // namespace monkey
