/*
 * Counts what the actions on the program's windows reach and lists what is still left out. Acted
 * turns an action's target into keys for its window, grids, tabs and the map, keeps them in
 * current_, and on a data page first registers what the page shows. HandlerRan credits handlers to
 * current_, so it belongs after the Acted of the same action. Entries, pastes and arrow moves come
 * in through separate calls under grid keys. The tables print these counters, and the lists of
 * missing things set what was shown against what was done.
 */
#include "monkey/Coverage.h"

#include "app/foundation/DataPages.h"
#include "monkey/ColumnChecks.h"
#include "monkey/ControlNames.h"
#include "monkey/UserReach.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QCollator>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTabWidget>
#include <algorithm>

namespace monkey {
namespace {

// Actions from this time on count for the pages' late shares.
constexpr qint64 kLateMs = 10 * 60 * 1000;

// The map control: the program's drawn widget of the map library.
bool IsMap(const QWidget* w)
{
    // Looks through the base classes too and matches part of the name, so a subclass or a class
    // inside a namespace still counts as the map.
    for (const QMetaObject* m = w->metaObject(); m; m = m->superClass())
        if (QByteArray(m->className()).contains("Vantor") || QByteArray(m->className()).contains("SurfaceHost"))
            return true;
    return false;
}

// The laboratory pages: the soil tests' and the rock tests', whose records are columns (a sample, a test or
// a step a column).
bool IsLaboratoryPage(const QString& page)
{
    static const QStringList pages{"frmClassification", "frmCBR",          "frmConsolidation", "frmUnConfinedComp",
                                   "frmTriaxialSand",   "frmRockUniaxial", "frmRockTriaxial",  "frmLoadPoint",
                                   "frmJointShear"};
    return pages.contains(page);
}

// Falls back to the class name, so a widget without an object name still gets a usable part in its
// key.
QString Named(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

}  // namespace

// Stricter than TakesEntry: a cell passes only if its type is edit. A cell whose format sets no
// type counts as edit, so an unformatted cell passes as well.
bool TakesTypedValue(const grid::SpreadGrid* g, const QModelIndex& index)
{
    return TakesEntry(g, index) &&
           g->EffectiveFormat(index.row(), index.column()).type.value_or(grid::CellTypeEdit) == grid::CellTypeEdit;
}

QList<QModelIndex> EdgeCells(const grid::SpreadGrid* g, Qt::Key arrow)
{
    // EdgeIndexes gives the candidates, and the ones that take no typed value are dropped. An
    // empty result means the edge cannot be asked for, which is how RegisterEdges reads it.
    QList<QModelIndex> cells = EdgeIndexes(g, arrow);
    cells.removeIf([g](const QModelIndex& index) { return !TakesTypedValue(g, index); });
    return cells;
}

bool TakesAnEntry(const grid::SpreadGrid* g)
{
    // Looks at 2000 cells at most, row by row from the first cell past the headers, because a
    // large grid would slow down each action. With 100 data columns that covers the first 20 rows.
    // Register asks again on later actions as long as the answer is false.
    int looked = 0;
    for (int pr = static_cast<int>(g->ColHeaderRows()); pr < g->rowCount() && looked < 2000; ++pr)
        for (int pc = static_cast<int>(g->RowHeaderCols()); pc < g->columnCount() && looked < 2000; ++pc, ++looked)
            if (TakesEntry(g, g->model()->index(pr, pc)))
                return true;
    return false;
}

// File dialogs and message boxes share one fixed name each, whatever their object name. Missing
// relies on this when it asks for the key "window file dialog".
QString Coverage::WindowName(const QWidget* root)
{
    if (qobject_cast<const QFileDialog*>(root))
        return QStringLiteral("file dialog");
    if (qobject_cast<const QMessageBox*>(root))
        return QStringLiteral("message box");
    return Named(root);
}

QString Coverage::GridKey(const QString& window, const grid::SpreadGrid* g)
{
    // the window's grids of the same name, told apart by their tab and place
    const QWidget* top = g;
    // Climbs to the widget called `window`, or else to the child or top-level window, so that tabs
    // and positions are taken from the same root for each grid of the window.
    while (top->parentWidget() && !top->isWindow() && !qobject_cast<QMdiSubWindow*>(top->parentWidget()) &&
           Named(top) != window)
        top = top->parentWidget();
    QList<const QWidget*> grids;
    for (const grid::SpreadGrid* other : top->findChildren<grid::SpreadGrid*>())
        grids << other;
    // Only grids are handed to NamesApart, so another kind of control with the same name does not
    // change a grid's key. The fallback serves a grid that is itself `top`, because findChildren
    // leaves out the widget it is called on.
    return "grid " + window + "." + NamesApart(top, grids, Named).value(g, Named(g));
}

// The index is followed by a space, which lets Missing search for "tab Mainmeta.SSTab1 1 " without
// also finding tab 10. The caption is part of the key, so a tab whose caption changes counts as a
// new area.
QString Coverage::TabKey(const QString& window, const QTabWidget* tabs, int i)
{
    return QStringLiteral("tab %1.%2 %3 '%4'").arg(window, Named(tabs)).arg(i).arg(tabs->tabText(i));
}

namespace {

// True when the widget shows inside `top` but for the tab it lies on being another than the current one.
bool ShownWithItsTab(const QWidget* w, const QWidget* top)
{
    // The tab control hides its pages that are not current, so a hidden page is let through here
    // while a hidden widget at any other level ends the search. `top` itself is not looked at.
    for (; w && w != top; w = w->parentWidget()) {
        const bool tabPage = w->parentWidget() && qobject_cast<const QTabWidget*>(w->parentWidget()->parentWidget());
        if (w->isHidden() && !tabPage)
            return false;
    }
    return true;
}

}  // namespace

QList<std::pair<QTabWidget*, int>> Coverage::TabsHolding(QWidget* w, const QWidget* top)
{
    // The pairs run from the outermost tab control to the innermost, the order in which the tabs
    // have to be turned to bring the widget into view. The list is empty for a widget outside
    // every tab control.
    QList<std::pair<QTabWidget*, int>> path;
    for (; w && w != top; w = w->parentWidget())
        if (auto* tabs = w->parentWidget() ? qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()) : nullptr)
            path.prepend(std::pair(tabs, tabs->indexOf(w)));
    return path;
}

QStringList Coverage::TabKeys(const QString& window, const QWidget* top)
{
    QStringList keys;
    // findChildren goes down through all levels, so tab controls within tabs are included. Tabs
    // that are turned off or invisible are left out, since a user could not pick them and they
    // would stay unreached forever.
    for (const QTabWidget* tabs : top->findChildren<QTabWidget*>())
        if (ShownWithItsTab(tabs, top))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabEnabled(i) && tabs->isTabVisible(i))
                    keys << TabKey(window, tabs, i);
    return keys;
}

