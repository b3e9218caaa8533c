// Keys as a spreadsheet user presses them: Return ends the typing of a cell, the next key typed starts a
// typing of its own that replaces the text, an arrow with no editor open moves the active cell, F2 and a
// double click edit in place with the cursor at the end, Escape gives back what the typing changed. So on
// a plain grid, and on a page that asks for the editor after every change or on every click, as the data
// pages do.
#include "tests/platform/grid/SpreadGridFixture.h"

#include "platform/grid/GridEventObserver.h"

#include <functional>
#include <tuple>

namespace {

enum class Page { Plain, OpensAfterChange, OpensOnClick };

const char* PageName(Page page)
{
    switch (page) {
    case Page::Plain: return "a plain grid";
    case Page::OpensAfterChange: return "a page asking for the editor after every change";
    case Page::OpensOnClick: return "a page asking for the editor on every click";
    }
    return "";
}

class SpreadGridKeysTest : public SpreadGridTest {
protected:
    void AsPage(Page page)
    {
        grid->Change = [this, page](long c, long r) {
            events.push_back({"Change", c, r, grid->GetText(c, r)});
            if (page == Page::OpensAfterChange)
                grid->SetEditMode(true);
        };
        grid->Click = [this, page](long c, long r) {
            events.push_back({"Click", c, r, grid->GetText(c, r)});
            if (page == Page::OpensOnClick)
                grid->SetEditMode(true);
        };
    }
    void DoubleClickAtStart(long col, long row)
    {
        const QRect cell = grid->CellRect(col, row);
        ClickAt(QPoint(cell.left() + 2, cell.center().y()), true);
    }
};

TEST_F(SpreadGridKeysTest, ReturnEndsTheTypingAndTheKeysAfterItActOnTheCellsAsInASpreadsheet)
{
    struct Route {
        const char* what;
        // From cell (1, 1) clicked, which holds "7", as (2, 1) "8" and (1, 2) "9" (the page may have opened it).
        std::function<void()> keys;
        std::vector<std::tuple<long, long, const char*>> expected;
        std::vector<Event> changes;
    };
    const Route routes[] = {
        {"a value, Return, Right, a value, Return",
         [&] { Type("12"); Key(Qt::Key_Return); Key(Qt::Key_Right); Type("17"); Key(Qt::Key_Return); },
         {{1, 1, "12"}, {2, 1, "17"}, {1, 2, "9"}},
         {{"Change", 1, 1, "12"}, {"Change", 2, 1, "17"}}},
        {"a value, Return, Down, a value, Return",
         [&] { Type("12"); Key(Qt::Key_Return); Key(Qt::Key_Down); Type("17"); Key(Qt::Key_Return); },
         {{1, 1, "12"}, {2, 1, "8"}, {1, 2, "17"}},
         {{"Change", 1, 1, "12"}, {"Change", 1, 2, "17"}}},
        {"a value, Down, Right, a value, Return",
         [&] { Type("12"); Key(Qt::Key_Down); Key(Qt::Key_Right); Type("17"); Key(Qt::Key_Return); },
         {{1, 1, "12"}, {2, 1, "8"}, {2, 2, "17"}},
         {{"Change", 1, 1, "12"}, {"Change", 2, 2, "17"}}},
        {"Right, a value, Return (the clicked cell left as it was)",
         [&] { Key(Qt::Key_Right); Type("17"); Key(Qt::Key_Return); },
         {{1, 1, "7"}, {2, 1, "17"}},
         {{"Change", 2, 1, "17"}}},
        {"Right, Left, a value, Return",
         [&] { Key(Qt::Key_Right); Key(Qt::Key_Left); Type("5"); Key(Qt::Key_Return); },
         {{1, 1, "5"}, {2, 1, "8"}},
         {{"Change", 1, 1, "5"}}},
        {"a value, Return, the next value replaces it",
         [&] { Type("12"); Key(Qt::Key_Return); Type("5"); Key(Qt::Key_Return); },
         {{1, 1, "5"}, {2, 1, "8"}},
         {{"Change", 1, 1, "12"}, {"Change", 1, 1, "5"}}},
        {"a value, Return, F2 edits it at its end",
         [&] { Type("12"); Key(Qt::Key_Return); Key(Qt::Key_F2); Type("3"); Key(Qt::Key_Return); },
         {{1, 1, "123"}},
         {{"Change", 1, 1, "12"}, {"Change", 1, 1, "123"}}},
        {"a value, Return, a double click edits it at its end",
         [&] { Type("12"); Key(Qt::Key_Return); DoubleClickAtStart(1, 1); Type("3"); Key(Qt::Key_Return); },
         {{1, 1, "123"}},
         {{"Change", 1, 1, "12"}, {"Change", 1, 1, "123"}}},
        {"a double click on a cell not typed into edits it at its end",
         [&] { DoubleClickAtStart(1, 1); Type("3"); Key(Qt::Key_Return); },
         {{1, 1, "73"}},
         {{"Change", 1, 1, "73"}}},
        {"a value, Return, a value, Escape gives back the value entered",
         [&] { Type("12"); Key(Qt::Key_Return); Type("5"); Key(Qt::Key_Escape); Key(Qt::Key_Right); },
         {{1, 1, "12"}, {2, 1, "8"}},
         {{"Change", 1, 1, "12"}}},
    };
    for (const Page page : {Page::Plain, Page::OpensAfterChange, Page::OpensOnClick}) {
        for (const Route& route : routes) {
            SCOPED_TRACE(std::string(route.what) + " on " + PageName(page));
            grid->Change = {};
            grid->Click = {};
            grid->SetEditMode(false);
            grid->SetText(1, 1, QStringLiteral("7"));
            grid->SetText(2, 1, QStringLiteral("8"));
            grid->SetText(1, 2, QStringLiteral("9"));
            grid->SetText(2, 2, QString());
            AsPage(page);
            grid->SetFocus();
            ClickCell(1, 1);
            events.clear();
            route.keys();
            for (const auto& [col, row, text] : route.expected)
                EXPECT_EQ(grid->GetText(col, row).toStdString(), text) << "cell " << col << "," << row;
            EXPECT_EQ(Named("Change"), route.changes);
            EXPECT_FALSE(grid->EditMode() && !grid->hasFocus()) << "an editor is open without the focus";
        }
    }
    grid->Change = {};
    grid->Click = {};
}

TEST_F(SpreadGridKeysTest, ReturnLeavesNoEditorOpenAndAnArrowMovesTheActiveCell)
{
    for (const Page page : {Page::Plain, Page::OpensAfterChange, Page::OpensOnClick}) {
        SCOPED_TRACE(PageName(page));
        grid->SetEditMode(false);
        grid->SetText(2, 2, QString());
        AsPage(page);
        grid->SetFocus();
        ClickCell(2, 2);
        Type("4");
        Key(Qt::Key_Return);
        ASSERT_EQ(grid->GetText(2, 2), QStringLiteral("4"));
        EXPECT_FALSE(grid->EditMode());
        EXPECT_TRUE(grid->hasFocus());
        for (const auto& [key, col, row] : {std::tuple{Qt::Key_Left, 1L, 2L}, std::tuple{Qt::Key_Up, 1L, 1L},
                                            std::tuple{Qt::Key_Right, 2L, 1L}, std::tuple{Qt::Key_Down, 2L, 2L}}) {
            Key(key);
            EXPECT_EQ(grid->ActiveCol(), col);
            EXPECT_EQ(grid->ActiveRow(), row);
            EXPECT_FALSE(grid->EditMode());
        }
    }
    grid->Change = {};
    grid->Click = {};
}

// The steps grid of the water-pressure tests hides its first data column (the test's code): the arrows
// stop at the first column shown, as at the grid's edge.
TEST_F(SpreadGridKeysTest, AnArrowStopsAtTheFirstCellShown)
{
    grid->SetCol(1);
    grid->SetColHidden(true);
    grid->SetRow(1);
    grid->SetRowHidden(true);
    grid->SetFocus();
    ClickCell(2, 2);
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Home}) {
        Key(key);
        EXPECT_EQ(grid->ActiveCol(), 2) << key;
        EXPECT_EQ(grid->ActiveRow(), 2) << key;
    }
    Type("5");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(2, 2), QStringLiteral("5"));
    EXPECT_EQ(grid->GetText(1, 2), QString());
}

