// Typing into the grid's cells and the events it raises: EditChange, Change, Click, DblClick, KeyDown,
// ComboSelChange, ButtonClicked; what code writes into an open cell; handler errors.
#include "tests/platform/grid/SpreadGridFixture.h"

#include "platform/grid/GridEventObserver.h"

#include <QClipboard>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QGuiApplication>

#include <QComboBox>
#include <functional>
#include <stdexcept>

TEST_F(SpreadGridTest, TypingRaisesEditChangeAtEachKeyAndChangeOnlyWhenTheCellIsLeft)
{
    grid->SetActiveCell(2, 3);
    Type("12.5");
    EXPECT_TRUE(grid->EditMode());
    const std::vector<Event> typing = {
        {"EditChange", 2, 3, "1"}, {"EditChange", 2, 3, "12"}, {"EditChange", 2, 3, "12."}, {"EditChange", 2, 3, "12.5"}};
    EXPECT_EQ(events, typing);

    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditMode());
    ASSERT_EQ(Named("Change").size(), 1u);
    EXPECT_EQ(Named("Change")[0], (Event{"Change", 2, 3, "12.5"}));
    EXPECT_EQ(grid->GetText(2, 3), QStringLiteral("12.5"));

    // Typing the same text again and leaving: no Change.
    events.clear();
    grid->SetActiveCell(2, 3);
    grid->SetEditMode(true);
    QLineEdit* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    Type("12.5");
    ClickCell(1, 1);   // leaving by a click into another cell
    EXPECT_TRUE(Named("Change").empty());
    EXPECT_EQ(grid->ActiveCol(), 1);
    EXPECT_EQ(grid->ActiveRow(), 1);
}

TEST_F(SpreadGridTest, LeavingTheGridForAnotherControlEndsTheEditingWithChange)
{
    auto* other = new QLineEdit(&window);
    window.layout()->addWidget(other);
    other->show();
    grid->SetActiveCell(1, 4);
    Type("3");
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", 1, 4, "3"}}));
}

