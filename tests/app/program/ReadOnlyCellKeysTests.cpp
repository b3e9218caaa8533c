// Keys on the read-only code column of the field tests (현장수압, 현장투수, 공내재하: 시험코드 is the page's
// own, shown light blue): a click makes the code cell active, and what the user types there is the value
// meant for the row, not lost. "8", Tab, "150" puts 8 into the first cell of the row that takes input and
// 150 into the next, the screen showing each where it goes, and the page's save stores them; Delete and
// Backspace on the code change nothing and note no input. Before, the keys typed on the code vanished
// without a word and 150 went where the depth should have been.

#include "tests/app/program/GridCases.h"
#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/foundation/GridProcedures.h"
#include "platform/forms/TypedInput.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace {

using namespace gridcases;

struct CodeColumn {
    const char* id;          // the grid's case in GridCases
    const char* first;       // typed on the code cell: lands in the first cell after it that takes input
    long firstCol;
    const char* second;      // typed after Tab
    long secondCol;
};

const CodeColumn kCodeColumns[] = {
    {"WaterPressure", "8", 2, "0.5", 3},   // 패킹종류, then 심도 From (below the stored To)
    {"Permeability", "1", 2, "2.5", 3},    // 심도 FROM, then 심도 TO (not above it)
    {"Pressuremeter", "8", 2, "150", 3},   // 심도, then 변형계수
};

class ReadOnlyCellKeys : public StoredTestsSite, public ::testing::WithParamInterface<CodeColumn> {
protected:
    // The stored value of the row's field that grid column `col` shows.
    QString StoredField(const GridCase& c, long col) const
    {
        const QStringList rows = SiteRows(QStringLiteral("SELECT %1 FROM %2 %3 LIMIT 1")
                                              .arg(QString::fromUtf8(c.stored.fields.at(col)), QString::fromUtf8(c.stored.table),
                                                   QString::fromUtf8(c.stored.lines)));
        return rows.size() == 1 ? rows.front() : QStringLiteral("<%1 rows>").arg(rows.size());
    }
};

TEST_P(ReadOnlyCellKeys, AValueTypedOnTheTestCodeLandsInTheRowWhereTheScreenShowsItAndIsStored)
{
    const CodeColumn k = GetParam();
    const GridCase& c = CaseById(k.id);
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = OpenFromTree(c.node, c.pageName, c.arrive);
    ASSERT_NE(page, nullptr);
    grid::SpreadGrid& grid = c.grid(*page);
    const QString code = GetCellText(grid, 1, 1);
    ASSERT_FALSE(code.isEmpty());
    ASSERT_FALSE(forms::InputTyped(*page)) << "input noted before any key";

    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    ClickCell(grid, 1, 1);
    EXPECT_EQ(grid.ActiveCol(), 1);
    EXPECT_TRUE(grid.DrawsActiveCell()) << "the code clicked is not drawn active";
    // Delete and Backspace, with and without a modifier, change no code and are no input.
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::AltModifier),
                                             Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        PressKey(grid, Qt::Key_Delete, mods);
        PressKey(grid, Qt::Key_Backspace, mods);
    }
    EXPECT_EQ(GetCellText(grid, 1, 1), code);
    EXPECT_FALSE(forms::InputTyped(*page)) << "Delete or Backspace on the code noted as typed input";

    // "8": the first key of the row's value, in the first cell after the code that takes it, drawn there.
    TypeKeys(grid, QString::fromUtf8(k.first));
    EXPECT_EQ(grid.ActiveCol(), k.firstCol);
    EXPECT_TRUE(grid.DrawsActiveCell());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no cell is typed into";
    EXPECT_EQ(editor->text(), QString::fromUtf8(k.first));
    PressKey(grid, Qt::Key_Tab);
    EXPECT_EQ(grid.ActiveCol(), k.secondCol);
    TypeKeys(grid, QString::fromUtf8(k.second));
    PressKey(grid, Qt::Key_Return);
    EXPECT_EQ(GetCellText(grid, 1, 1), code);
    EXPECT_EQ(GetCellText(grid, k.firstCol, 1), QString::fromUtf8(k.first));
    EXPECT_EQ(GetCellText(grid, k.secondCol, 1), QString::fromUtf8(k.second));
    EXPECT_EQ(boxes.Texts(), QStringList{});
    EXPECT_TRUE(forms::InputTyped(*page));

    RealMessageBoxes question(RealMessageBoxes::Answer::ClickYes);
    DoubleClickNode("Project");
    EXPECT_EQ(question.Texts(), QStringList{UnsavedInputQuestion(page->Caption())});
    EXPECT_FALSE(page->Visible()) << "the save failed";
    EXPECT_EQ(StoredField(c, 1), "P0142" + code);
    EXPECT_EQ(StoredField(c, k.firstCol), QString::fromUtf8(k.first));
    EXPECT_EQ(StoredField(c, k.secondCol), QString::fromUtf8(k.second));
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(FieldTestCodes, ReadOnlyCellKeys, ::testing::ValuesIn(kCodeColumns),
                         [](const ::testing::TestParamInfo<CodeColumn>& info) { return std::string(info.param.id); });

}  // namespace
