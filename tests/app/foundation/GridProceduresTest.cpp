/*
 * Checks the grid procedures against a live SpreadGrid: inserting and deleting columns and rows,
 * cell text, sizes, hiding, list cells and width or height fitting. Each test builds its own grid,
 * calls a procedure and reads the result back through the grid's accessors or, for pixel widths
 * and hidden state, through the underlying Qt view. Cells are addressed column first, with 0 and
 * large negative numbers for headers and -1 for a whole column or row. The procedures move the
 * grid's current cell, which some tests assert and others must set before reading a cell property.
 * The last test also uses process-wide state, an environment variable and a log switch, and puts
 * both back.
 */
#include "app/foundation/GridProcedures.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/modGlobal.h"
#include "platform/vb/VbRuntime.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using grid::SpreadGrid;

namespace {

// The data texts of row 1 (for columns) or column 1 (for rows).
QStringList RowTexts(SpreadGrid& g, long row = 1)
{
    // The list is as long as the grid is wide, so comparing it also checks the column count. Row 0
    // gives the header texts. Tests read Col() and Row() after this helper, so it relies on
    // GetText leaving the current cell alone.
    QStringList out;
    for (long c = 1; c <= g.MaxCols(); ++c)
        out << g.GetText(c, row);
    return out;
}

QStringList ColTexts(SpreadGrid& g, long col = 1)
{
    QStringList out;
    for (long r = 1; r <= g.MaxRows(); ++r)
        out << g.GetText(col, r);
    return out;
}

// A grid with columns / rows holding "a", "b", "c" and header texts "A", "B", "C".
void FillColumns(SpreadGrid& g)
{
    // The size is set first so that the cells exist before they are filled. Column 2, for example,
    // gets u'A' + 1 = "B" in row 0 and "b" in row 1; row 2 stays blank.
    SetSpreadSize(g, 3, 2);
    for (long c = 1; c <= 3; ++c) {
        SetCellText(g, c, 0, QString(QChar(u'A' + int(c) - 1)));
        SetCellText(g, c, 1, QString(QChar(u'a' + int(c) - 1)));
    }
}

void FillRows(SpreadGrid& g)
{
    // The mirror image of FillColumns: the headers go into column 0 and the data into column 1, so
    // one table of expected texts can serve both directions.
    SetSpreadSize(g, 2, 3);
    for (long r = 1; r <= 3; ++r) {
        SetCellText(g, 0, r, QString(QChar(u'A' + int(r) - 1)));
        SetCellText(g, 1, r, QString(QChar(u'a' + int(r) - 1)));
    }
}

// One call of an insert or delete procedure on a grid of three columns (or rows) a, b, c under the
// headers A, B, C.
struct WriteBackCase {
    const char* procedure;
    // The second parameter is a reference, through which a procedure can change its caller's
    // variable.
    void (*call)(SpreadGrid&, long&);
    bool columns;          // a column procedure (else a row procedure)
    long argument;
    long writtenBack;      // the caller's variable afterwards
    // The length is also the expected column or row count: 4 after an insert into three, 2 after a
    // delete.
    QStringList texts;     // data texts afterwards
    QStringList headers;   // header texts afterwards
};

// Inserting puts a blank column (row) after the given one; deleting removes the given one. Below 1 the
// argument becomes 0 also in the caller's variable; a delete there addresses the header column (row) 0,
// deletes nothing and still lowers the count.
const WriteBackCase kWriteBacks[] = {
    {"InsertSpreadCol", InsertSpreadCol, true, -5, 0, {"", "a", "b", "c"}, {"", "A", "B", "C"}},
    {"InsertSpreadCol", InsertSpreadCol, true, 0, 0, {"", "a", "b", "c"}, {"", "A", "B", "C"}},
    {"InsertSpreadCol", InsertSpreadCol, true, 1, 1, {"a", "", "b", "c"}, {"A", "", "B", "C"}},
    {"InsertSpreadCol", InsertSpreadCol, true, 3, 3, {"a", "b", "c", ""}, {"A", "B", "C", ""}},
    {"InsertSpreadRow", InsertSpreadRow, false, -1, 0, {"", "a", "b", "c"}, {"", "A", "B", "C"}},
    {"InsertSpreadRow", InsertSpreadRow, false, 0, 0, {"", "a", "b", "c"}, {"", "A", "B", "C"}},
    {"InsertSpreadRow", InsertSpreadRow, false, 2, 2, {"a", "b", "", "c"}, {"A", "B", "", "C"}},
    {"InsertSpreadRow", InsertSpreadRow, false, 3, 3, {"a", "b", "c", ""}, {"A", "B", "C", ""}},
    {"DeleteSpreadCol", DeleteSpreadCol, true, -3, 0, {"a", "b"}, {"A", "B"}},
    {"DeleteSpreadCol", DeleteSpreadCol, true, 0, 0, {"a", "b"}, {"A", "B"}},
    {"DeleteSpreadCol", DeleteSpreadCol, true, 1, 1, {"b", "c"}, {"B", "C"}},
    {"DeleteSpreadCol", DeleteSpreadCol, true, 2, 2, {"a", "c"}, {"A", "C"}},
    {"DeleteSpreadCol", DeleteSpreadCol, true, 3, 3, {"a", "b"}, {"A", "B"}},
    {"DeleteSpreadRow", DeleteSpreadRow, false, -2, 0, {"a", "b"}, {"A", "B"}},
    {"DeleteSpreadRow", DeleteSpreadRow, false, 0, 0, {"a", "b"}, {"A", "B"}},
    {"DeleteSpreadRow", DeleteSpreadRow, false, 1, 1, {"b", "c"}, {"B", "C"}},
    {"DeleteSpreadRow", DeleteSpreadRow, false, 2, 2, {"a", "c"}, {"A", "C"}},
};

// Runs each table row on a fresh grid, since an insert or delete would shift the cells the next
// row expects.
TEST(GridProcedures, InsertAndDeleteWriteBackTheirArgumentAndMoveTheCells)
{
    for (const WriteBackCase& k : kWriteBacks) {
        SCOPED_TRACE(testing::Message() << k.procedure << "(" << k.argument << ")");
        SpreadGrid g;
        if (k.columns)
            FillColumns(g);
        else
            FillRows(g);
        // A copy is needed because the table is const and the procedure writes to its argument.
        long argument = k.argument;
        k.call(g, argument);
        EXPECT_EQ(argument, k.writtenBack);
        EXPECT_EQ(k.columns ? g.MaxCols() : g.MaxRows(), k.texts.size());
        EXPECT_EQ(k.columns ? RowTexts(g) : ColTexts(g), k.texts);
        EXPECT_EQ(k.columns ? RowTexts(g, 0) : ColTexts(g, 0), k.headers);
        // The new column follows the corrected argument, not the one passed in: -5 becomes 0 and
        // the current column is 1, while 3 stays 3 and the current column is 4.
        if (k.texts.size() == 4) {   // an insert leaves the current column (row) on the new one
            EXPECT_EQ(k.columns ? g.Col() : g.Row(), k.writtenBack + 1);
        }
    }
}

TEST(GridProcedures, DeletingTheOnlyRowLeavesAnEmptyGrid)
{
    SpreadGrid g;
    SetSpreadSize(g, 2, 1);
    SetCellText(g, 1, 1, QStringLiteral("x"));
    long row = 1;
    DeleteSpreadRow(g, row);
    EXPECT_EQ(g.MaxRows(), 0);
    row = 0;
    DeleteSpreadRow(g, row);   // nothing left to lower
    EXPECT_EQ(g.MaxRows(), 0);
    // With no rows left, 0 is still a valid place to insert after, and the blank row becomes row
    // 1.
    InsertSpreadRow(g, row);
    EXPECT_EQ(g.MaxRows(), 1);
    EXPECT_EQ(GetCellText(g, 1, 1), QString());
}

TEST(GridProcedures, CellTextProceduresLeaveTheCurrentCellOnTheCell)
{
    SpreadGrid g;
    // The extra header rows and columns are made first, because the addresses -998 and -999 used
    // below lie in them.
    g.SetColHeaderRows(3);
    g.SetRowHeaderCols(2);
    SetSpreadSize(g, 2, 2);
    SetCellText(g, 2, -998, QStringLiteral("P0142CB001U01CU01"));
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), -998);
    SetCellText(g, -999, 1, QStringLiteral("초기 함수율(Wn, %)"));
    EXPECT_EQ(GetCellText(g, 2, -998), QStringLiteral("P0142CB001U01CU01"));
    EXPECT_EQ(GetCellText(g, -999, 1), QStringLiteral("초기 함수율(Wn, %)"));
    // The last read was of column -999, row 1, so the current cell is expected there and no longer
    // on column 2.
    EXPECT_EQ(g.Col(), -999);
    EXPECT_EQ(g.Row(), 1);
}

