/*
 * Checks the input rules of the spreadsheet grids: numbers, depth ranges, percentages and the TCR
 * and RQD pair. A table of cases fills a grid, runs one check with the message boxes answered by a
 * script, and compares the boxes, the cells and the form log. A further test types into a visible
 * grid, because a refused entry gets its old value back only when it came from an edit; text set
 * by code is emptied instead. The last tests cover the log switch and the reading of numbers with
 * commas.
 */
#include "app/foundation/GridInputChecks.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/modGlobal.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/UserKeys.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

using grid::SpreadGrid;

namespace {

// The message texts are compared character by character, including their CR LF and the blanks at
// either end. They are defined above kCases because that table copies them during start-up, and
// objects in one source file are initialised from top to bottom.
const QString kNumeric = QStringLiteral("숫자를 입력하세요");
const QString kDepthDigits = QStringLiteral("입력된 심도값이 최대값을 넘겼습니다.\r\n다시 입력하세요. 예) 123.456 ");
const QString kDepthOrder = QStringLiteral("심도(From)의 값이 심도(To)의 값보다 큽니다.\r\n 다시 입력하세요.");
const QString kPercent = QStringLiteral("입력된 값이 100%를 넘습니다.\r\n다시 입력하세요.");
const QString kPercentDecimals = QStringLiteral("소수점 이하는 2자리까지만 입력하세요.\r\n 예) 99.99 ");
const QString kTcrRqd =
    QStringLiteral(" 입력데이터의 크기가 잘못 입력되었습니다.\r\n TCR >= RQD 의 조건을 만족 하는 값을 입력 하세요.");
// Two box titles are in use: the TCR and RQD check shows kNotice, the other checks show kInfo.
const QString kInfo = QStringLiteral("정보");
const QString kNotice = QStringLiteral("알림");

using Cell = std::tuple<long, long, QString>;   // column, row, text
using Check = std::function<void(SpreadGrid&)>;

struct Message {
    QString text;
    QString title;
};

// One run of a check on a grid filled by code. Expected boxes are compared by number and order as
// well as by text.
struct CheckCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<Cell> cells;                    // typed before the check
    Check check;
    std::vector<Message> messages;              // expected boxes, in order
    // The comparison walks through cells, not through this list, so a cell named here is only
    // checked if it is also listed in cells.
    std::vector<std::pair<long, long>> cleared; // cells emptied by the check; the others keep their text
    QString logLine;                            // expected log message, empty for none
};

// GoogleTest finds this function by its name and parameter type and uses it to show the parameter.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const CheckCase& k, std::ostream* os)
{
    *os << k.name;
}

// A grid of 6 columns and 4 rows, the temp program folder for the error log, the form log switch on.
class GridInputChecksTest : public ::testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        oldFolder = qgetenv("BORVANE_PROGRAM_DIR");
        qputenv("BORVANE_PROGRAM_DIR", folder.path().toLocal8Bit());
        // The switch is a global that outlives the test, so its value is stored here and put back
        // in TearDown.
        oldSwitch = gLogFormErrors;
        gLogFormErrors = true;
        SetSpreadSize(grid, 6, 4);
    }
    void TearDown() override
    {
        gLogFormErrors = oldSwitch;
        qputenv("BORVANE_PROGRAM_DIR", oldFolder);
    }
    // A log that was never created reads as empty text, which is what the cases without a log line
    // expect.
    QString LogText() const
    {
        QFile log(ErrLogPath(kFormLogFile));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QTemporaryDir folder;
    QByteArray oldFolder;
    bool oldSwitch = false;
    SpreadGrid grid;
};

