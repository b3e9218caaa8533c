// The template database Pelvorn.mdb: its tables, its code tables' rows, and the statements of the
// data pages run against a copy of it, as a new project gets it.

#include "app/foundation/DbConnection.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/modGlobal.h"
#include "platform/db/Connection.h"

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Checks that a new project's database can serve the data pages. Each test gets a fresh copy of
// the template, opened through conn_, so rows written by one test are not there in the next and
// the template itself stays untouched. One group of tests compares the copy's schema and starting
// rows with ExpectedTables(); another feeds the pages' own SQL through RunCases(), where the cases
// of one list share the copy and often build on the rows of earlier ones. The remaining tests
// check the contents of the code tables and the rules the columns enforce, reading values through
// First() and Column().
class TemplateDbTest : public ::testing::Test {
protected:
    // Prepares the copy in steps that depend on each other: program folder, temporary folder,
    // template, copy, permissions, connection. The checks are fatal, and googletest skips the test
    // body after a fatal failure in SetUp, so no test runs on a database that is missing or half
    // prepared.
    void SetUp() override
    {
        // A folder already set in the environment wins; the one compiled in is just the fallback.
        // This has to come before the first TemplateDatabasePath() call below, and the value stays
        // set for the rest of the process.
        if (qEnvironmentVariableIsEmpty("BORVANE_PROGRAM_DIR"))
            qputenv("BORVANE_PROGRAM_DIR", BORVANE_BUILD_PROGRAM_DIR);
        // QTemporaryDir reports a failed creation through isValid() and not by throwing, so it is
        // asked before any path is built from it.
        ASSERT_TRUE(dir_.isValid());
        // Checked apart from the copy so that a wrong program folder shows up as the path that was
        // tried, and not as a bare failed copy.
        ASSERT_TRUE(QFile::exists(TemplateDatabasePath())) << TemplateDatabasePath().toStdString();
        path_ = dir_.filePath(QStringLiteral("Project.mdb"));
        // QFile::copy does not overwrite an existing file. That is no obstacle here, as the
        // temporary folder is new for every test.
        ASSERT_TRUE(QFile::copy(TemplateDatabasePath(), path_));
        // QFile::copy carries the permissions of the source over to the copy. A template installed
        // read-only would give a read-only project, and every insert and update in these tests
        // would be refused.
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        conn_.Open(ProjectConnectionString(path_));
    }

    // Gives the first column of the first row as text. The marker "<no row>" keeps an empty result
    // apart from a row that holds an empty text, so a caller can expect either one. Further
    // columns and rows are ignored without a failure, so a query that must give exactly one row
    // needs its own check of RecordCount().
    QString First(const QString& sql, const std::vector<db::Value>& params = {})
    {
        // The values in params stand for the question marks of the statement, in the order in
        // which they appear. A refused statement throws db::Error, which is not caught here and
        // therefore fails the calling test.
        db::Recordset rs = conn_.Execute(sql, params);
        return rs.RecordCount() > 0 ? rs.Fields(0).ToString() : QStringLiteral("<no row>");
    }

    // Collects the first column of every row, in the order the query gives them. The order means
    // something only if the statement has an "order by".
    QStringList Column(const QString& sql, const std::vector<db::Value>& params = {})
    {
        QStringList out;
        // The end is tested before the first read, so a query without rows gives an empty list. A
        // loop over that list then checks nothing, which a caller has to keep in mind.
        for (db::Recordset rs = conn_.Execute(sql, params); !rs.EOF_(); rs.MoveNext())
            out << rs.Fields(0).ToString();
        return out;
    }

    // Members are destroyed in reverse order, so conn_ goes first and dir_ last. The folder is
    // deleted with its contents after the connection object is gone; declaring dir_ below conn_
    // would delete the database file under a live connection.
    QTemporaryDir dir_;
    QString path_;
    db::Connection conn_;
};

