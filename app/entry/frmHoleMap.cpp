// The borehole page and the map: moving the map to the borehole's district, placing the borehole by
// picking on the map, and putting it on the map from its shown coordinates.
#include "app/entry/DistrictLookups.h"
#include "app/entry/EntryPages.h"
#include "app/entry/frmHole.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/PageHost.h"
#include "platform/vb/VbRuntime.h"

#include <QHideEvent>
#include <utility>

namespace {

QString Tag(const char* procedure)
{
    return QStringLiteral(" [Err]Hole-> ") + QString::fromLatin1(procedure) + QLatin1Char(' ');
}

// Half the side of the square the map shows around a borehole put on it from its coordinates (metres).
constexpr double kHoleViewHalfSide = 1500;

// A map command that failed is told as well as logged.
void TellMapFailure(const QString& failure)
{
    TellFailure(QStringLiteral("지도를 움직일 수 없습니다."), failure);
}

}  // namespace

void frmHole::MapMove()
{
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]Project -> MapMove "),
                  [this] { MoveMapToDistrict(cbLdistrict.Text(), cbMdistrict.Text()); });
}

void frmHole::cmdHole_Click()
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, Tag("cmdHole_Click"), [this] {
        bInDropDown = false;
        if (PageHole().isEmpty() || PageHole() == kProjectCode) {
            Inform(QStringLiteral("시추공을 입력하세요"));
            return;
        }
        if (cbCoordinate.Text().isEmpty()) {
            Inform(QStringLiteral("시추좌표의 원점을 입력하세요"));
            return;
        }
        MapMove();
        CallMapControl(kMapControlHole, {1, PageHole()});
        bMapPicking = true;
        RaiseMainWindow();
        Inform(QStringLiteral("지도의 정확한 위치에서 마우스의 Left Button을 클릭하신 후, Right Button을 클릭하셔서 "
                              "저장을 하신면 됩니다."));
    }, KeepDescription(&failure));
    if (!done)
        TellMapFailure(failure);
}

void frmHole::cmdInput_Click() { PutHoleOnMap(); }

bool frmHole::PutHoleOnMap()
{
    // The capture flag is set only while the shown coordinates are taken, and cleared however that
    // ends: a failed take never leaves the page capturing.
    bool located = false;
    QString failure;
    if (!HandledErrLog(ErrLog::Form, Tag("cmdInput_Click"), [this, &located] { located = TakeShownPosition(); },
                       KeepDescription(&failure)))
        located = false;
    if (!located) {
        forms::MsgBox(QStringLiteral("좌표를 입력하세요."));
        return false;
    }
    PageHost& main = MainWindow();
    const bool placed = HandledErrLog(ErrLog::Form, Tag("cmdInput_Click"), [this, &main] {
        MarkHoleOnMap(vb::CDbl(main.MidCurPosX), vb::CDbl(main.MidCurPosY), vb::Trim(txtHoleCode.Text()));
        forms::DoEvents();
        const double x = vb::CDbl(main.MidCurPosX);
        const double y = vb::CDbl(main.MidCurPosY);
        CallMapControl(kMapOnMove, {x - kHoleViewHalfSide, x + kHoleViewHalfSide, y - kHoleViewHalfSide,
                                    y + kHoleViewHalfSide});
    }, KeepDescription(&failure));
    if (!placed)
        TellMapFailure(failure);
    return true;
}

QStringList frmHole::HoleMarkerIds() const
{
    // A project opened shows its boreholes under their numbers, a new project and a pick under their
    // codes.
    QStringList ids;
    for (const QString& id : {PageHole(), HoleNumberOf(PageHole()), vb::Trim(txtHoleCode.Text())})
        if (!id.isEmpty() && !ids.contains(id))
            ids << id;
    return ids;
}

void frmHole::MarkHoleOnMap(double x, double y, const QString& id)
{
    CallMapControl(kMapRemoveHoles, {QVariant(HoleMarkerIds())});
    CallMapControl(kMapAddHole, {x, y, id});
    // The removal took the marking of the current borehole with it: the tree marked it so.
    if (PageHole() == gHoleCode)
        CallMapControl(kMapSelectHole, {HoleNumberOf(gHoleCode)});
}

void frmHole::CoordinateChange()
{
    // A position the user picked on the map: input of the page, as if typed into its boxes.
    bMapPicking = false;  // the map has left its placing
    Edits().NoteTyped();
    cbCoordinate_Click();
    PageHost& main = MainWindow();
    QString failure;
    if (!HandledErrLog(ErrLog::Form, Tag("CoordinateChange"), [this, &main] {
            MarkHoleOnMap(vb::CDbl(main.MidCurPosX), vb::CDbl(main.MidCurPosY), vb::Trim(txtHoleCode.Text()));
        }, KeepDescription(&failure)))
        TellMapFailure(failure);
}

void frmHole::PutStoredHoleOnMap()
{
    // The map shows what the page holds; what the page holds is stored unless it holds input not saved
    // or input let go (저장 안 함 clears the record before the page goes).
    if (!Edits().Typed() && !IsLetGo(*this))
        return;
    // Nothing to put back once the project or the main window is gone: the map shows no project then.
    if (!MainWindowIfLoaded() || !IsDBConnected() || PageHole().isEmpty())
        return;
    HandledErrLog(ErrLog::Form, Tag("PutStoredHoleOnMap"), [this] {
        db::Recordset rs = ProjectConnection().Execute(
            QStringLiteral("select HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y from GEO_HEADER where HOLE_CODE = ?"), PageHole());
        if (!rs.EOF_() && !rs.Fields(0).IsNull() && !rs.Fields(1).IsNull())
            MarkHoleOnMap(rs.Fields(0).ToDouble(), rs.Fields(1).ToDouble(), HoleNumberOf(PageHole()));
        else
            CallMapControl(kMapRemoveHoles, {QVariant(HoleMarkerIds())});
    });
}

void frmHole::EndMapPick()
{
    if (!std::exchange(bMapPicking, false) || !MainWindowIfLoaded())
        return;
    // Mode 0 under the same id: the control drops a position picked and keeps its markers.
    HandledErrLog(ErrLog::Form, Tag("EndMapPick"),
                  [this] { CallMapControl(kMapControlHole, {0, PageHole()}); });
}

void frmHole::hideEvent(QHideEvent* event)
{
    Form::hideEvent(event);
    if (event->spontaneous())
        return;
    // Closed (unloaded): no page is left to take a pick. Hidden, the page still holds its borehole and
    // takes a pick, which it then asks about like any input.
    if (!IsLoaded())
        EndMapPick();
    PutStoredHoleOnMap();
}
