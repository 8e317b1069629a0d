// Drawing the model into a model window: the current object (object mode)
// or every placed object of the scene, solid, as wire frames or as boxes.
// The same pass, with DoingSelect set, draws nothing and hands every vertex
// or clipped polygon to the selection callbacks instead.
#pragma once

struct View;
struct Vertex;
struct Polygon;
struct Branch;
struct PolyClipBead;
struct SubObject;

extern int DoingSelect;
extern int SelectMode;  // 0 vertices, 1 polygons, 2 scene objects
extern int SpecialDraw;
extern Polygon *PolygonBeingChecked;
extern Branch *BranchBeingChecked;
extern float BackfaceMatrix[16];
extern void (*VertexSelectionCallback)(Vertex *vertex, float position[3]);
extern void (*PolygonSelectionCallback)(PolyClipBead *ring);
// Asked of each object and sub-object in a select pass: whether its box
// (moved by matrix, which may be null) can hold a hit.
extern int (*SelectBoxCheck)(const float *matrix, const double *a, const double *b);
// Called as a select pass starts each object.
extern void (*SelectObjectStart)();

void DrawWorkWindow(View *view);
// The name the views' labels show: the current object's in object mode, the
// scene's in scene mode (null when it has none).
const char *ShownModelName();
void DrawScene(View *view);
// mode 0 solid, 1 wire frame, 2 bounding box.
void DrawSingleObject(View *view, int mode, const float *matrix);
void DrawSubObject(SubObject *subObject);
void DrawSelectedPolygonsWire(View *view, const float *matrix, int wire);
void DrawBoundry(const double *a, const double *b);
