#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <deque>
#include <utility>

class QTabWidget;
class QWidget;
namespace grid {
class SpreadGrid;
}

// What a run reached: the actions each window, tab and grid got (and how many of them typed text), the
// handlers that ran while the monkey acted there, the map and the file dialogs. The table is printed at
// the end of every run; the areas a run must reach are checked against it.
namespace monkey {

// The routes of the entries, as the end of a run counts them (`Coverage::Entered`; GridEntry.cpp takes them).
inline constexpr const char* kEntryByClick = "a cell clicked, then values, Return and moves";
inline constexpr const char* kEntryArrowOntoEditor = "an arrow onto a cell whose editor the page opened";
inline constexpr const char* kEntryHomeEnd = "Home or End, then a value";
inline constexpr const char* kEntryAfterMessage = "a value right after a page's message";
inline constexpr const char* kEntryKeysOnly = "a page shown (tree or page order), then keys only";
inline constexpr const char* kEntryListKeys = "a list cell, then Up and Down";
inline constexpr const char* kEntryArrowEnds = "a value ended by an arrow, then the next value";
inline constexpr const char* kEntryAtEdge = "a value at a grid's edge, the arrow out of it, a value";
inline constexpr const char* kEntryAfterInsert = "삽입 on an empty steps or readings grid, then keys only";
inline constexpr const char* kEntryDownRows = "values typed down through the rows, each ended by Down";

// The field test page's steps grid (water pressure, tab 4) and readings grid (permeability, tab 5), as
// the table names them: a test of an empty one gets rows by 삽입, and the values typed next must land.
inline const QStringList kInsertEntryGrids = {QStringLiteral("grid frmLabInfo.fpSpread(tab 4)#2"),
                                              QStringLiteral("grid frmLabInfo.fpSpread(tab 5)#2")};
// The grain size page's grid, whose rows (the fractions, a band, the sieves) a user goes down by Down.
inline const QString kDownRowsGrid = QStringLiteral("grid frmClassification.fpSpread");

// (TakesEntry, whether a user types a value into a cell or passes it by Up and Down, is in UserReach.h)
// True when the grid has such a cell (the first 2000 looked at).
bool TakesAnEntry(const grid::SpreadGrid* g);
// True when a user types a value into the cell: such a cell that is a text cell (no list, no button).
bool TakesTypedValue(const grid::SpreadGrid* g, const QModelIndex& index);
// The cells on the grid's edge that the arrow cannot leave (UserReach.h, EdgeIndexes) that take a typed value.
QList<QModelIndex> EdgeCells(const grid::SpreadGrid* g, Qt::Key arrow);

class Coverage {
public:
    Coverage() { clock_.start(); }

    // The action the monkey starts now acts on `target` in the window `root`; `typed` when it types.
    void Acted(QWidget* root, QWidget* target, bool typed);
    // The handler of that name starts (counted for the areas of the action that runs).
    void HandlerRan(const QString& name);

    // The name a window goes by in the table: its form name, else its class.
    static QString WindowName(const QWidget* root);
    // The areas' keys: "page frmHole", "tab frmLabInfo.SSTab 3 'DSF'", "grid frmHole.fpSpread", "map",
    // "window file dialog". Grids of one window that share a name (frmLabInfo's eleven fpSpread) are
    // told apart by their tab, and on one tab by their place: "grid frmLabInfo.fpSpread(tab 4)#2"
    // (ControlNames.h).
    int Actions(const QString& key) const { return areas_.value(key).actions; }
    int Typed(const QString& key) const { return areas_.value(key).typed; }

    // The key of a grid of the window named `window`.
    static QString GridKey(const QString& window, const grid::SpreadGrid* g);
    // The key of the tab `i` of a tab control of the window named `window`.
    static QString TabKey(const QString& window, const QTabWidget* tabs, int i);
    // The tab controls that hold the widget inside `top` with the index of the tab each holds it on,
    // outermost first.
    static QList<std::pair<QTabWidget*, int>> TabsHolding(QWidget* w, const QWidget* top);
    // The tabs (their keys) a window has: the enabled tabs of its tab controls.
    static QStringList TabKeys(const QString& window, const QWidget* top);

    // The actions the window got among the last `kRecent` actions, and how many those are (fewer at
    // the start).
    static constexpr std::size_t kRecent = 600;
    int Recent(const QString& window) const { return recent_.value(window); }
    int RecentTotal() const { return static_cast<int>(recentOrder_.size()); }

