#include "platform/gdi/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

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

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The converters opened so far, one per pair of code sets, kept for the thread's life: opening one
// costs far more than converting a field.
class Converters {
public:
    Converters() = default;
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;
    ~Converters()
    {
        for (const Entry& entry : entries_)
            if (entry.cd != Failed())
                iconv_close(entry.cd);
    }

    // The converter from one code set to another, in its initial state; Failed() when there is none.
    iconv_t Get(const char* to, const char* from)
    {
        for (const Entry& entry : entries_)
            if (entry.to == to && entry.from == from) {
                if (entry.cd != Failed())
                    iconv(entry.cd, nullptr, nullptr, nullptr, nullptr);
                return entry.cd;
            }
        entries_.push_back({to, from, iconv_open(to, from)});
        return entries_.back().cd;
    }
    static iconv_t Failed() { return reinterpret_cast<iconv_t>(-1); }

private:
    struct Entry {
        std::string to, from;
        iconv_t cd;
    };
    std::vector<Entry> entries_;
};

}  // namespace

std::string ConvertCodePage(std::string_view text, const char* to, const char* from)
{
    std::string out;
    if (text.empty())
        return out;
    // Both code sets agree on ASCII.
    if (IsAscii(text))
        return std::string(text);
    thread_local Converters converters;
    iconv_t cd = converters.Get(to, from);
    if (cd == Converters::Failed())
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
    return out;
}

std::string Cp949ToUtf8(std::string_view text) { return ConvertCodePage(text, "UTF-8", "CP949"); }

std::string Utf8ToCp949(std::string_view text) { return ConvertCodePage(text, "CP949", "UTF-8"); }

}  // namespace gdi
