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
    // The pixels of the rectangle that are not white.
    int Inked(int left, int top, int right, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += IsWhite(x, y) ? 0 : 1;
        return n;
    }

    gdi::Bitmap bitmap;
    std::unique_ptr<gdi::Dc> dc;
};
