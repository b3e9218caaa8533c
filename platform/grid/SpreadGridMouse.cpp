// Clicks on the grid's cells and header cells, and the mouse and keys watched on its cell editors and on
// the views of its header rows and columns.
#include "platform/grid/SpreadGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>

namespace grid {

void SpreadGrid::mousePressEvent(QMouseEvent* event)
{
    const UserEventScope user(*this);
    const QModelIndex index = indexAt(event->position().toPoint());
    pressIndex_ = index;
    if (!index.isValid() || IsHeaderCell(index.row(), index.column())) {
        // A header cell never becomes the active cell; a click there, or beside the cells, ends the
        // editing, and the grid that took the keyboard with it keeps a cell of its own active.
        CloseCellEditor();
        event->accept();
        SettleActiveCell(Qt::MouseFocusReason);
        return;
    }
    // A press on the cell of an editor opened by code and not typed into selects the cell.
    if (QWidget* editor = index == editIndex_ ? indexWidget(index) : nullptr;
        qobject_cast<QLineEdit*>(editor) && inPlaceEditor_ != editor)
        CloseCellEditor();
    QTableWidget::mousePressEvent(event);
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const UserEventScope user(*this);
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool header = index.isValid() && IsHeaderCell(index.row(), index.column());
    if (!header)
        QTableWidget::mouseReleaseEvent(event);
    else
        event->accept();
    if (!index.isValid() || index != pressIndex_ || event->button() != Qt::LeftButton)
        return;
    const long c = LogicalCol(index.column()), r = LogicalRow(index.row());
    RaiseAt("Click", Click, index.row(), index.column());
    if (header)
        return;
    const int type = EffectiveFormat(index.row(), index.column()).type.value_or(CellTypeEdit);
    if (type == CellTypeButton) {
        if (ButtonClicked)
            Raise("ButtonClicked", [&] { ButtonClicked(c, r, 0); });   // 0: the button is up again
    } else if (type == CellTypeComboBox && state() != QAbstractItemView::EditingState &&
               currentIndex() == index) {
        OpenCellEditor(index);
    }
}

void SpreadGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const UserEventScope user(*this);
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool header = index.isValid() && IsHeaderCell(index.row(), index.column());
    if (!header)
        QTableWidget::mouseDoubleClickEvent(event);
    else
        event->accept();
    // The cell is edited in place, the cursor at the end of its text; also when the page had opened it
    // already.
    if (index.isValid() && index == editIndex_ && event->button() == Qt::LeftButton)
        EditInPlaceAtEnd();
    if (index.isValid())
        RaiseAt("DblClick", DblClick, index.row(), index.column());
}

// Mouse work on the header rows and columns reaches the grid as on its own cells.
bool SpreadGrid::eventFilter(QObject* watched, QEvent* event)
{
    const UserEventScope user(*this);
    if (auto* editor = qobject_cast<QLineEdit*>(watched); editor && editor->parentWidget() == viewport())
        return TextEditorEvent(editor, event);
    if (auto* list = qobject_cast<QComboBox*>(watched); list && list->parentWidget() == viewport())
        return ListEditorEvent(list, event);
    QTableView* frozen = nullptr;
    for (QTableView* view : FrozenViews())
        if (view && watched == view->viewport())
            frozen = view;
    if (!frozen)
        return QTableWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        pressIndex_ = frozen->indexAt(e->position().toPoint());
        CloseCellEditor();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QModelIndex index = frozen->indexAt(e->position().toPoint());
        if (index.isValid() && index == pressIndex_ && e->button() == Qt::LeftButton)
            RaiseAt("Click", Click, index.row(), index.column());
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QModelIndex index = frozen->indexAt(e->position().toPoint());
        if (index.isValid())
            RaiseAt("DblClick", DblClick, index.row(), index.column());
        return true;
    }
    case QEvent::Wheel:
        QCoreApplication::sendEvent(viewport(), event);
        return true;
    default:
        return QTableWidget::eventFilter(watched, event);
    }
}

}  // namespace grid
