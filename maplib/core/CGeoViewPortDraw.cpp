// The draw cycle of the view port, its drawing objects, the layer styles and the symbols.
#include "maplib/core/CGeoViewPort.h"
#include "maplib/codecs/Diagnostics.h"

#include "maplib/core/CGeoXLayerManager.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

// Reports a style request for a layer the table does not hold. The message waits until the paint
// that raised it is over: a modal box inside a paint would paint again.
void ReportLayerStyleError(int layer, const std::string& table)
{
    // Layer and table are captured by value, because the lambda may run from the event loop after
    // this function has returned and its arguments are gone.
    auto show = [layer, table] {
        try {
            ShowDiagnosticAt(table, DiagnosticUnit::Layer, layer, "Error...!!!!!!");
        } catch (...) {
            // Nothing can be done about a failed message box at this point.
        }
    };
    // A zero timer fires on the next turn of the event loop, after the running paint has returned.
    // Without an application object there is no loop to wait for, so the message is shown at once.
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), show);
    else
        show();
}

// The face in a style record may fill its array without a terminating zero, so strnlen stops at
// capacity. At most LF_FACESIZE − 1 characters are taken, and the cleared array supplies the
// terminator: a face of 32 characters is cut to 31.
void CopyFaceName(LOGFONTA& font, const char* face, std::size_t capacity)
{
    const std::size_t length = std::min(strnlen(face, capacity), static_cast<std::size_t>(LF_FACESIZE - 1));
    std::memset(font.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(font.lfFaceName, face, length);
}

// Weight, italic, underline, strike-out, character set and face of a text style record.
void TakeFontOf(LOGFONTA& font, const TEXT_ATTR& attr, std::uint8_t charSet)
{
    font.lfWeight = (attr.TextFlags & XTEXT_BOLD) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (attr.TextFlags & XTEXT_ITALIC) ? 1 : 0;
    font.lfUnderline = (attr.TextFlags & XTEXT_UNDERLINE) ? 1 : 0;
    font.lfStrikeOut = (attr.TextFlags & XTEXT_STRIKEOUT) ? 1 : 0;
    font.lfCharSet = charSet;
    CopyFaceName(font, attr.FaceName, sizeof attr.FaceName);
}

}  // namespace

// The switches are kept in members even when dc is null. The background colour is also stored for
// transparent text, not just for the opaque case.
void CGeoViewPort::SetTextBackground(gdi::HDC dc, const TEXT_ATTR& attr)
{
    m_bLabelOverlap = (attr.TextFlags & XTEXT_OVERLAP) ? 1 : 0;
    m_bTextHalo = (attr.TextFlags & XTEXT_HALO) ? 1 : 0;
    m_crTextBack = attr.BackgroundColor;
    if (attr.TextFlags & XTEXT_TRANSPARENT) {
        if (dc)
            dc->SetBkMode(TRANSPARENT);
        m_bTextOpaque = 0;
    } else {
        if (dc) {
            dc->SetBkColor(attr.BackgroundColor);
            dc->SetBkMode(OPAQUE);
        }
        m_bTextOpaque = 1;
    }
}

int CGeoViewPort::GetLayerNumber() const { return m_pLayerControls ? m_pLayerControls->GetLayerCount() : 0; }

// ---- draw cycle

