// Object kits made ahead of their use, while the program waits for a child
// reading a scene: making a kit is most of what converting a small object
// costs, and the scene's shape nodes tell about how many objects it will
// give. They are let go when the scene could not be read, and what the
// conversion leaves.
#include <vector>

#include "YqnSceneGuard.h"
#include "YqnTarvoKit.h"

namespace {

// Each kit held referenced, none used yet.
std::vector<YqnTarvoKit*> spares;

// Kits made ahead at most, whatever a scene seems to hold.
const size_t kMostSpares = 100000;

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
  for (YqnTarvoKit* kit : spares) kit->unref();
  spares.clear();
}

void YqnTarvoKit::makeSparesWhileReading() { YqnSceneGuard::setWhileReading(makeSpareKits, dropSpareKits); }
