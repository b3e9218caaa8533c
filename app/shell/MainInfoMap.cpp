// The main window's side of the map control: boreholes on the map, the cursor position, a picked
// borehole position.
#include "app/shell/MainInfo.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/ProjectTree.h"
#include "platform/vb/VbRuntime.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <stdexcept>

namespace {

const QString kPositionFormat = QStringLiteral("###,###,###.###");

}  // namespace

QVariant MainInfo::MapInvoke(MapDispId dispId, const QVariantList& args)
{
    if (!Vantor2DXGeo.IsSet())
        return {};
    return Vantor2DXGeo.Invoke(dispId, args);
}

void MainInfo::RefreshMap()
{
    MapInvoke(kMapInitialize);
    db::Recordset rs =
        ProjectConnection().Execute(QStringLiteral("select HOLE_CODE,HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y FROM GEO_HEADER"));
    for (; !rs.EOF_(); rs.MoveNext()) {
        const db::Value& x = rs.Fields(QStringLiteral("HOLE_LOCATION_TM_X"));
        const db::Value& y = rs.Fields(QStringLiteral("HOLE_LOCATION_TM_Y"));
        if (x.IsNull() || y.IsNull())
            continue;  // a borehole without a position is left off the map
        MapInvoke(kMapAddHole, {x.ToDouble(), y.ToDouble(), rs.Fields(QStringLiteral("HOLE_CODE")).ToString()});
    }
}

void MainInfo::RemoveHolesFromMap(const QStringList& holeCodes)
{
    // A marker carries the hole code or the hole number: both go, for every hole in one call.
    QStringList ids;
    QSet<QString> numbers;
    for (const QString& code : holeCodes) {
        ids << code;
        if (const QString number = HoleNumberOf(code); !number.isEmpty()) {
            ids << number;
            numbers.insert(number);
        }
    }
    holeList_.removeIf([&numbers](const QString& number) { return numbers.contains(number); });
    if (ids.isEmpty())
        return;
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]MainInfo -> RemoveHolesFromMap "),
                  [&] { MapInvoke(kMapRemoveHoles, {QVariant(ids)}); });
}

bool MainInfo::MoveProject(QString* failure)
{
    return HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]MainInfo -> MoveProject "), [this] {
        MapInvoke(kMapInitialize);
        db::Recordset rs = ProjectConnection().Execute(
            QStringLiteral("select PROJECT_CODE,HOLE_CODE,HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y FROM GEO_HEADER"));
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        if (rs.RecordCount() >= 1) {
            QStringList holes(static_cast<int>(rs.RecordCount()) + 1);
            projectCode_ = rs.Fields(QStringLiteral("PROJECT_CODE")).ToString();
            bool first = true;
            for (int i = 1; !rs.EOF_(); ++i, rs.MoveNext()) {
                const QString number = HoleNumberOf(rs.Fields(QStringLiteral("HOLE_CODE")).ToString());
                holes[i] = number;
                const db::Value& xv = rs.Fields(QStringLiteral("HOLE_LOCATION_TM_X"));
                const db::Value& yv = rs.Fields(QStringLiteral("HOLE_LOCATION_TM_Y"));
                if (xv.IsNull() || yv.IsNull())
                    continue;  // a borehole without a position is left off the map
                const double x = xv.ToDouble(), y = yv.ToDouble();
                if (first) {
                    minX = maxX = x;
                    minY = maxY = y;
                    first = false;
                }
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
                MapInvoke(kMapAddHole, {x, y, number});
            }
            holeList_ = holes;
        }
        double mx = (maxX - minX) * 0.1;
        double my = (maxY - minY) * 0.1;
        if (mx == 0)
            mx = 100;
        if (my == 0)
            my = 100;
        MapInvoke(kMapOnMove, {minX - mx, maxX + mx, minY - my, maxY + my});
    }, KeepDescription(failure));
}

void MainInfo::SaveProjectExtent()
{
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]MainInfo -> SaveProjectExtent "), [this] {
        if (!CheckProjectPath())
            return;  // the project's file is gone: told
        // The picture goes into the project folder (where the database is now), never onto a fixed drive; the code comes from the
        // database and names a file only when it is of the code form ("../x" would leave the folder).
        if (!IsProjectCodeForm(projectCode_))
            throw std::invalid_argument(
                QStringLiteral("'%1' is not a project code: no project picture is written").arg(projectCode_).toStdString());
        const QString path = QFileInfo(gDBPath).path() + QStringLiteral("/") + projectCode_ + QStringLiteral(".jpg");
        Vantor2DXGeo.Invoke(QStringLiteral("SaveProjectExtent"), {path});
    });
}

void MainInfo::Vantor2DXGeo_GetCurrentPos(double x, double y)
{
    StatusBar.SetSimpleText(QStringLiteral(" X : ") + vb::Format(x, kPositionFormat) + QStringLiteral(" ,  Y : ") +
                            vb::Format(y, kPositionFormat));
    StatusBar.repaint();
}

void MainInfo::Vantor2DXGeo_GetInsertPos(double x, double y)
{
    // Only a loaded borehole page takes the pick (a page closed ends the map's placing): loading one
    // here would load its first borehole and drop the position just picked. A page let go holds what
    // is stored before the pick goes into it; its load sets the position held, so the pick comes after.
    forms::Form* hole = LoadedDataPage(QStringLiteral("frmHole"));
    if (hole && !LoadLetGoPageBeforeWrite(*hole))
        return;
    MidCurPosX = vb::Format(x, kPositionFormat);
    MidCurPosY = vb::Format(y, kPositionFormat);
    if (!hole)
        return;
    if (auto* page = dynamic_cast<MapPositionPage*>(hole))
        page->CoordinateChange();
    hole->Outer().raise();
}