    // How many of the tabs and grids the data page showed got no action yet.
    int Unreached(const QString& window) const;
    // The tabs and grids the data pages showed that got no action yet, by page and key.
    QStringList UnreachedAreas() const;
    // The window of a tab's or grid's key ("frmLabInfo" of "grid frmLabInfo.fpSpread#4"), also of a grid's
    // entry ("entry grid frmLabInfo.fpSpread#4").
    static QString WindowOf(const QString& key) { return GridOfArea(key).section(' ', 1).section('.', 0, 0); }
    // The key of the tab or grid an area names: "grid frmLabInfo.fpSpread#4" of "entry grid …" or "edge grid …".
    // (also "paste grid …", "escape grid …", "down grid …")
    static QString GridOfArea(const QString& key)
    {
        for (const char* kind : {"entry ", "edge ", "paste1 ", "paste ", "escape ", "down ", "count ", "sample ", "readonly ",
                                 "walk ", "degrees "})
            if (key.startsWith(QLatin1String(kind)))
                return key.mid(static_cast<qsizetype>(qstrlen(kind)));
        return key;
    }

    // A spreadsheet entry (GridEntry.cpp) took the routes; `checked`: it checked a step in the grid of
    // that key (a route that failed before it reached a grid names none).
    void Entered(const QString& gridKey, const QStringList& routes, bool checked);
    int Entries(const QString& gridKey) const { return areas_.value(gridKey).entries; }
    // The grids the data pages showed with a cell that takes a value (or a list cell) and no entry yet, by
    // their keys.
    QStringList UnenteredGrids() const;
    // True while the area the steering makes for wants an action (a tab's or grid's key), or an entry (a
    // grid's key after "entry ").
    // (and an entry at each of its edges: a grid's key after "edge ")
    bool Wanted(const QString& area) const
    {
        if (area.startsWith(QLatin1String("edge ")))
            return !EdgesMissing(area.mid(5)).isEmpty();
        if (area.startsWith(QLatin1String("paste1 ")))
            return GridsWithoutPaste().contains(area.mid(7));
        if (area.startsWith(QLatin1String("paste ")))
            return !PasteColumnsMissing(area.mid(6)).isEmpty();
        if (area.startsWith(QLatin1String("escape ")))
            return UnescapedGrids().contains(area.mid(7));
        if (area.startsWith(QLatin1String("down ")))
            return area.mid(5) == kDownRowsGrid && DownWanted();
        if (IsKeyboardArea(area))
            return !KeyboardWaysMissing(area).isEmpty();
        return area.startsWith(QLatin1String("entry ")) ? Entries(area.mid(6)) == 0 : Actions(area) == 0;
    }
    // The entries per route, and the grids that took one against those that showed a cell for one; then
    // the values ended by an arrow and followed by the next value, per grid: the columns they were typed in
    // and the edges reached (ArrowsTable).
    QString EntriesTable() const;

    // A value typed into the column `col` of the grid of that key was ended by an arrow and the next value
    // typed and checked; `edge`: the edge the arrow could not leave (EdgeName, GridEntry.cpp), empty where
    // it moved the active cell; `lines`: the columns (for Left and Right) or rows (Up and Down) the grid
    // showed then.
    void ArrowEntered(const QString& gridKey, long col, const QString& edge, long lines);
    // The edges of the grid of that key that have a cell taking a typed value (as the grid showed them
    // until now) and no value ended at them by the arrow out of them yet; the grids with such an edge.
    QStringList EdgesMissing(const QString& gridKey) const;
    QStringList UnedgedGrids() const;
    // Per grid, the columns of its values ended by an arrow, and the edges reached (with one line and with
    // several) against those it showed.
    QString ArrowsTable() const;

