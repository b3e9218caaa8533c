/*
 * Tests what a deletion or a renumbering leaves in the project database, for the tested hole and
 * for others whose codes lie close to it. One fixture fills the laboratory tables for three holes
 * and checks which tables lose the rows of kHole; the other stores numbered field tests with
 * remarks and follows the remarks to their new codes. Both compare the stored state as a list of
 * strings, so a row changed in the wrong hole fails the test too. Loops over calls that succeed
 * first put the rows back, because each call changes the database.
 */
#include "tests/app/foundation/HousekeepingProject.h"

#include "app/foundation/GridProcedures.h"
#include "app/foundation/TestDataDeletion.h"
#include "platform/grid/SpreadGrid.h"

#include <stdexcept>

namespace {

// Five characters of project code, then CB100: ten in all. The deletions refuse a code one
// character shorter or longer.
const QString kHole = "P0142CB100";
const QString kNeighbour = "P0142CB101";
// Begins with all ten characters of kHole, so a match by prefix alone would take its rows along:
// its sample code P0142CB1000SS01 also begins with P0142CB100.
const QString kLongerHole = "P0142CB1000";  // a wider hole number must never match kHole

// Every laboratory table with the column that ties its rows to a hole.
const std::pair<const char*, const char*> kLabTables[] = {
    {"GEO_CLASSIFICATION", "SAMPLE_CODE"}, {"GEO_CBR_COMPAC", "SAMPLE_CODE"},
    {"GEO_CONSOLIDATION_USUAL", "SAMPLE_CODE"}, {"GEO_CONSOLIDATION", "SAMPLE_CODE"},
    {"GEO_UNCONFINED_USUAL", "SAMPLE_CODE"}, {"GEO_TRIAXIAL_USUAL", "SAMPLE_CODE"},
    {"GEO_TRIAXIAL_CU", "TRI_CODE"}, {"GEO_TRIAXIAL_UU", "TRI_CODE"},
    {"GEO_ROCK_UNIAXIAL", "HOLE_CODE"}, {"GEO_ROCK_TRIAXIAL", "HOLE_CODE"},
    {"GEO_ROCK_POINTLOAD", "HOLE_CODE"}, {"GEO_ROCK_JOINTSHEAR", "HOLE_CODE"}};

class TestDataDeletionTest : public HousekeepingProject {
protected:
    // One row per soil and rock table for each of the three holes, in tables emptied first.
    void PutLabResults()
    {
        for (const auto& [table, key] : kLabTables)
            Exec(QString("delete from %1").arg(table));
        for (const QString& hole : {kHole, kNeighbour, kLongerHole}) {
            const QString sample = hole + "SS01";
            for (const char* table : {"GEO_CLASSIFICATION", "GEO_CBR_COMPAC", "GEO_CONSOLIDATION_USUAL", "GEO_CONSOLIDATION",
                                      "GEO_UNCONFINED_USUAL"})
                Exec(QString("insert into %1 (SAMPLE_CODE) values (?)").arg(table), {sample});
            // Only the CU test gets a row in GEO_TRIAXIAL_USUAL. The UU specimen stored below has
            // none, so a deletion has to find it by its own TRI_CODE and not through the tests
            // listed here.
            Exec("insert into GEO_TRIAXIAL_USUAL (SAMPLE_CODE, TRI_CODE) values (?, ?)", {sample, sample + "CU"});
            Exec("insert into GEO_TRIAXIAL_CU (TRI_CODE, TRICU_TESTCODE) values (?, ?)", {sample + "CU", sample + "CU01"});
            Exec("insert into GEO_TRIAXIAL_UU (TRI_CODE, TRIUU_TESTCODE) values (?, ?)", {sample + "UU", sample + "UU01"});
            for (const char* table : {"GEO_ROCK_UNIAXIAL", "GEO_ROCK_TRIAXIAL", "GEO_ROCK_POINTLOAD", "GEO_ROCK_JOINTSHEAR"})
                Exec(QString("insert into %1 (HOLE_CODE) values (?)").arg(table), {hole});
        }
    }

