#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/ItemRecord.h"
#include "platform/forms/KeyIndex.h"

#include <QIcon>
#include <QTreeWidget>
#include <memory>

namespace forms {

// An item of an ItemTree: it carries its record, and the record loses it when it is deleted (by
// whoever deletes it: a removal, a clear, the view's end). The text and icon of its first column are
// kept on the item itself (the icon a shared copy of the image list's), so that an item costs few
// allocations; its other columns and roles are kept as any item keeps them.
class RecordItem : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;
    explicit RecordItem(const QString& text);
    ~RecordItem() override;
    RecordItem(const RecordItem&) = delete;
    RecordItem& operator=(const RecordItem&) = delete;
    const std::shared_ptr<ItemRecord>& Record() const { return record_; }
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    // Items (and their records) are carved from large blocks kept for them: the items of a tree built
    // in one go lie next to one another in memory, so that walking the tree does not jump about the
    // heap, and a tree built again reuses the room of the one it replaces.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

private:
    std::shared_ptr<ItemRecord> record_;
    QString text_;
    QIcon icon_;
    bool hasText_ = false;
    bool hasIcon_ = false;
};

// The common base of the tree view and the list view: keyed items over a QTreeWidget.
class ItemTree : public QTreeWidget, public Control {
public:
    ItemTree(ControlHost& host, const QString& name, QWidget* container);
    ~ItemTree() override;

protected:
    // A new item (not yet in the view) with its record.
    static std::unique_ptr<RecordItem> NewItem(const QString& text) { return std::make_unique<RecordItem>(text); }
    // Gives the record of a new item its key and picture; VB's error 35602 when the key is taken (the
    // item is then deleted).
    const std::shared_ptr<ItemRecord>& Adopt(RecordItem* item, const QString& key, int image);
    // The record of an item (nullptr for none).
    std::shared_ptr<ItemRecord> RecordOf(const QTreeWidgetItem* item) const;
    // The record of a key; VB's error 35601 when there is none.
    const std::shared_ptr<ItemRecord>& RecordOf(const QString& key) const;
    bool HasKey(const QString& key) const { return byKey_.Contains(key); }
    // Starts fetching the key table's slot of a key that Adopt will file soon.
    void PrefetchKey(const QString& key) const { byKey_.Prefetch(key); }
    // Deletes an item with everything below it.
    void Drop(QTreeWidgetItem* item);
    // Deletes every item.
    void DropAll();

private:
    void Forget(QTreeWidgetItem* item);
    KeyIndex byKey_;
};

// VB's error 91 for a handle that stands for no item.
[[noreturn]] void ThrowNoObject();
[[noreturn]] void ThrowIndexOutOfBounds();
[[noreturn]] void ThrowElementNotFound();

}  // namespace forms
