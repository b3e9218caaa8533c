// Every data page's save compared in every run. The steering toward unreached tabs and grids keeps the
// monkey in one page for long stretches, and a page whose save wants a filled row may never get one by
// chance: so from early in a run the monkey makes for the data pages reached that have no save compared yet
// (held against its columns where the map covers the page), one at a time, as a user who fills a page in
// and saves it. The page is opened from the tree, filled and saved (`FillPage`); when its check kept it
// (a box named the tab at fault, which the page shows), the tab shown is mended first at the next try.
// A page not ready for input is made ready first, as a user would (its first tab, a count for a grid of
// no cells, another borehole's page). A page not saved within its patience is left for the next, and
// tried again once every other was.
#include "monkey/Monkey.h"

#include "monkey/ActionLog.h"
#include "monkey/UserReach.h"

#include "app/foundation/DataPages.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace monkey {
namespace {

// The save steering begins at this action and gives a page this many actions; once every page was
// tried in vain it rests this many before the next round.
constexpr std::uint64_t kSaveSteerFrom = 150;
constexpr std::uint64_t kSavePatience = 150;
constexpr std::uint64_t kSaveRest = 400;

}  // namespace

// A control out of sight or covered (the frame made small, the window scrolled): the user brings it into
// view, scrolling the window to it, or maximising its child window in the frame, or enlarging the frame;
// false when none of that is left to do.
bool Monkey::BringIntoView(QWidget* root, QWidget* target, const QString& why)
{
    coverage_.Acted(root, root, false);
    for (QWidget* w = target->parentWidget(); w && w != root->parentWidget(); w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w);
            area && !area->viewport()->rect().contains(target->mapTo(area->viewport(), target->rect().center()))) {
            // (a scroll that moves nothing, the area at its end already, leaves the other ways)
            const QPoint was(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
            area->ensureWidgetVisible(target);
            if (was == QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()))
                continue;
            Log(why + ": scroll " + Describe(area) + " to " + Describe(target));
            return true;
        }
    QMdiSubWindow* sub = nullptr;
    for (QWidget* w = target->parentWidget(); w && !sub; w = w->parentWidget())
        sub = qobject_cast<QMdiSubWindow*>(w);
    if (sub && !sub->isMaximized()) {
        Log(why + ": maximise " + Describe(sub->widget()) + " in the frame to reach " + Describe(target));
        sub->showMaximized();
        return true;
    }
    QWidget* frame = root->window();
    const QSize size(std::max(frame->width(), 1280), std::max(frame->height(), 1000));
    if (size == frame->size())
        return false;
    Log(QStringLiteral("%1: resize %2 to %3x%4 to reach ").arg(why, Describe(frame)).arg(size.width()).arg(size.height()) +
        Describe(target));
    frame->resize(size);
    return true;
}

// The page's save button out of sight (the frame made small, the page scrolled): the user brings it
// into view first.
bool Monkey::BringSaveIntoView(QWidget* root)
{
    const QList<QWidget*> controls = ReachableControls(root);
    if (std::any_of(controls.begin(), controls.end(), SavesPage))
        return false;
    for (auto* button : root->findChildren<QAbstractButton*>())
        if (SavesPage(button) && button->isEnabled() && button->isVisibleTo(root))
            return BringIntoView(root, button, QStringLiteral("save steer"));
    return false;
}

QString Monkey::SaveSteerPage()
{
    if (count_ < kSaveSteerFrom || count_ < savePause_)
        return {};
    const bool wanted = !saveTarget_.isEmpty() && coverage_.SaveWanted(saveTarget_);
    if (wanted && count_ - saveSince_ < kSavePatience)
        return saveTarget_;
    if (wanted) {
        Log("save steer: gave up on a save of " + saveTarget_);
        saveGivenUp_.insert(saveTarget_);
    } else if (!saveTarget_.isEmpty())
        Log("save steer: a save of " + saveTarget_ + " was compared");
    saveTarget_.clear();
    saveTries_ = 0;
    // (the pages no action reached yet are the other steering's)
    QStringList pages = coverage_.SavesWanted();
    pages.removeIf([this](const QString& page) {
        return saveGivenUp_.contains(page) || coverage_.Actions("page " + page) == 0;
    });
    if (pages.isEmpty()) {
        // every page still without a save was tried: a rest, then a round for those
        if (!saveGivenUp_.isEmpty()) {
            saveGivenUp_.clear();
            savePause_ = count_ + kSaveRest;
        }
        return {};
    }
    // the pages the tree offers first (a test no borehole has chosen shows no page there)
    const auto offered = std::find_if(pages.begin(), pages.end(),
                                      [this](const QString& page) { return pagesInTree_.contains(page); });
    saveTarget_ = offered != pages.end() ? *offered : pages.front();
    saveSince_ = count_;
    Log("save steer: make for a save of " + saveTarget_);
    return saveTarget_;
}