// Tab and Shift+Tab move from cell to cell, as in every spreadsheet (a new grid takes the Tab key), a
// value typed before them ending with Change; from the last cell (Shift+Tab: the first) they go on to the
// next control. A grid that does not take the Tab key hands it to the next control at once.
TEST_F(SpreadGridTest, TabMovesFromCellToCellAndLeavesTheGridPastItsEnds)
{
    auto* other = new QLineEdit(&window);
    window.layout()->addWidget(other);
    other->show();
    EXPECT_TRUE(grid->ProcessTab());
    struct Case {
        const char* what;
        long col, row;          // the active cell
        bool typed;             // a value typed before the key
        Qt::Key key;
        long toCol, toRow;      // where the key goes; 0: out of the grid
    };
    const Case cases[] = {
        {"Tab on a cell", 1, 1, false, Qt::Key_Tab, 2, 1},
        {"Tab after a value", 1, 1, true, Qt::Key_Tab, 2, 1},
        {"Tab at the end of a row", 3, 1, true, Qt::Key_Tab, 1, 2},
        {"Shift+Tab after a value", 2, 2, true, Qt::Key_Backtab, 1, 2},
        {"Shift+Tab at the start of a row", 1, 3, false, Qt::Key_Backtab, 3, 2},
        {"Tab on the last cell", 3, 4, false, Qt::Key_Tab, 0, 0},
        {"Tab after a value in the last cell", 3, 4, true, Qt::Key_Tab, 0, 0},
        {"Shift+Tab on the first cell", 1, 1, false, Qt::Key_Backtab, 0, 0},
        {"Shift+Tab after a value in the first cell", 1, 1, true, Qt::Key_Backtab, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        for (long col = 1; col <= 3; ++col)
            for (long row = 1; row <= 4; ++row)
                grid->SetText(col, row, QString());
        grid->SetActiveCell(c.col, c.row);
        grid->SetFocus();
        ASSERT_TRUE(grid->hasFocus());
        if (c.typed)
            Type("5");
        Key(c.key);
        EXPECT_EQ(other->hasFocus(), c.toCol == 0);
        const std::vector<Event> change = c.typed ? std::vector<Event>{{"Change", c.col, c.row, "5"}} : std::vector<Event>{};
        EXPECT_EQ(Named("Change"), change);
        if (c.toCol != 0) {
            EXPECT_EQ(grid->ActiveCol(), c.toCol);
            EXPECT_EQ(grid->ActiveRow(), c.toRow);
            // The cell reached takes the next value typed.
            Type("6");
            Key(Qt::Key_Return);
            EXPECT_EQ(grid->GetText(c.toCol, c.toRow), QStringLiteral("6"));
        } else {
            EXPECT_FALSE(grid->EditMode());
            EXPECT_EQ(grid->ActiveCol(), c.col);
            EXPECT_EQ(grid->ActiveRow(), c.row);
        }
    }

    // A grid that does not take the Tab key: Tab ends the editing (with Change) and moves on at once.
    grid->SetProcessTab(false);
    events.clear();
    grid->SetActiveCell(1, 1);
    grid->SetFocus();
    Type("7");
    Key(Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", 1, 1, "7"}}));
    EXPECT_EQ(grid->ActiveCol(), 1);
}

// Left and Right after a value typed end the typing (Change) and move the active cell, as Up and Down do;
// the next value typed goes into the cell they moved to. In a cell edited in place (F2, also after a value)
// they move the cursor.
TEST_F(SpreadGridTest, LeftAndRightAfterAValueMoveOnAndInPlaceTheyMoveTheCursor)
{
    struct Case {
        const char* what;
        std::function<void()> begin;   // on the active cell (2, 2)
        Qt::Key key;
        long toCol;                    // the active cell after the key; the typing goes on where 0
        QString cell;                  // (2, 2) once a "9" has been typed after the key and Return
    };
    const Case cases[] = {
        {"a value, Right", [this] { Type("12"); }, Qt::Key_Right, 3, "12"},
        {"a value, Left", [this] { Type("12"); }, Qt::Key_Left, 1, "12"},
        {"a value after the editor the code opened, Right",
         [this] {
             grid->SetText(2, 2, QStringLiteral("75"));
             grid->SetEditMode(true);
             Type("12");
         },
         Qt::Key_Right, 3, "12"},
        {"F2, Left", [this] { grid->SetText(2, 2, QStringLiteral("75")); Key(Qt::Key_F2); }, Qt::Key_Left, 0, "795"},
        {"a value, F2, Left", [this] { Type("12"); Key(Qt::Key_F2); }, Qt::Key_Left, 0, "192"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (long col : {1, 2, 3})
            grid->SetText(col, 2, QString());
        grid->SetActiveCell(2, 2);
        grid->SetFocus();
        events.clear();
        c.begin();
        Key(c.key);
        if (c.toCol != 0) {
            EXPECT_FALSE(grid->EditMode());
            EXPECT_EQ(grid->ActiveCol(), c.toCol);
            EXPECT_EQ(grid->ActiveRow(), 2);
            EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", 2, 2, c.cell}}));
            Type("9");
            Key(Qt::Key_Return);
            EXPECT_EQ(grid->GetText(c.toCol, 2), QStringLiteral("9"));
        } else {
            EXPECT_TRUE(grid->EditMode());
            EXPECT_EQ(grid->ActiveCol(), 2);
            Type("9");
            Key(Qt::Key_Return);
        }
        EXPECT_EQ(grid->GetText(2, 2), c.cell);
    }
}

// An arrow that has no cell to go to (Right in the last column, Left in the first, Up in the first row, Down
// in the last) ends the typing all the same: the active cell stays, Change runs, and the next value typed
// replaces the value instead of running on after it; so also in a grid of one column, and after F2.
TEST_F(SpreadGridTest, AnArrowAtTheGridsEdgeEndsTheTypingAndTheNextValueReplacesIt)
{
    auto* other = new QLineEdit(&window);
    window.layout()->addWidget(other);
    other->show();
    struct Case {
        const char* what;
        long cols;          // the grid's columns (4 rows)
        long col, row;      // the cell typed into
        bool inPlace;       // F2 after the first value
        Qt::Key key;
    };
    const Case cases[] = {
        {"Right in the last column", 3, 3, 2, false, Qt::Key_Right},
        {"Left in the first column", 3, 1, 2, false, Qt::Key_Left},
        {"Up in the first row", 3, 2, 1, false, Qt::Key_Up},
        {"Down in the last row", 3, 2, 4, false, Qt::Key_Down},
        {"Right in a grid of one column", 1, 1, 3, false, Qt::Key_Right},
        {"Left in a grid of one column", 1, 1, 3, false, Qt::Key_Left},
        {"Down in the last row, edited in place", 3, 3, 4, true, Qt::Key_Down},
        {"Up in the first row, edited in place", 1, 1, 1, true, Qt::Key_Up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetEditMode(false);
        grid->SetMaxCols(c.cols);
        for (long col = 1; col <= c.cols; ++col)
            for (long row = 1; row <= 4; ++row)
                grid->SetText(col, row, QString());
        grid->SetActiveCell(c.col, c.row);
        grid->SetFocus();
        events.clear();
        Type("8");
        if (c.inPlace)
            Key(Qt::Key_F2);
        Key(c.key);
        EXPECT_FALSE(grid->EditMode()) << "the arrow left the typing open";
        EXPECT_EQ(grid->ActiveCol(), c.col);
        EXPECT_EQ(grid->ActiveRow(), c.row);
        EXPECT_TRUE(grid->hasFocus()) << "the arrow took the keyboard out of the grid";
        EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", c.col, c.row, "8"}}));
        Type("6");
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->GetText(c.col, c.row), QStringLiteral("6")) << "the next value ran on after the first";
        EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", c.col, c.row, "8"}, {"Change", c.col, c.row, "6"}}));
    }
    EXPECT_FALSE(other->hasFocus());
}

// Ctrl+V on the active cell with no editor open types the clipboard's text into it: EditChange and then
// Change run on it as on a value typed and ended with Return, the cell shows it, and the next key starts
// a typing of its own. A single copied cell's line end is dropped; the text of several cells stays whole
// for the page's checks. Nothing goes into a display-only cell. Ctrl+C copies the active cell's text.
TEST_F(SpreadGridTest, CtrlVOnTheActiveCellPastesAsATypingThatEnds)
{
    grid->SetCol(2);
    grid->SetRow(-1);
    grid->SetCellType(grid::CellTypeStaticText);
    grid->SetText(1, 1, QStringLiteral("12.5"));
    grid->SetText(2, 1, QStringLiteral("code"));
    const auto copy = [this](long col, long row) {
        grid->SetActiveCell(col, row);
        grid->SetFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    };
    const auto paste = [this](long col, long row) {
        grid->SetActiveCell(col, row);
        grid->SetFocus();
        events.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };
    copy(1, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12.5"));
    paste(3, 2);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->GetText(3, 2), QStringLiteral("12.5"));
    EXPECT_EQ(Named("EditChange"), (std::vector<Event>{{"EditChange", 3, 2, "12.5"}}));
    EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", 3, 2, "12.5"}}));
    Type("7");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(3, 2), QStringLiteral("7")) << "the key after a paste did not start a typing of its own";

    struct Case {
        const char* what;
        QString clipboard;
        long col, row;
        QString shown;      // the cell's text after the paste
        bool change;
    };
    const Case cases[] = {
        {"a cell copied from a spreadsheet", "3.25\r\n", 1, 3, "3.25", true},
        {"two cells of a row", "1\t2\n", 1, 3, "1\t2", true},
        {"two lines", "1\n2", 3, 3, "1\n2", true},
        {"nothing", "", 3, 3, "", false},
        {"a display-only cell", "9", 2, 1, "code", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetText(c.col, c.row, c.col == 2 ? QStringLiteral("code") : QString());
        QGuiApplication::clipboard()->setText(c.clipboard);
        paste(c.col, c.row);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->GetText(c.col, c.row), c.shown);
        EXPECT_EQ(Named("Change").size(), c.change ? 1U : 0U);
    }
}

// Tab and Shift+Tab pass over the read-only cells (display-only, locked), as in a sheet with protected
// cells; a button and a display-only cell whose keys the page takes elsewhere are stops; past the last
// cell that takes input the keyboard leaves the grid.
TEST_F(SpreadGridTest, TabPassesOverReadOnlyCells)
{
    auto* other = new QLineEdit(&window);
    window.layout()->addWidget(other);
    other->show();
    grid->SetMaxCols(5);
    grid->SetMaxRows(2);
    // 1 display-only (a code), 2 edit, 3 locked, 4 display-only taken by the page, 5 button
    grid->SetCol(1);
    grid->SetRow(-1);
    grid->SetCellType(grid::CellTypeStaticText);
    grid->SetCol(3);
    grid->SetLock(true);
    grid->SetCol(4);
    grid->SetCellType(grid::CellTypeStaticText);
    grid->SetCol(5);
    grid->SetCellType(grid::CellTypeButton);
    grid->TypedElsewhere = [](long col, long row) { return col == 4 && row == 1; };
    struct Case {
        const char* what;
        long col, row;
        bool typed;
        Qt::Key key;
        long toCol, toRow;   // 0: out of the grid
    };
    const Case cases[] = {
        {"Tab past a locked cell", 2, 1, true, Qt::Key_Tab, 4, 1},
        {"Tab on a cell the page takes", 4, 1, false, Qt::Key_Tab, 5, 1},
        {"Tab from the button past the next row's code", 5, 1, false, Qt::Key_Tab, 2, 2},
        {"Tab past a display-only cell the page does not take", 2, 2, true, Qt::Key_Tab, 5, 2},
        {"Shift+Tab past the locked cell", 4, 1, false, Qt::Key_Backtab, 2, 1},
        {"Shift+Tab past the code at a row's start", 2, 2, true, Qt::Key_Backtab, 5, 1},
        {"Shift+Tab from the first cell that takes input", 2, 1, true, Qt::Key_Backtab, 0, 0},
        {"Tab from a read-only cell", 1, 2, false, Qt::Key_Tab, 2, 2},
        {"Tab from the last stop", 5, 2, false, Qt::Key_Tab, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetEditMode(false);
        grid->SetActiveCell(c.col, c.row);
        grid->SetFocus();
        ASSERT_TRUE(grid->hasFocus());
        if (c.typed)
            Type("5");
        QTest::keyClick(QApplication::focusWidget(), c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(other->hasFocus(), c.toCol == 0);
        if (c.toCol != 0) {
            EXPECT_EQ(grid->ActiveCol(), c.toCol);
            EXPECT_EQ(grid->ActiveRow(), c.toRow);
        }
    }
}

// A grid that takes the keyboard on a page taller than its window (the page scrolls inside itself) is
// brought into view with its active cell: the keys never go to a cell the user cannot see.
TEST(SpreadGridInScrollArea, TakingTheKeyboardBringsTheActiveCellIntoView)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* area = new QScrollArea(&window);
    layout->addWidget(area);
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    auto* above = new QLineEdit(page);
    above->setMinimumHeight(900);
    pageLayout->addWidget(above);
    auto* grid = new SpreadGrid(page);
    grid->SetMaxCols(3);
    grid->SetMaxRows(40);
    grid->setMinimumHeight(300);
    pageLayout->addWidget(grid);
    area->setWidget(page);
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    above->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(area->verticalScrollBar()->value(), 0);
    for (const long row : {3L, 30L}) {
        SCOPED_TRACE(row);
        grid->SetActiveCell(2, row);
        ASSERT_TRUE(grid->TakeKeyboard());
        QCoreApplication::processEvents();
        EXPECT_TRUE(grid->hasFocus());
        const QRect cell = grid->CellRect(2, row);
        const QPoint centre = grid->viewport()->mapTo(area->viewport(), cell.center());
        EXPECT_TRUE(area->viewport()->rect().contains(centre)) << "the active cell is out of view at " << centre.y();
        EXPECT_TRUE(grid->viewport()->rect().contains(cell.center())) << "the grid did not scroll to its active cell";
    }
}

TEST_F(SpreadGridTest, AChangeHandlerAskingForTheEditorLeavesTheNextCellReadyForTyping)
{
    // The sample page asks for edit mode after every change: the typing has ended, and the cell clicked
    // takes the next key as a typing of its own.
    grid->Change = [this](long c, long r) {
        events.push_back({"Change", c, r, grid->GetText(c, r)});
        grid->SetEditMode(true);
    };
    grid->SetActiveCell(1, 1);
    Type("4");
    ClickCell(2, 2);
    EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", 1, 1, "4"}}));
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_EQ(grid->ActiveRow(), 2);
    Type("5");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(2, 2), QStringLiteral("5"));
    EXPECT_EQ(Named("Change").size(), 2u);
}

// Correcting a value as in every spreadsheet. A single click selects the cell and what is typed then
// replaces its value, also where the page asks for the editor after every change or on a click (the
// editor is open then, its whole text selected). A double click or F2 edits in place with the cursor at
// the end; a click inside an editor being typed into puts the cursor where the click was.
TEST_F(SpreadGridTest, TypingOverASelectedCellReplacesItsValueAndEditingInPlaceKeepsIt)
{
    enum class Page { Plain, OpensAfterChange, OpensOnClick };
    const auto start = [this](long c, long r) { return QPoint(grid->CellRect(c, r).left() + 1, grid->CellRect(c, r).center().y()); };
    const auto end = [this](long c, long r) { return QPoint(grid->CellRect(c, r).right() - 1, grid->CellRect(c, r).center().y()); };
    struct Route {
        const char* what;
        Page page;
        std::function<void()> act;   // on cell (2, 3), which holds 29.0 typed and entered by the user
        const char* typed;
        const char* expected;
    };
    const Route routes[] = {
        {"click + type", Page::Plain, [&] { ClickCell(2, 3); }, "30.0", "30.0"},
        {"click + type, the page opening the cell after each change", Page::OpensAfterChange, [&] { ClickCell(2, 3); }, "30.0", "30.0"},
        {"click + type, the page opening the clicked cell", Page::OpensOnClick, [&] { ClickCell(2, 3); }, "30.0", "30.0"},
        {"two clicks + type, the page opening the clicked cell", Page::OpensOnClick,
         [&] { ClickCell(2, 3); ClickCell(2, 3); }, "30.0", "30.0"},
        {"click on the viewport at the cell + type, the page opening the cell after each change", Page::OpensAfterChange,
         [&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(2, 3).center()); }, "30.0", "30.0"},
        {"click elsewhere, back + type", Page::OpensAfterChange, [&] { ClickCell(1, 1); ClickCell(2, 3); }, "30.0", "30.0"},
        {"double click at the end + type", Page::Plain, [&] { ClickAt(end(2, 3), true); }, "5", "29.05"},
        {"double click at the start + type, the page opening the cell after each change", Page::OpensAfterChange,
         [&] { ClickAt(start(2, 3), true); }, "1", "29.01"},
        {"double click at the start + type, the page opening the clicked cell", Page::OpensOnClick,
         [&] { ClickCell(2, 3); ClickAt(start(2, 3), true); }, "1", "29.01"},
        {"F2 + type", Page::Plain, [&] { ClickCell(2, 3); Key(Qt::Key_F2); }, "5", "29.05"},
        {"F2 + type, the page opening the cell after each change", Page::OpensAfterChange, [&] { Key(Qt::Key_F2); }, "5", "29.05"},
        {"click inside the editor being typed into + type", Page::OpensAfterChange,
         [&] { ClickCell(2, 3); Type("3"); ClickAt(start(2, 3)); }, "1", "13"},
        {"double click, then a click inside the editor + type", Page::OpensAfterChange,
         [&] { ClickAt(end(2, 3), true); ClickAt(start(2, 3)); }, "1", "129.0"},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        grid->SetEditMode(false);
        grid->SetText(2, 3, QString());
        grid->Change = [this, &route](long c, long r) {
            events.push_back({"Change", c, r, grid->GetText(c, r)});
            if (route.page == Page::OpensAfterChange)
                grid->SetEditMode(true);
        };
        grid->Click = [this, &route](long c, long r) {
            events.push_back({"Click", c, r, grid->GetText(c, r)});
            if (route.page == Page::OpensOnClick)
                grid->SetEditMode(true);
        };
        grid->SetActiveCell(2, 3);
        grid->SetFocus();
        Type("29.0");
        Key(Qt::Key_Return);
        ASSERT_EQ(grid->GetText(2, 3), QStringLiteral("29.0"));
        events.clear();
        route.act();
        Type(route.typed);
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->GetText(2, 3).toStdString(), route.expected);
        const std::vector<Event> changes = Named("Change");
        EXPECT_EQ(changes.empty() ? Event{} : changes.back(), (Event{"Change", 2, 3, QString::fromLatin1(route.expected)}));
    }
    grid->Change = {};
    grid->Click = {};
}

