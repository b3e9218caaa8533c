#pragma once

// Every count box of a page with a grid, on the site of StoredTestsSite: the triaxial CU and UU counts, the
// consolidation steps, the four rock pages' tests, the nine field test tabs and the samples. Each names
// the grid case (GridCases.h) of the grid it sizes.

#include "tests/app/program/GridCases.h"

#include "app/entry/frmSampleInfo.h"
#include "app/fieldtests/frmLabInfo.h"
#include "app/labtests/rock/RockTestForm.h"
#include "app/labtests/soil/frmConsolidation.h"
#include "app/labtests/soil/frmTriaxialSand.h"
#include "platform/forms/TextBox.h"

#include <functional>
#include <vector>

namespace countboxcases {

// A count box: the grid case whose grid it sizes, and the box.
struct CountBox {
    const char* grid;  // the id of the grid's case (GridCases.h)
    std::function<forms::TextBox&(forms::Form&)> box;
    // The save asks before it deletes a stored line the count cut off ("… 삭제하시겠습니까?"); the list tabs
    // of the field test page replace the borehole's rows by the grid's without a question.
    bool asksAtCut = true;
    // A count typed into the box reached without a click lays the grid out at each key; the sample page's
    // waits for Return even then.
    bool laysOutAtEachKey = true;
};

inline const std::vector<CountBox>& Boxes()
{
    static const std::vector<CountBox> boxes = [] {
        std::vector<CountBox> list{
            {"TriaxialCU", [](forms::Form& f) -> forms::TextBox& { return dynamic_cast<frmTriaxialSand&>(f).txtTestNum(1); }},
            {"TriaxialUU", [](forms::Form& f) -> forms::TextBox& { return dynamic_cast<frmTriaxialSand&>(f).txtTestNum(2); }},
            {"ConsolidationSteps", [](forms::Form& f) -> forms::TextBox& { return dynamic_cast<frmConsolidation&>(f).txtTestNum; }},
            {"Samples", [](forms::Form& f) -> forms::TextBox& { return dynamic_cast<frmSampleInfo&>(f).txtNum; }, true, false},
        };
        for (const char* rock : {"RockUniaxial", "PointLoad", "RockTriaxial", "JointShear"})
            list.push_back({rock, [](forms::Form& f) -> forms::TextBox& { return dynamic_cast<RockTestForm&>(f).txtTestNum; }});
        const char* tabs[] = {"Spt", "TcrRqd", "Dsf", "JointSpacing", "WaterPressure", "Permeability", "Pressuremeter", "QSystem", "Rmr"};
        for (int tab = 0; tab < 9; ++tab) {
            const bool coded = tab >= 4 && tab <= 6;  // the tests with codes of their own
            list.push_back({tabs[tab], [tab](forms::Form& f) -> forms::TextBox& { return dynamic_cast<frmLabInfo&>(f).txtNum(tab); },
                            coded});
        }
        return list;
    }();
    return boxes;
}

// The lines a grid shows: its columns where each line is a column, else its rows.
inline long LinesOf(const gridcases::GridCase& c, grid::SpreadGrid& grid)
{
    return c.stored.acrossColumns ? grid.MaxCols() : grid.MaxRows();
}

}  // namespace countboxcases
