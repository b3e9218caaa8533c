#include "platform/xml/TextCodec.h"

#include <QRegularExpression>

#include <cerrno>
#include <iconv.h>

namespace xml::detail {

Declaration ScanDeclaration(const QByteArray& bytes)
{
    Declaration result;
    QByteArray head = bytes.left(512);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    if (!head.startsWith("<?xml"))
        return result;
    const qsizetype end = head.indexOf("?>");
    if (end < 0)
        return result;
    result.present = true;
    const QString decl = QString::fromLatin1(head.left(end));
    static const QRegularExpression encodingRe(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([A-Za-z0-9._-]*)\\1"));
    static const QRegularExpression standaloneRe(QStringLiteral("\\sstandalone\\s*=\\s*([\"'])(yes|no)\\1"));
    if (const auto m = encodingRe.match(decl); m.hasMatch())
        result.encoding = m.captured(2).toLatin1();
    if (const auto m = standaloneRe.match(decl); m.hasMatch())
        result.standalone = m.captured(2).toLatin1();
    return result;
}

QString Decode(const QByteArray& bytes, const QByteArray& encoding)
{
    if (encoding.isEmpty() || encoding.compare("UTF-8", Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(bytes);
    iconv_t cd = iconv_open("UTF-8", encoding.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromUtf8(bytes);
    QByteArray out;
    QByteArray input = bytes;
    char* in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - outLeft));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // An undecodable or truncated sequence: one replacement character, then on past the byte.
            out.append("\xEF\xBF\xBD");
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return QString::fromUtf8(out);
}

}  // namespace xml::detail
