// The raster layer's exports: rescaled copies as bitmap files, JPEG tiles, and bitmaps as JPEG files.
#include "maplib/codecs/dib/BitmapPixels.h"
#include "maplib/codecs/dib/CDibitmap.h"
#include "maplib/formats/raster/CGeoXImage.h"

#include <cstdio>
#include <string>

namespace {

// Joins the prefix to two numbers; format must take exactly two longs. Only the numbers pass
// through the 32-byte buffer, so a long prefix is kept whole, and a null one counts as empty.
std::string Name(const char* format, const char* prefix, long a, long b)
{
    char name[32];
    std::snprintf(name, sizeof name, format, a, b);
    return std::string(prefix ? prefix : "") + name;
}

}  // namespace

void CGeoXImage::ImageToResizedBitmap(double scale, const char* prefix)
{
    // Written as a negated comparison so that a NaN scale is refused too; scale <= 0 would let it
    // through.
    if (!(scale > 0) || IsDataNull())
        return;
    // The casts drop fractions: a width of 101 at scale 0.5 gives 50. A side that falls below one
    // pixel becomes 0, which ImageToGLBitmap refuses.
    ImageToGLBitmap(static_cast<long>(m_nWidth * scale), static_cast<long>(m_nHeight * scale), prefix);
}

void CGeoXImage::ImageToGLBitmap(long width, long height, const char* prefix)
{
    if (width <= 0 || height <= 0 || IsDataNull())
        return;
    std::unique_ptr<gdi::Bitmap> bitmap = gdi::CreateCompatibleBitmap(width, height);
    if (!bitmap)
        return;
    {
        // The inner block ends the drawing context before the holder takes the bitmap.
        gdi::Dc dc(&bitmap->Image());
        const RECT source{0, 0, m_nWidth, m_nHeight};
        const RECT target{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
        DrawGeoTiff(&dc, &source, &target, true);
    }
    CDibitmap holder;
    if (holder.SetHbitmap(bitmap.get(), nullptr, nullptr))
        holder.Save(Name("%ld_%ld.bmp", prefix, width, height).c_str());
}

void CGeoXImage::ImageDivide(long columns, long rows, long tileWidth, long tileHeight, const char* prefix)
{
    if (columns <= 0 || rows <= 0 || tileWidth <= 0 || tileHeight <= 0 || IsDataNull())
        return;
    // The steps stay fractional and only the edges are truncated, so neighbouring tiles share an
    // edge and no source column is lost. A width of 10 in 4 columns has step 2.5 and edges 0, 2,
    // 5, 7, 10.
    const double stepX = static_cast<double>(m_nWidth) / static_cast<double>(columns);
    const double stepY = static_cast<double>(m_nHeight) / static_cast<double>(rows);
    // One bitmap serves for every tile, so each must be saved before the next is drawn over it.
    std::unique_ptr<gdi::Bitmap> bitmap = gdi::CreateCompatibleBitmap(tileWidth, tileHeight);
    if (!bitmap)
        return;
    const RECT target{0, 0, static_cast<std::int32_t>(tileWidth), static_cast<std::int32_t>(tileHeight)};
    for (long r = 0; r < rows; ++r) {
        for (long c = 0; c < columns; ++c) {
            // Rows of the source count from the bottom: tile row 0 is the lowest strip.
            const RECT source{static_cast<std::int32_t>(c * stepX), static_cast<std::int32_t>(r * stepY),
                              static_cast<std::int32_t>((c + 1) * stepX), static_cast<std::int32_t>((r + 1) * stepY)};
            {
                gdi::Dc dc(&bitmap->Image());
                DrawGeoTiff(&dc, &source, &target, true);
            }
            SaveToJPEG(Name("_%ld_%ld.jpg", prefix, r, c).c_str(), bitmap.get(), tileWidth, tileHeight, 1, 100);
        }
    }
}

void CGeoXImage::SaveToJPEG(const char* fileName, const gdi::Bitmap* bitmap, long width, long height, int colour,
                            int quality)
{
    std::vector<std::uint8_t> rgb;
    if (!fileName || !BitmapToRGB(bitmap, width, height, rgb))
        return;
    RGBToJpegFile(fileName, rgb.data(), static_cast<unsigned>(width), static_cast<unsigned>(height), colour, quality);
}
