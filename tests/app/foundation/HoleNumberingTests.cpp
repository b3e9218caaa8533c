/*
 * Checks how hole codes are built and recognised, and how CreateHoleNum turns the seven counts of
 * the project row into the global hole list and current hole. Tests usually set an old list, write
 * counts through the global connection, rebuild, and then compare gHoleNums, gHoleCode and the
 * module error log. A successful rebuild replaces the list, whereas a count that cannot be used
 * must leave both list and current hole as they were and log one line. The connection, the list,
 * the current hole and the log switch are globals, so each test sets up those it depends on.
 */
#include "tests/app/foundation/FoundationFixture.h"
#include "tests/app/foundation/TemplateCopy.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"

#include <array>
#include <vector>

namespace {

using Counts = std::array<db::Value, 7>;  // CB, SB, BB, TB, BH, TP, HA

// Followed directly in the log by the failure text, so the trailing space is part of what the
// tests match.
const QString kTag = " [Err]modControlInfo -> CreateHoleNum ";

// The hole list is built from the project row of a copy of the template database.
class HoleNumberingTest : public FoundationFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first because the template copy uses its directories. If the copy
        // fails, the assertion leaves SetUp at once.
        FoundationFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenTemplateCopy(savedProgramDir, dir.filePath("Site.mdb")));
        gLogModuleErrors = true;
    }

    static void setCounts(const Counts& counts)
    {
        // The old row goes first so that the table holds exactly one project. The counts are bound
        // by position, so the column list must keep the order of Counts.
        gConn->Execute("DELETE FROM GEO_PROJECT_INFO");
        std::vector<db::Value> params(counts.begin(), counts.end());
        gConn->Execute("INSERT INTO GEO_PROJECT_INFO (PROJECT_CODE, HOLE_CB_NUM, HOLE_SB_NUM, HOLE_BB_NUM, "
                       "HOLE_TB_NUM, HOLE_BH_NUM, HOLE_TESTPITT_NUM, HOLE_ORGERBORING_NUM) "
                       "VALUES ('P0142', ?, ?, ?, ?, ?, ?, ?)",
                       params);
    }

    // A project table without column types, which holds counts of any kind (texts, fractions).
    void openLooseProject(const char* values)
    {
        // The connection is closed before its file is removed and built anew, which lets one test
        // call this repeatedly. The values are spliced in as SQL, so their quotes decide whether a
        // count is stored as text or as a number.
        gConn.reset();
        const QString path = dir.filePath("Loose.mdb");
        QFile::remove(path);
        MakeDatabase(path, (std::string("CREATE TABLE GEO_PROJECT_INFO (PROJECT_CODE, HOLE_CB_NUM, HOLE_SB_NUM, "
                                        "HOLE_BB_NUM, HOLE_TB_NUM, HOLE_BH_NUM, HOLE_TESTPITT_NUM, "
                                        "HOLE_ORGERBORING_NUM); INSERT INTO GEO_PROJECT_INFO VALUES ('P0142', ") +
                            values + ");")
                               .c_str());
        gConn = std::make_unique<db::Connection>();
        gConn->Open(path);
    }

    // A list and current hole that a failed rebuild must leave alone.
    static void setOldList()
    {
        // The current hole is the second code on purpose: a rebuild that reset it to the first one
        // would be noticed.
        gHoleNums = QStringList{"P0142CB001", "P0142CB002"};
        SetCurrentHoleFromHeader("P0142CB002");
    }
};

TEST_F(HoleNumberingTest, KeyCodes)
{
    EXPECT_EQ(kProjectCode, "P0142");
    EXPECT_EQ(MakeHoleCode("CB", 1), "P0142CB001");
    EXPECT_EQ(MakeHoleCode("TP", 42), "P0142TP042");
    EXPECT_EQ(MakeHoleCode("HA", 999), "P0142HA999");
    EXPECT_EQ(HoleNumberOf("P0142CB001"), "CB001");
    EXPECT_EQ(MakeSampleCode("P0142CB001", "SS", 3), "P0142CB001SS03");
    // A hole code is 5 + 2 + 3 = 10 characters, and a sample code adds a two-character kind and
    // two digits, making 14.
    EXPECT_EQ(MakeSampleCode("P0142BB012", "UD", 14).size(), 14);

    QStringList order, columns, labels;
    for (const HoleType& t : HoleTypes()) {
        order << t.type;
        columns << t.countColumn;
        labels << t.label;
    }
    EXPECT_EQ(order, QStringList({"CB", "SB", "BB", "TB", "BH", "TP", "HA"}));
    EXPECT_EQ(columns, QStringList({"HOLE_CB_NUM", "HOLE_SB_NUM", "HOLE_BB_NUM", "HOLE_TB_NUM", "HOLE_BH_NUM",
                                    "HOLE_TESTPITT_NUM", "HOLE_ORGERBORING_NUM"}));
    EXPECT_EQ(labels, QStringList({"절토부 (CB)", "성토부 (SB)", "교량 (BB)", "터널 (TB)", "기타 (BH)",
                                   "테스트 피트 시험", "핸드오거보링 시험"}));
}

