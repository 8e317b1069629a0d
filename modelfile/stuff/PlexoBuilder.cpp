// Building a model call by call: materials, textures, objects, sub objects,
// levels of detail, polygons and scene branches.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "PackedPolygons.h"
#include "PlexoInternal.h"

// The building calls share these cursors: a new record goes into the selected object, sub object
// or level of detail, and becomes the selection for the calls after it.
PlexoFilePtr CurrentPlexoFile = nullptr;
PlexoObjectPtr SelectedObject = nullptr;
MSubObjectPtr CurrentSubObject = nullptr;
MLodPtr CurrentLod = nullptr;
// Each flag turns true once the parent that its records need has been added. A call made too early
// then ends in PlexoUserErrorExit, not in a null cursor.
bool SubObjectsAllowed = false, LodsAllowed = false, PolygonsAllowed = false,
     LodBeadsAllowed = false;

namespace {

template <typename T>
T* NewRecord() {
  // Records start zeroed, so links are null and numbers 0 until set; the builders rely on this and
  // fill in just what differs.
  return static_cast<T*>(calloc(1, sizeof(T)));
}

// The last record appended to a list, so that long lists (a file read may
// hold many thousands of sub objects) grow in constant time.
template <typename T>
struct TailCache {
  T** head = nullptr;
  T* tail = nullptr;
};

// Appends `record` at the end of the list whose head is `head`.
template <typename T>
void Append(T** head, T* record, TailCache<T>& cache) {
  T** at = head;
  // The remembered tail serves only if it belongs to this very list and is still its end;
  // otherwise the walk starts at the head. Adding to object A, then B, then A again costs one walk
  // but keeps the order.
  if (cache.head == head && cache.tail && !cache.tail->Next && *head) at = &cache.tail->Next;
  while (*at) at = &(*at)->Next;
  *at = record;
  cache.head = head;
  cache.tail = record;
}

// One cache per kind of record, shared by all lists of that kind.
TailCache<MMaterial> Materials;
TailCache<MTexture> Textures;
TailCache<PlexoObject> Objects;
TailCache<MSubObject> SubObjects;
TailCache<MLod> Lods;
TailCache<MLodBead> LodBeads;

void SetColour(real* colour, real r, real g, real b) {
  colour[0] = r;
  colour[1] = g;
  colour[2] = b;
}

MBranchPtr NewBranch(const char* name) {
  MBranchPtr b = NewRecord<MBranch>();
  b->Name = CopyName(name);
  return b;
}

}  // namespace

// The copy belongs to the record and is released with free.
char* CopyName(const char* name) { return name ? strdup(name) : nullptr; }

