#include "maplib/formats/dxf/DxfGroupReader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace dxf {

namespace {

std::string_view Trim(std::string_view text)
{
    constexpr std::string_view space = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

GroupReader::GroupReader(const std::uint8_t* data, std::size_t size)
    : data_(reinterpret_cast<const char*>(data)), size_(data ? size : 0)
{
}

void GroupReader::Seek(Position at)
{
    next_ = at.offset < size_ ? at.offset : size_;
    line_ = at.line;
}

bool GroupReader::ReadLine(std::string_view& line)
{
    if (next_ >= size_)
        return false;
    const char* begin = data_ + next_;
    const std::size_t remaining = size_ - next_;
    const void* newline = std::memchr(begin, '\n', remaining);
    std::size_t length = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin) : remaining;
    next_ += newline ? length + 1 : length;
    ++line_;
    if (length > 0 && begin[length - 1] == '\r')
        --length;
    line = std::string_view(begin, length);
    return true;
}

int GroupReader::Next(std::string& value)
{
    std::string_view code;
    if (!ReadLine(code))
        return -1;
    code = Trim(code);
    // A code line that is a word is one line out of step: the code is the line after it.
    if (code.size() >= 4 && IsLetter(code.front())) {
        if (!ReadLine(code))
            return -1;
        code = Trim(code);
    }
    const int group = ToInt(code);
    std::string_view line;
    if (!ReadLine(line))
        return -1;
    value.assign(Trim(line));
    return group;
}

double ToDouble(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

int ToInt(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return text.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    if (result.ec != std::errc())
        return 0;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace dxf
