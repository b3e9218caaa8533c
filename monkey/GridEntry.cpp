// A user who enters values into a grid as into any spreadsheet: a click on a cell, then a value, Return
// and an arrow (or Tab), the next value, and so on. After every typing the cell shown active must show
// what was typed, or the page must have told why not (a box) and given the cell its value back: a value
// run onto the one before it, or typed into another cell than the one shown active, fails the run.
#include "monkey/ActionLog.h"
#include "monkey/Monkey.h"
#include "monkey/UserReach.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QKeySequence>

namespace monkey {
namespace {

// The grid's data cells and what each shows, by (row, column).
QMap<QPair<long, long>, QString> CellTexts(const grid::SpreadGrid* g)
{
    QMap<QPair<long, long>, QString> texts;
    for (long r = 1; r <= g->MaxRows(); ++r)
        for (long c = 1; c <= g->MaxCols(); ++c)
            texts[{r, c}] = g->GetText(c, r);
    return texts;
}

// True when the cell shows the value typed: the same text, blanks aside, or the same number ("17.50" for
// "17.5", as a page writes a number back in its format).
bool ShowsTyped(const QString& shown, const QString& typed)
{
    if (shown.trimmed() == typed.trimmed())
        return true;
    bool a = false, b = false;
    const double x = shown.trimmed().toDouble(&a), y = typed.trimmed().toDouble(&b);
    return a && b && x == y;
}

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
    return QStringLiteral("values entered into grids as into a spreadsheet: %1 entries, %2 typings checked as they "
                          "ended (%3 of them with a box of the page)")
        .arg(entries_)
        .arg(typingsChecked_)
        .arg(typingsBoxed_);
}

void Monkey::BoxShown(const QString& prompt)
{
    if (!entry_.grid || entry_.boxed)
        return;
    entry_.boxed = true;
    entry_.box = prompt;
    entry_.atBox = CellTexts(entry_.grid);
}

void Monkey::EnterValues(QWidget* root, grid::SpreadGrid* gridShown, QPoint at, const QString& where)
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
    const QString page = Coverage::WindowName(root) + " (" + root->windowTitle() + ")";
    const QString gridName = Coverage::GridKey(Coverage::WindowName(root), grid);
    const int values = 2 + Pick(4);
    QString keys;   // the keys since the value before ("'12' Return Right")
    for (int i = 0; i < values && !interrupted(); ++i) {
        // The cell shown active takes the value, when the keys go to the grid and the cell takes typing.
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (focus != grid && !grid->isAncestorOf(focus))) {
            Log("the keys go to no cell of " + Describe(grid) + " any more: the entry ends");
            return;
        }
        const long col = grid->ActiveCol(), row = grid->ActiveRow();
        const QString value = EntryValue(grid, col, row);
        if (value.isEmpty()) {
            Log(QStringLiteral("the active cell [%1,%2] takes no typed value: the entry ends").arg(row).arg(col));
            return;
        }
        const QMap<QPair<long, long>, QString> before = CellTexts(grid);
        const QString held = before.value({row, col});
        const QPointer<grid::SpreadGrid> gridGuard = grid;
        entry_ = {gridGuard, false, QString(), {}};
        // The cell as the check names it, with the column's header.
        const auto cellName = [&](long r, long c) {
            const QString header = ColumnHeader(grid, grid->PhysicalCol(c)).simplified();
            return QStringLiteral("row %1, column %2%3").arg(r).arg(c).arg(header.isEmpty() ? QString() : " (" + header + ")");
        };
        const auto fail = [&](const QString& what) {
            entry_ = {};
            Fail(("a value typed into a grid does not stand in its cell: " + page + ", " + gridName + ", " +
                  cellName(row, col) + ", the cell shown active: '" + value + "' typed" +
                  (keys.isEmpty() ? QString() : " after " + keys) + ": " + what)
                     .toStdString());
        };
        Type(root, value);
        if (!grid) {
            entry_ = {};
            return;
        }
        // The typing as the page first heard of it: when it told something (a box), the cells as they
        // showed then; else as they show now that the value is typed.
        const bool boxed = entry_.boxed;
        if (interrupted() && !boxed) {
            Log("the typing was cut short by a window that is no box of the page: the entry ends");
            entry_ = {};
            return;
        }
        const QMap<QPair<long, long>, QString> typed = boxed ? entry_.atBox : CellTexts(grid);
        const QString shown = typed.value({row, col});
        const bool part = boxed && !shown.isEmpty() && value.startsWith(shown);
        if (!ShowsTyped(shown, value) && !part && !(boxed && shown == held)) {
            if (RunOnto(shown, held, value))
                fail("the value is run onto the one the cell held: it shows '" + shown + "' (it held '" + held + "')" +
                     (boxed ? ", as the page told '" + Shorten(entry_.box, 80) + "'" : QString()));
            // (the typing went to another cell: the cells it changed)
            QStringList elsewhere;
            for (auto it = typed.begin(); it != typed.end(); ++it)
                if (it.key() != qMakePair(row, col) && it.value() != before.value(it.key()))
                    elsewhere << cellName(it.key().first, it.key().second) + " shows '" + it.value() + "' (it held '" +
                                     before.value(it.key()) + "')";
            if (shown == held && !elsewhere.isEmpty())
                fail("it went to another cell: the cell shown active still shows '" + shown + "', and " +
                     elsewhere.mid(0, 3).join(QStringLiteral("; ")));
            fail("the cell shows '" + shown + "' (it held '" + held + "')" +
                 (boxed ? ", as the page told '" + Shorten(entry_.box, 80) + "'" : ", and the page told nothing"));
        }
        if (interrupted()) {
            // The box ended the typing: the cell shows the value or its beginning, or the one it held (given
            // back).
            const QString now = grid->GetText(col, row);
            if (!ShowsTyped(now, value) && now != held && !(!now.isEmpty() && value.startsWith(now)))
                fail("cut short as the page told '" + Shorten(entry_.box, 80) + "', the cell shows '" + now +
                     "' (it held '" + held + "'): neither the value, its beginning nor the one it held");
            ++typingsChecked_;
            ++typingsBoxed_;
            entry_ = {};
            return;
        }
        // The typing ends by Return, or by Tab (the next cell, or the next control of the page).
        const Qt::Key end = Chance(75) ? Qt::Key_Return : Qt::Key_Tab;
        Log("key " + KeyName(end));
        Key(root, end);
        if (!grid) {
            entry_ = {};
            return;
        }
        const QString now = grid->GetText(col, row);
        if (entry_.boxed ? !ShowsTyped(now, value) && now != held : !ShowsTyped(now, value))
            fail("ended by " + KeyName(end) + ", the cell shows '" + now + "' (it held '" + held + "')" +
                 (entry_.boxed ? ", as the page told '" + Shorten(entry_.box, 80) + "': neither the value nor the one it held"
                               : ", and the page told nothing"));
        ++typingsChecked_;
        if (entry_.boxed)
            ++typingsBoxed_;
        entry_ = {};
        if (interrupted() || i + 1 == values)
            return;
        keys = "'" + value + "' " + KeyName(end);
        // After Return a user goes to the next cell by an arrow, or Tab.
        if (end == Qt::Key_Return) {
            static const Qt::Key moves[] = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down,
                                            Qt::Key_Left,  Qt::Key_Up,    Qt::Key_Tab};
            const Qt::Key move = moves[Pick(std::size(moves))];
            Log("key " + KeyName(move));
            Key(root, move);
            keys += " " + KeyName(move);
        }
    }
}

}  // namespace monkey
