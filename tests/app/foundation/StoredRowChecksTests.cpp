// The shared rules over stored rows catch what they are there for, and hold over a sound project.
#include "tests/app/foundation/HousekeepingProject.h"
#include "tests/support/StoredRowChecks.h"

#include <gtest/gtest.h>

namespace {

class StoredRowChecksTest : public HousekeepingProject {};

TEST_F(StoredRowChecksTest, SoundRowsBreakNoRule)
{
    Exec("insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE) values ('P0142BH001', 'P0142BH001UD01'), "
         "('P0142BH001', 'P0142BH001SP02'), ('P0142BH002', 'P0142BH002UD01')");
    Exec("insert into GEO_CLASSIFICATION (SAMPLE_CODE) values ('P0142BH001UD01')");
    Exec("insert into GEO_ROCK_UNIAXIAL (HOLE_CODE, RUNI_CODE, TEST_ORDER) values ('P0142BH001', 'P0142BH001N01', 1), "
         "('P0142BH001', 'P0142BH001N01', 2), ('P0142BH001', 'P0142BH001N02', 1)");
    Exec("insert into GEO_FIELD_PERMEABILITY (HOLE_CODE, FIELDPER_CODE) values ('P0142BH001', 'P0142BH001E01')");
    Exec("insert into GEO_FIELDPER_SUB (HOLE_CODE, FIELDPER_CODE) values ('P0142BH001', 'P0142BH001E01')");
    EXPECT_EQ(BrokenStoredRowRules(*gConn), QStringList());
    ExpectStoredRowsConsistent(gDBPath);
}

struct Planted {
    const char* what;
    std::vector<const char*> rows;  // statements that plant the fault
    const char* rule;               // the rule that catches it
    const char* names;              // what its report names
};

class PlantedFault : public StoredRowChecksTest, public ::testing::WithParamInterface<Planted> {};

TEST_P(PlantedFault, IsCaughtByItsRule)
{
    for (const char* sql : GetParam().rows)
        Exec(QString::fromUtf8(sql));
    const QStringList broken = BrokenStoredRowRules(gDBPath);
    const QStringList caught = broken.filter(QString::fromLatin1(GetParam().rule));
    ASSERT_EQ(caught.size(), 1) << broken.join(u'\n').toStdString();
    EXPECT_TRUE(caught[0].contains(QString::fromLatin1(GetParam().names))) << caught[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PlantedFault,
    ::testing::Values(
        Planted{"a doubled test number",
                {"insert into GEO_ROCK_UNIAXIAL (HOLE_CODE, RUNI_CODE, TEST_ORDER) values ('P0142BH001', 'P0142BH001N01', 1), "
                 "('P0142BH001', 'P0142BH001N01', 3), ('P0142BH001', 'P0142BH001N01', 3)"},
                "two rock uniaxial tests with one number",
                "RUNI_CODE=P0142BH001N01, TEST_ORDER=3, ROWS_HELD=2"},
        Planted{"a gap in the test numbers",
                {"insert into GEO_ROCK_JOINTSHEAR (HOLE_CODE, RJOINT_CODE, TEST_ORDER) values ('P0142BH001', 'P0142BH001J01', 1), "
                 "('P0142BH001', 'P0142BH001J01', 3)"},
                "joint shear tests not numbered 1 to n",
                "RJOINT_CODE=P0142BH001J01, NUMBERS=1 3"},
        Planted{"two samples of a hole with one number",
                {"insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE) values ('P0142BH001', 'P0142BH001UD01'), "
                 "('P0142BH001', 'P0142BH001SP01')"},
                "two samples of a borehole with one number",
                "HOLE_CODE=P0142BH001, NUMBER=01"},
        Planted{"a reading without its test",
                {"insert into GEO_FIELDPER_SUB (HOLE_CODE, FIELDPER_CODE) values ('P0142BH001', 'P0142BH001E01')"},
                "permeability readings without their test",
                "FIELDPER_CODE=P0142BH001E01, ROWS_HELD=1"},
        Planted{"a specimen without its test",
                {"insert into GEO_TRIAXIAL_UU (TRI_CODE, TRIUU_TESTORDER) values ('P0142BH001UD01UU', 1)"},
                "triaxial UU specimens without their test",
                "TRI_CODE=P0142BH001UD01UU"},
        Planted{"a result without its sample",
                {"insert into GEO_CONSOLIDATION (SAMPLE_CODE, CONSOL_P) values ('P0142BH001UD02', 0.1)"},
                "soil results without their sample",
                "GEO_CONSOLIDATION"}),
    [](const ::testing::TestParamInfo<Planted>& info) {
        QString name = QString::fromLatin1(info.param.what);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

}  // namespace
