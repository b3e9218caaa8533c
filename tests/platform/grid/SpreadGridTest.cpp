#include "platform/grid/SpreadGrid.h"
#include "platform/forms/Interaction.h"
#include "platform/vb/VbRuntime.h"
#include "tests/support/RealMessageBoxes.h"

#include <QApplication>
#include <QChildEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

using grid::SpreadGrid;

namespace {

struct Event {
    QString name;
    long col;
    long row;
    QString textSeen;   // the cell's text as the handler read it
    bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << e.name.toStdString() << "(" << e.col << "," << e.row << ") '" << e.textSeen.toStdString() << "'";
}

// A shown, active window with one grid of 3 columns and 4 rows, every event recorded.
class SpreadGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setObjectName(QStringLiteral("frmTest"));
        auto* layout = new QVBoxLayout(&window);
        grid = new SpreadGrid(&window);
        grid->setObjectName(QStringLiteral("fpSpread"));
        layout->addWidget(grid);
        grid->SetMaxCols(3);
        grid->SetMaxRows(4);
        window.resize(640, 400);
        auto record = [this](const char* name) {
            return [this, name](long c, long r) { events.push_back({QString::fromLatin1(name), c, r, grid->GetText(c, r)}); };
        };
        grid->Change = record("Change");
        grid->EditChange = record("EditChange");
        grid->Click = record("Click");
        grid->DblClick = record("DblClick");
        grid->ComboSelChange = record("ComboSelChange");
        grid->ButtonClicked = [this](long c, long r, int) { events.push_back({QStringLiteral("ButtonClicked"), c, r, {}}); };
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
    }

    void TearDown() override
    {
        SpreadGrid::SetHandlerErrorReporter([](const SpreadGrid&, const QString&, const QString&) {});
    }

    // Types as a user does: each key goes to the widget that has the focus (the grid, then its editor).
    void Type(const char* text)
    {
        for (const char* p = text; *p; ++p) {
            QWidget* target = QApplication::focusWidget();
            QTest::keyClick(target ? target : grid, *p);
        }
    }
    void Key(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : grid, key);
        // What the key queued runs before the next key, as between keys a user types one by one.
        QCoreApplication::processEvents();
    }
    // Clicks where a user would: on whatever widget lies on top at that point of the grid's viewport.
    void ClickAt(QPoint inViewport, bool twice = false)
    {
        const QPoint inWindow = grid->viewport()->mapTo(&window, inViewport);
        QWidget* target = window.childAt(inWindow);
        ASSERT_NE(target, nullptr);
        const QPoint local = target->mapFrom(&window, inWindow);
        if (twice)
            QTest::mouseDClick(target, Qt::LeftButton, {}, local);
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, local);
    }
    void ClickCell(long col, long row, bool twice = false) { ClickAt(grid->CellRect(col, row).center(), twice); }
    std::vector<Event> Named(const QString& name) const
    {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.name == name)
                out.push_back(e);
        return out;
    }

    QWidget window;
    SpreadGrid* grid = nullptr;
    std::vector<Event> events;
};

TEST_F(SpreadGridTest, HeaderRowsAndColumnsAreAddressedAsCells)
{
    grid->SetColHeaderRows(3);
    grid->SetRowHeaderCols(2);
    EXPECT_EQ(grid->MaxCols(), 3);
    EXPECT_EQ(grid->MaxRows(), 4);
    EXPECT_EQ(grid->rowCount(), 3 + 4);
    EXPECT_EQ(grid->columnCount(), 2 + 3);

    struct Case { long col, row; int tableCol, tableRow; };
    const Case cases[] = {
        {0, 0, 0, 0},       {1, 0, 2, 0},       {1, -999, 2, 1},  {1, -998, 2, 2},
        {-999, 1, 1, 3},    {-999, -999, 1, 1}, {3, 4, 4, 6},     {0, 2, 0, 4},
        {-999, 0, 1, 0},    {2, -1000, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.col << "," << c.row);
        EXPECT_EQ(grid->PhysicalCol(c.col), c.tableCol);
        EXPECT_EQ(grid->PhysicalRow(c.row), c.tableRow);
        const QString text = QStringLiteral("셀 %1 %2").arg(c.col).arg(c.row);
        grid->SetCol(c.col);
        grid->SetRow(c.row);
        grid->SetText(text);
        EXPECT_EQ(grid->item(c.tableRow, c.tableCol)->text(), text);
        EXPECT_EQ(grid->GetText(c.col, c.row), text);
    }
    // -997 is a fourth header row; this grid has three. Outside cells read empty and ignore writes.
    for (const auto& [c, r] : std::vector<std::pair<long, long>>{{1, -997}, {4, 1}, {1, 5}, {-998, 1}, {-2, 1}}) {
        EXPECT_EQ(grid->PhysicalRow(r) < 0 || grid->PhysicalCol(c) < 0, true);
        grid->SetText(c, r, QStringLiteral("x"));
        EXPECT_EQ(grid->GetText(c, r), QString());
    }
    // Qt's own header views are not used.
    EXPECT_FALSE(grid->horizontalHeader()->isVisible());
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
}