TEST_F(SpreadGridTest, DownLeavesTheEditedCellForTheOneBelow)
{
    grid->SetActiveCell(2, 1);
    Type("7");
    Key(Qt::Key_Down);
    EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", 2, 1, "7"}}));
    EXPECT_EQ(grid->ActiveRow(), 2);
    EXPECT_EQ(grid->ActiveCol(), 2);
}

TEST_F(SpreadGridTest, EscapeRestoresTheTextAndRaisesNoChange)
{
    grid->SetText(1, 2, QStringLiteral("7"));
    grid->SetActiveCell(1, 2);
    Type("99");
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("99"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("7"));
    EXPECT_TRUE(Named("Change").empty());
}

TEST_F(SpreadGridTest, TextSetByCodeRaisesNoEvents)
{
    grid->SetText(1, 1, QStringLiteral("3"));
    grid->SetCol(2);
    grid->SetRow(2);
    grid->SetText(QStringLiteral("4"));
    EXPECT_TRUE(events.empty());
}

TEST_F(SpreadGridTest, AHandlerThatWritesIntoTheEditedCellUpdatesTheEditor)
{
    // The layer page copies a typed bottom depth into the next row's top while it is typed.
    grid->EditChange = [this](long c, long r) {
        if (c == 2)
            grid->SetText(1, r + 1, grid->GetText(c, r));
    };
    grid->SetActiveCell(2, 1);
    Type("8.5");
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("8.5"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->GetText(2, 1), QStringLiteral("8.5"));
}

