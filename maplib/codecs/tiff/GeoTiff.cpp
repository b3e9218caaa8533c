/*
 * Turns a strip-organised TIFF, from a path or from bytes in memory, into a bottom-up picture
 * block and gives the world coordinates of its corners. Both entry points silence libtiff, open
 * the file through the XTIFF layer and leave the rest to Convert, which checks the layout,
 * allocates the block, places the corners, fills the colour table and then copies strip by strip.
 * Refusals after opening starts go through Refuse, which joins its own reason with the first error
 * libtiff reported on this thread. The handlers must be in place before the file is opened and
 * stay until it is closed.
 */
#include "maplib/codecs/tiff/GeoTiff.h"
#include "maplib/codecs/Diagnostics.h"

#include <geotiff/geotiffio.h>
#include <geotiff/xtiffio.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// libtiff warns and errs on stderr by default; its first error of a read is kept for the refusal.
void Quiet(const char*, const char*, va_list) {}

// Kept per thread and cleared by each new Silence, so the text belongs to the latest read begun on
// this thread.
thread_local std::string libraryError;

void KeepError(const char*, const char* format, va_list arguments)
{
    // Once a message is held, later ones are ignored until the next Silence clears it.
    if (!libraryError.empty() || !format)
        return;
    char text[512];
    // A message longer than 511 characters is cut to fit, with its terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    libraryError = text;
}

// Swaps in the two handlers for its lifetime and puts back those it found. Both entry points
// declare it before the TIFF pointer, so the file is closed while the handlers are still set.
struct Silence {
    Silence() : error(TIFFSetErrorHandler(KeepError)), warning(TIFFSetWarningHandler(Quiet)) { libraryError.clear(); }
    ~Silence()
    {
        TIFFSetErrorHandler(error);
        TIFFSetWarningHandler(warning);
    }
    TIFFErrorHandler error;
    TIFFErrorHandler warning;
};

struct TiffCloser {
    void operator()(TIFF* tif) const { XTIFFClose(tif); }
};
// In Convert this pointer lives only inside the branch that converts the corners, so the key table
// is gone before the TIFF it was built from is closed.
struct GtifCloser {
    void operator()(GTIF* gtif) const { GTIFFree(gtif); }
};

// Whether the file carries any of the tags that place the raster in the world.
bool HasGeoreferencing(TIFF* tif)
{
    // Only the presence of a tag counts; its values are not used here. libtiff knows these tags
    // because the file was opened through the XTIFF layer, which registers them.
    for (const ttag_t tag : {TIFFTAG_GEOTIEPOINTS, TIFFTAG_GEOPIXELSCALE, TIFFTAG_GEOTRANSMATRIX}) {
        std::uint32_t count = 0;  // libtiff stores 16 bits of it for these tags
        void* values = nullptr;
        if (TIFFGetField(tif, tag, &count, &values) == 1)
            return true;
    }
    return false;
}

// A file image in memory for libtiff's client I/O: reads only.
struct MemoryImage {
    // A view, not a copy: the caller's bytes must stay alive until the TIFF is closed.
    std::span<const std::uint8_t> data;
    toff_t position = 0;
};

tmsize_t MemoryRead(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* image = static_cast<MemoryImage*>(handle);
    // A seek may have left the position beyond the end; testing it first keeps the subtraction
    // below from wrapping.
    if (size < 0 || image->position >= image->data.size())
        return 0;
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(size), image->data.size() - image->position);
    std::memcpy(buffer, image->data.data() + image->position, count);
    image->position += count;
    return static_cast<tmsize_t>(count);
}
tmsize_t MemoryWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t MemorySeek(thandle_t handle, toff_t offset, int whence)
{
    auto* image = static_cast<MemoryImage*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = image->position;
    else if (whence == SEEK_END)
        base = image->data.size();
    // Tested before adding, because the unsigned sum could wrap to a small position. A target past
    // the end of the data is accepted, and MemoryRead then gives 0 bytes there.
    if (offset > ~toff_t{0} - base)
        return static_cast<toff_t>(-1);
    image->position = base + offset;
    return image->position;
}
int MemoryClose(thandle_t) { return 0; }
toff_t MemorySize(thandle_t handle) { return static_cast<MemoryImage*>(handle)->data.size(); }
// Returning 0 says that no mapping is available, so libtiff goes through MemoryRead.
int MemoryMap(thandle_t, void**, toff_t*) { return 0; }
void MemoryUnmap(thandle_t, void*, toff_t) {}

