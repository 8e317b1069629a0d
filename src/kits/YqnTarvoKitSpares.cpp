// Object kits made ahead of their use, while the program waits for a child
// reading a scene, and the kits each object gets for its normals and its
// appearance: making kits is most of what converting a small object costs,
// and the scene's shape nodes tell about how many objects it will give. They are let go when the scene could not be read, and what the
// conversion leaves.
#include <malloc.h>

#include <vector>

#include <Inventor/nodekits/SoAppearanceKit.h>

#include "YqnNormTexKit.h"
#include "YqnSceneGuard.h"
#include "YqnTarvoKit.h"

namespace {

// Each kit held referenced, none used yet: object kits, and the normals
// and texture kits that every object made gets.
std::vector<YqnTarvoKit*> spares;
std::vector<YqnNormTexKit*> spareNormTex;
std::vector<SoAppearanceKit*> spareAppearances;

// Kits made ahead at most, whatever a scene seems to hold.
const size_t kMostSpares = 100000;
// Kits (about 4 kB each) whose memory the heap may keep when they go.
const size_t kFewSpares = 1000;

template <typename Kit>
Kit* takeSpare(std::vector<Kit*>& kits) {
  if (kits.empty()) return nullptr;
  Kit* kit = kits.back();
  kits.pop_back();
  kit->unrefNoDelete();
  return kit;
}

template <typename Kit>
void makeSpares(std::vector<Kit*>& kits, size_t wanted, const std::function<bool()>& answered) {
  while (kits.size() < wanted && !answered()) {
    Kit* kit = new Kit;
    kit->ref();
    kits.push_back(kit);
  }
}

template <typename Kit>
void dropSpares(std::vector<Kit*>& kits) {
  for (Kit* kit : kits) kit->unref();
  kits.clear();
  kits.shrink_to_fit();
}

}  // namespace

YqnTarvoKit* YqnTarvoKit::takeSpareKit() { return takeSpare(spares); }

YqnNormTexKit* YqnTarvoKit::takeSpareNormTexKit() { return takeSpare(spareNormTex); }

SoAppearanceKit* YqnTarvoKit::takeSpareAppearanceKit() { return takeSpare(spareAppearances); }

void YqnTarvoKit::makeSpareKits(const char* data, size_t size, const std::function<bool()>& answered) {
  // A scene of many objects is one object more: the group holding them.
  size_t wanted = countObjectsInText(data, size);
  if (wanted > 1) wanted++;
  if (wanted > kMostSpares) wanted = kMostSpares;
  // The objects' kits first: a kit that is not made ahead costs more later.
  makeSpares(spares, wanted, answered);
  makeSpares(spareNormTex, wanted, answered);
  makeSpares(spareAppearances, wanted, answered);
}

size_t YqnTarvoKit::spareKitCount() { return spares.size(); }

void YqnTarvoKit::dropSpareKits() {
  size_t dropped = spares.size() + spareNormTex.size() + spareAppearances.size();
  dropSpares(spares);
  dropSpares(spareNormTex);
  dropSpares(spareAppearances);
  // Many kits let go at once give their memory back to the system, not
  // only to the heap.
  if (dropped > kFewSpares) malloc_trim(0);
}

void YqnTarvoKit::makeSparesWhileReading() { YqnSceneGuard::setWhileReading(makeSpareKits, dropSpareKits); }