// Every table a page reads or writes, with every column the pages name.
const std::map<QString, QStringList>& ExpectedTables()
{
    // Built once, on the first call, and shared by reference afterwards. Adjacent string literals
    // are joined before split(' ') sees them, so each continued line must end with a space:
    // without it the last name of one line and the first of the next become one name that no table
    // has. A double space would add an empty name, which fails too. Spelling and letter case
    // count, because the schema test compares them exactly. A table added here with an upper-case
    // "GEO_" is also picked up by ProjectTablesStartEmpty.
    static const std::map<QString, QStringList> tables = {
        {"GEO_PROJECT_INFO",
         QString("CLASS_CODE PROJECT_CODE INSTRUCTION_NAME INSTRUCTION_DESC PROJECT_NAME CONSTRUCTION_NAME "
                 "PROJECT_MASTER_COMPANY PROJECT_CONST_COMPANY PROJECT_DESIGN_COMPANY PROJECT_ADMIN_COMPANY "
                 "PROJECT_WORK_COMPANY PROJECT_START_DATE PROJECT_END_DATE HOLE_NUMBER PROJECT_DESC PRO_GOAL "
                 "PROJECT_RANGE PROJECT_START_SPOT PROJECT_END_SPOT HOLE_CB_NUM HOLE_SB_NUM HOLE_BB_NUM HOLE_TB_NUM "
                 "HOLE_BH_NUM HOLE_TESTPITT_NUM HOLE_ORGERBORING_NUM").split(' ')},
        {"GEO_TOPO_GEOLOGY", QString("PROJECT_CODE TGEO_TOPOGRAPHY TGEO_GEOLOGY TGEO_REMARK").split(' ')},
        {"GEO_HEADER",
         QString("PROJECT_CODE HOLE_CODE HOLE_NAME HOLE_ADMINISTRATIVE_DISTRICT HOLE_COORDINATE HOLE_LOCATION_TM_X "
                 "HOLE_LOCATION_TM_Y HOLE_LOCATION_LATITUDE HOLE_LOCATION_LONGITUDE HOLE_BORING_BY HOLE_INSPECTED_BY "
                 "HOLE_DATE_FROM HOLE_DATE_TO HOLE_DB_INPUTDAY HOLE_DB_INPUTBY HOLE_DB_INPUTCOMP HOLE_TOTAL_DEPTH "
                 "HOLE_EL HOLE_WL HOLE_CASING_DEPTH HOLE_DIA HOLE_DESC HOLE_BORING_METHOD HOLE_BORING_MACHINE "
                 "HOLE_LAYER_NUM BORING_DIRECTIOIN SITE_PIC SITE_LOCAL SITE_DESC CORE_PIC CORE_LOCAL CORE_DESC "
                 "HOLE_TYPE HOLE_OR_TM_X HOLE_OR_TM_Y").split(' ')},
        {"GEO_SELECTCLASS_INFO",
         QString("HOLE_CODE LAB_CHECK STAN_SPT STAN_SLICKENSIDE STAN_TCRRQD STAN_DSF STAN_RMR STAN_Q "
                 "FIELD_WATERPRESSURE FIELD_PERMEABLITY FIELD_PRESSUREMETER SAND_CLASSIFICATION SAND_CBR "
                 "SAND_CONSOLIDATION SAND_UNCONFINEDCOMP SAND_TRIAXIAL ROCK_UNIXIAL ROCK_TRIAXIAL ROCK_LOADPOINT "
                 "ROCK_JOINTSHEAR").split(' ')},
        {"GEO_LAYER_INFO",
         QString("HOLE_CODE LAYER_DEPTH_FROM LAYER_DEPTH_TO LAYER_THICKNESS LAYER_CODE LAYER_ENG_NAME "
                 "LAYER_SCIENCE_NAME LAYER_SOIL_COLOR LAYER_DESC").split(' ')},
        {"GEO_SAMPLE_INFO",
         QString("HOLE_CODE SAMPLE_CODE SAMPLE_NUMBER SAMPLE_DEPTH_FROM SAMPLE_DEPTH_TO SAMPLE_SAMPLING_METHOD "
                 "SAMPLE_SHAPE SAMPLE_USCS SAMPLE_WC SAMPLE_LL SAMPLE_PI SAMPLE_RD SAMPLE_GS").split(' ')},
        {"GEO_SITETEST",
         QString("HOLE_CODE TCRRQD_NUM SPT_NUM SLICKENSIDE_NUM DSF_NUM PRESSURE_NUM LEAK_NUM JEAHA_NUM Q_NUM RMR_NUM "
                 "SAMPLE_NUM").split(' ')},
        {"GEO_SPT", QString("HOLE_CODE DEPTH_SPT SPT_N SPT_DEPTH").split(' ')},
        {"GEO_RQD", QString("HOLE_CODE RT_DEPTH_FROM RT_DEPTH_TO TCR RQD").split(' ')},
        {"GEO_DSF",
         QString("HOLE_CODE DSF_DEPTH_FROM DSF_DEPTH_TO DSF_DECOMPOSITION DSF_STRENGTH DSF_FRACTURING").split(' ')},
        {"GEO_SLICKENSIDE_INFO",
         QString("HOLE_CODE SLICKENSIDE_DEPTH_FROM SLICKENSIDE_DEPTH_TO SLICKENSIDE_MAX SLICKENSIDE_MIN "
                 "SLICKENSIDE_AVG SLICKENSIDE_DIRECTION SLICKENSIDE_ANGLE SLICKENSIDE_ROUGH").split(' ')},
        {"GEO_Q",
         QString("PROJECT_CODE HOLE_CODE DEPTH_FROM DEPTH_TO ROCK_TYPE RQD RQD_DESC JN JN_DESC JR JR_DESC JA JA_DESC "
                 "JW JW_DESC SRF SRF_DESC").split(' ')},
        {"GEO_RMR",
         QString("PROJECT_CODE HOLE_CODE DEPTH_FROM DEPTH_TO ROCK_TYPE ROCK_STRENGTH ROCK_STRENGTH_POINT "
                 "ROCK_STRENGTH_DESC RQD RQD_POINT RQD_DESC JOINTS_SPACING JOINTS_SPACING_POINT JOINTS_SPACING_DESC "
                 "JOINT_CONDITION JOINT_CONDITION_POINT GROUNDWATER_CONDITION GROUNDWATER_CONDITION_POINT "
                 "JOINT_ORIENTATION JOINT_ORIENTATION_POINT JOINT_ORIENTATION_DESC").split(' ')},
        {"GEO_WP_TEST",
         QString("HOLE_CODE WP_CODE WPTEST_ORDER WPTEST_WATER_PRESSURE WPTEST_TOTAL_HEAD WPTEST_QUANTITY "
                 "WPTEST_PERMEABILITY WPLUGEON_PRESSURE WPLUGEON_INJECT_WATER WPLUGEON_LU").split(' ')},
        {"GEO_FIELD_WATERPRESSURE",
         QString("HOLE_CODE WP_CODE FIELDWP_PACKER_TYPE FIELDWP_DEPTH_FROM FIELDWP_DEPTH_TO FIELDWP_TEST_SPACING "
                 "FIELDWB_WATER_PRESSURE FIELDWP_AVG_PERMEABILITY FIELDWP_LU FIELDWP_INSPECTED_BY FIELDWP_CHECKED_BY "
                 "FIELDWP_REMARK GRAPH_IMAGE GRAPH_LOCAL").split(' ')},
        {"GEO_FIELDPER_SUB",
         QString("HOLE_CODE FIELDPER_CODE FIELDPER_SUB_TIME FIELDPER_SUB_TOTAL_HEAD FIELDPER_SUB_FALLING_HEAD "
                 "FIELDPER_SUB_WATER_LOOSE FIELDPER_SUB_QUANTITY FIELDPER_SUB_PERMEABILITY").split(' ')},
        {"GEO_FIELD_PERMEABILITY",
         QString("HOLE_CODE FIELDPER_CODE FIELDPER_DEPTH_FROM FIELDPER_DEPTH_TO FIELDPER_CASING_DIA "
                 "FIELDPER_CASING_HEIGHT FIELDPER_AVG_PERMEABILITY FIELDPER_INSPECTED_BY FIELDPER_CHECKED_BY "
                 "FIELDPER_REMARK GRAPH_IMAGE GRAPH_LOCAL").split(' ')},
        {"GEO_FIELD_PRESSUREMETER",
         QString("HOLE_CODE FIELDPRES_CODE FIELDPRES_DEPTH FIELDPRES_KP FIELDPRES_EP FIELDPRES_TUBE_TYPE "
                 "FIELDPRES_INSPECTED_BY FIELDPRES_CHECKED_BY GRAPH_IMAGE GRAPH_LOCAL").split(' ')},
        {"GEO_CBR_COMPAC",
         QString("SAMPLE_CODE CBR_MOD_CBR CBR_D_RD CBR_D_GS CBR_D_COMPACTION CBR_D_CMC CBR_A_RD CBR_A_GS "
                 "CBR_A_COMPACTION CBR_A_CMC CBR_55_SWELLING CBR_55_SOAKING CBR_55_MOULDING CBR_25_SWELLING "
                 "CBR_25_SOAKING CBR_25_MOULDING CBR_10_SWELLING CBR_10_SOAKING CBR_10_MOULDING GRAPH_IMAGE1 "
                 "GRAPH_LOCAL1 GRAPH_IMAGE2 GRAPH_LOCAL2").split(' ')},
        {"GEO_CLASSIFICATION",
         QString("SAMPLE_CODE CLASSI_NATURE CLASSI_GRAVEL CLASSI_SAND CLASSI_SILT CLASSI_CLAY CLASSI_D10 CLASSI_D30 "
                 "CLASSI_D60 CLASSI_CU CLASSI_CG CLASSI_NO4 CLASSI_NO6 CLASSI_NO8 CLASSI_NO10 CLASSI_NO12 CLASSI_NO16 "
                 "CLASSI_NO20 CLASSI_NO30 CLASSI_NO40 CLASSI_NO50 CLASSI_NO60 CLASSI_NO70 CLASSI_NO100 CLASSI_NO140 "
                 "CLASSI_NO200 CLASSI_NO005 GRAPH_IMAGE GRAPH_LOCAL").split(' ')},
        {"GEO_CONSOLIDATION_USUAL",
         QString("SAMPLE_CODE CONSOL_SAMPLE_DIA CONSOL_SAMPLE_HEIGHT CONSOL_WS CONSOL_W0 CONSOL_WF CONSOL_S0 "
                 "CONSOL_SF CONSOL_RD CONSOL_RF CONSOL_PC CONSOL_CC GRAPH_IMAGE GRAPH_LOCAL").split(' ')},
        {"GEO_CONSOLIDATION",
         QString("SAMPLE_CODE CONSOL_P CONSOL_SETTLEMENT CONSOL_T90 CONSOL_E CONSOL_TWOHA CONSOL_AV CONSOL_CV "
                 "CONSOL_MV CONSOL_K CONSOL_RP").split(' ')},
        {"GEO_UNCONFINED_USUAL",
         QString("SAMPLE_CODE UNCONF_RINGFACTOR UNCONF_LOAD_SCALE UNCONF_UNDISTURB_HEIGHT UNCONF_UNDISTURB_DIA "
                 "UNCONF_UNDISTURB_W UNCONF_UNDISTURB_RT UNCONF_UNDISTURB_E UNCONF_UNDISTURB_S "
                 "UNCONF_UNDISTURB_COMPSTRENGTH UNCONF_REMOULD_HEIGHT UNCONF_REMOULD_DIA UNCONF_REMOULD_W "
                 "UNCONF_REMOULD_RT UNCONF_REMOULD_E UNCONF_REMOULD_S UNCONF_REMOULD_COMPSTRENGTH UNCONF_SAMPLE_SHAPE "
                 "GRAPH_IMAGE GRAPH_LOCAL").split(' ')},
        {"GEO_TRIAXIAL_USUAL",
         QString("SAMPLE_CODE TRI_CODE TRI_TYPEOFSAMPLE TRI_TYPEOFTEST TRI_TYPEOFCONTROLLEDTEST TRI_NOSTRAIN "
                 "TRI_PHI_U TRI_CU").split(' ')},
        {"GEO_TRIAXIAL_CU",
         QString("TRI_CODE TRICU_TESTORDER TRICU_TESTCODE TRICU_W0 TRICU_RD0 TRICU_S0 TRICU_E0 TRICU_WF TRICU_RDF "
                 "TRICU_SF TRICU_EF TRICU_U0 TRICU_SIGMA3 TRICU_MAXSIGMA TRICU_ULTSIGMA TRICU_D0 TRICU_H0 TRICU_UF "
                 "GRAPH_IMAGE1 GRAPH_IMAGE2 GRAPH_LOCAL1 GRAPH_LOCAL2").split(' ')},
        {"GEO_TRIAXIAL_UU",
         QString("TRI_CODE TRIUU_TESTORDER TRIUU_TESTCODE TRIUU_W0 TRIUU_RD0 TRIUU_S0 TRIUU_E0 TRIUU_U0 "
                 "TRIUU_SIGMA3 TRIUU_MAXSIGMA TRIUU_ULTSIGMA TRIUU_D0 TRIUU_H0 GRAPH_IMAGE1 GRAPH_IMAGE2 GRAPH_LOCAL1 "
                 "GRAPH_LOCAL2").split(' ')},
        {"GEO_ROCK_JOINTSHEAR",
         QString("HOLE_CODE RJOINT_CODE TEST_ORDER RJOINT_DEPTH_FROM RJOINT_DEPTH_TO RJOINT_PHI RJOINT_C "
                 "RJOINT_NORAML_STRESS RJOINT_SHEAR_STRESS RJOINT_JCS GRAPH_IMAGE GRAPH_LOCAL").split(' ')},
        {"GEO_ROCK_POINTLOAD",
         QString("HOLE_CODE ROCK_POINT_CODE TEST_ORDER DEPTH_FROM DEPTH_TO DIA LENGTH TESILESTRENGTH POINTSTRENGTH "
                 "UNIAXIAL GRAPH_IMAGE GRAPH_LOCAL").split(' ')},
        {"GEO_ROCK_TRIAXIAL",
         QString("HOLE_CODE RTRI_CODE TEST_ORDER RTRI_DEPTH_FROM RTRI_DEPTH_TO RTRI_PHI RTRI_C RTRI_TENSILESTRENGTH "
                 "RTRI_50_DIA RTRI_50_LENGTH RTRI_50_CONFPRES RTRI_50_MAXSTRENGTH RTRI_100_DIA RTRI_100_LENGTH "
                 "RTRI_100_CONFPRES RTRI_100_MAXSTRENGTH RTRI_150_DIA RTRI_150_LENGTH RTRI_150_CONFPRES "
                 "RTRI_150_MAXSTRENGTH GRAPH_IMAGE GRAPH_LOCAL").split(' ')},
        {"GEO_ROCK_UNIAXIAL",
         QString("HOLE_CODE RUNI_CODE TEST_ORDER RUNI_DEPTH_FROM RUNI_DEPTH_TO RUNI_LENGTH RUNI_DIA RUNI_GS "
                 "RUNI_WAVEV RUNI_POROSITY RUNI_ABS RUNI_UNI_STRENGTH RUNI_YOUNG RUNI_POISSON GRAPH_IMAGE1 "
                 "GRAPH_LOCAL1 GRAPH_IMAGE2 GRAPH_LOCAL2").split(' ')},
        {"GEO_SAMPLE_SHAPE_TB", QString("SHAPE_CODE SHAPE_NAME").split(' ')},
        {"GEO_SAMPLE_METHOD_TB", QString("METHOD_CODE METHOD_NAME").split(' ')},
        {"GEO_ENG_LAYER", QString("ID ENG_LAYER_NAME").split(' ')},
        {"GEO_COORDINATE", QString("COORDINATE_CODE COORDINATE_S").split(' ')},
        {"geo_district", QString("LD_ID LD_DISTRICTCODE").split(' ')},
        {"geo_m_district", QString("MD_ID MD_DISTRICTCODE MD_LARGEDISTRICTID minx maxx miny maxy").split(' ')},
        {"geo_class", QString("class_code class_name").split(' ')},
        {"geo_class_detail", QString("class_detail_code class_detail_name class_code").split(' ')},
        {"geo_construction", QString("CONSTRUCTION_CODE CONSTRUCTION_NAME").split(' ')},
        {"geo_Institution", QString("Institution_code Institution_name").split(' ')},
        {"GEO_MASTER_COMPANY", QString("MASTER_ID MASTER_NAME").split(' ')},
        {"geo_hole_dia", QString("hole_dia").split(' ')},
        {"GEO_BORING_METHOD", QString("METHOD_ID BORING_METHOD").split(' ')},
    };
    return tables;
}

