/*
 * Gives a Qt widget the properties and events of a VB control, and lets a host track its controls.
 * Each control registers with its host on construction and watches its widget through an event
 * filter, which turns Qt focus and key events into GotFocus, LostFocus, KeyDown, KeyPress and
 * KeyUp. The host's `focused_` pointer, not Qt's own focus, decides whether a focus event is
 * raised. Tab indexes are kept as an unbroken run from 0 and handed to Qt as a chain of widgets.
 * Positions and sizes are converted between twips and pixels on the way in and out.
 */
#include "platform/forms/Control.h"
#include "platform/vb/VbDispatch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <utility>

namespace forms {

// Rounds to the nearest pixel, so a size that went through ToTwips comes back unchanged.
int ToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
int ToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Red is in the lowest byte, the reverse of the usual RRGGBB order: 0xFF8000 gives red 0, green
// 128, blue 255.
QColor ToQColor(OleColor color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

OleColor ToOleColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

// --- ControlHost ---

Control* ControlHost::FindControl(const QString& name) const
{
    for (Control* c : controls_)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

// A new control goes last in the tab order: the fourth one gets index 3.
void ControlHost::Register(Control* control)
{
    control->tabIndex_ = static_cast<int>(controls_.size());
    controls_.push_back(control);
}

void ControlHost::Unregister(Control* control)
{
    // Cleared so that the host doesn't keep a pointer to a control that is being destroyed.
    if (focused_ == control)
        focused_ = nullptr;
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    std::vector<Control*> order = controls_;
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex_ < b->tabIndex_; });
    // Closes the gap the control left: indexes 0, 2, 3 become 0, 1, 2.
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->tabIndex_ = static_cast<int>(i);
}

void ControlHost::LeaveFocusedControl()
{
    // Cleared before the event is raised, so the handler already sees no focused control, and a
    // later FocusOut of the same widget raises no second LostFocus.
    Control* left = std::exchange(focused_, nullptr);
    if (left)
        left->LostFocus.Raise();
}

void ControlHost::ApplyTabOrder()
{
    std::vector<Control*> order = controls_;
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex_ < b->tabIndex_; });
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->widget_, order[i]->widget_);
}

// --- Control ---

class Control::Filter : public QObject {
public:
    // A separate QObject receives the events, since Control itself is combined with widget classes
    // that already derive from QObject.
    explicit Filter(Control& owner) : owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return owner_.FilterEvent(watched, event); }

private:
    Control& owner_;
};

Control::Control(QWidget& widget, ControlHost& host, const QString& name, QWidget* container)
    : widget_(&widget), host_(&host), name_(name), filter_(std::make_unique<Filter>(*this))
{
    widget.setObjectName(name);
    widget.setParent(container ? container : host.Client());
    widget.installEventFilter(filter_.get());
    // setParent hides a widget, so it has to be shown again.
    widget.setVisible(true);
    host.Register(this);
}

// Reaches into the host, which must therefore outlive its controls.
Control::~Control() { host_->Unregister(this); }

QString Control::SourceName() const
{
    // An element of a control array carries its index: "cmd" with index 2 gives "cmd(2)". A
    // negative index means a control outside an array.
    return index_ >= 0 ? name_ + QStringLiteral("(%1)").arg(index_) : name_;
}

// Events of the part take the same path as the widget's own, so a keystroke in an inner editor
// raises this control's events.
void Control::WatchAlso(QObject& part) { part.installEventFilter(filter_.get()); }

bool Control::FilterEvent(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // Focus that leaves with the window's deactivation (a message box, another program) or for a
        // drop-down list of the control itself stays with the control as VB sees it, and coming back
        // to it is no new GotFocus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason)
            return false;
        if (event->type() == QEvent::FocusIn) {
            if (host_->focused_ != this) {
                // Set before the event is raised, so a handler that asks the host finds this
                // control as the focused one.
                host_->focused_ = this;
                GotFocus.Raise();
            }
        } else if (reason != Qt::ActiveWindowFocusReason && host_->focused_ == this) {
            host_->focused_ = nullptr;
            LostFocus.Raise();
        }
        return false;
    }
    case QEvent::KeyPress:
        NoteEnteredAgain();
        return HandleKeyPress(watched, event);
    case QEvent::MouseButtonPress:
        NoteEnteredAgain();
        return false;
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = VbKeyCode(key->key());
        // Unmapped keys, Tab and keys arriving during a resend go to the widget without a KeyUp.
        if (code == 0 || code == vbKeyTab || resending_)
            return false;
        KeyUp.Raise(code, VbShift(key->modifiers()));
        // A handler that sets the code to 0 swallows the release.
        return code == 0;
    }
    default:
        return false;
    }
}

