// The grid's cells: addressing, counts, clearing, inserting and deleting, settings, sizes and the header
// rows and columns kept in view.
#include "tests/platform/grid/SpreadGridFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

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

// A page lays its grid out for the rows it has with a block from the header row (or row 1) to the last
// row: the rows inserted later look as those laid out with it, also in a grid laid out with no rows. A
// block over some of the rows is the setting of those cells only. Inserted rows were left-aligned.
TEST_F(SpreadGridTest, ABlockOverEveryRowHoldsForRowsInsertedLater)
{
    struct Case {
        const char* what;
        long rows;              // the grid's rows as it is laid out
        long firstRow, lastRow; // the block's rows (columns 1 to 2)
        long insertAfter;       // the row after which a row is inserted (0: at the top)
        bool inserted;          // whether the inserted row takes the setting
    };
    const Case cases[] = {
        {"header row to the last row", 4, 0, 4, 2, true},
        {"first to the last row", 4, 1, 4, 4, true},
        {"no rows yet: the header row", 0, 0, 0, 0, true},
        {"header row to the last row, inserted at the top", 3, 0, 3, 0, true},
        {"some rows", 4, 0, 2, 1, false},
        {"the header row of a grid with rows", 4, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpreadGrid g;
        g.SetMaxCols(3);
        g.SetMaxRows(c.rows);
        g.SetCol(1);
        g.SetCol2(2);
        g.SetRow(c.firstRow);
        g.SetRow2(c.lastRow);
        g.SetBlockMode(true);
        g.SetTypeHAlign(grid::TypeHAlignCenter);
        g.SetBlockMode(false);
        g.SetMaxRows(g.MaxRows() + 1);
        g.SetRow(c.insertAfter + 1);
        g.SetAction(grid::ActionInsertRow);
        const long row = c.insertAfter + 1;
        for (long col : {1L, 2L}) {
            const grid::CellFormat f = g.EffectiveFormat(g.PhysicalRow(row), g.PhysicalCol(col));
            EXPECT_EQ(f.hAlign.value_or(grid::TypeHAlignLeft), c.inserted ? grid::TypeHAlignCenter : grid::TypeHAlignLeft)
                << "row " << row << ", column " << col;
        }
        // column 3 is outside the block; the cells the block took in keep it
        EXPECT_EQ(g.EffectiveFormat(g.PhysicalRow(row), g.PhysicalCol(3)).hAlign.value_or(grid::TypeHAlignLeft),
                  grid::TypeHAlignLeft);
        if (c.firstRow == 0) {
            EXPECT_EQ(g.EffectiveFormat(0, g.PhysicalCol(1)).hAlign, grid::TypeHAlignCenter);
        }
        for (long r = std::max(c.firstRow, 1L); r <= c.lastRow; ++r) {
            const long moved = r > c.insertAfter ? r + 1 : r;
            EXPECT_EQ(g.EffectiveFormat(g.PhysicalRow(moved), g.PhysicalCol(2)).hAlign, grid::TypeHAlignCenter) << moved;
        }
    }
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
