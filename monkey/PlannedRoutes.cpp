// The routes that take a page through several commands, one command an action, so that the checks judge
// each command by itself (only a save writes; what 저장 안 함 leaves; a save against the page loaded again):
//  - 삽입 then 삭제 of the new line, on a page with pictures;
//  - a count lowered, then 저장 (the rock pages, the sample page, the field test page);
//  - a triaxial type unticked, then 저장 (the only type too);
//  - a count box reached by Tab or Shift+Tab from its neighbour and typed with two digits;
//  - readings typed for one permeability test, another test clicked, back, a typed reading deleted, then
//    the page left answering 저장 안 함;
//  - steps typed for one water pressure test, another test clicked (the steps held), the count lowered and
//    raised again.
// A route whose page the monkey leaves, or whose control is gone, is given up.
#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/DataPages.h"
#include "monkey/Monkey.h"
#include "monkey/UserReach.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

namespace monkey {
namespace {

constexpr std::uint64_t kPlanPatience = 40;

const QString kInsertDelete = QStringLiteral("삽입 then 삭제 of the new line");
const QString kLowerSave = QStringLiteral("a count lowered then 저장");
const QString kUntickSave = QStringLiteral("a triaxial type unticked then 저장");
const QString kTabCount = QStringLiteral("a count box reached by Tab or Shift+Tab, two digits typed");
const QString kReadingsDiscard = QStringLiteral("readings typed, another test clicked, a typed reading deleted, 저장 안 함");
const QString kStepsHeldCount = QStringLiteral("a count lowered and raised with steps held");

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
    if (name != plan_.page) {
        if (count_ > plan_.since + kPlanPatience) {
            Log("route: " + plan_.name + " given up: its page is left");
            plan_ = {};
        }
        return false;
    }
    const QString step = plan_.steps.takeFirst();
    const auto giveUp = [&](const QString& why) {
        Log("route: " + plan_.name + " given up at '" + step + "': " + why);
        plan_ = {};
        return false;
    };
    auto* field = dynamic_cast<frmLabInfo*>(root);
    const ActionEnd interrupted(root, count_);
    const auto clickCell = [&](grid::SpreadGrid* grid, long col, long row) {
        if (!grid || row < 1 || col < 1 || row > grid->MaxRows() || col > grid->MaxCols())
            return false;
        const QModelIndex index = grid->model()->index(grid->PhysicalRow(row), grid->PhysicalCol(col));
        static_cast<QAbstractItemView*>(grid)->scrollTo(index);
        if (!index.isValid() || !InView(grid, index))
            return false;
        coverage_.Acted(root, grid, false);
        Log(QStringLiteral("route: %1: click (%2,%3) of %4").arg(plan_.name).arg(row).arg(col).arg(Describe(grid)));
        Click(grid->viewport(), grid->visualRect(index).center());
        return true;
    };
    const auto clickButton = [&](QAbstractButton* button) {
        if (!button)
            return false;
        coverage_.Acted(root, button, false);
        Log("route: " + plan_.name);
        Log("click " + Describe(button));
        Click(button, button->rect().center());
        return true;
    };
    const auto testList = [&]() -> grid::SpreadGrid* {
        return field ? &field->fpSpread(plan_.name == kReadingsDiscard ? 5 : 4) : nullptr;
    };
    const auto subGrid = [&]() -> grid::SpreadGrid* {
        return field ? &field->fpSpread(plan_.name == kReadingsDiscard ? 10 : 9) : nullptr;
    };
    bool done = false;
    if (step == QLatin1String("cell")) {
        plan_.grid = FirstGrid(controls);
        done = plan_.grid && clickCell(plan_.grid, 1, 1);
        if (done) {
            plan_.rows = plan_.grid->MaxRows();
            plan_.cols = plan_.grid->MaxCols();
        }
    } else if (step == QLatin1String("insert")) {
        done = clickButton(ButtonNamed(controls, {QStringLiteral("cmInsert")}));
    } else if (step == QLatin1String("newline")) {
        grid::SpreadGrid* grid = plan_.grid;
        if (grid && grid->MaxRows() > plan_.rows)
            done = clickCell(grid, 1, 2);
        else if (grid && grid->MaxCols() > plan_.cols)
            done = clickCell(grid, 2, 1);
    } else if (step == QLatin1String("delete")) {
        done = clickButton(ButtonNamed(controls, {QStringLiteral("cmDelete")}));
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
    } else if (step == QLatin1String("save")) {
        done = clickButton(SaveButton(controls));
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
    } else if (step == QLatin1String("tab")) {
        const int to = plan_.name == kReadingsDiscard ? 5 : 4;
        if (field)
            for (QTabWidget* tabs : root->findChildren<QTabWidget*>())
                if (tabs->isVisible() && tabs->count() > to && !done) {
                    coverage_.Acted(root, tabs, false);
                    Log("route: " + plan_.name + ": the tab of its tests");
                    ClickTab(tabs->tabBar(), to);
                    done = true;
                }
    } else if (step == QLatin1String("test1") || step == QLatin1String("test2")) {
        done = clickCell(testList(), 1, step == QLatin1String("test1") ? 1 : 2);
    } else if (step == QLatin1String("typesub") || step == QLatin1String("subcell")) {
        grid::SpreadGrid* sub = subGrid();
        if (sub && sub->MaxRows() < 1 && step == QLatin1String("typesub"))
            return giveUp(QStringLiteral("the test has no rows to type into"));
        const long col = plan_.name == kReadingsDiscard ? 2 : 3;
        done = step == QLatin1String("subcell") ? clickCell(sub, col, 1) : FillCell(root, sub, col, 1, QStringLiteral("7.25"));
    } else if (step == QLatin1String("leave")) {
        leaveRoute_ = plan_.name;
        leaveSince_ = count_;
        leaveAnswer_ = QStringLiteral("저장 안 함");
        Log("route: " + plan_.name + ": the page is left by the tree next, answering 저장 안 함");
        plan_ = {};
        return false;
    }
    if (!done)
        return giveUp(QStringLiteral("its control is not there"));
    if (plan_.steps.isEmpty()) {
        RouteRan(plan_.name);
        plan_ = {};
    }
    return true;
}

}  // namespace monkey
