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
    if (Forward(text, 0, width) < text.size()) {
        start = Backward(text, Forward(text, 0, position), width / 2);
        end = Forward(text, start, width);
        if (end == text.size())
            start = Backward(text, end, width);
    }
    QString quote = text.mid(start, end - start);
    for (QChar& c : quote)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    return (start > 0 ? QStringLiteral("…") : QString()) + quote + (end < text.size() ? QStringLiteral("…") : QString());
}

}  // namespace

ParseError Quoted(const ParseError& error)
{
    ParseError quoted = error;
    quoted.reason = Excerpt(error.reason, 0, kQuotedReasonChars);
    quoted.srcText = Excerpt(error.srcText, std::max(error.linepos - 1, 0), kQuotedLineChars);
    return quoted;
}

}  // namespace xml
