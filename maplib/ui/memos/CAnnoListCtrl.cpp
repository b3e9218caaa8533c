/*
 * Builds a flat report list on QTreeWidget and paints its rows itself. Each row is a top-level
 * item whose column 0 also holds the row's value and image number, while m_Formats holds one
 * format per column and defines the column count, so columns must be changed through AddColumn and
 * DeleteColumn. ItemRects gives the geometry shared by drawing, hit testing and tips. A mouse move
 * restarts a timer; when the pointer has rested, timerEvent calls ShowCellTip, which finds the
 * cell with CellRectFromPoint.
 */
#include "maplib/ui/memos/CAnnoListCtrl.h"

#include "maplib/ui/UiDraw.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>

#include <algorithm>

namespace {

constexpr int DataRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int IconSide = 16;

Qt::Alignment AlignmentOf(int format)
{
    // The two low bits hold the alignment and other bits are ignored: 0x802 gives 2, centred. A
    // value of 3 falls back to left.
    switch (format & 3) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

unsigned DrawFormatOf(int format)
{
    switch (format & 3) {
    case LVCFMT_RIGHT: return ui::DT_RIGHT;
    case LVCFMT_CENTER: return ui::DT_CENTER;
    default: return ui::DT_LEFT;
    }
}

}  // namespace

CAnnoListCtrl::CAnnoListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Qt delivers moves without a pressed button only with tracking on, and the tip timer starts
    // only on those.
    setMouseTracking(true);
    // QTreeWidget starts with one column; zero matches the empty m_Formats.
    setColumnCount(0);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    m_ToolTip.Create(viewport());
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (onItemChanged)
            onItemChanged();
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (onDblClk)
            onDblClk(indexOfTopLevelItem(item), column);
    });
}

CAnnoListCtrl::~CAnnoListCtrl() = default;

// ---- columns

int CAnnoListCtrl::AddColumn(const QString& text, int index, int width, int subItem, int mask, int format)
{
    (void)subItem;  // the sub-item of a column is its position here
    const int count = GetColumnCount();
    index = std::clamp(index, 0, count);
    if (!(mask & LVCF_FMT))
        format = LVCFMT_LEFT;
    // Width 0 means fit the heading: a text of 40 pixels gives 55. The result takes effect only
    // with LVCF_WIDTH in the mask.
    const int pixels = width != 0 ? width : fontMetrics().horizontalAdvance(text) + 15;
    m_Formats.insert(m_Formats.begin() + index, format);
    // Qt adds the column at the end, so texts and widths move right, starting from the last column
    // so that no source is overwritten before it is copied: with 3 columns and index 1, 2 goes to
    // 3, then 1 to 2. The row's value and image stay on column 0.
    setColumnCount(count + 1);
    QTreeWidgetItem* head = headerItem();
    for (int column = count; column > index; --column) {
        head->setText(column, head->text(column - 1));
        setColumnWidth(column, columnWidth(column - 1));
        for (int row = 0; row < topLevelItemCount(); ++row)
            topLevelItem(row)->setText(column, topLevelItem(row)->text(column - 1));
    }
    head->setText(index, (mask & LVCF_TEXT) ? text : QString());
    for (int row = 0; row < topLevelItemCount(); ++row)
        topLevelItem(row)->setText(index, QString());
    // The shift moved no alignments, so all headings take theirs again from m_Formats, which
    // already has the new entry.
    for (int column = 0; column <= count; ++column)
        head->setTextAlignment(column, AlignmentOf(m_Formats[static_cast<std::size_t>(column)]));
    if (mask & LVCF_WIDTH)
        setColumnWidth(index, pixels);
    return index;
}

bool CAnnoListCtrl::DeleteColumn(int index)
{
    const int count = GetColumnCount();
    if (index < 0 || index >= count)
        return false;
    QTreeWidgetItem* head = headerItem();
    // The columns to the right move one place left, in ascending order so that each is read before
    // it is overwritten; the spare last column is then dropped.
    for (int column = index; column + 1 < count; ++column) {
        head->setText(column, head->text(column + 1));
        head->setTextAlignment(column, Qt::Alignment(head->textAlignment(column + 1)));
        setColumnWidth(column, columnWidth(column + 1));
        for (int row = 0; row < topLevelItemCount(); ++row)
            topLevelItem(row)->setText(column, topLevelItem(row)->text(column + 1));
    }
    m_Formats.erase(m_Formats.begin() + index);
    setColumnCount(count - 1);
    return true;
}

