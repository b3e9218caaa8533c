// Where the grid's keys go: the grid given the keyboard at its active cell, by the page or once a command
// that shows a window is over, and the active cell brought into view.
#include "platform/grid/SpreadGrid.h"
#include "platform/vb/VbDispatch.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMetaObject>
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

bool SpreadGrid::IsShownDataCell(const QModelIndex& index) const
{
    return index.isValid() && index.model() == model() && !IsHeaderCell(index.row(), index.column()) &&
           !isRowHidden(index.row()) && !isColumnHidden(index.column());
}

bool SpreadGrid::EnsureShownActiveCell()
{
    if (IsShownDataCell(currentIndex()))
        return true;
    // The cell that was active last, when it is shown; else the nearest cell of its row that takes input,
    // after it first; else the nearest row of its column that takes input, below it first; else the first
    // cell that takes input; else the first shown data cell.
    QModelIndex cell;
    const int ar = PhysicalRow(activeRow_), ac = PhysicalCol(activeCol_);
    if (ar >= 0 && ac >= 0)
        cell = model()->index(ar, ac);
    const auto takes = [this](int pr, int pc) { return IsShownDataCell(model()->index(pr, pc)) && TakesInput(pr, pc); };
    if (ar >= headerRows_ && ac >= headerCols_ && !IsShownDataCell(cell)) {
        for (int pc = ac + 1; !IsShownDataCell(cell) && pc < columnCount(); ++pc)
            if (takes(ar, pc))
                cell = model()->index(ar, pc);
        for (int pc = ac - 1; !IsShownDataCell(cell) && pc >= headerCols_; --pc)
            if (takes(ar, pc))
                cell = model()->index(ar, pc);
        for (int pr = ar + 1; !IsShownDataCell(cell) && pr < rowCount(); ++pr)
            if (takes(pr, ac))
                cell = model()->index(pr, ac);
        for (int pr = ar - 1; !IsShownDataCell(cell) && pr >= headerRows_; --pr)
            if (takes(pr, ac))
                cell = model()->index(pr, ac);
    }
    for (int pr = headerRows_; !IsShownDataCell(cell) && pr < rowCount(); ++pr)
        if (const int pc = FirstInputAcross(pr, Qt::Vertical); pc >= 0)
            cell = model()->index(pr, pc);
    for (int pr = headerRows_; !IsShownDataCell(cell) && pr < rowCount(); ++pr)
        for (int pc = headerCols_; !IsShownDataCell(cell) && pc < columnCount(); ++pc)
            cell = model()->index(pr, pc);
    if (!IsShownDataCell(cell))
        return false;
    if (editIndex_.isValid() && editIndex_ != cell)
        CloseCellEditor();
    setCurrentIndex(cell);
    return true;
}

// The keyboard and the active cell drawn go together (DrawsActiveCell): a grid that takes the keyboard
// (by a click, Tab, code, its window made active) or holds it while its rows and columns change has a shown
// data cell active, so that the keys typed go to the cell the screen marks and never into a hidden cell,
// a header or nowhere. A grid that shows no data cell (no row, or every row hidden) does not keep the
// keyboard: it goes back to the control that had it (a click on the empty grid) or on along the focus chain
// (Tab), and the screen goes on showing where the keys go.
void SpreadGrid::SettleActiveCell(Qt::FocusReason reason)
{
    if (going_ || !HoldsKeyboard())
        return;
    const QModelIndex before = currentIndex();
    if (!EnsureShownActiveCell()) {
        PassKeyboardOn(reason);
        return;
    }
    // A cell made active here is brought into view, and so is the active cell of a grid the keyboard was
    // given to by Tab, by code or with its window. A grid laid out anew keeps what the user scrolled to; a
    // click on a header cell keeps the cells still under the pointer.
    if (reason == Qt::MouseFocusReason)
        return;
    if (currentIndex() != before || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::OtherFocusReason || reason == Qt::ActiveWindowFocusReason)
        ShowActiveCell();
}

void SpreadGrid::SettleActiveCellLater()
{
    if (settleQueued_ || going_ || !HoldsKeyboard())
        return;
    settleQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            settleQueued_ = false;
            SettleActiveCell(Qt::NoFocusReason);
        },
        Qt::QueuedConnection);
}

bool SpreadGrid::ShowsDataCell() const
{
    for (int pr = headerRows_; pr < rowCount(); ++pr)
        for (int pc = headerCols_; !isRowHidden(pr) && pc < columnCount(); ++pc)
            if (!isColumnHidden(pc))
                return true;
    return false;
}

void SpreadGrid::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    const UserEventScope user(*this);
    // The click that gave the keyboard places the active cell itself, where the pointer is, once the
    // focus has come (on a header cell: mousePressEvent).
    if (event->reason() == Qt::MouseFocusReason) {
        if (!ShowsDataCell() && HoldsKeyboard())
            PassKeyboardOn(Qt::MouseFocusReason);
        return;
    }
    SettleActiveCell(event->reason());
}

namespace {

// A control that takes the keyboard as it is: shown, enabled, taking focus, and no grid without cells.
bool TakesKeyboardAsIs(const QWidget* w, const QWidget* window)
{
    if (!w || w->window() != window || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
        return false;
    if (const auto* grid = qobject_cast<const SpreadGrid*>(w))
        return grid->MaxRows() > 0 && grid->MaxCols() > 0;
    return true;
}

}  // namespace

void SpreadGrid::PassKeyboardOn(Qt::FocusReason reason)
{
    QWidget* window = this->window();
    const bool backwards = reason == Qt::BacktabFocusReason;
    QWidget* to = nullptr;
    if (reason != Qt::TabFocusReason && !backwards && TakesKeyboardAsIs(lastHolderElsewhere_, window) &&
        !isAncestorOf(lastHolderElsewhere_))
        to = lastHolderElsewhere_;
    for (QWidget* w = backwards ? previousInFocusChain() : nextInFocusChain(); !to && w && w != this;
         w = backwards ? w->previousInFocusChain() : w->nextInFocusChain())
        if (!isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && TakesKeyboardAsIs(w, window))
            to = w;
    if (to)
        to->setFocus(reason == Qt::TabFocusReason || backwards ? reason : Qt::OtherFocusReason);
    else
        clearFocus();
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
