// The routes by which a person takes typed input away, now and then, where some is typed: a data page's
// own window closed (Alt+F4 or its close box, as the window system sends it), a count lowered and raised
// again, a switch to the metadata editor followed by the end of the program from its 파일 → 종료. Each
// must ask about the input first (the oracle of UnsavedInput.h tells when one did not).
#include "app/foundation/DataPages.h"
#include "app/metadata/Mainmeta.h"
#include "monkey/Monkey.h"
#include "monkey/UnsavedInput.h"
#include "monkey/UserReach.h"
#include "platform/forms/Forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QWindow>
#include <algorithm>

namespace monkey {
namespace {

// Turns the route to the end of the program from the editor may take before it is let go.
constexpr std::uint64_t kEndRoutePatience = 12;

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
        for (QMenuBar* bar : root->findChildren<QMenuBar*>())
            for (QAction* a : bar->actions())
                if (a->menu() && a->isVisible() && bar->isVisible() && !bar->actionGeometry(a).isEmpty())
                    for (QAction* item : a->menu()->actions())
                        if (item->text().remove('&') == QStringLiteral("종료") && item->isEnabled() && item->isVisible()) {
                            coverage_.Acted(root, bar, false);
                            Log("route: menu '" + a->text() + "' of " + Describe(root) + " for 종료 from the metadata editor");
                            routeMenuItem_ = QStringLiteral("종료");
                            routeEnd_ = 0;
                            Click(bar, bar->actionGeometry(a).center());
                            return true;
                        }
        return false;
    }
    const bool page = DataPageNames().contains(name);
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
