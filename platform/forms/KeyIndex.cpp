/*
 * Looks up item records by key in an open-addressed hash table with linear probing. A slot holds
 * the key's hash and a plain pointer to the record, whose own key is compared, so a filed record
 * must stay alive with its key unchanged until erased or cleared. Lookups end at an empty slot:
 * Insert keeps at least half of them empty, and Erase closes the gaps it makes.
 */
#include "platform/forms/KeyIndex.h"

#include "platform/forms/ItemRecord.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

namespace forms {

std::size_t KeyIndex::HashOf(QStringView key)
{
    return std::hash<std::u16string_view>{}(
        std::u16string_view(reinterpret_cast<const char16_t*>(key.utf16()), static_cast<std::size_t>(key.size())));
}

// Gives the slot holding the key, or the empty one where it would go. The table must not be empty,
// and its size must be a power of two for the mask to wrap.
std::size_t KeyIndex::SlotOf(QStringView key, std::size_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.record || (slot.hash == hash && slot.record->key == key))
            return i;
    }
}

ItemRecord* KeyIndex::Find(QStringView key) const
{
    if (size_ == 0 || key.isEmpty())
        return nullptr;
    return slots_[SlotOf(key, HashOf(key))].record;
}

void KeyIndex::Prefetch(QStringView key) const
{
    if (slots_.empty() || key.isEmpty())
        return;
    __builtin_prefetch(&slots_[HashOf(key) & (slots_.size() - 1)]);
}

bool KeyIndex::Insert(ItemRecord& record)
{
    // Growing comes first because it moves the slots. With 64 slots, the 33rd key (66 > 64)
    // doubles them.
    if ((size_ + 1) * 2 > slots_.size())
        Grow();
    const std::size_t hash = HashOf(record.key);
    Slot& slot = slots_[SlotOf(record.key, hash)];
    if (slot.record)
        return false;  // taken
    slot.hash = hash;
    slot.record = &record;
    ++size_;
    return true;
}

void KeyIndex::Erase(QStringView key)
{
    if (size_ == 0 || key.isEmpty())
        return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = SlotOf(key, HashOf(key));
    if (!slots_[hole].record)
        return;
    slots_[hole].record = nullptr;
    --size_;
    // The slots after the freed one that could not stand at their own place move back into it, so
    // that every key stays reachable from its own place without a gap.
    for (std::size_t next = (hole + 1) & mask; slots_[next].record; next = (next + 1) & mask) {
        const std::size_t home = slots_[next].hash & mask;
        // True when the entry's home lies after the hole, going round the end, so it must stay.
        // With 64 slots, hole 62 and next 1, home 63 stays but home 61 moves into 62.
        const bool between = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (between)
            continue;
        slots_[hole] = slots_[next];
        slots_[next].record = nullptr;
        hole = next;
    }
}

void KeyIndex::Clear()
{
    std::fill(slots_.begin(), slots_.end(), Slot{});
    size_ = 0;
}

void KeyIndex::Grow()
{
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (Slot& slot : old) {
        if (!slot.record)
            continue;
        // The filed keys are distinct, so the kept hash is enough and no key is compared.
        std::size_t i = slot.hash & mask;
        while (slots_[i].record)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

}  // namespace forms
