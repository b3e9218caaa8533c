// The view port: which world rectangle is shown in which client rectangle, the transforms between
// world coordinates, integer world units (world × 100) and client pixels, zoom, centre, scroll, the
// display-scale limits, the redraw flag, the back buffer and the view history; the draw cycle with
// its drawing objects and styles, the symbols, the scale bar and paper scale, the polygon clip and
// the work buffers (CGeoViewPortDraw.cpp, CGeoViewPortScale.cpp, CGeoViewPortClip.cpp).
//
// World y grows upward, client y downward. Every conversion to an integer truncates toward zero and
// saturates at the 32-bit range. The display scale is the world length of one pixel × 1000.
//
// The view port is a value: its zoom value is always positive and finite, so that no transform
// divides by zero; a request that would break this (a zero, negative or not finite zoom or factor,
// an empty client area, an area without width or height) leaves the previous view in force.
// After every operation that moves the view, the view bound is zoom × client width wide and
// zoom × client height high and the centre is its middle; SetDisplayScale alone changes the zoom
// value without moving the view.
#pragma once

#include "maplib/core/CGeoBound.h"
#include "maplib/core/CUnRedoMan.h"
#include "maplib/core/LayerRecords.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGeoXLayerManager;
union XOBJ_UNION;

// Notifications the view port sends to the window it draws for.
constexpr std::uint32_t WM_GEO_CUSTOMSTYLE = 2425;  // WM_USER + 1401: the style of one object
constexpr std::uint32_t WM_GEO_LAYERSTYLE = 2443;   // WM_USER + 1419: the style of one layer

// Draws symbol index of the list (none without a list) on white into the 32 × 32 cell and returns
// the smaller of the first column and the first row holding a pixel that is not white (0 when all are
// white): the symbol's ink lies in the centred square of side 2 × (16 − margin).
int SymbolInkMargin(gdi::ImageList* list, int index, gdi::HDC like, gdi::Bitmap& cell);

class CGeoViewPort final : public CHistoryView {
public:
    // Entries of the label table.
    static constexpr int LabelTableSize = 5000;
    // Objects a cycle draws before the back buffer is shown on the window.
    static constexpr int DrawStepsPerShow = 5000;
    // Entries of the temporary object list, of which one stays unused.
    static constexpr int TempObjectSize = 2000;
    // Points and parts the work buffers hold when first used; they grow when an object needs more.
    static constexpr std::size_t WorkPoints = 300000;
    static constexpr std::size_t WorkParts = 50000;

    CGeoViewPort();
    ~CGeoViewPort();
    // The history refers to its view port, so a view port stays where it was made.
    CGeoViewPort(const CGeoViewPort&) = delete;
    CGeoViewPort& operator=(const CGeoViewPort&) = delete;

    // Equal views: the same client rectangle, view bound, centre, zoom, map bound and limits.
    bool operator==(const CGeoViewPort& other) const;

    // ---- simple members
    void SetLayerControls(CGeoXLayerManager* layerControls) { m_pLayerControls = layerControls; }
    CGeoXLayerManager* GetLayerControls() const { return m_pLayerControls; }
    void SetBackgroundColor(COLORREF colour) { m_crBackground = colour; }
    COLORREF GetBackgroundColor() const { return m_crBackground; }
    void SetRedrawFlag() { m_bRedraw = 1; }
    int GetRedrawFlag() const { return m_bRedraw; }
    void BeginScroll() { m_bScrollMode = 1; }
    void EndScroll() { m_bScrollMode = 0; }
    int IsScrollMode() const { return m_bScrollMode; }
    int SystemIsFast(int fast);  // returns the previous setting
    int IsSystemFast() const { return m_bSystemFast; }
    RECT GetDeviceRect() const { return m_rcClient; }
    POINT GetDeviceCenter() const;
    void SetMapBound(const tagBOUND& bound) { m_MapBound = bound; }
    CGeoBound GetViewBound() const { return m_ViewBound; }
    CGeoXBound GetViewXBound() const;
    tagXPOINT_DBL GetViewCenter() const { return m_ptCenter; }
    // The back buffer of the client size; null while drawing goes straight to the window.
    gdi::Bitmap* GetBitmap() const { return m_hBitmap.get(); }

