#include "platform/forms/WindowKeyboard.h"

#include "platform/vb/VbDispatch.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>

namespace forms {

namespace {

// The control a focused widget belongs to: a cell editor's grid, a list's or spin box's own line.
QWidget* FieldOf(QWidget* widget)
{
    if (!widget)
        return nullptr;
    for (QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (qobject_cast<QAbstractItemView*>(up) || qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up))
            return up;
    return widget;
}

// A box whose text the user cannot change.
bool TakesNoTyping(const QWidget& control)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(&control))
        return line->isReadOnly();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(&control))
        return lines->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(&control))
        return text->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&control))
        return spin->isReadOnly();
    return false;
}

// Shown, enabled, a field: the keys typed there do what the user sees.
bool TakesKeys(QWidget& widget)
{
    QWidget* field = FieldOf(&widget);
    return widget.isVisible() && widget.isEnabled() && widget.focusPolicy() != Qt::NoFocus && field &&
           IsKeyboardField(*field);
}

// The field of a window the keyboard was last in, noted on the window while the field lives.
constexpr const char* kLastField = "keyboardLastField";

QWidget* LastField(const QWidget& window)
{
    return window.property(kLastField).value<QPointer<QWidget>>().data();
}

QWidget* TopLevelWindow(const void* window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w == window)
            return w;
    return nullptr;
}

// A box that takes typing (not one inside a field: a cell's editor, a list's own line).
bool IsTextBox(QWidget& control)
{
    return FieldOf(&control) == &control && !TakesNoTyping(control) &&
           (qobject_cast<QLineEdit*>(&control) || qobject_cast<QPlainTextEdit*>(&control) ||
            qobject_cast<QTextEdit*>(&control));
}

void SelectAllOf(QWidget& control)
{
    if (auto* line = qobject_cast<QLineEdit*>(&control))
        line->selectAll();
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(&control))
        lines->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(&control))
        text->selectAll();
}

// The whole text of a box selected as the box gets the keyboard in its active window: at once when it
// has it, else at its next focus-in (its window brought to the front). Selected earlier, the text would
// not stay so: a line box drops its selection when its window is activated while it has no focus yet.
class SelectionAtFocus : public QObject {
public:
    explicit SelectionAtFocus(QWidget& box) : QObject(&box) { box.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // (the box's own focus-in keeps a selection; a click's press then puts the caret where it was)
            if (auto* box = qobject_cast<QWidget*>(watched); box && IsTextBox(*box))
                SelectAllOf(*box);
            deleteLater();
            watched->removeEventFilter(this);
        }
        return false;
    }
};

constexpr const char* kSelectionAtFocus = "keyboardSelectionAtFocus";

// A box that takes typing shows its whole text selected, as a box entered with Tab does: the first key
// typed replaces it.
void SelectWholeText(QWidget& control)
{
    if (!IsTextBox(control))
        return;
    if (control.hasFocus()) {
        SelectAllOf(control);
        return;
    }
    if (!control.findChild<SelectionAtFocus*>(kSelectionAtFocus, Qt::FindDirectChildrenOnly))
        (new SelectionAtFocus(control))->setObjectName(kSelectionAtFocus);
}

// How the control is given the keyboard: a window shown is brought to the front with it (a window only
// acted in keeps the keyboard there for when it is active again); a box given the keyboard as its window
// comes on screen selects its text, whatever the route (the caret a load or an earlier click left there
// would put the first key in front of the text, and window activation gives a box no focus event of its
// own that could select it).
struct Giving {
    bool activate = true;
    bool selectText = false;
};

void Give(QWidget& window, QWidget& control, Giving how = {})
{
    if (QApplication::focusWidget() != &control)
        control.setFocus(Qt::OtherFocusReason);
    if (how.selectText)
        SelectWholeText(control);
    if (how.activate && !window.isActiveWindow())
        window.activateWindow();
}

// A place a window shown may give the keyboard to, in the order of its fields: a field on show and
// enabled that takes keys, not a push button. A grid is no such place: a grid that shows cells takes the
// keyboard at its active cell before any field does (the rule for shown windows' cells), so one met here
// shows none and the keys typed there would land nowhere the user sees. A list or tree without an entry,
// and a drop-down list without one, likewise.
bool FirstFieldCandidate(QWidget& widget)
{
    if (!(widget.focusPolicy() & Qt::TabFocus) || !TakesKeys(widget))
        return false;
    QWidget* field = FieldOf(&widget);
    if (qobject_cast<QTableView*>(field))
        return false;
    if (auto* view = qobject_cast<QAbstractItemView*>(field))
        return view->model() && view->model()->rowCount() > 0;
    if (auto* list = qobject_cast<QComboBox*>(field))
        return list->isEditable() || list->count() > 0;
    return true;
}

// A window the command showed (a page opened by any route, shown again, or showing another sample or
// tab): the keyboard goes to one place the user sees, whatever held it before (a box of another borehole
// or of an earlier visit is no place for the next key): the control the code gave it, when that takes
// keys; else the grid that shows its active cell (where the load or the command set it); else the first
// field. Never a push button, never nothing while the window has a field.
bool KeyboardOfShownWindow(QWidget& window, const vb::ActedWindow& acted, const vb::ShownWindowKeyboard& cells)
{
    QWidget* holder = window.focusWidget();
    const bool holderShown = holder && holder->isVisible() && holder->isEnabled() && window.isAncestorOf(holder);
    if (acted.placed && holderShown && TakesKeys(*holder) && !qobject_cast<QTableView*>(FieldOf(holder))) {
        // The code chose the control: the keys go there, its window in front unless another is.
        const QWidget* active = QApplication::activeWindow();
        if (!active || active == &window)
            Give(window, *holder, {.selectText = true});
        return true;
    }
    if (holder && !holderShown)
        holder->clearFocus();  // a control hidden (its tab left) or disabled holds no keys
    if (cells && cells(acted.window))
        return true;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
        if (window.isAncestorOf(w) && FirstFieldCandidate(*w)) {
            Give(window, *w, {.selectText = true});
            return true;
        }
    }
    // A page without a field (nothing of the borehole to type into yet) holds the keys itself: a key typed
    // there presses no button and goes to no grid without cells (the window system, activating a window
    // whose keys are nowhere, would give them to the first control it takes in, a button or such a grid).
    window.setFocus(Qt::OtherFocusReason);
    if (!window.isActiveWindow())
        window.activateWindow();
    return true;
}

