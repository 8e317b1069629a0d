// The two model stores, the switch between them, and the accessors through
// which the program reaches the current store and its current object. Slot
// accessors return the address of the field so callers can replace it.
#pragma once

#include "store/Records.h"

extern FileStruct MainFile;
extern FileStruct MergeFile;
extern FileStruct *CurrentFile;
extern int Mergeing;

void PointToMerge(int merge);
void InitFileStruct(FileStruct *store);
void InitFileStructs();

Object **FirstObject();
// Creates the "Scene" root when the store has none.
Branch **Scene();
Branch **SelectedBranch();
// Creates the first object when the store has none.
Object **CurrentObject();

Vertex **FirstVertex();
Vertex *FirstLooseVertex();
Vertex *FirstSelectedVertex();
Polygon **FirstPolygon();
Polygon *FirstSelectedPolygon();
SubObject **FirstSubObject();
SubObject **SelectedSubObject();
Lod **FirstLod();
Lod **SelectedLod();
View *ObjectView(int i);
View *DefaultObject3D();
View *DefaultObject2D(int i);
WorkAreaBlock *ObjectWorkArea();
char **ObjectName();
int *ObjectId();
int *ObjectAttributes();
int *GridIndex();
int *GridSteps();
double *ObjectMin();
double *ObjectMax();
// Cleans the object up first when its connections are stale.
double *ObjectRadius();
int *ConnectionsOK();
int *NormalsOK();
int *PolygonSelectionChanged();
int *VertexSelectionChanged();
