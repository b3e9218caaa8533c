// Reads the first image of a GIF87a or GIF89a file into red-green-blue pixels, and writes an indexed
// picture with a 256-entry palette as a GIF87a file.
//
// All decoding state lives in one call: nothing of an earlier file (its colour table in particular)
// reaches the next. Every byte is read through a bounded view; an image whose data ends early is
// returned with the pixels decoded so far (the rest stay black).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CGifFile {
public:
    CGifFile() = default;

    // The text of the last failure, "No Error" before any. A read that succeeds may leave the notice
    // "Non-square pixels in GIF image.\nIgnoring that fact..." here.
    const std::string& ErrorText() const { return m_strError; }

    // The first image of the file: width × height pixels, top row first, 3 bytes each (red, green,
    // blue), rows packed. Empty on failure (error text set, and given to the diagnostics as a Reason
    // with the file and the offset the reading stopped at); width and height are stored on success.
    std::vector<std::uint8_t> GIFRead(const std::string& path, unsigned* width, unsigned* height);
    // The same over a GIF stream in memory (the map control's replies); name stands for the path in
    // the error texts. An image of more than maxPixels pixels is refused ("Out of Memory in GIFRead")
    // before anything is allocated for it.
    std::vector<std::uint8_t> GIFRead(std::span<const std::uint8_t> data, unsigned* width, unsigned* height,
                                      const std::string& name = std::string(), std::uint64_t maxPixels = kMaxPixels);

    // Writes indices (width × height bytes, top row first) with the 256-entry palette red, green and
    // blue (low bytes) as a GIF87a file; the file is written under a temporary name and renamed over
    // path. 1 when written; 0 with "Can't open GIF for writing" when the file cannot be created or
    // written, or the picture is empty or larger than 65535 in either direction.
    int GIFWrite(const std::uint8_t* indices, const std::string& path, unsigned width, unsigned height,
                 int background, const int* red, const int* green, const int* blue);

    // Exchanges the first and third byte of each of width × height 3-byte pixels; 0 for a null buffer.
    static int SwapRedBlue(std::uint8_t* buffer, unsigned width, unsigned height);

    // The GIF stream GIFWrite writes; empty when the picture is empty or too large.
    static std::vector<std::uint8_t> Encode(const std::uint8_t* indices, unsigned width, unsigned height,
                                            int background, const int* red, const int* green, const int* blue);

    // Images larger than this many pixels are refused as a failed allocation (a caller may set less).
    static constexpr std::uint64_t kMaxPixels = std::uint64_t{64} << 20;

private:
    // Sets the error text, reports it about name at offset (negative: the file as a whole), and
    // gives the empty picture.
    std::vector<std::uint8_t> Refuse(const std::string& text, const std::string& name, std::int64_t offset);
    std::string m_strError = "No Error";
};