    // ---- transforms
    std::int32_t WorldToClient_X(double x) const;
    std::int32_t WorldToClient_Y(double y) const;
    POINT WorldToClient_Point(tagXPOINT_DBL point) const;
    RECT BoundToRect(const CGeoBound* bound) const;
    std::int32_t WorldToClient(double length) const;
    std::int32_t XWorldToClient_X(std::int32_t x) const;
    std::int32_t XWorldToClient_Y(std::int32_t y) const;
    POINT XWorldToClient_Point(POINT point) const;
    RECT XBoundToRect(const CGeoXBound* bound) const;
    std::int32_t XWorldToClient(std::int32_t length) const;
    double ClientToWorld_X(std::int32_t px) const;
    double ClientToWorld_Y(std::int32_t py) const;
    tagXPOINT_DBL ClientToWorld_Point(POINT point) const;
    CGeoBound RectToBound(const RECT* rect) const;
    double ClientToWorld(std::int32_t n) const;
    std::int32_t ClientToXWorld_X(std::int32_t px) const;
    std::int32_t ClientToXWorld_Y(std::int32_t py) const;
    POINT ClientToXWorld_Point(POINT point) const;
    CGeoXBound RectToXBound(const RECT* rect) const;
    std::int32_t ClientToXWorld(std::int32_t n) const;
    std::int32_t WorldToXWorld(double v) const;
    double XWorldToWorld(std::int32_t v) const;

    // ---- view and zoom
    // Sets the client rectangle; backBuffer nonzero draws through a back buffer of the client size.
    int SetWindowInfo(const RECT* rect, int backBuffer);
    // Shows (x, y) at the centre at zoom world units per pixel, within the display-scale limits; a
    // zoom that is not positive and finite keeps the present one. Recorded in the history unless
    // noHistory, and only when both centre coordinates are above 0.
    int SetLocation(double x, double y, double zoom, int noHistory);
    int SetCenter(double x, double y, int noHistory);
    int Scroll(double dx, double dy);
    // 1 when the view moved, 0 when refused.
    int ZoomWin(const RECT* rect);
    int ZoomArea(const CGeoBound* bound);
    int Fit();
    int ZoomIn(double factor);
    int ZoomOut(double factor);
    double GetDisplayScale() const { return m_dZoom * 1000; }
    // Sets the zoom value to scale × 0.001 (a scale that is not positive and finite is ignored) and
    // returns the previous display scale; the view bound stays until the next move.
    double SetDisplayScale(double scale);
    double GetZoomValue() const { return m_dZoom; }
    double SetMaxDisplayScale(double scale);  // returns the previous limit; 0 is no limit
    double SetMinDisplayScale(double scale);
    double GetMaxDisplayScale() const { return m_dMaxDisplayScale; }
    double GetMinDisplayScale() const { return m_dMinDisplayScale; }
    // 1 when min <= scale <= max, 0 having no special meaning here.
    int ValidDisplayScale(double scale) const;

    // ---- history
    void MoveBack();
    void MoveFront();
    int MoveBackState() const { return m_UnRedo.UndoState(); }
    int MoveFrontState() const { return m_UnRedo.RedoState(); }
    void ClearMoveBackStack() { m_UnRedo.Init(this); }
    CUnRedoMan& History() { return m_UnRedo; }
    // The view as the history remembers it, and a remembered view shown again.
    CViewState PresentView() const override;
    void ShowView(const CViewState& state) override;

    // ---- layer table
    // The layer count of the layer table; 0 without one.
    int GetLayerNumber() const;

    // ---- draw cycle
    // Starts a cycle on the window's DC: the drawing DC is the back buffer's memory DC when there is
    // a back buffer, else dc. A full redraw (redraw flag set) fills the background and empties the
    // label table.
    int DrawBegin(gdi::HWND window, gdi::HDC dc);
    // Called once per object: 0 once the draw was stopped; every 5001st call shows the back buffer.
    int DrawTest();
    void DrawStop() { m_bDrawStop = 1; }
    int DrawStarted() const { return m_bDrawStarted; }
    // Ends the cycle: the DC gets its own objects back, the back buffer goes to the window.
    int Flush();
    void BackupDeviceHandles(gdi::HDC dc);
    void RestoreDeviceHandles(gdi::HDC dc);
    void BitmapToScreen();
    // Copies the back buffer (when there is one) to dc at (0, 0).
    void DrawBitmap(gdi::HDC dc);
    gdi::HDC GetDrawDC() const { return m_hDrawDC; }

