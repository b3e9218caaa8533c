/*
 * Holds one raster picture as a device-independent bitmap block (header, colour table, rows bottom
 * first), reads and writes it in several file formats and draws it on a map view. Loading picks a
 * decoder by file extension, decodes into a temporary object and moves the finished block in, so
 * the size, palette, extents and pixel size are worked out in one place. The drawing path and the
 * writers that need true colour go through ToImage, which turns the block into a top-down QImage.
 * CImageRows gives the other loaders and writers row pointers in top-down order, which hold only
 * while the block is not reallocated.
 */
#include "maplib/formats/raster/CGeoXImage.h"
#include "maplib/codecs/Diagnostics.h"

#include "maplib/codecs/dib/CDibitmap.h"
#include "maplib/codecs/gif/CGifFile.h"
#include "maplib/codecs/jpeg/JpegFile.h"
#include "maplib/codecs/tiff/GeoTiff.h"
#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/GeometryUtilities.h"
#include "maplib/core/LegendBox.h"
#include "maplib/io/WholeFile.h"
#include "platform/fs/AtomicFile.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include <png.h>
#include <tiffio.h>

namespace {

namespace fs = std::filesystem;

// Header fields can sit at any byte offset, so the value is copied with memcpy rather than read
// through a cast pointer. The bytes are taken in the machine's own order.
std::uint32_t Get32(const std::uint8_t* at)
{
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
void Put32(std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, sizeof value); }

// The result keeps its dot, so "Map.TIF" gives ".tif" and a name without an extension gives an
// empty string. The lambda takes an unsigned char because std::tolower is undefined for negative
// values.
std::string LowerExtension(const std::string& name)
{
    std::string extension = fs::path(name).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

long Truncate(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<long>(std::clamp(value, -2.0e9, 2.0e9));
}

// The palette entries as the GIF writer takes them (256 of each, missing ones black).
void PaletteArrays(const CPalette& palette, int* red, int* green, int* blue)
{
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < static_cast<int>(palette.entries.size()) ? palette.entries[static_cast<std::size_t>(i)] : 0;
        red[i] = qRed(c);
        green[i] = qGreen(c);
        blue[i] = qBlue(c);
    }
}

// libpng's input from a byte span.
struct PngInput {
    std::span<const std::uint8_t> data;
    std::size_t at = 0;
    std::string error;  // libpng's message when it gave up
};

// The position never passes the end of the data, so the subtraction cannot wrap. png_error does
// not return: it goes through PngFails back to the setjmp in LoadPNG, and the copy below is not
// reached.
void ReadPng(png_structp png, png_bytep out, png_size_t count)
{
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (count > input->data.size() - input->at)
        png_error(png, "PNG file cut short");
    std::memcpy(out, input->data.data() + input->at, count);
    input->at += count;
}

// Warnings are dropped, since libpng carries on after them; only errors end a read or a write.
void QuietPng(png_structp, png_const_charp) {}


// libpng requires its error handler not to return, hence the jump. LoadPNG passes its PngInput as
// the error pointer and finds the message there afterwards; WritePng passes null, so its message
// is lost and only the failure is reported.
[[noreturn]] void PngFails(png_structp png, png_const_charp message)
{
    if (auto* input = static_cast<PngInput*>(png_get_error_ptr(png)); input && message)
        input->error = message;
    png_longjmp(png, 1);
}

// 8-bit RGB rows into a PNG stream on out; false when libpng fails. Only plain locals live here.
bool WritePng(std::FILE* out, png_bytep* rows, png_uint_32 width, png_uint_32 height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFails, QuietPng);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // The first pass through setjmp gives 0 and goes on; any libpng error below comes back here
    // with 1. png and info are both set before this point, so their values still hold after the
    // jump and can be freed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

CGeoXImage::CGeoXImage()
{
    m_nKind = MAPFILE_IMAGE;
    m_bPaletteSupport = CheckPaletteSupport();
}

CGeoXImage::~CGeoXImage() { Free(); }

// The block is duplicated, and TakePicture rebuilds the palette from the copy, so the two objects
// share no picture memory. The undo block is not copied.
CGeoXImage::CGeoXImage(const CGeoXImage& other) : CGeoMapFile(other)
{
    m_nKind = MAPFILE_IMAGE;
    m_bPaletteSupport = other.m_bPaletteSupport;
    TakePicture(DuplicateGlobalBlock(other.m_Picture));
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
}

CGeoXImage& CGeoXImage::operator=(const CGeoXImage& other)
{
    // Without this check, Free would empty the very block that is about to be duplicated.
    if (this == &other)
        return *this;
    Free();
    TakePicture(DuplicateGlobalBlock(other.m_Picture));
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    return *this;
}

// clear alone keeps a vector's capacity, so shrink_to_fit follows to ask for the memory back,
// which matters for blocks as large as pictures. The width and height keep their old values.
void CGeoXImage::Free()
{
    m_Picture.clear();
    m_Picture.shrink_to_fit();
    m_Undo.clear();
    m_Undo.shrink_to_fit();
    m_pPalette.reset();
}

int CGeoXImage::CheckPaletteSupport()
{
    m_bPaletteSupport = 0;
    return m_bPaletteSupport;
}

// The bit count is the 16-bit field at byte 14 of the header. A block too short to hold a header
// gives -1, which callers test for before working out a stride.
int CGeoXImage::GetBitCount() const
{
    if (m_Picture.size() < kDibInfoHeaderSize)
        return -1;
    std::uint16_t bits;
    std::memcpy(&bits, m_Picture.data() + 14, sizeof bits);
    return bits;
}

// Bytes from one row to the next, padding included, not pixels. Bitmap rows are padded to 4 bytes,
// so 5 pixels at 24 bits take 15 bytes but count as 16. Without a picture the result is 0.
int CGeoXImage::GetRealWidth() const
{
    const int bits = GetBitCount();
    return bits < 0 ? 0 : static_cast<int>(DibStride(m_nWidth, bits));
}

// Makes a zeroed picture and replaces the current one only after the arguments and the size have
// passed. An 8-bit picture of 100 by 50 takes 40 header bytes, 1024 for the colour table and 5000
// for the rows, 6064 in all. The palette object is not rebuilt here, as InitDIB is called with 0.
int CGeoXImage::Create(int width, int height, int bitCount)
{
    if (width <= 0 || height <= 0 || (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32))
        return 0;
    const std::size_t stride = DibStride(width, bitCount);
    // The product is taken in 64 bits and checked before anything is allocated, so a huge width
    // and height cannot wrap round to a small block.
    if (static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height) > kMaxPictureBytes)
        return 0;
    const std::size_t colours = bitCount <= 8 ? std::size_t{1} << bitCount : 0;
    const std::size_t image = stride * static_cast<std::size_t>(height);
    PictureBlock block(kDibInfoHeaderSize + 4 * colours + image, 0);
    std::uint8_t* p = block.data();
    PutDibInfoHeader(p, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), bitCount,
                     static_cast<std::uint32_t>(image), bitCount == 8 ? 256 : 0);
    // An 8-bit picture starts with a grey ramp: entry i gets blue, green and red all equal to i,
    // and its fourth byte stays 0.
    if (bitCount == 8) {
        for (std::size_t i = 0; i < 256; ++i)
            std::memset(p + kDibInfoHeaderSize + 4 * i, static_cast<int>(i), 3);
    }
    m_Picture = std::move(block);
    return InitDIB(0);
}

