// Opens a DXF drawing and reads its HEADER, TABLES and BLOCKS sections.
#include "DxfDrawing.h"

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "DxfEntity.h"
#include "QuarnAbort.h"

namespace {

// Says what a matching group does to the record being filled. STORE_NEW starts a new entry and is
// handled by dxitab; STORE_IGNORE accepts the group without storing it and also fills the closing
// row of each table.
enum StoreKind { STORE_NEW, STORE_INT, STORE_REAL, STORE_TEXT, STORE_IGNORE };

// One row of a table: where the value of a group code is stored.
struct DxfRow {
  // A code of -1 closes every table, and findRow depends on it to stop.
  int code;
  StoreKind kind;
  // Distance in bytes from the start of the record. The field found there must have the type that
  // the kind implies, as storeRow casts without a check.
  size_t offset;
};

// Writes the group's value into the field the row describes; if a code repeats, the last value
// wins.
void storeRow(const DxfGroup& group, void* record, const DxfRow& row) {
  char* field = (char*)record + row.offset;
  switch (row.kind) {
    case STORE_INT:
      *(int*)field = group.integer;
      break;
    case STORE_REAL:
      *(double*)field = group.real;
      break;
    case STORE_TEXT: {
      char** text = (char**)field;
      // Frees the text of an earlier group with the same code. This needs the record to have
      // started zeroed, so that an unset field is null.
      std::free(*text);
      *text = strdup(group.text);
      break;
    }
    default:
      break;
  }
}

const DxfRow* findRow(const DxfRow* rows, int code) {
  for (; rows->code != -1; rows++)
    if (rows->code == code) return rows;
  return nullptr;
}

// Builds a row from a group code, a kind and a field name. The similar macros below do the same
// for the other record types, so a renamed field fails to compile instead of being stored in the
// wrong place.
#define H(code, kind, field) {code, kind, offsetof(DxfHeaderVariables, field)}
const DxfRow acadverRows[] = {H(1, STORE_TEXT, acadver), {-1, STORE_IGNORE, 0}};
const DxfRow axismodeRows[] = {H(70, STORE_INT, axismode), {-1, STORE_IGNORE, 0}};
const DxfRow clayerRows[] = {H(8, STORE_TEXT, clayer), {-1, STORE_IGNORE, 0}};
// A point arrives as separate groups, 10 for x, 20 for y and 30 for z, and each is stored in its
// own array element.
const DxfRow extmaxRows[] = {H(10, STORE_REAL, extmax[0]), H(20, STORE_REAL, extmax[1]), H(30, STORE_REAL, extmax[2]), {-1, STORE_IGNORE, 0}};
const DxfRow extminRows[] = {H(10, STORE_REAL, extmin[0]), H(20, STORE_REAL, extmin[1]), H(30, STORE_REAL, extmin[2]), {-1, STORE_IGNORE, 0}};
const DxfRow flatlandRows[] = {H(70, STORE_INT, flatland), {-1, STORE_IGNORE, 0}};
const DxfRow fillmodeRows[] = {H(70, STORE_INT, fillmode), {-1, STORE_IGNORE, 0}};
const DxfRow limmaxRows[] = {H(10, STORE_REAL, limmax[0]), H(20, STORE_REAL, limmax[1]), H(30, STORE_REAL, limmax[2]), {-1, STORE_IGNORE, 0}};
const DxfRow limminRows[] = {H(10, STORE_REAL, limmin[0]), H(20, STORE_REAL, limmin[1]), H(30, STORE_REAL, limmin[2]), {-1, STORE_IGNORE, 0}};
const DxfRow pdmodeRows[] = {H(70, STORE_INT, pdmode), {-1, STORE_IGNORE, 0}};
const DxfRow pdsizeRows[] = {H(40, STORE_REAL, pdsize), {-1, STORE_IGNORE, 0}};
const DxfRow textstyleRows[] = {H(7, STORE_TEXT, textstyle), {-1, STORE_IGNORE, 0}};
const DxfRow ucsorgRows[] = {H(10, STORE_REAL, ucsorg[0]), H(20, STORE_REAL, ucsorg[1]), H(30, STORE_REAL, ucsorg[2]), {-1, STORE_IGNORE, 0}};
const DxfRow ucsxdirRows[] = {H(10, STORE_REAL, ucsxdir[0]), H(20, STORE_REAL, ucsxdir[1]), H(30, STORE_REAL, ucsxdir[2]), {-1, STORE_IGNORE, 0}};
const DxfRow ucsydirRows[] = {H(10, STORE_REAL, ucsydir[0]), H(20, STORE_REAL, ucsydir[1]), H(30, STORE_REAL, ucsydir[2]), {-1, STORE_IGNORE, 0}};
#undef H

// Connects each variable name with the rows that may follow it. Names missing here are read past
// by dxihdr.
const struct {
  const char* name;
  const DxfRow* rows;
} headerVariables[] = {
    {"$ACADVER", acadverRows}, {"$AXISMODE", axismodeRows}, {"$CLAYER", clayerRows},
    {"$EXTMAX", extmaxRows},   {"$EXTMIN", extminRows},     {"$FLATLAND", flatlandRows},
    {"$FILLMODE", fillmodeRows}, {"$LIMMAX", limmaxRows},   {"$LIMMIN", limminRows},
    {"$PDMODE", pdmodeRows},   {"$PDSIZE", pdsizeRows},     {"$TEXTSTYLE", textstyleRows},
    {"$UCSORG", ucsorgRows},   {"$UCSXDIR", ucsxdirRows},   {"$UCSYDIR", ucsydirRows},
};

#define L(code, kind, field) {code, kind, offsetof(DxfLayerEntry, field)}
// The code 2 group carries the entry's name and starts the record that the groups after it fill.
const DxfRow layerRows[] = {{0, STORE_IGNORE, 0}, {2, STORE_NEW, 0}, L(6, STORE_TEXT, lineType),
                            L(62, STORE_INT, colour), L(70, STORE_INT, flags), {-1, STORE_IGNORE, 0}};
#undef L
#define T(code, kind, field) {code, kind, offsetof(DxfLineTypeEntry, field)}
// Code 49 repeats for each dash of the pattern; the single lengths are not kept, only their count
// and the total length.
const DxfRow lineTypeRows[] = {{0, STORE_IGNORE, 0},          {2, STORE_NEW, 0},
                               T(3, STORE_TEXT, description), T(40, STORE_REAL, patternLength),
                               {49, STORE_IGNORE, 0},         T(70, STORE_INT, flags),
                               T(72, STORE_INT, alignment),   T(73, STORE_INT, elementCount),
                               {-1, STORE_IGNORE, 0}};
#undef T
#define S(code, kind, field) {code, kind, offsetof(DxfTextStyleEntry, field)}
const DxfRow textStyleRows[] = {{0, STORE_IGNORE, 0},          {2, STORE_NEW, 0},
                                S(3, STORE_TEXT, fontFile),    S(4, STORE_TEXT, bigFontFile),
                                S(40, STORE_REAL, height),     S(41, STORE_REAL, widthFactor),
                                S(42, STORE_REAL, lastHeight), S(50, STORE_REAL, obliqueAngle),
                                S(70, STORE_INT, flags),       S(71, STORE_INT, generationFlags),
                                {-1, STORE_IGNORE, 0}};
#undef S
#define V(code, kind, field) {code, kind, offsetof(DxfViewEntry, field)}
// The code 2 group only starts a record here, since startEntry does not take the name from it for
// a view.
const DxfRow viewRows[] = {{0, STORE_IGNORE, 0},           {2, STORE_NEW, 0},
                           V(10, STORE_REAL, centre[0]),   V(20, STORE_REAL, centre[1]),
                           V(11, STORE_REAL, direction[0]), V(21, STORE_REAL, direction[1]),
                           V(31, STORE_REAL, direction[2]), V(12, STORE_REAL, target[0]),
                           V(22, STORE_REAL, target[1]),   V(32, STORE_REAL, target[2]),
                           V(40, STORE_REAL, height),      V(41, STORE_REAL, width),
                           V(42, STORE_REAL, lens),        V(43, STORE_REAL, frontClip),
                           V(44, STORE_REAL, backClip),    V(50, STORE_REAL, twist),
                           V(70, STORE_INT, flags),        V(71, STORE_INT, viewMode),
                           {-1, STORE_IGNORE, 0}};
#undef V
#define P(code, kind, field) {code, kind, offsetof(DxfViewportEntry, field)}
// The tens digit of a point's code picks the coordinate and the last digit the point: 16, 26 and
// 36 are the x, y and z of the direction.
const DxfRow viewportRows[] = {
    {0, STORE_IGNORE, 0},              {2, STORE_NEW, 0},
    P(10, STORE_REAL, lowerLeft[0]),   P(20, STORE_REAL, lowerLeft[1]),
    P(11, STORE_REAL, upperRight[0]),  P(21, STORE_REAL, upperRight[1]),
    P(12, STORE_REAL, centre[0]),      P(22, STORE_REAL, centre[1]),
    P(13, STORE_REAL, snapBase[0]),    P(23, STORE_REAL, snapBase[1]),
    P(14, STORE_REAL, snapSpacing[0]), P(24, STORE_REAL, snapSpacing[1]),
    P(15, STORE_REAL, gridSpacing[0]), P(25, STORE_REAL, gridSpacing[1]),
    P(16, STORE_REAL, direction[0]),   P(26, STORE_REAL, direction[1]),
    P(36, STORE_REAL, direction[2]),   P(17, STORE_REAL, target[0]),
    P(27, STORE_REAL, target[1]),      P(37, STORE_REAL, target[2]),
    P(40, STORE_REAL, height),         P(41, STORE_REAL, aspect),
    P(42, STORE_REAL, lens),           P(43, STORE_REAL, frontClip),
    P(44, STORE_REAL, backClip),       P(50, STORE_REAL, snapRotation),
    P(51, STORE_REAL, twist),          P(70, STORE_INT, flags),
    P(71, STORE_INT, viewMode),        P(72, STORE_INT, circleZoom),
    P(73, STORE_INT, fastZoom),        P(74, STORE_INT, ucsIcon),
    P(75, STORE_INT, snapOn),          P(76, STORE_INT, gridOn),
    P(77, STORE_INT, snapStyle),       P(78, STORE_INT, snapIsopair),
    {-1, STORE_IGNORE, 0}};
#undef P

// The code is compared first, so the text matters only in a group of the expected kind.
bool isGroup(const DxfGroup& group, int code, const char* text) {
  return group.code == code && std::strcmp(group.text, text) == 0;
}

// Takes an untyped pointer because free_symbol_table calls it for the data of the layer table's
// entries.
void freeLayerEntry(void* data) {
  DxfLayerEntry* e = (DxfLayerEntry*)data;
  std::free(e->name);
  std::free(e->lineType);
  std::free(e);
}

void freeLineTypeEntry(void* data) {
  DxfLineTypeEntry* e = (DxfLineTypeEntry*)data;
  std::free(e->name);
  std::free(e->description);
  std::free(e);
}

void freeTextStyleEntry(void* data) { free_style_info((DxfTextStyleEntry*)data); }

// A named entry of a LAYER, LTYPE or STYLE table; a repeated name reuses it.
template <typename Entry>
Entry* namedEntry(const DxfGroup& group, DxfSymbolTable* table, void (*freeEntry)(void*)) {
  DxfSymbol* symbol = need_symbol(table, group.text);
  if (!symbol) return nullptr;
  if (symbol->data) freeEntry(symbol->data);
  // Zeroed memory leaves the text fields null, which storeRow needs when it frees before storing.
  // A later entry with the same name starts from zero too, so it inherits nothing from the earlier
  // one.
  Entry* entry = (Entry*)std::calloc(1, sizeof(Entry));
  if (!entry) return nullptr;
  entry->name = strdup(group.text);
  symbol->data = entry;
  return entry;
}

// The reading rows of a table and where its entries go.
enum TableKind { TABLE_LAYER, TABLE_LTYPE, TABLE_STYLE, TABLE_VIEW, TABLE_VPORT, TABLE_OTHER };

// Names are compared exactly, in capitals. Any other table, such as APPID, becomes TABLE_OTHER.
TableKind tableKindOf(const char* name) {
  if (!std::strcmp(name, "LAYER")) return TABLE_LAYER;
  if (!std::strcmp(name, "LTYPE")) return TABLE_LTYPE;
  if (!std::strcmp(name, "STYLE")) return TABLE_STYLE;
  if (!std::strcmp(name, "VIEW")) return TABLE_VIEW;
  if (!std::strcmp(name, "VPORT")) return TABLE_VPORT;
  return TABLE_OTHER;
}

// Null tells dxitab to read the table through to ENDTAB without storing anything.
const DxfRow* rowsOf(TableKind kind) {
  switch (kind) {
    case TABLE_LAYER: return layerRows;
    case TABLE_LTYPE: return lineTypeRows;
    case TABLE_STYLE: return textStyleRows;
    case TABLE_VIEW: return viewRows;
    case TABLE_VPORT: return viewportRows;
    default: return nullptr;
  }
}

// Starts an entry of the table from the current code 2 group; null when
// memory runs out.
void* startEntry(DxfDrawing* drawing, TableKind kind) {
  switch (kind) {
    case TABLE_LAYER: return namedEntry<DxfLayerEntry>(drawing->group, drawing->layers, freeLayerEntry);
    case TABLE_LTYPE: return namedEntry<DxfLineTypeEntry>(drawing->group, drawing->lineTypes, freeLineTypeEntry);
    case TABLE_STYLE: return namedEntry<DxfTextStyleEntry>(drawing->group, drawing->textStyles, freeTextStyleEntry);
    case TABLE_VIEW:
      drawing->views.push_back(DxfViewEntry{});
      // The pointer holds only until the next entry is added, as the vector may move its records.
      // dxitab replaces its pointer whenever an entry starts.
      return &drawing->views.back();
    case TABLE_VPORT: {
      DxfViewportEntry entry{};
      entry.name = strdup(drawing->group.text);
      if (!entry.name) return nullptr;
      // Raised to capitals so that the active viewport is recognised in whatever case the file
      // writes it.
      strupr(entry.name);
      entry.active = std::strcmp(entry.name, "*ACTIVE") == 0;
      // The vector's copy now owns the name, which close_drawing_file frees.
      drawing->viewports.push_back(entry);
      return &drawing->viewports.back();
    }
    default:
      return nullptr;
  }
}

}  // namespace

