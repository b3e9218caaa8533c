// A white picture with a memory DC over it, for the drawing tests of the map engine.
#pragma once

#include "platform/gdi/Dc.h"

#include <memory>

struct DrawCanvas {
    explicit DrawCanvas(int width = 200, int height = 100, QColor fill = Qt::white) : bitmap(width, height)
    {
        bitmap.Image().fill(fill);
        dc = gdi::Dc::CreateCompatibleDC(nullptr);
        dc->SelectObject(&bitmap);
    }
    ~DrawCanvas() { dc->SelectObject(nullptr); }
    DrawCanvas(const DrawCanvas&) = delete;
    DrawCanvas& operator=(const DrawCanvas&) = delete;

    COLORREF At(int x, int y) const { return dc->GetPixel(x, y); }
    bool IsWhite(int x, int y) const { return At(x, y) == RGB(255, 255, 255); }

    gdi::Bitmap bitmap;
    std::unique_ptr<gdi::Dc> dc;
};
