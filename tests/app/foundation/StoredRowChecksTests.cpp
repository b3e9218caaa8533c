// The shared rules over stored rows (tests/support/StoredRowRules.h) catch what they are there for, hold
// over a sound project, and leave alone the states the pages legitimately store.
#include "tests/app/foundation/HousekeepingProject.h"
#include "tests/support/StoredRowChecks.h"

#include <gtest/gtest.h>

namespace {

// Builds one set of borehole rows that obey the stored-row rules, then runs the rules over them
// unchanged, with permitted states added, and with one fault planted at a time. SoundProject
// writes the common rows through the fixture's connection; the parameterised suites run their own
// statements on top of it and so rely on its exact codes, numbers and counts. A change to
// SoundProject has to be followed through the rows and expected reports of both suites. The last
// test needs none of these rows and only runs each rule's query over the schema.
class StoredRowChecksTest : public HousekeepingProject {
protected:
    // A borehole as the pages leave it after their saves: samples, their results, rock tests, coded and
    // list field tests with steps and readings, the counts of GEO_SITETEST.
    static void SoundProject()
    {
        // Sample numbers run across the kinds of sample: UD01 and SP02 are numbers 1 and 2 of
        // P0142BH001, and P0142BH002 starts at 1 again. The null SAMPLE_NUMBER of SP02 belongs to
        // the sound state; a stored number has to be the end of the code, as UD01 is.
        Exec("insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE, SAMPLE_NUMBER) values ('P0142BH001', 'P0142BH001UD01', "
             "'UD01'), ('P0142BH001', 'P0142BH001SP02', null), ('P0142BH002', 'P0142BH002UD01', 'UD01')");
        Exec("insert into GEO_CLASSIFICATION (SAMPLE_CODE) values ('P0142BH001UD01')");
        Exec("insert into GEO_CONSOLIDATION_USUAL (SAMPLE_CODE) values ('P0142BH001UD01')");
        // Both steps carry the same SAMPLE_CODE, which is sound for steps as long as the summary
        // row above exists. Deleting that summary leaves these two rows as the ROWS_HELD=2 of its
        // plant.
        Exec("insert into GEO_CONSOLIDATION (SAMPLE_CODE, CONSOL_P) values ('P0142BH001UD01', 0.1), ('P0142BH001UD01', 0.2)");
        Exec("insert into GEO_TRIAXIAL_USUAL (SAMPLE_CODE, TRI_CODE) values ('P0142BH001UD01', 'P0142BH001UD01CU')");
        // A specimen code is its TRI_CODE followed by its two-digit order: P0142BH001UD01CU with
        // order 2 gives P0142BH001UD01CU02. The plants about numbering therefore change both
        // columns, or they would break the coding rule as well.
        Exec("insert into GEO_TRIAXIAL_CU (TRI_CODE, TRICU_TESTCODE, TRICU_TESTORDER) values "
             "('P0142BH001UD01CU', 'P0142BH001UD01CU01', 1), ('P0142BH001UD01CU', 'P0142BH001UD01CU02', 2)");
        // TEST_ORDER counts within one RUNI_CODE, so N01 holds 1 and 2 and N02 starts at 1 again.
        // A lone 2 under N02 is a fault even though N01 has a 1.
        Exec("insert into GEO_ROCK_UNIAXIAL (HOLE_CODE, RUNI_CODE, TEST_ORDER) values ('P0142BH001', 'P0142BH001N01', 1), "
             "('P0142BH001', 'P0142BH001N01', 2), ('P0142BH001', 'P0142BH001N02', 1)");
        // W02 gets no steps below: a test without steps is sound, a step without its test is not.
        Exec("insert into GEO_FIELD_WATERPRESSURE (HOLE_CODE, WP_CODE) values ('P0142BH001', 'P0142BH001W01'), "
             "('P0142BH001', 'P0142BH001W02')");
        Exec("insert into GEO_WP_TEST (HOLE_CODE, WP_CODE, WPTEST_ORDER) values ('P0142BH001', 'P0142BH001W01', 1), "
             "('P0142BH001', 'P0142BH001W01', 2)");
        Exec("insert into GEO_FIELD_PERMEABILITY (HOLE_CODE, FIELDPER_CODE) values ('P0142BH001', 'P0142BH001E01')");
        Exec("insert into GEO_FIELDPER_SUB (HOLE_CODE, FIELDPER_CODE) values ('P0142BH001', 'P0142BH001E01')");
        Exec("insert into GEO_SPT (HOLE_CODE) values ('P0142BH001'), ('P0142BH001')");
        // The counts match what the inserts above stored for P0142BH001: 2 SPT rows, 2
        // water-pressure tests, 1 permeability test, no pressuremeter test and 2 samples. Later
        // updates of GEO_SITETEST have no where clause and rely on this being the counts row. A
        // counted row added above needs its count raised here too.
        Exec("insert into GEO_SITETEST (HOLE_CODE, TCRRQD_NUM, SPT_NUM, SLICKENSIDE_NUM, DSF_NUM, PRESSURE_NUM, LEAK_NUM, "
             "JEAHA_NUM, Q_NUM, RMR_NUM, SAMPLE_NUM) values ('P0142BH001', 0, 2, 0, 0, 2, 1, 0, 0, 0, 2)");
    }
};

TEST_F(StoredRowChecksTest, SoundRowsBreakNoRule)
{
    SoundProject();
    // The rules run here through the open connection and on the next line by the path of the
    // database. Comparing with an empty list makes a failure print the rules that broke.
    EXPECT_EQ(BrokenStoredRowRules(*gConn, PagesOwningRules()), QStringList());
    ExpectStoredRowsConsistent(gDBPath, PagesOwningRules());
}

// States the pages legitimately store: none breaks a rule.
struct Legitimate {
    // Becomes the name of the test, so it has to be unique in the suite and hold nothing but
    // letters, digits and spaces.
    const char* what;
    std::vector<const char*> rows;  // statements after the sound project
};

class LegitimateState : public StoredRowChecksTest, public ::testing::WithParamInterface<Legitimate> {};

TEST_P(LegitimateState, BreaksNoRule)
{
    SoundProject();
    for (const char* sql : GetParam().rows)
        Exec(QString::fromUtf8(sql));
    // A state has to keep all the rules, not only the one it comes close to. The two added
    // pressuremeter tests, for instance, come with JEAHA_NUM = 2, or the count rule would report
    // them.
    EXPECT_EQ(BrokenStoredRowRules(*gConn), QStringList());
}

// These states lie next to faults. A null SAMPLE_NUM passes, while a 1 with two samples stored is
// reported; a borehole may lack its counts row, but a row with a wrong count is reported. The SP02
// added to P0142BH002 follows its UD01, so the numbers still run 1, 2.
INSTANTIATE_TEST_SUITE_P(
    Rules, LegitimateState,
    ::testing::Values(
        // the field test page makes the row without a sample count
        Legitimate{"an empty sample count", {"update GEO_SITETEST set SAMPLE_NUM = null"}},
        // a borehole the field test page never saved has no counts row, whatever it holds
        Legitimate{"samples and tests of a borehole without counts",
                   {"insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE) values ('P0142BH002', 'P0142BH002SP02')",
                    "insert into GEO_FIELD_PRESSUREMETER (HOLE_CODE, FIELDPRES_CODE) values ('P0142BH002', 'P0142BH002D01')"}},
        // a project made elsewhere names a sample by hand: it holds its place with no number to read
        Legitimate{"a sample named by hand among numbered ones",
                   {"update GEO_SAMPLE_INFO set SAMPLE_CODE = 'P0142BH001SPT-3', SAMPLE_NUMBER = null where "
                    "SAMPLE_CODE = 'P0142BH001SP02'"}},
        // a count typed and saved with no test entered stores that many tests, their cells empty
        Legitimate{"counted tests with nothing typed",
                   {"insert into GEO_FIELD_PRESSUREMETER (HOLE_CODE, FIELDPRES_CODE) values ('P0142BH001', 'P0142BH001D01'), "
                    "('P0142BH001', 'P0142BH001D02')",
                    "update GEO_SITETEST set JEAHA_NUM = 2"}}),
    [](const ::testing::TestParamInfo<Legitimate>& info) {
        // GoogleTest accepts only letters, digits and underscores in the name of a parameterised
        // test, so the spaces are replaced: "an empty sample count" becomes an_empty_sample_count.
        QString name = QString::fromLatin1(info.param.what);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

// One fault and the report expected for it. Some plants take a further statement to keep the
// counts right: the pressuremeter test numbered 00 adds one row, so JEAHA_NUM becomes 1, and a
// permeability test moved to another borehole takes its readings along and sets LEAK_NUM to 0.
struct Planted {
    // Turned into the test's name below, so no two plants may share it; spaces and hyphens are the
    // only punctuation replaced there.
    const char* what;
    std::vector<const char*> rows;  // statements after the sound project that plant the fault
    const char* rule;               // the rule that catches it
    const char* names;              // what its report names
};

class PlantedFault : public StoredRowChecksTest, public ::testing::WithParamInterface<Planted> {};

TEST_P(PlantedFault, IsCaughtByItsRule)
{
    SoundProject();
    for (const char* sql : GetParam().rows)
        Exec(QString::fromUtf8(sql));
    const QStringList broken = BrokenStoredRowRules(gDBPath);
    QStringList caught;
    // A report line starts with the rule's name and an opening bracket. Including the bracket in
    // the prefix keeps out a rule whose name merely begins with the same words. Lines of other
    // rules are passed over, since one fault can break more than one rule.
    for (const QString& line : broken)
        if (line.startsWith(QString::fromUtf8(GetParam().rule) + " ("))
            caught << line;
    // No line means the rule missed the fault, and more than one that it reported more than was
    // planted. The check is fatal because caught[0] is read next; its message lists everything
    // reported.
    ASSERT_EQ(caught.size(), 1) << broken.join(u'\n').toStdString();
    EXPECT_TRUE(caught[0].contains(QString::fromUtf8(GetParam().names))) << caught[0].toStdString();
}

// The reports follow from SoundProject's rows after the plant. Adding 1 to the steps of W01 turns
// 1 and 2 into NUMBERS=2 3; a third SPT row against SPT_NUM=2 gives STORED=3. NX01 clashes with
// UD01 because the letters do not count. SP02 becomes SP03 by its code alone, as its SAMPLE_NUMBER
// is null; UD01 of P0142BH002 needs both columns changed, or it would break the rule on the end of
// the code too.
INSTANTIATE_TEST_SUITE_P(
    Rules, PlantedFault,
    ::testing::Values(
        Planted{"a doubled rock test number",
                {"insert into GEO_ROCK_TRIAXIAL (HOLE_CODE, RTRI_CODE, TEST_ORDER) values ('P0142BH001', 'P0142BH001T01', 1), "
                 "('P0142BH001', 'P0142BH001T01', 1)"},
                "two rock triaxial tests with one number",
                "RTRI_CODE=P0142BH001T01, TEST_ORDER=1, ROWS_HELD=2"},
        Planted{"a gap in the rock test numbers",
                {"insert into GEO_ROCK_JOINTSHEAR (HOLE_CODE, RJOINT_CODE, TEST_ORDER) values ('P0142BH001', 'P0142BH001J01', 1), "
                 "('P0142BH001', 'P0142BH001J01', 3)"},
                "joint shear tests not numbered 1 to n",
                "RJOINT_CODE=P0142BH001J01, NUMBERS=1 3"},
        Planted{"rock tests numbered from 2",
                {"update GEO_ROCK_UNIAXIAL set TEST_ORDER = 2 where RUNI_CODE = 'P0142BH001N02'"},
                "rock uniaxial tests not numbered 1 to n",
                "RUNI_CODE=P0142BH001N02, NUMBERS=2"},
        Planted{"two samples of a hole with one number",
                {"insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE) values ('P0142BH001', 'P0142BH001NX01')"},
                "two samples of a borehole with one number",
                "HOLE_CODE=P0142BH001, NUMBER=01"},
        Planted{"a sample stored twice",
                {"insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE) values ('P0142BH002', 'P0142BH002UD01')"},
                "two samples with one code",
                "SAMPLE_CODE=P0142BH002UD01, ROWS_HELD=2"},
        Planted{"a sample under the code of another hole",
                {"update GEO_SAMPLE_INFO set HOLE_CODE = 'P0142BH003' where SAMPLE_CODE = 'P0142BH002UD01'"},
                "samples whose code does not begin with their borehole's",
                "SAMPLE_CODE=P0142BH002UD01, HOLE_CODE=P0142BH003"},
        Planted{"a sample number left behind by a renumbering",
                {"update GEO_SAMPLE_INFO set SAMPLE_NUMBER = 'SP01' where SAMPLE_CODE = 'P0142BH001SP02'"},
                "samples whose SAMPLE_NUMBER is not the end of their code",
                "SAMPLE_CODE=P0142BH001SP02, SAMPLE_NUMBER=SP01"},
        Planted{"two classification rows of one sample",
                {"insert into GEO_CLASSIFICATION (SAMPLE_CODE) values ('P0142BH001UD01')"},
                "two result rows of one sample",
                "SAMPLE_CODE=P0142BH001UD01, ROWS_HELD=2"},
        Planted{"a doubled specimen number",
                {"update GEO_TRIAXIAL_CU set TRICU_TESTORDER = 1, TRICU_TESTCODE = 'P0142BH001UD01CU01' where "
                 "TRICU_TESTORDER = 2"},
                "two triaxial CU specimens with one number",
                "TRI_CODE=P0142BH001UD01CU, TRICU_TESTORDER=1, ROWS_HELD=2"},
        Planted{"a gap in the specimen numbers",
                {"update GEO_TRIAXIAL_CU set TRICU_TESTORDER = 3, TRICU_TESTCODE = 'P0142BH001UD01CU03' where "
                 "TRICU_TESTORDER = 2"},
                "triaxial CU specimens not numbered 1 to n",
                "TRI_CODE=P0142BH001UD01CU, NUMBERS=1 3"},
        Planted{"a specimen code that is not its number",
                {"update GEO_TRIAXIAL_CU set TRICU_TESTCODE = 'P0142BH001UD01CU03' where TRICU_TESTORDER = 2"},
                "triaxial CU specimens not coded by their test and number",
                "TRICU_TESTCODE=P0142BH001UD01CU03"},
        Planted{"a specimen without its test",
                {"insert into GEO_TRIAXIAL_UU (TRI_CODE, TRIUU_TESTCODE, TRIUU_TESTORDER) values ('P0142BH001UD01UU', "
                 "'P0142BH001UD01UU01', 1)"},
                "triaxial UU specimens without their test",
                "TRI_CODE=P0142BH001UD01UU"},
        Planted{"consolidation steps without their summary",
                {"delete from GEO_CONSOLIDATION_USUAL"},
                "consolidation steps without their summary",
                "SAMPLE_CODE=P0142BH001UD01, ROWS_HELD=2"},
        Planted{"a result without its sample",
                {"insert into GEO_UNCONFINED_USUAL (SAMPLE_CODE) values ('P0142BH001UD09')"},
                "soil results without their sample",
                "SAMPLE_CODE=P0142BH001UD09"},
        Planted{"a water-pressure test stored twice",
                {"insert into GEO_FIELD_WATERPRESSURE (HOLE_CODE, WP_CODE) values ('P0142BH001', 'P0142BH001W02')"},
                "two water-pressure tests with one code",
                "WP_CODE=P0142BH001W02, ROWS_HELD=2"},
        Planted{"a field test code of another hole",
                {"update GEO_FIELD_PERMEABILITY set HOLE_CODE = 'P0142BH002'",
                 "update GEO_FIELDPER_SUB set HOLE_CODE = 'P0142BH002'", "update GEO_SITETEST set LEAK_NUM = 0"},
                "permeability tests not coded by their borehole and number",
                "FIELDPER_CODE=P0142BH001E01, HOLE_CODE=P0142BH002"},
        Planted{"a field test numbered 00",
                {"insert into GEO_FIELD_PRESSUREMETER (HOLE_CODE, FIELDPRES_CODE) values ('P0142BH001', 'P0142BH001D00')",
                 "update GEO_SITETEST set JEAHA_NUM = 1"},
                "pressuremeter tests not coded by their borehole and number",
                "FIELDPRES_CODE=P0142BH001D00"},
        Planted{"a doubled step number",
                {"update GEO_WP_TEST set WPTEST_ORDER = 1"},
                "two water-pressure steps with one number",
                "WP_CODE=P0142BH001W01, WPTEST_ORDER=1, ROWS_HELD=2"},
        Planted{"steps not numbered from 1",
                {"update GEO_WP_TEST set WPTEST_ORDER = WPTEST_ORDER + 1"},
                "water-pressure steps not numbered 1 to n",
                "WP_CODE=P0142BH001W01, NUMBERS=2 3"},
        Planted{"a step without its test",
                {"insert into GEO_WP_TEST (HOLE_CODE, WP_CODE, WPTEST_ORDER) values ('P0142BH001', 'P0142BH001W05', 1)"},
                "water-pressure steps without their test",
                "WP_CODE=P0142BH001W05, ROWS_HELD=1"},
        Planted{"a reading without its test",
                {"insert into GEO_FIELDPER_SUB (HOLE_CODE, FIELDPER_CODE) values ('P0142BH001', 'P0142BH001E02')"},
                "permeability readings without their test",
                "FIELDPER_CODE=P0142BH001E02, ROWS_HELD=1"},
        Planted{"an SPT count that is not the rows",
                {"insert into GEO_SPT (HOLE_CODE) values ('P0142BH001')"},
                "an SPT count that is not the rows stored",
                "HOLE_CODE=P0142BH001, SPT_NUM=2, STORED=3"},
        Planted{"a water-pressure count above the tests",
                {"update GEO_SITETEST set PRESSURE_NUM = 3"},
                "a water-pressure test count that is not the tests stored",
                "HOLE_CODE=P0142BH001, PRESSURE_NUM=3, STORED=2"},
        Planted{"a permeability count below the tests",
                {"update GEO_SITETEST set LEAK_NUM = 0"},
                "a permeability test count that is not the tests stored",
                "HOLE_CODE=P0142BH001, LEAK_NUM=0, STORED=1"},
        Planted{"a pressuremeter count with no test stored",
                {"update GEO_SITETEST set JEAHA_NUM = 2"},
                "a pressuremeter test count that is not the tests stored",
                "HOLE_CODE=P0142BH001, JEAHA_NUM=2, STORED=0"},
        Planted{"a sample count below the samples",
                {"update GEO_SITETEST set SAMPLE_NUM = 1"},
                "a sample count that is not the samples stored",
                "HOLE_CODE=P0142BH001, SAMPLE_NUM=1, STORED=2"},
        Planted{"a gap in the sample numbers",
                {"update GEO_SAMPLE_INFO set SAMPLE_CODE = 'P0142BH001SP03' where SAMPLE_CODE = 'P0142BH001SP02'"},
                "samples of a borehole not numbered 1 to n",
                "HOLE_CODE=P0142BH001, NUMBERS=1 3"},
        Planted{"samples numbered from 2",
                {"update GEO_SAMPLE_INFO set SAMPLE_CODE = 'P0142BH002UD02', SAMPLE_NUMBER = 'UD02' where HOLE_CODE = 'P0142BH002'"},
                "samples of a borehole not numbered 1 to n",
                "HOLE_CODE=P0142BH002, NUMBERS=2"},
        Planted{"a gap in the water-pressure test numbers",
                {"update GEO_FIELD_WATERPRESSURE set WP_CODE = 'P0142BH001W03' where WP_CODE = 'P0142BH001W02'"},
                "water-pressure tests of a borehole not numbered 1 to n",
                "HOLE_CODE=P0142BH001, NUMBERS=1 3"},
        Planted{"a permeability test numbered 2 alone",
                {"update GEO_FIELD_PERMEABILITY set FIELDPER_CODE = 'P0142BH001E02'",
                 "update GEO_FIELDPER_SUB set FIELDPER_CODE = 'P0142BH001E02'"},
                "permeability tests of a borehole not numbered 1 to n",
                "HOLE_CODE=P0142BH001, NUMBERS=2"},
        Planted{"a gap in the pressuremeter test numbers",
                {"insert into GEO_FIELD_PRESSUREMETER (HOLE_CODE, FIELDPRES_CODE) values ('P0142BH001', 'P0142BH001D01'), "
                 "('P0142BH001', 'P0142BH001D03')",
                 "update GEO_SITETEST set JEAHA_NUM = 2"},
                "pressuremeter tests of a borehole not numbered 1 to n",
                "HOLE_CODE=P0142BH001, NUMBERS=1 3"}),
    [](const ::testing::TestParamInfo<Planted>& info) {
        QString name = QString::fromLatin1(info.param.what);
        // Hyphens are replaced here as well: "a water-pressure test stored twice" becomes
        // a_water_pressure_test_stored_twice. A description with other punctuation needs its own
        // replacement, or GoogleTest rejects the name.
        name.replace(u' ', u'_').replace(u'-', u'_');
        return name.toStdString();
    });

// Every rule of the table is caught by one of the plants above or is one of its kind (a table of its own
// with the same query shape): none is a query that cannot run over the project schema.
TEST_F(StoredRowChecksTest, EveryRuleRunsOverTheSchema)
{
    // The project is left as the fixture made it, without SoundProject, so this checks that each
    // query runs and not what it finds. EXPECT_NO_THROW lets the loop go on after a failure, and
    // the rule's name tells which query failed.
    for (const StoredRowRule& rule : kStoredRowRules)
        EXPECT_NO_THROW(gConn->Execute(QString::fromUtf8(rule.sql))) << rule.name;
}

}  // namespace
