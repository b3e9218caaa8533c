// Every count box of a page with a grid (the triaxial CU and UU counts, the consolidation steps, the four
// rock pages' tests, the nine field test tabs, the samples) × how the count typed after a click is ended:
// Return, a click into the grid, Tab, and a count of three digits refused by the real box. The grid and the
// box agree at every step, the next value typed lands where the screen shows the keys, and the save stores
// the lines the count gave with the value in its cell.

#include "tests/app/program/CountBoxCases.h"
#include "tests/app/program/KeysWhereShown.h"
#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmSampleInfo.h"
#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/GridProcedures.h"
#include "app/labtests/rock/RockTestForm.h"
#include "app/labtests/soil/frmConsolidation.h"
#include "app/labtests/soil/frmTriaxialSand.h"
#include "platform/forms/TextBox.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace countboxcases;
using namespace gridcases;
using namespace keyswhereshown;

enum class Ending { Return, ClickIntoGrid, Tab, RefusedThenReturn };

const char* EndingName(Ending ending)
{
    switch (ending) {
    case Ending::Return: return "Return";
    case Ending::ClickIntoGrid: return "ClickIntoGrid";
    case Ending::Tab: return "Tab";
    case Ending::RefusedThenReturn: return "RefusedThenReturn";
    }
    return "";
}

struct Param {
    std::size_t box;
    Ending ending;
};

std::vector<Param> Params()
{
    std::vector<Param> params;
    for (std::size_t k = 0; k < Boxes().size(); ++k)
        for (Ending ending : {Ending::Return, Ending::ClickIntoGrid, Ending::Tab, Ending::RefusedThenReturn})
            params.push_back({k, ending});
    return params;
}

std::string ParamName(const ::testing::TestParamInfo<Param>& info)
{
    return std::string(Boxes()[info.param.box].grid) + "_" + EndingName(info.param.ending);
}

std::string Joined(const QStringList& texts) { return texts.join(" / ").replace("\r\n", " ").toStdString(); }

class CountBoxes : public StoredTestsSite, public ::testing::WithParamInterface<Param> {};

}  // namespace

