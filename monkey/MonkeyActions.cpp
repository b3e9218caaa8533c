// The monkey's actions: what a user does to a popup, a message box, a file dialog, a window as a whole
// and to each kind of control (buttons, lists, text boxes, tabs, trees, grids, the map, scroll bars, the
// buttons of windows), and the choice among them in a window.
#include "app/foundation/DataPages.h"
#include "monkey/ActionLog.h"
#include "monkey/Monkey.h"
#include "monkey/UserReach.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace monkey {
namespace {

QString KeyName(Qt::Key key) { return QKeySequence(key).toString(); }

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

// The commands that close the project or leave it for a new one.
bool ClosesProject(const QString& text)
{
    return text.contains(QStringLiteral("프로젝트 닫기")) || text.contains(QStringLiteral("새 프로젝트"));
}

bool IsInsertButton(const QWidget* w)
{
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && (w->objectName().contains(QLatin1String("Insert"), Qt::CaseInsensitive) ||
                      button->text().contains(QStringLiteral("추가")) || button->text().contains(QStringLiteral("삽입")));
}

}  // namespace

void Monkey::ActOnPopup(QWidget* popup)
{
    coverage_.Acted(popup, popup, false);
    // (the entry a route of the keyboard's reach opened the list for)
    if (PickListed(popup))
        return;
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
        if (QAction* wanted = RouteMenuItem(actions))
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
    // (a question came after a page's save: no message about a cell, whose keys the next action tries)
    if (afterMessage_.grid && box->buttons().size() > 1)
        afterMessage_.question = true;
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
    // Each button in turn for the same question (the one a route wants first).
    QAbstractButton* button = WantedAnswer(box);
    if (!button)
        button = buttons[turns_[key]++ % buttons.size()];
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
    // the file a route wants
    if (const QString wanted = TakeWantedFile(); !wanted.isEmpty() && dialog->acceptMode() == QFileDialog::AcceptOpen)
        if (auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            // (a name alone lies in the folder of hostile files; a picture of the site comes with its folder)
            const QString path = QFileInfo(wanted).isAbsolute() ? wanted : hostileFolder_ + "/" + wanted;
            Log("file dialog " + Describe(dialog) + ": the route's file " + wanted);
            dialog->setDirectory(QFileInfo(path).absolutePath());
            nameBox->setFocus();
            nameBox->setText(path);
            Key(dialog, Qt::Key_Return);
            return;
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

bool Monkey::ClearTree(QWidget* root, bool closePage, int editorPercent)
{
    // a page of the frame covers the tree: its close box, as a user clears the way
    for (auto* tree : closePage ? root->findChildren<QTreeWidget*>(QStringLiteral("TreeView")) : QList<QTreeWidget*>()) {
        QWidget* over = tree->isVisible() ? root->childAt(tree->mapTo(root, tree->rect().center())) : nullptr;
        while (over && !qobject_cast<QMdiSubWindow*>(over))
            over = over->parentWidget();
        auto* sub = static_cast<QMdiSubWindow*>(over);
        if (!sub || !sub->widget() || sub->widget()->isAncestorOf(tree) || !DataPageNames().contains(sub->widget()->objectName()))
            continue;
        coverage_.Acted(root, sub->widget(), false);
        Log("close box of the page " + Describe(sub->widget()) + " over the tree");
        sub->close();
        return true;
    }
    // the metadata editor covers the tree: the menu that brings the main window back
    return ShowFrameWindow(root, QStringLiteral("child(1)"), "the main window", editorPercent);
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
    if (ReopenProject(root) || SteerMetadataSave(root) || TakeRoute(root))
        return;
    // (a walk through a borehole's pages the steering makes for begins at the tree)
    // (and now and then by itself, from action 600 on, 400 actions or more after the last)
    if ((name == QStringLiteral("MainInfo") || name == QStringLiteral("MainMDI")) && !walk_.on &&
        (SteerArea().startsWith(QLatin1String("walk ")) ? Chance(60)
                                                        : count_ >= 600 && count_ >= walkEnded_ + 400 && Chance(3)) &&
        StartWalk(root))
        return;
    if ((name == QStringLiteral("MainInfo") || name == QStringLiteral("MainMDI")) &&
        Chance(PagesUnreached() ? 70 : PagesBehind() ? 55 : 40)) {
        if (OpenPage(root))
            return;
        // (the tree is wanted for the pages behind, for the page whose save the monkey makes for, and for the
        // page of the area it makes for)
        const bool treeWanted = PagesBehind() || !SaveSteerPage().isEmpty() || RoundWantsTree() || !SteerArea().isEmpty();
        if (treeWanted && ClearTree(root, Chance(50), 50))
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
    if (SteerProjectSave(root, controls))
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
        if (walk_.on && WalkStep(root))
            return;
        if (SteerSave(root, name) || Steer(root, name))
            return;
        if (Chance(3) && KeyboardRoute(root, name))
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
    if (auto* box = qobject_cast<QLineEdit*>(target.data())) {
        TypeCount(root, box, 1 + Pick(4), interrupted);
    } else if (qobject_cast<QComboBox*>(target.data())) {
        target->setFocus(Qt::TabFocusReason);
        Log("key Down");
        Key(root, Qt::Key_Down);
    } else
        Click(target, target->rect().center());
    return true;
}

// A count typed into its box as a user gives it: a click, select all, the count and Enter; false when a box
// or the window's going cut it short.
bool Monkey::TypeCount(QWidget* root, QLineEdit* box, int count, const ActionEnd& interrupted)
{
    if (!TypeOver(root, box, QString::number(count), interrupted))
        return false;
    Log("key Return");
    Key(root, Qt::Key_Return);
    return !interrupted();
}

bool Monkey::TypeOver(QWidget* root, QLineEdit* boxShown, const QString& text, const ActionEnd& interrupted)
{
    const QPointer<QLineEdit> box(boxShown);
    Click(box, box->rect().center());
    if (interrupted() || !box)
        return false;
    Key(root, Qt::Key_A, Qt::ControlModifier);
    if (interrupted() || !box)
        return false;
    Type(root, text);
    return !interrupted() && box;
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
    // A grid of a data page without a spreadsheet entry yet gets one more often; now and then the user
    // types a word into a number cell and saves the page, which refuses it with a message.
    const QString name = Coverage::WindowName(root);
    if (!cells.isEmpty() && DataPageNames().contains(name)) {
        if (coverage_.Entries(Coverage::GridKey(name, grid)) == 0 &&
            std::any_of(cells.begin(), cells.end(), [grid](const QModelIndex& i) { return TakesEntry(grid, i); }) &&
            Chance(35)) {
            EnterSteered(root, grid);
            return;
        }
        if (Chance(4) && ProvokeRefusal(root, grid))
            return;
        // now and then one value pasted, a typing taken back by Escape, or the grain size page's rows gone down
        // by Down
        if (Chance(8) && std::any_of(cells.begin(), cells.end(), [grid](const QModelIndex& i) { return TakesTypedValue(grid, i); })) {
            if (Chance(60))
                PasteSteered(root, grid);
            else
                EscapeSteered(root, grid);
            return;
        }
        if (Coverage::GridKey(name, grid) == kDownRowsGrid && Chance(8)) {
            DownThroughRows(root, grid);
            return;
        }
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
    if (what < 50) {
        // values entered as into any spreadsheet, each typing checked as it ends, from a cell that takes one
        // where the cell hit does not
        QList<QModelIndex> taking;
        if (!TakesEntry(grid, index))
            for (const QModelIndex& i : cells)
                if (TakesEntry(grid, i))
                    taking << i;
        if (taking.isEmpty()) {
            EnterValues(root, grid, at, where);
            return;
        }
        const QModelIndex other = taking[Pick(static_cast<int>(taking.size()))];
        EnterValues(root, grid, view->visualRect(other).center(),
                    QStringLiteral("(%1,%2) '%3' of ").arg(other.row()).arg(other.column())
                        .arg(Shorten(other.data().toString(), 20)) + Describe(view));
        return;
    }
    if (what < 64) {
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
            // (an Escape takes the typing back and ends the action: what the page notes is judged as it left it)
            if (k == Qt::Key_Escape)
                return;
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
        // (one value, as a user copies one cell, half the time: checked as it lands, and noted as typed input)
        if (Chance(50) && TakesTypedValue(grid, index)) {
            PasteSingle(root, grid, index);
            return;
        }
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

}  // namespace monkey