    // For each lab table, the holes (by their last characters) that still have rows there.
    QStringList LabState()
    {
        QStringList out;
        for (const auto& [table, key] : kLabTables) {
            const QStringList codes = Rows(QString("select %1 from %2 order by %1").arg(key, table));
            QStringList holes;
            for (const QString& code : codes)
                holes << (code.mid(10, 1).at(0).isDigit() ? code.mid(7, 4) : code.mid(7, 3));
            // Text order puts the holes as 100, 1000, 101, the order expectedState spells out;
            // order by number would give 100, 101, 1000.
            holes.sort();
            out << QString(table) + ":" + holes.join(',');
        }
        return out;
    }
};

// The state after a deletion for kHole: the rows of kHole are gone from the listed tables.
QStringList expectedState(const QStringList& clearedTables)
{
    QStringList out;
    // Walks kLabTables as LabState does, so the two lists line up table by table. A cleared table
    // loses 100 alone and keeps 1000 and 101.
    for (const auto& [table, key] : kLabTables)
        out << QString(table) + (clearedTables.contains(table) ? ":1000,101" : ":100,1000,101");
    return out;
}

TEST_F(TestDataDeletionTest, DeleteSandTestsClearsTheTablesOfUnselectedTests)
{
    // Each flag is the text of a selection, and only an exact 1 keeps the tables of its test: 0,
    // 2, an empty text and a 1 after a space all clear them. One flag can stand for several
    // tables, two for consolidation and three for the triaxial tests.
    struct Case { const char* cls; const char* cbr; const char* consol; const char* tri; const char* unconf; QStringList cleared; };
    const Case cases[] = {
        {"1", "1", "1", "1", "1", {}},
        {"1", "1", "1", "0", "1", {"GEO_TRIAXIAL_USUAL", "GEO_TRIAXIAL_CU", "GEO_TRIAXIAL_UU"}},
        {"2", "1", "1", "1", "1", {"GEO_CLASSIFICATION"}},  // greyed counts as not selected
        {"1", "", "0", "1", "1", {"GEO_CBR_COMPAC", "GEO_CONSOLIDATION_USUAL", "GEO_CONSOLIDATION"}},
        {"1", "1", "1", "1", " 1", {"GEO_UNCONFINED_USUAL"}},
        {"0", "0", "0", "0", "0",
         {"GEO_CLASSIFICATION", "GEO_CBR_COMPAC", "GEO_CONSOLIDATION_USUAL", "GEO_CONSOLIDATION", "GEO_UNCONFINED_USUAL",
          "GEO_TRIAXIAL_USUAL", "GEO_TRIAXIAL_CU", "GEO_TRIAXIAL_UU"}},
    };
    for (const Case& c : cases) {
        PutLabResults();
        EXPECT_TRUE(DeleteSandTests(kHole, c.cls, c.cbr, c.consol, c.tri, c.unconf));
        EXPECT_EQ(LabState(), expectedState(c.cleared)) << c.cls << c.cbr << c.consol << c.tri << c.unconf;
    }
}

TEST_F(TestDataDeletionTest, DeleteRockTestsClearsTheTablesOfUnselectedTests)
{
    struct Case { const char* uni; const char* tri; const char* point; const char* joint; QStringList cleared; };
    const Case cases[] = {
        {"1", "1", "1", "1", {}},
        {"0", "1", "1", "1", {"GEO_ROCK_UNIAXIAL"}},
        {"1", "2", "1", "0", {"GEO_ROCK_TRIAXIAL", "GEO_ROCK_JOINTSHEAR"}},
        {"", "0", "0", "0", {"GEO_ROCK_UNIAXIAL", "GEO_ROCK_TRIAXIAL", "GEO_ROCK_POINTLOAD", "GEO_ROCK_JOINTSHEAR"}},
    };
    for (const Case& c : cases) {
        PutLabResults();
        EXPECT_TRUE(DeleteRockTests(kHole, c.uni, c.tri, c.point, c.joint));
        EXPECT_EQ(LabState(), expectedState(c.cleared)) << c.uni << c.tri << c.point << c.joint;
    }
}

TEST_F(TestDataDeletionTest, DeletionsRefuseBadHoleCodesAndUndoAFailure)
{
    PutLabResults();
    const QStringList before = LabState();
    // The codes are empty, too short by five and by one, too long by one, and last of the right
    // ten characters but ending in a quote, so the length alone does not decide. The longer hole
    // has rows stored, and they must stay.
    for (const QString& hole : {QString(), QString("P0142"), QString("P0142CB10"), kLongerHole, QString("P0142CB10'")}) {
        EXPECT_FALSE(DeleteSandTests(hole, "0", "0", "0", "0", "0")) << hole.toStdString();
        EXPECT_FALSE(DeleteRockTests(hole, "0", "0", "0", "0")) << hole.toStdString();
        EXPECT_EQ(LabState(), before);
    }
    // The specimens fail after the classification, CBR, consolidation and unconfined rows are deleted.
    gLogModuleErrors = true;
    // The condition 1 holds for any row, so the first delete from this table fails. The rows
    // deleted before it have to come back, so the deletions of one call must succeed or be undone
    // together.
    FailOn("GEO_TRIAXIAL_UU", "delete", "1");
    EXPECT_FALSE(DeleteSandTests(kHole, "0", "0", "0", "0", "0"));
    EXPECT_EQ(LabState(), before);
    Exec("drop trigger fail_half_way");
    FailOn("GEO_ROCK_JOINTSHEAR", "delete", "1");
    EXPECT_FALSE(DeleteRockTests(kHole, "0", "0", "0", "0"));
    EXPECT_EQ(LabState(), before);
    EXPECT_FALSE(gConn->InTransaction());
    gConn.reset();
    EXPECT_FALSE(DeleteSandTests(kHole, "0", "0", "0", "0", "0"));
    // The two failures are logged; a refused code and a missing connection are no failure of a statement.
    const QStringList lines = ErrLogLines(kModuleLogFile);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(" [Err]modControlInfo -> DeleteSandTests forced failure")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" [Err]modControlInfo -> DeleteRockTests forced failure")) << lines[1].toStdString();
}

