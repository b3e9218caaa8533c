#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

namespace forms {

struct ItemRecord;

// The records of a view's items by key: an open-addressed table of (hash, record) slots, compared by
// the record's own key. A lookup touches one slot and the record it finds, however many items the
// view holds; clearing keeps the table's room for the view filled again.
class KeyIndex {
public:
    // The record filed under a key; nullptr when there is none.
    const std::shared_ptr<ItemRecord>* Find(const QString& key) const;
    bool Contains(const QString& key) const { return Find(key) != nullptr; }
    // Files a record under its key, which is not empty and not filed yet.
    void Insert(const std::shared_ptr<ItemRecord>& record);
    // Takes the record of a key out (nothing when there is none).
    void Erase(const QString& key);
    void Clear();
    std::size_t Size() const { return size_; }

private:
    struct Slot {
        std::size_t hash = 0;
        std::shared_ptr<ItemRecord> record;  // none: the slot is free
    };
    static std::size_t HashOf(const QString& key);
    // The slot holding the key, or the free slot where it would go.
    std::size_t SlotOf(const QString& key, std::size_t hash) const;
    void Grow();

    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::size_t size_ = 0;
};

}  // namespace forms
