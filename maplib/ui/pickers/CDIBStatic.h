// The preview pane of the picture file dialog: shows a bitmap file centred in its client area,
// unscaled when it fits and shrunk to fit otherwise, or a cross when it holds no picture.
#pragma once

#include "maplib/codecs/dib/CDibitmap.h"

#include <QFrame>
#include <QImage>

class CDIBStatic : public QFrame {
public:
    explicit CDIBStatic(QWidget* parent = nullptr);
    // The most pixels a previewed bitmap may have (4096²): the pane shows it shrunk to a few hundred
    // pixels, so a file claiming more shows the cross instead of being decoded.
    static constexpr std::uint64_t kMaxPreviewPixels = std::uint64_t{4096} * 4096;
    // Loads the file and repaints; false (the cross shown) when it is no bitmap or a larger one.
    bool LoadDib(const char* path);
    void UpdateDib();
    void RemoveDib();
    bool IsValidDib() const { return m_DIB.IsValid() != 0; }
    bool DoRealizePalette() { return true; }
    // The pane's client area as painted now.
    QImage Render() const;
    // Where the picture goes in the client area (empty without a picture).
    QRect PictureRect() const;

    CDibitmap m_DIB;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ClearDib(gdi::Dc& dc) const;
    void PaintDib(gdi::Dc& dc, bool valid) const;
};
