// The routes whose input the program must note as typed input, each checked as a spreadsheet entry is
// (GridEntry.cpp), the note itself by the oracle of unsaved input (UnsavedInput.cpp, NoteMarkWanted):
// - one value pasted into a cell (a click on it, Ctrl+V of a single cell's text, with or without the line
//   end a spreadsheet copies): the cell must show it, or the page tell why not and give back what it held;
//   the steering makes for every column of every grid that takes a typed value;
// - an Escape after a typing: a value typed and ended by Return, then another typed into the cell shown
//   active and taken back by Escape, which ends the action with nothing typed after it: the cell shows
//   what it held, and the first value stands noted;
// - the grain size page's rows gone down by Down, a value typed into each, to the last row (a row that
//   holds no input is passed over);
// - keys only right after 삽입 on the field test page's empty steps or readings grid (PlannedRoutes.cpp):
//   the new row's first cell that takes input must be the active cell and hold the keyboard, and the
//   values typed then stand in their cells.
#include "app/foundation/DataPages.h"
#include "monkey/ActionLog.h"
#include "monkey/Coverage.h"
#include "monkey/EntryCells.h"
#include "monkey/Monkey.h"
#include "monkey/UserReach.h"
#include "platform/forms/TypedInput.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>

namespace monkey {
namespace {

QString CellAt(const QModelIndex& index, const QWidget* grid)
{
    return QStringLiteral("(%1,%2) '%3' of ").arg(index.row()).arg(index.column()).arg(Shorten(index.data().toString(), 20)) +
           Describe(grid);
}

QString KeysAt(const QWidget* focus)
{
    if (!focus)
        return QStringLiteral("no control");
    return Describe(focus) + (focus->window() == focus ? QString() : " of " + Describe(focus->window()));
}

}  // namespace

// A cell that takes what `takes` asks, in view; the grid scrolled to one where none is in view (`what`
// names the cell for the log). Invalid where none comes into view.
QModelIndex Monkey::SteerableCell(grid::SpreadGrid* grid, const std::function<bool(const QModelIndex&)>& takes, const QString& what)
{
    QList<QModelIndex> inView, anywhere;
    QAbstractItemModel* model = grid->model();
    for (int r = 0; r < model->rowCount() && inView.size() < 200; ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (const QModelIndex index = model->index(r, c); takes(index)) {
                if (InView(grid, index))
                    inView << index;
                else if (anywhere.isEmpty())
                    anywhere << index;
            }
    if (inView.isEmpty() && !anywhere.isEmpty()) {
        Log(QStringLiteral("steer: scroll %1 to the cell (%2,%3), which %4")
                .arg(Describe(grid))
                .arg(anywhere.front().row())
                .arg(anywhere.front().column())
                .arg(what));
        static_cast<QAbstractItemView*>(grid)->scrollTo(anywhere.front());
        if (InView(grid, anywhere.front()))
            inView << anywhere.front();
    }
    return inView.isEmpty() ? QModelIndex() : inView[Pick(static_cast<int>(inView.size()))];
}

// A cell that takes a typed value, in column `col` (0: any), as SteerableCell finds one.
QModelIndex Monkey::TypedCellInView(grid::SpreadGrid* grid, long col)
{
    return SteerableCell(
        grid,
        [grid, col](const QModelIndex& index) {
            return (col == 0 || grid->LogicalCol(index.column()) == col) && TakesTypedValue(grid, index);
        },
        QStringLiteral("takes a typed value"));
}

// The grid the steering makes for has a column without a single value pasted: one of those columns.
void Monkey::PasteSteered(QWidget* root, grid::SpreadGrid* grid)
{
    // A page that already holds typed input would hide a paste the program does not note: the page is
    // saved first (its 저장, or 다음 or 마침 where it has none), as a user does before going on, and the
    // paste comes in a later action.
    const forms::Form* page = LoadedDataPage(Coverage::WindowName(root));
    if (page && forms::InputTyped(*page) && Chance(90)) {
        QAbstractButton* save = nullptr;
        for (QWidget* w : Controls(root))
            if (SavesPage(w) && (!save || qobject_cast<QAbstractButton*>(w)->text() == QStringLiteral("저장")))
                save = qobject_cast<QAbstractButton*>(w);
        if (save) {
            coverage_.Acted(root, save, false);
            Log("the page holds typed input: it is saved before the paste, so that the paste's note is seen");
            Log("click " + Describe(save));
            Click(save, save->rect().center());
            return;
        }
    }
    // (an editor still open on a cell, a refused text left to be mended, would take the paste into its text:
    // Escape gives the cell back first, as a user does who leaves that text)
    if (grid->EditMode() && QApplication::focusWidget() && QApplication::focusWidget() != grid &&
        grid->isAncestorOf(QApplication::focusWidget())) {
        coverage_.Acted(root, grid, false);
        Log("the cell's editor is still open: Escape gives it back before a single value is pasted");
        Key(root, Qt::Key_Escape);
        return;
    }
    const QList<long> missing = coverage_.PasteColumnsMissing(Coverage::GridKey(Coverage::WindowName(root), grid));
    const QModelIndex index = TypedCellInView(grid, missing.isEmpty() ? 0 : missing[Pick(static_cast<int>(missing.size()))]);
    if (!index.isValid()) {
        coverage_.Acted(root, grid, false);
        Log("no cell of " + Describe(grid) + " that takes a typed value comes into view for a paste");
        return;
    }
    PasteSingle(root, grid, index);
}

void Monkey::PasteSingle(QWidget* root, grid::SpreadGrid* gridShown, const QModelIndex& index)
{
    QPointer<grid::SpreadGrid> grid(gridShown);
    const ActionEnd interrupted(grid, count_);
    const long row = grid->LogicalRow(index.row()), col = grid->LogicalCol(index.column());
    const QString value = EntryValue(grid, col, row);
    coverage_.Acted(root, grid, true);
    const QString gridName = Coverage::GridKey(Coverage::WindowName(root), grid);
    Log("click on " + CellAt(index, grid) + " and paste one value");
    if (value.isEmpty())
        return;
    Click(grid->viewport(), grid->visualRect(index).center());
    if (!grid || interrupted())
        return;
    Settle();
    if (!grid || interrupted())
        return;
    if (ShownActive(grid) != qMakePair(row, col) || !KeysIn(grid)) {
        Log("the click left another cell active, or the keys elsewhere: no paste");
        return;
    }
    // (a cell whose editor is still open, a refused text left to be mended, takes the click into its text, and
    // a paste goes in at the caret, as in any spreadsheet)
    if (grid->EditMode() && QApplication::focusWidget() != grid) {
        Log("the cell's editor is still open: the click goes into its text, and no single value is pasted");
        return;
    }
    const QString held = grid->GetText(col, row);
    // (as a spreadsheet copies one cell: its line end with it, or none where the text was copied from a box)
    const int how = Pick(3);
    const QString end = how == 0 ? QString() : how == 1 ? QStringLiteral("\r\n") : QStringLiteral("\n");
    entry_ = {grid, false, QString(), {}};
    Paste(root, value + end);
    const bool boxed = entry_.boxed;
    const QString box = entry_.box;
    const QMap<QPair<long, long>, QString> atBox = entry_.atBox;
    entry_ = {};
    if (!grid)
        return;
    if (!interrupted())
        Settle();
    if (!grid)
        return;
    const QString now = grid->GetText(col, row);
    const QString what = PageName(root) + ", " + gridName + ", " + CellName(grid, row, col) + ": '" + value + "' pasted" +
                         (end.isEmpty() ? QString() : QStringLiteral(" with its line end")) + ": ";
    ++typingsChecked_;
    coverage_.Pasted(gridName, col);
    if (boxed) {
        ++typingsBoxed_;
        // (the page told why not: the cell shows the value, its beginning, or what it held, given back)
        const QString shown = atBox.value({row, col});
        if (!ShowsTyped(now, value) && now != held && !(!now.isEmpty() && value.startsWith(now)) && !ShowsTyped(shown, value))
            EntryCheckFailed("a value pasted into a grid does not stand in its cell: " + what + "the page told '" +
                             Shorten(box, 80) + "', and the cell shows '" + now + "' (it held '" + held + "')");
        return;
    }
    if (!ShowsTyped(now, value))
        EntryCheckFailed("a value pasted into a grid does not stand in its cell: " + what + "the cell shows '" + now +
                         "' (it held '" + held + "'), and the page told nothing");
    else if (grid->EditMode() && QApplication::focusWidget() != grid && KeysIn(grid))
        EntryCheckFailed("a value pasted into a grid does not stand in its cell: " + what +
                         "the paste left a typing open in the cell's editor");
}

// The grid the steering makes for had no Escape after a typing yet.
void Monkey::EscapeSteered(QWidget* root, grid::SpreadGrid* grid)
{
    const QModelIndex index = TypedCellInView(grid, 0);
    if (!index.isValid()) {
        coverage_.Acted(root, grid, false);
        Log("no cell of " + Describe(grid) + " that takes a typed value comes into view for an Escape");
        return;
    }
    EscapeAfterTyping(root, grid, index);
}

void Monkey::EscapeAfterTyping(QWidget* root, grid::SpreadGrid* gridShown, const QModelIndex& index)
{
    QPointer<grid::SpreadGrid> grid(gridShown);
    const ActionEnd interrupted(grid, count_);
    coverage_.Acted(root, grid, true);
    const QString gridName = Coverage::GridKey(Coverage::WindowName(root), grid);
    Log("click on " + CellAt(index, grid) + ", a value and Return, then a value taken back by Escape");
    Click(grid->viewport(), grid->visualRect(index).center());
    if (!grid || interrupted())
        return;
    Settle();
    const auto typeInto = [&](Qt::Key end) -> QString {
        if (!grid || interrupted() || !KeysIn(grid))
            return {};
        const auto [row, col] = ShownActive(grid);
        const QString value = row >= 1 ? EntryValue(grid, col, row) : QString();
        if (value.isEmpty())
            return {};
        Type(root, value);
        if (!grid || interrupted())
            return {};
        if (end != Qt::Key_unknown) {
            Log("key " + QKeySequence(end).toString());
            Key(root, end);
            if (grid && !interrupted())
                Settle();
        }
        return grid && !interrupted() ? value : QString();
    };
    if (typeInto(Qt::Key_Return).isEmpty()) {
        Log("the first value does not stand: no Escape");
        return;
    }
    const auto [row, col] = ShownActive(grid);
    const QString held = row >= 1 ? grid->GetText(col, row) : QString();
    const QMap<QPair<long, long>, QString> before = CellTexts(grid);
    const QString value = typeInto(Qt::Key_unknown);
    if (value.isEmpty() || !grid->EditMode() || !KeysIn(grid) || QApplication::focusWidget() == grid) {
        Log("no typing open in the cell shown active: no Escape");
        return;
    }
    // Escape gives back the typing only; the action ends with it, nothing typed after, so that what the
    // page notes of its input is judged as the Escape left it.
    Log("key Esc: the typing is given back, and the action ends");
    Key(root, Qt::Key_Escape);
    if (!grid || interrupted())
        return;
    Settle();
    if (!grid)
        return;
    ++movesChecked_;
    coverage_.Escaped(gridName);
    const QMap<QPair<long, long>, QString> after = CellTexts(grid);
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (it.value() != before.value(it.key()))
            changed << CellName(grid, it.key().first, it.key().second) + " shows '" + it.value() + "' (it held '" +
                           before.value(it.key()) + "')";
    if (!changed.isEmpty())
        EntryCheckFailed("an Escape does not give back the typing: " + PageName(root) + ", " + gridName + ", " +
                         CellName(grid, row, col) + ", the cell shown active: '" + value + "' typed, then Escape: " +
                         changed.mid(0, 3).join(QStringLiteral("; ")) + " (the cell held '" + held + "')");
}

// The grain size page's grid: a cell of a sample's first row that takes a typed value, then a value into each
// row in turn, each ended by Down, to the last row (where Down stays) and a value after it there.
void Monkey::DownThroughRows(QWidget* root, grid::SpreadGrid* gridShown)
{
    QPointer<grid::SpreadGrid> grid(gridShown);
    QList<QModelIndex> tops;
    QAbstractItemModel* model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c)
        for (int r = 0; r < model->rowCount(); ++r)
            if (const QModelIndex index = model->index(r, c); TakesTypedValue(grid, index)) {
                tops << index;
                break;
            }
    if (tops.isEmpty()) {
        coverage_.Acted(root, grid, false);
        Log("no column of " + Describe(grid) + " takes a typed value to go down");
        return;
    }
    const QModelIndex top = tops[Pick(static_cast<int>(tops.size()))];
    static_cast<QAbstractItemView*>(grid.data())->scrollTo(top);
    if (!InView(grid, top)) {
        coverage_.Acted(root, grid, false);
        Log("the first row of " + Describe(grid) + " does not come into view");
        return;
    }
    const ActionEnd interrupted(grid, count_);
    coverage_.Acted(root, grid, true);
    const QString gridName = Coverage::GridKey(Coverage::WindowName(root), grid);
    Log("route: values typed down through the rows of " + Describe(grid) + " from " + CellAt(top, grid) + ", each ended by Down");
    Click(grid->viewport(), grid->visualRect(top).center());
    ++entries_;
    if (!grid || interrupted())
        return;
    Settle();
    if (!grid || interrupted())
        return;
    // (a cell whose editor was open, F2's or a refused text's, takes the click into its text, and the value
    // typed goes in at the caret, as in any spreadsheet: no run down from there)
    if (grid->EditMode() && QApplication::focusWidget() != grid && KeysIn(grid)) {
        Log("the cell's editor is still open: the click goes into its text, and no run down begins there");
        return;
    }
    Entry e{root, grid, PageName(root), gridName, {}, {kEntryByClick, kEntryDownRows}};
    // the last row a value can be typed into
    long last = 0;
    for (int r = model->rowCount() - 1; r >= 0 && last == 0; --r)
        if (TakesTypedValue(grid, model->index(r, top.column())))
            last = grid->LogicalRow(r);
    bool reached = false;
    for (int step = 0; step < model->rowCount() + 1 && grid && !interrupted(); ++step) {
        if (!KeysIn(grid)) {
            Log("the keys go to no cell of " + Describe(grid) + " any more: the run down ends");
            break;
        }
        const long row = ShownActive(grid).first;
        if (!EntryTyping(e, interrupted, Qt::Key_Down))
            break;
        if (row == last) {
            reached = true;
            break;
        }
    }
    coverage_.WentDown(gridName, reached);
    EntryDone(e);
}

// Right after 삽입 on an empty steps or readings grid: keys only, to the window the keyboard is in. The new
// row's first cell that takes input is the active cell and holds the keyboard, and the values typed stand
// as an entry's; else the value typed shows where the keys went.
bool Monkey::TypeAfterInsert(QWidget* root, grid::SpreadGrid* subShown)
{
    QPointer<grid::SpreadGrid> sub(subShown);
    if (!sub || sub->MaxRows() < 1)
        return false;
    const ActionEnd interrupted(sub, count_);
    coverage_.Acted(root, sub, true);
    const QString gridName = Coverage::GridKey(Coverage::WindowName(root), sub);
    long first = 0;
    for (long c = 1; c <= sub->MaxCols() && first == 0; ++c)
        if (TakesEntry(sub, sub->model()->index(sub->PhysicalRow(1), sub->PhysicalCol(c))))
            first = c;
    QWidget* const focus = QApplication::focusWidget();
    QWidget* const keysTo = QApplication::activeWindow() ? QApplication::activeWindow() : root;
    const QPair<long, long> shown = ShownActive(sub);
    Log("route: keys only right after 삽입 on the empty " + gridName + "; the keyboard is at " + KeysAt(focus) +
        QStringLiteral(", the cell shown active (%1,%2)").arg(shown.first).arg(shown.second));
    Entry e{keysTo, sub, PageName(root), gridName, "삽입 on the empty grid", {kEntryAfterInsert}};
    if (first == 0) {
        Log("no cell of the new row takes input");
        return true;
    }
    if (KeysIn(sub) && shown == qMakePair(1L, first)) {
        EntrySteps(e, 2 + Pick(3), interrupted);
        EntryDone(e);
        return true;
    }
    QString value = EntryValue(sub, first, 1);
    if (value.isEmpty())
        value = QString::number(1 + Pick(40));
    const QMap<QPair<long, long>, QString> before = CellTexts(sub);
    auto* box = qobject_cast<QLineEdit*>(focus);
    const QString boxBefore = box ? box->text() : QString();
    const QPointer<QLineEdit> boxGuard(box);
    Type(keysTo, value);
    QStringList went;
    const QMap<QPair<long, long>, QString> after = sub ? CellTexts(sub) : QMap<QPair<long, long>, QString>();
    for (auto it = after.begin(); it != after.end(); ++it)
            if (it.value() != before.value(it.key()))
                went << CellName(sub, it.key().first, it.key().second) + " shows '" + it.value() + "'";
    if (boxGuard && boxGuard->text() != boxBefore)
        went << Describe(boxGuard) + " shows '" + Shorten(boxGuard->text(), 60) + "' (it held '" + Shorten(boxBefore, 60) + "')";
    if (!sub)
        return true;
    ++e.checked;
    EntryDone(e);
    EntryCheckFailed("a key typed right after 삽입 lands elsewhere than the new row's first cell: " + e.page + ", " + gridName +
                     ", its new " + CellName(sub, 1, first) + ": '" + value + "' typed: " +
                     (KeysIn(sub) ? QStringLiteral("the grid shows row %1, column %2 active").arg(shown.first).arg(shown.second)
                                  : "the keys go to " + KeysAt(focus) + ", not to the grid") +
                     "; " + (went.isEmpty() ? QStringLiteral("the value appears nowhere") : "it went to: " + went.mid(0, 3).join("; ")));
    return true;
}

}  // namespace monkey