void Coverage::Register(const QString& window, const QWidget* top)
{
    // Runs on each action on a data page, and the set only grows: a tab or grid that showed once
    // stays wanted even if the page hides it later.
    QSet<QString>& seen = seen_[window];
    for (const QString& key : TabKeys(window, top))
        seen.insert(key);
    for (const grid::SpreadGrid* g : top->findChildren<grid::SpreadGrid*>())
        if (g->isEnabled() && ShownWithItsTab(g, top)) {
            // a grid on a tab that is turned off is not shown
            bool tabOn = true;
            // Checks each tab control around the grid, not just the nearest: one tab turned off at
            // any level leaves the grid out. A page that indexOf does not find counts as on.
            for (const QWidget* w = g; w && w != top && tabOn; w = w->parentWidget())
                if (auto* tabs = w->parentWidget() ? qobject_cast<const QTabWidget*>(w->parentWidget()->parentWidget())
                                                   : nullptr) {
                    const int i = tabs->indexOf(const_cast<QWidget*>(w));
                    tabOn = i < 0 || (tabs->isTabEnabled(i) && tabs->isTabVisible(i));
                }
            if (!tabOn)
                continue;
            const QString key = GridKey(window, g);
            seen.insert(key);
            // Once a grid has shown a cell that takes an entry it stays in enterable_ and is not
            // scanned again. A grid that had no such cell, for example one still without rows, is
            // scanned at the next action.
            if (!enterable_.contains(key) && TakesAnEntry(g))
                enterable_.insert(key);
            if (enterable_.contains(key))
                RegisterEdges(key, g);
        }
}

// (looked at again when the grid's size changed: a count gives a rock page more test columns)
void Coverage::RegisterEdges(const QString& key, const grid::SpreadGrid* g)
{
    const QPair<int, int> size(g->rowCount(), g->columnCount());
    // The default of -1 by -1 matches no real size, so the first look is always taken. After that,
    // an unchanged size returns at once and keeps the cell scans below from running on each
    // action. Edges and columns found at an earlier size stay noted.
    if (edgesLookedAt_.value(key, {-1, -1}) == size)
        return;
    edgesLookedAt_[key] = size;
    for (const Qt::Key arrow : kEdgeArrows)
        if (!EdgeCells(g, arrow).isEmpty())
            edgesShown_[key].insert(EdgeName(arrow));
    // (the columns a single value can be pasted into: a cell of them takes a typed value)
    int looked = 0;
    // Goes down one column at a time and leaves it at the first cell that takes a typed value. The
    // limit of 4000 is shared by all columns: with 1000 rows, four columns without such a cell use
    // it up. Columns are stored by their logical number, which PasteColumnsMissing compares with
    // the numbers given to Pasted.
    for (int pc = static_cast<int>(g->RowHeaderCols()); pc < g->columnCount(); ++pc)
        for (int pr = static_cast<int>(g->ColHeaderRows()); pr < g->rowCount() && looked < 4000; ++pr, ++looked)
            if (TakesTypedValue(g, g->model()->index(pr, pc))) {
                pasteShown_[key].insert(g->LogicalCol(pc));
                break;
            }
}

