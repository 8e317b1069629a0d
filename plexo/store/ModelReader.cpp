#include "store/ModelReader.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include "shell/Allocator.h"
#include "shell/DisplayServices.h"
#include "shell/ProgramState.h"
#include "shell/TrackedTable.h"
#include "store/Accessors.h"
#include "store/FileFormat.h"
#include "store/FileInformation.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/ModelFileIO.h"
#include "store/OldTextReader.h"
#include "store/RecordLife.h"
#include "store/SceneTree.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/TextureSearch.h"
#include "tools/CleanUp.h"
#include "views/DisplaySettings.h"

int InformationLost = 0;
int TexturesMissing = 0;

const char *const Ferr[23] = {
    "Unexpected end of file",
    "Not a Plexo file",
    "Bad file",
    "File not found",
    "Tried to read/write too many reals",
    "Bad string in file",
    "Unsupported file revision. You need a newer version of Plexo to read that file...",
    "Bad material index",
    "Error in materials",
    "Bad vertex definition",
    "Bad vertex index",
    "Bad polygon definition",
    "Unknown lighting in polygon",
    "Polygon has bad material",
    "Polygon has less than 3 vertices",
    "Rubbish in sub object",
    "Undefined sub object in Lod",
    "Rubbish in LOD definition",
    "Bad tree definition",
    "Unknown object in tree definition",
    "Bad texture definition",
    "Unknown data in file - object/scene expected",
    "Bad view definition",
};

