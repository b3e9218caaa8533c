// The library's memo icons (bitmap 2020): a strip of 16 × 16 icons on the mask colour cyan.
#pragma once

#include "platform/gdi/Gdi.h"

#include <QImage>

constexpr COLORREF MemoIconMask = RGB(0, 255, 255);
constexpr int MemoIconCount = 16;
// The strip, MemoIconCount × 16 pixels wide and 16 high.
QImage MemoIconStrip();
