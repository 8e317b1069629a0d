// Object kits made ahead of their use, while the program waits for a child
// reading a scene: making a kit is most of what converting a small object
// costs, and the scene's shape nodes tell about how many objects it will
// give. They are let go when the scene could not be read, and what the
// conversion leaves.
#include <malloc.h>

#include <vector>

#include "YqnSceneGuard.h"
#include "YqnTarvoKit.h"

namespace {

// Each kit held referenced, none used yet.
std::vector<YqnTarvoKit*> spares;

// Kits made ahead at most, whatever a scene seems to hold.
const size_t kMostSpares = 100000;
// Kits (about 4 kB each) whose memory the heap may keep when they go.
const size_t kFewSpares = 1000;

}  // namespace

YqnTarvoKit* YqnTarvoKit::takeSpareKit() {
  if (spares.empty()) return nullptr;
  YqnTarvoKit* kit = spares.back();
  spares.pop_back();
  kit->unrefNoDelete();
  return kit;
}

void YqnTarvoKit::makeSpareKits(const char* data, size_t size, const std::function<bool()>& answered) {
  // A scene of many objects is one object more: the group holding them.
  size_t wanted = countObjectsInText(data, size);
  if (wanted > 1) wanted++;
  if (wanted > kMostSpares) wanted = kMostSpares;
  while (spares.size() < wanted && !answered()) {
    YqnTarvoKit* kit = new YqnTarvoKit;
    kit->ref();
    spares.push_back(kit);
  }
}

size_t YqnTarvoKit::spareKitCount() { return spares.size(); }

void YqnTarvoKit::dropSpareKits() {
  size_t dropped = spares.size();
  for (YqnTarvoKit* kit : spares) kit->unref();
  spares.clear();
  spares.shrink_to_fit();
  // Many kits let go at once give their memory back to the system, not
  // only to the heap.
  if (dropped > kFewSpares) malloc_trim(0);
}

void YqnTarvoKit::makeSparesWhileReading() { YqnSceneGuard::setWhileReading(makeSpareKits, dropSpareKits); }
