// The multipurpose mouse tool of a map window: zoom box and click (mode 1), distance and area
// measuring, line, polygon, rectangle and circle sketches. The host window passes it its left
// button, move, double-click, timer and key messages and calls OnRefresh after each paint; the tool
// draws its rubber bands with XOR on the window's surface, asks the view port to move, and reports
// finished operations to the window with the notifications below. Its members are public state
// that the host reads while it handles a notification.
#pragma once

#include "maplib/core/CGeoBound.h"
#include "maplib/ui/tools/CTitleTip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

#include <QLabel>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CGeoViewPort;
class CDrawAnnoObj;
class CAnnoManagerDlg;
class CBitmapPicker;
class QKeyEvent;

// Notifications sent to the map window (wParam, lParam as noted).
constexpr std::uint32_t WM_TESSALY_BANDMOVED = 2235;    // 0, 0
constexpr std::uint32_t WM_TESSALY_FINISHED = 2236;     // 0, 0
constexpr std::uint32_t WM_TESSALY_CLICK = 2735;        // flags, x << 16 | (y & 0xFFFF)
constexpr std::uint32_t WM_TESSALY_ENDNOTHING = 2736;   // flags, as the click

// Key and button flags of a mouse message.
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;
constexpr unsigned MK_SHIFT = 0x0004;
constexpr unsigned MK_CONTROL = 0x0008;
constexpr unsigned MK_MBUTTON = 0x0010;

// A window message handed to PreTranslateMessage.
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_TAB = 0x09;
struct MSG {
    gdi::HWND hwnd = nullptr;
    std::uint32_t message = 0;
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
};
// The key message of a Qt key event (Escape, Enter and Tab by their virtual keys).
MSG KeyMessage(gdi::HWND window, std::uint32_t message, const QKeyEvent* event);

// The memo save message to the map window: wParam the number of memos, lParam the UTF-8 text of
// their records (valid only during the call).
constexpr std::uint32_t WM_SAVEANNO = 2279;

enum TESSALYMOUSE_MODE {
    MODE_NONE = 0,
    MODE_SELECT = 1,
    MODE_DISTANCE = 2,
    MODE_ZOOMBOX = 3,
    MODE_RECTANGLE = 4,
    MODE_LINE = 5,
    MODE_POLYGON = 6,
    MODE_CIRCLE = 7,
    MODE_AREA = 8,
    MODE_DRAWMEMO = 9,
    MODE_MOVEMEMO = 10,
};

// The packed client point of the click notifications: x in the high half, y in the low half.
std::intptr_t PackClickPoint(POINT point);
// The two signed 16-bit halves of a packed point.
POINT UnpackClickPoint(std::intptr_t lParam);

// The length and area labels: "%.2f m" below 1000, "%.2f Km" from 1000 on; "%.2f ㎡" below
// 10000, "%.2f ㎢" from 10000 on.
std::string FormatLength(double length);
std::string FormatArea(double area);

class CGeoTessalyTool {
public:
    // Vertex slots, the live vertex included: at MaxVertices − 1 committed vertices no more are taken.
    static constexpr int MaxVertices = 1000;
    static constexpr int DragPixels = 8;
    static constexpr unsigned TipTimer = 99;

    explicit CGeoTessalyTool(CGeoViewPort* viewPort);
    ~CGeoTessalyTool();
    CGeoTessalyTool(const CGeoTessalyTool&) = delete;
    CGeoTessalyTool& operator=(const CGeoTessalyTool&) = delete;

    TESSALYMOUSE_MODE GetMode() const { return m_nMode; }
    int IsExtMode() const { return m_nDragState == 0; }
    void UseDistInArea(bool use) { m_bDistInArea = use; }
    void UseCircleDist(bool use) { m_bCircleDist = use; }
    void SetMode(gdi::HWND wnd, TESSALYMOUSE_MODE mode);
    void OnSetMouseCtrlOpt(unsigned option) { m_nMouseCtrlOpt = static_cast<int>(option); }

