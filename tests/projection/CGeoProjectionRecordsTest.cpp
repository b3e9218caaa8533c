// Coordinate system records, presets, accessors and the PROJ parameter text.
#include "projection/CGeoProjection.h"

#include "tests/projection/PointArrays.h"
#include "tests/support/SkipWithoutTool.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <clocale>
#include <locale>
#include <string>

namespace {

// One row of expected texts for a record in Coord_Preset. The columns are text because the record
// keeps its numbers as text too, and an empty string means the piece is not set. Prime meridian
// and ZoneType have no column, since the test expects "" and 0 for each row.
struct PresetRow {
    int index;
    const char* projection;
    const char* ellipsoid;
    const char* longitude;
    const char* latitude;
    const char* zone;
    const char* datum;
    const char* scale;
    const char* easting;
    const char* northing;
};

// Rows 0 to 4 and rows 6 to 10 list the same five origins, first on Bessel and then on GRS80, so
// origin i sits at i and i + 6. The two utm rows leave origin, scale and offsets empty because the
// zone implies them; filling one in would change the form of the parameter text.
const PresetRow kPresets[] = {
    {0, "tmerc", "bessel", "125E", "38N", "", "", "", "200000", "500000"},
    {1, "tmerc", "bessel", "127E", "38N", "", "", "", "200000", "500000"},
    {2, "tmerc", "bessel", "129E", "38N", "", "", "", "200000", "500000"},
    {3, "tmerc", "bessel", "131E", "38N", "", "", "", "200000", "500000"},
    {4, "tmerc", "bessel", "127E", "38N", "", "", "", "200000", "550000"},
    {5, "utm", "bessel", "", "", "52", "", "", "", ""},
    {6, "tmerc", "GRS80", "125E", "38N", "", "", "", "200000", "500000"},
    {7, "tmerc", "GRS80", "127E", "38N", "", "", "", "200000", "500000"},
    {8, "tmerc", "GRS80", "129E", "38N", "", "", "", "200000", "500000"},
    {9, "tmerc", "GRS80", "131E", "38N", "", "", "", "200000", "500000"},
    {10, "tmerc", "GRS80", "127E", "38N", "", "", "", "200000", "550000"},
    {11, "tmerc", "GRS80", "127.5E", "38N", "", "", "0.9996", "1000000", "2000000"},
    {12, "utm", "WGS84", "", "", "52", "WGS84", "", "", ""},
};

TEST(CGeoProjectionRecords, FreshObjectHoldsTheThirteenPresets)
{
    const CGeoProjection g;
    for (const PresetRow& row : kPresets) {
        SCOPED_TRACE(row.index);
        // The row names its own preset, so the place of a row in the table does not matter.
        const CoordInfo& c = g.Coord_Preset[row.index];
        EXPECT_EQ(CGeoProjection::GetProjection(c), row.projection);
        EXPECT_EQ(CGeoProjection::GetEllipsoid(c), row.ellipsoid);
        EXPECT_EQ(CGeoProjection::GetPrime_Meridian(c), "");
        EXPECT_EQ(CGeoProjection::GetCentral_Longitude(c), row.longitude);
        EXPECT_EQ(CGeoProjection::GetCentral_Latitude(c), row.latitude);
        EXPECT_EQ(CGeoProjection::GetZone(c), row.zone);
        EXPECT_EQ(CGeoProjection::GetDatum(c), row.datum);
        EXPECT_EQ(CGeoProjection::GetScale_Factor(c), row.scale);
        EXPECT_EQ(CGeoProjection::GetFalse_Easting(c), row.easting);
        EXPECT_EQ(CGeoProjection::GetFalse_Northing(c), row.northing);
        // A value of 1 is what adds "+south" to a utm text, so 0 keeps both UTM presets in the
        // northern hemisphere.
        EXPECT_EQ(c.ZoneType, 0);
    }
    // Ties the named index to its number; a preset inserted before it would move the record away
    // from the name that callers use.
    EXPECT_EQ(g.Coord_Preset[CGeoProjection::GRS80UTMK], g.Coord_Preset[11]);
}

TEST(CGeoProjectionRecords, TransformPresets)
{
    const CGeoProjection g;
    // Slot 0 holds no parameters, only a default record, so the two datum shifts have to be
    // reached through their named indexes.
    EXPECT_EQ(g.Transform_Preset[0], TransformParameter{});

    const TransformParameter& to = g.Transform_Preset[CGeoProjection::BesselToGRS80];
    const TransformParameter& back = g.Transform_Preset[CGeoProjection::GRS80ToBessel];
    // Type 3 goes with the full set of ten values: three shifts, three rotations, a scale and the
    // origin that the rotation and scale are taken about.
    EXPECT_EQ(to.Type, 3);
    EXPECT_EQ(back.Type, 3);
    // The order here must match gotTo and gotBack below: shifts, rotations, scale, origin. Exact
    // comparison works because the values are stored as written, with no arithmetic on them.
    const double expectTo[] = {-145.907, 505.034, 685.756, -1.162, 2.347, 1.592, 6.342, -3159521.31, 4068151.32, 3748113.85};
    const double expectBack[] = {145.907, -505.034, -685.756, 1.162, -2.347, -1.592, -6.342, -3159666.86, 4068655.70, 3748799.65};
    const double gotTo[] = {to.Dx, to.Dy, to.Dz, to.Omega, to.Phi, to.Kappa, to.Scale, to.Xm, to.Ym, to.Zm};
    const double gotBack[] = {back.Dx, back.Dy, back.Dz, back.Omega, back.Phi, back.Kappa, back.Scale, back.Xm, back.Ym, back.Zm};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(gotTo[i], expectTo[i]) << i;
        EXPECT_EQ(gotBack[i], expectBack[i]) << i;
    }
    // opposite translations, rotations and scale, different origins
    EXPECT_EQ(to.Dx, -back.Dx);
    EXPECT_EQ(to.Scale, -back.Scale);
    // The origin is a point in the source datum of each direction, so it is not negated like the
    // other seven values. Xm goes from -3159521.31 to -3159666.86, a step of about -145.6, close
    // to the Dx of -145.907. Changing one direction therefore means working out the other origin
    // anew.
    EXPECT_NE(to.Xm, back.Xm);
}

