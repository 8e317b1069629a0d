// Reads a binary model file (versions 2.00 to 3.05) into a new current model.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "PlexoInternal.h"
#include "PlexoStream.h"
#include "FileTokens.h"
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

// Nesting deeper than this (child polygons, scene branches) is not a model
// but a damaged file; it would otherwise exhaust the stack.
constexpr int MaxNesting = 1000;

// Materials of the file by the number stored in it. A map rather than a table
// sized by that number, so a huge number cannot exhaust memory.
std::map<int32_t, MMaterialPtr> FileMaterial;
std::vector<real> VListBase;  // three floats per vertex
int32_t VListSize = 0;        // vertices of the latest list
bool VListRead = false;
bool FoundVertexNormal = false;

bool ReadTag(FILE* f, int* tag) { return GetByte(f, tag); }

void SkipOrFail(FILE* f, int error) {
  if (!SkipFuture(f)) SetError(error);
}

void ReadMaterial(FILE* f, MMaterialPtr m) {
  int tag;
  while (ReadTag(f, &tag) && tag != BlockEnd) {
    switch (tag) {
      case FMAmbient: GetFloats(f, m->Ambient, 3); break;
      case FMDiffuse: GetFloats(f, m->Diffuse, 3); break;
      case FMSpecular: GetFloats(f, m->Specular, 3); break;
      case FMEmissive: GetFloats(f, m->Emissive, 3); break;
      case FMShine: GetFloats(f, &m->Shine, 1); break;
      case FMAlpha: GetFloats(f, &m->Alpha, 1); break;
      case FMName: {
        char name[128];
        if (GetString(f, name, sizeof name)) RenameMaterial(m, name);
        break;
      }
      default: SkipOrFail(f, BAD_MATERIAL);
    }
  }
}

void AddUsedMaterials() {
  for (auto& [number, m] : FileMaterial) {
    if (m->Used || Compatibility >= 300)
      AddMaterialF(m);
    else
      FreeMaterial(m);
  }
  FileMaterial.clear();
}

// The packed colour of a material; values outside 0 to 1 are clamped. A value
// that is not a finite number makes the file bad.
uint32_t PackColour(const MMaterial* m) {
  auto byte = [](real v) {
    if (!std::isfinite(v)) {
      SetError(BAD_FILE);
      return 0u;
    }
    return uint32_t(std::clamp(v, real(0), real(1)) * 255);
  };
  return byte(m->Alpha) << 24 | byte(m->Diffuse[0]) << 16 | byte(m->Diffuse[1]) << 8 |
         byte(m->Diffuse[2]);
}

void ReadMaterials(FILE* f) {
  // Materials of an earlier table may be used by polygons already read.
  if (!FileMaterial.empty()) AddUsedMaterials();
  int tag;
  while (ReadTag(f, &tag) && tag != BlockEnd) {
    if (tag != FMat) {
      SkipOrFail(f, BAD_MATERIAL);
      continue;
    }
    int32_t number = 0;
    if (Compatibility >= 302) {
      if (!GetInts(f, &number, 1)) return;
    } else {
      int byte;
      if (!GetByte(f, &byte)) return;
      number = byte;
    }
    MMaterialPtr m = NewMaterial(nullptr);
    ReadMaterial(f, m);
    if (number < 0) {
      SetError(BAD_MATERIAL_INDEX);
      FreeMaterial(m);
      return;
    }
    m->Used = 0;
    m->Pack = PackColour(m);
    MMaterialPtr& slot = FileMaterial[number];
    if (slot) FreeMaterial(slot);  // a second entry of one number replaces the first
    slot = m;
  }
}

void ReadTextureDir(FILE* f) { GetString(f, OriginalTextureDir, PlexoPathSize); }

