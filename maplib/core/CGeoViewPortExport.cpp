// The view port's picture export: a bitmap (usually the back buffer) as a GIF file, a GIF in memory,
// a BMP file or a JPEG file, through the library's encoders. Nothing of the view's state is used.
#include "maplib/codecs/dib/BitmapPixels.h"
#include "maplib/codecs/dib/CDibitmap.h"
#include "maplib/codecs/gif/CGifWriter.h"
#include "maplib/codecs/jpeg/JpegFile.h"
#include "maplib/core/CGeoViewPort.h"

namespace {

bool OwnSize(const gdi::Bitmap* bitmap, long width, long height)
{
    return bitmap && width == bitmap->Width() && height == bitmap->Height();
}

}  // namespace

int CGeoViewPort::SaveToGIF(const char* fileName, const gdi::Bitmap* bitmap, long width, long height)
{
    std::vector<std::uint8_t> rgb;
    if (!fileName || !BitmapToRGB(bitmap, width, height, rgb))
        return 0;
    CGifWriter writer;
    return writer.SaveToFile(fileName, rgb.data(), static_cast<unsigned>(width), static_cast<unsigned>(height));
}

long CGeoViewPort::SaveToMemoryGIF(std::uint8_t* buffer, std::size_t size, const gdi::Bitmap* bitmap, long width,
                                   long height)
{
    std::vector<std::uint8_t> rgb;
    if (!buffer || !BitmapToRGB(bitmap, width, height, rgb))
        return 0;
    CGifWriter writer;
    return writer.SaveToMemory(buffer, size, rgb.data(), static_cast<unsigned>(width), static_cast<unsigned>(height));
}

int CGeoViewPort::SaveToBMP(const char* fileName, const gdi::Bitmap* bitmap, long width, long height)
{
    if (!fileName || !OwnSize(bitmap, width, height))
        return 0;
    CDibitmap holder;
    if (!holder.SetHbitmap(bitmap, nullptr, nullptr))
        return 0;
    return holder.Save(fileName);
}

int CGeoViewPort::SaveToJPEG(const char* fileName, const gdi::Bitmap* bitmap, long width, long height, int colour,
                             int quality)
{
    std::vector<std::uint8_t> rgb;
    if (!fileName || !BitmapToRGB(bitmap, width, height, rgb))
        return 0;
    return JpegFile::RGBToJpegFile(fileName, rgb.data(), static_cast<unsigned>(width), static_cast<unsigned>(height),
                                   colour, quality);
}
