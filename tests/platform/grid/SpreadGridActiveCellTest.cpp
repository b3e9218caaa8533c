// The screen shows where the keys go: a grid draws its active cell as the active cell (the highlight with
// the focus frame) only while it, or its open cell editor, holds the keyboard in the active window. Without
// the keyboard it draws at most a pale frame, so that two grids never both show an active cell, a grid of a
// window that is not active shows none, and a button or box holding the keyboard is not contradicted by a
// cell that looks as though the keys went there. DrawsActiveCell is checked against the pixels painted.
#include "tests/platform/grid/SpreadGridFixture.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <functional>
#include <tuple>

namespace {

// The pixels of the cell's rectangle in a picture of the grid's cells as they are drawn now.
struct CellPixels {
    int highlight = 0;   // of (nearly) the selection colour of an active window
    int total = 0;
};

CellPixels PaintedCell(SpreadGrid& grid, long col, long row)
{
    const QImage shot = grid.viewport()->grab().toImage();
    const QRect rect = grid.CellRect(col, row).intersected(QRect(QPoint(0, 0), shot.size()));
    const QColor highlight = grid.palette().color(QPalette::Active, QPalette::Highlight);
    const auto near = [&](QRgb pixel) {
        return std::abs(qRed(pixel) - highlight.red()) <= 8 && std::abs(qGreen(pixel) - highlight.green()) <= 8 &&
               std::abs(qBlue(pixel) - highlight.blue()) <= 8;
    };
    CellPixels pixels;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            ++pixels.total;
            if (near(shot.pixel(x, y)))
                ++pixels.highlight;
        }
    return pixels;
}

// The window of SpreadGridTest with a second grid, a button and a box beside the first grid.
class SpreadGridActiveCellTest : public SpreadGridTest {
protected:
    void SetUp() override
    {
        SpreadGridTest::SetUp();
        auto* layout = static_cast<QVBoxLayout*>(window.layout());
        other = new SpreadGrid(&window);
        other->setObjectName(QStringLiteral("fpSpread2"));
        other->SetMaxCols(2);
        other->SetMaxRows(2);
        layout->addWidget(other);
        button = new QPushButton(QStringLiteral("삽입"), &window);
        layout->addWidget(button);
        box = new QLineEdit(&window);
        layout->addWidget(box);
        for (QWidget* w : {static_cast<QWidget*>(other), static_cast<QWidget*>(button), static_cast<QWidget*>(box)})
            w->show();
        grid->SetActiveCell(2, 2);
        other->SetActiveCell(1, 1);
        box->setFocus();
        grid->setFocus();
        QCoreApplication::processEvents();
    }

    SpreadGrid* other = nullptr;
    QPushButton* button = nullptr;
    QLineEdit* box = nullptr;
    QWidget elsewhere;   // another window of the program
};

TEST_F(SpreadGridActiveCellTest, OnlyTheGridHoldingTheKeyboardDrawsItsActiveCellAsActive)
{
    struct State {
        const char* what;
        std::function<void()> reach;
        bool firstDraws;
        bool secondDraws;
    };
    const State states[] = {
        {"the keyboard in the grid", [&] { grid->setFocus(); }, true, false},
        {"the keyboard in the editor of its cell, typed into",
         [&] { grid->setFocus(); Type("5"); }, true, false},
        {"the keyboard in the editor the page opened",
         [&] { grid->setFocus(); grid->SetEditMode(true); }, true, false},
        {"the keyboard in the other grid of the page", [&] { other->setFocus(); }, false, true},
        {"the keyboard in the other grid's editor",
         [&] { other->setFocus(); other->SetEditMode(true); }, false, true},
        {"the keyboard on a button of the page", [&] { button->setFocus(); }, false, false},
        {"the keyboard in a box of the page", [&] { box->setFocus(); }, false, false},
        {"the keyboard on the button after a typing in the grid",
         [&] { grid->setFocus(); Type("6"); button->setFocus(); }, false, false},
        {"the grid's window not the active one",
         [&] {
             grid->setFocus();
             elsewhere.show();
             QApplication::setActiveWindow(&elsewhere);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
         },
         false, false},
        {"the grid's window active again", [&] {
             grid->setFocus();
             elsewhere.show();
             QApplication::setActiveWindow(&elsewhere);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
             elsewhere.hide();
             QApplication::setActiveWindow(&window);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
         },
         true, false},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.what);
        grid->SetEditMode(false);
        other->SetEditMode(false);
        elsewhere.hide();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->SetActiveCell(2, 2);
        other->SetActiveCell(1, 1);
        state.reach();
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->DrawsActiveCell(), state.firstDraws);
        EXPECT_EQ(other->DrawsActiveCell(), state.secondDraws);
        EXPECT_FALSE(grid->DrawsActiveCell() && other->DrawsActiveCell()) << "two cells drawn active";
        // The pixels say the same: the highlight fills the active cell only where it is drawn active (a
        // cell under its open editor shows the editor).
        for (const auto& [g, col, row, draws] : {std::tuple{grid, 2L, 2L, state.firstDraws}, std::tuple{other, 1L, 1L, state.secondDraws}}) {
            if (g->EditMode())
                continue;
            const CellPixels painted = PaintedCell(*g, col, row);
            EXPECT_GT(painted.total, 0);
            EXPECT_EQ(painted.highlight > painted.total / 2, draws)
                << g->objectName().toStdString() << ": " << painted.highlight << " of " << painted.total;
        }
    }
}

