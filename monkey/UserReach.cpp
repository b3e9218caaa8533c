/*
 * Reads live Qt widgets and grids to decide what can be clicked, typed into or moved to at this
 * moment. Windows come from VisibleWindows; Controls then narrows one window's descendants with
 * KindOf and Uncovered. On grids, TakesEntry is the base test that ArrowTarget and RowHoldsInput
 * build on, while EdgeIndexes and LinesShown share one list of shown lines. Cells are addressed by
 * the model's own row and column, except that RowHoldsInput takes a logical row and converts it.
 * Nothing is cached about the widgets, so an answer holds until the layout, scrolling or
 * visibility changes.
 */
#include "monkey/UserReach.h"

#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextEdit>
#include <QWindow>
#include <algorithm>

namespace monkey {

// The casts accept subclasses, so the program's own line edit is Text and never reaches the class
// name test, which sorts out what no cast matched.
Kind KindOf(const QWidget* w)
{
    if (qobject_cast<const QMenuBar*>(w))
        return Kind::MenuBar;
    if (qobject_cast<const QAbstractButton*>(w))
        return Kind::Button;
    if (qobject_cast<const QTabBar*>(w))
        return Kind::Tabs;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w))
        return Kind::Text;
    if (qobject_cast<const QComboBox*>(w))
        return Kind::Combo;
    if (qobject_cast<const QAbstractItemView*>(w))
        return Kind::Items;
    // The program's own drawn widgets (the map control, the boring log) have no child widgets.
    const QByteArray name = w->metaObject()->className();
    // className() gives the nearest class declared with Q_OBJECT, so a drawn widget lacking that
    // macro directly under QWidget reads as "QWidget" and falls to Other. A direct child rules a
    // canvas out even while hidden. The size limits are inclusive: 60 by 40 passes, 59 by 40 does
    // not.
    if (!name.startsWith('Q') && w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty() && w->width() >= 60 &&
        w->height() >= 40)
        return Kind::Canvas;
    return Kind::Other;
}

bool SavesPage(const QWidget* w)
{
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (!button)
        return false;
    const QString text = button->text();
    // The whole caption must match: one with a mnemonic or a space added is not counted as a save.
    return text == QStringLiteral("저장") || text == QStringLiteral("다음") || text == QStringLiteral("마침");
}

QString Shorten(QString text, int size)
{
    text.replace('\n', ' ').replace('\r', ' ');
    // The ellipsis comes on top of the cut, so 45 characters with size 40 give 41.
    return text.size() > size ? text.left(size) + "…" : text;
}

QList<QWidget*> VisibleWindows()
{
    QList<QWidget*> windows;
    // The windowHandle() test also protects the sort below, which dereferences the handle for its
    // winId().
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && w->windowHandle() && w->width() > 0 && w->height() > 0 &&
            !(w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup || w->windowType() == Qt::Desktop))
            windows << w;
    auto key = [](const QWidget* w) {
        return QString::fromLatin1(w->metaObject()->className()) + "|" + w->objectName() + "|" + w->windowTitle();
    };
    // (windows alike in all of that in the order they were made: the platform numbers its windows so;
    // the list of the application comes from a set, whose order changes with where they live)
    std::sort(windows.begin(), windows.end(), [&](QWidget* a, QWidget* b) {
        return std::pair(key(a), a->windowHandle()->winId()) < std::pair(key(b), b->windowHandle()->winId());
    });
    return windows;
}

bool Uncovered(QWidget* root, QWidget* w)
{
    // childAt() gives the deepest visible child at that point in root's coordinates, or null where
    // root itself shows, which counts as not reached.
    QWidget* top = root->childAt(w->mapTo(root, w->rect().center()));
    // A descendant on top still counts as w, such as the line edit inside an editable combo box.
    return top && (top == w || w->isAncestorOf(top));
}

QList<QWidget*> Controls(QWidget* root)
{
    QList<QWidget*> controls;
    // findChildren also descends into dialogs parented to root; window() == root drops those.
    // Uncovered stands last because it maps coordinates to root, which needs w inside that window.
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && w->width() > 2 && w->height() > 2 && w->window() == root &&
            !qobject_cast<QScrollBar*>(w) && KindOf(w) != Kind::Other && Uncovered(root, w))
            controls << w;
    return controls;
}

