#include "monkey/Monkey.h"

#include "monkey/ActionLog.h"
#include "monkey/UserReach.h"
#include "platform/forms/Event.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QWindow>

// The monkey's loop: an action from a call of its own each tick once the program is idle, the stack of
// the actions that wait in a box's loop, the wind-down at the end and the watch over loops that never
// end. What the actions do lies in MonkeyActions.cpp and MonkeyInput.cpp, where they go in
// MonkeySteering.cpp, and the filling of a page in MonkeyFilling.cpp.

// Qt's queue of the window system's events (a window activated, the focus given back when a box
// closes): the platform posts them apart from the posted events, and they are carried out after them.
class QWindowSystemInterface {
public:
    static int windowSystemEventsQueued();
};

namespace monkey {

Monkey::Monkey(std::uint64_t seed, QString projectFolder, QString workFolder, QString hostileFolder)
    : random_(seed),
      projectFolder_(std::move(projectFolder)),
      workFolder_(std::move(workFolder)),
      hostileFolder_(std::move(hostileFolder))
{
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { blocked_ = true; });
    // (every window the activation goes to, for the keyboard's checks)
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        QWidget* widget = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (window && w->windowHandle() == window)
                widget = w;
        keyboard_.NoteActive(widget, widget ? Describe(widget) : window ? window->objectName() : QStringLiteral("no window"));
    });
}

void Monkey::Start(int intervalMs, std::function<void()> afterAction, std::function<void()> beforeAction)
{
    afterAction_ = std::move(afterAction);
    beforeAction_ = std::move(beforeAction);
    timer_.start(intervalMs);
}

void Monkey::WindDown() { windingDown_ = true; }

bool Monkey::Quiet() const
{
    return depth_ == 0 && !QApplication::activePopupWidget() && !QApplication::activeModalWidget();
}

int Monkey::Pick(int n) { return n <= 1 ? 0 : static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

bool Monkey::Chance(int percent) { return Pick(100) < percent; }

void Monkey::Log(const QString& text) { LogAction(text.toStdString()); }

void Monkey::Tick()
{
    Heartbeat();
    CheckLoops();
    // (checked before every action, so the last action is the same one however fast the machine)
    if (LimitReached())
        windingDown_ = true;
    // Each action runs from a call of its own: one that waits in a modal box's loop leaves this timer
    // running, and the actions that follow answer the box.
    if (queued_ || (!windingDown_ && !Settled()))
        return;
    queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            queued_ = false;
            if (windingDown_)
                CloseOne();
            else
                Act();
            blocked_ = false;
            waits_ = 0;
        },
        Qt::QueuedConnection);
}

// The ticks the monkey waits at most for a timer to go (about 3 s), and for an action's own loop
// that opened no box (a transfer, about 60 s).
constexpr int kTimerWaits = 200;
constexpr int kLoopWaits = 4000;

bool Monkey::Settled()
{
    ++waits_;
    // An action that waits in a loop which is no new box's or popup's (a transfer pumping events): the
    // next action comes when it is over.
    if (!actedUnder_.empty() && waits_ < kLoopWaits) {
        QWidget* now = QApplication::activePopupWidget();
        if (!now)
            now = QApplication::activeModalWidget();
        if (now == actedUnder_.back().data())
            return false;
    }
    // (the window system's events queued since count too: the window a closed box gives the focus back
    // to is active only once they are carried out)
    if (!blocked_ || QWindowSystemInterface::windowSystemEventsQueued() > 0)
        return false;
    if (waits_ < kTimerWaits) {
        if (!PendingTimer().isEmpty())
            return false;
    } else {
        // a timer that goes on and on (the map's, say) is one to live with
        const QString timer = PendingTimer();
        Log("waited long for " + timer);
        knownTimers_.clear();
        PendingTimer(true);
    }
    return true;
}

// The first short timer the program or Qt has pending (a delayed edit, a layout, a tip), as
// "class(name) interval ms"; empty when there is none. The text controls' blinking cursors never stop
// and are passed over, as are the timers that were running for a long wait already (`remember` adds
// the ones pending now to them).
QString Monkey::PendingTimer(bool remember)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QObjectList objects = qApp->children();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        objects << w;
        for (QObject* o : w->findChildren<QObject*>())
            objects << o;
    }
    for (QObject* o : objects) {
        const QByteArray cls = o->metaObject()->className();
        if (cls.endsWith("LineControl") || cls.endsWith("TextControl") || cls.endsWith("TextEditControl") ||
            o == &timer_)
            continue;
        for (const QAbstractEventDispatcher::TimerInfo& t : dispatcher->registeredTimers(o)) {
            if (t.interval > 1500 || knownTimers_.contains({o, t.timerId}))
                continue;
            if (remember)
                knownTimers_.insert({o, t.timerId});
            else
                return QStringLiteral("%1(%2) %3 ms").arg(QString::fromLatin1(cls), o->objectName()).arg(t.interval);
        }
    }
    return {};
}