TEST_P(GridInputChecksTest, ShowsItsMessagesAndEmptiesItsCells)
{
    const CheckCase& k = GetParam();
    for (const auto& [c, r, text] : k.cells)
        SetCellText(grid, c, r, text);
    {
        // The script lives only within this block; the cells and the log are checked after it has
        // ended. One OK is queued for each expected box.
        auto guard = ScriptedInteraction::Install();
        for (size_t i = 0; i < k.messages.size(); ++i)
            guard->AnswerMsgBox(forms::vbOK);
        k.check(grid);
        const auto& transcript = guard->Transcript();
        // Fatal, because the loop below uses the same index for both lists. It also catches a box
        // that should not have appeared.
        ASSERT_EQ(transcript.size(), k.messages.size());
        for (size_t i = 0; i < transcript.size(); ++i) {
            EXPECT_EQ(transcript[i].kind, ScriptedInteraction::Kind::MsgBox);
            EXPECT_EQ(transcript[i].text, k.messages[i].text);
            EXPECT_EQ(transcript[i].title, k.messages[i].title);
            EXPECT_EQ(transcript[i].icon(), forms::vbInformation);
            EXPECT_EQ(transcript[i].buttons(), forms::vbOKOnly);
        }
    }
    // Cells that the check should leave alone are compared too, so emptying the wrong one of a
    // pair is noticed.
    for (const auto& [c, r, text] : k.cells) {
        const bool cleared = std::find(k.cleared.begin(), k.cleared.end(), std::make_pair(c, r)) != k.cleared.end();
        EXPECT_EQ(GetCellText(grid, c, r), cleared ? QString() : text) << "cell " << c << "," << r;
    }
    const QString log = LogText();
    if (k.logLine.isEmpty()) {
        EXPECT_TRUE(log.isEmpty()) << log.toStdString();
    } else {
        EXPECT_TRUE(log.endsWith(k.logLine + QStringLiteral("\r\n"))) << log.toStdString();
        // The ending proves the right message, and the count proves that the check logged just one
        // line.
        EXPECT_EQ(log.count(QStringLiteral("\r\n")), 1);
    }
}

// Returns the check for later use, so column and row are captured by value; references to these
// parameters would be gone by the time it runs.
Check Numeric(long c, long r)
{
    return [=](SpreadGrid& g) { CheckCellNumeric(g, c, r); };
}
// The layer page: From in column 1, To in column 2 of the edited row.
Check LayerDepth(long c, long r)
{
    return [=](SpreadGrid& g) { CompareDepthPoint(g, 1, 2, c, r, false, false); };
}
// The first flag limits the check to the From value: a To of 12345 beside a From of 10 raises
// neither the digits nor the order message.
Check FromOnlyDepth(long c, long r)
{
    return [=](SpreadGrid& g) { CompareDepthPoint(g, 1, 2, c, r, true, false); };
}
// The rock pages: From in row 1, To in row 2 of the edited column.
Check RockDepth(long c, long r)
{
    // The second flag turns the grid round. The numbers 1 and 2 now mean rows, and the edited cell
    // gives the column: for (3, 2), From is read at column 3, row 1 and To at column 3, row 2.
    return [=](SpreadGrid& g) { CompareDepthPoint(g, 1, 2, c, r, false, true); };
}
Check Percent(long c, long r)
{
    return [=](SpreadGrid& g) { CheckPercentValue(g, c, r); };
}
// The TCR/RQD grid: TCR in column 3, RQD in column 4.
Check TcrRqd(long c, long r)
{
    return [=](SpreadGrid& g) { CompareTwoData(g, 3, 4, c, r); };
}

// The tag ends in a blank that separates it from the description; the expected line is the two
// joined together.
const QString kDepthTag = QStringLiteral(" [Err] CompareDepthPoint(심도 최대/최소/크기 비교) ");