int CAnnoListCtrl::GetColumnFormat(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_Formats[static_cast<std::size_t>(column)] : LVCFMT_LEFT;
}

// ---- items

int CAnnoListCtrl::InsertItem(int index, const QString& text, int image, std::uintptr_t data)
{
    const int count = topLevelItemCount();
    index = std::clamp(index, 0, count);
    // With sorting on, the index passed in is ignored and the row goes before the first greater
    // text, compared without case. Inserting b into a, b, c gives 2, after its equal. This relies
    // on the existing rows being in order, and callers must use the returned index.
    if (m_bSortAscending) {
        index = count;
        for (int row = 0; row < count; ++row) {
            if (text.compare(topLevelItem(row)->text(0), Qt::CaseInsensitive) < 0) {
                index = row;
                break;
            }
        }
    }
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, DataRole, QVariant::fromValue<qulonglong>(data));
    item->setData(0, ImageRole, image);
    insertTopLevelItem(index, item);
    return index;
}

bool CAnnoListCtrl::DeleteItem(int index)
{
    if (index < 0 || index >= topLevelItemCount())
        return false;
    // takeTopLevelItem hands over ownership, so the item must be deleted here.
    delete takeTopLevelItem(index);
    return true;
}

void CAnnoListCtrl::DeleteAllItems() { clear(); }

QString CAnnoListCtrl::GetItemText(int index, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(index);
    return item && column >= 0 && column < GetColumnCount() ? item->text(column) : QString();
}

bool CAnnoListCtrl::SetItemText(int index, int column, const QString& text)
{
    QTreeWidgetItem* item = topLevelItem(index);
    if (!item || column < 0 || column >= GetColumnCount())
        return false;
    item->setText(column, text);
    return true;
}

std::uintptr_t CAnnoListCtrl::GetItemData(int index) const
{
    const QTreeWidgetItem* item = topLevelItem(index);
    return item ? static_cast<std::uintptr_t>(item->data(0, DataRole).toULongLong()) : 0;
}

int CAnnoListCtrl::GetItemImage(int index) const
{
    const QTreeWidgetItem* item = topLevelItem(index);
    return item ? item->data(0, ImageRole).toInt() : -1;
}

unsigned CAnnoListCtrl::GetItemState(int index, unsigned mask) const
{
    const QTreeWidgetItem* item = topLevelItem(index);
    if (!item)
        return 0;
    unsigned state = 0;
    if (item->isSelected())
        state |= LVIS_SELECTED;
    if (currentItem() == item)
        state |= LVIS_FOCUSED;
    return state & mask;
}

bool CAnnoListCtrl::SetItemState(int index, unsigned state, unsigned mask)
{
    QTreeWidgetItem* item = topLevelItem(index);
    if (!item)
        return false;
    if (mask & LVIS_SELECTED)
        item->setSelected((state & LVIS_SELECTED) != 0);
    // NoUpdate moves the focus without touching the selection. Clearing the focus is not carried
    // out: state 2 with mask 3 selects the row and leaves the focus where it was.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
        setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    return true;
}

std::vector<int> CAnnoListCtrl::SelectedItems() const
{
    std::vector<int> rows;
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->isSelected())
            rows.push_back(row);
    return rows;
}

void CAnnoListCtrl::SetSmallImageList(const gdi::ImageList* images)
{
    // Only the pointer is kept, so the image list must outlive its use here; null gives the icon
    // no width.
    m_pSmallImages = images;
    viewport()->update();
}

