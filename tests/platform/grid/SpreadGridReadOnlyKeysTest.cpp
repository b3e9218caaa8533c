// A key typed on a cell that takes no typing (display-only, locked, a button) is never dropped without a
// word: a character goes on to the nearest cell of the row that takes input (after the cell first, as Tab
// goes; a hidden column passed over), as the first key of that cell's value, or, when no cell of the row
// takes input, the program is told (ReadOnlyKeyObserver). A cell whose keys the page takes into a box
// (TypedElsewhere) takes the key it is passed. Delete and Backspace there change nothing and are no edit.
#include "tests/platform/grid/SpreadGridFixture.h"

#include "platform/grid/GridEventObserver.h"

#include <QLayout>

#include <functional>
#include <utility>

namespace {

struct Told {
    long col;
    long row;
    QString cellName;
    QString typed;
    bool operator==(const Told&) const = default;
};

class SpreadGridReadOnlyKeysTest : public SpreadGridTest {
protected:
    void SetUp() override
    {
        SpreadGridTest::SetUp();
        Headers();
        grid::SetReadOnlyKeyObserver([this](SpreadGrid&, long c, long r, const QString& name, const QString& typed) {
            told.push_back({c, r, name, typed});
        });
        grid::SetUserEditObserver([this](SpreadGrid&) { ++edits; });
    }
    void TearDown() override
    {
        grid::SetReadOnlyKeyObserver({});
        grid::SetUserEditObserver({});
        SpreadGridTest::TearDown();
    }
    void Headers()
    {
        grid->SetMaxCols(4);
        grid->SetText(1, 0, QStringLiteral("시험코드"));
        grid->SetText(2, 0, QStringLiteral("심도(m)"));
    }
    // A grid laid out afresh in the fixture's place, its Change recorded.
    void NewGrid()
    {
        delete grid;
        grid = new SpreadGrid(&window);
        window.layout()->addWidget(grid);
        grid->SetMaxRows(4);
        Headers();
        grid->Change = [this](long c, long r) { events.push_back({"Change", c, r, grid->GetText(c, r)}); };
        grid->show();
        grid->setFocus();
        QCoreApplication::processEvents();
    }
    void Column(long col, int type)
    {
        grid->SetCol(col);
        grid->SetRow(-1);
        grid->SetCellType(type);
    }
    void Locked(long col, long row)
    {
        grid->SetCol(col);
        grid->SetRow(row);
        grid->SetLock(true);
    }

    std::vector<Told> told;
    int edits = 0;
};

TEST_F(SpreadGridReadOnlyKeysTest, ACharacterTypedOnACellThatTakesNoTypingGoesOnInTheRowOrIsTold)
{
    struct Case {
        const char* what;
        std::function<void()> layout;
        long col;             // the cell typed on, row 2
        long landsIn;         // the column that takes "8", or 0: told
    };
    const Case cases[] = {
        {"a display-only code column", [&] { Column(1, grid::CellTypeStaticText); }, 1, 2},
        {"a locked cell", [&] { Locked(2, -1); }, 2, 3},
        {"a locked last cell: the cell before it", [&] { Locked(4, -1); }, 4, 3},
        {"a display-only cell with a hidden column after it",
         [&] {
             Column(1, grid::CellTypeStaticText);
             grid->SetCol(2);
             grid->SetColHidden(true);
         },
         1, 3},
        {"a button cell", [&] { Column(1, grid::CellTypeButton); }, 1, 2},
        {"a row that takes no input", [&] { Locked(-1, 2); }, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewGrid();
        told.clear();
        edits = 0;
        c.layout();
        for (long col = 1; col <= 4; ++col)
            grid->SetText(col, 2, QStringLiteral("v%1").arg(col));
        grid->setFocus();
        ClickCell(c.col, 2);
        ASSERT_EQ(grid->ActiveCol(), c.col);
        events.clear();
        Type("8");
        if (c.landsIn > 0) {
            EXPECT_EQ(grid->ActiveCol(), c.landsIn);
            EXPECT_TRUE(grid->EditMode());
            EXPECT_TRUE(grid->DrawsActiveCell());
            Type("5");
            Key(Qt::Key_Return);
            EXPECT_EQ(grid->GetText(c.landsIn, 2), QStringLiteral("85"));
            EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", c.landsIn, 2, "85"}}));
            EXPECT_TRUE(told.empty());
        } else {
            EXPECT_EQ(told, (std::vector<Told>{{c.col, 2, QStringLiteral("심도(m)"), QStringLiteral("8")}}));
            EXPECT_EQ(grid->ActiveCol(), c.col);
            EXPECT_FALSE(grid->EditMode());
            EXPECT_EQ(edits, 0);
        }
        EXPECT_EQ(grid->GetText(c.col, 2), QStringLiteral("v%1").arg(c.col));
    }
}

// A cell the page types into a box of its own (TypedElsewhere) takes a key passed to it from the
// display-only cell beside it: the page has it.
TEST_F(SpreadGridReadOnlyKeysTest, AKeyPassedToACellThePageTypesElsewhereGoesToThePage)
{
    Column(1, grid::CellTypeStaticText);
    Column(2, grid::CellTypeStaticText);
    grid->TypedElsewhere = [](long col, long) { return col == 2; };
    QString box;
    grid->KeyPress = [&](QString& text) {
        if (grid->ActiveCol() == 2)
            box += std::exchange(text, QString());
    };
    ClickCell(1, 1);
    Type("ab");
    EXPECT_EQ(box, QStringLiteral("ab"));
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_TRUE(told.empty());
}

// Delete and Backspace, alone or with a modifier, on a display-only or locked cell: nothing changes, no
// Change, no edit noted, nothing told.
TEST_F(SpreadGridReadOnlyKeysTest, DeleteAndBackspaceOnACellThatTakesNoTypingChangeNothing)
{
    Column(1, grid::CellTypeStaticText);
    Locked(2, -1);
    for (long col : {1L, 2L}) {
        grid->SetText(col, 1, QStringLiteral("CB001W01"));
        grid->SetActiveCell(col, 1);
        for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace})
            for (const Qt::KeyboardModifiers mods :
                 {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
                  Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
                QTest::keyClick(QApplication::focusWidget(), key, mods);
                QCoreApplication::processEvents();
            }
        EXPECT_EQ(grid->GetText(col, 1), QStringLiteral("CB001W01"));
        EXPECT_EQ(grid->ActiveCol(), col);
    }
    EXPECT_TRUE(Named("Change").empty());
    EXPECT_EQ(edits, 0);
    EXPECT_TRUE(told.empty());
}

}  // namespace
