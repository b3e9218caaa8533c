// Keys as a spreadsheet user presses them, on every grid of every data page, each key sent to whatever
// has the focus: a cell clicked, a value typed, Return, an arrow, the next value, Return leaves each cell
// with its own value (Return ends the typing, the next key starts a typing of its own in the cell the
// arrow moved to), and the page's save stores both; a value typed and Escape gives back every cell the
// typing changed (the layer page's next top follows a bottom while it is typed), and nothing else: the
// page keeps its note of the input typed and is never loaded again by it. Where the page's Change refuses a value with a box, the real box is answered and the keys after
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
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace {

using namespace gridcases;

class GridKeys : public StoredTestsSite, public ::testing::WithParamInterface<std::size_t> {
protected:
    // The page of the case opened from the tree, active, its grid reached.
    static forms::Form* Open(const GridCase& c) { return OpenFromTree(c.node, c.pageName, c.arrive); }

    // The site opened afresh on its first borehole and the page of the case opened; nullptr (a failure
    // told) when either did not open.
    forms::Form* OpenOnSite(const GridCase& c)
    {
        Main().CloseProject();
        OpenSiteOnFirstHole();
        return HasFatalFailure() ? nullptr : Open(c);
    }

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

// A value typed into a cell and Escape: every cell shows what it showed before, and that is all Escape
// does. The page is not loaded again and keeps its note of the input typed (only a load or a save clears
// it): leaving the page asks, and 저장 stores what the page shows, the values of before.
TEST_P(GridKeys, EscapeGivesBackEveryCellTheTypingChanged)
{
    const GridCase& c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    forms::Form* page = OpenOnSite(c);
    ASSERT_NE(page, nullptr);
    grid::SpreadGrid& grid = c.grid(*page);
    const QStringList before = Texts(grid);
    std::vector<QString> storedBefore;
    for (const Entry& e : c.entries)
        for (const TypedCell& cell : {e.first, e.second})
            storedBefore.push_back(Stored(cell.stored));
    for (const Entry& e : c.entries)
        for (const TypedCell& cell : {e.first, e.second}) {
            SCOPED_TRACE(cell.value);
            ClickAndType(grid, cell);
            ASSERT_EQ(GetCellText(grid, cell.col, cell.row), QString::fromUtf8(cell.value));
            PressKey(grid, Qt::Key_Escape);
            EXPECT_FALSE(grid.EditMode());
            EXPECT_EQ(Texts(grid), before);
            EXPECT_TRUE(page->Visible());
            EXPECT_TRUE(forms::InputTyped(*page)) << "Escape dropped the note of the input typed";
        }
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{});
    EXPECT_EQ(Leave(RealMessageBoxes::Answer::ClickYes), QStringList{UnsavedInputQuestion(page->Caption())});
    EXPECT_FALSE(page->Visible()) << "the save failed";
    std::size_t k = 0;
    for (const Entry& e : c.entries)
        for (const TypedCell& cell : {e.first, e.second})
            EXPECT_EQ(Stored(cell.stored), storedBefore[k++]) << cell.stored;
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// Escape where no typing goes on, on the active cell, and after a value the page refused in its real box
// (the keyboard back at the cell): nothing changes, neither the cells nor the input typed before, which
// the page keeps shown and asks about when it is left.
TEST_P(GridKeys, EscapeOnTheActiveCellOrAfterABoxLeavesTheInputTypedBefore)
{
    const GridCase& c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    forms::Form* page = OpenOnSite(c);
    ASSERT_NE(page, nullptr);
    grid::SpreadGrid& grid = c.grid(*page);
    const Entry& e = c.entries.front();
    const QStringList loaded = Texts(grid);
    ClickCell(grid, e.first.col, e.first.row);
    PressKey(grid, Qt::Key_Escape);
    EXPECT_EQ(Texts(grid), loaded);
    EXPECT_FALSE(forms::InputTyped(*page));
    EXPECT_TRUE(page->Visible());

    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    ClickCell(grid, e.second.col, e.second.row);
    TypeKeys(grid, QString::fromUtf8(e.second.value));
    PressKey(grid, Qt::Key_Return);
    ASSERT_TRUE(forms::InputTyped(*page));
    const QStringList typed = Texts(grid);
    PressKey(grid, Qt::Key_Escape);
    EXPECT_EQ(Texts(grid), typed);
    if (c.refused) {
        ClickCell(grid, e.first.col, e.first.row);
        TypeKeys(grid, QString::fromUtf8(c.refused));
        PressKey(grid, Qt::Key_Return);
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.told)});
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == &grid || grid.isAncestorOf(focus))) << "the keys go to " << FocusName().toStdString();
        PressKey(grid, Qt::Key_Escape);
        EXPECT_EQ(Texts(grid), typed);
    }
    EXPECT_TRUE(page->Visible());
    EXPECT_TRUE(forms::InputTyped(*page)) << "Escape dropped the note of the input typed";
    boxes.Clear();
    boxes.SetAnswer(RealMessageBoxes::Answer::ClickCancel);
    DoubleClickNode(c.node);
    EXPECT_EQ(boxes.Texts(), QStringList{UnsavedInputQuestion(page->Caption())});
    EXPECT_TRUE(page->Visible());
    EXPECT_EQ(Texts(grid), typed);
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
using GridKeysTold = GridKeys;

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