// An order fault empties the edited cell: with From 10.5 and To 8 that is To after editing (2, 2)
// but From after editing (1, 2). A digits fault empties the cell that holds the bad value,
// wherever the edit was. Three characters may stand before the point and three after it, and a
// sign counts, so "-123" is refused while "999.999" passes. Equal depths and equal TCR and RQD
// values pass. Text that is no number shows no box in these comparisons; it is logged and the cell
// is kept.
const CheckCase kCases[] = {
    {"NumericLettersAreToldAndKept", {{1, 1, "12a"}}, Numeric(1, 1), {{kNumeric, kInfo}}, {}, {}},
    {"NumericEmptyCell", {{1, 1, ""}}, Numeric(1, 1), {}, {}, {}},
    {"NumericNumber", {{2, 3, " -1,234.5 "}}, Numeric(2, 3), {}, {}, {}},
    {"NumericDigitGroups", {{1, 1, "1,234"}}, Numeric(1, 1), {}, {}, {}},
    {"NumericBlank", {{1, 1, " "}}, Numeric(1, 1), {{kNumeric, kInfo}}, {}, {}},

    {"DepthOrderEmptiesTheEditedTo", {{1, 2, "10.5"}, {2, 2, "8"}}, LayerDepth(2, 2), {{kDepthOrder, kInfo}}, {{2, 2}}, {}},
    {"DepthOrderEmptiesTheEditedFrom", {{1, 2, "10.5"}, {2, 2, "8"}}, LayerDepth(1, 2), {{kDepthOrder, kInfo}}, {{1, 2}}, {}},
    {"DepthFromTooLongEmptiesFrom", {{1, 1, "1234"}, {2, 1, "2000"}}, LayerDepth(2, 1), {{kDepthDigits, kInfo}}, {{1, 1}}, {}},
    {"DepthFromFourDecimals", {{1, 1, "12.3456"}, {2, 1, "20"}}, LayerDepth(1, 1), {{kDepthDigits, kInfo}}, {{1, 1}}, {}},
    {"DepthToTooLongEmptiesTo", {{1, 1, "999.999"}, {2, 1, "1000.5"}}, LayerDepth(1, 1), {{kDepthDigits, kInfo}}, {{2, 1}}, {}},
    {"DepthSignCounts", {{1, 1, "-123"}}, LayerDepth(1, 1), {{kDepthDigits, kInfo}}, {{1, 1}}, {}},
    {"DepthLargestPasses", {{1, 1, "999.999"}, {2, 1, ""}}, LayerDepth(1, 1), {}, {}, {}},
    {"DepthEqualPasses", {{1, 3, "5"}, {2, 3, "5.0"}}, LayerDepth(2, 3), {}, {}, {}},
    {"DepthRisingPasses", {{1, 3, "1.5"}, {2, 3, "12"}}, LayerDepth(2, 3), {}, {}, {}},
    {"DepthFromOnlySkipsToAndOrder", {{1, 1, "10"}, {2, 1, "12345"}}, FromOnlyDepth(1, 1), {}, {}, {}},
    {"DepthFromOnlyChecksFrom", {{1, 1, "1234"}, {2, 1, "1"}}, FromOnlyDepth(1, 1), {{kDepthDigits, kInfo}}, {{1, 1}}, {}},
    {"DepthByColumn", {{3, 1, "5"}, {3, 2, "2"}, {4, 1, "1"}, {4, 2, "9"}}, RockDepth(3, 2), {{kDepthOrder, kInfo}}, {{3, 2}}, {}},
    {"DepthByColumnDigits", {{3, 1, "5"}, {3, 2, "2.5555"}}, RockDepth(3, 1), {{kDepthDigits, kInfo}}, {{3, 2}}, {}},
    {"DepthNotANumberIsLogged", {{1, 1, "abc"}, {2, 1, "5"}}, LayerDepth(1, 1), {}, {}, kDepthTag + "Type mismatch"},

    {"PercentHundredPasses", {{5, 1, "100"}}, Percent(5, 1), {}, {}, {}},
    {"PercentAboveHundred", {{5, 1, "101"}}, Percent(5, 1), {{kPercent, kInfo}}, {{5, 1}}, {}},
    {"PercentAboveHundredWithPoint", {{5, 1, "100.5"}}, Percent(5, 1), {{kPercent, kInfo}}, {{5, 1}}, {}},
    {"PercentThreeDecimals", {{6, 2, "99.999"}}, Percent(6, 2), {{kPercentDecimals, kInfo}}, {{6, 2}}, {}},
    {"PercentTwoDecimalsPass", {{6, 2, " 99.99 "}}, Percent(6, 2), {}, {}, {}},
    {"PercentNegativePasses", {{5, 1, "-5"}}, Percent(5, 1), {}, {}, {}},
    {"PercentNoIntegerDigits", {{5, 1, ".5"}}, Percent(5, 1), {}, {}, {}},
    {"PercentEmpty", {{5, 1, ""}}, Percent(5, 1), {}, {}, {}},
    {"PercentNotANumberIsLogged", {{5, 1, "abc"}}, Percent(5, 1), {}, {}, " [Err] CheckPercentValue Type mismatch"},

    {"TcrEqualRqdPasses", {{3, 1, "80"}, {4, 1, "80"}}, TcrRqd(4, 1), {}, {}, {}},
    {"TcrBelowRqdEmptiesTheEditedRqd", {{3, 1, "70"}, {4, 1, "80"}}, TcrRqd(4, 1), {{kTcrRqd, kNotice}}, {{4, 1}}, {}},
    {"TcrBelowRqdEmptiesTheEditedTcr", {{3, 2, "70"}, {4, 2, "80"}}, TcrRqd(3, 2), {{kTcrRqd, kNotice}}, {{3, 2}}, {}},
    {"TcrEmptyPasses", {{3, 1, " "}, {4, 1, "80"}}, TcrRqd(4, 1), {}, {}, {}},
    {"TcrNotANumberIsLogged", {{3, 1, "x"}, {4, 1, "80"}}, TcrRqd(3, 1), {}, {}, " [Err] CompareTwoDataType mismatch"},
};