QWidget* Monkey::SteeredWindow(const QList<QWidget*>& windows)
{
    auto named = [&windows](const QString& name) -> QWidget* {
        for (QWidget* w : windows)
            if (Coverage::WindowName(w) == name)
                return w;
        return nullptr;
    };
    // A round of metadata work goes on in the frame, where the editor lives, until it saved.
    if (metadataRound_ > 0 && Chance(85))
        if (QWidget* frame = named(QStringLiteral("MainMDI"))) {
            stay_ = frame;
            stretch_ = 0;
            return frame;
        }
    const QString page = SaveSteerPage();
    if (page.isEmpty() || !Chance(PagesUnreached() ? 20 : 35))
        return nullptr;
    QWidget* there = named(page);
    const bool open = there;
    // (while some data page had no action, the frame's tree is for those)
    if (!there && !PagesUnreached())
        there = named(QStringLiteral("MainMDI"));
    if (!there)
        return nullptr;
    stay_ = there;
    stretch_ = open ? 4 + Pick(8) : 0;
    Log(QStringLiteral("save steer: stay in %1 for %2 actions").arg(Describe(there)).arg(stretch_ + 1));
    return there;
}

bool Monkey::SteerSave(QWidget* root, const QString& page)
{
    if (page != SaveSteerPage() || !Chance(45))
        return false;
    // The check kept the page at the last try: the tab it shows (the one at fault, where the page shows
    // it) is mended, or the user turns to another tab of the page, whose empty boxes the next fill takes.
    if (saveTries_ > 0 && Chance(50))
        for (QTabWidget* tabs : root->findChildren<QTabWidget*>()) {
            QWidget* shown = tabs->isVisible() ? tabs->currentWidget() : nullptr;
            // (the innermost tab control shown holds what the check names)
            if (!shown || !shown->findChildren<QTabWidget*>().isEmpty())
                continue;
            QList<int> others;
            for (int i = 0; i < tabs->count(); ++i)
                if (i != tabs->currentIndex() && tabs->isTabEnabled(i) && tabs->isTabVisible(i) &&
                    !tabs->tabBar()->tabRect(i).isEmpty())
                    others << i;
            if (!others.isEmpty() && Chance(60)) {
                const int i = others[Pick(static_cast<int>(others.size()))];
                coverage_.Acted(root, tabs->tabBar(), false);
                Log(QStringLiteral("save steer: turn to tab %1 '%2' of %3 to fill it").arg(i).arg(tabs->tabText(i), page));
                ClickTab(tabs->tabBar(), i);
                return true;
            }
            Log(QStringLiteral("save steer: mend the tab %1 '%2' of %3 before the save")
                    .arg(tabs->currentIndex())
                    .arg(tabs->tabText(tabs->currentIndex()), page));
            coverage_.Acted(root, shown, false);
            MendShownTab(root, shown, EndOfAction(root));
            return true;
        }
    // A page of one sample at a time on a borehole without a sample of its kind lists none and takes no
    // input (its tabs are off, as the consolidation and triaxial pages show it): the user closes the page
    // and opens the page of another borehole from the tree.
    if (auto* list = root->findChild<QComboBox*>(QStringLiteral("cmbSampleNum")); list && list->count() == 0)
        if (auto* tabs = root->findChild<QTabWidget*>(); tabs && !tabs->isEnabled())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(root->parentWidget())) {
                coverage_.Acted(root, root, false);
                Log("save steer: " + page + " lists no sample of its borehole: close it to open another's");
                sub->close();
                return true;
            }
    // The tab on show holds grids without columns (the triaxial page left on a test type the sample shown
    // has not, the consolidation steps of a count of none): the user turns to the first tab, where the
    // page's record begins, and fills that in.
    for (QTabWidget* tabs : root->findChildren<QTabWidget*>()) {
        QWidget* shown = tabs->isVisible() && tabs->currentIndex() > 0 && tabs->isTabEnabled(0) ? tabs->currentWidget() : nullptr;
        const QList<grid::SpreadGrid*> grids = shown ? shown->findChildren<grid::SpreadGrid*>() : QList<grid::SpreadGrid*>();
        if (grids.isEmpty() || !std::all_of(grids.begin(), grids.end(), [](const grid::SpreadGrid* g) {
                return g->MaxCols() == 0 || !g->isVisible();
            }))
            continue;
        coverage_.Acted(root, tabs->tabBar(), false);
        Log(QStringLiteral("save steer: the tab shown of %1 holds no columns: turn to tab 0 '%2'").arg(page, tabs->tabText(0)));
        ClickTab(tabs->tabBar(), 0);
        return true;
    }
    if (BringSaveIntoView(root))
        return true;
    // A grid of the page without rows or columns yet (a rock page of no test): the user gives it some
    // first, by its count box, its sample list or its insert button, then fills it in.
    const QList<QWidget*> controls = ReachableControls(root);
    for (QWidget* w : controls)
        if (auto* g = qobject_cast<grid::SpreadGrid*>(w); g && (g->MaxRows() == 0 || g->MaxCols() == 0)) {
            Log("save steer: a grid of " + page + " has no cells to fill");
            if (PrepareGrid(root, g, controls))
                return true;
        }
    ++saveTries_;
    Log(QStringLiteral("save steer: fill %1 and save it (try %2)").arg(page).arg(saveTries_));
    return FillPage(root, controls);
}

}  // namespace monkey
