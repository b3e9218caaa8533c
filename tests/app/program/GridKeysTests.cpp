// Keys as a spreadsheet user presses them, on every grid of every data page, each key sent to whatever
// has the focus: a cell clicked, a value typed, Return, an arrow, the next value, Return leaves each cell
// with its own value (Return ends the typing, the next key starts a typing of its own in the cell the
// arrow moved to), and the page's save stores both; a value typed and Escape gives back every cell the
// typing changed (the layer page's next top follows a bottom while it is typed), and leaves no input to
// save. Where the page's Change refuses a value with a box, the real box is answered and the keys after
// it go on as before.

#include "tests/app/program/GridCases.h"
#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/GridProcedures.h"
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

using namespace gridcases;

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

// A value the page refuses, in the real box it shows as its typing ends: the box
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