// Reads the whole input, from the path or from standard input when the path is null, and runs
// dxfstart over it. The caller gets a drawing ready for its entities to be walked and must release
// it with close_drawing_file, or gets null if reading or parsing failed.
DxfDrawing* open_drawing_file(const char* path) {
  DxfDrawing* drawing = new DxfDrawing{};
  drawing->kind = DXF_KIND_DXF;
  bool read;
  if (path) {
    drawing->path = strdup(path);
    read = drawing->text.readShared(path);  // never written: the disk cache's own pages
  } else {
    read = drawing->text.read(STDIN_FILENO);  // a file from its start, a pipe from here
  }
  if (!read) {
    close_drawing_file(drawing);
    return nullptr;
  }
  static const char sentinel[] = "AutoCAD Binary DXF";
  const char* start = drawing->text.begin();
  size_t n = drawing->text.size();
  drawing->position = 0;
  // The length is tested first, so a short file is never compared beyond its end.
  if (n >= 18 && std::memcmp(start, sentinel, 18) == 0) {
    drawing->binary = true;
    // The first group is always code 0: one zero byte, or two in the files of
    // later releases.
    drawing->wideCodes = n >= 24 && start[22] == 0 && start[23] == 0;
    // A binary file opens with 22 bytes: the 18 characters of the sentinel, a line end of two
    // bytes, a control character and a zero.
    drawing->position = 22;
  } else {
    // A text file may begin with a byte order mark, which must not be read as part of the first
    // group code.
    drawing->position = size_t(tvtext::afterByteOrderMark(start, start + n) - start);
  }
  // Every result other than 0 means that the ENTITIES section was not reached, and the drawing is
  // given up.
  if (dxfstart(drawing) != 0) {
    close_drawing_file(drawing);
    return nullptr;
  }
  return drawing;
}

