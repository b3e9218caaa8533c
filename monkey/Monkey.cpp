#include "Monkey.h"

#include "ActionLog.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"
#include "platform/forms/Event.h"
#include "platform/forms/TreeView.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTabBar>
#include <QToolButton>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstring>

// Qt's queue of the window system's events (a window activated, the focus given back when a box
// closes): the platform posts them apart from the posted events, and they are carried out after them.
class QWindowSystemInterface {
public:
    static int windowSystemEventsQueued();
};

namespace monkey {
namespace {

// Tells whether an action has ended while it goes on: its window went, another action came between
// (one that answered a box it opened), or a box or a menu opened or closed since it began. A box the
// action opened ends it whether or not the box is still open.
class ActionEnd {
public:
    ActionEnd(QObject* target, const std::uint64_t& count)
        : target_(target), count_(count), started_(count), modal_(QApplication::activeModalWidget())
    {
    }
    bool operator()() const
    {
        return !target_ || count_ != started_ || QApplication::activeModalWidget() != modal_ ||
               QApplication::activePopupWidget();
    }

private:
    QPointer<QObject> target_;
    const std::uint64_t& count_;
    std::uint64_t started_;
    QWidget* modal_;
};


enum class Kind { Other, Button, Tabs, Text, Combo, Items, MenuBar, Canvas };

Kind KindOf(const QWidget* w)
{
    if (qobject_cast<const QMenuBar*>(w))
        return Kind::MenuBar;
    if (qobject_cast<const QAbstractButton*>(w))
        return Kind::Button;
    if (qobject_cast<const QTabBar*>(w))
        return Kind::Tabs;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w))
        return Kind::Text;
    if (qobject_cast<const QComboBox*>(w))
        return Kind::Combo;
    if (qobject_cast<const QAbstractItemView*>(w))
        return Kind::Items;
    // The program's own drawn widgets (the map control, the boring log) have no child widgets.
    const QByteArray name = w->metaObject()->className();
    if (!name.startsWith('Q') && w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty() && w->width() >= 60 &&
        w->height() >= 40)
        return Kind::Canvas;
    return Kind::Other;
}

// The key's text as a keyboard gives it.
QString KeyText(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Escape: return QString(QChar(0x1b));
    case Qt::Key_Backspace: return QString(QChar(0x08));
    case Qt::Key_Delete: return QString(QChar(0x7f));
    case Qt::Key_Space: return QStringLiteral(" ");
    default: return QString();
    }
}

QString KeyName(Qt::Key key) { return QKeySequence(key).toString(); }

QString Shorten(QString text, int size = 40)
{
    text.replace('\n', ' ').replace('\r', ' ');
    return text.size() > size ? text.left(size) + "…" : text;
}

// The visible windows, in an order that does not depend on where they live in memory.
QList<QWidget*> VisibleWindows()
{
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && w->windowHandle() && w->width() > 0 && w->height() > 0 &&
            !(w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup || w->windowType() == Qt::Desktop))
            windows << w;
    auto key = [](const QWidget* w) {
        return QString::fromLatin1(w->metaObject()->className()) + "|" + w->objectName() + "|" + w->windowTitle();
    };
    // (windows alike in all of that in the order they were made: the platform numbers its windows so;
    // the list of the application comes from a set, whose order changes with where they live)
    std::sort(windows.begin(), windows.end(), [&](QWidget* a, QWidget* b) {
        return std::pair(key(a), a->windowHandle()->winId()) < std::pair(key(b), b->windowHandle()->winId());
    });
    return windows;
}

// True when the middle of the widget is not covered by another window of the frame (a page over the
// main window): a user sees and reaches it.
bool Uncovered(QWidget* root, QWidget* w)
{
    QWidget* top = root->childAt(w->mapTo(root, w->rect().center()));
    return top && (top == w || w->isAncestorOf(top));
}

// The controls of a window a user can reach: shown, uncovered, enabled, of some size, of a kind the
// monkey knows.
QList<QWidget*> Controls(QWidget* root)
{
    QList<QWidget*> controls;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && w->width() > 2 && w->height() > 2 && w->window() == root &&
            !qobject_cast<QScrollBar*>(w) && KindOf(w) != Kind::Other && Uncovered(root, w))
            controls << w;
    return controls;
}

// True when the middle of the index's cell lies inside the view's viewport and nothing covers it (a
// grid's frozen header rows and columns cover the cells scrolled beneath them).
bool InView(QAbstractItemView* view, const QModelIndex& index)
{
    const QRect r = view->visualRect(index);
    if (r.isEmpty() || !view->viewport()->rect().contains(r.center()))
        return false;
    QWidget* top = view->window()->childAt(view->viewport()->mapTo(view->window(), r.center()));
    return top == view->viewport() || view->viewport()->isAncestorOf(top);
}

// Where a click ticks a check box or picks a radio button: on its box or caption, not on the empty rest
// of the widget.
QPoint TickPoint(QWidget* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle::SubElement element =
        qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect;
    return button->style()->subElementRect(element, &option, button).center();
}

// The indexes a user sees in an item view (a tree's expanded nodes, a table's cells), at most `limit`.
QList<QModelIndex> ShownIndexes(QAbstractItemView* view, int limit)
{
    QList<QModelIndex> indexes;
    QAbstractItemModel* model = view->model();
    if (!model)
        return indexes;
    const QModelIndex root = view->rootIndex();
    const int rows = model->rowCount(root), columns = model->columnCount(root);
    for (int r = 0; r < rows && indexes.size() < limit; ++r)
        for (int c = 0; c < columns && indexes.size() < limit; ++c) {
            const QModelIndex index = model->index(r, c, root);
            if (InView(view, index))
                indexes << index;
        }
    // a tree's deeper nodes that are shown
    for (qsizetype i = 0; i < indexes.size() && indexes.size() < limit; ++i) {
        const QModelIndex parent = indexes[i];
        if (parent.column() != 0)
            continue;
        for (int r = 0; r < model->rowCount(parent) && indexes.size() < limit; ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            if (InView(view, index))
                indexes << index;
        }
    }
    return indexes;
}

}  // namespace

QString Describe(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(gone)");
    QString text = QString::fromLatin1(w->metaObject()->className());
    QStringList path;
    for (const QWidget* p = w; p && path.size() < 3; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith("qt_"))
            path.prepend(p->objectName());
    if (!path.isEmpty())
        text += " " + path.join('.');
    QString label;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        label = b->text();
    else if (w->isWindow())
        label = w->windowTitle();
    if (!label.isEmpty())
        text += " '" + Shorten(label) + "'";
    return text;
}

Monkey::Monkey(std::uint64_t seed, QString projectFolder, QString workFolder, QString hostileFolder)
    : random_(seed),
      projectFolder_(std::move(projectFolder)),
      workFolder_(std::move(workFolder)),
      hostileFolder_(std::move(hostileFolder))
{
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { blocked_ = true; });
}

void Monkey::Start(int intervalMs, std::function<void()> afterAction)
{
    afterAction_ = std::move(afterAction);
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
    ++depth_;
    ++count_;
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
    else if (QWidget* root = ChooseWindow(VisibleWindows()))
        ActOnWindow(root);
    actedUnder_.pop_back();
    actedSince_.pop_back();
    --depth_;
    if (depth_ == 0 && afterAction_)
        afterAction_();
}

// How much a user does in a window: a window without controls gets nothing. Once every data page has
// had something, the pages that had least keep most of the actions and a page worked on more than most
// gives way to the frame, whose tree opens the others.
int Monkey::WindowWeight(QWidget* w) const
{
    if (Controls(w).isEmpty())
        return 0;
    const QString name = Coverage::WindowName(w);
    if (DataPageNames().contains(name)) {
        if (PagesUnreached())
            return 10;
        if (PageBehind(name))
            return 12;
        return coverage_.Actions("page " + name) <= MeanPageActions() ? 6 : 1;
    }
    if (name == QStringLiteral("MainMDI"))
        return 8;   // the main window and the metadata editor live in it
    return 3;
}

int Monkey::StretchIn(QWidget* window)
{
    const QString name = Coverage::WindowName(window);
    if (!DataPageNames().contains(name))
        return 2 + Pick(6);
    // while some page has had nothing the stretches are short; later a page behind the others keeps
    // the monkey longer, one ahead of most lets it go soon; a page with tabs or grids not yet acted on
    // keeps it a little longer
    const int unreached = 2 * std::min(coverage_.Unreached(name), 8);
    if (PagesUnreached())
        return 4 + Pick(6) + unreached;
    if (PageBehind(name))
        return 12 + Pick(20) + unreached;
    return (coverage_.Actions("page " + name) <= MeanPageActions() ? 4 + Pick(12) : 2 + Pick(4)) + unreached;
}

bool Monkey::PagesUnreached() const
{
    return std::any_of(DataPageNames().begin(), DataPageNames().end(),
                       [this](const QString& page) { return coverage_.Actions("page " + page) == 0; });
}

int Monkey::MeanPageActions() const
{
    int total = 0;
    for (const QString& page : DataPageNames())
        total += coverage_.Actions("page " + page);
    return total / static_cast<int>(DataPageNames().size());
}

// A page is behind when it had less than half the mean of the pages, or, once the run has gone on a
// while, when it had less than 1.5 % of the last actions (a page that had its share early is not left
// alone for the rest of a long run).
bool Monkey::PageBehind(const QString& page) const
{
    const int actions = coverage_.Actions("page " + page);
    if (actions == 0 || actions * 2 < MeanPageActions())
        return true;
    return coverage_.RecentTotal() >= static_cast<int>(Coverage::kRecent) &&
           coverage_.Recent(page) * 1000 < coverage_.RecentTotal() * 15;
}

bool Monkey::PagesBehind() const
{
    return std::any_of(DataPageNames().begin(), DataPageNames().end(),
                       [this](const QString& page) { return PageBehind(page); });
}

QWidget* Monkey::ChooseWindow(const QList<QWidget*>& windows)
{
    if (stay_ && stretch_ > 0 && windows.contains(stay_.data())) {
        --stretch_;
        return stay_;
    }
    // A closed project: the main window, where it is opened again.
    for (QWidget* w : windows)
        if ((Coverage::WindowName(w) == QStringLiteral("MainInfo") || Coverage::WindowName(w) == QStringLiteral("MainMDI")) &&
            ProjectClosed(w) && Chance(90)) {
            stay_ = w;
            stretch_ = 0;
            Log("the project is closed: " + Describe(w));
            return w;
        }
    if (QWidget* steered = SteeredWindow(windows))
        return steered;
    // Late in the run, the page of the unreached area the monkey makes for; the frame, whose tree opens
    // it, when it is not open.
    if (const QString area = SteerArea(); !area.isEmpty() && Chance(40)) {
        const QString page = Coverage::WindowOf(area);
        QWidget* there = nullptr;
        for (QWidget* w : windows)
            if (Coverage::WindowName(w) == page || (!there && Coverage::WindowName(w) == QStringLiteral("MainMDI")))
                there = w;
        if (there) {
            stay_ = there;
            stretch_ = Coverage::WindowName(there) == page ? 6 + Pick(10) : 1;
            Log(QStringLiteral("steer: stay in %1 for %2 actions").arg(Describe(there)).arg(stretch_ + 1));
            return there;
        }
    }
    // While some data page has had nothing, or lags behind the others and is not open, the frame, whose
    // tree opens them, comes up more often.
    const bool behindOpen = std::any_of(windows.begin(), windows.end(), [this](QWidget* w) {
        return DataPageNames().contains(Coverage::WindowName(w)) && PageBehind(Coverage::WindowName(w));
    });
    if ((PagesUnreached() || (PagesBehind() && !behindOpen)) && Chance(PagesUnreached() ? 70 : 50))
        for (QWidget* w : windows)
            if (Coverage::WindowName(w) == QStringLiteral("MainMDI")) {
                stay_ = w;
                stretch_ = 1 + Pick(3);
                Log(QStringLiteral("stay in %1 for %2 actions").arg(Describe(w)).arg(stretch_ + 1));
                return w;
            }
    QList<int> weights;
    int total = 0;
    for (QWidget* w : windows) {
        weights << WindowWeight(w);
        total += weights.back();
    }
    if (total == 0)
        return nullptr;
    int roll = Pick(total);
    qsizetype i = 0;
    while (roll >= weights[i])
        roll -= weights[i++];
    stay_ = windows[i];
    stretch_ = StretchIn(windows[i]);
    Log(QStringLiteral("stay in %1 for %2 actions").arg(Describe(windows[i])).arg(stretch_ + 1));
    return stay_;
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
bool ClosesProject(const QString& text);
bool IsCountBox(const QWidget* w);
}

