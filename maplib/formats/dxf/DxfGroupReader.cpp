#include "maplib/formats/dxf/DxfGroupReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace dxf {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && IsSpace(*first))
        ++first;
    while (last > first && IsSpace(last[-1]))
        --last;
    return std::string_view(first, static_cast<std::size_t>(last - first));
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

GroupReader::GroupReader(const std::uint8_t* data, std::size_t size)
    : data_(reinterpret_cast<const char*>(data)), size_(data ? size : 0), total_(size_)
{
}

GroupReader::GroupReader(io::RecordFile file)
    : file_(std::move(file)), total_(static_cast<std::size_t>(file_.Size()))
{
}

void GroupReader::Seek(Position at)
{
    next_ = at.offset < total_ ? at.offset : total_;
    line_ = at.line;
}

bool GroupReader::Fill(std::size_t offset, std::size_t count)
{
    count = std::min(count, total_ - offset);
    window_.resize(count);
    if (!file_.ReadAt(offset, window_.data(), count)) {
        total_ = offset;  // the file gives no more: its groups end here
        window_.clear();
        count = 0;
    }
    data_ = window_.data();
    base_ = offset;
    size_ = count;
    return count > 0;
}

bool GroupReader::ReadLine(std::string_view& line)
{
    // The window the groups are read through: a line that passes its end is read again from its start,
    // in a window twice as wide when the line is wider than half of it.
    constexpr std::size_t WindowBytes = std::size_t{1} << 20;
    if (next_ >= total_)
        return false;
    const char* begin = nullptr;
    const char* end = nullptr;
    const char* stop = nullptr;
    for (;;) {
        if (file_.IsOpen() && (next_ < base_ || next_ >= base_ + size_) && !Fill(next_, WindowBytes))
            return false;
        begin = data_ + (next_ - base_);
        end = data_ + size_;
        // Most lines of a drawing are a few bytes: they are looked through directly, longer ones by memchr.
        stop = begin;
        const char* near = end - begin > 32 ? begin + 32 : end;
        while (stop < near && *stop != '\n')
            ++stop;
        if (stop == near && stop < end) {
            const void* found = std::memchr(stop, '\n', static_cast<std::size_t>(end - stop));
            stop = found ? static_cast<const char*>(found) : end;
        }
        if (stop < end || base_ + size_ >= total_)
            break;
        const auto seen = static_cast<std::size_t>(end - begin);
        if (!Fill(next_, std::max(WindowBytes, 2 * seen)))
            return false;
    }
    std::size_t length = static_cast<std::size_t>(stop - begin);
    next_ += stop < end ? length + 1 : length;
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
    // The usual code or flag, a few digits, read directly; anything else through from_chars.
    {
        const bool negative = !text.empty() && text.front() == '-';
        std::size_t at = negative ? 1 : 0;
        long long value = 0;
        const std::size_t digitsFrom = at;
        while (at < text.size() && at - digitsFrom < 9 && text[at] >= '0' && text[at] <= '9')
            value = value * 10 + (text[at++] - '0');
        if (at > digitsFrom && (at == text.size() || text[at] < '0' || text[at] > '9'))
            return static_cast<int>(negative ? -value : value);
    }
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