// Pages open the active cell for typing when they lay their grid out, then load it: what code writes
// into the open cell is what the editing starts from, so only the user's own typing raises Change.
TEST_F(SpreadGridTest, CodeWritingTheOpenCellRaisesNoChangeWhenTheCellIsLeft)
{
    enum class Write { Text, ClearCell, ClearGrid };
    enum class Leave { Enter, Click, Escape, CloseEditing };
    struct Case {
        const char* what;
        const char* typedBefore;   // typed into the cell before code writes it
        Write write;
        const char* typedAfter;    // typed (at the end of the editor's text) after code wrote it
        Leave leave;
        const char* expectedText;
        std::vector<Event> expectedChanges;
    };
    const Case cases[] = {
        {"written, left by Enter", "", Write::Text, "", Leave::Enter, "7", {}},
        {"written, left by a click", "", Write::Text, "", Leave::Click, "7", {}},
        {"written, edit mode switched off", "", Write::Text, "", Leave::CloseEditing, "7", {}},
        {"written, Escape keeps what code wrote", "", Write::Text, "", Leave::Escape, "7", {}},
        {"cleared by the clear action on the cell", "", Write::ClearCell, "", Leave::Enter, "", {}},
        {"cleared with the whole grid", "", Write::ClearGrid, "", Leave::Enter, "", {}},
        // nothing typed into it yet: the first key typed replaces its text, wherever the caret stands
        {"written, then typed over", "", Write::Text, "5", Leave::Enter, "5", {{"Change", 2, 2, "5"}}},
        {"typed, then written by code", "9", Write::Text, "", Leave::Enter, "7", {{"Change", 2, 2, "7"}}},
        {"typed, written, Escape restores the text before the typing", "9", Write::Text, "", Leave::Escape, "1", {}},
    };
    // The frozen header views share the delegate but own no editor: ending an edit concerns the grid alone.
    QtLogCapture log;
    QtLogCapture::AllLines().clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetEditMode(false);
        grid->SetText(2, 2, QStringLiteral("1"));
        grid->SetActiveCell(2, 2);
        grid->SetFocus();
        grid->SetEditMode(true);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        Type(c.typedBefore);
        events.clear();

        switch (c.write) {
        case Write::Text: grid->SetText(2, 2, QStringLiteral("7")); break;
        case Write::ClearCell:
            grid->SetCol(2);
            grid->SetRow(2);
            grid->SetAction(grid::ActionClearText);
            break;
        case Write::ClearGrid:
            grid->SetCol(-1);
            grid->SetRow(-1);
            grid->SetAction(grid::ActionClearText);
            break;
        }
        EXPECT_TRUE(events.empty());
        ASSERT_TRUE(grid->EditMode());
        EXPECT_EQ(editor->text(), grid->GetText(2, 2));   // the editor shows what code wrote
        editor->end(false);
        Type(c.typedAfter);

        switch (c.leave) {
        case Leave::Enter: Key(Qt::Key_Return); break;
        case Leave::Click: ClickCell(1, 1); break;
        case Leave::Escape: Key(Qt::Key_Escape); break;
        case Leave::CloseEditing: grid->SetEditMode(false); break;
        }
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->GetText(2, 2), QString::fromUtf8(c.expectedText));
        EXPECT_EQ(Named("Change"), c.expectedChanges);
    }
    EXPECT_EQ(QtLogCapture::AllLines().filter(u"does not belong to this view"), QStringList{});
}

