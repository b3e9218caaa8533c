/*
 * Translates between stored codes and shown names by running select statements on the project
 * connection, their arguments always bound as parameters. Single-value lookups mostly go through
 * firstText, which takes one column of the first row, and plainLookup adds the shortcut for an
 * empty argument. Procedures that need several columns, a number or a whole list run their own
 * statement and read the recordset themselves. The two coordinate lookups catch and log their
 * errors, while the others let them reach the caller. Only LoadSampleCodes changes shared state,
 * the list gSampleCodes.
 */
#include "app/foundation/CodeLookups.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/modGlobal.h"
#include "platform/vb/VbRuntime.h"

#include <cmath>
#include <optional>

namespace {

// The name the pages show for the stored engineering layer name "잔류토층".
const QString kResidualSoilStored = QStringLiteral("잔류토층");
// The two names differ only in their second character. GetEngLayerName turns the stored one into
// the shown one, and GetEngLayerId goes back the other way.
const QString kResidualSoilShown = QStringLiteral("잔적토층");

// A value read into a text variable: null is VB's "Invalid use of Null".
QString textOf(const db::Value& value)
{
    if (value.IsNull())
        throw vb::VbError(94, QStringLiteral("Invalid use of Null"));
    return value.ToString();
}

// Runs a statement and gives the named column of its first row as text; nothing when it has no row.
std::optional<QString> firstText(const QString& sql, const db::Value& param, const QString& column)
{
    const db::Recordset rs = ProjectConnection().Execute(sql, param);
    if (rs.RecordCount() < 1)
        return std::nullopt;
    // A null in the column throws here, so an empty optional means that no row matched and nothing
    // else. When several rows match, the first one returned counts.
    return textOf(rs.Fields(column));
}

// The plain lookup: an empty argument gives "" without a query, no row gives "".
QString plainLookup(const QString& sql, const QString& argument, const QString& column)
{
    if (argument.isEmpty())
        return {};
    // The caller cannot tell a missing row from a row whose column holds an empty text: both give
    // "".
    return firstText(sql, argument, column).value_or(QString());
}

// A numeric argument that the statement compares with a number column, bound as a number.
db::Value numberParam(const QString& text)
{
    const double number = vb::CDbl(text);
    // Every whole number below 9.0e15 in size is exact in a double and fits a long long, so the
    // cast loses nothing; the size is tested before the cast because casting a double out of range
    // is undefined. "12" is bound as the integer 12, "12.5" as the double 12.5.
    if (std::fabs(number) < 9.0e15 && number == std::trunc(number))
        return db::Value(static_cast<long long>(number));
    return db::Value(number);
}

}  // namespace

QString GetShapeCode(const QString& shapeName)
{
    return plainLookup(QStringLiteral("select SHAPE_CODE from GEO_SAMPLE_SHAPE_TB where  SHAPE_NAME= ?"),
                       shapeName, QStringLiteral("SHAPE_CODE"));
}

QString GetShapeName(const QString& shapeCode)
{
    return plainLookup(QStringLiteral("select SHAPE_NAME from GEO_SAMPLE_SHAPE_TB where  SHAPE_CODE= ?"),
                       shapeCode, QStringLiteral("SHAPE_NAME"));
}

QString GetMethodName(const QString& methodCode)
{
    return plainLookup(QStringLiteral("select METHOD_NAME from GEO_SAMPLE_METHOD_TB where  METHOD_CODE= ?"),
                       methodCode, QStringLiteral("METHOD_NAME"));
}

QString GetMethodCode(const QString& methodName)
{
    return plainLookup(QStringLiteral("select METHOD_CODE from GEO_SAMPLE_METHOD_TB where  METHOD_NAME= ?"),
                       methodName, QStringLiteral("METHOD_CODE"));
}

// The LD_ID found here is the value GetDistrictCodes looks for in the first three characters of a
// district key; the MD_ID of GetMDistrictId is its counterpart for characters 4 to 6.
QString GetLDistrictId(const QString& ldDistrictCode)
{
    return plainLookup(QStringLiteral("select LD_ID from geo_district where  LD_DISTRICTCODE= ?"),
                       ldDistrictCode, QStringLiteral("LD_ID"));
}

QString GetMDistrictId(const QString& mdDistrictCode)
{
    return plainLookup(QStringLiteral("select MD_ID from geo_M_district where  MD_DISTRICTCODE= ?"),
                       mdDistrictCode, QStringLiteral("MD_ID"));
}

QString GetCoordinateCode(const QString& coordinateName)
{
    QString code;
    HandledErrLog(ErrLog::Module, QStringLiteral(" [Err]modControlInfo -> GetCoordinateCode "), [&] {
        // The result is assigned only when the whole lookup has succeeded, so an error on the way
        // leaves it empty.
        code = firstText(QStringLiteral("select * from GEO_COORDINATE where COORDINATE_S =?"), coordinateName,
                         QStringLiteral("COORDINATE_CODE"))
                   .value_or(QString());
    });
    return code;
}

QString GetCoordinateName(const QString& coordinateCode)
{
    QString name;
    HandledErrLog(ErrLog::Module, QStringLiteral(" [Err]modControlInfo -> GetCoordinateName "), [&] {
        // The code is compared as a number: anything else cannot name a system.
        if (!vb::IsNumeric(coordinateCode))
            return;
        name = firstText(QStringLiteral("select * from GEO_COORDINATE where COORDINATE_CODE =?"),
                         numberParam(coordinateCode), QStringLiteral("COORDINATE_S"))
                   .value_or(QString());
    });
    return name;
}