namespace {

// Material indices are written as shorts, so no sound file goes beyond this.
const int MaxMaterialIndex = 65535;
// Deeper nesting of sub-polygons or scene branches is taken as damage.
const int MaxNesting = 1000;
// The largest count taken from a stream whose size is unknown (a pipe).
const int MaxUnsizedCount = 1 << 24;

TrackedTable<Material *> FileMaterial;    // the file's materials by index
TrackedTable<Vertex *> VListBase;         // the object's vertices by index
int VListCount = 0;                       // entries of the latest vertex list of this object
Object *SavedCurrentObject = nullptr;
int CurrentObjectId = -1;
long ReadFileSize = -1;                   // bytes in the file, -1 when unknown

void FlagInformationLoss() { InformationLost = 1; }

// Skips an unknown item; on failure records the list's own error.
void SkipUnknown(ModelInput *in, int listError) {
  if (SkipFuture(in))
    FlagInformationLoss();
  else
    SetError(listError);
}

// A count of records each at least `bytes` long that the rest of the file
// can hold.
bool CountFits(ModelInput *in, int count, long bytes) {
  if (count < 0) return false;
  if (ReadFileSize < 0) return count <= MaxUnsizedCount;
  long position = in->Tell();
  return position >= 0 && static_cast<long long>(count) * bytes <= ReadFileSize - position;
}

void ReadMaterial(ModelInput *in, Material *material) {
  int tag;
  while (GetByte(in, &tag) && tag != BlockEnd) {
    switch (tag) {
      case FMName: {
        char name[128];
        if (GetString(in, name, sizeof(name))) RenameMaterial(material, name);
        break;
      }
      case FMAmbient: GetFloats(in, material->Ambient, 3); break;
      case FMDiffuse: GetFloats(in, material->Diffuse, 3); break;
      case FMSpecular: GetFloats(in, material->Specular, 3); break;
      case FMEmissive: GetFloats(in, material->Emissive, 3); break;
      case FMShine: GetFloats(in, &material->Shine, 1); break;
      case FMAlpha: GetFloats(in, &material->Alpha, 1); break;
      default: SkipUnknown(in, BAD_MATERIAL); break;
    }
  }
}

// A material the table lets go of may already be used by a polygon: the
// store keeps it.
void KeepDisplaced(Material *&slot) {
  if (slot) AddMaterial(slot);
  slot = nullptr;
}

void ReadMaterials(ModelInput *in) {
  for (Material *&slot : FileMaterial) KeepDisplaced(slot);
  int tag;
  while (GetByte(in, &tag) && tag != BlockEnd) {
    if (tag != FMat) {
      SkipUnknown(in, BAD_MATERIAL);
      continue;
    }
    int index = 0;
    if (Compatibility < 302) {
      if (!GetByte(in, &index)) break;
    } else if (!GetInts(in, &index, 1)) {
      break;
    }
    if (index < 0 || index > MaxMaterialIndex) {
      SetError(BAD_MATERIAL_INDEX);
      break;
    }
    Material *material = NewMaterial();
    ReadMaterial(in, material);
    if (static_cast<unsigned>(index) >= FileMaterial.Capacity() && !FileMaterial.Grow(index + 100)) {
      FreeMaterial(material);
      SetError(BAD_MATERIAL_INDEX);
      break;
    }
    KeepDisplaced(FileMaterial[index]);
    FileMaterial[index] = material;
    material->Used = 0;
  }
}

void AddUsedMaterials() {
  for (Material *&material : FileMaterial) {
    if (!material) continue;
    if (Compatibility < 300 && !material->Used)
      FreeMaterial(material);
    else
      AddMaterial(material);
    material = nullptr;
  }
}

void ReadTextureDir(ModelInput *in) {
  char directory[PathBufferSize];
  GetString(in, directory, sizeof(directory));
}

void ReadTextureAttribute(ModelInput *in, float *value) {
  if (Compatibility < 300) {
    unsigned size;
    if (!GetSize(in, &size)) return;
  }
  GetFloats(in, value, 1);
}

void ReadTextureRef(ModelInput *in, int withAttributes) {
  int id;
  char name[PathBufferSize];
  if (!GetInts(in, &id, 1) || !GetString(in, name, sizeof(name))) return;
  Texture *texture = nullptr;
  char path[PathBufferSize];
  if (!FindImageFile(name, path, sizeof(path))) {
    TexturesMissing = 1;
  } else if (id < 0) {
    SetError(BAD_TEXTURE);
  } else {
    texture = AddTexture(path);
    if (!texture)
      TexturesMissing = 1;
    else
      texture->Id = id;
  }
  float minFilter = 0.0f, magFilter = 0.0f;
  int fast = 0, clampX = 0, clampY = 0;
  int tag;
  while (withAttributes && GetByte(in, &tag) && tag != BlockEnd) {
    switch (tag) {
      case FMinFilter: ReadTextureAttribute(in, &minFilter); break;
      case FMagFilter: ReadTextureAttribute(in, &magFilter); break;
      case FFastTex: {
        if (Compatibility < 300) {
          unsigned size;
          if (!GetSize(in, &size)) break;
        }
        GetInts(in, &fast, 1);
        break;
      }
      case FOldClamp: {
        unsigned size;
        if (GetSize(in, &size) && GetInts(in, &clampX, 1)) clampY = clampX;
        break;
      }
      case FClampTexX: GetInts(in, &clampX, 1); break;
      case FClampTexY: GetInts(in, &clampY, 1); break;
      default: SkipUnknown(in, BAD_TEXTURE); break;
    }
  }
  if (texture) {
    texture->MinFilter = minFilter;
    texture->MagFilter = magFilter;
    texture->ClampX = clampX;
    texture->ClampY = clampY;
    texture->Fast = fast;
  }
}

void ReadVertices(ModelInput *in) {
  int count;
  if (!GetInts(in, &count, 1)) return;
  if (!CountFits(in, count, 12)) {
    SetError(BAD_VERTEX);
    return;
  }
  if (!VListBase.Grow(static_cast<unsigned>(count))) {
    SetError(BAD_VERTEX);
    return;
  }
  VListCount = 0;
  for (int i = 0; i < count; i++) {
    float xyz[3];
    if (!GetFloats(in, xyz, 3)) return;
    TwistFloat(xyz);
    VListBase[i] = AddVertex(xyz[0], xyz[1], xyz[2]);
    VListCount = i + 1;
  }
}

// `last` is the polygon's last corner so far (null before the first): the
// ring grows at its end without walking it.
void AppendCorner(Polygon *polygon, PolygonBead **last, Vertex *vertex, PolygonBead **bead) {
  *bead = AddPolygonBead(*last ? &(*last)->Next : &polygon->FirstBead, vertex);
  (*bead)->Owner = polygon;
  *last = *bead;
}

void ReadVertex(ModelInput *in, Polygon *polygon, PolygonBead **last) {
  PolygonBead *bead = nullptr;
  int tag;
  while (GetByte(in, &tag) && tag != BlockEnd) {
    switch (tag) {
      case FVCoord: {
        if (bead) {
          SetError(BAD_VERTEX);
          break;
        }
        double xyz[3];
        if (!GetReals(in, xyz, 3)) break;
        TwistReal(xyz);
        AppendCorner(polygon, last, AddVertex(xyz[0], xyz[1], xyz[2]), &bead);
        break;
      }
      case FVIndex: {
        if (bead || VListCount == 0) SetError(BAD_VERTEX);
        int index;
        if (!GetInts(in, &index, 1)) break;
        if (index < 0 || index >= VListCount)
          SetError(BAD_VERTEX_INDEX);
        else
          AppendCorner(polygon, last, VListBase[index], &bead);
        break;
      }
      case FVTexture: {
        float uv[2];
        if (!GetFloats(in, uv, 2)) break;
        if (!bead) {
          SetError(BAD_VERTEX);
          break;
        }
        bead->TextureCoord[0] = uv[0];
        bead->TextureCoord[1] = uv[1];
        break;
      }
      case FVNormal: {
        float normal[3];
        if (!GetFloats(in, normal, 3)) break;
        if (!bead) {
          SetError(BAD_VERTEX);
          break;
        }
        TwistFloat(normal);
        memcpy(bead->Normal, normal, sizeof(normal));
        break;
      }
      case FVColour: {
        int ignored;
        GetInts(in, &ignored, 1);
        break;
      }
      default: SkipUnknown(in, BAD_VERTEX); break;
    }
  }
}

Material *FileMaterialAt(ModelInput *in) {
  int index = 0;
  if (Compatibility < 300) {
    if (!GetByte(in, &index)) return nullptr;
  } else if (!GetShort(in, &index)) {
    return nullptr;
  }
  if (static_cast<unsigned>(index) >= FileMaterial.Capacity() || !FileMaterial[index]) {
    SetError(BAD_MATERIAL_IN_POLY);
    return nullptr;
  }
  FileMaterial[index]->Used = 1;
  return FileMaterial[index];
}

void ReadPolygon(ModelInput *in, Polygon *parent, int depth) {
  if (depth > MaxNesting) {
    SetError(BAD_POLYGON);
    return;
  }
  Polygon *polygon = AddPolygon(nullptr, parent);
  polygon->CheckMark = -1;
  PolygonBead *lastBead = nullptr;
  int tag;
  while (GetByte(in, &tag) && tag != BlockEnd) {
    switch (tag) {
      case FPolygon: ReadPolygon(in, polygon, depth + 1); break;
      case FPMaterial: {
        Material *material = FileMaterialAt(in);
        if (material) polygon->NormalMaterial = material;
        break;
      }
      case FPTextureMat: {
        Material *material = FileMaterialAt(in);
        if (material) polygon->TextureMaterial = material;
        break;
      }
      case FPLighting: {
        int lighting;
        if (!GetByte(in, &lighting)) break;
        polygon->Lighting = static_cast<unsigned char>(lighting);
        if (lighting >= 3) SetError(BAD_LIGHTING);
        break;
      }
      case FPNormal:
        if (GetFloats(in, polygon->Normal, 3)) TwistFloat(polygon->Normal);
        break;
      case FPTexture: GetInts(in, &polygon->CheckMark, 1); break;
      case FPLightGroup: GetInts(in, &polygon->LightGroup, 1); break;
      case FPFlags: {
        int flags;
        if (GetByte(in, &flags)) polygon->Flags = static_cast<unsigned char>(flags);
        break;
      }
      case FVertex: ReadVertex(in, polygon, &lastBead); break;
      default: SkipUnknown(in, BAD_POLYGON); break;
    }
  }
}

void ReadSubObject(ModelInput *in) {
  char name[128];
  if (!GetString(in, name, sizeof(name))) return;
  AddSubObject(name);
  int tag;
  while (GetByte(in, &tag) && tag != BlockEnd) {
    switch (tag) {
      case FSubObjectId: GetInts(in, &(*SelectedSubObject())->Id, 1); break;
      case FPolygon: ReadPolygon(in, nullptr, 0); break;
      case FVList: ReadVertices(in); break;
      default: SkipUnknown(in, BAD_SUB_OBJECT); break;
    }
  }
}

void AddLodMember(SubObject *sub, LodBead **bead) {
  if (!sub) {
    SetError(SUB_OBJECT_NOT_FOUND);
    return;
  }
  *bead = AddLodBead(sub, *bead);
}

// Records of a list by the key of `Less`, in a table sorted once and
// searched in log time instead of the list walked for each look-up. Among
// equal keys the first in the list is found. Records the key does not cover
// (`Has` false) are left out. Falls back on the walk when the table's memory
// cannot be had.
template <typename T>
class ListIndex {
 public:
  explicit ListIndex(T *first) : first_(first) {}