// Divides a 16-bit sample by 8 and caps it: 1000 gives 125, and 2040 or more gives 255. The bytes
// are copied out because p need not be aligned for a 16-bit read.
std::uint8_t Sixteen(const std::uint8_t* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, 2);  // libtiff gives samples in the machine's order
    return static_cast<std::uint8_t>(std::min(v >> 3, 255));
}

// Gives the reason a picture is refused to the diagnostics, with libtiff's own error when it gave one,
// pointing at the offset given or else at the image's directory.
PictureBlock Refuse(TIFF* tif, const std::string& why, std::int64_t offset = -1)
{
    // With no file open the offset stays -1.
    if (offset < 0 && tif)
        offset = static_cast<std::int64_t>(TIFFCurrentDirOffset(tif));
    ShowDiagnosticAt({}, DiagnosticUnit::Offset, offset, libraryError.empty() ? why : why + ": " + libraryError,
                     DiagnosticLevel::Reason);
    return {};
}

// Returns the block, or an empty one through Refuse. The outputs are written only after the last
// strip has been copied, so a refusal leaves the caller's variables as they were.
PictureBlock Convert(TIFF* tif, double* minX, double* minY, double* maxX, double* maxY, bool* georeferenced,
                     std::uint64_t maxPixels = kNoPixelLimit)
{
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 1, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        return Refuse(tif, "no image width or length");
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
        return Refuse(tif, "no photometric interpretation");
    // The reasons are tested in the same order as the conditions, so separate planes are named
    // only when nothing before them applies.
    if (width == 0 || height == 0 || TIFFIsTiled(tif) || (samples > 1 && planar != PLANARCONFIG_CONTIG) ||
        std::uint64_t{width} * height > maxPixels)
        return Refuse(tif, width == 0 || height == 0 ? "an empty image"
                           : TIFFIsTiled(tif)        ? "a tiled image"
                           : std::uint64_t{width} * height > maxPixels ? "the picture is too large"
                                                                       : "separate sample planes");

    enum class Layout { Grey, Palette, Rgb } layout;
    // Each accepted layout fixes what the copy loop may assume: one sample a pixel for grey and
    // palette, three interleaved ones for RGB.
    if ((photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK) && samples == 1 &&
        (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16))
        layout = Layout::Grey;
    else if (photometric == PHOTOMETRIC_PALETTE && samples == 1 && (bits == 4 || bits == 8))
        layout = Layout::Palette;
    else if (photometric == PHOTOMETRIC_RGB && samples == 3 && (bits == 8 || bits == 16))
        layout = Layout::Rgb;
    else
        return Refuse(tif, "an unsupported sample layout (photometric " + std::to_string(photometric) + ", " +
                               std::to_string(samples) + " samples of " + std::to_string(bits) + " bits)");

    // Grey of any accepted width becomes 8 bits, while a palette image keeps its 4 or 8 bits so
    // that its rows can be copied unchanged.
    const std::uint16_t depth = layout == Layout::Rgb ? 24 : layout == Layout::Palette ? bits : 8;
    // Counts 4 bytes a pixel for 24-bit pictures, 2 for 8-bit and 1 for 4-bit ones, before the
    // block is allocated.
    if (std::uint64_t{width} * height * (depth / 8 + 1) > kMaxPictureBytes)
        return Refuse(tif, "the picture is too large");
    PictureBlock block = CreateDibBlock(width, height, depth);
    if (block.empty())
        return Refuse(tif, "no memory for the picture");

    // Corners: the raster's top-left and bottom-right through the georeferencing, if any.
    double x0 = 0, y0 = 0, x1 = width, y1 = height;
    // Stays false unless both corners are converted. Without georeferencing, an image of 100 × 50
    // pixels reports minX 0, maxY 0, maxX 100 and minY 50.
    bool found = false;
    if (!HasGeoreferencing(tif)) {
        // No tie point, pixel scale or transformation: the pixel grid is all there is, and the key
        // table libgeotiff would build (256 KB) is not worth making.
    } else if (std::unique_ptr<GTIF, GtifCloser> gtif{GTIFNew(tif)}) {
        found = GTIFImageToPCS(gtif.get(), &x0, &y0) != 0;
        // The call stands before the test of found, so the second corner is converted even when
        // the first one failed.
        found = GTIFImageToPCS(gtif.get(), &x1, &y1) != 0 && found;
    }

    // 256 entries for 8 bits, 16 for 4 bits and none for 24 bits; the pixel rows begin after them.
    const std::size_t colours = depth <= 8 ? (std::size_t{1} << depth) : 0;
    // The colour table follows the 40-byte header, 4 bytes an entry in the order blue, green, red.
    std::uint8_t* table = block.data() + 40;
    if (layout == Layout::Grey) {
        for (std::size_t i = 0; i < 256; ++i)
            std::fill(table + 4 * i, table + 4 * i + 3, static_cast<std::uint8_t>(i));
    } else if (layout == Layout::Palette) {
        std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
            return Refuse(tif, "a palette image without a colour map");
        const int count = 1 << bits;
        const bool wide = CheckColorMap(count, red, green, blue) == 16;
        // Wide maps are scaled down, 65535 to 255 and 32768 to 127; otherwise the low byte is
        // already the component.
        auto component = [wide](std::uint16_t v) {
            return static_cast<std::uint8_t>(wide ? v * 255u / 65535u : v & 0xFF);
        };
        for (int i = 0; i < count; ++i) {
            table[4 * i] = component(blue[i]);
            table[4 * i + 1] = component(green[i]);
            table[4 * i + 2] = component(red[i]);
        }
    }

    const tmsize_t scanline = TIFFScanlineSize(tif);
    // The bytes the pixels of one row occupy when packed: 10 pixels of 4 bits need 5. A shorter
    // scan line would let the copy loop read beyond its row.
    const std::size_t needed = (std::size_t{width} * bits * samples + 7) / 8;
    if (scanline <= 0 || static_cast<std::size_t>(scanline) < needed)
        return Refuse(tif, "a scan line shorter than the image width");
    std::uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // A file without the tag gets libtiff's default, a huge number meaning one strip for the whole
    // image, which becomes height here. The lower bound of 1 keeps the strip loop moving when the
    // file says 0.
    rowsPerStrip = std::clamp<std::uint32_t>(rowsPerStrip, 1, height);
    const tmsize_t stripSize = TIFFStripSize(tif);
    // The size follows from the file's tags, so it is bounded before the buffer is allocated.
    if (stripSize <= 0 || static_cast<std::uint64_t>(stripSize) > kMaxPictureBytes)
        return Refuse(tif, "a strip size out of range");
    // One buffer serves all strips. After a short read the rest is zeroed, or rows of the strip
    // before would show up again.
    std::vector<std::uint8_t> strip(static_cast<std::size_t>(stripSize));

    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and a stride of
    // 12.
    const std::size_t stride = (std::size_t{width} * depth + 31) / 32 * 4;
    std::uint8_t* rows = block.data() + 40 + 4 * colours;
    const bool invert = layout == Layout::Grey && photometric == PHOTOMETRIC_MINISWHITE;
    // The largest sample value, 1, 3 or 15 for 1, 2 or 4 bits; the wider samples do not use it.
    const int greyMax = (1 << std::min<int>(bits, 8)) - 1;
    for (std::uint32_t first = 0; first < height; first += rowsPerStrip) {
        const std::uint32_t count = std::min(rowsPerStrip, height - first);
        const std::uint64_t wanted = std::uint64_t{count} * static_cast<std::uint64_t>(scanline);
        // Together with the scan line check this keeps every row read below inside the buffer.
        if (wanted > strip.size())
            return Refuse(tif, "more rows in a strip than its size holds");
        const std::uint32_t stripIndex = TIFFComputeStrip(tif, first, 0);
        const tmsize_t got = TIFFReadEncodedStrip(tif, stripIndex, strip.data(), static_cast<tmsize_t>(wanted));
        if (got < 0)
            return Refuse(tif, "strip " + std::to_string(stripIndex) + " cannot be read",
                          static_cast<std::int64_t>(TIFFGetStrileOffset(tif, stripIndex)));
        // Rows the strip did not hold read as zero.
        std::fill(strip.begin() + std::min<std::size_t>(static_cast<std::size_t>(got), strip.size()), strip.end(), 0);
        for (std::uint32_t r = 0; r < count; ++r) {
            const std::uint8_t* source = strip.data() + std::size_t{r} * static_cast<std::size_t>(scanline);
            // The block stores the bottom row first: in a picture 10 rows high, image row 5 goes
            // to block row 4.
            std::uint8_t* target = rows + std::size_t{height - 1 - (first + r)} * stride;
            switch (layout) {
            case Layout::Rgb:
                for (std::uint32_t x = 0; x < width; ++x) {
                    if (bits == 16) {
                        // The file holds red, green, blue and the block wants blue first, hence
                        // the offsets 4, 2, 0.
                        target[3 * x] = Sixteen(source + 6 * x + 4);
                        target[3 * x + 1] = Sixteen(source + 6 * x + 2);
                        target[3 * x + 2] = Sixteen(source + 6 * x);
                    } else {
                        target[3 * x] = source[3 * x + 2];
                        target[3 * x + 1] = source[3 * x + 1];
                        target[3 * x + 2] = source[3 * x];
                    }
                }
                break;
            case Layout::Palette:
                // The samples are already table indices, packed in the block's own way with the
                // left pixel in the high bits.
                std::memcpy(target, source, needed);
                break;
            case Layout::Grey:
                for (std::uint32_t x = 0; x < width; ++x) {
                    std::uint8_t value;
                    if (bits == 16) {
                        value = Sixteen(source + 2 * x);
                    } else if (bits == 8) {
                        value = source[x];
                    } else {
                        // Samples run from the high bits down and never cross a byte, as 1, 2 and
                        // 4 divide 8. With 2 bits, pixel 5 starts at bit 10, so byte 1 is shifted
                        // right by 4; a sample of 2 becomes 2 * 255 / 3 = 170.
                        const std::size_t bit = std::size_t{x} * bits;
                        const int sample = (source[bit / 8] >> (8 - bits - bit % 8)) & greyMax;
                        value = static_cast<std::uint8_t>(sample * 255 / greyMax);
                    }
                    // Where 0 means white the value is flipped after scaling, so the same rising
                    // grey table serves both kinds.
                    target[x] = invert ? static_cast<std::uint8_t>(255 - value) : value;
                }
                break;
            }
        }
    }
    // The top-left corner gives minX and maxY, the bottom-right one maxX and minY; a null pointer
    // skips that output.
    if (minX)
        *minX = x0;
    if (maxY)
        *maxY = y0;
    if (maxX)
        *maxX = x1;
    if (minY)
        *minY = y1;
    if (georeferenced)
        *georeferenced = found;
    return block;
}

}  // namespace