// A key the page tells about as it is typed (a character that makes no number, in a number cell), the
// real box answered, then Escape in the cell's editor: the cell, and the cells the typing's handlers
// wrote, give back their text of before the typing, and nothing else happens. The page is not loaded
// again: it shows the other values typed on it, keeps its note of typed input, whether the typing was
// its first input since the load or came after others, and asks about it when it is left.
TEST_F(GridKeysTold, EscapeAfterAKeyToldInABoxGivesBackTheTypingOnly)
{
    struct Told {
        const char* what;
        const char* grid;     // the id of its case
        long col, row;
        const char* typed;    // its last key is told
        const char* told;
    };
    const Told cases[] = {
        {"a sample's depth", "Samples", 4, 2, "3.1-", kNoNumber},
        {"a sample's first depth, a sign", "Samples", 4, 3, "-", kNoNumber},
        {"a layer's bottom, the next top following it", "Layers", 2, 1, "5x", kNoNumber},
        {"SPT's depth", "Spt", 3, 1, "2x", kNoNumber},
    };
    for (const Told& k : cases)
        for (const bool typedBefore : {false, true}) {
            const GridCase& c = CaseById(k.grid);
            SCOPED_TRACE(std::string(k.what) + (typedBefore ? ", a value typed before" : ", the first input"));
            forms::Form* page = OpenOnSite(c);
            ASSERT_NE(page, nullptr);
            grid::SpreadGrid& g = c.grid(*page);
            RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
            if (typedBefore) {
                const Entry& e = c.entries.front();
                ClickCell(g, e.second.col, e.second.row);
                TypeKeys(g, QString::fromUtf8(e.second.value));
                PressKey(g, Qt::Key_Return);
                ASSERT_TRUE(forms::InputTyped(*page));
            }
            const QStringList before = Texts(g);
            ClickCell(g, k.col, k.row);
            TypeKeys(g, QString::fromUtf8(k.typed));
            EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(k.told)});
            EXPECT_EQ(GetCellText(g, k.col, k.row), QString::fromUtf8(k.typed));
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_TRUE(editor && g.isAncestorOf(editor)) << "the keys go to " << FocusName().toStdString();
            PressKey(g, Qt::Key_Escape);
            EXPECT_FALSE(g.EditMode());
            EXPECT_EQ(Texts(g), before);
            EXPECT_TRUE(page->Visible());
            EXPECT_TRUE(forms::InputTyped(*page)) << "Escape dropped the note of the input typed";
            QApplication::processEvents();
            EXPECT_EQ(Texts(g), before) << "the page was loaded again";
            boxes.Clear();
            boxes.SetAnswer(RealMessageBoxes::Answer::ClickCancel);
            DoubleClickNode(c.node);
            EXPECT_EQ(boxes.Texts(), QStringList{UnsavedInputQuestion(page->Caption())});
            EXPECT_TRUE(page->Visible());
            EXPECT_EQ(Texts(g), before);
            boxes.SetAnswer(RealMessageBoxes::Answer::ClickNo);
            DoubleClickNode("Project");
        }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// Tab from a grid's last cell, Shift+Tab from its first: the keyboard leaves the grid for the next (the
// previous) control that takes input, passing over the read-only boxes of the page's header (시추공 코드,
// where the keys typed did nothing), which a click still reaches.
TEST_F(GridKeysTold, LeavingAGridByTabPassesOverReadOnlyBoxes)
{
    struct Leaving {
        const char* grid;   // the id of its case
        bool forward;       // Tab from the last cell; else Shift+Tab from the first
    };
    const Leaving cases[] = {{"JointSpacing", true}, {"PermeabilityReadings", true}, {"Layers", false}, {"Spt", false}};
    for (const Leaving& k : cases) {
        const GridCase& c = CaseById(k.grid);
        SCOPED_TRACE(std::string(c.name) + (k.forward ? ", Tab from the last cell" : ", Shift+Tab from the first cell"));
        forms::Form* page = OpenOnSite(c);
        ASSERT_NE(page, nullptr);
        grid::SpreadGrid& g = c.grid(*page);
        ASSERT_GT(g.MaxRows(), 0);
        long col = 1;
        long row = 1;
        if (k.forward) {
            row = g.MaxRows();
            for (col = g.MaxCols(); col > 1 && g.isColumnHidden(g.PhysicalCol(col)); --col) {
            }
        } else {
            while (col < g.MaxCols() && g.isColumnHidden(g.PhysicalCol(col)))
                ++col;
        }
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        ClickCell(g, col, row);
        ASSERT_EQ(g.ActiveCol(), col);
        ASSERT_EQ(g.ActiveRow(), row);
        PressKey(g, k.forward ? Qt::Key_Tab : Qt::Key_Backtab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "the keyboard is at no control";
        EXPECT_FALSE(focus == &g || g.isAncestorOf(focus)) << "the keyboard stayed in the grid";
        const auto* line = qobject_cast<QLineEdit*>(focus);
        const auto* lines = qobject_cast<QPlainTextEdit*>(focus);
        EXPECT_FALSE((line && line->isReadOnly()) || (lines && lines->isReadOnly()))
            << "Tab went to the read-only box " << FocusName().toStdString();
        EXPECT_TRUE(focus->isEnabled() && focus->isVisible()) << FocusName().toStdString();
        // The read-only header box is still there for a click (to copy the code).
        if (auto* code = page->findChild<QLineEdit*>("txtHoleCode"); code && code->isVisible()) {
            QTest::mouseClick(code, Qt::LeftButton);
            EXPECT_EQ(QApplication::focusWidget(), code);
        }
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" / ").toStdString();
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, GridKeys, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return std::string(Cases()[info.param].id); });
INSTANTIATE_TEST_SUITE_P(EveryRefusingGrid, GridKeysRefusal, ::testing::ValuesIn(RefusingGrids()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return std::string(Cases()[info.param].id); });

}  // namespace
