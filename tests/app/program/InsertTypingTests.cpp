// 삽입 clicked with the mouse on every page that has it, then values typed as a user types them, each key
// to whatever has the keyboard: the new line's first cell that takes input is the active cell and holds
// the keyboard, so that the values go into the new line's cells (Tab along a new row, Down along a new
// column) and nowhere else, and 파일 → 저장 stores them. The steps and readings grids are tried empty,
// for a test whose grid showed another test's rows before, as a user comes to them.

#include "tests/app/program/GridCases.h"
#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmSampleInfo.h"
#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/GridProcedures.h"
#include "app/labtests/rock/RockTestForm.h"
#include "app/labtests/soil/frmConsolidation.h"
#include "app/labtests/soil/frmTriaxialSand.h"
#include "app/shell/MainInfo.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace gridcases;

// A value typed into a cell of the new line; nullptr: the first entry of the cell's list, typed whole.
struct Typed {
    long col;
    long row;
    const char* value;
};

struct InsertCase {
    const char* id;
    QString node;
    QString pageName;
    // Where the user comes before 삽입: the tab shown, the cell or header clicked.
    std::function<void(forms::Form&)> arrive;
    std::function<grid::SpreadGrid&(forms::Form&)> grid;
    std::function<QWidget&(forms::Form&)> insert;
    // The values typed from the new line's first cell that takes input (the first one), `next` between them.
    std::vector<Typed> typed;
    Qt::Key next;
    // Counts the stored rows that hold the values typed: 1 after the save.
    const char* stored;
};

QWidget& InsertButton(forms::Form& page) { return *dynamic_cast<forms::CommandButton*>(page.FindControl("cmInsert")); }

InsertCase RockCase(const char* id, const char* node, const char* page, const char* stored)
{
    return {id, node, page, [](forms::Form& f) { ClickCell(dynamic_cast<RockTestForm&>(f).fpSpread, 1, 1); },
            [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<RockTestForm&>(f).fpSpread; },
            InsertButton, {{2, 1, "1.5"}, {2, 2, "2.5"}}, Qt::Key_Down, stored};
}

