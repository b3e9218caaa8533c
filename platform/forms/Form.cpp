#include "platform/forms/Form.h"
#include "platform/forms/OwnerWindow.h"
#include "platform/forms/Waits.h"
#include "platform/forms/WindowKeyboard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <map>
#include <utility>

namespace forms {

namespace {

struct Registry {
    std::vector<Form*> loaded;
    std::map<std::type_index, Form*> singles;
    QPointer<QWidget> owner;
    std::vector<QPointer<QWidget>> heldElsewhere;  // owned windows that are no forms
};

Registry& registry()
{
    static Registry r;
    return r;
}

void forget(Form* form)
{
    auto& r = registry();
    r.loaded.erase(std::remove(r.loaded.begin(), r.loaded.end(), form), r.loaded.end());
    for (auto it = r.singles.begin(); it != r.singles.end();)
        it = it->second == form ? r.singles.erase(it) : std::next(it);
}

// The flags of a window that belongs to the owner: a dialog-type window, the kind X11 window systems are
// told stays above the window it belongs to (a plain window with a parent is placed as any other and goes
// behind the owner once that is clicked), with a maximise and a close button unless its own title bar
// was chosen (customised or frameless). No minimise button: such a window is minimised with its owner,
// and a window manager minimises the owner with it (the whole program then leaves the screen).
Qt::WindowFlags OwnedWindowFlags(Qt::WindowFlags flags)
{
    flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
    if (flags & (Qt::CustomizeWindowHint | Qt::FramelessWindowHint))
        return flags;
    constexpr Qt::WindowFlags buttons = Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                                        Qt::WindowFullscreenButtonHint | Qt::WindowContextHelpButtonHint;
    return (flags & ~buttons) | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
}

// Gives a window a new owner window (with OwnedWindowFlags; none when `owner` is null) while it keeps
// its place: its position on the screen and whether it was ever placed (a window never placed still
// opens centred on its owner).
void GiveOwner(QWidget& window, QWidget* owner)
{
    const QMargins margins = FrameMargins(window);
    const QPoint place = window.geometry().topLeft() - QPoint(margins.left(), margins.top());
    const bool placed = window.testAttribute(Qt::WA_Moved);
    window.setParent(owner, owner ? OwnedWindowFlags(window.windowFlags()) : window.windowFlags());
    PlaceWindow(window, {.anchor = WindowPlace::Anchor::At, .point = place});
    window.setAttribute(Qt::WA_Moved, placed);
}

// Makes a window that has no parent yet a window of the owner window; it keeps its place on the screen.
void TakeOwner(QWidget& window)
{
    QWidget* owner = registry().owner;
    if (!owner || window.parentWidget() || owner == &window)
        return;
    GiveOwner(window, owner);
}

}  // namespace

// The area below the menu bar that holds the controls.
class Form::ClientArea : public QWidget {
public:
    explicit ClientArea(Form& form) : QWidget(&form), form_(form) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        form_.ClientResized();
    }

private:
    Form& form_;
};

Form::Form(const QString& name) : name_(name)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The client area fills the window; it scrolls only while the window area holds the form smaller
    // than it asked to be.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ClientScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    client_ = new ClientArea(*this);
    scroll_->setWidget(client_);
    layout_->addWidget(scroll_);
    resize(ToPixels(4800), ToPixels(3600));  // VB's size of a new form, until the page sets its own
    registry().loaded.push_back(this);
    TakeOwner(*this);
    WatchFieldsUsed();
    // Alt+F4 closes the window the focus is in, as the window system closes it (a window manager that
    // takes the keys itself sends the same close): a form of its own, or the frame that hosts it.
    auto* closeKeys = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    closeKeys->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(closeKeys, &QShortcut::activated, this, [this] { window()->close(); });
}

Form::~Form()
{
    forget(this);
    // The forms this one owns (shown with it as their owner form) outlive it: back to the frame.
    for (Form* form : registry().loaded)
        if (form->parentWidget() == this && form->isWindow()) {
            const bool shown = form->isVisible();
            GiveOwner(*form, registry().owner);
            if (shown)
                form->show();
        }
    if (modalLoop_)
        modalLoop_->quit();
    ReleaseChildControls(this);
}

QWidget* Form::Client() { return client_; }

QWidget& Form::Outer() const
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return *sub;
    return const_cast<Form&>(*this);
}

namespace {

// An empty caption shows no title: the window system would put the program's name in an empty title,
// so the window's title is a blank instead.
const QString kNoTitle = QStringLiteral(" ");

}  // namespace

