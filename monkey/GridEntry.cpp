// A user who enters values into a grid as into any spreadsheet: a click on a cell, then a value, Return
// and a key that moves the active cell (an arrow, Home or End, a page key, Tab), the next value, and so
// on; or a value ended by an arrow and the next value at once, also at the grid's edges, where the arrow
// cannot move the active cell and only ends the typing; a list cell is passed by Up and Down. After every
// typing the cell shown active must show what was typed, or the page must have told why not (a box) and
// given the cell its value back: a value run onto the one before it (at an edge the one the arrow ended),
// or typed into another cell than the one shown active, fails the run; so does an arrow that ends a typing
// and leaves the active cell elsewhere than the next cell that way (or, at the edge, the cell). A key that
// moves the active cell, nothing typed, changes no value: a list value changed by an arrow fails the run.
// The cell shown active is the grid's current cell as drawn, read again after every key; what was typed
// is the monkey's own record. Between two keys the program does what it posted for later, as it does
// between a user's keys. The routes that begin without a click (a value right after a page's message, a
// page just shown) are in EntryRoutes.cpp.
#include "monkey/ActionLog.h"
#include "monkey/Coverage.h"
#include "monkey/EntryCells.h"
#include "monkey/Monkey.h"
#include "monkey/UserReach.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>

