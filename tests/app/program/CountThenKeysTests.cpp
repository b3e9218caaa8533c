// The laboratory pages with a test-count box, driven as a user drives them: a count typed into the box,
// the page left and shown again (or a save refused over it), then a value typed. Each key typed goes into
// the cell the grid shows active, and the page's save stores it there.

#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/foundation/GridProcedures.h"
#include "app/labtests/rock/RockTestForm.h"
#include "app/labtests/soil/frmConsolidation.h"
#include "app/labtests/soil/frmTriaxialSand.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A page with a count box: its node, its tab (reached by a click on the caption), the box and the grid
// of that tab, the keys of a count that keeps the stored tests shown, and what stores the value typed
// into the grid's cell (1,1).
struct CountPage {
    const char* id;
    QString node;
    QString pageName;
    std::function<void(forms::Form&)> arrive;
    std::function<forms::TextBox&(forms::Form&)> box;
    std::function<grid::SpreadGrid&(forms::Form&)> grid;
    QStringList countKeys;
    const char* stored;
    const char* value;           // a value the cell (1,1) takes
    const char* toldAtNext = "";  // the question 다음 asks on the last page of the order
};

frmTriaxialSand& Triaxial(forms::Form& f) { return dynamic_cast<frmTriaxialSand&>(f); }
frmConsolidation& Consolidation(forms::Form& f) { return dynamic_cast<frmConsolidation&>(f); }
RockTestForm& Rock(forms::Form& f) { return dynamic_cast<RockTestForm&>(f); }

// (a depth from below the depth to of the stored test)
CountPage RockCountPage(const char* id, const char* node, const char* page, const char* stored, const char* toldAtNext = "")
{
    return {id, node, page, {}, [](forms::Form& f) -> forms::TextBox& { return Rock(f).txtTestNum; },
            [](forms::Form& f) -> grid::SpreadGrid& { return Rock(f).fpSpread; }, {"0", "3"}, stored, "0.5", toldAtNext};
}

const std::vector<CountPage>& CountPages()
{
    static const std::vector<CountPage> pages{
        {"ConsolidationSteps", "CB001Sandconsolidation", "frmConsolidation",
         [](forms::Form& f) { ClickTab(Consolidation(f).SSTab, 1); },
         [](forms::Form& f) -> forms::TextBox& { return Consolidation(f).txtTestNum; },
         [](forms::Form& f) -> grid::SpreadGrid& { return Consolidation(f).fpSpread(1); }, {"1", "2"},
         "SELECT CONSOL_P FROM GEO_CONSOLIDATION WHERE SAMPLE_CODE = 'P0142CB001UD01' ORDER BY rowid LIMIT 1", "17.3"},
        {"TriaxialCU", "CB001Sandtriaxial", "frmTriaxialSand", [](forms::Form& f) { ClickTab(Triaxial(f).SSTab, 1); },
         [](forms::Form& f) -> forms::TextBox& { return Triaxial(f).txtTestNum(1); },
         [](forms::Form& f) -> grid::SpreadGrid& { return Triaxial(f).fpSpread(1); }, {"1", "2"},
         "SELECT TRICU_W0 FROM GEO_TRIAXIAL_CU WHERE TRI_CODE = 'P0142CB001UD01CU' AND TRICU_TESTORDER = 1", "17.3"},
        {"TriaxialUU", "CB001Sandtriaxial", "frmTriaxialSand", [](forms::Form& f) { ClickTab(Triaxial(f).SSTab, 2); },
         [](forms::Form& f) -> forms::TextBox& { return Triaxial(f).txtTestNum(2); },
         [](forms::Form& f) -> grid::SpreadGrid& { return Triaxial(f).fpSpread(2); }, {"1", "2"},
         "SELECT TRIUU_W0 FROM GEO_TRIAXIAL_UU WHERE TRI_CODE = 'P0142CB001UD01UU' AND TRIUU_TESTORDER = 1", "17.3"},
        RockCountPage("RockUniaxial", "CB001Rockuniaxial", "frmRockUniaxial",
                      "SELECT RUNI_DEPTH_FROM FROM GEO_ROCK_UNIAXIAL WHERE RUNI_CODE = 'P0142CB001N01' AND TEST_ORDER = 1"),
        RockCountPage("PointLoad", "CB001RockPointLoad", "frmLoadPoint",
                      "SELECT DEPTH_FROM FROM GEO_ROCK_POINTLOAD WHERE ROCK_POINT_CODE = 'P0142CB001O01' AND TEST_ORDER = 1"),
        RockCountPage("RockTriaxial", "CB001Rocktriaxial", "frmRockTriaxial",
                      "SELECT RTRI_DEPTH_FROM FROM GEO_ROCK_TRIAXIAL WHERE RTRI_CODE = 'P0142CB001T01' AND TEST_ORDER = 1"),
        RockCountPage("JointShear", "CB001RockJointshear", "frmJointShear",
                      "SELECT RJOINT_DEPTH_FROM FROM GEO_ROCK_JOINTSHEAR WHERE RJOINT_CODE = 'P0142CB001J01' AND TEST_ORDER = 1",
                      "CB001 의 시험 데이터 입력을 마쳣습니다. 다음 시추공 데이터를 입력하시겠습니까?"),
    };
    return pages;
}

