// The routes by which a person takes typed input away, now and then, where some is typed: a data page's
// own window closed (Alt+F4 or its close box, as the window system sends it), a count lowered and raised
// again, a switch to the metadata editor followed by the end of the program from its 파일 → 종료. Each
// must ask about the input first (the oracle of UnsavedInput.h tells when one did not).
// Beside them the routes by which people found pages writing what nobody saved (`TakeFaultRoute`): a map
// pick after the borehole page was let go; 삽입 and 삭제 after a lowered count; a count typed key by key
// with two digits; a click into a code cell, then the page left by the tree answering 저장 안 함; 열기 of
// an XML file that is no metadata in the editor; a tab switch on the field test page, then the page left.
// The value, row and unsaved-input checks judge what they leave.
#include "app/foundation/DataPages.h"
#include "app/metadata/Mainmeta.h"
#include "monkey/Monkey.h"
#include "monkey/UnsavedInput.h"
#include "monkey/UserReach.h"
#include "platform/forms/Forms.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace monkey {
namespace {

// Turns the route to the end of the program from the editor may take before it is let go.
constexpr std::uint64_t kEndRoutePatience = 12;
// Actions a route that goes on later (a pick after its page went, a page left by the tree) waits.
constexpr std::uint64_t kRoutePatience = 60;

// The file of the hostile files that is XML but no metadata (MakeHostileFiles in main.cpp).
const QString kForeignXml = QStringLiteral("메타데이터 아님.xml");

// The map control of the frame, on show.
QWidget* MapOf(QWidget* root)
{
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->isVisible() && QByteArray(w->metaObject()->className()).contains("Vantor") && w->width() > 50 &&
            w->height() > 50)
            return w;
    return nullptr;
}

// The count boxes among the controls that hold `least` to 9.
QList<QLineEdit*> CountsOf(const QList<QWidget*>& controls, int least)
{
    QList<QLineEdit*> counts;
    for (QWidget* w : controls)
        if (auto* box = qobject_cast<QLineEdit*>(w); box && IsCountBox(box) && !box->isReadOnly() && box->isEnabled()) {
            bool whole = false;
            const int n = box->text().trimmed().toInt(&whole);
            if (whole && n >= least && n <= 9)
                counts << box;
        }
    return counts;
}

// The model's index of the grid's cell (col, row), counted as the grid counts them (from 1).
QModelIndex CellOf(grid::SpreadGrid* grid, long col, long row)
{
    return grid->model()->index(grid->PhysicalRow(row), grid->PhysicalCol(col));
}

}  // namespace

bool Monkey::TakeRoute(QWidget* root)
{
    const QString name = Coverage::WindowName(root);
    const bool frame = name == QStringLiteral("MainMDI");
    // the end from the editor: once it is shown, its 파일 menu and 종료 there
    if (routeEnd_ > 0 && frame) {
        if (count_ > routeEnd_ + kEndRoutePatience) {
            Log("route: the end from the metadata editor given up");
            routeEnd_ = 0;
            routeMenuItem_.clear();
            return false;
        }
        Mainmeta* editor = forms::IfLoaded<Mainmeta>();
        if (!editor || !editor->isVisible() || !Chance(70))
            return false;
        if (!OpenMenuFor(root, QStringLiteral("종료"), QStringLiteral("종료 from the metadata editor")))
            return false;
        routeEnd_ = 0;
        return true;
    }
    const bool page = DataPageNames().contains(name);
    if (TakeFaultRoute(root, name, page, frame || name == QStringLiteral("MainInfo")))
        return true;
    if (!page && !frame)
        return false;
    // a data page holding typed input: its own window closed, as Alt+F4 or its close box closes it
    if (page && HoldsTypedInput(name) && Chance(4))
        if (QWindow* window = root->windowHandle()) {
            coverage_.Acted(root, root, false);
            Log(QString(Chance(50) ? "route: Alt+F4 on " : "route: the close box of ") + Describe(root) +
                ", which holds typed input (its close event, as the window system sends it)");
            QCloseEvent close;
            QCoreApplication::sendEvent(window, &close);
            return true;
        }
    // a count lowered and raised again, on a page holding input or not
    if (page && !PagesUnreached() && !holesGone_ && Chance(HoldsTypedInput(name) ? 4 : 1)) {
        QList<QLineEdit*> counts;
        for (QWidget* w : ReachableControls(root))
            if (auto* box = qobject_cast<QLineEdit*>(w); box && IsCountBox(box) && !box->isReadOnly()) {
                bool whole = false;
                const int n = box->text().trimmed().toInt(&whole);
                if (whole && n >= 2 && n <= 9)
                    counts << box;
            }
        if (!counts.isEmpty()) {
            QLineEdit* box = counts[Pick(static_cast<int>(counts.size()))];
            const int n = box->text().trimmed().toInt();
            const ActionEnd interrupted(box, count_);
            coverage_.Acted(root, box, true);
            Log(QStringLiteral("route: the count in %1 lowered from %2 to %3, then raised back").arg(Describe(box)).arg(n).arg(n - 1));
            if (TypeCount(root, box, n - 1, interrupted))
                TypeCount(root, box, n, interrupted);
            return true;
        }
    }
    // some data page holding typed input: the user turns to the metadata editor, and ends the program there
    if (frame && Chance(2)) {
        const QStringList pages = DataPageNames();
        if (std::none_of(pages.begin(), pages.end(), [](const QString& p) { return HoldsTypedInput(p); }))
            return false;
        Log("route: a data page holds typed input; the user turns to the metadata editor and ends the program there");
        routeEnd_ = count_;
        routeMenuItem_ = QStringLiteral("child(2)");
        if (ShowFrameWindow(root, QStringLiteral("child(2)"), "the metadata editor", 100))
            return true;
        routeMenuItem_.clear();
        return false;
    }
    return false;
}

