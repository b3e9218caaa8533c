#include "platform/forms/Event.h"

#include <QtGlobal>
#include <exception>

namespace forms {

namespace {

HandlerErrorSink& sink()
{
    static HandlerErrorSink installed;
    return installed;
}

int& depth()
{
    static int running = 0;
    return running;
}

QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void report(const std::function<QString()>& source, const std::exception_ptr& error) noexcept
{
    try {
        const QString where = source ? source() : QString();
        const QString what = describe(error);
        if (auto& s = sink())
            s(where, what);
        else
            qWarning("Error in event handler %s: %s", qUtf8Printable(where), qUtf8Printable(what));
    } catch (...) {
        // A failing sink is given up: nothing may leave the dispatch.
    }
}

}  // namespace

HandlerErrorSink SetHandlerErrorSink(HandlerErrorSink s)
{
    std::swap(sink(), s);
    return s;
}

int HandlerDepth() { return depth(); }

void RunHandler(const std::function<QString()>& source, const std::function<void()>& body) noexcept
{
    struct Level {
        Level() { ++depth(); }
        ~Level() { --depth(); }
    } level;
    try {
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