TEST_F(SpreadGridTest, CountsBelowZeroAreZeroAndHugeCountsAreCut)
{
    grid->SetMaxRows(-5);
    grid->SetMaxCols(-1);
    EXPECT_EQ(grid->MaxRows(), 0);
    EXPECT_EQ(grid->MaxCols(), 0);
    EXPECT_EQ(grid->rowCount(), 1);   // the header row stays
    grid->SetMaxRows(2'000'000'000L);
    EXPECT_EQ(grid->MaxRows(), grid::kMaxCount);
}

TEST_F(SpreadGridTest, MoreHeaderRowsKeepTheHeaderAndDataTexts)
{
    grid->SetText(1, 0, QStringLiteral("심도 FROM(m)"));
    grid->SetText(1, 1, QStringLiteral("1.5"));
    grid->SetColHeaderRows(2);
    grid->SetText(1, -999, QStringLiteral("둘째"));
    EXPECT_EQ(grid->GetText(1, 0), QStringLiteral("심도 FROM(m)"));
    EXPECT_EQ(grid->GetText(1, -999), QStringLiteral("둘째"));
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("1.5"));
    EXPECT_EQ(grid->MaxRows(), 4);
}

TEST_F(SpreadGridTest, ClearingTheWholeGridEmptiesHeaderAndLockedCellsAndKeepsTheSize)
{
    grid->SetText(2, 0, QStringLiteral("지층명"));
    grid->SetText(0, 3, QStringLiteral("라벨"));
    grid->SetText(3, 4, QStringLiteral("9"));
    grid->SetCol(3);
    grid->SetRow(4);
    grid->SetLock(true);
    grid->SetCol(-1);
    grid->SetRow(-1);
    grid->SetAction(grid::ActionClearText);
    EXPECT_EQ(grid->GetText(2, 0), QString());
    EXPECT_EQ(grid->GetText(0, 3), QString());
    EXPECT_EQ(grid->GetText(3, 4), QString());
    EXPECT_EQ(grid->MaxCols(), 3);
    EXPECT_EQ(grid->MaxRows(), 4);
    EXPECT_TRUE(events.empty());
}

// The grid emptied whole (a page loading anew) shows its first column and row again, wherever it was
// scrolled; a block emptied leaves the scrolling as it is.
TEST_F(SpreadGridTest, ClearingTheWholeGridScrollsBackToTheFirstColumnAndRow)
{
    grid->SetMaxCols(40);
    grid->SetMaxRows(60);
    QApplication::processEvents();
    QScrollBar* across = grid->horizontalScrollBar();
    QScrollBar* down = grid->verticalScrollBar();
    const auto scrollToTheEnd = [&] {
        across->triggerAction(QAbstractSlider::SliderToMaximum);
        down->triggerAction(QAbstractSlider::SliderToMaximum);
        QApplication::processEvents();
        ASSERT_GT(across->value(), 0);
        ASSERT_GT(down->value(), 0);
    };
    scrollToTheEnd();
    grid->SetCol(1);
    grid->SetRow(1);
    grid->SetCol2(2);
    grid->SetRow2(2);
    grid->SetBlockMode(true);
    grid->SetAction(grid::ActionClearText);
    grid->SetBlockMode(false);
    EXPECT_EQ(across->value(), across->maximum());
    EXPECT_EQ(down->value(), down->maximum());

    grid->SetCol(-1);
    grid->SetRow(-1);
    grid->SetAction(grid::ActionClearText);
    QApplication::processEvents();
    EXPECT_EQ(across->value(), 0);
    EXPECT_EQ(down->value(), 0);
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->CellRect(1, 1)));

    // Hidden meanwhile, as a page is between two boreholes.
    scrollToTheEnd();
    window.hide();
    grid->SetAction(grid::ActionClearText);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(across->value(), 0);
    EXPECT_EQ(down->value(), 0);
}

TEST_F(SpreadGridTest, ClearingABlockEmptiesItsCellsInTheGridButTheLockedOne)
{
    for (long c = 1; c <= 3; ++c)
        for (long r = 1; r <= 4; ++r)
            grid->SetText(c, r, QString::number(c * 10 + r));
    grid->SetCol(2);
    grid->SetRow(2);
    grid->SetLock(true);
    // Columns 3 to 5 (the grid has 3) of rows 2 and 3, given from their far corner.
    grid->SetBlockMode(true);
    grid->SetCol(5);
    grid->SetCol2(2);
    grid->SetRow(3);
    grid->SetRow2(2);
    grid->SetAction(grid::ActionClearText);
    for (long c = 1; c <= 3; ++c)
        for (long r = 1; r <= 4; ++r) {
            const bool cleared = c >= 2 && (r == 2 || r == 3) && !(c == 2 && r == 2);
            EXPECT_EQ(grid->GetText(c, r), cleared ? QString() : QString::number(c * 10 + r)) << c << "," << r;
        }
    EXPECT_TRUE(events.empty());
}