void Monkey::ActOnPopup(QWidget* popup)
{
    coverage_.Acted(popup, popup, false);
    if (Chance(12)) {
        Log("Escape on the popup " + Describe(popup));
        Key(popup, Qt::Key_Escape);
        return;
    }
    if (auto* menu = qobject_cast<QMenu*>(popup)) {
        QList<QAction*> actions;
        for (QAction* a : menu->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator())
                actions << a;
        if (actions.isEmpty()) {
            Key(popup, Qt::Key_Escape);
            return;
        }
        QAction* a = actions[Pick(static_cast<int>(actions.size()))];
        if (PagesBehind() && Chance(PagesUnreached() ? 70 : 40))
            for (QAction* item : actions)
                if (item->objectName() == QStringLiteral("child(1)"))
                    a = item;
        if (!PagesBehind() && Chance(50) && MetadataUnreached())
            for (QAction* item : actions)
                if (item->objectName() == QStringLiteral("child(2)"))
                    a = item;
        if (QAction* wanted = MetadataMenuItem(actions))
            a = wanted;
        // (the main window's 새 파일 makes a new project in place of the open one)
        bool mainWindows = false;
        for (QWidget* p = menu; p && !mainWindows; p = p->parentWidget())
            mainWindows = p->objectName() == QStringLiteral("MainInfo");
        const bool leaves = ClosesProject(a->text()) || (mainWindows && a->text().contains(QStringLiteral("새 파일")));
        if (leaves && HoldBack(a->text())) {
            Key(popup, Qt::Key_Escape);
            return;
        }
        Log("menu item '" + Shorten(a->text()) + "' of " + Describe(menu));
        Click(menu, menu->actionGeometry(a).center());
        return;
    }
    const QList<QWidget*> controls = Controls(popup);
    if (controls.isEmpty()) {
        Log("Escape on the popup " + Describe(popup));
        Key(popup, Qt::Key_Escape);
        return;
    }
    ActOnWidget(popup, controls[Pick(static_cast<int>(controls.size()))]);
}

void Monkey::ActOnMessageBox(QMessageBox* box)
{
    // A user reads the box before answering.
    if (Chance(15))
        return;
    const QList<QAbstractButton*> buttons = box->buttons();
    QString key = box->text();
    for (QAbstractButton* b : buttons)
        key += "|" + b->text();
    if (Chance(15) || buttons.isEmpty()) {
        const Qt::Key k = Chance(50) ? Qt::Key_Escape : Qt::Key_Return;
        Log("box '" + Shorten(box->text()) + "': " + KeyName(k));
        Key(box, k);
        return;
    }
    // Each button in turn for the same question.
    QAbstractButton* button = buttons[turns_[key]++ % buttons.size()];
    Log("box '" + Shorten(box->text()) + "': " + Describe(button));
    Click(button, button->rect().center());
}

QString Monkey::FolderForFiles() const { return projectFolder_; }

void Monkey::ActOnFileDialog(QFileDialog* dialog)
{
    // the project opened again after it was closed: the site's file, as the dialog lists it
    if (std::exchange(reopening_, false) && dialog->acceptMode() == QFileDialog::AcceptOpen && Chance(90)) {
        const QRegularExpressionMatch filter =
            QRegularExpression(QStringLiteral("\\(([^)]*)\\)")).match(dialog->selectedNameFilter());
        const QFileInfoList files = QDir(FolderForFiles()).entryInfoList(
            filter.hasMatch() ? filter.captured(1).split(' ', Qt::SkipEmptyParts) : QStringList(), QDir::Files, QDir::Name);
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!files.isEmpty() && nameBox) {
            const QString name = files[Pick(static_cast<int>(files.size()))].absoluteFilePath();
            Log("file dialog " + Describe(dialog) + ": the project again, " + QDir(FolderForFiles()).relativeFilePath(name));
            dialog->setDirectory(FolderForFiles());
            nameBox->setFocus();
            nameBox->setText(name);
            Key(dialog, Qt::Key_Return);
            return;
        }
    }
    if (Chance(20))
        return;
    if (Chance(30)) {
        Log("file dialog " + Describe(dialog) + ": Escape");
        Key(dialog, Qt::Key_Escape);
        return;
    }
    // Names inside the project's folder only: the monkey never browses the machine's files. The files
    // the dialog's filter shows come first, as a user picks from the list.
    QStringList patterns;
    const QRegularExpressionMatch inBrackets = QRegularExpression(QStringLiteral("\\(([^)]*)\\)")).match(dialog->selectedNameFilter());
    if (inBrackets.hasMatch())
        patterns = inBrackets.captured(1).split(' ', Qt::SkipEmptyParts);
    // A new project is named in the work folder where its dialog starts, by a plain name; otherwise a
    // share of the answers are the hostile files.
    const bool newProject = dialog->acceptMode() == QFileDialog::AcceptSave &&
                            QDir(dialog->directory()).canonicalPath() == QDir(workFolder_).canonicalPath();
    if (newProject && Chance(75)) {
        static const QString names[] = {QStringLiteral("현장 %1"), QStringLiteral("site%1"),
                                        QStringLiteral("새 시추 %1"), QStringLiteral("B-%1 조사")};
        const QString name = workFolder_ + "/" + names[Pick(std::size(names))].arg(Pick(4));
        Log("file dialog " + Describe(dialog) + ": new project " + QDir(workFolder_).relativeFilePath(name));
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nameBox)
            return;
        dialog->setDirectory(workFolder_);
        nameBox->setFocus();
        nameBox->setText(name);
        Key(dialog, Qt::Key_Return);
        return;
    }
    const QString folder = Chance(25) ? hostileFolder_ : FolderForFiles();
    QStringList files;
    for (const QFileInfo& f : QDir(folder).entryInfoList(patterns, QDir::Files, QDir::Name))
        files << f.absoluteFilePath();
    if (files.isEmpty() || Chance(10))
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
            files << f.absoluteFilePath();
    QString name;
    if (!files.isEmpty() && Chance(dialog->acceptMode() == QFileDialog::AcceptOpen ? 85 : 35))
        name = files[Pick(static_cast<int>(files.size()))];
    else {
        QString suffix = patterns.isEmpty() ? QString() : patterns.first().mid(1);
        if (suffix == ".*" || suffix.contains('*'))
            suffix.clear();
        name = folder + QStringLiteral("/monkey%1").arg(Pick(5)) + suffix;
    }
    Log("file dialog " + Describe(dialog) + ": " + QDir(folder).relativeFilePath(name));
    // Typed into the dialog's name box and confirmed with Enter.
    QPointer<QFileDialog> guard(dialog);
    dialog->setDirectory(folder);
    auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!nameBox)
        return;
    nameBox->setFocus();
    nameBox->setText(name);
    Key(dialog, Qt::Key_Return);
    if (guard && guard->isVisible())
        Log("the file dialog stays open with '" + nameBox->text() + "'");
}

namespace {

// Which data page a node of the main window's tree opens, by the ending of its key.
QString PageOfNode(const QString& key)
{
    static const std::pair<const char*, const char*> endings[] = {
        {"Hole", "frmHole"},           {"Class", "frmSelectClass"},          {"Layer", "frmLayerInfo"},
        {"Sample", "frmSampleInfo"},   {"Lab", "frmLabInfo"},                {"Meterial", "frmMeterial"},
        {"Sandgrain", "frmClassification"}, {"Sandput", "frmCBR"},           {"Sandconsolidation", "frmConsolidation"},
        {"Sandtriaxial", "frmTriaxialSand"}, {"Sanduniaxial", "frmUnConfinedComp"},
        {"Rockuniaxial", "frmRockUniaxial"}, {"Rocktriaxial", "frmRockTriaxial"}, {"RockPointLoad", "frmLoadPoint"},
        {"RockJointshear", "frmJointShear"}};
    if (key == QStringLiteral("Project"))
        return QStringLiteral("frmProject");
    if (key == QStringLiteral("Topology"))
        return QStringLiteral("frmTopo");
    for (const auto& [ending, page] : endings)
        if (key.endsWith(QLatin1String(ending)))
            return QString::fromLatin1(page);
    return {};
}

// The tree item of a node, found by the texts from the root down.
QTreeWidgetItem* ItemOf(QTreeWidget* tree, const forms::Node& node)
{
    QTreeWidgetItem* item = nullptr;
    for (const QString& text : node.FullPath().split('\\')) {
        QTreeWidgetItem* found = nullptr;
        const int n = item ? item->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < n && !found; ++i) {
            QTreeWidgetItem* child = item ? item->child(i) : tree->topLevelItem(i);
            if (child->text(0) == text)
                found = child;
        }
        if (!found)
            return nullptr;
        item = found;
    }
    return item;
}

// The test of a laboratory or field page as the test selection page offers it: the frame of its check
// box and the box's caption. The tree shows the page under a borehole once its test is chosen there.
struct TestBox {
    const char* page;
    const char* frame;
    const char* caption;
};
const TestBox kTestBoxes[] = {
    {"frmLabInfo", "fraStandard", "표준관입 시험"}, {"frmClassification", "fraSoil", "입도시험"},
    {"frmCBR", "fraSoil", "CBR시험"},              {"frmConsolidation", "fraSoil", "압밀시험"},
    {"frmUnConfinedComp", "fraSoil", "일축압축시험"}, {"frmTriaxialSand", "fraSoil", "삼축압축시험"},
    {"frmRockUniaxial", "fraRock", "일축압축시험"},   {"frmRockTriaxial", "fraRock", "삼축압축시험"},
    {"frmLoadPoint", "fraRock", "점하중시험"},        {"frmJointShear", "fraRock", "절리면전단시험"}};

// The number of header rows the open project stores for the borehole (for every borehole, with an empty
// code): a borehole without one has the first nodes of its branch only, whatever tests it has chosen.
long HeaderRows(const QString& holeCode = QString())
{
    if (!gConn || gConn->State() != db::adStateOpen)
        return 0;
    try {
        const db::Recordset rs = holeCode.isEmpty()
                                     ? gConn->Execute(QStringLiteral("SELECT COUNT(*) FROM GEO_HEADER"))
                                     : gConn->Execute(QStringLiteral("SELECT COUNT(*) FROM GEO_HEADER WHERE HOLE_CODE = ?"), holeCode);
        return static_cast<long>(rs.Fields(0).ToDouble());
    } catch (const std::exception&) {
        return 0;  // a database of another kind
    }
}

}  // namespace

// The first page that lags behind and that the tree does not offer, since no borehole has its test
// chosen; empty when there is none.
const char* Monkey::TestToChoose() const
{
    if (holesGone_ || pagesInTree_.isEmpty())
        return nullptr;
    for (const TestBox& test : kTestBoxes)
        if (!pagesInTree_.contains(QLatin1String(test.page)) && PageBehind(QLatin1String(test.page)))
            return test.page;
    return nullptr;
}

// On the test selection page, a test whose page lags behind and is not in the tree is chosen and the
// page saved with 다음, in one go: the tree then offers its page under the borehole.
bool Monkey::ChooseTest(QWidget* root)
{
    const char* page = Coverage::WindowName(root) == QStringLiteral("frmSelectClass") ? TestToChoose() : nullptr;
    if (!page || !Chance(70))
        return false;
    // (a borehole whose header row is not stored has the first nodes of its branch only: a test chosen
    // for it shows no page in the tree)
    const forms::Form* select = LoadedDataPage(QStringLiteral("frmSelectClass"));
    if (!select || HeaderRows(PageHoleOf(*select)) < 1)
        return false;
    const auto test = std::find_if(std::begin(kTestBoxes), std::end(kTestBoxes),
                                   [page](const TestBox& t) { return std::strcmp(t.page, page) == 0; });
    QCheckBox* box = nullptr;
    for (auto* check : root->findChildren<QCheckBox*>())
        if (check->text() == QString::fromUtf8(test->caption) && check->parentWidget() &&
            check->parentWidget()->objectName() == QLatin1String(test->frame) && check->isVisible() && check->isEnabled())
            box = check;
    QPointer<QWidget> next;
    for (auto* button : root->findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("다음") && button->isVisible() && button->isEnabled() &&
            Uncovered(root, button))
            next = button;
    if (!box || !next)
        return false;
    const ActionEnd interrupted(root, count_);
    if (!box->isChecked()) {
        coverage_.Acted(root, box, false);
        Log(QStringLiteral("the tree offers no page %1: choose its test, ").arg(QLatin1String(page)) + Describe(box));
        Click(box, TickPoint(box));
        if (interrupted() || !next)
            return true;
    }
    coverage_.Acted(root, next, false);
    Log("the test is chosen: " + Describe(next));
    Click(next, next->rect().center());
    return true;
}

// While pages lag behind that the tree does not offer and no borehole has its header row stored (its
// branch shows its first nodes only), the borehole page is filled in and saved.
bool Monkey::StoreHeader(QWidget* root)
{
    if (Coverage::WindowName(root) != QStringLiteral("frmHole") || !TestToChoose() || HeaderRows() > 0 || !Chance(40))
        return false;
    Log(QStringLiteral("no borehole has its header row: fill in its page"));
    return FillPage(root, Controls(root));
}