    // One value pasted (Ctrl+V of a single cell's text) into the column `col` of the grid of that key, the
    // cell checked; the columns of the grid shown with a cell that takes a typed value and no single
    // paste yet; the grids with such a column.
    void Pasted(const QString& gridKey, long col);
    QList<long> PasteColumnsMissing(const QString& gridKey) const;
    QStringList UnpastedGrids() const;
    // the grids with a column that takes a single value and no single value pasted into any
    QStringList GridsWithoutPaste() const;
    // An Escape sent after a typing into a cell of the grid of that key, the typing given back, which
    // ended its action; the grids shown with a cell that takes a typed value and no such Escape yet.
    void Escaped(const QString& gridKey) { ++escapes_[gridKey]; }
    QStringList UnescapedGrids() const;
    // Values typed down through the rows of the grain size grid, each ended by Down; `last`: the run
    // reached the grid's last row. Wanted while the page showed the grid and no run reached its last row.
    void WentDown(const QString& gridKey, bool last);
    bool DownWanted() const;
    // A route of the steps or readings grid that typed right after 삽입 on its empty grid (Entered).
    QStringList InsertEntriesMissing() const;
    // Per grid, the single pastes and their columns against those shown, the Escapes after a typing, the
    // entries after 삽입 and the runs down through the rows.
    QString PastesTable() const;
    // What a run of 30 minutes or more must reach of these (a run of 10 reaches a part, grid by grid, after
    // the tabs, grids and entries): a single paste into every grid with a cell that takes a typed value, an
    // Escape after a typing on each, values after 삽입 on both empty sub-grids, a run down the grain size
    // grid's rows to its last.
    QStringList PastesMissing() const;

    // The reach of the keyboard's checks (KeyboardRoutes.cpp): the areas where a user's keys find the
    // keyboard as a command left it, each with the ways it is reached by:
    // - "count page P": a count box of the page typed after a click and ended by Return, or left by a click
    //   elsewhere or by Tab;
    // - "sample page P": another sample picked in the page's sample list (시료번호);
    // - "readonly grid …": keys typed on a cell of the grid that takes no typing (a code column, a locked cell);
    // - "walk page frmHole": 다음 through a borehole's pages, each shown on a borehole other than the one it
    //   showed before;
    // - "degrees page frmHole": the borehole page's degrees, minutes and seconds (or grid position) boxes
    //   typed with a sign and a space, and with minutes and seconds out of range.
    // `KeyboardAreaShown`: the page showed the area (its ways are wanted from then on); `KeyboardReached`:
    // a route took that way.
    static bool IsKeyboardArea(const QString& area)
    {
        for (const char* kind : {"count ", "sample ", "readonly ", "walk ", "degrees "})
            if (area.startsWith(QLatin1String(kind)))
                return true;
        return false;
    }
    void KeyboardAreaShown(const QString& area, const QStringList& ways);
    void KeyboardReached(const QString& area, const QString& way);
    QStringList KeyboardWaysMissing(const QString& area) const;
    // The areas shown with a way not taken yet, in the order of their keys.
    QStringList KeyboardAreasWanted() const;
    // A data page shown by its page order on a borehole other than the one it showed before.
    void NewBoreholeShown(const QString& page) { ++newHoles_[page]; }
    // A value typed where the keyboard is (a probe, KeyboardRoutes.cpp): where it was typed ("a box", "a
    // cell", "a read-only cell") and what came of it ("landed", "told by a box", "passed on").
    void Probed(const QString& where, const QString& outcome) { ++probes_[where][outcome]; }
    // Per area its ways and how often each was taken, the pages shown on a new borehole, and the probes.
    QString KeyboardTable() const;
    // What a run of 30 minutes or more must reach of it: every way of every area shown.
    QStringList KeyboardReachMissing() const;

    // What a run must reach and did not: `Missing`, and in a run of 15 minutes or more the data pages
    // below their late share. A run whose only shortfall this is found no fault.
    // `areas`: in a run of 10 minutes or more the data pages without a save compared count too;
    // `noted`: in a run of 30 minutes or more, what PastesMissing names.
    QStringList Shortfall(bool areas, bool noted) const
    {
        return Missing(areas) + LatePagesBelow() + (areas ? SavesMissing() + MetadataBoxesMissing() : QStringList()) +
               (noted ? PastesMissing() + KeyboardReachMissing() : QStringList());
    }

    // The boxes of the metadata editor every run of 10 minutes or more types into and saves, by name (not
    // the extent's description, txtET_Desc: the identification section turns off every tab but its first
    // two, so no user reaches it; the table shows how often a round found it out of reach); a
    // round's box typed, or left out of reach; the metadata saves compared so far (MetadataChecks), noted
    // after each action: a rise saves the boxes typed since the last.
    static const QStringList& MetadataBoxesWanted();
    void MetadataBoxTyped(const QString& box);
    void MetadataBoxOutOfReach(const QString& box);
    void NoteMetadataSaves(int compared);
    bool MetadataBoxSaved(const QString& box) const { return metadataBoxes_.value(box).saved > 0; }
    // Per box wanted, how often it was typed, saved and out of reach, one box a line.
    QString MetadataBoxesTable() const;
    // The boxes wanted that no save compared held typed.
    QStringList MetadataBoxesMissing() const;