TEST_F(SpreadGridTest, InsertAndDeleteActionsKeepTheCountAndMoveCellsWithTheirSettings)
{
    for (long r = 1; r <= 4; ++r)
        grid->SetText(1, r, QString::number(r));
    grid->SetRow(3);
    grid->SetCol(-1);
    grid->SetRowHidden(true);
    grid->SetCol(2);
    grid->SetRow(-1);
    grid->SetCellType(grid::CellTypeStaticText);   // a column setting holds for inserted rows too

    grid->SetRow(2);
    grid->SetAction(grid::ActionInsertRow);
    EXPECT_EQ(grid->MaxRows(), 4);   // the last row dropped off
    const QStringList afterInsert = {grid->GetText(1, 1), grid->GetText(1, 2), grid->GetText(1, 3), grid->GetText(1, 4)};
    EXPECT_EQ(afterInsert, (QStringList{"1", "", "2", "3"}));
    grid->SetRow(4);
    EXPECT_TRUE(grid->RowHidden());   // the hidden row moved on with its text "3"
    grid->SetRow(2);
    grid->SetCol(2);
    EXPECT_EQ(grid->CellType(), grid::CellTypeStaticText);

    grid->SetRow(1);
    grid->SetAction(grid::ActionDeleteRow);
    EXPECT_EQ(grid->MaxRows(), 4);   // a blank row entered at the end
    const QStringList afterDelete = {grid->GetText(1, 1), grid->GetText(1, 2), grid->GetText(1, 3), grid->GetText(1, 4)};
    EXPECT_EQ(afterDelete, (QStringList{"", "2", "3", ""}));

    // Actions addressed to a header or outside the grid change nothing.
    for (long r : {0L, -999L, 5L, -1L}) {
        grid->SetRow(r);
        grid->SetAction(grid::ActionDeleteRow);
        grid->SetAction(grid::ActionInsertRow);
    }
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("2"));
    EXPECT_EQ(grid->MaxRows(), 4);
}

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

TEST_F(SpreadGridTest, TabLeavesTheGridUnlessTheGridTakesTheTabKey)
{
    auto* other = new QLineEdit(&window);
    window.layout()->addWidget(other);
    other->show();
    EXPECT_FALSE(grid->ProcessTab());

    // A new grid: Tab ends the editing (with Change) and moves on to the next control.
    grid->SetActiveCell(1, 1);
    grid->SetFocus();
    EXPECT_TRUE(grid->hasFocus());
    Type("5");
    Key(Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", 1, 1, "5"}}));
    EXPECT_EQ(grid->ActiveCol(), 1);
    grid->SetFocus();
    Key(Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());

    // A grid that takes the Tab key moves from cell to cell and keeps the focus.
    grid->SetProcessTab(true);
    EXPECT_TRUE(grid->ProcessTab());
    grid->SetFocus();
    Key(Qt::Key_Tab);
    EXPECT_FALSE(other->hasFocus());
    EXPECT_EQ(grid->ActiveCol(), 2);
    Type("6");
    Key(Qt::Key_Tab);
    EXPECT_FALSE(other->hasFocus());
    EXPECT_EQ(grid->ActiveCol(), 3);
    EXPECT_EQ(grid->GetText(2, 1), QStringLiteral("6"));
    EXPECT_EQ(Named("Change").back(), (Event{"Change", 2, 1, "6"}));
}

TEST_F(SpreadGridTest, AChangeHandlerMayOpenTheNextCellForEditing)
{
    // The sample page switches the grid into edit mode after every change.
    grid->Change = [this](long c, long r) {
        events.push_back({"Change", c, r, grid->GetText(c, r)});
        grid->SetEditMode(true);
    };
    grid->SetActiveCell(1, 1);
    Type("4");
    ClickCell(2, 2);
    EXPECT_EQ(Named("Change"), (std::vector<Event>{{"Change", 1, 1, "4"}}));
    EXPECT_TRUE(grid->EditMode());
    Type("5");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetText(2, 2), QStringLiteral("5"));
    EXPECT_EQ(Named("Change").size(), 2u);
}

// Correcting a value as in every spreadsheet. A single click selects the cell and what is typed then
// replaces its value, also where the page opens the cell for typing again after every change or on a
// click (the editor is open then, its whole text selected). A double click, F2, or a click inside an
// editor being typed into edits in place: the cursor goes where the click was (F2: to the end).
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
         [&] { ClickAt(start(2, 3), true); }, "1", "129.0"},
        {"double click at the start + type, the page opening the clicked cell", Page::OpensOnClick,
         [&] { ClickCell(2, 3); ClickAt(start(2, 3), true); }, "1", "129.0"},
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

