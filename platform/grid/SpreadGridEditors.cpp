// The cell editors: a typing that replaces a cell's text or an editing in place, the text and list
// editors' keys and clicks, the list cells' typing, and the editing's end (Change, Escape, Tab).
#include "platform/grid/SpreadGrid.h"
#include "platform/vb/VbDispatch.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QPointer>
#include <optional>
#include <utility>
#include <vector>

namespace grid {

// --- editing -----------------------------------------------------------------------------------------

bool SpreadGrid::EditMode() const { return state() == QAbstractItemView::EditingState; }

void SpreadGrid::SetEditMode(bool on)
{
    if (!on) {
        CloseCellEditor();
        return;
    }
    // A page that asks for the editor while its Change runs (as after every change) asks that the user may
    // go on typing, which the grid gives already: the active cell takes the next key typed as a typing of
    // its own that replaces its text, an arrow key moves it, F2 or a double click edits it in place. An
    // editor opened here would hold the text just entered, so that the keys after Return or an arrow (Right,
    // the next value) went on into it.
    if (changeDepth_ > 0)
        return;
    const int pr = PhysicalRow(ActiveRow()), pc = PhysicalCol(ActiveCol());
    if (pr < 0 || pc < 0)
        return;
    if (currentIndex() != model()->index(pr, pc))
        setCurrentCell(pr, pc);
    if (state() != QAbstractItemView::EditingState)
        OpenCellEditor(model()->index(pr, pc));
    AskForKeyboard();
}

// Asked for by code or by a click on a drop-down cell: a cell that cannot be edited (locked,
// display-only) opens no editor and that is all; nothing is reported.
bool SpreadGrid::OpenCellEditor(const QModelIndex& index)
{
    return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

bool SpreadGrid::IsOpenEditor(const QWidget* editor) const
{
    return editor && editIndex_.isValid() && indexWidget(editIndex_) == editor;
}

void SpreadGrid::CloseCellEditor()
{
    if (!editIndex_.isValid())
        return;
    if (QWidget* editor = indexWidget(editIndex_)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

namespace {

// The keyboard an editor took in a grid its window does not show goes back where it was: to the control
// that held it, when the window shows it; else to the grid on show whose editor held it (closed by the
// same load that opens this one); else it is left to the window's rule for its fields, never to nothing.
void GiveKeyboardBack(QWidget* before, QWidget& taken)
{
    QWidget* window = taken.window();
    QWidget* back = before && before != &taken && before->isVisibleTo(window) ? before : nullptr;
    for (QWidget* up = before; !back && up && up != window; up = up->parentWidget())
        if (auto* grid = qobject_cast<SpreadGrid*>(up); grid && grid->isVisibleTo(window) && grid->isEnabled() &&
                                                         !grid->isAncestorOf(&taken))
            back = grid;
    if (back) {
        back->setFocus(Qt::OtherFocusReason);
        return;
    }
    taken.clearFocus();
    vb::KeyboardLost(window);
}

}  // namespace

bool SpreadGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid() || !IsEditableCell(index.row(), index.column()))
        return false;
    const QPersistentModelIndex previousIndex = editIndex_;
    const QString previousOriginal = editOriginal_;
    const bool wasOpen = indexWidget(index) != nullptr;
    std::vector<FollowingCell> previousFollowing;
    if (editIndex_ != index) {
        editIndex_ = index;
        editOriginal_ = TextAt(index.row(), index.column());
        previousFollowing = std::exchange(following_, {});
    }
    // The cell is marked before the editor opens: the key that opens it is typed into it at once. A cell
    // that opens no editor (a click on it, which the view offers it first) leaves the typing of the list
    // still open elsewhere as it is, for its refusal as it ends.
    const QString previousListTyped = listTyped_;
    if (!wasOpen)
        listTyped_.clear();
    QWidget* window = this->window();
    const QPointer<QWidget> holderBefore = window->focusWidget();
    const bool opened = QTableWidget::edit(index, trigger, event);
    QWidget* editor = indexWidget(index);
    if (editor && !isVisibleTo(window)) {
        // A grid its window does not show (its tab left) opens the editor the page asks for, but the
        // window's keyboard stays where it was: the keys typed once the window is active again never go
        // into a cell nobody sees.
        if (QWidget* holder = window->focusWidget(); holder && (holder == editor || editor->isAncestorOf(holder)))
            GiveKeyboardBack(holderBefore, *holder);
    }
    if (!editor) {
        editIndex_ = previousIndex;
        editOriginal_ = previousOriginal;
        listTyped_ = previousListTyped;
        if (!previousFollowing.empty())
            following_ = std::move(previousFollowing);
        return opened;
    }
    if (!wasOpen && editIndex_ == index) {
        // A new editor shows its whole text selected. The user's own key opened it holding that key;
        // a double click or F2 opens it for editing in place, the cursor at the end of the text; code
        // opened it for typing over.
        const bool inPlace = trigger == AnyKeyPressed || trigger == EditKeyPressed || trigger == DoubleClicked;
        inPlaceEditor_ = inPlace ? editor : nullptr;
        typingEditor_ = trigger == AnyKeyPressed ? editor : nullptr;
        if (trigger == EditKeyPressed || trigger == DoubleClicked)
            EditInPlaceAtEnd();
    }
    MarkOpenEditor();
    return opened;
}

void SpreadGrid::MarkOpenEditor()
{
    auto* edit = editIndex_.isValid() ? qobject_cast<QLineEdit*>(indexWidget(editIndex_)) : nullptr;
    if (!edit)
        return;
    const bool marked = editIndex_ == currentIndex() && HoldsKeyboard();
    if (edit->property("keysHere").toBool() == marked)
        return;
    edit->setProperty("keysHere", marked);
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
    edit->update();
}

std::optional<QString> SpreadGrid::TextBeforeEdit(long col, long row) const
{
    const int pr = PhysicalRow(row), pc = PhysicalCol(col);
    const auto at = [&](const QPersistentModelIndex& index) {
        return pr >= 0 && pc >= 0 && index.isValid() && index.row() == pr && index.column() == pc;
    };
    // A Change handler may have opened the cell again: what the edit it hears about began with counts.
    if (at(changeIndex_))
        return changeOriginal_;
    if (at(editIndex_))
        return editOriginal_;
    return std::nullopt;
}

void SpreadGrid::NoteFollowingCell(int pr, int pc)
{
    // Only what the typing's own handlers (EditChange, ComboSelChange) write: a Change raised meanwhile
    // belongs to an edit that has ended.
    if (!editIndex_.isValid() || !InEditorEvent() || changeDepth_ > 0)
        return;
    if (editIndex_.row() == pr && editIndex_.column() == pc)
        return;
    const QModelIndex index = model()->index(pr, pc);
    for (const FollowingCell& cell : following_)
        if (cell.index == index)
            return;  // its text of before the typing is kept already
    following_.push_back({QPersistentModelIndex(index), TextAt(pr, pc)});
}

void SpreadGrid::WatchEditor(QWidget* editor) { editor->installEventFilter(this); }

void SpreadGrid::EditInPlaceAtEnd()
{
    auto* line = qobject_cast<QLineEdit*>(editIndex_.isValid() ? indexWidget(editIndex_) : nullptr);
    if (!line)
        return;
    inPlaceEditor_ = line;
    typingEditor_ = nullptr;
    line->deselect();
    line->end(false);
}

namespace {

// Left or Right alone: in a typing they end it and move the active cell along the row; in a cell edited in
// place they move the cursor.
bool StepsAlongRow(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Left || key.key() == Qt::Key_Right) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

void SpreadGrid::MoveFromEditor(const QKeyEvent& key)
{
    InEditorEventDo([this] { CloseCellEditor(); });
    QKeyEvent onGrid(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
    QCoreApplication::sendEvent(this, &onGrid);
}

// The mouse and keys on a text editor of the grid. Once the user edits in place (a double click, F2,
// a key typed into the editor), the open editor takes the mouse and the keys as any text box: a click
// puts the cursor where it was, Home goes to the start of the text. A typing that replaces the cell's
// text (begun by a key on the cell, or by the first key in an editor the code opened) is a value being
// entered, as in every spreadsheet: Left and Right end it and move the active cell, as Up and Down do;
// F2 or a click into the editor turns it to editing in place, where they move the cursor. An editor that code opened and the
// user has not yet typed into stands for its cell, selected: a press on it closes it (nothing was
// typed) and, as every mouse event on it, or on an editor already closed that the mouse button still
// holds, goes to the cell beneath it; the arrows, Home, End, PageUp and PageDown close it and move the
// active cell; the first character typed replaces its whole text, wherever the caret stood (the
// selection the editor opened with may be gone with a change of focus). F2 in such an editor turns it
// to editing in place, the cursor at the end.
bool SpreadGrid::TextEditorEvent(QWidget* editor, QEvent* event)
{
    const bool open = IsOpenEditor(editor);
    const bool inPlace = open && inPlaceEditor_ == editor;
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!open)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            // In a value being typed or edited the text goes in where the caret is, without the line end a
            // copied spreadsheet cell brings; an editor nobody typed into stands for its cell, which takes
            // the paste as a typing that ends.
            if (!inPlace) {
                InEditorEventDo([this] { CloseCellEditor(); });
                PasteIntoActiveCell();
            } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
                line->insert(PastedText());
            }
            return true;
        }
        if (inPlace) {
            if (typingEditor_ != editor)
                return false;
            if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
                EditInPlaceAtEnd();
                return true;
            }
            if (!StepsAlongRow(*key))
                return false;
            // The grid moves the active cell, and the typing ends as the cell is left (with Change), as
            // for Up and Down, which the text box leaves to the grid.
            QKeyEvent onGrid(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(this, &onGrid);
            return true;
        }
        if (IsMoveKey(*key)) {
            MoveFromEditor(*key);
            return true;
        }
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
            EditInPlaceAtEnd();
            return true;
        }
        const bool replaces = TypesText(*key) || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
        if (!replaces)
            return false;  // Shift alone, a shortcut: the editor still stands for its cell
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
        inPlaceEditor_ = editor;
        typingEditor_ = editor;
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        if (inPlace) {
            if (event->type() == QEvent::MouseButtonPress)
                typingEditor_ = nullptr;  // a click into the value typed: it is edited in place from here
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (open && event->type() == QEvent::MouseButtonPress)
            InEditorEventDo([this] { CloseCellEditor(); });
        QMouseEvent onCell(mouse->type(), editor->mapTo(viewport(), mouse->position()), mouse->scenePosition(),
                           mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers(),
                           mouse->pointingDevice());
        QCoreApplication::sendEvent(viewport(), &onCell);
        return true;
    }
    case QEvent::MouseMove:
        return !inPlace;
    default:
        return false;
    }
}