void Coverage::Pasted(const QString& gridKey, long col) { ++pasted_[gridKey][col]; }

QList<long> Coverage::PasteColumnsMissing(const QString& gridKey) const
{
    QList<long> missing;
    // Starts from the columns shown, so a paste into a column never noted there changes nothing.
    // With columns 1, 2 and 4 shown and only 2 pasted into, the result is 1 and 4. The set has no
    // order, hence the sort.
    for (const long col : pasteShown_.value(gridKey))
        if (!pasted_.value(gridKey).contains(col))
            missing << col;
    std::sort(missing.begin(), missing.end());
    return missing;
}

QStringList Coverage::UnpastedGrids() const
{
    // The stricter of the two paste lists: a grid stays here until each of its noted columns has
    // had a paste, while GridsWithoutPaste drops it after the first paste into any column.
    QStringList grids;
    for (auto it = pasteShown_.begin(); it != pasteShown_.end(); ++it)
        if (!PasteColumnsMissing(it.key()).isEmpty())
            grids << it.key();
    return grids;
}

QStringList Coverage::GridsWithoutPaste() const
{
    QStringList grids;
    for (auto it = pasteShown_.begin(); it != pasteShown_.end(); ++it)
        if (!it->isEmpty() && pasted_.value(it.key()).isEmpty())
            grids << it.key();
    return grids;
}

QStringList Coverage::UnescapedGrids() const
{
    QStringList grids;
    // Only grids with a column that takes a typed value are in pasteShown_, so no Escape after a
    // typing is asked of a grid that cannot be typed into.
    for (auto it = pasteShown_.begin(); it != pasteShown_.end(); ++it)
        if (!it->isEmpty() && escapes_.value(it.key()) == 0)
            grids << it.key();
    return grids;
}

void Coverage::WentDown(const QString& gridKey, bool last)
{
    // The first number counts the runs, the second those that got to the last row. DownWanted
    // looks only at the second, so runs that stop early do not satisfy it.
    ++downs_[gridKey].first;
    if (last)
        ++downs_[gridKey].second;
}

bool Coverage::DownWanted() const { return pasteShown_.contains(kDownRowsGrid) && downs_.value(kDownRowsGrid).second == 0; }

QStringList Coverage::InsertEntriesMissing() const
{
    QStringList missing;
    // A grid is asked for only after it has shown a column that takes a typed value. The route
    // gets into gridRoutes_ only through an entry passed to Entered as checked.
    for (const QString& key : kInsertEntryGrids)
        if (pasteShown_.contains(key) && !gridRoutes_.value(key).contains(QString::fromUtf8(kEntryAfterInsert)))
            missing << key;
    return missing;
}

QString Coverage::PastesTable() const
{
    QString table;
    for (auto it = pasteShown_.begin(); it != pasteShown_.end(); ++it) {
        QList<long> shown = it->values();
        std::sort(shown.begin(), shown.end());
        QStringList cols;
        int values = 0;
        for (const long c : shown) {
            // With columns 1, 2 and 3 shown and 2, 0 and 1 pastes into them, the line reads "3
            // single values pasted, columns 1 (2), 2 none, 3 (1)".
            const int n = pasted_.value(it.key()).value(c);
            values += n;
            cols << (n > 0 ? QStringLiteral("%1 (%2)").arg(c).arg(n) : QStringLiteral("%1 none").arg(c));
        }
        // mid(5) cuts the leading "grid " from the key.
        table += QStringLiteral("  %1: %2 single values pasted, columns %3; %4 Escapes after a typing%5%6\n")
                     .arg(it.key().mid(5))
                     .arg(values)
                     .arg(cols.isEmpty() ? QStringLiteral("none") : cols.join(", "))
                     .arg(escapes_.value(it.key()))
                     .arg(kInsertEntryGrids.contains(it.key())
                              ? QStringLiteral("; %1 entries right after 삽입 on its empty grid")
                                    .arg(gridRoutes_.value(it.key()).contains(QString::fromUtf8(kEntryAfterInsert)) ? "some" : "no")
                              : QString())
                     .arg(it.key() == kDownRowsGrid ? QStringLiteral("; %1 runs down its rows, %2 to its last row")
                                                          .arg(downs_.value(it.key()).first)
                                                          .arg(downs_.value(it.key()).second)
                                                    : QString());
    }
    const QStringList unpasted = UnpastedGrids();
    table += QStringLiteral("  grids with a single value pasted into every column that takes one: %1 of %2\n")
                 .arg(pasteShown_.size() - unpasted.size())
                 .arg(pasteShown_.size());
    return table;
}

