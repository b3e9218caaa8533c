// The monkey's steering: which window it works in and for how long (by the share of actions each data
// page had), the pages the main window's tree opens, the tests chosen and the header stored so that the
// tree offers the pages that lag, the turn to tabs that lag and the way to the tabs and grids no action
// reached, and the ways back to a project with boreholes (counts given, the project opened again).
#include "app/foundation/DataPages.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"
#include "monkey/ActionLog.h"
#include "monkey/Monkey.h"
#include "monkey/UserReach.h"
#include "platform/forms/TreeView.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>

namespace monkey {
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
    // (a round of routes wants its window before the stretch of another goes on)
    if (QWidget* round = RoundWindow(windows))
        return round;
    // (a walk through a borehole's pages goes on in the page it showed)
    if (QWidget* walked = WalkWindow(windows))
        return walked;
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
    // (the page and borehole a round of routes wants, once)
    const QString wantedPage = std::exchange(wantedPage_, {}), wantedHole = std::exchange(wantedHole_, {});
    const QString page = !wantedPage.isEmpty() && nodes.contains(wantedPage) ? wantedPage
                         : holesGone_ && nodes.contains(QStringLiteral("frmProject")) && Chance(80)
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
    std::size_t chosen = first ? 0 : static_cast<std::size_t>(Pick(static_cast<int>(some.size())));
    // (a node's key is the borehole's code less the project's, then the page's ending)
    if (page == wantedPage && !wantedHole.isEmpty())
        for (std::size_t i = 0; i < some.size(); ++i)
            if (const QString key = some[i].Key(), no = wantedHole.mid(kProjectCode.size());
                key.startsWith(no) && key.size() > no.size() && !key.at(no.size()).isDigit())
                chosen = i;
    QTreeWidgetItem* item = ItemOf(tree, some[chosen]);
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
    NotePagesBefore("from the tree", page);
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
// (a paste or an Escape of typed input wants one action on its grid: the monkey moves on sooner, and
// comes back in the second round)
constexpr std::uint64_t kNotedPatience = 60;

namespace {
bool IsNotedArea(const QString& area)
{
    return area.startsWith(QLatin1String("paste1 ")) || area.startsWith(QLatin1String("escape ")) ||
           Coverage::IsKeyboardArea(area);
}
}  // namespace

// The unreached tab or grid the monkey makes for now; empty before `kSteerFrom` and when every area
// the pages showed was reached (or tried in vain).
QString Monkey::SteerArea()
{
    if (count_ < kSteerFrom || PagesUnreached())
        return {};
    if (!steerArea_.isEmpty() && coverage_.Wanted(steerArea_) &&
        count_ - steerSince_ < (IsNotedArea(steerArea_) ? kNotedPatience : kSteerPatience))
        return steerArea_;
    if (!steerArea_.isEmpty() && coverage_.Wanted(steerArea_)) {
        Log("steer: gave up on the " + steerArea_);
        steerGivenUp_.insert(steerArea_);
    }
    steerArea_.clear();
    steerTurn_.clear();
    // the tabs and grids no action reached, then the grids without a spreadsheet entry, then those with an
    // edge without a value ended by the arrow out of it (the laboratory pages' first)
    const auto wanted = [this] {
        QStringList areas = coverage_.UnreachedAreas();
        for (const QString& grid : coverage_.UnenteredGrids())
            if (!areas.contains(grid))
                areas << "entry " + grid;
        // (then where a user's keys find the keyboard as a command left it: the count boxes, the sample
        // lists, the cells that take no typing, the borehole page's degrees, a walk by 다음)
        for (const QString& area : coverage_.KeyboardAreasWanted())
            if (!areas.contains(Coverage::GridOfArea(area)))
                areas << area;
        // (then what the program must note as typed input: a single value pasted into every grid and an
        // Escape after a typing on each, grid by grid, the grain size page's rows gone down, and then a
        // single value pasted into each column of every grid)
        const QStringList pasteless = coverage_.GridsWithoutPaste(), unescaped = coverage_.UnescapedGrids();
        QStringList noted = pasteless + unescaped;
        noted.sort();
        noted.removeDuplicates();
        for (const QString& grid : noted)
            if (!areas.contains(grid) && !areas.contains("entry " + grid)) {
                if (pasteless.contains(grid))
                    areas << "paste1 " + grid;
                if (unescaped.contains(grid))
                    areas << "escape " + grid;
            }
        if (coverage_.DownWanted() && !areas.contains(kDownRowsGrid))
            areas << "down " + kDownRowsGrid;
        for (const QString& grid : coverage_.UnpastedGrids())
            if (!areas.contains(grid) && !areas.contains("entry " + grid))
                areas << "paste " + grid;
        for (const QString& grid : coverage_.UnedgedGrids())
            if (!areas.contains(grid) && !areas.contains("entry " + grid))
                areas << "edge " + grid;
        return areas;
    };
    QStringList areas = wanted();
    areas.removeIf([this](const QString& area) { return steerGivenUp_.contains(area); });
    // every area was tried once: a second round for those still unreached
    if (areas.isEmpty() && !wanted().isEmpty()) {
        steerGivenUp_.clear();
        areas = wanted();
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
    // (the areas of typed input the page must note keep the monkey more: an action of its own between a
    // save and the paste would set the note the paste is to show)
    if (area.isEmpty() || Coverage::WindowOf(area) != page || !Chance(IsNotedArea(area) ? 80 : 60))
        return false;
    // (the keyboard's areas that are no grid's: the page's own)
    if (Coverage::IsKeyboardArea(area) && !area.startsWith(QLatin1String("readonly ")))
        return SteerKeyboard(root, page, area);
    // the tab controls and indexes to go through, outermost first, and the grid
    QList<std::pair<QTabWidget*, int>> path;
    grid::SpreadGrid* target = nullptr;
    if (area.startsWith(QLatin1String("tab "))) {
        for (QTabWidget* tabs : root->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count() && path.isEmpty(); ++i)
                if (Coverage::TabKey(page, tabs, i) == area)
                    path << std::pair(tabs, i);
    } else {
        const QString key = Coverage::GridOfArea(area);
        for (grid::SpreadGrid* g : root->findChildren<grid::SpreadGrid*>())
            if (!target && Coverage::GridKey(page, g) == key)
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
    if (area.startsWith(QLatin1String("entry ")) && target->MaxRows() > 0 && target->MaxCols() > 0)
        EnterSteered(root, target);
    else if (area.startsWith(QLatin1String("edge ")) && target->MaxRows() > 0 && target->MaxCols() > 0)
        EnterAtEdge(root, target);
    else if ((area.startsWith(QLatin1String("paste ")) || area.startsWith(QLatin1String("paste1 "))) && target->MaxRows() > 0 &&
             target->MaxCols() > 0)
        PasteSteered(root, target);
    else if (area.startsWith(QLatin1String("escape ")) && target->MaxRows() > 0 && target->MaxCols() > 0)
        EscapeSteered(root, target);
    else if (area.startsWith(QLatin1String("down ")) && target->MaxRows() > 0 && target->MaxCols() > 0)
        DownThroughRows(root, target);
    else if (area.startsWith(QLatin1String("readonly ")) && target->MaxRows() > 0 && target->MaxCols() > 0) {
        if (!KeysOnReadOnlyCell(root, target))
            ActOnGrid(root, target);
    }
    else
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

}  // namespace monkey