    // ---- styles
    void SetLineStyle(gdi::HDC dc, const LINE_ATTR& attr);
    void SetAreaStyle(gdi::HDC dc, const AREA_ATTR& attr);
    void SetSymbolStyle(gdi::HDC dc, const SYMBOL_ATTR& attr);
    void SetTextStyle(gdi::HDC dc, const TEXT_ATTR& attr);
    void SetFETextStyle(gdi::HDC dc, const TEXT_ATTR& attr);
    void SetATextStyle(gdi::HDC dc, const TEXT_ATTR& attr);
    // Applies the style of a layer of the layer table; an index out of range applies none and
    // reports "Error...!!!!!!" once the present paint is over.
    void SetLayerStyle(gdi::HDC dc, int layer);
    // Asks the window for the style of one object (nothing before the first cycle).
    void SetUserCustomStyle(int wParam, int lParam);

    // ---- symbols (32 × 32, centred on the point)
    void DrawSymbol(CGeoXLayerManager* manager, std::int32_t index, std::int32_t x, std::int32_t y);
    void DrawSelectedSymbol(CGeoXLayerManager* manager, std::int32_t index, std::int32_t x, std::int32_t y);
    void DrawSymbol(gdi::HDC dc, std::int32_t x, std::int32_t y);
    void DrawSelectedSymbol(gdi::HDC dc, std::int32_t x, std::int32_t y);
    // The side of the centred square that holds the current symbol (32 when it touches the edge).
    int GetSymbolSize();

    // ---- scale bar and paper scale
    // A two-part bar with its labels in rect; scale 0 means the view's display scale, an empty unit
    // "m". A bar shorter than a tenth of a world unit (L below 100) draws nothing.
    void DrawScaleBar(gdi::HDC dc, const RECT& rect, double scale, const char* unit);
    void DrawFixedSizeScaleBar(gdi::HDC dc, const RECT& rect, double ignored, const char* unit);
    // The texts and rounded length (thousandths of a world unit) of a scale bar whose longest bar is
    // length thousandths; false (nothing to draw) below 100.
    struct ScaleBarText {
        std::int64_t rounded = 0;
        std::string length, zero, unit;
    };
    static bool ScaleBarLabels(std::int64_t length, const char* unit, ScaleBarText& text);
    // 0 for an empty client area.
    double DisplayScaleTOPaperScale(double zoom) const;
    double PaperScaleTODisplayScale(double paper) const;

    // ---- picture export (CGeoViewPortExport.cpp) of a bitmap, typically GetBitmap(); width and
    // height must be the bitmap's own. GIF and JPEG take bitmaps of 16, 24 and 32 bits a pixel (one of
    // fewer shows "16 Bit Color 이상 이고 non Compress 이어야 합니다.."); 1 when written, 0 (nothing
    // written) otherwise. SaveToMemoryGIF writes at most size bytes and returns how many it wrote.
    int SaveToGIF(const char* fileName, const gdi::Bitmap* bitmap, long width, long height);
    long SaveToMemoryGIF(std::uint8_t* buffer, std::size_t size, const gdi::Bitmap* bitmap, long width, long height);
    int SaveToBMP(const char* fileName, const gdi::Bitmap* bitmap, long width, long height);
    int SaveToJPEG(const char* fileName, const gdi::Bitmap* bitmap, long width, long height, int colour, int quality);

    // ---- clipping, poly-polygons, poly-polylines and the work buffers
    // Clips a closed ring to the bound; the result (its point count returned) lies in m_ClipB
    // (m_ClipDblB) until the next clip.
    int ClipPolygon(const CGeoXBound& bound, int count, const POINT* points, POINT** result);
    int ClipPolygon(const CGeoBound& bound, int count, const tagXPOINT_DBL* points, tagXPOINT_DBL** result);
    void drawPolyPolygon(gdi::HDC dc, const POINT* points, const int* counts, int parts, int total);
    void drawPolyPolyline(gdi::HDC dc, const POINT* points, const int* counts, int parts);
    void AddTempObject(XOBJ_UNION* object);
    void ClearTempObjects() { m_nTempObjects = 0; }
    // Makes the point work buffers hold at least points entries and m_PartCounts at least parts:
    // a renderer calls it before it fills them.
    void ReserveWorkBuffers(std::size_t points, std::size_t parts = 0);