// Compares in one direction: whatever ExpectedTables() names must exist, while further tables or
// columns in the template go unreported. The comparison respects letter case, although the
// statements of the pages do not keep to one spelling, as with geo_header and GEO_HEADER.
TEST_F(TemplateDbTest, HoldsEveryTableWithEveryColumn)
{
    // Reads the whole schema once and groups it by table, one catalogue row per column. The
    // lookups below then need no further queries.
    std::map<QString, QSet<QString>> catalogue;
    for (db::Recordset rs = conn_.OpenSchemaColumns(); !rs.EOF_(); rs.MoveNext())
        catalogue[rs.Fields("TABLE_NAME").ToString()].insert(rs.Fields("COLUMN_NAME").ToString());
    for (const auto& [table, columns] : ExpectedTables()) {
        // Fatal, so the first missing table ends the test. It also guards the indexing below,
        // since operator[] on a map would quietly add an empty entry for an unknown table and
        // report each of its columns as missing.
        ASSERT_TRUE(catalogue.count(table)) << "missing table " << table.toStdString();
        // Columns are checked without stopping, so one run lists all the missing columns of a
        // table.
        for (const QString& column : columns)
            EXPECT_TRUE(catalogue[table].contains(column))
                << "missing column " << table.toStdString() << "." << column.toStdString();
    }
}

// FieldExists() is handed neither a connection nor a path, so the test points the global gDBPath
// at the copy before asking.
TEST_F(TemplateDbTest, BoreholeHeaderHasTheColumnsTheOpenAndThePageTestFor)
{
    // File, Open adds the two coordinate columns only where they are missing, and the borehole page
    // uses HOLE_DESC only where it exists: a new project has all three, spelled exactly.
    gDBPath = path_;
    // These checks are non-fatal on purpose of order: an ASSERT that failed here would return
    // before gDBPath is cleared below.
    EXPECT_TRUE(FieldExists("GEO_HEADER", "HOLE_OR_TM_X"));
    EXPECT_TRUE(FieldExists("GEO_HEADER", "HOLE_OR_TM_Y"));
    EXPECT_TRUE(FieldExists("GEO_HEADER", "HOLE_DESC"));
    // The global outlives the test, while the temporary folder does not. Clearing it keeps later
    // tests in this process from finding the path of a deleted file.
    gDBPath.clear();
}

// Tells project tables from code tables by name alone. A row left in a project table of the
// template would turn up in every new project.
TEST_F(TemplateDbTest, ProjectTablesStartEmpty)
{
    // ExpectedTables() serves as the list of names here; its column lists are not used.
    for (const auto& [table, columns] : ExpectedTables()) {
        // The prefix test respects letter case, so tables written in lower case, such as
        // geo_district and geo_class, are passed over by it. The code tables in upper case need
        // the other conditions: GEO_SAMPLE_SHAPE_TB drops out by its ending and GEO_COORDINATE by
        // its name, while GEO_SPT stays and must be empty. A new code table with an upper-case
        // prefix has to be added to this condition, or its rows will be reported as leftovers.
        if (!table.startsWith("GEO_") || table.endsWith("_TB") || table == "GEO_ENG_LAYER" ||
            table == "GEO_COORDINATE" || table == "GEO_MASTER_COMPANY" || table == "GEO_BORING_METHOD")
            continue;
        // A count gives one row even for an empty table, so the expected text is "0" and not "<no
        // row>".
        EXPECT_EQ(First("select count(*) as co from " + table), "0") << table.toStdString();
    }
}

// One statement of a page, with its parameters, and what it gives: for a query the text of the first
// column of the first row (or "<no row>"), for a change the number of rows it changed.
struct Case {
    // A label for the failure trace; it has no influence on how the case runs.
    const char* page;
    // Whether this counts as a query or a change is decided by its first word, see RunCases().
    QString sql;
    // One value for each question mark, in order. A default db::Value() stands for null, which is
    // not the same as an empty text: numeric columns take the first and refuse the second.
    std::vector<db::Value> params;
    // Compared as text even for numbers, so it must match the way the value is written out: a
    // stored 12.5 is expected as "12.5".
    QString expect;
};

// Runs the cases in order on the copy; a change's expectation is "changed N".
void RunCases(db::Connection& conn, const std::vector<Case>& cases)
{
    // The cases share one connection and nothing is undone between them, so a case sees the rows
    // that the earlier ones left. Moving or removing an insert can therefore break expectations
    // further down.
    for (const Case& c : cases) {
        // Names the page and the statement in every failure of this round, since all the cases
        // report from the same source lines.
        SCOPED_TRACE(std::string(c.page) + ": " + c.sql.toStdString());
        db::Recordset rs;
        try {
            rs = conn.Execute(c.sql, c.params);
        } catch (const db::Error& e) {
            // A refused statement is recorded and the list goes on. Later cases that needed its
            // rows will then fail as well, so the first failure in the output is the one to look
            // at.
            ADD_FAILURE() << "refused: " << e.what();
            continue;
        }
        // Leading blanks and letter case are ignored, so "SELECT A.PROJECT_CODE ..." is a query as
        // well. A statement starting with any other word is judged by its count of changed rows.
        const bool isQuery = c.sql.trimmed().startsWith("select", Qt::CaseInsensitive);
        // RecordsAffected() belongs to the connection and not to the recordset, so it is read
        // before the next statement runs. For a query just the first field is compared; the other
        // selected columns merely have to exist for the statement to be accepted.
        const QString got = isQuery
            ? (rs.RecordCount() > 0 ? rs.Fields(0).ToString() : QStringLiteral("<no row>"))
            : QStringLiteral("changed %1").arg(conn.RecordsAffected());
        // Converted to std::string so that a mismatch is printed as readable text, which matters
        // for the Korean names.
        EXPECT_EQ(got.toStdString(), c.expect.toStdString());
    }
}

