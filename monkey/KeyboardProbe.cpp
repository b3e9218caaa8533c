// The probe: at random moments, and right after each route of the keyboard's reach (KeyboardRoutes.cpp),
// the next action types a value where the keyboard is, keys only. A box that takes typing must show it (in
// place of its selection, or at its caret), a grid holding the keyboard must show it in the cell it draws
// active (or, for a cell that takes no typing, in the cell the grid passed the keys on to), or the program
// must have told why with a box. Otherwise the run fails as "a key typed lands elsewhere than where the
// screen shows the keyboard", naming the page, the control holding the keyboard, the grid drawing an active
// cell, the action before and where the value went. The value is then taken back as a user does: Escape in
// a grid, Ctrl+Z in a box (or the box's text typed again). Taken back by Escape, a typing may leave the
// page's note of typed input set, as it should: the question at the next switch is the page's due.
#include "monkey/ActionLog.h"
#include "monkey/EntryCells.h"
#include "monkey/KeyboardChecks.h"
#include "monkey/Monkey.h"
#include "monkey/UserReach.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <utility>
#include <vector>

namespace monkey {
namespace {

// A box the probe types into: one that takes typing on its own (not a list's line, nor a date's), its
// text not at its length's limit; a count box only where the first key replaces its count (its text
// selected whole, or none), as a user types a count.
QLineEdit* ProbeBox(QWidget* focus)
{
    auto* box = qobject_cast<QLineEdit*>(focus);
    if (!box || box->isReadOnly() || !box->isEnabled() || qobject_cast<QComboBox*>(box->parentWidget()) ||
        qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
        return nullptr;
    if (box->text().size() - box->selectedText().size() >= box->maxLength())
        return nullptr;
    if (IsCountBox(box) && !box->text().isEmpty() && box->selectedText() != box->text())
        return nullptr;
    return box;
}

// A value of digits none of which the text holds, so that its landing shows.
QString DigitsNotIn(const QString& text, int first)
{
    for (int k = 0; k < 9; ++k) {
        const QChar digit(u'1' + (first + k) % 9);
        if (!text.contains(digit))
            return QString(digit);
    }
    return QStringLiteral("0");
}

// What every box and grid cell of the window shows, to tell where a value went.
struct Shown {
    std::vector<std::pair<QPointer<QLineEdit>, QString>> boxes;
    std::vector<std::pair<QPointer<grid::SpreadGrid>, QMap<QPair<long, long>, QString>>> grids;
};

Shown TakeShown(QWidget* window)
{
    Shown shown;
    for (auto* box : window->findChildren<QLineEdit*>())
        if (box->window() == window && box->isVisible())
            shown.boxes.emplace_back(box, box->text());
    for (auto* g : window->findChildren<grid::SpreadGrid*>())
        if (g->window() == window && g->isVisible())
            shown.grids.emplace_back(g, CellTexts(g));
    return shown;
}

QStringList ChangesSince(const Shown& before, const QString& window)
{
    QStringList went;
    for (const auto& [box, text] : before.boxes)
        if (box && box->text() != text && !GridHolding(box))
            went << KeyboardHolderName(box) + " shows '" + Shorten(box->text()) + "' (it held '" + Shorten(text) + "')";
    for (const auto& [g, cells] : before.grids) {
        if (!g)
            continue;
        const QMap<QPair<long, long>, QString> now = CellTexts(g);
        for (auto it = now.begin(); it != now.end(); ++it)
            if (it.value() != cells.value(it.key()))
                went << Coverage::GridKey(window, g) + " " + CellName(g, it.key().first, it.key().second) + " shows '" +
                            Shorten(it.value()) + "' (it held '" + Shorten(cells.value(it.key())) + "')";
    }
    return went;
}

}  // namespace

bool Monkey::ProbeKeyboard(bool wanted)
{
    if (!Chance(wanted ? 85 : 3))
        return false;
    return Probe(QApplication::activeWindow(), wanted ? probeWhy_ : QStringLiteral("at a random moment"));
}

bool Monkey::Probe(QWidget* active, const QString& why)
{
    QWidget* const focus = QApplication::focusWidget();
    if (!active || !focus || focus->window() != active || !focus->isVisible() || !focus->isEnabled())
        return false;
    QPointer<grid::SpreadGrid> grid(GridHolding(focus));
    QPointer<QLineEdit> box(grid ? nullptr : ProbeBox(focus));
    if (!grid && !box)
        return false;
    QString where, value, held;
    bool drawn = false;
    QPair<long, long> activeBefore{0, 0};
    if (grid) {
        if (grid->MaxRows() < 1 || grid->MaxCols() < 1)
            return false;
        const QModelIndex current = grid->currentIndex();
        const bool cell = current.isValid() && !grid->IsHeaderCell(current.row(), current.column());
        if (cell) {
            const int type = grid->EffectiveFormat(current.row(), current.column()).type.value_or(grid::CellTypeEdit);
            if (type == grid::CellTypeComboBox || type == grid::CellTypeButton)
                return false;
        }
        drawn = DrawsActiveCell(grid);
        activeBefore = ShownActive(grid);
        const bool typed = cell && TakesTypedValue(grid, current);
        where = typed ? QStringLiteral("a cell") : QStringLiteral("a read-only cell");
        held = cell ? current.data().toString() : QString();
        if (auto* editor = qobject_cast<QLineEdit*>(focus); editor && focus != grid)
            held += editor->text();
        if (typed)
            value = EntryValue(grid, grid->LogicalCol(current.column()), grid->LogicalRow(current.row()));
        if (value.isEmpty() || held.contains(value))
            value = DigitsNotIn(held, Pick(9));
    } else {
        where = QStringLiteral("a box");
        held = box->text();
        value = DigitsNotIn(held, Pick(9));
    }
    const QString page = PageName(FormHolding(focus));
    const QString holder = KeyboardHolderName(focus), drawing = DrawnActiveNames();
    const Shown before = TakeShown(active);
    const int boxes = boxesShown_;
    QWidget* const modal = QApplication::activeModalWidget();
    const QString window = Coverage::WindowName(FormHolding(focus));
    coverage_.Acted(active, grid ? static_cast<QWidget*>(grid.data()) : box.data(), true);
    Log("probe: a value typed where the keyboard is (" + why + "): at " + holder + ", the grid drawing an active cell: " + drawing);
    Type(active, value);
    if (boxesShown_ != boxes || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget()) {
        coverage_.Probed(where, QStringLiteral("told by a box"));
        Log("check: the probe '" + value + "' was told about by a box");
        return true;
    }
    Settle();
    // Where the value landed: in the control that held the keyboard, as the screen showed it (the grid's
    // cell drawn active, the box), or in the control the keys were passed on to, which holds the keyboard
    // now (the next cell that takes typing, the box that takes a display cell's text). Keys a grid took
    // while it drew no active cell went where the screen did not show them.
    QWidget* const now = QApplication::focusWidget();
    bool landed = false, passed = false;
    if (grid && drawn && activeBefore.first > 0) {
        QString text = grid->GetText(activeBefore.second, activeBefore.first);
        if (auto* editor = qobject_cast<QLineEdit*>(now); editor && GridHolding(now) == grid.data() && now != grid.data() &&
                                                          ShownActive(grid) == activeBefore)
            text = editor->text();
        landed = text.contains(value) && text != held;
    } else if (box)
        landed = box->text().contains(value) && box->text() != held;
    if (!landed) {
        if (grid::SpreadGrid* g = GridHolding(now); g && DrawsActiveCell(g) && (g != grid.data() || drawn)) {
            const QPair<long, long> at = ShownActive(g);
            QString text = at.first > 0 ? g->GetText(at.second, at.first) : QString();
            if (auto* editor = qobject_cast<QLineEdit*>(now); editor && now != g)
                text = editor->text();
            passed = landed = at.first > 0 && text.contains(value) && (g != grid.data() || at != activeBefore);
        } else if (auto* nowBox = qobject_cast<QLineEdit*>(now); nowBox && nowBox != box.data())
            passed = landed = nowBox->text().contains(value);
    }
    // Keys passed on to a list cell: its list, opened there, holds them, and a text that begins none of its
    // entries is told as the list is left (the grid's rule for a list's typing). The list is left by
    // Return, as the user goes on: the program tells why, or the cell shows the entry the keys chose.
    if (grid::SpreadGrid* g = GridHolding(now);
        !landed && g && now != g && qobject_cast<QComboBox*>(now) && DrawsActiveCell(g) &&
        (g != grid.data() || ShownActive(g) != activeBefore) && IsListCell(g, ShownActive(g).second, ShownActive(g).first)) {
        QPointer<grid::SpreadGrid> list(g);
        const QPair<long, long> at = ShownActive(g);
        Log("key Return: the list cell the keys were passed on to is left");
        Key(active, Qt::Key_Return);
        if (boxesShown_ != boxes || QApplication::activeModalWidget() != modal || QApplication::activePopupWidget()) {
            coverage_.Probed(where, QStringLiteral("told by a box"));
            Log("check: the probe '" + value + "' was told about by a box as the list cell it went to was left");
            return true;
        }
        Settle();
        passed = landed = list && list->GetText(at.second, at.first).contains(value);
    }
    if (!landed) {
        const QStringList went = ChangesSince(before, window);
        coverage_.Probed(where, QStringLiteral("lost"));
        EntryCheckFailed("a key typed lands elsewhere than where the screen shows the keyboard: " + page + ", the keyboard at " +
                         holder + (where == QLatin1String("a read-only cell") ? QStringLiteral(", on a cell that takes no typing") : QString()) +
                         ", the grid drawing an active cell: " + drawing + "; '" + value + "' typed (" + why +
                         ") after [" + lastAction_ + "]: " +
                         (went.isEmpty() ? QStringLiteral("it shows nowhere") : "it went elsewhere: " + went.mid(0, 3).join(QStringLiteral("; "))) +
                         (GridHolding(now) ? QString() : "; the keyboard is now at " + KeyboardHolderName(now)));
    } else
        coverage_.Probed(where, passed ? QStringLiteral("passed on") : QStringLiteral("landed"));
    // taken back as a user does
    if (QApplication::activeModalWidget() != modal || QApplication::activePopupWidget())
        return true;
    if (GridHolding(QApplication::focusWidget())) {
        Log("key Esc: the probe taken back");
        Key(active, Qt::Key_Escape);
    } else if (auto* nowBox = qobject_cast<QLineEdit*>(QApplication::focusWidget()); nowBox && landed) {
        QPointer<QLineEdit> target(nowBox);
        QString was;
        for (const auto& [b, text] : before.boxes)
            if (b == nowBox)
                was = text;
        Log("key Ctrl+Z: the probe taken back");
        Key(active, Qt::Key_Z, Qt::ControlModifier);
        if (target && target->text() != was && QApplication::activeModalWidget() == modal && QApplication::focusWidget() == target) {
            Log("the box does not show its text again: select all, and its text typed again");
            Key(active, Qt::Key_A, Qt::ControlModifier);
            if (was.isEmpty())
                Key(active, Qt::Key_Delete);
            else
                Type(active, was);
        }
    }
    return true;
}

}  // namespace monkey
