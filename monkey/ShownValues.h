#pragma once

#include <QMap>
#include <QString>
#include <vector>

class QWidget;
class frmLabInfo;
namespace grid {
class SpreadGrid;
}

// What a window shows, control by control, as the checks of the monkey take it down before a save and
// again once the saved values are loaded back: the one walk over a window's controls that the checks of
// the data pages (ValueChecks, ColumnChecks, SaveRules) and of the metadata editor (MetadataChecks) share.
namespace monkey {

// A control that shows a value, with its name within the window taken down ("ClientScroll.SSTab.txtX",
// "fpSpread(tab 4)#2": ControlNames.h).
struct ShownControl {
    QWidget* widget;
    QString name;
};

// The controls of `top` that show a value: its boxes, lists, text areas, check and option boxes and grids,
// with `everyView` also every other item view and the spin boxes (date pickers among them). A part of
// another such control (a list's box, a grid's editor, a spin box's line) is none of its own. They are
// named before those `top` hid are left out, so that a control keeps its name whatever is hidden.
std::vector<ShownControl> ControlsShown(QWidget* top, bool everyView = false);

// What a box, list, spin box or text area shows; "checked" or "unchecked" for a check or option box.
QString TextShown(const QWidget* w);

// Every cell of a grid, as "name[row,column]" counted from 1, with the header of its column (its first
// header row, simplified) where asked.
void TakeDownCells(const grid::SpreadGrid& grid, const QString& name, QMap<QString, QString>& values,
                   QMap<QString, QString>* captions = nullptr);

// Everything a data page shows, by the control's name ("txtHoleNum", "fpSpread[3,2]"), with a caption for
// a grid cell's column.
struct PageValues {
    QString page;
    QString hole;
    QString project;   // the project database the page was taken down in (gDBPath)
    QMap<QString, QString> values;
    QMap<QString, QString> captions;   // key -> column header of a grid cell
    QMap<QString, long> activeRows;    // grid name -> its active row (not compared)
    QList<int> tabs;                   // the tab each tab control of the page shows, in their order
    // A laboratory page's sample list: the sample the page saved (the one the list showed before the
    // action: a pick on the list saves the sample shown until then), and the one the list shows at the
    // save, where the user went on to; both empty on a page without one.
    QString sample;
    QString sampleGoneTo;
    // The triaxial page's specimen columns its save keeps whatever their cells hold, by grid name: a column
    // showing a stored specimen, or holding a picture of its own. (A column the page made, with no value
    // and no picture, is no specimen: the save leaves it out.)
    QMap<QString, QList<long>> keptColumns;
    // The sub-grids' tests ("fpSpread(tab 5)#2{P0142CB001E02}") of which only the cells typed are known:
    // rows held for a test not on show at the save, taken from the monkey's record of input.
    QStringList typedOnly;
    // The steps and readings grids shown, by their name with the test's code, and how many rows each
    // showed (a test whose every row was deleted shows none, and has no cell among the values).
    QMap<QString, long> subRows;
    // The sample page taken down before its save applied a count typed and not applied, higher than its
    // rows: the count, whose rows past those shown the page brings back at its save (taken from the page
    // once it saved); 0 for none.
    long rowsBroughtBack = 0;
};

// True when `w` is the control or lies in it (a popup of a list, which is a window of its own, too).
bool Holds(const QWidget* control, const QWidget* w);

// True when the control is one of `targets` or holds one (a grid its cell's editor, a list its popup), or
// is shown in the same frame as a target that adds an entry to it (a list's 추가 button).
bool HoldsAny(const QWidget* control, const QList<const QWidget*>& targets);

// Every box, list, check box and grid cell the data page shows (a control the page hid is left out). The
// cells of a sub-grid that shows the steps or readings of one test (the field test page's grids 9 and 10)
// are named by that test's stored code too: "fpSpread(tab 4)#2{P0142CB001W01}[1,2]".
PageValues TakeDown(QWidget* page);

// The test whose steps (sub 9) or readings (sub 10) the field test page shows, by the code of its line in
// the test list ("P0142CB001W03" for the third line): the code the page's save gives it, which a user
// follows (an inserted test moves the tests below it one line on). The page's own code of the test where
// no line shows it.
QString SubRowsTest(const frmLabInfo& page, int sub);

// The name of `grid` of `page` as TakeDown names its cells: a sub-grid's with the code of its test.
QString SubRowsName(QWidget* page, const grid::SpreadGrid& grid, const QString& name);

}  // namespace monkey
