#include "platform/vb/VbDispatch.h"

#include <vector>

namespace vb {

namespace {

int& depth()
{
    static int running = 0;
    return running;
}

// The dispatch depth at which each wait began, innermost last.
std::vector<int>& waits()
{
    static std::vector<int> stack;
    return stack;
}

std::vector<std::function<void()>>& putOff()
{
    static std::vector<std::function<void()>> queue;
    return queue;
}

}  // namespace

DispatchLevel::DispatchLevel() { ++depth(); }

DispatchLevel::~DispatchLevel()
{
    if (--depth() != 0)
        return;
    while (!putOff().empty()) {
        std::vector<std::function<void()>> due;
        due.swap(putOff());
        for (const auto& action : due) {
            const DispatchLevel level;  // what it raises runs as from a handler
            try {
                action();
            } catch (...) {
                // Nothing may leave a dispatch.
            }
        }
    }
}

int DispatchDepth() { return depth(); }

HandlerWait::HandlerWait() { waits().push_back(depth()); }

HandlerWait::~HandlerWait() { waits().pop_back(); }

bool HeldByWait()
{
    // A wait entered from a handler holds off every dispatch that starts at its depth: that is an event
    // its loop took in, not something the code of a running handler raised.
    const auto& stack = waits();
    return !stack.empty() && stack.back() > 0 && depth() <= stack.back();
}

void AfterHandlers(std::function<void()> action)
{
    if (depth() == 0) {
        const DispatchLevel level;
        try {
            action();
        } catch (...) {
        }
        return;
    }
    putOff().push_back(std::move(action));
}

}  // namespace vb
