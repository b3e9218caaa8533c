// The drawing and input core of the map control: a view port with its back buffer, the library's
// mouse tools and a tip window. On a paint after the view was marked for redrawing it fetches one map
// picture from the web map server with the NormalMap2 request, draws it stretched over the client
// area under the scale bar and shows it; any other paint shows the kept back buffer. A failed request
// leaves a red notice in the middle of the map ("웹 서버에 연결할 수 없습니다.", or "Image too large")
// until the next request, and is logged.
#pragma once

#include "maplib/core/CGeoViewPort.h"
#include "maplib/ui/tools/CGeoPanningTool.h"
#include "maplib/ui/tools/CGeoScrollTool.h"
#include "maplib/ui/tools/CGeoTessalyTool.h"
#include "maplib/ui/tools/CTitleTip.h"
#include "platform/inet/Http.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CWebMapView {
public:
    // The longest reply taken; a longer one is refused whole.
    static constexpr std::int64_t MaxReplyBytes = 1000000;
    // Replies shorter than this are held but not drawn.
    static constexpr int MinDrawnReplyBytes = 2000;
    static constexpr COLORREF Background = RGB(255, 250, 230);
    static constexpr COLORREF NoticeColour = RGB(200, 0, 0);
    static inline const std::string NoServerText = "웹 서버에 연결할 수 없습니다.";
    static inline const std::string TooLargeText = "Image too large";

    CWebMapView();
    virtual ~CWebMapView();
    CWebMapView(const CWebMapView&) = delete;
    CWebMapView& operator=(const CWebMapView&) = delete;

    // The paint cycle on the window's DC.
    void Draw(gdi::Dc& dc, gdi::HWND wnd);
    // The NormalMap2 request for the window's client size: 1 when a reply was accepted (status 200, a
    // body beginning "GIF8", at most MaxReplyBytes, whose picture decodes at exactly the size asked
    // for) and the held picture replaced (size gets its byte count), else 0 with the reason kept and
    // the held picture as it was.
    int RequestMap(int* size, gdi::HWND wnd);
    // Why an answer with that status and body is not taken as a map picture; empty when it is (a 2xx
    // status and a body beginning "GIF8").
    static std::string ReplyProblem(long status, std::string_view body);
    // The picture the bytes hold (a GIF) when it is width × height pixels, or a null image; a picture
    // claiming more pixels is refused before anything is allocated for them.
    static QImage LoadPictureFromMemory(const void* bytes, std::size_t count, int width, int height);
    // Draws the picture stretched over the rectangle; nothing for a null picture.
    static void RenderPicture(gdi::Dc& dc, const RECT& rect, const QImage& picture);
    // Gives the view port the window's client rectangle with a back buffer; 0 without a window.
    int SetWindow(gdi::HWND wnd);

    void OnLButtonDown(gdi::HWND wnd, unsigned flags, POINT point);
    void OnLButtonUp(gdi::HWND wnd, unsigned flags, POINT point);
    void OnMouseMove(gdi::HWND wnd, unsigned flags, POINT point);
    // Keeps the point as the mouse position in world units, without the tools seeing the move (the
    // control's insert mode: the pointer is followed while a click picks a position).
    void TrackMouse(POINT point);
    void OnRButtonDown(gdi::HWND wnd, unsigned flags, POINT point);
    // Ends a drag of the map with the right button where the button came up: the view is re-centred by
    // the whole way from the press to that point and marked for a new picture.
    void OnRButtonUp(gdi::HWND wnd, unsigned flags, POINT point);
    // Zooms to the rectangle (each pair ordered here) with a margin: units per pixel × 1.2.
    void ZoomToArea(double x1, double x2, double y1, double y2);

    // The NormalMap2 URL of the present view for a client size (C numbers).
    std::string RequestUrl(int width, int height) const;

    CGeoViewPort& ViewPort() { return m_ViewPort; }
    const CGeoViewPort& ViewPort() const { return m_ViewPort; }
    CGeoTessalyTool& Tool() { return *m_pTool; }
    CGeoPanningTool& PanTool() { return *m_pPanTool; }
    CTitleTip& TitleTip() { return m_TitleTip; }
    double MouseX() const { return m_dMouseX; }
    double MouseY() const { return m_dMouseY; }
    void SetMapBound(const tagBOUND& bound) { m_MapBound = bound; }
    const CGeoBound& MapBound() const { return m_MapBound; }
    void SetBaseURL(const std::string& url) { m_strBaseURL = url; }
    const std::string& BaseURL() const { return m_strBaseURL; }
    const QImage& Picture() const { return m_Picture; }
    // Why the last request failed; empty after an accepted one.
    const std::string& Failure() const { return m_strFailure; }
    // Requests sent so far.
    int Requests() const { return m_nRequests; }

    // The limits of every request: 3 s to connect, 15 s in all, slower than 256 bytes a second for
    // 5 s ends it; tests make them short.
    static inet::Timeouts RequestTimeouts();
    static void SetRequestTimeouts(const inet::Timeouts& timeouts);

private:
    void DrawNotice(gdi::Dc& dc, const RECT& client, const std::string& text);
    void HideWaitTip();

    CGeoViewPort m_ViewPort;
    std::unique_ptr<CGeoTessalyTool> m_pTool;
    std::unique_ptr<CGeoPanningTool> m_pPanTool;
    std::unique_ptr<CGeoScrollTool> m_pScrollTool;
    POINT m_ptDragged{};  // where the pointer was at the last step of a drag with the right button
    double m_dMouseX = 0;
    double m_dMouseY = 0;
    CTitleTip m_TitleTip;
    bool m_bFirstPaint = true;
    CGeoBound m_MapBound;
    bool m_bWaitTip = false;
    QImage m_Picture;
    std::string m_strBaseURL;
    std::string m_strFailure;
    int m_nRequests = 0;
};