// Follows one project from its first insert through a borehole, its layers and samples to the
// boring log, the metadata wizard and the removal of holes. The test starts on an empty copy, and
// every later case relies on the codes used by the first inserts.
TEST_F(TemplateDbTest, ProjectAndBoreholePagesStatementsRun)
{
    // Codes are built from the left: "P0142" is the project, "CB" the kind of hole and "001" its
    // number. Layer and sample codes append to these ten characters, which is why the statements
    // can find the hole with mid(LAYER_CODE,1,10) and the project and kind with
    // mid(HOLE_CODE,1,7).
    const QString hole = "P0142CB001";
    // Some results depend on earlier cases. The hole is found by "p0142cb001" too, as the
    // comparison ignores letter case. Its depth is read as 15.5 before the update to 18. Sample
    // SS02 is renamed to DS02 and starts at depth 0, so the boring log lists it ahead of UD01,
    // which starts at 1. In the removal cases, codes above "P0142CB000" with the prefix "P0142CB"
    // match the one hole, while the delete for codes above "P0142CB001" changes 0 rows, because
    // both samples belong to that very hole.
    RunCases(conn_, {
        {"project", "select count(*) as co from geo_project_info", {}, "0"},
        {"project",
         "insert into geo_project_info(CLASS_CODE,PROJECT_CODE,INSTRUCTION_NAME,INSTRUCTION_DESC,PROJECT_NAME,"
         "CONSTRUCTION_NAME,PROJECT_MASTER_COMPANY,PROJECT_CONST_COMPANY,PROJECT_DESIGN_COMPANY,PROJECT_ADMIN_COMPANY,"
         "PROJECT_WORK_COMPANY,PROJECT_START_DATE,PROJECT_END_DATE,HOLE_NUMBER,PROJECT_DESC,PRO_GOAL,PROJECT_RANGE,"
         "PROJECT_START_SPOT,PROJECT_END_SPOT,HOLE_CB_NUM,HOLE_SB_NUM,HOLE_BB_NUM,HOLE_TB_NUM,HOLE_BH_NUM,"
         "HOLE_TESTPITT_NUM,HOLE_ORGERBORING_NUM) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
         {"0101", "P0142", "도로", "1.2~3.4", "국도 확장", "시공", "한국도로공사", "", "", "", "지반조사",
          "2026-01-05", "2026-12-31", "3", "", "조사", "12.5", "110001종로", "110002", "2", "0", "1", "0", "0", "0",
          "0"},
         "changed 1"},
        {"hole numbering",
         "select HOLE_CB_NUM,HOLE_SB_NUM,HOLE_BB_NUM,HOLE_TB_NUM,HOLE_BH_NUM,HOLE_TESTPITT_NUM,"
         "HOLE_ORGERBORING_NUM FROM GEO_PROJECT_INFO", {}, "2"},
        {"project", "select PROJECT_RANGE from geo_project_info", {}, "12.5"},
        {"topography", "select count(*) as co from GEO_TOPO_GEOLOGY where PROJECT_CODE = ?", {"P0142"}, "0"},
        {"topography",
         "insert into GEO_TOPO_GEOLOGY(PROJECT_CODE,TGEO_TOPOGRAPHY,TGEO_GEOLOGY,TGEO_REMARK) values ('P0142',?,?,?)",
         {"구릉지", "화강암", ""}, "changed 1"},
        {"borehole",
         "Insert into geo_header(PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_ADMINISTRATIVE_DISTRICT, HOLE_COORDINATE,"
         " HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y, HOLE_LOCATION_LATITUDE, HOLE_LOCATION_LONGITUDE, HOLE_BORING_BY,"
         " HOLE_INSPECTED_BY, HOLE_DATE_FROM, HOLE_DATE_TO, HOLE_DB_INPUTDAY, HOLE_TOTAL_DEPTH, HOLE_EL, HOLE_WL,"
         " HOLE_CASING_DEPTH, HOLE_DIA, HOLE_DESC, HOLE_BORING_METHOD, HOLE_BORING_MACHINE, HOLE_LAYER_NUM,"
         " BORING_DIRECTIOIN, SITE_PIC, SITE_LOCAL, SITE_DESC, CORE_PIC, CORE_LOCAL, CORE_DESC, HOLE_TYPE,"
         " HOLE_OR_TM_X, HOLE_OR_TM_Y) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
         {"P0142", hole, "BH-1", "110001세종로", "3", 197978.1, 451557.7, 373558.68, 1265840.44, "홍길동", "김감리",
          "2026-03-02", "2026-03-04", "2026-03-05", "15.5", "-12.3", db::Value(), db::Value(), "NX", "비고",
          "회전수세식", "YT-150", "2", "NE30", "0", "0", "", "0", "0", "", "Boring", "203769.128", "443270.103"},
         "changed 1"},
        {"borehole", "select HOLE_NAME from GEO_HEADER where HOLE_CODE = ?", {"p0142cb001"}, "BH-1"},
        {"borehole", "select HOLE_EL from GEO_HEADER where HOLE_CODE = ?", {hole}, "-12.3"},
        {"layer", "select HOLE_TOTAL_DEPTH, HOLE_LAYER_NUM from geo_HEADER where hole_code = ?", {hole}, "15.5"},
        {"layer", "update geo_header Set HOLE_TOTAL_DEPTH = ? where HOLE_CODE = ?", {"18", hole}, "changed 1"},
        {"photos", "update GEO_HEADER set SITE_PIC = null, SITE_LOCAL = null where HOLE_CODE = ?", {hole},
         "changed 1"},
        {"selection",
         "insert into GEO_SELECTCLASS_INFO(HOLE_CODE, LAB_CHECK, STAN_SPT, STAN_SLICKENSIDE, STAN_TCRRQD, STAN_DSF,"
         " STAN_RMR, STAN_Q, FIELD_WATERPRESSURE, FIELD_PERMEABLITY, FIELD_PRESSUREMETER, SAND_CLASSIFICATION,"
         " SAND_CBR, SAND_CONSOLIDATION, SAND_UNCONFINEDCOMP,  SAND_TRIAXIAL, ROCK_UNIXIAL, ROCK_TRIAXIAL,"
         " ROCK_LOADPOINT, ROCK_JOINTSHEAR) values(?,1,1,0,1,0,0,0,1,1,1,1,1,1,1,1,1,1,1,1)",
         {hole}, "changed 1"},
        {"selection", "select Lab_Check from GEO_SELECTCLASS_INFO where HOLE_CODE = ?", {hole}, "1"},
        {"layer",
         "insert into GEO_LAYER_INFO(HOLE_CODE,LAYER_DEPTH_FROM,LAYER_DEPTH_TO,LAYER_THICKNESS,LAYER_CODE,"
         "LAYER_ENG_NAME,LAYER_SCIENCE_NAME,LAYER_SOIL_COLOR,LAYER_DESC) values(?,?,?,?,?,?,?,?,?)",
         {hole, "0", "3.5", "3.5", "P0142CB00101", "10", "SM", "갈색", "실트질 모래"}, "changed 1"},
        {"layer", "select LAYER_ENG_NAME from geo_layer_info where mid(LAYER_CODE,1,10) = ? order by layer_code",
         {hole}, "10"},
        {"header", "select count(hole_code) as cnt, max(LAYER_DEPTH_TO) as M_DEPTH from geo_layer_info "
                   "where HOLE_CODE = ?", {hole}, "1"},
        {"sample",
         "insert into GEO_SAMPLE_INFO(HOLE_CODE, SAMPLE_CODE,SAMPLE_DEPTH_FROM,SAMPLE_DEPTH_TO,"
         "SAMPLE_SAMPLING_METHOD,SAMPLE_SHAPE) values(?,?,?,?,?,?)",
         {hole, "P0142CB001UD01", "1", "1.5", "M2", "UD"}, "changed 1"},
        {"sample",
         "insert into GEO_SAMPLE_INFO(HOLE_CODE, SAMPLE_CODE, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, SAMPLE_SHAPE)"
         " values(?,?,0,0,?)", {hole, "P0142CB001SS02", "SS"}, "changed 1"},
        {"sample renumbering",
         "update GEO_SAMPLE_INFO set HOLE_CODE = ?, SAMPLE_CODE = ?, SAMPLE_NUMBER = ?, SAMPLE_SHAPE = ? "
         "where SAMPLE_CODE = ?", {hole, "P0142CB001DS02", "DS02", "DS", "P0142CB001SS02"}, "changed 1"},
        {"sample material",
         "update GEO_SAMPLE_INFO set SAMPLE_USCS = ?, SAMPLE_WC = ?, SAMPLE_LL = null, SAMPLE_PI = ?, "
         "SAMPLE_RD = ?, SAMPLE_GS = ? where SAMPLE_CODE = ?", {"SM", "21.4", "0", "1.85", "2.65", "P0142CB001UD01"},
         "changed 1"},
        {"lookups", "select SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, SAMPLE_SHAPE  from GEO_SAMPLE_INFO where  "
                    "SAMPLE_CODE = ?", {"P0142CB001UD01"}, "1"},
        {"boring log", "select Sample_Code,Sample_Depth_From,Sample_Depth_To,SAMPLE_SHAPE from GEO_sample_info "
                       "WHERE TRIM(HOLE_CODE) = ? order by Sample_Depth_From", {hole}, "P0142CB001DS02"},
        {"boring log",
         "SELECT A.PROJECT_CODE ,A.HOLE_EL ,A.HOLE_TOTAL_DEPTH , A.HOLE_LOCATION_TM_X , A.HOLE_LOCATION_TM_Y ,"
         " A.HOLE_LOCATION_LATITUDE , A.HOLE_LOCATION_LONGITUDE , B.PROJECT_NAME , B.PROJECT_MASTER_COMPANY, A.HOLE_WL,"
         " A.hole_name ,A.hole_date_to ,  A.hole_inspected_by , A.hole_boring_by , A.hole_boring_method,"
         " A.hole_boring_machine , A.hole_casing_depth ,A.hole_administrative_district "
         " FROM GEO_HEADER A, GEO_PROJECT_INFO B WHERE TRIM(A.HOLE_CODE) = ? AND A.PROJECT_CODE = B.PROJECT_CODE",
         {hole}, "P0142"},
        {"metadata wizard",
         "SELECT GEO_PROJECT_INFO.CLASS_CODE, GEO_PROJECT_INFO.PROJECT_NAME, GEO_TOPO_GEOLOGY.TGEO_TOPOGRAPHY "
         " FROM GEO_PROJECT_INFO LEFT JOIN GEO_TOPO_GEOLOGY ON GEO_PROJECT_INFO.PROJECT_CODE = "
         "GEO_TOPO_GEOLOGY.PROJECT_CODE WHERE GEO_PROJECT_INFO.PROJECT_CODE = 'P0142'", {}, "0101"},
        {"metadata wizard",
         "SELECT HOLE_CODE, HOLE_TYPE, HOLE_NAME, HOLE_DB_INPUTDAY, HOLE_DB_INPUTBY, HOLE_EL, HOLE_TOTAL_DEPTH, "
         "HOLE_DB_INPUTCOMP, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y, HOLE_DATE_TO, HOLE_DATE_FROM  FROM GEO_HEADER "
         "WHERE trim(PROJECT_CODE) = 'P0142'", {}, hole},
        {"removal", "SELECT count(*) as co FROM GEO_HEADER where HOLE_CODE > ? and mid(HOLE_CODE, 1, 7) = ?",
         {"P0142CB000", "P0142CB"}, "1"},
        {"removal", "delete from geo_sample_info where HOLE_CODE > ? and mid(HOLE_CODE, 1, 7) = ?",
         {"P0142CB001", "P0142CB"}, "changed 0"},
        {"removal", "delete from geo_sitetest where hole_code = ?", {"P0142CB002"}, "changed 0"},
    });
}