// Reads the size back from the block's header, and on request rebuilds the palette. A picture
// without a colour table, such as a 24-bit one, makes the palette step return 0 although the size
// has already been set, which is why TakePicture and the loaders ignore the result.
int CGeoXImage::InitDIB(int makePalette)
{
    const auto width = DibWidth(m_Picture);
    const auto height = DibHeight(m_Picture);
    if (!width || !height)
        return 0;
    m_nWidth = *width;
    m_nHeight = *height;
    if (makePalette) {
        m_pPalette.reset();
        if (!CreateDIBPalette()) {
            m_pPalette.reset();
            return 0;
        }
    }
    return 1;
}

int CGeoXImage::CreateDIBPalette()
{
    if (m_Picture.empty())
        return 0;
    const auto count = DibColorCount(m_Picture);
    const auto offset = DibBitsOffset(m_Picture);
    const auto paletteBytes = DibPaletteBytes(m_Picture);
    if (!count || !offset || !paletteBytes || *count == 0 || *count > 256)
        return 0;
    // The entry size comes from the table's own length, so 1024 bytes for 256 colours give 4. The
    // table ends where the pixels begin, so its start is found by counting back from the pixel
    // offset.
    const std::size_t entrySize = *paletteBytes / *count;
    const std::size_t start = *offset - *paletteBytes;
    auto palette = std::make_unique<CPalette>();
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::uint8_t* e = m_Picture.data() + start + entrySize * i;
        // Bitmap colour entries are stored blue, green, red.
        palette->entries.push_back(qRgb(e[2], e[1], e[0]));
    }
    m_pPalette = std::move(palette);
    return 1;
}