TEST(GridProcedures, ClearSpreadTextEmptiesEveryCellAndKeepsSizeAndLayout)
{
    SpreadGrid g;
    FillColumns(g);
    // Row -1 applies the cell type to the whole of column 2, which is why it can be checked on row
    // 1 at the end.
    g.SetCol(2);
    g.SetRow(-1);
    g.SetCellType(grid::CellTypeStaticText);
    ClearSpreadText(g);
    EXPECT_EQ(RowTexts(g), (QStringList{"", "", ""}));
    EXPECT_EQ(RowTexts(g, 0), (QStringList{"", "", ""}));
    EXPECT_EQ(g.MaxCols(), 3);
    EXPECT_EQ(g.MaxRows(), 2);
    // Clearing leaves the current cell on -1, -1, the whole grid. A caller that goes on to use the
    // current cell has to set it again, as the next lines do before reading the cell type.
    EXPECT_EQ(g.Col(), -1);
    EXPECT_EQ(g.Row(), -1);
    g.SetCol(2);
    g.SetRow(1);
    EXPECT_EQ(g.CellType(), grid::CellTypeStaticText);
}

TEST(GridProcedures, SetSpreadSizeKeepsTheCellsThatRemain)
{
    SpreadGrid g;
    FillColumns(g);
    // Shrinking to two columns discards "c", and growing back to three gives a blank column
    // instead of the old text.
    SetSpreadSize(g, 2, 5);
    EXPECT_EQ(RowTexts(g), (QStringList{"a", "b"}));
    SetSpreadSize(g, 3, 1);
    EXPECT_EQ(RowTexts(g), (QStringList{"a", "b", ""}));
    EXPECT_EQ(g.MaxRows(), 1);
}