    // ---- state (names as the whole library uses them)
    CGeoXLayerManager* m_pLayerControls = nullptr;
    COLORREF m_crBackground = RGB(255, 255, 192);
    int m_bRedraw = 0;
    int m_bScrollMode = 0;
    int m_bSystemFast = 0;
    int m_bDrawStarted = 0;
    int m_nDrawSteps = 0;
    int m_bDrawStop = 0;
    int m_b3DBuildings = 1;
    int m_bDraw3DLayer = 0;
    int m_nDrawNest = 0;
    std::int32_t m_lSmallXWorld = 0;  // 3 pixels in integer world units, set by each draw
    double m_dSmallWorld = 0;         // 3 pixels in world units, set by each draw
    std::unique_ptr<gdi::Bitmap> m_hBitmap;
    LOGPEN m_LogPen;
    LOGBRUSH m_LogBrush;
    LOGFONTA m_LogFont;
    int m_nSymbol = -1;
    double m_dATextScale = 0;
    int m_nLabelCount = 0;
    int m_nLayerLabelStart = 0;
    int m_bCustomStyle = 0;
    int m_bTextOpaque = 0;
    COLORREF m_crTextBack = 0;
    int m_nTextOffsetX = 0;
    int m_nTextOffsetY = 0;
    int m_bLabelOverlap = 0;
    int m_bTextHalo = 0;
    int m_nFETextWidth = 0;
    CUnRedoMan m_UnRedo;
    CGeoBound m_MapBound;
    CGeoBound m_ViewBound;
    RECT m_rcClient;
    tagXPOINT_DBL m_ptCenter;
    double m_dZoom = 1.0;
    double m_dMaxDisplayScale = 0;
    double m_dMinDisplayScale = 0;
    std::vector<std::string> m_LabelText;
    std::vector<POINT> m_LabelPos;
    std::vector<int> m_LabelLen;
    std::vector<int> m_LabelHasSymbol;
    std::int32_t m_lStyleParam = 0;

    // Drawing state of a cycle. The window DC belongs to the host for the cycle; the memory DC of
    // the back buffer to the view port; the kept objects are the DC's own, selected back by Flush.
    gdi::HWND m_hWnd = nullptr;
    gdi::HDC m_hDrawDC = nullptr;
    gdi::HDC m_hWindowDC = nullptr;
    std::unique_ptr<gdi::Dc> m_hMemDC;
    gdi::Bitmap* m_hOldBitmap = nullptr;
    gdi::HPEN m_hOldPen;
    gdi::HBRUSH m_hOldBrush;
    gdi::HFONT m_hOldFont;

    // Work buffers: empty until first used, then at least WorkPoints (WorkParts) entries.
    std::vector<tagXPOINT_DBL> m_WorldPoints;
    std::vector<POINT> m_PolyPoints;
    std::vector<POINT> m_ClipA;
    std::vector<POINT> m_ClipB;
    std::vector<tagXPOINT_DBL> m_ClipDblA;
    std::vector<tagXPOINT_DBL> m_ClipDblB;
    std::vector<POINT> m_ClientPoints;
    std::vector<int> m_PartCounts;
    std::array<XOBJ_UNION*, TempObjectSize> m_TempObjects{};
    int m_nTempObjects = 0;

private:
    // Width and height of the client rectangle, in 64 bits.
    std::int64_t ClientWidth() const { return std::int64_t{m_rcClient.right} - m_rcClient.left; }
    std::int64_t ClientHeight() const { return std::int64_t{m_rcClient.bottom} - m_rcClient.top; }
    // Steps 3 to 6 of a move: the view bound around (x, y) at the present zoom, then the history.
    void PlaceAt(double x, double y, int noHistory);
    // The label switches, halo colour and background of the point-text and FE-text styles.
    void SetTextBackground(gdi::HDC dc, const TEXT_ATTR& attr);
};