QString Form::Caption() const
{
    const QString title = Outer().windowTitle();
    return title == kNoTitle ? QString() : title;
}

void Form::SetCaption(const QString& caption)
{
    const QString title = caption.isEmpty() ? kNoTitle : caption;
    setWindowTitle(title);
    Outer().setWindowTitle(title);
}

void Form::Show(int modal, Form& ownerForm)
{
    QWidget* owner = ownerForm.Outer().window();
    if (owner != this && &Outer() == this && isWindow() && parentWidget() != owner)
        GiveOwner(*this, owner);
    Show(modal);
}

void Form::Show(int modal)
{
    TakeOwner(*this);
    // A window shown holds the keyboard where its load (or the command) last named a cell.
    vb::NoteWindowShown(Outer().window());
    QWidget& outer = Outer();
    KeepInArea();
    // A window never placed opens centred on the window it belongs to (else on the active window), its
    // frame (the owner's until its own is known) counted; once shown, its own frame is known and it is
    // centred again with it.
    const QWidget* centreOn = nullptr;
    if (&outer == this && isWindow() && !testAttribute(Qt::WA_Moved) && !isVisible()) {
        const QWidget* parent = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
        if (parent && parent != this && parent->isVisible())
            centreOn = parent;
    }
    const auto centre = [this, centreOn] {
        if (!centreOn)
            return;
        // placed: else the window system would choose its place
        PlaceWindow(*this, {.anchor = WindowPlace::Anchor::CentredOn, .owner = centreOn, .area = WindowArea(),
                            .size = SizingRule(), .placed = true});
    };
    centre();
    if (modal != vbModal) {
        outer.show();
        centre();
        if (&outer != this)
            show();
        outer.raise();
        outer.activateWindow();
        return;
    }
    if (modalLoop_)
        return;  // already shown modally
    outer.setWindowModality(Qt::ApplicationModal);
    outer.show();
    centre();
    QPointer<Form> self(this);
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
    if (!self)
        return;
    modalLoop_ = nullptr;
    outer.setWindowModality(Qt::NonModal);
}

void Form::Hide()
{
    Outer().hide();
    if (modalLoop_)
        modalLoop_->quit();
}

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (modalLoop_)
        modalLoop_->quit();
}

bool Form::Visible() const { return Outer().isVisible(); }
void Form::SetVisible(bool visible) { visible ? Show() : Hide(); }

namespace {

// A window's place is that of its frame (the title bar's top-left corner), where the window manager draws
// it or, until it has, will draw it (FrameMargins).
QPoint OuterPlace(const QWidget& outer)
{
    if (!outer.isWindow())
        return outer.pos();
    const QMargins margins = FrameMargins(outer);
    return outer.geometry().topLeft() - QPoint(margins.left(), margins.top());
}

void PlaceOuter(QWidget& outer, QPoint place)
{
    if (!outer.isWindow()) {
        outer.move(place);
        return;
    }
    PlaceWindow(outer, {.anchor = WindowPlace::Anchor::At, .point = place, .placed = true});
}

}  // namespace

int Form::Left() const { return ToTwips(OuterPlace(Outer()).x()); }
int Form::Top() const { return ToTwips(OuterPlace(Outer()).y()); }
int Form::Width() const { return ToTwips(WantedOuterSize().width()); }
int Form::Height() const { return ToTwips(WantedOuterSize().height()); }
void Form::SetLeft(double twips)
{
    PlaceOuter(Outer(), QPoint(ToPixels(twips), OuterPlace(Outer()).y()));
    KeepInArea();
}

void Form::SetTop(double twips)
{
    PlaceOuter(Outer(), QPoint(OuterPlace(Outer()).x(), ToPixels(twips)));
    KeepInArea();
}
void Form::SetWidth(double twips) { ResizeOuter(twips, -1); }
void Form::SetHeight(double twips) { ResizeOuter(-1, twips); }

void Form::Move(double left, double top, double width, double height)
{
    PlaceOuter(Outer(), QPoint(ToPixels(left), ToPixels(top)));
    ResizeOuter(width, height);
}