namespace monkey {

bool ShowsTyped(const QString& shown, const QString& typed)
{
    if (shown.trimmed() == typed.trimmed())
        return true;
    bool a = false, b = false;
    const double x = shown.trimmed().toDouble(&a), y = typed.trimmed().toDouble(&b);
    return a && b && x == y;
}

namespace {

// True when the cell shows the value typed (or its beginning) run into the text it held: after it, or
// put in where the caret stood ("319.31": '19.3' typed into '31' with the caret before its '1').
bool RunOnto(const QString& shown, const QString& held, const QString& value)
{
    if (held.isEmpty() || shown.size() <= held.size())
        return false;
    const qsizetype typed = shown.size() - held.size();
    for (qsizetype k = 0; k <= held.size(); ++k)
        if (shown.startsWith(held.left(k)) && shown.endsWith(held.mid(k)) && value.startsWith(shown.mid(k, typed)))
            return true;
    return false;
}

QString KeyName(Qt::Key key) { return QKeySequence(key).toString(); }

bool IsArrow(Qt::Key key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

}  // namespace

// The value a user enters into a cell: a word where the column holds names or descriptions, else a number
// (a depth too), whole or with one decimal, as the pages take them. Empty for a cell that takes no typed
// value: locked or display-only, a drop-down list, a button, a code the page makes.
QString Monkey::EntryValue(grid::SpreadGrid* grid, long col, long row)
{
    const int pr = grid->PhysicalRow(row), pc = grid->PhysicalCol(col);
    if (pr < 0 || pc < 0 || !grid->IsEditableCell(pr, pc) ||
        grid->EffectiveFormat(pr, pc).type.value_or(grid::CellTypeEdit) != grid::CellTypeEdit)
        return {};
    const QString header = ColumnHeader(grid, pc);
    if (header.contains(QStringLiteral("코드")))
        return {};
    if (!NamesDepth(header) && NamesText(header))
        return QStringList{QStringLiteral("회색 점토"), QStringLiteral("풍화암"), QStringLiteral("실트질 모래")}[Pick(3)];
    return QString::number(1 + Pick(40)) + (Chance(50) ? "." + QString::number(1 + Pick(9)) : QString());
}

QString Monkey::EntriesChecked() const
{
    return QStringLiteral("values entered into grids as into a spreadsheet: %1 entries begun by a click, %2 typings "
                          "checked as they ended (%3 of them with a box of the page), %4 keys that move the active cell "
                          "checked; the entries by route:\n%5")
        .arg(entries_)
        .arg(typingsChecked_)
        .arg(typingsBoxed_)
        .arg(movesChecked_)
        .arg(coverage_.EntriesTable());
}

// What the program posted for later (a handler's deferred work: the field test page turns to the test of
// its list's row once the key that moved the row is over) is done before the next key, as it is between
// two keys of a user. (Only what is posted: no timer runs here, so the stream stays the seed's.)
void Monkey::Settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::sendPostedEvents();
}

void Monkey::EnterValues(QWidget* root, grid::SpreadGrid* gridShown, QPoint at, const QString& where, Qt::Key edgeArrow)
{
    QPointer<grid::SpreadGrid> grid(gridShown);
    const ActionEnd interrupted(grid, count_);
    coverage_.Acted(root, grid, true);
    Log("click and enter values as in a spreadsheet into " + where);
    // A cell whose editor is still open (a paste or a typing not ended) takes a click into its text, as in
    // any spreadsheet, and the keys then go on from the caret: no new typing starts there.
    QWidget* editing = QApplication::focusWidget();
    if (editing && editing->inherits("QLineEdit") && grid->isAncestorOf(editing) &&
        grid->indexAt(at) == grid->currentIndex()) {
        Log("the cell's editor is still open: the click goes into its text and the entry ends");
        return;
    }
    Click(grid->viewport(), at);
    ++entries_;
    if (!grid || interrupted())
        return;
    Settle();
    Entry e{root, grid, PageName(root), Coverage::GridKey(Coverage::WindowName(root), grid), {}, {kEntryByClick}};
    if (edgeArrow != Qt::Key_unknown)
        e.routes << kEntryAtEdge;
    EntrySteps(e, 3 + Pick(4), interrupted, edgeArrow);
    EntryDone(e);
}

// The entry's steps from the cell shown active: a value typed, checked, then a key that moves the active
// cell (or Tab, which leaves the grid's keys for the next control); a list cell is passed by Up and Down. A
// value ended by an arrow is followed by the next value at once, wherever the arrow left the active cell
// (a step more where it was the last).
void Monkey::EntrySteps(Entry& e, int steps, const ActionEnd& interrupted, Qt::Key firstEnd)
{
    const auto took = [&e](const char* route) {
        if (!e.routes.contains(QLatin1String(route)))
            e.routes << route;
    };
    for (int i = 0; i < steps && !interrupted(); ++i) {
        if (!e.grid)
            return;
        if (!KeysIn(e.grid)) {
            Log("the keys go to no cell of " + Describe(e.grid) + " any more: the entry ends");
            return;
        }
        const auto [row, col] = ShownActive(e.grid);
        if (row >= 1 && IsListCell(e.grid, col, row)) {
            if (!EntryListKeys(e, interrupted))
                return;
            continue;
        }
        if (!EntryTyping(e, interrupted, i == 0 ? firstEnd : Qt::Key_unknown))
            return;
        if (e.arrowed.key != Qt::Key_unknown) {
            took(kEntryArrowEnds);
            if (i + 1 == steps && steps < 12)
                ++steps;
            continue;
        }
        // (Tab ended the typing: the keys are at the next cell's editor or control)
        if (i + 1 == steps || !e.keys.endsWith(QLatin1String("Return")))
            continue;
        // After Return a user goes on by a key that moves the active cell, or types the next value over the
        // one just entered.
        // (Down and Up most: on the field test page's test lists they reach another test, whose cell the
        // page opens)
        static const Qt::Key arrows[] = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Left};
        const auto arrow = [&] { return arrows[Pick(std::size(arrows))]; };
        const auto homeOrEnd = [&] { return Chance(50) ? Qt::Key_Home : Qt::Key_End; };
        QList<Qt::Key> moves;
        const int how = Pick(100);
        if (how < 36)
            moves << arrow();
        else if (how < 58)
            moves << homeOrEnd();
        else if (how < 72)
            moves << arrow() << homeOrEnd();
        else if (how < 80)
            moves << Qt::Key_Tab;
        else if (how < 87)
            moves << (Chance(50) ? Qt::Key_PageDown : Qt::Key_PageUp);
        else if (how < 94)
            moves << arrow() << arrow();
        for (qsizetype k = 0; k < moves.size(); ++k) {
            const Qt::Key key = moves[k];
            if (!EntryMove(e, key, interrupted))
                return;
            if (key == Qt::Key_Home || key == Qt::Key_End)
                took(kEntryHomeEnd);
            // An arrow reached a cell whose editor the page opened (nothing typed into it): a user goes on
            // from it by Home, End, Left or Right as often as by a value, and each must move the active cell.
            if (IsArrow(key) && e.grid->EditMode() && KeysIn(e.grid) && QApplication::focusWidget() != e.grid) {
                took(kEntryArrowOntoEditor);
                static const Qt::Key next[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right};
                if (k + 1 == moves.size() && Chance(60))
                    moves << next[Pick(std::size(next))];
            }
        }
    }
}