// The count typed after a click is one line fewer than the grid shows (the last stored line cut off): the
// grid takes it as the count is ended, the box says what the grid shows, the value typed next lands in the
// cell the screen shows as holding the keys (Tab takes them on to the control after the box), and the save, the
// question about the line cut off answered 예, stores the lines the count gave with that value.
TEST_P(CountBoxes, TheGridTakesTheCountTheBoxShowsItAndTheNextValueLandsWhereTheKeysAre)
{
    const CountBox& b = Boxes()[GetParam().box];
    const Ending ending = GetParam().ending;
    const GridCase& c = CaseById(b.grid);
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = OpenFromTree(c.node, c.pageName, c.arrive);
    ASSERT_NE(page, nullptr);
    grid::SpreadGrid& grid = c.grid(*page);
    forms::TextBox& box = b.box(*page);
    ASSERT_TRUE(box.isVisible()) << "the count box is not on show";
    const long shown = LinesOf(c, grid);
    ASSERT_GE(shown, 2);
    ASSERT_EQ(box.Text(), QString::number(shown));
    const QString count = QString::number(shown - 1);

    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    QTest::mouseClick(&box, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &box);
    PressKey(box, Qt::Key_A, Qt::ControlModifier);
    if (ending == Ending::RefusedThenReturn) {
        // Three digits, key by key: the third is refused with the real box; the box shows the grid's count
        // again, selected, and the grid keeps its lines.
        TypeKeys(box, QStringLiteral("2"));
        TypeKeys(box, QStringLiteral("1"));
        TypeKeys(box, QStringLiteral("5"));
        EXPECT_EQ(Joined(boxes.Texts()), "주의: 최고 2 자리까지의 값을 입력하세요.");
        boxes.Clear();
        EXPECT_EQ(LinesOf(c, grid), shown);
        EXPECT_EQ(box.Text().toStdString(), std::to_string(shown)) << "the box and its grid disagree";
        EXPECT_EQ(box.selectedText(), box.Text()) << "the count shown again is not selected";
        ASSERT_EQ(QApplication::focusWidget(), &box) << "the keys go to " << FocusName().toStdString();
    }
    TypeKeys(box, count);
    EXPECT_EQ(box.Text(), count);
    switch (ending) {
    case Ending::Return:
    case Ending::RefusedThenReturn:
        PressKey(box, Qt::Key_Return);
        break;
    case Ending::ClickIntoGrid:
        // (a cell that takes input: the first the case's entries type into)
        ClickCell(grid, c.entries.front().first.col, c.entries.front().first.row);
        break;
    case Ending::Tab:
        PressKey(box, Qt::Key_Tab);
        break;
    }
    EXPECT_EQ(Joined(boxes.Texts()), "") << "ending the count told something";
    EXPECT_EQ(LinesOf(c, grid), shown - 1) << "the grid did not take the count";
    EXPECT_EQ(box.Text(), count) << "the box and its grid disagree";
    ASSERT_NO_FATAL_FAILURE(ExpectKeysWhereShown(page->Outer(), ending == Ending::Tab));

    // The next value, where the keys are.
    std::optional<QString> query;
    QString value;
    if (grid::SpreadGrid* holder = GridOfFocus()) {
        EXPECT_EQ(holder, &grid) << "the keys go to another grid than the count's";
        const long col = holder->ActiveCol(), row = holder->ActiveRow();
        if (ending == Ending::ClickIntoGrid)
            EXPECT_TRUE(col == c.entries.front().first.col && row == c.entries.front().first.row)
                << "the active cell is (" << col << "," << row << "), not the cell clicked";
        value = ValueFor(*holder, col, row);
        holder->SetCol(col);
        holder->SetRow(row);
        if (holder->CellType() != grid::CellTypeComboBox)
            query = StoredQuery(c, col, row);
        TypeKeys(*holder, value);
        PressKey(*holder, Qt::Key_Return);
        EXPECT_EQ(GetCellText(*holder, col, row).toStdString(), value.toStdString())
            << "the value typed did not land in the active cell (" << col << "," << row << ")";
    } else {
        // Tab went on to the control after the box (삽입 where the page has one), which the user sees holding
        // the keys: no grid draws an active cell meanwhile (ExpectKeysWhereShown).
        EXPECT_EQ(ending, Ending::Tab) << "the keys are in " << FocusName().toStdString() << ", not in the grid";
        EXPECT_NE(QApplication::focusWidget(), &box);
    }
    EXPECT_EQ(box.Text(), count) << "the value went into the count";
    EXPECT_EQ(Joined(boxes.Texts()), "");

    // The save: the line cut off goes once the user says so.
    boxes.SetAnswer(RealMessageBoxes::Answer::ClickYes);
    QApplication::setActiveWindow(&Main().Outer());
    Main().FileSave.Action().trigger();
    QApplication::processEvents();
    for (const QString& told : boxes.Texts())
        EXPECT_TRUE(told.contains(QStringLiteral("삭제"))) << "the save told " << told.toStdString();
    const QString lines = QStringLiteral("SELECT count(*) FROM %1 %2").arg(QString::fromLatin1(c.stored.table), QString::fromLatin1(c.stored.lines));
    EXPECT_EQ(SiteRows(lines), QStringList{count}) << "the save did not store the lines of the count";
    if (query) {
        const QStringList stored = SiteRows(*query);
        ASSERT_EQ(stored.size(), 1) << query->toStdString();
        EXPECT_TRUE(SameValue(stored.front(), value)) << "stored " << stored.front().toStdString() << " for " << value.toStdString();
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryCountBox, CountBoxes, ::testing::ValuesIn(Params()), ParamName);

namespace {

class TriaxialCountLeft : public StoredTestsSite, public ::testing::WithParamInterface<int> {};

}  // namespace

// 삼축 CU or UU on a sample without specimens (SS02): a count typed after a click into 시험 갯수, no Return,
// then 다음 with the mouse. The count is applied as the box is left, the save stores a specimen for each
// column it gave (their cells blank), and the page shown again on that sample says the count and shows
// its specimens.
TEST_P(TriaxialCountLeft, TheCountTypedAndLeftByNextIsStoredAndShownAgain)
{
    const int tab = GetParam();
    const QString type = tab == 1 ? QStringLiteral("CU") : QStringLiteral("UU");
    const QString table = QStringLiteral("GEO_TRIAXIAL_") + type;
    const QString code = QStringLiteral("TRI%1_TESTCODE").arg(type);
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    auto* page = dynamic_cast<frmTriaxialSand*>(OpenFromTree("CB001Sandtriaxial", "frmTriaxialSand", {}));
    ASSERT_NE(page, nullptr);
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    page->cmbSampleNum.SetListIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(page->cmbSampleNum.Text(), "CB001SS02");
    ClickTab(page->SSTab, tab);
    ASSERT_EQ(page->SSTab.Tab(), tab);
    forms::TextBox& box = page->txtTestNum(tab);
    ASSERT_EQ(box.Text(), "0");
    QTest::mouseClick(&box, Qt::LeftButton);
    PressKey(box, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(box, QStringLiteral("2"));
    QApplication::processEvents();
    QTest::mouseClick(&page->cmdNext, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Joined(boxes.Texts()), "") << "다음 told something";
    EXPECT_FALSE(page->Visible()) << "다음 did not leave the page";
    EXPECT_EQ(SiteRows(QStringLiteral("SELECT %1 FROM %2 WHERE TRI_CODE = 'P0142CB001SS02%3' ORDER BY %1").arg(code, table, type)),
              QStringList({"P0142CB001SS02" + type + "01", "P0142CB001SS02" + type + "02"}));

    forms::Form* again = OpenFromTree("CB001Sandtriaxial", "frmTriaxialSand", {});
    ASSERT_EQ(again, page);
    page->cmbSampleNum.SetListIndex(1);
    QApplication::processEvents();
    ClickTab(page->SSTab, tab);
    EXPECT_EQ(box.Text(), "2");
    EXPECT_EQ(page->fpSpread(tab).MaxCols(), 2);
    EXPECT_EQ(Joined(boxes.Texts()), "");
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(SpecimenTabs, TriaxialCountLeft, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 1 ? "CU" : "UU"; });
