#pragma once

#include <QApplication>
#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <cstdint>

class QAbstractItemView;
class QLineEdit;
class QWidget;
namespace grid {
class SpreadGrid;
}

// What a user of the program's windows sees and can reach, and when an action of the monkey ended: what
// its actions, its steering and its filling of pages share.
namespace monkey {

// Tells whether an action has ended while it goes on: its window went, another action came between
// (one that answered a box it opened), or a box or a menu opened or closed since it began. A box the
// action opened ends it whether or not the box is still open.
class ActionEnd {
public:
    ActionEnd(QObject* target, const std::uint64_t& count)
        : target_(target), count_(count), started_(count), modal_(QApplication::activeModalWidget())
    {
    }
    bool operator()() const
    {
        return !target_ || count_ != started_ || QApplication::activeModalWidget() != modal_ ||
               QApplication::activePopupWidget();
    }

private:
    QPointer<QObject> target_;
    const std::uint64_t& count_;
    std::uint64_t started_;
    QWidget* modal_;
};

enum class Kind { Other, Button, Tabs, Text, Combo, Items, MenuBar, Canvas };

// The kind of control a widget is to the monkey's actions: the program's own drawn widgets (the map
// control, the boring log) are canvases.
Kind KindOf(const QWidget* w);

// A button that saves its data page: 저장, 다음 (saves, then the next page) or 마침 (saves the last page of
// a borehole's tests).
bool SavesPage(const QWidget* w);

// A text on one line, cut after `size` characters, as the log shows it.
QString Shorten(QString text, int size = 40);
// "QPushButton frmHole.cmdNext '다음'": how an action names its widget.
QString Describe(const QWidget* w);

// The visible windows, in an order that does not depend on where they live in memory.
QList<QWidget*> VisibleWindows();

// True when the middle of the widget is not covered by another window of the frame (a page over the
// main window): a user sees and reaches it.
bool Uncovered(QWidget* root, QWidget* w);

// The controls of a window a user can reach: shown, uncovered, enabled, of some size, of a kind the
// monkey knows.
QList<QWidget*> Controls(QWidget* root);

// True when the middle of the index's cell lies inside the view's viewport and nothing covers it (a
// grid's frozen header rows and columns cover the cells scrolled beneath them).
bool InView(QAbstractItemView* view, const QModelIndex& index);

// Where a click ticks a check box or picks a radio button: on its box or caption, not on the empty rest
// of the widget.
QPoint TickPoint(QWidget* button);

// True when a user types a value into the cell (of the grid's model), or passes it by Up and Down (a list
// cell): a data cell on show, editable, and no code the page makes.
bool TakesEntry(const grid::SpreadGrid* g, const QModelIndex& index);
// The cell an arrow key moves a grid's active cell to from `from` (cells of the grid's model): the next
// data cell on show that way, the hidden rows and columns passed over; `from` itself at the edge, where it
// cannot move (the headers are no cells a user moves to). Up and Down pass over the rows that hold no
// input (none of their cells takes an entry), as Tab passes over read-only cells.
QModelIndex ArrowTarget(const grid::SpreadGrid* g, const QModelIndex& from, Qt::Key arrow);
// True when a cell of the row (logical) takes an entry.
bool RowHoldsInput(const grid::SpreadGrid* g, long row);
// The edge of a grid that the arrow cannot leave, as the checks and the table of a run name it: "Right
// at the last column", "Left at the first column", "Up at the first row", "Down at the last row".
QString EdgeName(Qt::Key arrow);
// The arrows whose edges a grid has.
inline constexpr Qt::Key kEdgeArrows[] = {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down};
// The data cells on show on that edge: the last (first) column shown, the first (last) row shown.
QList<QModelIndex> EdgeIndexes(const grid::SpreadGrid* g, Qt::Key arrow);
// The columns (for Left and Right) or the rows (Up and Down) of data the grid shows.
long LinesShown(const grid::SpreadGrid* g, Qt::Key arrow);

// The column's header text, all header rows joined.
QString ColumnHeader(const grid::SpreadGrid* grid, int physicalCol);
// The row's header text, all header columns joined (a page whose records are its columns names its
// fields there: "심도 From(m)").
QString RowHeader(const grid::SpreadGrid* grid, int physicalRow);
// A header that names a depth ("심도", "깊이", "(m)"), or a text: a name, a description, a colour, a remark.
bool NamesDepth(const QString& header);
bool NamesText(const QString& header);

// A box that takes a count (boreholes, tests): the monkey types small numbers there, as a count of
// hundreds is no slip a user makes often.
bool IsCountBox(const QWidget* w);

// The value a count box holds, 0 when it holds none.
double CountIn(const QLineEdit* box);

}  // namespace monkey