void Control::NoteEnteredAgain()
{
    // A control that kept the keyboard through a load its host forgot it at is the user's again.
    if (host_->focused_ == nullptr && (widget_->hasFocus() || widget_->isAncestorOf(QApplication::focusWidget())))
        host_->focused_ = this;
}

// Runs KeyDown first and KeyPress second, and returns true when the widget must not see the key.
// Setting the code to 0 in either handler cancels the keystroke, and a cancelled KeyDown also
// prevents KeyPress.
bool Control::HandleKeyPress(QObject* watched, QEvent* event)
{
    // The replacement event sent below passes through this same filter; without this check it
    // would raise the key events a second time.
    if (resending_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;  // moves the focus; VB gives it to no key event
    int code = VbKeyCode(key->key());
    if (code != 0 && KeyDown) {
        KeyDown.Raise(code, VbShift(key->modifiers()));
        if (code == 0)
            return true;
    }
    const QString text = key->text();
    // Arrow and function keys have no text and so no KeyPress. Ctrl and Alt combinations are left
    // to the widget too.
    if (text.isEmpty() || !KeyPress || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    int ascii = text.at(0).unicode();
    const int typed = ascii;
    KeyPress.Raise(ascii);
    if (ascii == 0)
        return true;
    // If the handler turns 'a' (97) into 'A' (65), a new key event with the text "A" is sent and
    // the original is dropped by returning true.
    if (ascii != typed) {
        const QChar changed(static_cast<char16_t>(ascii));
        // Qt numbers letter keys by their capitals, so 'b' (98) becomes 66, Qt::Key_B. Return,
        // Backspace and Escape have Qt codes unrelated to their characters and are mapped one by
        // one.
        int qtKey = changed.toUpper().unicode();
        if (ascii == vbKeyReturn)
            qtKey = Qt::Key_Return;
        else if (ascii == vbKeyBack)
            qtKey = Qt::Key_Backspace;
        else if (ascii == vbKeyEscape)
            qtKey = Qt::Key_Escape;
        QKeyEvent replacement(QEvent::KeyPress, qtKey, key->modifiers(), QString(changed));
        resending_ = true;
        // sendEvent delivers before it returns, so the flag covers just this event and the event
        // object can live on the stack.
        QCoreApplication::sendEvent(watched, &replacement);
        resending_ = false;
        return true;
    }
    return false;
}

// Reads the control's own setting. QWidget::isEnabled would also be false when only the container
// is disabled.
bool Control::Enabled() const { return !widget_->testAttribute(Qt::WA_ForceDisabled); }
void Control::SetEnabled(bool enabled) { widget_->setEnabled(enabled); }
// Likewise the control's own setting: it stays true while the window around it isn't shown.
bool Control::Visible() const { return !widget_->isHidden(); }
void Control::SetVisible(bool visible) { widget_->setVisible(visible); }

int Control::Left() const { return ToTwips(widget_->x()); }
int Control::Top() const { return ToTwips(widget_->y()); }
int Control::Width() const { return ToTwips(widget_->width()); }
int Control::Height() const { return ToTwips(widget_->height()); }
void Control::SetLeft(double twips) { widget_->move(ToPixels(twips), widget_->y()); }
void Control::SetTop(double twips) { widget_->move(widget_->x(), ToPixels(twips)); }
void Control::SetWidth(double twips) { widget_->resize(std::max(0, ToPixels(twips)), widget_->height()); }
void Control::SetHeight(double twips) { widget_->resize(widget_->width(), std::max(0, ToPixels(twips))); }

void Control::Move(double left, double top, double width, double height)
{
    widget_->move(ToPixels(left), ToPixels(top));
    // A negative width or height keeps the current one, so a caller can move without resizing.
    widget_->resize(width < 0 ? widget_->width() : ToPixels(width),
                    height < 0 ? widget_->height() : ToPixels(height));
}

void Control::SetFocus()
{
    if (!Enabled() || !Visible())
        return;
    // The code chose where the keyboard goes: a cell named before no longer asks for it.
    vb::KeyboardPlaced(widget_->window());
    widget_->setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const { return widget_->hasFocus(); }

// Moves the control to a place in the tab order and renumbers the others. With A, B, C, D, giving
// A index 2 first leaves B, C, D and then makes B, C, A, D.
void Control::SetTabIndex(int index)
{
    std::vector<Control*> order = host_->controls_;
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex_ < b->tabIndex_; });
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    // Clamped after the control was taken out, so a too large index means the last place and a
    // negative one the first.
    index = std::clamp(index, 0, static_cast<int>(order.size()));
    order.insert(order.begin() + index, this);
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->tabIndex_ = static_cast<int>(i);
    host_->ApplyTabOrder();
}

// While Tab passes the control over, `tabPolicy_` holds its real policy, and the answer comes from
// there instead of from the widget.
bool Control::TabStop() const { return (tabPolicy_.value_or(widget_->focusPolicy()) & Qt::TabFocus) != 0; }

void Control::SetTabStop(bool stop)
{
    const Qt::FocusPolicy policy = stop ? Qt::StrongFocus : Qt::ClickFocus;
    // While passed over, only the remembered policy changes; it takes effect when
    // PassOverByTab(false) restores it.
    if (tabPolicy_)
        tabPolicy_ = policy;
    else
        widget_->setFocusPolicy(policy);
}

void Control::PassOverByTab(bool passOver)
{
    // A repeated call must do nothing: a second save would store the reduced ClickFocus as the
    // control's own policy, and its tab stop would be lost.
    if (passOver == tabPolicy_.has_value())
        return;
    if (!passOver) {
        widget_->setFocusPolicy(*std::exchange(tabPolicy_, std::nullopt));
        return;
    }
    const Qt::FocusPolicy own = widget_->focusPolicy();
    tabPolicy_ = own;
    // A policy without the Tab bit is left alone, so a control with NoFocus doesn't become
    // focusable by click.
    if (own & Qt::TabFocus)
        widget_->setFocusPolicy(Qt::ClickFocus);
}

QString Control::ToolTipText() const { return widget_->toolTip(); }
void Control::SetToolTipText(const QString& text) { widget_->setToolTip(text); }

OleColor Control::BackColor() const { return ToOleColor(widget_->palette().color(widget_->backgroundRole())); }

void Control::SetBackColor(OleColor color)
{
    QPalette p = widget_->palette();
    // Widgets differ in the palette role they paint their background with, entry fields using Base
    // and push buttons Button, so all three are set.
    p.setColor(QPalette::Base, ToQColor(color));
    p.setColor(QPalette::Window, ToQColor(color));
    p.setColor(QPalette::Button, ToQColor(color));
    widget_->setPalette(p);
    widget_->setAutoFillBackground(true);
}

OleColor Control::ForeColor() const { return ToOleColor(widget_->palette().color(widget_->foregroundRole())); }

void Control::SetForeColor(OleColor color)
{
    QPalette p = widget_->palette();
    p.setColor(QPalette::Text, ToQColor(color));
    p.setColor(QPalette::WindowText, ToQColor(color));
    p.setColor(QPalette::ButtonText, ToQColor(color));
    widget_->setPalette(p);
}

QFont Control::Font() const { return widget_->font(); }
void Control::SetFont(const QFont& font) { widget_->setFont(font); }

// For a double click Qt sends press, release, double click, release, so with the left button the
// handlers run as Click, DblClick, Click. The false result lets the event go on to the widget.
bool RaiseMouseClicks(QEvent* event, const Event<>& click, const Event<>& dblClick)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        click.Raise();
    else if (event->type() == QEvent::MouseButtonDblClick)
        dblClick.Raise();
    return false;
}

// Qt deletes child widgets along with their parent. Detaching the controls first leaves their
// deletion to whoever owns them.
void ReleaseChildControls(QWidget* widget)
{
    // The search is recursive and returns a separate list, so controls nested in containers are
    // found too and reparenting doesn't disturb the loop.
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    for (QWidget* child : children)
        if (dynamic_cast<Control*>(child))
            child->setParent(nullptr);
}

}  // namespace forms