// One value typed into the cell shown active and ended by Return, Tab or an arrow (`end`, else as a user
// chooses), checked as it is typed and as it ends; an arrow must move the active cell to the next cell that
// way, or leave it where it cannot move (at the grid's edge), and the next value typed replaces the text of
// the cell it is typed into, as in any spreadsheet: at the edge the cell just typed (a value run onto the
// one the arrow ended fails the run). False when the entry ends (a box, the grid gone, a cell that takes no
// typed value).
bool Monkey::EntryTyping(Entry& e, const ActionEnd& interrupted, Qt::Key endKey)
{
    grid::SpreadGrid* const grid = e.grid;
    const auto [row, col] = ShownActive(grid);
    const Entry::Arrowed after = std::exchange(e.arrowed, {});
    const QString value = row >= 1 ? EntryValue(grid, col, row) : QString();
    if (value.isEmpty()) {
        Log(QStringLiteral("the active cell [%1,%2] takes no typed value: the entry ends").arg(row).arg(col));
        return false;
    }
    const QMap<QPair<long, long>, QString> before = CellTexts(grid);
    const QString held = before.value({row, col});
    entry_ = {e.grid, false, QString(), {}};
    const QString what = e.page + ", " + e.gridName + ", " + CellName(grid, row, col) + ", the cell shown active: '" +
                         value + "' typed" + (e.keys.isEmpty() ? QString() : " after " + e.keys) + ": ";
    const auto failed = [&](const QString& how) {
        entry_ = {};
        ++e.checked;
        EntryCheckFailed("a value typed into a grid does not stand in its cell: " + what + how);
        return false;
    };
    Type(e.root, value);
    if (!e.grid) {
        entry_ = {};
        return false;
    }
    // The typing as the page first heard of it: when it told something (a box), the cells as they
    // showed then; else as they show now that the value is typed.
    const bool boxed = entry_.boxed;
    if (interrupted() && !boxed) {
        Log("the typing was cut short by a window that is no box of the page: the entry ends");
        entry_ = {};
        return false;
    }
    const QMap<QPair<long, long>, QString> typed = boxed ? entry_.atBox : CellTexts(grid);
    const QString shown = typed.value({row, col});
    const bool part = boxed && !shown.isEmpty() && value.startsWith(shown);
    if (!ShowsTyped(shown, value) && !part && !(boxed && shown == held)) {
        if (RunOnto(shown, held, value))
            return failed("the value is run onto the one the cell held: it shows '" + shown + "' (it held '" + held + "')" +
                          (boxed ? ", as the page told '" + Shorten(entry_.box, 80) + "'" : QString()));
        // (the typing went to another cell: the cells it changed)
        QStringList elsewhere;
        for (auto it = typed.begin(); it != typed.end(); ++it)
            if (it.key() != qMakePair(row, col) && it.value() != before.value(it.key()))
                elsewhere << CellName(grid, it.key().first, it.key().second) + " shows '" + it.value() + "' (it held '" +
                                 before.value(it.key()) + "')";
        if (shown == held && !elsewhere.isEmpty())
            return failed("it went to another cell: the cell shown active still shows '" + shown + "', and " +
                          elsewhere.mid(0, 3).join(QStringLiteral("; ")));
        return failed("the cell shows '" + shown + "' (it held '" + held + "')" +
                      (boxed ? ", as the page told '" + Shorten(entry_.box, 80) + "'" : ", and the page told nothing"));
    }
    // (the value after an arrow that ended the one before counts for that one's column and edge)
    if (after.key != Qt::Key_unknown)
        coverage_.ArrowEntered(e.gridName, after.col, after.edge, after.lines);
    if (interrupted()) {
        // The box ended the typing: the cell shows the value or its beginning, or the one it held (given
        // back).
        const QString now = grid->GetText(col, row);
        if (!ShowsTyped(now, value) && now != held && !(!now.isEmpty() && value.startsWith(now)))
            return failed("cut short as the page told '" + Shorten(entry_.box, 80) + "', the cell shows '" + now +
                          "' (it held '" + held + "'): neither the value, its beginning nor the one it held");
        ++typingsChecked_;
        ++typingsBoxed_;
        ++e.checked;
        entry_ = {};
        return false;
    }
    // The typing ends by Return, by Tab (the next cell, or the next control of the page) or by an arrow (Right
    // most, as along a row of values).
    Qt::Key end = endKey;
    if (end == Qt::Key_unknown) {
        static const Qt::Key arrows[] = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left,
                                         Qt::Key_Left,  Qt::Key_Left,  Qt::Key_Down,  Qt::Key_Down,  Qt::Key_Up};
        const int how = Pick(100);
        end = how < 45 ? Qt::Key_Return : how < 60 ? Qt::Key_Tab : arrows[Pick(std::size(arrows))];
    }
    // (where the arrow takes the active cell, as the grid shows its cells now)
    const QModelIndex from = grid->currentIndex();
    const QModelIndex target = IsArrow(end) ? ArrowTarget(grid, from, end) : QModelIndex();
    const bool atEdge = target.isValid() && target == from;
    const QPair<long, long> expected =
        target.isValid() ? qMakePair(grid->LogicalRow(target.row()), grid->LogicalCol(target.column())) : qMakePair(0L, 0L);
    const long lines = IsArrow(end) ? LinesShown(grid, end) : 0;
    Log("key " + KeyName(end) + (atEdge ? " (" + EdgeName(end) + ")" : QString()));
    Key(e.root, end);
    if (!e.grid) {
        entry_ = {};
        return false;
    }
    const QString now = grid->GetText(col, row);
    if (entry_.boxed ? !ShowsTyped(now, value) && now != held : !ShowsTyped(now, value))
        return failed("ended by " + KeyName(end) + ", the cell shows '" + now + "' (it held '" + held + "')" +
                      (entry_.boxed ? ", as the page told '" + Shorten(entry_.box, 80) + "': neither the value nor the one it held"
                                    : ", and the page told nothing"));
    ++typingsChecked_;
    if (entry_.boxed)
        ++typingsBoxed_;
    ++e.checked;
    const bool boxedAtEnd = entry_.boxed;
    entry_ = {};
    e.keys = "'" + value + "' " + KeyName(end) + (atEdge ? " " + EdgeName(end).section(' ', 1) : QString());
    if (interrupted() || !e.grid)
        return false;
    Settle();
    if (interrupted() || !e.grid)
        return false;
    if (IsArrow(end) && !boxedAtEnd && target.isValid()) {
        // The arrow ended the typing and moved the active cell, or left it at the edge; the next value follows.
        const QPair<long, long> to = ShownActive(grid);
        if (to != expected) {
            ++e.checked;
            EntryCheckFailed("an arrow that ends a typing does not move the active cell to the next cell: " + e.page + ", " +
                             e.gridName + ", " + CellName(grid, row, col) + ": '" + value + "' typed, then " + KeyName(end) +
                             (atEdge ? " (" + EdgeName(end) + ", where the active cell stays)" : QString()) +
                             ": the grid shows " +
                             (to.first > 0 ? CellName(grid, to.first, to.second) : QStringLiteral("no cell")) +
                             (to.first > 0 && !RowHoldsInput(grid, to.first) ? QStringLiteral(" (a row that holds no input)")
                                                                              : QString()) +
                             " active, not " + CellName(grid, expected.first, expected.second) +
                             (QApplication::focusWidget() && QApplication::focusWidget()->inherits("QLineEdit") &&
                                      grid->isAncestorOf(QApplication::focusWidget())
                                  ? ", and the keys go to a cell editor that shows '" +
                                        static_cast<QLineEdit*>(QApplication::focusWidget())->text() + "'"
                                  : QString()));
            return false;
        }
        e.arrowed = {end, col, atEdge ? EdgeName(end) : QString(), lines};
    }
    return true;
}

