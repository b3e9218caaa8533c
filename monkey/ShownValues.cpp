#include "monkey/ShownValues.h"

#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/modGlobal.h"
#include "app/labtests/soil/frmTriaxialSand.h"
#include "monkey/ControlNames.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

namespace monkey {
namespace {

// A view whose cells are values: every item view, or the grids alone.
bool IsValueView(const QWidget* w, bool everyView)
{
    return everyView ? qobject_cast<const QAbstractItemView*>(w) != nullptr : qobject_cast<const grid::SpreadGrid*>(w) != nullptr;
}

// True when `w` is part of a control that shows a value: a grid's or list's editor, a list's box, a spin
// box's line.
bool InsideAnother(const QWidget* top, const QWidget* w, bool everyView)
{
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (IsValueView(p, everyView) || qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return false;
}

bool ShowsValue(const QWidget* w, bool everyView)
{
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return IsValueView(w, everyView) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           (everyView && qobject_cast<const QAbstractSpinBox*>(w)) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || (button && button->isCheckable());
}

}  // namespace

std::vector<ShownControl> ControlsShown(QWidget* top, bool everyView)
{
    QList<const QWidget*> controls;
    for (QWidget* w : top->findChildren<QWidget*>())
        if (!InsideAnother(top, w, everyView) && ShowsValue(w, everyView))
            controls << w;
    // (named by array index or tab, not by their order among the window's children, which a tab turned
    // changes; and before anything is left out, so that a control keeps its name whatever is hidden)
    const QHash<const QWidget*, QString> names =
        NamesApart(top, controls, [top](const QWidget* w) { return PathWithin(top, w); });
    std::vector<ShownControl> shown;
    for (const QWidget* control : controls)
        // (a box of another kind of borehole, a frame of another coordinate system: its save does not take it)
        if (!HiddenWithin(top, control))
            shown.push_back({const_cast<QWidget*>(control), names.value(control)});
    return shown;
}

QString TextShown(const QWidget* w)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return box->text();
    if (const auto* list = qobject_cast<const QComboBox*>(w))
        return list->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->text();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return text->toPlainText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->toPlainText();
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
}

void TakeDownCells(const grid::SpreadGrid& grid, const QString& name, QMap<QString, QString>& values,
                   QMap<QString, QString>* captions)
{
    for (long r = 1; r <= grid.MaxRows(); ++r)
        for (long c = 1; c <= grid.MaxCols(); ++c) {
            const QString key = QStringLiteral("%1[%2,%3]").arg(name).arg(r).arg(c);
            values[key] = grid.GetText(c, r);
            if (captions)
                (*captions)[key] = grid.GetText(c, 0).simplified();
        }
}

bool Holds(const QWidget* control, const QWidget* w)
{
    // (across windows too: a list's popup is a window of its own)
    for (; w; w = w->parentWidget())
        if (w == control)
            return true;
    return false;
}

bool HoldsAny(const QWidget* control, const QList<const QWidget*>& targets)
{
    for (const QWidget* t : targets) {
        if (!t)
            continue;
        if (Holds(control, t))
            return true;
        if (qobject_cast<const QAbstractButton*>(t) && t->objectName().endsWith(QLatin1String("Add")) &&
            qobject_cast<const QAbstractItemView*>(control) && t->parentWidget() == control->parentWidget())
            return true;
    }
    return false;
}

QString SubRowsTest(const frmLabInfo& page, int sub)
{
    const QString code = page.SubRowsCode(sub);
    const grid::SpreadGrid& list = page.fpSpread(sub == 9 ? 4 : 5);
    for (long r = 1; r <= list.MaxRows() && code.size() > 2; ++r)
        if (code.mid(5) == list.GetText(1, r))
            return code.chopped(2) + QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
    return code;
}

QString SubRowsName(QWidget* page, const grid::SpreadGrid& grid, const QString& name)
{
    auto* field = dynamic_cast<frmLabInfo*>(page);
    if (!field)
        return name;
    for (const int sub : {9, 10})
        if (&field->fpSpread(sub) == &grid)
            return name + "{" + SubRowsTest(*field, sub) + "}";
    return name;
}

// The columns of the triaxial page's specimen grid `grid` that its save keeps however blank their cells
// are: every column the count or 삽입 gave the grid (each is a specimen, stored with its blank cells empty).
QList<long> KeptSpecimenColumns(const frmTriaxialSand& page, const grid::SpreadGrid& grid)
{
    QList<long> kept;
    for (int Index = 1; Index <= 2; ++Index)
        if (&page.fpSpread(Index) == &grid)
            for (long c = 1; c <= grid.MaxCols(); ++c)
                kept << c;
    return kept;
}

PageValues TakeDown(QWidget* page)
{
    PageValues taken;
    taken.page = page->objectName();
    taken.project = gDBPath;
    if (forms::Form* form = LoadedDataPage(taken.page))
        taken.hole = PageHoleOf(*form);
    for (const QTabWidget* tabs : page->findChildren<QTabWidget*>())
        taken.tabs << tabs->currentIndex();
    for (const ShownControl& control : ControlsShown(page)) {
        // (the controls of a window the page holds, the layer page's colour composer, are not the page's)
        bool ownWindow = false;
        for (const QWidget* w = control.widget; w && w != page && !ownWindow; w = w->parentWidget())
            ownWindow = w->isWindow();
        if (ownWindow)
            continue;
        if (auto* grid = qobject_cast<grid::SpreadGrid*>(control.widget)) {
            taken.activeRows[control.name] = grid->ActiveRow();
            const QString name = SubRowsName(page, *grid, control.name);
            TakeDownCells(*grid, name, taken.values, &taken.captions);
            if (name != control.name)
                taken.subRows[name] = grid->MaxRows();
            if (const auto* triaxial = dynamic_cast<const frmTriaxialSand*>(page))
                taken.keptColumns[control.name] = KeptSpecimenColumns(*triaxial, *grid);
        } else
            taken.values[control.name] = TextShown(control.widget);
    }
    return taken;
}

}  // namespace monkey