std::string Joined(const QStringList& texts) { return texts.join(" / ").replace("\r\n", " ").toStdString(); }

// A value typed to whatever holds the keyboard, then Return: the active cell must show it.
void TypeValueAtActiveCell(forms::Form& page, grid::SpreadGrid& grid, const QString& value)
{
    const long col = grid.ActiveCol(), row = grid.ActiveRow();
    TypeKeys(page.Outer(), value);
    PressKey(page.Outer(), Qt::Key_Return);
    EXPECT_EQ(GetCellText(grid, col, row).toStdString(), value.toStdString())
        << "the value typed did not land in the active cell (" << col << "," << row << "); focus on "
        << FocusName().toStdString();
}

std::string PageName(const ::testing::TestParamInfo<std::size_t>& info) { return CountPages()[info.param].id; }

class CountThenKeys : public StoredTestsSite, public ::testing::WithParamInterface<std::size_t> {
protected:
    // The site opened, the page of the case opened from the tree and its tab reached.
    forms::Form* Begin(const CountPage& p)
    {
        OpenSiteOnFirstHole();
        if (HasFatalFailure())
            return nullptr;
        return OpenFromTree(p.node, p.pageName, p.arrive);
    }

    // The count typed into the box after a click into it, key by key, no Return.
    static void TypeCount(forms::TextBox& box, const QStringList& keys)
    {
        QTest::mouseClick(&box, Qt::LeftButton);
        QApplication::processEvents();
        PressKey(box, Qt::Key_A, Qt::ControlModifier);
        for (const QString& key : keys) {
            TypeKeys(box, key);
            QApplication::processEvents();
        }
    }

    // 파일 → 저장 with nothing told, then the query reads `value`.
    void SaveAndExpect(const CountPage& p, const QString& value)
    {
        {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
            Main().FileSave.Action().trigger();
            QApplication::processEvents();
            EXPECT_EQ(Joined(boxes.Texts()), "") << "the save told something";
        }
        EXPECT_EQ(SiteRows(QString::fromLatin1(p.stored)).join(" / ").toStdString(), value.toStdString());
    }
};

}  // namespace