int CGeoViewPort::DrawBegin(gdi::HWND window, gdi::HDC dc)
{
    // Counts the cycles begun and not yet ended; Flush takes this one off again, so every
    // DrawBegin needs its Flush.
    ++m_nDrawNest;
    m_bDrawStop = 0;
    m_hWindowDC = dc;
    m_hWnd = window;
    m_nDrawSteps = 0;
    m_bDrawStarted = 1;
    m_dSmallWorld = ClientToWorld(3);
    m_lSmallXWorld = ClientToXWorld(3);
    if (m_bRedraw == 1)
        m_nLabelCount = 0;
    if (m_hBitmap) {
        // The back buffer can be drawn on only while it is selected into a memory DC. The bitmap
        // it displaces is kept so that Flush can select it back before the DC goes.
        m_hMemDC = gdi::Dc::CreateCompatibleDC(dc);
        m_hOldBitmap = m_hMemDC->SelectObject(m_hBitmap.get());
        m_hDrawDC = m_hMemDC.get();
    } else {
        m_hDrawDC = dc;
    }
    // Even without a drawing DC the cycle counts as started and the result is 1, so the caller
    // still ends it with Flush.
    if (!m_hDrawDC)
        return 1;
    // Nothing is drawn outside the client rectangle.
    m_hDrawDC->SelectClipRect(&m_rcClient);
    // Without the redraw flag nothing is erased: the cycle draws over the picture the back buffer
    // or window already shows.
    if (m_bRedraw) {
        const gdi::HBRUSH background = gdi::CreateSolidBrush(m_crBackground);
        m_hDrawDC->FillRect(m_rcClient, *background);
    }
    // Selects pen, brush and font built from the last styles set, so drawing before the first
    // style call of this cycle uses those.
    BackupDeviceHandles(m_hDrawDC);
    m_hDrawDC->SetTextAlign(TA_CENTER);
    m_hDrawDC->SetBkMode(TRANSPARENT);
    return 1;
}

int CGeoViewPort::DrawTest()
{
    // The counter goes up before it is compared: calls 1 to 5000 leave it at 5000 or less, call
    // 5001 shows the buffer and sets it back to 0. A stop stays in force until the next DrawBegin
    // clears it.
    ++m_nDrawSteps;
    if (m_bDrawStop)
        return 0;
    if (m_nDrawSteps > DrawStepsPerShow) {
        m_nDrawSteps = 0;
        BitmapToScreen();
    }
    return 1;
}

void CGeoViewPort::BitmapToScreen()
{
    // Does nothing when the cycle draws straight to the window, as the picture is already there.
    if (!m_hMemDC || m_hDrawDC != m_hMemDC.get() || !m_hWindowDC)
        return;
    m_hWindowDC->BitBlt(0, 0, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top, *m_hMemDC, 0,
                        0);
}

int CGeoViewPort::Flush()
{
    // The order matters: the DC gets its own pen, brush and font back while it still exists, the
    // picture is copied while the bitmap is still selected, and the bitmap is released before the
    // memory DC is destroyed.
    if (m_hDrawDC)
        RestoreDeviceHandles(m_hDrawDC);
    if (m_hMemDC && m_hDrawDC == m_hMemDC.get()) {
        BitmapToScreen();
        m_hMemDC->SelectObject(m_hOldBitmap);
        m_hOldBitmap = nullptr;
        m_hMemDC.reset();
        // Keeps m_hDrawDC from pointing at the memory DC just destroyed.
        m_hDrawDC = m_hWindowDC;
    }
    // The next cycle draws over this picture unless SetRedrawFlag is called first.
    m_bRedraw = 0;
    m_bDrawStarted = 0;
    --m_nDrawNest;
    return 1;
}

void CGeoViewPort::BackupDeviceHandles(gdi::HDC dc)
{
    if (!dc)
        return;
    // SelectObject hands back the object it replaces; the three kept here are what
    // RestoreDeviceHandles selects again.
    m_hOldPen = dc->SelectObject(gdi::CreatePenIndirect(m_LogPen));
    m_hOldBrush = dc->SelectObject(gdi::CreateBrushIndirect(m_LogBrush));
    m_hOldFont = dc->SelectObject(gdi::CreateFontIndirect(m_LogFont));
}

void CGeoViewPort::RestoreDeviceHandles(gdi::HDC dc)
{
    if (!dc)
        return;
    // The objects of the cycle are dropped here, the DC's own selected back.
    if (m_hOldPen)
        dc->SelectObject(std::move(m_hOldPen));
    if (m_hOldBrush)
        dc->SelectObject(std::move(m_hOldBrush));
    if (m_hOldFont)
        dc->SelectObject(std::move(m_hOldFont));
    // Empties the members whatever the moves left in them, so that a second restore without a new
    // backup selects nothing.
    m_hOldPen.reset();
    m_hOldBrush.reset();
    m_hOldFont.reset();
}

