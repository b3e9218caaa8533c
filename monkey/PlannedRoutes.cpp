// The routes that take a page through several commands, one command an action, so that the checks judge
// each command by itself (only a save writes; what 저장 안 함 leaves; a save against the page loaded again):
//  - 삽입 then 삭제 of the new line, on a page with pictures;
//  - a count lowered, then 저장 (the rock pages, the sample page, the field test page);
//  - a triaxial type unticked, then 저장 (the only type too);
//  - a count box reached by Tab or Shift+Tab from its neighbour and typed with two digits;
//  - readings typed for one permeability test, another test clicked, back, a typed reading deleted, then
//    the page left answering 저장 안 함;
//  - steps typed for one water pressure test, another test clicked (the steps held), the count lowered and
//    raised again;
//  - a stored sample renamed on the sample page: a row picked, then another kind chosen from its list, or
//    삽입 below it or 삭제 of it (the samples below take new numbers), then 저장, so that the laboratory
//    results of the samples follow their new codes (the rules of stored rows find any left behind).
// A route whose page the monkey leaves, or whose control is gone, is given up.
// Beside them, now and then, a round of the field test page (`StartRouteRound`): begun from any window, its
// page opened from the tree on the borehole with the most stored tests of the tab, turned to the tab, then
//  - a stored test with its own picture clicked and deleted (삭제), then 저장 or 저장 안 함; where no stored
//    test has its own picture, a picture picked for one and saved (a tab change) first;
//  - a stored water pressure test clicked, 삽입 (a new test above it), then 저장 or 저장 안 함;
//  - steps typed for the second or a later water pressure test, then 저장 (다음 or a tab change), which
//    the checks follow by loading the page again and clicking each test;
//  - the readings route above (a row added and filled beside the typed one, now and then);
//  - a value typed into a stored test's cell on the water pressure or permeability list, Return, Down (Up
//    on the last test) onto the next test, whose cell the page opens, then Home, End, Left or Right and a
//    value: an entry whose keys must move the active cell, not the caret of the editor the page opened;
//  - the sample renaming above, on the sample page of the borehole with the most samples with results;
//  - a stored step or reading (loaded from the database, not typed) of a water pressure or permeability
//    test clicked and deleted with 삭제, once or twice, then the page's 다음, which saves: the checks load
//    the page again, click each test and compare its rows with those shown (a test without stored rows is
//    given some first, saved by a tab change).
// A tab whose stored tests the route wants are missing gets them first: a count, the rows filled, saved.
// While a round runs, the window it wants is chosen most of the time.
#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/DataPages.h"
#include "monkey/Monkey.h"
#include "monkey/UserReach.h"
#include "platform/grid/SpreadGrid.h"

#include "app/fieldtests/CodedTabs.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"
#include "app/metadata/Mainmeta.h"
#include "app/pagekit/LabTestNodes.h"
#include "platform/forms/Forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <utility>