bool Monkey::OpenPage(QWidget* root)
{
    forms::TreeView* tree = nullptr;
    for (auto* t : root->findChildren<QTreeWidget*>())
        if (auto* view = dynamic_cast<forms::TreeView*>(t); view && t->objectName() == QStringLiteral("TreeView") &&
                                                             t->isVisible() && t->isEnabled() && Uncovered(root, t))
            tree = view;
    if (!tree)
        return false;
    // The pages behind the nodes, the one that got the fewest actions first.
    QHash<QString, std::vector<forms::Node>> nodes;
    for (const forms::Node& node : tree->Nodes.All()) {
        const QString page = PageOfNode(node.Key());
        // (a key of fewer than five letters is a group's, which opens nothing)
        if (!page.isEmpty() && node.Image() != 4 && node.Key().size() >= 5)
            nodes[page].push_back(node);
    }
    // a project without boreholes (counts lowered to none, a new project) offers the project's pages only
    holesGone_ = std::all_of(nodes.keyBegin(), nodes.keyEnd(), [](const QString& page) {
        return page == QStringLiteral("frmProject") || page == QStringLiteral("frmTopo");
    });
    if (!holesGone_)
        countsGiven_ = 0;
    pagesInTree_ = QSet<QString>(nodes.keyBegin(), nodes.keyEnd());
    if (nodes.isEmpty())
        return false;
    QStringList pages = nodes.keys();
    std::sort(pages.begin(), pages.end());
    // (those behind in the last actions first, then by all their actions)
    auto actions = [&](const QString& page) {
        return std::pair(PageBehind(page) ? coverage_.Recent(page) : coverage_.RecentTotal(), coverage_.Actions("page " + page));
    };
    std::stable_sort(pages.begin(), pages.end(), [&](const QString& a, const QString& b) { return actions(a) < actions(b); });
    const QString steer = SteerArea().isEmpty() ? QString() : Coverage::WindowOf(SteerArea());
    const QString save = PagesUnreached() ? QString() : SaveSteerPage();
    const QString page = holesGone_ && nodes.contains(QStringLiteral("frmProject")) && Chance(80)
                             ? QStringLiteral("frmProject")
                         // the page without a save compared that the monkey makes for
                         : !save.isEmpty() && nodes.contains(save) && Chance(80) ? save
                         // late in the run, the page of the unreached area the monkey makes for
                         : !steer.isEmpty() && nodes.contains(steer) && Chance(80) ? steer
                         // a page behind that the tree does not offer: the test selection page, to choose its test,
                         // or, while no borehole has its header row stored, the borehole page to store one
                         : TestToChoose() && HeaderRows() == 0 && nodes.contains(QStringLiteral("frmHole")) && Chance(50)
                             ? QStringLiteral("frmHole")
                         : TestToChoose() && nodes.contains(QStringLiteral("frmSelectClass")) && Chance(50)
                             ? QStringLiteral("frmSelectClass")
                         : Chance(70) ? pages.front()
                                      : pages[Pick(static_cast<int>(pages.size()))];
    std::vector<forms::Node> some = nodes[page];
    // the test selection page to choose a test: of a borehole whose header row is stored
    if (page == QStringLiteral("frmSelectClass") && TestToChoose()) {
        std::vector<forms::Node> headed;
        std::copy_if(some.begin(), some.end(), std::back_inserter(headed), [](const forms::Node& node) {
            return HeaderRows(kProjectCode + node.Key().chopped(5)) > 0;
        });
        if (!headed.empty())
            some = std::move(headed);
    }
    // Until the page's grid was typed into, mostly the first borehole's node: the site's data (the tests
    // chosen, the rows) is there.
    const bool first = coverage_.Typed("grid " + page + ".fpSpread") == 0 && Chance(70);
    QTreeWidgetItem* item = ItemOf(tree, some[first ? 0 : Pick(static_cast<int>(some.size()))]);
    if (!item)
        return false;
    QPointer<QTreeWidget> guard(tree);
    const ActionEnd interrupted(guard, count_);
    coverage_.Acted(root, tree, false);
    Log("open " + page + " from the tree of " + Describe(root));
    // The closed nodes above it opened as a user does: click, then Right.
    QList<QTreeWidgetItem*> above;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        above.prepend(p);
    for (QTreeWidgetItem* p : above) {
        if (p->isExpanded())
            continue;
        tree->scrollToItem(p);
        Log("click and Right on '" + p->text(0) + "' of " + Describe(tree));
        Click(tree->viewport(), tree->visualItemRect(p).center());
        if (interrupted())
            return true;
        Key(root, Qt::Key_Right);
        if (interrupted())
            return true;
    }
    tree->scrollToItem(item);
    const QRect r = tree->visualItemRect(item);
    if (r.isEmpty() || !tree->viewport()->rect().contains(r.center()))
        return true;
    Log("double click '" + item->text(0) + "' of " + Describe(tree));
    Click(tree->viewport(), r.center(), Qt::LeftButton, true);
    // the monkey goes on in the page that opened
    if (!interrupted())
        for (QWidget* w : VisibleWindows())
            if (Coverage::WindowName(w) == page) {
                stay_ = w;
                stretch_ = StretchIn(w);
                Log(QStringLiteral("stay in %1 for %2 actions").arg(Describe(w)).arg(stretch_));
            }
    return true;
}

void Monkey::ActOnWindow(QWidget* root)
{
    if (root != QApplication::activeWindow())
        QApplication::setActiveWindow(root);
    const QString name = Coverage::WindowName(root);
    if (RestoreBoreholes(root) || ChooseTest(root) || StoreHeader(root))
        return;
    // A project without boreholes has no data pages: while pages lag behind, the user opens the site's
    // project again (its file dialog offers the site's file first); a closed project mostly at once.
    if (ReopenProject(root) || SteerMetadataSave(root))
        return;
    if ((name == QStringLiteral("MainInfo") || name == QStringLiteral("MainMDI")) &&
        Chance(PagesUnreached() ? 70 : PagesBehind() ? 55 : 40)) {
        if (OpenPage(root))
            return;
        // a page of the frame covers the tree: its close box, as a user clears the way
        if (PagesBehind() && Chance(50))
            for (auto* tree : root->findChildren<QTreeWidget*>(QStringLiteral("TreeView"))) {
                QWidget* over = tree->isVisible() ? root->childAt(tree->mapTo(root, tree->rect().center())) : nullptr;
                while (over && !qobject_cast<QMdiSubWindow*>(over))
                    over = over->parentWidget();
                auto* sub = static_cast<QMdiSubWindow*>(over);
                if (!sub || !sub->widget() || sub->widget()->isAncestorOf(tree) ||
                    !DataPageNames().contains(sub->widget()->objectName()))
                    continue;
                coverage_.Acted(root, sub->widget(), false);
                Log("close box of the page " + Describe(sub->widget()) + " over the tree");
                sub->close();
                return;
            }
        // the metadata editor covers the tree: the menu that brings the main window back
        if (PagesBehind() && ShowFrameWindow(root, QStringLiteral("child(1)"), "the main window", 50))
            return;
    }
    if ((name == QStringLiteral("MainInfo") || name == QStringLiteral("MainMDI")) && !PagesBehind() && Chance(15) &&
        OpenMetadataEditor(root))
        return;
    if (Chance(4)) {
        ActOnFrame(root);
        return;
    }
    if (Chance(2) && ActOnWindowButtons(root))
        return;
    if (Chance(3)) {
        FunctionKey(root);
        return;
    }
    const QList<QWidget*> controls = Controls(root);
    if (controls.isEmpty())
        return;
    if (Chance(3)) {
        QList<QWidget*> drawn;
        for (QWidget* w : controls)
            if (KindOf(w) == Kind::Canvas)
                drawn << w;
        if (!drawn.isEmpty()) {
            QWidget* target = drawn[Pick(static_cast<int>(drawn.size()))];
            coverage_.Acted(root, target, false);
            Hover(target);
            return;
        }
    }
    // The map, until it has had something.
    if (coverage_.Actions(QStringLiteral("map")) == 0 && Chance(30))
        for (QWidget* w : controls)
            if (KindOf(w) == Kind::Canvas && QByteArray(w->metaObject()->className()).contains("Vantor")) {
                ActOnWidget(root, w);
                return;
            }
    // A data page's work is in its grid: the grid typed into least gets a large share.
    if (DataPageNames().contains(name)) {
        if (SteerSave(root, name) || Steer(root, name))
            return;
        if (Chance(6) && FillPage(root, controls))
            return;
        if (TurnToLaggingTab(root, name))
            return;
        grid::SpreadGrid* least = nullptr;
        for (QWidget* w : controls)
            if (auto* g = qobject_cast<grid::SpreadGrid*>(w);
                g && (!least || coverage_.Typed(Coverage::GridKey(name, g)) < coverage_.Typed(Coverage::GridKey(name, least))))
                least = g;
        // The grid in view takes no input (its tab's test is not one the borehole has): a user turns to
        // a tab whose grid does.
        const auto grids = root->findChildren<grid::SpreadGrid*>();
        if (!least && std::any_of(grids.begin(), grids.end(), [](const QWidget* g) { return g->isVisible(); }) &&
            Chance(60))
            for (QWidget* w : controls)
                if (auto* tabs = qobject_cast<QTabBar*>(w)) {
                    QList<int> open;
                    for (int i = 0; i < tabs->count(); ++i)
                        if (i != tabs->currentIndex() && tabs->isTabEnabled(i) && !tabs->tabRect(i).isEmpty())
                            open << i;
                    if (open.isEmpty())
                        continue;
                    const int i = open[Pick(static_cast<int>(open.size()))];
                    coverage_.Acted(root, tabs, false);
                    Log(QStringLiteral("the grid in view takes no input: tab %1 '%2' of %3").arg(i).arg(tabs->tabText(i),
                                                                                                      Describe(tabs)));
                    ClickTab(tabs, i);
                    return;
                }
        // A grid without data rows or columns takes no typing: the user first gives the page its counts
        // or adds a row.
        if (least && (least->MaxRows() < 1 || least->MaxCols() < 1) && Chance(70) && PrepareGrid(root, least, controls))
            return;
        if (least && Chance(coverage_.Actions(Coverage::GridKey(name, least)) == 0 ? 80 : 45)) {
            ActOnGrid(root, least);
            return;
        }
    }
    if (Chance(10)) {
        static const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Escape, Qt::Key_Delete,
                                       Qt::Key_Insert, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                                       Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Backspace,
                                       Qt::Key_F2, Qt::Key_Space};
        const Qt::Key k = keys[Pick(std::size(keys))];
        const Qt::KeyboardModifiers mods = SomeModifiers();
        Log("key " + QKeySequence(k | mods).toString() + " to " + Describe(QApplication::focusWidget()) + " in " +
            Describe(root));
        coverage_.Acted(root, QApplication::focusWidget(), false);
        Key(root, k, mods);
        return;
    }
    ActOnWidget(root, PickControl(controls));
}

namespace {

// The value a count box holds, 0 when it holds none.
double CountIn(const QLineEdit* box)
{
    bool ok = false;
    const double value = box->text().trimmed().toDouble(&ok);
    return ok ? value : 0;
}

bool IsInsertButton(const QWidget* w)
{
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && (w->objectName().contains(QLatin1String("Insert"), Qt::CaseInsensitive) ||
                      button->text().contains(QStringLiteral("추가")) || button->text().contains(QStringLiteral("삽입")));
}

}  // namespace