const std::vector<InsertCase>& InsertCases()
{
    static const std::vector<InsertCase> cases{
        {"Samples", "CB001Sample", "frmSampleInfo", {},
         [](forms::Form& f) -> grid::SpreadGrid& { return dynamic_cast<frmSampleInfo&>(f).fpSpread; }, InsertButton,
         {{2, 1, nullptr}, {3, 1, nullptr}, {4, 1, "7.5"}, {5, 1, "8.5"}}, Qt::Key_Tab,
         "SELECT count(*) FROM GEO_SAMPLE_INFO WHERE HOLE_CODE = 'P0142CB001' AND SAMPLE_DEPTH_FROM = 7.5 "
         "AND SAMPLE_DEPTH_TO = 8.5"},
        {"Spt", "CB001Lab", "frmLabInfo",
         [](forms::Form& f) {
             ClickTab(Field(f).SSTab, 0);
             ClickCell(Field(f).fpSpread(0), 1, 0);
         },
         [](forms::Form& f) -> grid::SpreadGrid& { return Field(f).fpSpread(0); }, InsertButton,
         {{1, 1, "9.5"}, {2, 1, "33"}, {3, 1, "30"}}, Qt::Key_Tab,
         "SELECT count(*) FROM GEO_SPT WHERE HOLE_CODE = 'P0142CB001' AND DEPTH_SPT = 9.5 AND SPT_N = 33"},
        // W02 has no steps: its grid showed W01's two rows before.
        {"WaterPressureStepsAfterAnotherTest", "CB001Lab", "frmLabInfo",
         [](forms::Form& f) {
             ClickTab(Field(f).SSTab, 4);
             ClickCell(Field(f).fpSpread(4), 2, 1);
             ClickCell(Field(f).fpSpread(4), 2, 2);
             ClickCell(Field(f).fpSpread(9), 2, 0);
         },
         [](forms::Form& f) -> grid::SpreadGrid& { return Field(f).fpSpread(9); }, InsertButton,
         {{2, 1, "2"}, {3, 1, "20"}, {4, 1, "30"}, {5, 1, "0.5"}, {6, 1, "2"}, {7, 1, "30"}, {8, 1, "1.5"}}, Qt::Key_Tab,
         "SELECT count(*) FROM GEO_WP_TEST WHERE WP_CODE = 'P0142CB001W02' AND WPTEST_ORDER = 1 "
         "AND WPTEST_WATER_PRESSURE = 2 AND WPTEST_TOTAL_HEAD = 20"},
        // E02 has no readings: its grid showed E01's two rows before.
        {"PermeabilityReadingsAfterAnotherTest", "CB001Lab", "frmLabInfo",
         [](forms::Form& f) {
             ClickTab(Field(f).SSTab, 5);
             ClickCell(Field(f).fpSpread(5), 2, 1);
             ClickCell(Field(f).fpSpread(5), 2, 2);
             ClickCell(Field(f).fpSpread(10), 1, 0);
         },
         [](forms::Form& f) -> grid::SpreadGrid& { return Field(f).fpSpread(10); }, InsertButton,
         {{1, 1, "5"}, {2, 1, "20"}, {3, 1, "3"}, {4, 1, "4"}, {5, 1, "5"}, {6, 1, "0.5"}}, Qt::Key_Tab,
         "SELECT count(*) FROM GEO_FIELDPER_SUB WHERE FIELDPER_CODE = 'P0142CB001E02' AND FIELDPER_SUB_TIME = 5 "
         "AND FIELDPER_SUB_TOTAL_HEAD = 20"},
        {"ConsolidationSteps", "CB001Sandconsolidation", "frmConsolidation",
         [](forms::Form& f) {
             ClickTab(Consolidation(f).SSTab, 1);
             ClickCell(Consolidation(f).fpSpread(1), 1, 1);
         },
         [](forms::Form& f) -> grid::SpreadGrid& { return Consolidation(f).fpSpread(1); }, InsertButton,
         {{2, 1, "0.1"}, {2, 2, "0.2"}}, Qt::Key_Down,
         "SELECT count(*) FROM GEO_CONSOLIDATION WHERE SAMPLE_CODE = 'P0142CB001UD01' AND CONSOL_P = 0.1 "
         "AND CONSOL_SETTLEMENT = 0.2"},
        {"TriaxialCU", "CB001Sandtriaxial", "frmTriaxialSand",
         [](forms::Form& f) {
             ClickTab(Triaxial(f).SSTab, 1);
             ClickCell(Triaxial(f).fpSpread(1), 1, 1);
         },
         [](forms::Form& f) -> grid::SpreadGrid& { return Triaxial(f).fpSpread(1); },
         [](forms::Form& f) -> QWidget& { return Triaxial(f).cmInsert(1); },
         {{2, 1, "21.5"}, {2, 2, "1.6"}}, Qt::Key_Down,
         "SELECT count(*) FROM GEO_TRIAXIAL_CU WHERE TRI_CODE = 'P0142CB001UD01CU' AND TRICU_TESTORDER = 2 "
         "AND TRICU_W0 = 21.5 AND TRICU_RD0 = 1.6"},
        {"TriaxialUU", "CB001Sandtriaxial", "frmTriaxialSand",
         [](forms::Form& f) {
             ClickTab(Triaxial(f).SSTab, 2);
             ClickCell(Triaxial(f).fpSpread(2), 1, 1);
         },
         [](forms::Form& f) -> grid::SpreadGrid& { return Triaxial(f).fpSpread(2); },
         [](forms::Form& f) -> QWidget& { return Triaxial(f).cmInsert(2); },
         {{2, 1, "21.5"}, {2, 2, "1.6"}}, Qt::Key_Down,
         "SELECT count(*) FROM GEO_TRIAXIAL_UU WHERE TRI_CODE = 'P0142CB001UD01UU' AND TRIUU_TESTORDER = 2 "
         "AND TRIUU_W0 = 21.5 AND TRIUU_RD0 = 1.6"},
        RockCase("RockUniaxial", "CB001Rockuniaxial", "frmRockUniaxial",
                 "SELECT count(*) FROM GEO_ROCK_UNIAXIAL WHERE RUNI_CODE = 'P0142CB001N01' AND TEST_ORDER = 2 "
                 "AND RUNI_DEPTH_FROM = 1.5 AND RUNI_DEPTH_TO = 2.5"),
        RockCase("PointLoad", "CB001RockPointLoad", "frmLoadPoint",
                 "SELECT count(*) FROM GEO_ROCK_POINTLOAD WHERE ROCK_POINT_CODE = 'P0142CB001O01' AND TEST_ORDER = 2 "
                 "AND DEPTH_FROM = 1.5 AND DEPTH_TO = 2.5"),
        RockCase("RockTriaxial", "CB001Rocktriaxial", "frmRockTriaxial",
                 "SELECT count(*) FROM GEO_ROCK_TRIAXIAL WHERE RTRI_CODE = 'P0142CB001T01' AND TEST_ORDER = 2 "
                 "AND RTRI_DEPTH_FROM = 1.5 AND RTRI_DEPTH_TO = 2.5"),
        RockCase("JointShear", "CB001RockJointshear", "frmJointShear",
                 "SELECT count(*) FROM GEO_ROCK_JOINTSHEAR WHERE RJOINT_CODE = 'P0142CB001J01' AND TEST_ORDER = 2 "
                 "AND RJOINT_DEPTH_FROM = 1.5 AND RJOINT_DEPTH_TO = 2.5"),
    };
    return cases;
}