// Takes ownership of the block. The old palette goes first because it describes the old picture;
// an empty block leaves the object without a picture or a palette, and the stored size is not
// touched.
void CGeoXImage::TakePicture(PictureBlock block)
{
    m_Picture = std::move(block);
    m_pPalette.reset();
    if (!m_Picture.empty())
        InitDIB(1);
}

// Goes by the extension of the stored file name, not by the contents: 1 for BMP, 2 for TIFF, 3 for
// JPEG and 0 for anything else, GIF and PNG included.
int CGeoXImage::GetImageType() const
{
    const std::string extension = LowerExtension(m_strFileName);
    if (extension == ".bmp")
        return 1;
    if (extension == ".tif" || extension == ".tiff")
        return 2;
    if (extension == ".jpg" || extension == ".jpeg")
        return 3;
    return 0;
}

// A file that is missing or cannot be queried gives 0 instead of an exception, and one too long
// for 32 bits gives 0xFFFFFFFF.
std::uint32_t CGeoXImage::GetFileSize() const
{
    std::error_code error;
    const auto size = fs::file_size(m_strFileName, error);
    return error ? 0 : static_cast<std::uint32_t>(std::min<std::uintmax_t>(size, 0xFFFFFFFF));
}

// ---- loading

int CGeoXImage::Load(const char* path)
{
    if (!path)
        return 0;
    const DiagnosticScope scope(path);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        LogDiagnosticReason("cannot be opened");
        return 0;
    }
    // The length is found by seeking to the end and is checked before the buffer is allocated.
    // tellg gives -1 on failure, so the sign is tested before the conversion to unsigned.
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    if (length < 0 || static_cast<std::uint64_t>(length) > kMaxPictureBytes) {
        LogDiagnosticReason(length < 0 ? "cannot be read" : "the picture file is too large");
        return 0;
    }
    file.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), length)) {
        ShowDiagnosticAt({}, DiagnosticUnit::Offset, file.gcount(), "cannot be read", DiagnosticLevel::Reason);
        return 0;
    }
    return LoadFromMemory(bytes, path, kMaxLayerPixels);
}

// The name only chooses the decoder and becomes the layer's file name; no file is opened.
// maxPixels is handed on to the decoder. Returns 0 with this object unchanged when the kind is
// unknown or decoding fails.
int CGeoXImage::LoadFromMemory(std::span<const std::uint8_t> data, const std::string& name, std::uint64_t maxPixels)
{
    const DiagnosticScope scope(name);
    const std::string extension = LowerExtension(name);
    // Decoding fills a separate object, so a file that breaks off halfway leaves the current
    // picture, name and extents as they were.
    CGeoXImage loaded;
    int result = 0;
    if (extension == ".bmp")
        result = loaded.LoadBMP(data, maxPixels);
    else if (extension == ".tif" || extension == ".tiff")
        result = loaded.LoadTIF(data, maxPixels);
    else if (extension == ".gif")
        result = loaded.LoadGIF(data, maxPixels);
    else if (extension == ".jpg" || extension == ".jpeg")
        result = loaded.LoadJPG(data, maxPixels);
    else if (extension == ".png")
        result = loaded.LoadPNG(data, maxPixels);
    else
        LogDiagnosticReason("not a picture kind this layer reads (\"" + extension + "\")");
    if (!result || loaded.m_Picture.empty())
        return 0;

    m_strFileName = name;
    TakePicture(std::move(loaded.m_Picture));
    // Without a position of its own the picture is placed in pixel units: one of 800 by 600 spans
    // 0 to 800 and 0 to 600, with a pixel size of 1. This follows TakePicture, which sets the
    // width and height used here.
    if (loaded.m_bGeoreferenced) {
        m_dMinX = loaded.m_dMinX;
        m_dMinY = loaded.m_dMinY;
        m_dMaxX = loaded.m_dMaxX;
        m_dMaxY = loaded.m_dMaxY;
    } else {
        m_dMinX = 0;
        m_dMinY = 0;
        m_dMaxX = m_nWidth;
        m_dMaxY = m_nHeight;
    }
    m_bGeoreferenced = loaded.m_bGeoreferenced;
    // The edges may come in reversed, so they are put in order before the bound and the pixel
    // sizes are derived from them. This keeps the pixel sizes from going negative.
    if (m_dMinX > m_dMaxX)
        std::swap(m_dMinX, m_dMaxX);
    if (m_dMinY > m_dMaxY)
        std::swap(m_dMinY, m_dMaxY);
    m_Bound = CGeoBound(m_dMinX, m_dMaxX, m_dMinY, m_dMaxY);
    m_dPixelSizeX = (m_dMaxX - m_dMinX) / m_nWidth;
    m_dPixelSizeY = (m_dMaxY - m_dMinY) / m_nHeight;
    return result;
}