void CAnnoListCtrl::OnSelectAll()
{
    for (int row = 0; row < topLevelItemCount(); ++row)
        SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

int CAnnoListCtrl::SetHighlightType(int type)
{
    // Type 0 highlights the first label's text, 1 runs from the label to the last column, 2 from
    // the label to the viewport's right edge. A greater type changes nothing, and the current one
    // is returned.
    if (type > 2)
        return m_nHighlight;
    const int previous = m_nHighlight;
    m_nHighlight = type;
    viewport()->update();
    return previous;
}

// ---- drawing

void CAnnoListCtrl::ItemRects(int row, QRect* bounds, QRect* label, QRect* icon) const
{
    QTreeWidgetItem* item = topLevelItem(row);
    const QRect rowRect = item ? visualItemRect(item) : QRect();
    const int left = GetColumnCount() > 0 ? columnViewportPosition(0) : 0;
    int width = 0;
    for (int column = 0; column < GetColumnCount(); ++column)
        width += columnWidth(column);
    *bounds = QRect(left, rowRect.top(), width, rowRect.height());
    const int iconWidth = m_pSmallImages ? IconSide : 0;
    *icon = QRect(left, rowRect.top(), iconWidth, rowRect.height());
    const int first = GetColumnCount() > 0 ? columnWidth(0) : 0;
    *label = QRect(left + iconWidth, rowRect.top(), std::max(0, first - iconWidth), rowRect.height());
    // The label's left edge moves 8 pixels while its right edge stays: in a column of 100 with
    // icons, the label goes from 84 wide at 16 to 92 wide at 8.
    if (m_bMinGap) {
        icon->setRight(icon->right() - 8);
        label->setLeft(label->left() - 8);
    }
}

// Replaces Qt's row painting, so nothing of the delegate's own selection or focus drawing appears.
void CAnnoListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int row = index.row();
    const QTreeWidgetItem* item = topLevelItem(row);
    if (!item || GetColumnCount() == 0)
        return;
    const bool highlighted = item->isSelected();
    QRect bounds;
    QRect label;
    QRect icon;
    ItemRects(row, &bounds, &label, &icon);
    const QString text = item->text(0);
    // Two spaces of padding, half on each side: with a space of 4 pixels the text is inset by 4.
    const int offset = 2 * painter->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    QRect highlight = label;
    switch (m_nHighlight) {
    case 0: highlight.setRight(std::min(label.right(), label.left() + painter->fontMetrics().horizontalAdvance(text) + offset)); break;
    case 1: highlight = QRect(QPoint(label.left(), bounds.top()), bounds.bottomRight()); break;
    case 2: highlight = QRect(QPoint(label.left(), bounds.top()), QPoint(viewport()->width() - 1, bounds.bottom())); break;
    default: break;
    }
    painter->save();
    painter->fillRect(QRect(0, bounds.top(), viewport()->width(), bounds.height()), ui::SysColour(ui::COLOR_WINDOW));
    QColor textColour = ui::SysColour(ui::COLOR_WINDOWTEXT);
    if (highlighted) {
        textColour = ui::SysColour(ui::COLOR_HIGHLIGHTTEXT);
        painter->fillRect(highlight, ui::SysColour(ui::COLOR_HIGHLIGHT));
    }
    // DT_NOCLIP lets DrawText run past its rectangle; this clip keeps the first column's text and
    // icon out of the next column.
    painter->setClipRect(QRect(bounds.left(), bounds.top(), columnWidth(0), bounds.height()));
    const int image = item->data(0, ImageRole).toInt();
    if (m_pSmallImages && image >= 0 && image < m_pSmallImages->GetImageCount())
        painter->drawImage(QPoint(icon.left(), icon.top() + (icon.height() - IconSide) / 2), m_pSmallImages->Image(image));
    painter->setPen(textColour);
    ui::DrawText(*painter, text, label.adjusted(offset / 2, 0, -offset / 2, 0),
                 ui::DT_SINGLELINE | ui::DT_NOPREFIX | ui::DT_NOCLIP | ui::DT_VCENTER | ui::DT_END_ELLIPSIS);
    // Type 0 highlights only the first label, so the other cells return to the normal colours.
    if (m_nHighlight == 0)
        painter->setPen(ui::SysColour(ui::COLOR_WINDOWTEXT));
    painter->setClipRect(bounds.united(highlight));
    int left = bounds.left() + columnWidth(0);
    for (int column = 1; column < GetColumnCount(); ++column) {
        const QRect cell(left, bounds.top(), columnWidth(column), bounds.height());
        left += columnWidth(column);
        if (m_nHighlight == 0)
            painter->fillRect(cell, ui::SysColour(ui::COLOR_WINDOW));
        const QString cellText = item->text(column);
        // DrawSubItem is asked only for cells with text, so a subclass that paints its own cell
        // needs a non-empty text there.
        if (!cellText.isEmpty() && DrawSubItem(*painter, row, column, cell, highlighted))
            continue;
        if (!cellText.isEmpty())
            ui::DrawText(*painter, cellText, cell.adjusted(offset / 2, 0, -offset / 2, 0),
                         DrawFormatOf(m_Formats[static_cast<std::size_t>(column)]) | ui::DT_SINGLELINE | ui::DT_NOPREFIX |
                             ui::DT_VCENTER | ui::DT_END_ELLIPSIS);
    }
    painter->restore();
}

