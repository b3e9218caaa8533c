#pragma once

#include <QByteArray>
#include <iconv.h>

// Strict EUC-KR decoding for tests of files written in it: false on any byte sequence EUC-KR does not
// define; the characters go to `utf8` when given.
inline bool DecodeEucKr(const QByteArray& bytes, QByteArray* utf8 = nullptr)
{
    iconv_t cd = iconv_open("UTF-8", "EUC-KR");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    QByteArray in = bytes;
    QByteArray out(in.size() * 3 + 16, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = static_cast<size_t>(in.size());
    size_t outLeft = static_cast<size_t>(out.size());
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1) || inLeft != 0)
        return false;
    out.resize(out.size() - static_cast<qsizetype>(outLeft));
    if (utf8)
        *utf8 = out;
    return true;
}