int CGeoXImage::LoadBMP(std::span<const std::uint8_t> data, std::uint64_t maxPixels)
{
    // The bitmap holder's checks, then the block made plain: a 40-byte header, the colour table and
    // the rows bottom row first right after it.
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data.data()), data.size()));
    CDibitmap holder;
    if (!holder.ReadFromFile(stream, maxPixels))
        return 0;
    const std::vector<std::uint8_t>& source = holder.Block();
    if (source.size() < kDibInfoHeaderSize)
        return 0;
    const int bits = holder.BitCount();
    const std::size_t colours = static_cast<std::size_t>(holder.GetColors());
    const std::uint32_t headerSize = Get32(source.data());
    const std::size_t stride = DibStride(holder.Width(), bits);
    const std::size_t height = static_cast<std::size_t>(holder.Height());
    // Only the first 40 bytes of the source header are kept, so the fields that depend on the
    // layout are rewritten: header size at 0, height at 8 (now positive), image bytes at 20 and
    // colours used at 32.
    PictureBlock block(source.begin(), source.begin() + kDibInfoHeaderSize);
    block.resize(kDibInfoHeaderSize + 4 * colours + stride * height, 0);
    Put32(block.data(), kDibInfoHeaderSize);
    Put32(block.data() + 8, static_cast<std::uint32_t>(height));
    Put32(block.data() + 20, static_cast<std::uint32_t>(stride * height));
    Put32(block.data() + 32, static_cast<std::uint32_t>(colours));
    // The source header may be longer than 40 bytes, so the colour table is read from after its
    // stated size but written straight after the 40 bytes.
    std::memcpy(block.data() + kDibInfoHeaderSize, source.data() + headerSize, 4 * colours);
    const std::uint8_t* rows = holder.GetBits();
    // A negative height in the header marks rows stored top first. Those are copied in reverse: of
    // three rows, target row 0 takes source row 2, so the block ends up bottom row first either
    // way.
    const bool topDown = static_cast<std::int32_t>(Get32(source.data() + 8)) < 0;
    std::uint8_t* target = block.data() + kDibInfoHeaderSize + 4 * colours;
    for (std::size_t r = 0; r < height; ++r)
        std::memcpy(target + stride * r, rows + stride * (topDown ? height - 1 - r : r), stride);
    m_Picture = std::move(block);
    InitDIB(1);
    return 1;
}

int CGeoXImage::LoadGIF(std::span<const std::uint8_t> data, std::uint64_t maxPixels)
{
    unsigned width = 0, height = 0;
    // The decoder's pixels are 3 bytes each with no row padding. The pixel limit is the smaller of
    // the caller's and the GIF reader's own.
    std::vector<std::uint8_t> pixels =
        CGifFile().GIFRead(data, &width, &height, std::string(), std::min(maxPixels, CGifFile::kMaxPixels));
    if (pixels.empty())
        return 0;
    // 24-bit bitmap rows hold blue first, so the channels are exchanged before the rows are
    // copied.
    CGifFile::SwapRedBlue(pixels.data(), width, height);
    if (!Create(static_cast<int>(width), static_cast<int>(height), 24))
        return 0;
    // Made after Create, because it points into the block Create has just allocated. Row r counts
    // from the top here, while the padding at each row's end keeps its zeros.
    CImageRows rows(*this);
    for (unsigned r = 0; r < height; ++r)
        std::memcpy(rows[static_cast<int>(r)], pixels.data() + std::size_t{r} * width * 3, std::size_t{width} * 3);
    return 1;
}