// Gives the outer window its size in twips (the frame included; a negative size keeps that side) where it
// stands: setting a size leaves the place as it is (a window never placed still opens centred). A window
// the window manager keeps (maximised, full screen, minimised) stays as it is: the size asked is the one
// it has once the user puts it back.
void Form::ResizeOuter(double width, double height)
{
    QWidget& outer = Outer();
    const bool kept = &outer == this && isWindow() && KeptByTheManager(*this);
    if (kept && !backSize_)
        backSize_ = wanted_.isEmpty() ? size() : wanted_;
    // Width and height are the outer size; the frame (when there is one) is taken off the inner size.
    const QSize frame = outer.frameGeometry().size() - outer.size();
    const QSize inner = backSize_ ? *backSize_ : wanted_.isEmpty() || &outer != this ? outer.size() : wanted_;
    const int w = width < 0 ? inner.width() : std::max(0, ToPixels(width) - frame.width());
    const int h = height < 0 ? inner.height() : std::max(0, ToPixels(height) - frame.height());
    if (&outer == this && !wanted_.isEmpty()) {
        wanted_ = QSize();
        client_->setMinimumSize(0, 0);
    }
    if (backSize_) {
        // The size it has once put back. Put back already, the window manager's own size still to come,
        // it takes this one now and again once that comes.
        backSize_ = QSize(w, h);
        if (kept)
            return;
    }
    outer.resize(w, h);
    KeepInArea();
}

QSize Form::WantedOuterSize() const
{
    const QWidget& outer = Outer();
    const QSize frame = outer.frameGeometry().size() - outer.size();
    if (&outer != this)
        return outer.frameGeometry().size();
    if (backSize_)
        return *backSize_ + frame;
    if (wanted_.isEmpty())
        return outer.frameGeometry().size();
    return wanted_ + frame;
}

void Form::FollowWindowState(Qt::WindowStates old)
{
    if (&Outer() != this || !isWindow())
        return;
    const bool wasKept = old & kManagerStates;
    const bool kept = KeptByTheManager(*this);
    if (!wasKept && kept) {
        backSize_ = wanted_.isEmpty() ? size() : wanted_;
        puttingBack_ = false;
    } else if (wasKept && !kept && backSize_) {
        // The window manager gives the window back its place and size a moment after the state changes
        // (with the size it had, a window the size of the maximised one gets no resize: then after a while).
        puttingBack_ = true;
        QTimer::singleShot(1000, this, [self = QPointer<Form>(this)] {
            if (self && self->puttingBack_)
                self->PutBack();
        });
    }
}

void Form::PutBack()
{
    puttingBack_ = false;
    if (!backSize_ || KeptByTheManager(*this))
        return;
    const QSize asked = *backSize_;
    backSize_.reset();
    if (!wanted_.isEmpty()) {
        wanted_ = QSize();
        client_->setMinimumSize(0, 0);
    }
    resize(asked);
    KeepInArea();
}

namespace {

std::function<QRect()>& windowArea()
{
    static std::function<QRect()> area;
    return area;
}

}  // namespace

void SetWindowArea(std::function<QRect()> area) { windowArea() = std::move(area); }

QRect WindowArea() { return windowArea() ? windowArea()() : QRect(); }

void Form::KeepInArea()
{
    if (&Outer() != this || !isWindow())
        return;   // an MDI child lives inside its frame
    if (KeptByTheManager(*this))
        return;   // the window manager's until the user puts it back
    const QRect area = WindowArea();
    if (area.isEmpty())
        return;
    // A frame found elsewhere than the area last held it was put there since (by the program, the user
    // or the window manager): that is the place asked for. Where the area held it (a tall tab moved up
    // to the top) is no place of its own, so once the form fits again it goes back.
    const QMargins margins = FrameMargins(*this);
    const QPoint stands = geometry().topLeft() - QPoint(margins.left(), margins.top());
    if (!askedPlace_ || !keptPlace_ || *keptPlace_ != stands)
        askedPlace_ = stands;
    // kept inside the area is not placed: never placed, it still opens centred
    keptPlace_ = PlaceWindow(*this, {.anchor = WindowPlace::Anchor::At, .point = *askedPlace_, .area = area,
                                     .size = SizingRule()})
                     .topLeft();
}

void KeepFormsInWindowArea()
{
    if (WindowArea().isEmpty())
        return;
    // (a form's resize handler may load or unload forms meanwhile)
    std::vector<QPointer<Form>> shown;
    for (Form* form : registry().loaded)
        if (&form->Outer() == form && form->isWindow() && form->isVisible())
            shown.emplace_back(form);
    for (const QPointer<Form>& form : shown)
        if (form && form->isVisible())
            form->KeepInArea();
}