QStringList Coverage::PastesMissing() const
{
    QStringList missing;
    // Asks for one paste per grid, not one per column. Grids without an action are passed over for
    // pastes and Escapes, because Missing already names them as unreached; the entries after an
    // insert and the run down the rows are asked for regardless.
    for (auto it = pasteShown_.begin(); it != pasteShown_.end(); ++it)
        if (!it->isEmpty() && pasted_.value(it.key()).isEmpty() && Actions(it.key()) > 0)
            missing << "a single value pasted into the " + it.key();
    for (const QString& key : UnescapedGrids())
        if (Actions(key) > 0)
            missing << "an Escape after a typing on the " + key;
    for (const QString& key : InsertEntriesMissing())
        missing << "values typed right after 삽입 on the empty " + key;
    if (DownWanted())
        missing << "values typed down through the rows of the " + kDownRowsGrid + " to its last row";
    return missing;
}

void Coverage::KeyboardAreaShown(const QString& area, const QStringList& ways)
{
    // A way already known keeps its count, so an area can be announced each time it shows without
    // losing what was reached. New ways start at zero, and that zero is what KeyboardWaysMissing
    // looks for.
    QMap<QString, int>& known = keyboardReach_[area];
    for (const QString& way : ways)
        if (!known.contains(way))
            known[way] = 0;
}

void Coverage::KeyboardReached(const QString& area, const QString& way) { ++keyboardReach_[area][way]; }

QStringList Coverage::KeyboardWaysMissing(const QString& area) const
{
    QStringList missing;
    const QMap<QString, int> ways = keyboardReach_.value(area);
    for (auto it = ways.begin(); it != ways.end(); ++it)
        if (it.value() == 0)
            missing << it.key();
    return missing;
}

QStringList Coverage::KeyboardAreasWanted() const
{
    QStringList wanted;
    for (auto it = keyboardReach_.begin(); it != keyboardReach_.end(); ++it)
        if (!KeyboardWaysMissing(it.key()).isEmpty())
            wanted << it.key();
    return wanted;
}

QString Coverage::KeyboardTable() const
{
    QString table;
    for (auto it = keyboardReach_.begin(); it != keyboardReach_.end(); ++it) {
        QStringList ways;
        for (auto way = it->begin(); way != it->end(); ++way)
            ways << QStringLiteral("%1 %2").arg(way.key()).arg(way.value());
        table += "  " + it.key() + ": " + ways.join(QStringLiteral(", ")) + "\n";
    }
    QStringList pages;
    for (auto it = newHoles_.begin(); it != newHoles_.end(); ++it)
        pages << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    table += "  the pages shown by 다음 or 이전 on a borehole other than the one they showed before: " +
             (pages.isEmpty() ? QStringLiteral("none") : pages.join(QStringLiteral(", "))) + "\n";
    for (auto it = probes_.begin(); it != probes_.end(); ++it) {
        QStringList outcomes;
        for (auto o = it->begin(); o != it->end(); ++o)
            outcomes << QStringLiteral("%1 %2").arg(o.key()).arg(o.value());
        table += "  probes typed into " + it.key() + ": " + outcomes.join(QStringLiteral(", ")) + "\n";
    }
    return table;
}

QStringList Coverage::KeyboardReachMissing() const
{
    QStringList missing;
    for (const QString& area : KeyboardAreasWanted())
        missing << "the keyboard's " + area + " (" + KeyboardWaysMissing(area).join(QStringLiteral("; ")) + ")";
    return missing;
}

void Coverage::ArrowEntered(const QString& gridKey, long col, const QString& edge, long lines)
{
    ++arrowEntries_[gridKey];
    arrowColumns_[gridKey].insert(col);
    // An empty edge means the value ended away from the edges; it still counts as an arrow entry
    // and for its column. The shape is kept per edge because a grid with a single row or column at
    // that edge is a case of its own.
    if (!edge.isEmpty())
        edgesEntered_[gridKey][edge].insert(lines == 1 ? QStringLiteral("one line") : QStringLiteral("several"));
}