TEST_F(SpreadGridTest, TheActiveRowFollowsADeletedRow)
{
    for (long r = 1; r <= 4; ++r)
        grid->SetText(1, r, QString::number(r));
    grid->SetActiveCell(1, 2);
    grid->SetRow(2);
    grid->SetAction(grid::ActionDeleteRow);
    EXPECT_EQ(grid->ActiveRow(), grid->LogicalRow(grid->currentRow()));
    EXPECT_EQ(grid->GetText(1, grid->ActiveRow()), QStringLiteral("3"));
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
// The grid's own Qt log lines ("grid ...") written while it lives.
class QtLogCapture {
public:
    QtLogCapture() { previous_ = qInstallMessageHandler(&QtLogCapture::Keep); }
    ~QtLogCapture() { qInstallMessageHandler(previous_); }
    QtLogCapture(const QtLogCapture&) = delete;
    QtLogCapture& operator=(const QtLogCapture&) = delete;
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }
    // Every Qt log line, the grid's or not.
    static QStringList& AllLines()
    {
        static QStringList lines;
        return lines;
    }

private:
    static void Keep(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        AllLines() << message;
        if (message.startsWith(u"grid "))
            Lines() << message;
    }
    QtMessageHandler previous_;
};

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
        {"written, then typed on", "", Write::Text, "5", Leave::Enter, "75", {{"Change", 2, 2, "75"}}},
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

    // A typed cell is not editable while locked.
    Type("7");
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->GetText(2, 1), QStringLiteral("6"));

    // A handler that sets the key code to 0 swallows the key.
    grid->SetText(3, 1, QStringLiteral("8"));
    grid->SetActiveCell(3, 1);
    grid->KeyDown = [](int& keyCode, int) { keyCode = 0; };
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid->GetText(3, 1), QStringLiteral("8"));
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
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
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

TEST_F(SpreadGridTest, WidthsAndHeightsAreInCharactersAndLines)
{
    grid->SetColWidth(1, 10);
    EXPECT_NEAR(grid->ColWidth(1), 10.0, 0.5);
    EXPECT_NEAR(grid->columnWidth(grid->PhysicalCol(1)), 10 * grid->WidthUnit(), 1.0);
    grid->SetColWidth(-999, 15);   // not a column of this grid: nothing happens
    grid->SetRowHeaderCols(2);
    grid->SetColWidth(-999, 15);
    EXPECT_NEAR(grid->ColWidth(-999), 15.0, 0.5);

    grid->SetText(2, 1, QStringLiteral("짧음"));
    grid->SetText(3, 1, QStringLiteral("훨씬 더 긴 지층 설명 텍스트"));
    EXPECT_GT(grid->MaxTextColWidth(3), grid->MaxTextColWidth(2));
    const QFontMetrics fm = grid->fontMetrics();
    EXPECT_GE(grid->MaxTextColWidth(3) * grid->WidthUnit(), fm.horizontalAdvance(grid->GetText(3, 1)));

    grid->SetText(1, 2, QStringLiteral("첫줄\n둘째줄"));
    EXPECT_GT(grid->MaxTextRowHeight(2), grid->MaxTextRowHeight(1));
    grid->SetRowHeight(2, grid->MaxTextRowHeight(2));
    EXPECT_GE(grid->rowHeight(grid->PhysicalRow(2)), 2 * fm.lineSpacing());
}

TEST_F(SpreadGridTest, HiddenColumnsAndRows)
{
    grid->SetCol(0);
    grid->SetColHidden(true);
    EXPECT_TRUE(grid->isColumnHidden(0));
    grid->SetCol(2);
    grid->SetColHidden(true);
    EXPECT_TRUE(grid->ColHidden());
    grid->SetColHidden(false);
    EXPECT_FALSE(grid->ColHidden());
    grid->SetRow(0);
    grid->SetRowHidden(true);
    EXPECT_TRUE(grid->isRowHidden(0));
}

TEST_F(SpreadGridTest, LaterSettingsOfColumnsRowsAndTheSheetReplaceTheCellsSettings)
{
    auto backAt = [this](long c, long r) {
        grid->SetCol(c);
        grid->SetRow(r);
        return grid->BackColor();
    };
    auto setBack = [this](long c, long r, long bgr) {
        grid->SetCol(c);
        grid->SetRow(r);
        grid->SetBackColor(bgr);
    };
    setBack(2, 2, 0x0000FF);    // one cell red
    setBack(2, -1, 0xFF0000);   // then its column blue: the cell too
    EXPECT_EQ(backAt(2, 2), 0xFF0000);
    setBack(2, 3, 0x00FF00);    // a cell set after its column keeps its own
    EXPECT_EQ(backAt(2, 3), 0x00FF00);
    setBack(-1, 4, 0x00FFFF);   // a row wins over a column
    EXPECT_EQ(backAt(2, 4), 0x00FFFF);
    EXPECT_EQ(backAt(1, 4), 0x00FFFF);
    setBack(-1, -1, 0x808080);  // the sheet replaces them all
    for (long r = 1; r <= 4; ++r)
        EXPECT_EQ(backAt(2, r), 0x808080) << r;
    EXPECT_NE(backAt(2, 0), 0x808080);   // header cells keep the header look
}