void SetIdentity(MMatrix m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

// The file before this one is not freed here; whoever still holds it has to do that.
PlexoFilePtr NewPlexoFile() {
  CurrentPlexoFile = NewRecord<PlexoFile>();
  SubObjectsAllowed = LodsAllowed = PolygonsAllowed = LodBeadsAllowed = false;
  SelectedObject = nullptr;
  CurrentSubObject = nullptr;
  CurrentLod = nullptr;
  // The caches must be emptied with the cursors: they point into the previous file, and a new
  // record could be given the address of an old list head.
  Materials = {};
  Textures = {};
  Objects = {};
  SubObjects = {};
  Lods = {};
  LodBeads = {};
  CurrentPlexoFile->Scene = NewBranch("Scene");
  return CurrentPlexoFile;
}

// The material is in no list yet; AddMaterialF hands it to the current file.
MMaterialPtr NewMaterial(const char* name) {
  MMaterialPtr m = NewRecord<MMaterial>();
  SetColour(m->Ambient, 0.3f, 0.3f, 0.3f);
  SetColour(m->Diffuse, 0.5f, 0.5f, 0.5f);
  SetColour(m->Specular, 1, 1, 1);
  SetColour(m->Emissive, 0, 0, 0);
  m->Shine = 64;
  m->Alpha = 1;
  m->Name = CopyName(name);
  return m;
}

void FreeMaterial(MMaterialPtr m) {
  if (!m) return;
  free(m->Name);
  free(m);
}

void RenameMaterial(MMaterialPtr m, const char* name) {
  free(m->Name);
  m->Name = CopyName(name);
}

void AddMaterialF(MMaterialPtr m) {
  // A leftover link would make the cache take a record in mid-list for the tail.
  m->Next = nullptr;
  Append(&CurrentPlexoFile->FirstMaterial, m, Materials);
}

void RemoveMaterialF(MMaterialPtr m) {
  // Walking the links themselves lets the first material be unlinked like any other. A material
  // that is not in the list is left alone and not freed.
  for (MMaterialPtr* at = &CurrentPlexoFile->FirstMaterial; *at; at = &(*at)->Next) {
    if (*at != m) continue;
    *at = m->Next;
    // Without this the next append would read the freed record through the cache.
    if (Materials.tail == m) Materials = {};
    FreeMaterial(m);
    return;
  }
}

MMaterialPtr Plexo_AddMaterial(const char* Name) {
  NeedStartedFile("Plexo_AddMaterial");
  MMaterialPtr m = NewMaterial(Name);
  AddMaterialF(m);
  return m;
}

MTexturePtr Plexo_AddTexture(const char* filename) {
  NeedStartedFile("Plexo_AddTexture");
  MTexturePtr t = NewRecord<MTexture>();
  t->File = CopyName(filename);
  Append(&CurrentPlexoFile->FirstTexture, t, Textures);
  return t;
}

PlexoObjectPtr Plexo_AddObject(const char* Name) {
  NeedStartedFile("Plexo_AddObject");
  PlexoObjectPtr o = NewRecord<PlexoObject>();
  o->Name = CopyName(Name ? Name : "Unnamed");
  Append(&CurrentPlexoFile->FirstObject, o, Objects);
  SelectedObject = o;
  SubObjectsAllowed = LodsAllowed = true;
  return o;
}

MSubObjectPtr Plexo_AddSubObject(const char* Name) {
  NeedStartedFile("Plexo_AddSubObject");
  if (!SubObjectsAllowed) PlexoUserErrorExit(AddObjectFirst, nullptr);
  MSubObjectPtr s = NewRecord<MSubObject>();
  s->Name = CopyName(Name ? Name : "Sub object");
  Append(&SelectedObject->FirstSubObject, s, SubObjects);
  CurrentSubObject = s;
  PolygonsAllowed = true;
  return s;
}

// An object given alone also selects its first sub object, or none if it has none. A sub object
// given alone leaves the object selection as it was. The current level of detail does not change.
void Plexo_SetObject(PlexoObjectPtr o, MSubObjectPtr s) {
  if (o) {
    SelectedObject = o;
    CurrentSubObject = o->FirstSubObject;
  }
  if (s) CurrentSubObject = s;
}

MLodPtr Plexo_AddLod(const char* Name) {
  NeedStartedFile("Plexo_AddLod");
  if (!LodsAllowed) PlexoUserErrorExit(AddObjectBeforeLod, nullptr);
  MLodPtr l = NewRecord<MLod>();
  l->Name = CopyName(Name ? Name : "Lod");
  l->SwitchOut = 100000;
  Append(&SelectedObject->FirstLod, l, Lods);
  CurrentLod = l;
  LodBeadsAllowed = true;
  return l;
}

// The bead refers to the sub object without copying it, so several levels of detail can show the
// same one.
MLodBeadPtr Plexo_AddLodBead(MSubObjectPtr s) {
  NeedStartedFile("Plexo_AddLodBead");
  if (!LodBeadsAllowed) PlexoUserErrorExit(AddLodFirst, nullptr);
  MLodBeadPtr b = NewRecord<MLodBead>();
  b->SubObject = s;
  Append(&CurrentLod->FirstBead, b, LodBeads);
  return b;
}

MPolygonBeadPtr Plexo_AddPolygonBead(MPolygonBeadPtr* base, const real* v, const real* t) {
  MPolygonBeadPtr b = Plexo_NewBead();
  memcpy(b->Coordinate, v, sizeof b->Coordinate);
  if (t) memcpy(b->TextureCoord, t, sizeof b->TextureCoord);
  // A caller with a long list passes the address of its last bead's Next.
  while (*base) base = &(*base)->Next;
  *base = b;
  return b;
}

// The polygon goes under the parent if there is one, else into the current sub object. It starts
// Smooth and with the file's first material, which a caller may change afterwards.
MPolygonPtr Plexo_AddPolygon(MPolygonBeadPtr base, MPolygonPtr parent) {
  NeedStartedFile("Plexo_AddPolygon");
  if (!PolygonsAllowed) PlexoUserErrorExit(AddSubObjectFirst, nullptr);
  // One or two beads make no polygon: null is returned and the beads stay with the caller. A null
  // base is accepted, for beads to be attached later.
  if (base && (!base->Next || !base->Next->Next)) return nullptr;
  if (!CurrentPlexoFile->FirstMaterial) Plexo_AddMaterial("default");
  MPolygonPtr p = Plexo_NewPolygon();
  p->FirstBead = base;
  p->NormalMaterial = CurrentPlexoFile->FirstMaterial;
  p->Lighting = Smooth;
  MPolygonPtr* head = parent ? &parent->Child : &CurrentSubObject->FirstPolygon;
  // Put at the front, so adding takes constant time and the list runs newest first.
  p->Next = *head;
  *head = p;
  return p;
}

namespace {

// Taken by value because a missing material is filled in before packing. Fewer than three corners
// are dropped silently, before a default material is made for them.
void AddPacked(PackedPolygon p) {
  NeedStartedFile("Plexo_AddPackedPolygon");
  if (!PolygonsAllowed) PlexoUserErrorExit(AddSubObjectFirst, nullptr);
  if (p.corners < 3) return;
  if (!CurrentPlexoFile->FirstMaterial) Plexo_AddMaterial("default");
  if (!p.material) p.material = CurrentPlexoFile->FirstMaterial;
  PackPolygon(CurrentSubObject, p);
}

}  // namespace

void Plexo_AddPackedPolygon(const real* coordinates, int corners, MMaterialPtr material, PolygonLighting lighting,
                            int32_t lightGroup) {
  // A negative count becomes 0 and is then dropped; cast directly, -1 would turn into 4294967295
  // corners.
  AddPacked({material, lighting, lightGroup, uint32_t(std::max(corners, 0)), coordinates, nullptr, nullptr});
}

void Plexo_AddPackedPolygonOfVertices(const real* table, const uint32_t* vertices, int corners,
                                      MMaterialPtr material, PolygonLighting lighting, int32_t lightGroup) {
  // The vertex numbers are copied, but the table is kept as a pointer, so it must stay in place
  // and unchanged for as long as the packed polygons are read.
  AddPacked({material, lighting, lightGroup, uint32_t(std::max(corners, 0)), nullptr, vertices, table});
}

// Direction 0 makes the new branch the first child of base, 1 its next sibling. What was linked
// there follows the new branch: a base with child X then has the new branch, then X.
MBranchPtr Plexo_AddBranch(MBranchPtr base, int Direction) {
  if (Direction != 0 && Direction != 1) PlexoUserErrorExit(BadDirection, nullptr);
  MBranchPtr b = NewBranch(nullptr);
  if (Direction == 0) {
    b->Down = base->Across;
    base->Across = b;
  } else {
    b->Down = base->Down;
    base->Down = b;
  }
  return b;
}

// The object hangs on a new branch of its own, so one object can be placed several times under
// different matrices. The matrix is copied; null means the identity.
void Plexo_AttachObject(MBranchPtr base, PlexoObjectPtr o, MatrixPtr m) {
  MBranchPtr b = Plexo_AddBranch(base, 0);
  b->Name = CopyName("Object");
  b->Obj = o;
  if (m)
    memcpy(b->Trans, m, sizeof(MMatrix));
  else
    SetIdentity(b->Trans);
}

// Gives the address of the root link, not the root, so a caller can also replace it. A file
// without a root gets one first.
MBranchPtr* Scene() {
  NeedStartedFile("Plexo_AddBranch");
  if (!CurrentPlexoFile->Scene) CurrentPlexoFile->Scene = NewBranch("Scene");
  return &CurrentPlexoFile->Scene;
}
