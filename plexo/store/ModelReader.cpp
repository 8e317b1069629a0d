#include "store/ModelReader.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <future>
#include <system_error>

#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "toolkit/TrackedTable.h"
#include "store/Accessors.h"
#include "store/FileFormat.h"
#include "store/FileInformation.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/ModelFileIO.h"
#include "store/format/ModelBuilder.h"
#include "store/OldTextReader.h"
#include "store/ReadPolygons.h"
#include "store/RecordLife.h"
#include "store/RepeatedPositions.h"
#include "store/SceneTree.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/TextureSearch.h"
#include "tv_populate.h"
#include "store/CleanUp.h"
#include "store/DisplaySettings.h"
#include "store/StoreHooks.h"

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

using modelformat::MaterialItem;
using modelformat::ModelDecoder;
using modelformat::TextureItem;
using modelformat::VertexList;
using modelformat::ViewItem;

static_assert(int(BAD_VIEW) == int(modelformat::BadView) && int(BAD_VERTEX) == int(modelformat::BadVertex),
              "one numbering of read errors");

TrackedTable<Material *> FileMaterial;    // the file's materials by index
TrackedTable<Vertex *> VListBase;         // the object's vertices by index
Object *SavedCurrentObject = nullptr;
int CurrentObjectId = -1;