// The count typed (two keys, no Return), 다음 (saved), the page opened again from the tree: the keyboard
// is at the grid's active cell (1,1), and the value typed lands there and is stored.
TEST_P(CountThenKeys, AValueTypedAfterTheCountTheNextAndTheTreeLandsInTheActiveCell)
{
    const CountPage& p = CountPages()[GetParam()];
    forms::Form* page = Begin(p);
    ASSERT_NE(page, nullptr);
    {
        // (no to the next borehole: the tree opens the page on this one again)
        RealMessageBoxes boxes(*p.toldAtNext ? RealMessageBoxes::Answer::ClickNo : RealMessageBoxes::Answer::Enter);
        TypeCount(p.box(*page), p.countKeys);
        auto* next = dynamic_cast<forms::CommandButton*>(page->FindControl(QStringLiteral("cmdNext")));
        ASSERT_NE(next, nullptr);
        QTest::mouseClick(next, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(Joined(boxes.Texts()), p.toldAtNext) << "다음 told something";
    }
    ASSERT_FALSE(page->Visible()) << "다음 did not leave the page";
    forms::Form* again = OpenFromTree(p.node, p.pageName, {});
    ASSERT_EQ(again, page);
    grid::SpreadGrid& grid = p.grid(*page);
    ASSERT_TRUE(grid.isVisible()) << "the page did not show the tab it was left on";
    ASSERT_EQ(grid.ActiveCol(), 1);
    ASSERT_EQ(grid.ActiveRow(), 1);
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        TypeValueAtActiveCell(*page, grid, p.value);
        EXPECT_EQ(Joined(boxes.Texts()), "");
    }
    SaveAndExpect(p, p.value);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryCountBox, CountThenKeys, ::testing::Range<std::size_t>(0, CountPages().size()), PageName);

namespace {

// A rock page: its node and form.
struct RockPage {
    const char* id;
    QString node;
    QString pageName;
};

const std::vector<RockPage>& RockPages()
{
    static const std::vector<RockPage> pages{{"RockUniaxial", "CB001Rockuniaxial", "frmRockUniaxial"},
                                             {"PointLoad", "CB001RockPointLoad", "frmLoadPoint"},
                                             {"RockTriaxial", "CB001Rocktriaxial", "frmRockTriaxial"},
                                             {"JointShear", "CB001RockJointshear", "frmJointShear"}};
    return pages;
}

std::string RockPageName(const ::testing::TestParamInfo<std::size_t>& info) { return RockPages()[info.param].id; }

class RefusedThenKeys : public StoredTestsSite, public ::testing::WithParamInterface<std::size_t> {
protected:
    // A double click on a button as the window system gives it: the first click through the window
    // (the button takes the focus at the press), then the second as Qt delivers it to the widget, a
    // double-click event and a release, which give the focus to nothing.
    static void DoubleClickButton(QWidget& button)
    {
        QWindow* window = button.window()->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPoint at = button.rect().center();
        const QPoint inWindow = button.mapTo(button.window(), at);
        QTest::mousePress(window, Qt::LeftButton, {}, inWindow);
        QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow);
        const QPointF global = button.mapToGlobal(QPointF(at));
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&button, &twice);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(&button, &release);
        QApplication::processEvents();
    }

    // The grid scrolled to its last cell, as the wheel or the scroll bars take it there.
    static void ScrollToLastCell(grid::SpreadGrid& grid)
    {
        QAbstractItemView& view = grid;
        view.scrollTo(view.model()->index(view.model()->rowCount() - 1, view.model()->columnCount() - 1));
        QApplication::processEvents();
    }

    // The site opened, the rock page opened from the tree (nullptr, and a failure, where it did not open).
    forms::Form* OpenRockPage(const RockPage& p)
    {
        OpenSiteOnFirstHole();
        return HasFatalFailure() ? nullptr : OpenFromTree(p.node, p.pageName, {});
    }

    // The page's own node double-clicked: the question about its input answered 취소, the node again and
    // the question answered 저장. The save is refused (the depth the new tests lack) with the real box,
    // closed by Esc; the value typed then lands in the active cell (1,1), and nothing is told.
    void RefusedAtTheQuestionThenTyped(const RockPage& p, forms::Form& page)
    {
        grid::SpreadGrid& grid = Rock(page).fpSpread;
        const QString question = UnsavedInputQuestion(page.Caption());
        {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickCancel);
            DoubleClickNode(p.node);
            EXPECT_EQ(boxes.Texts(), QStringList{question});
        }
        ASSERT_TRUE(page.Visible());
        {
            RealMessageBoxes boxes;
            boxes.SetAnswers({RealMessageBoxes::Answer::ClickYes, RealMessageBoxes::Answer::Escape});
            DoubleClickNode(p.node);
            EXPECT_EQ(boxes.Texts(), (QStringList{question, "심도를 입력하지 않았습니다. 심도를 입력하세요!"}));
        }
        ASSERT_TRUE(page.Visible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer())) << "the page refused is not the active window";
        ASSERT_EQ(grid.ActiveCol(), 1);
        ASSERT_EQ(grid.ActiveRow(), 1);
        {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
            TypeValueAtActiveCell(page, grid, "3");
            EXPECT_EQ(Joined(boxes.Texts()), "");
        }
        EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
    }
};

}  // namespace