// Field tests of one tab of the hole: main rows with a remark, sub rows, and the counts row.
struct Tab {
    // The field-test tab, 4 to 6. Expected uses tab - 4 as the position of the tab's count, so the
    // order of the counts in State has to follow it.
    short tab;
    const char* main;
    const char* key;
    const char* sub;  // nullptr: none
    // Stands between hole and number in a code: P0142CB100 with W and 1 is P0142CB100W01.
    const char* letter;
    const char* countColumn;
};
// The third tab has no sub table, so the calls also run where there are no sub rows. Some tests
// take an entry by its index and write its letter into codes, so the order matters.
const Tab kTabs[] = {
    {4, "GEO_FIELD_WATERPRESSURE", "WP_CODE", "GEO_WP_TEST", "W", "PRESSURE_NUM"},
    {5, "GEO_FIELD_PERMEABILITY", "FIELDPER_CODE", "GEO_FIELDPER_SUB", "P", "LEAK_NUM"},
    {6, "GEO_FIELD_PRESSUREMETER", "FIELDPRES_CODE", nullptr, "M", "JEAHA_NUM"},
};

class SiteTestRenumberingTest : public HousekeepingProject {
protected:
    void SetUp() override
    {
        HousekeepingProject::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it is asked for here
        // before statements run on a project that may not be open.
        if (HasFatalFailure())
            return;
        SetCurrentHole(kHole, QString());
        Exec("insert into GEO_SITETEST (HOLE_CODE, PRESSURE_NUM, LEAK_NUM, JEAHA_NUM) values (?, 4, 4, 4)", {kHole});
        // The neighbour's counts are 7 and not 4, so an update that reaches the wrong hole shows
        // up as a changed 7.
        Exec("insert into GEO_SITETEST (HOLE_CODE, PRESSURE_NUM, LEAK_NUM, JEAHA_NUM) values (?, 7, 7, 7)", {kNeighbour});
    }

