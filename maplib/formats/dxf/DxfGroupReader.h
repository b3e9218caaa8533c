// The groups of a DXF text file: a code line and a value line each. The whole file is held in memory
// and split into lines (LF or CR LF) through the byte view; a position is a line index, so a reader may
// note where a group starts and come back to it. Numbers are read in the C locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dxf {

class GroupReader {
public:
    // Splits bytes into lines; the bytes must outlive the reader.
    GroupReader(const std::uint8_t* data, std::size_t size);

    // The code of the next group with its value trimmed in value; -1 at the end of the file.
    int Next(std::string& value);
    // The line index of the next group, and a move back (or on) to one noted earlier.
    std::size_t Tell() const { return next_; }
    void Seek(std::size_t line) { next_ = line < lines_.size() ? line : lines_.size(); }
    // The line number (1-based) of the value line last read, for messages.
    std::size_t LineNumber() const { return next_; }

private:
    bool ReadLine(std::string_view& line);
    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
};

// C-locale numbers: the leading number of the text (after white space), 0 when it has none.
double ToDouble(std::string_view text);
int ToInt(std::string_view text);

}  // namespace dxf
