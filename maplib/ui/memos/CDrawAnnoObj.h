// A map memo: a note pinned to a world position, drawn as a 16 × 16 icon at its anchor and, unless
// it is collapsed, a speech balloon beside the icon with a grey title bar (grip, title, close box)
// and a white content area. All points and rectangles are client pixels of the map window.
//
// The memo archive is the class library's form of a memo list: the list's count, then each memo as
// a serial object of class "CDrawAnnoObj" (schema 0) followed by its record (position, direction,
// icon, collapsed flag, content, title; texts in CP949 with their length prefix). A reader checks
// every length against the data; a bad archive gives no memos at all.
#pragma once

#include "maplib/core/CGeoBound.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGeoViewPort;

// Hit codes of a memo part.
constexpr int ANNO_HIT_NONE = 0;
constexpr int ANNO_HIT_BODY = 1;
constexpr int ANNO_HIT_TITLE = 2;
constexpr int ANNO_HIT_CLOSE = 3;
constexpr int ANNO_HIT_ICON = 4;
constexpr int ANNO_HIT_GRIP = 5;

class CDrawAnnoObj {
public:
    CDrawAnnoObj() = default;
    explicit CDrawAnnoObj(const tagXPOINT_DBL& position) : m_ptPos(position) {}
    virtual ~CDrawAnnoObj() = default;

    // True when the anchor lies inside the bound, edges included.
    virtual bool IsInBound(const CGeoBound* bound) const;

    void Draw(gdi::Dc& dc, const CGeoBound* viewBound, const gdi::ImageList* icons, CGeoViewPort* view);
    int HitPart(CGeoViewPort* view, const POINT* point);
    bool IntersectBalloon(const RECT* candidate, const CGeoBound* viewBound, CGeoViewPort* view);
    void GetUpdateRect(CGeoViewPort* view, RECT* out);
    // These read the points the last geometry step computed (of this memo, called right before).
    void GetBalloonRect(RECT* out) const;
    void GetTitleBarRect(RECT* out) const;
    void GetTitleRect(RECT* out) const;
    void GetBodyRect(RECT* out) const;
    void DrawOutline(gdi::Dc& dc, CGeoViewPort* view);
    void DrawClosePressed(gdi::Dc& dc, CGeoViewPort* view);

    // Computes the nine balloon points around the anchor's client point into the shared array.
    void CalcPoints(CGeoViewPort* view);
    static const std::array<POINT, 9>& Points() { return s_Points; }
    // The close box and grip of the points computed last.
    static RECT CloseBoxRect();
    static RECT GripRect();

    // Line count of a content: 1 + line feeds.
    static int LinesOf(const std::string& content);

    // The memo record: position, direction, icon, collapsed flag, content and title.
    void Store(std::string& archive) const;
    std::string m_strTitle;
    std::string m_strContent;
    std::string m_strKey;
    int m_nLines = 1;
    int m_nDirection = 0;
    int m_nIcon = 0;
    tagXPOINT_DBL m_ptPos{};
    int m_bCollapsed = 0;

private:
    static std::array<POINT, 9> s_Points;
};

// The archive of a memo list, as written and read back.
std::string WriteAnnoArchive(const std::vector<std::unique_ptr<CDrawAnnoObj>>& memos);
// The memos of an archive; nullopt when the archive is bad (nothing is loaded then).
std::optional<std::vector<std::unique_ptr<CDrawAnnoObj>>> ReadAnnoArchive(const std::uint8_t* data, std::size_t size);