QStringList Coverage::EdgesMissing(const QString& gridKey) const
{
    QStringList missing;
    // One entry at an edge is enough, in either shape: "one line" or "several". An edge is asked
    // for only if RegisterEdges found a cell there that takes a typed value.
    for (const Qt::Key arrow : kEdgeArrows)
        if (const QString edge = EdgeName(arrow);
            edgesShown_.value(gridKey).contains(edge) && !edgesEntered_.value(gridKey).contains(edge))
            missing << edge;
    return missing;
}

QStringList Coverage::UnedgedGrids() const
{
    // (the laboratory pages first: a sample or a test a column, where one column has only edges)
    QStringList lab, others;
    for (auto it = edgesShown_.begin(); it != edgesShown_.end(); ++it)
        if (!EdgesMissing(it.key()).isEmpty())
            (IsLaboratoryPage(WindowOf(it.key())) ? lab : others) << it.key();
    return lab + others;
}

QString Coverage::ArrowsTable() const
{
    QString table;
    QStringList grids = edgesShown_.keys();
    // Adds grids that had arrow entries but no noted edge, so their entries are not lost from the
    // table. The total at the end counts only grids with a noted edge.
    for (const QString& key : arrowColumns_.keys())
        if (!grids.contains(key))
            grids << key;
    std::sort(grids.begin(), grids.end());
    for (const QString& key : grids) {
        QList<long> columns = arrowColumns_.value(key).values();
        std::sort(columns.begin(), columns.end());
        QStringList cols;
        for (const long c : columns)
            cols << QString::number(c);
        QStringList edges;
        // An edge that was neither entered nor noted as taking a value gets no mention, so "not
        // reached" always stands for something that could have been done.
        for (const Qt::Key arrow : kEdgeArrows) {
            const QString edge = EdgeName(arrow);
            const QSet<QString> shapes = edgesEntered_.value(key).value(edge);
            if (!shapes.isEmpty()) {
                QStringList sorted = shapes.values();
                std::sort(sorted.begin(), sorted.end());
                edges << edge + " (" + sorted.join(QStringLiteral(", ")) + ")";
            } else if (edgesShown_.value(key).contains(edge))
                edges << edge + " not reached";
        }
        table += QStringLiteral("  %1: %2 values ended by an arrow, in columns %3; %4\n")
                     .arg(key.mid(5))
                     .arg(arrowEntries_.value(key))
                     .arg(cols.isEmpty() ? QStringLiteral("none") : cols.join(','))
                     .arg(edges.isEmpty() ? QStringLiteral("no edge takes a typed value") : edges.join(QStringLiteral("; ")));
    }
    const QStringList missing = UnedgedGrids();
    table += QStringLiteral("  grids with a value ended at each of their edges: %1 of the %2 with an edge that takes one\n")
                 .arg(edgesShown_.size() - missing.size())
                 .arg(edgesShown_.size());
    return table;
}

void Coverage::Entered(const QString& gridKey, const QStringList& routes, bool checked)
{
    // Only a checked entry counts for the grid and for its page, so a page's entries are the sum
    // over its grids. The route totals below count unchecked entries too.
    if (checked && !gridKey.isEmpty()) {
        for (const QString& route : routes)
            gridRoutes_[gridKey].insert(route);
        ++areas_[gridKey].entries;
        ++areas_["page " + WindowOf(gridKey)].entries;
    }
    // The set removes repeats, so a route listed twice for one entry is counted once.
    for (const QString& route : QSet<QString>(routes.begin(), routes.end()))
        ++entryRoutes_[route];
}

QStringList Coverage::UnenteredGrids() const
{
    QStringList keys;
    for (const QString& key : enterable_)
        if (Entries(key) == 0)
            keys << key;
    std::sort(keys.begin(), keys.end());
    return keys;
}

QString Coverage::EntriesTable() const
{
    QString table;
    // The routes are UTF-8 constants and have to be decoded the same way as the keys of
    // entryRoutes_, or the lookup would give zero.
    for (const char* route : {kEntryByClick, kEntryArrowOntoEditor, kEntryHomeEnd, kEntryListKeys, kEntryAfterMessage,
                              kEntryKeysOnly, kEntryArrowEnds, kEntryAtEdge, kEntryAfterInsert, kEntryDownRows})
        table += QStringLiteral("  %1 %2 taken\n").arg(QString::fromUtf8(route), -52).arg(entryRoutes_.value(QString::fromUtf8(route)), 5);
    const QStringList without = UnenteredGrids();
    table += QStringLiteral("  grids with an entry: %1 of the %2 the data pages showed with a cell that takes one%3\n")
                 .arg(enterable_.size() - without.size())
                 .arg(enterable_.size())
                 .arg(without.isEmpty() ? QString() : "; without: " + without.join(", "));
    table += "values ended by an arrow and followed by the next value, per grid (the edges with one column or row, "
             "\"one line\", and with several):\n" + ArrowsTable();
    table += "single values pasted per grid and column (its checks: the value stands, and the page notes it as typed "
             "input), Escapes after a typing, entries after 삽입, runs down the rows:\n" + PastesTable();
    return table;
}

