#pragma once

#include <QByteArray>
#include <QString>

namespace xml::detail {

// What the XML declaration at the start of `bytes` says (the declaration is ASCII in every encoding
// this layer reads: UTF-8 and the EUC family).
struct Declaration {
    bool present = false;
    QByteArray encoding;    // empty when not named
    QByteArray standalone;  // "yes", "no" or empty
};
Declaration ScanDeclaration(const QByteArray& bytes);

// Bytes in the named encoding as characters (iconv); undecodable bytes become U+FFFD. An empty or
// unknown encoding reads UTF-8.
QString Decode(const QByteArray& bytes, const QByteArray& encoding);

}  // namespace xml::detail
