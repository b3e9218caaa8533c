// The triaxial page's layout around its graph frame: collapsed on the summary tab, expanded and fitted to
// the room on the specimen tabs.
#include "app/labtests/soil/frmTriaxialSand.h"
#include "app/labtests/soil/TriaxialSandTables.h"

#include "app/foundation/ButtonPictures.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridInputChecks.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/labtests/soil/SoilTestCounts.h"
#include "app/pagekit/PageOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/TypedInput.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

using namespace frmTriaxialSandTables;

// Fits the page to the selected tab by moving and resizing its controls. LayOutTab takes back the
// last fit, lets ArrangeButtons collapse or expand the page by the graph frame's height, then lets
// FitToRoom enlarge the specimen grids where the window has room. What a fit changed is kept in
// roomFit_, which is set only while a fit is in force. ArrangeButtons tells the collapsed state
// from the expanded one by where the buttons stand against the frame's top, so a second call for
// the same state moves nothing.
void frmTriaxialSand::ArrangeButtons(long nTab)
{
    const int h = Frame2.Height();
    if (nTab == 0) {
        if (Frame2.Top() + kArrangeMargin < cmdPrev.Top()) {
            SetHeight(Height() - h);
            cmdPrev.SetTop(cmdPrev.Top() - h);
            cmdNext.SetTop(cmdNext.Top() - h);
        }
    } else if (cmdPrev.Top() - kArrangeMargin < Frame2.Top()) {
        SetHeight(Height() + h);
        cmdPrev.SetTop(cmdPrev.Top() + h);
        cmdNext.SetTop(cmdNext.Top() + h);
    }
}

void frmTriaxialSand::PlaceGraphSlots(bool stacked, int height)
{
    // Side by side: the first slot on the left, the second on the right. One above the other: each slot
    // as wide as the second, sharing the frame's height.
    const int picture = stacked ? (height - kSlotNameTop - 2 * (kSlotPictureTop - kSlotNameTop) - 2 * 90) / 2
                                : kSlotPictureHeight;
    for (int k = 0; k < 2; ++k) {
        // Side by side, the first slot spans 90 to 3795 and the second 3915 to 7710, a gap of 120.
        const int left = stacked || k == 0 ? 90 : 3915;
        const int width = stacked ? kSlotWidth : (k == 0 ? 3705 : 3795);
        const int top = stacked && k == 1 ? kSlotPictureTop - kSlotNameTop + picture + 90 : 0;
        const std::pair<forms::Control*, std::array<int, 4>> slot[] = {
            {&Label2(3 + k), {left, top + 300, 1020, 255}},
            {&txtImageName(k), {left + 1020, top + kSlotNameTop, width - 2100, 315}},
            {&cmdPicture(k), {left + width - 1050, top + kSlotNameTop, 420, 315}},
            {&cmbPic_Delete(k), {left + width - 600, top + kSlotNameTop, 600, 315}},
            {&Image1(k), {left, top + kSlotPictureTop, width, picture}},
            {&Label_Img(k), {left + 120, top + kSlotPictureTop + picture / 2 - 140, width - 240, 255}},
        };
        for (const auto& [control, place] : slot)
            control->Move(place[0], place[1], place[2], place[3]);
    }
}

void frmTriaxialSand::LayOutTab(long nTab)
{
    // This has to come first: a frame standing beside the tabs has another top and height, and
    // ArrangeButtons would shift the page by the wrong amount.
    UndoRoomFit();
    ArrangeButtons(nTab);
    FitToRoom(nTab);
}

void frmTriaxialSand::UndoRoomFit()
{
    if (!roomFit_)
        return;
    // Copied out because the reset ends the stored value, while the lines below still need it.
    const RoomFit fit = *roomFit_;
    roomFit_.reset();
    Frame2.Move(kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight);
    if (fit.beside)
        PlaceGraphSlots(false);
    SSTab.SetHeight(fit.tabHeight);
    for (int i = 0; i < 3; ++i) {
        grid::SpreadGrid& grid = fpSpread(i);
        grid.resize(grid.width(), fit.gridHeight);
    }
    cmdPrev.SetTop(fit.buttonsTop);
    cmdNext.SetTop(fit.buttonsTop);
    SetWidth(fit.width);
    SetHeight(fit.height);
}

// Expects the expanded, unfitted layout, since the sizes it finds here are the ones UndoRoomFit
// later restores.
void frmTriaxialSand::FitToRoom(long nTab)
{
    if (nTab != 1 && nTab != 2)
        return;
    const QRect area = forms::WindowArea();
    if (area.isEmpty())
        return;
    grid::SpreadGrid& grid = fpSpread(static_cast<int>(nTab));
    // Every row, the frame and room for a horizontal scroll bar, which more specimens bring.
    const int whole = grid.verticalHeader()->length() + 2 * grid.frameWidth() +
                      grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    if (whole <= grid.height())
        return;
    // Grid heights are in pixels and the page's controls in twips, so the shortage is converted
    // before the two are mixed.
    const int lack = forms::ToTwips(whole - grid.height());
    const int roomWidth = forms::ToTwips(area.width());
    const int roomHeight = forms::ToTwips(area.height());
    const RoomFit fit{Width(), Height(), cmdPrev.Top(), SSTab.Height(), grid.height(), false};

    int grow = lack;
    bool beside = false;
    if (Height() + lack > roomHeight) {
        // Beside the tabs: the buttons below the tabs, the page wider by the graph frame.
        const int tabHeight = SSTab.Height() + lack;
        const int height = Height() + SSTab.Top() + tabHeight + kButtonGap - cmdPrev.Top();
        // The same formula as in PlaceGraphSlots: change both together, or the least height is
        // tested against a picture that is not the one placed.
        const int picture = (tabHeight - kSlotNameTop - 2 * (kSlotPictureTop - kSlotNameTop) - 2 * 90) / 2;
        const int width = Width() + kSlotWidth + 2 * 90 + 45;
        beside = height <= roomHeight && width <= roomWidth && picture >= kLeastPictureHeight;
        if (!beside)
            grow = std::max(0, std::min(lack, roomHeight - Height()));
    }
    if (grow == 0)
        return;
    roomFit_ = fit;
    roomFit_->beside = beside;
    SSTab.SetHeight(SSTab.Height() + grow);
    for (int i = 0; i < 3; ++i) {
        grid::SpreadGrid& g = fpSpread(i);
        // All three grids take the same height, matching the single gridHeight that UndoRoomFit
        // gives back to each.
        g.resize(g.width(), fit.gridHeight + forms::ToPixels(grow));
    }
    if (beside) {
        // Read after the tabs have grown, so the buttons and the frame follow the new height.
        const int buttonsTop = SSTab.Top() + SSTab.Height() + kButtonGap;
        Frame2.Move(SSTab.Left() + SSTab.Width() + 45, SSTab.Top(), kSlotWidth + 2 * 90, SSTab.Height());
        PlaceGraphSlots(true, SSTab.Height());
        cmdPrev.SetTop(buttonsTop);
        cmdNext.SetTop(buttonsTop);
        // The page keeps the room below its buttons that it had.
        SetWidth(fit.width + kSlotWidth + 2 * 90 + 45);
        SetHeight(fit.height + buttonsTop - fit.buttonsTop);
    } else {
        Frame2.SetTop(Frame2.Top() + grow);
        cmdPrev.SetTop(cmdPrev.Top() + grow);
        cmdNext.SetTop(cmdNext.Top() + grow);
        SetHeight(fit.height + grow);
    }
}
