/*
 * Builds the metadata window as the frame's child.
 */
#include "app/shell/Mainmeta.h"

#include "app/shell/MainMDI.h"

Mainmeta::Mainmeta() : Form(QStringLiteral("Mainmeta"))
{
    // Set before AddChild, which copies the window title.
    SetCaption(QStringLiteral("Borvane 데이터 관리시스템"));
    if (MainMDI* frame = MainMDI::Frame())
        frame->AddChild(*this);
}