// Runs the statements of the field test pages on a copy that has no project and no borehole row.
// The inserts are expected to succeed all the same, so these tables must not demand a matching row
// in GEO_HEADER; a foreign key added to the template would break this test.
TEST_F(TemplateDbTest, FieldTestPagesStatementsRun)
{
    // Most cases use this hole. A few write their hole code into the statement or use another
    // hole, such as "P0142BH003" for the RQD row, which keeps that query apart from the rest.
    const QString hole = "P0142CB001";
    // The GEO_SITETEST row comes first because the next two updates must each find one row to
    // change. Numbers arrive both as literals and as bound texts, and the SPT query sorts the
    // resulting depths 1.5 and 3, giving "1.5". The RMR query selects every column and expects
    // "P0142", so PROJECT_CODE has to stay the first column of GEO_RMR. The permeability reading
    // stored under P01 is moved to P02 by the renumbering case, so a case added after it would
    // have to ask for P02.
    RunCases(conn_, {
        {"field tests",
         "insert into GEO_SITETEST(HOLE_CODE,TCRRQD_NUM,SPT_NUM,SLICKENSIDE_NUM,DSF_NUM,PRESSURE_NUM, LEAK_NUM,"
         " JEAHA_NUM, Q_NUM, RMR_NUM ) values(?,?,?,?,?,?,?,?,?,?)",
         {hole, "1", "2", "1", "1", "1", "1", "1", "1", "1"}, "changed 1"},
        {"sample", "update GEO_SITETEST set SAMPLE_NUM = 2 where HOLE_CODE = ?", {hole}, "changed 1"},
        {"renumbering", "update GEO_SITETEST set LEAK_NUM = 2 where HOLE_CODE = ?", {hole}, "changed 1"},
        {"SPT", "insert into geo_spt(HOLE_CODE , DEPTH_SPT, SPT_N, SPT_DEPTH) values('P0142CB001',1.5,12,30)", {},
         "changed 1"},
        {"SPT", "insert into geo_spt(HOLE_CODE , DEPTH_SPT, SPT_N, SPT_DEPTH) values(?,?,?,?)",
         {hole, "3", "50", "10"}, "changed 1"},
        {"SPT", "select Depth_SPT, SPT_N from GEO_SPT WHERE TRIM(HOLE_CODE) = ? order by Depth_SPT", {hole}, "1.5"},
        {"RQD", "insert into GEO_RQD(HOLE_CODE , RT_DEPTH_FROM, RT_DEPTH_TO ,TCR,RQD) "
                "values('P0142BH003',10.5,12,95,0)", {}, "changed 1"},
        {"RQD", "select rt_depth_to, rqd, tcr from geo_rqd WHERE TRIM(HOLE_CODE) = ?", {"P0142BH003"}, "12"},
        {"DSF", "insert into GEO_DSF(HOLE_CODE,DSF_DEPTH_FROM, DSF_DEPTH_TO,DSF_DECOMPOSITION,DSF_STRENGTH,"
                "DSF_FRACTURING) values(?,?,?,?,?,?)", {hole, "0", "2", "D2", "S3", "F1"}, "changed 1"},
        {"joint spacing",
         "insert into GEO_SLICKENSIDE_INFO(HOLE_CODE,SLICKENSIDE_DEPTH_FROM,SLICKENSIDE_DEPTH_TO ,SLICKENSIDE_MAX,"
         "SLICKENSIDE_MIN,SLICKENSIDE_AVG,SLICKENSIDE_DIRECTION,SLICKENSIDE_ANGLE,SLICKENSIDE_ROUGH) "
         "values('P0142CB002',3,4.5,30,5,12,'N30E','45','rough')", {}, "changed 1"},
        {"Q",
         "insert into GEO_Q (PROJECT_CODE, HOLE_CODE, DEPTH_FROM, DEPTH_TO, ROCK_TYPE, RQD, RQD_DESC, JN, JN_DESC, JR,"
         " JR_DESC, JA, JA_DESC, JW, JW_DESC, SRF, SRF_DESC)values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
         {"P0142", hole, "10", "12", "화강암", "75", "", "9", "", "1.5", "", "1", "", "1", "", "2.5", ""},
         "changed 1"},
        {"RMR",
         "insert into GEO_RMR (PROJECT_CODE, HOLE_CODE, DEPTH_FROM, DEPTH_TO, ROCK_TYPE, ROCK_STRENGTH,"
         " ROCK_STRENGTH_POINT, ROCK_STRENGTH_DESC, RQD, RQD_POINT, RQD_DESC, JOINTS_SPACING, JOINTS_SPACING_POINT,"
         " JOINTS_SPACING_DESC, JOINT_CONDITION, JOINT_CONDITION_POINT, GROUNDWATER_CONDITION,"
         " GROUNDWATER_CONDITION_POINT, JOINT_ORIENTATION, JOINT_ORIENTATION_POINT, JOINT_ORIENTATION_DESC)"
         " values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
         {"P0142", hole, "10", "12", "화강암", "100", "7", "", "75", "13", "", "0.3", "10", "", "거침", "20", "건조",
          "15", "양호", "-5", ""},
         "changed 1"},
        {"RMR", "select * from GEO_RMR where hole_code = ?", {hole}, "P0142"},
        {"water pressure",
         "insert into GEO_FIELD_WATERPRESSURE(HOLE_CODE, WP_CODE, FIELDWP_PACKER_TYPE, FIELDWP_DEPTH_FROM,"
         " FIELDWP_DEPTH_TO, FIELDWP_TEST_SPACING, FIELDWB_WATER_PRESSURE, FIELDWP_AVG_PERMEABILITY, FIELDWP_LU,"
         " FIELDWP_INSPECTED_BY, FIELDWP_CHECKED_BY, FIELDWP_REMARK )"
         "values('P0142CB001','P0142CB001W01','D','10','15',60,'5', 0.00012,2.3,'A','B','')", {}, "changed 1"},
        {"water pressure",
         "update GEO_FIELD_WATERPRESSURE set FIELDWP_PACKER_TYPE = ?, FIELDWP_DEPTH_FROM = ?, FIELDWP_DEPTH_TO = ?,"
         " FIELDWP_TEST_SPACING = ?, GRAPH_IMAGE = ?, GRAPH_LOCAL = ? where WP_CODE = ?",
         {"D", "10", "15", "60", "P0142CB001W01.jpg", "/tmp/w1.jpg", "P0142CB001W01"}, "changed 1"},
        {"water pressure", "select FIELDWP_DEPTH_FROM from GEO_FIELD_WATERPRESSURE where WP_CODE = ?",
         {"P0142CB001W01"}, "10"},
        {"water pressure steps",
         "insert into GEO_WP_TEST(HOLE_CODE, WP_CODE, WPTEST_ORDER, WPTEST_WATER_PRESSURE, WPTEST_TOTAL_HEAD,"
         " WPTEST_QUANTITY, WPTEST_PERMEABILITY, WPLUGEON_PRESSURE, WPLUGEON_INJECT_WATER, WPLUGEON_LU )"
         " values(?,?,?,?,?,?,?,?,?,?)", {hole, "P0142CB001W01", "1", "2", "25", "3.1", "0.0001", "2", "1.2", "0.6"},
         "changed 1"},
        {"permeability",
         "insert into GEO_FIELD_PERMEABILITY(HOLE_CODE, FIELDPER_CODE, FIELDPER_DEPTH_FROM, FIELDPER_DEPTH_TO,"
         " FIELDPER_CASING_DIA, FIELDPER_CASING_HEIGHT, FIELDPER_AVG_PERMEABILITY, FIELDPER_INSPECTED_BY,"
         " FIELDPER_CHECKED_BY, FIELDPER_REMARK, GRAPH_IMAGE, GRAPH_LOCAL) values(?,?,?,?,?,?,?,?,?,?,?,?)",
         {hole, "P0142CB001P01", "3", "4", "7.6", "0.5", "1.2E-05", "A", "B", "", "0", "0"}, "changed 1"},
        {"permeability readings",
         "insert into GEO_FIELDPER_SUB(HOLE_CODE, FIELDPER_CODE, FIELDPER_SUB_TIME, FIELDPER_SUB_TOTAL_HEAD,"
         " FIELDPER_SUB_FALLING_HEAD, FIELDPER_SUB_WATER_LOOSE, FIELDPER_SUB_QUANTITY, FIELDPER_SUB_PERMEABILITY)"
         "values(?,?,?,?,?,?,?,?)", {hole, "P0142CB001P01", "1", "100", "5", "0.2", "12.5", "1.2E-05"}, "changed 1"},
        {"renumbering",
         "update GEO_FIELDPER_SUB set FIELDPER_CODE = ? where FIELDPER_CODE = ?", {"P0142CB001P02", "P0142CB001P01"},
         "changed 1"},
        {"pressuremeter",
         "insert into GEO_FIELD_PRESSUREMETER(HOLE_CODE, FIELDPRES_CODE, FIELDPRES_DEPTH, FIELDPRES_KP, FIELDPRES_EP ,"
         " FIELDPRES_TUBE_TYPE, FIELDPRES_INSPECTED_BY, FIELDPRES_CHECKED_BY, GRAPH_IMAGE, GRAPH_LOCAL)"
         " values(?,?,?,?,?,?,?,?,?,?)", {hole, "P0142CB001M01", "6", "12", "80", "G", "A", "B", "0", "0"},
         "changed 1"},
        {"field tests", "select HOLE_CODE from GEO_SITETEST where HOLE_CODE = ?", {hole}, hole},
    });
}

