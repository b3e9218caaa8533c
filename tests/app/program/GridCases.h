/*
 * Describes, for each grid, how to reach it from its opened page, what to type into it and which
 * SQL reads the result back. FieldGrid, SoilColumns and RockPage fill in what the grids of one
 * kind share, and With adds the stored lines and the keys typed after the program has acted.
 * Cases() builds the whole table on its first call and hands out the same constant vector
 * afterwards; CaseById picks one entry from it. A test opens the page, runs `arrive` if it is set,
 * and only then asks `grid` for the control to type into. Texts turns a grid into comparable lines
 * of text.
 */
#pragma once

// Every grid of every data page, as a user reaches it on the site of StoredTestsSite (CB001's tests
// stored as the pages keep them): the tests of keys on a grid run over this one table.

#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmLayerInfo.h"
#include "app/entry/frmMeterial.h"
#include "app/entry/frmSampleInfo.h"
#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/GridProcedures.h"
#include "app/labtests/rock/RockTestForm.h"
#include "app/labtests/soil/TestEntryForm.h"
#include "app/labtests/soil/frmConsolidation.h"
#include "app/labtests/soil/frmTriaxialSand.h"
#include "platform/grid/SpreadGrid.h"

#include <QString>
#include <QStringList>
#include <Qt>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace gridcases {

// A cell typed into, the value typed, and the query that reads what the page's save stored for it.
struct TypedCell {
    // Columns count from 1 in the table, because column 0 holds header cells. Where the tests lie
    // across the columns, this number picks the record and not the field: {2, 3} on the
    // Classification grid is the gravel value of the second sample, SS02.
    long col;
    // Rows count from 1 as well, with row 0 the header. On a list grid the row picks the record;
    // on an `acrossColumns` grid it picks the field, so both cells of an entry there can share a
    // row and still belong to two samples.
    long row;
    // The keys as text, for number cells too, so "1.85" is what is typed and not a parsed number.
    // It has to be a value the page accepts in this cell; values meant to be refused belong in
    // `refused`.
    const char* value;
    // A complete SELECT of one field from one row. It must find the record that `col` and `row`
    // stand for: in ConsolidationSteps column 1 is read with LIMIT 1 and column 2 with LIMIT 1
    // OFFSET 1, both ordered by rowid. If the cell is changed, the query has to change with it.
    const char* stored;
};

// A value typed into `first`, Return, `move`, a value typed into `second` (where the move went), Return.
struct Entry {
    // The starting cell of the entry. In the first entry of a case that has a `refused` value,
    // this is also a number cell that value suits: Material starts at {5, 1}, a percentage, and
    // its refused value is "150".
    TypedCell first;
    // Key_Right in the table, except for ConsolidationSummary, which has a single column of values
    // and so moves on with Key_Down.
    Qt::Key move;
    // Its column and row must be the cell `move` leads to from `first`; the key does the moving,
    // so a wrong number here would not steer the cursor. {1, 1} with Key_Right needs {2, 1}, and
    // {1, 1} with Key_Down needs {1, 2}.
    TypedCell second;
};

// A cell of a grid: its column and row.
struct Cell {
    // The default {0, 0} is the header corner, where no case types. A case that gives a reason in
    // place of a route leaves its Cell like this, so look at the value or the reason before using
    // the position.
    long col = 0;
    long row = 0;
};

// Where the page stores what a grid shows: each line (a grid row, or a grid column where
// `acrossColumns`) is one row of `table`, the rows `lines` selects in the order the grid shows them; a
// cell's value is in the field its column (its row where `acrossColumns`) names. `following` are fields
// the save works out from others (left out where a test compares the table with what was typed).
struct StoredLines {
    // Null until With or RockPage supplies the lines; the entries of Cases() all have it set.
    const char* table = nullptr;
    // The order must be the order of the grid, because records are matched by position. For
    // samples it is substr(SAMPLE_CODE, 13): 'P0142CB001' takes characters 1 to 10 and the two
    // letters 11 and 12, so 'P0142CB001UD01' sorts as "01" and 'P0142CB001SS02' as "02". Sorting
    // by the whole code would put SS02 before UD01 and compare each with the other's cells.
    const char* lines = nullptr;   // "WHERE ... ORDER BY ..."
    // With false, grid row n is the nth selected record and the keys of `fields` are columns. With
    // true, grid column n is the nth record and the keys are rows: in Classification the key 3 is
    // row 3, CLASSI_GRAVEL, and column 2 is the second record, SS02.
    bool acrossColumns = false;
    // Keyed by grid number, so gaps are allowed and mean that no field is named for that column or
    // row: Layers has no 6, Classification no 1 or 12, RockUniaxial no 6 or 7. The map keeps just
    // one entry per key, so a number written twice would lose a field without an error.
    std::map<long, const char*> fields = {};
    // Field names only, with no cell number, since these are not in `fields`. Layers lists
    // LAYER_THICKNESS and RockUniaxial RUNI_WAVEV; the other cases leave it empty.
    std::vector<const char*> following = {};
};

// What a user types after the program has acted on the page (an editor or list it opened, a message,
// the page shown). A route the grid cannot take names its reason instead (`no...`).
struct AfterActs {
    // A value typed into `start`, Return, Down, Home and `afterHome` (to a cell the user may type into),
    // a value, Return.
    Cell start = {};
    // Must suit the cell `start`, in the same way as a TypedCell value: "GW" for the USCS column
    // of Layers, "45" for the SPT_N column of Spt.
    const char* startValue = nullptr;
    // Empty when the cell Home leads to can be typed into directly. Otherwise these keys walk on
    // to one that can: in Samples three Key_Right presses go from column 1 to column 4,
    // SAMPLE_DEPTH_FROM. A new column in front of the target needs one more key here.
    std::vector<Qt::Key> afterHome = {};
    // Goes into the line below `start`, because Down is pressed before Home. In Spt, "45" is typed
    // at {2, 1}, Down gives {2, 2}, Home gives {1, 2}, and "5" is then the depth of the second
    // row. On a grid with tests across the columns the next line is another field: in Compaction
    // it is row 4, CBR_D_GS, typed as "2.65".
    const char* homeValue = nullptr;
    // On the page just opened: Down, Up, then `toValue`, then `firstValue` typed, Return.
    std::vector<Qt::Key> toValue = {};
    // Must fit the cell where `toValue` ends, which depends on the cell the page makes active when
    // it loads. Down followed by Up returns to the same row, so only `toValue` changes the
    // position. Null exactly in the cases that give `noFirstKeys`.
    const char* firstValue = nullptr;
    // A sentence saying why the route is left out, set for WaterPressureSteps and
    // PermeabilityReadings. Each case of the table has either this or `firstValue`, never both, so
    // a test can choose by checking which one is null.
    const char* noFirstKeys = nullptr;
    // `refused` typed into `refusedAt` ("" : the cell emptied with Delete), which the page takes as the
    // typing ends and refuses at 다음 with a box telling `toldAtNext` (part of its text); then
    // `afterRefusal` typed, Return.
    Cell refusedAt = {};
    // Null and "" differ: null means there is no such route, "" means the cell is emptied. Check
    // for null before looking at the length. This is also not GridCase::refused, which is turned
    // down as soon as its typing ends; this value stays in the cell until the user tries to go on.
    const char* refused = nullptr;
    // Has to be searched for inside the message and not compared with the whole of it. Several of
    // these texts begin with 번째, the ending of an ordinal number, so the number in front of it is
    // not part of the text given here.
    const char* toldAtNext = nullptr;
    // Has to be valid for `refusedAt`, which need not be the column of `start`. In QSystem the
    // typing starts in column 5 with "fresh", but the refused cell is column 4, RQD, so the value
    // that mends it is "75"; in Rmr it is "rough" for column 13.
    const char* afterRefusal = nullptr;
    // Set for the two consolidation grids. They leave `refused`, `toldAtNext` and `afterRefusal`
    // null and `refusedAt` at {0, 0}, so a test has to check this, or `refused`, before it types
    // anything.
    const char* noRefusal = nullptr;
};

