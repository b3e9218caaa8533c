// The keys on the grid's cells: Tab and the arrows from cell to cell (passing over what takes no input),
// Delete, the keys a page handles first (KeyDown, KeyPress), and a key for an editor left open.
#include "platform/grid/SpreadGrid.h"
#include "platform/grid/GridEventObserver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace grid {

// Keys that move the active cell on a grid: the arrows, Home, End, PageUp and PageDown, alone or with Ctrl.
bool SpreadGrid::IsMoveKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ControlModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// A key that types text: a printable character, with no Ctrl, Alt or Meta.
bool SpreadGrid::TypesText(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    return !text.isEmpty() && text.front().isPrint();
}

void SpreadGrid::SetProcessTab(bool on)
{
    processTab_ = on;
    setTabKeyNavigation(on);
}

// --- keys and mouse ----------------------------------------------------------------------------------

QModelIndex SpreadGrid::TabTarget(bool forward)
{
    // The shown data cells that take input, row by row (the headers, hidden columns and rows, and the
    // read-only cells passed over); the table's own
    // move would go round from the last cell to the first, and stop at the row headers on its way back.
    const QModelIndex from = currentIndex();
    if (!from.isValid() || IsHeaderCell(from.row(), from.column()))
        return {};
    int pr = from.row(), pc = from.column();
    while (true) {
        pc += forward ? 1 : -1;
        if (pc >= columnCount()) {
            pc = headerCols_;
            ++pr;
        } else if (pc < headerCols_) {
            pc = columnCount() - 1;
            --pr;
        }
        if (pr < headerRows_ || pr >= rowCount() || pc < headerCols_)
            return {};
        if (!isRowHidden(pr) && !isColumnHidden(pc) && TakesInput(pr, pc))
            return model()->index(pr, pc);
    }
}

bool SpreadGrid::TakesInput(int pr, int pc) const
{
    // As in a sheet with protected cells, Tab passes over the cells that take no key: a button takes
    // Space, and a display-only cell whose keys the page takes into a box of its own is a stop as well.
    if (IsEditableCell(pr, pc) || EffectiveFormat(pr, pc).type.value_or(CellTypeEdit) == CellTypeButton)
        return true;
    if (!TypedElsewhere)
        return false;
    bool takes = false;
    const long c = LogicalCol(pc), r = LogicalRow(pr);
    Raise("TypedElsewhere", [&] { takes = TypedElsewhere(c, r); });
    return takes;
}

// The first shown cell, along the data line at table position p (a row: Qt::Vertical), that takes input:
// its table position across the line, or -1.
int SpreadGrid::FirstInputAcross(int p, Qt::Orientation o) const
{
    const Qt::Orientation across = o == Qt::Vertical ? Qt::Horizontal : Qt::Vertical;
    if (p < HeaderCount(o) || SectionHidden(p, o))
        return -1;
    const int end = across == Qt::Horizontal ? columnCount() : rowCount();
    for (int q = HeaderCount(across); q < end; ++q)
        if (!SectionHidden(q, across) && (o == Qt::Vertical ? TakesInput(p, q) : TakesInput(q, p)))
            return q;
    return -1;
}

long SpreadGrid::FirstInputCol(long row) const
{
    const int pc = FirstInputAcross(PhysicalRow(row), Qt::Vertical);
    return pc < 0 ? 0 : LogicalCol(pc);
}

long SpreadGrid::FirstInputRow(long col) const
{
    const int pr = FirstInputAcross(PhysicalCol(col), Qt::Horizontal);
    return pr < 0 ? 0 : LogicalRow(pr);
}

bool SpreadGrid::focusNextPrevChild(bool next)
{
    const UserEventScope user(*this);
    // Tab on the active cell moves to the next cell; from the last cell (Shift+Tab: the first) it leaves
    // the grid for the next (previous) control of the window.
    if (!processTab_ || !isVisible() || !isEnabled())
        return QTableWidget::focusNextPrevChild(next);
    const QModelIndex target = TabTarget(next);
    if (!target.isValid())
        return QWidget::focusNextPrevChild(next);
    int code = vbKeyTab;
    if (KeyDown) {
        const int shift = next ? 0 : vbShiftMask;
        Raise("KeyDown", [&] { KeyDown(code, shift); });
        if (code == 0)
            return true;  // the page took the key
    }
    setCurrentIndex(target);
    return true;
}

