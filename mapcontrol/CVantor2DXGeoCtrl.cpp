/*
 * Ties the host, the map view and the borehole markers together: host calls and mouse events
 * change the state of those parts, and a later paint shows the result. Invalidating the window
 * leaves a paint pending; OnDraw then renders map and markers into the surface, which paintEvent
 * copies to the window. Invalidating alone redraws without asking the server for a map; a changed
 * view also needs the view port's redraw flag. Drawing, mouse and timer steps run through Guarded,
 * so a failure there is logged and the control goes on.
 */
#include "mapcontrol/CVantor2DXGeoCtrl.h"

#include "mapcontrol/MarkerImages.h"
#include "maplib/ui/CDownloadProgressDlg.h"
#include "platform/settings/Settings.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kDefaultServer = QStringLiteral("http://127.0.0.1:8088/");

// An exception never leaves a window message: the failed step is logged and the control goes on.
template <typename Step>
void Guarded(const char* where, Step&& step)
{
    // Only exceptions derived from std::exception stop here. The rest of the step is skipped, and
    // what it changed before the throw stays changed.
    try {
        step();
    } catch (const std::exception& error) {
        qWarning().noquote() << QStringLiteral("Vantor2DXGeo: %1: %2").arg(QLatin1String(where), QString::fromUtf8(error.what()));
    }
}

POINT ClientPoint(const QMouseEvent* event)
{
    // Qt gives fractional positions; toPoint rounds to the nearest pixel, so 10.6 becomes 11.
    const QPoint p = event->position().toPoint();
    return POINT{p.x(), p.y()};
}

}  // namespace