// Releases a drawing along with its tables, texts and indices. Null is accepted, which lets
// dmt_release_model pass on a model that has no drawing.
void close_drawing_file(DxfDrawing* drawing) {
  if (!drawing) return;
  free_dwg_indices(drawing);
  free_symbol_table(drawing->blocks, std::free);
  free_symbol_table(drawing->layers, freeLayerEntry);
  free_symbol_table(drawing->lineTypes, freeLineTypeEntry);
  free_symbol_table(drawing->textStyles, freeTextStyleEntry);
  // The records go with the vector, but their names were allocated separately.
  for (DxfViewportEntry& v : drawing->viewports) std::free(v.name);
  std::free(drawing->header.acadver);
  std::free(drawing->header.clayer);
  std::free(drawing->header.textstyle);
  std::free(drawing->path);
  // The drawing was made with new and its texts with strdup, so the two need different ways of
  // release.
  delete drawing;
}

// Reads the sections in file order up to ENTITIES and returns 0 there. Otherwise the result is 6
// when EOF comes first, 8, 9 or 10 when the header, tables or blocks cannot be read, and -1 when a
// table cannot be made or the input ends.
int dxfstart(DxfDrawing* drawing) {
  // Refers to the drawing's single group buffer, so it shows the newest group after each call of
  // ingroup. The other section readers use the same arrangement.
  const DxfGroup& group = drawing->group;
  drawing->layers = new_symbol_table(519);
  drawing->lineTypes = new_symbol_table(29);
  drawing->textStyles = new_symbol_table(29);
  drawing->blocks = new_symbol_table(113);
  if (!drawing->layers || !drawing->lineTypes || !drawing->textStyles || !drawing->blocks) return -1;
  while (ingroup(drawing)) {
    if (isGroup(drawing->group, 0, "EOF")) return 6;
    if (!isGroup(drawing->group, 0, "SECTION")) continue;
    if (!ingroup(drawing)) return -1;
    if (group.code != 2) continue;  // not a section name: skipped like any other group
    if (!std::strcmp(group.text, "HEADER")) {
      if (!dxihdr(drawing)) return 8;
    } else if (!std::strcmp(group.text, "TABLES")) {
      if (!dxitab(drawing)) return 9;
    } else if (!std::strcmp(group.text, "BLOCKS")) {
      if (!dxiblk(drawing)) return 10;
    } else if (!std::strcmp(group.text, "ENTITIES")) {
      // The name group has been consumed by now, so this is the place of the first entity's group.
      drawing->entitiesPosition = long(drawing->position);
      return 0;
    }
    // Sections of later releases (CLASSES, OBJECTS, ...) are skipped.
  }
  return -1;
}