QModelIndex SpreadGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    QModelIndex next = QTableWidget::moveCursor(cursorAction, modifiers);
    if (next.isValid() && IsHeaderCell(next.row(), next.column())) {
        // A move into the headers (Home, ctrl+Home, an arrow or a page off the first cell) stops at the
        // first data cell shown that way: a hidden column or row beside the headers (a grid's code
        // column) is passed over.
        int pr = std::max(next.row(), headerRows_), pc = std::max(next.column(), headerCols_);
        // A header cell joined over several rows (or columns) stands for its first: a move along the row
        // (Home, End, Left) stays in the row it started from, a move along the column in its column.
        const QModelIndex from = currentIndex();
        const bool ctrl = modifiers & Qt::ControlModifier;
        const bool alongRow = !ctrl && (cursorAction == MoveHome || cursorAction == MoveEnd || cursorAction == MoveLeft ||
                                        cursorAction == MoveRight);
        const bool alongColumn = cursorAction == MoveUp || cursorAction == MoveDown || cursorAction == MovePageUp ||
                                 cursorAction == MovePageDown;
        if (from.isValid() && alongRow)
            pr = std::max(from.row(), headerRows_);
        if (from.isValid() && alongColumn)
            pc = std::max(from.column(), headerCols_);
        while (pr < rowCount() && isRowHidden(pr))
            ++pr;
        while (pc < columnCount() && isColumnHidden(pc))
            ++pc;
        if (pr >= rowCount() || pc >= columnCount())
            return currentIndex();
        next = model()->index(pr, pc);
    }
    switch (cursorAction) {
    case MoveUp:
    case MoveDown:
    case MoveLeft:
    case MoveRight:
    case MoveHome:
    case MoveEnd:
    case MovePageUp:
    case MovePageDown:
        return PassOverLinesWithoutInput(next);
    default:
        return next;
    }
}

bool SpreadGrid::SectionHidden(int p, Qt::Orientation o) const
{
    return o == Qt::Horizontal ? isColumnHidden(p) : isRowHidden(p);
}

bool SpreadGrid::LineTakesInput(int p, Qt::Orientation o) const
{
    return FirstInputAcross(p, o) >= 0;
}

int SpreadGrid::InputLineTowards(int to, int from, Qt::Orientation o) const
{
    if (to == from || LineTakesInput(to, o))
        return to;
    const int step = to > from ? 1 : -1;
    const int first = HeaderCount(o), end = o == Qt::Horizontal ? columnCount() : rowCount();
    const auto takes = [&](int p) { return !SectionHidden(p, o) && LineTakesInput(p, o); };
    for (int p = to + step; p >= first && p < end; p += step)
        if (takes(p))
            return p;
    for (int p = to - step; p != from; p -= step)
        if (takes(p))
            return p;
    if (!takes(from)) {
        // Standing on a line without input, in a grid where perhaps none takes any: the move is made as
        // asked when no line of the grid takes input.
        bool any = false;
        for (int p = first; p < end && !any; ++p)
            any = takes(p);
        if (!any)
            return to;
    }
    return from;
}

QModelIndex SpreadGrid::PassOverLinesWithoutInput(const QModelIndex& next) const
{
    const QModelIndex from = currentIndex();
    if (!next.isValid() || !from.isValid() || IsHeaderCell(from.row(), from.column()) ||
        IsHeaderCell(next.row(), next.column()))
        return next;
    // Rows only: a column whose cells take no typing may still take keys the page handles itself (a
    // colour cell whose Space opens the composer), and Home goes to the first column shown.
    const int pr = InputLineTowards(next.row(), from.row(), Qt::Vertical);
    return pr == next.row() ? next : model()->index(pr, next.column());
}