// A key that moves the active cell, with nothing typed: it changes no list value of the grid and not the
// cell it leaves. False when the entry ends (a box, the grid gone, the keys gone from the grid).
bool Monkey::EntryMove(Entry& e, Qt::Key key, const ActionEnd& interrupted)
{
    grid::SpreadGrid* const grid = e.grid;
    if (!KeysIn(grid)) {
        Log("the keys go to no cell of " + Describe(grid) + " any more: the entry ends");
        return false;
    }
    const QPair<long, long> from = ShownActive(grid);
    const QMap<QPair<long, long>, QString> before = CellTexts(grid);
    Log("key " + KeyName(key));
    Key(e.root, key);
    if (e.grid && !interrupted())
        Settle();
    if (!e.grid)
        return false;
    const QString keys = e.keys;
    e.keys += (e.keys.isEmpty() ? QString() : QStringLiteral(" ")) + KeyName(key);
    if (interrupted()) {
        // (the page told something: what its cells show then is its answer)
        Log("a box came with the key: the entry ends");
        return false;
    }
    const QMap<QPair<long, long>, QString> after = CellTexts(e.grid);
    for (auto it = after.begin(); it != after.end(); ++it) {
        const QPair<long, long> cell = it.key();
        if (it.value() == before.value(cell))
            continue;
        const bool list = IsListCell(e.grid, cell.second, cell.first);
        if (!list && cell != from)
            continue;
        ++e.checked;
        EntryCheckFailed((list ? QStringLiteral("a list value is changed by a key that moves the active cell: ")
                               : QStringLiteral("a value is changed by a key that moves the active cell: ")) +
                         e.page + ", " + e.gridName + ", " + CellName(e.grid, cell.first, cell.second) +
                         (cell == from ? QStringLiteral(", the cell shown active before the key") : QString()) + ": " +
                         KeyName(key) + (keys.isEmpty() ? QString() : " after " + keys) + " changed it from '" +
                         before.value(cell) + "' to '" + it.value() + "', nothing typed");
        return false;
    }
    ++movesChecked_;
    ++e.checked;
    return true;
}