bool InView(QAbstractItemView* view, const QModelIndex& index)
{
    const QRect r = view->visualRect(index);
    if (r.isEmpty() || !view->viewport()->rect().contains(r.center()))
        return false;
    // visualRect() tells where the cell lies but not what is drawn over it, so the window is asked
    // which widget is at that point. A child of the viewport, such as an open cell editor, does
    // not count as covering.
    QWidget* top = view->window()->childAt(view->viewport()->mapTo(view->window(), r.center()));
    return top == view->viewport() || view->viewport()->isAncestorOf(top);
}

QPoint TickPoint(QWidget* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    // Whatever is not a radio button is measured as a check box. The point returned is in the
    // button's own coordinates.
    const QStyle::SubElement element =
        qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect;
    return button->style()->subElementRect(element, &option, button).center();
}

bool IsCountBox(const QWidget* w)
{
    // The match is case-sensitive and ends at the suffix: txtHoleCount and txtCount match,
    // txtCounter does not.
    static const QRegularExpression names(QStringLiteral("^txt\\w*(Num|Count|Cnt)$"));
    return names.match(w->objectName()).hasMatch();
}

double CountIn(const QLineEdit* box)
{
    bool ok = false;
    const double value = box->text().trimmed().toDouble(&ok);
    return ok ? value : 0;
}

bool TakesEntry(const grid::SpreadGrid* g, const QModelIndex& index)
{
    if (!index.isValid() || g->IsHeaderCell(index.row(), index.column()) ||
        !g->IsEditableCell(index.row(), index.column()) || g->isRowHidden(index.row()) || g->isColumnHidden(index.column()))
        return false;
    // A cell without a type of its own is treated as an edit cell. A list cell is accepted
    // whatever its header says; an edit cell is refused under a header containing 코드, and other
    // types are refused.
    const int type = g->EffectiveFormat(index.row(), index.column()).type.value_or(grid::CellTypeEdit);
    return type == grid::CellTypeComboBox ||
           (type == grid::CellTypeEdit && !ColumnHeader(g, index.column()).contains(QStringLiteral("코드")));
}

QModelIndex ArrowTarget(const grid::SpreadGrid* g, const QModelIndex& from, Qt::Key arrow)
{
    const int dr = arrow == Qt::Key_Down ? 1 : arrow == Qt::Key_Up ? -1 : 0;
    const int dc = arrow == Qt::Key_Right ? 1 : arrow == Qt::Key_Left ? -1 : 0;
    // Without this return, a key that is no arrow would give a step of 0, 0, and the loop below
    // would never leave a hidden start cell.
    if (!from.isValid() || (dr == 0 && dc == 0))
        return from;
    const int firstRow = static_cast<int>(g->ColHeaderRows()), firstCol = static_cast<int>(g->RowHeaderCols());
    // (a row none of whose cells takes input, the grain size page's band, is passed over as Tab passes a
    // read-only cell)
    const auto holdsInput = [g, firstCol](int r) {
        for (int c = firstCol; c < g->columnCount(); ++c)
            if (TakesEntry(g, g->model()->index(r, c)))
                return true;
        return false;
    };
    // With from at row 4, row 5 hidden and row 6 without input, Down gives row 7 in the same
    // column. That cell may itself be read-only, since one entry cell anywhere in the row is
    // enough. Left and Right check just for hidden lines.
    for (int r = from.row() + dr, c = from.column() + dc;
         r >= firstRow && r < g->rowCount() && c >= firstCol && c < g->columnCount(); r += dr, c += dc)
        if (!g->isRowHidden(r) && !g->isColumnHidden(c) && (dr == 0 || holdsInput(r)))
            return g->model()->index(r, c);
    return from;
}

bool RowHoldsInput(const grid::SpreadGrid* g, long row)
{
    const int pr = g->PhysicalRow(row);
    // A negative physical row skips the loop, so such a row counts as holding no input.
    for (int c = static_cast<int>(g->RowHeaderCols()); pr >= 0 && c < g->columnCount(); ++c)
        if (TakesEntry(g, g->model()->index(pr, c)))
            return true;
    return false;
}