TEST(CGeoProjectionRecords, SettersReturnChangedCopies)
{
    const CGeoProjection g;
    const CoordInfo original = g.Coord_Preset[1];
    const CoordInfo changed = CGeoProjection::SetProjection(original, "utm");
    EXPECT_EQ(original.Projection, "tmerc");
    EXPECT_EQ(changed.Projection, "utm");
    // Putting the old value back must give a record equal in every compared field, which shows
    // that the setter changed nothing besides the projection.
    EXPECT_EQ(CGeoProjection::SetProjection(changed, "tmerc"), original);

    CoordInfo c;
    // The setters are static and hand back a changed copy, so the result has to be assigned; a
    // call without the assignment loses the change. Each field gets a different value and reading
    // starts after the last set, so a setter that wrote into a neighbouring field would show up.
    c = CGeoProjection::SetEllipsoid(c, "GRS80");
    c = CGeoProjection::SetPrime_Meridian(c, "greenwich");
    c = CGeoProjection::SetCentral_Longitude(c, "129E");
    c = CGeoProjection::SetCentral_Latitude(c, "38N");
    c = CGeoProjection::SetZone(c, "51");
    c = CGeoProjection::SetDatum(c, "WGS84");
    c = CGeoProjection::SetScale_Factor(c, "0.9999");
    c = CGeoProjection::SetFalse_Easting(c, "300000");
    c = CGeoProjection::SetFalse_Northing(c, "600000");
    c = CGeoProjection::SetZoneType(c, 1);
    EXPECT_EQ(CGeoProjection::GetEllipsoid(c), "GRS80");
    EXPECT_EQ(CGeoProjection::GetPrime_Meridian(c), "greenwich");
    EXPECT_EQ(CGeoProjection::GetCentral_Longitude(c), "129E");
    EXPECT_EQ(CGeoProjection::GetCentral_Latitude(c), "38N");
    EXPECT_EQ(CGeoProjection::GetZone(c), "51");
    EXPECT_EQ(CGeoProjection::GetDatum(c), "WGS84");
    EXPECT_EQ(CGeoProjection::GetScale_Factor(c), "0.9999");
    EXPECT_EQ(CGeoProjection::GetFalse_Easting(c), "300000");
    EXPECT_EQ(CGeoProjection::GetFalse_Northing(c), "600000");
    EXPECT_EQ(c.ZoneType, 1);
}

