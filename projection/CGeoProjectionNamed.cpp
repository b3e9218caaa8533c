// The named conversions of CGeoProjection: within one preset system, and between the presets.
#include "projection/CGeoProjection.h"

#include "projection/ProjSteps.h"

#include <vector>

using namespace meridex;

// Converts points between the Korean Bessel and GRS80 grids, UTM zone 52 and geodetic degrees;
// each public method only picks presets and a longitude type and passes the caller's arrays on.
// Work within one system is a single projection step. Two systems on one datum go through
// ChainOneDatum, a change of datum goes through RunChain, and Bessel TM origins reach each other
// through ZoneToZone, which joins two single-step conversions with arrays of its own. Coord_Preset
// and Transform_Preset are the shared state: they are public and read at every call, so a changed
// entry affects the next conversion.
CoordInfo CGeoProjection::ZonePreset(int zone, bool bessel) const
{
    // Without this test a wrong code could still land inside the array: Bessel code 6 gives 0 + 6
    // - 1 = 5 and GRS80 code 0 gives 6 + 0 - 1 = 5, both the Bessel UTM entry, so the caller would
    // get plausible numbers from another system.
    if (zone < 1 || zone > 5)
        return CoordInfo {}; // no system: PROJ refuses the empty text and every output is HUGE_VAL
    // Relies on both TM families standing in the enum without gaps and in the same order: 125,
    // 127, 129, 131, JEJU. Zone 3 is index 0 + 3 - 1 = 2 (BesselTM129) or 6 + 3 - 1 = 8
    // (GRS80TM129). Reordering the presets means changing this line too.
    return Coord_Preset[(bessel ? BesselTM125 : GRS80TM125) + zone - 1];
}

// One inverse projection, followed by the longitude correction on the results. Type 1 takes the
// shift off, type 2 puts it on, and any other value leaves the longitudes as projected.
void CGeoProjection::LocalToGeodeticShifted(
    const CoordInfo& info, int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Comes first so that an empty call neither builds a projection nor touches any of the arrays.
    if (n <= 0)
        return;
    // The projection is built from the record anew at every call and released when this method
    // returns. Converting many points in one call therefore costs one set-up, while one call per
    // point pays for it each time.
    const auto proj = Coordinate_Inform_Initialize(info);
    // Must stand before proj.get() is used. A refused record, such as the empty one ZonePreset
    // gives for a wrong zone, ends here with all n output points marked as failed.
    if (!proj) {
        FailPoints(xo, yo, zo, n);
        return;
    }
    // The correction has to follow this step, because yo holds longitudes only once the inverse
    // projection has filled it; y is still an easting in metres.
    StepInverse(proj.get(), x, y, z, xo, yo, zo, n);
    // The shift is 10.405 / 3600 = 0.00289028 degrees, so with type 1 a longitude of 127.0 becomes
    // 126.99710972 and with type 2 it becomes 127.00289028. A failed point needs no test: HUGE_VAL
    // is infinity in IEEE arithmetic and stays so after the shift.
    if (type == 1)
        for (long i = 0; i < n; ++i)
            yo[i] -= LongitudeShift;
    else if (type == 2)
        for (long i = 0; i < n; ++i)
            yo[i] += LongitudeShift;
}

// Mirror of LocalToGeodeticShifted: here the longitude correction comes before the projection,
// since the longitude is an input. The signs are the same in both, so a round trip needs opposite
// types, for example 1 on the way to degrees and 2 on the way back.
void CGeoProjection::GeodeticToLocalShifted(
    const CoordInfo& info, int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Returns before the correction loops, so that y too stays unchanged.
    if (n <= 0)
        return;
    const auto proj = Coordinate_Inform_Initialize(info);
    // The refusal is settled before the correction below. If the loops ran first, a refused record
    // would return with the caller's longitudes already shifted.
    if (!proj) {
        FailPoints(xo, yo, zo, n);
        return;
    }
    // the corrected longitudes stay in the caller's array
    if (type == 1)
        for (long i = 0; i < n; ++i)
            y[i] -= LongitudeShift;
    else if (type == 2)
        for (long i = 0; i < n; ++i)
            y[i] += LongitudeShift;
    // Must run after the correction, as the easting is computed from y. At latitude 38 the shift
    // of 0.00289 degrees is about 250 metres on the ground, so a wrong type or order shows up as
    // an error of that size.
    StepForward(proj.get(), x, y, z, xo, yo, zo, n);
}

