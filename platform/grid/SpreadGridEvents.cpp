// Editing and the grid's events: the user's keys and clicks, the cell editor, and handlers run so that
// no exception reaches Qt.
#include "platform/grid/SpreadGrid.h"
#include "platform/vb/VbDispatch.h"
#include "platform/grid/GridEventObserver.h"
#include "platform/vb/VbRuntime.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QtGlobal>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace grid {

namespace {

// The default report of an exception that left a handler, and the last resort when a report fails.
void logHandlerError(const SpreadGrid& grid, const QString& event, const QString& description)
{
    qWarning("grid %s: %s handler failed: %s", qPrintable(grid.objectName()), qPrintable(event),
             qPrintable(description));
}

SpreadGrid::HandlerErrorReporter& reporter()
{
    static SpreadGrid::HandlerErrorReporter r = logHandlerError;
    return r;
}

EventObserver& observer()
{
    static EventObserver o;
    return o;
}

UserEditObserver& userEditObserver()
{
    static UserEditObserver o;
    return o;
}

EditTakenBackObserver& editTakenBackObserver()
{
    static EditTakenBackObserver o;
    return o;
}

ListTextRefusedObserver& listTextRefusedObserver()
{
    static ListTextRefusedObserver o;
    return o;
}

}  // namespace

void SetEventObserver(EventObserver o) { observer() = std::move(o); }
void SetUserEditObserver(UserEditObserver o) { userEditObserver() = std::move(o); }
void SetEditTakenBackObserver(EditTakenBackObserver o) { editTakenBackObserver() = std::move(o); }
void SetListTextRefusedObserver(ListTextRefusedObserver o) { listTextRefusedObserver() = std::move(o); }

namespace {

// An edit the user made in the grid's cells, told to the observer.
void NoteUserEdit(SpreadGrid& grid)
{
    if (const UserEditObserver& o = userEditObserver())
        o(grid);
}

// The user's typing into a cell taken back whole, told to the observer.
void NoteEditTakenBack(SpreadGrid& grid, long col, long row)
{
    if (const EditTakenBackObserver& o = editTakenBackObserver())
        o(grid, col, row);
}

}  // namespace

// --- raising events ----------------------------------------------------------------------------------

void SpreadGrid::SetHandlerErrorReporter(HandlerErrorReporter r)
{
    if (r)
        reporter() = std::move(r);
}

void SpreadGrid::Raise(const char* event, const std::function<void()>& call) const
{
    // A cell event that arrives while a handler waits in a box is held off, as every window event; a
    // grid on its way out (its page may be half gone) raises none.
    if (vb::HeldByWait() || going_)
        return;
    const vb::DispatchLevel dispatch;
    QString description;
    try {
        if (const EventObserver& o = observer())
            o(*this, event);
        call();
        return;
    } catch (...) {
        description = vb::ErrorDescription(std::current_exception());
    }
    try {
        reporter()(*this, QString::fromLatin1(event), description);
    } catch (...) {
        // The installed reporter failed as well: the handler's error still reaches the log.
        logHandlerError(*this, QString::fromLatin1(event), description);
    }
}

// Runs a cell event's handler, when the page has one, with the cell's grid column and row.
void SpreadGrid::RaiseAt(const char* event, const std::function<void(long, long)>& handler, int pr, int pc) const
{
    if (!handler)
        return;
    const long c = LogicalCol(pc), r = LogicalRow(pr);
    Raise(event, [&] { handler(c, r); });
}

// --- the user's keys and clicks, and a cell refused ---------------------------------------------------

// Counts the user events the grid is handling (a key, a click, an editor that closes) with the work they
// start beneath them: a Change raised as a typing ends runs inside the key or click that ended it.
class SpreadGrid::UserEventScope {
public:
    explicit UserEventScope(SpreadGrid& grid) : grid_(grid) { ++grid_.userEventDepth_; }
    ~UserEventScope()
    {
        if (--grid_.userEventDepth_ > 0)
            return;
        try {
            grid_.SettleRefusedCell();
        } catch (...) {
            logHandlerError(grid_, QStringLiteral("RefusedCell"), vb::ErrorDescription(std::current_exception()));
        }
    }
    UserEventScope(const UserEventScope&) = delete;
    UserEventScope& operator=(const UserEventScope&) = delete;

private:
    SpreadGrid& grid_;
};

void SpreadGrid::ReturnToRefusedCell(long col, long row)
{
    const int pr = PhysicalRow(row), pc = PhysicalCol(col);
    if (going_ || pr < 0 || pc < 0 || IsHeaderCell(pr, pc))
        return;
    refusedIndex_ = QPersistentModelIndex(model()->index(pr, pc));
    if (userEventDepth_ == 0)
        SettleRefusedCell();
}