void ReadTextureRef(FILE* f, bool attributes) {
  int32_t number;
  static char name[PlexoPathSize];
  if (!GetInts(f, &number, 1) || !GetString(f, name, sizeof name)) return;
  MTexturePtr t = nullptr;
  std::string found;
  if (FindImageFile(name, found)) {
    if (number < 0) {
      SetError(BAD_TEXTURE);
    } else if ((t = AddTextureF(found.c_str()))) {
      t->Id = number;
    }
  }
  real minFilter = 0, magFilter = 0;
  int32_t clampX = 0, clampY = 0, fast = 0;
  int tag;
  while (attributes && ReadTag(f, &tag) && tag != BlockEnd) {
    int32_t size;
    switch (tag) {
      case FMinFilter:
        if (Compatibility < 300 && !GetSize(f, &size)) break;
        GetFloats(f, &minFilter, 1);
        break;
      case FMagFilter:
        if (Compatibility < 300 && !GetSize(f, &size)) break;
        GetFloats(f, &magFilter, 1);
        break;
      case FFastTex:
        if (Compatibility < 300 && !GetSize(f, &size)) break;
        GetInts(f, &fast, 1);
        break;
      case FOldClamp:
        if (GetSize(f, &size) && GetInts(f, &clampX, 1)) clampY = clampX;
        break;
      case FClampTexX:
        if (GetInts(f, &clampX, 1)) clampY = clampX;
        break;
      case FClampTexY: GetInts(f, &clampY, 1); break;
      default: SkipOrFail(f, BAD_TEXTURE);
    }
  }
  if (t) {
    t->MinFilter = minFilter;
    t->MagFilter = magFilter;
    t->ClampX = clampX;
    t->ClampY = clampY;
    t->Fast = fast;
  }
}

void ReadVertices(FILE* f) {
  int32_t count;
  if (!GetInts(f, &count, 1)) return;
  if (count < 0 || count > BytesLeft(f) / 12) {  // the file cannot hold that many
    SetError(BAD_FILE);
    return;
  }
  if (VListBase.size() < size_t(count) * 3) VListBase.resize(size_t(count) * 3);
  for (int32_t i = 0; i < count; ++i) {
    if (!GetFloats(f, &VListBase[size_t(i) * 3], 3)) return;
    TwistFloat(&VListBase[size_t(i) * 3]);
  }
  VListSize = count;
  VListRead = true;
}

// One corner of `p`; `last` is the address of the bead list's end.
void ReadVertex(FILE* f, MPolygonPtr p, MPolygonBeadPtr** last) {
  MPolygonBeadPtr bead = nullptr;
  int tag;
  while (ReadTag(f, &tag) && tag != BlockEnd) {
    switch (tag) {
      case FVCoord: {
        real v[3];
        if (bead) {
          SetError(BAD_VERTEX);
          break;
        }
        if (!GetFloats(f, v, 3)) break;
        TwistReal(v);
        bead = Plexo_AddPolygonBead(*last, v, nullptr);
        *last = &bead->Next;
        break;
      }
      case FVIndex: {
        int32_t index;
        if (bead || !VListRead) SetError(BAD_VERTEX);
        if (!GetInts(f, &index, 1)) break;
        if (index < 0 || index >= VListSize) {
          SetError(BAD_VERTEX_INDEX);
          break;
        }
        bead = Plexo_AddPolygonBead(*last, &VListBase[size_t(index) * 3], nullptr);
        *last = &bead->Next;
        break;
      }
      case FVTexture: {
        real uv[2];
        if (!bead) SetError(BAD_VERTEX);
        if (GetFloats(f, uv, 2)) memcpy(bead->TextureCoord, uv, sizeof uv);
        break;
      }
      case FVNormal: {
        real n[3];
        if (!bead) SetError(BAD_VERTEX);
        if (GetFloats(f, n, 3)) {
          TwistFloat(n);
          memcpy(bead->Normal, n, sizeof n);
          FoundVertexNormal = true;
        }
        break;
      }
      case FVColour: {
        int32_t colour;
        GetInts(f, &colour, 1);
        break;
      }
      default: SkipOrFail(f, BAD_VERTEX);
    }
  }
}

// A material number of a polygon: a short from 3.00 on, a byte before.
MMaterialPtr ReadPolygonMaterial(FILE* f) {
  int number;
  if (Compatibility >= 300 ? !GetShort(f, &number) : !GetByte(f, &number)) return nullptr;
  auto found = FileMaterial.find(number);
  if (found == FileMaterial.end()) {
    SetError(BAD_MATERIAL_IN_POLY);
    return nullptr;
  }
  found->second->Used = 1;
  return found->second;
}

