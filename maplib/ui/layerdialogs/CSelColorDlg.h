// The custom colours of the colour dialog: 20 values kept for the whole process, all white until
// the user changes them.
#pragma once

#include "platform/gdi/Gdi.h"

#include <array>

class CSelColorDlg {
public:
    static constexpr int CustomColorCount = 20;
    static std::array<COLORREF, CustomColorCount>& CustomColors();
};