TEST(CGeoProjectionRecords, OverlongTextIsKeptWholeAndSafely)
{
    // Far longer than a real ellipsoid name, so that a text cut to some fixed length would show in
    // both the getter and the parameter text.
    const std::string longText(5000, 'x');
    const CoordInfo c = CGeoProjection::SetEllipsoid(CGeoProjection::SetProjection(CoordInfo{}, "tmerc"), longText);
    EXPECT_EQ(CGeoProjection::GetEllipsoid(c), longText);
    // The remaining fields are empty and add no piece, not even a bare "+lon_0=".
    EXPECT_EQ(CGeoProjection::GetParameterText(c), "+proj=tmerc +ellps=" + longText);
    EXPECT_EQ(CGeoProjection::Coordinate_Inform_Initialize(c), nullptr);  // PROJ refuses the unknown ellipsoid
}

TEST(CGeoProjectionRecords, TransformSettersAndGetters)
{
    TransformParameter tp;
    // The group setters take their values in the order Omega, Phi, Kappa and then X, Y, Z. The
    // numbers 1 to 10 are each used once, so a swapped pair cannot go unnoticed in the comparison
    // below.
    tp = CGeoProjection::SetParameter_Rotation(tp, 1, 2, 3);
    EXPECT_EQ(tp.Omega, 1);
    EXPECT_EQ(tp.Phi, 2);
    EXPECT_EQ(CGeoProjection::GetParameter_Kappa(tp), 3);
    tp = CGeoProjection::SetParameter_Shift(tp, 4, 5, 6);
    tp = CGeoProjection::SetParameter_Origin(tp, 7, 8, 9);
    tp = CGeoProjection::SetParameter_Scale(tp, 10);
    tp = CGeoProjection::SetParameter_Type(tp, 7);  // stored unchanged, even out of range
    EXPECT_EQ(tp.Type, 7);
    const double got[] = {CGeoProjection::GetParameter_Dx(tp), CGeoProjection::GetParameter_Dy(tp),
                          CGeoProjection::GetParameter_Dz(tp), CGeoProjection::GetParameter_Omega(tp),
                          CGeoProjection::GetParameter_Phi(tp), CGeoProjection::GetParameter_Kappa(tp),
                          CGeoProjection::GetParameter_Scale(tp), CGeoProjection::GetParameter_Xm(tp),
                          CGeoProjection::GetParameter_Ym(tp), CGeoProjection::GetParameter_Zm(tp)};
    // Listed in reading order, not setting order: the shifts 4, 5, 6 come first, then the
    // rotations 1, 2, 3, the scale 10 and the origin 7, 8, 9.
    const double expected[] = {4, 5, 6, 1, 2, 3, 10, 7, 8, 9};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(got[i], expected[i]) << i;

    tp = CGeoProjection::SetParameter_ShiftX(tp, -1);
    tp = CGeoProjection::SetParameter_ShiftY(tp, -2);
    tp = CGeoProjection::SetParameter_ShiftZ(tp, -3);
    tp = CGeoProjection::SetParameter_Omega(tp, -4);
    tp = CGeoProjection::SetParameter_Phi(tp, -5);
    tp = CGeoProjection::SetParameter_Kappa(tp, -6);
    tp = CGeoProjection::SetParameter_Xm(tp, -7);
    tp = CGeoProjection::SetParameter_Ym(tp, -8);
    tp = CGeoProjection::SetParameter_Zm(tp, -9);
    // The values -1 to -9 add up to -45. A setter that left its field alone would spoil the sum:
    // with Dx still at 4 it would be -40. Scale is left out because it has no new value and still
    // holds 10.
    EXPECT_EQ(tp.Dx + tp.Dy + tp.Dz + tp.Omega + tp.Phi + tp.Kappa + tp.Xm + tp.Ym + tp.Zm, -45);

    // The overload with one argument returns a text instead of a record. That text is the same for
    // types 0 to 3, so code that needs the type has to read the Type field.
    for (int type : {0, 1, 2, 3})
        EXPECT_EQ(CGeoProjection::SetParameter_Type(CGeoProjection::SetParameter_Type(TransformParameter{}, type)),
                  "3Parameter");
}

