#include "app/shell/MainInfo.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/modGlobal.h"
#include "app/shell/MainMDI.h"
#include "app/shell/ProjectTree.h"
#include "app/shell/ShellIcons.h"

#include <QFrame>

void MainInfoMapEvents::GetCurrentPos(double& x, double& y)
{
    const double cx = x, cy = y;
    forms::RunHandler([] { return QStringLiteral("Vantor2DXGeo_GetCurrentPos"); },
                      [&] { owner_.Vantor2DXGeo_GetCurrentPos(cx, cy); });
}

void MainInfoMapEvents::GetInsertPos(double& xPos, double& yPos)
{
    const double cx = xPos, cy = yPos;
    forms::RunHandler([] { return QStringLiteral("Vantor2DXGeo_GetInsertPos"); },
                      [&] { owner_.Vantor2DXGeo_GetInsertPos(cx, cy); });
}

MainInfo::MainInfo() : Form(QStringLiteral("MainInfo"))
{
    // No caption of its own: maximised in the frame, the frame's caption stays exactly as written.
    for (int i = 1; i <= 4; ++i)
        ImgList_treeview.Add(ShellIcons::TreePicture(i));
    TreeView.SetImageList(&ImgList_treeview);
    TreeView.Move(80, 600, kTreeWidth, 6000);

    StatusBar.SetStyle(forms::sbrSimple);

    // The map control is a plug-in of the program folder; without it the map area stays empty.
    dispatch::LoadedControl loaded = dispatch::LoadControl(ProgramFolder(), QStringLiteral("Vantor2DXGeo"), Client());
    if (loaded.widget) {
        SetMapControl(loaded.widget);
    } else {
        auto* empty = new QFrame(Client());
        empty->setObjectName(QStringLiteral("Vantor2DXGeo"));
        empty->setFrameShape(QFrame::StyledPanel);
        empty->setAutoFillBackground(true);
        mapArea_ = empty;
    }

    if (MainMDI* frame = MainMDI::Frame())
        frame->AddChild(*this);
}

MainInfo::~MainInfo() = default;

void MainInfo::SetMapControl(QWidget* control)
{
    QRect place = mapArea_ ? mapArea_->geometry() : QRect();
    if (mapArea_ && mapArea_ != control)
        delete mapArea_.data();
    control->setParent(Client());
    if (!place.isNull())
        control->setGeometry(place);
    control->show();
    mapArea_ = control;
    Vantor2DXGeo = dispatch::Dispatch(control);
    dispatch::ConnectEvent(control, "GetCurrentPos(double&,double&)", &mapEvents_, "GetCurrentPos(double&,double&)");
    dispatch::ConnectEvent(control, "GetInsertPos(double&,double&)", &mapEvents_, "GetInsertPos(double&,double&)");
}

void MainInfo::Form_Load()
{
    SetWindowState(forms::vbMaximized);
    firstResize_ = true;
    const QString caption = FrameCaption(BORVANE_VERSION_MAJOR, BORVANE_VERSION_MINOR, BORVANE_VERSION_PATCH);
    if (MainMDI* frame = MainMDI::Frame())
        frame->setWindowTitle(caption);
}

void MainInfo::LayoutTree()
{
    const int tb = Toolbar.Height();
    const int sb = StatusBar.Height();
    if (ScaleHeight() - tb - sb < 0)
        return;
    TreeView.Move(80, tb + 80, TreeView.Width(), ScaleHeight() - tb - sb - 80 - 500);
}

void MainInfo::LayoutMap()
{
    const int treeWidth = TreeView.Width();
    if (ScaleWidth() - treeWidth - 200 < 0 || !mapArea_)
        return;
    const int tb = Toolbar.Height();
    const int sb = StatusBar.Height();
    const int left = treeWidth + 160;
    const int top = tb + 80;
    const int width = ScaleWidth() - treeWidth - 240;
    const int height = ScaleHeight() - tb - sb - 500 - 104;
    mapArea_->setGeometry(forms::ToPixels(left), forms::ToPixels(top), std::max(0, forms::ToPixels(width)),
                          std::max(0, forms::ToPixels(height)));
}

void MainInfo::Form_Resize()
{
    LayoutTree();
    LayoutMap();
    if (!IsDBConnected() || firstResize_) {
        if (Vantor2DXGeo.IsSet()) {
            forms::DoEvents();
            MapInvoke(4);  // OnZoomFit
        }
    }
    firstResize_ = false;
}

void MainInfo::Form_Unload(int& Cancel)
{
    if (IsDBConnected()) {
        CloseConnection(gConn);
        ClearProjectTree();
        UnloadDataForms();
    }
}
