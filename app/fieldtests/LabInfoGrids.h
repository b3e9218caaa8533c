#pragma once

// The eleven grids of the field test page, by the number the page keeps each under (its place in the
// grid array, the lines of its edit state). The grid of each of the nine tabs bears the tab's number;
// below the water-pressure and permeability lists, on their tabs, lie the steps of the water-pressure
// test on show and the readings of the permeability test on show.

namespace labinfo {

enum Grid : int {
    kSptGrid = 0,
    kTcrRqdGrid = 1,
    kDsfGrid = 2,
    kSlickensideGrid = 3,
    // The coded tests: each row a test whose code carries the row's number.
    kWaterPressureGrid = 4,
    kPermeabilityGrid = 5,
    kPressuremeterGrid = 6,
    kQGrid = 7,
    kRmrGrid = 8,
    // The steps of one water-pressure test; the readings of one permeability test.
    kStepsGrid = 9,
    kReadingsGrid = 10,
};

// The grids of the tabs are 0 to kLastTabGrid (one count box each), the page's grids 0 to kLastGrid.
inline constexpr int kLastTabGrid = kRmrGrid;
inline constexpr int kLastGrid = kReadingsGrid;

// The grid of a tab (and the number of that tab).
constexpr bool IsTabGrid(int grid) { return grid >= kSptGrid && grid <= kLastTabGrid; }
// A list of coded tests: water pressure, permeability or pressuremeter.
constexpr bool IsCodedTestGrid(int grid) { return grid >= kWaterPressureGrid && grid <= kPressuremeterGrid; }
// The steps grid or the readings grid.
constexpr bool IsSubRowsGrid(int grid) { return grid == kStepsGrid || grid == kReadingsGrid; }

// The tab that shows `grid`: a tab's own grid bears its number, the steps and readings lie on the tabs
// of their tests.
constexpr int TabOfGrid(int grid)
{
    return grid == kStepsGrid ? kWaterPressureGrid : grid == kReadingsGrid ? kPermeabilityGrid : grid;
}

// The steps or readings grid that goes with `grid`: the one below the list of their tests, or the grid
// itself; -1 for the other grids.
constexpr int SubRowsGridOf(int grid)
{
    return grid == kWaterPressureGrid || grid == kStepsGrid     ? kStepsGrid
           : grid == kPermeabilityGrid || grid == kReadingsGrid ? kReadingsGrid
                                                                : -1;
}

}  // namespace labinfo