void ReadPolygon(FILE* f, MPolygonPtr parent, int depth) {
  if (depth > MaxNesting) {
    SetError(BAD_POLYGON);
    return;
  }
  MPolygonPtr p = Plexo_AddPolygon(nullptr, parent);
  p->Flag = -1;
  MPolygonBeadPtr* last = &p->FirstBead;
  bool hadNormal = false;
  int tag;
  while (ReadTag(f, &tag) && tag != BlockEnd) {
    switch (tag) {
      case FVertex: ReadVertex(f, p, &last); break;
      case FPolygon: ReadPolygon(f, p, depth + 1); break;
      case FPMaterial:
        if (MMaterialPtr m = ReadPolygonMaterial(f)) {
          p->NormalMaterial = m;
          p->Colour = m->Pack;
        }
        break;
      case FPLighting: {
        int lighting;
        if (!GetByte(f, &lighting)) break;
        p->Lighting = lighting;
        if (lighting > 2) SetError(BAD_LIGHTING);
        break;
      }
      case FPNormal:
        if (GetFloats(f, p->Normal, 3)) {
          TwistFloat(p->Normal);
          hadNormal = true;
        }
        break;
      case FPTexture: GetInts(f, &p->Flag, 1); break;
      case FPTextureMat:
        if (MMaterialPtr m = ReadPolygonMaterial(f)) p->TextureMaterial = m;
        break;
      case FPLightGroup: GetInts(f, &p->LightGroup, 1); break;
      case FPFlags: {
        int flags;
        if (GetByte(f, &flags)) p->Flags = flags;
        break;
      }
      default: SkipOrFail(f, BAD_POLYGON);
    }
  }
  if ((p->Lighting == Lit && !hadNormal) || (p->Lighting == Smooth && !FoundVertexNormal))
    PlexoFileHadNormals = 0;
}

void ReadSubObject(FILE* f) {
  char name[128];
  if (!GetString(f, name, sizeof name)) return;
  MSubObjectPtr s = Plexo_AddSubObject(name);
  int tag;
  while (ReadTag(f, &tag) && tag != BlockEnd) {
    switch (tag) {
      case FVList: ReadVertices(f); break;
      case FPolygon: ReadPolygon(f, nullptr, 0); break;
      case FSubObjectId: GetInts(f, &s->Id, 1); break;
      default: SkipOrFail(f, BAD_SUB_OBJECT);
    }
  }
}

void ReadLod(FILE* f) {
  char name[128];
  if (!GetString(f, name, sizeof name)) return;
  MLodPtr l = Plexo_AddLod(name);
  int tag;
  while (ReadTag(f, &tag) && tag != BlockEnd) {
    switch (tag) {
      case FSwitchOut:
        if (GetFloats(f, &l->SwitchOut, 1)) l->SwitchOut = std::fabs(l->SwitchOut);
        break;
      case FSubObjectId: {
        int32_t id;
        if (!GetInts(f, &id, 1)) break;
        MSubObjectPtr s = SelectedObject->FirstSubObject;
        while (s && s->Id != id) s = s->Next;
        if (s)
          Plexo_AddLodBead(s);
        else
          SetError(SUB_OBJECT_NOT_FOUND);
        break;
      }
      case FSubObject: {
        char subName[128];
        if (!GetString(f, subName, sizeof subName)) break;
        MSubObjectPtr s = SelectedObject->FirstSubObject;
        while (s && strcmp(s->Name, subName) != 0) s = s->Next;
        if (s)
          Plexo_AddLodBead(s);
        else
          SetError(SUB_OBJECT_NOT_FOUND);
        break;
      }
      case FBeadVisible: {
        int32_t visible;
        GetInts(f, &visible, 1);
        break;
      }
      default: SkipOrFail(f, BAD_LOD);
    }
  }
}

void ReadView(FILE* f) {
  int32_t number;
  if (!GetInts(f, &number, 1)) return;
  int tag;
  while (ReadTag(f, &tag) && tag != BlockEnd) {
    switch (tag) {
      case FViewThreeDee:
      case FViewAxis: SkipData(f, 1); break;
      case FViewViewMatrix:
      case FViewProjectMatrix:
      case FViewGridMatrix: SkipData(f, 64); break;
      case FViewMagnification: SkipData(f, 4); break;
      case FViewCOG: SkipData(f, 12); break;
      default: SkipOrFail(f, BAD_VIEW);
    }
  }
}

void ReadObject(FILE* f) {
  static char name[PlexoPathSize];
  if (!GetString(f, name, sizeof name)) return;
  PlexoObjectPtr o = Plexo_AddObject(name);
  int tag;
  while (ReadTag(f, &tag) && tag != BlockEnd) {
    int32_t dropped;
    switch (tag) {
      case FVList: ReadVertices(f); break;
      case FSubObject: ReadSubObject(f); break;
      case FLod: ReadLod(f); break;
      case FObjectId: GetInts(f, &o->Id, 1); break;
      case FObjectAttributes: GetInts(f, &o->Attributes, 1); break;
      case FGridIndex:
      case FGridSteps: GetInts(f, &dropped, 1); break;
      case FView: ReadView(f); break;
      default: SkipOrFail(f, BAD_FILE);
    }
  }
  if (tag == BlockEnd && !PlexoError) SussTextures();
}

