// The embeddable map control Vantor2DXGeo: a background map picture from the web map server with the
// project's borehole markers over it; zoom, pan and picking a position for a borehole; the cursor
// position and picked positions reported to the host through events. The host drives it late-bound
// (platform/dispatch): members by dispatch number or name, the property WebGISURL, the events
// GetCurrentPos and GetInsertPos as signals with arguments by reference.
//
// The default addresses come from the program's Server.ini ("WebMapServer", http://127.0.0.1:8088/ when
// the file does not say): WebGISURL starts as that address followed by "Server/Borvane/"; a control
// without stored properties (the program stores none) sends its requests straight under the address.
#pragma once

#include "mapcontrol/CHoleManager.h"
#include "mapcontrol/CLayerCtrlList.h"
#include "mapcontrol/CWebMapView.h"
#include "maplib/ui/tools/CSurfaceHost.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QMenu;

class CVantor2DXGeoCtrl : public CSurfaceHost {
    Q_OBJECT
    Q_CLASSINFO("DispId.1", "WebGISURL")
    Q_CLASSINFO("DispId.2", "OnZoomIn")
    Q_CLASSINFO("DispId.3", "OnZoomOut")
    Q_CLASSINFO("DispId.4", "OnZoomFit")
    Q_CLASSINFO("DispId.5", "GetMousePos")
    Q_CLASSINFO("DispId.6", "AddLayerCtrl")
    Q_CLASSINFO("DispId.7", "SetLayerVisible")
    Q_CLASSINFO("DispId.8", "ControlHole")
    Q_CLASSINFO("DispId.9", "Initialize")
    Q_CLASSINFO("DispId.10", "AddHole")
    Q_CLASSINFO("DispId.11", "OnMove")
    Q_CLASSINFO("DispId.12", "SelectHole")
    Q_CLASSINFO("DispId.13", "ZoomToHoleExtent")
    Q_CLASSINFO("DispId.14", "RemoveHole")
    Q_CLASSINFO("DispId.15", "RemoveHoles")
    Q_CLASSINFO("DispId.-552", "AboutBox")
    Q_PROPERTY(QString WebGISURL READ GetWebGISURL WRITE SetWebGISURL)

public:
    // The commands of the hole popup menu.
    static constexpr int ID_HOLE_SAVE = 32768;
    static constexpr int ID_HOLE_CANCEL = 32769;
    static constexpr int DefaultWidth = 580;
    static constexpr int DefaultHeight = 497;

    // bag: the stored properties the control is loaded with; none (the program's case) gives the defaults.
    explicit CVantor2DXGeoCtrl(QWidget* parent = nullptr, const QVariantMap* bag = nullptr);
    ~CVantor2DXGeoCtrl() override;

    // ---- dispatch interface
    QString GetWebGISURL() const { return m_strWebGISURL; }
    void SetWebGISURL(const QString& url);
    Q_INVOKABLE void OnZoomIn();
    Q_INVOKABLE void OnZoomOut();
    Q_INVOKABLE void OnZoomFit();
    Q_INVOKABLE void GetMousePos(double& xPos, double& yPos) const;
    Q_INVOKABLE void AddLayerCtrl(const QString& sLayer, bool bVisible, int r, int g, int b, int nIndex);
    Q_INVOKABLE void SetLayerVisible(int nIndex, bool bVisible);
    Q_INVOKABLE void ControlHole(int nMode, const QString& HoleNum);
    Q_INVOKABLE void Initialize();
    Q_INVOKABLE void AddHole(double x, double y, const QString& id);
    Q_INVOKABLE void OnMove(double xmin, double xmax, double ymin, double ymax);
    Q_INVOKABLE void SelectHole(const QString& strSelectHole);
    Q_INVOKABLE void ZoomToHoleExtent();
    // Takes the markers of a hole that left the project off the map (letter case ignored); the hole
    // extent becomes that of the markers left. Returns the number of markers removed.
    Q_INVOKABLE int RemoveHole(const QString& id);
    // RemoveHole for many ids in one call: the extent is made anew and the window invalidated once.
    Q_INVOKABLE int RemoveHoles(const QStringList& ids);
    Q_INVOKABLE void AboutBox();

    // ---- properties: loaded from a bag of stored values ("HostUrl", "MinX", "MinY", "MaxX", "MaxY",
    // "MinZoomFactor", "MaxZoomFactor", "Width", "Height"); none (null) gives the defaults.
    void DoPropExchange(const QVariantMap* bag);
    void OnResetState() { DoPropExchange(nullptr); }
    // What saving stores: the texts empty, the sizes 580 and 497 (loading never uses them).
    static QVariantMap StoredProperties();
    bool IsModified() const { return m_bModified; }
    // The server address of Server.ini with a closing "/".
    static QString HostUrl();

    // ---- the hole popup menu's commands
    void OnHoleSave();
    void OnHoleCancel();
    // The menu as it is shown: "저장" and "취소", their command numbers as the actions' data.
    std::unique_ptr<QMenu> MakeHoleMenu();

    // ---- state for the host's tests
    CWebMapView& View() { return m_View; }
    CHoleManager& Holes() { return m_HoleManager; }
    CLayerCtrlList& Layers() { return m_LayerList; }
    const CGeoBound& HoleExtent() const { return m_HoleExtent; }
    // Runs a pending paint at once (the surface then shows it); true when there was one.
    bool UpdateWindow();

signals:
    void GetCurrentPos(double& x, double& y);
    void GetInsertPos(double& xPos, double& yPos);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void OnWindowTimer(unsigned id) override;

private:
    void OnDraw();
    // Marks the view for a new picture and invalidates the window.
    void Repaint();
    void ShowHoleMenu();

    QString m_strWebGISURL;
    CWebMapView m_View;
    CHoleManager m_HoleManager;
    CGeoBound m_HoleExtent;
    CLayerCtrlList m_LayerList;
    bool m_bModified = false;
};