// What the user typed or picked goes into the cell at once; then the event runs.
//
// The handler runs beneath the editor's own key press or click. Whatever it does, the editor must
// outlive that event: a message box it shows runs a nested event loop, in which the editor loses the
// focus and deferred deletions are carried out; the handler may also end the editing, move the active
// cell or delete the row. So while it runs, losing the focus does not end the editing (the box gives
// the focus back when it closes), and an editor closed meanwhile is only hidden; it is deleted once
// control is back in the event loop that delivered the key.
void SpreadGrid::EditorWrote(const QString& text, const std::function<void(long, long)>& handler, const char* event)
{
    if (!editIndex_.isValid())
        return;
    const int pr = editIndex_.row(), pc = editIndex_.column();
    SetTextAt(pr, pc, text);
    NoteUserEdit();
    InEditorEventDo([&] { RaiseAt(event, handler, pr, pc); });
}

void SpreadGrid::InEditorEventDo(const std::function<void()>& work)
{
    ++editorEventDepth_;
    work();
    if (--editorEventDepth_ > 0)
        return;
    for (const QPointer<QWidget>& editor : std::exchange(retiredEditors_, {}))
        if (editor)
            editor->deleteLater();
}

// Enter in the cell editor, once the editor has seen the key: the editing ends as by leaving the cell,
// and Change runs. The editor's own key press is still being handled beneath.
void SpreadGrid::EditorEntered(QWidget* editor)
{
    if (!IsOpenEditor(editor))
        return;
    InEditorEventDo([&] {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    });
}