MBranchPtr NamedBranch(MBranchPtr base, int direction, const char* name) {
  MBranchPtr b = Plexo_AddBranch(base, direction);
  b->Name = CopyName(name);
  return b;
}

void ReadTree(FILE* f, MBranchPtr parent, int depth) {
  static char name[PlexoPathSize];
  if (depth > MaxNesting) {
    SetError(BAD_TREE);
    return;
  }
  if (!GetString(f, name, sizeof name)) return;
  MBranchPtr current = NamedBranch(parent, 0, name);
  int tag;
  while (ReadTag(f, &tag) && tag != FScenePop) {
    switch (tag) {
      case FScenePush: ReadTree(f, current, depth + 1); break;
      case FSceneBranch:
        if (!GetString(f, name, sizeof name)) {
          SetError(BAD_TREE);
          break;
        }
        current = NamedBranch(current, 1, name);
        break;
      case FSceneObject: {
        int32_t id;
        if (!GetInts(f, &id, 1)) break;
        PlexoObjectPtr o = CurrentPlexoFile->FirstObject;
        while (o && o->Id != id) o = o->Next;
        if (o)
          current->Obj = o;
        else
          SetError(BAD_OBJECT);
        break;
      }
      case FSceneMatrix: GetMatrix(f, current->Trans); break;
      case FSceneVisible:
      case FSceneFolded: {
        int32_t dropped;
        GetInts(f, &dropped, 1);
        break;
      }
      default: SkipOrFail(f, BAD_TREE);
    }
  }
}

void ReadDataItem(FILE* f) {
  int kind;
  int32_t size;
  if (!GetByte(f, &kind) || !GetSize(f, &size)) return;
  if (kind == DOriginalFilePath)
    GetString(f, Plexo_FilePath, PlexoPathSize);
  else
    SkipData(f, size);
}

// The folder part of a path ("" without a '/').
void SplitFolder(const char* path, char* folder) {
  const char* slash = strrchr(path, '/');
  size_t n = slash ? std::min(size_t(slash - path), size_t(PlexoPathSize - 1)) : 0;
  memcpy(folder, path, n);
  folder[n] = 0;
}

void FinishReading(FILE* f) {
  fclose(f);
  // A read that stopped early still hands its materials to the model, so
  // polygons never point at materials that nothing owns.
  if (!FileMaterial.empty()) AddUsedMaterials();
  int id = 0;
  for (MMaterialPtr m = CurrentPlexoFile->FirstMaterial; m; m = m->Next) m->Id = id++;
  id = 0;
  for (MTexturePtr t = CurrentPlexoFile->FirstTexture; t; t = t->Next) t->Id = id++;
}

}  // namespace

void PlexoRead(FILE* f) {
  VListSize = 0;
  VListRead = false;
  int tag;
  while (ReadTag(f, &tag)) {
    switch (tag) {
      case BlockEnd: AddUsedMaterials(); return;
      case FMaterials: ReadMaterials(f); break;
      case FObject: ReadObject(f); break;
      case FScenePush: ReadTree(f, *Scene(), 0); break;
      case FData: ReadDataItem(f); break;
      case FTexture: ReadTextureRef(f, false); break;
      case FTextureDir: ReadTextureDir(f); break;
      case FView: ReadView(f); break;
      case FTextureRef: ReadTextureRef(f, true); break;
      default: SkipOrFail(f, BAD_THING);
    }
  }
}

bool ReadPlexo(const char* fname) {
  SplitFolder(fname, FilePath);
  DataFileName = fname;
  FILE* f = fopen(fname, "rb");
  if (!f) {
    SetError(FILE_NOT_FOUND);
    return false;
  }
  PlexoError = 0;
  PlexoErrorType = 0;
  PlexoFileHadNormals = 1;
  NewPlexoFile();
  char line[200];
  if (fgets(line, sizeof line, f)) {
    float version;
    if (strncmp(line, "Compatibility: ", 15) != 0 || sscanf(line + 15, "%f", &version) != 1) {
      SetError(UNKNOWN_FILE);
    } else {
      float hundredfold = version * 100.0f;  // single precision, as the format fixes it
      if (!(hundredfold >= 200.0f && hundredfold < 306.0f)) {
        SetError(BAD_REVISION);
      } else {
        Compatibility = int(hundredfold);
        int kind;
        if (GetByte(f, &kind) && kind == BinaryFile) PlexoRead(f);
        std::vector<real>().swap(VListBase);
      }
    }
  }
  FinishReading(f);
  return !PlexoError;
}