// What a user does to a page whose grid has no rows or no columns yet: the first count box without a
// count (top to bottom, left to right) gets a small count confirmed with Enter; a sample list with
// nothing picked gets its first entry; else a button that adds a row or a column is clicked.
bool Monkey::PrepareGrid(QWidget* root, grid::SpreadGrid* grid, const QList<QWidget*>& controls)
{
    QList<QWidget*> counts, lists, inserts;
    for (QWidget* w : controls) {
        if (auto* box = qobject_cast<QLineEdit*>(w); box && IsCountBox(w) && !box->isReadOnly() && CountIn(box) < 1)
            counts << w;
        else if (auto* list = qobject_cast<QComboBox*>(w); list && list->currentIndex() < 0 && list->count() > 0 &&
                                                            list->objectName().startsWith(QLatin1String("cmb")))
            lists << w;
        else if (IsInsertButton(w))
            inserts << w;
    }
    auto byPlace = [root](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(root, QPoint()), pb = b->mapTo(root, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    };
    std::stable_sort(counts.begin(), counts.end(), byPlace);
    std::stable_sort(lists.begin(), lists.end(), byPlace);
    const QString name = Coverage::WindowName(root);
    QPointer<QWidget> target;
    if (!counts.isEmpty())
        target = counts.front();
    else if (!lists.isEmpty())
        target = lists.front();
    else if (!inserts.isEmpty())
        target = inserts[Pick(static_cast<int>(inserts.size()))];
    else
        return false;
    // (counted as the grid's: it is done for the grid)
    coverage_.Acted(root, grid, false);
    const ActionEnd interrupted(target, count_);
    Log(QStringLiteral("grid %1 of %2 has %3 rows and %4 columns: ").arg(grid->objectName(), name).arg(grid->MaxRows())
            .arg(grid->MaxCols()) + "give it some with " + Describe(target));
    if (qobject_cast<QLineEdit*>(target.data())) {
        Click(target, target->rect().center());
        if (interrupted())
            return true;
        Key(root, Qt::Key_A, Qt::ControlModifier);
        if (interrupted())
            return true;
        Type(root, QString::number(1 + Pick(4)));
        if (interrupted())
            return true;
        Log("key Return");
        Key(root, Qt::Key_Return);
    } else if (qobject_cast<QComboBox*>(target.data())) {
        target->setFocus(Qt::TabFocusReason);
        Log("key Down");
        Key(root, Qt::Key_Down);
    } else
        Click(target, target->rect().center());
    return true;
}

// What a user does to a window as a whole: a menu's mnemonic, a new size, the close box.
void Monkey::ActOnFrame(QWidget* root)
{
    coverage_.Acted(root, root, false);
    const int what = Pick(100);
    if (what < 45) {
        // Alt and the underlined letter of one of its menus
        QStringList letters;
        for (QMenuBar* bar : root->findChildren<QMenuBar*>())
            for (QAction* a : bar->actions()) {
                const qsizetype amp = a->text().indexOf('&');
                if (amp >= 0 && amp + 1 < a->text().size() && a->text()[amp + 1].isLetterOrNumber())
                    letters << a->text()[amp + 1].toUpper();
            }
        if (letters.isEmpty())
            letters << "F";
        const QString letter = letters[Pick(static_cast<int>(letters.size()))];
        Log("key Alt+" + letter + " in " + Describe(root));
        Key(root, static_cast<Qt::Key>(letter[0].unicode()), Qt::AltModifier);
    } else if (what < 85 || root->isModal() || Coverage::WindowName(root) == QStringLiteral("MainMDI")) {
        const QSize size(200 + Pick(1500), 150 + Pick(1000));
        Log(QStringLiteral("resize %1 to %2x%3").arg(Describe(root)).arg(size.width()).arg(size.height()));
        root->resize(size);
    } else if (QWindow* window = root->windowHandle()) {
        Log("close box of " + Describe(root));
        // as the window system asks: the window's close event, spontaneous
        QCloseEvent close;
        QCoreApplication::sendEvent(window, &close);
    }
}

QWidget* Monkey::PickControl(const QList<QWidget*>& controls)
{
    // First the kind, then a control of that kind: the few trees, grids and the map get their share
    // beside the many text boxes and buttons of a page.
    static const std::pair<Kind, int> weights[] = {{Kind::Items, 26}, {Kind::Text, 22}, {Kind::Button, 22},
                                                   {Kind::Tabs, 8},   {Kind::Combo, 8}, {Kind::Canvas, 8},
                                                   {Kind::MenuBar, 6}};
    QHash<int, QList<QWidget*>> byKind;
    for (QWidget* w : controls)
        byKind[static_cast<int>(KindOf(w))] << w;
    int total = 0;
    for (const auto& [kind, weight] : weights)
        if (byKind.contains(static_cast<int>(kind)))
            total += weight;
    int roll = Pick(total);
    for (const auto& [kind, weight] : weights) {
        if (!byKind.contains(static_cast<int>(kind)))
            continue;
        if (roll < weight) {
            const QList<QWidget*>& some = byKind[static_cast<int>(kind)];
            return some[Pick(static_cast<int>(some.size()))];
        }
        roll -= weight;
    }
    return controls[Pick(static_cast<int>(controls.size()))];
}

namespace {

// The commands that close the project or leave it for a new one.
bool ClosesProject(const QString& text)
{
    return text.contains(QStringLiteral("프로젝트 닫기")) || text.contains(QStringLiteral("새 프로젝트"));
}

// A box that takes a count (boreholes, tests): the monkey types small numbers there, as a count of
// hundreds is no slip a user makes often.
bool IsCountBox(const QWidget* w)
{
    static const QRegularExpression names(QStringLiteral("^txt\\w*(Num|Count|Cnt)$"));
    return names.match(w->objectName()).hasMatch();
}

}  // namespace

void Monkey::ActOnWidget(QWidget* root, QWidget* target)
{
    if (auto* grid = qobject_cast<grid::SpreadGrid*>(target)) {
        ActOnGrid(root, grid);
        return;
    }
    coverage_.Acted(root, target, KindOf(target) == Kind::Text);
    switch (KindOf(target)) {
    case Kind::MenuBar: ActOnMenuBar(root, static_cast<QMenuBar*>(target)); return;
    case Kind::Tabs: ActOnTabs(static_cast<QTabBar*>(target)); return;
    case Kind::Button: ActOnButton(static_cast<QAbstractButton*>(target)); return;
    case Kind::Combo: ActOnCombo(root, static_cast<QComboBox*>(target)); return;
    case Kind::Text: ActOnText(root, target); return;
    case Kind::Items: ActOnItems(root, static_cast<QAbstractItemView*>(target)); return;
    case Kind::Canvas: ActOnCanvas(target); return;
    case Kind::Other: return;
    }
}

void Monkey::ActOnMenuBar(QWidget* root, QMenuBar* bar)
{
    QList<QAction*> actions;
    for (QAction* a : bar->actions())
        if (a->isVisible() && a->isEnabled() && !bar->actionGeometry(a).isEmpty())
            actions << a;
    if (actions.isEmpty())
        return;
    QAction* a = actions[Pick(static_cast<int>(actions.size()))];
    Log("menu '" + a->text() + "' of " + Describe(root));
    Click(bar, bar->actionGeometry(a).center());
}

void Monkey::ActOnTabs(QTabBar* tabs)
{
    const int i = Pick(tabs->count());
    Log(QStringLiteral("tab %1 '%2' of %3").arg(i).arg(tabs->tabText(i), Describe(tabs)));
    if (!tabs->tabRect(i).isEmpty())
        ClickTab(tabs, i);
}

// A user clicks the tab; a tab the bar has scrolled out of view is brought in first by the bar's scroll
// arrow on its side, one click per action.
void Monkey::ClickTab(QTabBar* tabs, int i)
{
    const QRect tab = tabs->tabRect(i);
    if (tabs->rect().contains(tab.center())) {
        Click(tabs, tab.center());
        return;
    }
    const Qt::ArrowType side = tab.center().x() < 0 || tab.center().y() < 0
                                   ? (tabs->shape() == QTabBar::RoundedWest || tabs->shape() == QTabBar::RoundedEast
                                          ? Qt::UpArrow
                                          : Qt::LeftArrow)
                                   : (tabs->shape() == QTabBar::RoundedWest || tabs->shape() == QTabBar::RoundedEast
                                          ? Qt::DownArrow
                                          : Qt::RightArrow);
    for (QToolButton* arrow : tabs->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (arrow->arrowType() == side && arrow->isVisible() && arrow->isEnabled()) {
            Log(QStringLiteral("scroll the tabs of %1 towards tab %2").arg(Describe(tabs)).arg(i));
            Click(arrow, arrow->rect().center());
            return;
        }
    Click(tabs, tab.center());
}

void Monkey::ActOnButton(QAbstractButton* button)
{
    if (ClosesProject(button->text() + button->toolTip()) && HoldBack(button->text() + button->toolTip()))
        return;
    const bool twice = Chance(8);
    const Qt::KeyboardModifiers mods = SomeModifiers();
    Log(QString(twice ? "double click " : "click ") + (mods ? QKeySequence(mods).toString() : QString()) +
        Describe(button));
    Click(button, button->rect().center(), Qt::LeftButton, twice, mods);
}

void Monkey::ActOnCombo(QWidget* root, QComboBox* combo)
{
    // A click that opened a box or a menu ends the action: the next actions answer it.
    const ActionEnd interrupted(combo, count_);
    if (Chance(25)) {
        const int delta = Chance(50) ? 120 : -120;
        Log(QStringLiteral("wheel %1 on ").arg(delta) + Describe(combo));
        Wheel(combo, combo->rect().center(), delta);
        return;
    }
    Log("click " + Describe(combo));
    Click(combo, combo->rect().center());
    if (!interrupted() && combo->isEditable() && Chance(50))
        Type(root, RandomText());
}

void Monkey::ActOnText(QWidget* root, QWidget* box)
{
    const ActionEnd interrupted(box, count_);
    Log("click " + Describe(box));
    Click(box, QPoint(Pick(box->width()), Pick(box->height())));
    if (interrupted())
        return;
    // While some data page has had nothing, a count is never lowered to none: the boreholes the
    // pages belong to stay.
    const int what = IsCountBox(box) && (PagesUnreached() || holesGone_) ? 0 : Pick(100);
    if (what < 60)
        Type(root, IsCountBox(box) ? CountText() : RandomText());
    else if (what < 72) {
        static const QString controls[] = {QStringLiteral("1\t2\r\n3"), QString(QChar(0)) + "0.5",
                                           QStringLiteral("\x01\x02\x1b\x7f"), QStringLiteral("가\r나\n다\t라"),
                                           QStringLiteral("'; DROP TABLE GEO_HEADER; --")};
        Paste(root, controls[Pick(std::size(controls))]);
    } else if (what < 82) {
        Log("select all and Delete");
        Key(root, Qt::Key_A, Qt::ControlModifier);
        Key(root, Qt::Key_Delete);
    } else {
        static const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Delete, Qt::Key_Backspace,
                                       Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Insert};
        const Qt::Key k = keys[Pick(std::size(keys))];
        Log("key " + KeyName(k));
        Key(root, k);
    }
}

void Monkey::ActOnItems(QWidget* root, QAbstractItemView* view)
{
    const ActionEnd interrupted(view, count_);
    const QList<QModelIndex> indexes = ShownIndexes(view, 400);
    if (indexes.isEmpty()) {
        Log("click " + Describe(view));
        Click(view->viewport(), QPoint(Pick(view->viewport()->width()), Pick(view->viewport()->height())));
        return;
    }
    const QModelIndex index = indexes[Pick(static_cast<int>(indexes.size()))];
    const QPoint at = view->visualRect(index).center();
    const QString where = QStringLiteral("(%1,%2) '%3' of ").arg(index.row()).arg(index.column())
                              .arg(Shorten(index.data().toString(), 20)) + Describe(view);
    const int what = Pick(100);
    if (what < 55) {
        Log("click " + where);
        Click(view->viewport(), at);
    } else if (what < 72) {
        Log("double click " + where);
        Click(view->viewport(), at, Qt::LeftButton, true);
    } else if (what < 77) {
        Log("right click " + where);
        Click(view->viewport(), at, Qt::RightButton);
    } else if (what < 92) {
        Log("click and type into " + where);
        Click(view->viewport(), at);
        if (!interrupted())
            Type(root, RandomText());
    } else {
        static const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Delete, Qt::Key_Insert,
                                       Qt::Key_Up, Qt::Key_Down, Qt::Key_F2, Qt::Key_Space};
        const Qt::Key k = keys[Pick(std::size(keys))];
        Log("click and key " + KeyName(k) + " on " + where);
        Click(view->viewport(), at);
        if (!interrupted())
            Key(root, k);
    }
}

// The drawn controls (the map): clicks, drags and the wheel at random points.
void Monkey::ActOnCanvas(QWidget* target)
{
    auto randomPoint = [&] { return QPoint(Pick(target->width()), Pick(target->height())); };
    const int what = Pick(100);
    const QPoint from = randomPoint();
    if (what < 30) {
        Log(QStringLiteral("click (%1,%2) on ").arg(from.x()).arg(from.y()) + Describe(target));
        Click(target, from);
    } else if (what < 40) {
        Log(QStringLiteral("right click (%1,%2) on ").arg(from.x()).arg(from.y()) + Describe(target));
        Click(target, from, Qt::RightButton);
    } else if (what < 50) {
        Log(QStringLiteral("double click (%1,%2) on ").arg(from.x()).arg(from.y()) + Describe(target));
        Click(target, from, Qt::LeftButton, true);
    } else if (what < 80) {
        const QPoint to = randomPoint();
        const Qt::MouseButton button = Chance(50) ? Qt::LeftButton : Qt::RightButton;
        Log(QStringLiteral("%1 drag (%2,%3)-(%4,%5) on ")
                .arg(button == Qt::LeftButton ? "left" : "right")
                .arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y()) + Describe(target));
        Drag(target, from, to, button);
    } else {
        const int delta = (Chance(50) ? 1 : -1) * 120 * (1 + Pick(3));
        Log(QStringLiteral("wheel %1 at (%2,%3) on ").arg(delta).arg(from.x()).arg(from.y()) + Describe(target));
        Wheel(target, from, delta);
    }
}