  // The first record for which `Before` is false against the key and `Same`
  // is true, in the order `Less` sorts by.
  template <typename Has, typename Less, typename Before, typename Same>
  T *Find(Has has, Less less, Before before, Same same) {
    if (!built_) Build(has, less);
    if (failed_) {
      for (T *record = first_; record; record = record->Next)
        if (has(record) && same(record)) return record;
      return nullptr;
    }
    Entry *end = table_.begin() + table_.Count();
    Entry *at = std::lower_bound(table_.begin(), end, 0, [&](const Entry &e, int) { return before(e.record); });
    return (at != end && same(at->record)) ? at->record : nullptr;
  }

 private:
  struct Entry {
    T *record;
    unsigned place;  // position in the list
  };

  template <typename Has, typename Less>
  void Build(Has has, Less less) {
    built_ = true;
    unsigned place = 0;
    for (T *record = first_; record; record = record->Next, place++) {
      if (!has(record)) continue;
      if (!table_.Push(Entry{record, place})) {
        failed_ = true;
        return;
      }
    }
    std::sort(table_.begin(), table_.begin() + table_.Count(), [&](const Entry &a, const Entry &b) {
      if (less(a.record, b.record)) return true;
      if (less(b.record, a.record)) return false;
      return a.place < b.place;
    });
  }