// A grid of a data page: the page opened from the tree, the grid reached as a user reaches it, an entry
// starting on a number cell and one starting on a text cell where the grid has one; `refused` is a value
// the page refuses in the first number cell with the box `told`, as its typing ends (Change): a text
// warned about while it is typed (EditChange) stays as typed, no refusal.
struct GridCase {
    // The key CaseById looks for. It has to be unique, since the search stops at the first match
    // and a second case with the same id could not be reached by it.
    const char* id;
    // Tells apart grids that share a page: 현장수압 and 현장수압 (단계) are both on frmLabInfo and have the
    // same node.
    const char* name;
    // Tree key of the page, the borehole name followed by the page's own part, as in "CB001Layer".
    // It identifies a page and not a grid: the FieldGrid cases all use "CB001Lab", and the three
    // triaxial cases share "CB001Sandtriaxial".
    QString node;
    // The name of the concrete page, even where the grid is reached through a shared type:
    // Classification gives "frmClassification" while its accessor casts to TestEntryForm. The
    // spelling "frmMeterial" is the one the class has, so keep it.
    QString pageName;
    // Left empty where the grid needs no further step after the page opens, as for Layers,
    // Samples, Material, the SoilColumns pages and the rock pages. Calling an empty std::function
    // throws std::bad_function_call, so test it before the call.
    std::function<void(forms::Form&)> arrive;
    // Returns a reference to a grid that belongs to the form, so it must not be kept after the
    // form is gone. Call it after `arrive`: it only looks up the control, and does not bring its
    // tab to the front.
    std::function<grid::SpreadGrid&(forms::Form&)> grid;
    // Never empty in the table. The entry on number cells comes first and the one on text cells,
    // if there is one, second. TriaxialSummary keeps to this although its text row lies higher:
    // {1, 5} comes before {1, 2}.
    std::vector<Entry> entries;
    // Null where the case has no value that is refused as its typing ends: the SoilColumns and
    // triaxial cases, WaterPressureSteps, PermeabilityReadings and Pressuremeter. Most of those
    // have a refusal in `after` instead, which comes later, at 다음.
    const char* refused = nullptr;
    // Set together with `refused` and null together with it, so checking one of the two is enough.
    const char* told = nullptr;
    // Where the page stores the grid's cells, and the keys after the program's acts.
    StoredLines stored = {};
    // Starts empty so that a case can be written with its first fields by position; With or
    // RockPage then fills it in.
    AfterActs after = {};
};

// Completes a case whose leading fields were given by position or by a builder. The case is taken
// by value, so the caller's object is left alone, and whatever `stored` and `after` held before is
// replaced as a whole, not merged field by field.
inline GridCase With(GridCase c, StoredLines stored, AfterActs after)
{
    // Moved because `stored` is this function's own copy; its map and vector change owner without
    // being copied again.
    c.stored = std::move(stored);
    c.after = std::move(after);
    return c;
}

// Paired with the typed value "1234", which has four whole digits where the example in the
// message, 123.456, has three. The line break and the space at the end are part of the text, so
// trimming it here would break a comparison with the whole message.
inline const char* const kDepthDigits = "입력된 심도값이 최대값을 넘겼습니다.\r\n다시 입력하세요. 예) 123.456 ";
// The box shown while typing on the consolidation grids, for "6.3x" and "0.2x". Many `toldAtNext`
// values repeat the same words as literals, because there the text is expected at 다음; a change of
// wording has to be made in both places.
inline const char* const kNoNumber = "숫자를 입력하세요";

// The cast is to a reference, so a form of another class throws std::bad_cast here and does not
// give a null to carry on with. The same holds for the two helpers below and for the casts written
// inside the cases.
inline frmLabInfo& Field(forms::Form& f) { return dynamic_cast<frmLabInfo&>(f); }
// Serves the three triaxial cases, where tab number and grid number are equal: tab 0 is the
// summary, 1 is CU and 2 is UU.
inline frmTriaxialSand& Triaxial(forms::Form& f) { return dynamic_cast<frmTriaxialSand&>(f); }
// Serves the two consolidation cases, tab 0 with grid 0 and tab 1 with grid 1.
inline frmConsolidation& Consolidation(forms::Form& f) { return dynamic_cast<frmConsolidation&>(f); }

// A grid of the field test page: its tab shown by a click on its caption; the steps (9) and readings
// (10) grids show those of the first test, clicked in its list.
inline GridCase FieldGrid(const char* id, const char* name, int tab, int index, std::vector<Entry> entries,
                   const char* refused = nullptr, const char* told = kDepthDigits)
{
    // The lambdas capture `tab` and `index` by value because they are stored in the table and run
    // long after this call has returned. `told` defaults to the depth message, but the last line
    // drops it when `refused` is null: WaterPressureSteps passes neither, and so gets null for
    // both and not a message without a value.
    return {id, name, "CB001Lab", "frmLabInfo",
            [tab, index](forms::Form& f) {
                // The tab is shown before the list in it is clicked. For grids 0 to 8 the tab and
                // the index are equal and nothing more is needed. WaterPressureSteps has tab 4 and
                // index 9, so the first row of list grid 4 is clicked as well; its queries
                // therefore read the first test, 'P0142CB001W01'. PermeabilityReadings does the
                // same with tab 5 and index 10.
                ClickTab(Field(f).SSTab, tab);
                if (index != tab)
                    ClickCell(Field(f).fpSpread(tab), 2, 1);
            },
            [index](forms::Form& f) -> grid::SpreadGrid& { return Field(f).fpSpread(index); },
            std::move(entries), refused, refused ? told : nullptr};
}

// A row of a list tab of the field test page, in the order saved.
#define LIST_ROW(table, field) "SELECT " field " FROM " table " WHERE HOLE_CODE = 'P0142CB001' ORDER BY rowid LIMIT 1"

// For soil test pages with one sample per column. The entries go along a row, so the first value
// belongs to UD01 in column 1 and the second to SS02 in column 2, which shows whether a save mixes
// up two samples.
inline GridCase SoilColumns(const char* id, const char* name, const char* node, const char* page, std::vector<Entry> entries)
{
    // The empty braces are `arrive`, as the grid is there once the page is open. One cast to
    // TestEntryForm does for all these pages. `refused` and `told` stay null, and `stored` and
    // `after` are left for With to fill.
    return {id, name, node, page, {},
            [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<TestEntryForm&>(f).fpSpread; },
            std::move(entries)};
}

// A rock test page: its tests are columns, the depths their first rows; the same keys after the
// page's acts on each.
inline GridCase RockPage(const char* id, const char* name, const char* node, const char* page, std::vector<Entry> entries,
                         StoredLines stored)
{
    // Returns a finished case, so it is not wrapped in With. The shared keys need rows 3 and 4 to
    // take numbers on each rock page: "10" goes into {2, 3}, Down and Home lead to {1, 4}, and "1"
    // is typed there, which is length and then diameter in RockUniaxial. `toValue` stays empty, so
    // "0.5" goes into the cell that is active after loading. A page with other rows there needs
    // its own AfterActs.
    return {id, name, node, page, {},
            [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<RockTestForm&>(f).fpSpread; },
            std::move(entries), "1234", kDepthDigits, std::move(stored),
            AfterActs{.start = {2, 3},
                      .startValue = "10",
                      .homeValue = "1",
                      .firstValue = "0.5",
                      .refusedAt = {1, 3},
                      .refused = "1a",
                      .toldAtNext = "숫자를 입력하세요",
                      .afterRefusal = "10"}};
}

// Joins adjacent string literals into a quoted SQL value: SAMPLE("UD01") becomes 'P0142CB001UD01'.
// The argument has to be a literal, not a variable. It also builds triaxial test codes, which are
// the sample code plus the kind of test, as in SAMPLE("UD01CU").
#define SAMPLE(code) "'P0142CB001" code "'"