void CGeoViewPort::DrawBitmap(gdi::HDC dc)
{
    if (!m_hBitmap || !dc)
        return;
    // Uses a memory DC of its own, so the picture can be copied outside a draw cycle, when
    // m_hMemDC is null.
    const auto memory = gdi::Dc::CreateCompatibleDC(dc);
    gdi::Bitmap* old = memory->SelectObject(m_hBitmap.get());
    dc->BitBlt(0, 0, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top, *memory, 0, 0);
    memory->SelectObject(old);
}

// ---- styles

void CGeoViewPort::SetLineStyle(gdi::HDC dc, const LINE_ATTR& attr)
{
    // The style is recorded even without a DC, because drawPolyPolyline reads style, width and
    // colour from m_LogPen; it draws styles above 4 with its own line routines instead of the
    // selected pen.
    m_LogPen.lopnStyle = static_cast<std::uint32_t>(attr.LineStyle);
    m_LogPen.lopnWidth = {attr.LineWidth, attr.LineWidth};
    m_LogPen.lopnColor = attr.LineColor;
    if (dc)
        dc->SelectObject(gdi::CreatePenIndirect(m_LogPen));
}

void CGeoViewPort::SetAreaStyle(gdi::HDC dc, const AREA_ATTR& attr)
{
    // The outline goes through SetLineStyle, so an area style also replaces the line style in
    // m_LogPen.
    SetLineStyle(dc, LINE_ATTR{attr.LineStyle, attr.LineWidth, attr.LineColor});
    m_LogBrush.lbStyle = static_cast<std::uint32_t>(attr.FillStyle);
    m_LogBrush.lbColor = attr.FillColor;
    m_LogBrush.lbHatch = attr.HatchStyle;
    if (dc)
        dc->SelectObject(gdi::CreateBrushIndirect(m_LogBrush));
}

void CGeoViewPort::SetSymbolStyle(gdi::HDC, const SYMBOL_ATTR& attr) { m_nSymbol = attr.SymbolIndex; }

void CGeoViewPort::SetTextStyle(gdi::HDC dc, const TEXT_ATTR& attr)
{
    // Records with two different heights use the second one, as the style dialog writes both equal.
    const std::int32_t height = attr.TextSize2;
    if (dc)
        dc->SetTextColor(attr.TextColor);
    if (attr.TextFlags & XTEXT_SYMBOL) {
        // Must be set before GetSymbolSize, which measures the symbol m_nSymbol names.
        m_nSymbol = attr.SymbolIndex;
        const int size = GetSymbolSize();
        // Smaller symbols bring the text closer. A size of 16 gives s = 4 and offsets of ±10, a
        // size of 20 gives s = 2 and ±12, any other size ±14; the last row of three uses 7 − s
        // downward, 3 for a size of 16.
        const int s = size == 16 ? 4 : size == 20 ? 2 : 0;
        struct Placement {
            std::uint16_t alignment;
            int offsetX, offsetY;
            std::uint32_t textAlign;
        };
        // The DC's alignment is the corner opposite to the offset, so that the text runs away from
        // the symbol: alignment 0 moves left and up and sets 10 (TA_RIGHT | TA_BOTTOM), alignment
        // 2 moves right and up and sets 8 (TA_LEFT | TA_BOTTOM).
        const Placement placements[] = {
            {0, s - 14, s - 14, 10},  {2, 14 - s, s - 14, 8},  {6, 0, s - 14, 14},
            {8, s - 14, 14 - s, 2},   {10, 14 - s, 14 - s, 0}, {14, 0, 14 - s, 6},
            {24, s - 14, 7 - s, 26},  {26, 14 - s, 7 - s, 24}, {30, 0, 7 - s, 30},
        };
        // The alignments in the table are distinct, so at most one row applies. An alignment not
        // listed leaves the offsets and the DC's text alignment as they were.
        for (const Placement& p : placements) {
            if (p.alignment != attr.Alignment)
                continue;
            m_nTextOffsetX = p.offsetX;
            m_nTextOffsetY = p.offsetY;
            if (dc)
                dc->SetTextAlign(p.textAlign);
        }
    } else {
        m_nTextOffsetX = 0;
        m_nTextOffsetY = 0;
        m_nSymbol = -1;
        if (dc)
            dc->SetTextAlign(attr.Alignment);
    }
    SetTextBackground(dc, attr);
    m_LogFont.lfHeight = height;
    // Zero lets the font mapper choose the width that suits the height.
    m_LogFont.lfWidth = 0;
    TakeFontOf(m_LogFont, attr, DEFAULT_CHARSET);
    m_LogFont.lfEscapement = attr.Escapement;
    if (dc)
        dc->SelectObject(gdi::CreateFontIndirect(m_LogFont));
}