    // Tests numbered 01..count of the hole (except `missing`), each with two sub rows; the same codes
    // for the neighbour hole.
    void PutTests(const Tab& t, int count, int missing = 0)
    {
        for (const QString& hole : {kHole, kNeighbour}) {
            for (int n = 1; n <= count; ++n) {
                if (n == missing && hole == kHole)
                    continue;
                const QString code = hole + t.letter + QString::number(n).rightJustified(2, '0');
                // The remark holds the number the test had when stored. Codes change in a
                // renumbering and remarks do not, so P0142CB100W03 with the remark "test 2" shows
                // that test 2 moved up by one.
                Exec(QString("insert into %1 (HOLE_CODE, %2, GRAPH_LOCAL) values (?, ?, ?)").arg(t.main, t.key),
                     {hole, code, "test " + QString::number(n)});
                if (t.sub)
                    for (int s = 1; s <= 2; ++s)
                        Exec(QString("insert into %1 (HOLE_CODE, %2) values (?, ?)").arg(t.sub, t.key), {hole, code});
            }
        }
    }

    // Four stored tests of the tab for each hole, and the hole's counts back at 4.
    void ResetTests(const Tab& t)
    {
        Exec(QString("delete from %1").arg(t.main));
        if (t.sub)
            Exec(QString("delete from %1").arg(t.sub));
        // Only the hole's own counts are reset; putting the neighbour's 7s back as well would hide
        // a wrong update.
        Exec("update GEO_SITETEST set PRESSURE_NUM = 4, LEAK_NUM = 4, JEAHA_NUM = 4 where HOLE_CODE = ?", {kHole});
        PutTests(t, 4);
    }

    // The grid's column 1: codes without the project code.
    static QStringList Grid(const Tab& t, int rows)
    {
        QStringList codes;
        for (int n = 1; n <= rows; ++n)
            codes << kHole.mid(5) + t.letter + QString::number(n).rightJustified(2, '0');
        return codes;
    }

    // "code=remark" of the hole's main rows, "code xN" of its sub rows, and the counts of both holes.
    QStringList State(const Tab& t)
    {
        QStringList out = Rows(QString("select %1, GRAPH_LOCAL from %2 order by %1, GRAPH_LOCAL").arg(t.key, t.main));
        if (t.sub)
            out << Rows(QString("select %1, count(*) from %2 group by %1 order by %1").arg(t.key, t.sub));
        out << Rows("select HOLE_CODE, PRESSURE_NUM, LEAK_NUM, JEAHA_NUM from GEO_SITETEST order by HOLE_CODE");
        return out;
    }

    // The state expected: remark numbers by new number ("" = no test), sub rows 2 each, counts.
    static QStringList Expected(const Tab& t, const std::vector<int>& remarkOfNumber, int count)
    {
        QStringList mainRows, subRows;
        // The position gives the new number and the value the old one, 0 for no test. With {1, 0,
        // 2, 3, 4} the third value is 2, so code 03 has the remark "test 2", while 02 is left out.
        for (std::size_t i = 0; i < remarkOfNumber.size(); ++i) {
            if (remarkOfNumber[i] == 0)
                continue;
            const QString code = kHole + t.letter + QString::number(i + 1).rightJustified(2, '0');
            mainRows << code + "|test " + QString::number(remarkOfNumber[i]);
            subRows << code + "|2";
        }
        QStringList neighbour, neighbourSub;
        for (int n = 1; n <= 4; ++n) {
            const QString code = kNeighbour + t.letter + QString::number(n).rightJustified(2, '0');
            neighbour << code + "|test " + QString::number(n);
            neighbourSub << code + "|2";
        }
        // kHole sorts before kNeighbour, as in the queries of State. The neighbour is fixed at
        // four tests, so a test that stores another number cannot use Expected.
        QStringList out = mainRows + neighbour;
        if (t.sub)
            out << subRows + neighbourSub;
        QStringList counts{"4", "4", "4"};
        // Tab 5 changes index 1, LEAK_NUM; the other two counts have to stay at 4.
        counts[t.tab - 4] = QString::number(count);
        out << kHole + "|" + counts.join('|') << kNeighbour + "|7|7|7";
        return out;
    }
};

