/*
 * Saves the store by walking its linked lists in file order through one ModelEncoder: materials,
 * textures, objects, the scene tree, scene views, then data items. Materials, textures, objects,
 * sub-objects and vertices are numbered from 0 in list order, the number is kept in the record
 * itself, and later steps write it as a reference, so the steps cannot be reordered freely. Object
 * data is reached through the current object, which WritePlexo moves along the list and then puts
 * back. A failed encoder stops the longer loops early, and the result is read from PlexoError at
 * the end.
 */
#include "store/ModelWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/FileFormat.h"
#include "store/FileInformation.h"
#include "store/FileNames.h"
#include "store/MaterialLists.h"
#include "store/RecordLife.h"
#include "store/ModelFileIO.h"
#include "store/format/ModelEncoder.h"
#include "store/CleanUp.h"
#include "store/DisplaySettings.h"

namespace {

// A polygon without a material is written with index 0; a store without
// materials then gets one default material in the file so that it reads back.
bool NeedsStandInMaterial() {
  if (*FirstMaterial()) return false;
  for (Object *object = *FirstObject(); object; object = object->Next)
    for (Polygon *polygon = object->FirstPolygon; polygon; polygon = polygon->Next)
      if (!polygon->NormalMaterial || (polygon->Texture && !polygon->TextureMaterial)) return true;
  return false;
}

using modelformat::ModelEncoder;

const char *OrEmpty(const char *text) { return text ? text : ""; }

void WriteMaterialEntry(ModelEncoder &out, Material *material) {
  modelformat::MaterialItem item;
  item.number = material->Id;
  memcpy(item.ambient, material->Ambient, sizeof(item.ambient));
  memcpy(item.diffuse, material->Diffuse, sizeof(item.diffuse));
  memcpy(item.specular, material->Specular, sizeof(item.specular));
  memcpy(item.emissive, material->Emissive, sizeof(item.emissive));
  item.shine = material->Shine;
  item.alpha = material->Alpha;
  out.Material(item, OrEmpty(material->Name));
}

void WriteMaterials(ModelEncoder &out) {
  out.Byte(FMaterials);
  if (NeedsStandInMaterial()) {
    Material *standIn = NewMaterial();
    WriteMaterialEntry(out, standIn);
    FreeMaterial(standIn);
  }
  // Ids are renumbered from 0 on each save, before any polygon is written, because WritePolygon
  // refers to materials by Id.
  int id = 0;
  for (Material *material = *FirstMaterial(); material; material = material->Next) {
    material->Id = id++;
    WriteMaterialEntry(out, material);
  }
  out.End();
}

// The rest of path after folder and its slash ("sub/a.rgb" for "/m/sub/a.rgb"
// in "/m"); null when path is not in the folder.
const char *InFolder(const char *path, const char *folder) {
  // Trailing slashes on the folder are ignored, so "/m/" and "/m" both give length 2, but the root
  // "/" keeps its one slash.
  size_t length = strlen(folder);
  while (length > 1 && folder[length - 1] == '/') --length;
  // An empty folder matches nothing; without this test its empty prefix would match every path.
  if (length == 0 || strncmp(path, folder, length) != 0) return nullptr;
  // Only the root still ends in a slash here, and "/a.rgb" then gives "a.rgb".
  if (folder[length - 1] == '/') return path + length;
  // The next character must be a slash, so "/model/a.rgb" does not count as lying in "/mod".
  return path[length] == '/' ? path + length + 1 : nullptr;
}

void WriteTextures(ModelEncoder &out) {
  out.TextureDir(TextureDir);
  out.DataString(DOriginalFilePath, FilePath);
  int id = 0;
  for (Texture *texture = *FirstTexture(); texture; texture = texture->Next) {
    // Polygons refer to their texture by this number, so textures are numbered before the objects
    // are written.
    texture->Id = id++;
    char stored[PathBufferSize + 2];
    StoredTextureName(OrEmpty(texture->File), stored, sizeof(stored));
    fprintf(debug, "Wrote texture as:%s\n", stored);
    modelformat::TextureItem item;
    item.id = texture->Id;
    item.minFilter = texture->MinFilter;
    item.magFilter = texture->MagFilter;
    item.fast = texture->Fast;
    item.clampX = texture->ClampX;
    item.clampY = texture->ClampY;
    out.TextureRef(item, stored);
  }
}

void ToFloats(float *to, const double *from, int count) {
  for (int i = 0; i < count; i++) to[i] = static_cast<float>(from[i]);
}

void WriteView(ModelEncoder &out, int id, View *view) {
  // An undefined view leaves no record in the file.
  if (!view->defined) return;
  modelformat::ViewItem item;
  item.id = id;
  item.threeDee = view->threeDee;
  item.axis = view->axis;
  ToFloats(item.viewMatrix, view->viewMatrix, 16);
  ToFloats(item.projectMatrix, view->projectMatrix, 16);
  ToFloats(item.gridMatrix, view->gridMatrix, 16);
  item.magnification = static_cast<float>(view->magnification);
  item.hasCOG = view->hasCOG != 0;
  ToFloats(item.cog, view->cog, 3);
  out.View(item);
}

void WriteVertices(ModelEncoder &out) {
  int count = 0;
  // Work holds the vertex's place in the list while the object is written, since polygon corners
  // name their vertex by it. This takes a pass of its own because the count goes out ahead of the
  // coordinates.
  for (Vertex *vertex = *FirstVertex(); vertex; vertex = vertex->Next) vertex->Work = count++;
  out.VertexListBegins(count);
  for (Vertex *vertex = *FirstVertex(); vertex && !out.Failed(); vertex = vertex->Next) {
    float xyz[3];
    ToFloats(xyz, vertex->Coordinate, 3);
    out.Vertex(xyz);
  }
}

// Null gives 0, the same index as the first material in the list.
int MaterialId(Material *material) { return material ? material->Id : 0; }

void WritePolygon(ModelEncoder &out, Polygon *polygon) {
  // The flag of value 2 is brought in line with Parent in the store as well as in the file, so
  // this must come before the header copies the flags.
  if (polygon->Parent)
    polygon->Flags |= 2;
  else
    polygon->Flags &= ~2;
  modelformat::PolygonHeader header;
  header.material = MaterialId(polygon->NormalMaterial);
  header.lighting = polygon->Lighting;
  if (polygon->Lighting == Lit) header.normal = polygon->Normal;
  if (polygon->Texture) {
    header.textured = true;
    header.texture = polygon->Texture->Id;
    header.textureMaterial = MaterialId(polygon->TextureMaterial);
  }
  header.lightGroup = polygon->LightGroup;
  header.flags = polygon->Flags;
  out.PolygonBegins(header);
  // Normals go out only for smooth lighting and coordinates only with a texture, in step with the
  // lighting and texture given in the header; null stands for a part left out.
  for (PolygonBead *bead = polygon->FirstBead; bead && !out.Failed(); bead = bead->Next)
    out.CornerOfList(bead->Vertex->Work, polygon->Lighting == Smooth ? bead->Normal : nullptr,
                     polygon->Texture ? bead->TextureCoord : nullptr);
  // Sub-polygons are nested: each is written whole, with its own children, before the End that
  // closes its parent.
  for (Polygon *child = polygon->FirstChild; child && !out.Failed(); child = child->NextInOwner)
    WritePolygon(out, child);
  out.End();
}

void WriteSubObject(ModelEncoder &out, SubObject *sub) {
  out.SubObjectBegins(OrEmpty(sub->Name), sub->Id);
  for (Polygon *polygon = sub->FirstPolygon; polygon && !out.Failed(); polygon = polygon->NextInOwner)
    WritePolygon(out, polygon);
  out.End();
}

void WriteLod(ModelEncoder &out, Lod *lod) {
  out.LodBegins(OrEmpty(lod->Name), static_cast<float>(lod->SwitchOut));
  for (LodBead *bead = lod->FirstBead; bead; bead = bead->Next) {
    out.LodMember(bead->SubObject ? bead->SubObject->Id : 0);
    out.LodMemberVisible(bead->Visible);
  }
  out.End();
}

void WriteObject(ModelEncoder &out) {
  // This runs before vertices are counted and sub-objects numbered, so the numbers describe the
  // object as the call leaves it.
  CleanUpObject();
  Object *object = *CurrentObject();
  out.ObjectBegins(OrEmpty(object->Name), object->Id, object->Attributes);
  WriteView(out, ObjectDefault3DViewId, &object->Default3D);
  // The 2D views use their index 0 to 5 as the id, while the viewport views count up from
  // ObjectViewportViewId.
  for (int i = 0; i < 6; i++) WriteView(out, i, &object->Default2D[i]);
  for (int i = 0; i < 3; i++) WriteView(out, ObjectViewportViewId + i, &object->Views[i]);
  out.Byte(FGridIndex);
  out.Int(object->GridIndex);
  out.Byte(FGridSteps);
  out.Int(object->GridSteps);
  WriteVertices(out);
  int id = 0;
  for (SubObject *sub = *FirstSubObject(); sub && !out.Failed(); sub = sub->Next) {
    // Numbers start again at 0 in each object. The lods refer to them and are therefore written
    // after this loop.
    sub->Id = id++;
    WriteSubObject(out, sub);
  }
  for (Lod *lod = *FirstLod(); lod; lod = lod->Next) WriteLod(out, lod);
  out.End();
}

// Loops along Down and recurses only into Across, so the recursion grows with the nesting and not
// with the length of a level.
void WriteTree(ModelEncoder &out, Branch *branch) {
  for (; branch && !out.Failed(); branch = branch->Down) {
    out.BranchName(branch->Name ? branch->Name : "Unnamed");
    out.BranchState(branch->Visible, branch->Folded);
    if (branch->Across) {
      out.Push();
      WriteTree(out, branch->Across);
      out.Pop();
    }
    if (branch->Obj) {
      float m[16];
      ToFloats(m, branch->Trans, 16);
      // The object's Id was assigned when the objects were written, so the tree has to follow
      // them.
      out.BranchObject(branch->Obj->Id, m);
    }
    // The mark goes between branches and not after the last: three on one level give two marks.
    if (branch->Down) out.NextBranch();
  }
}

void WriteDataItems(ModelEncoder &out) {
  out.DataInt(DCurrentObject, (*CurrentObject())->Id);
  out.DataInt(DSceneGridIndex, SceneGridIndex);
  out.DataInt(DSceneGridSteps, SceneGridSteps);
  out.DataInt(DNoViewports, NoViewports);
  out.DataInt(DHideSubObjects, HideSubObjects);
  out.DataInt(DHideScene, HideScene);
  out.DataInt(DFileCreateId, FileCreateId);
  out.DataInt(DFilePublicDomain, FilePublicDomain);
  // The eight texts take consecutive codes, from DFileTitle for text 0 to DFileTitle + 7.
  for (int i = 0; i < 8; i++) out.DataString(DFileTitle + i, FileInfoText(i));
  out.DataInt(DObjectIsolated, ObjectIsolated);
}

}  // namespace