// Runs the statements of the laboratory pages for soil samples and rock tests. As with the field
// tests, the copy is fresh and no sample row exists in GEO_SAMPLE_INFO, so the result tables have
// to accept a sample code that is not registered there.
TEST_F(TemplateDbTest, LaboratoryPagesStatementsRun)
{
    // Fourteen characters: the hole code of ten, the sample kind "UD" and the number "01".
    // Triaxial codes go on from here, "P0142CB001UD01CU" for a test series and
    // "P0142CB001UD01CU01" for a single test in it.
    const QString sample = "P0142CB001UD01";
    // The two consolidation steps are stored with pressure 0.1 first and 0.05 second; ordering by
    // rowid must give "0.1", so the steps come back as entered and not by size. The file search
    // cuts four characters from the code, 14 - 4 = 10, and so compares with the hole code.
    // Renaming a UU test changes the series code and the test code together, as one contains the
    // other. RUNI_WAVEV must remain a text column, since it has to return "4500 , 0" unchanged,
    // and the deletion afterwards removes that same row.
    RunCases(conn_, {
        {"CBR",
         "insert into GEO_CBR_COMPAC(SAMPLE_CODE,CBR_MOD_CBR,CBR_D_RD,CBR_D_GS,CBR_D_COMPACTION,CBR_D_CMC,CBR_A_RD,"
         "CBR_A_GS,CBR_A_COMPACTION,CBR_A_CMC,CBR_55_SWELLING,CBR_55_SOAKING,CBR_55_MOULDING,CBR_25_SWELLING,"
         "CBR_25_SOAKING,CBR_25_MOULDING,CBR_10_SWELLING,CBR_10_SOAKING,CBR_10_MOULDING,GRAPH_IMAGE1,GRAPH_LOCAL1) "
         "values(?,12,1.8,2.65,95,14,1.9,2.66,96,13,0.1,12,14,0.2,8,14,0.3,5,14,?,?)",
         {sample, "P0142CB001UD01_1.jpg", "/tmp/c.jpg"}, "changed 1"},
        {"classification",
         "insert into GEO_CLASSIFICATION(SAMPLE_CODE,CLASSI_NATURE,CLASSI_GRAVEL,CLASSI_SAND,CLASSI_SILT,CLASSI_CLAY,"
         "CLASSI_D10,CLASSI_D30,CLASSI_D60,CLASSI_CU,CLASSI_CG,CLASSI_NO4,CLASSI_NO6,CLASSI_NO8,CLASSI_NO10,"
         "CLASSI_NO12,CLASSI_NO16,CLASSI_NO20,CLASSI_NO30,CLASSI_NO40,CLASSI_NO50,CLASSI_NO60,CLASSI_NO70,"
         "CLASSI_NO100,CLASSI_NO140,CLASSI_NO200,CLASSI_NO005) "
         "values(?,21,5,60,25,10,0.01,0.1,0.5,50,2,98,97,96,95,94,90,85,80,70,60,55,50,40,35,30,10)",
         {sample}, "changed 1"},
        {"node refresh", "select count(*) AS co from geo_classification where substr(sample_code,1,10) = ?",
         {"P0142CB001"}, "1"},
        {"consolidation",
         "insert into GEO_CONSOLIDATION_USUAL(SAMPLE_CODE,CONSOL_SAMPLE_DIA,CONSOL_SAMPLE_HEIGHT,CONSOL_WS,CONSOL_W0,"
         "CONSOL_WF,CONSOL_S0,CONSOL_SF,CONSOL_RD,CONSOL_RF,CONSOL_PC,CONSOL_CC) values(?,10,2,0,0,0,0,0,0,0,0,0)",
         {sample}, "changed 1"},
        {"consolidation steps",
         "INSERT INTO GEO_CONSOLIDATION(SAMPLE_CODE,CONSOL_P,CONSOL_SETTLEMENT,CONSOL_T90,CONSOL_E,CONSOL_TWOHA,"
         "CONSOL_AV,CONSOL_CV,CONSOL_MV,CONSOL_K,CONSOL_RP) values(?,0.1,0.02,3,0.9,1.9,0.01,0.002,0.003,1E-07,0.5)",
         {sample}, "changed 1"},
        {"consolidation steps",
         "INSERT INTO GEO_CONSOLIDATION(SAMPLE_CODE,CONSOL_P,CONSOL_SETTLEMENT,CONSOL_T90,CONSOL_E,CONSOL_TWOHA,"
         "CONSOL_AV,CONSOL_CV,CONSOL_MV,CONSOL_K,CONSOL_RP) values(?,0.05,0.03,4,0.8,1.8,0.01,0.002,0.003,1E-07,0.5)",
         {sample}, "changed 1"},
        {"consolidation steps", "select CONSOL_P from GEO_CONSOLIDATION where SAMPLE_CODE = ? order by rowid",
         {sample}, "0.1"},
        {"unconfined",
         "insert into GEO_UNCONFINED_USUAL(SAMPLE_CODE,UNCONF_RINGFACTOR,UNCONF_LOAD_SCALE,UNCONF_UNDISTURB_HEIGHT,"
         "UNCONF_UNDISTURB_DIA,UNCONF_UNDISTURB_W,UNCONF_UNDISTURB_RT,UNCONF_UNDISTURB_E,UNCONF_UNDISTURB_S,"
         "UNCONF_UNDISTURB_COMPSTRENGTH,UNCONF_REMOULD_HEIGHT,UNCONF_REMOULD_DIA,UNCONF_REMOULD_W,UNCONF_REMOULD_RT,"
         "UNCONF_REMOULD_E,UNCONF_REMOULD_S,UNCONF_REMOULD_COMPSTRENGTH,UNCONF_SAMPLE_SHAPE,GRAPH_IMAGE,GRAPH_LOCAL)"
         " values(?,0.5,1,10,5,20,1.8,0.7,90,1.2,10,5,21,1.7,0.8,88,0.6,?,?,?)",
         {sample, "원주형", "0", "0"}, "changed 1"},
        {"triaxial",
         "insert into GEO_TRIAXIAL_USUAL(SAMPLE_CODE, TRI_CODE,TRI_TYPEOFSAMPLE,TRI_TYPEOFTEST,"
         "TRI_TYPEOFCONTROLLEDTEST,TRI_NOSTRAIN,TRI_PHI_U,TRI_CU ) values(?,?,?,?,?,?,?,?)",
         {sample, sample + "CU", "불교란", "CU", "Strain", "3", "25.5", "0.2"}, "changed 1"},
        {"triaxial", "select TRI_CODE from GEO_TRIAXIAL_USUAL where SAMPLE_CODE = ? order by mid(TRI_CODE, 13)",
         {sample}, sample + "CU"},
        {"triaxial CU",
         "insert into GEO_TRIAXIAL_CU(TRI_CODE, TRICU_TESTORDER, TRICU_TESTCODE, TRICU_W0, TRICU_RD0, TRICU_S0,"
         " TRICU_E0, TRICU_WF, TRICU_RDF, TRICU_SF, TRICU_EF, TRICU_U0, TRICU_SIGMA3, TRICU_MAXSIGMA, TRICU_ULTSIGMA,"
         " TRICU_D0, TRICU_H0, TRICU_UF) values(?,?,?,20,1.6,90,0.7,18,1.7,95,0.6,1,0.5,2.1,1.9,5,10,0.3)",
         {sample + "CU", "1", sample + "CU01"}, "changed 1"},
        {"triaxial CU", "select TRICU_TESTCODE from GEO_TRIAXIAL_CU where substr(TRI_CODE,1,14) = ?  "
                        "order by TRICU_TESTORDER", {sample}, sample + "CU01"},
        {"triaxial UU",
         "insert into GEO_TRIAXIAL_UU(TRI_CODE, TRIUU_TESTORDER, TRIUU_TESTCODE, TRIUU_W0, TRIUU_RD0, TRIUU_S0,"
         " TRIUU_E0, TRIUU_U0, TRIUU_SIGMA3, TRIUU_MAXSIGMA, TRIUU_ULTSIGMA, TRIUU_D0, TRIUU_H0, GRAPH_IMAGE1,"
         " GRAPH_LOCAL1) values(?,?,?,20,1.6,90,0.7,0,0.5,1.5,1.4,5,10,?,?)",
         {sample + "UU", "1", sample + "UU01", "a.jpg", "/tmp/a.jpg"}, "changed 1"},
        {"sample renaming", "update GEO_TRIAXIAL_UU set TRI_CODE = ?, TRIUU_TESTCODE = ? where TRIUU_TESTCODE = ?",
         {"P0142CB001UD02UU", "P0142CB001UD02UU01", sample + "UU01"}, "changed 1"},
        {"joint shear",
         "insert into GEO_ROCK_JOINTSHEAR(HOLE_CODE,RJOINT_CODE,TEST_ORDER,RJOINT_DEPTH_FROM,RJOINT_DEPTH_TO,"
         "RJOINT_PHI,RJOINT_C,RJOINT_NORAML_STRESS,RJOINT_SHEAR_STRESS,RJOINT_JCS,GRAPH_IMAGE, GRAPH_LOCAL)"
         " values(?,?,?,?,?,?,?,?,?,?,?,?)",
         {"P0142CB001", "P0142CB001J01", "1", "10", "10.5", "35", "0.5", "10", "7", "800", "j.jpg", "/tmp/j.jpg"},
         "changed 1"},
        {"point load",
         "insert into GEO_ROCK_POINTLOAD(HOLE_CODE,ROCK_POINT_CODE,TEST_ORDER,DEPTH_FROM,DEPTH_TO,DIA,LENGTH,"
         "TESILESTRENGTH,POINTSTRENGTH,UNIAXIAL) values(?,?,?,?,?,?,?,?,?,?)",
         {"P0142CB001", "P0142CB001L01", "1", "11", "11.2", "5.4", "5", "80", "40", "900"}, "changed 1"},
        {"point load", "select TEST_ORDER from GEO_ROCK_POINTLOAD where ROCK_POINT_CODE = ?", {"P0142CB001L01"},
         "1"},
        {"rock triaxial",
         "insert into GEO_ROCK_TRIAXIAL(HOLE_CODE,RTRI_CODE,TEST_ORDER,RTRI_DEPTH_FROM,RTRI_DEPTH_TO,RTRI_PHI,RTRI_C,"
         "RTRI_TENSILESTRENGTH,RTRI_50_DIA,RTRI_50_LENGTH,RTRI_50_CONFPRES,RTRI_50_MAXSTRENGTH,RTRI_100_DIA,"
         "RTRI_100_LENGTH,RTRI_100_CONFPRES,RTRI_100_MAXSTRENGTH,RTRI_150_DIA,RTRI_150_LENGTH,RTRI_150_CONFPRES,"
         "RTRI_150_MAXSTRENGTH) values(?,?,1,12,12.5,45,100,80,5,10,50,900,5,10,100,1100,5,10,150,1300)",
         {"P0142CB001", "P0142CB001T01"}, "changed 1"},
        {"rock uniaxial",
         "insert into GEO_ROCK_UNIAXIAL(HOLE_CODE,RUNI_CODE,TEST_ORDER,RUNI_DEPTH_FROM,RUNI_DEPTH_TO,RUNI_LENGTH,"
         "RUNI_DIA,RUNI_GS,RUNI_WAVEV,RUNI_POROSITY,RUNI_ABS,RUNI_UNI_STRENGTH,RUNI_YOUNG,RUNI_POISSON) "
         "values('P0142BH001','P0142BH001N01',1,10.5,11.0,10,5,2.65,'4500 , 0',0,0,0,0,0)", {}, "changed 1"},
        {"rock uniaxial", "select RUNI_WAVEV from GEO_ROCK_UNIAXIAL where RUNI_CODE = ?", {"P0142BH001N01"},
         "4500 , 0"},
        {"test deletion", "delete from GEO_ROCK_UNIAXIAL where RUNI_CODE = ? and TEST_ORDER = ?",
         {"P0142BH001N01", "1"}, "changed 1"},
        {"file search",
         "select count(*) as num from geo_classification where mid(sample_code,1,len(trim(sample_code))-4) = ?",
         {"P0142CB001"}, "1"},
    });
}

