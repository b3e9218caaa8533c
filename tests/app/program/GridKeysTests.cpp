// Keys as a spreadsheet user presses them, on every grid of every data page, each key sent to whatever
// has the focus: a cell clicked, a value typed, Return, an arrow, the next value, Return leaves each cell
// with its own value (Return ends the typing, the next key starts a typing of its own in the cell the
// arrow moved to), and the page's save stores both; a value typed and Escape gives back every cell the
// typing changed (the layer page's next top follows a bottom while it is typed), and leaves no input to
// save. Where the page's Change refuses a value with a box, the real box is answered and the keys after
// it go on as before.

#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmLayerInfo.h"
#include "app/entry/frmMeterial.h"
#include "app/entry/frmSampleInfo.h"
#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/GridProcedures.h"
#include "app/labtests/rock/RockTestForm.h"
#include "app/labtests/soil/TestEntryForm.h"
#include "app/labtests/soil/frmConsolidation.h"
#include "app/labtests/soil/frmTriaxialSand.h"
#include "platform/db/Connection.h"
#include "platform/forms/TypedInput.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A cell typed into, the value typed, and the query that reads what the page's save stored for it.
struct TypedCell {
    long col;
    long row;
    const char* value;
    const char* stored;
};

// A value typed into `first`, Return, `move`, a value typed into `second` (where the move went), Return.
struct Entry {
    TypedCell first;
    Qt::Key move;
    TypedCell second;
};

// A grid of a data page: the page opened from the tree, the grid reached as a user reaches it, an entry
// starting on a number cell and one starting on a text cell where the grid has one; `refused` is a value
// the page refuses in the first number cell with the box `told`, as its typing ends (Change) or while it
// is typed (EditChange).
struct GridCase {
    const char* id;
    const char* name;
    QString node;
    QString pageName;
    std::function<void(forms::Form&)> arrive;
    std::function<grid::SpreadGrid&(forms::Form&)> grid;
    std::vector<Entry> entries;
    const char* refused = nullptr;
    const char* told = nullptr;
};

const char* const kDepthDigits = "입력된 심도값이 최대값을 넘겼습니다.\r\n다시 입력하세요. 예) 123.456 ";
const char* const kNoNumber = "숫자를 입력하세요";

frmLabInfo& Field(forms::Form& f) { return dynamic_cast<frmLabInfo&>(f); }
frmTriaxialSand& Triaxial(forms::Form& f) { return dynamic_cast<frmTriaxialSand&>(f); }
frmConsolidation& Consolidation(forms::Form& f) { return dynamic_cast<frmConsolidation&>(f); }

// A grid of the field test page: its tab shown by a click on its caption; the steps (9) and readings
// (10) grids show those of the first test, clicked in its list.
GridCase FieldGrid(const char* id, const char* name, int tab, int index, std::vector<Entry> entries,
                   const char* refused = nullptr, const char* told = kDepthDigits)
{
    return {id, name, "CB001Lab", "frmLabInfo",
            [tab, index](forms::Form& f) {
                ClickTab(Field(f).SSTab, tab);
                if (index != tab)
                    ClickCell(Field(f).fpSpread(tab), 2, 1);
            },
            [index](forms::Form& f) -> grid::SpreadGrid& { return Field(f).fpSpread(index); },
            std::move(entries), refused, refused ? told : nullptr};
}

// A row of a list tab of the field test page, in the order saved.
#define LIST_ROW(table, field) "SELECT " field " FROM " table " WHERE HOLE_CODE = 'P0142CB001' ORDER BY rowid LIMIT 1"

GridCase SoilColumns(const char* id, const char* name, const char* node, const char* page, std::vector<Entry> entries)
{
    return {id, name, node, page, {},
            [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<TestEntryForm&>(f).fpSpread; },
            std::move(entries)};
}

GridCase RockPage(const char* id, const char* name, const char* node, const char* page, std::vector<Entry> entries)
{
    return {id, name, node, page, {},
            [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<RockTestForm&>(f).fpSpread; },
            std::move(entries), "1234", kDepthDigits};
}

#define SAMPLE(code) "'P0142CB001" code "'"