TEST_F(SpreadGridTest, HeaderRowsAndColumnsStayInViewWhileTheDataScrolls)
{
    grid->SetColHeaderRows(2);
    grid->SetMaxRows(200);
    grid->SetMaxCols(30);
    grid->SetText(30, 0, QStringLiteral("심도"));
    grid->SetText(0, 200, QStringLiteral("끝"));
    grid->SetActiveCell(30, 200);
    QCoreApplication::processEvents();
    ASSERT_GT(grid->verticalScrollBar()->value(), 0);
    ASSERT_GT(grid->horizontalScrollBar()->value(), 0);

    // Row 0 of column 30 has scrolled out of the table's own view; its frozen copy is still on top.
    const QRect header = grid->CellRect(30, 0);
    ASSERT_LT(header.bottom(), 0);
    const QPoint onHeader(header.center().x(), grid->rowHeight(0) / 2);
    ClickAt(onHeader);
    const QRect rowHeader = grid->CellRect(0, 200);
    ASSERT_LT(rowHeader.right(), 0);
    ClickAt(QPoint(grid->columnWidth(0) / 2, rowHeader.center().y()));
    EXPECT_EQ(Named("Click"), (std::vector<Event>{{"Click", 30, 0, "심도"}, {"Click", 0, 200, "끝"}}));
    EXPECT_EQ(grid->ActiveRow(), 200);

    // A data cell brought into view is not left under the header rows or columns.
    grid->SetActiveCell(1, 1);
    QCoreApplication::processEvents();
    const QRect first = grid->CellRect(1, 1);
    EXPECT_GE(first.top(), grid->rowHeight(0) + grid->rowHeight(1));
    EXPECT_GE(first.left(), grid->columnWidth(0));
}

TEST_F(SpreadGridTest, HeaderCellsCanBeJoinedAndAligned)
{
    grid->SetText(2, 0, QStringLiteral("지층색"));
    grid->AddCellSpan(2, 0, 2, 1);
    EXPECT_EQ(grid->columnSpan(0, grid->PhysicalCol(2)), 2);
    grid->SetBlockMode(true);
    grid->SetCol(1);
    grid->SetCol2(3);
    grid->SetRow(0);
    grid->SetRow2(4);
    grid->SetTypeHAlign(grid::TypeHAlignRight);
    grid->SetBlockMode(false);
    grid->SetCol(3);
    grid->SetRow(4);
    EXPECT_EQ(grid->TypeHAlign(), grid::TypeHAlignRight);
    grid->SetRow(0);
    EXPECT_EQ(grid->TypeHAlign(), grid::TypeHAlignRight);
    grid->SetFontName(QStringLiteral("Arial"));
    EXPECT_EQ(grid->FontName(), QStringLiteral("Arial"));
}

}  // namespace

// Handlers that show a real message box in the middle of the user's typing, as the pages' input checks
// do. The box runs its own event loop while the editor's key press is still being handled: the editor
// loses the focus, deferred deletions run, and the handler may write, close or delete the cell.
TEST_F(SpreadGridTest, AMessageBoxShownWhileTypingLeavesTheEditorAliveAndTheTypingGoesOn)
{
    enum class After { ClearCell, EndEditing, DeleteRow, MoveActiveCell };
    struct Case {
        const char* what;
        After after;
        RealMessageBoxes::Answer answer;
        const char* typedAfterBox;   // typed once the box is closed
        const char* expected22;      // cell (2, 2) at the end
    };
    const Case cases[] = {
        {"cleared, answered with Enter", After::ClearCell, RealMessageBoxes::Answer::Enter, "45", "45"},
        {"cleared, answered by a click", After::ClearCell, RealMessageBoxes::Answer::ClickOk, "45", "45"},
        {"editing ended by the handler", After::EndEditing, RealMessageBoxes::Answer::Enter, "", "1x"},
        {"row deleted by the handler", After::DeleteRow, RealMessageBoxes::Answer::Enter, "", "r3"},
        {"active cell moved by the handler", After::MoveActiveCell, RealMessageBoxes::Answer::Enter, "7", "1x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetEditMode(false);
        for (long r = 1; r <= 4; ++r)
            grid->SetText(2, r, QStringLiteral("r%1").arg(r));
        RealMessageBoxes boxes(c.answer);
        grid->EditChange = [&](long col, long row) {
            const QString text = grid->GetText(col, row);
            if (text.isEmpty() || vb::IsNumeric(text))
                return;
            forms::MsgBox(QStringLiteral("숫자를 입력하세요"), forms::vbOKOnly + forms::vbInformation);
            switch (c.after) {
            case After::ClearCell: grid->SetText(col, row, QString()); break;
            case After::EndEditing: grid->SetEditMode(false); break;
            case After::DeleteRow:
                grid->SetRow(row);
                grid->SetAction(grid::ActionDeleteRow);
                break;
            case After::MoveActiveCell:
                grid->SetActiveCell(1, 1);
                grid->SetEditMode(true);
                break;
            }
        };
        grid->SetActiveCell(2, 2);
        grid->SetFocus();
        grid->SetEditMode(true);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        Type("1x");
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("숫자를 입력하세요")});
        EXPECT_EQ(QApplication::activeWindow(), &window);
        Type(c.typedAfterBox);
        Key(Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->GetText(2, 2), QString::fromUtf8(c.expected22));
        EXPECT_FALSE(grid->EditMode() && grid->ActiveCol() == 2 && grid->ActiveRow() == 2 &&
                     grid->GetText(2, 2).contains(u'x'));
        grid->EditChange = {};
        grid->SetEditMode(false);
    }
}