TEST_F(SpreadGridTest, ClickingAHeaderCellRaisesClickAndLeavesTheActiveCell)
{
    grid->SetText(2, 0, QStringLiteral("심도 TO(m)"));
    grid->SetActiveCell(1, 2);
    ClickCell(2, 0);
    ClickCell(0, 3);
    const std::vector<Event> expected = {{"Click", 2, 0, "심도 TO(m)"}, {"Click", 0, 3, ""}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(grid->ActiveCol(), 1);
    EXPECT_EQ(grid->ActiveRow(), 2);

    // A data cell becomes the active cell before its Click runs.
    long activeRowSeen = 0;
    grid->Click = [&](long, long) { activeRowSeen = grid->ActiveRow(); };
    ClickCell(3, 4);
    EXPECT_EQ(activeRowSeen, 4);
    EXPECT_EQ(grid->ActiveCol(), 3);
}

TEST_F(SpreadGridTest, DoubleClickIsReportedForDataAndHeaderCells)
{
    ClickCell(1, 0, true);
    ClickCell(3, 2, true);
    EXPECT_EQ(Named("DblClick"), (std::vector<Event>{{"DblClick", 1, 0, ""}, {"DblClick", 3, 2, ""}}));
}

TEST_F(SpreadGridTest, DeleteEmptiesTheActiveCellUnlessItIsLocked)
{
    std::vector<int> keys;
    grid->KeyDown = [&](int& keyCode, int shift) { keys.push_back(keyCode * 10 + shift); };
    grid->SetText(1, 1, QStringLiteral("5"));
    grid->SetText(2, 1, QStringLiteral("6"));
    grid->SetCol(2);
    grid->SetRow(1);
    grid->SetLock(true);

    grid->SetActiveCell(1, 1);
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid->GetText(1, 1), QString());
    EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", 1, 1, ""}}));

    events.clear();
    grid->SetActiveCell(2, 1);
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid->GetText(2, 1), QStringLiteral("6"));
    EXPECT_TRUE(Named("Change").empty());
    EXPECT_EQ(keys, (std::vector<int>{460, 460}));

    // A page whose KeyDown clears the active cell itself (Row = ActiveRow, Col = ActiveCol, clear
    // action) does not empty a locked cell either.
    grid->KeyDown = [this](int& keyCode, int) {
        if (keyCode == grid::vbKeyDelete) {
            grid->SetRow(grid->ActiveRow());
            grid->SetCol(grid->ActiveCol());
            grid->SetAction(grid::ActionClearText);
        }
    };
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid->GetText(2, 1), QStringLiteral("6"));

    // A typed cell is not editable while locked: the key typed on it goes on to the next cell of its row
    // that takes typing, as the first key of that cell's value.
    Type("7");
    EXPECT_EQ(grid->GetText(2, 1), QStringLiteral("6"));
    EXPECT_EQ(grid->ActiveCol(), 3);
    EXPECT_TRUE(grid->EditMode());
    EXPECT_EQ(grid->GetText(3, 1), QStringLiteral("7"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(grid->EditMode());

    // A handler that sets the key code to 0 swallows the key.
    grid->SetText(3, 1, QStringLiteral("8"));
    grid->SetActiveCell(3, 1);
    grid->KeyDown = [](int& keyCode, int) { keyCode = 0; };
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid->GetText(3, 1), QStringLiteral("8"));
}