    // The saves compared with their page loaded again, per data page (ValueChecks), noted after each
    // action.
    void NoteSavesCompared(const QMap<QString, int>& byPage) { savesCompared_ = byPage; }
    // True while the data page has no save compared with its page loaded again, or, where the column
    // map covers the page (ColumnChecks), none held against its columns.
    bool SaveWanted(const QString& page) const;
    // The data pages a save is wanted of, in the order of DataPageNames().
    QStringList SavesWanted() const;
    // Per data page, the saves compared and those held against their columns, one page a line.
    QString SavesTable() const;
    // The data pages without a save compared (or held against their columns where the map covers them).
    QStringList SavesMissing() const;

    // The table: per window its actions, under it its tabs and grids (an area the run saw but never
    // acted on shows 0), then the map and the rest.
    QString Table() const;
    // A run bounded by its actions has no late shares: which actions come after minute 10 depends on the
    // machine's speed.
    void NoLateShares() { lateShares_ = false; }
    // The share of the actions since minute 10 that each data page got, one page a line (empty while
    // the run is younger).
    QString LateShares() const;
    // The data pages below 1 % of the actions since minute 10, once that stretch has lasted 5 minutes.
    QStringList LatePagesBelow() const;
    // The areas a run must reach that got no action: every data page, every enabled tab and every grid
    // a data page showed (a grid counts as shown when only its tab is not the current one), every enabled
    // section of the metadata editor, the map and a file dialog. (Whether a grid was typed into the table
    // shows: a grid without data cells, as a test page without tests has, takes no typing.)
    // `areas`: the tabs and grids count too, and a spreadsheet entry into every grid a data page showed
    // with a cell that takes one (a run of a minute cannot turn to all of frmLabInfo's nine tabs, whose
    // checks each want a whole row before the page lets the user go on).
    QStringList Missing(bool areas = true) const;

private:
    struct Area {
        int actions = 0;
        int typed = 0;
        int entries = 0;
        int handlerRuns = 0;
        QSet<QString> handlers;
    };
    void Register(const QString& window, const QWidget* top);

    QMap<QString, Area> areas_;
    QSet<QString> enterable_;          // the grids shown with a cell that takes an entry
    void RegisterEdges(const QString& key, const grid::SpreadGrid* g);
    QMap<QString, QSet<QString>> edgesShown_;      // per grid, its edges with a cell that takes a typed value
    QMap<QString, QPair<int, int>> edgesLookedAt_; // and the size it had when they were last looked at
    QMap<QString, QMap<QString, QSet<QString>>> edgesEntered_;   // per grid and edge entered, "one line", "several"
    QMap<QString, QSet<long>> arrowColumns_;       // per grid, the columns of values ended by an arrow
    QMap<QString, int> arrowEntries_;              // and how many
    QMap<QString, int> entryRoutes_;   // the entries per route
    QMap<QString, QSet<QString>> gridRoutes_;      // per grid, the routes of its entries that checked a step
    QMap<QString, QSet<long>> pasteShown_;         // per grid, its columns with a cell that takes a typed value
    QMap<QString, QMap<long, int>> pasted_;        // per grid and column, the single values pasted
    QMap<QString, int> escapes_;                   // per grid, the Escapes after a typing
    QMap<QString, QPair<int, int>> downs_;         // per grid, the runs down its rows, and those to its last row
    QMap<QString, QMap<QString, int>> keyboardReach_;   // per keyboard area shown, its ways and how often each was taken
    QMap<QString, int> newHoles_;                  // per data page, its showings by the page order on a new borehole
    QMap<QString, QMap<QString, int>> probes_;     // per place a probe was typed, its outcomes
    QStringList current_;   // the areas of the action that runs
    QMap<QString, QSet<QString>> seen_;   // per data page, the tabs and grids it showed
    QElapsedTimer clock_;
    QMap<QString, int> late_;   // per window, the actions since minute 10
    int lateTotal_ = 0;
    bool lateShares_ = true;
    QMap<QString, int> savesCompared_;   // per data page, its saves compared
    struct MetadataBox {
        int typed = 0, saved = 0, outOfReach = 0;
    };
    QMap<QString, MetadataBox> metadataBoxes_;
    QSet<QString> metadataTyped_;        // typed since the last metadata save compared
    int metadataSaves_ = 0;
    std::deque<QString> recentOrder_;   // the windows of the last actions, oldest first
    QHash<QString, int> recent_;        // and their counts
};

}  // namespace monkey