void Monkey::ActOnGrid(QWidget* root, QAbstractItemView* view)
{
    auto* grid = static_cast<grid::SpreadGrid*>(view);
    QPointer<QAbstractItemView> guard(view);
    const ActionEnd interrupted(guard, count_);
    // The cells in view: the rows and columns the viewport shows, less those the header rows and
    // columns cover.
    QList<QModelIndex> cells;
    QAbstractItemModel* model = view->model();
    const QRect port = view->viewport()->rect();
    const int top = grid->rowAt(port.top()), left = grid->columnAt(port.left());
    int bottom = grid->rowAt(port.bottom()), right = grid->columnAt(port.right());
    if (bottom < 0)
        bottom = model->rowCount() - 1;
    if (right < 0)
        right = model->columnCount() - 1;
    if (top >= 0 && left >= 0)
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c)
                if (const QModelIndex index = model->index(r, c); InView(view, index))
                    cells << index;
    if (!cells.isEmpty() && Chance(14)) {
        ActOnGridMore(root, grid, cells);
        return;
    }
    const int what = Pick(100);
    if (cells.isEmpty() || what < 10) {
        // scrolled as a user does, by the wheel or the scroll bars' pages
        coverage_.Acted(root, view, false);
        if (cells.isEmpty())
            Log(QStringLiteral("no cell in view of %1 (rows %2-%3, columns %4-%5 of %6 x %7, data %8 x %9)")
                    .arg(Describe(view)).arg(top).arg(bottom).arg(left).arg(right).arg(model->rowCount())
                    .arg(model->columnCount()).arg(grid->MaxRows()).arg(grid->MaxCols()));
        if (Chance(50)) {
            const int delta = (Chance(60) ? -1 : 1) * 120 * (1 + Pick(3));
            Log(QStringLiteral("wheel %1 on ").arg(delta) + Describe(view));
            Wheel(view->viewport(), port.center(), delta);
        } else {
            QScrollBar* bar = Chance(50) ? view->verticalScrollBar() : view->horizontalScrollBar();
            if (bar->isVisible() && Chance(70))
                ClickScrollBar(bar);
            else {
                const int step = (Chance(65) ? 1 : -1) * bar->pageStep();
                Log(QStringLiteral("scroll %1 by %2 on ").arg(bar == view->verticalScrollBar() ? "down" : "right").arg(step) +
                    Describe(view));
                bar->setValue(bar->value() + step);
            }
        }
        return;
    }
    const QModelIndex index = cells[Pick(static_cast<int>(cells.size()))];
    const QPoint at = view->visualRect(index).center();
    const QString where = QStringLiteral("(%1,%2) '%3' of ").arg(index.row()).arg(index.column())
                              .arg(Shorten(index.data().toString(), 20)) + Describe(view);
    if (what < 62) {
        // type into a run of cells across the row or down the column
        coverage_.Acted(root, view, true);
        Log("click and type into " + where);
        Click(view->viewport(), at);
        const int run = 1 + Pick(4);
        static const Qt::Key moves[] = {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up,
                                        Qt::Key_Left, Qt::Key_Escape};
        for (int i = 0; i < run && !interrupted(); ++i) {
            Type(root, GridText());
            if (interrupted())
                return;
            const Qt::Key k = moves[Pick(std::size(moves))];
            Log("key " + KeyName(k));
            Key(root, k);
        }
        return;
    }
    coverage_.Acted(root, view, what < 82);
    if (what < 70) {
        Log("click and Delete on " + where);
        Click(view->viewport(), at);
        if (!interrupted())
            Key(root, Chance(80) ? Qt::Key_Delete : Qt::Key_Backspace);
    } else if (what < 76) {
        Log("double click and type into " + where);
        Click(view->viewport(), at, Qt::LeftButton, true);
        if (!interrupted())
            Type(root, GridText());
        if (!interrupted())
            Key(root, Chance(80) ? Qt::Key_Return : Qt::Key_Escape);
    } else if (what < 82) {
        Log("F2 and type into " + where);
        Click(view->viewport(), at);
        if (!interrupted())
            Key(root, Qt::Key_F2);
        if (!interrupted())
            Type(root, GridText());
        if (!interrupted())
            Key(root, Chance(70) ? Qt::Key_Tab : Qt::Key_Escape);
    } else if (what < 88) {
        const Qt::KeyboardModifiers mods = Chance(50) ? Qt::ShiftModifier : Qt::ControlModifier;
        Log("click " + QKeySequence(mods).toString() + where);
        Click(view->viewport(), at, Qt::LeftButton, false, mods);
    } else if (what < 92) {
        Log("right click " + where);
        Click(view->viewport(), at, Qt::RightButton);
    } else {
        static const Qt::Key keys[] = {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown,
                                       Qt::Key_PageUp, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Backtab};
        const Qt::Key k = keys[Pick(std::size(keys))];
        const Qt::KeyboardModifiers mods = SomeModifiers();
        Log("click and key " + QKeySequence(k | mods).toString() + " on " + where);
        Click(view->viewport(), at);
        if (!interrupted())
            Key(root, k, mods);
    }
}

// What a user types into a grid cell: mostly numbers, also words, Korean, long text and nothing.
QString Monkey::GridText()
{
    switch (Pick(12)) {
    case 0: case 1: case 2: return QString::number(Pick(50)) + (Chance(50) ? "." + QString::number(Pick(100)) : QString());
    case 3: return QString::number(Pick(3000));
    case 4: return QStringLiteral("-") + QString::number(Pick(20));
    case 5: return QStringList{"abc", "X", "NaN", "1e308", "0x1F", "1,5", "1.2.3", "--"}[Pick(8)];
    case 6: return QStringList{"풍화토", "점토", "암갈색 실트", "모래 섞인 자갈", "ㄱ"}[Pick(5)];
    case 7: return QStringList{"CH", "ML", "SM", "SP", "GW", "Y", "N"}[Pick(7)];
    case 8: return Chance(50) ? QStringLiteral(" ") : QStringLiteral("0");
    case 9: return QString(30 + Pick(10), QChar(u'9'));
    default: return RandomText().left(60);
    }
}

// A count: small, now and then no number at all.
QString Monkey::CountText()
{
    if (PagesUnreached() || holesGone_)
        return QString::number(1 + Pick(5));
    if (Chance(10))
        return QStringList{"", "-1", "x", "1.5"}[Pick(4)];
    // a count lowered to none now and then: the boreholes or tests it counts go with their rows, and the
    // pages behind them have nothing until they are given back
    return QString::number(Chance(4) ? 0 : 1 + Pick(5));
}

Qt::KeyboardModifiers Monkey::SomeModifiers()
{
    const int what = Pick(100);
    if (what < 8)
        return Qt::ShiftModifier;
    if (what < 11)
        return Qt::AltModifier;
    if (what < 13)
        return Qt::ControlModifier;
    return Qt::NoModifier;
}

QString Monkey::RandomText()
{
    switch (Pick(10)) {
    case 0: return QString::number(Pick(1000));
    case 1: return QStringLiteral("-%1.%2").arg(Pick(100)).arg(Pick(100));
    case 2: return QStringList{"abc", "X", "e", "NaN", "inf", "1e308", "0x1F"}[Pick(7)];
    case 3: return QStringList{"+", "-", ".", ",", "'", "\"", "%", "*", "/", "--", "1.2.3", "(", "&", "#"}[Pick(14)];
    case 4: return QStringList{"암갈색", "풍화토", "시추공", "가나다라마바사", "ㄱㄴ", "한글 입력"}[Pick(6)];
    case 5: {
        QString longText;
        const QString piece = Chance(50) ? QStringLiteral("1234567890") : QStringLiteral("긴글자ABC");
        const int n = 100 + Pick(400);
        for (int i = 0; i < n; ++i)
            longText += piece;
        return longText;
    }
    case 6: return QStringLiteral("99999999999999999999");
    case 7: return QStringLiteral("2007-05-%1").arg(10 + Pick(25));
    case 8: return QStringLiteral(" ");
    default: return QString::number(Pick(100)) + "." + QString::number(Pick(10));
    }
}

void Monkey::Click(QWidget* w, QPoint at, Qt::MouseButton button, bool twice, Qt::KeyboardModifiers mods)
{
    QPointer<QWidget> guard(w);
    QPointer<QWindow> window = w->window()->windowHandle();
    if (!window)
        return;
    const QPoint p = w->mapTo(w->window(), at);
    QTest::mousePress(window, button, mods, p);
    if (!window)
        return;
    QTest::mouseRelease(window, button, mods, p);
    if (!twice || !guard || !guard->isVisible())
        return;
    // The second click of a double click, as Qt delivers it to the widget.
    const QPointF global = guard->mapToGlobal(QPointF(at));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), global, button, button, mods);
    QApplication::sendEvent(guard, &dbl);
    if (!guard)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton, mods);
    QApplication::sendEvent(guard, &release);
}

void Monkey::Drag(QWidget* w, QPoint from, QPoint to, Qt::MouseButton button)
{
    QPointer<QWindow> window = w->window()->windowHandle();
    if (!window)
        return;
    const QPoint a = w->mapTo(w->window(), from), b = w->mapTo(w->window(), to);
    QTest::mousePress(window, button, Qt::NoModifier, a);
    for (int step = 1; step <= 4 && window; ++step)
        QTest::mouseMove(window, a + (b - a) * step / 4);
    if (window)
        QTest::mouseRelease(window, button, Qt::NoModifier, b);
}

