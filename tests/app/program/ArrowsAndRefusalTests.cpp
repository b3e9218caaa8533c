// Two grid rules on the pages, as a user meets them: Down through the 입도 grid passes over the thin band
// between the fractions and the sieves (a row that takes no input), each value typed landing in the row
// the user sees it in, and the save storing them; a 지층명 that begins no entry of its list, ended by
// Right, is refused and leaves the 지층명 cell the active cell, holding the keyboard, so that the next
// value goes there and not into USCS코드 (with the scripted box and with the real box).

#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmLayerInfo.h"
#include "app/foundation/GridProcedures.h"
#include "app/labtests/soil/TestEntryForm.h"
#include "app/shell/MainInfo.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

class ArrowsAndRefusals : public StoredTestsSite {};

TEST_F(ArrowsAndRefusals, DownThroughTheGrainSizeGridPassesOverTheBandAndEveryValueIsStored)
{
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = OpenFromTree("CB001Sandgrain", "frmClassification", {});
    ASSERT_NE(page, nullptr);
    grid::SpreadGrid& grid = dynamic_cast<TestEntryForm&>(*page).fpSpread;
    // The rows that take input, top to bottom, with the field each is stored in.
    const std::vector<std::pair<long, const char*>> rows{
        {3, "CLASSI_GRAVEL"}, {4, "CLASSI_SAND"},   {5, "CLASSI_SILT"},   {6, "CLASSI_CLAY"},   {7, "CLASSI_D10"},
        {8, "CLASSI_D30"},    {9, "CLASSI_D60"},    {10, "CLASSI_CU"},    {11, "CLASSI_CG"},    {13, "CLASSI_NO4"},
        {14, "CLASSI_NO6"},   {15, "CLASSI_NO8"},   {16, "CLASSI_NO10"},  {17, "CLASSI_NO12"},  {18, "CLASSI_NO16"},
        {19, "CLASSI_NO20"},  {20, "CLASSI_NO30"},  {21, "CLASSI_NO40"},  {22, "CLASSI_NO50"},  {23, "CLASSI_NO60"},
        {24, "CLASSI_NO70"},  {25, "CLASSI_NO100"}, {26, "CLASSI_NO140"}, {27, "CLASSI_NO200"}, {28, "CLASSI_NO005"},
    };
    ClickCell(grid, 1, 3);
    for (const auto& [row, field] : rows) {
        SCOPED_TRACE(field);
        EXPECT_EQ(grid.ActiveCol(), 1);
        ASSERT_EQ(grid.ActiveRow(), row) << "Down did not go on to the next row that takes input";
        TypeKeys(grid, QString::number(row + 50));
        PressKey(grid, Qt::Key_Down);
    }
    EXPECT_EQ(grid.ActiveRow(), 28) << "Down from the last row left it";
    EXPECT_EQ(GetCellText(grid, 1, 12), QString()) << "the band took a value";
    for (const auto& [row, field] : rows)
        EXPECT_EQ(GetCellText(grid, 1, row), QString::number(row + 50)) << field;
    // Up goes back over the band too.
    SetActiveCell(grid, 1, 13);
    PressKey(grid, Qt::Key_Up);
    EXPECT_EQ(grid.ActiveRow(), 11);
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{});

    Main().FileSave.Action().trigger();
    QApplication::processEvents();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{}) << "the save told something";
    for (const auto& [row, field] : rows)
        EXPECT_EQ(SiteRows(QStringLiteral("SELECT %1 FROM GEO_CLASSIFICATION WHERE SAMPLE_CODE = 'P0142CB001UD01'").arg(field)),
                  QStringList{QString::number(row + 50)})
            << field;
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

TEST_F(ArrowsAndRefusals, ALayerNameThatBeginsNoEntryLeavesItsCellActiveForTheNextValue)
{
    constexpr long kName = 3, kUscs = 4;
    for (const bool real : {false, true}) {
        SCOPED_TRACE(real ? "the real box" : "the scripted box");
        Main().CloseProject();
        ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
        forms::Form* page = OpenFromTree("CB001Layer", "frmLayerInfo", {});
        ASSERT_NE(page, nullptr);
        grid::SpreadGrid& grid = dynamic_cast<frmLayerInfo&>(*page).fpSpread;
        const QString uscs = GetCellText(grid, kUscs, 1);
        grid.SetCol(kName);
        grid.SetRow(1);
        const QString entry = grid.TypeComboBoxItems().value(1);
        ASSERT_FALSE(entry.isEmpty());
        std::unique_ptr<RealMessageBoxes> boxes;
        if (real)
            boxes = std::make_unique<RealMessageBoxes>(RealMessageBoxes::Answer::Enter);
        else
            (*ui)->AnswerMsgBox();
        ClickCell(grid, kName, 1);
        TypeKeys(grid, QStringLiteral("매립층"));
        PressKey(grid, Qt::Key_Right);
        const std::vector<QString> messages = (*ui)->Messages();
        const QStringList told = real ? boxes->Texts() : QStringList(messages.begin(), messages.end());
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.front().contains(QStringLiteral("매립층"))) << told.front().toStdString();
        EXPECT_EQ(grid.ActiveCol(), kName) << "the refusal left the active cell in another column";
        EXPECT_EQ(grid.ActiveRow(), 1);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == &grid || grid.isAncestorOf(focus))) << "the keys go to " << FocusName().toStdString();
        TypeKeys(grid, entry);
        PressKey(grid, Qt::Key_Return);
        EXPECT_EQ(GetCellText(grid, kName, 1), entry);
        EXPECT_EQ(GetCellText(grid, kUscs, 1), uscs) << "the next value went into USCS코드";
        (*ui)->Clear();
        boxes.reset();
        Main().FileSave.Action().trigger();
        QApplication::processEvents();
        EXPECT_EQ((*ui)->Messages(), std::vector<QString>{}) << "the save told something";
        // The name is stored by its place in the list, from 1.
        EXPECT_EQ(SiteRows("SELECT LAYER_ENG_NAME FROM GEO_LAYER_INFO WHERE LAYER_CODE = 'P0142CB001L01'"), QStringList{"2"});
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

}  // namespace
