#pragma once

// The rules every stored project keeps, whatever page wrote it: one table that the tests
// (tests/support/StoredRowChecks, through platform/db) and the monkey (monkey/StoredRowChecks, through
// SQLite itself) both run. Each rule is a query that returns the rows breaking it, none when the database
// holds to it; its first column names the row, test or borehole that breaks it. Plain SQLite SQL over the
// project schema (app/resources/schema); no dependency, so that both builds compile it as it stands.
//
// Every rule holds after every write of the program: the pages that number rows (the sample page, the field
// test page's coded tabs, the rock and triaxial pages) change only what they show on 삽입, 삭제 and a count,
// and their save writes the rows, their new numbers and the counts of GEO_SITETEST in one transaction.
// What stays narrower, and why:
//  - a count of GEO_SITETEST left empty is none: the field test page makes the borehole's row without
//    SAMPLE_NUM, and the sample page only updates the count of a row that is there;
//  - a borehole without a GEO_SITETEST row has no count to hold;
//  - the children of a borehole are not held to a GEO_HEADER row: no page deletes a borehole, and the
//    rows of the other tables are kept by the rules below.
// `savedBy` stays for a rule that a page's save makes hold only for the borehole it saved; none is such now.

struct StoredRowRule {
    const char* name;     // what the rule keeps, as a failure names it
    const char* sql;      // the rows that break it (each row one offence; the first column names it)
    const char* savedBy;  // null: holds after every write; else the data page whose save makes it hold for
                          // the borehole it saved (the first column is then the hole code)
};

// Rows of TABLE sharing the values of KEYS.
#define BORVANE_DOUBLED(TABLE, KEYS) "select " KEYS ", count(*) as ROWS_HELD from " TABLE " group by " KEYS " having count(*) > 1"
// Tests of CODE in TABLE whose numbers ORDER are not 1 to n (a gap, a double, or not from 1).
#define BORVANE_NUMBERED(TABLE, CODE, ORDER)                                                                          \
    "select " CODE ", group_concat(N, ' ') as NUMBERS from (select " CODE ", " ORDER " as N from " TABLE " order by " \
    CODE ", " ORDER ") group by " CODE " having min(N) <> 1 or max(N) <> count(*) or count(distinct N) <> count(*)"
// Rows of TABLE under one PARENT whose numbers, the last two characters of their CODE, are not 1 to n.
#define BORVANE_CODES_NUMBERED(TABLE, PARENT, CODE) BORVANE_NUMBERED(TABLE, PARENT, "cast(substr(" CODE ", -2) as integer)")
// Rows of CHILD whose KEY names no row of PARENT (by the same column).
#define BORVANE_ORPHANS(CHILD, KEY, PARENT)                                                                   \
    "select c." KEY " as " KEY ", count(*) as ROWS_HELD from " CHILD " c where c." KEY " is null or not exists " \
    "(select 1 from " PARENT " p where p." KEY " = c." KEY ") group by c." KEY
// Field tests of TABLE whose CODE is not the hole code, LETTER and a number 01 to 99.
#define BORVANE_FIELD_CODED(TABLE, CODE, LETTER)                                                                   \
    "select " CODE ", HOLE_CODE from " TABLE " where " CODE " is null or length(" CODE ") <> length(HOLE_CODE) + 3 " \
    "or substr(" CODE ", 1, length(HOLE_CODE)) <> HOLE_CODE or substr(" CODE ", -3, 1) <> '" LETTER "' "            \
    "or substr(" CODE ", -2) not glob '[0-9][0-9]' or substr(" CODE ", -2) = '00'"
// Boreholes whose GEO_SITETEST count COLUMN differs from their rows in TABLE (a count left empty is none).
#define BORVANE_COUNTED(COLUMN, TABLE)                                                                         \
    "select s.HOLE_CODE as HOLE_CODE, s." COLUMN " as " COLUMN ", (select count(*) from " TABLE " t where "     \
    "t.HOLE_CODE = s.HOLE_CODE) as STORED from GEO_SITETEST s where s." COLUMN " is not null and s." COLUMN " <> " \
    "(select count(*) from " TABLE " t where t.HOLE_CODE = s.HOLE_CODE)"