// The vector is a local static of an inline function, so source files including this header share
// one table. It is built once, at the first call, and lives until the program ends; references to
// its cases therefore stay valid, and being constant they cannot be changed by one test for the
// next.
inline const std::vector<GridCase>& Cases()
{
    // The queries rely on the codes of the stored site: hole 'P0142CB001', samples UD01 and SS02,
    // and test codes such as W01 or N01. Grids read with LIST_ROW have no such code in their
    // queries; those take the first record by rowid, so their entries must stay in grid row 1. The
    // fields of StoredLines and AfterActs are named, and C++ wants them in the order of their
    // declaration, so reordering a struct means reordering the cases too.
    static const std::vector<GridCase> cases{
        With({"Layers", "지층 정보", "CB001Layer", "frmLayerInfo", {},
         [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<frmLayerInfo&>(f).fpSpread; },
         {{{1, 1, "1", "SELECT LAYER_DEPTH_FROM FROM GEO_LAYER_INFO WHERE LAYER_CODE = 'P0142CB001L01'"},
           Qt::Key_Right,
           {2, 1, "2.5", "SELECT LAYER_DEPTH_TO FROM GEO_LAYER_INFO WHERE LAYER_CODE = 'P0142CB001L01'"}}},
         "1234", kDepthDigits},
             StoredLines{.table = "GEO_LAYER_INFO",
                         .lines = "WHERE HOLE_CODE = 'P0142CB001' ORDER BY LAYER_CODE",
                         .fields = {{1, "LAYER_DEPTH_FROM"}, {2, "LAYER_DEPTH_TO"}, {3, "LAYER_ENG_NAME"},
                                    {4, "LAYER_SCIENCE_NAME"}, {5, "LAYER_SOIL_COLOR"}, {7, "LAYER_DESC"}},
                         .following = {"LAYER_THICKNESS"}},
             // The USCS codes, a list the user types into: 지층색 and 현장기술 take no typing (the colour
             // composer of the "..." button and the box below the grid write them).
             AfterActs{.start = {4, 1},
                       .startValue = "GW",
                       .afterHome = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right},
                       .homeValue = "CL",
                       .toValue = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right},
                       .firstValue = "GW",
                       .refusedAt = {4, 1},
                       .refused = "",
                       .toldAtNext = "1 번 USCS코드를 입력 하세요!",
                       .afterRefusal = "GW"}),
        With({"Samples", "시료채취정보", "CB001Sample", "frmSampleInfo", {},
         [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<frmSampleInfo&>(f).fpSpread; },
         {{{4, 1, "2.5", "SELECT SAMPLE_DEPTH_FROM FROM GEO_SAMPLE_INFO WHERE SAMPLE_CODE = " SAMPLE("UD01")},
           Qt::Key_Right,
           {5, 1, "3.5", "SELECT SAMPLE_DEPTH_TO FROM GEO_SAMPLE_INFO WHERE SAMPLE_CODE = " SAMPLE("UD01")}}},
         "1234", kDepthDigits},
             StoredLines{.table = "GEO_SAMPLE_INFO",
                         .lines = "WHERE HOLE_CODE = 'P0142CB001' ORDER BY substr(SAMPLE_CODE, 13)",
                         .fields = {{1, "SAMPLE_CODE"}, {2, "SAMPLE_SHAPE"}, {3, "SAMPLE_SAMPLING_METHOD"},
                                    {4, "SAMPLE_DEPTH_FROM"}, {5, "SAMPLE_DEPTH_TO"}}},
             AfterActs{.start = {5, 1},
                       .startValue = "2.5",
                       .afterHome = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right},
                       .homeValue = "3.5",
                       .toValue = {Qt::Key_Right, Qt::Key_Right},
                       .firstValue = "0.5",
                       .refusedAt = {4, 1},
                       .refused = "",
                       .toldAtNext = "번째 시료채취 심도(From)를 입력하세요!",
                       .afterRefusal = "0.5"}),
        With({"Material", "기본물성시험정보", "CB001Meterial", "frmMeterial", {},
         [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<frmMeterial&>(f).fpSpread(0); },
         {{{5, 1, "25", "SELECT SAMPLE_WC FROM GEO_SAMPLE_INFO WHERE SAMPLE_CODE = " SAMPLE("UD01")},
           Qt::Key_Right,
           {6, 1, "40", "SELECT SAMPLE_LL FROM GEO_SAMPLE_INFO WHERE SAMPLE_CODE = " SAMPLE("UD01")}}},
         "150", "입력된 값이 100%를 넘습니다.\r\n다시 입력하세요."},
             StoredLines{.table = "GEO_SAMPLE_INFO",
                         .lines = "WHERE HOLE_CODE = 'P0142CB001' ORDER BY substr(SAMPLE_CODE, 13)",
                         .fields = {{3, "SAMPLE_USCS"}, {4, "SAMPLE_GS"}, {5, "SAMPLE_WC"}, {6, "SAMPLE_LL"},
                                    {7, "SAMPLE_PI"}, {8, "SAMPLE_RD"}}},
             AfterActs{.start = {5, 1},
                       .startValue = "25",
                       .afterHome = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right},
                       .homeValue = "2.68",
                       .toValue = {Qt::Key_Right},
                       .firstValue = "2.68",
                       .refusedAt = {4, 1},
                       .refused = "1a",
                       .toldAtNext = "숫자를 입력하세요",
                       .afterRefusal = "2.68"}),
        With(FieldGrid("Spt", "표준관입시험", 0, 0,
                  {{{1, 1, "2", LIST_ROW("GEO_SPT", "DEPTH_SPT")}, Qt::Key_Right, {2, 1, "45", LIST_ROW("GEO_SPT", "SPT_N")}}},
                  "1234"),
             StoredLines{.table = "GEO_SPT",
                         .lines = "WHERE HOLE_CODE = 'P0142CB001' ORDER BY rowid",
                         .fields = {{1, "DEPTH_SPT"}, {2, "SPT_N"}, {3, "SPT_DEPTH"}}},
             AfterActs{.start = {2, 1},
                       .startValue = "45",
                       .homeValue = "5",
                       .firstValue = "2",
                       .refusedAt = {1, 1},
                       .refused = "",
                       .toldAtNext = "번째 표준관입시험 심도를 입력하세요!",
                       .afterRefusal = "2"}),
        With(FieldGrid("TcrRqd", "TCR/RQD", 1, 1,
                  {{{1, 1, "0.5", LIST_ROW("GEO_RQD", "RT_DEPTH_FROM")}, Qt::Key_Right,
                    {2, 1, "2.5", LIST_ROW("GEO_RQD", "RT_DEPTH_TO")}}},
                  "1234"),
             StoredLines{.table = "GEO_RQD",
                         .lines = "WHERE HOLE_CODE = 'P0142CB001' ORDER BY rowid",
                         .fields = {{1, "RT_DEPTH_FROM"}, {2, "RT_DEPTH_TO"}, {3, "TCR"}, {4, "RQD"}}},
             AfterActs{.start = {3, 1},
                       .startValue = "80",
                       .homeValue = "3.5",
                       .firstValue = "0.5",
                       .refusedAt = {3, 1},
                       .refused = "",
                       .toldAtNext = "번째 TCR 회수율를 입력하세요!",
                       .afterRefusal = "80"}),
        With(FieldGrid("Dsf", "DSF", 2, 2,
                  {{{1, 1, "0.5", LIST_ROW("GEO_DSF", "DSF_DEPTH_FROM")}, Qt::Key_Right,
                    {2, 1, "2.5", LIST_ROW("GEO_DSF", "DSF_DEPTH_TO")}},
                   {{3, 1, "D2", LIST_ROW("GEO_DSF", "DSF_DECOMPOSITION")}, Qt::Key_Right,
                    {4, 1, "S3", LIST_ROW("GEO_DSF", "DSF_STRENGTH")}}},
                  "1234"),
             StoredLines{.table = "GEO_DSF",
                         .lines = "WHERE HOLE_CODE = 'P0142CB001' ORDER BY rowid",
                         .fields = {{1, "DSF_DEPTH_FROM"}, {2, "DSF_DEPTH_TO"}, {3, "DSF_DECOMPOSITION"},
                                    {4, "DSF_STRENGTH"}, {5, "DSF_FRACTURING"}}},
             AfterActs{.start = {3, 1},
                       .startValue = "D2",
                       .homeValue = "3.5",
                       .firstValue = "0.5",
                       .refusedAt = {3, 1},
                       .refused = "",
                       .toldAtNext = "번째 DSF D를 입력하세요!",
                       .afterRefusal = "D2"}),
        With(FieldGrid("JointSpacing", "절리간격", 3, 3,
                  {{{1, 1, "0.5", LIST_ROW("GEO_SLICKENSIDE_INFO", "SLICKENSIDE_DEPTH_FROM")}, Qt::Key_Right,
                    {2, 1, "2.5", LIST_ROW("GEO_SLICKENSIDE_INFO", "SLICKENSIDE_DEPTH_TO")}},
                   {{6, 1, "N30E", LIST_ROW("GEO_SLICKENSIDE_INFO", "SLICKENSIDE_DIRECTION")}, Qt::Key_Right,
                    {7, 1, "70SE", LIST_ROW("GEO_SLICKENSIDE_INFO", "SLICKENSIDE_ANGLE")}}},
                  "1234"),
             StoredLines{.table = "GEO_SLICKENSIDE_INFO",
                         .lines = "WHERE HOLE_CODE = 'P0142CB001' ORDER BY rowid",
                         .fields = {{1, "SLICKENSIDE_DEPTH_FROM"}, {2, "SLICKENSIDE_DEPTH_TO"},
                                    {3, "SLICKENSIDE_MAX"}, {4, "SLICKENSIDE_MIN"}, {5, "SLICKENSIDE_AVG"},
                                    {6, "SLICKENSIDE_DIRECTION"}, {7, "SLICKENSIDE_ANGLE"},
                                    {8, "SLICKENSIDE_ROUGH"}}},
             AfterActs{.start = {6, 1},
                       .startValue = "N30E",
                       .homeValue = "3.5",
                       .firstValue = "0.5",
                       .refusedAt = {6, 1},
                       .refused = "",
                       .toldAtNext = "번째 절리간격 절리주향을 입력하세요!",
                       .afterRefusal = "N30E"}),
        With(FieldGrid("WaterPressure", "현장수압", 4, 4,
                  {{{3, 1, "0.5", "SELECT FIELDWP_DEPTH_FROM FROM GEO_FIELD_WATERPRESSURE WHERE WP_CODE = 'P0142CB001W01'"},
                    Qt::Key_Right,
                    {4, 1, "2.5", "SELECT FIELDWP_DEPTH_TO FROM GEO_FIELD_WATERPRESSURE WHERE WP_CODE = 'P0142CB001W01'"}},
                   {{9, 1, "kim", "SELECT FIELDWP_INSPECTED_BY FROM GEO_FIELD_WATERPRESSURE WHERE WP_CODE = 'P0142CB001W01'"},
                    Qt::Key_Right,
                    {10, 1, "lee", "SELECT FIELDWP_CHECKED_BY FROM GEO_FIELD_WATERPRESSURE WHERE WP_CODE = 'P0142CB001W01'"}}},
                  "1234"),
             StoredLines{.table = "GEO_FIELD_WATERPRESSURE",
                         .lines = "WHERE HOLE_CODE = 'P0142CB001' ORDER BY WP_CODE",
                         .fields = {{1, "WP_CODE"}, {2, "FIELDWP_PACKER_TYPE"}, {3, "FIELDWP_DEPTH_FROM"},
                                    {4, "FIELDWP_DEPTH_TO"}, {5, "FIELDWP_TEST_SPACING"},
                                    {6, "FIELDWB_WATER_PRESSURE"}, {7, "FIELDWP_AVG_PERMEABILITY"},
                                    {8, "FIELDWP_LU"}, {9, "FIELDWP_INSPECTED_BY"}, {10, "FIELDWP_CHECKED_BY"},
                                    {11, "FIELDWP_REMARK"}}},
             AfterActs{.start = {11, 1},
                       .startValue = "W1",
                       .afterHome = {Qt::Key_Right},
                       .homeValue = "double",
                       .firstValue = "single",
                       .refusedAt = {9, 1},
                       .refused = "",
                       .toldAtNext = "번째 현장수압시험 조사자를 입력하세요!",
                       .afterRefusal = "kim"}),
        With(FieldGrid("WaterPressureSteps", "현장수압 (단계)", 4, 9,
                  {{{2, 1, "1.5",
                     "SELECT WPTEST_WATER_PRESSURE FROM GEO_WP_TEST WHERE WP_CODE = 'P0142CB001W01' AND WPTEST_ORDER = 1"},
                    Qt::Key_Right,
                    {3, 1, "120", "SELECT WPTEST_TOTAL_HEAD FROM GEO_WP_TEST WHERE WP_CODE = 'P0142CB001W01' AND WPTEST_ORDER = 1"}}}),
             StoredLines{.table = "GEO_WP_TEST",
                         .lines = "WHERE WP_CODE = 'P0142CB001W01' ORDER BY WPTEST_ORDER",
                         .fields = {{2, "WPTEST_WATER_PRESSURE"}, {3, "WPTEST_TOTAL_HEAD"}, {4, "WPTEST_QUANTITY"},
                                    {5, "WPTEST_PERMEABILITY"}, {6, "WPLUGEON_PRESSURE"},
                                    {7, "WPLUGEON_INJECT_WATER"}, {8, "WPLUGEON_LU"}}},
             AfterActs{.start = {3, 1},
                       .startValue = "120",
                       .homeValue = "130",
                       // no first keys on this grid, for the reason told:
                       .noFirstKeys = "the page's load makes no cell of this grid active: it shows the rows of the test "
                                      "clicked in the list above it",
                       .refusedAt = {3, 1},
                       .refused = "1a",
                       .toldAtNext = "숫자를 입력하세요",
                       .afterRefusal = "120"}),
        With(FieldGrid("Permeability", "현장투수", 5, 5,
                  {{{2, 1, "0.5", "SELECT FIELDPER_DEPTH_FROM FROM GEO_FIELD_PERMEABILITY WHERE FIELDPER_CODE = 'P0142CB001E01'"},
                    Qt::Key_Right,
                    {3, 1, "2.5", "SELECT FIELDPER_DEPTH_TO FROM GEO_FIELD_PERMEABILITY WHERE FIELDPER_CODE = 'P0142CB001E01'"}},
                   {{7, 1, "kim", "SELECT FIELDPER_INSPECTED_BY FROM GEO_FIELD_PERMEABILITY WHERE FIELDPER_CODE = 'P0142CB001E01'"},
                    Qt::Key_Right,
                    {8, 1, "lee", "SELECT FIELDPER_CHECKED_BY FROM GEO_FIELD_PERMEABILITY WHERE FIELDPER_CODE = 'P0142CB001E01'"}}},
                  "1234"),
             StoredLines{.table = "GEO_FIELD_PERMEABILITY",
                         .lines = "WHERE HOLE_CODE = 'P0142CB001' ORDER BY FIELDPER_CODE",
                         .fields = {{1, "FIELDPER_CODE"}, {2, "FIELDPER_DEPTH_FROM"}, {3, "FIELDPER_DEPTH_TO"},
                                    {4, "FIELDPER_CASING_DIA"}, {5, "FIELDPER_CASING_HEIGHT"},
                                    {6, "FIELDPER_AVG_PERMEABILITY"}, {7, "FIELDPER_INSPECTED_BY"},
                                    {8, "FIELDPER_CHECKED_BY"}, {9, "FIELDPER_REMARK"}}},
             AfterActs{.start = {9, 1},
                       .startValue = "P1",
                       .afterHome = {Qt::Key_Right},
                       .homeValue = "3.5",
                       .firstValue = "0.5",
                       .refusedAt = {7, 1},
                       .refused = "",
                       .toldAtNext = "번째 현장투수시험 조사자를 입력하세요!",
                       .afterRefusal = "kim"}),
        With(FieldGrid("PermeabilityReadings", "현장투수 (측정)", 5, 10,
                  {{{1, 1, "5",
                     "SELECT FIELDPER_SUB_TIME FROM GEO_FIELDPER_SUB WHERE FIELDPER_CODE = 'P0142CB001E01' "
                     "ORDER BY FIELDPER_SUB_TIME LIMIT 1"},
                    Qt::Key_Right,
                    {2, 1, "120",
                     "SELECT FIELDPER_SUB_TOTAL_HEAD FROM GEO_FIELDPER_SUB WHERE FIELDPER_CODE = 'P0142CB001E01' "
                     "ORDER BY FIELDPER_SUB_TIME LIMIT 1"}}}),
             StoredLines{.table = "GEO_FIELDPER_SUB",
                         .lines = "WHERE FIELDPER_CODE = 'P0142CB001E01' ORDER BY FIELDPER_SUB_TIME",
                         .fields = {{1, "FIELDPER_SUB_TIME"}, {2, "FIELDPER_SUB_TOTAL_HEAD"},
                                    {3, "FIELDPER_SUB_FALLING_HEAD"}, {4, "FIELDPER_SUB_WATER_LOOSE"},
                                    {5, "FIELDPER_SUB_QUANTITY"}, {6, "FIELDPER_SUB_PERMEABILITY"}}},
             AfterActs{.start = {2, 1},
                       .startValue = "120",
                       .homeValue = "15",
                       // no first keys on this grid, for the reason told:
                       .noFirstKeys = "the page's load makes no cell of this grid active: it shows the rows of the test "
                                      "clicked in the list above it",
                       .refusedAt = {2, 1},
                       .refused = "1a",
                       .toldAtNext = "숫자를 입력하세요",
                       .afterRefusal = "120"}),
        With(FieldGrid("Pressuremeter", "공내재하", 6, 6,
                  {{{2, 1, "1.5", "SELECT FIELDPRES_DEPTH FROM GEO_FIELD_PRESSUREMETER WHERE FIELDPRES_CODE = 'P0142CB001D01'"},
                    Qt::Key_Right,
                    {3, 1, "55", "SELECT FIELDPRES_KP FROM GEO_FIELD_PRESSUREMETER WHERE FIELDPRES_CODE = 'P0142CB001D01'"}},
                   {{6, 1, "kim", "SELECT FIELDPRES_INSPECTED_BY FROM GEO_FIELD_PRESSUREMETER WHERE FIELDPRES_CODE = 'P0142CB001D01'"},
                    Qt::Key_Right,
                    {7, 1, "lee", "SELECT FIELDPRES_CHECKED_BY FROM GEO_FIELD_PRESSUREMETER WHERE FIELDPRES_CODE = 'P0142CB001D01'"}}},
                  nullptr, nullptr),
             StoredLines{.table = "GEO_FIELD_PRESSUREMETER",
                         .lines = "WHERE HOLE_CODE = 'P0142CB001' ORDER BY FIELDPRES_CODE",
                         .fields = {{1, "FIELDPRES_CODE"}, {2, "FIELDPRES_DEPTH"}, {3, "FIELDPRES_KP"},
                                    {4, "FIELDPRES_EP"}, {5, "FIELDPRES_TUBE_TYPE"}, {6, "FIELDPRES_INSPECTED_BY"},
                                    {7, "FIELDPRES_CHECKED_BY"}}},
             AfterActs{.start = {7, 1},
                       .startValue = "lee",
                       .afterHome = {Qt::Key_Right},
                       .homeValue = "5",
                       .firstValue = "2",
                       .refusedAt = {6, 1},
                       .refused = "",
                       .toldAtNext = "번째 공내재하시험 조사자를 입력하세요!",
                       .afterRefusal = "kim"}),
        With(FieldGrid("QSystem", "Q-system", 7, 7,
                  {{{1, 1, "0.5", LIST_ROW("GEO_Q", "DEPTH_FROM")}, Qt::Key_Right, {2, 1, "2.5", LIST_ROW("GEO_Q", "DEPTH_TO")}},
                   {{5, 1, "fresh", LIST_ROW("GEO_Q", "RQD_DESC")}, Qt::Key_Right, {6, 1, "9", LIST_ROW("GEO_Q", "JN")}}},
                  "1234"),
             StoredLines{.table = "GEO_Q",
                         .lines = "WHERE HOLE_CODE = 'P0142CB001' ORDER BY rowid",
                         .fields = {{1, "DEPTH_FROM"}, {2, "DEPTH_TO"}, {3, "ROCK_TYPE"}, {4, "RQD"},
                                    {5, "RQD_DESC"}, {6, "JN"}, {7, "JN_DESC"}, {8, "JR"}, {9, "JR_DESC"},
                                    {10, "JA"}, {11, "JA_DESC"}, {12, "JW"}, {13, "JW_DESC"}, {14, "SRF"},
                                    {15, "SRF_DESC"}}},
             AfterActs{.start = {5, 1},
                       .startValue = "fresh",
                       .homeValue = "3.5",
                       .firstValue = "0.5",
                       .refusedAt = {4, 1},
                       .refused = "",
                       .toldAtNext = "번째 Q 시스템 정보 코어회수률을 입력하세요!",
                       .afterRefusal = "75"}),
        With(FieldGrid("Rmr", "RMR", 8, 8,
                  {{{1, 1, "0.5", LIST_ROW("GEO_RMR", "DEPTH_FROM")}, Qt::Key_Right, {2, 1, "2.5", LIST_ROW("GEO_RMR", "DEPTH_TO")}},
                   {{6, 1, "strong", LIST_ROW("GEO_RMR", "ROCK_STRENGTH_DESC")}, Qt::Key_Right,
                    {7, 1, "75", LIST_ROW("GEO_RMR", "RQD")}}},
                  "1234"),
             StoredLines{.table = "GEO_RMR",
                         .lines = "WHERE HOLE_CODE = 'P0142CB001' ORDER BY rowid",
                         .fields = {{1, "DEPTH_FROM"}, {2, "DEPTH_TO"}, {3, "ROCK_TYPE"}, {4, "ROCK_STRENGTH"},
                                    {5, "ROCK_STRENGTH_POINT"}, {6, "ROCK_STRENGTH_DESC"}, {7, "RQD"},
                                    {8, "RQD_POINT"}, {9, "RQD_DESC"}, {10, "JOINTS_SPACING"},
                                    {11, "JOINTS_SPACING_POINT"}, {12, "JOINTS_SPACING_DESC"},
                                    {13, "JOINT_CONDITION"}, {14, "JOINT_CONDITION_POINT"},
                                    {15, "GROUNDWATER_CONDITION"}, {16, "GROUNDWATER_CONDITION_POINT"},
                                    {17, "JOINT_ORIENTATION"}, {18, "JOINT_ORIENTATION_POINT"},
                                    {19, "JOINT_ORIENTATION_DESC"}}},
             AfterActs{.start = {6, 1},
                       .startValue = "strong",
                       .homeValue = "3.5",
                       .firstValue = "0.5",
                       .refusedAt = {13, 1},
                       .refused = "",
                       .toldAtNext = "번째 RMR 분석정보 절리상태를 입력하세요!",
                       .afterRefusal = "rough"}),
        With(SoilColumns("Classification", "입도", "CB001Sandgrain", "frmClassification",
                    {{{1, 3, "12.5", "SELECT CLASSI_GRAVEL FROM GEO_CLASSIFICATION WHERE SAMPLE_CODE = " SAMPLE("UD01")},
                      Qt::Key_Right,
                      {2, 3, "17.5", "SELECT CLASSI_GRAVEL FROM GEO_CLASSIFICATION WHERE SAMPLE_CODE = " SAMPLE("SS02")}}}),
             StoredLines{.table = "GEO_CLASSIFICATION",
                         .lines = "WHERE SAMPLE_CODE LIKE 'P0142CB001%' ORDER BY substr(SAMPLE_CODE, 13)",
                         .acrossColumns = true,
                         .fields = {{2, "CLASSI_NATURE"}, {3, "CLASSI_GRAVEL"}, {4, "CLASSI_SAND"},
                                    {5, "CLASSI_SILT"}, {6, "CLASSI_CLAY"}, {7, "CLASSI_D10"}, {8, "CLASSI_D30"},
                                    {9, "CLASSI_D60"}, {10, "CLASSI_CU"}, {11, "CLASSI_CG"}, {13, "CLASSI_NO4"},
                                    {14, "CLASSI_NO6"}, {15, "CLASSI_NO8"}, {16, "CLASSI_NO10"},
                                    {17, "CLASSI_NO12"}, {18, "CLASSI_NO16"}, {19, "CLASSI_NO20"},
                                    {20, "CLASSI_NO30"}, {21, "CLASSI_NO40"}, {22, "CLASSI_NO50"},
                                    {23, "CLASSI_NO60"}, {24, "CLASSI_NO70"}, {25, "CLASSI_NO100"},
                                    {26, "CLASSI_NO140"}, {27, "CLASSI_NO200"}, {28, "CLASSI_NO005"}}},
             AfterActs{.start = {2, 3},
                       .startValue = "12.5",
                       .homeValue = "30",
                       .firstValue = "12.5",
                       .refusedAt = {1, 3},
                       .refused = "1a",
                       .toldAtNext = "숫자를 입력하세요",
                       .afterRefusal = "12.5"}),
        With(SoilColumns("Compaction", "다짐", "CB001Sandput", "frmCBR",
                    {{{1, 3, "1.85", "SELECT CBR_D_RD FROM GEO_CBR_COMPAC WHERE SAMPLE_CODE = " SAMPLE("UD01")},
                      Qt::Key_Right,
                      {2, 3, "1.95", "SELECT CBR_D_RD FROM GEO_CBR_COMPAC WHERE SAMPLE_CODE = " SAMPLE("SS02")}}}),
             StoredLines{.table = "GEO_CBR_COMPAC",
                         .lines = "WHERE SAMPLE_CODE LIKE 'P0142CB001%' ORDER BY substr(SAMPLE_CODE, 13)",
                         .acrossColumns = true,
                         .fields = {{2, "CBR_MOD_CBR"}, {3, "CBR_D_RD"}, {4, "CBR_D_GS"}, {5, "CBR_D_COMPACTION"},
                                    {6, "CBR_D_CMC"}, {7, "CBR_A_RD"}, {8, "CBR_A_GS"}, {9, "CBR_A_COMPACTION"},
                                    {10, "CBR_A_CMC"}, {11, "CBR_55_SWELLING"}, {12, "CBR_55_SOAKING"},
                                    {13, "CBR_55_MOULDING"}, {14, "CBR_25_SWELLING"}, {15, "CBR_25_SOAKING"},
                                    {16, "CBR_25_MOULDING"}, {17, "CBR_10_SWELLING"}, {18, "CBR_10_SOAKING"},
                                    {19, "CBR_10_MOULDING"}}},
             AfterActs{.start = {2, 3},
                       .startValue = "1.85",
                       .homeValue = "2.65",
                       .firstValue = "5.5",
                       .refusedAt = {1, 3},
                       .refused = "1a",
                       .toldAtNext = "숫자를 입력하세요",
                       .afterRefusal = "1.85"}),
        With(SoilColumns("UnconfinedSoil", "일축압축 (토질)", "CB001Sanduniaxial", "frmUnConfinedComp",
                    {{{1, 3, "10.5", "SELECT UNCONF_UNDISTURB_HEIGHT FROM GEO_UNCONFINED_USUAL WHERE SAMPLE_CODE = " SAMPLE("UD01")},
                      Qt::Key_Right,
                      {2, 3, "11.5", "SELECT UNCONF_UNDISTURB_HEIGHT FROM GEO_UNCONFINED_USUAL WHERE SAMPLE_CODE = " SAMPLE("SS02")}},
                     {{1, 17, "UD", "SELECT UNCONF_SAMPLE_SHAPE FROM GEO_UNCONFINED_USUAL WHERE SAMPLE_CODE = " SAMPLE("UD01")},
                      Qt::Key_Right,
                      {2, 17, "SPT", "SELECT UNCONF_SAMPLE_SHAPE FROM GEO_UNCONFINED_USUAL WHERE SAMPLE_CODE = " SAMPLE("SS02")}}}),
             StoredLines{.table = "GEO_UNCONFINED_USUAL",
                         .lines = "WHERE SAMPLE_CODE LIKE 'P0142CB001%' ORDER BY substr(SAMPLE_CODE, 13)",
                         .acrossColumns = true,
                         .fields = {{1, "UNCONF_RINGFACTOR"}, {2, "UNCONF_LOAD_SCALE"},
                                    {3, "UNCONF_UNDISTURB_HEIGHT"}, {4, "UNCONF_UNDISTURB_DIA"},
                                    {5, "UNCONF_UNDISTURB_W"}, {6, "UNCONF_UNDISTURB_RT"},
                                    {7, "UNCONF_UNDISTURB_E"}, {8, "UNCONF_UNDISTURB_S"},
                                    {9, "UNCONF_UNDISTURB_COMPSTRENGTH"}, {10, "UNCONF_REMOULD_HEIGHT"},
                                    {11, "UNCONF_REMOULD_DIA"}, {12, "UNCONF_REMOULD_W"},
                                    {13, "UNCONF_REMOULD_RT"}, {14, "UNCONF_REMOULD_E"}, {15, "UNCONF_REMOULD_S"},
                                    {16, "UNCONF_REMOULD_COMPSTRENGTH"}, {17, "UNCONF_SAMPLE_SHAPE"}}},
             AfterActs{.start = {2, 3},
                       .startValue = "10.5",
                       .homeValue = "5",
                       .firstValue = "2.5",
                       .refusedAt = {1, 3},
                       .refused = "1a",
                       .toldAtNext = "숫자를 입력하세요",
                       .afterRefusal = "10.5"}),
        With({"ConsolidationSummary", "압밀 (기본정보)", "CB001Sandconsolidation", "frmConsolidation",
         [](forms::Form& f) { ClickTab(Consolidation(f).SSTab, 0); },
         [](forms::Form& f) -> grid::SpreadGrid& { return Consolidation(f).fpSpread(0); },
         // one column: the arrow that moves on is Down
         {{{1, 1, "6.35", "SELECT CONSOL_SAMPLE_DIA FROM GEO_CONSOLIDATION_USUAL WHERE SAMPLE_CODE = " SAMPLE("UD01")},
           Qt::Key_Down,
           {1, 2, "2.5", "SELECT CONSOL_SAMPLE_HEIGHT FROM GEO_CONSOLIDATION_USUAL WHERE SAMPLE_CODE = " SAMPLE("UD01")}}},
         "6.3x", kNoNumber},
             StoredLines{.table = "GEO_CONSOLIDATION_USUAL",
                         .lines = "WHERE SAMPLE_CODE = 'P0142CB001UD01'",
                         .acrossColumns = true,
                         .fields = {{1, "CONSOL_SAMPLE_DIA"}, {2, "CONSOL_SAMPLE_HEIGHT"}, {3, "CONSOL_WS"},
                                    {4, "CONSOL_W0"}, {5, "CONSOL_WF"}, {6, "CONSOL_S0"}, {7, "CONSOL_SF"},
                                    {8, "CONSOL_RD"}, {9, "CONSOL_RF"}, {10, "CONSOL_PC"}, {11, "CONSOL_CC"}}},
             AfterActs{.start = {1, 1},
                       .startValue = "6.35",
                       .homeValue = "2.5",
                       .firstValue = "6.35",
                       // no refusal at 다음 on this grid, for the reason told:
                       .noRefusal = "every cell refuses what is no number as its typing ends (the Change box), "
                                    "and 다음 refuses nothing else"}),
        With({"ConsolidationSteps", "압밀 (세부정보)", "CB001Sandconsolidation", "frmConsolidation",
         [](forms::Form& f) { ClickTab(Consolidation(f).SSTab, 1); },
         [](forms::Form& f) -> grid::SpreadGrid& { return Consolidation(f).fpSpread(1); },
         {{{1, 1, "0.25", "SELECT CONSOL_P FROM GEO_CONSOLIDATION WHERE SAMPLE_CODE = " SAMPLE("UD01") " ORDER BY rowid LIMIT 1"},
           Qt::Key_Right,
           {2, 1, "0.75",
            "SELECT CONSOL_P FROM GEO_CONSOLIDATION WHERE SAMPLE_CODE = " SAMPLE("UD01") " ORDER BY rowid LIMIT 1 OFFSET 1"}}},
         "0.2x", kNoNumber},
             StoredLines{.table = "GEO_CONSOLIDATION",
                         .lines = "WHERE SAMPLE_CODE = 'P0142CB001UD01' ORDER BY rowid",
                         .acrossColumns = true,
                         .fields = {{1, "CONSOL_P"}, {2, "CONSOL_SETTLEMENT"}, {3, "CONSOL_T90"}, {4, "CONSOL_E"},
                                    {5, "CONSOL_TWOHA"}, {6, "CONSOL_AV"}, {7, "CONSOL_CV"}, {8, "CONSOL_MV"},
                                    {9, "CONSOL_K"}, {10, "CONSOL_RP"}}},
             AfterActs{.start = {2, 1},
                       .startValue = "0.75",
                       .homeValue = "0.05",
                       .firstValue = "0.3",
                       // no refusal at 다음 on this grid, for the reason told:
                       .noRefusal = "every cell refuses what is no number as its typing ends (the Change box), "
                                    "and 다음 refuses nothing else"}),
        With({"TriaxialSummary", "삼축 (기본정보)", "CB001Sandtriaxial", "frmTriaxialSand",
         [](forms::Form& f) { ClickTab(Triaxial(f).SSTab, 0); },
         [](forms::Form& f) -> grid::SpreadGrid& { return Triaxial(f).fpSpread(0); },
         {{{1, 5, "32", "SELECT TRI_PHI_U FROM GEO_TRIAXIAL_USUAL WHERE TRI_CODE = " SAMPLE("UD01CU")},
           Qt::Key_Right,
           {2, 5, "28", "SELECT TRI_PHI_U FROM GEO_TRIAXIAL_USUAL WHERE TRI_CODE = " SAMPLE("UD01UU")}},
          {{1, 2, "UD", "SELECT TRI_TYPEOFSAMPLE FROM GEO_TRIAXIAL_USUAL WHERE TRI_CODE = " SAMPLE("UD01CU")},
           Qt::Key_Right,
           {2, 2, "DS", "SELECT TRI_TYPEOFSAMPLE FROM GEO_TRIAXIAL_USUAL WHERE TRI_CODE = " SAMPLE("UD01UU")}}}},
             StoredLines{.table = "GEO_TRIAXIAL_USUAL",
                         .lines = "WHERE SAMPLE_CODE = 'P0142CB001UD01' ORDER BY TRI_CODE",
                         .acrossColumns = true,
                         .fields = {{1, "TRI_TYPEOFTEST"}, {2, "TRI_TYPEOFSAMPLE"},
                                    {3, "TRI_TYPEOFCONTROLLEDTEST"}, {4, "TRI_NOSTRAIN"}, {5, "TRI_PHI_U"},
                                    {6, "TRI_CU"}}},
             AfterActs{.start = {2, 4},
                       .startValue = "10",
                       .homeValue = "32",
                       .firstValue = "DS",
                       .refusedAt = {1, 5},
                       .refused = "1a",
                       .toldAtNext = "내부 마찰각에 숫자를 입력하세요",
                       .afterRefusal = "32"}),
        With({"TriaxialCU", "삼축 CU", "CB001Sandtriaxial", "frmTriaxialSand",
         [](forms::Form& f) { ClickTab(Triaxial(f).SSTab, 1); },
         [](forms::Form& f) -> grid::SpreadGrid& { return Triaxial(f).fpSpread(1); },
         {{{1, 1, "21.5", "SELECT TRICU_W0 FROM GEO_TRIAXIAL_CU WHERE TRI_CODE = " SAMPLE("UD01CU") " AND TRICU_TESTORDER = 1"},
           Qt::Key_Right,
           {2, 1, "22.5", "SELECT TRICU_W0 FROM GEO_TRIAXIAL_CU WHERE TRI_CODE = " SAMPLE("UD01CU") " AND TRICU_TESTORDER = 2"}}}},
             StoredLines{.table = "GEO_TRIAXIAL_CU",
                         .lines = "WHERE TRI_CODE = 'P0142CB001UD01CU' ORDER BY TRICU_TESTORDER",
                         .acrossColumns = true,
                         .fields = {{1, "TRICU_W0"}, {2, "TRICU_RD0"}, {3, "TRICU_S0"}, {4, "TRICU_E0"},
                                    {5, "TRICU_WF"}, {6, "TRICU_RDF"}, {7, "TRICU_SF"}, {8, "TRICU_EF"},
                                    {9, "TRICU_U0"}, {10, "TRICU_SIGMA3"}, {11, "TRICU_MAXSIGMA"},
                                    {12, "TRICU_ULTSIGMA"}, {13, "TRICU_D0"}, {14, "TRICU_H0"}, {15, "TRICU_UF"}}},
             AfterActs{.start = {2, 1},
                       .startValue = "22.5",
                       .homeValue = "1.6",
                       .firstValue = "21.5",
                       .refusedAt = {1, 1},
                       .refused = "1a",
                       .toldAtNext = "숫자를 입력하세요",
                       .afterRefusal = "21.5"}),
        With({"TriaxialUU", "삼축 UU", "CB001Sandtriaxial", "frmTriaxialSand",
         [](forms::Form& f) { ClickTab(Triaxial(f).SSTab, 2); },
         [](forms::Form& f) -> grid::SpreadGrid& { return Triaxial(f).fpSpread(2); },
         {{{1, 1, "21.5", "SELECT TRIUU_W0 FROM GEO_TRIAXIAL_UU WHERE TRI_CODE = " SAMPLE("UD01UU") " AND TRIUU_TESTORDER = 1"},
           Qt::Key_Right,
           {2, 1, "22.5", "SELECT TRIUU_W0 FROM GEO_TRIAXIAL_UU WHERE TRI_CODE = " SAMPLE("UD01UU") " AND TRIUU_TESTORDER = 2"}}}},
             StoredLines{.table = "GEO_TRIAXIAL_UU",
                         .lines = "WHERE TRI_CODE = 'P0142CB001UD01UU' ORDER BY TRIUU_TESTORDER",
                         .acrossColumns = true,
                         .fields = {{1, "TRIUU_W0"}, {2, "TRIUU_RD0"}, {3, "TRIUU_S0"}, {4, "TRIUU_E0"},
                                    {5, "TRIUU_U0"}, {6, "TRIUU_SIGMA3"}, {7, "TRIUU_MAXSIGMA"},
                                    {8, "TRIUU_ULTSIGMA"}, {9, "TRIUU_D0"}, {10, "TRIUU_H0"}}},
             AfterActs{.start = {2, 1},
                       .startValue = "22.5",
                       .homeValue = "1.6",
                       .firstValue = "21.5",
                       .refusedAt = {1, 1},
                       .refused = "1a",
                       .toldAtNext = "숫자를 입력하세요",
                       .afterRefusal = "21.5"}),
        RockPage("RockUniaxial", "암석일축", "CB001Rockuniaxial", "frmRockUniaxial",
                 {{{1, 1, "1", "SELECT RUNI_DEPTH_FROM FROM GEO_ROCK_UNIAXIAL WHERE RUNI_CODE = 'P0142CB001N01' AND TEST_ORDER = 1"},
                   Qt::Key_Right,
                   {2, 1, "4", "SELECT RUNI_DEPTH_FROM FROM GEO_ROCK_UNIAXIAL WHERE RUNI_CODE = 'P0142CB001N01' AND TEST_ORDER = 2"}}},
                 StoredLines{.table = "GEO_ROCK_UNIAXIAL",
                             .lines = "WHERE RUNI_CODE = 'P0142CB001N01' ORDER BY TEST_ORDER",
                             .acrossColumns = true,
                             .fields = {{1, "RUNI_DEPTH_FROM"}, {2, "RUNI_DEPTH_TO"}, {3, "RUNI_LENGTH"},
                                        {4, "RUNI_DIA"}, {5, "RUNI_GS"}, {8, "RUNI_POROSITY"}, {9, "RUNI_ABS"},
                                        {10, "RUNI_UNI_STRENGTH"}, {11, "RUNI_YOUNG"}, {12, "RUNI_POISSON"}},
                             .following = {"RUNI_WAVEV"}}),
        RockPage("PointLoad", "점하중", "CB001RockPointLoad", "frmLoadPoint",
                 {{{1, 1, "1", "SELECT DEPTH_FROM FROM GEO_ROCK_POINTLOAD WHERE ROCK_POINT_CODE = 'P0142CB001O01' AND TEST_ORDER = 1"},
                   Qt::Key_Right,
                   {2, 1, "4", "SELECT DEPTH_FROM FROM GEO_ROCK_POINTLOAD WHERE ROCK_POINT_CODE = 'P0142CB001O01' AND TEST_ORDER = 2"}}},
                 StoredLines{.table = "GEO_ROCK_POINTLOAD",
                             .lines = "WHERE ROCK_POINT_CODE = 'P0142CB001O01' ORDER BY TEST_ORDER",
                             .acrossColumns = true,
                             .fields = {{1, "DEPTH_FROM"}, {2, "DEPTH_TO"}, {3, "DIA"}, {4, "LENGTH"},
                                        {5, "TESILESTRENGTH"}, {6, "POINTSTRENGTH"}, {7, "UNIAXIAL"}}}),
        RockPage("RockTriaxial", "암석삼축", "CB001Rocktriaxial", "frmRockTriaxial",
                 {{{1, 1, "1", "SELECT RTRI_DEPTH_FROM FROM GEO_ROCK_TRIAXIAL WHERE RTRI_CODE = 'P0142CB001T01' AND TEST_ORDER = 1"},
                   Qt::Key_Right,
                   {2, 1, "4", "SELECT RTRI_DEPTH_FROM FROM GEO_ROCK_TRIAXIAL WHERE RTRI_CODE = 'P0142CB001T01' AND TEST_ORDER = 2"}}},
                 StoredLines{.table = "GEO_ROCK_TRIAXIAL",
                             .lines = "WHERE RTRI_CODE = 'P0142CB001T01' ORDER BY TEST_ORDER",
                             .acrossColumns = true,
                             .fields = {{1, "RTRI_DEPTH_FROM"}, {2, "RTRI_DEPTH_TO"}, {3, "RTRI_PHI"},
                                        {4, "RTRI_C"}, {5, "RTRI_TENSILESTRENGTH"}, {6, "RTRI_50_DIA"},
                                        {7, "RTRI_50_LENGTH"}, {8, "RTRI_50_CONFPRES"}, {9, "RTRI_50_MAXSTRENGTH"},
                                        {10, "RTRI_100_DIA"}, {11, "RTRI_100_LENGTH"}, {12, "RTRI_100_CONFPRES"},
                                        {13, "RTRI_100_MAXSTRENGTH"}, {14, "RTRI_150_DIA"},
                                        {15, "RTRI_150_LENGTH"}, {16, "RTRI_150_CONFPRES"},
                                        {17, "RTRI_150_MAXSTRENGTH"}}}),
        RockPage("JointShear", "절리면전단", "CB001RockJointshear", "frmJointShear",
                 {{{1, 1, "1", "SELECT RJOINT_DEPTH_FROM FROM GEO_ROCK_JOINTSHEAR WHERE RJOINT_CODE = 'P0142CB001J01' AND TEST_ORDER = 1"},
                   Qt::Key_Right,
                   {2, 1, "4", "SELECT RJOINT_DEPTH_FROM FROM GEO_ROCK_JOINTSHEAR WHERE RJOINT_CODE = 'P0142CB001J01' AND TEST_ORDER = 2"}}},
                 StoredLines{.table = "GEO_ROCK_JOINTSHEAR",
                             .lines = "WHERE RJOINT_CODE = 'P0142CB001J01' ORDER BY TEST_ORDER",
                             .acrossColumns = true,
                             .fields = {{1, "RJOINT_DEPTH_FROM"}, {2, "RJOINT_DEPTH_TO"}, {3, "RJOINT_PHI"},
                                        {4, "RJOINT_C"}, {5, "RJOINT_NORAML_STRESS"}, {6, "RJOINT_SHEAR_STRESS"},
                                        {7, "RJOINT_JCS"}}}),
    };
    // Returned by reference, so begin() and end() taken from two separate calls belong to the same
    // vector. CaseById depends on that.
    return cases;
}

