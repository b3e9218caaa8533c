// A small picture for the fuzz targets that draw: a bitmap selected into a memory device context,
// and the view port that draws into it. The view port is one for the run: its work buffers are large
// and made once.
#pragma once

#include "maplib/core/CGeoViewPort.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"

#include <memory>

class FuzzCanvas {
public:
    FuzzCanvas(int width, int height)
        : bitmap_(width, height), dc_(gdi::Dc::CreateCompatibleDC(nullptr)), client_{0, 0, width, height}
    {
        dc_->SelectObject(&bitmap_);
    }
    ~FuzzCanvas() { dc_->SelectObject(nullptr); }
    FuzzCanvas(const FuzzCanvas&) = delete;
    FuzzCanvas& operator=(const FuzzCanvas&) = delete;

    gdi::Dc* Dc() const { return dc_.get(); }

    // The view port over the whole picture, centred on (x, y) at zoom, with a full redraw begun.
    CGeoViewPort& Begin(double x, double y, double zoom)
    {
        CGeoViewPort& view = View();
        view.SetWindowInfo(&client_, 0);
        view.SetLocation(x, y, zoom, 1);
        view.SetRedrawFlag();
        view.DrawBegin(nullptr, dc_.get());
        return view;
    }
    // Ends the drawing begun: the view port gives the picture's own objects back.
    void End() { View().Flush(); }

private:
    static CGeoViewPort& View()
    {
        static CGeoViewPort view;
        return view;
    }

    gdi::Bitmap bitmap_;
    std::unique_ptr<gdi::Dc> dc_;
    const RECT client_;
};
