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

// What kind of failure a parse error is, for a message in the program's own words.
enum class ParseFault {
    None,            // the parse succeeded
    Unreadable,      // the file could not be read, or is too large
    Empty,           // the file or text holds nothing
    NoElement,       // no document element where one should start: text, or bytes that are no XML
    Encoding,        // bytes that are no text in the encoding, or characters XML does not allow
    NotWellFormed,   // any other breach of the XML syntax
    Invalid,         // well-formed, but the DTD refuses it
    DtdUnreadable,   // the DTD the document is checked against could not be read
};
ParseFault FaultOf(const ParseError& error);

}  // namespace xml
