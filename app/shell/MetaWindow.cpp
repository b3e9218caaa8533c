#include "app/shell/MetaWindow.h"

#include <stdexcept>

namespace {

struct Installed {
    std::function<forms::Form&()> instance;
    std::function<forms::Form*()> ifLoaded;
};

Installed& installed()
{
    static Installed window;
    return window;
}

}  // namespace

void RegisterMetaWindow(std::function<forms::Form&()> instance, std::function<forms::Form*()> ifLoaded)
{
    installed() = Installed{std::move(instance), std::move(ifLoaded)};
}

forms::Form& MetaWindow()
{
    if (!installed().instance)
        throw std::runtime_error("The metadata window is not part of this program.");
    return installed().instance();
}

forms::Form* MetaWindowIfLoaded() { return installed().ifLoaded ? installed().ifLoaded() : nullptr; }

bool UnloadMetaWindow()
{
    forms::Form* window = MetaWindowIfLoaded();
    return window ? forms::Unload(*window) : true;
}
