#include "platform/forms/ItemTree.h"

#include "platform/vb/VbRuntime.h"

namespace forms {

void ThrowNoObject() { throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set")); }
void ThrowIndexOutOfBounds() { throw vb::VbError(35600, QStringLiteral("Index out of bounds")); }
void ThrowElementNotFound() { throw vb::VbError(35601, QStringLiteral("Element not found")); }

ItemTree::ItemTree(ControlHost& host, const QString& name, QWidget* container)
    : QTreeWidget(nullptr), Control(*this, host, name, container)
{
    WatchAlso(*viewport());
}

ItemTree::~ItemTree()
{
    for (auto& [item, record] : records_)
        record->item = nullptr;
}

std::shared_ptr<ItemRecord> ItemTree::Adopt(QTreeWidgetItem* item, const QString& key, int image)
{
    if (!key.isEmpty() && byKey_.contains(key)) {
        delete item;
        throw vb::VbError(35602, QStringLiteral("Key is not unique in collection"));
    }
    auto record = std::make_shared<ItemRecord>();
    record->item = item;
    record->key = key;
    record->image = image;
    records_[item] = record;
    if (!key.isEmpty())
        byKey_.insert(key, record);
    return record;
}

std::shared_ptr<ItemRecord> ItemTree::RecordOf(const QTreeWidgetItem* item) const
{
    auto it = records_.find(item);
    return it == records_.end() ? nullptr : it->second;
}

std::shared_ptr<ItemRecord> ItemTree::RecordOf(const QString& key) const
{
    auto it = byKey_.constFind(key);
    if (key.isEmpty() || it == byKey_.cend())
        ThrowElementNotFound();
    return it.value();
}

void ItemTree::Forget(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
    auto it = records_.find(item);
    if (it == records_.end())
        return;
    if (!it->second->key.isEmpty())
        byKey_.remove(it->second->key);
    it->second->item = nullptr;
    records_.erase(it);
}

void ItemTree::Drop(QTreeWidgetItem* item)
{
    Forget(item);
    delete item;
}

void ItemTree::DropAll()
{
    for (auto& [item, record] : records_)
        record->item = nullptr;
    records_.clear();
    byKey_.clear();
    clear();
}

}  // namespace forms
