// The routes of the spreadsheet entries that begin without a click on a cell, and the ways to a grid's
// first entry:
// - a value right after a page's message: a click on a page's save button that the page answers with a
//   message about a cell (it makes the cell active, then tells why it refuses: "숫자를 입력하세요"). The
//   monkey keeps the current cell of every grid of the page as the click came; a grid whose current cell
//   the page moved before its box names the cell. Once the box is closed, the next action types a value,
//   keys only: the grid must hold the keyboard at that cell, and the value stand in it;
// - a page just shown (opened from the main window's tree, or by a page's 다음, 이전, 저장 or 마침): the
//   next action, keys only, must find the keyboard in a grid of the page, at the cell its load made
//   active, and the keys then go on as an entry's;
// - a refusal provoked: a word typed into a number cell, another cell clicked, then the page's save;
// - a round's entry on the field test page's test list (PlannedRoutes.cpp): a value, Return, an arrow onto
//   the next test, whose cell the page opens, a key that moves the active cell, a value;
// - the grid the steering makes for (no entry yet): an entry from a cell that takes a value;
// - the grid the steering makes for (an edge without a value ended by the arrow out of it): an entry from a
//   cell on that edge, a value, that arrow, the next value.
// The checks are those of GridEntry.cpp, and "a key is lost after a message" and "a page shown holds no
// keyboard" of their own.
#include "app/foundation/DataPages.h"
#include "monkey/ActionLog.h"
#include "monkey/EntryCells.h"
#include "monkey/Monkey.h"
#include "monkey/UnsavedInput.h"
#include "monkey/UserReach.h"
#include "monkey/WriteHooks.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

namespace monkey {
namespace {

bool IsPageButtonText(QString text)
{
    text.remove('&');
    for (const char* save : {"다음", "이전", "저장", "마침"})
        if (text == QString::fromUtf8(save))
            return true;
    return false;
}

// Where the keys go: the control with the focus, and its window.
QString FocusName(const QWidget* focus)
{
    if (!focus)
        return QStringLiteral("no control");
    return Describe(focus) + (focus->window() == focus ? QString() : " of " + Describe(focus->window()));
}

}  // namespace

// A click on a page's 다음, 이전, 저장 or 마침: the current cell of each of the page's grids as it comes, and
// the pages on show before it (the page order may show another).
void Monkey::NoteSaveClick(QWidget* w)
{
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button || !IsPageButtonText(button->text()) || !DataPageNames().contains(Coverage::WindowName(button->window())))
        return;
    saveClick_ = {count_, QString::fromStdString(LastAction()), {}};
    for (grid::SpreadGrid* g : button->window()->findChildren<grid::SpreadGrid*>()) {
        const QModelIndex current = g->currentIndex();
        saveClick_.grids.emplace_back(g, qMakePair(current.row(), current.column()));
    }
    NotePagesBefore("by the page order (" + button->text() + " of " + Coverage::WindowName(button->window()) + ")");
}

void Monkey::NotePagesBefore(const QString& how, const QString& page)
{
    if (depth_ != 1)
        return;
    pagesBefore_ = {true, how + " [" + QString::fromStdString(LastAction()) + "]", page, {}};
    for (QWidget* w : VisibleWindows())
        if (DataPageNames().contains(Coverage::WindowName(w)))
            pagesBefore_.shown.insert(Coverage::WindowName(w));
}

void Monkey::UnsavedQuestionAnswered(int answer)
{
    // 취소 leaves every page as it was: the page the command was to show was not shown by it, and the keys
    // stay where the user's command left them
    if (answer == forms::vbCancel)
        pagesBefore_ = {};
}