TEST_F(HoleNumberingTest, CodeFormsAreLettersAndDigitsOfFixedWidths)
{
    using Check = bool (*)(const QString&);
    struct FormCase {
        const char* form;
        Check check;
        QString code;
        bool expected;
    };
    // Letters pass in either case, but the widths are exact and a trailing blank is refused. The
    // two characters after the project must be letters in a hole code ("C1" fails), while a
    // sample's kind may contain a digit ("S1" passes). A field test code adds one letter and two
    // digits to the hole code.
    const std::vector<FormCase> cases{
        {"project", IsProjectCodeForm, "P0142", true},
        {"project", IsProjectCodeForm, "p0a4Z", true},
        {"project", IsProjectCodeForm, "../Es", false},
        {"project", IsProjectCodeForm, "P014", false},
        {"project", IsProjectCodeForm, "P01420", false},
        {"project", IsProjectCodeForm, "P0/42", false},
        {"project", IsProjectCodeForm, "P014\u00B2", false},  // a superscript digit is no digit here
        {"project", IsProjectCodeForm, "", false},
        {"hole", IsHoleCodeForm, "P0142CB001", true},
        {"hole", IsHoleCodeForm, "P0142cb999", true},
        {"hole", IsHoleCodeForm, "P0142/../../x", false},
        {"hole", IsHoleCodeForm, "P0142C1001", false},
        {"hole", IsHoleCodeForm, "P0142CB01", false},
        {"hole", IsHoleCodeForm, "P0142CB001 ", false},
        {"hole", IsHoleCodeForm, "P0142CB00\u0661", false},  // an Arabic-Indic digit
        {"sample", IsSampleCodeForm, "P0142CB001SS01", true},
        {"sample", IsSampleCodeForm, "P0142CB001S101", true},
        {"sample", IsSampleCodeForm, "P0142CB001SS1", false},
        {"sample", IsSampleCodeForm, "P0142CB001../1", false},
        {"field test", IsFieldTestCodeForm, "P0142CB001W01", true},
        {"field test", IsFieldTestCodeForm, "P0142CB0011W01", false},
        {"field test", IsFieldTestCodeForm, "P0142CB001W1", false},
    };
    for (const FormCase& c : cases)
        EXPECT_EQ(c.check(c.code), c.expected) << c.form << " '" << c.code.toStdString() << "'";
}

TEST_F(HoleNumberingTest, TheListRunsThroughTheTypesInTheirFixedOrder)
{
    struct ListCase {
        Counts counts;
        QStringList expected;
    };
    // Numbering restarts at 001 for each type. Counts of 2 CB and 1 BB give CB001, CB002 and
    // BB001, and a type with count 0 is skipped.
    const std::vector<ListCase> cases{
        {{2, 0, 1, 0, 0, 0, 0}, {"P0142CB001", "P0142CB002", "P0142BB001"}},
        {{1, 2, 0, 1, 1, 2, 1},
         {"P0142CB001", "P0142SB001", "P0142SB002", "P0142TB001", "P0142BH001", "P0142TP001", "P0142TP002",
          "P0142HA001"}},
        {{0, 0, 0, 0, 0, 0, 3}, {"P0142HA001", "P0142HA002", "P0142HA003"}},
        {{-2, 0, 0, 0, 0, 1, 0}, {"P0142TP001"}},  // a count below 0 gives no code
    };
    for (const ListCase& c : cases) {
        // Starting from an old list shows that a rebuild replaces the codes instead of adding to
        // them, and that the current hole moves to the first new one.
        setOldList();
        setCounts(c.counts);
        EXPECT_TRUE(CreateHoleNum());
        EXPECT_EQ(gHoleNums, c.expected);
        EXPECT_EQ(gHoleCode, c.expected.first());
    }
    EXPECT_EQ(ErrLogText(kModuleLogFile), "");
}

TEST_F(HoleNumberingTest, ThreeDigitsHoldNineHundredNinetyNineHoles)
{
    setCounts({999, 0, 0, 0, 0, 0, 1});
    CreateHoleNum();
    // 999 CB codes fill the indexes 0 to 998, so the single HA code is the thousandth, at index
    // 999.
    ASSERT_EQ(gHoleNums.size(), 1000);
    EXPECT_EQ(gHoleNums.at(998), "P0142CB999");
    EXPECT_EQ(gHoleNums.at(999), "P0142HA001");
}

TEST_F(HoleNumberingTest, NoHolesOrNoProjectRowChangeNothing)
{
    setOldList();
    // Counts of zero are a valid result: the list becomes empty, but with no first code to choose,
    // the current hole stays.
    setCounts({0, 0, 0, 0, 0, 0, 0});
    CreateHoleNum();
    EXPECT_TRUE(gHoleNums.isEmpty());
    EXPECT_EQ(gHoleCode, "P0142CB002");

    setOldList();
    gConn->Execute("DELETE FROM GEO_PROJECT_INFO");
    EXPECT_TRUE(CreateHoleNum());  // no row is no failure
    EXPECT_EQ(gHoleNums, QStringList({"P0142CB001", "P0142CB002"}));
    EXPECT_EQ(gHoleCode, "P0142CB002");
    EXPECT_EQ(ErrLogText(kModuleLogFile), "");
}

