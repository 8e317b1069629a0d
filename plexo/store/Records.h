// The records of the model store. Lists are doubly linked through Next and
// Prev and null-terminated unless a field says otherwise. Names and paths are
// owned strings made with CopyOfString.
#pragma once

#include "store/ViewRecord.h"
#include "store/WorkAreaBlock.h"

struct Vertex;
struct PolygonBead;
struct Polygon;
struct SubObject;
struct Lod;
struct LodBead;
struct Branch;
struct Material;
struct Texture;
struct Object;

struct Vertex {
  Vertex *Next, *Prev;
  Vertex *CopyLink;     // the vertex made from this one by a copy
  Vertex *Chain;        // loose chain or selected chain
  Vertex *DetachChain;  // the editing tools' own chain (moved, apexes, merge groups)
  PolygonBead *FirstUse;
  double Coordinate[3];
  double SavedCoordinate[3];  // the position before a move, peak or lift
  int UseCount;
  int Work;
  int Selected;
};

struct PolygonBead {
  PolygonBead *Next;     // next corner in winding order
  PolygonBead *NextUse;  // next bead on the same vertex
  struct Vertex *Vertex;
  Polygon *Owner;
  float Normal[3];
  float TextureCoord[2];
  int SmoothMark;
};

struct Polygon {
  Polygon *Next, *Prev;                // every polygon of the object
  Polygon *NextInOwner, *PrevInOwner;  // the sub-object's list or the parent's child list
  Polygon *Parent;
  Polygon *FirstChild;
  Polygon *CopyLink;
  Polygon *NextSelected;
  struct SubObject *SubObject;
  PolygonBead *FirstBead;
  struct Texture *Texture;
  Material *NormalMaterial;
  Material *TextureMaterial;
  int Selected;
  int LightGroup;
  float Normal[3];
  short Flag;              // a tool's mark; a quad strip's turn of its first polygon
  unsigned char Lighting;  // 0 unlit, 1 lit, 2 smooth
  unsigned char Flags;     // 1 sphere-mapped texture, 2 has a parent
};

// Polygon lighting values.
const int Unlit = 0;
const int Lit = 1;
const int Smooth = 2;

struct SubObject {
  SubObject *Next, *Prev;
  SubObject *CopyLink;
  char *Name;
  int Id;
  Polygon *FirstPolygon;
  int Visible;
  double Max[3], Min[3];
};

struct Lod {
  Lod *Next, *Prev;
  char *Name;
  double SwitchOut;
  LodBead *FirstBead;
};

struct LodBead {
  LodBead *Next, *Prev;
  struct SubObject *SubObject;
  Lod *Owner;
  int Visible;
};

struct Branch {
  Branch *Up;      // previous sibling
  Branch *Down;    // next sibling
  Branch *Across;  // first child
  Branch *Parent;  // held by a parent's first child only
  Branch *CopyLink;
  char *Name;
  int x, y, width, height, indent, labelWidth;  // scene builder layout
  int Folded;
  int Visible;
  Object *Obj;
  int Mark;
  double Trans[16];
  int Selected;
  double BoxMin[3], BoxMax[3];
  double SavedTrans[16];  // the placement when a move started
};

struct Material {
  Material *Prev, *Next;
  int GLIndex;
  int Id;
  char *Name;
  float Ambient[3];
  float Diffuse[3];
  float Specular[3];
  float Emissive[3];
  float Shine;
  float Alpha;
  int Pack;
  int Used;
};

struct Texture {
  Texture *Prev, *Next;
  char *File;
  int GLIndex;
  int Width, Height, Components;
  int Id;
  int Used;
  float Aspect;
  int Fast;
  float MinFilter, MagFilter;
  int ClampX, ClampY;
};

struct Object {
  Object *Next, *Prev;
  Object *UndoCopy;
  char *Name;
  Vertex *FirstVertex;
  Vertex *FirstLooseVertex;
  Vertex *FirstSelectedVertex;
  Polygon *FirstPolygon;
  Polygon *FirstSelectedPolygon;
  SubObject *FirstSubObject;
  Lod *FirstLod;
  SubObject *SelectedSubObject;
  Lod *SelectedLod;
  View Views[3];
  View Default3D;
  View Default2D[6];
  WorkAreaBlock WorkArea;
  double Min[3], Max[3];
  double Radius;
  int GridIndex;
  int GridSteps;
  int Id;
  int Attributes;
  int ConnectionsOK;
  int NormalsOK;
  int PolygonSelectionChanged;
  int VertexSelectionChanged;
  int MergeSelected;
};

struct WorkPolyBead;

struct WorkPoly {
  WorkPoly *Next, *Prev;
  WorkPoly *FirstChild;
  WorkPoly *Parent;
  WorkPolyBead *FirstBead;
  float Normal[3];
};

struct WorkPolyBead {
  WorkPolyBead *Next, *Prev;
  double Coordinate[3];
  float TextureCoord[2];
  int Concave;
};

struct PolyClipBead {
  PolyClipBead *Next;
  float Coordinate[3];
  float Normal[3];
  float TextureCoord[2];
  float Eye[3];
  float Screen[3];
  int Outcode;
};

// One model store: the open file or the merge file.
struct FileStruct {
  Texture *FirstTexture;
  Material *FirstMaterial;
  Branch *Scene;
  Branch *SelectedBranch;
  Object *FirstObject;
  Object *CurrentObject;
};

// The value a released record's poisoned links read.
template <typename T>
inline T *Poisoned() {
  return reinterpret_cast<T *>(static_cast<unsigned long>(291));
}
