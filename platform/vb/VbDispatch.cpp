#include "platform/vb/VbDispatch.h"

#include <algorithm>
#include <utility>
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

// What the running command asked of the keyboard: the takers in the order asked, each with its window,
// and the windows over which, or as which, the program showed something.
struct KeyboardAsk {
    std::vector<std::pair<const void*, std::function<bool()>>> takers;
    std::vector<const void*> acted;
    std::vector<const void*> shown;
    std::vector<const void*> owned;  // shown windows owned by a window acted in
    std::vector<const void*> lost;   // windows whose keyboard the code left at no control
    bool placed = false;  // a control of some window was given the focus by code
    std::vector<const void*> placedIn;  // the windows whose control the code gave the focus
    const void* last = nullptr;  // the window acted in latest
};

ShownWindowKeyboard& shownWindowKeyboard()
{
    static ShownWindowKeyboard rule;
    return rule;
}

WindowFieldsKeyboard& windowFieldsKeyboard()
{
    static WindowFieldsKeyboard rule;
    return rule;
}

std::function<void()>& commandEndCheck()
{
    static std::function<void()> check;
    return check;
}

KeyboardAsk& keyboardAsk()
{
    static KeyboardAsk ask;
    return ask;
}

// At the end of a command that acted: the last taker of a window it acted in that can take the keyboard
// takes it.
void SettleKeyboard()
{
    KeyboardAsk ask = std::exchange(keyboardAsk(), {});
    if (ask.acted.empty() && ask.lost.empty())
        return;
    const DispatchLevel level;  // what taking the focus raises runs as from a handler
    const ShownWindowKeyboard& rule = shownWindowKeyboard();
    const WindowFieldsKeyboard& fields = windowFieldsKeyboard();
    const auto placed = [&ask](const void* window) {
        return ask.placed || std::find(ask.placedIn.begin(), ask.placedIn.end(), window) != ask.placedIn.end();
    };
    // A window whose keyboard the code left at no control, and that the command did not act in otherwise,
    // is settled on its own first: each window keeps a control of its own for the keys.
    for (const void* window : ask.lost) {
        if (!fields || std::find(ask.acted.begin(), ask.acted.end(), window) != ask.acted.end())
            continue;
        try {
            fields({window, false, placed(window), true}, rule);
        } catch (...) {
            // Nothing may leave a dispatch.
        }
    }
    for (auto taker = ask.takers.rbegin(); taker != ask.takers.rend(); ++taker) {
        if (std::find(ask.acted.begin(), ask.acted.end(), taker->first) == ask.acted.end() &&
            std::find(ask.owned.begin(), ask.owned.end(), taker->first) == ask.owned.end())
            continue;
        try {
            if (!taker->second())
                continue;
            // A window shown is settled by its rule all the same, which keeps the keys at a cell taken there
            // and moves them from a grid that took them without showing a cell (nothing stored yet).
            if (fields && std::find(ask.shown.begin(), ask.shown.end(), taker->first) != ask.shown.end())
                fields({taker->first, true, placed(taker->first)}, rule);
            return;
        } catch (...) {
            // Nothing may leave a dispatch.
        }
    }
    if (!fields) {
        if (ask.placed || !ask.placedIn.empty() || !rule)
            return;
        for (auto window = ask.shown.rbegin(); window != ask.shown.rend(); ++window) {
            try {
                if (rule(*window))
                    return;
            } catch (...) {
            }
        }
        return;
    }
    // The windows shown, the last first, then the others acted in, the last first.
    std::vector<ActedWindow> windows;
    for (auto window = ask.shown.rbegin(); window != ask.shown.rend(); ++window)
        windows.push_back({*window, true, placed(*window)});
    for (auto window = ask.acted.rbegin(); window != ask.acted.rend(); ++window)
        if (std::find(ask.shown.begin(), ask.shown.end(), *window) == ask.shown.end())
            windows.push_back({*window, false, placed(*window)});

    for (const ActedWindow& window : windows) {
        try {
            if (fields(window, rule))
                return;
        } catch (...) {
        }
    }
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
    SettleKeyboard();
    // (what the check raises runs under a level of its own, whose end checks nothing again)
    static bool checking = false;
    if (checking || !commandEndCheck())
        return;
    checking = true;
    try {
        commandEndCheck()();
    } catch (...) {
        // Nothing may leave a dispatch.
    }
    checking = false;
}

void SetCommandEndCheck(std::function<void()> check) { commandEndCheck() = std::move(check); }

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

void RequestKeyboard(const void* window, std::function<bool()> taker)
{
    if (depth() == 0 || !window || !taker)
        return;
    auto& takers = keyboardAsk().takers;
    constexpr std::size_t kKept = 16;  // a load names many cells; only the last ones can matter
    if (takers.size() >= kKept)
        takers.erase(takers.begin());
    takers.emplace_back(window, std::move(taker));
}

void KeyboardPlaced()
{
    if (depth() == 0)
        return;
    keyboardAsk().takers.clear();
    keyboardAsk().placed = true;
}

void KeyboardPlaced(const void* window)
{
    if (depth() == 0)
        return;
    keyboardAsk().takers.clear();
    auto& placed = keyboardAsk().placedIn;
    if (window && std::find(placed.begin(), placed.end(), window) == placed.end())
        placed.push_back(window);
}

void KeyboardLost(const void* window)
{
    if (!window)
        return;
    if (depth() > 0) {
        // (settled with the windows the command acted in; no box goes over it for that)
        auto& lost = keyboardAsk().lost;
        if (std::find(lost.begin(), lost.end(), window) == lost.end())
            lost.push_back(window);
        return;
    }
    const WindowFieldsKeyboard& fields = windowFieldsKeyboard();
    if (!fields)
        return;
    const DispatchLevel level;  // what taking the focus raises runs as from a handler
    try {
        fields({window, false, false, true}, shownWindowKeyboard());
    } catch (...) {
        // Nothing may leave a dispatch.
    }
}

void NoteWindowShown(const void* window)
{
    NoteProgramActed(window);
    auto& shown = keyboardAsk().shown;
    if (depth() > 0 && window && std::find(shown.begin(), shown.end(), window) == shown.end())
        shown.push_back(window);
}

void NoteOwnedWindowActed(const void* window)
{
    auto& owned = keyboardAsk().owned;
    if (depth() > 0 && window && std::find(owned.begin(), owned.end(), window) == owned.end())
        owned.push_back(window);
}

void SetShownWindowKeyboard(ShownWindowKeyboard rule) { shownWindowKeyboard() = std::move(rule); }

void SetWindowFieldsKeyboard(WindowFieldsKeyboard rule) { windowFieldsKeyboard() = std::move(rule); }

const void* LastWindowActed()
{
    return depth() > 0 ? keyboardAsk().last : nullptr;
}

namespace {

unsigned long& told()
{
    static unsigned long times = 0;
    return times;
}

}  // namespace

void NoteUserTold() { ++told(); }

unsigned long TimesUserTold() { return told(); }

void NoteProgramActed(const void* window)
{
    auto& acted = keyboardAsk().acted;
    if (depth() == 0 || !window)
        return;
    keyboardAsk().last = window;
    if (std::find(acted.begin(), acted.end(), window) == acted.end())
        acted.push_back(window);
}

}  // namespace vb