  T *first_;
  TrackedTable<Entry> table_;
  bool built_ = false, failed_ = false;
};

template <typename T>
T *FindById(ListIndex<T> &index, int id) {
  return index.Find([](T *) { return true; }, [](T *a, T *b) { return a->Id < b->Id; },
                    [id](T *record) { return record->Id < id; }, [id](T *record) { return record->Id == id; });
}

SubObject *FindByName(ListIndex<SubObject> &index, const char *name) {
  return index.Find([](SubObject *sub) { return sub->Name != nullptr; },
                    [](SubObject *a, SubObject *b) { return strcmp(a->Name, b->Name) < 0; },
                    [name](SubObject *sub) { return strcmp(sub->Name, name) < 0; },
                    [name](SubObject *sub) { return strcmp(sub->Name, name) == 0; });
}

void ReadLod(ModelInput *in) {
  char name[128];
  if (!GetString(in, name, sizeof(name))) return;
  AddLod(name);
  // The sub-object list does not change while the level is read.
  ListIndex<SubObject> byId((*CurrentObject())->FirstSubObject), byName((*CurrentObject())->FirstSubObject);
  LodBead *bead = nullptr;
  int tag;
  while (GetByte(in, &tag) && tag != BlockEnd) {
    switch (tag) {
      case FSwitchOut: {
        float distance;
        if (GetFloats(in, &distance, 1)) (*SelectedLod())->SwitchOut = std::fabs(distance);
        break;
      }
      case FSubObjectId: {
        int id;
        if (GetInts(in, &id, 1)) AddLodMember(FindById(byId, id), &bead);
        break;
      }
      case FSubObject: {
        char subName[128];
        if (GetString(in, subName, sizeof(subName))) AddLodMember(FindByName(byName, subName), &bead);
        break;
      }
      case FBeadVisible: {
        int visible;
        if (GetInts(in, &visible, 1) && bead) bead->Visible = visible;
        break;
      }
      default: SkipUnknown(in, BAD_LOD); break;
    }
  }
}

View *ViewForId(int id) {
  if (id >= 0 && id <= 5) return DefaultObject2D(id);
  if (id == ObjectDefault3DViewId) return DefaultObject3D();
  if (id >= ObjectViewportViewId && id <= ObjectViewportViewId + 2) return ObjectView(id - ObjectViewportViewId);
  if (Mergeing) return nullptr;
  if (id >= SceneDefault2DViewId && id <= SceneDefault2DViewId + 5) return &DefaultScene2D[id - SceneDefault2DViewId];
  if (id == SceneDefault3DViewId) return &DefaultScene3D;
  if (id >= SceneViewportViewId && id <= SceneViewportViewId + 2) return &SceneView[id - SceneViewportViewId];
  return nullptr;
}

void ReadView(ModelInput *in) {
  int id;
  if (!GetInts(in, &id, 1)) return;
  View view;
  memset(&view, 0, sizeof(view));
  int tag, value;
  while (GetByte(in, &tag) && tag != BlockEnd) {
    switch (tag) {
      case FViewThreeDee:
        if (GetByte(in, &value)) view.threeDee = value;
        break;
      case FViewAxis:
        // The byte 255 is the axis -1 of a view aligned to picked vertices.
        if (GetByte(in, &value)) view.axis = (value == 255) ? -1 : value;
        break;
      case FViewViewMatrix: GetMatrix(in, view.viewMatrix); break;
      case FViewProjectMatrix: GetMatrix(in, view.projectMatrix); break;
      case FViewGridMatrix: GetMatrix(in, view.gridMatrix); break;
      case FViewMagnification: GetReals(in, &view.magnification, 1); break;
      case FViewCOG:
        if (GetReals(in, view.cog, 3)) view.hasCOG = 1;
        break;
      default: SkipUnknown(in, BAD_VIEW); break;
    }
  }
  if (PlexoError) return;
  // The axis picks a view label and a default view: a 2D view must name one.
  if (view.axis < -1 || view.axis > 5) {
    if (!view.threeDee) {
      SetError(BAD_VIEW);
      return;
    }
    view.axis = -1;
  }
  view.defined = 1;
  view.newProjection = 1;
  View *target = ViewForId(id);
  if (target) CopyView(target, &view);
}

// Gives each polygon of the current object the texture its pending id names.
// The object's polygons are all new and have no texture yet, so a store
// without textures leaves nothing to do.
void SussTextures() {
  TrackedTable<Texture *> byId;  // the store's textures in ascending id
  for (Texture *texture = *FirstTexture(); texture; texture = texture->Next) byId.Push(texture);
  if (byId.Empty()) return;
  std::sort(byId.begin(), byId.begin() + byId.Count(),
            [](const Texture *a, const Texture *b) { return a->Id < b->Id; });
  for (Polygon *polygon = (*CurrentObject())->FirstPolygon; polygon; polygon = polygon->Next) {
    int id = polygon->CheckMark;
    Texture **end = byId.begin() + byId.Count();
    Texture **found = std::lower_bound(byId.begin(), end, id, [](const Texture *t, int value) { return t->Id < value; });
    polygon->Texture = (id >= 0 && found != end && (*found)->Id == id) ? *found : nullptr;
  }
}

void ReadObject(ModelInput *in) {
  char name[PathBufferSize];
  if (!GetString(in, name, sizeof(name))) return;
  AddObject(name, 0, 0);
  Object *object = *CurrentObject();
  VListCount = 0;  // indices never reach the vertices of another object
  int tag;
  while (GetByte(in, &tag) && tag != BlockEnd) {
    switch (tag) {
      case FObjectId: GetInts(in, &object->Id, 1); break;
      case FObjectAttributes: GetInts(in, &object->Attributes, 1); break;
      case FGridIndex: GetInts(in, &object->GridIndex, 1); break;
      case FGridSteps: GetInts(in, &object->GridSteps, 1); break;
      case FVList: ReadVertices(in); break;
      case FSubObject: ReadSubObject(in); break;
      case FLod: ReadLod(in); break;
      case FView: ReadView(in); break;
      default: SkipUnknown(in, BAD_FILE); break;
    }
  }
  if (PlexoError) return;
  printf("Object: %s\n", name);
  SussTextures();
  DeleteDuplicateVertices();
  SortObject();
  object->SelectedLod = *FirstLod();
  object->ConnectionsOK = 0;
  MaterialsNeedDefining = 1;
  CurrentLighting = Lit;
}

void ReadTree(ModelInput *in, Branch *parent, int depth, ListIndex<Object> &objects) {
  char name[PathBufferSize];
  if (depth > MaxNesting) {
    SetError(BAD_TREE);
    return;
  }
  if (!GetString(in, name, sizeof(name))) return;
  Branch *current = AddBranch(parent, 0);
  current->Name = CopyOfString(name);
  int tag;
  while (GetByte(in, &tag)) {
    switch (tag) {
      case FScenePop: return;
      case FScenePush: ReadTree(in, current, depth + 1, objects); break;
      case FSceneBranch:
        if (!GetString(in, name, sizeof(name))) {
          SetError(BAD_TREE);
          break;
        }
        current = AddBranch(current, 1);
        current->Name = CopyOfString(name);
        break;
      case FSceneObject: {
        int id;
        if (!GetInts(in, &id, 1)) break;
        Object *found = FindById(objects, id);
        if (found)
          current->Obj = found;
        else
          SetError(BAD_OBJECT);
        break;
      }
      case FSceneMatrix: GetMatrix(in, current->Trans); break;
      case FSceneVisible: GetInts(in, &current->Visible, 1); break;
      case FSceneFolded: GetInts(in, &current->Folded, 1); break;
      default: SkipUnknown(in, BAD_TREE); break;
    }
  }
}

void ReadDataItem(ModelInput *in) {
  int id;
  unsigned size;
  if (!GetByte(in, &id) || !GetSize(in, &size)) return;
  int *intTarget = nullptr;
  switch (id) {
    case DCurrentObject: intTarget = &CurrentObjectId; break;
    case DSceneGridIndex: intTarget = &SceneGridIndex; break;
    case DSceneGridSteps: intTarget = &SceneGridSteps; break;
    case DObjectIsolated: intTarget = &ObjectIsolated; break;
    case DFileCreateId: intTarget = &FileCreateId; break;
    case DFilePublicDomain: intTarget = &FilePublicDomain; break;
    case DHideSubObjects: intTarget = &HideSubObjects; break;
    case DHideScene: intTarget = &HideScene; break;
    default: break;
  }
  bool viewports = id == DNoViewports;
  bool text = id >= DFileTitle && id <= DFileComment4;
  if (Mergeing || (!intTarget && !viewports && !text)) {
    SkipData(in, size);
    return;
  }
  if (text) {
    // The text is the start of the item's payload up to its newline; the
    // rest of an over-long payload is passed over.
    char payload[FileInfoSize + 1] = {};
    unsigned head = size < FileInfoSize ? size : FileInfoSize;
    if (head > 0 && in->Take(reinterpret_cast<unsigned char *>(payload), head) != head) {
      SetError(REACHED_END);
      return;
    }
    if (!SkipData(in, size - head)) return;
    char *end = static_cast<char *>(memchr(payload, '\n', head));
    if (end) *end = '\0';
    CopyBounded(FileInfoText(id - DFileTitle), payload, FileInfoSize);
    return;
  }
  if (size < 4) {
    SkipData(in, size);
    return;
  }
  int value;
  if (!GetInts(in, &value, 1) || !SkipData(in, size - 4)) return;
  if (viewports) {
    if ((value == 1 || value == 3) && value != NoViewports) ChangeNoViewports();
    return;
  }
  *intTarget = value;
}

void PlexoRead(ModelInput *in) {
  ResetStorage();
  CurrentObjectId = -1;
  VListCount = 0;
  int tag;
  while (GetByte(in, &tag)) {
    switch (tag) {
      case FMaterials: ReadMaterials(in); continue;
      case FTextureDir: ReadTextureDir(in); continue;
      case FTexture: ReadTextureRef(in, 0); continue;
      case FTextureRef: ReadTextureRef(in, 1); continue;
      case FObject: ReadObject(in); continue;
      case FScenePush: {
        // The object list does not change while the tree is read.
        ListIndex<Object> objects(*FirstObject());
        ReadTree(in, *Scene(), 0, objects);
        continue;
      }
      case FData: ReadDataItem(in); continue;
      case FView: ReadView(in); continue;
      case BlockEnd: break;
      default: SkipUnknown(in, BAD_THING); continue;
    }
    break;
  }
  if (PlexoError) return;
  AddUsedMaterials();
  if (Mergeing) {
    SortObjectList();
    return;
  }
  *SelectedBranch() = nullptr;
  Object *current = nullptr;
  for (Object *object = *FirstObject(); object && !current; object = object->Next)
    if (object->Id == CurrentObjectId) current = object;
  if (!current) current = *FirstObject();
  if (current) {
    CurrentFile->CurrentObject = current;
    current->SelectedLod = *FirstLod();
  }
  *CurrentTexture() = *FirstTexture();
  DefineAllTextures();
  SortObjectList();
}

FILE *GetReadyForRead(const char *path) {
  SavedCurrentObject = CurrentFile->CurrentObject;
  FILE *f = fopen(path, "rb");
  if (!f) {
    SetError(FILE_NOT_FOUND);
    return nullptr;
  }
  PlexoError = 0;
  PlexoErrorType = 0;
  struct stat status;
  ReadFileSize = (fstat(fileno(f), &status) == 0 && S_ISREG(status.st_mode)) ? status.st_size : -1;
  return f;
}

void FinishReading(FILE *f) {
  if (f) fclose(f);
  // Half-read materials that never reached the store.
  for (Material *&material : FileMaterial) {
    FreeMaterial(material);
    material = nullptr;
  }
  if (PlexoError) {
    if (!FileErrorOk || PlexoErrorType == BAD_REVISION) {
      const char *text = (PlexoErrorType >= 0 && PlexoErrorType <= BAD_VIEW) ? Ferr[PlexoErrorType] : "";
      char message[256];
      snprintf(message, sizeof(message), "Error while reading file:\n\n%s\n", text);
      TellUserS(message);
    }
    if (PlexoErrorType == UNKNOWN_FILE || PlexoErrorType == FILE_NOT_FOUND)
      CurrentFile->CurrentObject = SavedCurrentObject;
    else
      ResetStorage();
    return;
  }
  if (Mergeing) return;
  WorkSaved = 1;
  if (!(*Scene())->Across) ObjectIsolated = 1;
  bool allEmpty = true;
  for (int i = 0; i < 8; i++)
    if (FileInfoText(i)[0]) allEmpty = false;
  if (allEmpty) FileCreateId = SystemId();
}

}  // namespace

