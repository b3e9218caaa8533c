// An owner-drawn report list with full-row highlight and cell tips: the memo manager's list, and
// the base of the layer control dialog's list. Rows carry an image of a small image list and an item
// value; with the sort style, rows are inserted in ascending order of their first column.
#pragma once

#include "maplib/ui/tools/CTitleTip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <vector>

// Column description masks and formats.
constexpr int LVCF_FMT = 0x1;
constexpr int LVCF_WIDTH = 0x2;
constexpr int LVCF_TEXT = 0x4;
constexpr int LVCF_SUBITEM = 0x8;
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
// Item states.
constexpr unsigned LVIS_FOCUSED = 0x1;
constexpr unsigned LVIS_SELECTED = 0x2;

class CAnnoListCtrl : public QTreeWidget {
public:
    static constexpr unsigned TipTimer = 2;
    static constexpr int TipDelay = 700;
    static constexpr int SelectAllCommand = 32839;

    explicit CAnnoListCtrl(QWidget* parent = nullptr);
    ~CAnnoListCtrl() override;

    // ---- columns
    int AddColumn(const QString& text, int index, int width = 0, int subItem = -1,
                  int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT, int format = LVCFMT_LEFT);
    bool DeleteColumn(int index);
    int GetColumnCount() const { return static_cast<int>(m_Formats.size()); }
    int GetColumnWidth(int column) const { return columnWidth(column); }
    int GetColumnFormat(int column) const;

    // ---- items (rows by their index in the list's order)
    int InsertItem(int index, const QString& text, int image, std::uintptr_t data);
    int GetItemCount() const { return topLevelItemCount(); }
    bool DeleteItem(int index);
    void DeleteAllItems();
    QString GetItemText(int index, int column) const;
    bool SetItemText(int index, int column, const QString& text);
    std::uintptr_t GetItemData(int index) const;
    int GetItemImage(int index) const;
    unsigned GetItemState(int index, unsigned mask) const;
    // Sets the bits of state within mask; LVIS_SELECTED selects or deselects the row.
    bool SetItemState(int index, unsigned state, unsigned mask);
    // The rows selected, in index order.
    std::vector<int> SelectedItems() const;
    void SetSmallImageList(const gdi::ImageList* images);
    const gdi::ImageList* GetSmallImageList() const { return m_pSmallImages; }
    void SetSortAscending(bool sort) { m_bSortAscending = sort; }

    // ---- drawing and tips
    int SetHighlightType(int type);
    int GetHighlightType() const { return m_nHighlight; }
    // The row under a point of the list's client area, its cell rectangle and column; −1 for none.
    int CellRectFromPoint(const QPoint& point, QRect* cell, int* column) const;
    // Selects every row (command 32839 "전체선택").
    void OnSelectAll();

    // Called when the selection or an item state changes, and on a double click (row, column).
    std::function<void()> onItemChanged;
    std::function<void(int, int)> onDblClk;

    QPoint m_ptScreen;
    unsigned m_nMoveFlags = 0;
    bool m_bMinGap = false;
    CToolTipForList m_ToolTip;
    int m_nToolTipMode = 0;
    int m_nHighlight = 0;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Draws a cell of a column after the first one in place of its text; false leaves the text to
    // the list. highlighted tells the row's background.
    virtual bool DrawSubItem(QPainter& painter, int row, int column, const QRect& cell, bool highlighted) const
    {
        (void)painter, (void)row, (void)column, (void)cell, (void)highlighted;
        return false;
    }
    // The bounds, label and icon rectangles of a row, in client coordinates.
    void ItemRects(int row, QRect* bounds, QRect* label, QRect* icon) const;
    void ShowCellTip();

private:
    std::vector<int> m_Formats;
    const gdi::ImageList* m_pSmallImages = nullptr;
    bool m_bSortAscending = false;
    int m_nTimer = 0;
};