// A page closed while one of its cells is typed into: the cell editor, which holds the focus, goes
// while the grid is still a grid (its filters of the editor's last focus change ask the grid about
// its editing), not with the grid's viewport after the grid's own part is gone.
TEST_F(SpreadGridTest, TheCellEditorGoesWhileTheGridIsWholeWhenTheGridIsDeletedDuringTyping)
{
    for (const bool list : {false, true}) {
        SCOPED_TRACE(list ? "drop-down list cell" : "text cell");
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* g = new SpreadGrid(page);
        layout->addWidget(g);
        g->SetMaxCols(2);
        g->SetMaxRows(2);
        if (list) {
            g->SetCol(1);
            g->SetRow(1);
            g->SetCellType(grid::CellTypeComboBox);
            g->SetTypeComboBoxList(QStringLiteral("A\tB"));
        }
        page->show();
        QApplication::setActiveWindow(page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(page));
        g->SetActiveCell(1, 1);
        g->SetEditMode(true);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, g);
        bool gridWholeWhenEditorWent = false;
        QObject::connect(editor, &QObject::destroyed, [&] { gridWholeWhenEditorWent = qobject_cast<SpreadGrid*>(g) != nullptr; });
        delete page;
        EXPECT_TRUE(gridWholeWhenEditorWent);
    }
}

namespace {

// Watches the cell editors a grid opens (children added anywhere beneath it) and counts those that
// went after the grid's own part was gone: their last focus change then reaches the grid's item
// delegate, which asks a grid that is no longer one.
class EditorWatch : public QObject {
public:
    explicit EditorWatch(SpreadGrid* grid) : grid_(grid) { qApp->installEventFilter(this); }
    ~EditorWatch() override { qApp->removeEventFilter(this); }
    int Opened() const { return opened_; }
    int WentLate() const { return *wentLate_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ChildAdded || !grid_ || !watched->isWidgetType())
            return false;
        QObject* child = static_cast<QChildEvent*>(event)->child();
        auto* parent = static_cast<QWidget*>(watched);
        if (!child->isWidgetType() || !(parent == grid_ || grid_->isAncestorOf(parent)))
            return false;
        ++opened_;
        SpreadGrid* grid = grid_;
        auto wentLate = wentLate_;
        QObject::connect(child, &QObject::destroyed, [grid, wentLate] {
            if (!qobject_cast<SpreadGrid*>(grid))
                ++*wentLate;
        });
        return false;
    }

private:
    QPointer<SpreadGrid> grid_;
    int opened_ = 0;
    std::shared_ptr<int> wentLate_ = std::make_shared<int>(0);
};

}  // namespace

// A page that goes right after the box a handler showed under the typing in a cell was answered, with
// the cell still open. The page's handler of the cell's change opens the cell again (as the sample page
// does), so that the editor going hands its focus on, the editing ends and another editor opens while
// the grid is being deleted. A page's grid is one of its members: it goes before the page's window,
// which is still shown then when the program ends with the page open; a page closed by the user is
// hidden first. Every editor goes while the grid is still whole.
TEST(SpreadGridPageTest, AGridDeletedAfterABoxAnsweredUnderTheTypingTakesEveryCellEditorWhileItIsWhole)
{
    struct Case {
        const char* what;
        RealMessageBoxes::Answer answer;
        bool otherControl;   // a text box after the grid on the page
        bool keyAfterBox;    // Left pressed in the cell once the box is gone
        bool closePage;      // the page closed (hidden, then deleted) rather than its grid deleted while shown
    };
    const Case cases[] = {
        {"answered with Enter, grid alone, grid deleted", RealMessageBoxes::Answer::Enter, false, true, false},
        {"answered by a click, grid alone, grid deleted", RealMessageBoxes::Answer::ClickOk, false, false, false},
        {"answered with Enter, a text box after the grid, grid deleted", RealMessageBoxes::Answer::Enter, true, true, false},
        {"answered by a click, a text box after the grid, grid deleted", RealMessageBoxes::Answer::ClickOk, true, false, false},
        {"answered with Enter, grid alone, page closed", RealMessageBoxes::Answer::Enter, false, true, true},
        {"answered by a click, a text box after the grid, page closed", RealMessageBoxes::Answer::ClickOk, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<QWidget> page = new QWidget;
        page->setObjectName(QStringLiteral("frmSampleInfo"));
        page->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(page);
        QPointer<SpreadGrid> g = new SpreadGrid(page);
        g->setObjectName(QStringLiteral("fpSpread"));
        layout->addWidget(g);
        if (c.otherControl)
            layout->addWidget(new QLineEdit(page));
        g->SetMaxCols(5);
        g->SetMaxRows(2);
        RealMessageBoxes boxes(c.answer);
        SpreadGrid* raw = g;
        g->EditChange = [raw](long col, long row) {
            const QString text = raw->GetText(col, row);
            if (!text.isEmpty() && !vb::IsNumeric(text))
                forms::MsgBox(QStringLiteral("숫자를 입력하세요"), forms::vbOKOnly + forms::vbInformation);
        };
        g->Change = [raw](long, long) { raw->SetEditMode(true); };
        page->resize(640, 300);
        page->show();
        QApplication::setActiveWindow(page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(page));
        EditorWatch watch(g);
        g->SetActiveCell(4, 1);
        g->setFocus();
        g->SetEditMode(true);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QStringLiteral("ㄱ"), Qt::NoModifier);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.Texts(), QStringList{QStringLiteral("숫자를 입력하세요")});
        ASSERT_TRUE(g->EditMode());
        if (c.keyAfterBox && QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        if (c.closePage)
            page->close();   // the close box; the page goes once control is back in the loop
        else
            delete g.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_TRUE(g.isNull());
        EXPECT_GE(watch.Opened(), 1);
        EXPECT_EQ(watch.WentLate(), 0);
        delete page.data();
    }
}