// Returns 1 at ENDSEC and 0 when the input ends or a group stands where a variable name was
// expected.
int dxihdr(DxfDrawing* drawing) {
  const DxfGroup& group = drawing->group;
  // The first group is read outside the loop because each pass ends with the next name, or ENDSEC,
  // already read.
  if (!ingroup(drawing)) return 0;
  for (;;) {
    if (isGroup(drawing->group, 0, "ENDSEC")) return 1;
    if (group.code != 9 || group.text[0] != '$') return 0;
    // Stays null for a variable that is not in the list, whose values are then skipped one by one.
    const DxfRow* rows = nullptr;
    for (const auto& variable : headerVariables)
      if (!std::strcmp(group.text, variable.name)) rows = variable.rows;
    for (;;) {
      if (!ingroup(drawing)) return 0;
      // A code of 0 or 9 belongs to what follows, so it is left in the buffer for the outer loop
      // to examine.
      if (group.code == 0 || group.code == 9) break;
      if (!rows) continue;
      if (const DxfRow* row = findRow(rows, group.code)) storeRow(drawing->group, &drawing->header, *row);
    }
  }
}

// Reads one table after another until ENDSEC. Between tables nothing but TABLE or ENDSEC is
// accepted, and 0 reports a malformed section or a lack of memory.
int dxitab(DxfDrawing* drawing) {
  const DxfGroup& group = drawing->group;
  for (;;) {
    if (!ingroup(drawing)) return 0;
    if (isGroup(drawing->group, 0, "ENDSEC")) return 1;
    if (!isGroup(drawing->group, 0, "TABLE")) return 0;
    if (!ingroup(drawing) || group.code != 2) return 0;
    TableKind kind = tableKindOf(group.text);
    const DxfRow* rows = rowsOf(kind);
    if (!ingroup(drawing)) return 0;  // the table's entry count
    // Null until the first code 2 group, so groups that describe the table itself are not stored
    // as fields of an entry.
    void* entry = nullptr;
    for (;;) {
      if (!ingroup(drawing)) return 0;
      if (isGroup(drawing->group, 0, "ENDTAB")) break;
      if (!rows) continue;
      const DxfRow* row = findRow(rows, group.code);
      if (!row) continue;
      if (row->kind == STORE_NEW) {
        entry = startEntry(drawing, kind);
        if (!entry) return 0;
      } else if (entry) {
        storeRow(drawing->group, entry, *row);
      }
    }
  }
}