void Monkey::Wheel(QWidget* w, QPoint at, int delta)
{
    QWheelEvent wheel(QPointF(at), w->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
}

void Monkey::Key(QWidget* root, Qt::Key key, Qt::KeyboardModifiers mods)
{
    QPointer<QWindow> window = root->window()->windowHandle();
    if (!window)
        return;
    QString text = mods & Qt::ControlModifier ? QString() : KeyText(key);
    if (text.isEmpty() && !(mods & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        text = QChar(mods & Qt::ShiftModifier ? key : key + 32);
    qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, text);
    if (window)
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods, text);
}

void Monkey::Type(QWidget* root, const QString& text)
{
    Log("type '" + Shorten(text) + QStringLiteral("' (%1 characters) into ").arg(text.size()) +
        Describe(QApplication::focusWidget()));
    QPointer<QWindow> window = root->window()->windowHandle();
    if (!window)
        return;
    // Long texts arrive at once, as from an input method; short ones key by key.
    if (text.size() > 40) {
        qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        return;
    }
    QWidget* const modal = QApplication::activeModalWidget();
    const std::uint64_t started = count_;
    for (const QChar c : text) {
        if (!window || count_ != started || QApplication::activeModalWidget() != modal ||
            QApplication::activePopupWidget())
            return;   // a box opened on the way: the next actions answer it
        const int key = c.unicode() < 128 && c.isLetterOrNumber() ? c.toUpper().unicode() : Qt::Key_unknown;
        qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        if (window)
            qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    }
}

void Monkey::Paste(QWidget* root, const QString& text)
{
    QString shown = text;
    for (QChar& c : shown)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QChar(0x2400 + (c.unicode() == 127 ? 0x21 : c.unicode()));
    Log("paste '" + shown + "' into " + Describe(QApplication::focusWidget()));
    QGuiApplication::clipboard()->setText(text);
    Key(root, Qt::Key_V, Qt::ControlModifier);
}

// ---- The inputs beyond clicks and typing, the turn to tabs that lag, the way back to boreholes, the
// watch over loops that never end.

namespace {

// How long an action may run a loop of its own (one that processes events but opened no box), and a
// handler outside any action may run with no box open, before the run fails as hung.
constexpr qint64 kLoopLimitMs = 30000;

}  // namespace

// 프로젝트 닫기 comes as often as any command once every data page had something; a new project (which
// leaves the site for an empty one) seldom.
bool Monkey::HoldBack(const QString& text)
{
    if (PagesUnreached())
        return true;
    // the project stays open most of the time: its pages are where the work is
    return !Chance(text.contains(QStringLiteral("프로젝트 닫기")) ? 25 : 10);
}

// The metadata editor or one of its enabled sections has had no action yet.
bool Monkey::MetadataUnreached() const
{
    if (coverage_.Actions(QStringLiteral("window Mainmeta")) == 0)
        return true;
    const QStringList missing = coverage_.Missing(false);
    return std::any_of(missing.begin(), missing.end(),
                       [](const QString& m) { return m.startsWith(QLatin1String("the metadata editor")); });
}

// The menu of the frame that shows the metadata editor, while it or a section of it had nothing.
bool Monkey::OpenMetadataEditor(QWidget* root)
{
    return MetadataUnreached() && ShowFrameWindow(root, QStringLiteral("child(2)"), "the metadata editor", 100);
}

void Monkey::CheckLoops()
{
    QWidget* now = QApplication::activePopupWidget();
    if (!now)
        now = QApplication::activeModalWidget();
    // The innermost action still runs and no box or menu opened since it began: it waits in a loop of
    // its own, which a transfer may do for seconds, never for half a minute.
    if (!actedSince_.empty() && actedSince_.size() == actedUnder_.size() && now == actedUnder_.back().data() &&
        actedSince_.back().elapsed() > kLoopLimitMs)
        Fail(QStringLiteral("hang: the action begun %1 s ago processes events in a loop that does not end (its stack "
                            "is below)")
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

// A tab of a data page that got far fewer actions than the one shown: the user turns to it.
bool Monkey::TurnToLaggingTab(QWidget* root, const QString& page)
{
    for (QTabWidget* tabs : root->findChildren<QTabWidget*>()) {
        QTabBar* bar = tabs->tabBar();
        if (!tabs->isVisible() || !bar->isVisible() || !bar->isEnabled() || !Uncovered(root, bar))
            continue;
        int least = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabEnabled(i) && tabs->isTabVisible(i) && !bar->tabRect(i).isEmpty() &&
                (least < 0 || coverage_.Actions(Coverage::TabKey(page, tabs, i)) <
                                  coverage_.Actions(Coverage::TabKey(page, tabs, least))))
                least = i;
        if (least < 0 || least == tabs->currentIndex())
            continue;
        const int few = coverage_.Actions(Coverage::TabKey(page, tabs, least));
        const int shown = coverage_.Actions(Coverage::TabKey(page, tabs, tabs->currentIndex()));
        // a tab never acted in is turned to once the one shown had a few actions
        if ((few == 0 ? shown < 2 : few * 3 + 10 >= shown) || !Chance(few == 0 ? 60 : 30))
            continue;
        coverage_.Acted(root, bar, false);
        QPointer<QTabBar> guard(bar);
        const ActionEnd interrupted(guard, count_);
        // The page kept its tab last time (a check failed and the page showed the tab at fault, or sent
        // the user back to a tab that must choose the test first): the user mends the tab shown first.
        if (turnPage_ == page && turnTab_ == least && tabs->currentWidget()) {
            if (MendShownTab(root, tabs->currentWidget(), interrupted))
                return true;
        }
        turnPage_ = page;
        turnTab_ = least;
        Log(QStringLiteral("the tab with fewest actions: tab %1 '%2' of %3").arg(least).arg(tabs->tabText(least),
                                                                                        Describe(bar)));
        ClickTab(bar, least);
        return true;
    }
    return false;
}

// From this action on, once every data page had an action, the monkey makes for the tabs and grids no
// action reached yet (a run of ten minutes sends one to several thousand, as busy as the machine is),
// giving each this many actions before it tries the next.
constexpr std::uint64_t kSteerFrom = 500;
constexpr std::uint64_t kSteerPatience = 150;

// The unreached tab or grid the monkey makes for now; empty before `kSteerFrom` and when every area
// the pages showed was reached (or tried in vain).
QString Monkey::SteerArea()
{
    if (count_ < kSteerFrom || PagesUnreached())
        return {};
    if (!steerArea_.isEmpty() && coverage_.Actions(steerArea_) == 0 && count_ - steerSince_ < kSteerPatience)
        return steerArea_;
    if (!steerArea_.isEmpty() && coverage_.Actions(steerArea_) == 0) {
        Log("steer: gave up on the " + steerArea_);
        steerGivenUp_.insert(steerArea_);
    }
    steerArea_.clear();
    steerTurn_.clear();
    QStringList areas = coverage_.UnreachedAreas();
    areas.removeIf([this](const QString& area) { return steerGivenUp_.contains(area); });
    // every area was tried once: a second round for those still unreached
    if (areas.isEmpty() && !coverage_.UnreachedAreas().isEmpty()) {
        steerGivenUp_.clear();
        areas = coverage_.UnreachedAreas();
    }
    if (areas.isEmpty())
        return {};
    steerArea_ = areas.front();
    steerSince_ = count_;
    Log("steer: make for the " + steerArea_);
    return steerArea_;
}

// In the page of the unreached area the monkey makes for: the tab that holds it is turned to (the tab
// shown mended first when the page kept it at the last turn), then the grid acted on.
bool Monkey::Steer(QWidget* root, const QString& page)
{
    const QString area = SteerArea();
    if (area.isEmpty() || Coverage::WindowOf(area) != page || !Chance(60))
        return false;
    // the tab controls and indexes to go through, outermost first, and the grid
    QList<std::pair<QTabWidget*, int>> path;
    grid::SpreadGrid* target = nullptr;
    if (area.startsWith(QLatin1String("tab "))) {
        for (QTabWidget* tabs : root->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count() && path.isEmpty(); ++i)
                if (Coverage::TabKey(page, tabs, i) == area)
                    path << std::pair(tabs, i);
    } else {
        for (grid::SpreadGrid* g : root->findChildren<grid::SpreadGrid*>())
            if (!target && Coverage::GridKey(page, g) == area)
                target = g;
    }
    QWidget* from = path.isEmpty() ? static_cast<QWidget*>(target) : path.front().first;
    if (!from)
        return false;
    path = Coverage::TabsHolding(from, root) + path;
    for (const auto& [tabs, i] : path) {
        if (i < 0 || tabs->currentIndex() == i)
            continue;
        QTabBar* bar = tabs->tabBar();
        if (!tabs->isVisible() || !bar->isVisible() || !bar->isEnabled() || !Uncovered(root, bar) ||
            !tabs->isTabEnabled(i) || bar->tabRect(i).isEmpty())
            return false;
        coverage_.Acted(root, bar, false);
        QPointer<QTabBar> guard(bar);
        const ActionEnd interrupted(guard, count_);
        const QString turn = QStringLiteral("%1 %2 %3").arg(page, tabs->objectName()).arg(i);
        // the page kept its tab at the last turn: the tab shown is mended first
        if (steerTurn_ == turn && tabs->currentWidget() && MendShownTab(root, tabs->currentWidget(), interrupted))
            return true;
        steerTurn_ = turn;
        Log(QStringLiteral("steer: turn to tab %1 '%2' of %3").arg(i).arg(tabs->tabText(i), Describe(bar)));
        ClickTab(bar, i);
        return true;
    }
    steerTurn_.clear();
    if (!target) {
        // the tab is shown: an action inside it reaches it
        const QList<QWidget*> controls = Controls(root);
        QList<QWidget*> inside;
        for (QWidget* w : controls)
            if (path.back().first->currentWidget() && path.back().first->currentWidget()->isAncestorOf(w))
                inside << w;
        if (inside.isEmpty())
            return false;
        Log("steer: act in the " + area);
        ActOnWidget(root, PickControl(inside));
        return true;
    }
    if (!target->isVisible() || !target->isEnabled() || !Uncovered(root, target))
        return false;
    Log("steer: act on the " + area);
    if ((target->MaxRows() < 1 || target->MaxCols() < 1) && Chance(50) && PrepareGrid(root, target, Controls(root)))
        return true;
    ActOnGrid(root, target);
    return true;
}

// The tab shown kept the page from turning to another: a test type not ticked yet (a tab of that type
// refuses to open) is ticked, and that ends the action; else the tab's count box, when empty, gets a
// count and its grids are filled as its check wants. True when the action ended on the way (a box opened).
bool Monkey::MendShownTab(QWidget* root, QWidget* shown, const std::function<bool()>& interrupted)
{
    for (auto* check : shown->findChildren<QCheckBox*>())
        if (check->isVisible() && check->isEnabled() && !check->isChecked() && Uncovered(root, check)) {
            coverage_.Acted(root, check, false);
            Log("the tab stayed: tick " + Describe(check));
            Click(check, TickPoint(check));
            return true;
        }
    for (auto* box : root->findChildren<QLineEdit*>())
        if (IsCountBox(box) && box->isVisible() && box->isEnabled() && !box->isReadOnly() &&
            box->text().trimmed().isEmpty() && Uncovered(root, box)) {
            coverage_.Acted(root, box, true);
            Log("the tab stayed: a count into " + Describe(box));
            Click(box, box->rect().center());
            if (!interrupted())
                Type(root, QString::number(1 + Pick(3)));
            if (!interrupted())
                Key(root, Qt::Key_Return);
            if (interrupted())
                return true;
        }
    // every grid of the tab: the check may have failed on the second grid a tab shows (the field test
    // page's steps and readings)
    QList<QPointer<grid::SpreadGrid>> grids;
    for (auto* g : shown->findChildren<grid::SpreadGrid*>())
        if (g->isVisible() && g->isEnabled() && g->MaxRows() > 0 && g->MaxCols() > 0 && Uncovered(root, g))
            grids << g;
    for (const QPointer<grid::SpreadGrid>& g : grids) {
        if (!g || !g->isVisible())
            continue;
        Log("the tab stayed: fill its grid " + Describe(g));
        if (!FillGrid(root, g) || interrupted())
            return true;
    }
    return interrupted();
}

// A block of cells as a spreadsheet copies it: rows of tab-separated values.
QString Monkey::GridBlock()
{
    const int rows = 1 + Pick(3), columns = 1 + Pick(3);
    const QString lineEnd = Chance(50) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines;
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << GridText();
        lines << cells.join('\t');
    }
    return lines.join(lineEnd) + (Chance(30) ? lineEnd : QString());
}

// The clipboard's keys on a cell, a pasted block, a range dragged over with the mouse, a function key.
void Monkey::ActOnGridMore(QWidget* root, grid::SpreadGrid* grid, const QList<QModelIndex>& cells)
{
    QAbstractItemView* view = grid;
    QPointer<QAbstractItemView> guard(view);
    const ActionEnd interrupted(guard, count_);
    const QModelIndex index = cells[Pick(static_cast<int>(cells.size()))];
    const QPoint at = view->visualRect(index).center();
    const QString where = QStringLiteral("(%1,%2) '%3' of ").arg(index.row()).arg(index.column())
                              .arg(Shorten(index.data().toString(), 20)) + Describe(view);
    static const Qt::Key clipboardKeys[] = {Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_Z};
    const int what = Pick(100);
    if (what < 30) {
        const Qt::Key k = clipboardKeys[Pick(std::size(clipboardKeys))];
        coverage_.Acted(root, view, k != Qt::Key_C);
        Log("click and " + QKeySequence(k | Qt::ControlModifier).toString() + " on " + where);
        Click(view->viewport(), at);
        if (!interrupted())
            Key(root, k, Qt::ControlModifier);
    } else if (what < 55) {
        coverage_.Acted(root, view, true);
        Log("click on " + where + " and paste");
        Click(view->viewport(), at);
        if (!interrupted())
            Paste(root, GridBlock());
    } else if (what < 88) {
        const QModelIndex other = cells[Pick(static_cast<int>(cells.size()))];
        coverage_.Acted(root, view, false);
        Log(QStringLiteral("drag from %1 to (%2,%3)").arg(where).arg(other.row()).arg(other.column()));
        Drag(view->viewport(), at, view->visualRect(other).center(), Qt::LeftButton);
        if (interrupted() || Chance(30))
            return;
        const Qt::Key k = Chance(30) ? Qt::Key_Delete : clipboardKeys[Pick(std::size(clipboardKeys))];
        const Qt::KeyboardModifiers mods = k == Qt::Key_Delete ? Qt::NoModifier : Qt::ControlModifier;
        Log("key " + QKeySequence(k | mods).toString() + " on the range");
        Key(root, k, mods);
    } else {
        coverage_.Acted(root, view, false);
        Log("click on " + where);
        Click(view->viewport(), at);
        if (!interrupted())
            FunctionKey(root);
    }
}

// A click on a scroll bar's arrow or page area, or its handle dragged, as a user scrolls with the mouse.
void Monkey::ClickScrollBar(QScrollBar* bar)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    static const std::pair<QStyle::SubControl, const char*> parts[] = {
        {QStyle::SC_ScrollBarAddLine, "arrow forward"}, {QStyle::SC_ScrollBarSubLine, "arrow back"},
        {QStyle::SC_ScrollBarAddPage, "page forward"},  {QStyle::SC_ScrollBarSubPage, "page back"},
        {QStyle::SC_ScrollBarSlider, "handle"}};
    const auto& [part, name] = parts[Pick(std::size(parts))];
    const QRect r = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
    if (r.isEmpty() || !bar->rect().contains(r.center())) {
        Log(QStringLiteral("no %1 on the scroll bar of ").arg(QString::fromLatin1(name)) + Describe(bar->parentWidget()));
        return;
    }
    if (part == QStyle::SC_ScrollBarSlider) {
        const QPoint to = bar->orientation() == Qt::Horizontal ? QPoint(Pick(bar->width()), r.center().y())
                                                                : QPoint(r.center().x(), Pick(bar->height()));
        Log(QStringLiteral("drag the handle of the scroll bar of %1 to (%2,%3)")
                .arg(Describe(bar->parentWidget()))
                .arg(to.x())
                .arg(to.y()));
        Drag(bar, r.center(), to, Qt::LeftButton);
        return;
    }
    Log(QStringLiteral("click the %1 of the %2 scroll bar of ")
            .arg(QString::fromLatin1(name), bar->orientation() == Qt::Horizontal ? "horizontal" : "vertical") +
        Describe(bar->parentWidget()));
    Click(bar, r.center());
}

void Monkey::FunctionKey(QWidget* root)
{
    const auto k = static_cast<Qt::Key>(Qt::Key_F1 + Pick(12));
    const Qt::KeyboardModifiers mods = SomeModifiers();
    coverage_.Acted(root, QApplication::focusWidget(), false);
    Log("key " + QKeySequence(k | mods).toString() + " to " + Describe(QApplication::focusWidget()) + " in " +
        Describe(root));
    Key(root, k, mods);
}

