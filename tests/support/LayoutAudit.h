#pragma once

#include <QRect>
#include <QString>
#include <vector>

class QWidget;

// Checks the layout of a window as a person sees it. Give it a shown top-level window (offscreen is
// fine); it walks the program's own controls (Qt's internal children of composite widgets, such as the
// scroll bars and viewport of a table, the buttons of a spin box or the tab bar of a tab widget, do not
// count) and reports:
//   - OutsideParent: a visible control not wholly inside its visible parent;
//   - Overlap: two visible sibling controls that overlap, unless one is a container (frame, tab control,
//     plain panel, empty label or picture) holding the other whole;
//   - NoCaptionNoIcon: a visible push or tool button with neither text nor an icon that draws (no icon,
//     or one whose pixmap is fully transparent);
//   - HeaderCut: a visible column of a SpreadGrid narrower than the text of one of its header cells;
//   - TextCut: a label, check box, option button or push button whose text is wider or taller than the
//     room the control gives it, or a text box narrower than the text it holds (measured with the
//     widget's own font), or a box of several lines without a scroll bar whose lines, laid out at its
//     width, are taller (or wider) than it, or a node of a tree without headers whose label its column
//     cuts;
//   - CalendarCut: a calendar smaller than it needs to show all seven day columns;
//   - CellCut: a shown data cell of a SpreadGrid whose text (a code, a name, a description as the user
//     typed it) is wider than its column; a drop-down list cell also keeps room for its arrow;
//   - ScrollShort: a SpreadGrid scrolled as far right as its scroll bar goes that still does not show
//     its last column whole (the last header cut at the right edge);
//   - TitleCut: a window whose title is wider than the room its title bar leaves between the window's
//     icon and its buttons (an empty title shows the program's name);
//   - OutsideArea: a window that does not lie wholly inside the area it is given (AuditPlace).
namespace layout_audit {

enum class Kind {
    OutsideParent, Overlap, NoCaptionNoIcon, HeaderCut, TextCut, CalendarCut, CellCut, ScrollShort, TitleCut,
    OutsideArea
};

struct Violation {
    Kind kind;
    QString window;      // the audited window's object name (or title)
    QString control;     // the control's name ("txtNum(2)" in a control array)
    QString className;
    QRect rect;          // the control's geometry in its parent
    QString other;       // the parent, the overlapped sibling or the grid cell
    QRect otherRect;
    QString detail;      // what was measured
};

QString KindName(Kind kind);
// One line: window, control, class, rectangles and what was measured.
QString Describe(const Violation& v);
QString Describe(const std::vector<Violation>& violations);

// Audits `window` (and every visible control below it). `name` names the window in the report; empty:
// its object name.
std::vector<Violation> Audit(const QWidget& window, const QString& name = QString());

// The room a window manager's title bar leaves for the title of `window` at its width (pixels): the
// width less the icon and the buttons (close only for a dialog; minimise, maximise and close otherwise).
int TitleRoom(const QWidget& window);
// The window's title as the title bar shows it: its own, or the program's name when it has none.
QString ShownTitle(const QWidget& window);

// Checks that the window (with its frame) lies inside `area` (global pixels), e.g. a page inside the
// frame's client area.
std::vector<Violation> AuditPlace(const QWidget& window, const QRect& area, const QString& name = QString());

}  // namespace layout_audit