TEST_F(SiteTestRenumberingTest, InsertingARowMovesTheFollowingTestsUp)
{
    // pos is the row the new one follows. Inserting after row 1 moves 04 to 05, 03 to 04 and 02 to
    // 03, from the top down, since each code has to be free before another test takes it. From the
    // last row on there is nothing to move, and the count stays 4 as well.
    struct Case { long pos; std::vector<int> after; int count; const char* what; };
    const Case cases[] = {
        {1, {1, 0, 2, 3, 4}, 5, "after row 1"},
        {0, {0, 1, 2, 3, 4}, 5, "before the first"},
        {-1, {0, 1, 2, 3, 4}, 5, "below 0 is before the first"},
        {3, {1, 2, 3, 0, 4}, 5, "before the last"},
        {4, {1, 2, 3, 4}, 4, "after the last: nothing changes"},
        {9, {1, 2, 3, 4}, 4, "beyond the last: nothing changes"},
    };
    for (const Tab& t : kTabs) {
        for (const Case& c : cases) {
            ResetTests(t);
            RenumberSiteTest(gHoleCode, Grid(t, 4), t.tab, c.pos, "4");
            EXPECT_EQ(State(t), Expected(t, c.after, c.count)) << t.tab << " " << c.what;
        }
    }
}

TEST_F(SiteTestRenumberingTest, DeletingARowDeletesItsTestAndMovesTheFollowingDown)
{
    // Here the rows close up from the gap onwards: with row 2 deleted, 03 takes 02 and then 04
    // takes 03. The count falls from 4 to 3 even for the last row, where no code changes.
    struct Case { long pos; std::vector<int> after; const char* what; };
    const Case cases[] = {
        {2, {1, 3, 4}, "row 2 of 4"},
        {1, {2, 3, 4}, "the first"},
        {4, {1, 2, 3}, "the last"},
    };
    for (const Tab& t : kTabs) {
        for (const Case& c : cases) {
            ResetTests(t);
            DeleteSiteTest(gHoleCode, Grid(t, 4), t.tab, c.pos, "4");
            EXPECT_EQ(State(t), Expected(t, c.after, 3)) << t.tab << " " << c.what;
        }
    }
}

TEST_F(SiteTestRenumberingTest, TheGridFormReadsTheCodesFromColumnOneOfTheGrid)
{
    grid::SpreadGrid g;
    // Grid rows count from 1, hence k + 1. Column 2 is filled too, so that a change outside the
    // codes is noticed.
    const auto fill = [&g](const QStringList& codes) {
        SetSpreadSize(g, 3, codes.size());
        for (int k = 0; k < codes.size(); ++k) {
            SetCellText(g, 1, k + 1, codes[k]);
            SetCellText(g, 2, k + 1, "1.5");
        }
    };
    const auto column = [&g](long col) {
        QStringList texts;
        for (long k = 1; k <= g.MaxRows(); ++k)
            texts << GetCellText(g, col, k);
        return texts;
    };
    struct Case { bool insert; long pos; std::vector<int> after; int count; const char* what; };
    const Case cases[] = {
        {true, 1, {1, 0, 2, 3, 4}, 5, "insert after row 1"},
        {true, 0, {0, 1, 2, 3, 4}, 5, "insert before the first"},
        {true, 4, {1, 2, 3, 4}, 4, "insert after the last: nothing changes"},
        {false, 2, {1, 3, 4}, 3, "delete row 2"},
        {false, 4, {1, 2, 3}, 3, "delete the last"},
    };
    for (const Tab& t : kTabs) {
        for (const Case& c : cases) {
            ResetTests(t);
            fill(Grid(t, 4));
            if (c.insert)
                RenumberSiteTest(gHoleCode, g, t.tab, c.pos, "4");
            else
                DeleteSiteTest(gHoleCode, g, t.tab, c.pos, "4");
            EXPECT_EQ(State(t), Expected(t, c.after, c.count)) << t.tab << " " << c.what;
            // The grid itself is left to the page: its rows are inserted or deleted afterwards.
            EXPECT_EQ(column(1), Grid(t, 4)) << c.what;
            EXPECT_EQ(column(2), QStringList(4, "1.5")) << c.what;
        }
    }

    // Other tabs change nothing; a blank code cell is refused before anything changes.
    const Tab& t = kTabs[0];
    ResetTests(t);
    const QStringList before = State(t);
    fill(Grid(t, 4));
    RenumberSiteTest(gHoleCode, g, 3, 1, "4");
    DeleteSiteTest(gHoleCode, g, 7, 1, "4");
    EXPECT_EQ(State(t), before);
    SetCellText(g, 1, 3, "");
    EXPECT_THROW(RenumberSiteTest(gHoleCode, g, t.tab, 1, "4"), std::invalid_argument);
    EXPECT_THROW(DeleteSiteTest(gHoleCode, g, t.tab, 2, "4"), std::invalid_argument);
    EXPECT_EQ(State(t), before);
}

