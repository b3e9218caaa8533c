#include "app/foundation/CountBoxes.h"

#include <QSignalBlocker>
#include <QVariant>

namespace {

// The mark of a count box (a property of its widget).
constexpr const char* kCountBoxMark = "countBox";

}  // namespace

void OpenCellAfterCount(const forms::TextBox& countBox, grid::SpreadGrid& grid, bool takeFocus)
{
    if (countBox.hasFocus())
        return;
    if (takeFocus)
        grid.SetFocus();
    grid.SetEditMode(true);
}

void EndCountAtReturn(grid::SpreadGrid& grid)
{
    if (!grid.isVisible() || grid.MaxCols() < 1 || grid.MaxRows() < 1)
        return;
    grid.SetFocus();
    grid.SetEditMode(true);
}

void ShowCountOfGrid(forms::TextBox& box, long shown)
{
    // (the count shown is no change of the user's: neither the box's Change nor its note of typed input
    // runs)
    const QSignalBlocker quiet(box);
    box.setText(QString::number(shown));
}

void GiveBackRefusedCount(forms::TextBox& box, long shown)
{
    ShowCountOfGrid(box, shown);
    if (box.isVisible() && box.isEnabled())
        box.SetFocus();
    box.selectAll();
}

void MarkCountBox(forms::TextBox& box) { box.setProperty(kCountBoxMark, true); }

void ApplyCountWaiting(forms::ControlHost& page)
{
    const forms::Control* held = page.FocusedControl();
    if (held && held->Widget().property(kCountBoxMark).toBool())
        page.LeaveFocusedControl();
}
