/*
 * Builds the shortened, printable form of a parse error for a message. Quoted copies the error and
 * passes its reason and source line to Excerpt, which chooses a window with Forward and Backward
 * and cleans it with Readable. Widths and positions count code points, so a cut never splits a
 * surrogate pair.
 */
#include "platform/xml/ErrorQuote.h"

#include <algorithm>

namespace xml {

namespace {

// The index after `count` characters (code points) of `text` from `from` on, or its end.
qsizetype Forward(const QString& text, qsizetype from, qsizetype count)
{
    qsizetype at = from;
    for (; at < text.size() && count > 0; --count)
        at += text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    return at;
}

// The index `count` characters before `from`, or 0.
qsizetype Backward(const QString& text, qsizetype from, qsizetype count)
{
    qsizetype at = from;
    for (; at > 0 && count > 0; --count)
        at -= text[at - 1].isLowSurrogate() && at >= 2 && text[at - 2].isHighSurrogate() ? 2 : 1;
    return at;
}

// At most `width` characters of `text` around the character at `position` (0-based), "…" for each end
// left out.
QString Excerpt(const QString& text, qsizetype position, qsizetype width)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // With width 80, a 200-character line and position 100 give characters 60 to 140. Position 190
    // first gives 150 to 200, so the start moves back to 120 and the quote stays 80 long.
    if (Forward(text, 0, width) < text.size()) {
        start = Backward(text, Forward(text, 0, position), width / 2);
        end = Forward(text, start, width);
        if (end == text.size())
            start = Backward(text, end, width);
    }
    // Cleaning after the cut converts only the excerpt, and one-for-one replacement keeps its
    // width.
    const QString quote = Readable(text.mid(start, end - start));
    return (start > 0 ? QStringLiteral("…") : QString()) + quote + (end < text.size() ? QStringLiteral("…") : QString());
}

}  // namespace

QString Readable(const QString& text)
{
    QString readable;
    readable.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const QChar c = text[at];
        const bool pair = c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text[at + 1]) : c.unicode();
        if (c == u'\r' || c == u'\n' || c == u'\t')
            readable += u' ';
        else if (code == QChar::ReplacementCharacter || !QChar::isPrint(code))
            readable += u'?';
        else
            readable += pair ? text.mid(at, 2) : QString(c);
        at += pair ? 2 : 1;
    }
    return readable;
}

ParseError Quoted(const ParseError& error)
{
    ParseError quoted = error;
    quoted.reason = Excerpt(error.reason, 0, kQuotedReasonChars);
    // linepos counts from 1 and Excerpt from 0; a linepos of 0 is held at the start.
    quoted.srcText = Excerpt(error.srcText, std::max(error.linepos - 1, 0), kQuotedLineChars);
    return quoted;
}

}  // namespace xml