// Delete clears the active cell whatever the modifiers held with it, and that is the user's edit, told to
// the observer (the program's note of typed input) and followed by Change (unless the page took the key):
// so on a grid without KeyDown, on a page whose KeyDown clears the cell itself and lets the key go on, and
// on one that clears it and takes the key. In a cell being typed into, Delete with a modifier the editor has no use for empties the
// typing, which goes on. Backspace on a text cell begins a typing with the cell emptied. Before, Delete
// with a modifier did nothing of the grid's own, and what the page's KeyDown cleared was no edit.
TEST_F(SpreadGridTest, DeleteWithAnyModifierAndBackspaceEmptyTheCellAsTheUsersEdit)
{
    int edits = 0;
    grid::SetUserEditObserver([&](SpreadGrid&) { ++edits; });
    struct Page {
        const char* what;
        std::function<void(int& keyCode)> keyDown;
    };
    const Page pages[] = {
        {"no KeyDown", {}},
        {"a KeyDown that clears the cell and lets the key go on",
         [this](int& keyCode) {
             if (keyCode == grid::vbKeyDelete)
                 grid->SetText(grid->ActiveCol(), grid->ActiveRow(), QString());
         }},
        {"a KeyDown that clears the cell and takes the key",
         [this](int& keyCode) {
             if (keyCode != grid::vbKeyDelete)
                 return;
             keyCode = 0;
             grid->SetRow(grid->ActiveRow());
             grid->SetCol(grid->ActiveCol());
             grid->SetAction(grid::ActionClearText);
         }},
    };
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                               Qt::ControlModifier | Qt::ShiftModifier, Qt::AltModifier | Qt::ShiftModifier};
    for (const Page& page : pages)
        for (const Qt::KeyboardModifiers mods : modifiers) {
            SCOPED_TRACE(std::string(page.what) + ", modifiers " + std::to_string(mods.toInt()));
            if (page.keyDown)
                grid->KeyDown = [&page](int& keyCode, int) { page.keyDown(keyCode); };
            else
                grid->KeyDown = nullptr;
            grid->SetText(2, 2, QStringLiteral("39.1"));
            grid->SetActiveCell(2, 2);
            events.clear();
            edits = 0;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, mods);
            EXPECT_EQ(grid->GetText(2, 2), QString());
            EXPECT_GE(edits, 1) << "the clear is no edit of the user's";
            // (a page that takes the key hears no Change of it: the key was its own)
            const std::vector<Event> change = &page == &pages[2] ? std::vector<Event>{} : std::vector<Event>{{"Change", 2, 2, ""}};
            EXPECT_EQ(Named("Change"), change);
        }
    grid->KeyDown = nullptr;

    // In a typing: the editor's text emptied, the typing going on; Change as it ends.
    grid->SetText(1, 1, QStringLiteral("8"));
    grid->SetActiveCell(1, 1);
    Type("15");
    events.clear();
    edits = 0;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::AltModifier);
    EXPECT_TRUE(grid->EditMode());
    EXPECT_EQ(grid->GetText(1, 1), QString());
    EXPECT_GE(edits, 1);
    Type("7");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("7"));
    EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", 1, 1, "7"}}));

    // Backspace on a cell: a typing that begins with the cell emptied; Escape gives the text back.
    grid->SetText(3, 1, QStringLiteral("12"));
    grid->SetActiveCell(3, 1);
    events.clear();
    edits = 0;
    Key(Qt::Key_Backspace);
    EXPECT_TRUE(grid->EditMode());
    EXPECT_EQ(grid->GetText(3, 1), QString());
    EXPECT_GE(edits, 1);
    Type("4");
    EXPECT_EQ(grid->GetText(3, 1), QStringLiteral("4"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->GetText(3, 1), QStringLiteral("12"));
    EXPECT_TRUE(Named("Change").empty());
    grid::SetUserEditObserver({});
}

