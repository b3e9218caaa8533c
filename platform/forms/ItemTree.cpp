#include "platform/forms/ItemTree.h"

#include "platform/vb/VbRuntime.h"

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace forms {

namespace {

// Places of one size for the items and their records: blocks of kPerBlock places, and a list of the
// places given back, taken again last-out first-in. The places of a tree built in one go lie together
// in memory, so that walking the tree does not jump about the heap, and a tree built again reuses the
// room of the one it replaces. A pool lives as long as the process (items may be deleted by views
// that end after every static object), so it is made once in place and never destroyed.
template <std::size_t Size>
class FixedPool {
public:
    static constexpr std::size_t kPlace =
        (Size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

    static FixedPool& Instance()
    {
        alignas(FixedPool) static unsigned char storage[sizeof(FixedPool)];
        static FixedPool* const pool = new (storage) FixedPool;
        return *pool;
    }

    void* Take()
    {
        if (free_) {
            FreePlace* place = free_;
            free_ = place->next;
            return place;
        }
        if (blocks_.empty() || carved_ == kPerBlock) {
            blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(kPlace * kPerBlock));
            carved_ = 0;
        }
        return blocks_.back().get() + kPlace * carved_++;
    }

    void Give(void* p) noexcept
    {
        auto* place = static_cast<FreePlace*>(p);
        place->next = free_;
        free_ = place;
    }

private:
    struct FreePlace {
        FreePlace* next;
    };
    static constexpr std::size_t kPerBlock = 512;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    FreePlace* free_ = nullptr;
    std::size_t carved_ = 0;
};

using ItemPool = FixedPool<sizeof(RecordItem)>;

// An allocator over a FixedPool for std::allocate_shared: the record and its counts in one place.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n != 1)
            return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(FixedPool<sizeof(T)>::Instance().Take());
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n != 1)
            return ::operator delete(p);
        FixedPool<sizeof(T)>::Instance().Give(p);
    }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept
    {
        return true;
    }
};

}  // namespace

void* RecordItem::operator new(std::size_t size)
{
    if (size > ItemPool::kPlace)
        return ::operator new(size);  // a class derived from it, larger than the places
    return ItemPool::Instance().Take();
}

void RecordItem::operator delete(void* p, std::size_t size) noexcept
{
    if (!p)
        return;
    if (size > ItemPool::kPlace)
        return ::operator delete(p);
    ItemPool::Instance().Give(p);
}

void ThrowNoObject() { throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set")); }
void ThrowIndexOutOfBounds() { throw vb::VbError(35600, QStringLiteral("Index out of bounds")); }
void ThrowElementNotFound() { throw vb::VbError(35601, QStringLiteral("Element not found")); }

ItemTree::ItemTree(ControlHost& host, const QString& name, QWidget* container)
    : QTreeWidget(nullptr), Control(*this, host, name, container)
{
    WatchAlso(*viewport());
}

RecordItem::RecordItem(const QString& text)
    : QTreeWidgetItem(kType), record_(std::allocate_shared<ItemRecord>(PoolAllocator<ItemRecord>()))
{
    record_->item = this;
    setText(0, text);
}

RecordItem::~RecordItem() { record_->item = nullptr; }

QVariant RecordItem::data(int column, int role) const
{
    if (column == 0) {
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && hasText_)
            return text_;
        if (role == Qt::DecorationRole && hasIcon_)
            return icon_;
    }
    return QTreeWidgetItem::data(column, role);
}

void RecordItem::setData(int column, int role, const QVariant& value)
{
    const bool text = column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole);
    const bool icon = column == 0 && role == Qt::DecorationRole;
    if (text && value.metaType() == QMetaType::fromType<QString>()) {
        QString changed = value.toString();
        if (hasText_ && changed == text_)
            return;  // the text shown already
        text_ = std::move(changed);
        hasText_ = true;
    } else if (icon && value.metaType() == QMetaType::fromType<QIcon>()) {
        QIcon changed = value.value<QIcon>();
        if (hasIcon_ && changed.cacheKey() == icon_.cacheKey())
            return;  // the icon shown already
        icon_ = std::move(changed);
        hasIcon_ = true;
    } else {
        // Any other value of the first column's text or icon is kept as any item keeps it.
        if (text)
            hasText_ = false;
        if (icon)
            hasIcon_ = false;
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    emitDataChanged();
}

// The view deletes whatever items it still holds as it goes; each leaves its record then.
ItemTree::~ItemTree() = default;

const std::shared_ptr<ItemRecord>& ItemTree::Adopt(RecordItem* item, const QString& key, int image)
{
    const std::shared_ptr<ItemRecord>& record = item->Record();
    record->key = key;
    record->image = image;
    if (!key.isEmpty() && !byKey_.Insert(*record)) {
        delete item;
        throw vb::VbError(35602, QStringLiteral("Key is not unique in collection"));
    }
    return record;
}

std::shared_ptr<ItemRecord> ItemTree::RecordOf(const QTreeWidgetItem* item) const
{
    if (!item || item->type() != RecordItem::kType)
        return nullptr;
    return static_cast<const RecordItem*>(item)->Record();
}

const std::shared_ptr<ItemRecord>& ItemTree::RecordOf(const QString& key) const
{
    // A filed record's item lives (it is taken out of the index before its item goes), and the item
    // holds the record.
    const ItemRecord* record = byKey_.Find(key);
    if (!record)
        ThrowElementNotFound();
    return static_cast<const RecordItem*>(record->item)->Record();
}

void ItemTree::Forget(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
    if (item->type() != RecordItem::kType)
        return;
    const QString& key = static_cast<RecordItem*>(item)->Record()->key;
    if (!key.isEmpty())
        byKey_.Erase(key);
}

void ItemTree::Drop(QTreeWidgetItem* item)
{
    Forget(item);
    delete item;
}

void ItemTree::DropAll()
{
    byKey_.Clear();  // keeps its room for the view filled again
    clear();
}

}  // namespace forms
