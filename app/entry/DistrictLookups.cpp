#include "app/entry/DistrictLookups.h"

#include "app/foundation/CodeLookups.h"
#include "app/foundation/DbConnection.h"

QString MiddleDistrictId(const QString& largeName, const QString& middleName)
{
    const QString large = GetLDistrictId(largeName);
    if (large.isEmpty() || middleName.isEmpty())
        return {};
    const db::Recordset rs = ProjectConnection().Execute(
        QStringLiteral("select MD_ID from geo_m_district where MD_DISTRICTCODE = ? and MD_LARGEDISTRICTID = ?"),
        middleName, large);
    return rs.RecordCount() < 1 ? QString() : rs.Fields(QStringLiteral("MD_ID")).ToString();
}
