// The model-file library: one model in memory, built call by call, read from
// and written to a model file, and released.
//
// Records are plain structures in singly linked lists (through `Next`); every
// record and every name is allocated by the library and released by
// Plexo_FreeFile. The builder works on the current file and on a little
// "current" state: the selected object, the current sub object and the
// current level of detail.
#pragma once

#include <cstdint>

typedef float real;
typedef real MatrixRow[4];
typedef MatrixRow MMatrix[4];  // row by row, translation in the fourth row
typedef MatrixRow* MatrixPtr;  // a matrix is passed as its first row

enum PolygonLighting { Unlit = 0, Lit = 1, Smooth = 2 };

struct MMaterial;
struct MTexture;
struct MPolygonBead;
struct MPolygon;
struct MSubObject;
struct MLodBead;
struct MLod;
struct PlexoObject;
struct MBranch;
struct PlexoFile;

typedef MMaterial* MMaterialPtr;
typedef MTexture* MTexturePtr;
typedef MPolygonBead* MPolygonBeadPtr;
typedef MPolygon* MPolygonPtr;
typedef MSubObject* MSubObjectPtr;
typedef MLodBead* MLodBeadPtr;
typedef MLod* MLodPtr;
typedef PlexoObject* PlexoObjectPtr;
typedef MBranch* MBranchPtr;
typedef PlexoFile* PlexoFilePtr;

struct PlexoFile {
  MMaterialPtr FirstMaterial;
  MTexturePtr FirstTexture;
  PlexoObjectPtr FirstObject;
  MBranchPtr Scene;  // root of the scene tree, named "Scene"
};

struct MMaterial {
  MMaterialPtr Next;
  char* Name;  // may be null
  real Specular[3], Diffuse[3], Ambient[3], Emissive[3];
  real Shine, Alpha;
  int32_t Id;    // position in the list from 0 after reading and while writing
  int32_t Used;  // set by the reader when a polygon refers to it
  uint32_t Pack; // alpha, red, green, blue from the top byte down
};

struct MTexture {
  MTexturePtr Next;
  char* File;  // path of the image file
  real MinFilter, MagFilter;  // graphics-library filter values, 0 when unset
  int32_t ClampX, ClampY, Fast;
  int32_t Id;
};

struct MPolygonBead {
  MPolygonBeadPtr Next;
  real Coordinate[3];
  real Normal[3];
  real TextureCoord[2];
};

struct MPolygon {
  MPolygonPtr Next;   // next polygon of the sub object, or next sibling child
  MPolygonPtr Child;  // first child polygon
  real Normal[3];
  MPolygonBeadPtr FirstBead;
  MMaterialPtr NormalMaterial;
  MMaterialPtr TextureMaterial;
  MTexturePtr Texture;
  uint32_t Colour;
  int32_t Lighting;    // a PolygonLighting value
  int32_t Flags;       // bit 0: the texture is an environment map
  int32_t LightGroup;
  int32_t Flag;        // scratch word of the reader and the writers
};

struct MSubObject {
  MSubObjectPtr Next;
  char* Name;
  MPolygonPtr FirstPolygon;
  int32_t Id;
  int32_t Added;  // free for the callers
};

struct MLodBead {
  MLodBeadPtr Next;
  MSubObjectPtr SubObject;  // not owned
};

struct MLod {
  MLodPtr Next;
  char* Name;
  real SwitchOut;
  MLodBeadPtr FirstBead;
};

struct PlexoObject {
  PlexoObjectPtr Next;
  char* Name;
  MLodPtr FirstLod;
  MSubObjectPtr FirstSubObject;
  int32_t Attributes;
  int32_t Id;
  int32_t MatBase;  // free for the callers
};

struct MBranch {
  MBranchPtr Across;  // first child
  MBranchPtr Down;    // next sibling
  char* Name;         // may be null
  PlexoObjectPtr Obj; // not owned; null for a grouping branch
  MMatrix Trans;      // placement of Obj
};

// Library state.
extern PlexoFilePtr CurrentPlexoFile;

// Builder interface.
PlexoFilePtr NewPlexoFile();
MMaterialPtr Plexo_AddMaterial(const char* Name);
MTexturePtr Plexo_AddTexture(const char* filename);
PlexoObjectPtr Plexo_AddObject(const char* Name);
MSubObjectPtr Plexo_AddSubObject(const char* Name);
void Plexo_SetObject(PlexoObjectPtr o, MSubObjectPtr s);
MLodPtr Plexo_AddLod(const char* Name);
MLodBeadPtr Plexo_AddLodBead(MSubObjectPtr s);
MPolygonBeadPtr Plexo_AddPolygonBead(MPolygonBeadPtr* base, const real* v, const real* t);
MPolygonPtr Plexo_AddPolygon(MPolygonBeadPtr base, MPolygonPtr parent);
// A polygon with coordinates only (three reals a corner; no normals, texture
// coordinates or children) added to the current sub object in packed form,
// under a quarter of a linked polygon's memory. It is not in the sub object's
// polygon list: the writer writes a sub object's packed polygons, the newest
// first, before its listed ones. A null material is the file's first (made
// "default" when there is none), as for Plexo_AddPolygon; fewer than three
// corners add nothing.
void Plexo_AddPackedPolygon(const real* coordinates, int corners, MMaterialPtr material, PolygonLighting lighting,
                            int32_t lightGroup);
// As Plexo_AddPackedPolygon, with each corner given as the number of a vertex
// in `table` (three reals a vertex), which the caller keeps unchanged until
// the model is written: a triangle then takes half the memory.
void Plexo_AddPackedPolygonOfVertices(const real* table, const uint32_t* vertices, int corners,
                                      MMaterialPtr material, PolygonLighting lighting, int32_t lightGroup);
MBranchPtr Plexo_AddBranch(MBranchPtr base, int Direction);
void Plexo_AttachObject(MBranchPtr base, PlexoObjectPtr o, MatrixPtr m);
void Plexo_ScanTree(MBranchPtr b, void (*Callback)(MBranchPtr));
void Plexo_ConvertToNewCoordinates();
void Plexo_ConvertToOldCoordinates();
void Plexo_FreeFile(PlexoFilePtr File);  // in plexofree
// Polygons and beads come from pools (in plexofree): a bead list that never
// became a polygon goes back with Plexo_FreeBeads, never with free().
MPolygonBeadPtr Plexo_NewBead();
MPolygonPtr Plexo_NewPolygon();
void Plexo_FreeBeads(MPolygonBeadPtr list);
void Plexo_FreePolygonRecord(MPolygonPtr p);

// Calls Callback(child, vars) for every polygon below p, depth first, parent
// before its children; p itself is not visited.
void ScanSubPolygons(MPolygonPtr p, void (*Callback)(MPolygonPtr, void*), void* vars);

// True when the file opens and starts with the image-file magic 474 (either byte order).
bool IsAnImageFile(const char* name);

// Address of the current file's scene root, made first when missing.
MBranchPtr* Scene();

// The two axis conventions: Twist turns old into new, Untwist back.
void Twist(real* v);
void Untwist(real* v);
