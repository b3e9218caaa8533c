/*
 * Holds one set of callbacks and forwards the pages' calls to it, so the pages reach the main
 * window without knowing its class. Calls that need the window go through MainWindow(), which
 * throws when instance is empty; the two clean-up calls go through MainWindowIfLoaded() and do
 * nothing without a window. Beyond instance, ifLoaded and frame, callbacks are run untested and
 * must be set too.
 */
#include "app/pagekit/PageHost.h"

#include <QWidget>
#include <stdexcept>
#include <utility>

namespace {

PageHostAccess& pageHostAccess()
{
    // Built on the first call, so registering works even during static initialisation.
    static PageHostAccess access;
    return access;
}

}  // namespace

void RegisterPageHost(PageHostAccess access) { pageHostAccess() = std::move(access); }

bool HasMainWindow() { return static_cast<bool>(pageHostAccess().instance); }

PageHost& MainWindow()
{
    if (!pageHostAccess().instance)
        throw std::runtime_error("no main window was installed for the pages");
    return pageHostAccess().instance();
}

PageHost* MainWindowIfLoaded() { return pageHostAccess().ifLoaded ? pageHostAccess().ifLoaded() : nullptr; }

QWidget* FrameWindow() { return pageHostAccess().frame ? pageHostAccess().frame() : nullptr; }

forms::TreeView& ProjectTreeView() { return pageHostAccess().treeView(MainWindow()); }

void ClickAndMarkSelectedHoleNode()
{
    PageHost& main = MainWindow();
    pageHostAccess().treeViewClick(main);
    pageHostAccess().markSelectedHoleNode(main);
}

void RaiseMainWindow() { pageHostAccess().window(MainWindow()).raise(); }

QVariant CallMapControl(MapDispId dispId, const QVariantList& args)
{
    return pageHostAccess().mapInvoke(MainWindow(), dispId, args);
}

void RemoveHolesFromMainMap(const QStringList& holeCodes)
{
    if (PageHost* main = MainWindowIfLoaded())
        pageHostAccess().removeHolesFromMap(*main, holeCodes);
}

void CloseOpenProject()
{
    if (PageHost* main = MainWindowIfLoaded())
        pageHostAccess().closeProject(*main);
}