// The key or click that ended the refused typing has been handled: it moved the active cell on (an arrow,
// Tab with the next cell opened, a click on another cell) or the keyboard away (a click on another
// control); the refused cell takes both back.
void SpreadGrid::SettleRefusedCell()
{
    const QPersistentModelIndex index = std::exchange(refusedIndex_, QPersistentModelIndex());
    if (going_ || !index.isValid())
        return;
    // The cell a press moved to was not made active: its release is no click on it.
    if (pressIndex_.isValid() && pressIndex_ != index)
        pressIndex_ = QPersistentModelIndex();
    if (currentIndex() != index || editIndex_.isValid())
        SetActiveCell(LogicalCol(index.column()), LogicalRow(index.row()));
    TakeKeyboard();
}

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
        if (QWidget* holder = window->focusWidget(); holder && (holder == editor || editor->isAncestorOf(holder))) {
            if (holderBefore && holderBefore != holder && holderBefore->isVisibleTo(window))
                holderBefore->setFocus(Qt::OtherFocusReason);
            else
                holder->clearFocus();
        }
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
    return opened;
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

void SpreadGrid::RaiseChange(int pr, int pc, const QString& before)
{
    const QPersistentModelIndex outerIndex = std::exchange(changeIndex_, QPersistentModelIndex(model()->index(pr, pc)));
    const QString outerOriginal = std::exchange(changeOriginal_, before);
    ++changeDepth_;
    RaiseAt("Change", Change, pr, pc);
    --changeDepth_;
    changeIndex_ = outerIndex;
    changeOriginal_ = outerOriginal;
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

// Keys that move the active cell on a grid: the arrows, Home, End, PageUp and PageDown, alone or with Ctrl.
bool IsMoveKey(const QKeyEvent& key)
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

// Left or Right alone: in a typing they end it and move the active cell along the row; in a cell edited in
// place they move the cursor.
bool StepsAlongRow(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Left || key.key() == Qt::Key_Right) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The clipboard's text as it goes into a cell. A single cell copied from a spreadsheet comes with the line
// end of its row, which is dropped; the text of several cells or lines stays whole, for the cell's checks
// to judge.
QString PastedText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    QString text = clipboard ? clipboard->text() : QString();
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// A key that types text: a printable character, with no Ctrl, Alt or Meta.
bool TypesText(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    return !text.isEmpty() && text.front().isPrint();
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
    NoteUserEdit(*this);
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

// Text typed into a list cell that begins no entry is refused whole: the cell, and every cell the
// typing's handlers wrote, gave back its value of before the typing, as by Escape; the program is told,
// naming the list, so that the user hears why nothing was taken.
void SpreadGrid::TellRefusedListText(int pr, int pc, const QString& typed)
{
    if (going_)
        return;
    const long c = LogicalCol(pc), r = LogicalRow(pr);
    const QString name = ListName(pr, pc);
    const vb::DispatchLevel dispatch;  // the box it shows holds off other events, as a handler's
    try {
        if (const ListTextRefusedObserver& o = listTextRefusedObserver())
            o(*this, c, r, name, typed);
        else
            qWarning("grid %s: \"%s\" begins no entry of the list %s", qPrintable(objectName()), qPrintable(typed),
                     qPrintable(name));
    } catch (...) {
        logHandlerError(*this, QStringLiteral("ListTextRefused"), vb::ErrorDescription(std::current_exception()));
    }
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

void SpreadGrid::SetProcessTab(bool on)
{
    processTab_ = on;
    setTabKeyNavigation(on);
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
            NoteEditTakenBack(*this, LogicalCol(index.column()), LogicalRow(index.row()));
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
    if (KeyForOpenEditor(*event)) {
        event->accept();
        return;
    }
    int code = VbKeyCode(event->key());
    const long col = ActiveCol(), row = ActiveRow();
    const QString before = GetText(col, row);
    if (code != 0 && KeyDown) {
        const int shift = VbShift(event->modifiers());
        Raise("KeyDown", [&] { KeyDown(code, shift); });
        if (code == 0) {
            // The page took the key; what it did with the cell (Delete empties it) is the user's edit.
            if (GetText(col, row) != before)
                NoteUserEdit(*this);
            event->accept();
            return;
        }
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        // Delete empties the active cell unless it is locked or display-only; Change follows when the
        // cell's text is other than before the key (also when the KeyDown handler emptied it).
        event->accept();
        const int pr = PhysicalRow(row), pc = PhysicalCol(col);
        if (pr < 0 || pc < 0 || IsHeaderCell(pr, pc) || col != ActiveCol() || row != ActiveRow())
            return;
        if (!IsProtectedCell(pr, pc))
            SetTextAt(pr, pc, QString());
        if (TextAt(pr, pc) != before) {
            NoteUserEdit(*this);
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

void SpreadGrid::PasteIntoActiveCell()
{
    const int pr = PhysicalRow(ActiveRow()), pc = PhysicalCol(ActiveCol());
    if (pr < 0 || pc < 0 || !IsEditableCell(pr, pc))
        return;
    const QString text = PastedText();
    if (text.isEmpty())
        return;
    const QModelIndex index = model()->index(pr, pc);
    if (currentIndex() != index)
        setCurrentIndex(index);
    // The text goes in as a typing of the user's that replaces the value (each check of the typing runs
    // on it), and the typing ends at once, as by Return.
    if (!edit(index, AnyKeyPressed, nullptr) || !editIndex_.isValid() || editIndex_ != index)
        return;
    QWidget* editor = indexWidget(index);
    const unsigned long toldBefore = vb::TimesUserTold();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        inPlaceEditor_ = line;
        typingEditor_ = line;
        InEditorEventDo([&] {
            line->selectAll();
            line->insert(text);
        });
    } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
        InEditorEventDo([&] { TypeIntoList(list, text); });
    }
    if (editIndex_ != index || indexWidget(index) != editor)
        return;
    if (vb::TimesUserTold() == toldBefore) {
        InEditorEventDo([this] { CloseCellEditor(); });
        return;
    }
    // A check of the typing told the user about the text pasted, its box shown in the middle of the key: a
    // typing that ends at once leaves nothing to mend, so the paste is refused whole, as a list's text that
    // begins no entry. The cell and every cell the typing's handlers wrote show their text of before, the
    // input it noted is forgotten, and no Change checks the text told about once more: one value pasted,
    // one message.
    const long c = LogicalCol(pc), r = LogicalRow(pr);
    InEditorEventDo([this, editor] { closeEditor(editor, QAbstractItemDelegate::RevertModelCache); });
    NoteEditTakenBack(*this, c, r);
}

void SpreadGrid::mousePressEvent(QMouseEvent* event)
{
    const UserEventScope user(*this);
    const QModelIndex index = indexAt(event->position().toPoint());
    pressIndex_ = index;
    if (!index.isValid() || IsHeaderCell(index.row(), index.column())) {
        // A header cell never becomes the active cell; a click there, or beside the cells, ends the
        // editing.
        CloseCellEditor();
        event->accept();
        return;
    }
    // A press on the cell of an editor opened by code and not typed into selects the cell.
    if (QWidget* editor = index == editIndex_ ? indexWidget(index) : nullptr;
        qobject_cast<QLineEdit*>(editor) && inPlaceEditor_ != editor)
        CloseCellEditor();
    QTableWidget::mousePressEvent(event);
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const UserEventScope user(*this);
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool header = index.isValid() && IsHeaderCell(index.row(), index.column());
    if (!header)
        QTableWidget::mouseReleaseEvent(event);
    else
        event->accept();
    if (!index.isValid() || index != pressIndex_ || event->button() != Qt::LeftButton)
        return;
    const long c = LogicalCol(index.column()), r = LogicalRow(index.row());
    RaiseAt("Click", Click, index.row(), index.column());
    if (header)
        return;
    const int type = EffectiveFormat(index.row(), index.column()).type.value_or(CellTypeEdit);
    if (type == CellTypeButton) {
        if (ButtonClicked)
            Raise("ButtonClicked", [&] { ButtonClicked(c, r, 0); });   // 0: the button is up again
    } else if (type == CellTypeComboBox && state() != QAbstractItemView::EditingState &&
               currentIndex() == index) {
        OpenCellEditor(index);
    }
}

void SpreadGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const UserEventScope user(*this);
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool header = index.isValid() && IsHeaderCell(index.row(), index.column());
    if (!header)
        QTableWidget::mouseDoubleClickEvent(event);
    else
        event->accept();
    // The cell is edited in place, the cursor at the end of its text; also when the page had opened it
    // already.
    if (index.isValid() && index == editIndex_ && event->button() == Qt::LeftButton)
        EditInPlaceAtEnd();
    if (index.isValid())
        RaiseAt("DblClick", DblClick, index.row(), index.column());
}

// Mouse work on the header rows and columns reaches the grid as on its own cells.
bool SpreadGrid::eventFilter(QObject* watched, QEvent* event)
{
    const UserEventScope user(*this);
    if (auto* editor = qobject_cast<QLineEdit*>(watched); editor && editor->parentWidget() == viewport())
        return TextEditorEvent(editor, event);
    if (auto* list = qobject_cast<QComboBox*>(watched); list && list->parentWidget() == viewport())
        return ListEditorEvent(list, event);
    QTableView* frozen = nullptr;
    for (QTableView* view : FrozenViews())
        if (view && watched == view->viewport())
            frozen = view;
    if (!frozen)
        return QTableWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        pressIndex_ = frozen->indexAt(e->position().toPoint());
        CloseCellEditor();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QModelIndex index = frozen->indexAt(e->position().toPoint());
        if (index.isValid() && index == pressIndex_ && e->button() == Qt::LeftButton)
            RaiseAt("Click", Click, index.row(), index.column());
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QModelIndex index = frozen->indexAt(e->position().toPoint());
        if (index.isValid())
            RaiseAt("DblClick", DblClick, index.row(), index.column());
        return true;
    }
    case QEvent::Wheel:
        QCoreApplication::sendEvent(viewport(), event);
        return true;
    default:
        return QTableWidget::eventFilter(watched, event);
    }
}

}  // namespace grid
