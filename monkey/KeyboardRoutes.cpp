// The routes that reach where a user's keys find the keyboard as a command left it, and the rules held
// after every action (KeyboardChecks.h) brought to the run; the probe typed after them is KeyboardProbe.cpp's.
// - A count box clicked, its count typed and ended by Return, or left by a click elsewhere or by Tab.
// - Another sample picked in a page's sample list (시료번호): the list opened by a click, the entry clicked.
// - A cell that takes no typing (a code column, a locked cell) clicked, and a probe typed on it: the grid
//   passes the keys on or tells why, never drops them.
// - The borehole page's degrees: "-59.7" into a minutes box, "60" into a minutes or seconds box, "- 12" (a
//   sign and a space) into a degrees or grid position box, each left by Tab (the page's check comes then).
// - A walk: 시추공 정보 of a borehole it did not show last opened from the tree, then 다음 through its pages
//   (a page that refuses is filled in first), each shown on a borehole other than the one it showed before.
// The steering makes for the areas not reached yet (Coverage::KeyboardAreasWanted) after the spreadsheet
// entries; the end of a run prints what it reached (Coverage::KeyboardTable).
#include "app/foundation/DataPages.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"
#include "monkey/ActionLog.h"
#include "monkey/EntryCells.h"
#include "monkey/KeyboardChecks.h"
#include "monkey/Monkey.h"
#include "monkey/UserReach.h"
#include "monkey/WriteHooks.h"
#include "platform/db/Connection.h"
#include "platform/forms/Event.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace monkey {
namespace {

// The ways each area is reached by, as the table names them.
const QString kCountReturn = QStringLiteral("typed after a click and ended by Return");
const QString kCountClick = QStringLiteral("typed after a click and left by a click elsewhere");
const QString kCountTab = QStringLiteral("typed after a click and left by Tab");
const QString kSamplePicked = QStringLiteral("another sample picked in the list");
const QString kReadOnlyKeys = QStringLiteral("keys typed on a cell that takes no typing");
const QString kWalked = QStringLiteral("다음 through a second borehole's pages");
const QString kMinutesNegative = QStringLiteral("'-59.7' into a minutes box");
const QString kSixty = QStringLiteral("'60' into a minutes or seconds box");
const QString kSignSpace = QStringLiteral("'- 12' into a degrees or grid position box");

// The pages after 시추공 정보 a walk shows by 다음 before its way counts as taken (or the end of the page order).
constexpr int kWalkShowings = 3;
// The actions a walk may take at most.
constexpr std::uint64_t kWalkPatience = 80;

// A count box a user types a count into: not the borehole's name (named like one), not read-only.
bool IsCountInput(const QWidget* w)
{
    auto* box = qobject_cast<const QLineEdit*>(w);
    return box && IsCountBox(w) && w->objectName() != QStringLiteral("txtHoleNum") && !box->isReadOnly();
}

QList<QLineEdit*> CountBoxes(QWidget* page, bool shown)
{
    QList<QLineEdit*> boxes;
    for (auto* box : page->findChildren<QLineEdit*>())
        if (IsCountInput(box) && box->isEnabled() && (shown ? box->isVisible() && Uncovered(page, box) : true))
            boxes << box;
    return boxes;
}

QComboBox* SampleList(QWidget* page)
{
    for (auto* list : page->findChildren<QComboBox*>(QStringLiteral("cmbSampleNum")))
        if (list->isVisible() && list->isEnabled() && list->count() >= 2)
            return list;
    return nullptr;
}

// A data cell on show that takes no typing: locked, static or a code the page makes (not a list or a
// button, which keys choose or press).
bool ReadOnlyCell(const grid::SpreadGrid* g, const QModelIndex& index)
{
    if (!index.isValid() || g->IsHeaderCell(index.row(), index.column()) || g->isRowHidden(index.row()) ||
        g->isColumnHidden(index.column()))
        return false;
    const int type = g->EffectiveFormat(index.row(), index.column()).type.value_or(grid::CellTypeEdit);
    return type != grid::CellTypeComboBox && type != grid::CellTypeButton && !TakesEntry(g, index);
}

bool HasReadOnlyCell(const grid::SpreadGrid* g)
{
    int looked = 0;
    for (int pr = static_cast<int>(g->ColHeaderRows()); pr < g->rowCount() && looked < 2000; ++pr)
        for (int pc = static_cast<int>(g->RowHeaderCols()); pc < g->columnCount() && looked < 2000; ++pc, ++looked)
            if (ReadOnlyCell(g, g->model()->index(pr, pc)))
                return true;
    return false;
}

QLineEdit* BoxNamed(QWidget* page, const char* name)
{
    auto* box = page->findChild<QLineEdit*>(QString::fromLatin1(name));
    return box && box->isVisible() && box->isEnabled() && !box->isReadOnly() && Uncovered(page, box) ? box : nullptr;
}

// The boreholes whose header row the project stores, in the order of their codes.
QStringList HeaderHoles()
{
    QStringList holes;
    if (!gConn || gConn->State() != db::adStateOpen)
        return holes;
    try {
        for (db::Recordset rs = gConn->Execute(QStringLiteral("SELECT HOLE_CODE FROM GEO_HEADER ORDER BY HOLE_CODE"));
             !rs.EOF_(); rs.MoveNext())
            holes << rs.Fields(0).ToString();
    } catch (const std::exception&) {
        holes.clear();   // a database of another kind
    }
    return holes;
}

QAbstractButton* PageButton(QWidget* page, const QString& text)
{
    for (auto* b : page->findChildren<QAbstractButton*>())
        if (b->text() == text && b->isVisible() && b->isEnabled() && Uncovered(page, b))
            return b;
    return nullptr;
}

}  // namespace