const std::vector<GridCase>& Cases()
{
    static const std::vector<GridCase> cases{
        {"Layers", "지층 정보", "CB001Layer", "frmLayerInfo", {},
         [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<frmLayerInfo&>(f).fpSpread; },
         {{{1, 1, "1", "SELECT LAYER_DEPTH_FROM FROM GEO_LAYER_INFO WHERE LAYER_CODE = 'P0142CB001L01'"},
           Qt::Key_Right,
           {2, 1, "2.5", "SELECT LAYER_DEPTH_TO FROM GEO_LAYER_INFO WHERE LAYER_CODE = 'P0142CB001L01'"}}},
         "1234", kDepthDigits},
        {"Samples", "시료채취정보", "CB001Sample", "frmSampleInfo", {},
         [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<frmSampleInfo&>(f).fpSpread; },
         {{{4, 1, "2.5", "SELECT SAMPLE_DEPTH_FROM FROM GEO_SAMPLE_INFO WHERE SAMPLE_CODE = " SAMPLE("UD01")},
           Qt::Key_Right,
           {5, 1, "3.5", "SELECT SAMPLE_DEPTH_TO FROM GEO_SAMPLE_INFO WHERE SAMPLE_CODE = " SAMPLE("UD01")}}},
         "1234", kDepthDigits},
        {"Material", "기본물성시험정보", "CB001Meterial", "frmMeterial", {},
         [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<frmMeterial&>(f).fpSpread(0); },
         {{{5, 1, "25", "SELECT SAMPLE_WC FROM GEO_SAMPLE_INFO WHERE SAMPLE_CODE = " SAMPLE("UD01")},
           Qt::Key_Right,
           {6, 1, "40", "SELECT SAMPLE_LL FROM GEO_SAMPLE_INFO WHERE SAMPLE_CODE = " SAMPLE("UD01")}}},
         "150", "입력된 값이 100%를 넘습니다.\r\n다시 입력하세요."},
        FieldGrid("Spt", "표준관입시험", 0, 0,
                  {{{1, 1, "2", LIST_ROW("GEO_SPT", "DEPTH_SPT")}, Qt::Key_Right, {2, 1, "45", LIST_ROW("GEO_SPT", "SPT_N")}}},
                  "1234"),
        FieldGrid("TcrRqd", "TCR/RQD", 1, 1,
                  {{{1, 1, "0.5", LIST_ROW("GEO_RQD", "RT_DEPTH_FROM")}, Qt::Key_Right,
                    {2, 1, "2.5", LIST_ROW("GEO_RQD", "RT_DEPTH_TO")}}},
                  "1234"),
        FieldGrid("Dsf", "DSF", 2, 2,
                  {{{1, 1, "0.5", LIST_ROW("GEO_DSF", "DSF_DEPTH_FROM")}, Qt::Key_Right,
                    {2, 1, "2.5", LIST_ROW("GEO_DSF", "DSF_DEPTH_TO")}},
                   {{3, 1, "D2", LIST_ROW("GEO_DSF", "DSF_DECOMPOSITION")}, Qt::Key_Right,
                    {4, 1, "S3", LIST_ROW("GEO_DSF", "DSF_STRENGTH")}}},
                  "1234"),
        FieldGrid("JointSpacing", "절리간격", 3, 3,
                  {{{1, 1, "0.5", LIST_ROW("GEO_SLICKENSIDE_INFO", "SLICKENSIDE_DEPTH_FROM")}, Qt::Key_Right,
                    {2, 1, "2.5", LIST_ROW("GEO_SLICKENSIDE_INFO", "SLICKENSIDE_DEPTH_TO")}},
                   {{6, 1, "N30E", LIST_ROW("GEO_SLICKENSIDE_INFO", "SLICKENSIDE_DIRECTION")}, Qt::Key_Right,
                    {7, 1, "70SE", LIST_ROW("GEO_SLICKENSIDE_INFO", "SLICKENSIDE_ANGLE")}}},
                  "1234"),
        FieldGrid("WaterPressure", "현장수압", 4, 4,
                  {{{3, 1, "0.5", "SELECT FIELDWP_DEPTH_FROM FROM GEO_FIELD_WATERPRESSURE WHERE WP_CODE = 'P0142CB001W01'"},
                    Qt::Key_Right,
                    {4, 1, "2.5", "SELECT FIELDWP_DEPTH_TO FROM GEO_FIELD_WATERPRESSURE WHERE WP_CODE = 'P0142CB001W01'"}},
                   {{9, 1, "kim", "SELECT FIELDWP_INSPECTED_BY FROM GEO_FIELD_WATERPRESSURE WHERE WP_CODE = 'P0142CB001W01'"},
                    Qt::Key_Right,
                    {10, 1, "lee", "SELECT FIELDWP_CHECKED_BY FROM GEO_FIELD_WATERPRESSURE WHERE WP_CODE = 'P0142CB001W01'"}}},
                  "1234"),
        FieldGrid("WaterPressureSteps", "현장수압 (단계)", 4, 9,
                  {{{2, 1, "1.5",
                     "SELECT WPTEST_WATER_PRESSURE FROM GEO_WP_TEST WHERE WP_CODE = 'P0142CB001W01' AND WPTEST_ORDER = 1"},
                    Qt::Key_Right,
                    {3, 1, "120", "SELECT WPTEST_TOTAL_HEAD FROM GEO_WP_TEST WHERE WP_CODE = 'P0142CB001W01' AND WPTEST_ORDER = 1"}}}),
        FieldGrid("Permeability", "현장투수", 5, 5,
                  {{{2, 1, "0.5", "SELECT FIELDPER_DEPTH_FROM FROM GEO_FIELD_PERMEABILITY WHERE FIELDPER_CODE = 'P0142CB001E01'"},
                    Qt::Key_Right,
                    {3, 1, "2.5", "SELECT FIELDPER_DEPTH_TO FROM GEO_FIELD_PERMEABILITY WHERE FIELDPER_CODE = 'P0142CB001E01'"}},
                   {{7, 1, "kim", "SELECT FIELDPER_INSPECTED_BY FROM GEO_FIELD_PERMEABILITY WHERE FIELDPER_CODE = 'P0142CB001E01'"},
                    Qt::Key_Right,
                    {8, 1, "lee", "SELECT FIELDPER_CHECKED_BY FROM GEO_FIELD_PERMEABILITY WHERE FIELDPER_CODE = 'P0142CB001E01'"}}},
                  "1234"),
        FieldGrid("PermeabilityReadings", "현장투수 (측정)", 5, 10,
                  {{{1, 1, "5",
                     "SELECT FIELDPER_SUB_TIME FROM GEO_FIELDPER_SUB WHERE FIELDPER_CODE = 'P0142CB001E01' "
                     "ORDER BY FIELDPER_SUB_TIME LIMIT 1"},
                    Qt::Key_Right,
                    {2, 1, "120",
                     "SELECT FIELDPER_SUB_TOTAL_HEAD FROM GEO_FIELDPER_SUB WHERE FIELDPER_CODE = 'P0142CB001E01' "
                     "ORDER BY FIELDPER_SUB_TIME LIMIT 1"}}}),
        FieldGrid("Pressuremeter", "공내재하", 6, 6,
                  {{{2, 1, "1.5", "SELECT FIELDPRES_DEPTH FROM GEO_FIELD_PRESSUREMETER WHERE FIELDPRES_CODE = 'P0142CB001D01'"},
                    Qt::Key_Right,
                    {3, 1, "55", "SELECT FIELDPRES_KP FROM GEO_FIELD_PRESSUREMETER WHERE FIELDPRES_CODE = 'P0142CB001D01'"}},
                   {{6, 1, "kim", "SELECT FIELDPRES_INSPECTED_BY FROM GEO_FIELD_PRESSUREMETER WHERE FIELDPRES_CODE = 'P0142CB001D01'"},
                    Qt::Key_Right,
                    {7, 1, "lee", "SELECT FIELDPRES_CHECKED_BY FROM GEO_FIELD_PRESSUREMETER WHERE FIELDPRES_CODE = 'P0142CB001D01'"}}},
                  "1a", kNoNumber),
        FieldGrid("QSystem", "Q-system", 7, 7,
                  {{{1, 1, "0.5", LIST_ROW("GEO_Q", "DEPTH_FROM")}, Qt::Key_Right, {2, 1, "2.5", LIST_ROW("GEO_Q", "DEPTH_TO")}},
                   {{5, 1, "fresh", LIST_ROW("GEO_Q", "RQD_DESC")}, Qt::Key_Right, {6, 1, "9", LIST_ROW("GEO_Q", "JN")}}},
                  "1234"),
        FieldGrid("Rmr", "RMR", 8, 8,
                  {{{1, 1, "0.5", LIST_ROW("GEO_RMR", "DEPTH_FROM")}, Qt::Key_Right, {2, 1, "2.5", LIST_ROW("GEO_RMR", "DEPTH_TO")}},
                   {{6, 1, "strong", LIST_ROW("GEO_RMR", "ROCK_STRENGTH_DESC")}, Qt::Key_Right,
                    {7, 1, "75", LIST_ROW("GEO_RMR", "RQD")}}},
                  "1234"),
        SoilColumns("Classification", "입도", "CB001Sandgrain", "frmClassification",
                    {{{1, 3, "12.5", "SELECT CLASSI_GRAVEL FROM GEO_CLASSIFICATION WHERE SAMPLE_CODE = " SAMPLE("UD01")},
                      Qt::Key_Right,
                      {2, 3, "17.5", "SELECT CLASSI_GRAVEL FROM GEO_CLASSIFICATION WHERE SAMPLE_CODE = " SAMPLE("SS02")}}}),
        SoilColumns("Compaction", "다짐", "CB001Sandput", "frmCBR",
                    {{{1, 3, "1.85", "SELECT CBR_D_RD FROM GEO_CBR_COMPAC WHERE SAMPLE_CODE = " SAMPLE("UD01")},
                      Qt::Key_Right,
                      {2, 3, "1.95", "SELECT CBR_D_RD FROM GEO_CBR_COMPAC WHERE SAMPLE_CODE = " SAMPLE("SS02")}}}),
        SoilColumns("UnconfinedSoil", "일축압축 (토질)", "CB001Sanduniaxial", "frmUnConfinedComp",
                    {{{1, 3, "10.5", "SELECT UNCONF_UNDISTURB_HEIGHT FROM GEO_UNCONFINED_USUAL WHERE SAMPLE_CODE = " SAMPLE("UD01")},
                      Qt::Key_Right,
                      {2, 3, "11.5", "SELECT UNCONF_UNDISTURB_HEIGHT FROM GEO_UNCONFINED_USUAL WHERE SAMPLE_CODE = " SAMPLE("SS02")}},
                     {{1, 17, "UD", "SELECT UNCONF_SAMPLE_SHAPE FROM GEO_UNCONFINED_USUAL WHERE SAMPLE_CODE = " SAMPLE("UD01")},
                      Qt::Key_Right,
                      {2, 17, "SPT", "SELECT UNCONF_SAMPLE_SHAPE FROM GEO_UNCONFINED_USUAL WHERE SAMPLE_CODE = " SAMPLE("SS02")}}}),
        {"ConsolidationSummary", "압밀 (기본정보)", "CB001Sandconsolidation", "frmConsolidation",
         [](forms::Form& f) { ClickTab(Consolidation(f).SSTab, 0); },
         [](forms::Form& f) -> grid::SpreadGrid& { return Consolidation(f).fpSpread(0); },
         // one column: the arrow that moves on is Down
         {{{1, 1, "6.35", "SELECT CONSOL_SAMPLE_DIA FROM GEO_CONSOLIDATION_USUAL WHERE SAMPLE_CODE = " SAMPLE("UD01")},
           Qt::Key_Down,
           {1, 2, "2.5", "SELECT CONSOL_SAMPLE_HEIGHT FROM GEO_CONSOLIDATION_USUAL WHERE SAMPLE_CODE = " SAMPLE("UD01")}}},
         "6.3x", kNoNumber},
        {"ConsolidationSteps", "압밀 (세부정보)", "CB001Sandconsolidation", "frmConsolidation",
         [](forms::Form& f) { ClickTab(Consolidation(f).SSTab, 1); },
         [](forms::Form& f) -> grid::SpreadGrid& { return Consolidation(f).fpSpread(1); },
         {{{1, 1, "0.25", "SELECT CONSOL_P FROM GEO_CONSOLIDATION WHERE SAMPLE_CODE = " SAMPLE("UD01") " ORDER BY rowid LIMIT 1"},
           Qt::Key_Right,
           {2, 1, "0.75",
            "SELECT CONSOL_P FROM GEO_CONSOLIDATION WHERE SAMPLE_CODE = " SAMPLE("UD01") " ORDER BY rowid LIMIT 1 OFFSET 1"}}},
         "0.2x", kNoNumber},
        {"TriaxialSummary", "삼축 (기본정보)", "CB001Sandtriaxial", "frmTriaxialSand",
         [](forms::Form& f) { ClickTab(Triaxial(f).SSTab, 0); },
         [](forms::Form& f) -> grid::SpreadGrid& { return Triaxial(f).fpSpread(0); },
         {{{1, 5, "32", "SELECT TRI_PHI_U FROM GEO_TRIAXIAL_USUAL WHERE TRI_CODE = " SAMPLE("UD01CU")},
           Qt::Key_Right,
           {2, 5, "28", "SELECT TRI_PHI_U FROM GEO_TRIAXIAL_USUAL WHERE TRI_CODE = " SAMPLE("UD01UU")}},
          {{1, 2, "UD", "SELECT TRI_TYPEOFSAMPLE FROM GEO_TRIAXIAL_USUAL WHERE TRI_CODE = " SAMPLE("UD01CU")},
           Qt::Key_Right,
           {2, 2, "DS", "SELECT TRI_TYPEOFSAMPLE FROM GEO_TRIAXIAL_USUAL WHERE TRI_CODE = " SAMPLE("UD01UU")}}}},
        {"TriaxialCU", "삼축 CU", "CB001Sandtriaxial", "frmTriaxialSand",
         [](forms::Form& f) { ClickTab(Triaxial(f).SSTab, 1); },
         [](forms::Form& f) -> grid::SpreadGrid& { return Triaxial(f).fpSpread(1); },
         {{{1, 1, "21.5", "SELECT TRICU_W0 FROM GEO_TRIAXIAL_CU WHERE TRI_CODE = " SAMPLE("UD01CU") " AND TRICU_TESTORDER = 1"},
           Qt::Key_Right,
           {2, 1, "22.5", "SELECT TRICU_W0 FROM GEO_TRIAXIAL_CU WHERE TRI_CODE = " SAMPLE("UD01CU") " AND TRICU_TESTORDER = 2"}}}},
        {"TriaxialUU", "삼축 UU", "CB001Sandtriaxial", "frmTriaxialSand",
         [](forms::Form& f) { ClickTab(Triaxial(f).SSTab, 2); },
         [](forms::Form& f) -> grid::SpreadGrid& { return Triaxial(f).fpSpread(2); },
         {{{1, 1, "21.5", "SELECT TRIUU_W0 FROM GEO_TRIAXIAL_UU WHERE TRI_CODE = " SAMPLE("UD01UU") " AND TRIUU_TESTORDER = 1"},
           Qt::Key_Right,
           {2, 1, "22.5", "SELECT TRIUU_W0 FROM GEO_TRIAXIAL_UU WHERE TRI_CODE = " SAMPLE("UD01UU") " AND TRIUU_TESTORDER = 2"}}}},
        RockPage("RockUniaxial", "암석일축", "CB001Rockuniaxial", "frmRockUniaxial",
                 {{{1, 1, "1", "SELECT RUNI_DEPTH_FROM FROM GEO_ROCK_UNIAXIAL WHERE RUNI_CODE = 'P0142CB001N01' AND TEST_ORDER = 1"},
                   Qt::Key_Right,
                   {2, 1, "4", "SELECT RUNI_DEPTH_FROM FROM GEO_ROCK_UNIAXIAL WHERE RUNI_CODE = 'P0142CB001N01' AND TEST_ORDER = 2"}}}),
        RockPage("PointLoad", "점하중", "CB001RockPointLoad", "frmLoadPoint",
                 {{{1, 1, "1", "SELECT DEPTH_FROM FROM GEO_ROCK_POINTLOAD WHERE ROCK_POINT_CODE = 'P0142CB001O01' AND TEST_ORDER = 1"},
                   Qt::Key_Right,
                   {2, 1, "4", "SELECT DEPTH_FROM FROM GEO_ROCK_POINTLOAD WHERE ROCK_POINT_CODE = 'P0142CB001O01' AND TEST_ORDER = 2"}}}),
        RockPage("RockTriaxial", "암석삼축", "CB001Rocktriaxial", "frmRockTriaxial",
                 {{{1, 1, "1", "SELECT RTRI_DEPTH_FROM FROM GEO_ROCK_TRIAXIAL WHERE RTRI_CODE = 'P0142CB001T01' AND TEST_ORDER = 1"},
                   Qt::Key_Right,
                   {2, 1, "4", "SELECT RTRI_DEPTH_FROM FROM GEO_ROCK_TRIAXIAL WHERE RTRI_CODE = 'P0142CB001T01' AND TEST_ORDER = 2"}}}),
        RockPage("JointShear", "절리면전단", "CB001RockJointshear", "frmJointShear",
                 {{{1, 1, "1", "SELECT RJOINT_DEPTH_FROM FROM GEO_ROCK_JOINTSHEAR WHERE RJOINT_CODE = 'P0142CB001J01' AND TEST_ORDER = 1"},
                   Qt::Key_Right,
                   {2, 1, "4", "SELECT RJOINT_DEPTH_FROM FROM GEO_ROCK_JOINTSHEAR WHERE RJOINT_CODE = 'P0142CB001J01' AND TEST_ORDER = 2"}}}),
    };
    return cases;
}

