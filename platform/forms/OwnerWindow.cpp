#include "platform/forms/OwnerWindow.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace forms {

namespace {

// The frame's margins as the window system reports them (none while the window manager has not framed
// the window yet). The native window's own report: the widget's copy is not brought up to date when the
// manager frames a window again where it stood.
QMargins KnownMargins(const QWidget& window)
{
    if (const QWindow* native = window.windowHandle())
        return native->frameMargins();
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

QSize Extent(const QMargins& margins) { return {margins.left() + margins.right(), margins.top() + margins.bottom()}; }

bool Frameless(const QWidget& window) { return window.windowFlags().testFlag(Qt::FramelessWindowHint); }

// Puts the window's own place (not its frame's) so that the frame, with these margins, has its top-left
// corner at `frameTopLeft`: the window manager draws the title bar above the window, not over what lies
// above. Whether the window was placed or sized by the program stays as it was.
void MoveFrameTo(QWidget& window, QPoint frameTopLeft, const QMargins& margins)
{
    const QRect place = ClientPlace(frameTopLeft, window.size(), margins);
    if (window.geometry() == place)
        return;
    const bool placed = window.testAttribute(Qt::WA_Moved);
    const bool sized = window.testAttribute(Qt::WA_Resized);
    window.setGeometry(place);
    window.setAttribute(Qt::WA_Moved, placed);
    window.setAttribute(Qt::WA_Resized, sized);
}

// Below the anchor, else above it where only there the frame fits inside the area.
QPoint BesidePlace(const QRect& anchor, QSize frame, const QRect& area)
{
    QPoint place(anchor.left(), anchor.bottom() + 1);
    if (!area.isEmpty() && place.y() + frame.height() > area.bottom() + 1 && anchor.top() - frame.height() >= area.top())
        place.setY(anchor.top() - frame.height());
    return place;
}

// A placement made before the window manager framed the window: once the frame is known, the window is
// placed again as asked, with its real frame. Lives as a child of the window; gone once done, when the
// window is hidden, or after a while (a manager that never frames it).
//
// While the manager frames a window the window system reports passing states: margins taken from a frame
// not yet sized (nothing above, fifty below), the window at the frame's own corner (0,0). Only once the
// window is on the screen (exposed) are the frame and the place it reports the manager's last word, so
// the window waits for that, and then for the reports already queued behind it. What the window system
// reports meanwhile says nothing of where the window is meant to be; a move or resize by the program
// itself (not through a placement, which comes here as an update) does, and the window stays as the
// program left it.
class FramePending : public QObject {
public:
    static constexpr const char* kName = "forms::FramePending";

    FramePending(QWidget& window, const WindowPlace& place, QPoint at, const QRect& placed)
        : QObject(&window), window_(window), place_(Fixed(place, at)), owner_(place.owner), at_(at), placed_(placed)
    {
        setObjectName(QString::fromLatin1(kName));
        window.installEventFilter(this);
        QTimer::singleShot(10000, this, [this] { Done(); });
    }

    static FramePending* Of(QWidget& window)
    {
        return window.findChild<FramePending*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly);
    }

    // A later placement before the frame is known: the one asked now, unless it keeps the window where
    // this one put it (where it stands, or a place given that is where it stands), which keeps this
    // one's way of placing it, inside the area and with the sizing rule given now.
    void Update(const WindowPlace& place, QPoint at, const QRect& placed)
    {
        const bool keeps = place.anchor == WindowPlace::Anchor::Stays ||
                           (place.anchor == WindowPlace::Anchor::At && place.point == at_);
        if (keeps) {
            place_.area = place.area;
            if (place.size)
                place_.size = place.size;
            place_.placed = place_.placed || place.placed;
        } else {
            place_ = Fixed(place, at);
            owner_ = place.owner;
        }
        at_ = at;
        placed_ = placed;
        movedByTheProgram_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_ || done_)
            return false;
        switch (event->type()) {
        case QEvent::Hide:
            Done();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (!event->spontaneous() && window_.geometry() != placed_)
                movedByTheProgram_ = true;
            [[fallthrough]];
        case QEvent::Show:
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::ActivationChange:
            if (!checkQueued_ && OnTheScreen()) {
                checkQueued_ = true;
                QTimer::singleShot(0, this, [this] { Framed(); });
            }
            break;
        default: break;
        }
        return false;
    }

private:
    bool OnTheScreen() const
    {
        const QWindow* native = window_.windowHandle();
        return native && native->isExposed() && !KnownMargins(window_).isNull();
    }

    void Framed()
    {
        checkQueued_ = false;
        if (done_ || !OnTheScreen())
            return;
        Done();
        if (KeptByTheManager(window_) || movedByTheProgram_)
            return;
        WindowPlace again = place_;
        again.owner = owner_;
        if (again.anchor == WindowPlace::Anchor::CentredOn && !owner_) {
            again.anchor = WindowPlace::Anchor::At;
            again.point = at_;
        }
        PlaceWindow(window_, again);
    }

