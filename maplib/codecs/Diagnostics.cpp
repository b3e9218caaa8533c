#include "maplib/codecs/Diagnostics.h"

#include "platform/forms/Interaction.h"

#include <utility>

namespace {

DiagnosticSink& Sink()
{
    static DiagnosticSink sink;
    return sink;
}

}  // namespace

DiagnosticSink SetDiagnosticSink(DiagnosticSink sink) { return std::exchange(Sink(), std::move(sink)); }

void ShowDiagnostic(const std::string& text)
{
    if (Sink())
        Sink()(text);
    else
        forms::MsgBox(QString::fromStdString(text), forms::vbOKOnly);
}
