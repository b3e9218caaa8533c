// Where the grid's keys go: the grid given the keyboard at its active cell, by the page or once a command
// that shows a window is over, and the active cell brought into view.
#include "platform/grid/SpreadGrid.h"
#include "platform/vb/VbDispatch.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <algorithm>

namespace grid {

void SpreadGrid::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
    AskForKeyboard();
}

// The page named the active cell (set it, opened it, gave the grid the focus). Should the command that
// does so show a box, a dialog or the page's window, the keyboard is at that cell once the command is
// over, not on the button that started it nor nowhere.
void SpreadGrid::AskForKeyboard()
{
    if (going_ || !isVisibleTo(window()))
        return;
    vb::RequestKeyboard(window(), [grid = QPointer<SpreadGrid>(this)] { return grid && grid->TakeKeyboard(); });
}

namespace {

// A grid on show that shows cells: one the keys typed into land in.
bool ShowsCells(const SpreadGrid& grid)
{
    return grid.isVisible() && grid.isEnabled() && grid.MaxRows() > 0 && grid.MaxCols() > 0;
}

// A window shown by a command that named no cell in it and gave no control the focus holds the keyboard
// in the first grid it shows that has cells, at its active cell, unless the keyboard is in a grid of it
// that shows cells already: a page opened again, whose load keeps the cell it had, takes the keys there.
// A grid without a row (the steps of a test that has none) shows no active cell: the keys typed there
// would go nowhere the user sees.
bool TakeKeyboardOfShownWindow(const void* shown)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::find_if(windows.begin(), windows.end(), [shown](const QWidget* w) { return w == shown; });
    if (found == windows.end() || !(*found)->isVisible())
        return false;
    QWidget* window = *found;
    for (const QWidget* holder = window->focusWidget(); holder; holder = holder->parentWidget())
        if (const auto* grid = qobject_cast<const SpreadGrid*>(holder)) {
            if (!ShowsCells(*grid))
                break;
            if (!window->isActiveWindow())
                window->activateWindow();
            return true;
        }
    for (SpreadGrid* grid : window->findChildren<SpreadGrid*>())
        if (ShowsCells(*grid))
            return grid->TakeKeyboard();
    return false;
}

const bool shownWindowKeyboardSet = [] {
    vb::SetShownWindowKeyboard(TakeKeyboardOfShownWindow);
    return true;
}();

}  // namespace

bool SpreadGrid::TakeKeyboard()
{
    if (going_ || !isVisible() || !isEnabled())
        return false;
    QWidget* window = this->window();
    const QWidget* holder = window->focusWidget();
    // An editor open at the cell (one the page opened) takes the keys in the cell's stead.
    QWidget* editor = editIndex_.isValid() ? indexWidget(editIndex_) : nullptr;
    if (editor && holder != editor)
        editor->setFocus(Qt::OtherFocusReason);
    else if (!editor && (!holder || (holder != this && !isAncestorOf(holder))))
        setFocus(Qt::OtherFocusReason);
    if (!window->isActiveWindow())
        window->activateWindow();
    ShowActiveCell();
    return true;
}

bool SpreadGrid::HoldsKeyboard() const
{
    if (going_ || !isVisible() || !isEnabled() || !window()->isActiveWindow())
        return false;
    // The list a list cell's editor drops is a window of its own, the editor's.
    for (const QWidget* holder = QApplication::focusWidget(); holder; holder = holder->parentWidget()) {
        if (holder == this)
            return true;
        if (holder->isWindow() && holder->windowType() != Qt::Popup)
            return false;
    }
    return false;
}

bool SpreadGrid::DrawsActiveCell() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && !IsHeaderCell(current.row(), current.column()) && !isRowHidden(current.row()) &&
           !isColumnHidden(current.column()) && HoldsKeyboard();
}

// The active cell is drawn as such only while the grid holds the keyboard: a change of the window's
// activation draws it again.
void SpreadGrid::changeEvent(QEvent* event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !going_)
        viewport()->update();
}

void SpreadGrid::ShowActiveCell()
{
    const int pr = PhysicalRow(ActiveRow()), pc = PhysicalCol(ActiveCol());
    if (pr < 0 || pc < 0)
        return;
    const QModelIndex index = model()->index(pr, pc);
    scrollTo(index);
    // A page taller than its window scrolls inside itself: the grid, and in it the cell, are brought into
    // view, so that the keys never go to a cell the user cannot see.
    const QRect cell = visualRect(index);
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        area->ensureWidgetVisible(this, 0, 0);
        if (!cell.isEmpty()) {
            const QPoint centre = viewport()->mapTo(area->widget(), cell.center());
            area->ensureVisible(centre.x(), centre.y(), cell.width() / 2 + 2, cell.height() / 2 + 2);
        }
    }
}

}  // namespace grid