void Monkey::BoxShown(const QString& prompt)
{
    ++boxesShown_;
    // A box other than the question about typed input while a page is being shown: a save refused at that
    // question stops the showing, and the keys then belong to the field the refusal names (the check of
    // a message that names a cell judges that), not to the page the command was to show.
    if (pagesBefore_.set && !IsUnsavedInputQuestion(prompt))
        pagesBefore_ = {};
    // The first box of a click on a page's save button, the page's refusal (nothing written yet; a box
    // after a save is no answer about a cell): a grid whose current cell the page moved since the click
    // names the cell of its message.
    if (saveClick_.action != 0 && saveClick_.action == count_ && !ActionWrote()) {
        for (const auto& [g, was] : saveClick_.grids) {
            if (!g || !g->isVisible())
                continue;
            const QModelIndex now = g->currentIndex();
            if (!now.isValid() || g->IsHeaderCell(now.row(), now.column()) || qMakePair(now.row(), now.column()) == was)
                continue;
            afterMessage_ = {g, g->LogicalRow(now.row()), g->LogicalCol(now.column()), prompt, saveClick_.line, false};
            Log(QStringLiteral("check: the page's message '%1' names %2 of %3 (made active before the box)")
                    .arg(Shorten(prompt, 60), CellName(g, afterMessage_.row, afterMessage_.col),
                         Coverage::GridKey(Coverage::WindowName(g->window()), g)));
            break;
        }
        saveClick_.action = 0;
    }
    if (!entry_.grid || entry_.boxed)
        return;
    entry_.boxed = true;
    entry_.box = prompt;
    entry_.atBox = CellTexts(entry_.grid);
}

// The action after a page's message that named a cell, or after a page was shown: keys only, to the
// window the keyboard is in. Each is taken by the outermost action that comes next, or not at all.
bool Monkey::KeysOnly(const AfterMessage& message, const PagesBefore& before)
{
    if (message.grid)
        return ValueAfterMessage(message);
    if (before.set)
        return KeysInPageShown(before);
    return false;
}

bool Monkey::ValueAfterMessage(const AfterMessage& m)
{
    if (m.question || !m.grid || !m.grid->isVisible() || !Chance(75))
        return false;
    grid::SpreadGrid* const grid = m.grid;
    QWidget* const page = grid->window();
    QWidget* const keysTo = QApplication::activeWindow() ? QApplication::activeWindow() : page;
    const ActionEnd interrupted(m.grid, count_);
    coverage_.Acted(page, grid, true);
    const QString gridName = Coverage::GridKey(Coverage::WindowName(page), grid);
    QWidget* const focus = QApplication::focusWidget();
    const QString focusName = FocusName(focus);
    Log("route: a value right after the page's message '" + Shorten(m.prompt, 60) + "', which named " +
        CellName(grid, m.row, m.col) + " of " + gridName + ": keys only; the keyboard is at " + focusName);
    if (!grid->isEnabled()) {
        // The cell is in a grid the page disabled (the tab of a test the borehole has not selected): no key
        // can go there, and the keyboard is at a control of the page, never at none.
        if (!focus || focus->window() != page)
            EntryCheckFailed("a key is lost after a message: " + PageName(page) + ", " + gridName + ", " +
                             CellName(grid, m.row, m.col) + ", the cell the message '" + Shorten(m.prompt, 80) +
                             "' named in a disabled grid (the page's answer to [" + m.line + "]): the keys go to " +
                             focusName + ", not to a control of the page");
        return true;
    }
    Entry e{keysTo, m.grid, PageName(page), gridName, "the message '" + Shorten(m.prompt, 60) + "' closed", {kEntryAfterMessage}};
    const QPair<long, long> shown = ShownActive(grid);
    const bool keysInGrid = KeysIn(grid);
    if (keysInGrid && shown == qMakePair(m.row, m.col)) {
        EntrySteps(e, 1 + Pick(2), interrupted);
        EntryDone(e);
        return true;
    }
    // The keyboard is elsewhere: the value a user types there shows where it went.
    QString value = EntryValue(grid, m.col, m.row);
    if (value.isEmpty())
        value = QString::number(1 + Pick(40));
    const QMap<QPair<long, long>, QString> before = CellTexts(grid);
    auto* box = qobject_cast<QLineEdit*>(focus);
    const QString boxBefore = box ? box->text() : QString();
    const QPointer<QLineEdit> boxGuard(box);
    Type(keysTo, value);
    QStringList went;
    if (m.grid) {
        const QMap<QPair<long, long>, QString> after = CellTexts(m.grid);
        for (auto it = after.begin(); it != after.end(); ++it)
            if (it.value() != before.value(it.key()))
                went << CellName(m.grid, it.key().first, it.key().second) + " shows '" + it.value() + "' (it held '" +
                            before.value(it.key()) + "')";
    }
    if (boxGuard && boxGuard->text() != boxBefore)
        went << Describe(boxGuard) + " shows '" + Shorten(boxGuard->text(), 60) + "' (it held '" + Shorten(boxBefore, 60) + "')";
    if (!m.grid)
        return true;
    const QString where = keysInGrid ? QStringLiteral("the keys go to the grid at row %1, column %2, not to the cell the message named")
                                             .arg(shown.first)
                                             .arg(shown.second)
                                       : "the keys go to " + focusName + ", not to the grid";
    ++e.checked;
    EntryDone(e);
    EntryCheckFailed("a key is lost after a message: " + e.page + ", " + gridName + ", " + CellName(m.grid, m.row, m.col) +
                     ", the cell the message '" + Shorten(m.prompt, 80) + "' named (the page's answer to [" + m.line + "]): '" +
                     value + "' typed after the message closed: " + where + "; " +
                     (went.isEmpty() ? QStringLiteral("the value appears nowhere") : "it went elsewhere: " + went.mid(0, 3).join("; ")));
    return true;
}