// Takes the test names from the table, so a failure names the case and a single one can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, GridInputChecksTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// A value the user types and a check refuses gives the cell back the value it held before that edit:
// checked when the cell is left (the pages' Change) or at each keystroke. A refused cell the user did
// not edit is emptied as before.
TEST(GridInputChecks, ARefusedEntryGivesBackTheValueTheCellHeldBeforeTheEdit)
{
    // Change runs the check once the cell is left, EditChange while the text is still being typed.
    // Both ways must restore the same old value.
    enum class When { Change, EditChange };
    struct Case {
        const char* what;
        std::vector<Cell> cells;   // written before the user types
        long col, row;             // the cell typed into
        const char* typed;
        When when;
        Check check;   // run with the edited cell
        QString message;
        // Lists the untouched cells as well, so that a restored edit and an unchanged neighbour
        // are both confirmed.
        std::vector<Cell> expected;
    };
    const auto layer = [](long c, long r) { return LayerDepth(c, r); };
    // With From 10.5, typing 8 over a To of 12 gives 12 back. If the cell was empty before the
    // edit, it becomes empty again. The case with a stored From of 1234 is the mixed one: From is
    // at fault but was not edited, so it is emptied, while the typed To of 20 stays.
    const Case cases[] = {
        {"To typed above From", {{1, 2, "10.5"}, {2, 2, "12"}}, 2, 2, "8", When::Change, layer(2, 2), kDepthOrder,
         {{1, 2, "10.5"}, {2, 2, "12"}}},
        {"From typed too deep", {{1, 1, "13.6"}, {2, 1, "20"}}, 1, 1, "1314", When::Change, layer(1, 1), kDepthDigits,
         {{1, 1, "13.6"}, {2, 1, "20"}}},
        {"To typed with four decimals into an empty cell", {{1, 1, "1"}, {2, 1, ""}}, 2, 1, "2.5555", When::Change,
         layer(2, 1), kDepthDigits, {{1, 1, "1"}, {2, 1, ""}}},
        {"a stored From too deep, To typed", {{1, 1, "1234"}, {2, 1, "5"}}, 2, 1, "20", When::Change, layer(2, 1),
         kDepthDigits, {{1, 1, ""}, {2, 1, "20"}}},
        {"a rock depth typed above its To", {{3, 1, "5"}, {3, 2, "9"}}, 3, 1, "10", When::Change, RockDepth(3, 1),
         kDepthOrder, {{3, 1, "5"}, {3, 2, "9"}}},
        {"percentage above 100", {{5, 1, "95"}}, 5, 1, "101", When::Change, Percent(5, 1), kPercent, {{5, 1, "95"}}},
        {"percentage with three decimals", {{6, 2, "50.5"}}, 6, 2, "99.999", When::Change, Percent(6, 2),
         kPercentDecimals, {{6, 2, "50.5"}}},
        {"RQD typed above TCR", {{3, 1, "70"}, {4, 1, "60"}}, 4, 1, "80", When::Change, TcrRqd(4, 1), kTcrRqd,
         {{3, 1, "70"}, {4, 1, "60"}}},
        {"percentage above 100 checked while it is typed", {{5, 1, "95"}}, 5, 1, "101", When::EditChange,
         Percent(5, 1), kPercent, {{5, 1, "95"}}},
    };
    QTemporaryDir folder;
    const QByteArray oldFolder = qgetenv("BORVANE_PROGRAM_DIR");
    qputenv("BORVANE_PROGRAM_DIR", folder.path().toLocal8Bit());
    QWidget window;
    // The window owns the grid and deletes it, so there is no delete in this test.
    auto* grid = new SpreadGrid(&window);
    (new QVBoxLayout(&window))->addWidget(grid);
    SetSpreadSize(*grid, 6, 4);
    window.resize(800, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    // Keys reach the grid only in an active window with the focus. Stopping here gives one clear
    // failure instead of one for each case.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The grid is shared by the cases, so a cell still open for editing is closed before the
        // old text is cleared and the new values are written.
        grid->SetEditMode(false);
        ClearSpreadText(*grid);
        for (const auto& [c, r, text] : k.cells)
            SetCellText(*grid, c, r, text);
        auto guard = ScriptedInteraction::Install();
        guard->AnswerMsgBox(forms::vbOK);
        // Reacts only to the cell under test and stops after the first box. Writing a value back
        // or leaving the cell may raise the event again, and just one answer is queued.
        const auto check = [&](long c, long r) {
            if (c == k.col && r == k.row && guard->Transcript().empty())
                k.check(*grid);
        };
        grid->Change = k.when == When::Change ? check : std::function<void(long, long)>();
        // Exactly one of the two events gets the check; the other is emptied so that a handler
        // from the case before cannot run too. In the keystroke case "1" and "10" pass and "101"
        // is the text that gets refused.
        grid->EditChange = k.when == When::EditChange ? check : std::function<void(long, long)>();
        grid->SetFocus();
        SetActiveCell(*grid, k.col, k.row);
        TypeKeys(*grid, QString::fromLatin1(k.typed));
        // Return finishes the edit, which the Change cases need, since their check has not run
        // while the keys were typed.
        PressKey(*grid, Qt::Key_Return);
        ASSERT_EQ(guard->Transcript().size(), 1u);
        EXPECT_EQ(guard->Transcript()[0].text, k.message);
        for (const auto& [c, r, text] : k.expected)
            EXPECT_EQ(GetCellText(*grid, c, r).toStdString(), text.toStdString()) << "cell " << c << "," << r;
    }
    grid->Change = {};
    grid->EditChange = {};
    qputenv("BORVANE_PROGRAM_DIR", oldFolder);
}

