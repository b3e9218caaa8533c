// Run-length pixel data of 8-bit (compression 1) and 4-bit (compression 2) bitmaps, expanded into
// plain rows.
//
// The data is a list of two-byte codes, rows from the bottom up: a count n > 0 and a value give n
// pixels (8 bits: n times the value; 4 bits: its high and low halves in turn); 0, 0 ends the row;
// 0, 1 ends the bitmap; 0, 2, dx, dy moves right dx pixels and up dy rows; 0, n (n ≥ 3) is followed
// by n pixels as they are, padded to an even number of bytes. Pixels no code reaches stay 0.
//
// Every code is checked before it is used: a run that passes the end of its row (the row as stored,
// with its padding to 4 bytes, which some writers code too; pixels in the padding are dropped), a
// move past that end or the top, pixels above the last row, a code or an absolute run cut short by the end
// of the data are refused, and nothing is kept. Data that ends between two codes ends the bitmap as
// 0, 1 would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The compression field's values for the two run-length forms.
constexpr std::uint32_t kDibRunLength8 = 1;
constexpr std::uint32_t kDibRunLength4 = 2;

// Expands data into rows, which holds height rows of stride bytes, bottom row first, all zero;
// bitCount is 8 or 4 and width × bitCount fits in stride. An empty text on success, else why the
// data was refused (the rows are then partly written and must be dropped).
std::string ExpandRunLengthRows(std::span<const std::uint8_t> data, int bitCount, std::int32_t width,
                                std::int32_t height, std::span<std::uint8_t> rows, std::size_t stride);