void Monkey::Act()
{
    if (depth_ == 0 && beforeAction_)
        beforeAction_();
    // (the keyboard against the screen, as the last action left it; a probe wanted after a route is the
    // next action's)
    if (depth_ == 0)
        CheckKeyboard();
    const bool probeWanted = depth_ == 0 && std::exchange(probeNext_, false);
    if (depth_ == 0)
        actionLine_ = ActionsLogged();
    keyboard_.NoteActive(QApplication::activeWindow(), QStringLiteral("(an action in %1)").arg(Describe(QApplication::activeWindow())));
    // (the answer a route wanted is for a question of its own action)
    if (depth_ == 0)
        wantedAnswer_.clear();
    // (a page's message about a cell, or a page shown, is for the outermost action that comes next only)
    const AfterMessage afterMessage = depth_ == 0 ? std::exchange(afterMessage_, {}) : AfterMessage{};
    const PagesBefore pagesBefore = depth_ == 0 ? std::exchange(pagesBefore_, {}) : PagesBefore{};
    ++depth_;
    ++count_;
    CountActions(count_);
    QWidget* const popup = QApplication::activePopupWidget();
    QWidget* const modal = QApplication::activeModalWidget();
    actedUnder_.emplace_back(popup ? popup : modal);
    actedSince_.emplace_back().start();
    if (popup)
        ActOnPopup(popup);
    else if (modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            coverage_.Acted(box, box, false);
            ActOnMessageBox(box);
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            coverage_.Acted(files, files, false);
            ActOnFileDialog(files);
        } else
            ActOnWindow(modal);
    } else if (RestoreMinimised())
        ;
    // (right after a page's message about a cell, or a page just shown, the keys go where the keyboard is)
    else if (depth_ == 1 && KeysOnly(afterMessage, pagesBefore))
        ;
    // (a value typed where the keyboard is, at random moments and right after the keyboard's routes)
    else if (depth_ == 1 && ProbeKeyboard(probeWanted))
        ;
    else if (QWidget* root = ChooseWindow(VisibleWindows()))
        ActOnWindow(root);
    actedUnder_.pop_back();
    actedSince_.pop_back();
    --depth_;
    if (depth_ == 0 && afterAction_)
        afterAction_();
}

void Monkey::CloseOne()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        Log("wind down: Escape on " + Describe(popup));
        Key(popup, Qt::Key_Escape);
    } else if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* button = box->escapeButton();
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().constLast();
            Log("wind down: answer " + Describe(box) + " '" + Shorten(box->text()) + "' with " + Describe(button));
            if (button)
                Click(button, button->rect().center());
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            Log("wind down: reject " + Describe(dialog));
            ++depth_;
            dialog->reject();
            --depth_;
        } else {
            Log("wind down: close " + Describe(modal));
            modal->close();
        }
    }
}

namespace {

// How long an action may run a loop of its own (one that processes events but opened no box) since the
// last input it sent, and a handler outside any action may run with no box open, before the run fails
// as hung.
constexpr qint64 kLoopLimitMs = 30000;

}  // namespace

// An action that sends input is at work, not stuck: a fill of a page's hundreds of cells takes minutes
// on a busy machine, each key handled at once. The clock of the action running now starts again, so a
// loop is timed from the input that set it going.
void Monkey::InputSent()
{
    if (!actedSince_.empty())
        actedSince_.back().restart();
}

void Monkey::CheckLoops()
{
    QWidget* now = QApplication::activePopupWidget();
    if (!now)
        now = QApplication::activeModalWidget();
    // The innermost action still runs and no box or menu opened since it began: since its last input it
    // waits in a loop of its own, which a transfer may do for seconds, never for half a minute.
    if (!actedSince_.empty() && actedSince_.size() == actedUnder_.size() && now == actedUnder_.back().data() &&
        actedSince_.back().elapsed() > kLoopLimitMs)
        Fail(QStringLiteral("hang: the action's last input, sent %1 s ago, set going a loop that processes events "
                            "and does not end (its stack is below)")
                 .arg(actedSince_.back().elapsed() / 1000)
                 .toStdString());
    // A handler the program started on its own (a timer's) that runs with no box open.
    if (depth_ == 0 && forms::HandlerDepth() > 0 && !now) {
        if (!handlerLoop_.isValid())
            handlerLoop_.start();
        else if (handlerLoop_.elapsed() > kLoopLimitMs)
            Fail(QStringLiteral("hang: a handler of the program has run %1 s outside any action, processing events "
                                "in a loop that does not end (its stack is below)")
                     .arg(handlerLoop_.elapsed() / 1000)
                     .toStdString());
    } else
        handlerLoop_.invalidate();
}

QList<QWidget*> Monkey::ReachableControls(QWidget* root) { return Controls(root); }

std::function<bool()> Monkey::EndOfAction(QObject* target) const { return ActionEnd(target, count_); }

}  // namespace monkey