TEST_F(SiteTestRenumberingTest, ARowWithoutAStoredTestStillUpdatesTheCount)
{
    const Tab& t = kTabs[1];
    PutTests(t, 4, 3);  // the test of row 3 was never saved
    // Test 2 moves to 03 and test 4 to 05, while 04 stays empty for the unsaved row. The count
    // follows the text passed in, 4 to 5, and not the three tests stored.
    RenumberSiteTest(gHoleCode, Grid(t, 4), t.tab, 1, "4");
    EXPECT_EQ(State(t), Expected(t, {1, 0, 2, 0, 4}, 5));

    // Without a counts row for the hole none is made.
    Exec("delete from GEO_SITETEST where HOLE_CODE = ?", {kHole});
    // The insert left tests at 01, 03 and 05. Deleting row 1 removes 01 and moves the others to 02
    // and 04; the update of the counts finds no row and adds none.
    DeleteSiteTest(gHoleCode, Grid(t, 5), t.tab, 1, "5");
    EXPECT_EQ(Rows("select HOLE_CODE from GEO_SITETEST"), QStringList{kNeighbour});
    EXPECT_EQ(Rows("select FIELDPER_CODE from GEO_FIELD_PERMEABILITY where HOLE_CODE = ? order by 1", {kHole}),
              (QStringList{kHole + "P02", kHole + "P04"}));
}

TEST_F(SiteTestRenumberingTest, OtherTabsChangeNothing)
{
    for (const Tab& t : kTabs)
        PutTests(t, 4);
    QStringList before;
    for (const Tab& t : kTabs)
        before << State(t);
    for (short tab : {0, 1, 3, 7, 9, 10}) {
        RenumberSiteTest(gHoleCode, Grid(kTabs[0], 4), tab, 1, "4");
        DeleteSiteTest(gHoleCode, Grid(kTabs[0], 4), tab, 1, "4");
    }
    QStringList after;
    for (const Tab& t : kTabs)
        after << State(t);
    EXPECT_EQ(after, before);
}

