// The vertex tools of the views: creating vertices on the grid, reading a
// vertex text file, pasting and moving vertices with the position
// controller, querying one vertex's coordinates and amalgamating close
// vertices.
#pragma once

struct View;
struct Vertex;
struct Window;

extern Window *ReadVertsBase;
extern Window *Amalgamate;
extern int AmalgamateOpened, AmalgamateX, AmalgamateY;

Vertex *AddNewVertex(double x, double y, double z);
void DeleteLastNewVertex();
void DeleteAllNewVertices();

void CreateVerticesOnGrid();
Vertex *MakeVertexOnGrid(View *view, int drag);
int VertexOnGridLeft(View *view);
int VertexOnGridMiddle(View *view);
int CreateVerticesKey(View *view, int key);

void ReadVerticesFromFile();
// The reading window's Ok for a chosen path (the file selector's answer).
void OpenReadVerticesWindow(const char *folder, const char *name);
void ChooseVertexFileFormat(int threeDee);
void ReadVerticesOk();

void PasteVertices();
void MoveVertices();
void StickVerticesToGrid(View *view);

void Query_AdjustVertices();
int QueryVertexClick(View *view);
int QueryVertexKey(View *view, int key);
// The typed coordinate of the queried vertex (axis 0, 1, 2).
char *QueryText(int axis);
void QueryReturn(int axis);
Vertex *QueriedVertex();

void AmalgamateVertices();
void AmalgamateDoIt();
char *AmalgamateGapText();
void AmalgamateGapReturn();
int AmalgamateReselect(View *view);