void Monkey::CheckKeyboard()
{
    if (forms::HandlerDepth() != 0 || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    // the last outermost action as the log has it, the checks' lines left out
    QStringList lines;
    for (std::uint64_t i = actionLine_; i < ActionsLogged() && lines.size() < 5; ++i) {
        const QString line = QString::fromStdString(LoggedAction(i));
        if (!line.section(' ', 1).startsWith(QLatin1String("check:")) && !line.isEmpty())
            lines << line;
    }
    lastAction_ = lines.join(QStringLiteral(" / "));
    const QStringList failures = keyboard_.AfterAction(pagesBefore_.set ? pagesBefore_.how : QString(),
                                                       pagesBefore_.set ? pagesBefore_.page : QString(), lastAction_);
    for (const QString& note : keyboard_.TakeNotes())
        Log("check: " + note);
    for (const QString& page : keyboard_.TakeNewBoreholeShowings()) {
        coverage_.NewBoreholeShown(page);
        Log("check: " + page + " shown by its page order on a borehole other than the one it showed before");
    }
    for (const auto& [page, hole] : keyboard_.TakePageOrderShowings())
        if (walk_.on && hole == walk_.hole && page != QStringLiteral("frmHole")) {
            ++walk_.shown;
            Log(QStringLiteral("check: the walk shows %1 of %2 by 다음 (%3 so far)").arg(page, hole).arg(walk_.shown));
        }
    if (walk_.on && walk_.shown >= kWalkShowings) {
        coverage_.KeyboardReached(QStringLiteral("walk page frmHole"), kWalked);
        EndWalk(QStringLiteral("it showed enough pages on a new borehole"));
    }
    if (QWidget* active = QApplication::activeWindow(); active && DataPageNames().contains(Coverage::WindowName(active)))
        NoteKeyboardAreas(active);
    for (const QString& failure : failures)
        EntryCheckFailed("the keyboard is not where the screen shows it: " + failure);
}

// The areas of the keyboard's reach a data page shows, with their ways.
void Monkey::NoteKeyboardAreas(QWidget* page)
{
    const QString name = Coverage::WindowName(page);
    if (!CountBoxes(page, true).isEmpty())
        coverage_.KeyboardAreaShown("count page " + name, {kCountReturn, kCountClick, kCountTab});
    if (SampleList(page))
        coverage_.KeyboardAreaShown("sample page " + name, {kSamplePicked});
    for (grid::SpreadGrid* g : page->findChildren<grid::SpreadGrid*>())
        if (g->isVisible() && g->isEnabled() && HasReadOnlyCell(g))
            coverage_.KeyboardAreaShown("readonly " + Coverage::GridKey(name, g), {kReadOnlyKeys});
    if (name == QStringLiteral("frmHole")) {
        coverage_.KeyboardAreaShown(QStringLiteral("degrees page frmHole"), {kMinutesNegative, kSixty, kSignSpace});
        if (HeaderHoles().size() >= 2)
            coverage_.KeyboardAreaShown(QStringLiteral("walk page frmHole"), {kWalked});
    }
}

// Now and then on a data page, one of the routes of the keyboard's reach the page offers.
bool Monkey::KeyboardRoute(QWidget* root, const QString& page)
{
    QStringList offered;
    if (!CountBoxes(root, true).isEmpty())
        offered << QStringLiteral("count");
    if (SampleList(root))
        offered << QStringLiteral("sample");
    QList<grid::SpreadGrid*> readOnly;
    for (grid::SpreadGrid* g : root->findChildren<grid::SpreadGrid*>())
        if (g->isVisible() && g->isEnabled() && Uncovered(root, g) && HasReadOnlyCell(g))
            readOnly << g;
    if (!readOnly.isEmpty())
        offered << QStringLiteral("readonly");
    if (page == QStringLiteral("frmHole"))
        offered << QStringLiteral("degrees");
    if (offered.isEmpty())
        return false;
    const QString route = offered[Pick(static_cast<int>(offered.size()))];
    if (route == QLatin1String("count")) {
        const QList<QLineEdit*> boxes = CountBoxes(root, true);
        static const QString* const ways[] = {&kCountReturn, &kCountClick, &kCountTab};
        return CountRoute(root, boxes[Pick(static_cast<int>(boxes.size()))], *ways[Pick(3)]);
    }
    if (route == QLatin1String("sample"))
        return SampleSwitch(root, SampleList(root));
    if (route == QLatin1String("readonly"))
        return KeysOnReadOnlyCell(root, readOnly[Pick(static_cast<int>(readOnly.size()))]);
    static const QString* const ways[] = {&kMinutesNegative, &kSixty, &kSignSpace};
    return DegreesRoute(root, *ways[Pick(3)]);
}

// The steering's turn in the page of a keyboard's area not reached yet (the grids' areas go the steering's
// way to their grid, Monkey::Steer).
bool Monkey::SteerKeyboard(QWidget* root, const QString& page, const QString& area)
{
    const QStringList missing = coverage_.KeyboardWaysMissing(area);
    if (missing.isEmpty())
        return false;
    const QString way = missing[Pick(static_cast<int>(missing.size()))];
    if (area.startsWith(QLatin1String("count "))) {
        const QList<QLineEdit*> shown = CountBoxes(root, true);
        if (!shown.isEmpty()) {
            Log("steer: act on the " + area);
            return CountRoute(root, shown[Pick(static_cast<int>(shown.size()))], way);
        }
        // a count box on another tab: the tab turned to
        for (QLineEdit* box : CountBoxes(root, false))
            for (const auto& [tabs, i] : Coverage::TabsHolding(box, root))
                if (tabs->isVisible() && tabs->currentIndex() != i && tabs->isTabEnabled(i) &&
                    !tabs->tabBar()->tabRect(i).isEmpty() && Uncovered(root, tabs->tabBar())) {
                    coverage_.Acted(root, tabs->tabBar(), false);
                    Log(QStringLiteral("steer: turn to tab %1 '%2' for the count box %3").arg(i).arg(tabs->tabText(i), Describe(box)));
                    ClickTab(tabs->tabBar(), i);
                    return true;
                }
        return false;
    }
    if (area.startsWith(QLatin1String("sample "))) {
        if (QComboBox* list = SampleList(root))
            return SampleSwitch(root, list);
        // (a rock page lists as many samples as its sample count: one more is given there first)
        auto* samples = root->findChild<QLineEdit*>(QStringLiteral("txtSampleNum"));
        if (!samples || !samples->isVisible() || !samples->isEnabled() || samples->isReadOnly() || !Uncovered(root, samples))
            return false;
        Log("steer: the sample list has one sample: the sample count raised first");
        return CountRoute(root, samples, kCountReturn, static_cast<int>(std::max(1.0, CountIn(samples))) + 1);
    }
    if (area.startsWith(QLatin1String("degrees ")))
        return page == QStringLiteral("frmHole") && DegreesRoute(root, way);
    if (area.startsWith(QLatin1String("walk "))) {
        if (walk_.on || page != QStringLiteral("frmHole"))
            return false;
        const QString hole = PageHoleOf(*dynamic_cast<forms::Form*>(root));
        if (hole.isEmpty() || hole == lastWalkHole_ || HeaderHoles().size() < 2)
            return false;
        walk_ = {true, hole, count_, {}, 0, 0};
        lastWalkHole_ = hole;
        Log("route: 다음 through the pages of borehole " + hole + " from its 시추공 정보");
        RouteRan(QStringLiteral("다음 through a borehole's pages"));
        return WalkStep(root);
    }
    return false;
}

bool Monkey::CountRoute(QWidget* root, QLineEdit* boxShown, const QString& way, int wanted)
{
    QPointer<QLineEdit> box(boxShown);
    const QString page = Coverage::WindowName(root);
    // (a count of boreholes or test pits typed as it stands: the boreholes and their pages stay; else one
    // more now and then, up to five)
    const int n = static_cast<int>(std::max(0.0, CountIn(box)));
    const int count = wanted > 0                            ? wanted
                      : page == QStringLiteral("frmProject") ? std::max(1, n)
                      : n >= 1 && n < 5 && Chance(50)        ? n + 1
                      : n >= 1                               ? n
                                                             : 1 + Pick(3);
    const ActionEnd interrupted(box, count_);
    coverage_.Acted(root, box, true);
    Log(QStringLiteral("route: a count typed after a click into %1, %2: %3").arg(Describe(box), way).arg(count));
    if (!TypeOver(root, box, QString::number(count), interrupted))
        return true;
    if (way == kCountReturn) {
        Log("key Return");
        Key(root, Qt::Key_Return);
    } else if (way == kCountTab) {
        Log("key Tab");
        Key(root, Qt::Key_Tab);
    } else {
        // a click elsewhere: a cell of the page's grids that takes a value, else another box of the page
        QWidget* target = nullptr;
        QPoint at;
        for (grid::SpreadGrid* g : root->findChildren<grid::SpreadGrid*>()) {
            if (target || !g->isVisible() || !g->isEnabled() || !Uncovered(root, g))
                continue;
            for (int r = 0; r < g->rowCount() && !target; ++r)
                for (int c = 0; c < g->columnCount() && !target; ++c)
                    if (const QModelIndex index = g->model()->index(r, c); TakesEntry(g, index) && InView(g, index)) {
                        target = g->viewport();
                        at = g->visualRect(index).center();
                    }
        }
        if (!target)
            for (auto* other : root->findChildren<QLineEdit*>())
                if (!target && other != box && other->isVisible() && other->isEnabled() && !other->isReadOnly() &&
                    Uncovered(root, other) && !GridHolding(other)) {
                    target = other;
                    at = other->rect().center();
                }
        if (!target) {
            Log("no other place of the page to click: key Tab");
            Key(root, Qt::Key_Tab);
        } else {
            Log("click elsewhere: " + Describe(target));
            Click(target, at);
        }
    }
    coverage_.KeyboardReached("count page " + page, way);
    probeNext_ = true;
    probeWhy_ = "right after a count " + way;
    return true;
}

bool Monkey::PickInList(QComboBox* list, int index, const QString& area, const QString& way, const QString& why)
{
    listPick_ = {list, index, area, way, count_};
    coverage_.Acted(list->window(), list, false);
    Log(QStringLiteral("route: %1: %2 opened, then '%3'").arg(why, Describe(list), list->itemText(index)));
    Click(list, list->rect().center());
    if (!QApplication::activePopupWidget()) {
        Log("the list opened no popup");
        listPick_ = {};
    }
    return true;
}

// The popup of the list the last action opened: the entry it wants clicked.
bool Monkey::PickListed(QWidget* popup)
{
    const ListPick pick = std::exchange(listPick_, {});
    if (!pick.list || pick.action + 1 != count_ || pick.index < 0 || pick.index >= pick.list->count())
        return false;
    QAbstractItemView* view = pick.list->view();
    if (!view || !popup->isAncestorOf(view))
        return false;
    const QModelIndex index = view->model()->index(pick.index, pick.list->modelColumn());
    view->scrollTo(index);
    const QRect r = view->visualRect(index);
    if (r.isEmpty() || !view->viewport()->rect().contains(r.center()))
        return false;
    Log("click '" + pick.list->itemText(pick.index) + "' in the list of " + Describe(pick.list));
    if (!pick.area.isEmpty()) {
        coverage_.KeyboardReached(pick.area, pick.way);
        probeNext_ = true;
        probeWhy_ = "right after " + pick.way;
    }
    Click(view->viewport(), r.center());
    return true;
}

bool Monkey::SampleSwitch(QWidget* root, QComboBox* list)
{
    if (!list || list->count() < 2)
        return false;
    const int index = (std::max(0, list->currentIndex()) + 1 + Pick(list->count() - 1)) % list->count();
    return PickInList(list, index, "sample page " + Coverage::WindowName(root), kSamplePicked,
                      QStringLiteral("another sample picked"));
}

bool Monkey::KeysOnReadOnlyCell(QWidget* root, grid::SpreadGrid* gridShown)
{
    QPointer<grid::SpreadGrid> grid(gridShown);
    const QModelIndex index = SteerableCell(grid, [g = grid.data()](const QModelIndex& i) { return ReadOnlyCell(g, i); },
                                            QStringLiteral("takes no typing"));
    if (!index.isValid())
        return false;
    const ActionEnd interrupted(grid, count_);
    coverage_.Acted(root, grid, true);
    Log(QStringLiteral("route: keys on a cell that takes no typing: click (%1,%2) '%3' of %4, then a value")
            .arg(index.row())
            .arg(index.column())
            .arg(Shorten(index.data().toString(), 20), Describe(grid)));
    Click(grid->viewport(), grid->visualRect(index).center());
    if (interrupted() || !grid)
        return true;
    Settle();
    coverage_.KeyboardReached("readonly " + Coverage::GridKey(Coverage::WindowName(root), grid), kReadOnlyKeys);
    if (!Probe(QApplication::activeWindow(), QStringLiteral("on a cell that takes no typing")))
        Log("no probe: the keyboard is at " + KeyboardHolderName(QApplication::focusWidget()));
    return true;
}

bool Monkey::DegreesRoute(QWidget* root, const QString& way)
{
    QList<QLineEdit*> boxes;
    if (way == kMinutesNegative)
        boxes = {BoxNamed(root, "txtlongitue1"), BoxNamed(root, "txtlatitude1")};
    else if (way == kSixty)
        boxes = {BoxNamed(root, "txtlongitue1"), BoxNamed(root, "txtlatitude1"), BoxNamed(root, "txtlongitue2"),
                 BoxNamed(root, "txtlatitude2")};
    else
        boxes = {BoxNamed(root, "txtlongitue"), BoxNamed(root, "txtlatitude"), BoxNamed(root, "txtX"), BoxNamed(root, "txtY")};
    boxes.removeAll(nullptr);
    if (boxes.isEmpty()) {
        // the degrees' boxes are shown for a system of degrees only: the list of systems turned to one
        auto* systems = root->findChild<QComboBox*>(QStringLiteral("cbCoordinate"));
        if (way == kSignSpace || !systems || !systems->isVisible() || !systems->isEnabled() || !Uncovered(root, systems))
            return false;
        for (int i = 0; i < systems->count(); ++i)
            if (systems->itemText(i).contains(QStringLiteral("GRS80")) || systems->itemText(i).contains(QStringLiteral("WGS84")))
                return PickInList(systems, i, {}, {}, QStringLiteral("the degrees' boxes are not on show: a system of degrees picked"));
        return false;
    }
    QPointer<QLineEdit> box(boxes[Pick(static_cast<int>(boxes.size()))]);
    const QString value = way == kMinutesNegative ? QStringLiteral("-59.7") : way == kSixty ? QStringLiteral("60") : QStringLiteral("- 12");
    const ActionEnd interrupted(box, count_);
    coverage_.Acted(root, box, true);
    Log("route: the borehole's position: '" + value + "' into " + Describe(box) + ", then Tab");
    coverage_.KeyboardReached(QStringLiteral("degrees page frmHole"), way);
    if (!TypeOver(root, box, value, interrupted))
        return true;
    Log("key Tab");
    Key(root, Qt::Key_Tab);
    probeNext_ = true;
    probeWhy_ = "right after " + way;
    return true;
}

// In the frame: 시추공 정보 of a borehole it did not show last, opened from the tree, for a walk.
bool Monkey::StartWalk(QWidget* root)
{
    const QStringList holes = HeaderHoles();
    if (walk_.on || holes.size() < 2)
        return false;
    const QString last = keyboard_.LastHole(QStringLiteral("frmHole"));
    QString hole;
    for (const QString& h : holes)
        if (hole.isEmpty() && h != last && h != lastWalkHole_)
            hole = h;
    if (hole.isEmpty())
        hole = holes.front() != last ? holes.front() : holes.back();
    wantedPage_ = QStringLiteral("frmHole");
    wantedHole_ = hole;
    Log("route: 다음 through the pages of borehole " + hole + ": its 시추공 정보 opened from the tree");
    if (!OpenPage(root)) {
        wantedPage_.clear();
        wantedHole_.clear();
        return false;
    }
    walk_ = {true, hole, count_, {}, 0, 0};
    lastWalkHole_ = hole;
    RouteRan(QStringLiteral("다음 through a borehole's pages"));
    return true;
}

QWidget* Monkey::WalkWindow(const QList<QWidget*>& windows)
{
    if (!walk_.on)
        return nullptr;
    if (count_ - walk_.since > kWalkPatience) {
        EndWalk(QStringLiteral("it ran out of actions"));
        return nullptr;
    }
    for (QWidget* w : windows)
        if (auto* form = dynamic_cast<forms::Form*>(w);
            form && DataPageNames().contains(Coverage::WindowName(w)) && PageHoleOf(*form) == walk_.hole && Chance(90)) {
            stay_ = w;
            stretch_ = 0;
            return w;
        }
    return nullptr;
}

void Monkey::EndWalk(const QString& why)
{
    if (!walk_.on)
        return;
    Log(QStringLiteral("route: the walk through the pages of %1 ends: %2 (%3 pages shown on a new borehole)")
            .arg(walk_.hole, why)
            .arg(walk_.shown));
    walk_ = {};
    walkEnded_ = count_;
}

// A step of the walk on the page it showed: 다음 (a page that stayed after its 다음 filled in first), 마침 at
// the end of the page order.
bool Monkey::WalkStep(QWidget* root)
{
    auto* form = dynamic_cast<forms::Form*>(root);
    if (!walk_.on || !form || PageHoleOf(*form) != walk_.hole)
        return false;
    const QString page = Coverage::WindowName(root);
    QAbstractButton* next = PageButton(root, QStringLiteral("다음"));
    QAbstractButton* last = next ? nullptr : PageButton(root, QStringLiteral("마침"));
    if (!next && !last) {
        for (auto* b : root->findChildren<QAbstractButton*>())
            if ((b->text() == QStringLiteral("다음") || b->text() == QStringLiteral("마침")) && b->isEnabled() &&
                b->isVisibleTo(root))
                return BringIntoView(root, b, QStringLiteral("walk"));
        if (walk_.shown > 0)
            coverage_.KeyboardReached(QStringLiteral("walk page frmHole"), kWalked);
        EndWalk("no 다음 on " + page);
        return false;
    }
    if (walk_.page == page) {
        if (++walk_.tries > 5) {
            EndWalk(page + " stays after its 다음");
            return false;
        }
        // The page stayed: its message named the field at fault, which holds the keyboard, and the user types
        // there where it is an empty box; else the page is filled in as its check wants.
        const QPointer<QWidget> guard(root);
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (box && root->isAncestorOf(box) && !GridHolding(box) && !box->isReadOnly() && box->text().trimmed().isEmpty()) {
            coverage_.Acted(root, box, true);
            Log("the walk: the page's message named " + Describe(box) + ", which is empty: a value typed there");
            Type(root, QString::number(1 + Pick(9)));
        } else
            FillPage(root, Controls(root), false);
        if (!guard || QApplication::activeModalWidget() || QApplication::activePopupWidget() || ActionWrote())
            return true;
        next = PageButton(root, QStringLiteral("다음"));
        last = next ? nullptr : PageButton(root, QStringLiteral("마침"));
        if (!next && !last)
            return true;
    } else {
        walk_.page = page;
        walk_.tries = 0;
    }
    QAbstractButton* button = next ? next : last;
    coverage_.Acted(root, button, false);
    Log("route: the walk goes on");
    Log("click " + Describe(button));
    Click(button, button->rect().center());
    if (!next) {
        if (walk_.shown > 0)
            coverage_.KeyboardReached(QStringLiteral("walk page frmHole"), kWalked);
        EndWalk(QStringLiteral("마침, the end of the page order"));
    }
    return true;
}

}  // namespace monkey
