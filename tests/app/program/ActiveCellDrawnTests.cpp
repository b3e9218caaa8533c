// The screen shows where the keys go on a page with two grids (현장수압: the tests and the steps of the
// test clicked; 현장투수: the tests and the readings): after each thing the user does (a click on either
// grid, 삽입 clicked with the mouse, a click into the count box), at most one cell is drawn active, it is in
// the grid that holds the keyboard, and the key typed next lands in it. Before, both grids drew their
// active cell at once, and one stayed drawn active while 삽입 or the count held the keyboard.

#include "tests/app/program/GridCases.h"
#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/GridProcedures.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace gridcases;

std::string Joined(const QStringList& texts) { return texts.join(" / ").replace("\r\n", " ").toStdString(); }

class ActiveCellDrawn : public StoredTestsSite, public ::testing::WithParamInterface<int> {
protected:
    // Every grid of the page that draws an active cell; each one must hold the keyboard.
    static std::vector<int> Drawing(frmLabInfo& page)
    {
        std::vector<int> drawing;
        for (int k = 0; k <= 10; ++k)
            if (page.fpSpread(k).DrawsActiveCell())
                drawing.push_back(k);
        return drawing;
    }
};

TEST_P(ActiveCellDrawn, OnTheTestsAndTheirStepsOnlyTheGridHoldingTheKeyboardDrawsItsActiveCell)
{
    const int tab = GetParam();
    const int sub = tab == 4 ? 9 : 10;
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    auto* page = dynamic_cast<frmLabInfo*>(OpenFromTree("CB001Lab", "frmLabInfo", {}));
    ASSERT_NE(page, nullptr);
    ClickTab(page->SSTab, tab);
    grid::SpreadGrid& list = page->fpSpread(tab);
    grid::SpreadGrid& steps = page->fpSpread(sub);
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);

    struct Act {
        const char* what;
        std::function<void()> act;
        int drawn;   // the grid drawing an active cell (and holding the keyboard), -1: none
    };
    const Act acts[] = {
        {"a click on a test", [&] { ClickCell(list, 3, 1); }, tab},
        {"a click on a step of it", [&] { ClickCell(steps, 3, 1); }, sub},
        {"a click on the other test", [&] { ClickCell(list, 3, 2); }, tab},
        {"삽입 clicked with the mouse, the steps clicked last",
         [&] {
             ClickCell(steps, 3, 1);
             QTest::mouseClick(&page->cmInsert.Widget(), Qt::LeftButton);
             QApplication::processEvents();
         },
         sub},
        {"a click into the count box", [&] { QTest::mouseClick(&page->txtNum(tab).Widget(), Qt::LeftButton); }, -1},
        {"the test clicked again", [&] { ClickCell(list, 4, 1); }, tab},
    };
    for (const Act& a : acts) {
        SCOPED_TRACE(a.what);
        a.act();
        QApplication::processEvents();
        const std::vector<int> drawing = Drawing(*page);
        EXPECT_EQ(drawing, a.drawn < 0 ? std::vector<int>{} : std::vector<int>{a.drawn})
            << "the keys go to " << FocusName().toStdString();
        if (a.drawn < 0)
            continue;
        grid::SpreadGrid& holder = page->fpSpread(a.drawn);
        const long col = holder.ActiveCol(), row = holder.ActiveRow();
        TypeKeys(holder, QStringLiteral("7"));
        EXPECT_EQ(GetCellText(holder, col, row), QStringLiteral("7")) << "the key did not land in the cell drawn active";
        PressKey(holder, Qt::Key_Escape);
    }
    // (the step 삽입 added and left empty is refused by the steps' check as the other test is clicked)
    EXPECT_EQ(Joined(boxes.Texts()), tab == 4 ? "2번째 현장수압_SUB 시험 수압(P, kgf/㎠)을 입력하세요!"
                                              : "2번째 현장투수_SUB 시험 시간간격을 입력하세요!");
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(TwoGridPages, ActiveCellDrawn, ::testing::Values(4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 4 ? "WaterPressure" : "Permeability");
                         });

}  // namespace