#undef LIST_ROW
#undef SAMPLE

// Every cell's text, header cells too, one line per row.
QStringList Texts(grid::SpreadGrid& grid)
{
    QStringList rows;
    for (long r = 0; r <= grid.MaxRows(); ++r) {
        QStringList cells;
        for (long c = 0; c <= grid.MaxCols(); ++c)
            cells << GetCellText(grid, c, r);
        rows << QStringLiteral("%1: ").arg(r) + cells.join(u'|');
    }
    return rows;
}

class GridKeys : public StoredTestsSite, public ::testing::WithParamInterface<std::size_t> {
protected:
    // The page of the case opened from the tree, active, its grid reached.
    static forms::Form* Open(const GridCase& c) { return OpenFromTree(c.node, c.pageName, c.arrive); }

    // The cell clicked and a value typed into it, each key to whatever has the focus.
    static void ClickAndType(grid::SpreadGrid& grid, const TypedCell& cell)
    {
        ClickCell(grid, cell.col, cell.row);
        TypeKeys(grid, QString::fromUtf8(cell.value));
    }

    // An entry as a spreadsheet user makes it: the first cell clicked, its value, Return, the arrow, the
    // second value, Return. `refused`: the first value is one the page refuses, its box answered.
    static void Enter(grid::SpreadGrid& grid, const Entry& e, const char* refused = nullptr)
    {
        ClickCell(grid, e.first.col, e.first.row);
        TypeKeys(grid, QString::fromUtf8(refused ? refused : e.first.value));
        PressKey(grid, Qt::Key_Return);
        EXPECT_FALSE(grid.EditMode()) << "Return left the cell open";
        PressKey(grid, e.move);
        EXPECT_EQ(grid.ActiveCol(), e.second.col) << "the arrow did not move the active cell";
        EXPECT_EQ(grid.ActiveRow(), e.second.row) << "the arrow did not move the active cell";
        TypeKeys(grid, QString::fromUtf8(e.second.value));
        PressKey(grid, Qt::Key_Return);
    }