int CGeoXImage::LoadJPG(std::span<const std::uint8_t> data, std::uint64_t maxPixels)
{
    // Grey files as 8 bits with the grey ramp, colour files quantised to 128 colours in 24 bits.
    PictureBlock block = JpegFile::JpegToDIB(data, 128, maxPixels);
    if (block.empty())
        return 0;
    m_Picture = std::move(block);
    InitDIB(1);
    return 1;
}

int CGeoXImage::LoadTIF(std::span<const std::uint8_t> data, std::uint64_t maxPixels)
{
    // The extents are cleared first and then filled by the decoder. The georeferenced flag tells
    // LoadFromMemory whether to use them or fall back to pixel units.
    m_dMinX = m_dMinY = m_dMaxX = m_dMaxY = 0;
    bool georeferenced = false;
    PictureBlock block = GeoTiffToDIB(data, &m_dMinX, &m_dMinY, &m_dMaxX, &m_dMaxY, &georeferenced, maxPixels);
    if (block.empty())
        return 0;
    m_Picture = std::move(block);
    m_bGeoreferenced = georeferenced;
    InitDIB(1);
    return 1;
}

// Decodes straight into the rows of a new 24-bit block. Any libpng error, including data that ends
// early, jumps back to the setjmp below, frees the reader and reports the reason with the byte
// position reached.
int CGeoXImage::LoadPNG(std::span<const std::uint8_t> data, std::uint64_t maxPixels)
{
    PngInput input{data, 0, {}};
    const auto refuse = [&input](const std::string& why) {
        ShowDiagnosticAt({}, DiagnosticUnit::Offset, static_cast<std::int64_t>(input.at), why, DiagnosticLevel::Reason);
        return 0;
    };
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, PngFails, QuietPng);
    if (!png)
        return refuse("no memory for the PNG reader");
    png_infop info = png_create_info_struct(png);
    // Declared before the setjmp because a longjmp runs no destructors: a vector created after it
    // would be skipped over on an error.
    std::vector<png_bytep> rowPointers;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return refuse(input.error.empty() ? std::string("no memory for the PNG reader") : input.error);
    }
    png_set_read_fn(png, &input, ReadPng);
    png_set_user_limits(png, 65535, 65535);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Each side can be up to 65535, and the product of two such sides only just fits in 32
    // unsigned bits, so it is taken in 64. The check comes before the block is allocated.
    if (std::uint64_t{width} * height > maxPixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return refuse("the picture is too large");
    }
    // Every layout into 8-bit blue, green, red.
    png_set_expand(png);
    // 16-bit samples are cut to 8, and the alpha channel is dropped rather than blended, so a
    // transparent pixel shows its stored colour.
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // Has to be asked for before png_read_update_info. An interlaced file gives 7 passes, any
    // other gives 1.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // libpng will write whole rows into the block, so its row length must be exactly 3 bytes a
    // pixel, or it would run past the space Create laid out.
    if (png_get_rowbytes(png, info) != std::size_t{width} * 3 ||
        !Create(static_cast<int>(width), static_cast<int>(height), 24)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return refuse("no memory for the picture");
    }
    {
        // The rows object ends with this scope, before libpng can jump out of the reading below.
        // The copied pointers remain good, as they point into m_Picture, which is not resized
        // again here.
        CImageRows rows(*this);
        rowPointers.resize(height);
        for (png_uint_32 r = 0; r < height; ++r)
            rowPointers[r] = rows[static_cast<int>(r)];
    }
    // Each pass goes over the same rows and fills in more of their pixels, so the pointers must
    // stay unchanged between passes.
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(png, rowPointers.data(), nullptr, height);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return 1;
}

// ---- saving

int CGeoXImage::Save(const char* path)
{
    if (!path || m_Picture.empty())
        return 0;
    const std::string extension = LowerExtension(path);
    if (extension == ".bmp")
        return SaveBMP(path);
    if (extension == ".tif" || extension == ".tiff")
        return SaveTIF(path);
    if (extension == ".gif")
        return SaveGIF(path);
    if (extension == ".jpg" || extension == ".jpeg")
        return SaveJPG(path);
    if (extension == ".png")
        return SavePNG(path);
    return 0;
}