// A letter typed into a cell that holds a depth: the page's box about it is answered and the focus is back
// in the cell's editor when the grid goes while shown. Were the editor that holds the focus left to go
// in part first, it would hand over no text: the cell emptied, the page's Change handler would open the
// cell again in a grid on its way out, and that editor would go after the grid's own part. Every editor
// goes while the grid is whole, and the page, which may be half gone, hears nothing of it.
TEST(SpreadGridPageTest, AGridDeletedWithTheFocusBackInTheEditorOfAFilledCellAfterABoxTakesEveryEditorWhileWhole)
{
    for (const RealMessageBoxes::Answer answer : {RealMessageBoxes::Answer::Enter, RealMessageBoxes::Answer::ClickOk}) {
        SCOPED_TRACE(answer == RealMessageBoxes::Answer::Enter ? "answered with Enter" : "answered by a click");
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        QPointer<SpreadGrid> g = new SpreadGrid(&page);
        layout->addWidget(g);
        layout->addWidget(new QLineEdit(&page));
        g->SetMaxCols(5);
        g->SetMaxRows(2);
        RealMessageBoxes boxes(answer);
        SpreadGrid* raw = g;
        QStringList changes;
        g->EditChange = [raw](long col, long row) {
            const QString text = raw->GetText(col, row);
            if (!text.isEmpty() && !vb::IsNumeric(text))
                forms::MsgBox(QStringLiteral("숫자를 입력하세요"), forms::vbOKOnly + forms::vbInformation);
        };
        g->Change = [raw, &changes](long col, long row) {
            changes << raw->GetText(col, row);
            raw->SetEditMode(true);
        };
        page.resize(640, 300);
        page.show();
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        EditorWatch watch(g);
        g->SetText(4, 1, QStringLiteral("1.5"));
        g->SetActiveCell(4, 1);
        g->setFocus();
        g->SetEditMode(true);
        QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QStringLiteral("ㄱ"), Qt::NoModifier);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.Texts(), QStringList{QStringLiteral("숫자를 입력하세요")});
        ASSERT_TRUE(editor);
        ASSERT_EQ(QApplication::focusWidget(), editor.data());
        ASSERT_TRUE(changes.isEmpty());
        delete g.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_EQ(watch.WentLate(), 0);
        EXPECT_EQ(changes, QStringList());
    }
}

TEST_F(SpreadGridTest, AMessageBoxShownWhenTheCellIsLeftOrAListItemIsPicked)
{
    grid->SetCol(3);
    grid->SetRow(-1);
    grid->SetCellType(grid::CellTypeComboBox);
    for (const char* item : {"경암층", "보통암층"})
        grid->SetTypeComboBoxString(QString::fromUtf8(item));
    RealMessageBoxes boxes;
    grid->Change = [&](long col, long row) {
        forms::MsgBox(QStringLiteral("Change %1,%2").arg(col).arg(row));
        grid->SetEditMode(true);   // as the sample page does after every change
    };
    grid->ComboSelChange = [&](long col, long row) { forms::MsgBox(QStringLiteral("Pick %1,%2").arg(col).arg(row)); };

    grid->SetActiveCell(1, 1);
    Type("4");
    Key(Qt::Key_Return);     // Enter
    grid->SetActiveCell(1, 2);
    Type("5");
    Key(Qt::Key_Tab);        // Tab
    grid->SetActiveCell(1, 3);
    Type("6");
    ClickCell(2, 3);         // a click into another cell
    QCoreApplication::processEvents();
    ClickCell(3, 2);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    QTest::keyClick(combo, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("4"));
    EXPECT_EQ(grid->GetText(1, 2), QStringLiteral("5"));
    EXPECT_EQ(grid->GetText(1, 3), QStringLiteral("6"));
    EXPECT_EQ(grid->GetText(3, 2), QStringLiteral("경암층"));
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Change 1,1"), QStringLiteral("Change 1,2"),
                                          QStringLiteral("Change 1,3"), QStringLiteral("Pick 3,2")}));
    grid->Change = {};
    grid->ComboSelChange = {};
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
    };
    const Case cases[] = {
        {"Tab from a typed cell into a display-only one",
         [this] {
             grid->SetActiveCell(1, 1);
             Type("4");
             Key(Qt::Key_Tab);
         },
         2},
        {"Shift+Tab from a typed cell back into a display-only one",
         [this] {
             grid->SetActiveCell(3, 3);
             Type("6");
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
         },
         2},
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
        EXPECT_FALSE(grid->EditMode());
    }
    // Typing still works after all that: the typed cells kept their texts.
    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("4"));
    EXPECT_EQ(grid->GetText(3, 3), QStringLiteral("6"));
}