    // The page left by a double click on the project's node, its question answered with `answer`: the
    // texts of the boxes.
    static QStringList Leave(RealMessageBoxes::Answer answer)
    {
        RealMessageBoxes boxes(answer);
        DoubleClickNode("Project");
        return boxes.Texts();
    }

    QString Stored(const char* query) const
    {
        const QStringList rows = SiteRows(QString::fromUtf8(query));
        return rows.size() == 1 ? rows.front() : QStringLiteral("<%1 rows>").arg(rows.size());
    }
};

// A value, Return, an arrow, a value, Return: two cells with their own values, stored by the page's save.
TEST_P(GridKeys, ReturnEndsTheTypingSoThatTheNextValueGoesIntoTheCellTheArrowMovesTo)
{
    const GridCase& c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = Open(c);
    ASSERT_NE(page, nullptr);
    grid::SpreadGrid& grid = c.grid(*page);
    for (const Entry& e : c.entries) {
        SCOPED_TRACE(e.first.value);
        Enter(grid, e);
        EXPECT_EQ(GetCellText(grid, e.first.col, e.first.row), QString::fromUtf8(e.first.value));
        EXPECT_EQ(GetCellText(grid, e.second.col, e.second.row), QString::fromUtf8(e.second.value));
        EXPECT_FALSE(grid.EditMode());
    }
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{});

    const QStringList told = Leave(RealMessageBoxes::Answer::ClickYes);
    EXPECT_EQ(told, QStringList{UnsavedInputQuestion(page->Caption())});
    EXPECT_FALSE(page->Visible()) << "the save failed";
    for (const Entry& e : c.entries)
        for (const TypedCell& cell : {e.first, e.second})
            EXPECT_EQ(Stored(cell.stored), QString::fromUtf8(cell.value)) << cell.stored;
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// A value typed into a cell and Escape: every cell shows what it showed before, and nothing is left to
// save.
TEST_P(GridKeys, EscapeGivesBackEveryCellTheTypingChanged)
{
    const GridCase& c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = Open(c);
    ASSERT_NE(page, nullptr);
    grid::SpreadGrid& grid = c.grid(*page);
    const QStringList before = Texts(grid);
    for (const Entry& e : c.entries)
        for (const TypedCell& cell : {e.first, e.second}) {
            SCOPED_TRACE(cell.value);
            ClickAndType(grid, cell);
            ASSERT_EQ(GetCellText(grid, cell.col, cell.row), QString::fromUtf8(cell.value));
            PressKey(grid, Qt::Key_Escape);
            EXPECT_FALSE(grid.EditMode());
            EXPECT_EQ(Texts(grid), before);
        }
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{});
    EXPECT_FALSE(forms::InputTyped(*page));
    EXPECT_EQ(Leave(RealMessageBoxes::Answer::ClickNo), QStringList()) << "Escape left input to save";
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// A value the page refuses, in the real box it shows at Return or while the value is typed: the box
// answered, the cell shows its value of before, and the arrow and the next value go on as after any Return.
// The grids whose page refuses a value in a box as soon as its typing ends.
std::vector<std::size_t> RefusingGrids()
{
    std::vector<std::size_t> grids;
    for (std::size_t i = 0; i < Cases().size(); ++i)
        if (Cases()[i].refused)
            grids.push_back(i);
    return grids;
}

using GridKeysRefusal = GridKeys;

TEST_P(GridKeysRefusal, AValueRefusedInABoxLeavesTheArrowAndTheNextValueAsAfterAnyReturn)
{
    const GridCase& c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = Open(c);
    ASSERT_NE(page, nullptr);
    grid::SpreadGrid& grid = c.grid(*page);
    const Entry& e = c.entries.front();
    const QString stored = GetCellText(grid, e.first.col, e.first.row);
    QStringList told;
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        Enter(grid, e, c.refused);
        told = boxes.Texts();
    }
    EXPECT_EQ(told, QStringList{QString::fromUtf8(c.told)});
    EXPECT_EQ(GetCellText(grid, e.first.col, e.first.row), stored);
    EXPECT_EQ(GetCellText(grid, e.second.col, e.second.row), QString::fromUtf8(e.second.value));
    EXPECT_FALSE(grid.EditMode());
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, GridKeys, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return std::string(Cases()[info.param].id); });
INSTANTIATE_TEST_SUITE_P(EveryRefusingGrid, GridKeysRefusal, ::testing::ValuesIn(RefusingGrids()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return std::string(Cases()[info.param].id); });

}  // namespace
