// Table-driven parsing of DXF entities and the cursors that walk entity lists.
#include "DxfEntity.h"
#include "DxfPlainGroup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Turns the groups of a DXF drawing into entity records, one for each call, by looking up a row
// for each group code that says how and where to store the value. A cursor marks a place in the
// entities section or in a block; get_entity supplies a record and get_dxf_entity fills it up to
// the next group 0, which the cursor keeps as its look-ahead. Several cursors can share one
// drawing, whose positioner names the cursor its read position belongs to. Freed records and layer
// texts are reused through two unsynchronised globals, so calls must not overlap between threads.
// newWidth becomes 1 when a width group is stored and is not set back here.
int newWidth;

namespace {

// A record that free_entity kept for the next get_entity: the drawing walk
// frees each entity before it asks for the next. Its texts are freed.
DxfEntity* spareEntity = nullptr;

// The layer text of the entity freed last: entities mostly name the layer
// of the one before, which then takes this text instead of a new copy.
char* spareLayer = nullptr;

// Copies as much of the text as fits, and its end: snprintf's "%s" without
// the cost of formatting, which showed for every entity.
template <size_t N>
void copyText(char (&to)[N], const char* text) {
  // At most N - 1 characters are taken, so the end put at to[n] stays inside the array even when
  // the text is cut.
  size_t n = strnlen(text, N - 1);
  std::memcpy(to, text, n);
  to[n] = 0;
}

// The look-ahead group's value, up to 32 characters, to and from the group:
// one fixed copy, its end put after.
void copyShortText(char* to, const char* text) {
  // All 32 bytes are copied whatever the length of the text, so the source must have 32 readable
  // bytes and the target room for 33. Bytes after an earlier end are copied too but do no harm to
  // string functions.
  std::memcpy(to, text, 32);
  to[32] = 0;
}

// Chooses the case in storeGroup. ES_INT, ES_REAL, ES_WIDTH, ES_TEXT and ES_BLOCK write at the
// row's offset; ES_IGNORE stores nothing, and the others write to fields that storeGroup knows by
// itself.
enum EntityStore {
  ES_INT, ES_REAL, ES_TEXT, ES_EXTRUSION, ES_COLOUR, ES_LAYER, ES_LINETYPE, ES_ELEVATION,
  ES_THICKNESS, ES_PAPER, ES_BLOCK, ES_WIDTH, ES_IGNORE
};

// Ties one group code to its storage. A list of rows ends with code -1, which countRows and
// freeTexts both rely on to stop.
struct EntityRow {
  int code;
  EntityStore kind;
  // A byte offset from the start of DxfEntity for rows made with D, an index 0 to 2 into extrusion
  // for ES_EXTRUSION, and unused for the other kinds written as plain braces.
  size_t offset;
};

// The offset counts from the start of the entity, not of data, so storeGroup can add it to the
// entity pointer directly.
#define D(code, kind, member) {code, kind, offsetof(DxfEntity, data.member)}
// Pastes the digit onto 1, 2 and 3 to make the codes of x, y and z: PT(1, line.end) gives the rows
// 11, 21 and 31 for end[0], end[1] and end[2].
#define PT(c, member) D(1##c, ES_REAL, member[0]), D(2##c, ES_REAL, member[1]), D(3##c, ES_REAL, member[2])
// The offsets are 0 because storeGroup finds these fields by the row's kind. Group 38 is the
// exception in effect: it goes to the z coordinates listed for the entity kind, not to a field of
// its own.
#define COMMON                                                                              \
  {5, ES_IGNORE, 0}, {6, ES_LINETYPE, 0}, {8, ES_LAYER, 0}, {38, ES_ELEVATION, 0},          \
      {39, ES_THICKNESS, 0}, {62, ES_COLOUR, 0}, {67, ES_PAPER, 0}
// Also carries the -1 row that ends the list, so it has to come last; rows put after it would
// never be seen.
#define EXTRUSION {210, ES_EXTRUSION, 0}, {220, ES_EXTRUSION, 1}, {230, ES_EXTRUSION, 2}, {-1, ES_IGNORE, 0}

// Serves 3DFACE, SOLID and TRACE alike, which is why those three share DxfFaceData.
const EntityRow cos_3dface[] = {COMMON, PT(0, face.corner[0]), PT(1, face.corner[1]), PT(2, face.corner[2]),
                                PT(3, face.corner[3]), D(70, ES_INT, face.invisibleEdges), EXTRUSION};
// Used by both LINE and 3DLINE; only the type and name of the record tell them apart.
const EntityRow cos_line[] = {COMMON, PT(0, line.start), PT(1, line.end), EXTRUSION};
const EntityRow cos_arc[] = {COMMON, PT(0, arc.centre), D(40, ES_REAL, arc.radius), D(50, ES_REAL, arc.startAngle),
                             D(51, ES_REAL, arc.endAngle), EXTRUSION};
const EntityRow cos_circle[] = {COMMON, PT(0, circle.centre), D(40, ES_REAL, circle.radius), EXTRUSION};
const EntityRow cos_point[] = {COMMON, PT(0, point.location), D(50, ES_REAL, point.xAxisAngle), EXTRUSION};
// The widths are ES_WIDTH rather than ES_REAL so that storing them also sets newWidth. That keeps
// them out of RowTable::realField and therefore off the quick path, which would store the number
// alone.
const EntityRow cos_polyline[] = {COMMON,
                                  PT(0, polyline.location),
                                  D(66, ES_INT, polyline.verticesFollow),
                                  D(70, ES_INT, polyline.flags),
                                  D(40, ES_WIDTH, polyline.startWidth),
                                  D(41, ES_WIDTH, polyline.endWidth),
                                  D(71, ES_INT, polyline.meshM),
                                  D(72, ES_INT, polyline.meshN),
                                  D(73, ES_INT, polyline.smoothM),
                                  D(74, ES_INT, polyline.smoothN),
                                  D(75, ES_INT, polyline.curveType),
                                  EXTRUSION};
// Codes 71 to 74 fill faces[0] to faces[3]; a code that the file leaves out keeps the 0 from
// resetEntity.
const EntityRow cos_vertex[] = {COMMON,
                                PT(0, vertex.location),
                                D(40, ES_WIDTH, vertex.startWidth),
                                D(41, ES_WIDTH, vertex.endWidth),
                                D(42, ES_REAL, vertex.bulge),
                                D(70, ES_INT, vertex.flags),
                                D(71, ES_INT, vertex.faces[0]),
                                D(72, ES_INT, vertex.faces[1]),
                                D(73, ES_INT, vertex.faces[2]),
                                D(74, ES_INT, vertex.faces[3]),
                                D(50, ES_REAL, vertex.tangent),
                                EXTRUSION};
// Codes 10, 20 and 30 give the insertion and 11, 21 and 31 the alignment. The two ES_TEXT rows
// hold copies that the entity owns and freeTexts releases.
const EntityRow cos_text[] = {COMMON,
                              PT(0, text.insertion),
                              D(40, ES_REAL, text.height),
                              D(1, ES_TEXT, text.text),
                              D(50, ES_REAL, text.rotation),
                              D(41, ES_REAL, text.xScale),
                              D(51, ES_REAL, text.oblique),
                              D(7, ES_TEXT, text.style),
                              D(71, ES_INT, text.generationFlags),
                              D(72, ES_INT, text.hJustify),
                              D(73, ES_INT, text.vJustify),
                              PT(1, text.alignment),
                              EXTRUSION};
// Group 2 is looked up among the drawing's blocks, and the field receives the symbol pointer
// instead of a text. The symbol is not the entity's to free, and an INSERT of an unknown block is
// dropped as a whole.
const EntityRow cos_insert[] = {COMMON,
                                D(66, ES_INT, insert.attributesFollow),
                                D(2, ES_BLOCK, insert.block),
                                PT(0, insert.insertion),
                                D(41, ES_REAL, insert.scale[0]),
                                D(42, ES_REAL, insert.scale[1]),
                                D(43, ES_REAL, insert.scale[2]),
                                D(50, ES_REAL, insert.rotation),
                                D(70, ES_INT, insert.columns),
                                D(71, ES_INT, insert.rows),
                                D(44, ES_REAL, insert.columnSpacing),
                                D(45, ES_REAL, insert.rowSpacing),
                                EXTRUSION};
// The name in groups 2 and 3 is passed over here; a block cursor already carries its symbol in
// cursor->block.
const EntityRow cos_blockd[] = {COMMON,           D(70, ES_INT, block.flags), PT(0, block.base),
                                D(1, ES_TEXT, block.path), {2, ES_IGNORE, 0}, {3, ES_IGNORE, 0},
                                EXTRUSION};
// Points 0 to 2 have fields of their own, while points 3 to 6 fill definitions[0] to
// definitions[3], so code 24 lands in definitions[1][1]. Group 2 must name a known block, as for
// INSERT.
const EntityRow cos_dimension[] = {COMMON,
                                   D(1, ES_TEXT, dimension.text),
                                   D(2, ES_BLOCK, dimension.block),
                                   PT(0, dimension.definition),
                                   PT(1, dimension.textMiddle),
                                   PT(2, dimension.insertion),
                                   D(70, ES_INT, dimension.dimensionType),
                                   PT(3, dimension.definitions[0]),
                                   PT(4, dimension.definitions[1]),
                                   PT(5, dimension.definitions[2]),
                                   PT(6, dimension.definitions[3]),
                                   D(40, ES_REAL, dimension.leaderLength),
                                   D(50, ES_REAL, dimension.angle),
                                   D(51, ES_REAL, dimension.horizontal),
                                   EXTRUSION};
// Groups 1, 2 and 3 are three separate owned texts: value, tag and prompt. A new text field needs
// an ES_TEXT row, or freeTexts will not release it.
const EntityRow cos_attdef[] = {COMMON,
                                PT(0, attdef.insertion),
                                D(40, ES_REAL, attdef.height),
                                D(1, ES_TEXT, attdef.value),
                                D(3, ES_TEXT, attdef.prompt),
                                D(2, ES_TEXT, attdef.tag),
                                D(70, ES_INT, attdef.flags),
                                D(73, ES_INT, attdef.fieldLength),
                                D(50, ES_REAL, attdef.rotation),
                                D(41, ES_REAL, attdef.xScale),
                                D(51, ES_REAL, attdef.oblique),
                                D(7, ES_TEXT, attdef.style),
                                D(71, ES_INT, attdef.generationFlags),
                                D(72, ES_INT, attdef.hJustify),
                                PT(1, attdef.alignment),
                                EXTRUSION};
// Same codes as for ATTDEF, except that there is no prompt and so no row for group 3.
const EntityRow cos_attrib[] = {COMMON,
                                PT(0, attrib.insertion),
                                D(40, ES_REAL, attrib.height),
                                D(1, ES_TEXT, attrib.value),
                                D(2, ES_TEXT, attrib.tag),
                                D(70, ES_INT, attrib.flags),
                                D(73, ES_INT, attrib.fieldLength),
                                D(50, ES_REAL, attrib.rotation),
                                D(41, ES_REAL, attrib.xScale),
                                D(51, ES_REAL, attrib.oblique),
                                D(7, ES_TEXT, attrib.style),
                                D(71, ES_INT, attrib.generationFlags),
                                D(72, ES_INT, attrib.hJustify),
                                PT(1, attrib.alignment),
                                EXTRUSION};
// Here group 2 is kept as a text and not looked up as a block, so an unknown name does not drop
// the entity.
const EntityRow cos_shape[] = {COMMON,
                               PT(0, shape.insertion),
                               D(40, ES_REAL, shape.size),
                               D(2, ES_TEXT, shape.name),
                               D(50, ES_REAL, shape.rotation),
                               D(41, ES_REAL, shape.xScale),
                               D(51, ES_REAL, shape.oblique),
                               EXTRUSION};
// Shared with SEQEND. Neither kind has a record in data, which is why etp gives both a dataSize of
// 0.
const EntityRow cos_endblk[] = {{5, ES_IGNORE, 0},  {6, ES_IGNORE, 0},  {8, ES_IGNORE, 0}, {38, ES_IGNORE, 0},
                                {39, ES_IGNORE, 0}, {62, ES_IGNORE, 0}, {67, ES_IGNORE, 0}, {-1, ES_IGNORE, 0}};
const EntityRow* const cos_seqend = cos_endblk;

// Offset of the third coordinate of a point. The lists can end with 0 because data comes after the
// common fields, so no z coordinate lies at offset 0.
#define Z(member) offsetof(DxfEntity, data.member[2])
// For kinds where group 38 changes nothing, INSERT among them.
const size_t noElevation[] = {0};
const size_t faceElevation[] = {Z(face.corner[0]), Z(face.corner[1]), Z(face.corner[2]), Z(face.corner[3]), 0};
const size_t lineElevation[] = {Z(line.start), Z(line.end), 0};
const size_t arcElevation[] = {Z(arc.centre), 0};
const size_t circleElevation[] = {Z(circle.centre), 0};
const size_t pointElevation[] = {Z(point.location), 0};
const size_t polylineElevation[] = {Z(polyline.location), 0};
const size_t vertexElevation[] = {Z(vertex.location), 0};
// Group 38 sets the z of both points. It and groups 30 and 31 write to the same places, so
// whichever comes later in the file wins.
const size_t textElevation[] = {Z(text.insertion), Z(text.alignment), 0};
const size_t blockElevation[] = {Z(block.base), 0};
const size_t dimensionElevation[] = {Z(dimension.definition), Z(dimension.textMiddle), Z(dimension.insertion),
                                     Z(dimension.definitions[0]), Z(dimension.definitions[1]),
                                     Z(dimension.definitions[2]), Z(dimension.definitions[3]), 0};
const size_t attdefElevation[] = {Z(attdef.insertion), Z(attdef.alignment), 0};
const size_t attribElevation[] = {Z(attrib.insertion), Z(attrib.alignment), 0};
const size_t shapeElevation[] = {Z(shape.insertion), 0};
#undef Z

// Everything the parser needs to know about one entity type. The functions below take the index of
// a kind by subtracting etp from its address, so they must be given an element of etp itself and
// not a copy.
struct EntityKind {
  int type;
  const char* name;
  const EntityRow* rows;
  const size_t* elevation;  // offsets of the z coordinates group 38 sets, ended by 0
  // resetEntity clears just this much of data, so a size smaller than the record would leave
  // values of an earlier entity in its last fields.
  size_t dataSize;          // the size of the kind's record in DxfEntity::data
};

// Keep the order of the types: kindOfType first tries etp[type - 1] and scans only when that does
// not match. The position here is also the first index of RowTable's arrays.
const EntityKind etp[] = {
    {ENT_3DFACE, "3DFACE", cos_3dface, faceElevation, sizeof(DxfFaceData)},
    {ENT_3DLINE, "3DLINE", cos_line, lineElevation, sizeof(DxfLineData)},
    {ENT_LINE, "LINE", cos_line, lineElevation, sizeof(DxfLineData)},
    {ENT_ARC, "ARC", cos_arc, arcElevation, sizeof(DxfArcData)},
    {ENT_ATTDEF, "ATTDEF", cos_attdef, attdefElevation, sizeof(DxfAttdefData)},
    {ENT_ATTRIB, "ATTRIB", cos_attrib, attribElevation, sizeof(DxfAttribData)},
    {ENT_BLOCK, "BLOCK", cos_blockd, blockElevation, sizeof(DxfBlockData)},
    {ENT_CIRCLE, "CIRCLE", cos_circle, circleElevation, sizeof(DxfCircleData)},
    {ENT_DIMENSION, "DIMENSION", cos_dimension, dimensionElevation, sizeof(DxfDimensionData)},
    {ENT_INSERT, "INSERT", cos_insert, noElevation, sizeof(DxfInsertData)},
    {ENT_ENDBLK, "ENDBLK", cos_endblk, noElevation, 0},
    {ENT_POINT, "POINT", cos_point, pointElevation, sizeof(DxfPointData)},
    {ENT_POLYLINE, "POLYLINE", cos_polyline, polylineElevation, sizeof(DxfPolylineData)},
    {ENT_SEQEND, "SEQEND", cos_seqend, noElevation, 0},
    {ENT_SHAPE, "SHAPE", cos_shape, shapeElevation, sizeof(DxfShapeData)},
    {ENT_SOLID, "SOLID", cos_3dface, faceElevation, sizeof(DxfFaceData)},
    {ENT_TRACE, "TRACE", cos_3dface, faceElevation, sizeof(DxfFaceData)},
    {ENT_TEXT, "TEXT", cos_text, textElevation, sizeof(DxfTextData)},
    {ENT_VERTEX, "VERTEX", cos_vertex, vertexElevation, sizeof(DxfVertexData)},
};

// Every row's code is below this; a group with a larger code is no row.
constexpr int kRowCodes = 256;
// The codes of the coordinates and the other reals the quick path stores.
constexpr int kRealCodes = 64;

// For each kind (in the order of etp) and group code, the row that stores
// the group, or -1: one look-up where a scan of the rows took a dozen
// comparisons for each coordinate.
struct RowTable {
  // An int8_t can number rows up to 127, far more than the longest list here has.
  int8_t row[sizeof etp / sizeof etp[0]][kRowCodes];
  bool texts[sizeof etp / sizeof etp[0]] = {};  // whether the kind has a text row
  // Where in the entity the group of a code below kRealCodes goes when its
  // row stores a plain real (coordinates mostly), else 0: the entity
  // reader's quick path.
  uint16_t realField[sizeof etp / sizeof etp[0]][kRealCodes] = {};
  // Fills the look-ups from the lists in etp. Rows are visited from last to first, so if a list
  // held a code twice the earlier row would be written last and win, as it would in a scan from
  // the front.
  RowTable() {
    // Setting each byte to -1 makes each int8_t entry -1, the mark for a code without a row.
    std::memset(row, -1, sizeof row);
    for (size_t k = 0; k < sizeof etp / sizeof etp[0]; k++)
      for (int r = int(countRows(etp[k].rows)) - 1; r >= 0; r--) {
        const EntityRow& at = etp[k].rows[r];
        if (at.code < kRowCodes) row[k][at.code] = int8_t(r);
        // Only ES_REAL rows get an offset. Widths, elevation and thickness are reals too, but they
        // need what storeGroup does for them, so they stay 0 and take the slow path.
        if (at.code < kRealCodes) realField[k][at.code] = at.kind == ES_REAL ? uint16_t(at.offset) : 0;
        if (at.kind == ES_TEXT) texts[k] = true;
      }
  }
  static size_t countRows(const EntityRow* rows) {
    size_t n = 0;
    while (rows[n].code != -1) n++;
    return n;
  }
};

// Built on the first call and shared by all drawings afterwards.
const RowTable& rowTable() {
  static const RowTable table;
  return table;
}

// The row of the kind that stores the group code, or null.
const EntityRow* rowFor(const EntityKind& kind, int code) {
  // Codes outside the table, negative ones included, count as having no row, and storeGroup then
  // ignores the group.
  if (code < 0 || code >= kRowCodes) return nullptr;
  int r = rowTable().row[&kind - etp][code];
  return r < 0 ? nullptr : &kind.rows[r];
}

// The first letters are compared before calling strcmp, which settles most names cheaply. The
// match is exact, including case, and null means that the type is not in etp.
const EntityKind* kindNamed(const char* name) {
  for (const EntityKind& kind : etp)
    if (kind.name[0] == name[0] && !std::strcmp(kind.name, name)) return &kind;
  return nullptr;
}

// Null for a type not in etp, such as the 0 of a newly allocated entity; freeTexts then leaves
// data alone.
const EntityKind* kindOfType(int type) {
  // etp lists the kinds in the order of their types.
  const size_t kinds = sizeof etp / sizeof etp[0];
  if (type >= 1 && size_t(type) <= kinds && etp[type - 1].type == type) return &etp[type - 1];
  for (const EntityKind& kind : etp)
    if (kind.type == type) return &kind;
  return nullptr;
}

// Frees the entity's texts (the layer's kept as the spare) and forgets them.
void freeTexts(DxfEntity* entity) {
  // Ownership of the layer text moves to spareLayer, so the spare held until now has to be freed
  // first. Clearing entity->layer keeps the text from having two owners.
  if (entity->layer) {
    std::free(spareLayer);
    spareLayer = entity->layer;
    entity->layer = nullptr;
  }
  std::free(entity->lineType);
  entity->lineType = nullptr;
  // Which parts of data are text pointers depends on entity->type, so the type must still be that
  // of the record being released.
  const EntityKind* kind = kindOfType(entity->type);
  if (kind && rowTable().texts[kind - etp])
    for (const EntityRow* row = kind->rows; row->code != -1; row++)
      if (row->kind == ES_TEXT) {
        char** text = (char**)((char*)entity + row->offset);
        std::free(*text);
        *text = nullptr;
      }
}

// Clears the entity for a record of the kind: the common fields and the
// kind's own, which are all that is read of it.
void resetEntity(DxfEntity* entity, const EntityKind& kind) {
  // Must come before the memset, which wipes both the text pointers and the old type that is
  // needed to find them.
  freeTexts(entity);
  std::memset(entity, 0, offsetof(DxfEntity, data) + kind.dataSize);
  // Zero is not the starting value for these two: -1 stands when no group 62 is read, and the
  // extrusion begins as (0, 0, 1).
  entity->colour = -1;
  entity->extrusion[2] = 1;
}

// Frees the earlier value first, so a group that is repeated within an entity leaves its last text
// and leaks nothing. The field is null if strdup runs out of memory.
void replaceText(const DxfGroup& group, char** field) {
  std::free(*field);
  *field = strdup(group.text);
}

void setLayer(const DxfGroup& group, DxfEntity* entity) {
  // The spare is taken only while the entity has no layer yet; a second group 8 goes through
  // replaceText, which frees the first text.
  if (!entity->layer && spareLayer && std::strcmp(spareLayer, group.text) == 0) {
    entity->layer = spareLayer;
    spareLayer = nullptr;
    return;
  }
  replaceText(group, &entity->layer);
}

// The groups of an ASCII drawing that need no more than storing their
// value: a plain decimal for a real field of the kind, or the layer name
// of the entity before. Each is stored as storeGroup would store it after
// ingroup, the drawing moved past it; false (nothing moved or stored) for
// any other group.
bool storePlainGroup(DxfDrawing* drawing, DxfEntity* entity, const EntityKind& kind, const RowTable& table) {
  int code;
  const char* value = dxfplain::codeLine(drawing, &code);
  // Group 0 passes this test but has no real field and is not 8, so it is refused further down.
  // The name of the next entity is therefore always read by ingroup and left in drawing->group.
  if (!value || code < 0 || code >= kRealCodes) return false;
  if (size_t offset = table.realField[&kind - etp][code]) {
    double v;
    const char* next = dxfplain::shortDecimalLine(drawing, value, &v);
    // Tried only when the first reader does not accept the line. If neither does, nothing has
    // moved and ingroup reads the same group again from its code.
    if (!next) next = dxfplain::plainDecimalLine(value, &v);
    if (!next) return false;
    std::memcpy((char*)entity + offset, &v, sizeof v);
    dxfplain::moveTo(drawing, next);
    return true;
  }
  if (code != 8 || entity->layer || !spareLayer) return false;
  const char* end = dxfplain::verbatimTextLine(drawing, value);
  size_t n = end ? size_t(end - value) : 0;
  // The second test demands equal length: with a spare "WALLS" and "WALL" in the file, n is 4, the
  // four characters agree, but spareLayer[4] is 'S' and the spare is refused.
  if (!end || std::strncmp(spareLayer, value, n) != 0 || spareLayer[n] != 0) return false;
  entity->layer = spareLayer;
  spareLayer = nullptr;
  dxfplain::moveTo(drawing, end + 1);
  return true;
}

// Stores the current group in the entity; false when a block is unknown.
bool storeGroup(DxfDrawing* drawing, DxfEntity* entity, const EntityKind& kind) {
  const DxfGroup& group = drawing->group;
  const EntityRow* row = rowFor(kind, group.code);
  if (!row) return true;
  // Meaningful only for rows whose offset is a byte offset; the cases for common fields do not use
  // it.
  char* field = (char*)entity + row->offset;
  switch (row->kind) {
    case ES_INT: *(int*)field = group.integer; break;
    case ES_REAL: *(double*)field = group.real; break;
    case ES_WIDTH:
      *(double*)field = group.real;
      newWidth = 1;
      break;
    case ES_TEXT: replaceText(group, (char**)field); break;
    // The offset is an index here: code 220 has 1 and sets extrusion[1].
    case ES_EXTRUSION: entity->extrusion[row->offset] = group.real; break;
    case ES_COLOUR: entity->colour = group.integer; break;
    case ES_LAYER: setLayer(group, entity); break;
    case ES_LINETYPE: replaceText(group, &entity->lineType); break;
    case ES_ELEVATION:
      // Writes the one value to each z listed for the kind, so a LINE with group 38 of 2.5 gets
      // 2.5 at both start and end.
      for (const size_t* z = kind.elevation; *z; z++) *(double*)((char*)entity + *z) = group.real;
      break;
    case ES_THICKNESS: entity->thickness = group.real; break;
    case ES_PAPER: entity->paperSpace = group.integer; break;
    case ES_BLOCK: {
      DxfSymbol* block = find_symbol(drawing->blocks, group.text);
      // Makes get_dxf_entity abandon the entity: its remaining groups are read but not stored, and
      // parsing goes on with the next one.
      if (!block) return false;
      *(DxfSymbol**)field = block;
      break;
    }
    case ES_IGNORE: break;
  }
  return true;
}

// Marks the drawing as ending early: a group could not be read.
DxfEntity* readFailure(DxfDrawing* drawing) {
  // Stays set, so from now on get_dxf_entity returns null for every cursor of this drawing. It
  // also lets a caller tell a failed read from a normal end, as both give null.
  drawing->readFailed = true;
  drawing->failurePosition = long(drawing->position);
  return nullptr;
}

// Puts a cursor at the head of the drawing's list, which free_dwg_indices later empties. Thanks to
// calloc it starts without a look-ahead and not at its end. Null when memory runs out.
DxfEntityCursor* newCursor(DxfDrawing* drawing, long position) {
  DxfEntityCursor* cursor = (DxfEntityCursor*)std::calloc(1, sizeof(DxfEntityCursor));
  if (!cursor) return nullptr;
  cursor->drawing = drawing;
  cursor->position = position;
  cursor->next = drawing->cursors;
  if (drawing->cursors) drawing->cursors->previous = cursor;
  drawing->cursors = cursor;
  return cursor;
}

}  // namespace

