#pragma once

#include <QString>
#include <functional>

// Watching the event handlers run, for the GUI's fuzzer, which counts the handlers its input reached.
// None is installed in the program.
namespace forms {

// Told the name of every handler that starts ("txtNum(2)_Change").
using HandlerObserver = std::function<void(const QString& source)>;
// Installs an observer and returns the one it replaces.
HandlerObserver SetHandlerObserver(HandlerObserver observer);

}  // namespace forms