bool Monkey::TakeFaultRoute(QWidget* root, const QString& name, bool page, bool frame)
{
    if (!leaveRoute_.isEmpty() && count_ > leaveSince_ + kRoutePatience) {
        Log("route: " + leaveRoute_ + " given up");
        leaveRoute_.clear();
    }
    if (mapRoute_ && count_ > mapRoute_ + kRoutePatience) {
        Log("route: the map pick after the borehole page went given up");
        mapRoute_ = 0;
    }
    // now and then a round of the field test page begins; its page opened from the tree first
    StartRouteRound();
    if (frame && RoundWantsTree())
        return OpenRoundPage(root);
    // the page a route left for later is left by the tree
    if (frame && !leaveRoute_.isEmpty() && Chance(60)) {
        Log("route: " + leaveRoute_ + ": the page left by the tree (a question answered " + leaveAnswer_ + ")");
        const QString route = std::exchange(leaveRoute_, {});
        wantedAnswer_ = leaveAnswer_;
        if (OpenPage(root)) {
            RouteRan(route);
            return true;
        }
        wantedAnswer_.clear();
        return false;
    }
    if (frame && mapRoute_) {
        forms::Form* hole = LoadedDataPage(QStringLiteral("frmHole"));
        if (hole && hole->Visible()) {
            // the borehole page let go: the tree opens another page, and its question is answered 저장 안 함
            if (!Chance(40))
                return false;
            wantedAnswer_ = QStringLiteral("저장 안 함");
            Log("route: the map pick after the borehole page went: the tree opens another page");
            if (OpenPage(root))
                return true;
            wantedAnswer_.clear();
            return false;
        }
        QWidget* map = MapOf(root);
        if (!map || !Chance(60))
            return false;
        const QPoint at(map->width() / 4 + Pick(map->width() / 2), map->height() / 4 + Pick(map->height() / 2));
        coverage_.Acted(root, map, false);
        Log(QStringLiteral("route: the map pick after the borehole page went: click (%1,%2), right click and 저장 on ")
                .arg(at.x())
                .arg(at.y()) +
            Describe(map));
        mapRoute_ = 0;
        RouteRan(QStringLiteral("a map pick after the borehole page was let go"));
        routeMenuItem_ = QStringLiteral("저장");
        QPointer<QWidget> guard(map);
        Click(map, at);
        if (guard && guard->isVisible() && !QApplication::activeModalWidget())
            Click(guard, at, Qt::RightButton);
        return true;
    }
    if (frame && Chance(1)) {
        // 열기 of an XML file that is no metadata, in the editor shown
        Mainmeta* editor = forms::IfLoaded<Mainmeta>();
        if (!editor || !editor->isVisible())
            return false;
        if (!OpenMenuFor(root, QStringLiteral("열기"), QStringLiteral("열기 of an XML file that is no metadata")))
            return false;
        RouteRan(QStringLiteral("열기 of an XML file that is no metadata"));
        wantedFile_ = kForeignXml;
        return true;
    }
    // (a round goes on while some page had no action yet)
    if (page && plan_.round && !plan_.steps.isEmpty())
        return Chance(92) && StepPlannedRoute(root, name, ReachableControls(root));
    if (!page || PagesUnreached() || holesGone_ || !leaveRoute_.isEmpty() || mapRoute_)
        return false;
    const QList<QWidget*> controls = ReachableControls(root);
    // a route of several commands going on, or one begun now and then
    if (!plan_.steps.isEmpty())
        return Chance(80) && StepPlannedRoute(root, name, controls);
    if (Chance(6) && StartPlannedRoute(root, name, controls))
        return true;
    const int what = Pick(100);
    if (name == QStringLiteral("frmHole") && what < 3) {
        // (the button stands at the page's right: a page narrower than it is scrolled or enlarged first)
        auto* pick = root->findChild<QAbstractButton*>(QStringLiteral("cmdHole"));
        if (pick && pick->isVisible() && pick->isEnabled() && !controls.contains(pick))
            return BringIntoView(root, pick, QStringLiteral("the map pick of the borehole page"));
        if (pick && controls.contains(pick) && pick->isEnabled()) {
            coverage_.Acted(root, pick, false);
            Log("route: a map pick after the borehole page goes: " + Describe(pick));
            mapRoute_ = count_;
            Click(pick, pick->rect().center());
            return true;
        }
        return false;
    }
    if (what < 2) {
        // 삽입 or 삭제 after a lowered count, on the first test selected
        const QString command = Chance(50) ? QStringLiteral("삽입") : QStringLiteral("삭제");
        // (the test's or row's button, by its name: a picture's own 삭제 is another; a rock page's buttons
        // show a picture and say what they do in their tips, "시험 삽입")
        QAbstractButton* button = nullptr;
        for (QWidget* w : controls)
            if (auto* b = qobject_cast<QAbstractButton*>(w);
                b && b->isEnabled() &&
                b->objectName() == (command == QStringLiteral("삽입") ? QLatin1String("cmInsert") : QLatin1String("cmDelete")))
                button = b;
        const QList<QLineEdit*> counts = CountsOf(controls, 2);
        grid::SpreadGrid* grid = nullptr;
        for (QWidget* w : controls)
            if (auto* g = qobject_cast<grid::SpreadGrid*>(w); g && !grid && g->MaxRows() > 0 && g->MaxCols() > 0)
                grid = g;
        if (!button || counts.isEmpty() || !grid)
            return false;
        QLineEdit* box = counts[Pick(static_cast<int>(counts.size()))];
        const int n = box->text().trimmed().toInt();
        const ActionEnd interrupted(box, count_);
        QPointer<QAbstractButton> guard(button);
        QPointer<grid::SpreadGrid> gridGuard(grid);
        coverage_.Acted(root, box, true);
        Log(QStringLiteral("route: %1 after a lowered count: %2 from %3 to %4, a cell of %5, then %1")
                .arg(command, Describe(box))
                .arg(n)
                .arg(n - 1)
                .arg(Describe(grid)));
        RouteRan(command + " after a lowered count");
        if (!TypeCount(root, box, n - 1, interrupted))
            return true;
        if (gridGuard && gridGuard->isVisible() && gridGuard->MaxRows() > 0 && gridGuard->MaxCols() > 0)
            if (const QModelIndex first = CellOf(gridGuard, 1, 1); first.isValid() && InView(gridGuard, first))
                Click(gridGuard->viewport(), gridGuard->visualRect(first).center());
        if (!interrupted() && guard && guard->isVisible() && guard->isEnabled())
            Click(guard, guard->rect().center());
        return true;
    }
    if (what < 4) {
        // a count typed key by key with two digits: 1, then 2, then Enter
        const QList<QLineEdit*> counts = CountsOf(controls, 0);
        if (counts.isEmpty())
            return false;
        QLineEdit* box = counts[Pick(static_cast<int>(counts.size()))];
        const ActionEnd interrupted(box, count_);
        coverage_.Acted(root, box, true);
        Log("route: a count typed key by key with two digits: 1, 2 and Enter into " + Describe(box));
        RouteRan(QStringLiteral("a count typed key by key with two digits"));
        Click(box, box->rect().center());
        if (!interrupted())
            Key(root, Qt::Key_A, Qt::ControlModifier);
        if (!interrupted())
            Type(root, QStringLiteral("1"));
        if (!interrupted())
            Type(root, QStringLiteral("2"));
        if (!interrupted())
            Key(root, Qt::Key_Return);
        return true;
    }
    if (what < 6) {
        // a click into a code cell, then the page left by the tree with 저장 안 함
        for (QWidget* w : controls) {
            auto* grid = qobject_cast<grid::SpreadGrid*>(w);
            if (!grid || grid->MaxRows() < 1)
                continue;
            for (long c = 1; c <= grid->MaxCols(); ++c) {
                const QString header = grid->GetText(c, 0).simplified();
                const QModelIndex cell = CellOf(grid, c, 1);
                if (!header.contains(QStringLiteral("코드")) || !cell.isValid() || !InView(grid, cell))
                    continue;
                coverage_.Acted(root, grid, false);
                Log("route: a click into the code cell '" + header + "' of " + Describe(grid) +
                    ", then the page left answering 저장 안 함");
                roundLeave_ = false;
                leaveRoute_ = QStringLiteral("a click into a code cell then 저장 안 함");
                leaveSince_ = count_;
                leaveAnswer_ = QStringLiteral("저장 안 함");
                Click(grid->viewport(), grid->visualRect(cell).center());
                return true;
            }
        }
        return false;
    }
    if (name == QStringLiteral("frmLabInfo") && what < 9) {
        // a tab switch on the field test page, then the page left
        for (auto* tabs : root->findChildren<QTabWidget*>())
            if (tabs->isVisible() && tabs->count() > 1) {
                QList<int> others;
                for (int i = 0; i < tabs->count(); ++i)
                    if (i != tabs->currentIndex() && tabs->isTabEnabled(i))
                        others << i;
                if (others.isEmpty())
                    continue;
                const int i = others[Pick(static_cast<int>(others.size()))];
                coverage_.Acted(root, tabs, false);
                Log(QStringLiteral("route: a tab switch on the field test page to %1 '%2', then the page left")
                        .arg(i)
                        .arg(tabs->tabText(i)));
                roundLeave_ = false;
                leaveRoute_ = QStringLiteral("a tab switch on the field test page then leaving");
                leaveSince_ = count_;
                leaveAnswer_ = Chance(50) ? QStringLiteral("저장") : QStringLiteral("저장 안 함");
                ClickTab(tabs->tabBar(), i);
                return true;
            }
    }
    return false;
}

