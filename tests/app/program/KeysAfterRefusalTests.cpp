// Two lines pasted into a depth cell, where a number is asked: the real box tells it once, the paste is
// given back, and once the box is closed the page is the active window again with its grid holding the
// keyboard at the refused cell, so that the key typed next lands there. Run with the window under the box
// activated again as the box closes, and later, as a desktop's window manager does it (by an event, once
// the code that asked has gone on).

#include "tests/app/program/GridCases.h"
#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/foundation/GridProcedures.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>


namespace {

using namespace gridcases;

struct Refusal {
    const char* grid;  // the case of Cases()
    Cell at;           // the depth cell pasted into
    bool activationLater;
    const char* typed;   // a value the cell takes, typed after the refusal
    const char* pasted;  // another, pasted then
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.grid << (r.activationLater ? " later" : " at once"); }

class KeysAfterRefusal : public StoredTestsSite, public ::testing::WithParamInterface<Refusal> {};

bool HasFocusIn(QWidget& grid)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == &grid || grid.isAncestorOf(focus));
}

TEST_P(KeysAfterRefusal, APasteOfTwoLinesIsRefusedOnceAndTheNextKeyLandsInTheCell)
{
    const Refusal& p = GetParam();
    const GridCase& c = CaseById(p.grid);
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = OpenFromTree(c.node, c.pageName, c.arrive);
    ASSERT_NE(page, nullptr);
    grid::SpreadGrid& grid = c.grid(*page);
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    if (p.activationLater)
        boxes.GiveActivationBackLater();
    ClickCell(grid, p.at.col, p.at.row);
    ASSERT_EQ(grid.ActiveCol(), p.at.col);
    ASSERT_EQ(grid.ActiveRow(), p.at.row);
    const QString before = GetCellText(grid, p.at.col, p.at.row);
    const QStringList texts = Texts(grid);
    QGuiApplication::clipboard()->setText("12\n34");
    PressKey(grid, Qt::Key_V, Qt::ControlModifier);
    // The window manager's activation of the window under the box, should it come later, has come.
    QTest::qWait(100);
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(kNoNumber)}) << "one value pasted, one message";
    EXPECT_EQ(GetCellText(grid, p.at.col, p.at.row), before) << "the refused paste was not given back";
    EXPECT_EQ(Texts(grid), texts) << "a cell the paste changed was not given back";
    EXPECT_FALSE(grid.EditMode());
    EXPECT_EQ(grid.ActiveCol(), p.at.col) << "the refused cell is not the active one";
    EXPECT_EQ(grid.ActiveRow(), p.at.row) << "the refused cell is not the active one";
    EXPECT_EQ(QApplication::activeWindow(), &page->Outer())
        << "the active window is " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    EXPECT_TRUE(HasFocusIn(grid)) << "the keyboard is on " << FocusName().toStdString();
    boxes.Clear();
    TypeKeys(grid, QString::fromUtf8(p.typed));
    PressKey(grid, Qt::Key_Return);
    EXPECT_EQ(GetCellText(grid, p.at.col, p.at.row).toStdString(), p.typed) << "the key typed after the refusal went to "
                                                                        << FocusName().toStdString();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(p.pasted));
    PressKey(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(GetCellText(grid, p.at.col, p.at.row).toStdString(), p.pasted) << "Ctrl+V after the refusal did nothing";
    EXPECT_EQ(boxes.Texts().join(" / ").toStdString(), "");
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(DepthCells, KeysAfterRefusal,
                         ::testing::Values(Refusal{"Layers", {2, 1}, false, "7", "8"}, Refusal{"Layers", {2, 1}, true, "7", "8"},
                                           Refusal{"Layers", {1, 1}, true, "0.5", "0.7"},
                                           Refusal{"Spt", {1, 1}, false, "7", "8"}, Refusal{"Spt", {1, 1}, true, "7", "8"}),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.grid) + "_Col" + std::to_string(info.param.at.col) +
                                    (info.param.activationLater ? "_ActivatedLater" : "_ActivatedAtOnce");
                         });

}  // namespace