// The buttons of windows a window system or the frame draws: the frame minimised, maximised and
// restored; a child window of the frame by the buttons of its title bar, or, maximised, by those the
// frame's menu bar shows for it. A minimised child window is brought back first.
bool Monkey::ActOnWindowButtons(QWidget* root)
{
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : root->findChildren<QMdiSubWindow*>())
        if (sub->isVisible() && Uncovered(root, sub))
            subs << sub;
    QMdiSubWindow* minimised = nullptr;
    for (QMdiSubWindow* sub : subs)
        if (sub->isMinimized())
            minimised = sub;
    if (!minimised && Coverage::WindowName(root) == QStringLiteral("MainMDI") && Chance(subs.isEmpty() ? 100 : 25)) {
        coverage_.Acted(root, root, false);
        const int what = Pick(3);
        Log(QString(what == 0 ? "minimise " : what == 1 ? "maximise " : "restore ") + Describe(root) +
            " by the window system's button");
        if (what == 0)
            root->showMinimized();
        else if (what == 1)
            root->showMaximized();
        else
            root->showNormal();
        return true;
    }
    if (subs.isEmpty())
        return false;
    QMdiSubWindow* sub = minimised ? minimised : subs[Pick(static_cast<int>(subs.size()))];
    coverage_.Acted(root, sub->widget() ? sub->widget() : sub, false);
    if (sub->isMaximized()) {
        // the child's buttons in the frame's menu bar
        QWidget* controls = nullptr;
        for (QWidget* w : root->findChildren<QWidget*>())
            if (QByteArray(w->metaObject()->className()) == "QMdi::ControllerWidget" && w->isVisible())
                controls = w;
        if (!controls)
            return false;
        QStyleOptionComplex opt;
        opt.initFrom(controls);
        opt.subControls = QStyle::SC_MdiNormalButton;
        if (sub->windowFlags() & Qt::WindowMinimizeButtonHint)
            opt.subControls |= QStyle::SC_MdiMinButton;
        if (sub->windowFlags() & Qt::WindowCloseButtonHint)
            opt.subControls |= QStyle::SC_MdiCloseButton;
        static const std::pair<QStyle::SubControl, const char*> buttons[] = {
            {QStyle::SC_MdiMinButton, "minimise"}, {QStyle::SC_MdiNormalButton, "restore"}};
        const auto& [button, name] = buttons[Pick(std::size(buttons))];
        if (!(opt.subControls & button))
            return false;
        const QRect r = controls->style()->subControlRect(QStyle::CC_MdiControls, &opt, button, controls);
        if (r.isEmpty())
            return false;
        Log(QStringLiteral("the %1 button in the menu bar for ").arg(QString::fromLatin1(name)) + Describe(sub));
        Click(controls, r.center());
        return true;
    }
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = sub->windowState();
    opt.text = sub->windowTitle();
    if (sub == sub->mdiArea()->activeSubWindow())
        opt.state |= QStyle::State_Active;
    const int border = sub->isMinimized() ? 0 : sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    opt.rect = QRect(border, border, sub->width() - 2 * border,
                     sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub));
    QList<std::pair<QStyle::SubControl, const char*>> buttons;
    if (sub->isMinimized())
        buttons = {{QStyle::SC_TitleBarNormalButton, "restore"}, {QStyle::SC_TitleBarMaxButton, "maximise"}};
    else
        buttons = {{QStyle::SC_TitleBarMinButton, "minimise"}, {QStyle::SC_TitleBarMaxButton, "maximise"}};
    const auto& [button, name] = buttons[Pick(static_cast<int>(buttons.size()))];
    const QRect r = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, button, sub);
    if (r.isEmpty() || !sub->rect().contains(r.center()))
        return false;
    Log(QStringLiteral("the %1 button of the title bar of ").arg(QString::fromLatin1(name)) + Describe(sub));
    Click(sub, r.center());
    return true;
}

// The mouse moved over a drawn control with no button down (the map shows the position in the
// status bar).
void Monkey::Hover(QWidget* target)
{
    QPointer<QWindow> window = target->window()->windowHandle();
    if (!window)
        return;
    const QPoint from(Pick(target->width()), Pick(target->height())), to(Pick(target->width()), Pick(target->height()));
    Log(QStringLiteral("move (%1,%2)-(%3,%4) over ").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y()) +
        Describe(target));
    for (int step = 0; step <= 4 && window && target->isVisible(); ++step)
        QTest::mouseMove(window, target->mapTo(target->window(), from + (to - from) * step / 4));
}

// A project whose boreholes are gone gets them back on its project page: a borehole count of at least
// one where every count is none, then 다음, which saves the page, in one go.
bool Monkey::RestoreBoreholes(QWidget* root)
{
    if (!holesGone_ || Coverage::WindowName(root) != QStringLiteral("frmProject") || !Chance(80))
        return false;
    QList<QLineEdit*> counts;
    double total = 0;
    for (auto* box : root->findChildren<QLineEdit*>())
        if (IsCountBox(box) && box->objectName() != QStringLiteral("txtTotalNum") && box->isVisible() &&
            box->isEnabled() && !box->isReadOnly() && Uncovered(root, box)) {
            counts << box;
            total += std::max(0.0, CountIn(box));
        }
    QPointer<QWidget> next;
    for (auto* button : root->findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("다음") && button->isVisible() && button->isEnabled() &&
            Uncovered(root, button))
            next = button;
    if (!next || (total < 1 && counts.isEmpty()))
        return false;
    const ActionEnd interrupted(root, count_);
    if (total < 1) {
        QLineEdit* box = counts[Pick(static_cast<int>(counts.size()))];
        coverage_.Acted(root, box, true);
        Log("the project has no boreholes: a count into " + Describe(box));
        Click(box, box->rect().center());
        if (!interrupted())
            Key(root, Qt::Key_A, Qt::ControlModifier);
        if (!interrupted())
            Type(root, QString::number(1 + Pick(3)));
        if (!interrupted())
            Key(root, Qt::Key_Tab);
        if (interrupted() || !next)
            return true;
    }
    // The page refused the last 다음 (a box its check wants filled is empty): the user fills the page in
    // before saving it.
    if (++countsGiven_ > 1 && Chance(60)) {
        Log("the project has no boreholes and its page was refused: fill it in");
        if (FillPage(root, Controls(root)))
            return true;
    }
    coverage_.Acted(root, next, false);
    Log("the project has no boreholes: its counts are given, " + Describe(next));
    Click(next, next->rect().center());
    return true;
}

// The frame minimised: now and then the user brings it back (always when no window is left to act on).
bool Monkey::RestoreMinimised()
{
    QWidget* frame = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isMinimized() && Coverage::WindowName(w) == QStringLiteral("MainMDI"))
            frame = w;
    if (!frame || (!VisibleWindows().isEmpty() && !Chance(30)))
        return false;
    coverage_.Acted(frame, frame, false);
    Log("restore the minimised " + Describe(frame));
    frame->showNormal();
    return true;
}

}  // namespace monkey

namespace monkey {
namespace {

// The column's header text, all header rows joined.
QString ColumnHeader(grid::SpreadGrid* grid, int physicalCol)
{
    QString text;
    for (int r = 0; r < grid->ColHeaderRows(); ++r)
        text += grid->model()->index(r, physicalCol).data().toString() + ' ';
    return text;
}

// The cell scrolled into view, and where it stands; an empty rectangle when it stays out of view.
QRect CellInView(grid::SpreadGrid* grid, const QModelIndex& index)
{
    static_cast<QAbstractItemView*>(grid)->scrollTo(index);
    const QRect rect = grid->visualRect(index);
    return InView(grid, index) ? rect : QRect();
}

// A text a check takes: not empty, without the quote some pages refuse, of a length a description has.
bool TextTaken(const QString& text)
{
    return !text.trimmed().isEmpty() && !text.contains('\'') && text.size() <= 60;
}

// A number a check takes: a number of at most six characters (the field test page's shortest columns).
bool IsNumber(const QString& text, double* value = nullptr)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (value)
        *value = v;
    return ok && text.trimmed().size() <= 6;
}

}  // namespace

// A user who fills in a page before saving it: each shown row of the grid in view gets what its check
// takes where it holds nothing or something the check refuses (numbers in number cells, depths that grow
// down the rows, an entry of each drop-down list), the page's empty boxes a number and its lists with
// nothing picked an entry; then 저장 or 다음. What the rows already hold stays.
bool Monkey::FillPage(QWidget* root, const QList<QWidget*>& controls)
{
    QPointer<grid::SpreadGrid> grid;
    // (a box typed into may take others with it: a page sets up its boxes anew)
    QList<QPointer<QWidget>> boxes, ticks, saves, dates, laterLists;
    for (QWidget* w : controls) {
        if (auto* list = qobject_cast<QComboBox*>(w); list && list->currentIndex() < 0 && list->count() == 0)
            laterLists << w;
        if (auto* g = qobject_cast<grid::SpreadGrid*>(w); g && g->MaxRows() > 0 && g->MaxCols() > 0 &&
                                                           (!grid || Chance(50)))
            grid = g;
        else if (auto* box = qobject_cast<QLineEdit*>(w); box && !box->isReadOnly() && box->text().trimmed().isEmpty())
            boxes << w;
        else if (auto* list = qobject_cast<QComboBox*>(w); list && list->currentIndex() < 0 && list->count() > 0)
            boxes << w;
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w);
                 plain && !plain->isReadOnly() && plain->toPlainText().trimmed().isEmpty())
            boxes << w;
        else if (auto* rich = qobject_cast<QTextEdit*>(w); rich && !rich->isReadOnly() && rich->toPlainText().trimmed().isEmpty())
            boxes << w;
        else if (auto* check = qobject_cast<QCheckBox*>(w); check && !check->isChecked())
            ticks << w;
        else if (auto* button = qobject_cast<QAbstractButton*>(w);
                 button && (button->text() == QStringLiteral("저장") || button->text() == QStringLiteral("다음")))
            saves << w;
        else if (button && DateBoxBeside(root, button))
            dates << w;
    }
    if (saves.isEmpty())
        return false;
    const QString name = Coverage::WindowName(root);
    Log("fill the rows and boxes of " + name + " and save");
    QPointer<QWidget> guard(root);
    const ActionEnd interrupted(guard, count_);
    // Each box typed into gets a number of its own (1 to 9 in a random order, then 10, 11 ...): two
    // boxes whose values the save swaps read otherwise loaded again.
    QList<int> numbers;
    for (int k = 1; k <= 9; ++k)
        numbers.insert(Pick(k), k);
    int more = 10;
    for (const QPointer<QWidget>& w : boxes) {
        if (!w || !w->isVisible())
            continue;
        coverage_.Acted(root, w, true);
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            Log("click " + Describe(box));
            Click(box, box->rect().center());
            if (interrupted())
                return true;
            Type(root, QString::number(numbers.isEmpty() ? more++ : numbers.takeFirst()));
        } else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            // a text of several lines (a project's purpose, a site's geology) gets a word
            Log("click " + Describe(w));
            Click(w, QPoint(w->width() / 2, std::min(w->height() / 2, 10)));
            if (interrupted())
                return true;
            Type(root, QStringLiteral("지반 조사"));
        } else {
            w->setFocus(Qt::TabFocusReason);
            Log("key Down on " + Describe(w));
            Key(root, Qt::Key_Down);
        }
        if (interrupted())
            return true;
    }
    // a list the choice in another filled (the borehole's middle district, by its large district) is
    // picked from after it
    for (const QPointer<QWidget>& w : laterLists) {
        auto* list = qobject_cast<QComboBox*>(w.data());
        if (!list || !list->isVisible() || !list->isEnabled() || list->currentIndex() >= 0 || list->count() == 0)
            continue;
        coverage_.Acted(root, w, true);
        w->setFocus(Qt::TabFocusReason);
        Log("key Down on " + Describe(w));
        Key(root, Qt::Key_Down);
        if (interrupted())
            return true;
    }
    // a date box takes no typing: the button beside it opens the calendar, where a day is picked
    for (const QPointer<QWidget>& w : dates)
        if (w && w->isVisible() && (!FillDate(root, static_cast<QAbstractButton*>(w.data())) || interrupted()))
            return true;
    // about half the choices not made yet are made (the tests a borehole has: the tree then offers their
    // pages)
    for (const QPointer<QWidget>& w : ticks) {
        if (!w || !w->isVisible() || !Chance(50))
            continue;
        coverage_.Acted(root, w, false);
        Log("tick " + Describe(w));
        Click(w, TickPoint(w));
        if (interrupted())
            return true;
    }
    if (grid && !FillGrid(root, grid))
        return true;
    if (interrupted())
        return true;
    QWidget* save = saves[Pick(static_cast<int>(saves.size()))];
    if (!save || !save->isVisible())
        return true;
    coverage_.Acted(root, save, false);
    Log("click " + Describe(save) + " after filling the page");
    Click(save, save->rect().center());
    return true;
}

