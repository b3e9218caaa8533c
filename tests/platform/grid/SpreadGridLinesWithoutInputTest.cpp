// The keys that move the active cell up and down (Up, Down, the page keys, Ctrl+Home, Ctrl+End) pass over
// the rows in which no cell takes input, as Tab passes over the cells that take none: a band between two
// blocks of a sheet, a display-only first or last row, a hidden row. A value typed after the move goes
// into a row the user may type into, never into one that shows nothing of it. Left, Right, Home and End
// still reach a display-only column (a page may take keys there itself: a colour's composer).
#include "tests/platform/grid/SpreadGridFixture.h"

#include <utility>
#include <vector>

namespace {

// Four columns, seven rows: row 1 display-only (a depth shown), row 3 a display-only band, row 5 hidden,
// row 7 display-only; column 2 display-only (codes) and column 4 display-only. Every other cell takes
// typing and holds "<col><row>".
class SpreadGridLinesWithoutInputTest : public SpreadGridTest {
protected:
    void SetUp() override
    {
        SpreadGridTest::SetUp();
        grid->SetMaxCols(4);
        grid->SetMaxRows(7);
        for (long r = 1; r <= 7; ++r)
            for (long c = 1; c <= 4; ++c)
                grid->SetText(c, r, QStringLiteral("%1%2").arg(c).arg(r));
        for (const long row : {1L, 3L, 7L})
            StaticLine(-1, row);
        for (const long col : {2L, 4L})
            StaticLine(col, -1);
        grid->SetRow(5);
        grid->SetRowHidden(true);
        events.clear();
    }
    void StaticLine(long col, long row)
    {
        grid->SetCol(col);
        grid->SetRow(row);
        grid->SetCellType(grid::CellTypeStaticText);
    }
    void KeyWith(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : grid, key, modifiers);
        QCoreApplication::processEvents();
    }
    std::pair<long, long> Active() const { return {grid->ActiveCol(), grid->ActiveRow()}; }
};

TEST_F(SpreadGridLinesWithoutInputTest, TheMovingKeysPassOverRowsThatTakeNoInput)
{
    struct Move {
        const char* what;
        std::pair<long, long> from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::pair<long, long> to;
    };
    const Move moves[] = {
        {"Down over the band", {1, 2}, Qt::Key_Down, Qt::NoModifier, {1, 4}},
        {"Up over the band", {1, 4}, Qt::Key_Up, Qt::NoModifier, {1, 2}},
        {"Down over a hidden row", {3, 4}, Qt::Key_Down, Qt::NoModifier, {3, 6}},
        {"Up over a hidden row", {3, 6}, Qt::Key_Up, Qt::NoModifier, {3, 4}},
        {"Up below a display-only first row: the edge", {1, 2}, Qt::Key_Up, Qt::NoModifier, {1, 2}},
        {"Down above a display-only last row: the edge", {3, 6}, Qt::Key_Down, Qt::NoModifier, {3, 6}},
        {"Right onto a display-only column", {1, 4}, Qt::Key_Right, Qt::NoModifier, {2, 4}},
        {"Right from it", {2, 4}, Qt::Key_Right, Qt::NoModifier, {3, 4}},
        {"End: the last column", {1, 6}, Qt::Key_End, Qt::NoModifier, {4, 6}},
        {"Home: the first column", {3, 6}, Qt::Key_Home, Qt::NoModifier, {1, 6}},
        {"Ctrl+Home: the first row that takes input", {3, 6}, Qt::Key_Home, Qt::ControlModifier, {1, 2}},
        {"Ctrl+End: the last row that takes input", {1, 2}, Qt::Key_End, Qt::ControlModifier, {4, 6}},
        {"PageDown: the last row that takes input", {1, 2}, Qt::Key_PageDown, Qt::NoModifier, {1, 6}},
        {"PageUp: the first row that takes input", {1, 6}, Qt::Key_PageUp, Qt::NoModifier, {1, 2}},
        {"Down from a display-only cell clicked in the band", {1, 3}, Qt::Key_Down, Qt::NoModifier, {1, 4}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        grid->SetActiveCell(m.from.first, m.from.second);
        grid->setFocus();
        KeyWith(m.key, m.modifiers);
        EXPECT_EQ(Active(), m.to);
        EXPECT_FALSE(grid->EditMode());
    }
}

// A value typed, Down, a value typed, Down: each value lands in the row it was typed into, the band shows
// nothing typed, and the Change of each cell comes with its own value.
TEST_F(SpreadGridLinesWithoutInputTest, ValuesTypedDownTheRowsGoIntoRowsThatTakeInput)
{
    ClickCell(1, 2);
    for (const char* value : {"10", "20", "30"}) {
        Type(value);
        Key(Qt::Key_Down);
    }
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("10"));
    EXPECT_EQ(grid->GetText(1, 3), QStringLiteral("13")) << "the band took a value";
    EXPECT_EQ(grid->GetText(1, 4), QStringLiteral("20"));
    EXPECT_EQ(grid->GetText(1, 5), QStringLiteral("15")) << "the hidden row took a value";
    EXPECT_EQ(grid->GetText(1, 6), QStringLiteral("30"));
    EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", 1, 2, "10"}, {"Change", 1, 4, "20"}, {"Change", 1, 6, "30"}}));
    EXPECT_EQ(Active(), (std::pair<long, long>{1, 6}));
}

// A grid in which no cell takes input moves as it is told: there is nothing to pass over to.
TEST_F(SpreadGridLinesWithoutInputTest, AGridWithoutInputMovesAsTold)
{
    StaticLine(-1, -1);
    grid->SetActiveCell(1, 2);
    grid->setFocus();
    Key(Qt::Key_Down);
    EXPECT_EQ(Active(), (std::pair<long, long>{1, 3}));
    Key(Qt::Key_Right);
    EXPECT_EQ(Active(), (std::pair<long, long>{2, 3}));
}

}  // namespace