int CGeoXImage::SaveBMP(const char* path)
{
    const auto offset = DibBitsOffset(m_Picture);
    if (!offset)
        return 0;
    // The 14-byte file header holds the total length at byte 2 and the pixel offset at byte 10;
    // the block then follows unchanged. With 256 colours the pixels start at 14 + 40 + 1024 =
    // 1078.
    std::vector<std::uint8_t> file(14, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file.data() + 2, static_cast<std::uint32_t>(14 + m_Picture.size()));
    Put32(file.data() + 10, static_cast<std::uint32_t>(14 + *offset));
    file.insert(file.end(), m_Picture.begin(), m_Picture.end());
    if (!WriteWholeFile(path, file))
        return 0;
    m_dMinX = 0;
    m_dMinY = 0;
    m_dMaxX = m_nWidth;
    m_dMaxY = m_nHeight;
    return 1;
}

int CGeoXImage::SaveGIF(const char* path)
{
    // Only pictures that already hold palette indices can be written; other depths are refused,
    // not reduced to 256 colours.
    const int bits = GetBitCount();
    if ((bits != 8 && bits != 1) || !m_pPalette)
        return 0;
    const auto width = static_cast<std::size_t>(m_nWidth);
    std::vector<std::uint8_t> indices(width * static_cast<std::size_t>(m_nHeight));
    CImageRows rows(*this);
    for (int r = 0; r < rows.Count(); ++r) {
        const std::uint8_t* row = rows[r];
        std::uint8_t* out = indices.data() + width * static_cast<std::size_t>(r);
        if (bits == 8)
            std::memcpy(out, row, width);
        else
            for (std::size_t x = 0; x < width; ++x)
                out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
    }
    int red[256], green[256], blue[256];
    PaletteArrays(*m_pPalette, red, green, blue);
    if (bits == 1) {
        // A set bit is written as entry 255, which takes the picture's second colour.
        red[255] = red[1];
        green[255] = green[1];
        blue[255] = blue[1];
    }
    return CGifFile().GIFWrite(indices.data(), path, static_cast<unsigned>(m_nWidth), static_cast<unsigned>(m_nHeight), 0,
                               red, green, blue);
}

int CGeoXImage::SaveJPG(const char* path)
{
    const unsigned width = static_cast<unsigned>(m_nWidth);
    const unsigned height = static_cast<unsigned>(m_nHeight);
    // Rows are copied without their padding, since the JPEG writer is given only a width and a
    // height.
    if (GetBitCount() == 8) {
        // The colour indices become grey levels.
        std::vector<std::uint8_t> grey(std::size_t{width} * height);
        CImageRows rows(*this);
        for (int r = 0; r < rows.Count(); ++r)
            std::memcpy(grey.data() + std::size_t{width} * static_cast<std::size_t>(r), rows[r], width);
        return JpegFile::RowsToJpegFile(path, grey.data(), width, height, 0, 75);
    }
    // Every other depth is written as colour, from tightly packed RGB.
    const std::vector<std::uint8_t> rgb = ToRGB();
    return rgb.empty() ? 0 : JpegFile::RowsToJpegFile(path, rgb.data(), width, height, 1, 75);
}

int CGeoXImage::SaveTIF(const char* path)
{
    // A baseline TIFF: 8-bit pictures with their colour map, every other depth as 8-bit RGB.
    io::AtomicFile file(path);
    // libtiff writes to the temporary path, so the target is replaced only by the Commit at the
    // end and a failed write leaves it alone.
    TIFF* tif = file.IsOpen() ? TIFFOpen(file.TemporaryPath().c_str(), "w") : nullptr;
    if (!tif)
        return 0;
    const bool indexed = GetBitCount() == 8 && m_pPalette;
    const std::vector<std::uint8_t> rgb = indexed ? std::vector<std::uint8_t>() : ToRGB();
    bool ok = indexed || !rgb.empty();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(m_nWidth));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(m_nHeight));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, indexed ? 1 : 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, indexed ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    // The default strip size is worked out from the width, depth and samples already set, so this
    // must come after them.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    if (indexed) {
        std::vector<std::uint16_t> red(256, 0), green(256, 0), blue(256, 0);
        for (std::size_t i = 0; i < m_pPalette->entries.size() && i < 256; ++i) {
            const QRgb c = m_pPalette->entries[i];
            // TIFF colour maps use 16 bits a channel. Multiplying by 257 spreads 0 to 255 over the
            // full range, as 255 * 257 = 65535.
            red[i] = static_cast<std::uint16_t>(qRed(c) * 257);
            green[i] = static_cast<std::uint16_t>(qGreen(c) * 257);
            blue[i] = static_cast<std::uint16_t>(qBlue(c) * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
        CImageRows rows(*this);
        for (int r = 0; r < rows.Count() && ok; ++r)
            ok = TIFFWriteScanline(tif, rows[r], static_cast<std::uint32_t>(r), 0) >= 0;
    } else {
        const std::size_t rowBytes = static_cast<std::size_t>(m_nWidth) * 3;
        for (int r = 0; r < m_nHeight && ok; ++r)
            ok = TIFFWriteScanline(tif, const_cast<std::uint8_t*>(rgb.data() + rowBytes * static_cast<std::size_t>(r)),
                                   static_cast<std::uint32_t>(r), 0) >= 0;
    }
    // Closing writes out what libtiff still holds, so it must come before Commit moves the file
    // into place.
    TIFFClose(tif);
    return ok && file.Commit() ? 1 : 0;
}