std::function<QSize(QSize)> Form::SizingRule()
{
    if (&Outer() != this || !isWindow())
        return {};
    return [this](QSize room) {
        const QSize wanted = wanted_.isEmpty() ? size() : wanted_;
        QSize inner = wanted;
        if (wanted.width() > room.width() || wanted.height() > room.height()) {
            // Too large for the area: the client keeps its size and scrolls; a scroll bar's breadth is
            // added where the area has room for it, so that only the direction that does not fit scrolls.
            const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
            const QSize extras(0, menuBar_ ? menuBar_->sizeHint().height() : 0);
            if (wanted.height() > room.height())
                inner.rwidth() += bar;
            if (wanted.width() > room.width())
                inner.rheight() += bar;
            inner = inner.boundedTo(room);
            wanted_ = wanted;
            client_->setMinimumSize(wanted - extras);
        } else if (!wanted_.isEmpty()) {
            wanted_ = QSize();
            client_->setMinimumSize(0, 0);
        }
        return inner;
    };
}

int Form::ScaleWidth() const { return ToTwips(client_->width()); }
int Form::ScaleHeight() const { return ToTwips(client_->height()); }

int Form::WindowState() const
{
    const Qt::WindowStates s = Outer().windowState();
    if (s & Qt::WindowMinimized)
        return vbMinimized;
    if (s & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void Form::SetWindowState(int state)
{
    Qt::WindowStates s = Qt::WindowNoState;
    if (state == vbMinimized)
        s = Qt::WindowMinimized;
    else if (state == vbMaximized)
        s = Qt::WindowMaximized;
    Outer().setWindowState(s);
}

QMenuBar& Form::MenuBar()
{
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setNativeMenuBar(false);
        layout_->setMenuBar(menuBar_);
    }
    return *menuBar_;
}

void Form::AlignTop(QWidget& bar)
{
    topBars_.push_back(&bar);
    ArrangeBars();
}

void Form::AlignBottom(QWidget& bar)
{
    bottomBars_.push_back(&bar);
    ArrangeBars();
}

void Form::ArrangeBars()
{
    const int width = client_->width();
    int top = 0;
    for (QWidget* bar : topBars_) {
        if (bar->parentWidget() != client_ || bar->isHidden())
            continue;
        const int h = bar->sizeHint().height();
        bar->setGeometry(0, top, width, h);
        top += h;
    }
    int bottom = client_->height();
    for (QWidget* bar : bottomBars_) {
        if (bar->parentWidget() != client_ || bar->isHidden())
            continue;
        const int h = bar->sizeHint().height();
        bottom -= h;
        bar->setGeometry(0, bottom, width, h);
    }
}

void Form::ClientResized()
{
    ArrangeBars();
    if (loaded_)
        RunHandler([this] { return name_ + QStringLiteral("_Form_Resize"); }, [this] { Form_Resize(); });
}

void Form::Activate()
{
    RunHandler([this] { return name_ + QStringLiteral("_Form_Activate"); }, [this] { Form_Activate(); });
}

void Form::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && &Outer() == this)
        Activate();
    if (event->type() == QEvent::WindowStateChange)
        FollowWindowState(static_cast<QWindowStateChangeEvent*>(event)->oldState());
}

void Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Put back by the window manager (its size arrives from the window system, not from the program): the
    // size asked meanwhile, inside the window area, once the place that comes with it has arrived too.
    if (puttingBack_ && event->spontaneous() && !KeptByTheManager(*this)) {
        puttingBack_ = false;
        QTimer::singleShot(0, this, [self = QPointer<Form>(this)] {
            if (self)
                self->PutBack();
        });
    }
}

void Form::closeEvent(QCloseEvent* event)
{
    // Closing the window unloads the form, unless Form_Unload cancels.
    if (HoldCloseWhileWaiting(Outer(), event))
        return;
    event->ignore();
    bool unloaded = false;
    RunHandler([this] { return name_ + QStringLiteral("_Form_Unload"); },
               [&] { unloaded = Unload(*this); });
    if (unloaded)
        event->accept();
}

std::vector<Form*> Forms() { return registry().loaded; }

void SetOwnerWindow(QWidget* owner) { registry().owner = owner; }

QWidget* OwnerWindow() { return registry().owner; }

void ShowOwnedWindow(QWidget& window)
{
    TakeOwner(window);
    QPointer<QWidget> held(&window);
    auto& elsewhere = registry().heldElsewhere;
    elsewhere.erase(std::remove(elsewhere.begin(), elsewhere.end(), nullptr), elsewhere.end());
    if (std::find(elsewhere.begin(), elsewhere.end(), held) == elsewhere.end())
        elsewhere.push_back(held);
    // Never placed: centred on its owner, again once the frame the window system gives it is known. Its
    // frame stays inside the window area, the window made smaller (not below its least size) where it
    // does not fit; such a window draws what it shows to its size.
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const bool centre = owner && owner->isVisible() && !window.testAttribute(Qt::WA_Moved) && !window.isVisible();
    const auto place = [&] {
        PlaceWindow(window, {.anchor = centre ? WindowPlace::Anchor::CentredOn : WindowPlace::Anchor::Stays,
                             .owner = owner,
                             .area = WindowArea(),
                             .size = [&window](QSize room) { return ShrunkInto(window, room); },
                             .placed = centre});
    };
    place();
    window.show();
    place();
    window.raise();
    window.activateWindow();
}