QString EdgeName(Qt::Key arrow)
{
    switch (arrow) {
    case Qt::Key_Right:
        return QStringLiteral("Right at the last column");
    case Qt::Key_Left:
        return QStringLiteral("Left at the first column");
    case Qt::Key_Up:
        return QStringLiteral("Up at the first row");
    case Qt::Key_Down:
        return QStringLiteral("Down at the last row");
    default:
        return {};
    }
}

namespace {

// The rows or columns of data on show, in their order.
QList<int> ShownLines(const grid::SpreadGrid* g, bool columns)
{
    QList<int> shown;
    const int first = static_cast<int>(columns ? g->RowHeaderCols() : g->ColHeaderRows());
    const int count = columns ? g->columnCount() : g->rowCount();
    for (int i = first; i < count; ++i)
        if (!(columns ? g->isColumnHidden(i) : g->isRowHidden(i)))
            shown << i;
    return shown;
}

bool AlongRow(Qt::Key arrow) { return arrow == Qt::Key_Left || arrow == Qt::Key_Right; }

}  // namespace

QList<QModelIndex> EdgeIndexes(const grid::SpreadGrid* g, Qt::Key arrow)
{
    // Left and Right travel through columns, so lines holds columns and across holds rows; for Up
    // and Down it is the reverse.
    const QList<int> lines = ShownLines(g, AlongRow(arrow)), across = ShownLines(g, !AlongRow(arrow));
    QList<QModelIndex> cells;
    // back() and front() below need a non-empty list.
    if (lines.isEmpty())
        return cells;
    // With columns 1, 2 and 4 shown, Right takes 4 and Left takes 1.
    const int edge = arrow == Qt::Key_Right || arrow == Qt::Key_Down ? lines.back() : lines.front();
    for (const int i : across)
        cells << (AlongRow(arrow) ? g->model()->index(i, edge) : g->model()->index(edge, i));
    return cells;
}

long LinesShown(const grid::SpreadGrid* g, Qt::Key arrow) { return ShownLines(g, AlongRow(arrow)).size(); }

QString ColumnHeader(const grid::SpreadGrid* grid, int physicalCol)
{
    QString text;
    // Each header row adds a trailing space, so "심도" over "(m)" reads "심도 (m) ". Searches should
    // use contains rather than equality, and a word split over two rows is not found.
    for (int r = 0; r < grid->ColHeaderRows(); ++r)
        text += grid->model()->index(r, physicalCol).data().toString() + ' ';
    return text;
}

QString RowHeader(const grid::SpreadGrid* grid, int physicalRow)
{
    QString text;
    for (int c = 0; c < grid->RowHeaderCols(); ++c)
        text += grid->model()->index(physicalRow, c).data().toString() + ' ';
    return text;
}

bool NamesDepth(const QString& header)
{
    return header.contains(QStringLiteral("심도")) || header.contains(QStringLiteral("깊이")) ||
           header.contains(QStringLiteral("(m)"));
}

bool NamesText(const QString& header)
{
    // The words match anywhere, so 시료명 counts through 명. A header can satisfy both this test and
    // NamesDepth, so the order in which a caller asks matters.
    static const QRegularExpression words(QStringLiteral("명|기술|색|비고|설명|이름|구분|내용|분류"));
    return words.match(header).hasMatch();
}

QString Describe(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(gone)");
    QString text = QString::fromLatin1(w->metaObject()->className());
    QStringList path;
    // The limit counts names, not levels: unnamed widgets and Qt's internal "qt_" ones are climbed
    // past without using a place. Prepending puts the outermost name first.
    for (const QWidget* p = w; p && path.size() < 3; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith("qt_"))
            path.prepend(p->objectName());
    if (!path.isEmpty())
        text += " " + path.join('.');
    QString label;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        label = b->text();
    else if (w->isWindow())
        label = w->windowTitle();
    if (!label.isEmpty())
        text += " '" + Shorten(label) + "'";
    return text;
}

}  // namespace monkey