int CGeoXImage::SavePNG(const char* path)
{
    const std::vector<std::uint8_t> rgb = ToRGB();
    if (rgb.empty())
        return 0;
    io::AtomicFile file(path);
    std::FILE* out = file.Stream();
    if (!out)
        return 0;
    const std::size_t rowBytes = static_cast<std::size_t>(m_nWidth) * 3;
    std::vector<png_bytep> rows(static_cast<std::size_t>(m_nHeight));
    // libpng's row type is not const, but writing does not change the rows. The vectors live here
    // and not in WritePng, so a jump on error stays inside that function and their destructors
    // still run.
    for (std::size_t r = 0; r < rows.size(); ++r)
        rows[r] = const_cast<png_bytep>(rgb.data() + rowBytes * r);
    bool ok = WritePng(out, rows.data(), static_cast<png_uint_32>(m_nWidth), static_cast<png_uint_32>(m_nHeight));
    return ok && file.Commit() ? 1 : 0;
}

int CGeoXImage::RGBToJpegFile(const std::string& fileName, const std::uint8_t* data, unsigned width, unsigned height,
                              int colour, int quality)
{
    return JpegFile::RGBToJpegFile(fileName, data, width, height, colour, quality);
}

// ---- pictures for drawing and writing

QImage CGeoXImage::ToImage() const
{
    const int bits = GetBitCount();
    const auto offset = DibBitsOffset(m_Picture);
    if (bits < 0 || !offset || m_nWidth < 1 || m_nHeight < 1)
        return {};
    const std::size_t stride = DibStride(m_nWidth, bits);
    if (*offset + stride * static_cast<std::size_t>(m_nHeight) > m_Picture.size())
        return {};
    QImage::Format format;
    switch (bits) {
    case 1: format = QImage::Format_Mono; break;
    case 4:
    case 8: format = QImage::Format_Indexed8; break;
    case 16: format = QImage::Format_RGB555; break;
    case 24: format = QImage::Format_BGR888; break;
    case 32: format = QImage::Format_RGB32; break;
    default: return {};
    }
    QImage image(m_nWidth, m_nHeight, format);
    if (image.isNull())
        return {};
    if (bits <= 8) {
        // The table always has its full length, with black for colours the palette lacks, so no
        // index can fall outside it.
        QList<QRgb> table(bits == 1 ? 2 : 256, qRgb(0, 0, 0));
        if (m_pPalette)
            for (int i = 0; i < table.size() && i < static_cast<int>(m_pPalette->entries.size()); ++i)
                table[i] = m_pPalette->entries[static_cast<std::size_t>(i)];
        image.setColorTable(table);
    }
    const std::uint8_t* rows = m_Picture.data() + *offset;
    for (int y = 0; y < m_nHeight; ++y) {
        const std::uint8_t* row = rows + stride * static_cast<std::size_t>(m_nHeight - 1 - y);
        uchar* line = image.scanLine(y);
        if (bits == 4) {
            // Two pixels share a byte, the left one in the high half, and each is widened to a
            // byte of its own: pixel 5 is the low half of byte 2.
            for (int x = 0; x < m_nWidth; ++x)
                line[x] = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
        } else {
            std::memcpy(line, row, std::min<std::size_t>(stride, static_cast<std::size_t>(image.bytesPerLine())));
        }
    }
    return image;
}

std::vector<std::uint8_t> CGeoXImage::ToRGB() const
{
    // Converting a null image gives a null image, so a failure in ToImage ends in an empty result
    // here.
    const QImage image = ToImage().convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return {};
    const std::size_t rowBytes = static_cast<std::size_t>(m_nWidth) * 3;
    std::vector<std::uint8_t> rgb(rowBytes * static_cast<std::size_t>(m_nHeight));
    // QImage pads its lines to 4 bytes, so the rows are copied one at a time to leave them packed:
    // 5 pixels give 15 bytes, not 16.
    for (int y = 0; y < m_nHeight; ++y)
        std::memcpy(rgb.data() + rowBytes * static_cast<std::size_t>(y), image.constScanLine(y), rowBytes);
    return rgb;
}

