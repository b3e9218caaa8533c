#include "Monkey.h"

#include "ActionLog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>

namespace monkey {
namespace {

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
    std::stable_sort(windows.begin(), windows.end(), [&](QWidget* a, QWidget* b) { return key(a) < key(b); });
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
            if (!view->visualRect(index).isEmpty())
                indexes << index;
        }
    // a tree's deeper nodes that are shown
    for (qsizetype i = 0; i < indexes.size() && indexes.size() < limit; ++i) {
        const QModelIndex parent = indexes[i];
        if (parent.column() != 0)
            continue;
        for (int r = 0; r < model->rowCount(parent) && indexes.size() < limit; ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            if (!view->visualRect(index).isEmpty())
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

Monkey::Monkey(std::uint64_t seed, QString projectFolder) : random_(seed), projectFolder_(std::move(projectFolder))
{
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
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
    // Each action runs from a call of its own: one that waits in a modal box's loop leaves this timer
    // running, and the actions that follow answer the box.
    if (queued_)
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
        },
        Qt::QueuedConnection);
}

void Monkey::Act()
{
    ++depth_;
    ++count_;
    if (QWidget* popup = QApplication::activePopupWidget())
        ActOnPopup(popup);
    else if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            ActOnMessageBox(box);
        else if (auto* files = qobject_cast<QFileDialog*>(modal))
            ActOnFileDialog(files);
        else
            ActOnWindow(modal);
    } else {
        const QList<QWidget*> windows = VisibleWindows();
        if (!windows.isEmpty())
            ActOnWindow(windows[Pick(static_cast<int>(windows.size()))]);
    }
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

void Monkey::ActOnPopup(QWidget* popup)
{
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
    if (Chance(30))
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
    const QString folder = FolderForFiles();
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

void Monkey::ActOnWindow(QWidget* root)
{
    if (root != QApplication::activeWindow())
        QApplication::setActiveWindow(root);
    if (Chance(15)) {
        static const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Escape, Qt::Key_Delete,
                                       Qt::Key_Insert, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                                       Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Backspace,
                                       Qt::Key_F2, Qt::Key_Space};
        const Qt::Key k = keys[Pick(std::size(keys))];
        Log("key " + KeyName(k) + " to " + Describe(QApplication::focusWidget()) + " in " + Describe(root));
        Key(root, k);
        return;
    }
    const QList<QWidget*> controls = Controls(root);
    if (controls.isEmpty())
        return;
    ActOnWidget(root, PickControl(controls));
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

void Monkey::ActOnWidget(QWidget* root, QWidget* target)
{
    QPointer<QWidget> guard(target);
    // A click that opened a box or a menu ends the action: the next actions answer it.
    QWidget* const modal = QApplication::activeModalWidget();
    auto interrupted = [&] {
        return !guard || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget();
    };
    const QRect r = target->rect();
    auto randomPoint = [&] { return QPoint(Pick(r.width()), Pick(r.height())); };
    switch (KindOf(target)) {
    case Kind::MenuBar: {
        auto* bar = static_cast<QMenuBar*>(target);
        QList<QAction*> actions;
        for (QAction* a : bar->actions())
            if (a->isVisible() && a->isEnabled() && !bar->actionGeometry(a).isEmpty())
                actions << a;
        if (actions.isEmpty())
            return;
        QAction* a = actions[Pick(static_cast<int>(actions.size()))];
        Log("menu '" + a->text() + "' of " + Describe(root));
        Click(bar, bar->actionGeometry(a).center());
        return;
    }
    case Kind::Tabs: {
        auto* tabs = static_cast<QTabBar*>(target);
        const int i = Pick(tabs->count());
        Log(QStringLiteral("tab %1 '%2' of %3").arg(i).arg(tabs->tabText(i), Describe(tabs)));
        if (!tabs->tabRect(i).isEmpty())
            Click(tabs, tabs->tabRect(i).center());
        return;
    }
    case Kind::Button: {
        const bool twice = Chance(8);
        Log(QString(twice ? "double click " : "click ") + Describe(target));
        Click(target, r.center(), Qt::LeftButton, twice);
        return;
    }
    case Kind::Combo: {
        if (Chance(25)) {
            const int delta = Chance(50) ? 120 : -120;
            Log(QStringLiteral("wheel %1 on ").arg(delta) + Describe(target));
            Wheel(target, r.center(), delta);
            return;
        }
        Log("click " + Describe(target));
        Click(target, r.center());
        if (!interrupted() && static_cast<QComboBox*>(target)->isEditable() && Chance(50))
            Type(root, RandomText());
        return;
    }
    case Kind::Text: {
        Log("click " + Describe(target));
        Click(target, randomPoint());
        if (interrupted())
            return;
        const int what = Pick(100);
        if (what < 60)
            Type(root, RandomText());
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
        return;
    }
    case Kind::Items: {
        auto* view = static_cast<QAbstractItemView*>(target);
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
        return;
    }
    case Kind::Canvas: {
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
        return;
    }
    case Kind::Other: return;
    }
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

void Monkey::Click(QWidget* w, QPoint at, Qt::MouseButton button, bool twice)
{
    QPointer<QWidget> guard(w);
    QPointer<QWindow> window = w->window()->windowHandle();
    if (!window)
        return;
    const QPoint p = w->mapTo(w->window(), at);
    QTest::mousePress(window, button, Qt::NoModifier, p);
    if (!window)
        return;
    QTest::mouseRelease(window, button, Qt::NoModifier, p);
    if (!twice || !guard || !guard->isVisible())
        return;
    // The second click of a double click, as Qt delivers it to the widget.
    const QPointF global = guard->mapToGlobal(QPointF(at));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), global, button, button, Qt::NoModifier);
    QApplication::sendEvent(guard, &dbl);
    if (!guard)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton, Qt::NoModifier);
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
    const QString text = mods & Qt::ControlModifier ? QString() : KeyText(key);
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
    for (const QChar c : text) {
        if (!window || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget())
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

}  // namespace monkey
