/*
 * Unpacks a bitmap of 16, 24 or 32 bits into tightly packed colour triples. Two common layouts are
 * read straight from the scan lines, and the rest go pixel by pixel through Qt's own conversion.
 */
#include "maplib/codecs/dib/BitmapPixels.h"
#include "maplib/codecs/Diagnostics.h"


#include <cstring>

int BitmapToRGB(const gdi::Bitmap* bitmap, long width, long height, std::vector<std::uint8_t>& rgb)
{
    if (!bitmap || bitmap->Image().isNull())
        return 0;
    const QImage& image = bitmap->Image();
    const int depth = image.depth();
    if (depth < 16) {
        ShowDiagnostic(kNeedSixteenBits);
        return 0;
    }
    if (depth != 16 && depth != 24 && depth != 32)
        return 0;
    if (width != image.width() || height != image.height())
        return 0;
    // Sized after the last refusal, so a refused bitmap leaves the caller's vector as it was. A 10
    // × 4 bitmap takes 120 bytes, without row padding.
    rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        // Tested by format and not by depth, because other 16-bit layouts place their fields
        // differently.
        if (image.format() == QImage::Format_RGB16) {
            for (int x = 0; x < image.width(); ++x, out += 3) {
                std::uint16_t pixel;
                std::memcpy(&pixel, line + 2 * x, sizeof pixel);
                Rgb565ToRGB(pixel, out);
            }
        } else if (depth == 32 && image.format() != QImage::Format_ARGB32_Premultiplied &&
                   image.pixelFormat().colorModel() == QPixelFormat::RGB &&
                   image.pixelFormat().typeInterpretation() == QPixelFormat::UnsignedInteger) {
            // 0xAARRGGBB words: blue, green, red and the dropped fourth byte in memory.
            for (int x = 0; x < image.width(); ++x, out += 3) {
                std::uint32_t pixel;
                std::memcpy(&pixel, line + 4 * x, sizeof pixel);
                out[0] = static_cast<std::uint8_t>(pixel >> 16);
                out[1] = static_cast<std::uint8_t>(pixel >> 8);
                out[2] = static_cast<std::uint8_t>(pixel);
            }
        } else {
            // Slower, but right for the remaining formats: pixel() undoes premultiplied alpha and
            // knows each format's channel order, which a plain copy of the bytes would not.
            for (int x = 0; x < image.width(); ++x, out += 3) {
                const QRgb pixel = image.pixel(x, y);
                out[0] = static_cast<std::uint8_t>(qRed(pixel));
                out[1] = static_cast<std::uint8_t>(qGreen(pixel));
                out[2] = static_cast<std::uint8_t>(qBlue(pixel));
            }
        }
    }
    return 1;
}