#undef LIST_ROW
#undef SAMPLE

// The case of that id (a failure told, and the first case, when there is none).
inline const GridCase& CaseById(const char* id)
{
    // Wrapping one side in a string_view makes this a comparison of characters; two plain `const
    // char*` would be compared by address, and equal ids from different source files could then
    // fail to match. `id` must not be null.
    const auto found = std::find_if(Cases().begin(), Cases().end(),
                                    [id](const GridCase& c) { return std::string_view(c.id) == id; });
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns a reference. The failure is recorded and the code goes on.
    EXPECT_NE(found, Cases().end()) << "no grid " << id;
    // The end iterator must not be dereferenced, so an unknown id gives the first case, Layers.
    // The test then runs on with that grid, but it is already marked as failed; look for the "no
    // grid" line before reading any later failures. This needs a table with at least one case.
    return found != Cases().end() ? *found : Cases().front();
}

// Every cell's text, header cells too, one line per row.
inline QStringList Texts(grid::SpreadGrid& grid)
{
    // Takes a picture of the grid that two moments can be compared by: equal lists mean that no
    // text changed, headers included. Only texts are read, so a change of the active cell, a
    // colour or a lock does not show.
    QStringList rows;
    // The bound is included, since data rows run from 1 to MaxRows() and row 0 is the header. A
    // grid of 2 rows gives 3 lines, and one with no data rows still gives its header line.
    for (long r = 0; r <= grid.MaxRows(); ++r) {
        // Made anew for each row, so that a line holds only the cells of its own row.
        QStringList cells;
        // Runs from the header column 0 up to and including MaxCols(), so 3 data columns give 4
        // texts in a line. The column is the outer cell number in a Cell but the inner loop here,
        // to keep the lines in reading order.
        for (long c = 0; c <= grid.MaxCols(); ++c)
            cells << GetCellText(grid, c, r);
        // Gives lines such as "2: a||c". An empty cell keeps its place between the bars, so a
        // value that moved to the next column makes a different line. The cell texts are added
        // after arg() has run, so a "%1" typed in a cell is not taken for a placeholder. A bar
        // inside a cell is not escaped.
        rows << QStringLiteral("%1: ").arg(r) + cells.join(u'|');
    }
    // The list always has MaxRows() + 1 lines, and the number at the head of each tells which grid
    // row differs when a comparison fails.
    return rows;
}

}  // namespace gridcases