// Checks the lookups in both directions, from code to name and from name to code, against the rows
// the template is delivered with. The names are compared literally, so renaming an entry in a code
// table means changing the pages that look for it as well as this test.
TEST_F(TemplateDbTest, CodeTableLookupsFindTheNamesThePagesUse)
{
    // These cases read without writing, so their order is free. The bound "10 " must still find
    // layer 10 despite its trailing blank, and "ud" must find "UD". "=== 직접입력 ===" comes first by
    // name because "=" sorts before Hangul. The queries with "select *" rely on the code being the
    // first column of its table. The lists of small classes and of middle districts are read
    // without "order by", so the expected "0201" and "001" also depend on the order in which the
    // template stores its rows.
    RunCases(conn_, {
        // The residual soil layer is stored under its older name; the page shows the newer one.
        {"layer", "select ID from GEO_ENG_LAYER where  ENG_LAYER_NAME= ?", {"잔적토층"}, "<no row>"},
        {"layer", "select ID from GEO_ENG_LAYER where  ENG_LAYER_NAME= ?", {"잔류토층"}, "6"},
        {"layer", "select ENG_LAYER_NAME from GEO_ENG_LAYER where  ID =6", {}, "잔류토층"},
        {"layer", "select ENG_LAYER_NAME from GEO_ENG_LAYER where  ID = ?", {"10 "}, "매립토층"},
        {"project", "select MASTER_ID, MASTER_NAME from GEO_MASTER_COMPANY order by MASTER_NAME", {}, "1"},
        {"project", "select MASTER_NAME from GEO_MASTER_COMPANY order by MASTER_NAME", {}, "=== 직접입력 ==="},
        {"project", "select * from GEO_MASTER_COMPANY where MASTER_NAME = ?", {"한국도로공사"}, "4"},
        {"borehole", "select * from GEO_COORDINATE where COORDINATE_S = ?", {"중부원점"}, "3"},
        {"borehole", "select COORDINATE_S from GEO_COORDINATE where COORDINATE_CODE = 5", {}, "WGS84"},
        {"borehole", "select COORDINATE_S from GEO_COORDINATE where COORDINATE_CODE = ?", {"6"}, "GRS80"},
        {"sample", "select SHAPE_CODE, SHAPE_NAME from GEO_SAMPLE_SHAPE_TB order by SHAPE_CODE", {}, "BS"},
        {"sample", "select SHAPE_CODE from GEO_SAMPLE_SHAPE_TB where  SHAPE_NAME= ?", {"암석코어"}, "CR"},
        {"sample", "select SHAPE_NAME from GEO_SAMPLE_SHAPE_TB where  SHAPE_CODE= ?", {"ud"}, "불교란시료"},
        {"sample", "select METHOD_CODE, METHOD_NAME from GEO_SAMPLE_METHOD_TB "
                   "order by mid(METHOD_CODE, len(METHOD_CODE), 1)", {}, "M1"},
        {"sample", "select METHOD_NAME from GEO_SAMPLE_METHOD_TB where  METHOD_CODE= ?", {"M4"}, "데니슨 샘플러"},
        {"project", "select class_code from geo_class where class_name = ?", {"도로"}, "01"},
        {"project", "select class_detail_code, class_detail_name from geo_class_detail where class_code = ?",
         {"02"}, "0201"},
        {"project", "select class_detail_code from geo_class_detail where CLASS_DETAIL_NAME = ?", {"산업단지"},
         "0602"},
        {"project", "select CLASS_DETAIL_NAME from GEO_CLASS_DETAIL where CLASS_DETAIL_CODE = ?", {"0101"},
         "고속국도"},
        {"project", "select CONSTRUCTION_CODE, CONSTRUCTION_NAME from geo_construction order by CONSTRUCTION_CODE",
         {}, "1"},
        {"project", "select Institution_name from geo_Institution where Institution_name = ?", {"면형"}, "면형"},
        {"project", "select INSTITUTION_CODE, INSTITUTION_NAME from geo_institution where institution_code in (?, 3)",
         {"1"}, "1"},
        {"borehole", "select hole_dia, hole_dia from geo_hole_dia order by rowid", {}, "EX"},
        {"borehole", "select METHOD_ID, BORING_METHOD from GEO_BORING_METHOD order by METHOD_ID", {}, "1"},
        {"districts", "select LD_ID, LD_DISTRICTCODE from geo_district order by LD_ID", {}, "110"},
        {"districts", "select LD_ID from geo_district where  LD_DISTRICTCODE= ?", {"경기도"}, "410"},
        {"districts", "select LD_DISTRICTCODE  from geo_district where  LD_ID = ?", {"110"}, "서울특별시"},
        {"districts", "select MD_ID, MD_DISTRICTCODE from geo_m_district where MD_LARGEDISTRICTID = ?", {"110"},
         "001"},
        {"districts", "select MD_DISTRICTCODE  from geo_M_district where  MD_ID = ?", {"001"}, "종로구"},
        {"file search", "select mid(ld_id,1,2), ld_districtcode from geo_district order by rowid", {}, "11"},
        {"file search", "select MD_ID from geo_m_district where MD_DISTRICTCODE = ? and MD_LARGEDISTRICTID = ?",
         {"해운대구", "260"}, "034"},
    });

    // Every facility type that changes the project page's layout is listed.
    const QStringList types = Column("select Institution_name from geo_Institution order by institution_code");
    // The source text is UTF-8, hence the explicit conversion. Membership is all that is asked, so
    // further types may be added to the table.
    for (const char* name : {"도로", "선형", "단지", "면형"})
        EXPECT_TRUE(types.contains(QString::fromUtf8(name))) << name;

    // Every sample kind's code has two characters (sample codes are 14 characters long).
    for (const QString& code : Column("select SHAPE_CODE from GEO_SAMPLE_SHAPE_TB"))
        EXPECT_EQ(code.size(), 2) << code.toStdString();

    // A small class belongs to the large class named by its first two characters.
    EXPECT_EQ(First("select count(*) from geo_class_detail d left join geo_class c on "
                    "c.class_code = substr(d.class_detail_code, 1, 2) where c.class_code is null "
                    "or d.class_code <> c.class_code"), "0");

    // Each layer name of the layer page's list is in the table, the residual soil under either name.
    for (const char* name : {"경암층", "보통암층", "연암층", "풍화암층", "풍화토층", "충적토층", "붕적토층", "퇴적토층",
                             "매립토층"})
        EXPECT_NE(First("select ID from GEO_ENG_LAYER where ENG_LAYER_NAME = ?", {name}), "<no row>") << name;
}