void CGeoViewPort::SetFETextStyle(gdi::HDC dc, const TEXT_ATTR& attr)
{
    m_nTextOffsetX = 0;
    m_nTextOffsetY = 0;
    if (dc) {
        dc->SetTextColor(attr.TextColor);
        dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    }
    SetTextBackground(dc, attr);
    // Sizes are tenths of a world unit here, so the text grows and shrinks with the zoom: TextSize
    // 125 is 12.5 world units, 25 pixels at a zoom of 0.5. The width is kept apart in
    // m_nFETextWidth and not put into the font.
    m_LogFont.lfHeight = WorldToClient(attr.TextSize * 0.1);
    m_nFETextWidth = WorldToClient(attr.TextSize2 * 0.1);
    TakeFontOf(m_LogFont, attr, HANGUL_CHARSET);
    m_LogFont.lfEscapement = attr.Escapement;
    if (dc)
        dc->SelectObject(gdi::CreateFontIndirect(m_LogFont));
}

void CGeoViewPort::SetATextStyle(gdi::HDC dc, const TEXT_ATTR& attr)
{
    // The reverse of the other text styles: flag 0x10 asks for a white opaque background. The font is
    // made per object by the text drawing; m_dATextScale stays as it is (0).
    if (dc) {
        dc->SetTextColor(attr.TextColor);
        if (attr.TextFlags & XTEXT_TRANSPARENT) {
            dc->SetBkColor(RGB(255, 255, 255));
            dc->SetBkMode(OPAQUE);
        } else {
            dc->SetBkMode(TRANSPARENT);
        }
        dc->SetTextAlign(attr.Alignment);
    }
    // Height, width and escapement in m_LogFont keep what an earlier style left there.
    TakeFontOf(m_LogFont, attr, HANGUL_CHARSET);
}

void CGeoViewPort::SetLayerStyle(gdi::HDC dc, int layer)
{
    const XLAYER_CTRL* record = nullptr;
    // GetLayerNumber is 0 without a layer table, so this range test also protects the pointer used
    // on the next line.
    if (layer >= 0 && layer < GetLayerNumber())
        record = m_pLayerControls->GetLayer(layer);
    if (record) {
        switch (record->Type) {
        case XLAYER_LINE:
            SetLineStyle(dc, GetStyle<LINE_ATTR>(*record));
            break;
        case XLAYER_AREA:
        case XLAYER_TRISTRIP:
        case XLAYER_BUILDING:
            SetAreaStyle(dc, GetStyle<AREA_ATTR>(*record));
            break;
        case XLAYER_TEXT:
        case XLAYER_ETEXT:
            SetTextStyle(dc, GetStyle<TEXT_ATTR>(*record));
            break;
        case XLAYER_ATEXT:
            SetATextStyle(dc, GetStyle<TEXT_ATTR>(*record));
            break;
        case XLAYER_FETEXT:
            SetFETextStyle(dc, GetStyle<TEXT_ATTR>(*record));
            break;
        case XLAYER_SYMBOL:
            SetSymbolStyle(dc, GetStyle<SYMBOL_ATTR>(*record));
            break;
        default:
            break;
        }
    }
    // Set back for every layer first, as a transparent layer before this one may have left
    // R2_MASKPEN on the DC.
    if (dc)
        dc->SetROP2(R2_COPYPEN);
    if (!record)
        ReportLayerStyleError(layer, m_pLayerControls ? m_pLayerControls->m_strPath : std::string());
    else if ((record->Flags & XLAYER_TRANSPARENT) && dc)
        dc->SetROP2(R2_MASKPEN);
    // Sent after the table's style has been applied, so the window can change it for this layer.
    // It is sent for an index out of range too.
    gdi::SendMessage(m_hWnd, WM_GEO_LAYERSTYLE, layer, m_lStyleParam);
}