DxfEntityCursor* make_entity_index(DxfDrawing* drawing) { return newCursor(drawing, drawing->entitiesPosition); }

DxfEntityCursor* drawing_entity_index(DxfDrawing* drawing) { return make_entity_index(drawing); }

// The position is that of the BLOCK group itself, so the first entity from this cursor is the
// BLOCK record and the block's contents follow. Null for a missing symbol or one without data.
DxfEntityCursor* block_entity_index(DxfDrawing* drawing, DxfSymbol* block) {
  if (!block || !block->data) return nullptr;
  DxfEntityCursor* cursor = newCursor(drawing, ((DxfBlockPosition*)block->data)->position);
  if (cursor) {
    cursor->isBlock = true;
    cursor->block = block;
  }
  return cursor;
}

// The caller owns the entity returned and gives it back with free_entity. Null can mean the end, a
// failed read or no memory; drawing->readFailed marks the second.
DxfEntity* get_entity(DxfEntityCursor* cursor) {
  DxfEntity* entity = spareEntity;
  if (entity) {
    // The slot is emptied while the record is in use, so that free_entity can put a record there
    // again.
    spareEntity = nullptr;
  } else {
    entity = (DxfEntity*)std::calloc(1, sizeof(DxfEntity));
    if (!entity) return nullptr;
  }
  entity->colour = -1;
  entity->extrusion[2] = 1;
  cursor->entity = entity;
  DxfEntity* result = nullptr;
  if (cursor->drawing->kind == DXF_KIND_DXF && !cursor->atEnd) result = get_dxf_entity(cursor);
  cursor->entity = nullptr;
  // Nothing was parsed for the caller, so the record goes back to be the spare; texts stored
  // before a failure are freed with it.
  if (!result) free_entity(entity);
  return result;
}