TEST_F(SiteTestRenumberingTest, BadInputIsRefusedBeforeAnythingChanges)
{
    const Tab& t = kTabs[0];
    PutTests(t, 4);
    const QStringList before = State(t);
    QStringList otherHole = Grid(t, 4);
    // The foreign code stands in row 4, beyond the position acted on, so the rows after it have to
    // be checked too.
    otherHole[3] = kNeighbour.mid(5) + "W04";
    QStringList blank = Grid(t, 4);
    blank[2] = "";
    QStringList wider = Grid(t, 4);
    wider[3] = kHole.mid(5) + "W004";
    QStringList full;  // 99 rows: a 100th test would need three digits
    for (int n = 1; n <= 99; ++n)
        full << kHole.mid(5) + "W" + QString::number(n).rightJustified(2, '0');
    struct Case { bool insert; QStringList grid; long pos; QString count; const char* what; };
    // An insert needs a whole count that stays within two digits after adding 1, so 99 fails even
    // with four rows in the grid. A delete needs a row that exists and a count that does not drop
    // below 0; an insert, by contrast, accepts a position outside the grid.
    const Case cases[] = {
        {true, Grid(t, 4), 1, "", "empty count box"},
        {true, Grid(t, 4), 1, "abc", "count not a number"},
        {true, Grid(t, 4), 1, "4.5", "count not whole"},
        {true, Grid(t, 4), 1, "99", "count would need three digits"},
        {true, full, 50, "99", "row 99 would become 100"},
        {true, otherHole, 1, "4", "a code of another hole"},
        {true, blank, 1, "4", "a row without a code"},
        {true, wider, 1, "4", "a code of the wrong width"},
        {false, Grid(t, 4), 0, "4", "no row 0 to delete"},
        {false, Grid(t, 4), 5, "4", "no row 5 to delete"},
        {false, Grid(t, 4), 2, "0", "count would be negative"},
        {false, otherHole, 2, "4", "a code of another hole"},
    };
    for (const Case& c : cases) {
        if (c.insert)
            EXPECT_THROW(RenumberSiteTest(gHoleCode, c.grid, t.tab, c.pos, c.count), std::invalid_argument) << c.what;
        else
            EXPECT_THROW(DeleteSiteTest(gHoleCode, c.grid, t.tab, c.pos, c.count), std::invalid_argument) << c.what;
        EXPECT_EQ(State(t), before) << c.what;
    }
    SetCurrentHole(QString(), QString());
    EXPECT_THROW(RenumberSiteTest(gHoleCode, Grid(t, 4), t.tab, 1, "4"), std::invalid_argument);
    EXPECT_EQ(State(t), before);
}

TEST_F(SiteTestRenumberingTest, AStoredTestNeverTakesTheCodeOfAnother)
{
    const Tab& t = kTabs[1];
    PutTests(t, 5);  // the grid shows 4 rows, but a fifth test is stored
    const QStringList before = State(t);
    // Row 4 would have to move to 05, where the stored fifth test lies. The call is refused, and
    // all five tests keep their codes.
    EXPECT_THROW(RenumberSiteTest(gHoleCode, Grid(t, 4), t.tab, 1, "4"), std::invalid_argument);
    EXPECT_EQ(State(t), before);
}

TEST_F(SiteTestRenumberingTest, AFailureHalfWayLeavesEveryRowAsItWas)
{
    for (const Tab& t : kTabs) {
        // Needs no reset: each tab has its own tables, and both failures below leave the counts at
        // 4.
        PutTests(t, 4);
        const QStringList before = State(t);
        // Row 4 has moved to 05 when row 3 fails on its way to 04.
        FailOn(t.main, "update", QString("old.%1 = '%2%3'").arg(t.key, kHole, QString(t.letter) + "03"));
        // A failing statement reaches the caller as db::Error, while refused input is
        // std::invalid_argument; the laboratory deletions answer false to both.
        EXPECT_THROW(RenumberSiteTest(gHoleCode, Grid(t, 4), t.tab, 1, "4"), db::Error) << t.tab;
        EXPECT_EQ(State(t), before) << t.tab;
        // Row 2 is deleted and row 3 has moved to 02 when row 4 fails.
        Exec("drop trigger fail_half_way");
        FailOn(t.main, "update", QString("old.%1 = '%2%3'").arg(t.key, kHole, QString(t.letter) + "04"));
        EXPECT_THROW(DeleteSiteTest(gHoleCode, Grid(t, 4), t.tab, 2, "4"), db::Error) << t.tab;
        EXPECT_EQ(State(t), before) << t.tab;
        Exec("drop trigger fail_half_way");
        EXPECT_FALSE(gConn->InTransaction());
    }
}

}  // namespace
