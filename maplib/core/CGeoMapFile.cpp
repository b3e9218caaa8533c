/*
 * Draws the labelled legend box for the readers derived from CGeoMapFile and defines the class's
 * virtual destructor.
 */
#include "maplib/core/CGeoMapFile.h"

#include <cstring>

CGeoMapFile::~CGeoMapFile() = default;

void CGeoMapFile::DrawLabelledBox(gdi::HDC dc, const RECT* rect, const char* text, COLORREF pen)
{
    // Without a DC or rectangle nothing is drawn; a null text still gives the box.
    if (!dc || !rect)
        return;
    LOGFONTA log;
    log.lfHeight = 13;
    log.lfWidth = 5;
    log.lfWeight = FW_THIN;
    log.lfItalic = 1;
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfPitchAndFamily = FF_SWISS;
    std::strcpy(log.lfFaceName, "Arial");
    // SelectObject returns what it replaces. Any return added below this point must first put
    // these objects back.
    gdi::HPEN oldPen = dc->SelectObject(gdi::CreatePen(PS_SOLID, 0, pen));
    gdi::HBRUSH oldBrush = dc->SelectObject(gdi::CreateSolidBrush(RGB(192, 192, 192)));
    gdi::HFONT oldFont = dc->SelectObject(gdi::CreateFontIndirect(log));
    const COLORREF oldText = dc->SetTextColor(RGB(64, 64, 64));
    dc->SetBkMode(TRANSPARENT);
    dc->Rectangle(rect->left, rect->top, rect->right, rect->bottom);
    if (text)
        dc->TextOut(rect->left + 3, rect->top + 1, text);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldFont);
}