// Uses values that the case table shows being logged as a type mismatch. With the switch off the
// checks must still swallow the error, leave the cell as it was and create no file.
TEST(GridInputChecks, NothingIsLoggedWhileTheFormLogIsOff)
{
    QTemporaryDir folder;
    const QByteArray oldFolder = qgetenv("BORVANE_PROGRAM_DIR");
    qputenv("BORVANE_PROGRAM_DIR", folder.path().toLocal8Bit());
    const bool oldSwitch = gLogFormErrors;
    gLogFormErrors = false;
    SpreadGrid g;
    SetSpreadSize(g, 6, 2);
    SetCellText(g, 5, 1, QStringLiteral("abc"));
    CheckPercentValue(g, 5, 1);
    SetCellText(g, 3, 1, QStringLiteral("x"));
    SetCellText(g, 4, 1, QStringLiteral("1"));
    CompareTwoData(g, 3, 4, 3, 1);
    EXPECT_FALSE(QFile::exists(ErrLogPath(kFormLogFile)));
    EXPECT_EQ(GetCellText(g, 5, 1), QStringLiteral("abc"));
    gLogFormErrors = oldSwitch;
    qputenv("BORVANE_PROGRAM_DIR", oldFolder);
}

// A comma counts only where it groups thousands; any other comma makes the text no number, so that
// "1,5" is never stored as 15.
TEST(GridInputChecks, CellNumberTakesACommaOnlyBetweenGroupsOfThreeDigits)
{
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    // A group after a comma needs exactly three digits, and the first group one to three: "1,500"
    // is 1500, but "1,50" and "1234,567" are no numbers. Commas after the decimal point are
    // refused as well. An exponent applies to the grouped number, so "1,500e1" is 1500 times 10,
    // or 15000. Empty text has no value here, although CheckCellNumeric accepts an empty cell
    // without a message.
    const Case cases[] = {
        {"1,500", 1500},         {" 12,345.5 ", 12345.5}, {"-1,000", -1000},    {"+1,234,567", 1234567},
        {"1,000.", 1000},        {"1,500e1", 15000},      {"2.5", 2.5},         {".5", 0.5},
        {"1,5", std::nullopt},   {"1,50", std::nullopt},  {"1234,567", std::nullopt}, {",500", std::nullopt},
        {"1,500,", std::nullopt}, {"1,,500", std::nullopt}, {"1.5,00", std::nullopt}, {"1,5.5", std::nullopt},
        {"-,500", std::nullopt}, {"1 ,500", std::nullopt}, {"", std::nullopt},       {"&H10", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> number = CellNumber(QString::fromUtf8(c.text));
        // Fatal, so that the value is read below only when both sides hold one.
        ASSERT_EQ(number.has_value(), c.number.has_value());
        if (c.number) {
            EXPECT_DOUBLE_EQ(*number, *c.number);
        }
    }
}

}  // namespace
