/*
 * Finds districts by the names a page shows, in geo_district and geo_m_district. The large name is
 * resolved to its id first and the middle name is searched only under that id. One function
 * answers with the middle district's key, the other hands the stored extent of the district to the
 * map control.
 */
#include "app/entry/DistrictLookups.h"

#include "app/foundation/CodeLookups.h"
#include "app/foundation/DbConnection.h"
#include "app/pagekit/PageHost.h"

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

void MoveMapToDistrict(const QString& largeName, const QString& middleName)
{
    db::Connection& conn = ProjectConnection();
    const db::Recordset large =
        conn.Execute(QStringLiteral("select LD_ID FROM geo_district WHERE LD_DISTRICTCODE = ?"), largeName);
    // An unknown large district ends here, before LD_ID is read from a recordset that has no row.
    if (large.RecordCount() < 1)
        return;
    const db::Recordset extent = conn.Execute(
        QStringLiteral("select minx, maxx, miny, maxy from geo_m_district where MD_LARGEDISTRICTID = ? and "
                       "MD_DISTRICTCODE = ?"),
        large.Fields(QStringLiteral("LD_ID")).ToString(), middleName);
    if (extent.RecordCount() < 1)
        return;
    CallMapControl(
        kMapOnMove, {extent.Fields(QStringLiteral("MinX")).ToDouble(), extent.Fields(QStringLiteral("MaxX")).ToDouble(),
                     extent.Fields(QStringLiteral("MinY")).ToDouble(), extent.Fields(QStringLiteral("MaxY")).ToDouble()});
}