class InsertTyping : public StoredTestsSite, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(InsertTyping, TheNewLinesFirstInputCellTakesTheKeysTypedAfterInsert)
{
    const InsertCase& c = InsertCases()[GetParam()];
    SCOPED_TRACE(c.id);
    // The second water-pressure and permeability tests without steps or readings.
    ExecOnSite("DELETE FROM GEO_WP_TEST WHERE WP_CODE = 'P0142CB001W02'");
    ExecOnSite("DELETE FROM GEO_FIELDPER_SUB WHERE FIELDPER_CODE = 'P0142CB001E02'");
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = OpenFromTree(c.node, c.pageName, c.arrive);
    ASSERT_NE(page, nullptr);
    grid::SpreadGrid& grid = c.grid(*page);
    const long lines = c.next == Qt::Key_Tab ? grid.MaxRows() : grid.MaxCols();

    QWidget& insert = c.insert(*page);
    QTest::mouseClick(&insert, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(c.next == Qt::Key_Tab ? grid.MaxRows() : grid.MaxCols(), lines + 1) << "삽입 added no line";
    const Typed& first = c.typed.front();
    EXPECT_EQ(grid.ActiveCol(), first.col);
    EXPECT_EQ(grid.ActiveRow(), first.row);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && (focus == &grid || grid.isAncestorOf(focus))) << "the keys go to " << FocusName().toStdString();

    QStringList values;
    for (const Typed& t : c.typed) {
        if (&t != &first)
            PressKey(grid, c.next);
        QString value = QString::fromUtf8(t.value ? t.value : "");
        if (!t.value) {
            grid.SetCol(t.col);
            grid.SetRow(t.row);
            value = grid.TypeComboBoxItems().value(0);
            ASSERT_FALSE(value.isEmpty()) << "no list in cell " << t.col << "," << t.row;
        }
        TypeKeys(grid, value);
        values << value;
    }
    PressKey(grid, Qt::Key_Return);
    for (std::size_t k = 0; k < c.typed.size(); ++k)
        EXPECT_EQ(GetCellText(grid, c.typed[k].col, c.typed[k].row), values[static_cast<int>(k)])
            << "cell " << c.typed[k].col << "," << c.typed[k].row;
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{});

    (*ui)->Clear();
    Main().FileSave.Action().trigger();
    QApplication::processEvents();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{}) << "the save told something";
    EXPECT_EQ(SiteRows(QString::fromUtf8(c.stored)), QStringList{"1"}) << c.stored;
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryPageWithInsert, InsertTyping, ::testing::Range<std::size_t>(0, InsertCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return std::string(InsertCases()[info.param].id); });

}  // namespace