// Triaxial specimens of TABLE whose test code is not their test's code and their number as two digits.
#define BORVANE_SPECIMEN_CODED(TABLE, CODE, ORDER)                                                            \
    "select " CODE ", TRI_CODE, " ORDER " from " TABLE " where " CODE " is null or TRI_CODE is null or " ORDER \
    " is null or " CODE " <> TRI_CODE || printf('%02d', " ORDER ")"

inline constexpr StoredRowRule kStoredRowRules[] = {
    // Rock tests: one row per number of a sample code, numbered 1 to n.
    {"two rock uniaxial tests with one number", BORVANE_DOUBLED("GEO_ROCK_UNIAXIAL", "RUNI_CODE, TEST_ORDER"), nullptr},
    {"two rock triaxial tests with one number", BORVANE_DOUBLED("GEO_ROCK_TRIAXIAL", "RTRI_CODE, TEST_ORDER"), nullptr},
    {"two point load tests with one number", BORVANE_DOUBLED("GEO_ROCK_POINTLOAD", "ROCK_POINT_CODE, TEST_ORDER"), nullptr},
    {"two joint shear tests with one number", BORVANE_DOUBLED("GEO_ROCK_JOINTSHEAR", "RJOINT_CODE, TEST_ORDER"), nullptr},
    {"rock uniaxial tests not numbered 1 to n", BORVANE_NUMBERED("GEO_ROCK_UNIAXIAL", "RUNI_CODE", "TEST_ORDER"), nullptr},
    {"rock triaxial tests not numbered 1 to n", BORVANE_NUMBERED("GEO_ROCK_TRIAXIAL", "RTRI_CODE", "TEST_ORDER"), nullptr},
    {"point load tests not numbered 1 to n", BORVANE_NUMBERED("GEO_ROCK_POINTLOAD", "ROCK_POINT_CODE", "TEST_ORDER"), nullptr},
    {"joint shear tests not numbered 1 to n", BORVANE_NUMBERED("GEO_ROCK_JOINTSHEAR", "RJOINT_CODE", "TEST_ORDER"), nullptr},

    // Samples: one row per code, one number per borehole, the code under the borehole's, the number
    // column (when written) the code's last four characters.
    {"two samples with one code", BORVANE_DOUBLED("GEO_SAMPLE_INFO", "SAMPLE_CODE"), nullptr},
    {"two samples of a borehole with one number",
     "select HOLE_CODE, substr(SAMPLE_CODE, -2) as NUMBER, group_concat(SAMPLE_CODE, ' ') as CODES from GEO_SAMPLE_INFO "
     "group by HOLE_CODE, substr(SAMPLE_CODE, -2) having count(*) > 1",
     nullptr},
    {"samples whose code does not begin with their borehole's",
     "select SAMPLE_CODE, HOLE_CODE from GEO_SAMPLE_INFO where SAMPLE_CODE is null or HOLE_CODE is null or "
     "substr(SAMPLE_CODE, 1, length(HOLE_CODE)) <> HOLE_CODE",
     nullptr},
    // (a sample named by hand in a project made elsewhere, "SPT-3", holds a place with no number the page
    // can change: only the codes of the program's form, the hole code, two characters and two digits, are
    // numbered, each once and within 1 to n, n the borehole's samples)
    {"samples of a borehole not numbered 1 to n",
     "select HOLE_CODE, group_concat(N, ' ') as NUMBERS from (select HOLE_CODE, case when length(SAMPLE_CODE) = "
     "length(HOLE_CODE) + 4 and substr(SAMPLE_CODE, -2) glob '[0-9][0-9]' then cast(substr(SAMPLE_CODE, -2) as "
     "integer) end as N from GEO_SAMPLE_INFO order by HOLE_CODE, N) group by HOLE_CODE having count(N) > 0 and "
     "(min(N) < 1 or max(N) > count(*) or count(distinct N) <> count(N))",
     nullptr},
    {"samples whose SAMPLE_NUMBER is not the end of their code",
     "select SAMPLE_CODE, SAMPLE_NUMBER from GEO_SAMPLE_INFO where SAMPLE_NUMBER is not null and "
     "SAMPLE_NUMBER <> substr(SAMPLE_CODE, -4)",
     nullptr},

    // Soil results: one summary row per sample (per test type of a triaxial sample), specimens numbered
    // 1 to n under their test, each specimen's code its test's code and number.
    {"two result rows of one sample", BORVANE_DOUBLED("GEO_CLASSIFICATION", "SAMPLE_CODE"), nullptr},
    {"two result rows of one sample", BORVANE_DOUBLED("GEO_CBR_COMPAC", "SAMPLE_CODE"), nullptr},
    {"two result rows of one sample", BORVANE_DOUBLED("GEO_CONSOLIDATION_USUAL", "SAMPLE_CODE"), nullptr},
    {"two result rows of one sample", BORVANE_DOUBLED("GEO_UNCONFINED_USUAL", "SAMPLE_CODE"), nullptr},
    {"two triaxial summaries with one code", BORVANE_DOUBLED("GEO_TRIAXIAL_USUAL", "TRI_CODE"), nullptr},
    {"two triaxial CU specimens with one number", BORVANE_DOUBLED("GEO_TRIAXIAL_CU", "TRI_CODE, TRICU_TESTORDER"), nullptr},
    {"two triaxial UU specimens with one number", BORVANE_DOUBLED("GEO_TRIAXIAL_UU", "TRI_CODE, TRIUU_TESTORDER"), nullptr},
    {"triaxial CU specimens not numbered 1 to n", BORVANE_NUMBERED("GEO_TRIAXIAL_CU", "TRI_CODE", "TRICU_TESTORDER"), nullptr},
    {"triaxial UU specimens not numbered 1 to n", BORVANE_NUMBERED("GEO_TRIAXIAL_UU", "TRI_CODE", "TRIUU_TESTORDER"), nullptr},
    {"triaxial CU specimens not coded by their test and number",
     BORVANE_SPECIMEN_CODED("GEO_TRIAXIAL_CU", "TRICU_TESTCODE", "TRICU_TESTORDER"), nullptr},
    {"triaxial UU specimens not coded by their test and number",
     BORVANE_SPECIMEN_CODED("GEO_TRIAXIAL_UU", "TRIUU_TESTCODE", "TRIUU_TESTORDER"), nullptr},

    // Field tests with codes: one row per code, the code the borehole's, the tab's letter and a number, the
    // tests of a borehole on one tab numbered 1 to n; the steps of a water-pressure test numbered 1 to n.
    {"two water-pressure tests with one code", BORVANE_DOUBLED("GEO_FIELD_WATERPRESSURE", "WP_CODE"), nullptr},
    {"two permeability tests with one code", BORVANE_DOUBLED("GEO_FIELD_PERMEABILITY", "FIELDPER_CODE"), nullptr},
    {"two pressuremeter tests with one code", BORVANE_DOUBLED("GEO_FIELD_PRESSUREMETER", "FIELDPRES_CODE"), nullptr},
    {"water-pressure tests not coded by their borehole and number",
     BORVANE_FIELD_CODED("GEO_FIELD_WATERPRESSURE", "WP_CODE", "W"), nullptr},
    {"permeability tests not coded by their borehole and number",
     BORVANE_FIELD_CODED("GEO_FIELD_PERMEABILITY", "FIELDPER_CODE", "E"), nullptr},
    {"pressuremeter tests not coded by their borehole and number",
     BORVANE_FIELD_CODED("GEO_FIELD_PRESSUREMETER", "FIELDPRES_CODE", "D"), nullptr},
    {"water-pressure tests of a borehole not numbered 1 to n",
     BORVANE_CODES_NUMBERED("GEO_FIELD_WATERPRESSURE", "HOLE_CODE", "WP_CODE"), nullptr},
    {"permeability tests of a borehole not numbered 1 to n",
     BORVANE_CODES_NUMBERED("GEO_FIELD_PERMEABILITY", "HOLE_CODE", "FIELDPER_CODE"), nullptr},
    {"pressuremeter tests of a borehole not numbered 1 to n",
     BORVANE_CODES_NUMBERED("GEO_FIELD_PRESSUREMETER", "HOLE_CODE", "FIELDPRES_CODE"), nullptr},
    {"two water-pressure steps with one number", BORVANE_DOUBLED("GEO_WP_TEST", "WP_CODE, WPTEST_ORDER"), nullptr},
    {"water-pressure steps not numbered 1 to n", BORVANE_NUMBERED("GEO_WP_TEST", "WP_CODE", "WPTEST_ORDER"), nullptr},

    // Rows without the row they belong to.
    {"water-pressure steps without their test", BORVANE_ORPHANS("GEO_WP_TEST", "WP_CODE", "GEO_FIELD_WATERPRESSURE"), nullptr},
    {"permeability readings without their test", BORVANE_ORPHANS("GEO_FIELDPER_SUB", "FIELDPER_CODE", "GEO_FIELD_PERMEABILITY"),
     nullptr},
    {"triaxial CU specimens without their test", BORVANE_ORPHANS("GEO_TRIAXIAL_CU", "TRI_CODE", "GEO_TRIAXIAL_USUAL"), nullptr},
    {"triaxial UU specimens without their test", BORVANE_ORPHANS("GEO_TRIAXIAL_UU", "TRI_CODE", "GEO_TRIAXIAL_USUAL"), nullptr},
    {"consolidation steps without their summary", BORVANE_ORPHANS("GEO_CONSOLIDATION", "SAMPLE_CODE", "GEO_CONSOLIDATION_USUAL"),
     nullptr},
    {"soil results without their sample", BORVANE_ORPHANS("GEO_CLASSIFICATION", "SAMPLE_CODE", "GEO_SAMPLE_INFO"), nullptr},
    {"soil results without their sample", BORVANE_ORPHANS("GEO_CBR_COMPAC", "SAMPLE_CODE", "GEO_SAMPLE_INFO"), nullptr},
    {"soil results without their sample", BORVANE_ORPHANS("GEO_CONSOLIDATION_USUAL", "SAMPLE_CODE", "GEO_SAMPLE_INFO"), nullptr},
    {"soil results without their sample", BORVANE_ORPHANS("GEO_CONSOLIDATION", "SAMPLE_CODE", "GEO_SAMPLE_INFO"), nullptr},
    {"soil results without their sample", BORVANE_ORPHANS("GEO_UNCONFINED_USUAL", "SAMPLE_CODE", "GEO_SAMPLE_INFO"), nullptr},
    {"soil results without their sample", BORVANE_ORPHANS("GEO_TRIAXIAL_USUAL", "SAMPLE_CODE", "GEO_SAMPLE_INFO"), nullptr},

    // GEO_SITETEST's counts against the stored rows, each written by its page's save with the rows: the
    // field test page's for the tests of every tab, the sample page's for the samples.
    {"a TCR/RQD count that is not the rows stored", BORVANE_COUNTED("TCRRQD_NUM", "GEO_RQD"), nullptr},
    {"an SPT count that is not the rows stored", BORVANE_COUNTED("SPT_NUM", "GEO_SPT"), nullptr},
    {"a joint spacing count that is not the rows stored", BORVANE_COUNTED("SLICKENSIDE_NUM", "GEO_SLICKENSIDE_INFO"), nullptr},
    {"a DSF count that is not the rows stored", BORVANE_COUNTED("DSF_NUM", "GEO_DSF"), nullptr},
    {"a Q count that is not the rows stored", BORVANE_COUNTED("Q_NUM", "GEO_Q"), nullptr},
    {"an RMR count that is not the rows stored", BORVANE_COUNTED("RMR_NUM", "GEO_RMR"), nullptr},
    {"a water-pressure test count that is not the tests stored", BORVANE_COUNTED("PRESSURE_NUM", "GEO_FIELD_WATERPRESSURE"), nullptr},
    {"a permeability test count that is not the tests stored", BORVANE_COUNTED("LEAK_NUM", "GEO_FIELD_PERMEABILITY"), nullptr},
    {"a pressuremeter test count that is not the tests stored", BORVANE_COUNTED("JEAHA_NUM", "GEO_FIELD_PRESSUREMETER"), nullptr},
    {"a sample count that is not the samples stored", BORVANE_COUNTED("SAMPLE_NUM", "GEO_SAMPLE_INFO"), nullptr},
};

#undef BORVANE_DOUBLED
#undef BORVANE_NUMBERED
#undef BORVANE_CODES_NUMBERED
#undef BORVANE_ORPHANS
#undef BORVANE_FIELD_CODED
#undef BORVANE_COUNTED
#undef BORVANE_SPECIMEN_CODED
