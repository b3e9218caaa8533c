// The memo operations of the multipurpose mouse tool: hit testing, pressing and re-aiming, creating
// and moving memos, the in-place editors, the memo manager and the memo tip.
#include "maplib/core/CGeoViewPort.h"
#include "maplib/ui/memos/AnnoEditors.h"
#include "maplib/ui/memos/CAnnoManagerDlg.h"
#include "maplib/ui/memos/CDrawAnnoObj.h"
#include "maplib/ui/pickers/CBitmapPicker.h"
#include "maplib/ui/tools/CGeoTessalyTool.h"
#include "maplib/ui/tools/ToolHost.h"
#include "maplib/ui/UiDraw.h"

#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace {

QWidget* WidgetOf(gdi::HWND wnd) { return qobject_cast<QWidget*>(wnd); }

RECT Grown(RECT r, int by) { return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

void InvalidateMemo(gdi::HWND wnd, CDrawAnnoObj* memo, CGeoViewPort* view)
{
    RECT update;
    memo->GetUpdateRect(view, &update);
    maptools::InvalidateRect(wnd, &update, false);
}

// The XOR outline of a balloon being re-aimed.
void XorOutline(gdi::HWND wnd, CDrawAnnoObj* memo, CGeoViewPort* view)
{
    const auto dc = maptools::GetWindowDC(wnd);
    if (!dc)
        return;
    // XOR drawing undoes itself: a second call with the memo unchanged restores the pixels. A
    // change of direction therefore needs one call before it and one after it.
    dc->SetROP2(R2_XORPEN);
    gdi::HPEN oldPen = dc->SelectObject(gdi::CreatePen(PS_SOLID, 3, RGB(172, 172, 172)));
    gdi::HBRUSH oldBrush = dc->SelectObject(gdi::CreateBrushIndirect(LOGBRUSH{BS_HOLLOW, 0, 0}));
    memo->DrawOutline(*dc, view);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

QRect QtRectOf(const RECT& r) { return ui::QtRect(r); }

}  // namespace

// Detaches the windows that can refer to memos but leaves m_pAnnoDlg and both global editor
// pointers set; ForgetEditorsOf is what clears the globals.
void CGeoTessalyTool::DetachMemoWindows()
{
    if (m_pAnnoDlg)
        m_pAnnoDlg->Detach();
    if (g_pAnnoEdit)
        g_pAnnoEdit->Detach();
    if (g_pAnnoTitleEdit)
        g_pAnnoTitleEdit->Detach();
}

// Qt's native key code differs between platforms, so the keys listed here get their VK_ value
// explicitly. Both Enter keys become VK_RETURN; other keys keep the native code.
MSG KeyMessage(gdi::HWND window, std::uint32_t message, const QKeyEvent* event)
{
    MSG msg{window, message, static_cast<std::intptr_t>(event->nativeVirtualKey()), 0};
    switch (event->key()) {
    case Qt::Key_Escape: msg.wParam = VK_ESCAPE; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: msg.wParam = VK_RETURN; break;
    case Qt::Key_Tab: msg.wParam = VK_TAB; break;
    default: break;
    }
    return msg;
}

gdi::HWND CGeoTessalyTool::MapWindow() const { return m_pViewPort->m_hWnd ? m_pViewPort->m_hWnd : m_hWnd; }

void CGeoTessalyTool::DrawMemos(gdi::Dc& dc)
{
    gdi::HPEN oldPen = dc.SelectObject(gdi::CreatePen(PS_SOLID, 0, RGB(0, 0, 0)));
    gdi::HBRUSH oldBrush = dc.SelectObject(gdi::CreateSolidBrush(RGB(0, 0, 0)));
    gdi::HFONT oldFont = dc.SelectObject(m_Font);
    const CGeoBound view = m_pViewPort->GetViewBound();
    // List order is the stacking order: later memos paint over earlier ones, and HitTest walks the
    // list backwards to match.
    for (const auto& memo : m_AnnoList)
        memo->Draw(dc, &view, &m_ImageList, m_pViewPort);
    // An edited memo lies on top.
    if (g_pAnnoTitleEdit && g_pAnnoTitleEdit->m_pAnno)
        g_pAnnoTitleEdit->m_pAnno->Draw(dc, &view, &m_ImageList, m_pViewPort);
    if (g_pAnnoEdit && g_pAnnoEdit->m_pAnno)
        g_pAnnoEdit->m_pAnno->Draw(dc, &view, &m_ImageList, m_pViewPort);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldFont);
}

