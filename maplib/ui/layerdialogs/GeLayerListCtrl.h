// The layer list of the layer control dialog: one row per record of a layer table with its name,
// class, a preview of its drawing style, its switches and its scale range. A double click on a
// switch toggles it in the record; on the preview it opens the layer's style dialog.
#pragma once

#include "maplib/ui/memos/CAnnoListCtrl.h"

#include <QString>

class CGeoXLayerManager;

class GeLayerListCtrl : public CAnnoListCtrl {
public:
    explicit GeLayerListCtrl(QWidget* parent = nullptr);

    // The class name of a layer type ("Line", "Area", …; empty for other types).
    static QString ClassName(int type);

    int AddItem(int item, int subItem, const QString& text, int image);
    int GetSelectedItemNumber() const;
    int GetSelectedItemCount() const;
    void ReBuildLayerInfo();
    void RepaintSelectedItems();
    void SetMinGap() { m_bMinGap = true; }
    void SetToolTipMode(int mode) { m_nToolTipMode = mode; }
    void OnDblclk(int row, int column);
    // The preview rectangle of a cell, or an empty one when the cell is too narrow.
    QRect PreviewRect(const QRect& cell) const;

    CGeoXLayerManager* m_pLayerManager = nullptr;

protected:
    bool DrawSubItem(QPainter& painter, int row, int column, const QRect& cell, bool highlighted) const override;
};