void Coverage::Acted(QWidget* root, QWidget* target, bool typed)
{
    // Drops the keys of the action before, so that handlers running from now on are credited to
    // this action alone.
    current_.clear();
    QString window = WindowName(root);
    QWidget* top = root;
    // a child window of the frame goes by its own name
    for (QWidget* w = target; w && w != root; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            window = Named(w);
            top = w;
        }
    const bool page = DataPageNames().contains(window);
    // Comes before the counting so that the tabs and grids of the page are known as shown even if
    // this action reaches none of them.
    if (page)
        Register(window, top);
    current_ << (page ? "page " : "window ") + window;
    for (QWidget* w = target; w && w != root; w = w->parentWidget()) {
        if (auto* g = qobject_cast<grid::SpreadGrid*>(w))
            current_ << GridKey(window, g);
        // A tab counts only if the target lies on its current page. A click on the tab bar itself
        // therefore counts for the window but for no tab, while a click within nested tabs counts
        // for the inner and the outer one.
        if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->currentWidget())
            if (tabs->currentWidget()->isAncestorOf(target) || tabs->currentWidget() == target)
                current_ << TabKey(window, tabs, tabs->currentIndex());
    }
    if (target && IsMap(target))
        current_ << QStringLiteral("map");
    // One action adds to each of its areas, so the rows of a window's tabs and grids do not add up
    // to the window's own row.
    for (const QString& key : current_) {
        Area& a = areas_[key];
        ++a.actions;
        if (typed)
            ++a.typed;
    }
    if (lateShares_ && clock_.elapsed() >= kLateMs) {
        ++lateTotal_;
        ++late_[window];
    }
    // recent_ holds the counts per window over the last kRecent actions. Each push beyond that
    // takes the oldest action out of both the queue and the counts, so the two have to change
    // together.
    recentOrder_.push_back(window);
    ++recent_[window];
    if (recentOrder_.size() > kRecent) {
        --recent_[recentOrder_.front()];
        recentOrder_.pop_front();
    }
}

void Coverage::HandlerRan(const QString& name)
{
    // Credits the handler to each area of the last action. The set keeps the distinct names next
    // to the plain number of runs.
    for (const QString& key : current_) {
        Area& a = areas_[key];
        ++a.handlerRuns;
        a.handlers.insert(name);
    }
}

QString Coverage::Table() const
{
    auto line = [](const QString& name, int indent, const Area& a) {
        // Names are cut to the width left after the indent, so a long tab caption cannot push the
        // number columns out of line.
        return QStringLiteral("%1 %2 %3 %4 %5 %6\n")
            .arg(QString(indent, ' ') + name.left(64 - indent), -64)
            .arg(a.actions, 8)
            .arg(a.typed, 7)
            .arg(a.entries, 8)
            .arg(a.handlerRuns, 9)
            .arg(a.handlers.size(), 9);
    };
    QString table = QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                        .arg(QStringLiteral("window / tab / grid"), -64)
                        .arg(QStringLiteral("actions"), 8)
                        .arg(QStringLiteral("typed"), 7)
                        .arg(QStringLiteral("entries"), 8)
                        .arg(QStringLiteral("handlers"), 9)
                        .arg(QStringLiteral("distinct"), 9);
    // every window, with the tabs and grids it showed (reached or not) beneath it
    QMap<QString, QSet<QString>> parts = seen_;
    QStringList rest;
    for (auto it = areas_.begin(); it != areas_.end(); ++it) {
        const QString& key = it.key();
        if (key.startsWith(QLatin1String("tab ")) || key.startsWith(QLatin1String("grid "))) {
            // "tab frmLabInfo.SSTab 3 'DSF'" loses its first word and is then cut at the first
            // dot, which leaves frmLabInfo. This brings in the tabs and grids of windows that are
            // not data pages, which Register never sees.
            const QString window = key.section(' ', 1).section('.', 0, 0);
            parts[window].insert(key);
        } else if (!key.startsWith(QLatin1String("page ")) && !key.startsWith(QLatin1String("window ")))
            rest << key;
    }
    QStringList windows;
    for (auto it = areas_.begin(); it != areas_.end(); ++it)
        if (it.key().startsWith(QLatin1String("page ")) || it.key().startsWith(QLatin1String("window ")))
            windows << it.key();
    // Tabs and grids are printed only beneath a window row, so a window known just from its parts
    // needs a row as well.
    for (const QString& window : parts.keys())
        if (!windows.contains("page " + window) && !windows.contains("window " + window))
            windows << (DataPageNames().contains(window) ? "page " : "window ") + window;
    std::sort(windows.begin(), windows.end());
    for (const QString& window : windows) {
        table += line(window, 0, areas_.value(window));
        // Takes everything after the first space, so "window file dialog" gives "file dialog" and
        // not just "file".
        const QString name = window.section(' ', 1);
        QStringList keys = parts.value(name).values();
        // tabs first, then grids, each in their order
        QCollator numbers;
        // Numeric order puts tab 10 after tab 2, where plain text order would put it before.
        numbers.setNumericMode(true);
        std::sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
            const bool ta = a.startsWith(QLatin1String("tab ")), tb = b.startsWith(QLatin1String("tab "));
            if (ta != tb)
                return ta;
            return numbers.compare(a, b) < 0;
        });
        for (const QString& key : keys) {
            // "tab frmLabInfo.SSTab 3 'DSF'" shows as "tab SSTab 3 'DSF'"
            const QString shown = key.section(' ', 0, 0) + " " + key.section(' ', 1).section('.', 1);
            table += line(shown, 2, areas_.value(key));
        }
    }
    for (const QString& key : rest)
        table += line(key, 0, areas_.value(key));
    return table;
}

