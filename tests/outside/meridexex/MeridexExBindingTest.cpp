// MeridexEx bound by name at run time, as the program binds it.
#include "outside/meridexex/MeridexExBinding.h"

#include "projection/CGeoProjection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// SetUp runs before each test body, so the folder is set before any binding exists. A value
// already in the environment wins, and one set here stays for the rest of the process.
class MeridexExBindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ctest names the program folder; a run by hand falls back to where the build put the library
        if (qEnvironmentVariableIsEmpty("BORVANE_PROGRAM_DIR"))
            qputenv("BORVANE_PROGRAM_DIR", MERIDEXEX_DIR);
    }
};

TEST_F(MeridexExBindingTest, EveryNameResolves)
{
    MeridexExBinding binding;
    // The list is kept by hand: a name added to MeridexExNames is checked only once it is added
    // here too.
    const char* names[] = {
        MeridexExNames::BesselTM131_To_BesselTM127, MeridexExNames::BesselTM129_To_BesselTM127,
        MeridexExNames::BesselTM125_To_BesselTM127, MeridexExNames::BesselTM127_To_BesselTM131,
        MeridexExNames::BesselTM127_To_BesselTM129, MeridexExNames::BesselTM127_To_BesselTM125,
        MeridexExNames::WGS84Geodetic_to_BesselTM127, MeridexExNames::GRS80Geodetic_to_BesselTM127,
        MeridexExNames::WGS84UTM_to_BesselTM127, MeridexExNames::GRS80TM127_to_BesselTM127,
        MeridexExNames::GRS80UTMK_to_BesselTM127, MeridexExNames::BesselTM127_to_WGS84Geodetic,
        MeridexExNames::BesselTM127_to_GRS80Geodetic, MeridexExNames::BesselTM127_to_WGS84UTM,
        MeridexExNames::BesselTM127_to_GRS80TM127, MeridexExNames::BesselTM127_to_GRS80UTMK,
        MeridexExNames::BesselTM_to_GRS80UTMK, MeridexExNames::BesselTM_to_GRS80TM, MeridexExNames::degree_to_dms,
    };
    for (const char* name : names) {
        // Declared inside the loop, so an error left by one name cannot be blamed on the next.
        QString error;
        EXPECT_NE(binding.Resolve(name, &error), nullptr) << name << " " << error.toStdString();
        EXPECT_TRUE(error.isEmpty()) << name;
    }
    EXPECT_TRUE(binding.IsLoaded());
}

TEST_F(MeridexExBindingTest, BoundFunctionConvertsAsTheMethod)
{
    MeridexExBinding binding;
    QString error;
    // A lookup by name cannot check the signature, so the function type given here must match the
    // exported function; a wrong one would still compile.
    const auto toGrs80 = binding.Function<MeridexExModeFn>(MeridexExNames::BesselTM127_to_GRS80TM127, &error);
    ASSERT_NE(toGrs80, nullptr) << error.toStdString();
    double x = 210000, y = 450000, z = 0, xo = 0, yo = 0, zo = 0;  // easting first
    toGrs80(2, &x, &y, &z, &xo, &yo, &zo, 1);

    const CGeoProjection g;
    // The method takes the northing first, the bound function the easting, so 210000 and 450000
    // change places and the results are compared crosswise. The comparison is exact, which
    // requires the same calculation behind both.
    double mx = 450000, my = 210000, mz = 0, mxo = 0, myo = 0, mzo = 0;
    g.convert_BesselTM127_to_GRS80TM127(2, &mx, &my, &mz, &mxo, &myo, &mzo, 1);
    EXPECT_EQ(xo, myo);
    EXPECT_EQ(yo, mxo);

    const auto toDms = binding.Function<MeridexExDegreeToDmsFn>(MeridexExNames::degree_to_dms, &error);
    ASSERT_NE(toDms, nullptr);
    // Converted in place to degrees with the minutes as decimals: half a degree is 30 minutes, so
    // 127.5 becomes 127.30.
    double value = 127.5;
    toDms(&value, 1);
    EXPECT_EQ(value, 127.3);
}

TEST_F(MeridexExBindingTest, BoundFunctionGivesHugeValForARefusedSystem)
{
    MeridexExBinding binding;
    QString error;
    const auto toUtmK = binding.Function<MeridexExZoneCodeFn>(MeridexExNames::BesselTM_to_GRS80UTMK, &error);
    ASSERT_NE(toUtmK, nullptr) << error.toStdString();
    // The outputs start at -1, so finding HUGE_VAL proves that the refused call wrote all three.
    // The input must stay as it was.
    double x = 450000, y = 210000, z = 0, xo = -1, yo = -1, zo = -1;
    toUtmK(0, 2, &x, &y, &z, &xo, &yo, &zo, 1);  // no origin 0
    EXPECT_EQ(xo, HUGE_VAL);
    EXPECT_EQ(yo, HUGE_VAL);
    EXPECT_EQ(zo, HUGE_VAL);
    EXPECT_EQ(x, 450000);
}

TEST_F(MeridexExBindingTest, MissingFunctionIsAnErrorToLog)
{
    MeridexExBinding binding;
    QString error;
    EXPECT_EQ(binding.Resolve("NoSuchConversion", &error), nullptr);
    // The whole message is compared, so a change to its wording has to be made here as well.
    EXPECT_EQ(error, QStringLiteral("Can't find DLL entry point NoSuchConversion in MeridexEx"));
    error.clear();
    EXPECT_EQ(binding.Resolve("", &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(binding.Resolve(nullptr, nullptr), nullptr);  // no error text wanted: still no crash
}

TEST_F(MeridexExBindingTest, MissingLibraryIsAnErrorToLog)
{
    // Constructing a binding for a library that does not exist reports nothing; the failure shows
    // at the first Resolve.
    MeridexExBinding binding(QStringLiteral("NoSuchMeridexLibrary"));
    QString error;
    EXPECT_EQ(binding.Resolve(MeridexExNames::degree_to_dms, &error), nullptr);
    // Only the start of the message is fixed; what follows the library's name may vary.
    EXPECT_TRUE(error.startsWith(QStringLiteral("File not found: NoSuchMeridexLibrary"))) << error.toStdString();
    EXPECT_FALSE(binding.IsLoaded());
    // asked again, it tries again and fails the same way
    error.clear();
    // Function must pass on the null and the error text just as Resolve does, so callers can test
    // the pointer before calling it.
    EXPECT_EQ(binding.Function<MeridexExDegreeToDmsFn>(MeridexExNames::degree_to_dms, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