TEST_F(SpreadGridTest, StaticTextCellsAreDisplayOnly)
{
    grid->SetCol(1);
    grid->SetRow(-1);
    grid->SetCellType(grid::CellTypeStaticText);
    grid->SetBackColor(0xFFE4B5);
    grid->SetText(1, 2, QStringLiteral("CB001W01"));
    grid->SetActiveCell(1, 2);
    Type("x");
    ClickCell(1, 2, true);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("CB001W01"));
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("CB001W01"));
    grid->SetRow(3);
    EXPECT_EQ(grid->BackColor(), 0xFFE4B5);
    EXPECT_EQ(grid::ColorOfBgr(grid->BackColor()), QColor(181, 228, 255));
    grid->SetCol(2);
    EXPECT_EQ(grid->BackColor(), 0xFFFFFF);
}

TEST_F(SpreadGridTest, DropDownListCellsRaiseComboSelChangeAndThenChange)
{
    grid->SetCol(3);
    grid->SetRow(-1);
    grid->SetCellType(grid::CellTypeComboBox);
    for (const char* item : {"경암층", "보통암층", "연암층"})
        grid->SetTypeComboBoxString(QString::fromUtf8(item));
    grid->SetMaxRows(5);   // a new row of the column is a list cell too
    grid->SetCol(3);
    grid->SetRow(5);
    EXPECT_EQ(grid->CellType(), grid::CellTypeComboBox);
    EXPECT_EQ(grid->TypeComboBoxItems().size(), 3);

    ClickCell(3, 2);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    // The first letters of an entry choose it; Backspace takes the last letter back.
    QTest::sendKeyEvent(QTest::Click, combo, Qt::Key_unknown, QStringLiteral("경"), Qt::NoModifier);
    QTest::keyClick(combo, Qt::Key_Backspace);
    QTest::sendKeyEvent(QTest::Click, combo, Qt::Key_unknown, QStringLiteral("보"), Qt::NoModifier);
    EXPECT_EQ(grid->GetText(3, 2), QStringLiteral("보통암층"));
    ClickCell(1, 1);
    const std::vector<Event> expected = {{"Click", 3, 2, ""},
                                         {"ComboSelChange", 3, 2, "경암층"},
                                         {"ComboSelChange", 3, 2, "보통암층"},
                                         {"Change", 3, 2, "보통암층"},
                                         {"Click", 1, 1, ""}};
    EXPECT_EQ(events, expected);
}

TEST_F(SpreadGridTest, ButtonCellsRaiseClickThenButtonClicked)
{
    grid->SetCol(2);
    grid->SetRow(-1);
    grid->SetCellType(grid::CellTypeButton);
    grid->SetTypeButtonText(QStringLiteral("..."));
    ClickCell(2, 3);
    const std::vector<Event> expected = {{"Click", 2, 3, ""}, {"ButtonClicked", 2, 3, ""}};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(grid->EditMode());
}