TEST(CGeoProjectionRecords, ParameterTextsOfThePresets)
{
    const CGeoProjection g;
    // Unlike kPresets, this array is matched by position, so its order must follow the preset
    // indexes. Angles keep their hemisphere letter, as in "125E", which PROJ reads itself, while
    // scale and offsets are written as numbers.
    const char* expected[13] = {
        "+proj=tmerc +ellps=bessel +lon_0=125E +lat_0=38N +x_0=200000 +y_0=500000",
        "+proj=tmerc +ellps=bessel +lon_0=127E +lat_0=38N +x_0=200000 +y_0=500000",
        "+proj=tmerc +ellps=bessel +lon_0=129E +lat_0=38N +x_0=200000 +y_0=500000",
        "+proj=tmerc +ellps=bessel +lon_0=131E +lat_0=38N +x_0=200000 +y_0=500000",
        "+proj=tmerc +ellps=bessel +lon_0=127E +lat_0=38N +x_0=200000 +y_0=550000",
        "+proj=utm +ellps=bessel +zone=52",
        "+proj=tmerc +ellps=GRS80 +lon_0=125E +lat_0=38N +x_0=200000 +y_0=500000",
        "+proj=tmerc +ellps=GRS80 +lon_0=127E +lat_0=38N +x_0=200000 +y_0=500000",
        "+proj=tmerc +ellps=GRS80 +lon_0=129E +lat_0=38N +x_0=200000 +y_0=500000",
        "+proj=tmerc +ellps=GRS80 +lon_0=131E +lat_0=38N +x_0=200000 +y_0=500000",
        "+proj=tmerc +ellps=GRS80 +lon_0=127E +lat_0=38N +x_0=200000 +y_0=550000",
        "+proj=tmerc +ellps=GRS80 +lon_0=127.5E +lat_0=38N +k_0=0.9996 +x_0=1000000 +y_0=2000000",
        "+proj=utm +ellps=WGS84 +zone=52 +datum=WGS84",
    };
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(CGeoProjection::GetParameterText(g.Coord_Preset[i]), expected[i]) << i;
        // A text can match the expected string and still be one that PROJ rejects, so each preset
        // is also turned into a projection.
        EXPECT_NE(CGeoProjection::Coordinate_Inform_Initialize(g.Coord_Preset[i]), nullptr) << i;
    }
}