// Notes only where each block begins; its entities are read later through a cursor. Returns 1 at
// ENDSEC and 0 when the input or memory runs out.
int dxiblk(DxfDrawing* drawing) {
  const DxfGroup& group = drawing->group;
  bool insideBlock = false;
  long blockStart = 0;
  for (;;) {
    // Taken before the group is read, so a block's recorded position is that of its BLOCK group
    // and not of the one after it.
    long position = long(drawing->position);
    if (!ingroup(drawing)) return 0;
    if (isGroup(drawing->group, 0, "ENDSEC")) return 1;
    if (isGroup(drawing->group, 0, "BLOCK")) {
      blockStart = position;
    } else if (isGroup(drawing->group, 0, "ENDBLK")) {
      // Until this point further code 2 groups are ignored, since inside a block they can belong
      // to entities: an INSERT names the block it uses with the same code.
      insideBlock = false;
    } else if (group.code == 2 && !insideBlock) {
      DxfSymbol* symbol = need_symbol(drawing->blocks, group.text);
      if (!symbol) return 0;
      // A name met again keeps its record and has the position overwritten, so the last definition
      // counts.
      if (!symbol->data) symbol->data = std::calloc(1, sizeof(DxfBlockPosition));
      if (!symbol->data) return 0;
      ((DxfBlockPosition*)symbol->data)->position = blockStart;
      insideBlock = true;
    }
  }
}

