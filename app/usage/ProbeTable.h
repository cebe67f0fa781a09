#pragma once
// Open-addressing tables with linear probing, as the log reader's pools keep
// them: a power-of-two vector of slots, each holding its key's hash, empty
// where `filled` says so. Kept header-only: the read's inner loops inline it.
#include <cstddef>
#include <vector>

namespace gp::probe_table {

// The first empty slot on `hash`'s probe path.
template <class Slot, class Filled>
std::size_t freeSlot(const std::vector<Slot>& slots, std::size_t hash, Filled filled) {
  const std::size_t mask = slots.size() - 1;
  std::size_t i = hash & mask;
  while (filled(slots[i])) i = (i + 1) & mask;
  return i;
}

// The table at twice its size, every filled slot placed anew.
template <class Slot, class Filled>
void doubleSize(std::vector<Slot>& slots, Filled filled) {
  std::vector<Slot> bigger(slots.size() * 2);
  for (const Slot& s : slots) {
    if (filled(s)) bigger[freeSlot(bigger, s.hash, filled)] = s;
  }
  slots.swap(bigger);
}

}  // namespace gp::probe_table
