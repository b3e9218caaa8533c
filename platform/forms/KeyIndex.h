#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <vector>

namespace forms {

struct ItemRecord;

// The records of a view's items by key: an open-addressed table of (hash, record) slots, compared by
// the record's own key. A lookup touches one slot and the record it finds, however many items the
// view holds; clearing keeps the table's room for the view filled again.
//
// The table does not own the records: a record is filed while its item lives, and taken out (Erase,
// Clear) before the item goes. So clearing is a sweep over the table alone, touching no record.
class KeyIndex {
public:
    // The record filed under a key; nullptr when there is none.
    ItemRecord* Find(QStringView key) const;
    bool Contains(QStringView key) const { return Find(key) != nullptr; }
    // Files a record under its key, which is not empty, in one look at the table: false, with nothing
    // filed, when the key is taken already.
    bool Insert(ItemRecord& record);
    // Asks the processor to fetch the slot where a key is looked for, so that a look-up or a filing
    // of that key a little later does not wait for it.
    void Prefetch(QStringView key) const;
    // Takes the record of a key out (nothing when there is none).
    void Erase(QStringView key);
    void Clear();
    std::size_t Size() const { return size_; }

private:
    struct Slot {
        std::size_t hash = 0;
        ItemRecord* record = nullptr;  // none: the slot is free
    };
    static std::size_t HashOf(QStringView key);
    // The slot holding the key, or the free slot where it would go.
    std::size_t SlotOf(QStringView key, std::size_t hash) const;
    void Grow();

    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::size_t size_ = 0;
};

}  // namespace forms