// A column grows with the text typed into it, and with text code writes into it, so that a value is
// seen whole while it is entered, not only when it is loaded again; it never narrows, and header, joined
// and hidden cells leave it alone.
TEST_F(SpreadGridTest, AColumnWidensWhenItsTextGrowsWiderThanIt)
{
    grid->SetColWidth(-1, 6);
    const int narrow = grid->columnWidth(grid->PhysicalCol(2));
    const QFontMetrics fm = grid->fontMetrics();
    auto shownWhole = [&](long col, long row) {
        return grid->columnWidth(grid->PhysicalCol(col)) >= fm.horizontalAdvance(grid->GetText(col, row)) + 6;
    };

    // typed: wider at each key that needs it
    grid->SetActiveCell(2, 1);
    Type("BB001UD-12 (grey)");
    EXPECT_TRUE(shownWhole(2, 1)) << grid->columnWidth(grid->PhysicalCol(2));
    Key(Qt::Key_Return);
    EXPECT_TRUE(shownWhole(2, 1));
    const int typed = grid->columnWidth(grid->PhysicalCol(2));
    EXPECT_GT(typed, narrow);

    // written by code (a description box, a code made from a choice)
    grid->SetText(1, 3, QStringLiteral("회갈색 실트질 모래, 습윤, 보통 조밀, 자갈 섞임"));
    EXPECT_TRUE(shownWhole(1, 3));

    // a shorter text keeps the width
    grid->SetText(2, 1, QStringLiteral("A"));
    EXPECT_EQ(grid->columnWidth(grid->PhysicalCol(2)), typed);

    // a drop-down list cell keeps room for its arrow
    grid->SetCol(3);
    grid->SetRow(-1);
    grid->SetCellType(grid::CellTypeComboBox);
    grid->SetTypeComboBoxList(QStringLiteral("얇은관 샘플러(Thin wall tube)\tSPT"));
    grid->SetText(3, 2, QStringLiteral("얇은관 샘플러(Thin wall tube)"));
    const int arrow = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    EXPECT_GE(grid->columnWidth(grid->PhysicalCol(3)), fm.horizontalAdvance(grid->GetText(3, 2)) + arrow + 6);

    // header cells, joined cells and hidden columns are not the grid's to widen
    grid->SetColWidth(-1, 6);
    grid->SetText(1, 0, QStringLiteral("아주 긴 머리글 텍스트입니다"));
    grid->AddCellSpan(1, 4, 2, 1);
    grid->SetText(1, 4, QStringLiteral("두 칸에 걸친 아주 긴 텍스트"));
    grid->SetCol(2);
    grid->SetColHidden(true);
    grid->SetText(2, 2, QStringLiteral("숨은 열의 아주 긴 텍스트"));
    grid->SetCol(2);
    grid->SetColHidden(false);
    for (long col = 1; col <= 2; ++col)
        EXPECT_EQ(grid->columnWidth(grid->PhysicalCol(col)), narrow) << col;
}

// A list cell shows the entries its MaxDrop asks for, scrolling the rest, also in a style whose
// drop-down lists open as popups around the current entry (Fusion).
TEST_F(SpreadGridTest, ADropDownListShowsItsMaxDropEntriesInEveryStyle)
{
    const QString previous = QApplication::style()->name();
    QApplication::setStyle(QStringLiteral("Fusion"));
    grid->SetMaxRows(2);
    grid->SetCol(2);
    grid->SetRow(-1);
    grid->SetCellType(grid::CellTypeComboBox);
    for (const char* code : {"ET", "XR", "HR", "MR", "SR", "WR", "RS", "PT", "OL", "OH", "CL", "CH", "ML", "MH", "SC",
                             "SM", "SP", "SW", "GC", "GM", "GP", "GW"})
        grid->SetTypeComboBoxString(QString::fromLatin1(code));
    grid->SetTypeComboBoxMaxDrop(7);
    ClickCell(2, 1);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(view->isVisible());
    int whole = 0;
    for (int row = 0; row < combo->count(); ++row)
        if (view->viewport()->rect().contains(view->visualRect(view->model()->index(row, 0))))
            ++whole;
    EXPECT_EQ(whole, 7);
    // below the cell, not over it
    EXPECT_GE(view->window()->geometry().top(), grid->viewport()->mapToGlobal(grid->CellRect(2, 1).topLeft()).y());
    combo->hidePopup();
    QApplication::setStyle(previous);
}