PictureBlock GeoTiffToDIB(const char* path, double* minX, double* minY, double* maxX, double* maxY, bool* georeferenced)
{
    // A null path gives an empty block without any diagnostic.
    if (!path)
        return {};
    const DiagnosticScope scope(path);
    const Silence silence;
    // Read, not mapped: libtiff then reads an uncompressed strip straight into the strip buffer,
    // where a mapping would have every page of the file fault in and be copied once more.
    std::unique_ptr<TIFF, TiffCloser> tif{XTIFFOpen(path, "rm")};
    if (!tif)
        return Refuse(nullptr, "not a TIFF file, or it cannot be opened");
    return Convert(tif.get(), minX, minY, maxX, maxY, georeferenced);
}

PictureBlock GeoTiffToDIB(std::span<const std::uint8_t> data, double* minX, double* minY, double* maxX, double* maxY,
                          bool* georeferenced, std::uint64_t maxPixels)
{
    const Silence silence;
    // libtiff keeps the address of image, so it is declared before the TIFF pointer and outlives
    // it.
    MemoryImage image{data};
    std::unique_ptr<TIFF, TiffCloser> tif{XTIFFClientOpen("memory", "rm", &image, MemoryRead, MemoryWrite, MemorySeek,
                                                          MemoryClose, MemorySize, MemoryMap, MemoryUnmap)};
    // Empty data ends here too, since MemoryRead has no header to give.
    if (!tif)
        return Refuse(nullptr, "not a TIFF file");
    return Convert(tif.get(), minX, minY, maxX, maxY, georeferenced, maxPixels);
}
