// The test-count boxes of the consolidation and triaxial pages typed into as a user types: every key
// stays in the box.
#include "tests/app/labtests/soil/SoilFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/labtests/soil/frmConsolidation.h"
#include "app/labtests/soil/frmTriaxialSand.h"

#include <QApplication>
#include <QTest>
#include <functional>

namespace {

class CountTyping : public SoilProject {
protected:
    void SetUp() override
    {
        SoilProject::SetUp();
        Select({"SAND_CONSOLIDATION", "SAND_TRIAXIAL"});
    }

    // One page's count box over its grid, with three stored columns whose first values are given.
    struct PageCase {
        const char* what;
        std::function<void()> store;
        std::function<SampleTabsForm&()> open;
        int tab;
        std::function<forms::TextBox&(SampleTabsForm&)> box;
        QStringList firstValues;  // row 1 of columns 1 to 3 as stored
    };

    static std::vector<PageCase> Pages()
    {
        return {
            {"압밀 세부정보",
             [] {
                 for (const char* load : {"0.1", "0.2", "0.4"})
                     Exec("insert into GEO_CONSOLIDATION (SAMPLE_CODE, CONSOL_P) values ('P0142BH001UD01', ?)", {QString(load)});
             },
             []() -> SampleTabsForm& { return Open<frmConsolidation>(); }, 1,
             [](SampleTabsForm& page) -> forms::TextBox& { return static_cast<frmConsolidation&>(page).txtTestNum; },
             {"0.1", "0.2", "0.4"}},
            {"삼축 UU",
             [] {
                 Exec("insert into GEO_TRIAXIAL_USUAL (SAMPLE_CODE, TRI_CODE, TRI_TYPEOFTEST) "
                      "values ('P0142BH001UD01', 'P0142BH001UD01UU', 'UU')");
                 int order = 0;
                 for (const char* w0 : {"40.4", "50.5", "60.6"}) {
                     ++order;
                     Exec("insert into GEO_TRIAXIAL_UU (TRI_CODE, TRIUU_TESTCODE, TRIUU_TESTORDER, TRIUU_W0) "
                          "values ('P0142BH001UD01UU', ?, ?, ?)",
                          {QString("P0142BH001UD01UU%1").arg(order, 2, 10, QChar('0')), order, QString(w0)});
                 }
             },
             []() -> SampleTabsForm& { return Open<frmTriaxialSand>(); }, 2,
             [](SampleTabsForm& page) -> forms::TextBox& { return static_cast<frmTriaxialSand&>(page).txtTestNum(2); },
             {"40.4", "50.5", "60.6"}},
        };
    }

    static QStringList FirstRow(grid::SpreadGrid& grid)
    {
        QStringList cells;
        for (long c = 1; c <= grid.MaxCols(); ++c)
            cells << GetCellText(grid, c, 1);
        return cells;
    }
};

}  // namespace

// Clicked, selected, "1", "2", Enter: the count is 12 and no cell changed. The "1" laid the grid out
// for one column and handed it the focus with its first cell open and selected, so the "2" replaced
// the first stored value (0.1 became 2, 40.4 became 2). A third digit is refused by the real message
// box, which gives the box back emptied; the count typed again is still the count typed.
TEST_F(CountTyping, ACountOfTwoDigitsTypedAfterAClickStaysInTheBox)
{
    for (const PageCase& p : Pages()) {
        SCOPED_TRACE(p.what);
        TearDown();
        SetUp();
        p.store();
        SampleTabsForm& page = p.open();
        page.Outer().show();
        QApplication::setActiveWindow(&page.Outer());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
        page.SSTab.SetTab(p.tab);
        QApplication::processEvents();
        forms::TextBox& box = p.box(page);
        grid::SpreadGrid& grid = page.fpSpread(p.tab);
        ASSERT_EQ(FirstRow(grid), p.firstValues);
        QStringList expected = p.firstValues;
        while (expected.size() < 12)
            expected << QString();

        ClickAndTypeCount(box, "12");
        EXPECT_EQ(box.Text(), "12");
        EXPECT_EQ(grid.MaxCols(), 12);
        EXPECT_EQ(FirstRow(grid), expected);
        EXPECT_TRUE((*ui)->Transcript().empty());

        RealMessageBoxes boxes;
        ClickAndTypeCount(box, "123");
        EXPECT_EQ(boxes.Texts(), QStringList{"주의: 최고 2 자리까지의 값을 입력하세요."});
        ClickAndTypeCount(box, "12");
        EXPECT_EQ(box.Text(), "12");
        EXPECT_EQ(grid.MaxCols(), 12);
        EXPECT_EQ(FirstRow(grid), expected);
        EXPECT_EQ(boxes.Texts().size(), 1);
    }
}