// Finds the topmost memo part under a client point; out may be null. Even a mere query moves the
// focus to the map window.
int CGeoTessalyTool::HitTest(CPoint point, CDrawAnnoObj** out)
{
    if (out)
        *out = nullptr;
    const gdi::HWND wnd = MapWindow();
    maptools::SetFocus(wnd);
    const RECT client = Grown(maptools::GetClientRect(wnd), 10);
    const CGeoBound bound = m_pViewPort->RectToBound(&client);
    int code = ANNO_HIT_NONE;
    for (auto it = m_AnnoList.rbegin(); it != m_AnnoList.rend(); ++it) {
        CDrawAnnoObj* memo = it->get();
        if (!memo->IsInBound(&bound))
            continue;
        code = memo->HitPart(m_pViewPort, &point);
        if (code != ANNO_HIT_NONE) {
            if (out)
                *out = memo;
            break;
        }
    }
    // While the memo manager is open, any hit but the grip is reported as none, yet out still
    // holds the memo found. Callers must go by the code, not the pointer alone.
    if (m_pAnnoDlg && code != ANNO_HIT_GRIP)
        code = ANNO_HIT_NONE;
    return code;
}

// Handles the press and returns true when it landed on a memo part. The code and memo stay in
// m_nSelHit and m_pSelAnno for SelectMouseMove and SelectLButtonUp.
bool CGeoTessalyTool::IsSelectMode(gdi::HWND wnd, unsigned, const CPoint& p)
{
    m_nSelHit = HitTest(p, &m_pSelAnno);
    if (m_nSelHit == ANNO_HIT_CLOSE && m_pSelAnno) {
        if (const auto dc = maptools::GetWindowDC(wnd))
            m_pSelAnno->DrawClosePressed(*dc, m_pViewPort);
    } else if (m_nSelHit == ANNO_HIT_GRIP && m_pSelAnno) {
        // The anchor is the memo's position in client pixels. The outline drawn next is the one
        // the first mouse move erases.
        m_ptAnchor = m_pViewPort->WorldToClient_Point(m_pSelAnno->m_ptPos);
        XorOutline(wnd, m_pSelAnno, m_pViewPort);
    }
    return m_nSelHit != ANNO_HIT_NONE;
}

void CGeoTessalyTool::SelectMouseMove(gdi::HWND wnd, unsigned, const POINT& p)
{
    if (m_nSelHit != ANNO_HIT_GRIP || !m_pSelAnno)
        return;
    m_ptStart = m_ptCurrent = p;
    XorOutline(wnd, m_pSelAnno, m_pViewPort);
    // Client y grows downwards, so a negative dy means above the anchor. With the anchor at (200,
    // 150), a cursor at (230, 120) gives dx 30 and dy -30, so direction 0; (170, 180) gives
    // direction 2. A zero dx or dy falls through to direction 1.
    const int dx = p.x - m_ptAnchor.x;
    const int dy = p.y - m_ptAnchor.y;
    if (dx > 0 && dy < 0)
        m_pSelAnno->m_nDirection = 0;
    else if (dx > 0 && dy > 0)
        m_pSelAnno->m_nDirection = 3;
    else if (dx < 0 && dy > 0)
        m_pSelAnno->m_nDirection = 2;
    else
        m_pSelAnno->m_nDirection = 1;
    XorOutline(wnd, m_pSelAnno, m_pViewPort);
}

void CGeoTessalyTool::SelectLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p)
{
    End(wnd, flags, p);
    UpdateAnnoObjs(wnd, m_nSelHit, m_pSelAnno);
    maptools::ReleaseCapture(wnd);
    m_nSelHit = 0;
}

