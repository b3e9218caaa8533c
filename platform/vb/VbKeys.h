#pragma once

#include <Qt>

// Key codes of KeyDown/KeyUp as VB numbers them, and the bits of their Shift argument.
namespace vb::keys {

enum KeyCodes : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
    vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35,
    vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45,
    vbKeyDelete = 46, vbKeyF1 = 112, vbKeyF2 = 113,
};
enum ShiftBits : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Maps a Qt key to VB's key code (0 when VB has none).
int VbKeyCode(int qtKey);
// The Shift argument for Qt's modifiers.
int VbShift(Qt::KeyboardModifiers modifiers);

}  // namespace vb::keys