// A material the table lets go of may already be used by a polygon: the
// store keeps it.
void KeepDisplaced(Material *&slot) {
  if (slot) AddMaterial(slot);
  slot = nullptr;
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

// Records of a list by the key of `Less`, in a table sorted once and
// searched in log time instead of the list walked for each look-up. Among
// equal keys the first in the list is found. Records the key does not cover
// (`Has` false) are left out. Falls back on the walk when the table's memory
// cannot be had.
template <typename T>
class ListIndex {
 public:
  // Indexes the list from `first` afresh.
  void Reset(T *first) {
    first_ = first;
    table_.Release();
    built_ = failed_ = false;
  }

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

  T *first_ = nullptr;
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

// Gives each polygon read with a texture id the texture of that id, or none.
// Only the polygons of the object being read are pending, and the others
// have no texture yet, so a store without textures leaves nothing to do.
void SussTextures(TrackedTable<PendingTexture> &pending) {
  TrackedTable<Texture *> byId;  // the store's textures in ascending id
  for (Texture *texture = *FirstTexture(); texture; texture = texture->Next) byId.Push(texture);
  if (byId.Empty()) return;
  std::sort(byId.begin(), byId.begin() + byId.Count(),
            [](const Texture *a, const Texture *b) { return a->Id < b->Id; });
  Texture **end = byId.begin() + byId.Count();
  for (unsigned i = 0; i < pending.Count(); i++) {
    int id = pending[i].id;
    Texture **found = std::lower_bound(byId.begin(), end, id, [](const Texture *t, int value) { return t->Id < value; });
    pending[i].polygon->Texture = (id >= 0 && found != end && (*found)->Id == id) ? *found : nullptr;
  }
}

void CopyMatrix(double *to, const float *from) {
  for (int i = 0; i < 16; i++) to[i] = from[i];
}

// Makes the store's records from the items of a model file.
class StoreBuilder : public PolygonFields<modelformat::ModelBuilder> {
 public:
  void SkippedUnknown() override { InformationLost = 1; }

  void MaterialTableBegins() override {
    for (Material *&slot : FileMaterial) KeepDisplaced(slot);
  }

  void MaterialRead(const MaterialItem &item) override {
    Material *material = NewMaterial();
    if (item.fields & MaterialItem::Name) RenameMaterial(material, item.name);
    if (item.fields & MaterialItem::Ambient) memcpy(material->Ambient, item.ambient, sizeof(item.ambient));
    if (item.fields & MaterialItem::Diffuse) memcpy(material->Diffuse, item.diffuse, sizeof(item.diffuse));
    if (item.fields & MaterialItem::Specular) memcpy(material->Specular, item.specular, sizeof(item.specular));
    if (item.fields & MaterialItem::Emissive) memcpy(material->Emissive, item.emissive, sizeof(item.emissive));
    if (item.fields & MaterialItem::Shine) material->Shine = item.shine;
    if (item.fields & MaterialItem::Alpha) material->Alpha = item.alpha;
    unsigned index = static_cast<unsigned>(item.number);
    if (index >= FileMaterial.Capacity() && !FileMaterial.Grow(index + 100)) {
      FreeMaterial(material);
      in->Fail(BAD_MATERIAL_INDEX);
      return;
    }
    KeepDisplaced(FileMaterial[index]);
    FileMaterial[index] = material;
    material->Used = 0;
  }

  void TextureRead(const TextureItem &item) override {
    Texture *texture = nullptr;
    char path[PathBufferSize];
    if (!FindImageFile(item.name, path, sizeof(path))) {
      TexturesMissing = 1;
    } else if (item.id < 0) {
      in->Fail(BAD_TEXTURE);
    } else {
      texture = AddTexture(path);
      if (!texture)
        TexturesMissing = 1;
      else
        texture->Id = item.id;
    }
    if (texture) {
      texture->MinFilter = item.minFilter;
      texture->MagFilter = item.magFilter;
      texture->ClampX = item.clampX;
      texture->ClampY = item.clampY;
      texture->Fast = item.fast;
    }
  }

  void ViewRead(const ViewItem &item) override {
    View view;
    memset(&view, 0, sizeof(view));
    view.threeDee = item.threeDee;
    // The byte 255 is the axis -1 of a view aligned to picked vertices.
    view.axis = item.axis == 255 ? -1 : item.axis;
    CopyMatrix(view.viewMatrix, item.viewMatrix);
    CopyMatrix(view.projectMatrix, item.projectMatrix);
    CopyMatrix(view.gridMatrix, item.gridMatrix);
    view.magnification = item.magnification;
    view.hasCOG = item.hasCOG;
    for (int i = 0; i < 3; i++) view.cog[i] = item.cog[i];
    // The axis picks a view label and a default view: a 2D view must name one.
    if (view.axis < -1 || view.axis > 5) {
      if (!view.threeDee) {
        in->Fail(BAD_VIEW);
        return;
      }
      view.axis = -1;
    }
    view.defined = 1;
    view.newProjection = 1;
    View *target = ViewForId(item.id);
    if (target) CopyView(target, &view);
  }

  void DataRead(int id, const unsigned char *payload, uint32_t size) override {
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
    if (Mergeing || (!intTarget && !viewports && !text)) return;
    if (text) {
      // The text is the start of the item's payload up to its newline.
      char head[FileInfoSize + 1] = {};
      unsigned length = size < FileInfoSize ? size : FileInfoSize;
      memcpy(head, payload, length);
      char *end = static_cast<char *>(memchr(head, '\n', length));
      if (end) *end = '\0';
      CopyBounded(FileInfoText(id - DFileTitle), head, FileInfoSize);
      return;
    }
    if (size < 4) return;
    int value = modelformat::WordAt(payload);
    if (viewports) {
      if ((value == 1 || value == 3) && value != NoViewports) StoreHooks.ChangeNoViewports();
      return;
    }
    *intTarget = value;
  }

  void ObjectBegins(const char *name) override {
    pendingTextures_.Clear();
    merge_ = MergeSurvey();
    corners_ = CornerSurvey();
    AddObject(name, 0, 0);
    object_ = *CurrentObject();
    CopyBounded(objectName_, name, sizeof(objectName_));
  }
  void ObjectId(int32_t id) override { object_->Id = id; }
  void ObjectAttributes(int32_t attributes) override { object_->Attributes = attributes; }
  void ObjectGridIndex(int32_t index) override { object_->GridIndex = index; }
  void ObjectGridSteps(int32_t steps) override { object_->GridSteps = steps; }
  void ObjectEnds() override {
    VListBase.Release();  // no corner of a later object refers to these
    listVertices_ = ListVertices();
    if (repeatSearch_.valid()) merge_.sharedPosition = repeatSearch_.get();
    printf("Object: %s\n", objectName_);
    SussTextures(pendingTextures_);
    pendingTextures_.Release();
    // Where the merge would change nothing, the connections it would make
    // are made on first use instead (ConnectionsOK is 0 below).
    if (NothingToMerge())
      object_->NormalsOK = 0;
    else
      DeleteDuplicateVertices();
    SortObject();
    object_->SelectedLod = *FirstLod();
    object_->ConnectionsOK = 0;
    MaterialsNeedDefining = 1;
    CurrentLighting = Lit;
  }

  // The list's vertices are made as AddVertex makes them, their pages
  // populated no further than they reach. With no spare vertex to use up (a
  // store read afresh) they are taken side by side, and a corner finds its
  // vertex from the index alone, without a table.
  void VertexListRead(const VertexList &list) override {
    const int count = list.Count();
    ExpectRecords(MarkRecords(), static_cast<size_t>(count), 0, 0, 0);
    Vertex *run = SpareVertices ? nullptr : NewVertexRun(static_cast<size_t>(count));
    if (!run && !VListBase.Grow(static_cast<unsigned>(count))) {
      ExpectAnyRecords();
      in->Fail(BAD_VERTEX);
      return;
    }
    listVertices_ = ListVertices{run, VListBase.begin()};
    // Only the first list of the object is searched: a second one gets the
    // whole merge anyway.
    if (merge_.lists++ == 0) SearchForRepeats(list);
    Object *object = *CurrentObject();
    for (int i = 0; i < count; i++) {
      float xyz[3];
      list.At(i, xyz);
      if (!run) {
        VListBase[i] = AddVertex(xyz[0], xyz[1], xyz[2]);
        continue;
      }
      Vertex *vertex = run + i;
      for (int k = 0; k < 3; k++) vertex->Coordinate[k] = xyz[k];
      LinkVertexAt(vertex, &object->FirstVertex);
    }
    if (run) object->ConnectionsOK = 0;
    ExpectAnyRecords();
    list.Forget();  // the search, if still running, lets go of the pages again when it ends
  }

  void SubObjectBegins(const char *name) override { AddSubObject(name); }
  void SubObjectId(int32_t id) override { (*SelectedSubObject())->Id = id; }

  // The sub-object list does not change while a level is read.
  void LodBegins(const char *name) override {
    AddLod(name);
    SubObject *first = (*CurrentObject())->FirstSubObject;
    byId_.Reset(first);
    byName_.Reset(first);
    lodBead_ = nullptr;
  }
  void LodSwitchOut(float distance) override { (*SelectedLod())->SwitchOut = distance; }
  bool LodMemberById(int32_t id) override { return AddLodMember(FindById(byId_, id)); }
  bool LodMemberByName(const char *name) override { return AddLodMember(FindByName(byName_, name)); }
  void LodMemberVisible(int32_t visible) override {
    if (lodBead_) lodBead_->Visible = visible;
  }
  void LodEnds() override {
    byId_.Reset(nullptr);
    byName_.Reset(nullptr);
  }

  void *PolygonBegins(void *parent) override {
    return AddPolygon(nullptr, static_cast<Polygon *>(parent));
  }
  modelformat::PolygonRunBuilder *PolygonRuns() override {
    if (PolygonRunThreads <= 1) return nullptr;
    runs_.Set(RunSetting{object_, *SelectedSubObject(), *CurrentMaterial(), static_cast<unsigned char>(CurrentLighting),
                         FileMaterial.begin(), FileMaterial.Capacity(), listVertices_});
    return &runs_;
  }

  // The object list does not change while the tree is read.
  void TreeBegins() override { objects_.Reset(*FirstObject()); }
  void TreeEnds() override { objects_.Reset(nullptr); }
  void *SceneRoot() override { return *Scene(); }
  void *BranchBegins(void *base, int direction, const char *name) override {
    Branch *branch = AddBranch(static_cast<Branch *>(base), direction);
    branch->Name = CopyOfString(name);
    return branch;
  }
  bool BranchObject(void *branch, int32_t id) override {
    Object *found = FindById(objects_, id);
    if (found) static_cast<Branch *>(branch)->Obj = found;
    return found != nullptr;
  }
  void BranchMatrix(void *branch, const float *m) override { CopyMatrix(static_cast<Branch *>(branch)->Trans, m); }
  void BranchVisible(void *branch, int32_t visible) override { static_cast<Branch *>(branch)->Visible = visible; }
  void BranchFolded(void *branch, int32_t folded) override { static_cast<Branch *>(branch)->Folded = folded; }

 private:
  Material *UseMaterial(int index) override {
    if (static_cast<unsigned>(index) >= FileMaterial.Capacity() || !FileMaterial[index]) return nullptr;
    FileMaterial[index]->Used = 1;
    return FileMaterial[index];
  }
  bool PendTexture(const PendingTexture &pending) override { return pendingTextures_.Push(pending); }
  Vertex *NewLooseVertex(const float *xyz) override { return AddVertex(xyz[0], xyz[1], xyz[2]); }
  Vertex *ListVertex(int index) override { return listVertices_.At(index); }
  PolygonBead *NewBead() override { return NewPolygonBead(); }

  // A long list is searched on a helper thread while the vertices and
  // polygons are made; the answer is wanted when the object ends. The list's
  // bytes stay mapped until the builder, which waits for the search, goes;
  // their pages are let go by whichever of the search and the making of the
  // vertices ends last.
  void SearchForRepeats(const VertexList &list) {
    if (list.Count() >= ThreadedSearchLeast) {
      try {
        repeatSearch_ = std::async(std::launch::async, [list] {
          bool found = HoldsAPositionTwice(list);
          list.Forget();
          return found;
        });
        return;
      } catch (const std::system_error &) {
        // no thread to be had: search here
      }
    }
    merge_.sharedPosition = HoldsAPositionTwice(list);
  }
  static const int ThreadedSearchLeast = 1 << 16;

  bool AddLodMember(SubObject *sub) {
    if (!sub) return false;
    lodBead_ = AddLodBead(sub, lodBead_);
    return true;
  }

  // What the object read so far gives the duplicate-vertex merge to do: it
  // merges vertices at one position and removes repeated corners. Checked
  // as the records are made, so that an object whose one vertex list holds
  // each position once, used by rings that repeat no corner, costs no
  // further pass; anything else gets the whole merge.
  struct MergeSurvey {
    int lists = 0;                // vertex lists read
    bool sharedPosition = false;  // two vertices of the first list at one position
  };
  bool NothingToMerge() const {
    return merge_.lists <= 1 && !merge_.sharedPosition && !corners_.looseCorners && !corners_.repeatedCorner;
  }

  MergeSurvey merge_;
  std::future<bool> repeatSearch_;  // of the object being read
  Object *object_ = nullptr;
  ListVertices listVertices_;  // of the object's latest vertex list
  char objectName_[PathBufferSize];
  TrackedTable<PendingTexture> pendingTextures_;  // of the object being read
  PolygonRunParts runs_{*this, corners_, pendingTextures_};
  ListIndex<SubObject> byId_, byName_;
  LodBead *lodBead_ = nullptr;
  ListIndex<Object> objects_;
};

// The records of a large model are mostly fresh memory: while this is in
// scope its clearing by the kernel runs on helper threads beside the
// decoding. One helper clears pages more slowly than the records take them.
struct PopulatingAhead {
  PopulatingAhead() { PopulateRecordsAhead(&populator); }
  ~PopulatingAhead() { PopulateRecordsAhead(nullptr); }
  tvmem::PagePopulator populator{3};
};

void PlexoRead(ModelDecoder &in) {
  ResetStorage();
  CurrentObjectId = -1;
  StoreBuilder builder;
  {
    PopulatingAhead populating;
    ReadModelItems(in, builder);
  }
  if (in.Failed()) {
    SetError(in.Error());
    return;
  }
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

// The old text form: its reader takes the file after the first line.
void ReadOldText(const char *path) {
  FILE *f = fopen(path, "rb");
  char line[200];
  if (!f || !fgets(line, sizeof(line), f))
    SetError(UNKNOWN_FILE);
  else
    ReadPlexo100(f);
  if (f) fclose(f);
}

// Reads the file whose bytes are `bytes`; the model in memory is kept when
// nothing was read.
void ReadModelFile(const char *path, modelformat::ModelBytes &bytes) {
  modelformat::VersionLine line = modelformat::ReadVersionLine(bytes.Data(), bytes.Size());
  // An empty file is no model: reading it must not count as success.
  if (!line.recognised) {
    SetError(UNKNOWN_FILE);
    return;
  }
  Compatibility = line.hundredfold;
  if (Compatibility == modelformat::TextVersion) {
    ReadOldText(path);
    return;
  }
  if (!modelformat::IsBinaryVersion(Compatibility)) {
    SetError(BAD_REVISION);
    return;
  }
  ModelDecoder in(bytes.Data(), bytes.Size(), Compatibility, &bytes);
  in.Skip(line.length);
  int type;
  if (!in.Byte(&type))
    SetError(in.Error());
  else if (type == BinaryFile)
    PlexoRead(in);
  else
    SetError(UNKNOWN_FILE);  // nothing was read: keep the model in memory
}

void FinishReading() {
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
  SavedCurrentObject = CurrentFile->CurrentObject;
  modelformat::ModelBytes bytes;
  if (!bytes.Load(path)) {
    SetError(FILE_NOT_FOUND);
  } else {
    PlexoError = 0;
    PlexoErrorType = 0;
    ReadModelFile(path, bytes);
    VListBase.Release();
  }
  FinishReading();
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