QString GetEngLayerName(const QString& engLayerId)
{
    if (engLayerId.isEmpty())
        return {};
    // Blanks are trimmed for this test only: a text that is no number goes back with its own
    // spaces.
    if (!vb::IsNumeric(vb::Trim(engLayerId)))
        return engLayerId;
    const std::optional<QString> name =
        firstText(QStringLiteral("select ENG_LAYER_NAME from GEO_ENG_LAYER where  ID =?"), numberParam(engLayerId),
                  QStringLiteral("ENG_LAYER_NAME"));
    if (!name)
        return {};
    return *name == kResidualSoilStored ? kResidualSoilShown : *name;
}

long GetEngLayerId(const QString& engLayerName)
{
    if (engLayerName.isEmpty())
        return 0;
    const QString sql = QStringLiteral("select ID from GEO_ENG_LAYER where  ENG_LAYER_NAME= ?");
    auto idOf = [&sql](const QString& name) -> std::optional<long> {
        const db::Recordset rs = ProjectConnection().Execute(sql, name);
        if (rs.RecordCount() < 1)
            return std::nullopt;
        const db::Value& id = rs.Fields(QStringLiteral("ID"));
        // An ID is read as a number, not through textOf, so the null check is repeated here to
        // raise the same error 94.
        if (id.IsNull())
            throw vb::VbError(94, QStringLiteral("Invalid use of Null"));
        return vb::CLng(id.ToDouble());
    };
    std::optional<long> id = idOf(engLayerName);
    // Undoes the swap made by GetEngLayerName. If row 7 is stored as "잔류토층", the page shows
    // "잔적토층"; the first search finds no row of that name and the second gives 7 again.
    if (!id && engLayerName == kResidualSoilShown)
        id = idOf(kResidualSoilStored);
    return id.value_or(0);
}

void GetSampleDepthShape(const QString& sampleCode, QString& depthFrom, QString& shape)
{
    if (sampleCode.isEmpty())
        return;
    const db::Recordset rs = ProjectConnection().Execute(
        QStringLiteral("select SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, SAMPLE_SHAPE  from GEO_SAMPLE_INFO where  "
                       "SAMPLE_CODE = ?"),
        sampleCode);
    if (rs.RecordCount() < 1)
        return;
    // The depth waits in a local until the shape has been read too: a null in either column throws
    // before any output is changed.
    const QString depth = textOf(rs.Fields(QStringLiteral("SAMPLE_DEPTH_FROM")));
    shape = textOf(rs.Fields(QStringLiteral("SAMPLE_SHAPE")));
    depthFrom = depth;
}

void GetDistrictCodes(const QString& districtKey, QString& ldDistrictCode, QString& mdDistrictCode,
                      QString& rest)
{
    if (districtKey.isEmpty())
        return;
    // The key is cut by position and its parts are bound as text, which keeps leading zeros:
    // "0010020034" gives LD_ID "001", MD_ID "002" and the rest "0034".
    ldDistrictCode = firstText(QStringLiteral("select LD_DISTRICTCODE  from geo_district where  LD_ID = ?"),
                               vb::Mid(districtKey, 1, 3), QStringLiteral("LD_DISTRICTCODE"))
                         .value_or(QString());
    mdDistrictCode = firstText(QStringLiteral("select MD_DISTRICTCODE  from geo_M_district where  MD_ID = ?"),
                               vb::Mid(districtKey, 4, 3), QStringLiteral("MD_DISTRICTCODE"))
                         .value_or(QString());
    rest = vb::Mid(districtKey, 7);
}

void GetClassNames(const QString& classDetailCode, QString& className, QString& classDetailName)
{
    if (classDetailCode.isEmpty())
        return;
    const std::optional<QString> name =
        firstText(QStringLiteral("select CLASS_NAME from geo_class where CLASS_CODE = ?"),
                  vb::Left(classDetailCode, 2), QStringLiteral("CLASS_NAME"));
    if (!name)
        return;
    // Set before the detail is looked up, so a class without that detail still gives its name, and
    // classDetailName then holds whatever the caller had put in it.
    className = *name;
    const std::optional<QString> detail =
        firstText(QStringLiteral("select CLASS_DETAIL_NAME from GEO_CLASS_DETAIL where CLASS_DETAIL_CODE = ?"),
                  classDetailCode, QStringLiteral("CLASS_DETAIL_NAME"));
    if (detail)
        classDetailName = *detail;
}

// The reverse of GetClassNames, with the same rule that the first two characters name the class,
// here written as substr in the statement: detail code "0203" belongs to class "02". A change to
// that length must be made in both.
QString GetClassCodes(const QString& className, const QString& classDetailName)
{
    if (className.isEmpty() || classDetailName.isEmpty())
        return {};
    // A detail code begins with the code of its class: the detail name counts only within the class.
    const db::Recordset rs = ProjectConnection().Execute(
        QStringLiteral("select class_detail_code from geo_class_detail where CLASS_DETAIL_NAME = ? and "
                       "substr(class_detail_code, 1, 2) in (select CLASS_CODE from geo_class where CLASS_NAME = ?)"),
        classDetailName, className);
    if (rs.RecordCount() < 1)
        return {};
    return vb::Trim(textOf(rs.Fields(QStringLiteral("class_detail_code"))));
}

void LoadSampleCodes(const QString& holeCode)
{
    if (holeCode.isEmpty())
        return;
    db::Recordset rs =
        ProjectConnection().Execute(QStringLiteral("select SAMPLE_CODE FROM GEO_SAMPLE_INFO WHERE HOLE_CODE =?"), holeCode);
    QStringList codes;
    for (; !rs.EOF_(); rs.MoveNext())
        codes.append(rs.Fields(QStringLiteral("SAMPLE_CODE")).ToString());
    // The list is replaced only after every row has been read, so a failure on the way leaves the
    // previous codes in place. A borehole without samples gives an empty list.
    gSampleCodes = codes;
}
