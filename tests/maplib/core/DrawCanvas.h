// A white picture with a memory DC over it, for the drawing tests of the map engine, and the same
// with a view port over the whole of it.
#pragma once

#include "maplib/core/CGeoViewPort.h"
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

// A picture of one colour and a view port over all of it, centred on the world point (x, y) at zoom
// world units a pixel.
struct ViewCanvas {
    ViewCanvas(int width, int height, QColor background, double x, double y, double zoom)
        : canvas(width, height, background), background(background)
    {
        const RECT client{0, 0, width, height};
        view.SetWindowInfo(&client, 0);
        view.SetLocation(x, y, zoom, 1);
    }
    // Draws a layer or file (anything with Draw(CGeoViewPort*)) in a fresh pass on the background
    // colour, which covers the view port's own clearing.
    template <class Drawable>
    void Draw(Drawable& drawable)
    {
        view.SetRedrawFlag();
        view.DrawBegin(nullptr, canvas.dc.get());
        canvas.bitmap.Image().fill(background);
        drawable.Draw(&view);
        view.Flush();
    }
    // The pixels that are no longer of the background colour.
    int Inked() const
    {
        int count = 0;
        const QImage& image = canvas.bitmap.Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != background.rgb();
        return count;
    }

    DrawCanvas canvas;
    QColor background;
    CGeoViewPort view;
};