bool Monkey::OpenMenuFor(QWidget* root, const QString& wanted, const QString& why)
{
    for (QMenuBar* bar : root->findChildren<QMenuBar*>())
        for (QAction* a : bar->actions())
            if (a->menu() && a->isVisible() && bar->isVisible() && !bar->actionGeometry(a).isEmpty())
                for (QAction* item : a->menu()->actions())
                    if (item->text().remove('&') == wanted && item->isEnabled() && item->isVisible()) {
                        coverage_.Acted(root, bar, false);
                        Log("route: menu '" + a->text() + "' of " + Describe(root) + " for " + why);
                        routeMenuItem_ = wanted;
                        Click(bar, bar->actionGeometry(a).center());
                        return true;
                    }
    return false;
}

void Monkey::RouteRan(const QString& route) { ++routes_[route]; }

QString Monkey::RoutesTaken() const
{
    QStringList routes;
    for (auto it = routes_.begin(); it != routes_.end(); ++it)
        routes << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    return routes.isEmpty() ? QStringLiteral("none") : routes.join(QStringLiteral("; "));
}

QAbstractButton* Monkey::WantedAnswer(QMessageBox* box)
{
    if (wantedAnswer_.isEmpty() || !IsUnsavedInputQuestion(box->text()))
        return nullptr;
    const QString wanted = std::exchange(wantedAnswer_, {});
    for (QAbstractButton* b : box->buttons())
        if (b->text().remove('&') == wanted)
            return b;
    return nullptr;
}

QString Monkey::TakeWantedFile() { return std::exchange(wantedFile_, {}); }

// The menu item a route wants of the menu open (by its name or its text), once.
QAction* Monkey::RouteMenuItem(const QList<QAction*>& items)
{
    if (routeMenuItem_.isEmpty())
        return nullptr;
    for (QAction* item : items)
        if (item->objectName() == routeMenuItem_ || item->text().remove('&') == routeMenuItem_) {
            routeMenuItem_.clear();
            return item;
        }
    return nullptr;
}

}  // namespace monkey
