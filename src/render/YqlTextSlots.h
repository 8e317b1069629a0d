// Texts made from a few floats, kept by those values for the rest of one
// visit of a shape: a scene file repeats the same material and the same
// corner in many triangles, and each text is made once a shape. Slots are
// found by a hash of the values; a slot holds the last text made for its
// hash and is compared value for value, bit for bit, before it is used.
#pragma once

#include <string.h>

#include <vector>

template <int VALUES, int TEXT>
class YqlTextSlots {
 public:
  struct alignas(64) Slot {
    unsigned visit = 0;  // the visit it was made in (zero: none)
    int length = 0;      // of the text, without a terminating zero
    float values[VALUES];
    char text[TEXT];
  };

  // `count` slots (a power of two), made at the first use.
  explicit YqlTextSlots(unsigned count) : mask(count - 1) {}

  // The slot of the values; `known` tells whether it holds their text made
  // in this visit. Otherwise it is taken for them and the caller makes the
  // text into it (or sets its visit to zero when the text does not fit).
  Slot& find(const float values[VALUES], bool& known) {
    if (slots.empty()) slots.resize(mask + 1);
    unsigned long long hash = 0;
    for (int k = 0; k < VALUES; k++) {
      unsigned bits;
      memcpy(&bits, &values[k], sizeof bits);
      hash += (bits + 0x9e3779b97f4a7c15ull * (k + 1)) * 0xff51afd7ed558ccdull;
    }
    hash ^= hash >> 31;
    hash *= 0xc4ceb9fe1a85ec53ull;
    Slot& slot = slots[(hash >> 40) & mask];
    known = slot.visit == visit && memcmp(slot.values, values, sizeof slot.values) == 0;
    if (!known) {
      slot.visit = visit;
      memcpy(slot.values, values, sizeof slot.values);
    }
    return slot;
  }

  // Texts of earlier visits are never taken again.
  void nextVisit() {
    if (++visit != 0) return;
    for (Slot& slot : slots) slot.visit = 0;
    visit = 1;
  }

 private:
  unsigned mask;
  unsigned visit = 1;
  std::vector<Slot> slots;
};