CVantor2DXGeoCtrl::CVantor2DXGeoCtrl(QWidget* parent, const QVariantMap* bag) : CSurfaceHost(parent)
{
    setObjectName(QStringLiteral("Vantor2DXGeo"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Must come before DoPropExchange, which replaces this address when the bag holds no usable
    // HostUrl; it lasts only with a stored one.
    m_strWebGISURL = HostUrl() + QStringLiteral("Server/Borvane/");
    DoPropExchange(bag);
    // The map files the control's layers download show their progress in the control's dialog.
    InstallDownloadProgressDialog();
    // What the window's creation does.
    m_View.TitleTip().Create(this);
    // The manager keeps a plain pointer; m_View is declared before it in the class and so is
    // destroyed after it.
    m_HoleManager.SetView(&m_View);
    m_HoleExtent.Init();
    resize(DefaultWidth, DefaultHeight);
}

CVantor2DXGeoCtrl::~CVantor2DXGeoCtrl() = default;

QString CVantor2DXGeoCtrl::HostUrl()
{
    QString url = settings::ServerSetting(QStringLiteral("WebMapServer"), kDefaultServer).trimmed();
    if (url.isEmpty())
        url = kDefaultServer;
    // Request paths are appended directly to the address, so it has to end with a slash.
    if (!url.endsWith(u'/'))
        url += u'/';
    return url;
}

void CVantor2DXGeoCtrl::SetWebGISURL(const QString& url)
{
    // Only stored here: OnDraw passes it to the view, and no map is requested from it until a
    // paint finds the redraw flag set.
    m_strWebGISURL = url;
    m_bModified = true;
}

void CVantor2DXGeoCtrl::DoPropExchange(const QVariantMap* bag)
{
    // A missing bag and a missing key both give an empty text.
    const auto text = [bag](const char* name) {
        return bag ? bag->value(QLatin1String(name)).toString() : QString();
    };
    QString hostUrl = text("HostUrl");
    QString minX = text("MinX"), minY = text("MinY"), maxX = text("MaxX"), maxY = text("MaxY");
    QString minZoom = text("MinZoomFactor"), maxZoom = text("MaxZoomFactor");
    // An address under five characters counts as none, and the stored bounds and zoom factors are
    // then dropped with it, even if the bag holds them.
    if (hostUrl.size() < 5) {
        hostUrl = HostUrl();
        m_strWebGISURL = hostUrl;
        minX = QStringLiteral("-11603.220");
        minY = QStringLiteral("-42102.000");
        maxX = QStringLiteral("548140.560");
        maxY = QStringLiteral("569052.000");
        minZoom = QStringLiteral("100");
        maxZoom = QStringLiteral("1155300.0");
    }
    // OnDraw sets the view's address again from m_strWebGISURL before each drawing.
    m_View.SetBaseURL(hostUrl.toStdString());
    // Numbers in C notation; a text that is no number counts 0. The zoom factors and the size are
    // exchanged but not used.
    tagBOUND bound;
    bound.minx = minX.trimmed().toDouble();
    bound.miny = minY.trimmed().toDouble();
    bound.maxx = maxX.trimmed().toDouble();
    bound.maxy = maxY.trimmed().toDouble();
    m_View.SetMapBound(bound);
}

QVariantMap CVantor2DXGeoCtrl::StoredProperties()
{
    QVariantMap bag;
    // Loading such a bag gives the defaults, since an empty HostUrl is under five characters; the
    // current values are not kept.
    for (const char* name : {"HostUrl", "MinX", "MinY", "MaxX", "MaxY", "MinZoomFactor", "MaxZoomFactor"})
        bag.insert(QLatin1String(name), QString());
    bag.insert(QStringLiteral("Width"), DefaultWidth);
    bag.insert(QStringLiteral("Height"), DefaultHeight);
    return bag;
}

void CVantor2DXGeoCtrl::Repaint()
{
    // Without the flag the paint would draw no new map picture, only the scale bar, the tool's
    // part and the markers.
    m_View.ViewPort().SetRedrawFlag();
    InvalidateRect(nullptr, true);
}

void CVantor2DXGeoCtrl::OnZoomIn()
{
    m_View.ViewPort().ZoomIn(2.0);
    Repaint();
}

void CVantor2DXGeoCtrl::OnZoomOut()
{
    m_View.ViewPort().ZoomOut(2.0);
    Repaint();
}

void CVantor2DXGeoCtrl::OnZoomFit()
{
    m_View.ViewPort().Fit();
    Repaint();
}

void CVantor2DXGeoCtrl::GetMousePos(double& xPos, double& yPos) const
{
    // This is the world point stored by the last tracked move; zooming from the host does not
    // renew it until the mouse moves again.
    xPos = m_View.MouseX();
    yPos = m_View.MouseY();
}

void CVantor2DXGeoCtrl::AddLayerCtrl(const QString& sLayer, bool bVisible, int r, int g, int b, int nIndex)
{
    // Each colour part keeps its low eight bits: 300 becomes 44 and -1 becomes 255.
    m_LayerList.Add(sLayer.toStdString(), bVisible ? 1 : 0, RGB(r & 0xFF, g & 0xFF, b & 0xFF), nIndex);
}

void CVantor2DXGeoCtrl::SetLayerVisible(int nIndex, bool bVisible)
{
    m_LayerList.SetVisible(nIndex, bVisible ? 1 : 0);
    InvalidateRect(nullptr, true);
}

void CVantor2DXGeoCtrl::ControlHole(int nMode, const QString& HoleNum)
{
    // Any call drops an earlier pick, even with the same mode and hole. Nothing is invalidated, so
    // a cross already drawn stays until the next paint.
    m_HoleManager.SetMode(nMode, HoleNum.toStdString());
}

void CVantor2DXGeoCtrl::Initialize()
{
    // The selected id survives this, so a hole added later under that id is drawn as selected.
    m_HoleManager.Clear();
    m_LayerList.RemoveAll();
    // The extent starts again with the holes of the new project.
    m_HoleExtent.Init();
    m_View.ViewPort().Fit();
    Repaint();
}

void CVantor2DXGeoCtrl::AddHole(double x, double y, const QString& id)
{
    // Ids are not checked for duplicates: a second call with the same id adds a second marker,
    // unless it is the hole under control, whose first marker is removed. The marker appears at
    // the next paint.
    m_HoleManager.AddHole(x, y, id.toStdString());
    m_HoleExtent.ExtendBound(x, y);
}

void CVantor2DXGeoCtrl::OnMove(double xmin, double xmax, double ymin, double ymax)
{
    // ZoomToArea sets the redraw flag itself, so invalidating is enough here. Note the order: both
    // x values, then both y values.
    m_View.ZoomToArea(xmin, xmax, ymin, ymax);
    InvalidateRect(nullptr, true);
}

void CVantor2DXGeoCtrl::SelectHole(const QString& strSelectHole)
{
    m_HoleManager.SelectHole(strSelectHole.toStdString());
    // Only the marker pictures change, so no new map is requested.
    InvalidateRect(nullptr, true);
}

void CVantor2DXGeoCtrl::ZoomToHoleExtent()
{
    // An empty extent has its minimum above its maximum. A single hole has them equal and passes.
    if (m_HoleExtent.minx > m_HoleExtent.maxx || m_HoleExtent.miny > m_HoleExtent.maxy)
        return;  // no hole since the last Initialize
    m_HoleExtent.NormalizeBound();
    OnMove(m_HoleExtent.minx, m_HoleExtent.maxx, m_HoleExtent.miny, m_HoleExtent.maxy);
}

int CVantor2DXGeoCtrl::RemoveHole(const QString& id) { return RemoveHoles({id}); }

int CVantor2DXGeoCtrl::RemoveHoles(const QStringList& ids)
{
    std::vector<std::string> held;
    held.reserve(static_cast<std::size_t>(ids.size()));
    for (const QString& id : ids)
        held.push_back(id.toStdString());
    const int removed = m_HoleManager.RemoveHoles(held);
    // Reached also when the ids named a hole under control that had no marker: insert mode has
    // then ended, but the window is not invalidated.
    if (removed == 0)
        return 0;
    // Extending can only widen a bound, so it is rebuilt from the markers left: with holes at x
    // 10, 20 and 90, removing the last gives 10 to 20. With none left it stays empty and
    // ZoomToHoleExtent does nothing.
    m_HoleExtent.Init();
    for (const auto& item : m_HoleManager.Items())
        m_HoleExtent.ExtendBound(item->m_dX, item->m_dY);
    InvalidateRect(nullptr, true);
    return removed;
}

void CVantor2DXGeoCtrl::AboutBox()
{
    QDialog box(this);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.setWindowTitle(QStringLiteral("About Vantor2DXGeo"));
    auto* icon = new QLabel(&box);
    icon->setPixmap(QPixmap::fromImage(markers::MarkerImage(markers::Hole).scaled(32, 32)));
    auto* text = new QLabel(QStringLiteral("Vantor2DXGeo Control, Version 1.0"), &box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    // The row has no parent until addLayout hands it to the outer layout; from then on it is freed
    // with the box.
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(row);
    layout->addWidget(buttons);
    box.exec();
}

std::unique_ptr<QMenu> CVantor2DXGeoCtrl::MakeHoleMenu()
{
    // The menu belongs to the returned pointer and is also a child of the control, so the pointer
    // must be released before the control is destroyed, or the menu would be deleted twice.
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("HOLEMENU"));
    menu->addAction(QStringLiteral("저장"))->setData(ID_HOLE_SAVE);
    menu->addAction(QStringLiteral("취소"))->setData(ID_HOLE_CANCEL);
    return menu;
}

void CVantor2DXGeoCtrl::ShowHoleMenu()
{
    const std::unique_ptr<QMenu> menu = MakeHoleMenu();
    // The action belongs to the menu, so the menu has to live until the command number has been
    // read.
    const QAction* chosen = menu->exec(QCursor::pos());
    // Closing the menu without a choice keeps insert mode and the pick.
    if (!chosen)
        return;
    if (chosen->data().toInt() == ID_HOLE_SAVE)
        OnHoleSave();
    else if (chosen->data().toInt() == ID_HOLE_CANCEL)
        OnHoleCancel();
}

void CVantor2DXGeoCtrl::OnHoleSave()
{
    // Only a position picked in insert mode is saved; without one the mode stays as it is.
    if (!m_HoleManager.SaveInsertPos())
        return;
    // SaveInsertPos has just turned the insert marker from client pixels into world units. The
    // event gets copies, so a handler writing to its arguments does not move the marker.
    double x = m_HoleManager.InsertItem().m_dX;
    double y = m_HoleManager.InsertItem().m_dY;
    emit GetInsertPos(x, y);
    // Insert mode ends only after directly connected handlers have returned, so a ControlHole call
    // made in one of them also ends in Normal mode.
    m_HoleManager.SetMode(CHoleManager::Normal, m_HoleManager.InsertItem().m_strID);
    InvalidateRect(nullptr, true);
}

// Drops the mode and the pick but keeps the hole under control, so a later AddHole still replaces
// that hole's marker.
void CVantor2DXGeoCtrl::OnHoleCancel()
{
    // The cross stays on the window until something repaints it.
    m_HoleManager.SetMode(CHoleManager::Normal, m_HoleManager.InsertItem().m_strID);
}

// ---- painting

void CVantor2DXGeoCtrl::OnDraw()
{
    // With no surface yet, the paint stays pending because m_bInvalid is not cleared.
    if (m_Surface.isNull())
        return;
    // Cleared before drawing, so that an invalidation made while drawing is not lost and a failing
    // draw is not repeated at every paint event.
    m_bInvalid = false;
    gdi::Dc dc(&m_Surface);
    m_View.SetBaseURL(m_strWebGISURL.toStdString());
    m_View.Draw(dc, this);
    // Drawn after the map, which would cover the markers otherwise. It reaches its DC through the
    // view port, so dc must still exist here.
    m_HoleManager.Draw();
}

bool CVantor2DXGeoCtrl::UpdateWindow()
{
    if (!m_bInvalid)
        return false;
    Guarded("OnDraw", [this] { OnDraw(); });
    // The paint event this asks for finds nothing pending and only copies the surface.
    update();
    return true;
}

void CVantor2DXGeoCtrl::paintEvent(QPaintEvent*)
{
    if (m_bInvalid)
        Guarded("OnDraw", [this] { OnDraw(); });
    // When drawing failed, the window still gets whatever the surface holds.
    QPainter painter(this);
    painter.drawImage(0, 0, m_Surface);
}

void CVantor2DXGeoCtrl::resizeEvent(QResizeEvent*)
{
    ResizeSurface();
    Guarded("OnSize", [this] { m_View.SetWindow(this); });
    InvalidateRect(nullptr, true);
}

bool CVantor2DXGeoCtrl::event(QEvent* event)
{
    // The tools' notifications of finished operations: the control has no use for them.
    if (event->type() == gdi::WindowMessage::EventType())
        return true;
    return QWidget::event(event);
}

// ---- mouse

void CVantor2DXGeoCtrl::mousePressEvent(QMouseEvent* event)
{
    const POINT p = ClientPoint(event);
    const unsigned flags = MouseFlags(event);
    Guarded("OnButtonDown", [&] {
        if (event->button() == Qt::LeftButton) {
            m_View.OnLButtonDown(this, flags, p);
            // Outside insert mode this call changes nothing, so it needs no test. Within it, each
            // further click replaces the pick.
            m_HoleManager.SetInsertPos(p.x, p.y);
            InvalidateRect(nullptr, true);
        } else if (event->button() == Qt::RightButton) {
            // In insert mode the right button opens the menu, so no pan can start from it.
            if (m_HoleManager.GetMode() == CHoleManager::Insert)
                ShowHoleMenu();
            else
                m_View.OnRButtonDown(this, flags, p);
        }
    });
}

void CVantor2DXGeoCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    const POINT p = ClientPoint(event);
    const unsigned flags = MouseFlags(event);
    Guarded("OnButtonUp", [&] {
        // The menu may already have ended insert mode when the right release arrives; OnRButtonUp
        // then ignores it unless a drag is running.
        if (event->button() == Qt::LeftButton)
            m_View.OnLButtonUp(this, flags, p);
        else if (event->button() == Qt::RightButton && m_HoleManager.GetMode() != CHoleManager::Insert)
            m_View.OnRButtonUp(this, flags, p);
    });
}

void CVantor2DXGeoCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const POINT p = ClientPoint(event);
    const unsigned flags = MouseFlags(event);
    Guarded("OnMouseMove", [&] {
        // While a position is picked the tools leave the moves alone, but the position reported is
        // still the one under the pointer.
        if (m_HoleManager.GetMode() != CHoleManager::Insert)
            m_View.OnMouseMove(this, flags, p);
        else
            m_View.TrackMouse(p);
        // Copies again, since the event passes references. During a pan the view does not track
        // the pointer, so the position from before the drag is repeated.
        double x = m_View.MouseX();
        double y = m_View.MouseY();
        emit GetCurrentPos(x, y);
    });
}

// ---- timers

void CVantor2DXGeoCtrl::OnWindowTimer(unsigned id)
{
    Guarded("OnTimer", [&] { m_View.Tool().OnTimer(id); });
}
