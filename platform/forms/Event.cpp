#include "platform/forms/Event.h"
#include "platform/forms/Waits.h"
#include "platform/forms/HandlerObserver.h"
#include "platform/vb/VbRuntime.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

namespace forms {

namespace {

HandlerErrorSink& sink()
{
    static HandlerErrorSink installed;
    return installed;
}

HandlerObserver& observer()
{
    static HandlerObserver installed;
    return installed;
}

std::vector<const EventSource*>& raising()
{
    static std::vector<const EventSource*> stack;
    return stack;
}

void report(const std::function<QString()>& source, const std::exception_ptr& error) noexcept
{
    try {
        const QString where = source ? source() : QString();
        const QString what = vb::ErrorDescription(error);
        if (auto& s = sink())
            s(where, what);
        else
            qWarning("Error in event handler %s: %s", qUtf8Printable(where), qUtf8Printable(what));
    } catch (...) {
        // A failing sink is given up, said on the standard error stream: nothing may leave the dispatch.
        std::fputs("An event handler failed and its error could not be reported\n", stderr);
    }
}

}  // namespace

HandlerErrorSink SetHandlerErrorSink(HandlerErrorSink s)
{
    std::swap(sink(), s);
    return s;
}

HandlerObserver SetHandlerObserver(HandlerObserver o)
{
    std::swap(observer(), o);
    return o;
}

int HandlerDepth() { return vb::DispatchDepth(); }

bool IsRaising(const EventSource* raiser)
{
    const auto& stack = raising();
    return raiser && std::find(stack.begin(), stack.end(), raiser) != stack.end();
}

void RunHandler(const std::function<QString()>& source, const std::function<void()>& body,
                const EventSource* raiser) noexcept
{
    // An event that arrives while a handler waits is held off (see Waits.h); the form's own hooks
    // (load, resize, activation, unload) raise no control event and still run.
    if (raiser && HeldByWait())
        return;
    const vb::DispatchLevel dispatch;
    struct Level {
        explicit Level(const EventSource* r) { raising().push_back(r); }
        ~Level() { raising().pop_back(); }
    } level(raiser);
    try {
        if (const HandlerObserver& o = observer(); o && source)
            o(source());
        body();
    } catch (...) {
        report(source, std::current_exception());
    }
}

QString SourceName(const EventSource* owner, const char* event)
{
    return (owner ? owner->SourceName() : QString()) + u'_' + QString::fromLatin1(event);
}

}  // namespace forms