    void OnLButtonDown(gdi::HWND wnd, unsigned flags, const POINT& p);
    void OnLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p);
    void OnMouseMove(gdi::HWND wnd, unsigned flags, const POINT& p);
    void OnLButtonDblClk(gdi::HWND wnd, unsigned flags, const POINT& p);
    void OnTimer(unsigned id);
    int PreTranslateMessage(const MSG* msg);
    void OnRefresh(gdi::HWND wnd, gdi::HDC dc);
    void OnCancelOne(gdi::HWND wnd);
    void SetNormalCursor();

    // ---- memos
    void AddAnnoObject(gdi::HWND wnd, const char* key, const char* title, const char* content, long icon, double x,
                       double y);
    void ClearObjects();
    void ShowAnnoDlg(gdi::HWND wnd);
    void UpdateAnnoObjs(gdi::HWND wnd, int code, CDrawAnnoObj* memo);
    void OnShowToolTip(bool show);
    // Closes the open in-place editors without storing their text into a memo that is going away
    // (all memos for null).
    void ForgetEditorsOf(const CDrawAnnoObj* memo);
    // Cuts the memo manager and the memo editors off the tool (it is going away): the editors live on
    // in the window a moment longer and must not reach back (TessalyMemos.cpp, as the memo operations).
    void DetachMemoWindows();
    int HitTest(CPoint point, CDrawAnnoObj** out);
    bool IsSelectMode(gdi::HWND wnd, unsigned flags, const CPoint& p);
    void SelectMouseMove(gdi::HWND wnd, unsigned flags, const POINT& p);
    void SelectLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p);
    void DrawAnnoLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p);
    void ChangeAnnoPosLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p);
    // The first free balloon direction around the memo's anchor (0, 1, 3, 2), else a random one.
    int ChooseFreeDirection(gdi::HWND wnd, CDrawAnnoObj* memo, bool expanding);
    void OpenContentEditor(gdi::HWND wnd, CDrawAnnoObj* memo);
    void OpenTitleEditor(gdi::HWND wnd, CDrawAnnoObj* memo);
    void DrawMemos(gdi::Dc& dc);
    int PreTranslateMemoKey(const MSG* msg);
    // The window the view port last drew into, else the window of the last message.
    gdi::HWND MapWindow() const;

    // The distance label window (null outside mode 2).
    QLabel* DistanceLabel() const { return m_wndDist.data(); }
    // The client points of the unit circle × 1000.
    static const std::array<POINT, 61>& CirclePoints();

    // ---- state
    bool m_bDistInArea = false;
    bool m_bCircleDist = false;
    int m_bDragged = 0;
    int m_nDragState = 0;
    int m_nTipHit = 0;
    double m_dDistance = 0;
    tagXPOINT_DBL m_ptLast;
    std::vector<POINT> m_ptClient;
    POINT m_ptLastMove;
    unsigned m_nLastMoveFlags = 0;
    int m_nMouseCtrlOpt = 0;
    int m_bZoomOut = 0;
    int m_nSelHit = 0;
    POINT m_ptAnchor;
    gdi::HFONT m_Font;
    QPointer<QLabel> m_wndDist;
    CTitleTip m_TitleTip;
    gdi::ImageList m_ImageList;
    CGeoViewPort* m_pViewPort = nullptr;
    TESSALYMOUSE_MODE m_nMode = MODE_SELECT;
    POINT m_ptStart;
    int m_bInProgress = 0;
    POINT m_ptCurrent;
    int m_bBandErased = 0;
    RECT m_rcBox;
    std::vector<tagXPOINT_DBL> m_ptVertex;
    int m_nVertex = 0;
    double m_dTotalDistance = 0;
    // The memos, head to tail in drawing order (the tail is on top).
    std::vector<std::unique_ptr<CDrawAnnoObj>> m_AnnoList;
    CDrawAnnoObj* m_pSelAnno = nullptr;
    // The open memo manager dialog, or null.
    CAnnoManagerDlg* m_pAnnoDlg = nullptr;
    // The host's memo icons for the manager's list and the icon picker (the tool deletes them).
    std::unique_ptr<gdi::ImageList> m_pAnnoIcons;
    // The host's icon picker whose choice a new memo takes (none: icon 0).
    QPointer<CBitmapPicker> m_pIconPicker;
    static constexpr int m_nCirclePoint = 61;
    // The labels the last OnRefresh drew, with their client points.
    std::vector<std::pair<POINT, std::string>> m_DrawnLabels;

protected:
    void Start(gdi::HWND wnd, unsigned flags, const POINT& p);
    void End(gdi::HWND wnd, unsigned flags, const POINT& p);

    void CalcDistMouseMove(gdi::HWND wnd, unsigned flags, const POINT& p);
    void CalcDistLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p);
    void CalcAreaMouseMove(gdi::HWND wnd, unsigned flags, const POINT& p);
    void CalcAreaLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p);
    void DrawPolygonMouseMove(gdi::HWND wnd, unsigned flags, const POINT& p);
    void DrawPolygonLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p);
    void DrawLineMouseMove(gdi::HWND wnd, unsigned flags, const POINT& p);
    void DrawLineLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p);
    void DrawRectangleLButtonDown(gdi::HWND wnd, unsigned flags, const POINT& p);
    void DrawRectangleMouseMove(gdi::HWND wnd, unsigned flags, const POINT& p);
    void DrawRectangleLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p);
    void DrawCircleLButtonDown(gdi::HWND wnd, unsigned flags, const POINT& p);
    void DrawCircleMouseMove(gdi::HWND wnd, unsigned flags, const POINT& p);
    void DrawCircleLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p);


private:
    void Notify(gdi::HWND wnd, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam);
    void DrawBox(gdi::HWND wnd, const RECT& box);
    // A line band from the last vertex to a point (distance and line).
    void PathBandMove(gdi::HWND wnd, const POINT& p);
    bool PathCommit(gdi::HWND wnd);
    void PolygonBand(gdi::Dc& dc);
    int CircleClient(POINT centre, POINT edge);
    void DrawPathOverlay(gdi::Dc& dc, bool labels);
    void DrawAreaOverlay(gdi::Dc& dc);
    void DrawLabel(gdi::Dc& dc, POINT at, const std::string& text);
    bool VertexRoom() const { return m_nVertex < MaxVertices - 1; }

    gdi::HWND m_hWnd = nullptr;  // the window of the last message
};