// Tries directions 0, 1, 3 and 2 in that order and returns the first whose rectangle meets no
// other memo's balloon. If all four are taken the result is random.
int CGeoTessalyTool::ChooseFreeDirection(gdi::HWND wnd, CDrawAnnoObj* memo, bool expanding)
{
    const POINT a = m_pViewPort->WorldToClient_Point(memo->m_ptPos);
    // A nominal box 120 pixels wide and 43 high: with the anchor at (200, 100), direction 0 covers
    // x 200 to 320 and y 32 to 75.
    RECT first{a.x, a.y - 68, a.x + 120, a.y - 25};
    // A memo about to open has its balloon measured in direction 0. This overwrites m_nDirection,
    // so the caller has to assign the returned value.
    if (expanding) {
        memo->m_nDirection = 0;
        memo->CalcPoints(m_pViewPort);
        memo->GetBalloonRect(&first);
    }
    const std::array<std::pair<int, RECT>, 4> candidates = {{
        {0, first},
        {1, RECT{a.x - 120, a.y - 68, a.x, a.y - 25}},
        {3, RECT{a.x, a.y + 25, a.x + 120, a.y + 68}},
        {2, RECT{a.x - 120, a.y + 25, a.x, a.y + 68}},
    }};
    const RECT client = maptools::GetClientRect(wnd);
    const CGeoBound view = m_pViewPort->RectToBound(&client);
    for (const auto& entry : candidates) {
        // The rectangle by name, not as a structured binding: clang 14 (the fuzz build) cannot capture one.
        const RECT& candidate = entry.second;
        const bool taken = std::any_of(m_AnnoList.begin(), m_AnnoList.end(), [&](const auto& other) {
            return other.get() != memo && other->IntersectBalloon(&candidate, &view, m_pViewPort);
        });
        if (!taken)
            return entry.first;
    }
    return std::rand() % 4;
}

void CGeoTessalyTool::DrawAnnoLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p)
{
    auto memo = std::make_unique<CDrawAnnoObj>(m_pViewPort->ClientToWorld_Point(p));
    // The raw pointer stays valid after the move, since the list takes over the same object.
    CDrawAnnoObj* added = memo.get();
    added->m_nIcon = m_pIconPicker ? m_pIconPicker->GetBitmap() : 0;
    added->m_nDirection = ChooseFreeDirection(wnd, added, false);
    added->m_strTitle = "제목없음";
    m_AnnoList.push_back(std::move(memo));
    if (m_pAnnoDlg)
        m_pAnnoDlg->AddItem(added);
    UpdateAnnoObjs(wnd, ANNO_HIT_TITLE, added);
    InvalidateMemo(wnd, added, m_pViewPort);
    End(wnd, flags, p);
    SetMode(wnd, MODE_SELECT);
}

// Passes the clicked world position to the memo manager; with no manager open, the click merely
// returns the tool to select mode.
void CGeoTessalyTool::ChangeAnnoPosLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p)
{
    End(wnd, flags, p);
    SetMode(wnd, MODE_SELECT);
    const tagXPOINT_DBL world = m_pViewPort->ClientToWorld_Point(p);
    if (m_pAnnoDlg)
        m_pAnnoDlg->ChangePosition(world.x, world.y);
}

// Adds a memo from given data without opening an editor or requesting a repaint. Null strings
// become empty, and the direction is random, with no search for free space.
void CGeoTessalyTool::AddAnnoObject(gdi::HWND, const char* key, const char* title, const char* content, long icon,
                                    double x, double y)
{
    auto memo = std::make_unique<CDrawAnnoObj>(tagXPOINT_DBL{x, y});
    memo->m_nDirection = std::rand() % 4;
    memo->m_nIcon = static_cast<int>(icon);
    memo->m_strTitle = title ? title : "";
    memo->m_strContent = content ? content : "";
    memo->m_nLines = CDrawAnnoObj::LinesOf(memo->m_strContent);
    memo->m_bCollapsed = 0;
    memo->m_strKey = key ? key : "";
    CDrawAnnoObj* added = memo.get();
    m_AnnoList.push_back(std::move(memo));
    if (m_pAnnoDlg)
        m_pAnnoDlg->AddItem(added);
}

