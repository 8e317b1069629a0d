// Reads a binary model file (versions 2.00 to 3.05) into a new current model:
// the shared item reader decodes the file, this builder makes the library's
// records from its items.
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FileTokens.h"
#include "ModelBuilder.h"
#include "ModelBytes.h"
#include "PlexoInternal.h"
#include "PlexoStream.h"
#include "TextureSearch.h"

const char* const PlexoErrorList[NUMBER_OF_READ_ERRORS] = {
    "Unexpected end of file",
    "Unrecognised file",
    "Bad file",
    "File not found",
    "Tried to read/write too many reals",
    "Bad string in file",
    "Bad file version, you need a newer version of libPlexo!",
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

int PlexoFileHadNormals = 1;
char Plexo_FilePath[PlexoPathSize];
char FilePath[PlexoPathSize];

namespace {

using namespace modelformat;

static_assert(int(BAD_VIEW) == int(BadView) && int(BAD_FILE) == int(BadFile), "one numbering of read errors");

// The packed colour of a material; values outside 0 to 1 are clamped. A value
// that is not a finite number makes the file bad.
uint32_t PackColour(const MMaterial* m, ModelDecoder* in) {
  auto byte = [in](real v) {
    if (!std::isfinite(v)) {
      in->Fail(BAD_FILE);
      return 0u;
    }
    return uint32_t(std::clamp(v, real(0), real(1)) * 255);
  };
  return byte(m->Alpha) << 24 | byte(m->Diffuse[0]) << 16 | byte(m->Diffuse[1]) << 8 |
         byte(m->Diffuse[2]);
}

// Set once any bead normal has been read in this program; never cleared.
bool FoundVertexNormal = false;

class LibraryBuilder : public ModelBuilder {
 public:
  // Materials of the file by the number stored in it.
  std::map<int32_t, MMaterialPtr> fileMaterial;

  void AddUsedMaterials() {
    for (auto& [number, m] : fileMaterial) {
      if (m->Used || Compatibility >= 300)
        AddMaterialF(m);
      else
        FreeMaterial(m);
    }
    fileMaterial.clear();
  }

  FormatRules Rules() const override {
    FormatRules rules;
    rules.vertexCountError = BAD_FILE;
    rules.listPerObject = false;  // a list is in force until the next one
    rules.clampXSetsBoth = true;
    rules.maxMaterialNumber = INT32_MAX;  // kept in a map, not a table
    return rules;
  }

  // Materials of an earlier table may be used by polygons already read.
  void MaterialTableBegins() override {
    if (!fileMaterial.empty()) AddUsedMaterials();
  }

  void MaterialRead(const MaterialItem& item) override {
    MMaterialPtr m = NewMaterial(nullptr);
    if (item.fields & MaterialItem::Ambient) memcpy(m->Ambient, item.ambient, sizeof m->Ambient);
    if (item.fields & MaterialItem::Diffuse) memcpy(m->Diffuse, item.diffuse, sizeof m->Diffuse);
    if (item.fields & MaterialItem::Specular) memcpy(m->Specular, item.specular, sizeof m->Specular);
    if (item.fields & MaterialItem::Emissive) memcpy(m->Emissive, item.emissive, sizeof m->Emissive);
    if (item.fields & MaterialItem::Shine) m->Shine = item.shine;
    if (item.fields & MaterialItem::Alpha) m->Alpha = item.alpha;
    if (item.fields & MaterialItem::Name) RenameMaterial(m, item.name);
    m->Used = 0;
    m->Pack = PackColour(m, in);
    MMaterialPtr& slot = fileMaterial[item.number];
    if (slot) FreeMaterial(slot);  // a second entry of one number replaces the first
    slot = m;
  }

  void TextureDirRead(const char* folder) override {
    snprintf(OriginalTextureDir, sizeof OriginalTextureDir, "%s", folder);
  }

  void TextureRead(const TextureItem& item) override {
    std::string found;
    if (!FindImageFile(item.name, found)) return;
    if (item.id < 0) {
      in->Fail(BAD_TEXTURE);
      return;
    }
    MTexturePtr t = AddTextureF(found.c_str());
    if (!t) return;
    t->Id = item.id;
    t->MinFilter = item.minFilter;
    t->MagFilter = item.magFilter;
    t->ClampX = item.clampX;
    t->ClampY = item.clampY;
    t->Fast = item.fast;
  }

  void DataRead(int kind, const unsigned char* payload, uint32_t size) override {
    if (kind != DOriginalFilePath) return;
    const void* newline = memchr(payload, '\n', size);
    size_t n = newline ? size_t(static_cast<const unsigned char*>(newline) - payload) : size;
    n = std::min(n, size_t(PlexoPathSize - 1));
    memcpy(Plexo_FilePath, payload, n);
    Plexo_FilePath[n] = 0;
  }

  void ObjectBegins(const char* name) override { object_ = Plexo_AddObject(name); }
  void ObjectId(int32_t id) override { object_->Id = id; }
  void ObjectAttributes(int32_t attributes) override { object_->Attributes = attributes; }
  void ObjectEnds() override { SussTextures(); }

  void SubObjectBegins(const char* name) override { sub_ = Plexo_AddSubObject(name); }
  void SubObjectId(int32_t id) override { sub_->Id = id; }

  void LodBegins(const char* name) override { lod_ = Plexo_AddLod(name); }
  void LodSwitchOut(float distance) override { lod_->SwitchOut = distance; }
  bool LodMemberById(int32_t id) override {
    MSubObjectPtr s = SelectedObject->FirstSubObject;
    while (s && s->Id != id) s = s->Next;
    if (s) Plexo_AddLodBead(s);
    return s != nullptr;
  }
  bool LodMemberByName(const char* name) override {
    MSubObjectPtr s = SelectedObject->FirstSubObject;
    while (s && strcmp(s->Name, name) != 0) s = s->Next;
    if (s) Plexo_AddLodBead(s);
    return s != nullptr;
  }

  void* PolygonBegins(void* parent) override {
    const bool hadMaterials = CurrentPlexoFile->FirstMaterial != nullptr;
    MPolygonPtr p = Plexo_AddPolygon(nullptr, static_cast<MPolygonPtr>(parent));
    if (!hadMaterials) placeholder_ = CurrentPlexoFile->FirstMaterial;
    if (placeholder_ && p->NormalMaterial == placeholder_) ++placeholderUsers_;
    p->Flag = -1;
    hadNormal_.push_back(false);
    return p;
  }
  bool PolygonMaterial(void* polygon, int number, bool forTexture) override {
    auto found = fileMaterial.find(number);
    if (found == fileMaterial.end()) return false;
    MMaterialPtr m = found->second;
    m->Used = 1;
    MPolygonPtr p = static_cast<MPolygonPtr>(polygon);
    if (forTexture) {
      p->TextureMaterial = m;
    } else {
      if (p->NormalMaterial == placeholder_) --placeholderUsers_;
      p->NormalMaterial = m;
      p->Colour = m->Pack;
    }
    return true;
  }
  void PolygonLighting(void* polygon, int lighting) override { static_cast<MPolygonPtr>(polygon)->Lighting = lighting; }
  void PolygonNormal(void* polygon, const float* normal) override {
    memcpy(static_cast<MPolygonPtr>(polygon)->Normal, normal, 3 * sizeof(real));
    hadNormal_.back() = true;
  }
  void PolygonTexture(void* polygon, int32_t id) override { static_cast<MPolygonPtr>(polygon)->Flag = id; }
  void PolygonLightGroup(void* polygon, int32_t group) override {
    static_cast<MPolygonPtr>(polygon)->LightGroup = group;
  }
  void PolygonFlags(void* polygon, int flags) override { static_cast<MPolygonPtr>(polygon)->Flags = flags; }
  void PolygonEnds(void* polygon) override {
    MPolygonPtr p = static_cast<MPolygonPtr>(polygon);
    if ((p->Lighting == Lit && !hadNormal_.back()) || (p->Lighting == Smooth && !FoundVertexNormal))
      PlexoFileHadNormals = 0;
    hadNormal_.pop_back();
  }

  void* CornerAt(void* polygon, void* last, const float* xyz) override {
    MPolygonBeadPtr* slot = last ? &static_cast<MPolygonBeadPtr>(last)->Next : &static_cast<MPolygonPtr>(polygon)->FirstBead;
    return Plexo_AddPolygonBead(slot, xyz, nullptr);
  }
  void* CornerOfList(void* polygon, void* last, int index, const VertexList& list) override {
    real xyz[3];
    list.At(index, xyz);
    return CornerAt(polygon, last, xyz);
  }
  void CornerTexture(void* corner, const float* uv) override {
    memcpy(static_cast<MPolygonBeadPtr>(corner)->TextureCoord, uv, 2 * sizeof(real));
  }
  void CornerNormal(void* corner, const float* normal) override {
    memcpy(static_cast<MPolygonBeadPtr>(corner)->Normal, normal, 3 * sizeof(real));
    FoundVertexNormal = true;
  }

  // The material "default" that the first polygon added while the file's
  // own materials had not joined the model yet goes again when every polygon
  // got a material of the file, so that a model does not gain one more
  // material each time it is written and read.
  void DropUnusedPlaceholder() {
    if (placeholder_ && placeholderUsers_ == 0) RemoveMaterialF(placeholder_);
    placeholder_ = nullptr;
  }

  void* SceneRoot() override { return *Scene(); }
  void* BranchBegins(void* base, int direction, const char* name) override {
    MBranchPtr b = Plexo_AddBranch(static_cast<MBranchPtr>(base), direction);
    b->Name = CopyName(name);
    return b;
  }
  bool BranchObject(void* branch, int32_t id) override {
    PlexoObjectPtr o = CurrentPlexoFile->FirstObject;
    while (o && o->Id != id) o = o->Next;
    if (o) static_cast<MBranchPtr>(branch)->Obj = o;
    return o != nullptr;
  }
  void BranchMatrix(void* branch, const float* m) override {
    memcpy(static_cast<MBranchPtr>(branch)->Trans, m, sizeof(MMatrix));
  }

 private:
  PlexoObjectPtr object_ = nullptr;
  MSubObjectPtr sub_ = nullptr;
  MLodPtr lod_ = nullptr;
  std::vector<bool> hadNormal_;  // of each polygon being read, innermost last
  MMaterialPtr placeholder_ = nullptr;  // the "default" added by this read
  long placeholderUsers_ = 0;           // polygons whose material it still is
};

static_assert(sizeof(real) == sizeof(float), "the model holds the file's floats");

// The folder part of a path ("" without a '/').
void SplitFolder(const char* path, char* folder) {
  const char* slash = strrchr(path, '/');
  size_t n = slash ? std::min(size_t(slash - path), size_t(PlexoPathSize - 1)) : 0;
  memcpy(folder, path, n);
  folder[n] = 0;
}

// Reads the file's items after its first line. An empty file and a file of
// another kind leave the new model empty.
void ReadBody(ModelBytes& bytes, LibraryBuilder& builder) {
  VersionLine line = ReadVersionLine(bytes.Data(), bytes.Size());
  if (!line.present) return;
  if (!line.recognised) {
    SetError(UNKNOWN_FILE);
    return;
  }
  if (!IsBinaryVersion(line.hundredfold)) {
    SetError(BAD_REVISION);
    return;
  }
  Compatibility = line.hundredfold;
  ModelDecoder in(bytes.Data(), bytes.Size(), Compatibility, &bytes);
  in.Skip(line.length);
  int kind;
  if (in.Byte(&kind) && kind == BinaryFile && ReadModelItems(in, builder)) builder.AddUsedMaterials();
  if (in.Failed()) SetError(in.Error());
}

void FinishReading(LibraryBuilder& builder) {
  // A read that stopped early still hands its materials to the model, so
  // polygons never point at materials that nothing owns.
  if (!builder.fileMaterial.empty()) builder.AddUsedMaterials();
  builder.DropUnusedPlaceholder();
  int id = 0;
  for (MMaterialPtr m = CurrentPlexoFile->FirstMaterial; m; m = m->Next) m->Id = id++;
  id = 0;
  for (MTexturePtr t = CurrentPlexoFile->FirstTexture; t; t = t->Next) t->Id = id++;
}

}  // namespace

bool ReadPlexo(const char* fname) {
  SplitFolder(fname, FilePath);
  DataFileName = fname;
  ModelBytes bytes;
  if (!bytes.Load(fname)) {
    fprintf(stderr, "Cannot read %s: %s\n", fname, strerror(bytes.Error()));
    SetError(FILE_NOT_FOUND);
    return false;
  }
  PlexoError = 0;
  PlexoErrorType = 0;
  PlexoFileHadNormals = 1;
  NewPlexoFile();
  LibraryBuilder builder;
  ReadBody(bytes, builder);
  FinishReading(builder);
  return !PlexoError;
}