namespace monkey {
namespace {

constexpr std::uint64_t kPlanPatience = 40;
// A round of the field test page: from this action on once every data page had an action (from the
// second on whatever the pages had), this many actions after the last one ended. A short run (CI's 600
// actions) has none: its actions are for reaching the pages, the map, the dialogs and the editor.
constexpr std::uint64_t kRoundFrom = 600;
constexpr std::uint64_t kRoundUnreached = 800;
constexpr std::uint64_t kRoundGap = 90;

const QString kInsertDelete = QStringLiteral("삽입 then 삭제 of the new line");
const QString kLowerSave = QStringLiteral("a count lowered then 저장");
const QString kUntickSave = QStringLiteral("a triaxial type unticked then 저장");
const QString kTabCount = QStringLiteral("a count box reached by Tab or Shift+Tab, two digits typed");
const QString kReadingsDiscard = QStringLiteral("readings typed, another test clicked, a typed reading deleted, 저장 안 함");
const QString kStepsHeldCount = QStringLiteral("a count lowered and raised with steps held");
const QString kPictureDelete = QStringLiteral("a stored test with its picture deleted, then 저장 or 저장 안 함");
const QString kPickedDelete = QStringLiteral("a picture picked for a test, saved, the test deleted, then 저장 or 저장 안 함");
const QString kInsertAbove = QStringLiteral("a stored water pressure test clicked, 삽입 above it, then 저장 or 저장 안 함");
const QString kLaterSteps = QStringLiteral("steps typed for a later water pressure test, then 저장");
const QString kTestsGiven = QStringLiteral("a field tab's tests given, filled and saved for a round");
const QString kListEntry = QStringLiteral("a value on a test list, Return, an arrow onto the next test, a moving key, a value");
const QString kSampleRename = QStringLiteral("a stored sample renamed by its kind, 삽입 or 삭제, then 저장");
const QString kSamplePage = QStringLiteral("frmSampleInfo");
const QString kStoredSubDelete = QStringLiteral("a stored step or reading deleted with 삭제, then 저장");
const QString kInsertEmpty = QStringLiteral("a test with rows, one without, 삽입 on its empty grid, then keys only");
// The sample grid's column of the kind (시료종류), a list.
constexpr long kSampleKindColumn = 2;

// The pictures a user picks for a test lie in the site's folder (the run puts them there).
const char* const kSitePictures[] = {"현장 사진.jpg", "시험 그래프.jpg", "core.jpg"};

// A stored test of a coded tab of the field test page: its number (the line a load shows it on) and
// whether its picture is its own (named by its code, as the page stores it).
struct StoredTest {
    long number = 0;
    bool ownPicture = false;
    bool subRows = false;
};

QList<StoredTest> StoredTests(int tab, const QString& hole)
{
    QList<StoredTest> tests;
    const CodedTab* t = CodedTabOf(tab);
    if (!t || hole.isEmpty() || !gConn || gConn->State() != db::adStateOpen)
        return tests;
    const QString code = QString::fromLatin1(t->codeField);
    QString subs;
    if (t->subGrid >= 0) {
        const SubRows& rows = SubRowsOf(t->subGrid);
        subs = QStringLiteral(", (SELECT COUNT(*) FROM %1 S WHERE S.%2 = T.%3)")
                   .arg(QString::fromLatin1(rows.table), QString::fromLatin1(rows.codeField), code);
    }
    try {
        for (db::Recordset rs = gConn->Execute(QStringLiteral("SELECT T.%1, T.GRAPH_IMAGE%2 FROM %3 T WHERE T.HOLE_CODE = ?")
                                                   .arg(code, subs, QString::fromLatin1(t->table)),
                                               hole);
             !rs.EOF_(); rs.MoveNext()) {
            const QString c = rs.Fields(0).ToString();
            const QString prefix = hole + t->letter;
            bool whole = false;
            const long n = c.mid(prefix.size()).toLong(&whole);
            if (!c.startsWith(prefix) || c.size() != prefix.size() + 2 || !whole || n < 1)
                continue;
            tests.append({n, rs.Fields(1).ToString() == c + QStringLiteral(".jpg"),
                          t->subGrid >= 0 && rs.Fields(2).ToDouble() > 0});
        }
    } catch (const std::exception&) {
        tests.clear();  // a database of another kind
    }
    std::sort(tests.begin(), tests.end(), [](const StoredTest& a, const StoredTest& b) { return a.number < b.number; });
    return tests;
}

// The boreholes of the project, those with the most stored tests on the tab first.
QStringList HolesWithTests(int tab)
{
    QStringList holes;
    const CodedTab* t = CodedTabOf(tab);
    if (!t || !gConn || gConn->State() != db::adStateOpen)
        return holes;
    try {
        // (a borehole the tree shows: one of the header rows; the others after those with tests)
        for (db::Recordset rs = gConn->Execute(
                 QStringLiteral("SELECT H.HOLE_CODE, (SELECT COUNT(*) FROM %1 T WHERE T.HOLE_CODE = H.HOLE_CODE) AS N "
                                "FROM GEO_HEADER H ORDER BY N DESC, H.HOLE_CODE")
                     .arg(QString::fromLatin1(t->table)));
             !rs.EOF_(); rs.MoveNext())
            holes << rs.Fields(0).ToString();
    } catch (const std::exception&) {
        holes.clear();
    }
    return holes;
}

// The boreholes of the project, those with the most samples that have soil laboratory results first.
QStringList HolesWithSampleResults()
{
    QStringList holes;
    if (!gConn || gConn->State() != db::adStateOpen)
        return holes;
    QStringList results;
    for (const char* table : {"GEO_CLASSIFICATION", "GEO_CBR_COMPAC", "GEO_CONSOLIDATION_USUAL", "GEO_CONSOLIDATION",
                              "GEO_UNCONFINED_USUAL", "GEO_TRIAXIAL_USUAL"})
        results << QStringLiteral("EXISTS (SELECT 1 FROM %1 R WHERE R.SAMPLE_CODE = S.SAMPLE_CODE)").arg(QString::fromLatin1(table));
    try {
        for (db::Recordset rs = gConn->Execute(
                 QStringLiteral("SELECT H.HOLE_CODE, (SELECT COUNT(*) FROM GEO_SAMPLE_INFO S WHERE S.HOLE_CODE = H.HOLE_CODE "
                                "AND (%1)) AS N FROM GEO_HEADER H ORDER BY N DESC, H.HOLE_CODE")
                     .arg(results.join(QStringLiteral(" OR "))));
             !rs.EOF_(); rs.MoveNext())
            holes << rs.Fields(0).ToString();
    } catch (const std::exception&) {
        holes.clear();
    }
    return holes;
}

bool HasPictures(QWidget* root)
{
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->objectName().startsWith(QLatin1String("cmdPic")))
            return true;
    return false;
}

QAbstractButton* ButtonNamed(const QList<QWidget*>& controls, const QStringList& names)
{
    for (const QString& name : names)
        for (QWidget* w : controls)
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isEnabled() && b->objectName() == name)
                return b;
    return nullptr;
}

// The page's own 저장 button; its 다음 where it has none.
QAbstractButton* SaveButton(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls)
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isEnabled() && b->text().remove('&') == QStringLiteral("저장"))
            return b;
    return ButtonNamed(controls, {QStringLiteral("cmdSave"), QStringLiteral("cmdNext")});
}

QList<QLineEdit*> CountBoxes(const QList<QWidget*>& controls, int least)
{
    QList<QLineEdit*> boxes;
    for (QWidget* w : controls)
        if (auto* box = qobject_cast<QLineEdit*>(w); box && IsCountBox(box) && !box->isReadOnly() && box->isEnabled()) {
            bool whole = false;
            const int n = box->text().trimmed().toInt(&whole);
            if (whole && n >= least && n <= 9)
                boxes << box;
        }
    return boxes;
}

QLineEdit* CountBox(const QList<QWidget*>& controls, int least)
{
    const QList<QLineEdit*> boxes = CountBoxes(controls, least);
    return boxes.isEmpty() ? nullptr : boxes.constFirst();
}

grid::SpreadGrid* FirstGrid(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls)
        if (auto* g = qobject_cast<grid::SpreadGrid*>(w); g && g->MaxRows() > 0 && g->MaxCols() > 0)
            return g;
    return nullptr;
}

// Whether the borehole has the field test page and the tab's test chosen on the test selection page (the
// tree offers the page, the page opens the tab, only then).
bool TabChosen(int tab, const QString& hole)
{
    static const char* const flags[] = {"FIELD_WATERPRESSURE", "FIELD_PERMEABLITY", "FIELD_PRESSUREMETER"};
    if (tab < 4 || tab > 6 || hole.isEmpty() || !gConn || gConn->State() != db::adStateOpen)
        return true;
    try {
        const db::Recordset rs = gConn->Execute(
            QStringLiteral("SELECT LAB_CHECK, %1 FROM GEO_SELECTCLASS_INFO WHERE HOLE_CODE = ?").arg(QString::fromLatin1(flags[tab - 4])), hole);
        return !rs.EOF_() && IsSelectedFlag(rs.Fields(0)) && IsSelectedFlag(rs.Fields(1));
    } catch (const std::exception&) {
        return true;
    }
}