void SpreadGrid::keyPressEvent(QKeyEvent* event)
{
    const UserEventScope user(*this);
    // A key goes to the cell the grid draws active: one of its shown data cells. A grid that has none to
    // show passes the keyboard on, and the key with it, to the control now drawn holding it.
    if (!editIndex_.isValid() || !indexWidget(editIndex_)) {
        SettleActiveCell(Qt::NoFocusReason);
        if (!hasFocus()) {
            if (QWidget* holder = QApplication::focusWidget(); holder && holder != this && !isAncestorOf(holder)) {
                QKeyEvent onHolder(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                                   event->count());
                QCoreApplication::sendEvent(holder, &onHolder);
            }
            event->accept();
            return;
        }
    }
    if (KeyForOpenEditor(*event)) {
        event->accept();
        return;
    }
    int code = VbKeyCode(event->key());
    const long col = ActiveCol(), row = ActiveRow();
    const QString before = GetText(col, row);
    // What the page's KeyDown does with the active cell at the user's key (Delete empties it, with any
    // modifier) is the user's edit, whether the page took the key or let it go on.
    bool noted = false;
    if (code != 0 && KeyDown) {
        const int shift = VbShift(event->modifiers());
        Raise("KeyDown", [&] { KeyDown(code, shift); });
        if (GetText(col, row) != before) {
            NoteUserEdit();
            noted = true;
        }
        if (code == 0) {
            event->accept();
            return;
        }
    }
    if (event->key() == Qt::Key_Delete) {
        // Delete, alone or with Shift, Ctrl or Alt, empties the active cell unless it is locked or
        // display-only; Change follows when the cell's text is other than before the key (also when the
        // KeyDown handler emptied it). In a cell being typed into, what the editor left of the key (Delete
        // with a modifier it has no use for) is its text emptied, and the typing goes on.
        event->accept();
        const int pr = PhysicalRow(row), pc = PhysicalCol(col);
        if (pr < 0 || pc < 0 || IsHeaderCell(pr, pc) || col != ActiveCol() || row != ActiveRow())
            return;
        if (editIndex_.isValid() && editIndex_ == model()->index(pr, pc)) {
            if (auto* line = qobject_cast<QLineEdit*>(indexWidget(editIndex_)); line && !line->text().isEmpty())
                InEditorEventDo([line] { line->clear(); });
            return;
        }
        if (!IsProtectedCell(pr, pc))
            SetTextAt(pr, pc, QString());
        if (TextAt(pr, pc) != before) {
            if (!noted)
                NoteUserEdit();
            RaiseChange(pr, pc, before);
        }
        return;
    }
    if (KeyPress && TypesText(*event) && state() != QAbstractItemView::EditingState) {
        QString text = event->text();
        Raise("KeyPress", [&] { KeyPress(text); });
        if (text.isEmpty()) {
            event->accept();
            return;
        }
    }
    if (TypesText(*event) && state() != QAbstractItemView::EditingState) {
        const int pr = PhysicalRow(ActiveRow()), pc = PhysicalCol(ActiveCol());
        if (pr >= 0 && pc >= 0 && !IsHeaderCell(pr, pc) && !IsEditableCell(pr, pc)) {
            event->accept();
            TypeOnReadOnlyCell(*event, pr, pc);
            return;
        }
    }
    if (event->key() == Qt::Key_Backspace && state() != QAbstractItemView::EditingState &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // Backspace on a text cell, as in a spreadsheet: a typing that begins with the cell emptied (the keys
        // typed next go on in it; Escape gives the text back). A cell the user cannot type into keeps it.
        event->accept();
        const int pr = PhysicalRow(row), pc = PhysicalCol(col);
        if (pr < 0 || pc < 0 || IsHeaderCell(pr, pc) || !IsEditableCell(pr, pc) ||
            EffectiveFormat(pr, pc).type.value_or(CellTypeEdit) == CellTypeComboBox)
            return;
        const QModelIndex index = model()->index(pr, pc);
        if (currentIndex() != index)
            setCurrentIndex(index);
        if (!edit(index, AnyKeyPressed, nullptr) || editIndex_ != index)
            return;
        if (auto* line = qobject_cast<QLineEdit*>(indexWidget(index)); line && !line->text().isEmpty())
            InEditorEventDo([line] { line->clear(); });
        return;
    }
    if (event->matches(QKeySequence::Paste) && state() != QAbstractItemView::EditingState) {
        event->accept();
        PasteIntoActiveCell();
        return;
    }
    if (IsMoveKey(*event)) {
        // An arrow (or Home, End, a page key) that finds no cell to move to in its direction leaves the
        // active cell where it is, but it still ends the typing, as it would by moving: Change runs, and
        // the next key typed starts a typing of its own that replaces the value. The key goes no further
        // than the grid.
        const QModelIndex from = currentIndex();
        QTableWidget::keyPressEvent(event);
        event->accept();
        if (state() == QAbstractItemView::EditingState && currentIndex() == from && editIndex_ == from)
            CloseCellEditor();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// A character typed on a cell the user cannot type into (the code column of a test list, a locked cell, a
// button) is not lost: it is the first key of a value meant for the row. It starts the typing of the
// nearest cell after it in the row that takes input, as Tab would reach it (before it when none follows),
// which becomes the active cell; the keys typed next go on there. When no cell of the row takes input the
// user is told, and nothing changes. A cell whose keys the page takes into a box of its own
// (TypedElsewhere) counts as one that takes input; its page had the key first (KeyPress).
void SpreadGrid::TypeOnReadOnlyCell(const QKeyEvent& key, int pr, int pc)
{
    // (a button takes Space, not text)
    const auto takes = [&](int c) {
        return !isColumnHidden(c) && TakesInput(pr, c) &&
               EffectiveFormat(pr, c).type.value_or(CellTypeEdit) != CellTypeButton;
    };
    int target = -1;
    for (int c = pc + 1; target < 0 && c < columnCount(); ++c)
        if (takes(c))
            target = c;
    for (int c = pc - 1; target < 0 && c >= headerCols_; --c)
        if (takes(c))
            target = c;
    // (a key passed on once that its new cell does not take either is told, not passed round)
    if (target < 0 || passingKeyOn_) {
        TellReadOnlyKey(pr, pc, key.text());
        return;
    }
    setCurrentIndex(model()->index(pr, target));
    ShowActiveCell();
    QKeyEvent onCell(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
    const bool outer = std::exchange(passingKeyOn_, true);
    QCoreApplication::sendEvent(this, &onCell);
    passingKeyOn_ = outer;
}

// The keyboard can come back to the grid while an editor stays open on the active cell: code gives the
// grid the focus after the editor opened (a count laid out, a tab entered), or a window brought to the
// front gives it to the grid. The view would only hand such an editor the focus and drop the key, so that
// the value typed landed nowhere. The editor takes the key as though it had held the keyboard: an editor
// nobody typed into starts a typing that replaces the cell's text, one being typed into goes on, a move
// closes it. An editor that cannot take the key (hidden, disabled, on another cell) is closed, and the key
// is the grid's, on the active cell.
bool SpreadGrid::KeyForOpenEditor(const QKeyEvent& key)
{
    if (!editIndex_.isValid() || givingKeyToEditor_)
        return false;
    QWidget* editor = indexWidget(editIndex_);
    // (a key the editor holding the keyboard let pass comes up to the grid: that is the grid's)
    const QWidget* holder = QApplication::focusWidget();
    if (editor && holder && (holder == editor || editor->isAncestorOf(holder)))
        return false;
    if (editor && editIndex_ == currentIndex() && editor->isVisible() && editor->isEnabled()) {
        editor->setFocus(Qt::OtherFocusReason);
        QKeyEvent onEditor(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
        const bool outer = std::exchange(givingKeyToEditor_, true);
        QCoreApplication::sendEvent(editor, &onEditor);
        givingKeyToEditor_ = outer;
        return true;
    }
    CloseCellEditor();
    return false;
}

}  // namespace grid