void StoredTextureName(const char *file, char *out, int size) {
  // A name relative to the folder the program runs in means nothing beside
  // a model saved elsewhere: it is made whole first.
  std::string whole = file;
  char here[PathBufferSize];
  // An empty name or an absolute path is left alone, and if getcwd fails the relative name is kept
  // as given.
  if (!whole.empty() && whole[0] != '/' && getcwd(here, sizeof here)) {
    while (whole.compare(0, 2, "./") == 0) whole.erase(0, 2);
    // With "/m" as the working folder, "./tex/a.rgb" becomes "/m/tex/a.rgb". No slash is added
    // when the folder already ends in one, as the root does.
    whole = std::string(here) + (here[strlen(here) - 1] == '/' ? "" : "/") + whole;
  }
  // FilePath is tried before TextureDir, and a match in either gives the same "./" prefix:
  // "/m/tex/a.rgb" with FilePath "/m" is stored as "./tex/a.rgb".
  const char *rest = InFolder(whole.c_str(), FilePath);
  if (!rest) rest = InFolder(whole.c_str(), TextureDir);
  if (rest)
    snprintf(out, size, "./%s", rest);
  else
    snprintf(out, size, "%s", whole.c_str());
}

int WritePlexo(const char *path) {
  Object *remembered = *CurrentObject();
  char *folder, *name;
  SplitFileName(path, &folder, &name);
  char fileName[PathBufferSize];
  CopyBounded(fileName, name, sizeof(fileName));

  FILE *f = fopen(path, "wb");
  if (!f) {
    char text[2 * PathBufferSize];
    snprintf(text, sizeof(text), "Couldn't write file:  %s\n\nreason: %s", fileName, strerror(errno));
    TellUserS(text);
    return 0;
  }
  // The return value is read from PlexoError, so an error left by an earlier operation must be
  // cleared first.
  PlexoError = 0;
  PlexoErrorType = 0;
  ModelEncoder out(f);
  out.Header("3.05");
  WriteMaterials(out);
  WriteTextures(out);
  int id = 0;
  for (Object *object = *FirstObject(); object && !out.Failed(); object = object->Next) {
    CurrentFile->CurrentObject = object;
    object->Id = id++;
    WriteObject(out);
  }
  Branch *root = *Scene();
  // The root branch itself is not written, only what hangs from its Across; an empty scene gets no
  // Push and Pop.
  if (root->Across) {
    out.Push();
    WriteTree(out, root->Across);
    out.Pop();
  }
  // Put back before WriteDataItems, which saves the current object's Id; otherwise the file would
  // name the last object written.
  CurrentFile->CurrentObject = remembered;
  WriteView(out, SceneDefault3DViewId, &DefaultScene3D);
  for (int i = 0; i < 6; i++) WriteView(out, SceneDefault2DViewId + i, &DefaultScene2D[i]);
  for (int i = 0; i < 3; i++) WriteView(out, SceneViewportViewId + i, &SceneView[i]);
  WriteDataItems(out);
  out.End();
  if (!out.Flush()) SetError(-1);
  // Closing flushes the stdio buffer and can fail too, for example on a full disk. An error
  // already recorded is kept, not replaced.
  if (fclose(f) != 0 && !PlexoError) SetError(-1);
  return PlexoError ? 0 : 1;
}