// ---- coordinates and drawing

long CGeoXImage::WorldToImage_X(double x) const
{
    return m_dPixelSizeX != 0 ? Truncate((x - m_dMinX) / m_dPixelSizeX) : 0;
}

// Rows are counted upwards from the lower edge, the opposite of image order; DrawGeoTiff turns
// them round.
long CGeoXImage::WorldToImage_Y(double y) const
{
    return m_dPixelSizeY != 0 ? Truncate((y - m_dMinY) / m_dPixelSizeY) : 0;
}

void CGeoXImage::Draw(CGeoViewPort* view, gdi::HWND)
{
    if (!view || !view->GetRedrawFlag() || m_Picture.empty() || !view->GetDrawDC())
        return;
    const CGeoBound shown = view->GetViewBound();
    RECT source{static_cast<std::int32_t>(WorldToImage_X(shown.minx)), static_cast<std::int32_t>(WorldToImage_Y(shown.maxy)),
                static_cast<std::int32_t>(WorldToImage_X(shown.maxx)), static_cast<std::int32_t>(WorldToImage_Y(shown.miny))};
    // Rows grow upwards, so the top taken from maxy is larger than the bottom taken from miny.
    // DrawGeoTiff rejects a height of 0 or less, so the edges are put in order first.
    NormalizeRect(source);
    const RECT target = view->GetDeviceRect();
    DrawGeoTiff(view->GetDrawDC(), &source, &target);
}

int CGeoXImage::DrawGeoTiff(gdi::HDC dc, const RECT* source, const RECT* target, bool smooth) const
{
    QPainter* painter = dc ? dc->Painter() : nullptr;
    if (!painter || !source || !target || m_Picture.empty())
        return 0;
    const QImage image = ToImage();
    if (image.isNull())
        return 0;
    const int width = source->right - source->left;
    const int height = source->bottom - source->top;
    if (width <= 0 || height <= 0)
        return 0;
    // Source rows count from the bottom of the picture; the image's from its top.
    const QRect from(source->left, m_nHeight - source->bottom, width, height);
    const QRect to(target->left, target->top, target->right - target->left, target->bottom - target->top);
    painter->save();
    // Picture pixels replace what is on the target instead of being blended with it. save and
    // restore keep this and the smoothing hint from affecting later drawing.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter->drawImage(to, image, from);
    painter->restore();
    // The number of source rows used, capped at the picture's height; 0 means nothing was drawn.
    return std::min(height, m_nHeight);
}

// ---- undo and legend

int CGeoXImage::PrepareUndo()
{
    m_Undo = DuplicateGlobalBlock(m_Picture);
    return m_Undo.empty() ? 0 : 1;
}

int CGeoXImage::Undo()
{
    if (m_Undo.empty())
        return 0;
    // Swapping keeps the replaced picture as the new undo block, so a second call brings it back.
    std::swap(m_Picture, m_Undo);
    return 1;
}

void CGeoXImage::GetTypeSymbolText(int, std::string& text) { text.clear(); }

void CGeoXImage::DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int)
{
    DrawLegendBox(dc, rect, "TIF", RGB(64, 64, 64), RGB(255, 0, 0), RGB(192, 192, 192));
}

// Builds a table of pointers with row 0 at the top, though the block stores the bottom row first:
// of three rows, row 0 lies two strides in. If the block is missing or too short for its size the
// table stays empty, so no pointer leads outside it.
CImageRows::CImageRows(CGeoXImage& image)
{
    const int bits = image.GetBitCount();
    const auto offset = DibBitsOffset(image.m_Picture);
    if (bits < 0 || !offset)
        return;
    const std::size_t stride = DibStride(image.m_nWidth, bits);
    const auto height = static_cast<std::size_t>(image.m_nHeight);
    if (*offset + stride * height > image.m_Picture.size())
        return;
    std::uint8_t* rows = image.m_Picture.data() + *offset;
    m_Rows.resize(height);
    for (std::size_t i = 0; i < height; ++i)
        m_Rows[i] = rows + stride * (height - 1 - i);
}