// The check boxes of the test selection page a round ticks for tab `tab`: the field test page's
// (표준관입 시험, which the tree's node follows) and the tab's test.
QList<QCheckBox*> BoxesToTick(QWidget* root, int tab)
{
    static const char* const captions[] = {"현장수압 시험", "현장투수 시험", "공내재하 시험"};
    QList<QCheckBox*> boxes;
    for (auto* check : root->findChildren<QCheckBox*>()) {
        const QString frame = check->parentWidget() ? check->parentWidget()->objectName() : QString();
        if (!check->isVisible() || !check->isEnabled() || check->isChecked())
            continue;
        if ((frame == QLatin1String("fraStandard") && check->text() == QStringLiteral("표준관입 시험")) ||
            (frame == QLatin1String("fraField") && tab >= 4 && tab <= 6 && check->text() == QString::fromUtf8(captions[tab - 4])))
            boxes << check;
    }
    return boxes;
}

// The page a step of a round runs on: the test selection page's tick, the route's page else.
QString StepPage(const QStringList& steps, const QString& page)
{
    return steps.value(0) == QLatin1String("tick") ? QStringLiteral("frmSelectClass") : page;
}

}  // namespace

bool Monkey::StartPlannedRoute(QWidget* root, const QString& name, const QList<QWidget*>& controls)
{
    auto* field = dynamic_cast<frmLabInfo*>(root);
    const int tab = field ? field->SSTab.Tab() : -1;
    // the routes this page offers now, one of them taken
    QList<std::pair<QString, QStringList>> offered;
    if (HasPictures(root) && ButtonNamed(controls, {QStringLiteral("cmInsert")}) &&
        ButtonNamed(controls, {QStringLiteral("cmDelete")}) && FirstGrid(controls))
        offered.append({kInsertDelete, {"cell", "insert", "newline", "delete"}});
    if ((name.startsWith(QLatin1String("frmRock")) || name == QStringLiteral("frmSampleInfo") || field) &&
        CountBox(controls, 1) && SaveButton(controls))
        offered.append({kLowerSave, {"lower", "save"}});
    if (name == QStringLiteral("frmTriaxialSand") && SaveButton(controls))
        offered.append({kUntickSave, {"untick", "save"}});
    // (offered twice: the renaming of samples runs only here)
    if (name == kSamplePage && FirstGrid(controls) && SaveButton(controls))
        for (int i = 0; i < 2; ++i)
            offered.append({kSampleRename, {"samplerow", "rename", "save"}});
    if (CountBox(controls, 0))
        offered.append({kTabCount, {"tabcount"}});
    // (the field test page turned to the permeability or water pressure tab first where it shows another)
    if (field && field->fpSpread(5).MaxRows() >= 2 && field->SSTab.TabEnabled(5))
        offered.append({kReadingsDiscard, QStringList(tab == 5 ? QStringList() : QStringList{"tab"}) +
                                              QStringList{"test1", "typesub", "test2", "test1", "subcell", "delete", "leave"}});
    if (field && field->fpSpread(4).MaxRows() >= 2 && field->SSTab.TabEnabled(4))
        offered.append({kStepsHeldCount, QStringList(tab == 4 ? QStringList() : QStringList{"tab"}) +
                                             QStringList{"test1", "typesub", "test2", "lower", "raise"}});
    if (offered.isEmpty())
        return false;
    const auto& [route, steps] = offered[Pick(static_cast<int>(offered.size()))];
    RoutePlan plan;
    plan.page = name;
    plan.since = count_;
    plan.name = route;
    plan.steps = steps;
    Log("route: " + plan.name + " begins on " + Describe(root) + " (" + plan.steps.join(QStringLiteral(", ")) + ")");
    plan_ = plan;
    return StepPlannedRoute(root, name, controls);
}