bool Monkey::KeysInPageShown(const PagesBefore& before)
{
    // the page shown: the one the tree opened, or a data page on show now that was not before
    QWidget* page = nullptr;
    for (QWidget* w : VisibleWindows()) {
        const QString name = Coverage::WindowName(w);
        if (DataPageNames().contains(name) && (before.page.isEmpty() ? !before.shown.contains(name) : name == before.page))
            page = w;
    }
    if (!page)
        return false;
    // its grids with a cell that takes a value (a page without: no cell to hold the keyboard)
    QList<grid::SpreadGrid*> grids;
    for (grid::SpreadGrid* g : page->findChildren<grid::SpreadGrid*>())
        if (g->isVisible() && g->isEnabled() && g->MaxRows() > 0 && g->MaxCols() > 0 && Uncovered(page, g) &&
            TakesAnEntry(g))
            grids << g;
    if (grids.isEmpty() || !Chance(45))
        return false;
    QWidget* const focus = QApplication::focusWidget();
    grid::SpreadGrid* holding = nullptr;
    for (grid::SpreadGrid* g : grids)
        if (!holding && KeysIn(g))
            holding = g;
    const QString name = Coverage::WindowName(page);
    // (a page shown again gives the keyboard back to the box of its own that had it, its text selected:
    // the keys go where the user left them, and the box shows them)
    if (!holding && focus && page->isAncestorOf(focus) && focus->isVisible() && focus->isEnabled() &&
        !qobject_cast<grid::SpreadGrid*>(focus->parentWidget() ? focus->parentWidget()->parentWidget() : nullptr)) {
        if (auto* box = qobject_cast<QLineEdit*>(focus); box && !box->isReadOnly()) {
            Log("route: " + name + " shown " + before.how + ": the keyboard is back in its box " + Describe(box));
            return false;
        }
    }
    Log("route: " + name + " shown " + before.how + ", then keys only; the keyboard is at " + FocusName(focus));
    coverage_.Acted(page, holding ? holding : grids.front(), true);
    if (!holding) {
        coverage_.Entered(QString(), {kEntryKeysOnly}, false);
        QStringList shown;
        for (grid::SpreadGrid* g : grids) {
            const QPair<long, long> active = ShownActive(g);
            shown << Coverage::GridKey(name, g) +
                         (active.first > 0 ? " (its active cell " + CellName(g, active.first, active.second) + ")" : QString());
        }
        EntryCheckFailed("a page shown holds no keyboard: " + PageName(page) + ", shown " + before.how + ", shows " +
                         shown.join(", ") + ", and the keys go to " + FocusName(focus));
        return true;
    }
    QWidget* const keysTo = QApplication::activeWindow() ? QApplication::activeWindow() : page;
    const ActionEnd interrupted(holding, count_);
    Entry e{keysTo, holding, PageName(page), Coverage::GridKey(name, holding), "the page shown, keys only", {kEntryKeysOnly}};
    // a key or two that move the active cell first, or none
    static const Qt::Key moves[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End};
    bool on = true;
    for (int n = Pick(3); n > 0 && on; --n)
        on = EntryMove(e, moves[Pick(std::size(moves))], interrupted);
    if (on)
        EntrySteps(e, 1 + Pick(3), interrupted);
    EntryDone(e);
    return true;
}

