// A test count typed into a laboratory page's 시험 갯수 and ended with Return: the grid takes the keyboard at
// its active cell, so that the value typed next goes into the first test's first cell (not into the count),
// and the page's save stores it there.

#include "tests/app/program/GridCases.h"
#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/foundation/GridProcedures.h"
#include "app/labtests/rock/RockTestForm.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace gridcases;

class CountReturn : public StoredTestsSite, public ::testing::WithParamInterface<const char*> {};

TEST_P(CountReturn, TheValueTypedAfterTheCountAndReturnGoesIntoTheFirstCellAndIsStored)
{
    const GridCase& c = CaseById(GetParam());
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* form = OpenFromTree(c.node, c.pageName, {});
    ASSERT_NE(form, nullptr);
    auto& page = dynamic_cast<RockTestForm&>(*form);
    grid::SpreadGrid& grid = page.fpSpread;
    const QString count = page.txtTestNum.Text();
    ASSERT_FALSE(count.isEmpty());
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    ClickAndTypeCount(page.txtTestNum, count);
    EXPECT_EQ(page.txtTestNum.Text(), count) << "the count typed is not the count";
    EXPECT_TRUE(QApplication::focusWidget() && grid.isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == &grid)
        << "the keyboard is on " << FocusName().toStdString();
    TypeKeys(grid, "1.5");
    PressKey(grid, Qt::Key_Return);
    EXPECT_EQ(page.txtTestNum.Text(), count) << "the value went into the count";
    EXPECT_EQ(GetCellText(grid, 1, 1).toStdString(), "1.5");
    EXPECT_EQ(boxes.Texts().join(" / ").toStdString(), "");
    Main().FileSave.Action().trigger();
    QApplication::processEvents();
    EXPECT_EQ(boxes.Texts().join(" / ").toStdString(), "") << "the save told something";
    EXPECT_EQ(SiteRows(QString::fromUtf8(c.entries.front().first.stored)), QStringList{"1.5"});
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(RockPages, CountReturn, ::testing::Values("PointLoad", "RockUniaxial", "RockTriaxial", "JointShear"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