void ReleaseOwnedForms(QWidget& owner)
{
    for (Form* form : registry().loaded)
        if (form->parentWidget() == &owner && form->isWindow())
            form->setParent(nullptr, form->windowFlags());
    for (const QPointer<QWidget>& window : registry().heldElsewhere)
        if (window && window->parentWidget() == &owner && window->isWindow())
            window->setParent(nullptr, window->windowFlags());
    if (registry().owner == &owner)
        registry().owner = nullptr;
}

Form* FindSingle(const std::type_index& type)
{
    auto& singles = registry().singles;
    auto it = singles.find(type);
    return it == singles.end() ? nullptr : it->second;
}

Form& AdoptSingle(const std::type_index& type, std::unique_ptr<Form> form)
{
    form->owned_ = true;
    Form* adopted = form.release();  // deleted by Unload through its outer widget
    registry().singles[type] = adopted;
    return *adopted;
}

namespace {

QueryUnload& queryUnload()
{
    static QueryUnload query;
    return query;
}

// Set while UnloadAll ends the program: nothing is asked then.
bool endingAll = false;

}  // namespace

void SetQueryUnload(QueryUnload query) { queryUnload() = std::move(query); }

void LoadForm(Form& form)
{
    RunHandler([&form] { return form.name_ + QStringLiteral("_Form_Load"); }, [&form] { form.Form_Load(); });
}

bool Unload(Form& form)
{
    if (!form.loaded_)
        return true;
    if (!endingAll && queryUnload()) {
        bool goes = false;
        RunHandler([&form] { return form.name_ + QStringLiteral("_Form_QueryUnload"); },
                   [&] { goes = queryUnload()(form); });
        // The question lets other work run while it waits: the form may have gone meanwhile.
        if (!goes || !form.loaded_)
            return !form.loaded_;
    }
    int cancel = 0;
    RunHandler([&form] { return form.name_ + QStringLiteral("_Form_Unload"); },
               [&] { form.Form_Unload(cancel); });
    if (cancel != 0)
        return false;
    form.loaded_ = false;
    form.Hide();
    forget(&form);
    if (form.owned_) {
        QWidget* doomed = &form.Outer();
        // Inside a handler the form's own code may still be running: it goes once control returns to Qt.
        // While a handler waits, even a later turn of its loop is too early: the form goes once every
        // handler has returned.
        if (HandlerDepth() > 0)
            AfterHandlers([doomed = QPointer<QWidget>(doomed)] {
                if (doomed)
                    doomed->deleteLater();
            });
        else
            delete doomed;
    }
    return true;
}

void UnloadAll()
{
    const bool wasEnding = std::exchange(endingAll, true);
    const struct Restore {
        bool was;
        ~Restore() { endingAll = was; }
    } restore{wasEnding};
    std::vector<Form*> loaded = registry().loaded;
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        const auto& now = registry().loaded;
        if (std::find(now.begin(), now.end(), *it) != now.end())
            Unload(**it);
    }
}

// --- UserControl ---

UserControl::UserControl(ControlHost& host, const QString& name, QWidget* container)
    : QWidget(nullptr), Control(*this, host, name, container)
{
}

UserControl::~UserControl() { ReleaseChildControls(this); }

void UserControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    RunHandler([this] { return Name() + QStringLiteral("_UserControl_Show"); }, [this] { UserControl_Show(); });
}

void UserControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RunHandler([this] { return Name() + QStringLiteral("_UserControl_Resize"); },
               [this] { UserControl_Resize(); });
}

// --- Screen ---

int Screen::Width()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? ToTwips(s->geometry().width()) : 0;
}

int Screen::Height()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? ToTwips(s->geometry().height()) : 0;
}

void DoEvents()
{
    HandlerWait wait;
    QCoreApplication::processEvents();
}

bool HoldCloseWhileWaiting(QWidget& window, QCloseEvent* event)
{
    if (!HeldByWait())
        return false;
    event->ignore();
    AfterHandlers([target = QPointer<QWidget>(&window)] {
        if (target)
            QTimer::singleShot(0, target, [target] {
                if (target)
                    target->close();
            });
    });
    return true;
}

}  // namespace forms