// Expects cursor->entity to be set, as get_entity does. An entity ends only where the next group 0
// is read, so that group is kept: in "0 LINE ... 0 CIRCLE", the call that returns the LINE leaves
// CIRCLE as the look-ahead for the next call.
DxfEntity* get_dxf_entity(DxfEntityCursor* cursor) {
  DxfDrawing* drawing = cursor->drawing;
  DxfGroup& group = drawing->group;
  if (drawing->readFailed) return nullptr;
  // Another cursor may have read from the drawing since this one did. Going back to the saved
  // position lets walks be interleaved, such as following a block in the middle of the entities
  // section.
  if (drawing->positioner != cursor) {
    if (cursor->position < 0) return readFailure(drawing);
    drawing->position = size_t(cursor->position);
    drawing->positioner = cursor;
  }
  // True only before the first entity, when the group at the starting position has not been read
  // yet.
  if (!cursor->hasLookAhead) {
    if (!ingroup(drawing)) return readFailure(drawing);
    cursor->lookAheadCode = group.code;
    copyShortText(cursor->lookAheadText, group.text);
    cursor->hasLookAhead = true;
  }
  // The group may hold what another cursor read last, so this cursor's own look-ahead is put back
  // before the loop looks at it.
  group.code = cursor->lookAheadCode;
  copyShortText(group.text, cursor->lookAheadText);
  DxfEntity* entity = cursor->entity;
  while (group.text[0] != 'E' || std::strcmp(group.text, "ENDSEC") != 0) {
    const EntityKind* kind = group.code == 0 ? kindNamed(group.text) : nullptr;
    // Passes over an unknown type up to the next group 0, which the loop then tests afresh. A
    // group with another code, possible only at the start, is skipped without being counted.
    if (!kind) {
      if (group.code == 0) {
        auto known = drawing->skippedTypes.find(group.text);
        if (known != drawing->skippedTypes.end()) ++known->second;
        else if (drawing->skippedTypes.size() < 64) drawing->skippedTypes.emplace(group.text, 1);
      }
      do {
        if (!ingroup(drawing)) return readFailure(drawing);
      } while (group.code != 0);
      continue;
    }
    resetEntity(entity, *kind);
    copyText(entity->name, kind->name);
    entity->type = kind->type;
    // These defaults stand when the file omits the groups. They must follow resetEntity, which has
    // just set the fields to 0.
    if (kind->type == ENT_INSERT) entity->data.insert.scale[0] = entity->data.insert.scale[1] = entity->data.insert.scale[2] = 1.0;
    if (kind->type == ENT_TEXT) entity->data.text.xScale = 1.0;
    bool abandoned = false;
    const RowTable& table = rowTable();
    for (;;) {
      // The quick path reads text lines, so binary drawings do not use it. An abandoned entity
      // skips it as well, since it would store values.
      if (!drawing->binary && !abandoned && storePlainGroup(drawing, entity, *kind, table)) continue;
      if (!ingroup(drawing)) return readFailure(drawing);
      if (group.code == 0) break;
      if (!abandoned && !storeGroup(drawing, entity, *kind)) abandoned = true;
    }
    // The group now holds the next entity's name, so the outer loop goes straight on with that
    // entity.
    if (abandoned) continue;
    // Ends the walk of a block. A cursor on the entities section gets ENDBLK as an ordinary entity
    // instead.
    if (cursor->isBlock && kind->type == ENT_ENDBLK) return nullptr;
    // This position lies after the look-ahead group, so code, text and position have to be saved
    // together; otherwise a return to this cursor would lose the next entity's name or read it
    // twice.
    cursor->position = long(drawing->position);
    cursor->lookAheadCode = group.code;
    copyShortText(cursor->lookAheadText, group.text);
    return entity;
  }
  cursor->atEnd = true;
  return nullptr;
}

