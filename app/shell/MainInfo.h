#pragma once

#include "platform/dispatch/Dispatch.h"
#include "platform/forms/Forms.h"

#include <QObject>
#include <QPointer>
#include <QString>

class MainInfo;

// Receives the map control's events (signals with by-reference arguments) for the main window.
class MainInfoMapEvents : public QObject {
    Q_OBJECT
public:
    explicit MainInfoMapEvents(MainInfo& owner) : owner_(owner) {}
public slots:
    void GetCurrentPos(double& x, double& y);
    void GetInsertPos(double& xPos, double& yPos);

private:
    MainInfo& owner_;
};

// The main window: a child window of the frame with the project tree on the left, the map control on
// the right, a tool bar at the top and a status bar at the bottom. One instance for the whole session,
// reached with forms::Instance<MainInfo>().
class MainInfo : public forms::Form {
public:
    MainInfo();
    ~MainInfo() override;

    // Pictures of the tree (1 data present, 2 no data yet, 3 group, 4 test not selected) and of the
    // tool bar.
    forms::ImageList ImgList_treeview{QStringLiteral("ImgList_treeview")};
    forms::ImageList ImgList_tlb{QStringLiteral("ImgList_tlb")};

    forms::Toolbar Toolbar{*this, QStringLiteral("Toolbar")};
    forms::StatusBar StatusBar{*this, QStringLiteral("StatusBar")};
    forms::TreeView TreeView{*this, QStringLiteral("TreeView")};

    // The map control's dispatch interface; not set while no map control could be loaded.
    dispatch::Dispatch Vantor2DXGeo;
    // The map area: the map control, or an empty area when there is none.
    QWidget& MapArea() const { return *mapArea_; }
    // Puts a map control (any QObject widget with the control's members and events) in place of the
    // one loaded at creation; tests hand in a fake control this way. The window takes ownership.
    void SetMapControl(QWidget* control);

    // The tree width as designed (twips); the window keeps it.
    static constexpr int kTreeWidth = 3600;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    friend class MainInfoMapEvents;
    void LayoutTree();
    void LayoutMap();
    void Vantor2DXGeo_GetCurrentPos(double x, double y);
    void Vantor2DXGeo_GetInsertPos(double x, double y);

    QPointer<QWidget> mapArea_;
    MainInfoMapEvents mapEvents_{*this};
    bool firstResize_ = false;
};
