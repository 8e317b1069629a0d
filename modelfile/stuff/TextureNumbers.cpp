// After an object is read, its polygons' texture numbers (kept in `Flag`)
// become texture records. A map by number, rather than a table as large as
// the largest number, so a huge number in a file costs nothing.
#include <unordered_map>

#include "PlexoInternal.h"
#include "PlexoFileIO.h"

namespace {

void SetTexture(MPolygonPtr p, void* vars) {
  auto& byNumber = *static_cast<std::unordered_map<int32_t, MTexturePtr>*>(vars);
  auto found = byNumber.find(p->Flag);
  p->Texture = found == byNumber.end() ? nullptr : found->second;
}

}  // namespace

void SussTextures() {
  if (!SelectedObject) return;
  std::unordered_map<int32_t, MTexturePtr> byNumber;
  for (MTexturePtr t = CurrentPlexoFile->FirstTexture; t; t = t->Next)
    if (t->Id >= 0) byNumber[t->Id] = t;  // a later record of one number wins
  for (MSubObjectPtr s = SelectedObject->FirstSubObject; s; s = s->Next)
    for (MPolygonPtr p = s->FirstPolygon; p; p = p->Next) {
      SetTexture(p, &byNumber);
      ScanSubPolygons(p, SetTexture, &byNumber);
    }
}