void CGeoViewPort::SetUserCustomStyle(int wParam, int lParam)
{
    if (m_hWnd)
        gdi::SendMessage(m_hWnd, WM_GEO_CUSTOMSTYLE, wParam, lParam);
}

// ---- symbols

void CGeoViewPort::DrawSymbol(CGeoXLayerManager* manager, std::int32_t index, std::int32_t x, std::int32_t y)
{
    // The cell is 32 pixels wide, so its top left corner lies 16 pixels before the point: a symbol
    // at (100, 50) is drawn from (84, 34).
    if (manager && m_hDrawDC)
        manager->m_ImageList.Draw(*m_hDrawDC, index, {x - 16, y - 16}, gdi::ILD_TRANSPARENT);
}

void CGeoViewPort::DrawSelectedSymbol(CGeoXLayerManager* manager, std::int32_t index, std::int32_t x, std::int32_t y)
{
    if (manager && m_hDrawDC)
        manager->m_ImageList.Draw(*m_hDrawDC, index, {x - 16, y - 16}, gdi::ILD_TRANSPARENT | gdi::ILD_BLEND50);
}

void CGeoViewPort::DrawSymbol(gdi::HDC dc, std::int32_t x, std::int32_t y)
{
    // Draws the symbol last chosen by SetSymbolStyle or by a text style with a symbol; a text
    // style without one sets the index to −1.
    if (m_pLayerControls && dc)
        m_pLayerControls->m_ImageList.Draw(*dc, m_nSymbol, {x - 16, y - 16}, gdi::ILD_TRANSPARENT);
}

void CGeoViewPort::DrawSelectedSymbol(gdi::HDC dc, std::int32_t x, std::int32_t y)
{
    if (m_pLayerControls && dc)
        m_pLayerControls->m_ImageList.Draw(*dc, m_nSymbol, {x - 16, y - 16}, gdi::ILD_TRANSPARENT | gdi::ILD_BLEND50);
}

int SymbolInkMargin(gdi::ImageList* list, int index, gdi::HDC like, gdi::Bitmap& cell)
{
    // Pixels the symbol does not touch must read as white, whatever the cell held before.
    cell.Image().fill(Qt::white);
    {
        const auto memory = gdi::Dc::CreateCompatibleDC(like);
        memory->SelectObject(&cell);
        if (list) {
            // Drawn in normal mode: the masked pixels take the list's background colour (white).
            const COLORREF background = list->SetBkColor(RGB(255, 255, 255));
            list->Draw(*memory, index, {0, 0}, gdi::ILD_NORMAL);
            list->SetBkColor(background);
        }
        memory->SelectObject(nullptr);
    }
    // 32 lies one past the last column and row, so it still stands after the scan when no ink was
    // found.
    int mx = 32;
    int my = 32;
    const QImage& image = cell.Image();
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            // The mask drops the alpha byte, so only red, green and blue decide whether a pixel is
            // white.
            if ((image.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu)
                continue;
            mx = std::min(mx, x);
            my = std::min(my, y);
        }
    }
    if (mx == 32 && my == 32)
        return 0;
    // Ink starting at column 8 and row 10 gives a margin of 8, from which GetSymbolSize makes 2 ×
    // (16 − 8) = 16.
    return std::min(mx, my);
}

int CGeoViewPort::GetSymbolSize()
{
    gdi::Bitmap cell(32, 32);
    // Without a layer table the cell stays white, the margin is 0 and the size 32.
    return 2 * (16 - SymbolInkMargin(m_pLayerControls ? &m_pLayerControls->m_ImageList : nullptr, m_nSymbol, m_hDrawDC, cell));
}
