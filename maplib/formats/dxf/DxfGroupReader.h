// The groups of a DXF text file: a code line and a value line each. The lines (LF or CR LF) are found
// as the groups are read, with no index of them built first, either in an image held in memory or in a
// file read through a window of it (a line longer than the window widens it), so that a drawing is
// never copied whole. A position holds the byte offset of a line and its index, so a reader may note
// where a group starts and come back to it. Numbers are read in the C locale.
#pragma once

#include "maplib/io/RecordFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dxf {

class GroupReader {
public:
    // Where a line starts: its byte offset and its index (0-based) in the file.
    struct Position {
        std::size_t offset = 0;
        std::size_t line = 0;
    };

    // Reads bytes as they are; the bytes must outlive the reader.
    GroupReader(const std::uint8_t* data, std::size_t size);
    // Reads the file through a window; a read that fails (the file shrank) ends the groups there.
    explicit GroupReader(io::RecordFile file);

    // The code of the next group with its value trimmed in value; -1 at the end of the file.
    int Next(std::string& value);
    // Where the next group starts, and a move back (or on) to a position noted earlier by Tell.
    Position Tell() const { return {next_, line_}; }
    void Seek(Position at);
    // The line number (1-based) of the value line last read, for messages.
    std::size_t LineNumber() const { return line_; }

private:
    bool ReadLine(std::string_view& line);
    // Reads count bytes (fewer at the end) of the file from offset into the window.
    bool Fill(std::size_t offset, std::size_t count);

    io::RecordFile file_;  // open when read through the window
    std::vector<char> window_;
    const char* data_ = nullptr;  // the bytes from byte offset base_ on
    std::size_t base_ = 0;
    std::size_t size_ = 0;   // bytes at data_
    std::size_t total_ = 0;  // bytes of the image or the file
    std::size_t next_ = 0;   // byte offset of the next line
    std::size_t line_ = 0;  // its index
};

// C-locale numbers: the leading number of the text (after white space), 0 when it has none.
double ToDouble(std::string_view text);
int ToInt(std::string_view text);

}  // namespace dxf