// A refusal of the page's save provoked: a word typed into a number cell in view, another cell that
// takes a value clicked (the cell the page will name is then not the active one), and the page's 저장 (its
// 다음 or 마침 where it has none).
bool Monkey::ProvokeRefusal(QWidget* root, grid::SpreadGrid* gridShown)
{
    QPointer<grid::SpreadGrid> grid(gridShown);
    QPointer<QAbstractButton> save;
    for (auto* b : root->findChildren<QAbstractButton*>())
        if (SavesPage(b) && b->isVisible() && b->isEnabled() && Uncovered(root, b) &&
            (!save || b->text() == QStringLiteral("저장")))
            save = b;
    if (!save)
        return false;
    QList<QPersistentModelIndex> numbers, others;
    QAbstractItemModel* model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            if (!TakesEntry(grid, index) || IsListCell(grid, grid->LogicalCol(c), grid->LogicalRow(r)) || !InView(grid, index))
                continue;
            others << index;
            const QString header = ColumnHeader(grid, c);
            if (NamesDepth(header) || !NamesText(header))
                numbers << index;
        }
    if (numbers.isEmpty() || others.size() < 2)
        return false;
    const QPersistentModelIndex bad = numbers[Pick(static_cast<int>(numbers.size()))];
    others.removeAll(bad);
    const QPersistentModelIndex other = others[Pick(static_cast<int>(others.size()))];
    const QString word = QStringList{QStringLiteral("가"), QStringLiteral("x"), QStringLiteral("--"), QStringLiteral("1..2")}[Pick(4)];
    const ActionEnd interrupted(grid, count_);
    coverage_.Acted(root, grid, true);
    Log(QStringLiteral("route: a refusal of the page's save provoked: '%1' into %2 of %3, a click on %4, then %5")
            .arg(word, CellName(grid, grid->LogicalRow(bad.row()), grid->LogicalCol(bad.column())), Describe(grid),
                 CellName(grid, grid->LogicalRow(other.row()), grid->LogicalCol(other.column())), Describe(save)));
    Click(grid->viewport(), grid->visualRect(bad).center());
    if (interrupted() || !grid)
        return true;
    Type(root, word);
    if (interrupted() || !grid)
        return true;
    Key(root, Qt::Key_Return);
    if (interrupted() || !grid || !other.isValid() || !InView(grid, other))
        return true;
    Click(grid->viewport(), grid->visualRect(other).center());
    if (interrupted() || !save || !save->isVisible() || !Uncovered(root, save))
        return true;
    coverage_.Acted(root, save, false);
    Log("click " + Describe(save));
    Click(save, save->rect().center());
    return true;
}

// A round's entry on the field test page's list of water pressure or permeability tests: a cell of the
// test's row that takes a value clicked, a value, Return, Down (Up from the last row) onto the next test,
// whose cell the page opens, Home, End, Left or Right, and a value. False when no cell of the row takes one.
bool Monkey::EnterOnTestList(QWidget* root, grid::SpreadGrid* listShown, long row)
{
    QPointer<grid::SpreadGrid> list(listShown);
    QList<QModelIndex> cells;
    const int pr = list->PhysicalRow(row);
    for (long c = 1; c <= list->MaxCols() && pr >= 0; ++c)
        if (const QModelIndex index = list->model()->index(pr, list->PhysicalCol(c));
            TakesEntry(list, index) && !IsListCell(list, c, row))
            cells << index;
    if (cells.isEmpty())
        return false;
    const QModelIndex index = cells[Pick(static_cast<int>(cells.size()))];
    static_cast<QAbstractItemView*>(list.data())->scrollTo(index);
    if (!InView(list, index))
        return false;
    const ActionEnd interrupted(list, count_);
    coverage_.Acted(root, list, true);
    Log(QStringLiteral("route: an entry on the test list: click (%1,%2) of %3, a value, Return, an arrow onto the next test, a "
                       "moving key, a value")
            .arg(index.row())
            .arg(index.column())
            .arg(Describe(list)));
    Click(list->viewport(), list->visualRect(index).center());
    if (!list || interrupted())
        return true;
    Settle();
    Entry e{root, list, PageName(root), Coverage::GridKey(Coverage::WindowName(root), list), {}, {kEntryByClick}};
    static const Qt::Key moves[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right};
    if (EntryTyping(e, interrupted, Qt::Key_Return) && EntryMove(e, row < list->MaxRows() ? Qt::Key_Down : Qt::Key_Up, interrupted)) {
        if (e.grid->EditMode() && KeysIn(e.grid) && QApplication::focusWidget() != e.grid)
            e.routes << kEntryArrowOntoEditor;
        const Qt::Key move = moves[Pick(std::size(moves))];
        if (move == Qt::Key_Home || move == Qt::Key_End)
            e.routes << kEntryHomeEnd;
        // (the value, and the next one where an arrow ends it)
        if (EntryMove(e, move, interrupted) && KeysIn(e.grid))
            EntrySteps(e, 1, interrupted);
    }
    EntryDone(e);
    return true;
}

