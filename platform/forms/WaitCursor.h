#pragma once

// The hourglass of VB's Screen.MousePointer = vbHourglass, for a command that can keep the program busy
// for a while (opening or saving a large file, packing a folder): the wait cursor over every window of
// the program from construction to destruction. Scopes nest. A message box or common dialog shown
// meanwhile shows the ordinary pointer (NormalCursor), since it waits for the user, not the program.
namespace forms {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The ordinary pointer for the life of a dialog shown while a WaitCursor is in force; nothing otherwise.
class NormalCursor {
public:
    NormalCursor();
    ~NormalCursor();
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool pushed_ = false;
};

}  // namespace forms