// The result is part of the drawing and ends with it; the caller must not free it.
DxfHeaderVariables* get_variables(DxfDrawing* drawing) { return &drawing->header; }

namespace {
// Packs the callback and its argument together, because the table visitor passes on a single
// context pointer.
struct LayerVisit {
  void (*layer)(const char*, int, int, const char*, void*);
  void* model;
};
void visitLayer(void* data, void* context) {
  DxfLayerEntry* e = (DxfLayerEntry*)data;
  LayerVisit* visit = (LayerVisit*)context;
  visit->layer(e->name, e->colour, e->flags, e->lineType, visit->model);
}
}  // namespace

// Calls the function once for every layer the table visitor reports. The strings it receives
// belong to the drawing and last only until it is closed.
void get_dwg_layers(DxfDrawing* drawing, void (*layer)(const char*, int, int, const char*, void*), void* model) {
  if (drawing->kind != DXF_KIND_DXF) return;
  LayerVisit visit{layer, model};
  sam_symbol_table(drawing->layers, visitLayer, &visit);
}

namespace {
// A copy of `text`, or null for no text or when memory runs out.
char* copyText(const char* text) { return text ? strdup(text) : nullptr; }
}  // namespace

// Returns a copy with strings of its own, which the caller frees with free_style_info or hands to
// dmt_add_stylestruct. Null means an unknown style or a lack of memory.
DxfTextStyleEntry* get_style_info(DxfDrawing* drawing, const char* name) {
  DxfSymbol* symbol = find_symbol(drawing->textStyles, name);
  if (!symbol || !symbol->data) return nullptr;
  const DxfTextStyleEntry* style = (const DxfTextStyleEntry*)symbol->data;
  DxfTextStyleEntry* copy = (DxfTextStyleEntry*)std::malloc(sizeof(DxfTextStyleEntry));
  if (!copy) return nullptr;
  *copy = *style;
  // The plain copy above still shares its strings with the table. All three pointers are replaced
  // before any check, so freeing a failed copy cannot touch the originals.
  copy->fontFile = copyText(style->fontFile);
  copy->bigFontFile = copyText(style->bigFontFile);
  copy->name = copyText(style->name);
  // A text missing from the source is no failure; only a text that was there and could not be
  // copied is.
  if ((style->fontFile && !copy->fontFile) || (style->bigFontFile && !copy->bigFontFile) ||
      (style->name && !copy->name)) {
    free_style_info(copy);
    return nullptr;
  }
  return copy;
}

// Frees the record and its three strings. A name owned elsewhere must be set to null first, as
// freeStyleDef does.
void free_style_info(DxfTextStyleEntry* style) {
  if (!style) return;
  std::free(style->fontFile);
  std::free(style->bigFontFile);
  std::free(style->name);
  std::free(style);
}

// Changes the letters a to z in place and leaves every other byte alone, so multi-byte characters
// stay whole.
void strupr(char* text) {
  for (; *text; text++)
    if (*text >= 'a' && *text <= 'z') *text = (char)(*text - 'a' + 'A');
}

void strlwr(char* text) {
  for (; *text; text++)
    if (*text >= 'A' && *text <= 'Z') *text = (char)(*text - 'A' + 'a');
}

int strcompare(const char* a, const char* b) { return std::strcmp(a, b); }

void strterm(char* buffer, int character) {
  // The length is fixed before any byte is changed, so the loop continues past the zeros it
  // writes: "a,b,c" cut at the comma becomes three strings in a row. At most 1024 bytes are looked
  // at.
  size_t length = strnlen(buffer, 1024);
  for (size_t i = 0; i < length; i++)
    if (buffer[i] == character) buffer[i] = 0;
}

// Hands out zeroed memory. Callers need no null check, because running out ends the conversion
// here.
void* alloc(size_t size) {
  void* p = std::calloc(1, size);
  if (!p) erabt("ALLOC: Out of RAM ");
  return p;
}
