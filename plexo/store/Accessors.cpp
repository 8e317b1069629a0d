/*
 * Routes model access through CurrentFile, so one call of PointToMerge turns the accessors from
 * the main model to the one being merged. Those for an object's fields go through Current(), which
 * makes a first object in an empty store, so even a read can create data. A returned address
 * belongs to the object that was current at the call and must be fetched again after a switch.
 */
#include "store/Accessors.h"

#include <cstring>

#include "toolkit/Allocator.h"
#include "toolkit/ProgramState.h"
#include "store/RecordLife.h"
#include "store/MaterialServices.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "store/Normals.h"

FileStruct MainFile;
FileStruct MergeFile;
FileStruct *CurrentFile = &MainFile;
int Mergeing = 0;

void PointToMerge(int merge) {
  CurrentFile = merge ? &MergeFile : &MainFile;
  Mergeing = merge ? 1 : 0;
}

// Clears the pointers without freeing the records they lead to.
void InitFileStruct(FileStruct *store) { memset(store, 0, sizeof(FileStruct)); }

void InitFileStructs() {
  PointToMerge(0);
  InitFileStruct(&MainFile);
  InitFileStruct(&MergeFile);
}

Object **FirstObject() { return &CurrentFile->FirstObject; }

Branch **Scene() {
  if (!CurrentFile->Scene) {
    Branch *root = NewBranch();
    root->Name = CopyOfString("Scene");
    CurrentFile->Scene = root;
  }
  return &CurrentFile->Scene;
}

// Scene() runs first so that the root exists before a caller looks at the selection.
Branch **SelectedBranch() {
  Scene();
  return &CurrentFile->SelectedBranch;
}

Object **CurrentObject() {
  if (!CurrentFile->FirstObject) {
    AddObject(nullptr, 1, 0);
    // Default materials and textures are made for the main model only, not while merging.
    // WorkSaved is set last, so an otherwise empty model does not count as unsaved work.
    if (!Mergeing) {
      MakeDefaultMaterials();
      LoadDefaultTextures();
      WorkSaved = 1;
    }
  }
  return &CurrentFile->CurrentObject;
}

namespace {

Object *Current() { return *CurrentObject(); }

bool SubObjectInList(SubObject *wanted) {
  for (SubObject *sub = Current()->FirstSubObject; sub; sub = sub->Next)
    if (sub == wanted) return true;
  return false;
}

bool LodInList(Lod *wanted) {
  for (Lod *lod = Current()->FirstLod; lod; lod = lod->Next)
    if (lod == wanted) return true;
  return false;
}

}  // namespace

Vertex **FirstVertex() { return &Current()->FirstVertex; }
Vertex *FirstLooseVertex() { return Current()->FirstLooseVertex; }
Vertex *FirstSelectedVertex() { return Current()->FirstSelectedVertex; }
Polygon **FirstPolygon() { return &Current()->FirstPolygon; }
Polygon *FirstSelectedPolygon() { return Current()->FirstSelectedPolygon; }

SubObject **FirstSubObject() {
  if (!Current()->FirstSubObject) AddSubObject("SubObject1");
  return &Current()->FirstSubObject;
}

SubObject **SelectedSubObject() {
  Object *object = Current();
  // A selection that is null or no longer in the object's list falls back to the first sub-object,
  // which is made if need be.
  if (!object->SelectedSubObject || !SubObjectInList(object->SelectedSubObject))
    object->SelectedSubObject = *FirstSubObject();
  return &object->SelectedSubObject;
}

Lod **FirstLod() {
  Object *object = Current();
  if (!object->FirstLod) {
    AddLod("Lod1");
    // A new first Lod gets a bead for the first sub-object, so it does not start empty.
    AddLodBead(*FirstSubObject());
  }
  return &object->FirstLod;
}

Lod **SelectedLod() {
  Object *object = Current();
  // Unlike SelectedSubObject, a null selection is left null; only a pointer missing from the list
  // is replaced.
  if (object->SelectedLod && !LodInList(object->SelectedLod)) object->SelectedLod = *FirstLod();
  return &object->SelectedLod;
}

View *ObjectView(int i) { return &Current()->Views[i]; }
View *DefaultObject3D() { return &Current()->Default3D; }
View *DefaultObject2D(int i) { return &Current()->Default2D[i]; }
WorkAreaBlock *ObjectWorkArea() { return &Current()->WorkArea; }
char **ObjectName() { return &Current()->Name; }
int *ObjectId() { return &Current()->Id; }
int *ObjectAttributes() { return &Current()->Attributes; }
int *GridIndex() { return &Current()->GridIndex; }
int *GridSteps() { return &Current()->GridSteps; }
double *ObjectMin() { return Current()->Min; }
double *ObjectMax() { return Current()->Max; }

double *ObjectRadius() {
  Object *object = Current();
  // While SussingRadius is set the stored radius is returned as it stands, without starting a
  // clean-up.
  if (!SussingRadius && !object->ConnectionsOK) CleanUpObject();
  return &object->Radius;
}

int *ConnectionsOK() { return &Current()->ConnectionsOK; }
int *NormalsOK() { return &Current()->NormalsOK; }
int *PolygonSelectionChanged() { return &Current()->PolygonSelectionChanged; }
int *VertexSelectionChanged() { return &Current()->VertexSelectionChanged; }
