// A bitmap compatible with the screen: a Qt image in the screen's 32-bit pixel format, which the
// map library draws its views into (the back buffer) before they are copied to the window.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <utility>

namespace gdi {

// The pixel format of a bitmap compatible with the screen: 32 bits a pixel, the fourth byte unused.
constexpr QImage::Format ScreenFormat = QImage::Format_RGB32;

class Bitmap {
public:
    // A bitmap of width × height pixels in the screen's format, its pixels black. Callers make it
    // through CreateCompatibleBitmap, which refuses sizes no image can have.
    Bitmap(int width, int height);
    // A bitmap over an image of any format: a DIB section (1 to 8 bits through a colour table,
    // 24 or 32 bits direct).
    explicit Bitmap(QImage image) : image_(std::move(image)) {}

    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

private:
    QImage image_;
};

// A bitmap of the given size compatible with the screen; null when a side is below 1 or the pixels
// cannot be allocated.
std::unique_ptr<Bitmap> CreateCompatibleBitmap(std::int32_t width, std::int32_t height);

}  // namespace gdi
