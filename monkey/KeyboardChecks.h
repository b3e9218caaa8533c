#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <utility>

class QWidget;
namespace grid {
class SpreadGrid;
}

// Where the keyboard is, against what the screen shows, once the program is idle after every action: one
// rule for every window and every route, whatever command brought the window there.
//
// - The control holding the keyboard is on show and enabled in the active window (the moments between a
//   box and its window's activation are waited out as the monkey waits for the program to be idle), and a
//   window that shows fields holds the keyboard in one of its controls, never in none.
// - A grid that draws its active cell as active holds the keyboard (it or its cell's editor has the
//   focus), and no two grids of the program draw an active cell at once.
// - A data page shown (it came on show, or the command showed it, by the tree or the page order), or
//   loaded on another borehole or sample, holds the keyboard in one of its fields (a box that takes typing,
//   a list, a check or option box, a grid or list view), not on a button, a tab bar or nothing; a page that
//   shows no field (a grid without cells, an empty list) holds it itself. (A tab turned to keeps the
//   keyboard where the user left it on the page: the first two rules hold it.)
// - While no window is active, a window active during the last action is gone from the screen (closed or
//   hidden by it: a box, a popup, a page's close): the window manager gives the activation on, which a
//   platform without one leaves to the user's next click.
// A broken rule fails the run as "the keyboard is not where the screen shows it", naming the page, the
// control holding the keyboard, the grid drawing an active cell and the action.
namespace monkey {

// The form a control belongs to: its window, or the child window of the frame it lies in (the main window,
// the metadata editor), as the coverage table names them.
QWidget* FormHolding(const QWidget* w);
// True when the grid draws its active cell as active, as the screen shows it: by the grid's own word
// (SpreadGrid::DrawsActiveCell), or as its pixels show the cell in view marked as the cell the keys go to
// (the screen read apart from what the grid says, so that a grid drawing otherwise than it says is caught).
bool DrawsActiveCell(const grid::SpreadGrid* g);
// The grids on show that draw an active cell, in the order of the windows and their children.
QList<grid::SpreadGrid*> GridsDrawingActive();
// The grid whose cell editor or whose own viewport is `w`, or `w` itself when it is a grid; else nullptr.
grid::SpreadGrid* GridHolding(const QWidget* w);
// The name the checks give a window's control: "frmHole.txtY", "grid frmLabInfo.fpSpread(tab 4)#2 (its
// cell editor at row 2, column 3)", "no control".
QString KeyboardHolderName(const QWidget* w);
// "grid frmConsolidation.fpSpread at row 1, column 2 (길이(H))", or "no grid", for every grid drawing an
// active cell.
QString DrawnActiveNames();
// True when the control takes keys as input: a box that takes typing, a list with entries, a check or option
// box, a grid with data cells (a cell's editor counts as its grid) or a list view.
bool TakesKeys(const QWidget* w);

class KeyboardChecks {
public:
    // Once the program is idle, before the next outermost action: the rules above. `shownBy`: how the
    // action showed a data page as the monkey knows it ("from the tree", "by the page order (다음 of …)") and
    // `shownPage` the page the tree opened (empty: the page that came on show); both empty when it showed
    // none. `action`: the action's lines of the log. Gives the failures.
    QStringList AfterAction(const QString& shownBy, const QString& shownPage, const QString& action);
    // A data page was shown by its page order (다음 or 이전) on a borehole it did not show before (it had
    // shown another): the page's name, once per such showing since the last call.
    QStringList TakeNewBoreholeShowings() { return std::exchange(newHoleShowings_, {}); }
    // The data pages shown by their page order since the last call, with their boreholes (page, hole).
    QList<QPair<QString, QString>> TakePageOrderShowings() { return std::exchange(orderShowings_, {}); }
    // The borehole the data page showed last (empty before it showed one).
    QString LastHole(const QString& page) const { return lastHole_.value(page); }
    // The window became active (an action began in it, or the window system activated it): while no window
    // is active, one of those since the last check must be gone from the screen.
    // (nullptr: no window is active from then on)
    void NoteActive(QWidget* window, const QString& name)
    {
        if (window)
            activeSince_ << window;
        activations_ << name;
    }
    // What the screen showed otherwise than a grid said, since the last call (no failure: the log's lines).
    QStringList TakeNotes() { return std::exchange(notes_, {}); }
    // How often the rules were held after an action, and how many showings of a page they judged.
    QString Figures() const;

private:
    struct PageState {
        bool visible = false;
        QString hole, sample;
    };
    QList<QPointer<QWidget>> activeSince_;   // the windows active since the last check
    QStringList activations_;                // and the activation's changes, as the checks name them
    QMap<QString, PageState> pages_;   // per loaded data page, as it stood after the last action
    QMap<QString, QString> lastHole_;  // per data page, the borehole it showed last
    QStringList newHoleShowings_;
    QStringList notes_, unmarked_;
    QList<QPair<QString, QString>> orderShowings_;
    int checked_ = 0, showings_ = 0;
    QMap<QString, int> showingsBy_;    // the showings judged, by what showed the page
};

}  // namespace monkey