// A cell the keys do not go to keeps a pale frame, so the user still sees where the keys will go once
// the grid has the keyboard again; the frame is no highlight.
TEST_F(SpreadGridActiveCellTest, WithoutTheKeyboardTheActiveCellKeepsAPaleFrameAndNoHighlight)
{
    button->setFocus();
    QCoreApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect cell = grid->CellRect(2, 2);
    const QRgb frame = grid->palette().color(QPalette::Mid).rgb() & 0xFFFFFF;
    int framePixels = 0;
    for (int x = cell.left() + 1; x < cell.right() - 1; ++x)
        if ((shot.pixel(x, cell.top()) & 0xFFFFFF) == frame)
            ++framePixels;
    EXPECT_GT(framePixels, cell.width() / 2);
    EXPECT_EQ(PaintedCell(*grid, 2, 2).highlight, 0);
    // And a cell that is not active has no frame.
    const QRect plain = grid->CellRect(1, 1);
    int plainFrame = 0;
    for (int x = plain.left() + 1; x < plain.right() - 1; ++x)
        if ((shot.pixel(x, plain.top() + 1) & 0xFFFFFF) == frame)
            ++plainFrame;
    EXPECT_EQ(plainFrame, 0);
}

// A cell being typed into keeps the mark of the cell the keys go to around its editor, also when the
// typing has emptied it (Delete, Backspace): else an empty editor showed nothing but a caret.
TEST_F(SpreadGridActiveCellTest, ACellTypedIntoAndEmptiedStillShowsWhereTheKeysGo)
{
    grid->SetText(2, 2, QStringLiteral("39.1"));
    grid->setFocus();
    grid->SetActiveCell(2, 2);
    Type("5");
    Key(Qt::Key_Backspace);
    ASSERT_TRUE(grid->EditMode());
    ASSERT_EQ(grid->GetText(2, 2), QString());
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid->DrawsActiveCell());
    const CellPixels painted = PaintedCell(*grid, 2, 2);
    EXPECT_GT(painted.highlight, grid->CellRect(2, 2).width()) << "no mark around the empty cell typed into";
}

// A list cell's editor with its list dropped holds the keyboard for the grid: the list is the editor's.
TEST_F(SpreadGridActiveCellTest, AListCellWithItsListDroppedHoldsTheKeyboardForItsGrid)
{
    grid->SetCol(2);
    grid->SetRow(-1);
    grid->SetCellType(grid::CellTypeComboBox);
    grid->SetTypeComboBoxList(QStringLiteral("가\t나\t다"));
    grid->setFocus();
    grid->SetActiveCell(2, 2);
    grid->SetEditMode(true);
    auto* list = grid->viewport()->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    list->showPopup();
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid->DrawsActiveCell());
    EXPECT_FALSE(other->DrawsActiveCell());
    list->hidePopup();
}

