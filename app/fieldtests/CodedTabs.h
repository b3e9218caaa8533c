#pragma once

// The tabs of the field test page whose tests carry codes: water pressure, permeability and
// pressuremeter (labinfo::Grid names their grids). A test's code is the hole code, the tab's letter and
// the test's row number in two digits (P0142CB001W03); grid column 1 shows it without the project code. A save updates the stored
// test of each row's code or inserts it, with its graph picture; tests numbered above the count are
// removed. The water-pressure tests have pressure steps (the steps grid) and the permeability tests
// timed readings (the readings grid), shown for one test at a time.

#include "app/fieldtests/LabInfoGrids.h"
#include "app/fieldtests/ListTabs.h"

struct CodedTab {
    // The tab, and the grid of its test list (labinfo::Grid).
    int tab;
    const char* table;
    const char* codeField;
    QChar letter;
    // The picture folder of the tab, as the page keeps it ("\FIELD_WATERPRESSURE").
    const char* folder;
    // The fields of grid columns 2, 3, ...
    std::vector<ListColumn> columns;
    // The tab's check (its table names grid `tab`).
    ListTab check;
    // The grid of the tests' sub-rows (the steps or readings grid), -1 for none.
    int subGrid;
};

const CodedTab& WaterPressureTab();
const CodedTab& PermeabilityTab();
const CodedTab& PressuremeterTab();
// The table of a coded test tab (labinfo::IsCodedTestGrid); nullptr for the other tabs.
const CodedTab* CodedTabOf(int tab);

// The sub-rows: a table whose rows belong to a test code, and the check of its grid.
struct SubRows {
    // The steps grid or the readings grid (labinfo::Grid).
    int grid;
    const char* table;
    const char* codeField;
    // The fields of grid columns 2... (steps) or 1... (readings), in grid order.
    std::vector<ListColumn> columns;
    ListTab check;
    // The field the stored rows of a test are read in the order of.
    const char* orderField;
    // The grid column of the first field, less one (the steps' code column comes first).
    qsizetype firstField;
    // Which of the page's two sub grids: 0 the steps, 1 the readings.
    int slot;
};

const SubRows& PressureSteps();
const SubRows& PermeabilityReadings();
// The sub-rows of sub grid `sub` (labinfo::kStepsGrid or kReadingsGrid), and the tab of their tests.
const SubRows& SubRowsOf(int sub);
const CodedTab& TestTabOf(int sub);
