#pragma once

#include <QStyledItemDelegate>

// The cell delegate of SpreadGrid (internal to platform/grid).
namespace grid {

class SpreadGrid;

// Draws and edits the cells by their kind: text, drop-down list, button; header look; auto header text.
class SpreadDelegate : public QStyledItemDelegate {
public:
    explicit SpreadDelegate(SpreadGrid* grid);

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    SpreadGrid* grid_;
    const QEvent* resentEnter_ = nullptr;  // the Enter handed to the editor before its editing ends
};

}  // namespace grid