TEST_F(HoleNumberingTest, ACountThatCannotBeUsedKeepsTheOldListAndIsLogged)
{
    struct BadCase {
        Counts counts;
        QString column;
    };
    // A bad count may follow good ones, as in the second and third cases, so the old list may only
    // be replaced once the counts have all been read. The limit is 999, which makes 1000 the first
    // count refused.
    const std::vector<BadCase> cases{
        {{db::Value(), 1, 0, 0, 0, 0, 1}, "HOLE_CB_NUM"},
        {{1, 1, 0, 0, 0, db::Value(), 1}, "HOLE_TESTPITT_NUM"},
        {{1, 0, 0, 0, 0, 0, db::Value()}, "HOLE_ORGERBORING_NUM"},
        {{1000, 0, 0, 0, 0, 0, 0}, "HOLE_CB_NUM"},  // a hole number has three digits
        {{1, 1, 40000, 0, 0, 0, 0}, "HOLE_BB_NUM"},
    };
    for (const BadCase& c : cases) {
        // The log is removed for each case, so that the single line counted at the end belongs to
        // this one.
        QFile::remove(ErrLogPath(kModuleLogFile));
        setOldList();
        setCounts(c.counts);
        QString failure;
        EXPECT_FALSE(CreateHoleNum(&failure));
        EXPECT_TRUE(failure.contains(c.column)) << failure.toStdString();
        EXPECT_EQ(gHoleNums, QStringList({"P0142CB001", "P0142CB002"})) << c.column.toStdString();
        EXPECT_EQ(gHoleCode, "P0142CB002");
        const QString log = ErrLogText(kModuleLogFile);
        EXPECT_TRUE(log.startsWith("** ")) << log.toStdString();
        EXPECT_TRUE(log.contains(kTag)) << log.toStdString();
        // The text handed back to the caller is the same one that follows the tag in the log.
        EXPECT_TRUE(log.contains(kTag + failure)) << log.toStdString();
        EXPECT_EQ(log.count("\r\n"), 1);
    }
}

TEST_F(HoleNumberingTest, WithTheLogSwitchOffAFailureLeavesNoLine)
{
    gLogModuleErrors = false;
    setOldList();
    setCounts({1000, 0, 0, 0, 0, 0, 0});
    CreateHoleNum();
    EXPECT_EQ(gHoleNums.size(), 2);
    EXPECT_FALSE(QFile::exists(ErrLogPath(kModuleLogFile)));
}

TEST_F(HoleNumberingTest, NoConnectionOrNoTableIsLogged)
{
    setOldList();
    // The table is dropped while the connection is still open, and the connection is closed
    // afterwards. Each rebuild fails for its own reason and logs one line, hence the two tags
    // below.
    gConn->Execute("DROP TABLE GEO_PROJECT_INFO");
    CreateHoleNum();
    gConn.reset();
    CreateHoleNum();
    EXPECT_EQ(gHoleNums.size(), 2);
    EXPECT_EQ(gHoleCode, "P0142CB002");
    EXPECT_EQ(ErrLogText(kModuleLogFile).count(kTag), 2);
}

TEST_F(HoleNumberingTest, CountsHeldAsTextOrFractionsAreReadAsWholeNumbers)
{
    struct LooseCase {
        const char* values;
        QStringList expected;  // empty: refused, the old list stays
    };
    // Text is accepted when it reads as a number, blanks around it included. Halves go to the even
    // neighbour: 2.5 gives 2, 0.5 gives 0 and 1.5 gives 2. '999.6' rounds to 1000 and so exceeds
    // the limit, while 'abc' and '' are no numbers.
    const std::vector<LooseCase> cases{
        {"'2', ' 1 ', 0, 0, 0, 0, '0'", {"P0142CB001", "P0142CB002", "P0142SB001"}},
        {"2.5, 0.5, 1.5, 0, 0, 0, 0", {"P0142CB001", "P0142CB002", "P0142BB001", "P0142BB002"}},  // half to even
        {"1, 'abc', 0, 0, 0, 0, 0", {}},
        {"1, 0, '', 0, 0, 0, 0", {}},
        {"1, 0, 0, 0, 0, 0, '999.6'", {}},
    };
    for (const LooseCase& c : cases) {
        openLooseProject(c.values);
        setOldList();
        CreateHoleNum();
        if (c.expected.isEmpty()) {
            EXPECT_EQ(gHoleNums, QStringList({"P0142CB001", "P0142CB002"})) << c.values;
            EXPECT_EQ(gHoleCode, "P0142CB002");
        } else {
            EXPECT_EQ(gHoleNums, c.expected) << c.values;
            EXPECT_EQ(gHoleCode, c.expected.first());
        }
    }
    // The log is not cleared between cases, so it holds one line for each of the three refused
    // ones.
    EXPECT_EQ(ErrLogText(kModuleLogFile).count(kTag), 3);
}

}  // namespace
