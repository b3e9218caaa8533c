// The view port: which world rectangle is shown in which client rectangle, the transforms between
// world coordinates, integer world units (world × 100) and client pixels, zoom, centre, scroll, the
// display-scale limits, the redraw flag, the back buffer and the view history.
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
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGeoXLayerManager;

class CGeoViewPort {
public:
    // Entries of the label table.
    static constexpr int LabelTableSize = 5000;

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

private:
    // Width and height of the client rectangle, in 64 bits.
    std::int64_t ClientWidth() const { return std::int64_t{m_rcClient.right} - m_rcClient.left; }
    std::int64_t ClientHeight() const { return std::int64_t{m_rcClient.bottom} - m_rcClient.top; }
    // Steps 3 to 6 of a move: the view bound around (x, y) at the present zoom, then the history.
    void PlaceAt(double x, double y, int noHistory);
};
