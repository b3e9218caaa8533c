// Drawing steps of the window system that the map library's controls use on a DC: text in a box,
// the 3D edges and frames of buttons, the caption close box and the scroll arrow, and the system
// colours they are drawn in.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

#include <QColor>
#include <QRect>

#include <cstdint>
#include <string>

namespace ui {

// System colours by their indices.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
COLORREF GetSysColor(int index);
QColor SysColour(int index);
inline QColor QtColour(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

// Metrics of the window system at 96 dots per inch.
constexpr int SM_CXEDGE = 2;
constexpr int SM_CYEDGE = 2;
constexpr int SM_CXHSCROLL = 17;
constexpr int SM_CYVSCROLL = 17;
// The primary screen's size in pixels (SM_CXSCREEN, SM_CYSCREEN).
int ScreenWidth();
int ScreenHeight();

// DrawText formats.
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_EXPANDTABS = 0x40;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_NOPREFIX = 0x800;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;
// Draws UTF-8 text in the rectangle with the DC's font and text colour, transparent. Lines break at
// line feeds only; with DT_END_ELLIPSIS a line too long for the box ends in "...".
void DrawText(gdi::Dc& dc, const std::string& text, const RECT& rect, unsigned format);
// The same on a painter, for widgets.
void DrawText(QPainter& painter, const QString& text, const QRect& rect, unsigned format);

// Edges (DrawEdge) and frames.
constexpr unsigned BDR_RAISEDOUTER = 0x1;
constexpr unsigned BDR_SUNKENOUTER = 0x2;
constexpr unsigned BDR_RAISEDINNER = 0x4;
constexpr unsigned BDR_SUNKENINNER = 0x8;
constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
void DrawEdge(QPainter& painter, const QRect& rect, unsigned edge);
// A one-pixel frame: topLeft on the top and left sides, bottomRight on the others.
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);

// Frame controls (DrawFrameControl).
constexpr unsigned DFC_CAPTION = 1;
constexpr unsigned DFC_SCROLL = 3;
constexpr unsigned DFCS_CAPTIONCLOSE = 0x0000;
constexpr unsigned DFCS_SCROLLDOWN = 0x0001;
constexpr unsigned DFCS_PUSHED = 0x0200;
constexpr unsigned DFCS_FLAT = 0x4000;
void DrawFrameControl(QPainter& painter, const QRect& rect, unsigned type, unsigned state);

inline QRect QtRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
inline RECT RectOf(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
inline bool PtInRect(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace ui