// The layer page writes the typed bottom into the next layer's top while it is typed: Escape gives back
// both, the last write of each cell undone to what it held before the typing, and that is all: it tells
// the program of no typing taken back, so that what the window noted of its input stays.
TEST_F(SpreadGridKeysTest, EscapeGivesBackEveryCellTheTypingsHandlersWrote)
{
    grid->EditChange = [this](long c, long r) {
        if (c == 2 && r < grid->MaxRows()) {
            grid->SetText(1, r + 1, grid->GetText(c, r));
            grid->SetText(3, r, QStringLiteral("typed: ") + grid->GetText(c, r));
        }
    };
    grid->SetText(2, 1, QStringLiteral("10"));
    grid->SetText(1, 2, QStringLiteral("10"));
    std::vector<std::tuple<const SpreadGrid*, long, long>> takenBack;
    grid::SetEditTakenBackObserver([&](SpreadGrid& g, long c, long r) { takenBack.emplace_back(&g, c, r); });

    struct Route {
        const char* what;
        std::function<void()> open;
    };
    const Route routes[] = {
        {"a double click, a key typed at the end", [&] { ClickCell(2, 1, true); }},
        {"a click, the value typed over", [&] { ClickCell(2, 1); }},
        {"F2, a key typed at the end", [&] { ClickCell(2, 1); Key(Qt::Key_F2); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        takenBack.clear();
        events.clear();
        route.open();
        Type("1");
        ASSERT_NE(grid->GetText(1, 2), QStringLiteral("10"));
        ASSERT_FALSE(grid->GetText(3, 1).isEmpty());
        Key(Qt::Key_Escape);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->GetText(2, 1), QStringLiteral("10"));
        EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("10"));
        EXPECT_EQ(grid->GetText(3, 1), QString());
        EXPECT_TRUE(Named("Change").empty());
        EXPECT_TRUE(takenBack.empty()) << "Escape told of a typing taken back";
    }

    // Return keeps what the typing and its handlers wrote, and takes nothing back.
    takenBack.clear();
    ClickCell(2, 1);
    Type("12");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(2, 1), QStringLiteral("12"));
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("12"));
    EXPECT_TRUE(takenBack.empty());
    // Cells a Change handler writes are no part of the next typing, also when Tab has opened the next
    // cell before that Change runs: its Escape leaves them.
    grid->SetProcessTab(true);
    grid->Change = [this](long c, long r) {
        if (c == 2)
            grid->SetText(1, 3, QStringLiteral("checked %1").arg(grid->GetText(c, r)));
    };
    ClickCell(2, 1);
    Type("13");
    Key(Qt::Key_Tab);
    ASSERT_TRUE(grid->EditMode());
    ASSERT_EQ(grid->ActiveCol(), 3);
    ASSERT_EQ(grid->GetText(1, 3), QStringLiteral("checked 13"));
    const QString next = grid->GetText(3, 1);
    Type("x");
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->GetText(3, 1), next);
    EXPECT_EQ(grid->GetText(1, 3), QStringLiteral("checked 13"));
    grid->SetProcessTab(false);
    grid::SetEditTakenBackObserver({});
    grid->EditChange = {};
    grid->Change = {};
}

}  // namespace