// ---------------------------------------------------------------------------------------------
// within one system

void CGeoProjection::convert_BesselTM125_Local_to_Geodetic(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // To undo this conversion with type 1, call convert_BesselTM125_Geodetic_to_Local with type 2:
    // the longitude that lost 0.00289028 degrees here gets it back before it is projected.
    LocalToGeodeticShifted(Coord_Preset[BesselTM125], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM127_Local_to_Geodetic(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Gives the same result as convert_BesselTM_Local_to_Geodetic with zone 2, which reaches the
    // same preset by its code.
    LocalToGeodeticShifted(Coord_Preset[BesselTM127], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM129_Local_to_Geodetic(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    LocalToGeodeticShifted(Coord_Preset[BesselTM129], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM131_Local_to_Geodetic(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    LocalToGeodeticShifted(Coord_Preset[BesselTM131], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTMJEJU_Local_to_Geodetic(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // This system has zone code 5 where a conversion takes a zone.
    LocalToGeodeticShifted(Coord_Preset[BesselTMJEJU], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM_Local_to_Geodetic(
    int zone, int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // The zone is chosen at run time: codes 1 to 5 stand for 125, 127, 129, 131 and JEJU. With 0
    // or 6 the record is empty and all output points become HUGE_VAL.
    LocalToGeodeticShifted(ZonePreset(zone, true), type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM125_Geodetic_to_Local(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // With type 1 or 2 the caller's y is changed, so the same array must not go into a second
    // corrected call without being refilled. Two calls with type 1 would turn 127.0 into
    // 126.99710972 and then 126.99421944.
    GeodeticToLocalShifted(Coord_Preset[BesselTM125], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM127_Geodetic_to_Local(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    GeodeticToLocalShifted(Coord_Preset[BesselTM127], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM129_Geodetic_to_Local(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    GeodeticToLocalShifted(Coord_Preset[BesselTM129], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM131_Geodetic_to_Local(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    GeodeticToLocalShifted(Coord_Preset[BesselTM131], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTMJEJU_Geodetic_to_Local(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // The type has the same meaning as for the mainland origins; the preset alone makes the
    // difference.
    GeodeticToLocalShifted(Coord_Preset[BesselTMJEJU], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM_Geodetic_to_Local(
    int zone, int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // A zone outside 1 to 5 is refused before the correction, so y keeps its values even when type
    // is 1 or 2.
    GeodeticToLocalShifted(ZonePreset(zone, true), type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM125_Local_to_Geodetic(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Type 0 skips both correction loops. The longitude correction belongs to the old Bessel
    // origins, which is why the GRS80 methods offer the caller no type.
    LocalToGeodeticShifted(Coord_Preset[GRS80TM125], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM127_Local_to_Geodetic(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    LocalToGeodeticShifted(Coord_Preset[GRS80TM127], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM129_Local_to_Geodetic(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    LocalToGeodeticShifted(Coord_Preset[GRS80TM129], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM131_Local_to_Geodetic(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    LocalToGeodeticShifted(Coord_Preset[GRS80TM131], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TMJEJU_Local_to_Geodetic(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    LocalToGeodeticShifted(Coord_Preset[GRS80TMJEJU], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM_Local_to_Geodetic(
    int zone, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Passing false selects the GRS80 family: zone 2 is index 6 + 2 - 1 = 7, GRS80TM127. The zone
    // codes are the same as for Bessel, but the presets are not interchangeable, because the
    // ellipsoid differs.
    LocalToGeodeticShifted(ZonePreset(zone, false), 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM125_Geodetic_to_Local(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // With type 0 no correction is written into y, unlike the Bessel counterpart called with type
    // 1 or 2.
    GeodeticToLocalShifted(Coord_Preset[GRS80TM125], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM127_Geodetic_to_Local(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    GeodeticToLocalShifted(Coord_Preset[GRS80TM127], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM129_Geodetic_to_Local(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    GeodeticToLocalShifted(Coord_Preset[GRS80TM129], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM131_Geodetic_to_Local(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    GeodeticToLocalShifted(Coord_Preset[GRS80TM131], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TMJEJU_Geodetic_to_Local(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    GeodeticToLocalShifted(Coord_Preset[GRS80TMJEJU], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM_Geodetic_to_Local(
    int zone, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Zone 5 is index 6 + 5 - 1 = 10, GRS80TMJEJU, the last preset that a zone code can reach; the
    // UTM-K and WGS84 entries behind it have methods of their own.
    GeodeticToLocalShifted(ZonePreset(zone, false), 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselUTM52S_Local_to_Geodetic(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // The longitudes come out uncorrected. A caller going on to a Bessel TM grid must allow for
    // the correction there, or use convert_BesselUTM52S_to_BesselTM, which takes a type.
    LocalToGeodeticShifted(Coord_Preset[BesselUTM52S], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselUTM52S_Geodetic_to_Local(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    GeodeticToLocalShifted(Coord_Preset[BesselUTM52S], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_WGS84UTM52S_Local_to_Geodetic(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Stays on WGS84 and applies no datum shift; the Bessel UTM methods share the zone but not the
    // ellipsoid, so the two give different degrees for the same metres.
    LocalToGeodeticShifted(Coord_Preset[WGS84UTM52S], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_WGS84UTM52S_Geodetic_to_Local(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    GeodeticToLocalShifted(Coord_Preset[WGS84UTM52S], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80UTMK_Local_to_Geodetic(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // UTM-K is one grid with a single preset, so there is no zone to choose.
    LocalToGeodeticShifted(Coord_Preset[GRS80UTMK], 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80UTMK_Geodetic_to_Local(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    GeodeticToLocalShifted(Coord_Preset[GRS80UTMK], 0, x, y, z, xo, yo, zo, n);
}

// ---------------------------------------------------------------------------------------------
// Bessel TM and Bessel UTM zone 52: one datum

void CGeoProjection::convert_BesselTM125_to_BesselUTM52S(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Source and target are both Bessel, so no transformation is passed; only the longitude,
    // corrected by type, lies between the two projections. The caller's input arrays serve as
    // working storage on the way.
    ChainOneDatum(Coord_Preset[BesselTM125], Coord_Preset[BesselUTM52S], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM127_to_BesselUTM52S(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    ChainOneDatum(Coord_Preset[BesselTM127], Coord_Preset[BesselUTM52S], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM129_to_BesselUTM52S(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    ChainOneDatum(Coord_Preset[BesselTM129], Coord_Preset[BesselUTM52S], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM131_to_BesselUTM52S(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    ChainOneDatum(Coord_Preset[BesselTM131], Coord_Preset[BesselUTM52S], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTMJEJU_to_BesselUTM52S(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    ChainOneDatum(Coord_Preset[BesselTMJEJU], Coord_Preset[BesselUTM52S], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM_to_BesselUTM52S(
    int zone, int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // The zone describes the source here. A wrong code makes the source record empty, and the
    // outputs are then HUGE_VAL although the UTM target is valid.
    ChainOneDatum(ZonePreset(zone, true), Coord_Preset[BesselUTM52S], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselUTM52S_to_BesselTM125(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // The type still names the sign of the correction and not the direction of travel: to undo
    // convert_BesselTM125_to_BesselUTM52S called with type 1, pass 2 here.
    ChainOneDatum(Coord_Preset[BesselUTM52S], Coord_Preset[BesselTM125], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselUTM52S_to_BesselTM127(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    ChainOneDatum(Coord_Preset[BesselUTM52S], Coord_Preset[BesselTM127], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselUTM52S_to_BesselTM129(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    ChainOneDatum(Coord_Preset[BesselUTM52S], Coord_Preset[BesselTM129], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselUTM52S_to_BesselTM131(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    ChainOneDatum(Coord_Preset[BesselUTM52S], Coord_Preset[BesselTM131], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselUTM52S_to_BesselTMJEJU(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    ChainOneDatum(Coord_Preset[BesselUTM52S], Coord_Preset[BesselTMJEJU], type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselUTM52S_to_BesselTM(
    int zone, int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // The zone now describes the target, so a wrong code refuses the target record while the
    // source is valid; the outcome for the caller is the same HUGE_VAL.
    ChainOneDatum(Coord_Preset[BesselUTM52S], ZonePreset(zone, true), type, x, y, z, xo, yo, zo, n);
}

// ---------------------------------------------------------------------------------------------
// from Bessel TM through the datum shift, and back

void CGeoProjection::convert_BesselTM125_to_WGS84UTM52S(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // The two flags say that the data starts and ends in metres. The type goes into the source
    // slot, so that the longitude is corrected right after the inverse projection, while it still
    // refers to Bessel; the target slot is 0 because WGS84 longitudes take no correction.
    RunChain(Coord_Preset[BesselTM125], Coord_Preset[WGS84UTM52S], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM127_to_WGS84UTM52S(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[BesselTM127], Coord_Preset[WGS84UTM52S], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM129_to_WGS84UTM52S(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[BesselTM129], Coord_Preset[WGS84UTM52S], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM131_to_WGS84UTM52S(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[BesselTM131], Coord_Preset[WGS84UTM52S], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTMJEJU_to_WGS84UTM52S(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[BesselTMJEJU], Coord_Preset[WGS84UTM52S], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM_to_WGS84UTM52S(
    int zone, int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Only the source depends on the zone, and the shift parameters are the same for all five
    // origins. Zone 1 therefore equals convert_BesselTM125_to_WGS84UTM52S.
    RunChain(ZonePreset(zone, true), Coord_Preset[WGS84UTM52S], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM127_to_WGS84Geodetic(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // The target flag is false, so the result stays in degrees: xo is latitude, yo longitude. The
    // UTM preset is passed as the record of the WGS84 system, although no UTM metres are produced.
    RunChain(Coord_Preset[BesselTM127], Coord_Preset[WGS84UTM52S], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, false, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_WGS84UTM52S_to_BesselTM125(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // In this direction the Bessel side is the target, so the opposite transformation is used and
    // type moves to the last slot: the correction is made after the datum shift, just before the
    // projection on Bessel TM. Swapping the 0 and type would correct the WGS84 longitude instead.
    RunChain(Coord_Preset[WGS84UTM52S], Coord_Preset[BesselTM125], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_WGS84UTM52S_to_BesselTM127(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[WGS84UTM52S], Coord_Preset[BesselTM127], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_WGS84UTM52S_to_BesselTM129(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[WGS84UTM52S], Coord_Preset[BesselTM129], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_WGS84UTM52S_to_BesselTM131(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[WGS84UTM52S], Coord_Preset[BesselTM131], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_WGS84UTM52S_to_BesselTMJEJU(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[WGS84UTM52S], Coord_Preset[BesselTMJEJU], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_WGS84UTM52S_to_BesselTM(
    int zone, int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // For a round trip with convert_BesselTM_to_WGS84UTM52S keep the zone and switch the type:
    // zone 2 with type 1 on the way out, zone 2 with type 2 on the way back.
    RunChain(Coord_Preset[WGS84UTM52S], ZonePreset(zone, true), Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_WGS84Geodetic_to_BesselTM127(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // The source flag is false, so x must hold latitudes and y longitudes in degrees. There is no
    // inverse projection to run first; the UTM preset only names the WGS84 system.
    RunChain(Coord_Preset[WGS84UTM52S], Coord_Preset[BesselTM127], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        false, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM125_to_GRS80UTMK(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Uses the same transformation as the WGS84 targets: one parameter set serves both, and a
    // change to Transform_Preset[BesselToGRS80] moves the results of both groups.
    RunChain(Coord_Preset[BesselTM125], Coord_Preset[GRS80UTMK], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM127_to_GRS80UTMK(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[BesselTM127], Coord_Preset[GRS80UTMK], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM129_to_GRS80UTMK(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[BesselTM129], Coord_Preset[GRS80UTMK], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM131_to_GRS80UTMK(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[BesselTM131], Coord_Preset[GRS80UTMK], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTMJEJU_to_GRS80UTMK(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[BesselTMJEJU], Coord_Preset[GRS80UTMK], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM_to_GRS80UTMK(
    int zone, int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Same slots as the fixed-origin methods above: the type corrects the Bessel source, the UTM-K
    // target gets 0.
    RunChain(ZonePreset(zone, true), Coord_Preset[GRS80UTMK], Transform_Preset[BesselToGRS80], ShiftWhen::Always, true,
        true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80UTMK_to_BesselTM125(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Needs GRS80ToBessel, not the transformation of the outward method. The two are separate
    // entries, so if one is edited the other must be edited to match, or a round trip no longer
    // returns to its start.
    RunChain(Coord_Preset[GRS80UTMK], Coord_Preset[BesselTM125], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80UTMK_to_BesselTM127(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[GRS80UTMK], Coord_Preset[BesselTM127], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80UTMK_to_BesselTM129(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[GRS80UTMK], Coord_Preset[BesselTM129], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80UTMK_to_BesselTM131(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[GRS80UTMK], Coord_Preset[BesselTM131], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80UTMK_to_BesselTMJEJU(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[GRS80UTMK], Coord_Preset[BesselTMJEJU], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80UTMK_to_BesselTM(
    int zone, int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // An invalid zone refuses the Bessel target, and the whole call then yields HUGE_VAL.
    RunChain(Coord_Preset[GRS80UTMK], ZonePreset(zone, true), Transform_Preset[GRS80ToBessel], ShiftWhen::Always, true,
        true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM125_to_GRS80TM125(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Source and target share the origin name but not the datum, so the chain must still run
    // through geocentric coordinates; relabelling the metres would not do.
    RunChain(Coord_Preset[BesselTM125], Coord_Preset[GRS80TM125], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM127_to_GRS80TM127(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[BesselTM127], Coord_Preset[GRS80TM127], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM129_to_GRS80TM129(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[BesselTM129], Coord_Preset[GRS80TM129], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM131_to_GRS80TM131(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[BesselTM131], Coord_Preset[GRS80TM131], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTMJEJU_to_GRS80TMJEJU(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[BesselTMJEJU], Coord_Preset[GRS80TMJEJU], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM_to_GRS80TM(int srcZone, int dstZone, int type, double* x, double* y, double* z,
    double* xo, double* yo, double* zo, long n) const
{
    // The two zones are independent, which allows a change of origin and datum in one call:
    // srcZone 2 with dstZone 3 goes from index 1 (BesselTM127) to index 8 (GRS80TM129). If either
    // code is wrong, no point is converted.
    RunChain(ZonePreset(srcZone, true), ZonePreset(dstZone, false), Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, true, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM127_to_GRS80Geodetic(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Ends in GRS80 degrees because the target flag is false. The TM127 preset serves as the
    // record of the GRS80 system, and the results are not limited to the area of that origin.
    RunChain(Coord_Preset[BesselTM127], Coord_Preset[GRS80TM127], Transform_Preset[BesselToGRS80], ShiftWhen::Always,
        true, false, type, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM125_to_BesselTM125(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // The GRS80 side is the source and takes 0; the type waits for the Bessel longitude that the
    // datum shift produces.
    RunChain(Coord_Preset[GRS80TM125], Coord_Preset[BesselTM125], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM127_to_BesselTM127(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[GRS80TM127], Coord_Preset[BesselTM127], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM129_to_BesselTM129(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[GRS80TM129], Coord_Preset[BesselTM129], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM131_to_BesselTM131(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[GRS80TM131], Coord_Preset[BesselTM131], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TMJEJU_to_BesselTMJEJU(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    RunChain(Coord_Preset[GRS80TMJEJU], Coord_Preset[BesselTMJEJU], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80TM_to_BesselTM(int srcZone, int dstZone, int type, double* x, double* y, double* z,
    double* xo, double* yo, double* zo, long n) const
{
    // Here srcZone is looked up among the GRS80 presets and dstZone among the Bessel ones. To undo
    // convert_BesselTM_to_GRS80TM(2, 3, 1, ...) the zones are swapped and the type reversed: (3,
    // 2, 2, ...).
    RunChain(ZonePreset(srcZone, false), ZonePreset(dstZone, true), Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        true, true, 0, type, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_GRS80Geodetic_to_BesselTM127(
    int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Takes GRS80 latitudes and longitudes in degrees, not metres, as the false source flag says;
    // only the Bessel end of the chain is projected.
    RunChain(Coord_Preset[GRS80TM127], Coord_Preset[BesselTM127], Transform_Preset[GRS80ToBessel], ShiftWhen::Always,
        false, true, 0, type, x, y, z, xo, yo, zo, n);
}

// ---------------------------------------------------------------------------------------------
// Bessel TM origin to origin

void CGeoProjection::ZoneToZone(int srcZone, int dstZone, double* x, double* y, double* z, double* xo, double* yo,
                                double* zo, long n) const
{
    // Needed before the vectors are sized: a negative n cast to size_t becomes a huge count, and
    // the allocation would throw instead of converting nothing.
    if (n <= 0)
        return;
    // geodetic intermediate of its own, so that the inputs stay untouched and may be the outputs
    std::vector<double> lat(static_cast<size_t>(n)), lon(static_cast<size_t>(n)), h(static_cast<size_t>(n));
    // Writes only to the temporary arrays, so xo, yo and zo may be the same memory as x, y and z:
    // the inputs have been read in full before an output is written. The three arrays take 24
    // bytes a point, about 24 MB for a million points.
    convert_BesselTM_Local_to_Geodetic(srcZone, 0, x, y, z, lat.data(), lon.data(), h.data(), n);
    // Type 0 in both steps, because source and target are both old Bessel origins and a correction
    // taken off and put back would cancel out. Points that failed in the first step arrive as
    // HUGE_VAL and leave as HUGE_VAL.
    convert_BesselTM_Geodetic_to_Local(dstZone, 0, lat.data(), lon.data(), h.data(), xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM127_To_BesselTM125(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // The arguments are zone codes, not preset indices: 2 is BesselTM127 and 1 is BesselTM125,
    // whose indices are 1 and 0.
    ZoneToZone(2, 1, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM125_To_BesselTM127(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    ZoneToZone(1, 2, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM127_To_BesselTM129(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Neighbouring origins lie two degrees apart, so the same point gets a quite different
    // easting; the height passes through the same two steps.
    ZoneToZone(2, 3, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM129_To_BesselTM127(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    ZoneToZone(3, 2, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM131_To_BesselTM127(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // There is no direct method between 131 and 125 or 129; a caller can go through 127, in place
    // if wanted, since the outputs may be the inputs.
    ZoneToZone(4, 2, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_BesselTM127_To_BesselTM131(
    double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Reverse of the method above with the two codes exchanged. With no type involved, a round
    // trip needs no opposite setting.
    ZoneToZone(2, 4, x, y, z, xo, yo, zo, n);
}
