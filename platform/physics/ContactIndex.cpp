/*
 * Maps nonzero 64-bit contact keys to positions in the contact list, using open addressing with
 * linear probing over a power-of-two table. Key 0 marks an empty place, so it can't be stored.
 * Insert keeps the table at most half full, which guarantees that each probe loop meets an empty
 * place and ends.
 */
#include "platform/physics/internal/ContactTable.h"

#include <algorithm>

namespace platform::physics_detail {

// The pointer is good only until the next Insert or Erase, which may move entries.
uint32_t* ContactIndex::Find(uint64_t key) {
    if (keys_.empty()) return nullptr;
    const size_t mask = keys_.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        if (keys_[i] == key) return &slots_[i];
        if (keys_[i] == 0) return nullptr;
    }
}

// There is no duplicate check, so the caller must know that the key is absent.
void ContactIndex::Insert(uint64_t key, uint32_t slot) {
    // At most half full, so a probe ends soon.
    if (2 * (count_ + 1) > keys_.size()) Grow();
    // Taken after Grow, which may have changed the size.
    const size_t mask = keys_.size() - 1;
    size_t i = Home(key);
    while (keys_[i] != 0) i = (i + 1) & mask;
    keys_[i] = key;
    slots_[i] = slot;
    ++count_;
}

void ContactIndex::Erase(uint64_t key) {
    if (keys_.empty()) return;
    const size_t mask = keys_.size() - 1;
    size_t hole = Home(key);
    while (keys_[hole] != key) {
        if (keys_[hole] == 0) return;
        hole = (hole + 1) & mask;
    }
    keys_[hole] = 0;
    --count_;
    // Later keys of the run move up into the hole unless their home lies between the two.
    for (size_t i = (hole + 1) & mask; keys_[i] != 0; i = (i + 1) & mask) {
        const size_t home = Home(keys_[i]);
        // The second form handles a run that wraps. With hole 1022 and i 1, home 1023 stays, while
        // home 1020 moves, since its probe would stop at the hole.
        const bool stays = hole < i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (stays) continue;
        keys_[hole] = keys_[i];
        slots_[hole] = slots_[i];
        keys_[i] = 0;
        hole = i;
    }
}

void ContactIndex::Rebuild(const std::vector<Contact>& contacts) {
    std::fill(keys_.begin(), keys_.end(), 0);
    count_ = 0;
    for (size_t i = 0; i < contacts.size(); ++i) Insert(contacts[i].key, static_cast<uint32_t>(i));
}

void ContactIndex::Grow() {
    std::vector<uint64_t> keys = std::move(keys_);
    std::vector<uint32_t> slots = std::move(slots_);
    const size_t size = keys.empty() ? 1024 : 2 * keys.size();
    keys_.assign(size, 0);
    slots_.assign(size, 0);
    shift_ = 64;
    // A size of 1024 takes ten halvings, giving shift_ 54 and leaving 10 bits of a 64-bit value.
    for (size_t s = size; s > 1; s >>= 1) --shift_;
    count_ = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] != 0) Insert(keys[i], slots[i]);
}

}  // namespace platform::physics_detail