TEST(CGeoProjectionRecords, ParameterTextPieces)
{
    CoordInfo utm;
    utm.Projection = "utm";
    utm.Ellipsoid = "WGS84";
    utm.Zone = "52";
    utm.Central_Longitude = "127E";  // ignored by the zone form
    utm.Central_Latitude = "38N";
    struct Case {
        CoordInfo info;
        const char* text;
    };
    // Only the exact lower-case "utm" selects the zone form. With "UTM" the zone is dropped and
    // the central longitude and latitude are written instead, and the same happens when the
    // projection is empty.
    CoordInfo capitals = utm;
    capitals.Projection = "UTM";
    CoordInfo noProjection = utm;
    noProjection.Projection.clear();
    // Neither the zone nor the southern ZoneType has an effect outside utm, so both must be
    // missing from this text.
    CoordInfo tmercWithZone = utm;
    tmercWithZone.Projection = "tmerc";
    tmercWithZone.ZoneType = 1;
    // Shows how number fields are read: " 0.99990" loses its blank and last zero and becomes
    // 0.9999, "+200000.50m" stops at the m and becomes 200000.5, and "abc" has no digits and
    // becomes 0. That last field is not empty, so "+y_0=0" is still written.
    CoordInfo decimalTexts;
    decimalTexts.Projection = "tmerc";
    decimalTexts.Scale_Factor = " 0.99990";
    decimalTexts.False_Easting = "+200000.50m";
    decimalTexts.False_Northing = "abc";

    const Case cases[] = {
        {CGeoProjection::SetZoneType(utm, 1), "+proj=utm +south +ellps=WGS84 +zone=52"},
        {CGeoProjection::SetZoneType(utm, 0), "+proj=utm +ellps=WGS84 +zone=52"},
        {CGeoProjection::SetZoneType(utm, 2), "+proj=utm +ellps=WGS84 +zone=52"},
        {CGeoProjection::SetZoneType(utm, -1), "+proj=utm +ellps=WGS84 +zone=52"},
        {capitals, "+proj=UTM +ellps=WGS84 +lon_0=127E +lat_0=38N"},
        {noProjection, "+ellps=WGS84 +lon_0=127E +lat_0=38N"},
        {tmercWithZone, "+proj=tmerc +ellps=WGS84 +lon_0=127E +lat_0=38N"},
        {CGeoProjection::SetPrime_Meridian(tmercWithZone, "paris"), "+proj=tmerc +ellps=WGS84 +lon_0=127E +lat_0=38N +pm=paris"},
        {CoordInfo{}, ""},
        // numbers read in the C locale as atof reads them, written back exactly
        {decimalTexts, "+proj=tmerc +k_0=0.9999 +x_0=200000.5 +y_0=0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGeoProjection::GetParameterText(c.info), c.text);
}

// The text pieces go into the parameter text as they stand, so a blank, "+" or "=" inside one would
// add PROJ options of its own (an init file, a grid, a second false northing that PROJ takes before
// the record's own). Such a record is refused as one with an unknown ellipsoid is: no text, no
// projection, HUGE_VAL from its conversions. The last column is the text the record would have given,
// where PROJ itself takes it and the refusal is the record's own:
//   echo 127.3 37.5 0 0 | cct -d 3 +proj=tmerc +ellps=bessel +k_0=2 +lon_0=127E +lat_0=38N +x_0=200000 +y_0=500000
//     -> 253048.978 389104.684 (twice the distances of 226524.489 444552.342)
//   echo 127 38 0 0 | cct -d 3 +proj=tmerc +ellps=bessel +lon_0=127E +lat_0=38N +y_0=0 +x_0=200000 +y_0=500000
//     -> 200000.000 -0.000 (the first false northing wins)
TEST(CGeoProjectionRecords, TextPiecesThatWouldAddOptionsAreRefused)
{
    using G = CGeoProjection;
    const CGeoProjection g;
    const CoordInfo tm = g.Coord_Preset[G::BesselTM127];
    const CoordInfo utm = g.Coord_Preset[G::BesselUTM52S];
    struct Case {
        const char* what;
        CoordInfo info;
        const char* projTakes;  // the unchecked text, where PROJ accepts it
    };
    // Each case changes a single field of a preset that is otherwise accepted, so the refusal can
    // come from that field alone. The NUL case passes the length 13 (6 + 1 + 6 characters) because
    // a string built without it would end at the NUL and be plain "bessel".
    const Case cases[] = {
        {"init file in the ellipsoid", G::SetEllipsoid(tm, "bessel +init=epsg:4326"), nullptr},
        {"scale factor in the ellipsoid", G::SetEllipsoid(tm, "bessel +k_0=2"),
         "+proj=tmerc +ellps=bessel +k_0=2 +lon_0=127E +lat_0=38N +x_0=200000 +y_0=500000"},
        {"false northing in the latitude", G::SetCentral_Latitude(tm, "38N +y_0=0"),
         "+proj=tmerc +ellps=bessel +lon_0=127E +lat_0=38N +y_0=0 +x_0=200000 +y_0=500000"},
        {"grid in the datum", G::SetDatum(utm, "WGS84 +nadgrids=@null"), "+proj=utm +ellps=bessel +zone=52 +datum=WGS84 +nadgrids=@null"},
        {"pipeline in the projection", G::SetProjection(tm, "pipeline +step +proj=tmerc"), nullptr},
        {"blank inside", G::SetEllipsoid(tm, "bes sel"), nullptr},
        {"blank at the end", G::SetCentral_Longitude(tm, "127E "), nullptr},
        {"tab", G::SetPrime_Meridian(tm, "greenwich\tx"), nullptr},
        {"new line", G::SetZone(utm, "52\n"), nullptr},
        {"NUL", G::SetEllipsoid(tm, std::string("bessel\0+k_0=2", 13)), nullptr},
        {"= inside", G::SetDatum(tm, "nadgrids=@null"), nullptr},
        {"= inside the zone", G::SetZone(utm, "52=1"), nullptr},
        {"+ alone", G::SetZone(utm, "+52"), nullptr},
    };
    for (const Case& c : cases) {
        // An entirely empty record gives the same empty text, so the text alone does not tell a
        // refused record from a blank one.
        EXPECT_EQ(G::GetParameterText(c.info), "") << c.what;
        EXPECT_EQ(G::Coordinate_Inform_Initialize(c.info), nullptr) << c.what;
        // A refused record must not count as sharing a datum, even with the preset that most cases
        // were made from.
        EXPECT_EQ(g.compare_datum(c.info, tm), 0) << c.what;
        // x carries the latitude and y the longitude, in degrees. Fresh arrays for each case keep
        // the result of one conversion out of the next.
        PointArrays a({38.0}, {127.0}, {0});
        g.convert_geodetic_to_local(c.info, MERIDEX_ARGS(a), a.n());
        EXPECT_TRUE(a.Failed(0)) << c.what;
        // Rows with a null text make no statement about what PROJ does with the unchecked string,
        // so they skip this step.
        if (c.projTakes) {
            PJ* taken = proj_create(PJ_DEFAULT_CTX, c.projTakes);
            EXPECT_NE(taken, nullptr) << c.what;
            // The object from proj_create belongs to the caller. EXPECT_NE does not stop the test,
            // so a null can arrive here, and proj_destroy accepts one.
            proj_destroy(taken);
        }
    }

    // plain pieces, the presets among them, are taken as before
    const CoordInfo accepted[] = {
        tm, utm, g.Coord_Preset[G::GRS80UTMK], g.Coord_Preset[G::WGS84UTM52S],
        G::SetPrime_Meridian(tm, "greenwich"),
        G::SetCentral_Longitude(tm, "127d30'E"),
        G::SetCentral_Latitude(tm, "-38.5"),
        G::SetScale_Factor(tm, " 0.9999"),  // numbers are read as numbers: the blank is no option
    };
    // Guards against a check that refuses too much: the minus sign, the apostrophe and the degree
    // letter in these angles are ordinary PROJ notation and add no option.
    for (const CoordInfo& info : accepted) {
        EXPECT_NE(G::Coordinate_Inform_Initialize(info), nullptr) << G::GetParameterText(info);
        PointArrays a({38.0}, {127.0}, {0});
        g.convert_geodetic_to_local(info, MERIDEX_ARGS(a), a.n());
        EXPECT_FALSE(a.Failed(0)) << G::GetParameterText(info);
    }
}

// Numbers enter the text as the C locale writes them, whatever the user's locale: under a
// comma-decimal locale the texts and the results stay those of the C locale.
TEST(CGeoProjectionRecords, NumbersInTheTextIgnoreTheUsersLocale)
{
    // The locale belongs to the whole process, so it must be put back however the test ends,
    // including the early returns of a skip or a failed ASSERT. A destructor covers each of those
    // paths.
    struct LocaleBack {
        // With a null argument setlocale only reports the current locale. The text is copied
        // because a later setlocale call may overwrite the buffer it returns.
        std::string c = std::setlocale(LC_ALL, nullptr);
        std::locale cpp;
        ~LocaleBack()
        {
            // Setting a named global C++ locale also sets the C locale, so the saved C locale is
            // restored second; in the other order it could be overwritten.
            std::locale::global(cpp);
            std::setlocale(LC_ALL, c.c_str());
        }
    } back;
    try {
        // The constructor throws for an unknown name before anything is switched. On success the
        // named locale reaches both the C++ streams and the C functions such as atof and printf.
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        SKIP_WITHOUT_TOOL("de_DE.UTF-8 is not installed");
    }
    // Without a decimal comma in force the checks below would pass and prove nothing, so the test
    // stops here if the switch had no effect.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    const CGeoProjection g;
    CoordInfo utm = g.Coord_Preset[CGeoProjection::BesselUTM52S];
    // Under comma rules these three texts would read differently: "0.9999" would stop at the dot
    // and give 0, "500000.25" would give 500000 and "100,5" would give 100.5. Having values of its
    // own also turns the zone into tmerc, which brings all three numbers into the text.
    utm = CGeoProjection::SetScale_Factor(utm, "0.9999");
    utm = CGeoProjection::SetFalse_Easting(utm, "500000.25");
    utm = CGeoProjection::SetFalse_Northing(utm, "100,5");  // the comma ends the number, as in the C locale
    EXPECT_EQ(CGeoProjection::GetParameterText(g.Coord_Preset[CGeoProjection::GRS80UTMK]),
              "+proj=tmerc +ellps=GRS80 +lon_0=127.5E +lat_0=38N +k_0=0.9996 +x_0=1000000 +y_0=2000000");
    EXPECT_EQ(CGeoProjection::GetParameterText(utm),
              "+proj=tmerc +ellps=bessel +lon_0=129 +lat_0=0 +k_0=0.9999 +x_0=500000.25 +y_0=100");

    // see CGeoProjectionCore.UtmKOrigin
    PointArrays a({37.5}, {127.0}, {0});
    // The result depends on the dot in "127.5E" as well: cut to 127, the central meridian would
    // run through this point and the easting would be 1000000 instead of 955804.816341.
    g.convert_geodetic_to_local(g.Coord_Preset[CGeoProjection::GRS80UTMK], MERIDEX_ARGS(a), a.n());
    EXPECT_NEAR(a.xo[0], 1944643.715789, 1e-6);
    EXPECT_NEAR(a.yo[0], 955804.816341, 1e-6);
}

// PROJ's utm fixes scale factor and offsets; a utm record with its own values gets them through
// the same zone written as a transverse Mercator projection.
TEST(CGeoProjectionRecords, UtmRecordWithOwnOffsets)
{
    CoordInfo utm;
    utm.Projection = "utm";
    utm.Ellipsoid = "bessel";
    utm.Zone = "52";
    // Setting one value is enough to switch the form; the others are filled in with those of UTM.
    // The central meridian follows from the zone as 6 * 52 - 183 = 129.
    EXPECT_EQ(CGeoProjection::GetParameterText(CGeoProjection::SetFalse_Northing(utm, "100")),
              "+proj=tmerc +ellps=bessel +lon_0=129 +lat_0=0 +k_0=0.9996 +x_0=500000 +y_0=100");
    // The southern hemisphere appears as the false northing of 10000000, not as "+south", which
    // belongs to the utm form. The scale set in the record replaces 0.9996.
    EXPECT_EQ(CGeoProjection::GetParameterText(CGeoProjection::SetScale_Factor(CGeoProjection::SetZoneType(utm, 1), "1")),
              "+proj=tmerc +ellps=bessel +lon_0=129 +lat_0=0 +k_0=1 +x_0=500000 +y_0=10000000");

    // with the UTM values spelled out, the result is the plain zone's result
    const CGeoProjection g;
    double x[] = {38.0}, y[] = {127.0}, z[] = {0.0}, xo[1], yo[1], zo[1];
    double x2[] = {38.0}, y2[] = {127.0}, z2[] = {0.0}, xo2[1], yo2[1], zo2[1];
    g.convert_geodetic_to_local(utm, x, y, z, xo, yo, zo, 1);
    // The false easting equals the UTM value, but setting it still sends the record through the
    // tmerc form, so this compares the two forms. The arrays x2, y2 and z2 serve again in the next
    // call, which relies on this one leaving the inputs as they were.
    g.convert_geodetic_to_local(CGeoProjection::SetFalse_Easting(utm, "500000"), x2, y2, z2, xo2, yo2, zo2, 1);
    EXPECT_NEAR(xo2[0], xo[0], 1e-6);
    EXPECT_NEAR(yo2[0], yo[0], 1e-6);
    // and an own false northing moves the northing by exactly that much
    g.convert_geodetic_to_local(CGeoProjection::SetFalse_Northing(utm, "100"), x2, y2, z2, xo2, yo2, zo2, 1);
    // xo is the northing and yo the easting, so the 100 shows up in xo alone.
    EXPECT_NEAR(xo2[0], xo[0] + 100, 1e-6);
    EXPECT_NEAR(yo2[0], yo[0], 1e-6);
}

}  // namespace