TEST(GridProcedures, ShowSpreadColAndRowHideAndShowAgain)
{
    SpreadGrid g;
    SetSpreadSize(g, 3, 3);
    ShowSpreadCol(g, 0, false);
    // isColumnHidden belongs to the Qt view and takes the view's own index, so the grid address
    // must go through PhysicalCol first. Column 0, the row header, can be hidden like a data
    // column.
    EXPECT_TRUE(g.isColumnHidden(g.PhysicalCol(0)));
    ShowSpreadCol(g, 2, false);
    EXPECT_TRUE(g.isColumnHidden(g.PhysicalCol(2)));
    ShowSpreadCol(g, 2, true);
    EXPECT_FALSE(g.isColumnHidden(g.PhysicalCol(2)));
    g.SetColHeaderRows(4);
    ShowSpreadRow(g, -997, false);
    EXPECT_TRUE(g.isRowHidden(g.PhysicalRow(-997)));
    EXPECT_EQ(g.Row(), -997);
    ShowSpreadRow(g, -997, true);
    EXPECT_FALSE(g.isRowHidden(g.PhysicalRow(-997)));
}

TEST(GridProcedures, SetActiveCellMakesTheCellActive)
{
    SpreadGrid g;
    SetSpreadSize(g, 3, 3);
    SetActiveCell(g, 2, 3);
    EXPECT_EQ(g.ActiveCol(), 2);
    EXPECT_EQ(g.ActiveRow(), 3);
    EXPECT_EQ(g.Action(), grid::ActionActiveCell);
}

TEST(GridProcedures, SetComboCellMakesAListCellWithTheSecondFieldOfEveryRecord)
{
    SpreadGrid g;
    SetSpreadSize(g, 3, 2);
    db::Recordset shapes({"SHAPE_CODE", "SHAPE_NAME"}, {{"S", "자연시료"}, {"D", "교란시료"}, {"U", "불교란시료"}});
    shapes.MoveNext();   // wherever the record set stands, the list starts at its first record
    // Row -1 turns the whole column into list cells; the checks below look at row 2 and find
    // column 1 still an edit column. The record set is left at its end, so a caller who wants to
    // read it again must move it back.
    SetComboCell(g, 2, -1, shapes);
    EXPECT_TRUE(shapes.EOF_());
    g.SetCol(2);
    g.SetRow(2);
    EXPECT_EQ(g.CellType(), grid::CellTypeComboBox);
    EXPECT_EQ(g.TypeComboBoxItems(), (QStringList{"자연시료", "교란시료", "불교란시료"}));
    EXPECT_EQ(g.TypeComboBoxMaxDrop(), 7);
    EXPECT_EQ(g.TypeComboBoxWidth(), 150);
    g.SetCol(1);
    EXPECT_EQ(g.CellType(), grid::CellTypeEdit);

    // An empty record set: a list cell with no items.
    db::Recordset none({"METHOD_CODE", "METHOD_NAME"}, {});
    SetComboCell(g, 3, -1, none);
    g.SetCol(3);
    g.SetRow(1);
    EXPECT_EQ(g.CellType(), grid::CellTypeComboBox);
    EXPECT_TRUE(g.TypeComboBoxItems().isEmpty());

    // Making the cells list cells again starts a fresh list.
    db::Recordset again({"A", "B"}, {{"1", "하나"}});
    SetComboCell(g, 2, -1, again);
    g.SetCol(2);
    EXPECT_EQ(g.TypeComboBoxItems(), (QStringList{"하나"}));

    // A null item is an error for the calling page.
    db::Recordset withNull({"A", "B"}, {{"1", db::Value()}});
    EXPECT_THROW(SetComboCell(g, 1, 1, withNull), vb::VbError);
}