// The active cell is a list cell: half the time a click on it opens its list box first (as a click on
// the active list cell does), then Up or Down, once or twice. Each key moves the active cell and changes
// no list value: a list changes its value only by a choice the user makes.
bool Monkey::EntryListKeys(Entry& e, const ActionEnd& interrupted)
{
    const QModelIndex current = e.grid->currentIndex();
    if (!e.grid->EditMode() && InView(e.grid, current) && Chance(50)) {
        Log("click the active list cell (" + QString::number(current.row()) + "," + QString::number(current.column()) +
            ") of " + Describe(e.grid) + ": its list box opens");
        Click(e.grid->viewport(), e.grid->visualRect(current).center());
        if (!e.grid || interrupted())
            return false;
        Settle();
        e.keys += (e.keys.isEmpty() ? QString() : QStringLiteral(" ")) + "a click on the list cell";
    }
    if (!e.routes.contains(QLatin1String(kEntryListKeys)))
        e.routes << kEntryListKeys;
    for (int n = 1 + Pick(2); n > 0; --n)
        if (!EntryMove(e, Chance(50) ? Qt::Key_Up : Qt::Key_Down, interrupted))
            return false;
    return true;
}

// The routes an entry took are counted; the entry counts for its grid once it checked a step (passed or
// not).
void Monkey::EntryDone(const Entry& e) { coverage_.Entered(e.gridName, e.routes, e.checked > 0); }

}  // namespace monkey