// A grid that holds the keyboard always shows where the keys go: whichever way it took the keyboard (Tab,
// code, its window made active again), and whatever its active cell was (none, a hidden column or row, a
// cell scrolled out of view), a shown data cell is active, drawn active and in view, and the key typed next
// lands in it. Before, the keys went into a cell nobody saw (an editor opened in the hidden column), or
// nowhere.
TEST_F(SpreadGridActiveCellTest, AGridThatTakesTheKeyboardDrawsAShownActiveCellAndTheKeyLandsThere)
{
    struct Case {
        const char* what;
        std::function<void()> before;      // with the keyboard in the box of the page
        std::function<void()> take;        // the grid takes the keyboard
        long col, row;                     // the cell that takes the key
    };
    const Case cases[] = {
        {"the active cell in a column hidden since, the grid reached by Tab",
         [&] {
             grid->SetActiveCell(1, 2);
             grid->SetCol(1);
             grid->SetColHidden(true);
         },
         [&] { QTest::keyClick(box, Qt::Key_Tab); },
         2, 2},
        {"the active cell in a row hidden since, the grid given the keyboard by code",
         [&] {
             grid->SetActiveCell(2, 3);
             grid->SetRow(3);
             grid->SetRowHidden(true);
         },
         [&] { grid->setFocus(Qt::OtherFocusReason); },
         2, 4},
        {"no active cell at all (the rows laid out anew): the cell active last",
         [&] {
             grid->SetActiveCell(3, 3);
             grid->SetMaxRows(0);
             grid->SetMaxRows(4);
             grid->setCurrentIndex(QModelIndex());
         },
         [&] { grid->setFocus(Qt::OtherFocusReason); },
         3, 3},
        {"the active cell scrolled out of view, the window made active again",
         [&] {
             grid->SetMaxRows(60);
             grid->SetActiveCell(1, 60);
             grid->setFocus(Qt::OtherFocusReason);
             grid->scrollToTop();
             elsewhere.show();
             QApplication::setActiveWindow(&elsewhere);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
             grid->SetMaxRows(50);   // the active row goes with the rows cut: the last row left is active
             elsewhere.hide();
         },
         [&] {
             QApplication::setActiveWindow(&window);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
         },
         1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetMaxRows(4);
        grid->SetCol(-1);
        grid->SetColHidden(false);
        grid->SetRow(-1);
        grid->SetRowHidden(false);
        grid->SetCol(-1);
        grid->SetRow(-1);
        grid->SetAction(grid::ActionClearText);
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        c.before();
        c.take();
        QCoreApplication::processEvents();
        ASSERT_TRUE(grid->HoldsKeyboard()) << "the keys go to " << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("nothing"));
        EXPECT_TRUE(grid->DrawsActiveCell());
        EXPECT_EQ(grid->ActiveCol(), c.col);
        EXPECT_EQ(grid->ActiveRow(), c.row);
        EXPECT_TRUE(grid->viewport()->rect().intersects(grid->CellRect(grid->ActiveCol(), grid->ActiveRow())))
            << "the active cell is out of view";
        Type("42");
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->GetText(c.col, c.row), QStringLiteral("42"));
    }
}

// A grid that shows no data cell (no row yet, as the steps of a test without any) takes no keys: a click
// on it leaves the keyboard where it was, Tab passes over it, code that gives it the focus gives it on,
// and what is typed then goes where the screen shows the keyboard. Before, the grid took the keyboard and
// every key typed went nowhere without a word.
TEST_F(SpreadGridActiveCellTest, AGridWithoutCellsPassesTheKeyboardOnAndTheKeysLandWhereItIsShown)
{
    other->SetMaxRows(0);
    QCoreApplication::processEvents();
    struct Case {
        const char* what;
        std::function<void()> start;
        std::function<void()> reach;
        QWidget* holder;
    };
    const Case cases[] = {
        {"a click on it from a cell of the first grid",
         [&] { grid->setFocus(); grid->SetActiveCell(2, 2); },
         [&] { QTest::mouseClick(other->viewport(), Qt::LeftButton, {}, other->viewport()->rect().center()); },
         grid},
        {"Tab from the first grid's last cell", [&] { grid->setFocus(); grid->SetActiveCell(3, 4); },
         [&] { Key(Qt::Key_Tab); }, button},
        {"Shift+Tab from the button", [&] { button->setFocus(); },
         [&] { QTest::keyClick(button, Qt::Key_Backtab, Qt::ShiftModifier); }, grid},
        {"the focus given by code from the box", [&] { box->setFocus(); },
         [&] { other->setFocus(Qt::OtherFocusReason); }, box},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.start();
        QCoreApplication::processEvents();
        c.reach();
        QCoreApplication::processEvents();
        EXPECT_FALSE(other->HoldsKeyboard());
        EXPECT_EQ(QApplication::focusWidget(), c.holder)
            << "the keys go to " << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("nothing"));
    }
    // Rows cut to none while the grid holds the keyboard: the keys go back to the control that had them.
    grid->setFocus();
    other->SetMaxRows(2);
    other->setFocus();
    ASSERT_TRUE(other->HoldsKeyboard());
    other->SetMaxRows(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(other->HoldsKeyboard());
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

}  // namespace
