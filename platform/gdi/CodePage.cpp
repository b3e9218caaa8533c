#include "platform/gdi/CodePage.h"

#include <iconv.h>

#include <cerrno>

namespace gdi {

namespace {

// Without a converter no byte outside ASCII can be read: each one is a bad byte.
std::string AsciiOnly(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    return out;
}

}  // namespace

std::string ConvertCodePage(std::string_view text, const char* to, const char* from)
{
    std::string out;
    if (text.empty())
        return out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return AsciiOnly(text);
    std::string input(text);
    char* in = input.data();
    std::size_t inLeft = input.size();
    std::string buffer(input.size() * 4 + 8, '\0');
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(buffer.data(), buffer.size() - outLeft);
        if (result == static_cast<std::size_t>(-1) && error != E2BIG) {
            // An invalid or cut sequence: one '?' for the byte, and on. A failure that consumed the
            // whole input (a converter that refuses its own end) leaves nothing to step over.
            out.push_back('?');
            if (inLeft == 0)
                break;
            ++in;
            --inLeft;
        }
    }
    // Stateful code sets (CP1255, CP1258) hold a last letter back for a combining mark that may follow.
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
        out.append(buffer.data(), buffer.size() - outLeft);
    iconv_close(cd);
    return out;
}

std::string Cp949ToUtf8(std::string_view text) { return ConvertCodePage(text, "UTF-8", "CP949"); }

std::string Utf8ToCp949(std::string_view text) { return ConvertCodePage(text, "CP949", "UTF-8"); }

}  // namespace gdi
