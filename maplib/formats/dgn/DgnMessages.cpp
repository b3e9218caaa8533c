/*
 * Hands each message to the one sink shared by the whole program, or to a message box while that
 * sink is empty.
 */
#include "maplib/formats/dgn/DgnMessages.h"

#include "platform/forms/Interaction.h"

#include <utility>

namespace dgn {

namespace {

MessageSink& Sink()
{
    static MessageSink sink;
    return sink;
}

}  // namespace

MessageSink SetMessageSink(MessageSink sink) { return std::exchange(Sink(), std::move(sink)); }

void ShowMessage(const std::string& text)
{
    if (Sink())
        Sink()(text);
    else
        forms::MsgBox(QString::fromStdString(text), forms::vbOKOnly);
}

}  // namespace dgn
