// Where the design reader's messages go: a message box through the Interaction service unless a
// caller (a fuzz target, a batch tool) installs another sink.
#pragma once

#include <functional>
#include <string>

namespace dgn {

using MessageSink = std::function<void(const std::string& text)>;

// Installs sink (an empty one restores the message box) and returns the one it replaces.
MessageSink SetMessageSink(MessageSink sink);
void ShowMessage(const std::string& text);

}  // namespace dgn