int CAnnoListCtrl::CellRectFromPoint(const QPoint& point, QRect* cell, int* column) const
{
    const int count = topLevelItemCount();
    for (int row = 0; row < count; ++row) {
        const QRect rowRect = visualItemRect(topLevelItem(row));
        if (!rowRect.isValid() || rowRect.bottom() < 0 || rowRect.top() > viewport()->height())
            continue;
        QRect bounds;
        QRect label;
        QRect icon;
        ItemRects(row, &bounds, &label, &icon);
        if (!bounds.contains(point))
            continue;
        if (m_nToolTipMode == 1) {
            *cell = bounds;
            *column = 0;
            return row;
        }
        int left = bounds.left();
        for (int c = 0; c < GetColumnCount(); ++c) {
            const int width = columnWidth(c);
            // The right border counts too, and the left column is tried first: with two columns of
            // 100 starting at 0, x = 100 gives column 0.
            if (point.x() >= left && point.x() <= left + width) {
                QRect found(left, bounds.top(), width, bounds.height());
                if (found.right() >= viewport()->width())
                    found.setRight(viewport()->width() - 1);
                if (point.x() > viewport()->width())
                    return -1;
                *cell = found;
                *column = c;
                return row;
            }
            left += width;
        }
        return -1;
    }
    return -1;
}

// ---- tips and menu

void CAnnoListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    m_ptScreen = event->globalPosition().toPoint();
    m_nMoveFlags = event->buttons() == Qt::NoButton ? 0 : 1;
    // Each move cancels the pending timer, so a tip needs TipDelay milliseconds of rest; with a
    // button down none is started.
    if (m_nTimer != 0)
        killTimer(m_nTimer);
    m_nTimer = m_nMoveFlags == 0 ? startTimer(TipDelay) : 0;
    QTreeWidget::mouseMoveEvent(event);
}

void CAnnoListCtrl::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_nTimer) {
        // Qt timers repeat, so this one is stopped to fire once.
        killTimer(m_nTimer);
        m_nTimer = 0;
        // The cursor is compared again because it may have left the list without a further move
        // event.
        if (m_nMoveFlags == 0 && QCursor::pos() == m_ptScreen)
            ShowCellTip();
        return;
    }
    QTreeWidget::timerEvent(event);
}

void CAnnoListCtrl::ShowCellTip()
{
    const QPoint point = viewport()->mapFromGlobal(m_ptScreen);
    QRect cell;
    int column = 0;
    const int row = CellRectFromPoint(point, &cell, &column);
    if (row < 0)
        return;
    cell.setRight(cell.right() - 10);
    int offset = 6;
    QString text;
    if (column == 0) {
        QRect bounds;
        QRect label;
        QRect icon;
        ItemRects(row, &bounds, &label, &icon);
        // Taken before the cell is adjusted, since it is relative to the cell's left edge. With
        // icons it is 16 + 3 = 19, and with m_bMinGap as well 8 - 8 + 3 = 3.
        offset = label.left() - (m_bMinGap ? 8 : 0) - cell.left() + 3;
        text = GetItemText(row, 0);
        if (m_nToolTipMode == 1)
            for (int c = 1; c < GetColumnCount(); ++c)
                text += QStringLiteral("  ") + GetItemText(row, c);
        // With the 10 taken off above, the right edge ends 15 pixels past the cell's; in the other
        // branch it ends where it was.
        cell.adjust(2, 2, 25, -2);
    } else {
        text = GetItemText(row, column);
        cell.adjust(-2, 2, 10, -2);
    }
    m_ToolTip.Show(cell, text.toStdString(), m_nToolTipMode == 1 ? 1 : 0, offset - 1);
}

void CAnnoListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // A timer still running may fire while the menu is open; a non-zero flag keeps it from showing
    // a tip until the next mouse move.
    m_nMoveFlags = 1;
    if (selectionMode() == QAbstractItemView::SingleSelection)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("158"));
    QAction* all = menu.addAction(QStringLiteral("전체선택"));
    all->setData(SelectAllCommand);
    connect(all, &QAction::triggered, this, [this] { OnSelectAll(); });
    menu.exec(event->globalPos());
    m_ToolTip.hide();
    viewport()->update();
}
