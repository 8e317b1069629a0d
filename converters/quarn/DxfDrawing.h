// An open DXF drawing (ASCII or binary): the group reader, the HEADER,
// TABLES and BLOCKS sections kept in memory, and where the entities begin.
// Entities themselves are parsed on demand by the entity cursors.
#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DxfSymbolTable.h"
#include "tv_textscan.h"

struct DxfEntityCursor;

// A group: its code and the value of its kind.
struct DxfGroup {
  int code = 0;
  char text[2048] = {};
  double real = 0;
  int integer = 0;
  long longInteger = 0;
};

enum { DXF_KIND_DXF = 0 };

struct DxfHeaderVariables {
  char* acadver;
  int axismode;
  char* clayer;
  double extmax[3], extmin[3];
  int flatland;
  int fillmode;
  double limmax[3], limmin[3];
  int pdmode;
  double pdsize;
  char* textstyle;
  double ucsorg[3], ucsxdir[3], ucsydir[3];
};

struct DxfLayerEntry {
  char* name;
  int flags;
  int colour;
  char* lineType;
};

struct DxfLineTypeEntry {
  char* name;
  int flags;
  char* description;
  int alignment;
  int elementCount;
  double patternLength;
};

struct DxfTextStyleEntry {
  char* fontFile;
  char* bigFontFile;
  char* name;
  int flags;
  double height, widthFactor, obliqueAngle;
  int generationFlags;
  double lastHeight;
};

struct DxfViewEntry {
  int flags;
  double height, width;
  double centre[2];
  double direction[3], target[3];
  double lens, frontClip, backClip, twist;
  int viewMode;
};

struct DxfViewportEntry {
  char* name;
  int flags;
  int active;
  double lowerLeft[2], upperRight[2], centre[2], snapBase[2], snapSpacing[2], gridSpacing[2];
  double direction[3], target[3];
  double height, aspect, lens, frontClip, backClip, snapRotation, twist;
  int viewMode, circleZoom, fastZoom, ucsIcon, snapOn, gridOn, snapStyle, snapIsopair;
};

// Data of a block-index entry: where the block's "0" "BLOCK" group begins.
struct DxfBlockPosition {
  long position;
};

struct DxfDrawing {
  char* path;            // null when the drawing is read from standard input
  int kind;              // DXF_KIND_DXF
  tvtext::FileText text;  // the whole file
  size_t position;        // where the next group starts
  DxfGroup group;         // the group read last
  bool binary;
  bool wideCodes;        // binary files of later releases write every code in two bytes
  DxfSymbolTable* blocks;
  DxfSymbolTable* layers;
  DxfSymbolTable* lineTypes;
  DxfSymbolTable* textStyles;
  std::vector<DxfViewEntry> views;
  std::vector<DxfViewportEntry> viewports;
  DxfHeaderVariables header;
  long entitiesPosition;
  DxfEntityCursor* cursors;
  DxfEntityCursor* positioner;
  bool readFailed;       // a group could not be read while entities were parsed
  long failurePosition;
  // Entity types the converter does not know, with how many were passed over.
  std::map<std::string, long> skippedTypes;
};

int ingroup(DxfDrawing* drawing);
int xb_rshort(DxfDrawing* drawing, short* destination);
int xb_rlong(DxfDrawing* drawing, long* destination);
int xb_rreal(DxfDrawing* drawing, double* destination);
int usrbrk();

// Opens the file at `path`, or standard input when `path` is null.
DxfDrawing* open_drawing_file(const char* path);
void close_drawing_file(DxfDrawing* drawing);
int dxfstart(DxfDrawing* drawing);
int dxihdr(DxfDrawing* drawing);
int dxitab(DxfDrawing* drawing);
int dxiblk(DxfDrawing* drawing);
DxfHeaderVariables* get_variables(DxfDrawing* drawing);
void get_dwg_layers(DxfDrawing* drawing,
                    void (*layer)(const char* name, int colour, int flags, const char* lineType, void* model),
                    void* model);
// A new copy of the text style `name` with its own copies of its texts, so it
// outlives the drawing; null when there is no such style or memory runs out.
DxfTextStyleEntry* get_style_info(DxfDrawing* drawing, const char* name);
void free_style_info(DxfTextStyleEntry* style);

void strupr(char* text);
void strlwr(char* text);
int strcompare(const char* a, const char* b);
void strterm(char* buffer, int character);
void* alloc(size_t size);
