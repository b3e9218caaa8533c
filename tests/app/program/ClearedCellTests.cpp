// A stored value cleared by the user's keys is typed input on every grid of every page: Delete clears the
// active cell whatever the modifiers held with it (alone, Shift, Ctrl, Alt, Ctrl+Shift), and Backspace
// (alone or with Shift) types the cell over with nothing. A double click on the page's node in the tree
// then asks before the page is loaded anew: 저장 안 함 keeps the stored value, 저장 stores the cell empty.
// Backspace with Ctrl or Alt changes a cell only in an editor the page opened (a word taken back): whatever
// the key changed is asked about, and nothing else. Before, Alt+Del on 표준관입시험's
// 타격횟수 (and every Delete with a modifier on the field test page) emptied the cell without the note
// of typed input: the tree's double click loaded the page again without a word, and the clear was gone.

#include "tests/app/program/GridCases.h"
#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/foundation/GridProcedures.h"
#include "platform/forms/TypedInput.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>

namespace {

using namespace gridcases;

struct ClearKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool clears;   // on every grid; the others as an editor takes them
};

const ClearKey kClearKeys[] = {
    {"Delete", Qt::Key_Delete, Qt::NoModifier, true},
    {"ShiftDelete", Qt::Key_Delete, Qt::ShiftModifier, true},
    {"CtrlDelete", Qt::Key_Delete, Qt::ControlModifier, true},
    {"AltDelete", Qt::Key_Delete, Qt::AltModifier, true},
    {"CtrlShiftDelete", Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier, true},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, true},
    {"ShiftBackspace", Qt::Key_Backspace, Qt::ShiftModifier, true},
    {"CtrlBackspace", Qt::Key_Backspace, Qt::ControlModifier, false},
    {"AltBackspace", Qt::Key_Backspace, Qt::AltModifier, false},
};

// On each grid, a cell with a stored value, and the box of the page's check at the save when the page
// asks for the value (the save refused, the page staying as it is).
struct ClearedCell {
    const char* id;
    long col;
    long row;
    const char* toldAtSave = nullptr;
};

const ClearedCell kClearedCells[] = {
    {"Layers", 2, 1, "1 번 심도(To)를 입력 하세요!"},
    {"Samples", 5, 1, "1번째 시료채취 심도(To)를 입력하세요!"},
    {"Material", 5, 1, "1번째 함수비를 입력 하세요!"},
    {"Spt", 2, 1, "1번째 표준관입시험 타격횟수를 입력하세요!"},
    {"TcrRqd", 4, 1, "1번째 RQD 회수율를 입력하세요!"},
    {"Dsf", 5, 1, "1번째 DSF F를 입력하세요!"},
    {"JointSpacing", 3, 1, "1번째 절리간격 최대값를 입력하세요!"},
    {"WaterPressure", 11, 1},
    {"WaterPressureSteps", 3, 1, "1번째 현장수압_SUB 시험 총수두(㎝)를 입력하세요!"},
    {"Permeability", 9, 1},
    {"PermeabilityReadings", 2, 1, "1번째 현장투수_SUB 시험 수위를 입력하세요!"},
    {"Pressuremeter", 3, 1, "1번째 공내재하시험 변형계수를 입력하세요!"},
    {"QSystem", 5, 1},         {"Rmr", 6, 1},              {"Classification", 1, 3},
    {"Compaction", 1, 3},      {"UnconfinedSoil", 1, 3},   {"ConsolidationSummary", 1, 1},
    {"ConsolidationSteps", 1, 1}, {"TriaxialSummary", 1, 5}, {"TriaxialCU", 1, 1},
    {"TriaxialUU", 1, 1},      {"RockUniaxial", 1, 5},     {"PointLoad", 1, 5},
    {"RockTriaxial", 1, 5},    {"JointShear", 1, 5},
};

std::string Joined(const QStringList& texts) { return texts.join(" / ").toStdString(); }

