#pragma once

#include <QString>

namespace xml {

// Why the last parse failed, as the editor reports it.
struct ParseError {
    int errorCode = 0;   // libxml2's error number; 0 when the last parse succeeded
    QString reason;      // the parser's message
    QString srcText;     // the text of the faulty line
    int line = 0;        // 1-based
    int linepos = 0;     // 1-based position in the line
};

}  // namespace xml