void ShowTextureInfo(int ok) {
  if (ok) OpenManual("R_FindingTextures");
}

int ReadPlexo(const char *path) {
  InformationLost = 0;
  TexturesMissing = 0;
  FILE *f = GetReadyForRead(path);
  if (f) {
    char line[200];
    if (!fgets(line, sizeof(line), f)) {
      // An empty file is no model: reading it must not count as success.
      SetError(UNKNOWN_FILE);
    } else {
      float version;
      if (sscanf(line, "Compatibility: %f", &version) != 1) {
        SetError(UNKNOWN_FILE);
      } else {
        float scaled = version * 100.0f;
        Compatibility = (std::isfinite(scaled) && std::fabs(scaled) < 1e9f) ? static_cast<int>(scaled) : -1;
        if (Compatibility == 100) {
          ReadPlexo100(f);
        } else if (Compatibility < 200 || Compatibility > 305) {
          SetError(BAD_REVISION);
        } else {
          ModelInput in(f);
          int type;
          if (GetByte(&in, &type)) {
            if (type == BinaryFile)
              PlexoRead(&in);
            else
              SetError(UNKNOWN_FILE);  // nothing was read: keep the model in memory
          }
        }
      }
    }
    VListBase.Release();
  }
  FinishReading(f);
  if (!PlexoError && InformationLost)
    fprintf(stderr,
            "Plexo warning: Information lost!\a\n"
            "This file was created with a more recent version\n"
            "of the Plexo modelling software, information\n"
            "was discarded when the file was loaded...\n");
  if (TexturesMissing)
    DoOkCancel("Some textures could not be found.\n\nClick on Ok to read the manual on how to correct this problem.",
               ShowTextureInfo);
  return PlexoError ? 0 : 1;
}