// Closes the editors bound to the memo; null matches any editor. It has to run before a memo is
// destroyed, because the editors hold a plain pointer to it.
void CGeoTessalyTool::ForgetEditorsOf(const CDrawAnnoObj* memo)
{
    if (g_pAnnoEdit && (!memo || g_pAnnoEdit->m_pAnno == memo)) {
        // The global is emptied first, so code run by Detach or hide no longer finds this editor.
        // deleteLater keeps the object alive until the event loop resumes, which matters if the
        // call came from the editor's own event.
        CAnnoEdit* editor = std::exchange(g_pAnnoEdit, nullptr);
        editor->Detach();
        editor->hide();
        editor->deleteLater();
    }
    if (g_pAnnoTitleEdit && (!memo || g_pAnnoTitleEdit->m_pAnno == memo)) {
        CAnnoInPlaceEdit* editor = std::exchange(g_pAnnoTitleEdit, nullptr);
        editor->Detach();
        editor->hide();
        editor->deleteLater();
    }
}

void CGeoTessalyTool::ClearObjects()
{
    // Pointers to memos are dropped before the memos themselves: first the editors and the
    // selection, then the list, and then the manager refreshes.
    ForgetEditorsOf(nullptr);
    if (m_pSelAnno)
        m_pSelAnno = nullptr;
    m_AnnoList.clear();
    if (m_pAnnoDlg)
        m_pAnnoDlg->RefreshList();
    m_pAnnoIcons.reset();
    if (m_pAnnoDlg)
        m_pAnnoDlg->m_List.SetSmallImageList(nullptr);
}

// Works as a switch: one call opens the manager, the next closes it. Without memo icons, as after
// ClearObjects, it does nothing.
void CGeoTessalyTool::ShowAnnoDlg(gdi::HWND wnd)
{
    if (!m_pAnnoIcons)
        return;
    if (!m_pAnnoDlg) {
        auto* dialog = new CAnnoManagerDlg(WidgetOf(wnd));
        dialog->m_pAnnoList = &m_AnnoList;
        dialog->m_pTool = this;
        m_pAnnoDlg = dialog;
        dialog->Create();
        dialog->show();
    } else {
        m_pAnnoDlg->DestroyWindow();
        m_pAnnoDlg = nullptr;
    }
}

namespace {

// Opens an editor of the memo on the rectangle its getter gives, with the text of the field.
template <typename Editor>
void OpenEditor(gdi::HWND wnd, CGeoTessalyTool* tool, CDrawAnnoObj* memo, void (CDrawAnnoObj::*rectOf)(RECT*) const,
                const std::string& text)
{
    QWidget* window = WidgetOf(wnd);
    if (!window)
        return;
    memo->CalcPoints(tool->m_pViewPort);
    RECT rect;
    (memo->*rectOf)(&rect);
    auto* editor = new Editor(window, tool, memo);
    editor->setFont(tool->m_Font->QtFont());
    editor->Open(QtRectOf(rect), text);
}

}  // namespace

void CGeoTessalyTool::OpenContentEditor(gdi::HWND wnd, CDrawAnnoObj* memo)
{
    OpenEditor<CAnnoEdit>(wnd, this, memo, &CDrawAnnoObj::GetBodyRect, memo->m_strContent);
}

void CGeoTessalyTool::OpenTitleEditor(gdi::HWND wnd, CDrawAnnoObj* memo)
{
    OpenEditor<CAnnoInPlaceEdit>(wnd, this, memo, &CDrawAnnoObj::GetTitleRect, memo->m_strTitle);
}

// Carries out the action of a hit part. With the manager open, re-aiming is the one action left,
// though the focus still moves.
void CGeoTessalyTool::UpdateAnnoObjs(gdi::HWND wnd, int code, CDrawAnnoObj* memo)
{
    if (!memo)
        return;
    maptools::SetFocus(wnd);
    if (m_pAnnoDlg && code != ANNO_HIT_GRIP)
        return;
    switch (code) {
    case ANNO_HIT_NONE: return;
    case ANNO_HIT_BODY: OpenContentEditor(wnd, memo); break;
    case ANNO_HIT_TITLE: OpenTitleEditor(wnd, memo); break;
    case ANNO_HIT_CLOSE: memo->m_bCollapsed = 1; break;
    case ANNO_HIT_ICON:
        memo->m_nDirection = ChooseFreeDirection(wnd, memo, true);
        memo->m_bCollapsed = 0;
        break;
    // The whole window is repainted, since the balloon may have changed sides and the last XOR
    // outline must disappear.
    case ANNO_HIT_GRIP: maptools::InvalidateRect(wnd, nullptr, false); return;
    default: break;
    }
    InvalidateMemo(wnd, memo, m_pViewPort);
}

