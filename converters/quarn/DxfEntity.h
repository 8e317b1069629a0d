// Entity records of a DXF drawing and the cursors that parse them, one at a
// time, from the ENTITIES section or from one block definition.
#pragma once

#include "DxfDrawing.h"

// Models one drawing entity as a record with common properties and a union that holds the fields
// of its kind, chosen by `type`. A cursor carries the place reached in a drawing, either in the
// ENTITIES section or in one block, and entities are obtained through it one by one. A POLYLINE or
// an INSERT with attributes does not contain its vertices or attributes: in DXF they follow as
// entities of their own, up to a SEQEND.
enum DxfEntityType {
  ENT_3DFACE = 1, ENT_3DLINE, ENT_LINE, ENT_ARC, ENT_ATTDEF, ENT_ATTRIB, ENT_BLOCK, ENT_CIRCLE,
  ENT_DIMENSION, ENT_INSERT, ENT_ENDBLK, ENT_POINT, ENT_POLYLINE, ENT_SEQEND, ENT_SHAPE, ENT_SOLID,
  ENT_TRACE, ENT_TEXT, ENT_VERTEX
};

struct DxfFaceData {  // 3DFACE, SOLID, TRACE
  double corner[4][3];
  int invisibleEdges;
};
struct DxfLineData {  // LINE, 3DLINE
  double start[3], end[3];
};
struct DxfArcData {
  double centre[3];
  double radius, startAngle, endAngle;
};
struct DxfCircleData {
  double centre[3];
  double radius;
};
struct DxfPointData {
  double location[3];
  double xAxisAngle;
};
struct DxfPolylineData {
  double location[3];
  int verticesFollow, flags;
  double startWidth, endWidth;
  int meshM, meshN, smoothM, smoothN, curveType;
};
struct DxfVertexData {
  double location[3];
  // A bulge is the tangent of a quarter of the arc's included angle, so 0 is a straight segment
  // and 1 a semicircle (tan 45°).
  double startWidth, endWidth, bulge;
  int flags;
  int faces[4];
  double tangent;
};
struct DxfTextData {
  double insertion[3];
  double height;
  char* text;
  double rotation, xScale, oblique;
  char* style;
  int generationFlags, hJustify, vJustify;
  double alignment[3];
};
struct DxfInsertData {
  int attributesFollow;
  DxfSymbol* block;
  double insertion[3];
  double scale[3];
  double rotation;
  // The grid repeats the block columns × rows times: 3 columns and 2 rows place six copies.
  int columns, rows;
  double columnSpacing, rowSpacing;
};
struct DxfBlockData {
  int flags;
  double base[3];
  char* path;
};
struct DxfDimensionData {
  char* text;
  DxfSymbol* block;
  double definition[3], textMiddle[3], insertion[3];
  int dimensionType;
  double definitions[4][3];
  double leaderLength, angle, horizontal;
};
struct DxfAttdefData {
  double insertion[3];
  double height;
  char* value;
  char* prompt;
  char* tag;
  int flags, fieldLength;
  double rotation, xScale, oblique;
  char* style;
  int generationFlags, hJustify;
  double alignment[3];
};
struct DxfAttribData {
  double insertion[3];
  double height;
  char* value;
  char* tag;
  int flags, fieldLength;
  double rotation, xScale, oblique;
  char* style;
  int generationFlags, hJustify;
  double alignment[3];
};
struct DxfShapeData {
  double insertion[3];
  double size;
  char* name;
  double rotation, xScale, oblique;
};

struct DxfEntity {
  char name[32];
  int type;
  char* layer;
  char* lineType;
  int colour;  // -1 when the entity gave none
  int paperSpace;
  double thickness;
  double extrusion[3];
  // The members share storage, so reading one that does not match `type` yields garbage, pointers
  // included. LINE and 3DLINE share `line`; 3DFACE, SOLID and TRACE share `face`.
  union {
    DxfFaceData face;
    DxfLineData line;
    DxfArcData arc;
    DxfCircleData circle;
    DxfPointData point;
    DxfPolylineData polyline;
    DxfVertexData vertex;
    DxfTextData text;
    DxfInsertData insert;
    DxfBlockData block;
    DxfDimensionData dimension;
    DxfAttdefData attdef;
    DxfAttribData attrib;
    DxfShapeData shape;
  } data;
};

struct DxfEntityCursor {
  DxfEntityCursor* next;
  DxfEntityCursor* previous;
  DxfDrawing* drawing;
  DxfEntity* entity;
  bool isBlock;
  DxfSymbol* block;  // the block a block cursor walks
  // ingroup() advances the drawing's single position, so each cursor needs its own to resume from.
  long position;
  // DXF marks no end of an entity: it shows only when the next group 0 has been read, and that
  // group must be kept for the following entity.
  bool hasLookAhead;
  int lookAheadCode;
  // Room for 32 characters and the NUL, far less than a group's text can hold.
  char lookAheadText[33];
  bool atEnd;
};

// Raised when a POLYLINE or VERTEX gives a width (groups 40 and 41).
extern int newWidth;

DxfEntityCursor* make_entity_index(DxfDrawing* drawing);
DxfEntityCursor* drawing_entity_index(DxfDrawing* drawing);
DxfEntityCursor* block_entity_index(DxfDrawing* drawing, DxfSymbol* block);
DxfEntity* get_entity(DxfEntityCursor* cursor);
DxfEntity* get_dxf_entity(DxfEntityCursor* cursor);
void free_entity(DxfEntity* entity);
void free_entity_index(DxfEntityCursor* cursor);
void free_dwg_indices(DxfDrawing* drawing);
