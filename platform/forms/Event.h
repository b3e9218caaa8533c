#pragma once

#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

// The events of forms and controls. A page connects an event to its own handler by assigning a callable:
//     txtSdate.Change = [this] { txtSdate_Change(); };
// Raising an event runs the handler at once, to its end, before the raising statement continues.
// Whatever a handler lets escape is caught at the dispatch and reported to the error sink; it never
// reaches Qt.
namespace forms {

// Whatever raises events: it names itself in error reports ("txtNum(2)").
class EventSource {
public:
    virtual ~EventSource() = default;
    virtual QString SourceName() const = 0;
};

// Receives "<control>_<event>" and the description of an error that escaped a handler. The program
// installs one that writes the form error log; without one the error goes to qWarning.
using HandlerErrorSink = std::function<void(const QString& source, const QString& description)>;
// Installs a sink and returns the one it replaces.
HandlerErrorSink SetHandlerErrorSink(HandlerErrorSink sink);

// Runs a handler body as an event dispatch: counts the dispatch depth and catches and reports any error.
// `source` is only built when an error has to be reported; `raiser` is the object whose event runs.
void RunHandler(const std::function<QString()>& source, const std::function<void()>& body,
                const EventSource* raiser = nullptr) noexcept;
// How many event handlers are running at the moment (0 outside any handler).
int HandlerDepth();
// True while a handler of an event of `raiser` is running.
bool IsRaising(const EventSource* raiser);

// The name an event reports in the error sink: "txtNum(2)_Change".
QString SourceName(const EventSource* owner, const char* event);

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const EventSource* owner, const char* name) : owner_(owner), name_(name) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Connects the handler (an empty one disconnects).
    template <class F, std::enable_if_t<std::is_constructible_v<Handler, F>, int> = 0>
    Event& operator=(F&& handler)
    {
        handler_ = Handler(std::forward<F>(handler));
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(handler_); }

    // Runs the connected handler (if any) as a dispatch.
    void Raise(Args... args) const noexcept
    {
        if (!handler_)
            return;
        const Handler handler = handler_;  // the handler may replace itself while it runs
        RunHandler([this] { return SourceName(owner_, name_); },
                   [&] { handler(std::forward<Args>(args)...); }, owner_);
    }

private:
    const EventSource* owner_ = nullptr;
    const char* name_ = "";
    Handler handler_;
};

}  // namespace forms