// Cell (1,1) clicked, 삽입, cell (1,2) clicked, 삭제, "4" typed into the sample count after a click into it
// (which saves the sample shown), 삽입 twice (two tests without a depth), then the page's own node
// double-clicked: the question about its input answered 취소, the node again and the question answered 저장.
// The save is refused (the depth the new tests lack) with the real box, closed by Esc; the value typed then
// lands in the active cell (1,1).
TEST_P(RefusedThenKeys, AValueTypedAfterASaveRefusedAtTheQuestionLandsInTheActiveCell)
{
    const RockPage& p = RockPages()[GetParam()];
    forms::Form* page = OpenRockPage(p);
    ASSERT_NE(page, nullptr);
    RockTestForm& rock = Rock(*page);
    grid::SpreadGrid& grid = rock.fpSpread;
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        ClickCell(grid, 1, 1);
        QTest::mouseClick(&rock.cmInsert, Qt::LeftButton);
        ClickCell(grid, 1, 2);
        QTest::mouseClick(&rock.cmDelete, Qt::LeftButton);
        QApplication::processEvents();
        QTest::mouseClick(&rock.txtSampleNum, Qt::LeftButton);
        TypeKeys(rock.txtSampleNum, "4");
        QApplication::processEvents();
        QTest::mouseClick(&rock.cmInsert, Qt::LeftButton);
        QTest::mouseClick(&rock.cmInsert, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(Joined(boxes.Texts()), "");
    }
    RefusedAtTheQuestionThenTyped(p, *page);
}

INSTANTIATE_TEST_SUITE_P(EveryRockPage, RefusedThenKeys, ::testing::Range<std::size_t>(0, RockPages().size()), RockPageName);

// The route of the same refusal with 삽입 double-clicked after the sample count: the first click gives the
// button the keyboard and inserts a test, whose line then holds the keyboard; the second inserts another
// while the grid holds the keyboard, so that the count it lays out opens the active cell's editor. The
// grid is scrolled away from that cell, 프로그램 정보 is shown, and the page's own node double-clicked:
// 취소, then 저장, the save refused (the real box, closed by Esc). The value typed then lands in the
// active cell (1,1), and the page tells nothing.
TEST_P(RefusedThenKeys, AValueTypedAfterADoubleClickedInsertAndASaveRefusedAtTheQuestionLandsInTheActiveCell)
{
    const RockPage& p = RockPages()[GetParam()];
    forms::Form* page = OpenRockPage(p);
    ASSERT_NE(page, nullptr);
    RockTestForm& rock = Rock(*page);
    grid::SpreadGrid& grid = rock.fpSpread;
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        ClickCell(grid, 1, 1);
        QTest::mouseClick(&rock.cmInsert, Qt::LeftButton);
        ClickCell(grid, 1, 2);
        ScrollToLastCell(grid);
        QTest::mouseClick(&rock.cmDelete, Qt::LeftButton);
        QApplication::processEvents();
        QTest::mouseClick(&rock.txtSampleNum, Qt::LeftButton);
        TypeKeys(rock.txtSampleNum, "4");
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(DoubleClickButton(rock.cmInsert));
        ScrollToLastCell(grid);
        Main().ProgramInfo.Action().trigger();
        QApplication::processEvents();
        EXPECT_EQ(Joined(boxes.Texts()), "");
    }
    RefusedAtTheQuestionThenTyped(p, *page);
}