class ClearedByKeys : public StoredTestsSite,
                      public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {
protected:
    // What the page stored for the cell: its line's row of the table, the field of its column (of its row
    // on a grid whose lines are columns); NULL as "".
    QString Stored(const GridCase& c, long col, long row) const
    {
        const long field = c.stored.acrossColumns ? row : col;
        const long line = c.stored.acrossColumns ? col : row;
        const auto name = c.stored.fields.find(field);
        if (name == c.stored.fields.end())
            return QStringLiteral("<no field for %1>").arg(field);
        const QStringList rows = SiteRows(QStringLiteral("SELECT ifnull(%1, '') FROM %2 %3 LIMIT 1 OFFSET %4")
                                              .arg(QString::fromUtf8(name->second), QString::fromUtf8(c.stored.table),
                                                   QString::fromUtf8(c.stored.lines))
                                              .arg(line - 1));
        return rows.size() == 1 ? rows.front() : QStringLiteral("<%1 rows>").arg(rows.size());
    }
};

TEST_P(ClearedByKeys, AStoredValueClearedIsAskedAboutBeforeThePageIsLoadedAgain)
{
    const ClearedCell& cell = kClearedCells[std::get<0>(GetParam())];
    const ClearKey& key = kClearKeys[std::get<1>(GetParam())];
    const GridCase& c = CaseById(cell.id);
    SCOPED_TRACE(std::string(c.name) + ", " + key.name);
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = OpenFromTree(c.node, c.pageName, c.arrive);
    ASSERT_NE(page, nullptr);
    const QString stored = Stored(c, cell.col, cell.row);
    const QString shown = GetCellText(c.grid(*page), cell.col, cell.row);
    ASSERT_FALSE(stored.isEmpty()) << "no stored value to clear";
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_EQ(shown, stored) << "the cell shows a value of its own for what is stored";
    ASSERT_FALSE(forms::InputTyped(*page));

    // The key on the cell, and the page's node double-clicked: 저장 안 함 (the stored value stays, shown
    // again), then the key again, 저장 (the cell stored as the screen shows it, or the page's own check
    // refusing an empty cell, the page staying as it is).
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "저장" : "저장 안 함");
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        grid::SpreadGrid& grid = c.grid(*page);
        ClickCell(grid, cell.col, cell.row);
        PressKey(grid, key.key, key.modifiers);
        const QString after = GetCellText(grid, cell.col, cell.row);
        const bool changed = after != shown;
        if (key.clears)
            EXPECT_EQ(after, QString()) << "the key did not clear the cell";
        EXPECT_EQ(forms::InputTyped(*page), changed) << "the cell's text changed by the key, \"" << after.toStdString()
                                                     << "\", is no typed input";
        EXPECT_EQ(Joined(boxes.Texts()), "");
        boxes.Clear();
        boxes.SetAnswer(save ? RealMessageBoxes::Answer::ClickYes : RealMessageBoxes::Answer::ClickNo);
        DoubleClickNode(c.node);
        QStringList asked = changed ? QStringList{UnsavedInputQuestion(page->Caption())} : QStringList{};
        const bool refused = changed && save && after.isEmpty() && cell.toldAtSave;
        if (refused)
            asked << QString::fromUtf8(cell.toldAtSave);
        EXPECT_EQ(Joined(boxes.Texts()), Joined(asked));
        page = LoadedDataPage(c.pageName);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->Visible());
        if (refused) {
            // Nothing lost: the page stays with the cell as the user left it, its input noted.
            EXPECT_TRUE(forms::InputTyped(*page));
            EXPECT_EQ(GetCellText(c.grid(*page), cell.col, cell.row), after);
            EXPECT_EQ(Stored(c, cell.col, cell.row), stored);
            break;
        }
        EXPECT_FALSE(forms::InputTyped(*page)) << "the page was not loaded again";
        EXPECT_EQ(Stored(c, cell.col, cell.row), changed && save ? after : stored);
        QApplication::setActiveWindow(&page->Outer());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page->Outer()));
        if (c.arrive)
            c.arrive(*page);
        EXPECT_EQ(GetCellText(c.grid(*page), cell.col, cell.row), changed && save ? after : shown)
            << "the page shows other than is stored";
        if (!changed)
            break;
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, ClearedByKeys,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kClearedCells)),
                                            ::testing::Range<std::size_t>(0, std::size(kClearKeys))),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
                             return std::string(kClearedCells[std::get<0>(info.param)].id) + "_" +
                                    kClearKeys[std::get<1>(info.param)].name;
                         });

}  // namespace