    // Where it stands is, once framed, where it was put.
    static WindowPlace Fixed(WindowPlace place, QPoint at)
    {
        if (place.anchor == WindowPlace::Anchor::Stays) {
            place.anchor = WindowPlace::Anchor::At;
            place.point = at;
        }
        return place;
    }

    void Done()
    {
        if (done_)
            return;
        done_ = true;
        window_.removeEventFilter(this);
        setParent(nullptr);   // no longer found by a placement made from here on
        deleteLater();
    }

    QWidget& window_;
    WindowPlace place_;
    QPointer<const QWidget> owner_;
    QPoint at_;       // where the frame was put
    QRect placed_;    // where the window was put
    bool movedByTheProgram_ = false;
    bool done_ = false;
    bool checkQueued_ = false;
};

}  // namespace

bool KeptByTheManager(const QWidget& window) { return window.windowState() & kManagerStates; }

QRect PlaceWindow(QWidget& window, const WindowPlace& place)
{
    const QMargins margins = FrameMargins(window);
    const QSize extent = Extent(margins);
    const QPoint stands = window.geometry().topLeft() - QPoint(margins.left(), margins.top());
    if (KeptByTheManager(window))
        return {stands, window.size() + extent};
    if (place.size && !place.area.isEmpty()) {
        const QSize client = place.size(place.area.size() - extent);
        if (client != window.size())
            window.resize(client);
    }
    const QSize frame = window.size() + extent;
    QPoint at = stands;
    switch (place.anchor) {
    case WindowPlace::Anchor::Stays: break;
    case WindowPlace::Anchor::At: at = place.point; break;
    case WindowPlace::Anchor::CentredOn:
        if (place.owner)
            at = CentredOn(*place.owner, frame);
        break;
    case WindowPlace::Anchor::Beside: at = BesidePlace(place.beside, frame, place.area); break;
    }
    at = KeptInside(QRect(at, frame), place.area);
    MoveFrameTo(window, at, margins);
    if (place.placed)
        window.setAttribute(Qt::WA_Moved);
    // Not framed yet: placed again once it is.
    if (KnownMargins(window).isNull() && !Frameless(window)) {
        if (FramePending* waiting = FramePending::Of(window))
            waiting->Update(place, at, window.geometry());
        else
            new FramePending(window, place, at, window.geometry());
    }
    return {at, frame};
}

QSize ShrunkInto(const QWidget& window, QSize room)
{
    return room.boundedTo(window.size()).expandedTo(window.minimumSize());
}

QMargins FrameMargins(const QWidget& window)
{
    // A window hidden again reports no frame until the manager frames it anew, with the frame it had:
    // that one counts meanwhile (its owner's may differ, as a maximised frame's has no borders, and the
    // window would come back that much off its place each time it is shown again).
    static const char* const kLastFrame = "forms_lastFrameMargins";
    if (const QMargins own = KnownMargins(window); !own.isNull()) {
        if (window.property(kLastFrame).value<QMargins>() != own)
            const_cast<QWidget&>(window).setProperty(kLastFrame, QVariant::fromValue(own));
        return own;
    }
    if (const QVariant last = window.property(kLastFrame); last.isValid() && !Frameless(window))
        return last.value<QMargins>();
    // The same manager draws both; a maximised owner's frame (no borders) is only near, and the window
    // is placed again once its own is known.
    const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (parent && parent->isVisible())
        if (const QMargins theirs = KnownMargins(*parent); !theirs.isNull())
            return theirs;
    if (!window.testAttribute(Qt::WA_WState_Created) && !Frameless(window))
        return {4, 28, 4, 4};
    return {};
}

QPoint KeptInside(const QRect& frame, const QRect& area)
{
    if (area.isEmpty())
        return frame.topLeft();
    return {std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
            std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()))};
}

QPoint CentredOn(const QWidget& parent, QSize frame)
{
    const QMargins margins = KnownMargins(parent);
    const QRect around = parent.geometry().marginsAdded(margins);
    QPoint place(around.x() + (around.width() - frame.width()) / 2, around.y() + (around.height() - frame.height()) / 2);
    const QScreen* screen = parent.screen();
    if (!screen)
        return place;
    // On the parent's screen, the top-left corner (title bar and close box) never off it.
    const QRect available = screen->availableGeometry();
    place.setX(std::max(available.left(), std::min(place.x(), available.right() + 1 - frame.width())));
    place.setY(std::max(available.top(), std::min(place.y(), available.bottom() + 1 - frame.height())));
    return place;
}

QRect ClientPlace(QPoint frameTopLeft, QSize client, const QMargins& margins)
{
    return {frameTopLeft + QPoint(margins.left(), margins.top()), client};
}

}  // namespace forms
