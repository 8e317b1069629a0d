/*
 * Carries out the object commands on the open file's linked list of objects and marks the windows
 * that show them for redrawing. Renaming and copying both look the name up first, so a clash is
 * reported before anything changes. Both also rely on CopyCurrentObject, which leaves a duplicate
 * in the object's UndoCopy: renaming keeps it there, copying takes it as the new object.
 */
#include "objects/ObjectOperations.h"

#include <cstring>
#include <string>
#include <vector>

#include "objects/SceneOperations.h"
#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/FileNames.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/StoreHooks.h"

namespace {

Object *ObjectNamed(const char *name) {
  for (Object *object = *FirstObject(); object; object = object->Next)
    if (object->Name && strcmp(object->Name, name) == 0) return object;
  return nullptr;
}

}  // namespace

void DirtyObjectWindows() {
  StoreHooks.DirtyModelWindows();
  if (ObjectBrowser) DirtyWindow(ObjectBrowser);
  if (SceneBuilder) DirtyWindow(SceneBuilder);
  if (StructureEditor) DirtyWindow(StructureEditor);
}

void CreateNewObject() {
  if (Object *unused = FindUnusedObject()) {
    CurrentFile->CurrentObject = unused;
  } else {
    AddObject(msg(4), 1, 0);
  }
  DirtyObjectWindows();
}

void DeleteCurrentObject() {
  Object *object = *CurrentObject();
  // Placements go first, so that no branch is left pointing at the deleted object.
  KillObjectReferences(object);
  DeleteObject(object);
  DirtyObjectWindows();
}

NameResult RenameCurrentObject(const char *name) {
  Object *holder = ObjectNamed(name);
  if (holder) return holder == *CurrentObject() ? NameUnchanged : NameTaken;
  // Taken before the name changes, so the undo copy has the old one.
  CopyCurrentObject();
  Object *object = *CurrentObject();
  Free(object->Name);
  object->Name = CopyOfString(name);
  SortObjectList();
  DirtyObjectWindows();
  return NameDone;
}

NameResult CopyCurrentObjectAs(const char *name) {
  if (ObjectNamed(name)) return NameTaken;
  Object *source = *CurrentObject();
  CopyCurrentObject();
  Object *copy = source->UndoCopy;
  if (!copy) return NameTaken;
  // The duplicate now belongs to the object list; leaving it here as well would give it two
  // owners.
  source->UndoCopy = nullptr;
  copy->Prev = nullptr;
  copy->Next = *FirstObject();
  if (copy->Next) copy->Next->Prev = copy;
  *FirstObject() = copy;
  CurrentFile->CurrentObject = copy;
  Free(copy->Name);
  copy->Name = CopyOfString(name);
  copy->ConnectionsOK = 0;
  copy->NormalsOK = 0;
  // Its views are made afresh when first shown.
  for (View &view : copy->Views) view.defined = 0;
  SortObjectList();
  DirtyObjectWindows();
  return NameDone;
}

void DeleteAllButCurrentObject() {
  Object *keep = *CurrentObject();
  FreeScene();
  // Gathered before deleting, because a deleted object's Next can no longer be followed.
  std::vector<Object *> others;
  for (Object *object = *FirstObject(); object; object = object->Next)
    if (object != keep) others.push_back(object);
  for (Object *object : others) DeleteObject(object);
  CurrentFile->CurrentObject = keep;
  // Flagged only once the other objects are gone, so that what they alone used counts as unused.
  FlagUsedMaterials();
  std::vector<Material *> materials;
  for (Material *m = *FirstMaterial(); m; m = m->Next)
    if (!m->Used) materials.push_back(m);
  for (Material *m : materials) DeleteMaterial(m);
  FlagUsedTextures();
  std::vector<Texture *> textures;
  for (Texture *t = *FirstTexture(); t; t = t->Next)
    if (!t->Used) textures.push_back(t);
  for (Texture *t : textures) DeleteTexture(t);
  MaterialsNeedDefining = 1;
  // The name is the object's, kept in the model's folder: a "/" in it would
  // send the next save into another one.
  std::string name = keep->Name ? keep->Name : msg(4);
  for (char &c : name)
    if (c == '/') c = '_';
  // The strict comparison leaves room for the terminating null. A name that is too long leaves
  // FileName as it was.
  if (name.size() + strlen(PlexoExtension) < size_t(PathBufferSize)) {
    CopyBounded(FileName, name.c_str(), PathBufferSize);
    AddExtension(FileName, PlexoExtension, PathBufferSize);
  }
  WorkSaved = 0;
  DirtyObjectWindows();
}
