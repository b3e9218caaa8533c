#pragma once

// Code-table lookups: the pages store codes and show names, and these procedures translate between
// the two through the code tables every project inherits from the template database. Two more read
// the sample table (one sample's depth and shape, a borehole's sample codes). Each runs one or two
// statements on gConn; none writes. Values always go in as bound parameters, so a name holding a
// single quote is looked up like any other.
//
// Errors: GetCoordinateCode and GetCoordinateName give "" on any error and log it, tagged
// " [Err]modControlInfo -> " and the procedure's name, to "Borvane_log.txt" when gLogModuleErrors is on
// (a code that is no number is no error). Every other procedure lets a failure reach its caller's
// handler: db::Error for a failed statement, vb::VbError 91 when gConn is unset, vb::VbError 94
// ("Invalid use of Null") when a column read as text holds null.

#include <QString>

// Plain lookups: an empty argument gives "" without a query; no row gives "".
QString GetShapeCode(const QString& shapeName);    // GEO_SAMPLE_SHAPE_TB: SHAPE_NAME -> SHAPE_CODE
QString GetShapeName(const QString& shapeCode);    // SHAPE_CODE -> SHAPE_NAME
QString GetMethodName(const QString& methodCode);  // GEO_SAMPLE_METHOD_TB: METHOD_CODE -> METHOD_NAME
QString GetMethodCode(const QString& methodName);  // METHOD_NAME -> METHOD_CODE
QString GetLDistrictId(const QString& ldDistrictCode);  // geo_district: LD_DISTRICTCODE -> LD_ID
QString GetMDistrictId(const QString& mdDistrictCode);  // geo_M_district: MD_DISTRICTCODE -> MD_ID

// GEO_COORDINATE: COORDINATE_S -> COORDINATE_CODE. An empty name is looked up too (normally no row).
QString GetCoordinateCode(const QString& coordinateName);
// GEO_COORDINATE: COORDINATE_CODE -> COORDINATE_S. The code is a number; an empty or non-numeric code
// gives "".
QString GetCoordinateName(const QString& coordinateCode);

// The name of an engineering layer id (GEO_ENG_LAYER), as the layer page shows it: "" for an empty
// argument or an unknown id; a text that is not a number comes back unchanged; the stored name
// "잔류토층" is shown as "잔적토층".
QString GetEngLayerName(const QString& engLayerId);
// The id of an engineering layer name; 0 for an empty name or an unknown one. "잔적토층" finds its own
// row when the table has one, else the row of "잔류토층".
long GetEngLayerId(const QString& engLayerName);

// Depth-from and shape of one sample (GEO_SAMPLE_INFO). An empty code or an unknown sample leaves
// both outputs as they were.
void GetSampleDepthShape(const QString& sampleCode, QString& depthFrom, QString& shape);

// Takes a district key apart: characters 1-3 are an LD_ID, 4-6 an MD_ID, the rest from character 7 on
// is passed on unchanged. A district without a row gives an empty name. An empty key leaves the three
// outputs as they were.
void GetDistrictCodes(const QString& districtKey, QString& ldDistrictCode, QString& mdDistrictCode,
                      QString& rest);

// The class name (geo_class, by the first two characters of the code) and the class detail name
// (GEO_CLASS_DETAIL, by the whole code). An empty code, or a class without a row, leaves both outputs
// as they were; a detail without a row leaves the detail name as it was.
void GetClassNames(const QString& classDetailCode, QString& className, QString& classDetailName);

// The class detail code (trimmed) of a detail name within the named class; "" when either argument is
// empty or nothing matches.
QString GetClassCodes(const QString& className, const QString& classDetailName);

// Fills gSampleCodes with the SAMPLE_CODE of every sample of the borehole, in the order the database
// returns them. An empty borehole code keeps the previous list.
void LoadSampleCodes(const QString& holeCode);