// Keeps one record for the next get_entity and really frees any further ones. The type is left in
// the kept record, but its text pointers are null, so the freeTexts in resetEntity finds nothing
// to free twice.
void free_entity(DxfEntity* entity) {
  if (!entity) return;
  freeTexts(entity);
  if (!spareEntity)
    spareEntity = entity;
  else
    std::free(entity);
}

// Unlinks the cursor from the drawing's list before freeing it, so the drawing must still exist. A
// cursor without a previous one is the head, and the list then starts at its next.
void free_entity_index(DxfEntityCursor* cursor) {
  if (!cursor) return;
  DxfDrawing* drawing = cursor->drawing;
  if (cursor->previous)
    cursor->previous->next = cursor->next;
  else
    drawing->cursors = cursor->next;
  if (cursor->next) cursor->next->previous = cursor->previous;
  // Without this, a later cursor allocated at the same address would pass for the positioner and
  // read on from the wrong place.
  if (drawing->positioner == cursor) drawing->positioner = nullptr;
  std::free(cursor);
}

// Each call removes the head and moves drawing->cursors on, so the loop ends with an empty list.
// Cursors still held by callers are invalid afterwards.
void free_dwg_indices(DxfDrawing* drawing) {
  while (drawing->cursors) free_entity_index(drawing->cursors);
}