bool Monkey::StepPlannedRoute(QWidget* root, const QString& name, const QList<QWidget*>& controls)
{
    if (plan_.steps.isEmpty())
        return false;
    const auto endPlan = [this] {
        if (plan_.round)
            roundEnded_ = count_;
        plan_ = {};
    };
    if (name != StepPage(plan_.steps, plan_.page)) {
        if (count_ > plan_.since + kPlanPatience) {
            Log("route: " + plan_.name + " given up: its page is left");
            endPlan();
        }
        return false;
    }
    auto* field = dynamic_cast<frmLabInfo*>(root);
    const ActionEnd interrupted(root, count_);
    // the test list and the steps or readings grid of the route's tab
    const int listTab = plan_.tab >= 0 ? plan_.tab : plan_.name == kReadingsDiscard ? 5 : 4;
    const auto testList = [&]() -> grid::SpreadGrid* { return field ? &field->fpSpread(listTab) : nullptr; };
    const auto subGrid = [&]() -> grid::SpreadGrid* {
        return field && (listTab == 4 || listTab == 5) ? &field->fpSpread(listTab == 5 ? 10 : 9) : nullptr;
    };
    // (the page opened from the tree is the main window's step)
    if (RoundWantsTree())
        return false;
    // (a step with nothing to do, the tab already shown, hands on to the next at once)
    while (!plan_.steps.isEmpty()) {
        QString step = plan_.steps.takeFirst();
        const auto giveUp = [&](const QString& why) {
            Log("route: " + plan_.name + " given up at '" + step + "': " + why);
            endPlan();
            return false;
        };
        const auto clickCell = [&](grid::SpreadGrid* grid, long col, long row) {
            if (!grid || row < 1 || col < 1 || row > grid->MaxRows() || col > grid->MaxCols())
                return false;
            const QModelIndex index = grid->model()->index(grid->PhysicalRow(row), grid->PhysicalCol(col));
            static_cast<QAbstractItemView*>(grid)->scrollTo(index);
            if (!index.isValid())
                return false;
            if (!InView(grid, index)) {
                // a round's grid out of sight (the frame made small, the page scrolled): brought into view first
                if (plan_.round && grid->isVisibleTo(root) && ++plan_.views <= 3 &&
                    BringIntoView(root, grid, "route: " + plan_.name)) {
                    plan_.steps.prepend(step);
                    return true;
                }
                return false;
            }
            coverage_.Acted(root, grid, false);
            Log(QStringLiteral("route: %1: click (%2,%3) of %4").arg(plan_.name).arg(row).arg(col).arg(Describe(grid)));
            Click(grid->viewport(), grid->visualRect(index).center());
            return true;
        };
        // a button of the page out of sight (the page scrolled, the frame small): brought into view first
        const auto reach = [&](const QString& button) -> QAbstractButton* {
            if (QAbstractButton* b = ButtonNamed(controls, {button}))
                return b;
            auto* b = root->findChild<QAbstractButton*>(button);
            if (b && b->isVisibleTo(root) && b->isEnabled() && ++plan_.views <= 3 &&
                BringIntoView(root, b, "route: " + plan_.name)) {
                plan_.steps.prepend(step);
                return nullptr;
            }
            return nullptr;
        };
        const auto brought = [&] { return !plan_.steps.isEmpty() && plan_.steps.front() == step; };
        const auto clickButton = [&](QAbstractButton* button) {
            if (!button)
                return false;
            coverage_.Acted(root, button, false);
            Log("route: " + plan_.name);
            Log("click " + Describe(button));
            Click(button, button->rect().center());
            return true;
        };
        // a click on the steps' or readings' header picks the grid, and 삽입 adds a row to it
        const auto headerInsert = [&](grid::SpreadGrid* sub) {
            if (!sub || !sub->isVisible() || sub->MaxCols() < 1)
                return false;
            const QRect header = sub->visualRect(sub->model()->index(0, sub->PhysicalCol(1)));
            const QPoint at = header.center();
            QWidget* top = header.isEmpty() || !sub->viewport()->rect().contains(at)
                               ? nullptr
                               : root->window()->childAt(sub->viewport()->mapTo(root->window(), at));
            QAbstractButton* insert = ButtonNamed(controls, {QStringLiteral("cmInsert")});
            if (!top || !sub->isAncestorOf(top) || !insert)
                return false;
            coverage_.Acted(root, sub, false);
            Log("route: " + plan_.name + ": click the header of " + Describe(sub) + ", then 삽입");
            Click(sub->viewport(), at);
            if (!interrupted())
                clickButton(insert);
            return true;
        };
        // a tab other than the one shown: the field test page checks and saves as it turns
        const auto turnAway = [&]() {
            QTabWidget* tabs = field ? root->findChild<QTabWidget*>() : nullptr;
            if (!tabs || !tabs->isVisible())
                return false;
            QList<int> others;
            for (int i = 0; i < tabs->count(); ++i)
                if (i != tabs->currentIndex() && tabs->isTabEnabled(i) && !tabs->tabBar()->tabRect(i).isEmpty())
                    others << i;
            if (others.isEmpty())
                return false;
            const int i = others[Pick(static_cast<int>(others.size()))];
            coverage_.Acted(root, tabs->tabBar(), false);
            Log(QStringLiteral("route: %1: saved by a turn to tab %2 '%3'").arg(plan_.name).arg(i).arg(tabs->tabText(i)));
            ClickTab(tabs->tabBar(), i);
            return true;
        };
        if (step == QLatin1String("end"))
            step = Chance(50) ? QStringLiteral("save") : QStringLiteral("leave");
        bool done = false;
        if (step == QLatin1String("cell")) {
            plan_.grid = FirstGrid(controls);
            done = plan_.grid && clickCell(plan_.grid, 1, 1);
            if (done) {
                plan_.rows = plan_.grid->MaxRows();
                plan_.cols = plan_.grid->MaxCols();
            }
        } else if (step == QLatin1String("samplerow")) {
            // a row of the sample grid picked (its code cell clicked); for 삽입 and 삭제 one with samples below
            // it, which take new numbers
            // (the renaming chosen now: another kind, 삽입 or 삭제; a kind where one sample is left, as 삽입 and
            // 삭제 of the last renumber none; 삽입 then fills the new sample's row, which the save wants whole)
            plan_.grid = FirstGrid(controls);
            const long rows = plan_.grid ? plan_.grid->MaxRows() : 0;
            if (plan_.steps.value(0) == QLatin1String("rename")) {
                const int k = rows >= 2 ? Pick(3) : 0;
                plan_.steps[0] = QString::fromLatin1(std::array{"kind", "insert", "delete"}[static_cast<std::size_t>(k)]);
                if (k == 1)
                    plan_.steps.insert(1, QStringLiteral("fillsamples"));
            }
            const bool below = plan_.steps.value(0) != QLatin1String("kind");
            if (rows >= (below ? 2 : 1)) {
                plan_.row = 1 + Pick(static_cast<int>(below ? rows - 1 : rows));
                done = clickCell(plan_.grid, 1, plan_.row);
            }
        } else if (step == QLatin1String("fillsamples")) {
            grid::SpreadGrid* grid = plan_.grid;
            if (grid && grid->isVisible()) {
                Log("route: " + plan_.name + ": fill the new sample's row of " + Describe(grid));
                FillGrid(root, grid);
                done = true;
            }
        } else if (step == QLatin1String("kind")) {
            // another kind chosen from the picked row's list: the sample takes the code of that kind at the save
            grid::SpreadGrid* grid = plan_.grid;
            if (grid && plan_.row >= 1 && plan_.row <= grid->MaxRows() && grid->MaxCols() >= kSampleKindColumn) {
                const QModelIndex index = grid->model()->index(grid->PhysicalRow(plan_.row), grid->PhysicalCol(kSampleKindColumn));
                const QStringList items = grid->EffectiveFormat(index.row(), index.column()).items.value_or(QStringList());
                QList<int> others;
                for (int i = 0; i < items.size(); ++i)
                    if (!items.at(i).isEmpty() && items.at(i) != index.data().toString())
                        others << i;
                if (!others.isEmpty()) {
                    Log("route: " + plan_.name);
                    FillCell(root, grid, kSampleKindColumn, plan_.row, QString::number(others[Pick(static_cast<int>(others.size()))]));
                    done = true;
                }
            }
        } else if (step == QLatin1String("insert")) {
            done = clickButton(plan_.round ? reach(QStringLiteral("cmInsert")) : ButtonNamed(controls, {QStringLiteral("cmInsert")})) ||
                   (plan_.round && brought());
        } else if (step == QLatin1String("newline")) {
            grid::SpreadGrid* grid = plan_.grid;
            if (grid && grid->MaxRows() > plan_.rows)
                done = clickCell(grid, 1, 2);
            else if (grid && grid->MaxCols() > plan_.cols)
                done = clickCell(grid, 2, 1);
        } else if (step == QLatin1String("delete")) {
            done = clickButton(plan_.round ? reach(QStringLiteral("cmDelete")) : ButtonNamed(controls, {QStringLiteral("cmDelete")})) ||
                   (plan_.round && brought());
        } else if (step == QLatin1String("lower") || step == QLatin1String("raise")) {
            QLineEdit* box = step == QLatin1String("lower") ? CountBox(controls, plan_.name == kLowerSave ? 1 : 2)
                                                            : qobject_cast<QLineEdit*>(plan_.count.data());
            if (box && box->isVisible() && box->isEnabled()) {
                const int n = step == QLatin1String("lower") ? box->text().trimmed().toInt() - 1 : plan_.counted;
                if (step == QLatin1String("lower")) {
                    plan_.count = box;
                    plan_.counted = n + 1;
                }
                coverage_.Acted(root, box, true);
                Log(QStringLiteral("route: %1: %2 to %3").arg(plan_.name, Describe(box)).arg(n));
                TypeCount(root, box, n, interrupted);
                done = true;
            }
        } else if (step == QLatin1String("savenext")) {
            // the page's 다음 (brought into view where it is out of sight), which the checks compare with the page
            // loaded again; a tab change where it stays out of reach
            done = clickButton(SaveButton(controls)) || clickButton(reach(QStringLiteral("cmdNext"))) || brought() ||
                   turnAway();
        } else if (step == QLatin1String("save")) {
            // (the field test page's 다음; a round turns to another tab, which saves too, where 다음 is out of
            // reach: the checks compare a save by 다음 with the page loaded again, not one by a tab change)
            // (a round on another page brings its 다음 into view where the page scrolled it away)
            done = clickButton(SaveButton(controls)) || (plan_.round && field && turnAway()) ||
                   (plan_.round && !field && (clickButton(reach(QStringLiteral("cmdNext"))) || brought()));
        } else if (step == QLatin1String("savetab")) {
            done = turnAway();
        } else if (step == QLatin1String("untick")) {
            for (QWidget* w : controls)
                if (auto* box = qobject_cast<QCheckBox*>(w); box && box->isChecked() && box->isEnabled() && !done) {
                    coverage_.Acted(root, box, false);
                    Log("route: " + plan_.name + ": untick " + Describe(box));
                    Click(box, box->rect().center());
                    done = true;
                }
        } else if (step == QLatin1String("tabcount")) {
            const QList<QLineEdit*> boxes = CountBoxes(controls, 0);
            QLineEdit* box = boxes.isEmpty() ? nullptr : boxes[Pick(static_cast<int>(boxes.size()))];
            const bool back = Chance(50);
            QWidget* from = box ? (back ? box->nextInFocusChain() : box->previousInFocusChain()) : nullptr;
            if (from && from->isVisible() && from->isEnabled() && controls.contains(from)) {
                coverage_.Acted(root, box, true);
                Log(QStringLiteral("route: %1: click %2, %3 to %4, 1, 2 and Enter")
                        .arg(plan_.name, Describe(from), back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab"), Describe(box)));
                Click(from, from->rect().center());
                if (!interrupted())
                    Key(root, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
                if (!interrupted() && QApplication::focusWidget() == box) {
                    Type(root, QStringLiteral("1"));
                    if (!interrupted())
                        Type(root, QStringLiteral("2"));
                    if (!interrupted())
                        Key(root, Qt::Key_Return);
                }
                done = true;
            }
        } else if (step == QLatin1String("tick")) {
            // the tests ticked on the selection page, then its 다음, which saves it
            QPointer<QWidget> guard(root);
            for (QCheckBox* box : BoxesToTick(root, listTab)) {
                if (interrupted())
                    break;
                coverage_.Acted(root, box, false);
                Log("route: " + plan_.name + ": tick " + Describe(box));
                Click(box, TickPoint(box));
            }
            QAbstractButton* next = nullptr;
            for (auto* button : root->findChildren<QAbstractButton*>())
                if (button->text() == QStringLiteral("다음") && button->isVisible() && button->isEnabled())
                    next = button;
            if (!interrupted() && next)
                clickButton(next);
            done = true;
        } else if (step == QLatin1String("tab")) {
            if (field && field->SSTab.Tab() == listTab && field->fpSpread(listTab).isVisible())
                continue;
            // a tab the borehole's test selection turns off: the test is chosen there first
            if (field && plan_.round && !field->SSTab.TabEnabled(listTab)) {
                if (plan_.opens > 3)
                    return giveUp(QStringLiteral("its tab is off"));
                plan_.steps = QStringList{"select", "tick", "open", "tab"} + plan_.steps;
                Log("route: " + plan_.name + ": the tab is off: its test is chosen on the selection page first");
                return false;
            }
            // (a turn the page's check refused is tried again, the tab shown mended first; a round's turn by
            // turns: a mend, then the tab clicked again)
            if (++plan_.tries > (plan_.round ? 5 : 3))
                return giveUp(QStringLiteral("the page keeps its tab"));
            if (field)
                for (QTabWidget* tabs : root->findChildren<QTabWidget*>())
                    if (tabs->isVisible() && tabs->count() > listTab && !done) {
                        coverage_.Acted(root, tabs, false);
                        if (plan_.round)
                            plan_.steps.prepend(step);
                        if (plan_.tries > 1 && (!plan_.round || plan_.tries % 2 == 0) && tabs->currentWidget()) {
                            Log("route: " + plan_.name + ": the tab shown kept the page, mended first");
                            MendShownTab(root, tabs->currentWidget(), interrupted);
                        } else {
                            Log("route: " + plan_.name + ": the tab of its tests");
                            ClickTab(tabs->tabBar(), listTab);
                        }
                        done = true;
                    }
        } else if (step == QLatin1String("need")) {
            // the stored tests the route wants on the page's borehole, chosen; where they are missing, the
            // tab's tests given and saved first
            const QList<StoredTest> tests = field ? StoredTests(listTab, PageHoleOf(*field)) : QList<StoredTest>();
            const long shown = field ? field->fpSpread(listTab).MaxRows() : 0;
            QList<long> rows;
            for (const StoredTest& t : tests)
                if (t.number <= shown && (plan_.name != kLaterSteps || t.number >= 2) &&
                    (plan_.name != kPictureDelete || t.ownPicture) &&
                    ((plan_.name != kReadingsDiscard && plan_.name != kStoredSubDelete) || t.subRows))
                    rows << t.number;
            if (plan_.name == kInsertEmpty && !tests.isEmpty()) {
                // a test whose steps or readings are stored, and one without any, whose grid then shows empty
                QList<long> with, without;
                for (const StoredTest& t : tests)
                    if (t.number <= shown)
                        (t.subRows ? with : without) << t.number;
                if (!with.isEmpty() && !without.isEmpty()) {
                    plan_.row = with[Pick(static_cast<int>(with.size()))];
                    plan_.empty = without[Pick(static_cast<int>(without.size()))];
                    Log(QStringLiteral("route: %1: on %2, test %3 with rows, then test %4 without, of tab %5")
                            .arg(plan_.name, PageHoleOf(*field))
                            .arg(plan_.row)
                            .arg(plan_.empty)
                            .arg(listTab));
                    continue;
                }
                if (++plan_.gives > 2)
                    return giveUp(QStringLiteral("the tab has not a test with rows and one without"));
                if (with.isEmpty()) {
                    // (the first test gets a row, saved by a tab change)
                    plan_.row = tests.front().number;
                    Log(QStringLiteral("route: %1: no test of tab %2 has stored rows: test %3 gets some first")
                            .arg(plan_.name)
                            .arg(listTab)
                            .arg(plan_.row));
                    plan_.steps = QStringList{"test", "subrows", "fillsub", "savetab", "tab", "need"} + plan_.steps;
                } else {
                    // (a test more, without rows, saved by a tab change)
                    Log(QStringLiteral("route: %1: every test of tab %2 has rows: one more test first").arg(plan_.name).arg(listTab));
                    plan_.steps = QStringList{"countup", "filltests", "savetab", "tab", "need"} + plan_.steps;
                }
                continue;
            }
            if (plan_.name == kStoredSubDelete && rows.isEmpty() && !plan_.given) {
                const auto first = std::find_if(tests.begin(), tests.end(), [shown](const StoredTest& t) { return t.number <= shown; });
                if (first != tests.end()) {
                    // no stored test has stored rows: the first gets some, saved by a tab change, first
                    plan_.given = true;
                    plan_.row = first->number;
                    Log(QStringLiteral("route: %1: no test of tab %2 has stored rows: test %3 gets some first")
                            .arg(plan_.name)
                            .arg(listTab)
                            .arg(plan_.row));
                    plan_.steps = QStringList{"test", "subrows", "fillsub", "savetab", "tab", "need"} + plan_.steps;
                    continue;
                }
            }
            if (plan_.name == kPictureDelete && rows.isEmpty())
                for (const StoredTest& t : tests)
                    if (t.number <= shown) {
                        // no stored test has its own picture: one is picked for a test and saved first
                        rows << t.number;
                        plan_.name = kPickedDelete;
                        plan_.steps = QStringList{"test", "picture", "savetab", "tab", "test", "delete", "end"};
                    }
            const bool enough = plan_.name == kReadingsDiscard || plan_.name == kListEntry ? shown >= 2 && !tests.isEmpty()
                                                                                           : !rows.isEmpty();
            if (enough) {
                plan_.row = rows.isEmpty() ? 1 : rows[Pick(static_cast<int>(rows.size()))];
                // (삽입 on the first line of the list puts the new test above every stored one)
                if (plan_.name == kInsertAbove && Chance(30))
                    plan_.row = 1;
                Log(QStringLiteral("route: %1: on %2, test %3 of tab %4").arg(plan_.name, PageHoleOf(*field)).arg(plan_.row).arg(listTab));
                continue;
            }
            // (once a round: tests given that the route still finds wanting are not given again)
            if (!field || plan_.given)
                return giveUp(QStringLiteral("the tab has not the stored tests it wants"));
            plan_.given = true;
            Log(QStringLiteral("route: %1: the tab has not the stored tests it wants: they are given first").arg(plan_.name));
            RouteRan(kTestsGiven);
            plan_.steps = QStringList{"count", "filltests", "savetab", "tab", "need"} + plan_.steps;
            continue;
        } else if (step == QLatin1String("count")) {
            QLineEdit* box = field ? qobject_cast<QLineEdit*>(&field->txtNum(listTab).Widget()) : nullptr;
            if (box && box->isVisible() && box->isEnabled() && !box->isReadOnly()) {
                const int n = std::max(3, box->text().trimmed().toInt());
                coverage_.Acted(root, box, true);
                Log(QStringLiteral("route: %1: %2 to %3").arg(plan_.name, Describe(box)).arg(n));
                TypeCount(root, box, n, interrupted);
                done = true;
            }
        } else if (step == QLatin1String("filltests")) {
            grid::SpreadGrid* tests = testList();
            if (tests && tests->isVisible() && tests->MaxRows() > 0) {
                Log("route: " + plan_.name + ": fill the tests");
                FillGrid(root, tests);
                done = true;
            }
        } else if (step == QLatin1String("test")) {
            done = clickCell(testList(), 1, plan_.row);
        } else if (step == QLatin1String("other")) {
            // another test of the list clicked, so that the typed rows are held for theirs
            done = clickCell(testList(), 1, plan_.row == 1 ? 2 : 1);
        } else if (step == QLatin1String("picture")) {
            QAbstractButton* pick = reach(QStringLiteral("cmdPicture"));
            if (pick) {
                wantedFile_ = QDir(projectFolder_).filePath(QString::fromUtf8(kSitePictures[Pick(3)]));
                done = clickButton(pick);
                wantedFile_.clear();
            } else
                done = brought();
        } else if (step == QLatin1String("test1") || step == QLatin1String("test2")) {
            done = clickCell(testList(), 1, step == QLatin1String("test1") ? 1 : 2);
        } else if (step == QLatin1String("subrows")) {
            // a test without steps or readings gets a row by the grid's count box
            grid::SpreadGrid* sub = subGrid();
            if (sub && sub->MaxRows() >= 1)
                continue;
            QLineEdit* box = field ? qobject_cast<QLineEdit*>(&field->txtNum(listTab == 5 ? 10 : 9).Widget()) : nullptr;
            if (box && box->isVisible() && box->isEnabled() && !box->isReadOnly()) {
                coverage_.Acted(root, box, true);
                Log(QStringLiteral("route: %1: %2 to 1").arg(plan_.name, Describe(box)));
                TypeCount(root, box, 1, interrupted);
                done = true;
            } else {
                // (the readings have no count box on show)
                done = headerInsert(sub);
            }
        } else if (step == QLatin1String("countup")) {
            QLineEdit* box = field ? qobject_cast<QLineEdit*>(&field->txtNum(listTab).Widget()) : nullptr;
            if (box && box->isVisible() && box->isEnabled() && !box->isReadOnly() && box->text().trimmed().toInt() < 9) {
                const int n = box->text().trimmed().toInt() + 1;
                coverage_.Acted(root, box, true);
                Log(QStringLiteral("route: %1: %2 to %3").arg(plan_.name, Describe(box)).arg(n));
                TypeCount(root, box, n, interrupted);
                done = true;
            }
        } else if (step == QLatin1String("emptytest")) {
            done = clickCell(testList(), 1, plan_.empty);
        } else if (step == QLatin1String("headerinsert")) {
            grid::SpreadGrid* sub = subGrid();
            if (sub && sub->MaxRows() > 0)
                return giveUp(QStringLiteral("the test shows rows"));
            done = headerInsert(sub);
            if (done)
                plan_.inserted = count_;
        } else if (step == QLatin1String("insertkeys")) {
            grid::SpreadGrid* sub = subGrid();
            if (plan_.inserted == 0 || count_ != plan_.inserted + 1) {
                // (another action came between 삽입 and its keys, a steering away or the page shown again,
                // so the keys are not right after it: the empty test and its 삽입 once more)
                plan_.inserted = 0;
                if (++plan_.inserts > 3)
                    return giveUp(QStringLiteral("삽입 and its keys keep being parted"));
                Log("route: " + plan_.name + ": an action came after 삽입: the empty test and 삽입 again");
                plan_.steps = QStringList{"tab", "need", "test", "emptytest", "headerinsert", step} + plan_.steps;
                continue;
            }
            if (sub && sub->MaxRows() < 1)
                return giveUp(QStringLiteral("삽입 gave the grid no row"));
            done = sub && TypeAfterInsert(root, sub);
        } else if (step == QLatin1String("fillsub")) {
            grid::SpreadGrid* sub = subGrid();
            if (sub && sub->isVisible() && sub->MaxRows() > 0) {
                Log("route: " + plan_.name + ": fill the rows of " + Describe(sub));
                FillGrid(root, sub);
                done = true;
            }
        } else if (step == QLatin1String("subinsert")) {
            // a row added below the one typed (the grid's row picked, then 삽입)
            grid::SpreadGrid* sub = subGrid();
            if (sub && clickCell(sub, 1, 1) && !interrupted())
                if (QAbstractButton* insert = ButtonNamed(Controls(root), {QStringLiteral("cmInsert")}))
                    clickButton(insert);
            done = sub != nullptr;
        } else if (step == QLatin1String("typesub") || step == QLatin1String("subcell")) {
            grid::SpreadGrid* sub = subGrid();
            if (plan_.name == kStoredSubDelete && step == QLatin1String("subcell") && sub && sub->MaxRows() < 1 &&
                plan_.steps.value(0) == QLatin1String("delete")) {
                // (the test's last row went with the first 삭제: the page is saved as it stands)
                plan_.steps.removeFirst();
                continue;
            }
            if (sub && sub->MaxRows() < 1 && step == QLatin1String("typesub"))
                return giveUp(QStringLiteral("the test has no rows to type into"));
            const long col = listTab == 5 ? 2 : 3;
            const long row = sub && plan_.round ? 1 + Pick(static_cast<int>(std::max(1L, sub->MaxRows()))) : 1;
            // (a value of its own: the stored steps of another test may hold the one typed before)
            const QString value = plan_.round ? QStringLiteral("%1.%2").arg(20 + Pick(70)).arg(11 + Pick(88))
                                              : QStringLiteral("7.25");
            done = step == QLatin1String("subcell") ? clickCell(sub, col, row) : FillCell(root, sub, col, row, value);
        } else if (step == QLatin1String("listentry")) {
            grid::SpreadGrid* list = testList();
            done = list && list->isVisible() && EnterOnTestList(root, list, plan_.row);
        } else if (step == QLatin1String("leave")) {
            roundLeave_ = plan_.round;
            leaveRoute_ = plan_.name;
            leaveSince_ = count_;
            leaveAnswer_ = QStringLiteral("저장 안 함");
            Log("route: " + plan_.name + ": the page is left by the tree next, answering 저장 안 함");
            endPlan();
            return false;
        }
        if (!done)
            return giveUp(QStringLiteral("its control is not there"));
        plan_.since = count_;
        if (plan_.steps.isEmpty()) {
            RouteRan(plan_.name);
            endPlan();
        }
        return true;
    }
    return false;
}

bool Monkey::StartRouteRound()
{
    if (!plan_.steps.isEmpty() || !leaveRoute_.isEmpty() || mapRoute_ || (PagesUnreached() && count_ < kRoundUnreached) ||
        holesGone_ || metadataRound_ != 0 || projectSaveRound_ != 0 || count_ < kRoundFrom ||
        count_ < roundEnded_ + kRoundGap || !Chance(30))
        return false;
    // the routes in turn, from one the seed chooses
    // (the deletion of stored steps and readings twice in a turn: it wants a test with stored rows and the
    // page's 다음, which other routes may have taken away)
    static const QString routes[] = {kPictureDelete,   kStoredSubDelete, kInsertEmpty, kInsertAbove, kLaterSteps,
                                     kReadingsDiscard, kStoredSubDelete, kInsertEmpty, kListEntry,   kSampleRename};
    if (roundTurn_ < 0)
        roundTurn_ = Pick(static_cast<int>(std::size(routes)));
    const QString route = routes[roundTurn_++ % std::size(routes)];
    RoutePlan plan;
    plan.round = true;
    plan.page = QStringLiteral("frmLabInfo");
    plan.name = route;
    plan.since = count_;
    if (route == kPictureDelete) {
        plan.tab = 4 + Pick(3);
        plan.steps = {"open", "tab", "need", "test", "delete", "end"};
    } else if (route == kInsertAbove) {
        plan.tab = 4;
        plan.steps = {"open", "tab", "need", "test", "insert", "end"};
    } else if (route == kLaterSteps) {
        plan.tab = 4;
        plan.steps = {"open", "tab", "need", "test", "subrows", "fillsub", "typesub", "save"};
    } else if (route == kListEntry) {
        plan.tab = 4 + Pick(2);
        plan.steps = {"open", "tab", "need", "listentry", "end"};
    } else if (route == kInsertEmpty) {
        // (the steps or the readings, the one without such an entry yet first)
        const QStringList missing = coverage_.InsertEntriesMissing();
        plan.tab = missing.contains(kInsertEntryGrids.value(1)) ? 5 : missing.contains(kInsertEntryGrids.value(0)) ? 4 : 4 + Pick(2);
        plan.steps = {"open", "tab", "need", "test", "emptytest", "headerinsert", "insertkeys", "end"};
    } else if (route == kSampleRename) {
        plan.page = kSamplePage;
        plan.steps = {"open", "samplerow", "rename", "save"};
    } else if (route == kStoredSubDelete) {
        // (the readings two times in three: their load orders them by time)
        plan.tab = Chance(67) ? 5 : 4;
        plan.steps = {"open", "tab", "need", "test", "subcell", "delete"};
        if (Chance(40))
            plan.steps << "subcell" << "delete";
        plan.steps << "savenext";
    } else {
        plan.tab = 5;
        // (on a test with stored readings where there is one: the readings grid has no count box on show, so
        // a test without any gets none)
        plan.steps = {"open", "tab", "need", "test", "subrows", "typesub"};
        if (Chance(50))
            plan.steps << "subinsert" << "fillsub";
        plan.steps << "other" << "test" << "subcell" << "delete" << "leave";
    }
    plan_ = plan;
    Log(QStringLiteral("route round: %1 on tab %2 of %3 (%4)").arg(route).arg(plan.tab).arg(plan.page, plan.steps.join(QStringLiteral(", "))));
    return true;
}

// The page of the round opened from the main window's tree, on the borehole with the most stored tests
// of its tab; a question about input not saved on the pages it hides answered 저장 안 함.
bool Monkey::OpenRoundPage(QWidget* root)
{
    // (the tree may be out of reach for a while: the metadata editor in front, a box of another page)
    if (++plan_.opens > 12 || count_ > plan_.since + kPlanPatience) {
        Log("route: " + plan_.name + " given up: its page does not open");
        roundEnded_ = count_;
        plan_ = {};
        return false;
    }
    const QStringList holes = plan_.page == kSamplePage ? HolesWithSampleResults() : HolesWithTests(plan_.tab);
    const QString hole = holes.value(0);
    // (the field test page, or its tab, not chosen for the borehole: chosen on the selection page first)
    if (plan_.steps.value(0) == QLatin1String("open") && !TabChosen(plan_.tab, hole))
        plan_.steps = QStringList{"select", "tick"} + plan_.steps;
    wantedPage_ = plan_.steps.value(0) == QLatin1String("select") ? QStringLiteral("frmSelectClass") : plan_.page;
    wantedHole_ = hole;
    wantedAnswer_ = QStringLiteral("저장 안 함");
    Log("route: " + plan_.name + ": open " + wantedPage_ + " of " + wantedHole_);
    if (!OpenPage(root)) {
        wantedPage_.clear();
        wantedHole_.clear();
        wantedAnswer_.clear();
        // the tree out of reach: the metadata editor in front of it left by its menu's item of the main
        // window (by its caption), or a page over it closed
        const QString mainWindow = QStringLiteral("Borvane 현장결과 입력시스템");
        Mainmeta* editor = forms::IfLoaded<Mainmeta>();
        for (QMenuBar* bar : editor && editor->isVisible() ? root->findChildren<QMenuBar*>() : QList<QMenuBar*>())
            for (QAction* a : bar->actions())
                if (a->menu() && bar->isVisible() && !bar->actionGeometry(a).isEmpty())
                    for (QAction* item : a->menu()->actions())
                        if (item->text() == mainWindow && item->isEnabled() && item->isVisible()) {
                            coverage_.Acted(root, bar, false);
                            Log("route: " + plan_.name + ": menu '" + a->text() + "' for the main window");
                            routeMenuItem_ = mainWindow;
                            Click(bar, bar->actionGeometry(a).center());
                            if (!QApplication::activePopupWidget())
                                routeMenuItem_.clear();
                            return true;
                        }
        return ClearTree(root, true, 100);
    }
    plan_.steps.removeFirst();
    plan_.since = count_;
    return true;
}

bool Monkey::RoundWantsTree() const
{
    return plan_.round && (plan_.steps.value(0) == QLatin1String("open") || plan_.steps.value(0) == QLatin1String("select"));
}

QWidget* Monkey::RoundWindow(const QList<QWidget*>& windows)
{
    QWidget* frame = nullptr;
    QWidget* page = nullptr;
    for (QWidget* w : windows) {
        const QString name = Coverage::WindowName(w);
        if (name == QStringLiteral("MainMDI"))
            frame = w;
        if (plan_.round && name == StepPage(plan_.steps, plan_.page))
            page = w;
    }
    // a round that leaves its page by the tree: the main window soon
    if (roundLeave_ && !leaveRoute_.isEmpty() && frame && Chance(40)) {
        stay_ = frame;
        stretch_ = 0;
        return frame;
    }
    if (!plan_.round || plan_.steps.isEmpty() || !Chance(90))
        return nullptr;
    // the page gone (a save by 다음, a close): opened again
    if (!page && !RoundWantsTree())
        plan_.steps.prepend(plan_.steps.value(0) == QLatin1String("tick") ? QStringLiteral("select") : QStringLiteral("open"));
    QWidget* there = RoundWantsTree() ? frame : page;
    if (!there)
        return nullptr;
    stay_ = there;
    stretch_ = 0;
    return there;
}

}  // namespace monkey
