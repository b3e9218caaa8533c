// The one path by which the library's readers and codecs tell of a file or picture they refuse or
// cannot write (the DBF, shape, DXF, DGN and ASCII grid readers, the bitmap and JPEG codecs, the view
// port's drawing). The host sets the sink; the default shows the message in a message box (OK only)
// through the Interaction service, as the library always did. Fuzz targets and batch tools set a
// silent one. Texts are UTF-8.
#pragma once

#include <functional>
#include <string>

using DiagnosticSink = std::function<void(const std::string& text)>;

// Installs sink (an empty one restores the message box) and returns the one it replaces.
DiagnosticSink SetDiagnosticSink(DiagnosticSink sink);
// Hands one message to the sink.
void ShowDiagnostic(const std::string& text);