// The grid the steering makes for has no entry yet: an entry from a cell in view that takes one (the grid
// scrolled to one first where none is in view).
void Monkey::EnterSteered(QWidget* root, grid::SpreadGrid* grid)
{
    const QModelIndex index =
        SteerableCell(grid, [grid](const QModelIndex& i) { return TakesEntry(grid, i); }, QStringLiteral("takes a value"));
    if (!index.isValid()) {
        coverage_.Acted(root, grid, false);
        Log("no cell of " + Describe(grid) + " takes a value");
        return;
    }
    EnterValues(root, grid, grid->visualRect(index).center(),
                QStringLiteral("(%1,%2) '%3' of ").arg(index.row()).arg(index.column()).arg(Shorten(index.data().toString(), 20)) +
                    Describe(grid));
}

// The grid the steering makes for has an edge without a value ended by the arrow out of it (where the active
// cell cannot move): a cell on such an edge that takes a typed value clicked (one in view, else the grid
// scrolled to one), a value, that arrow, the next value, and the entry goes on as any.
void Monkey::EnterAtEdge(QWidget* root, grid::SpreadGrid* grid)
{
    const QStringList missing = coverage_.EdgesMissing(Coverage::GridKey(Coverage::WindowName(root), grid));
    QList<Qt::Key> arrows;
    for (const Qt::Key arrow : kEdgeArrows)
        if (missing.contains(EdgeName(arrow)) && !EdgeCells(grid, arrow).isEmpty())
            arrows << arrow;
    if (arrows.isEmpty()) {
        // (the grid shows no cell there now: a count took its columns, say) an entry anywhere
        EnterSteered(root, grid);
        return;
    }
    const Qt::Key arrow = arrows[Pick(static_cast<int>(arrows.size()))];
    const QList<QModelIndex> cells = EdgeCells(grid, arrow);
    QList<QModelIndex> inView;
    for (const QModelIndex& index : cells)
        if (InView(grid, index))
            inView << index;
    QModelIndex index = inView.isEmpty() ? cells[Pick(static_cast<int>(cells.size()))] : inView[Pick(static_cast<int>(inView.size()))];
    if (inView.isEmpty()) {
        Log(QStringLiteral("steer: scroll %1 to the cell (%2,%3) at its edge (%4)")
                .arg(Describe(grid))
                .arg(index.row())
                .arg(index.column())
                .arg(EdgeName(arrow)));
        static_cast<QAbstractItemView*>(grid)->scrollTo(index);
    }
    if (!InView(grid, index)) {
        coverage_.Acted(root, grid, false);
        Log("no cell at the edge (" + EdgeName(arrow) + ") of " + Describe(grid) + " comes into view");
        return;
    }
    Log("steer: an entry at the edge of " + Describe(grid) + ": " + EdgeName(arrow));
    EnterValues(root, grid, grid->visualRect(index).center(),
                QStringLiteral("(%1,%2) '%3' of ").arg(index.row()).arg(index.column()).arg(Shorten(index.data().toString(), 20)) +
                    Describe(grid),
                arrow);
}

}  // namespace monkey