void SpreadGrid::RetireEditor(QWidget* editor)
{
    editor->hide();
    retiredEditors_.emplace_back(editor);
}

void SpreadGrid::EditorTextChanged(const QString& text) { EditorWrote(text, EditChange, "EditChange"); }
void SpreadGrid::EditorComboActivated(const QString& text)
{
    listTyped_.clear();  // a choice from the opened list: letters typed next begin anew
    EditorWrote(text, ComboSelChange, "ComboSelChange");
}

// The keys on a list cell's editor. The list changes the cell only by a choice of the user: a click on
// an entry of the opened list (Alt+Down, F4 or Space opens it), or the first letters of an entry typed.
// The arrows, Home, End, PageUp and PageDown close the editor and move the active cell, as on the cell
// without one (keys in the opened list go to the list itself, not here).
bool SpreadGrid::ListEditorEvent(QComboBox* editor, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !IsOpenEditor(editor))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (IsMoveKey(*key)) {
        MoveFromEditor(*key);
        return true;
    }
    if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier) {
        listTyped_.chop(1);
        PickListEntry(editor);
        return true;
    }
    if (!TypesText(*key) || (key->key() == Qt::Key_Space && listTyped_.isEmpty()))
        return false;
    TypeIntoList(editor, key->text());
    return true;
}