TEST(GridProcedures, AutoFitColWidthsSetsEachColumnToItsNeededWidthTimesTheFactor)
{
    // With no data columns there is nothing to fit, and the header column must come through
    // unchanged.
    SpreadGrid empty;
    empty.SetMaxCols(0);
    const double before = empty.ColWidth(0);
    AutoFitColWidths(empty, 1.2);
    EXPECT_EQ(empty.ColWidth(0), before);

    SpreadGrid g;
    SetSpreadSize(g, 3, 1);
    SetCellText(g, 1, 0, QStringLiteral("심도 FROM(m)"));
    SetCellText(g, 2, 1, QStringLiteral("12.5"));
    SetCellText(g, 0, 1, QStringLiteral("아주 긴 행 머리말 텍스트"));
    // Measured after the long row header text is in place, so a fit that wrongly included column 0
    // would show up as a different width.
    const double header0 = g.ColWidth(0);
    AutoFitColWidths(g, 1.2);
    // The tolerance is one pixel expressed in grid width units, because Qt column widths are whole
    // pixels; 1e-9 absorbs floating-point error. Column 3 has no text and is checked by the same
    // rule.
    for (long c = 1; c <= 3; ++c)
        EXPECT_NEAR(g.ColWidth(c), g.MaxTextColWidth(c) * 1.2, 1.0 / g.WidthUnit() + 1e-9) << c;
    EXPECT_GT(g.ColWidth(1), g.ColWidth(2));
    EXPECT_EQ(g.ColWidth(0), header0);   // header columns keep their width
}

// The pixels a header text takes with the room the fit leaves either side.
static int HeaderPixels(const SpreadGrid& g, const QString& text) { return g.fontMetrics().horizontalAdvance(text) + 12; }

TEST(GridProcedures, FitHeaderWidthsWidensWhatCutsAHeaderTextAndNothingElse)
{
    SpreadGrid g;
    SetSpreadSize(g, 4, 2);
    g.SetRowHeaderCols(2);
    const QString rowLabel = QStringLiteral("최대건조밀도(γdmax, kg/㎤)");
    const QString columnLabel = QStringLiteral("지반분류코드(USCS)");
    const QString joined = QStringLiteral("지층색 (색상과 선택 단추)");
    SetCellText(g, grid::SpreadHeader + 1, 1, rowLabel);   // the second header column
    SetCellText(g, 1, 0, columnLabel);
    SetCellText(g, 2, 1, QStringLiteral("아주 긴 자료 텍스트는 헤더가 아니므로 맞추지 않습니다"));
    SetCellText(g, 3, 0, joined);
    // The span starts at column 3, row 0 and is two columns wide and one row high, so the header
    // also covers column 4.
    g.AddCellSpan(3, 0, 2, 1);
    SetCellText(g, 2, 0, QStringLiteral("심도"));
    // The narrow width makes the header texts too long for their columns; column 2 is then widened
    // again to serve as the one that already fits.
    for (long c : {grid::SpreadHeader + 1, 1L, 2L, 3L, 4L})
        g.SetColWidth(c, 2);
    g.SetColWidth(2, 30);   // wide already
    // Read back instead of comparing with 30, since the stored width may have been rounded to
    // whole pixels.
    const double wide = g.ColWidth(2);

    FitHeaderWidths(g);
    EXPECT_GE(g.columnWidth(g.PhysicalCol(grid::SpreadHeader + 1)), HeaderPixels(g, rowLabel));
    EXPECT_GE(g.columnWidth(g.PhysicalCol(1)), HeaderPixels(g, columnLabel));
    EXPECT_EQ(g.ColWidth(2), wide);   // never narrowed, never fitted to data
    // the joined header: the two columns it covers hold it together, the first one took the rest
    EXPECT_GE(g.columnWidth(g.PhysicalCol(3)) + g.columnWidth(g.PhysicalCol(4)), HeaderPixels(g, joined));
    // Column 4 keeps its width, so column 3 alone has to supply the pixels the joined text needs
    // beyond it.
    EXPECT_EQ(g.ColWidth(4), 2);

    // A hidden column stays as it is.
    SpreadGrid h;
    SetSpreadSize(h, 1, 1);
    SetCellText(h, 1, 0, columnLabel);
    h.SetColWidth(1, 2);
    ShowSpreadCol(h, 1, false);
    FitHeaderWidths(h);
    EXPECT_TRUE(h.isColumnHidden(h.PhysicalCol(1)));
    // Qt reports a width of 0 for a hidden column, so the column is shown before its width is
    // compared.
    ShowSpreadCol(h, 1, true);
    EXPECT_EQ(h.ColWidth(1), 2);
}

