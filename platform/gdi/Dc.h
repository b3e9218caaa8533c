// A device context over QPainter, on a bitmap (memory DCs, images) or on a widget, with the pens,
// brushes and fonts of the Windows drawing interface.
//
// Drawing objects are owned RAII: a created pen, brush or font lives while a handle (a shared
// pointer) to it exists. Selecting an object into a DC returns the object it replaced, so the old
// rule "select the new one, delete the one it replaces" becomes "select the new one and drop the
// handle returned". LiveObjects() counts the created objects alive, so tests can check that a draw
// leaves none behind; the stock objects a DC starts with are not counted.
//
// Pixel rules of the old platform: a line omits its end pixel and a line from a point to itself sets
// that pixel; a rectangle or ellipse covers left … right − 1 and top … bottom − 1; a positive font
// height is the cell height, a negative one the character height; a missing face falls back through
// fontconfig.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PixelLines.h"

#include <QEvent>
#include <QFont>
#include <QLine>
#include <QPainter>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;
class QPaintDevice;

namespace gdi {

// The created drawing objects alive (stock objects excluded).
int LiveObjects();
// The drawing objects created so far (stock objects excluded).
int CreatedObjects();

class GdiObject {
public:
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    virtual ~GdiObject();

protected:
    explicit GdiObject(bool stock);

private:
    bool stock_;
};

class Pen : public GdiObject {
public:
    explicit Pen(const LOGPEN& log, bool stock = false) : GdiObject(stock), log_(log) {}
    const LOGPEN& Log() const { return log_; }

private:
    LOGPEN log_;
};

class Brush : public GdiObject {
public:
    explicit Brush(const LOGBRUSH& log, bool stock = false) : GdiObject(stock), log_(log) {}
    const LOGBRUSH& Log() const { return log_; }

private:
    LOGBRUSH log_;
};

class Font : public GdiObject {
public:
    explicit Font(const LOGFONTA& log, bool stock = false) : GdiObject(stock), log_(log) {}
    const LOGFONTA& Log() const { return log_; }
    // The Qt font, made when text is first drawn with it (font matching needs the application).
    const QFont& QtFont() const;

private:
    LOGFONTA log_;
    mutable std::optional<QFont> font_;
};

using HPEN = std::shared_ptr<Pen>;
using HBRUSH = std::shared_ptr<Brush>;
using HFONT = std::shared_ptr<Font>;

HPEN CreatePenIndirect(const LOGPEN& log);
HPEN CreatePen(std::uint32_t style, std::int32_t width, COLORREF colour);
HBRUSH CreateBrushIndirect(const LOGBRUSH& log);
HBRUSH CreateSolidBrush(COLORREF colour);
HFONT CreateFontIndirect(const LOGFONTA& log);

// The Qt font for a font description: the face (held in CP949) decoded, the height rule of the old
// platform applied, the weight, italic, underline and strike-out taken over.
QFont QtFontOf(const LOGFONTA& log);

// Horizontal pixels per logical inch of the screen: 96 until a test or the host sets another value.
int ScreenLogPixelsX();
void SetScreenLogPixelsX(int dpi);

// A window: any QObject. Window messages reach it synchronously as WindowMessage events.
using HWND = QObject*;

class WindowMessage : public QEvent {
public:
    WindowMessage(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam)
        : QEvent(EventType()), message_(message), wParam_(wParam), lParam_(lParam)
    {
    }
    static QEvent::Type EventType();
    std::uint32_t Message() const { return message_; }
    std::intptr_t WParam() const { return wParam_; }
    std::intptr_t LParam() const { return lParam_; }

private:
    std::uint32_t message_;
    std::intptr_t wParam_;
    std::intptr_t lParam_;
};

// Delivers the message to the window at once; nothing happens for a null window.
void SendMessage(HWND window, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam);

class Dc {
public:
    // A DC drawing on a device (a widget while it paints, or an image).
    explicit Dc(QPaintDevice* device);
    ~Dc();
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    // A memory DC: draws on the bitmap selected into it (none at first).
    static std::unique_ptr<Dc> CreateCompatibleDC(const Dc* dc);

    // Selecting returns the object replaced.
    Bitmap* SelectObject(Bitmap* bitmap);
    HPEN SelectObject(HPEN pen);
    HBRUSH SelectObject(HBRUSH brush);
    HFONT SelectObject(HFONT font);
    const HPEN& CurrentPen() const { return pen_; }
    const HBRUSH& CurrentBrush() const { return brush_; }
    const HFONT& CurrentFont() const { return font_; }
    Bitmap* CurrentBitmap() const { return bitmap_; }

