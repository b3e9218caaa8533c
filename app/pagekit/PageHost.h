#pragma once

// What the data pages, the page order and the tree's procedures reach of the main window, which hosts
// them: its project tree, its tree click and the red mark of the current borehole's node, its map
// control, the boreholes it keeps on the map, the closing of the open project, the frame window around
// it, and the reference position it shares with the borehole page. The main window (MainInfo) installs
// what it does for them from its own file (RegisterPageHost), as it installs itself for the frame
// (RegisterMainWindow): the pages include nothing of it and call none of its procedures directly.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;
namespace forms { class TreeView; }

// Dispatch numbers of the map control's members that the program calls.
enum MapDispId : int { kMapOnZoomIn = 2, kMapOnZoomOut = 3, kMapOnZoomFit = 4, kMapControlHole = 8, kMapInitialize = 9,
                       kMapAddHole = 10, kMapOnMove = 11, kMapSelectHole = 12, kMapRemoveHole = 14, kMapRemoveHoles = 15 };

// The main window as the pages hold it. Its public variables are the main window's own (MainInfo derives
// from it).
class PageHost {
public:
    virtual ~PageHost() = default;

    // The reference position: the current borehole's position as text, easting and northing (Bessel
    // TM127 metres), empty when none is held; set by the map's position pick and by the borehole page.
    QString MidCurPosX;
    QString MidCurPosY;
};

// What the main window installs for the pages. `instance` creates and loads it on first use, `ifLoaded`
// gives it only while it is loaded, `frame` is the frame window that hosts it (nullptr when there is
// none), `window` its own outer window; the others run its procedures of those names on it.
struct PageHostAccess {
    std::function<PageHost&()> instance;
    std::function<PageHost*()> ifLoaded;
    std::function<QWidget*()> frame;
    std::function<QWidget&(PageHost&)> window;
    std::function<forms::TreeView&(PageHost&)> treeView;
    std::function<void(PageHost&)> treeViewClick;
    std::function<void(PageHost&)> markSelectedHoleNode;
    std::function<QVariant(PageHost&, MapDispId, const QVariantList&)> mapInvoke;
    std::function<void(PageHost&, const QStringList&)> removeHolesFromMap;
    std::function<void(PageHost&)> closeProject;
};
// Installs the main window's access for the pages (replacing an earlier one; an empty one removes it).
void RegisterPageHost(PageHostAccess access);

// True once a main window has installed its access. A program without one (the pages' kit tested on its
// own) has no tree to mark and no map: EnableHole does nothing there.
bool HasMainWindow();
// The main window, created and loaded on first use; std::runtime_error when none installed its access.
PageHost& MainWindow();
// The main window when it is loaded; nullptr otherwise, or when none installed its access (does not
// create it).
PageHost* MainWindowIfLoaded();
// The frame window of the running program; nullptr when there is none.
QWidget* FrameWindow();

// The main window's procedures as the pages run them; each creates and loads the main window on first
// use, as MainWindow() does (std::runtime_error without one).
//
// The main window's tree view, which ProjectTree.h builds and TreeNodeStates.h marks.
forms::TreeView& ProjectTreeView();
// The tree's single-click handling for the node selected now (the main window's TreeViewClick), then
// the red mark on that node as the current borehole's (its MarkSelectedHoleNode): EnableHole's end.
void ClickAndMarkSelectedHoleNode();
// Brings the main window, with its map, to the top.
void RaiseMainWindow();
// Calls a member of the map control by dispatch number (the main window's MapInvoke); nothing while
// there is no map control.
QVariant CallMapControl(MapDispId dispId, const QVariantList& args);
// Takes the markers of boreholes removed from the project (hole codes) off the map and their numbers out
// of the main window's hole list (its RemoveHolesFromMap), when the main window is loaded; nothing
// otherwise.
void RemoveHolesFromMainMap(const QStringList& holeCodes);
// Closes the open project (the main window's CloseProject: connection, tree, data pages and session
// state, the map), when the main window is loaded; nothing otherwise.
void CloseOpenProject();