QString Coverage::LateShares() const
{
    // Also keeps the shares below from dividing by zero.
    if (lateTotal_ == 0)
        return {};
    QString text;
    for (const QString& page : DataPageNames())
        text += QStringLiteral("  %1 %2 %\n").arg(page, -20).arg(100.0 * late_.value(page) / lateTotal_, 6, 'f', 2);
    return QStringLiteral("of %1 actions since minute %2:\n").arg(lateTotal_).arg(kLateMs / 60000) + text;
}

QStringList Coverage::LatePagesBelow() const
{
    QStringList below;
    // Waits until 15 minutes, 600000 + 300000 ms, so that the shares rest on at least five minutes
    // of late actions.
    if (!lateShares_ || clock_.elapsed() < kLateMs + 5 * 60 * 1000)
        return below;
    // Lists pages with less than one percent of the late actions. Of 1250 such actions, 12 is too
    // few (1200 < 1250) and 13 is enough (1300). Whole numbers avoid a division, and with no late
    // actions nothing is listed.
    for (const QString& page : DataPageNames())
        if (late_.value(page) * 100 < lateTotal_)
            below << QStringLiteral("%1 had %2 of the %3 actions since minute %4")
                         .arg(page)
                         .arg(late_.value(page))
                         .arg(lateTotal_)
                         .arg(kLateMs / 60000);
    return below;
}

int Coverage::Unreached(const QString& window) const
{
    // Only registered tabs and grids are counted, so a window that was never registered gives 0.
    const QSet<QString> seen = seen_.value(window);
    return static_cast<int>(std::count_if(seen.begin(), seen.end(), [this](const QString& key) { return Actions(key) == 0; }));
}

QStringList Coverage::UnreachedAreas() const
{
    QStringList unreached;
    for (auto it = seen_.begin(); it != seen_.end(); ++it) {
        QStringList keys = it->values();
        std::sort(keys.begin(), keys.end());
        for (const QString& key : keys)
            if (Actions(key) == 0)
                unreached << key;
    }
    return unreached;
}

bool Coverage::SaveWanted(const QString& page) const
{
    // A page needs a save compared with its reload and, if the column map covers it, one held
    // against its columns. One save can serve for both, but neither check stands in for the other.
    return savesCompared_.value(page) == 0 || (ColumnsMapped(page) && SavesHeldOf(page) == 0);
}

QStringList Coverage::SavesWanted() const
{
    QStringList wanted;
    for (const QString& page : DataPageNames())
        if (SaveWanted(page))
            wanted << page;
    return wanted;
}

QString Coverage::SavesTable() const
{
    QString table;
    for (const QString& page : DataPageNames()) {
        table += QStringLiteral("  %1 %2 compared").arg(page, -20).arg(savesCompared_.value(page), 4);
        if (ColumnsMapped(page))
            table += QStringLiteral(", %1 held against their columns").arg(SavesHeldOf(page));
        table += '\n';
    }
    return table;
}

const QStringList& Coverage::MetadataBoxesWanted()
{
    static const QStringList boxes = {QStringLiteral("txtTitle"),        QStringLiteral("txtAbstract"),
                                      QStringLiteral("txtCTTRT_OrgName"), QStringLiteral("txtIIRT_OrgName"),
                                      QStringLiteral("txtCTTRT_Voice"),   QStringLiteral("txtCTTRT_EMail")};
    return boxes;
}

