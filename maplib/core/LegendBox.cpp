/*
 * Draws a white box with a black outline and a short italic text near its upper left corner, in
 * the caller's colour. The previous pen, brush, font and text colour are kept and selected again
 * at the end.
 */
#include "maplib/core/LegendBox.h"

#include <cstring>

void DrawLegendBox(gdi::HDC dc, const RECT* rect, const char* letters, COLORREF textColour)
{
    if (!dc || !rect || !letters)
        return;
    LOGFONTA log;
    log.lfHeight = 13;
    log.lfWidth = 5;
    log.lfWeight = 100;
    log.lfItalic = 1;
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfPitchAndFamily = 0x20;
    std::strncpy(log.lfFaceName, "Arial", LF_FACESIZE - 1);
    const gdi::HPEN oldPen = dc->SelectObject(gdi::CreatePen(PS_SOLID, 0, RGB(0, 0, 0)));
    const gdi::HBRUSH oldBrush = dc->SelectObject(gdi::CreateSolidBrush(RGB(255, 255, 255)));
    const gdi::HFONT oldFont = dc->SelectObject(gdi::CreateFontIndirect(log));
    const COLORREF oldColour = dc->SetTextColor(textColour);
    dc->SetBkMode(TRANSPARENT);
    // The box goes first because its white fill would cover the letters.
    dc->Rectangle(rect->left, rect->top, rect->right, rect->bottom);
    dc->TextOut(rect->left + 3, rect->top + 1, letters);
    dc->SetTextColor(oldColour);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldFont);
}
