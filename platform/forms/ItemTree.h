#pragma once

#include "platform/forms/Control.h"

#include <QHash>
#include <QTreeWidget>
#include <memory>
#include <unordered_map>

namespace forms {

// What a node or list item keeps beside its Qt item. A handle (Node, ListItem) holds it shared; when the
// item is removed the record loses its item, and the handle reports VB's error 91 on use.
struct ItemRecord {
    QTreeWidgetItem* item = nullptr;
    QString key;
    QString tag;
    int image = 0;
};

// The common base of the tree view and the list view: keyed items over a QTreeWidget.
class ItemTree : public QTreeWidget, public Control {
public:
    ItemTree(ControlHost& host, const QString& name, QWidget* container);
    ~ItemTree() override;

protected:
    // Makes the record of a new item; VB's error 35602 when the key is taken.
    std::shared_ptr<ItemRecord> Adopt(QTreeWidgetItem* item, const QString& key, int image);
    // The record of an item (nullptr for none).
    std::shared_ptr<ItemRecord> RecordOf(const QTreeWidgetItem* item) const;
    // The record of a key; VB's error 35601 when there is none.
    std::shared_ptr<ItemRecord> RecordOf(const QString& key) const;
    bool HasKey(const QString& key) const { return byKey_.contains(key); }
    // Deletes an item with everything below it.
    void Drop(QTreeWidgetItem* item);
    // Deletes every item.
    void DropAll();

private:
    void Forget(QTreeWidgetItem* item);
    std::unordered_map<const QTreeWidgetItem*, std::shared_ptr<ItemRecord>> records_;
    QHash<QString, std::shared_ptr<ItemRecord>> byKey_;
};

// VB's error 91 for a handle that stands for no item.
[[noreturn]] void ThrowNoObject();
[[noreturn]] void ThrowIndexOutOfBounds();
[[noreturn]] void ThrowElementNotFound();

}  // namespace forms
