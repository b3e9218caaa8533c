/*
 * Turns the code page name of a drawing's header into a character set name that iconv accepts, and
 * converts texts from that set to UTF-8. A name is upper-cased, matched by prefix or as a whole,
 * then tried with iconv; a failure at either step gives the default set, so callers never get an
 * empty name.
 */
#include "maplib/formats/dxf/DxfCodePage.h"

#include "platform/gdi/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>

namespace dxf {

namespace {

constexpr const char* kDefaultCharset = "CP949";

std::string Upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

bool Digits(std::string_view text)
{
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool Convertible(const std::string& charset)
{
    // Opening a conversion is the test itself; the descriptor is closed at once, since decoding
    // goes through gdi::ConvertCodePage.
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

std::string Named(const std::string& name)
{
    // "ANSI_1252" has its digits from index 5 on and gives "CP1252"; a bare "ANSI_" fails Digits
    // and falls through.
    if (name.rfind("ANSI_", 0) == 0 && Digits(std::string_view(name).substr(5)))
        return "CP" + name.substr(5);
    if (name.rfind("DOS", 0) == 0 && Digits(std::string_view(name).substr(3)))
        return "CP" + name.substr(3);
    if (name.rfind("ISO8859-", 0) == 0 && Digits(std::string_view(name).substr(8)))
        return "ISO-8859-" + name.substr(8);
    if (name == "KSC5601")
        return kDefaultCharset;
    if (name == "MACINTOSH" || name == "BIG5" || name == "GB2312" || name == "JOHAB" || name == "UTF-8")
        return name;
    if (name == "UTF8")
        return "UTF-8";
    // Empty marks an unknown name, which CodePageCharset replaces with the default.
    return {};
}

}  // namespace

std::string CodePageCharset(std::string_view dwgCodePage)
{
    const std::string charset = Named(Upper(dwgCodePage));
    if (charset.empty() || !Convertible(charset))
        return kDefaultCharset;
    return charset;
}

std::string DecodeText(std::string_view text, const std::string& charset)
{
    return gdi::ConvertCodePage(text, "UTF-8", charset.c_str());
}

}  // namespace dxf