// Returns 1 when the key is used up here and 0 when it should go on to the editor.
int CGeoTessalyTool::PreTranslateMemoKey(const MSG* msg)
{
    const gdi::HWND wnd = MapWindow();
    if (msg->message == WM_KEYDOWN) {
        if (g_pAnnoTitleEdit) {
            if (msg->wParam != VK_RETURN && msg->wParam != VK_TAB)
                return 0;
            UpdateAnnoObjs(wnd, ANNO_HIT_BODY, g_pAnnoTitleEdit->m_pAnno);
            return 1;
        }
        if (g_pAnnoEdit && msg->wParam == VK_RETURN) {
            CDrawAnnoObj* memo = g_pAnnoEdit->m_pAnno;
            if (!memo)
                return 0;
            // Return can take a memo to five lines at most: at 4 the count becomes 5 and the key
            // passes, at 5 the key is used up.
            if (memo->m_nLines >= 5)
                return 1;
            // The balloon and the editor grow before the editor receives the key, so the new line
            // has room at once.
            ++memo->m_nLines;
            InvalidateMemo(wnd, memo, m_pViewPort);
            RECT body;
            memo->GetBodyRect(&body);
            g_pAnnoEdit->setGeometry(QtRectOf(body));
            g_pAnnoEdit->setFocus(Qt::OtherFocusReason);
            g_pAnnoEdit->activateWindow();
            return 0;
        }
        return 0;
    }
    if (msg->message == WM_KEYUP && g_pAnnoEdit && g_pAnnoEdit->m_pAnno) {
        CDrawAnnoObj* memo = g_pAnnoEdit->m_pAnno;
        // Deleting or pasting can change the number of lines without Return, so the text is
        // counted again. If Return raised the count from 2 to 3 and the recount gives 3, nothing
        // changes.
        const int lines = CDrawAnnoObj::LinesOf(g_pAnnoEdit->Text());
        if (lines != memo->m_nLines) {
            memo->m_nLines = lines;
            InvalidateMemo(wnd, memo, m_pViewPort);
            RECT body;
            memo->GetBodyRect(&body);
            g_pAnnoEdit->setGeometry(QtRectOf(body));
        }
    }
    return 0;
}

void CGeoTessalyTool::OnShowToolTip(bool show)
{
    if (!show)
        m_TitleTip.hide();
    if (g_pAnnoEdit || g_pAnnoTitleEdit)
        return;
    auto* window = WidgetOf(m_pViewPort->m_hWnd);
    // This test must precede HitTest, which sets the focus itself and could otherwise pull it away
    // from another window.
    if (!window || !window->hasFocus())
        return;
    const QPoint cursor = window->mapFromGlobal(QCursor::pos());
    const POINT at{cursor.x(), cursor.y()};
    CDrawAnnoObj* memo = nullptr;
    m_nTipHit = HitTest(CPoint(at), &memo);
    // A tip needs the cursor to be at the last recorded move point with no flags set; m_nTipHit is
    // updated either way.
    if (!show || !memo || !(at == m_ptLastMove) || m_nLastMoveFlags != 0)
        return;
    memo->CalcPoints(m_pViewPort);
    RECT rect;
    if (m_nTipHit == ANNO_HIT_TITLE) {
        memo->GetTitleRect(&rect);
        m_TitleTip.Show(QtRectOf(rect), memo->m_strTitle, 0, 0);
    } else if (m_nTipHit == ANNO_HIT_BODY) {
        memo->GetBodyRect(&rect);
        m_TitleTip.Show(QtRectOf(rect), memo->m_strContent, 0, 0);
    }
}
