#include "platform/gdi/Bitmap.h"

namespace gdi {

Bitmap::Bitmap(int width, int height) : image_(width, height, ScreenFormat)
{
    if (!image_.isNull())
        image_.fill(Qt::black);
}

std::unique_ptr<Bitmap> CreateCompatibleBitmap(std::int32_t width, std::int32_t height)
{
    if (width < 1 || height < 1)
        return nullptr;
    // Qt refuses (a null image) a size whose bytes overflow or exceed its allocation limit.
    auto bitmap = std::make_unique<Bitmap>(width, height);
    if (bitmap->Image().isNull())
        return nullptr;
    return bitmap;
}

}  // namespace gdi
