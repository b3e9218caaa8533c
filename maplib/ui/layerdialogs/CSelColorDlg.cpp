/*
 * Holds one shared array of colours, filled with white on the first call and handed out by
 * reference.
 */
#include "maplib/ui/layerdialogs/CSelColorDlg.h"

std::array<COLORREF, CSelColorDlg::CustomColorCount>& CSelColorDlg::CustomColors()
{
    static std::array<COLORREF, CustomColorCount> colours = [] {
        std::array<COLORREF, CustomColorCount> white;
        white.fill(RGB(255, 255, 255));
        return white;
    }();
    return colours;
}