// Letters typed into a list cell pick the first entry they begin (in any case), as they are typed, and
// the choice runs ComboSelChange. Once the text begins no entry, the letters typed after it add to it and
// the cell keeps showing the last choice; when the typing ends (Return, an arrow, Tab, a click away) the
// whole text is refused (RefusedListText).
void SpreadGrid::TypeIntoList(QComboBox* editor, const QString& text)
{
    listTyped_ += text;
    PickListEntry(editor);
}

void SpreadGrid::PickListEntry(QComboBox* editor)
{
    if (listTyped_.isEmpty())
        return;
    for (int i = 0; i < editor->count(); ++i) {
        if (!editor->itemText(i).startsWith(listTyped_, Qt::CaseInsensitive))
            continue;
        if (editor->currentIndex() != i) {
            editor->setCurrentIndex(i);
            EditorWrote(editor->itemText(i), ComboSelChange, "ComboSelChange");
        }
        return;
    }
}

std::optional<QString> SpreadGrid::RefusedListText(const QWidget* editor) const
{
    const auto* list = qobject_cast<const QComboBox*>(editor);
    if (!list || listTyped_.isEmpty())
        return std::nullopt;
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i).startsWith(listTyped_, Qt::CaseInsensitive))
            return std::nullopt;
    return listTyped_;
}

QString SpreadGrid::ListName(int pr, int pc) const
{
    // The header beside the cell, across the spans that join header cells.
    const auto columnHeader = [this, pc] {
        for (int hr = headerRows_ - 1; hr >= 0; --hr)
            for (int c = pc; c >= 0; --c)
                if (const QString t = TextAt(hr, c).simplified(); !t.isEmpty())
                    if (c + columnSpan(hr, c) > pc)
                        return t;
        return QString();
    };
    const auto rowHeader = [this, pr] {
        for (int hc = headerCols_ - 1; hc >= 0; --hc)
            for (int r = pr; r >= 0; --r)
                if (const QString t = TextAt(r, hc).simplified(); !t.isEmpty())
                    if (r + rowSpan(r, hc) > pr)
                        return t;
        return QString();
    };
    // A list set for the row belongs to the row (the pages whose rows are the fields); any other to its
    // column, unless that has no header.
    const bool ofRow = pr < static_cast<int>(rowFormats_.size()) && rowFormats_[pr].items.has_value();
    const QString name = ofRow ? rowHeader() : columnHeader();
    return !name.isEmpty() ? name : ofRow ? columnHeader() : rowHeader();
}

void SpreadGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const UserEventScope user(*this);
    // Tab in a cell editor asks for the next (Shift+Tab: the previous) cell; unless the grid takes the
    // Tab key the cell is left as by Enter and the focus goes on to the next control instead.
    std::optional<bool> tabOut;
    if (!processTab_ && (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)) {
        tabOut = hint == QAbstractItemDelegate::EditNextItem;
        hint = QAbstractItemDelegate::SubmitModelCache;
    }
    // A list's typing whose text begins no entry ends taken back, and is told once the editor is closed.
    std::optional<QString> refused = RefusedListText(editor);
    listTyped_.clear();
    if (hint == QAbstractItemDelegate::RevertModelCache)
        refused.reset();  // Escape: the user took it back
    else if (refused)
        hint = QAbstractItemDelegate::RevertModelCache;
    // An editor that holds its window's keyboard hands it to the grid as it closes, also while the window
    // is not the active one (the view itself only takes it back from an editor that has the focus now):
    // else the window would give its keys to its first control once it is active again.
    const bool heldKeys = editor && window()->focusWidget() == editor;
    const QPersistentModelIndex index = editIndex_;
    const QString original = editOriginal_;
    const std::vector<FollowingCell> following = std::exchange(following_, {});
    editIndex_ = QPersistentModelIndex();
    editOriginal_.clear();
    if (hint == QAbstractItemDelegate::RevertModelCache && index.isValid()) {
        // Escape gives back what the typing changed: the cell, and every cell that followed it (written by
        // the typing's handlers), the last written first. That is all it does: what the window noted of
        // its user's input stays (the program's record of typed input is cleared only by a load or a
        // save). A list's text refused is the program's own taking back: it forgets the typing's input.
        SetTextAt(index.row(), index.column(), original);
        for (auto cell = following.rbegin(); cell != following.rend(); ++cell)
            if (cell->index.isValid())
                SetTextAt(cell->index.row(), cell->index.column(), cell->before);
        if (refused)
            NoteEditTakenBack(LogicalCol(index.column()), LogicalRow(index.row()));
    }
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        // Tab moves to the next (Shift+Tab: the previous) cell and opens it for typing, unless it is
        // locked or display-only: then it only becomes the active cell. Past the last cell (before the
        // first) the keyboard goes on to the next (previous) control.
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
        const bool forward = hint == QAbstractItemDelegate::EditNextItem;
        const QModelIndex next = TabTarget(forward);
        if (next.isValid()) {
            setCurrentIndex(next);
            OpenCellEditor(next);
        } else {
            tabOut = forward;
        }
    } else {
        QTableWidget::closeEditor(editor, hint);
    }
    if (hint != QAbstractItemDelegate::RevertModelCache && index.isValid() &&
        TextAt(index.row(), index.column()) != original)
        RaiseChange(index.row(), index.column(), original);
    if (heldKeys && !editIndex_.isValid() && window()->focusWidget() != this && isVisible())
        setFocus(Qt::OtherFocusReason);
    if (refused && index.isValid()) {
        TellRefusedListText(index.row(), index.column(), *refused);
        ReturnToRefusedCell(LogicalCol(index.column()), LogicalRow(index.row()));
    }
    // A Change handler that opened a cell by code of its own keeps the focus in the grid.
    if (tabOut && !editIndex_.isValid() && hasFocus())
        QWidget::focusNextPrevChild(*tabOut);
}

}  // namespace grid