    int SetROP2(int rop);  // returns the previous raster operation
    int GetROP2() const { return rop_; }
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return textColour_; }
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return bkColour_; }
    int SetBkMode(int mode);
    int GetBkMode() const { return bkMode_; }
    std::uint32_t SetTextAlign(std::uint32_t align);
    std::uint32_t GetTextAlign() const { return textAlign_; }
    int SetPolyFillMode(int mode);
    // Limits drawing to the rectangle; null lifts the limit.
    void SelectClipRect(const RECT* rect);

    void MoveTo(std::int32_t x, std::int32_t y);
    void LineTo(std::int32_t x, std::int32_t y);
    void Polyline(const POINT* points, int count);
    void Polygon(const POINT* points, int count);
    void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void FillRect(const RECT& rect, const Brush& brush);
    // Text in UTF-8 at (x, y) by the text alignment, colour and background mode.
    void TextOut(std::int32_t x, std::int32_t y, const std::string& text);
    void SetPixel(std::int32_t x, std::int32_t y, COLORREF colour);
    // The colour of a pixel; 0xFFFFFFFF (CLR_INVALID) outside the device or without one.
    COLORREF GetPixel(std::int32_t x, std::int32_t y) const;
    // Copies a block of source pixels here (SRCCOPY).
    void BitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, const Dc& source,
                std::int32_t sourceX, std::int32_t sourceY);
    // Draws an image with its own alpha at (x, y) through the raster operation in force.
    void DrawImage(std::int32_t x, std::int32_t y, const QImage& image);

    // The painter, active while the DC has a device.
    QPainter* Painter() { return painter_.isActive() ? &painter_ : nullptr; }

private:
    Dc() = default;
    void Begin(QPaintDevice* device);
    void ApplyPen();
    void ApplyBrush();
    void DrawSegment(POINT from, POINT to);
    // One-pixel solid pens draw through the segment lists, with the end-pixel rule of the old
    // platform; the lists keep their storage from call to call.
    bool ThinSolidPen() const;
    // The lines of the thin solid pen set straight into the picture: while the DC draws in copy mode
    // on a 32-bit image through its own clip, without a transform. Nothing otherwise.
    std::optional<PixelLines> DirectLines();
    void AddSegment(POINT from, POINT to);
    void FlushSegments();

    QPainter painter_;
    QPaintDevice* device_ = nullptr;
    QImage* image_ = nullptr;  // the device as an image, when it is one
    Bitmap* bitmap_ = nullptr;
    HPEN pen_;
    HBRUSH brush_;
    HFONT font_;
    int rop_ = R2_COPYPEN;
    COLORREF textColour_ = RGB(0, 0, 0);
    COLORREF bkColour_ = RGB(255, 255, 255);
    int bkMode_ = OPAQUE;
    std::uint32_t textAlign_ = TA_LEFT | TA_TOP;
    int fillMode_ = ALTERNATE;
    POINT current_{};
    bool clipped_ = false;
    RECT clip_{};
    QRect painterClip_;  // the clip given to the painter; null while it clips nothing
    std::vector<QLine> lines_;
    std::vector<QPoint> dots_;
    QPen segmentPen_;  // the one-pixel pen of the batched segments, made again only for a new colour
    std::optional<COLORREF> segmentColour_;
    std::vector<QPoint> scratch_;
};

using HDC = Dc*;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Image list drawing styles.
constexpr std::uint32_t ILD_NORMAL = 0;
constexpr std::uint32_t ILD_TRANSPARENT = 1;
constexpr std::uint32_t ILD_BLEND50 = 4;
constexpr std::uint32_t ILC_COLOR32 = 0x20;
constexpr std::uint32_t ILC_MASK = 0x01;

// A list of equal-sized images with a mask colour: the pixels of that colour are transparent.
class ImageList {
public:
    ImageList() = default;
    // Copies are whole copies (the images are values).
    ImageList(const ImageList&) = default;
    ImageList& operator=(const ImageList&) = default;

    bool Create(int width, int height, std::uint32_t flags, int initial, int grow);
    bool IsCreated() const { return width_ > 0; }
    // Cuts the bitmap into images of the list's width, left to right; pixels of maskColour become
    // transparent. Returns the index of the first image added, −1 when nothing could be added.
    int Add(const Bitmap& bitmap, COLORREF maskColour);
    int Add(const QImage& image, COLORREF maskColour);
    // Removes image index, or every image for −1.
    bool Remove(int index);
    int GetImageCount() const { return static_cast<int>(images_.size()); }
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return bkColour_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // ILD_NORMAL fills the masked pixels with the background colour (when one is set);
    // ILD_TRANSPARENT leaves them; ILD_BLEND50 mixes the image half and half with the highlight
    // colour. False for an index the list does not hold.
    bool Draw(Dc& dc, int index, POINT at, std::uint32_t style) const;
    const QImage& Image(int index) const { return images_.at(static_cast<std::size_t>(index)); }

private:
    int width_ = 0;
    int height_ = 0;
    COLORREF bkColour_ = CLR_INVALID;
    std::vector<QImage> images_;  // ARGB32, masked pixels transparent
};

// The highlight colour blended into selected images.
constexpr COLORREF HighlightColour = RGB(0, 120, 215);

}  // namespace gdi