TEST(GridProcedures, AutoFitColWidthsKeepsHiddenColumnsHidden)
{
    // The field test page hides the steps grid's code column before it fits the columns.
    SpreadGrid g;
    SetSpreadSize(g, 3, 2);
    SetCellText(g, 1, 0, QStringLiteral("시험코드 (숨김)"));
    SetCellText(g, 1, 1, QStringLiteral("CB001W01"));
    ShowSpreadCol(g, 0, false);
    ShowSpreadCol(g, 1, false);
    AutoFitColWidths(g, 1.6);
    EXPECT_TRUE(g.isColumnHidden(g.PhysicalCol(0)));
    EXPECT_TRUE(g.isColumnHidden(g.PhysicalCol(1)));
    EXPECT_FALSE(g.isColumnHidden(g.PhysicalCol(2)));
    // Unlike FitHeaderWidths, this fit does give a hidden column its new width; it takes effect
    // when the column is shown again.
    ShowSpreadCol(g, 1, true);
    EXPECT_NEAR(g.ColWidth(1), g.MaxTextColWidth(1) * 1.6, 1.0 / g.WidthUnit() + 1e-9);
}

TEST(GridProcedures, AutoFitRowHeightsFitsEveryDataRow)
{
    SpreadGrid g;
    SetSpreadSize(g, 2, 3);
    SetCellText(g, 1, 2, QStringLiteral("한 줄\n두 줄\n세 줄"));
    AutoFitRowHeights(g, 1.0);
    // With a factor of 1.0 the height equals the needed height, within one pixel in height units.
    // Row 2 holds three lines of text, so it must also exceed row 1 and three line spacings.
    EXPECT_NEAR(g.RowHeight(2), g.MaxTextRowHeight(2), 1.0 / g.HeightUnit() + 1e-9);
    EXPECT_GT(g.RowHeight(2), g.RowHeight(1));
    EXPECT_GE(g.rowHeight(g.PhysicalRow(2)), 3 * g.fontMetrics().lineSpacing());
}

TEST(GridProcedures, AnExceptionInAGridHandlerEndsInTheFormErrorLog)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The error log is written below this directory, so pointing it at a temporary folder keeps
    // the test's log apart from others. The old value is kept for the end of the test.
    const QByteArray oldFolder = qgetenv("BORVANE_PROGRAM_DIR");
    qputenv("BORVANE_PROGRAM_DIR", folder.path().toLocal8Bit());
    const bool oldSwitch = gLogFormErrors;

    QWidget page;
    page.setObjectName(QStringLiteral("frmLayerInfo"));
    // The page owns the grid as its Qt parent, so it is not deleted here. The two object names
    // matter: they form the "frmLayerInfo-> fpSpread_Click" part of the log line.
    auto* g = new SpreadGrid(&page);
    g->setObjectName(QStringLiteral("fpSpread"));
    (new QVBoxLayout(&page))->addWidget(g);
    SetSpreadSize(*g, 3, 3);
    g->Click = [](long, long) { throw vb::VbError(13, QStringLiteral("Type mismatch")); };
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    // The switched-off case comes first, because it expects that no log file exists yet. The
    // exception must still be caught, or it would escape through Qt's event handling.
    gLogFormErrors = false;
    // The click goes to the middle of column 2's header cell, within the viewport.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(2, 0).center());
    EXPECT_FALSE(QFile::exists(ErrLogPath(kFormLogFile)));

    gLogFormErrors = true;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(2, 0).center());
    QFile log(ErrLogPath(kFormLogFile));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // Only the beginning and the end of the line are compared; what stands between them is not
    // checked.
    EXPECT_TRUE(text.startsWith(QStringLiteral("** "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" [Err]frmLayerInfo-> fpSpread_Click Type mismatch\r\n")))
        << text.toStdString();

    gLogFormErrors = oldSwitch;
    qputenv("BORVANE_PROGRAM_DIR", oldFolder);
}

}  // namespace