TEST_F(SpreadGridTest, AnExceptionInAHandlerIsReportedAndGoesNoFurther)
{
    QStringList reports;
    SpreadGrid::SetHandlerErrorReporter([&](const SpreadGrid& g, const QString& event, const QString& description) {
        reports << g.objectName() + u' ' + event + u' ' + description;
    });
    grid->Change = [](long, long) { throw std::runtime_error("Type mismatch"); };
    grid->Click = [](long, long) { throw 42; };
    grid->SetActiveCell(1, 1);
    Type("a");
    Key(Qt::Key_Return);
    ClickCell(2, 0);
    EXPECT_EQ(reports, (QStringList{"fpSpread Change Type mismatch", "fpSpread Click Unknown error"}));
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("a"));
}

TEST_F(SpreadGridTest, AHandlerErrorWhoseReportFailsStillReachesTheLog)
{
    SpreadGrid::SetHandlerErrorReporter([](const SpreadGrid&, const QString&, const QString&) {
        throw std::runtime_error("reporter down");
    });
    grid->Change = [](long, long) { throw std::runtime_error("Type mismatch"); };
    grid->Click = [](long, long) { throw 42; };
    QtLogCapture log;
    QtLogCapture::Lines().clear();
    grid->SetActiveCell(1, 1);
    Type("a");
    Key(Qt::Key_Return);
    ClickCell(2, 0);
    EXPECT_EQ(QtLogCapture::Lines(), (QStringList{"grid fpSpread: Change handler failed: Type mismatch",
                                                  "grid fpSpread: Click handler failed: Unknown error"}));
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("a"));
}

TEST_F(SpreadGridTest, KeysReachACellOpenedByCodeWhenTheFocusComesBackToTheGrid)
{
    // The laboratory pages open their first cell for typing as they lay the grid out; the focus is then
    // on another control or comes to the grid itself, never to the open cell's editor.
    auto* other = new QLineEdit(&window);
    window.layout()->addWidget(other);
    other->show();
    for (const char* typed : {"12.5", "6.0"}) {
        SCOPED_TRACE(typed);
        grid->SetEditMode(false);
        grid->SetText(2, 2, QString());
        other->setFocus();
        grid->SetActiveCell(2, 2);
        grid->SetEditMode(true);
        other->setFocus();
        QCoreApplication::processEvents();
        grid->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), grid);
        events.clear();
        Type(typed);
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->GetText(2, 2), QString::fromLatin1(typed));
        ASSERT_FALSE(Named("Change").empty());
        EXPECT_EQ(Named("Change").back(), (Event{"Change", 2, 2, QString::fromLatin1(typed)}));
    }
}

TEST_F(SpreadGridTest, ACellThatCannotBeEditedOpensNoEditorAndQtHasNothingToReport)
{
    // Column 2 is display-only, cell (3, 2) a locked drop-down list; the other cells are edited as usual.
    grid->SetCol(2);
    grid->SetRow(-1);
    grid->SetCellType(grid::CellTypeStaticText);
    grid->SetCol(3);
    grid->SetRow(2);
    grid->SetCellType(grid::CellTypeComboBox);
    grid->SetTypeComboBoxList(QStringLiteral("가\t나"));
    grid->SetLock(true);
    grid->SetProtect(true);
    grid->SetProcessTab(true);
    // The pages open the active cell again after every change.
    grid->Change = [this](long c, long r) {
        events.push_back({"Change", c, r, grid->GetText(c, r)});
        grid->SetEditMode(true);
    };

    struct Case {
        const char* what;
        std::function<void()> act;
        long activeCol;
        bool editing = false;   // the cell reached is open for typing
    };
    const Case cases[] = {
        // Tab passes over the display-only column to the next cell that takes typing, and opens it.
        {"Tab from a typed cell past a display-only one",
         [this] {
             grid->SetActiveCell(1, 1);
             Type("4");
             Key(Qt::Key_Tab);
         },
         3, true},
        {"Shift+Tab from a typed cell back past a display-only one",
         [this] {
             grid->SetActiveCell(3, 3);
             Type("6");
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
         },
         1, true},
        {"edit mode asked for on a display-only cell",
         [this] {
             grid->SetActiveCell(2, 1);
             grid->SetEditMode(true);
         },
         2},
        {"a locked drop-down cell clicked twice",
         [this] {
             ClickCell(3, 2);
             ClickCell(3, 2);
         },
         3},
    };
    QtLogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetEditMode(false);
        grid->SetFocus();
        QtLogCapture::AllLines().clear();
        c.act();
        QCoreApplication::processEvents();
        EXPECT_EQ(QtLogCapture::AllLines().join(u'\n').toStdString(), "");   // Qt's "edit: editing failed"
        EXPECT_EQ(grid->ActiveCol(), c.activeCol);
        EXPECT_EQ(grid->EditMode(), c.editing);
    }
    // Typing still works after all that: the typed cells kept their texts.
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("4"));
    EXPECT_EQ(grid->GetText(3, 3), QStringLiteral("6"));
}
