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
        const char* stored;       // the SQL of the stored first values, in order
        const char* cutQuestion;  // the question of a save after the count went from 3 to 1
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
             {"0.1", "0.2", "0.4"},
             "select CONSOL_P from GEO_CONSOLIDATION order by rowid",
             "BH001UD01 세부정보 2, 3 시험결과를 삭제하시겠습니까?"},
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
             {"40.4", "50.5", "60.6"},
             "select TRIUU_W0 from GEO_TRIAXIAL_UU order by TRIUU_TESTORDER",
             "BH001UD01UU02, BH001UD01UU03 시험결과와 그 그림을 삭제하시겠습니까?"},
        };
    }

    // A new project with the page's stored lines, the page shown and active on the tab of its count box.
    SampleTabsForm& Fresh(const PageCase& p)
    {
        TearDown();
        SetUp();
        p.store();
        SampleTabsForm& page = p.open();
        page.Outer().show();
        QApplication::setActiveWindow(&page.Outer());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
        page.SSTab.SetTab(p.tab);
        QApplication::processEvents();
        return page;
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
        SampleTabsForm& page = Fresh(p);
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

namespace {

// The widget the keyboard reaches just before (`backwards`: just after) `box` in its window's tab order.
QWidget* TabNeighbour(QWidget& box, bool backwards)
{
    QWidget* w = &box;
    for (int i = 0; i < 1000; ++i) {
        w = backwards ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == &box)
            return nullptr;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && w->window() == box.window())
            return w;
    }
    return nullptr;
}

}  // namespace

// Reached by Tab (from the cell being edited) and by Shift+Tab (from 삽입), selected, "1", "2", Enter, typed
// one by one and fast: every key stays in the box and the count is 12, the stored values kept (the "1"
// cut the columns off, the "12" brought them back).
TEST_F(CountTyping, ACountOfTwoDigitsTypedAfterTabOrShiftTabStaysInTheBox)
{
    for (const bool fast : {false, true}) {
        for (const bool backwards : {false, true}) {
            for (const PageCase& p : Pages()) {
                SCOPED_TRACE(std::string(p.what) + (backwards ? ", Shift+Tab" : ", Tab") + (fast ? ", fast" : ""));
                SampleTabsForm& page = Fresh(p);
                forms::TextBox& box = p.box(page);
                grid::SpreadGrid& grid = page.fpSpread(p.tab);
                QWidget* from = TabNeighbour(box, backwards);
                ASSERT_TRUE(from);
                from->setFocus();
                // Tab moves from cell to cell in a grid: it leaves the grid from its last cell, being edited.
                grid::SpreadGrid* before = nullptr;
                for (QWidget* w = from; w && !before; w = w->parentWidget())
                    before = qobject_cast<grid::SpreadGrid*>(w);
                if (before && !backwards) {
                    SetActiveCell(*before, before->MaxCols(), before->MaxRows());
                    before->SetEditMode(true);
                    from = before;
                }
                QApplication::processEvents();
                PressKey(*from, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
                ASSERT_EQ(QApplication::focusWidget(), &box);
                PressKey(box, Qt::Key_A, Qt::ControlModifier);
                if (fast) {
                    PressKeysInOneBatch(box, {Qt::Key_1, Qt::Key_2, Qt::Key_Return});
                    QApplication::processEvents();
                } else {
                    for (const char* key : {"1", "2"}) {
                        TypeKeys(box, key);
                        QApplication::processEvents();
                    }
                    PressKey(box, Qt::Key_Return);
                }
                EXPECT_EQ(box.Text(), "12");
                EXPECT_EQ(grid.MaxCols(), 12);
                EXPECT_EQ(FirstRow(grid).mid(0, 3), p.firstValues);
                EXPECT_TRUE((*ui)->Transcript().empty());
            }
        }
    }
}

// Count 3 -> 1, line 1 picked, 삽입: a blank line 2 (never the stored line 2 the count cut off); a second
// 삽입 gives another blank one.
TEST_F(CountTyping, AnInsertAfterALowerCountIsAlwaysBlank)
{
    for (const PageCase& p : Pages()) {
        SCOPED_TRACE(p.what);
        SampleTabsForm& page = Fresh(p);
        forms::TextBox& box = p.box(page);
        grid::SpreadGrid& grid = page.fpSpread(p.tab);
        ClickAndTypeCount(box, "1");
        ASSERT_EQ(grid.MaxCols(), 1);
        ClickCell(grid, 1, 1);
        QWidget* insert = page.findChild<QWidget*>("cmInsert");
        for (QWidget* w : page.findChildren<QWidget*>("cmInsert"))
            if (w->isVisible() && w->parentWidget() == page.SSTab.Page(p.tab))
                insert = w;
        ASSERT_TRUE(insert);
        QTest::mouseClick(insert, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(FirstRow(grid), QStringList({p.firstValues[0], ""}));
        ClickCell(grid, 1, 1);
        QTest::mouseClick(insert, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(FirstRow(grid), QStringList({p.firstValues[0], "", ""}));
        EXPECT_EQ(box.Text(), "3");
        EXPECT_TRUE((*ui)->Transcript().empty());
    }
}

// Count 3 -> 1 and the page saved: the save asks before the stored lines the count cut off go; 아니요
// keeps them and stops the save, 예 deletes them and the page loaded again shows one.
TEST_F(CountTyping, ASaveAfterALowerCountAsksBeforeTheLinesCutOffGo)
{
    for (const PageCase& p : Pages()) {
        SCOPED_TRACE(p.what);
        SampleTabsForm& page = Fresh(p);
        forms::TextBox& box = p.box(page);
        ClickAndTypeCount(box, "1");
        ClickCell(page.fpSpread(p.tab), 1, 1);
        ASSERT_EQ(page.fpSpread(p.tab).MaxCols(), 1);
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickNo);
        EXPECT_FALSE(page.Save());
        EXPECT_EQ(boxes.Texts(), QStringList{p.cutQuestion});
        EXPECT_EQ(Rows(p.stored), p.firstValues);
        boxes.Clear();
        boxes.SetAnswer(RealMessageBoxes::Answer::ClickYes);
        EXPECT_TRUE(page.Save());
        EXPECT_EQ(boxes.Texts(), QStringList{p.cutQuestion});
        EXPECT_EQ(Rows(p.stored), p.firstValues.mid(0, 1));
        page.Setting();
        EXPECT_EQ(box.Text(), "1");
    }
}

// A step count given on a sample and the page opened anew, as for a new project whose borehole and sample
// have the same codes and no steps: the page starts from the stored count, never the one given before.
TEST_F(CountTyping, AStepCountIsNeverAnotherSamples)
{
    auto& page = static_cast<frmConsolidation&>(Fresh(Pages()[0]));
    ClickAndTypeCount(page.txtTestNum, "5");
    ClickCell(page.fpSpread(1), 1, 1);
    ASSERT_EQ(page.fpSpread(1).MaxCols(), 5);
    Exec("delete from GEO_CONSOLIDATION");
    page.InitArray();
    page.Setting();
    ASSERT_EQ(page.SampleCode(), "P0142BH001UD01");
    EXPECT_EQ(page.txtTestNum.Text(), "0");
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 0);
}