void Coverage::MetadataBoxTyped(const QString& box)
{
    // The box also joins the set waiting for the next save; NoteMetadataSaves turns that into a
    // saved count.
    ++metadataBoxes_[box].typed;
    metadataTyped_.insert(box);
}

void Coverage::MetadataBoxOutOfReach(const QString& box) { ++metadataBoxes_[box].outOfReach; }

void Coverage::NoteMetadataSaves(int compared)
{
    // `compared` is a running total, so only a rise means a new save. If it goes from 2 to 3 after
    // a box was typed into twice, that box gains one save, and a second call with 3 adds nothing.
    if (compared > metadataSaves_)
        for (const QString& box : std::as_const(metadataTyped_))
            ++metadataBoxes_[box].saved;
    // Emptied after a save so that the next one counts only for boxes typed into again.
    if (compared > metadataSaves_)
        metadataTyped_.clear();
    metadataSaves_ = compared;
}

QString Coverage::MetadataBoxesTable() const
{
    QString table;
    // (the extent's description among them always: its tab is one the program keeps turned off)
    QStringList boxes = MetadataBoxesWanted();
    boxes << QStringLiteral("txtET_Desc");
    // Boxes outside the fixed list follow it, so nothing that was typed or found out of reach is
    // missing from the table.
    for (const QString& box : metadataBoxes_.keys())
        if (!boxes.contains(box))
            boxes << box;
    for (const QString& box : boxes) {
        const MetadataBox counts = metadataBoxes_.value(box);
        table += QStringLiteral("  %1 %2 typed, %3 saved, %4 out of reach\n")
                     .arg(box, -20)
                     .arg(counts.typed, 3)
                     .arg(counts.saved, 3)
                     .arg(counts.outOfReach, 3);
    }
    return table;
}

QStringList Coverage::MetadataBoxesMissing() const
{
    QStringList missing;
    // Typing alone does not satisfy this; the box must have been waiting when a save was noted.
    // The two counts in the text tell a box that was never reached from one typed into but not
    // saved.
    for (const QString& box : MetadataBoxesWanted())
        if (metadataBoxes_.value(box).saved == 0)
            missing << QStringLiteral("the metadata box %1 typed and saved (typed %2, out of reach %3)")
                           .arg(box)
                           .arg(metadataBoxes_.value(box).typed)
                           .arg(metadataBoxes_.value(box).outOfReach);
    return missing;
}

QStringList Coverage::SavesMissing() const
{
    QStringList missing;
    // Gives one line per page at most: the column check is asked for only once a comparison has
    // been made.
    for (const QString& page : DataPageNames())
        if (savesCompared_.value(page) == 0)
            missing << "a save of the data page " + page + " compared with the page loaded again";
        else if (ColumnsMapped(page) && SavesHeldOf(page) == 0)
            missing << "a save of the data page " + page + " held against its columns";
    return missing;
}

QStringList Coverage::Missing(bool areas) const
{
    QStringList missing;
    for (const QString& page : DataPageNames())
        if (Actions("page " + page) == 0)
            missing << "the data page " + page;
    // `areas` in the loop condition skips the tabs and grids as a whole; the pages, metadata
    // sections, map and file dialog are asked for either way.
    for (auto it = seen_.begin(); it != seen_.end() && areas; ++it) {
        QStringList keys = it->values();
        std::sort(keys.begin(), keys.end());
        for (const QString& key : keys)
            if (Actions(key) == 0)
                missing << "the " + key;
    }
    // (a grid that got no action has none of its entries either: it is named once, above)
    if (areas)
        for (const QString& key : UnenteredGrids())
            if (Actions(key) > 0)
                missing << "a spreadsheet entry into the " + key;
    // The metadata editor's sections: every enabled tab of its tab control.
    for (QWidget* w : QApplication::allWidgets()) {
        // The sections are read from the live widgets, so they are asked for only while a widget
        // of this name exists.
        if (w->objectName() != QStringLiteral("Mainmeta"))
            continue;
        for (auto* tabs : w->findChildren<QTabWidget*>())
            if (tabs->objectName() == QStringLiteral("SSTab1"))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isTabEnabled(i) &&
                        !std::any_of(areas_.keyBegin(), areas_.keyEnd(), [&](const QString& key) {
                            // Matches up to the index and leaves out the caption, so a section
                            // reached under another caption still counts.
                            return key.startsWith(QStringLiteral("tab Mainmeta.SSTab1 %1 ").arg(i));
                        }))
                        missing << QStringLiteral("the metadata editor's section %1 '%2'").arg(i).arg(tabs->tabText(i));
    }
    if (Actions("map") == 0)
        missing << "the map";
    if (Actions("window file dialog") == 0)
        missing << "a file dialog";
    return missing;
}

}  // namespace monkey