// Each shown row of the grid (the first 12) gets what its check takes where it holds nothing or
// something the check refuses; false when the fill was cut short (a box opened, the grid went).
bool Monkey::FillGrid(QWidget* root, grid::SpreadGrid* gridShown)
{
    QPointer<grid::SpreadGrid> grid(gridShown);
    QPointer<QWidget> guard(root);
    const ActionEnd interrupted(guard, count_);
    coverage_.Acted(root, grid, true);
    const long rows = std::min<long>(grid->MaxRows(), 12);
    static const QString words[] = {QStringLiteral("갈색 실트질 모래"), QStringLiteral("회색 점토"),
                                    QStringLiteral("자갈 섞인 모래"), QStringLiteral("풍화암")};
    // A number cell gets a number of its own: its whole part falls from a random start by one a column
    // (a TCR stays above the RQD beside it), its two decimals (.51 to .62) tell the rows apart, so two
    // cells whose values the save swaps read otherwise loaded again (a laboratory page's rows are its
    // columns). None reaches 100, and none equals a value of the site (one decimal) or a depth.
    const int start = 40 + Pick(20);
    for (long c = 1; grid && c <= grid->MaxCols(); ++c) {
        const int pc = grid->PhysicalCol(c);
        const QString header = ColumnHeader(grid, pc);
        const bool depth = header.contains(QStringLiteral("심도")) || header.contains(QStringLiteral("깊이")) ||
                           header.contains(QStringLiteral("(m)"));
        const bool from = header.contains(QStringLiteral("FROM"), Qt::CaseInsensitive) ||
                          header.contains(QStringLiteral("시작"));
        static const QRegularExpression words_(QStringLiteral("명|기술|색|비고|설명|이름|구분|내용|분류"));
        const bool text = !depth && words_.match(header).hasMatch();
        double above = -1;
        for (long r = 1; grid && r <= rows; ++r) {
            const int pr = grid->PhysicalRow(r);
            if (pr < 0 || pc < 0 || !grid->IsEditableCell(pr, pc))
                continue;
            const grid::CellFormat format = grid->EffectiveFormat(pr, pc);
            const QString now = grid->GetText(c, r);
            const int type = format.type.value_or(grid::CellTypeEdit);
            // a button is pressed for the cell it fills (below)
            if (type == grid::CellTypeButton)
                continue;
            // a text the user cannot type into the cell: given as the page offers, where it is wanted
            if (type == grid::CellTypeStaticText) {
                if (!text || TextTaken(now))
                    continue;
                if (!FillStaticCell(root, grid, c, r, words[Pick(std::size(words))]) || interrupted())
                    return false;
                continue;
            }
            double value = 0;
            QString want;
            if (type == grid::CellTypeComboBox) {
                const QStringList items = format.items.value_or(QStringList());
                if (items.isEmpty() || items.contains(now))
                    continue;
                want = QString::number(Pick(static_cast<int>(std::min<qsizetype>(items.size(), 6))));
            } else if (depth) {
                const double step = 1.5;
                const double mine = (from ? r - 1 : r) * step;
                if (IsNumber(now, &value) && value > above) {
                    above = value;
                    continue;
                }
                above = mine;
                want = QString::number(mine, 'f', 1);
            } else if (text) {
                if (TextTaken(now))
                    continue;
                want = words[Pick(std::size(words))];
            } else {
                if (IsNumber(now))
                    continue;
                want = QString::number(1 + ((start - c) % 99 + 99) % 99) + "." + QString::number(50 + r);
            }
            if (!FillCell(root, grid, c, r, want) || interrupted())
                return false;
        }
    }
    return !interrupted();
}

// A cell a user cannot type into, filled as its page offers: the button beside it opens a window that
// composes the value (a layer's colour: one of its choices, then 입력), or a click on the cell hands it
// to a box of the page (a layer's description: the text typed there goes back to the cell when the box
// loses the focus). False when the fill was cut short.
bool Monkey::FillStaticCell(QWidget* root, grid::SpreadGrid* grid, long col, long row, const QString& text)
{
    const int pr = grid->PhysicalRow(row);
    const int beside = col < grid->MaxCols() ? grid->PhysicalCol(col + 1) : -1;
    const bool byButton = beside >= 0 && grid->EffectiveFormat(pr, beside).type.value_or(grid::CellTypeEdit) ==
                                             grid::CellTypeButton;
    const QModelIndex index = grid->model()->index(pr, byButton ? beside : grid->PhysicalCol(col));
    const QRect rect = CellInView(grid, index);
    if (rect.isEmpty())
        return false;
    QPointer<QWidget> guard(grid);
    const ActionEnd interrupted(guard, count_);
    Log(QStringLiteral("fill (%1,%2) of %3 by %4")
            .arg(row)
            .arg(col)
            .arg(Describe(grid), byButton ? QStringLiteral("the button beside it") : QStringLiteral("its box")));
    Click(grid->viewport(), rect.center());
    if (interrupted())
        return false;
    if (!byButton) {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!box || !root->isAncestorOf(box) || grid->isAncestorOf(box) || box->isReadOnly())
            return true;
        coverage_.Acted(root, box, true);
        Log("the cell's text into " + Describe(box) + ", then Tab");
        Key(root, Qt::Key_A, Qt::ControlModifier);
        if (!interrupted())
            Type(root, text);
        if (!interrupted())
            Key(root, Qt::Key_Tab);
        return !interrupted();
    }
    // the window the button opened: its 입력 and the choices beside it
    for (QWidget* w : QApplication::allWidgets()) {
        auto* enter = qobject_cast<QAbstractButton*>(w);
        if (!enter || enter->text().remove('&') != QStringLiteral("입력") || !enter->isVisible() ||
            !enter->isEnabled() || root->isAncestorOf(enter))
            continue;
        QList<QRadioButton*> choices;
        for (QWidget* form = enter->parentWidget(); form && choices.isEmpty(); form = form->parentWidget())
            for (auto* choice : form->findChildren<QRadioButton*>())
                if (choice->isVisible() && choice->isEnabled())
                    choices << choice;
        if (choices.isEmpty())
            continue;
        QRadioButton* choice = choices[Pick(static_cast<int>(choices.size()))];
        QPointer<QAbstractButton> enterGuard(enter);
        coverage_.Acted(choice->window(), choice, false);
        Log("choose " + Describe(choice) + ", then " + Describe(enter));
        Click(choice, TickPoint(choice));
        if (interrupted() || !enterGuard)
            return false;
        Click(enter, enter->rect().center());
        return !interrupted();
    }
    return true;
}

// The empty box that takes its text from the "..." button beside it (a date box of the project and
// borehole pages: no typing, the calendar the button opens writes it), or nullptr.
QLineEdit* Monkey::DateBoxBeside(QWidget* root, QAbstractButton* button)
{
    if (button->text() != QStringLiteral("..."))
        return nullptr;
    const QRect b(button->mapTo(root, QPoint(0, 0)), button->size());
    for (auto* box : root->findChildren<QLineEdit*>()) {
        if (!box->isVisible() || (box->isEnabled() && !box->isReadOnly()) || !box->text().trimmed().isEmpty() ||
            box->window() != root)
            continue;
        const QRect r(box->mapTo(root, QPoint(0, 0)), box->size());
        if (std::abs(r.center().y() - b.center().y()) <= 4 && r.right() < b.left() && b.left() - r.right() <= 40)
            return box;
    }
    return nullptr;
}

// A date given as the page offers it: the button beside the box opens the calendar, where a day is
// double-clicked — early in the month shown for a start date, late in it for an end date (the calendar
// refuses an end before the start). False when the fill was cut short.
bool Monkey::FillDate(QWidget* root, QAbstractButton* button)
{
    QLineEdit* box = DateBoxBeside(root, button);
    if (!box)
        return true;
    const bool end = box->objectName().contains(QStringLiteral("Edate")) || box->objectName().contains(QStringLiteral("Epos"));
    QPointer<QWidget> guard(root);
    const ActionEnd interrupted(guard, count_);
    coverage_.Acted(root, button, false);
    Log("a date for " + Describe(box) + " through " + Describe(button));
    Click(button, button->rect().center());
    if (interrupted())
        return false;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* calendar = qobject_cast<QCalendarWidget*>(w);
        auto* view = calendar ? calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")) : nullptr;
        if (!view || !calendar->isVisible() || !view->model() || view->model()->rowCount() < 6)
            continue;
        // (rows 2 to 4 of the weeks always lie in the month shown, below the row of the day names)
        const int columns = view->model()->columnCount();
        const QModelIndex day = view->model()->index(end ? 4 : 2, end ? columns - 1 : columns - 7);
        const QRect rect = view->visualRect(day);
        if (rect.isEmpty())
            return true;
        coverage_.Acted(calendar->window(), calendar, false);
        Log(QStringLiteral("double click the day '%1' of ").arg(day.data().toString()) + Describe(calendar));
        Click(view->viewport(), rect.center(), Qt::LeftButton, true);
        return !interrupted();
    }
    return true;
}

// One cell as a user fills it: a click, then for a drop-down list a double click and Down to the entry
// (`text` holds its place in the list), else F2, select all, the text and Enter.
bool Monkey::FillCell(QWidget* root, grid::SpreadGrid* grid, long col, long row, const QString& text)
{
    const QModelIndex index = grid->model()->index(grid->PhysicalRow(row), grid->PhysicalCol(col));
    const QRect rect = CellInView(grid, index);
    if (rect.isEmpty())
        return false;
    QPointer<QWidget> guard(grid);
    const ActionEnd interrupted(guard, count_);
    const bool list = grid->EffectiveFormat(index.row(), index.column()).type.value_or(grid::CellTypeEdit) ==
                      grid::CellTypeComboBox;
    Log(QStringLiteral("fill (%1,%2) of %3 with %4").arg(row).arg(col).arg(Describe(grid),
                                                                            list ? "entry " + text : "'" + text + "'"));
    Click(grid->viewport(), rect.center(), Qt::LeftButton, list);
    if (interrupted())
        return false;
    if (list) {
        if (!qobject_cast<QComboBox*>(QApplication::focusWidget()))
            return true;
        for (int i = 0; i <= text.toInt() && !interrupted(); ++i)
            Key(root, Qt::Key_Down);
    } else {
        Key(root, Qt::Key_F2);
        if (interrupted())
            return false;
        Key(root, Qt::Key_A, Qt::ControlModifier);
        if (interrupted())
            return false;
        Type(root, text);
    }
    if (interrupted())
        return false;
    Key(root, Qt::Key_Return);
    return !interrupted();
}

// The project was closed: the main window's tree is shown and holds nothing, or no project database is
// connected (also while the metadata editor hides the tree).
bool Monkey::ProjectClosed(QWidget* root) const
{
    for (auto* t : root->findChildren<QTreeWidget*>(QStringLiteral("TreeView")))
        if (auto* view = dynamic_cast<forms::TreeView*>(t))
            return (t->isVisible() && view->Nodes.All().empty()) || !gConn || gConn->State() != db::adStateOpen;
    return false;
}

// The frame's menu that holds the item (`child`: "child(1)" the main window, "child(2)" the metadata
// editor) showing that window in the frame; each menu of the bar taken with the chance given.
bool Monkey::ShowFrameWindow(QWidget* root, const QString& child, const char* what, int percent)
{
    for (QMenuBar* bar : root->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions())
            if (a->menu() && bar->isVisible() && !bar->actionGeometry(a).isEmpty() && (percent >= 100 || Chance(percent)))
                for (QAction* item : a->menu()->actions())
                    if (item->objectName() == child && item->isEnabled()) {
                        coverage_.Acted(root, bar, false);
                        Log("menu '" + a->text() + "' of " + Describe(root) + " for " + what);
                        Click(bar, bar->actionGeometry(a).center());
                        return true;
                    }
    return false;
}

// Once the project is closed a user soon opens the site's project again: 프로젝트 열기, and the file
// dialog that follows is answered with the project's file.
bool Monkey::ReopenProject(QWidget* root)
{
    const QString name = Coverage::WindowName(root);
    if (name != QStringLiteral("MainInfo") && name != QStringLiteral("MainMDI"))
        return false;
    const bool closed = ProjectClosed(root);
    // (the site's project itself without boreholes gets them back on its project page instead: opened
    // again it has none either)
    const bool elsewhere = QFileInfo(QFileInfo(gDBPath).absolutePath()).canonicalFilePath() !=
                           QFileInfo(projectFolder_).canonicalFilePath();
    if (!(closed ? Chance(90) : holesGone_ && elsewhere && PagesBehind() && Chance(60)))
        return false;
    for (auto* button : root->findChildren<QAbstractButton*>())
        if (button->text() == QStringLiteral("프로젝트 열기") && button->isVisible() && button->isEnabled() &&
            Uncovered(root, button)) {
            coverage_.Acted(root, button, false);
            Log(QString(closed ? "the project is closed: " : "the project has no boreholes: ") + Describe(button));
            reopening_ = true;
            Click(button, button->rect().center());
            return true;
        }
    // the metadata editor in front of the main window: first the main window
    return closed && ShowFrameWindow(root, QStringLiteral("child(1)"), "the main window", 100);
}

QList<QWidget*> Monkey::ReachableControls(QWidget* root) { return Controls(root); }

std::function<bool()> Monkey::EndOfAction(QObject* target) const { return ActionEnd(target, count_); }

}  // namespace monkey