bool KeyboardOfActedWindow(const vb::ActedWindow& acted, const vb::ShownWindowKeyboard& cells)
{
    QWidget* window = TopLevelWindow(acted.window);
    if (!window || !window->isVisible() || (acted.lost && !window->isActiveWindow()))
        return false;
    if (acted.shown)
        return KeyboardOfShownWindow(*window, acted, cells);
    // A window a box was shown over keeps what has its keyboard.
    QWidget* holder = window->focusWidget();
    const bool holderShown = holder && holder->isVisible() && holder->isEnabled() && window->isAncestorOf(holder);
    // A box closed over a window leaves no window active where the cell the command named could not take
    // the keys (its grid disabled): the window acted in is brought back then, so that the keys go to a
    // control of it, never to none.
    const bool activate = !QApplication::activeWindow();
    if (holderShown) {
        if (acted.placed) {
            const QWidget* active = QApplication::activeWindow();
            if (!active || active == window)
                Give(*window, *holder);
            return true;
        }
        // A push button (the one that ran the command) is no place for the next value: the field used last
        // is, where no cell the command named could take the keys.
        const bool keeps = (!qobject_cast<QAbstractButton*>(holder) || IsKeyboardField(*holder)) &&
                           !TakesNoTyping(*FieldOf(holder));
        if (keeps) {
            if (activate)
                Give(*window, *holder);
            return true;
        }
    } else if (holder) {
        // A control hidden (its tab left) or disabled holds no keys: it is no place to come back to.
        holder->clearFocus();
    }
    if (cells && cells(acted.window))
        return true;
    const Giving how{.activate = activate};
    if (QWidget* last = LastField(*window); last && window->isAncestorOf(last) && TakesKeys(*last)) {
        Give(*window, *last, how);
        return true;
    }
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && TakesKeys(*w)) {
            Give(*window, *w, how);
            return true;
        }
    }
    return false;
}

// Once a command is over: the window the user is in holds its keyboard at a control it shows and enables
// (a load that hid the box holding it, a control disabled or closed by the command, an editor of a grid on a
// tab not shown giving the keys back, a save that took them for its write, leave it nowhere): else the
// window is settled by its rule, its field used last or its first field. A box or a list open is the
// user's for now.
void HoldActiveWindowToItsFields()
{
    QWidget* window = QApplication::activeWindow();
    if (!window || !window->isVisible() || window->isMinimized() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return;
    QWidget* holder = QApplication::focusWidget();
    if (holder && holder->window() == window && (holder == window || (holder->isVisible() && holder->isEnabled())))
        return;
    vb::KeyboardLost(window);
}

// A focus that went to no control, or to one hidden or disabled, outside any command (the window system
// activating a window, a frame giving a child window's keys back to the control it had last): the active
// window is held to its fields once the events of the moment are done.
void HoldActiveWindowLater()
{
    static bool queued = false;
    if (queued)
        return;
    queued = true;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            queued = false;
            if (vb::DispatchDepth() == 0)
                HoldActiveWindowToItsFields();
        },
        Qt::QueuedConnection);
}

}  // namespace

bool IsKeyboardField(const QWidget& control)
{
    if (qobject_cast<const QAbstractButton*>(&control))
        return qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control);
    if (qobject_cast<const QAbstractItemView*>(&control) || qobject_cast<const QComboBox*>(&control))
        return true;
    if (qobject_cast<const QLineEdit*>(&control) || qobject_cast<const QPlainTextEdit*>(&control) ||
        qobject_cast<const QTextEdit*>(&control) || qobject_cast<const QAbstractSpinBox*>(&control))
        return !TakesNoTyping(control);
    return false;
}

QWidget* WindowOfCommand()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* acted = TopLevelWindow(vb::LastWindowActed());
    return acted && acted->isVisible() ? acted : nullptr;
}

void WatchFieldsUsed()
{
    static bool watching = false;
    if (watching || !qApp)
        return;
    watching = true;
    vb::SetWindowFieldsKeyboard(KeyboardOfActedWindow);
    vb::SetCommandEndCheck(HoldActiveWindowToItsFields);
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (!now || !now->isVisible() || !now->isEnabled())
            HoldActiveWindowLater();
        // A window off the screen takes no keys. The window system may still activate one just hidden (its
        // activation after a box was queued before a command hid it), and Qt then gives the keyboard to the
        // control after the one the window held: that is no field used, and none to come back to.
        if (now && !now->window()->isVisible()) {
            now->clearFocus();
            return;
        }
        QWidget* field = FieldOf(now);
        if (!field || !IsKeyboardField(*field))
            return;
        if (QWidget* window = field->window(); window && window != field)
            window->setProperty(kLastField, QVariant::fromValue(QPointer<QWidget>(field)));
    });
}

}  // namespace forms