// Checks the two district tables as a whole: the complete list of large districts, the form and
// uniqueness of the ids, the link between both levels and the map extents. The fixed counts mean
// that adding, merging or removing a district in the template needs a change here too.
TEST_F(TemplateDbTest, DistrictsCoverTheCountryWithTheirExtents)
{
    // The names are fetched once and used for both the count and the membership checks; the sort
    // order plays no part in either.
    const QStringList large = Column("select LD_DISTRICTCODE from geo_district order by LD_ID");
    // Together with the loop below this fixes the list exactly: 17 rows that contain 17 different
    // names leave no room for an extra or a repeated one.
    EXPECT_EQ(large.size(), 17);
    for (const char* name : {"서울특별시", "부산광역시", "대구광역시", "인천광역시", "광주광역시", "대전광역시",
                             "울산광역시", "세종특별자치시", "경기도", "강원특별자치도", "충청북도", "충청남도",
                             "전북특별자치도", "전라남도", "경상북도", "경상남도", "제주특별자치도"})
        EXPECT_TRUE(large.contains(QString::fromUtf8(name))) << name;

    // Every large district has middle districts; ids are three characters, middle ids unique in the
    // whole country (the lookups find a middle district by its id alone).
    EXPECT_EQ(First("select count(*) from geo_district d where not exists "
                    "(select 1 from geo_m_district m where m.MD_LARGEDISTRICTID = d.LD_ID)"), "0");
    // The ids are handled as text of fixed width. The file search takes the first two characters
    // of a large id, "11" out of "110", which a shorter id would upset.
    EXPECT_EQ(First("select count(*) from geo_district where len(LD_ID) <> 3"), "0");
    // The glob pattern matches any id that contains a character other than a digit. With the
    // length test it leaves just ids such as "001", whose leading zeros would be lost if the
    // column held numbers.
    EXPECT_EQ(First("select count(*) from geo_m_district where len(MD_ID) <> 3 or MD_ID glob '*[^0-9]*'"), "0");
    // A repeated id makes the two counts differ: 230 rows with one id used twice would give 230 -
    // 229 = 1. A null id shows up as well, because count(distinct) skips nulls while count(*)
    // includes them.
    EXPECT_EQ(First("select count(*) - count(distinct MD_ID) from geo_m_district"), "0");
    EXPECT_EQ(First("select count(*) from geo_m_district"), "230");
    // "410" is the id of 경기도, as the district lookup in the test above confirms.
    EXPECT_EQ(First("select count(*) from geo_m_district where MD_LARGEDISTRICTID = '410'"), "31");

    // Extents are proper rectangles inside the country's range in the map's metres.
    EXPECT_EQ(First("select count(*) from geo_m_district where not (minx < maxx and miny < maxy and "
                    "minx > -100000 and maxx < 700000 and miny > -100000 and maxy < 800000)"), "0");

    // Seoul City Hall (37.5663 N, 126.9779 E) lies at about x 197978, y 451558 on the map: inside the
    // extent of Seoul's 중구, which the page's MapMove finds by the two names.
    db::Recordset rs = conn_.Execute(
        "select minx, maxx, miny, maxy from geo_m_district where MD_LARGEDISTRICTID = ? and MD_DISTRICTCODE = ?",
        {"110", "중구"});
    // Fatal, because the fields of the row are read next. Both conditions are needed for a single
    // row, since several large cities have a district named 중구.
    ASSERT_EQ(rs.RecordCount(), 1);
    // Each axis is checked with a pair of strict comparisons, so a point lying on the edge would
    // fail. The fields are asked for as "MinX" although the column is named minx, which relies on
    // field names being found regardless of letter case.
    EXPECT_LT(rs.Fields("MinX").ToDouble(), 197978.0);
    EXPECT_GT(rs.Fields("MaxX").ToDouble(), 197978.0);
    EXPECT_LT(rs.Fields("MinY").ToDouble(), 451558.0);
    EXPECT_GT(rs.Fields("MaxY").ToDouble(), 451558.0);
}

// Fixes how columns treat values of the wrong type. The pages pass most of their input as text, so
// numeric columns must convert what reads as a number and refuse everything else except null.
TEST_F(TemplateDbTest, NumericColumnsTakeNumbersOnlyAsJetDid)
{
    // A number in quotes arrives as a number.
    conn_.Execute("insert into GEO_SPT(HOLE_CODE, DEPTH_SPT, SPT_N, SPT_DEPTH) values('P0142CB001','1.5','12','30')");
    // No condition is needed, because GEO_SPT starts empty and the insert above put in its single
    // row.
    db::Recordset rs = conn_.Execute("select DEPTH_SPT, SPT_N from GEO_SPT");
    ASSERT_EQ(rs.RecordCount(), 1);
    // The type is checked before the text: a value stored as the text '1.5' would pass the
    // comparison below but would sort and compare as text in the queries of the pages.
    EXPECT_TRUE(rs.Fields("DEPTH_SPT").IsNumber());
    EXPECT_EQ(rs.Fields("DEPTH_SPT").ToString(), "1.5");
    EXPECT_EQ(rs.Fields("SPT_N").ToString(), "12");

    // Text that is not a number, and an empty text, are refused; null is taken.
    const std::vector<std::pair<QString, std::vector<db::Value>>> refused = {
        {"insert into GEO_SPT(HOLE_CODE, DEPTH_SPT) values('P0142CB001', ?)", {"abc"}},
        {"insert into GEO_SPT(HOLE_CODE, DEPTH_SPT) values('P0142CB001', ?)", {""}},
        {"insert into GEO_SELECTCLASS_INFO(HOLE_CODE, LAB_CHECK) values('P0142CB001', ?)", {"yes"}},
        {"insert into geo_project_info(PROJECT_CODE, HOLE_CB_NUM) values('P0142', ?)", {"x"}},
    };
    // Each statement leaves out the columns it does not need, so the bound value is the one thing
    // under test. Another type of exception than db::Error fails the check, and so does an
    // accepted statement. The refusal of an empty text means that a page with an empty numeric
    // field has to write null.
    for (const auto& [sql, params] : refused)
        EXPECT_THROW(conn_.Execute(sql, params), db::Error) << sql.toStdString();
    // Covers null written in the statement (HOLE_EL) and null passed as a parameter (HOLE_WL). The
    // row it creates is also the one the update below changes; without it the last check would get
    // "<no row>".
    EXPECT_NO_THROW(conn_.Execute("insert into GEO_HEADER(HOLE_CODE, HOLE_EL, HOLE_WL) values('P0142CB001', null, ?)",
                                  {db::Value()}));

    // A text column keeps a number as its text.
    conn_.Execute("update GEO_HEADER set HOLE_COORDINATE = 3 where HOLE_CODE = 'P0142CB001'");
    // The condition compares with the text '3' and the result is read back as text, so the number
    // 3 from the update must have arrived in HOLE_COORDINATE in text form.
    EXPECT_EQ(First("select HOLE_COORDINATE from GEO_HEADER where HOLE_COORDINATE = '3'"), "3");
}

// Tries the rule on GEO_HEADER with a second code that differs from the first in letter case
// alone. The uniqueness of HOLE_CODE must ignore case, just as the lookups do; otherwise a query
// for one hole could find two rows.
TEST_F(TemplateDbTest, OneRowPerBoreholeTablesRefuseASecondRow)
{
    // Stands outside any expectation: if the first row were refused, the exception would end the
    // test here, so the refusal below can only concern the second row.
    conn_.Execute("insert into GEO_HEADER(PROJECT_CODE, HOLE_CODE) values('P0142', 'P0142CB001')");
    EXPECT_THROW(conn_.Execute("insert into GEO_HEADER(PROJECT_CODE, HOLE_CODE) values('P0142', 'p0142cb001')"),
                 db::Error);
    // Confirms that the refused insert left nothing behind and that the first row was not replaced
    // by it.
    EXPECT_EQ(First("select count(*) from GEO_HEADER"), "1");
}

}  // namespace
