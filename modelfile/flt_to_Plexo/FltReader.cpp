// Reads an OpenFlight database of the integer-vertex revisions (up to 13)
// into a tree of nodes, faces and vertices, with its instances and the
// external files it references, and applies the matrices to the vertices.
//
// Records are read one at a time and dispatched by opcode through a table of
// handlers; everything a reading needs travels in one FltDocument.
#include <array>
#include <cstring>
#include <set>

#include "FltDatabase.h"

std::vector<ExternalRef*> ExternalRefList;
std::vector<std::shared_ptr<const void>> FltRecords;
int FileErrorType = 0;
const char* const Ferr[5] = {
    "Unexpected end of file",
    "Unsupported file revision.\n\nTry converting the file to use integer vertices...",
    "",
    "File not found",
    "Sorry, only revision 11 flight files supported!",
};

namespace {

// Nesting deeper than these, or more copied than this, is a damaged file
// rather than a database; it would otherwise exhaust the stack or memory.
constexpr int MaxNesting = 500;
// Counted over the whole document, one for each node or face copied. Definitions nested in one
// another that each refer twice to the one inside double the total at every level, so 23 levels
// make over eight million copies from a few kilobytes.
constexpr long MaxCopies = 5000000;

// The record opcodes of the integer-vertex revisions.
enum Opcode : int {
  OpHeader = 1,
  OpGroup = 2,
  OpLevelOfDetail = 3,
  OpObject = 4,
  OpFace = 5,
  OpVertex = 7,          // coordinates only
  OpShadedVertex = 8,    // with a colour
  OpNormalVertex = 9,    // with a colour and a normal
  OpPush = 10,
  OpPop = 11,
  OpPushSubface = 19,
  OpPopSubface = 20,
  OpComment = 31,
  OpColourTable = 32,
  OpFirstTransform = 40,  // 40 to 48: the single transformations, which the
  OpLastTransform = 48,   // matrix record that follows them sums up
  OpMatrix = 49,
  OpVector = 50,
  OpBoundingBox = 51,
  OpReplicate = 60,
  OpInstanceReference = 61,
  OpInstanceDefinition = 62,
  OpExternalReference = 63,
  OpTextureReference = 64,
  OpEyepoint = 65,
  OpMaterialTable = 66,
  OpLast = 66,
};

// Field offsets, counted from the start of the record as the format does.
namespace field {
constexpr size_t Name = 4;             // group, object, level of detail: 8 bytes
constexpr size_t NameSize = 8;
constexpr size_t Revision = 12;        // header
constexpr size_t UnitMultiplier = 60;  // header
constexpr size_t Units = 62;           // header
constexpr size_t SwitchIn = 12;        // level of detail
constexpr size_t SwitchOut = 16;
constexpr size_t LodFlags = 24;
constexpr size_t LodCentre = 28;       // three words, not used
constexpr size_t FaceColour = 20;
constexpr size_t FaceTemplate = 25;
constexpr size_t FaceTexture = 28;
constexpr size_t FaceMaterial = 30;
constexpr size_t VertexCoordinates = 4;  // three 32-bit integers
constexpr size_t VertexUv = 16;          // plain vertex; shaded 20, normal 32
constexpr size_t ShadedVertexUv = 20;
constexpr size_t NormalVertexUv = 32;
constexpr size_t InstanceNumber = 6;
constexpr size_t ReferenceName = 4;  // external and texture references: 80 bytes
constexpr size_t ReferenceNameSize = 80;
constexpr size_t TextureIndex = 84;
constexpr size_t Colours = 4;         // 32 colours of three 16-bit values
constexpr size_t FixedColours = 196;  // then 56 fixed colours
constexpr size_t Materials = 4;       // 64 materials of 184 bytes, 14 words used
constexpr size_t MaterialSize = 184;
constexpr size_t Matrix = 4;          // 16 words
}  // namespace field

// A trace routine: prints nothing in the delivered program.
void DEBUG(const char*, ...) {}

// The state of one reading of a file and everything it references.
struct FltDocument {
  bool failed = false;
  int errorType = 0;          // an index into Ferr
  std::string sourceFolder;   // where references are looked for second
  std::set<std::string> referencesBeingRead;
  long copies = 0;
  Face* vertexFace = nullptr;  // the face whose vertex list is open

  // The first error counts.
  void fail(int code) {
    if (failed) return;
    failed = true;
    errorType = code;
  }
};

// One record: opcode, length and the whole record (header included).
struct Record {
  FltDocument* document = nullptr;
  int opcode = 0;
  std::vector<unsigned char> bytes;

  // The readers below all pass this check. Past the end it fails the document and they return zero
  // or an empty string, so a handler can run on to its end and the loop in ReadDatabase stops
  // afterwards. In a 24-byte record, four bytes at 20 pass and four at 21 do not.
  bool has(size_t offset, size_t size) {
    if (offset + size <= bytes.size()) return true;
    document->fail(1);  // reading past the end of the body
    return false;
  }
  uint32_t u32(size_t at) {
    if (!has(at, 4)) return 0;
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
  }
  int32_t i32(size_t at) { return int32_t(u32(at)); }
  int i16(size_t at) { return has(at, 2) ? int16_t(bytes[at] << 8 | bytes[at + 1]) : 0; }
  int u16(size_t at) { return has(at, 2) ? (bytes[at] << 8 | bytes[at + 1]) : 0; }
  int u8(size_t at) { return has(at, 1) ? bytes[at] : 0; }
  real f32(size_t at) {
    uint32_t w = u32(at);
    real v;
    // Copies the bit pattern instead of converting the number, which requires real to be a
    // four-byte float.
    memcpy(&v, &w, 4);
    return v;
  }
  // A fixed-width name: at most size - 1 characters.
  std::string text(size_t at, size_t size) {
    if (!has(at, size)) return "";
    std::string s(reinterpret_cast<const char*>(&bytes[at]), size - 1);
    return s.substr(0, s.find('\0'));
  }
};

// One database being read: the document, its file, and where it stands.
struct Reading {
  FltDocument& document;
  FILE* file;
  Database* db;
  bool instance;  // an instance definition, inside another database
  int depth;      // of instance definitions and external references
  bool failed() const { return document.failed; }
  void fail(int code) { document.fail(code); }
};

FILE* OpenFile(const FltDocument& document, const std::string& name) {
  if (FILE* f = fopen(name.c_str(), "rb")) return f;
  if (document.sourceFolder.empty()) return nullptr;
  return fopen((document.sourceFolder + "/" + name).c_str(), "rb");
}

// Reads one record; false at the end of the file.
bool ReadRecord(Reading& in, Record& r) {
  unsigned char header[4];
  size_t got = fread(header, 1, 4, in.file);
  if (got == 0) return false;
  if (got < 4) {
    in.fail(0);
    return false;
  }
  r.document = &in.document;
  r.opcode = int16_t(header[0] << 8 | header[1]);
  int length = int16_t(header[2] << 8 | header[3]);
  // The upper bound keeps the opcode within Handlers, which ReadDatabase indexes without a further
  // check. The length includes the four header bytes, and one above 32767 turns negative and is
  // refused here too. Text beginning with "he" gives opcode 26725 and ends here.
  if (r.opcode < 0 || r.opcode > OpLast || length < 4) {
    in.fail(1);
    return false;
  }
  r.bytes.assign(header, header + 4);
  r.bytes.resize(size_t(length));
  if (fread(&r.bytes[4], 1, size_t(length) - 4, in.file) != size_t(length) - 4) {
    DEBUG("<EOF>\n");
    in.fail(0);
    return false;
  }
  return true;
}

int Depth(const TreeNode* n) {
  int depth = 0;
  for (; n && n->parent; n = n->parent) ++depth;
  return depth;
}

// The pending push decides the place: with it the node becomes the first child of the current one,
// without it the next sibling. After a, push, b, c, node b lies under a and c follows b. Either
// way the new node becomes current.
void NewNode(Reading& in, NodeKind kind, const std::string& name) {
  Database* db = in.db;
  TreeNode* current = db->current;
  if (!current) {
    DEBUG("Current node is NULL in MakeNewTreeNode\n");
    in.fail(1);
    return;
  }
  TreeNode* node = NewFltRecord<TreeNode>();
  node->kind = kind;
  node->name = name;
  if (db->push) {
    // CopyTree and ApplyMatrices recurse once per level of the tree, so depth has to be bounded
    // while it is built.
    if (Depth(current) >= MaxNesting) {
      in.fail(1);
      return;
    }
    node->parent = current;
    node->next = current->firstChild;
    if (node->next) node->next->previous = node;
    current->firstChild = node;
    db->push = false;
  } else {
    if (current == db->root) {  // the root has no siblings
      in.fail(1);
      return;
    }
    node->parent = current->parent;
    node->previous = current;
    node->next = current->next;
    if (node->next) node->next->previous = node;
    current->next = node;
  }
  db->current = node;
}

// A face added beside another gets neither parent nor owner from NewFace, so both have to be
// looked up at the head of its list. The argument must not be null.
Face* FirstOfList(Face* f) {
  while (f->previous) f = f->previous;
  return f;
}

int FaceDepth(Face* f) {
  int depth = 0;
  for (Face* p = FirstOfList(f)->parent; p; p = FirstOfList(p)->parent) ++depth;
  return depth;
}

void NewFace(Reading& in, Record& r) {
  Database* db = in.db;
  Face* face = NewFltRecord<Face>();
  Face* current = db->face;
  if (current) {
    // A push after a face may open its vertices or its subfaces; the next record settles it, a
    // face here or a vertex in NewVertex.
    if (db->push) {
      if (FaceDepth(current) >= MaxNesting) {
        in.fail(1);
        return;
      }
      face->parent = current;
      face->next = current->firstSubface;
      if (face->next) face->next->previous = face;
      current->firstSubface = face;
      db->push = false;
    } else {
      face->previous = current;
      face->next = current->next;
      if (face->next) face->next->previous = face;
      current->next = face;
    }
  } else if (db->push && db->current) {
    face->owner = db->current;
    face->next = db->current->faces;
    // The owner is kept on the head of the list alone, and Pop compares it with the current node,
    // so it has to move when a new face takes the front.
    if (face->next) {
      face->next->previous = face;
      face->next->owner = nullptr;
    }
    db->current->faces = face;
    db->push = false;
  } else {
    DEBUG("Polygon definition without push!\n");
    in.fail(1);
    return;
  }
  // Below 4096 the code packs a table index and an intensity of 0 to 127: 300 is 2 * 128 + 44,
  // colour 2 at 44. As 4096 is 32 * 128, the index stays within the 32 table colours. Larger codes
  // are kept whole and marked.
  int code = r.u16(field::FaceColour);
  if (code < 4096) {
    face->colour = code / 128;
    face->intensity = code % 128;
  } else {
    face->colour = code;
    face->fixedColour = true;
  }
  face->templateByte = r.u8(field::FaceTemplate);
  face->textureIndex = r.i16(field::FaceTexture);
  face->materialIndex = r.i16(field::FaceMaterial);
  db->face = face;
}

// The handler table supplies the offset of the texture coordinates, which differs by opcode, and
// the shading value; the last vertex read sets the face's shading. Coordinates are scaled here, so
// the header has to come earlier: at 0.6096 m a unit, 20 becomes 12.192.
void NewVertex(Reading& in, Record& r, size_t uvAt, int shading) {
  Database* db = in.db;
  Face*& vertexFace = in.document.vertexFace;
  FltVertex v;
  for (int k = 0; k < 3; ++k) v.coordinate[k] = real(r.i32(field::VertexCoordinates + 4 * size_t(k))) * db->unitScale;
  Face* face = nullptr;
  // The first vertex after a push opens a fresh list on the current face and uses the push up;
  // those after it follow vertexFace until Pop closes the list.
  if (db->push && db->face) {
    face = db->face;
    face->vertices.clear();
    db->push = false;
  } else if (db->lastVertex && vertexFace) {
    face = vertexFace;
  }
  if (!face || in.failed()) return;  // a vertex without a place
  // One vertex without texture coordinates is enough to take the texture off the whole face. A
  // record of opcode 7 has them at 16 and so needs 24 bytes; one of 16 bytes ends before them.
  if (r.bytes.size() >= uvAt + 8) {
    v.uv[0] = r.f32(uvAt);
    v.uv[1] = r.f32(uvAt + 4);
  } else {
    face->textureIndex = -1;
  }
  face->vertices.push_back(v);
  face->shading = shading;
  vertexFace = face;
  // Set again after each push_back, which may move the vertices in memory. In this reader the
  // pointer serves as the mark of an open list.
  db->lastVertex = &face->vertices.back();
}

// Closes one level for each record, innermost first: an open vertex list, then the list of faces,
// then the list of nodes. For object, push, face, push, vertices, pop, pop, the first pop ends the
// vertices and the second the faces, leaving the object current, so a following object becomes its
// sibling.
void Pop(Reading& in) {
  Database* db = in.db;
  db->push = false;
  if (db->lastVertex) {
    db->lastVertex = nullptr;
    in.document.vertexFace = nullptr;
    return;
  }
  if (db->face) {
    Face* first = FirstOfList(db->face);
    if (first->parent) {
      db->face = first->parent;
    } else if (first->owner == db->current) {
      DEBUG("Polygons done\n*Pop*\n");
      db->face = nullptr;
    } else {
      DEBUG("Didn't pop back to tree after polygon\n");
      in.fail(1);
    }
    return;
  }
  DEBUG("*Pop*\n");
  TreeNode* first = db->current;
  while (first->previous) first = first->previous;
  if (!first->parent) {
    DEBUG("Too many pops!\n");
    in.fail(1);
    return;
  }
  db->current = first->parent;
  // Back at the root the database is complete and reading stops. An instance definition relies on
  // this: the shared file is left just behind its last pop, where the enclosing database reads on.
  if (db->current == db->root) {
    DEBUG("Pop reached root node...\n");
    db->done = true;
  }
}

void PopSubface(Reading& in) {
  Database* db = in.db;
  if (!db->face) {
    DEBUG("Unexpected polypop\n");
    in.fail(1);
    return;
  }
  Face* first = FirstOfList(db->face);
  if (!first->parent) {
    DEBUG("Too many polypops\n");
    in.fail(1);
    return;
  }
  db->face = first->parent;
}

void Header(Reading& in, Record& r) {
  if (in.instance) {
    in.fail(1);
    return;
  }
  int revision = r.i32(field::Revision);
  if (revision > 13) {
    DEBUG("Revision not supported!\n");
    in.fail(4);
    return;
  }
  int multiplier = r.i16(field::UnitMultiplier), units = r.u8(field::Units);
  // Metres per unit for kilometres, feet, inches and nautical miles; other codes count as metres.
  // A positive multiplier multiplies and a negative one divides: feet with 2 give 0.6096, feet
  // with -10 give 0.03048. Zero changes nothing.
  real scale = units == 1 ? 1000 : units == 4 ? 0.3048f : units == 5 ? 0.0254f : units == 8 ? 1852 : 1;
  if (multiplier > 0) scale *= real(multiplier);
  if (multiplier < 0) scale /= real(-multiplier);
  in.db->unitScale = scale;
  DEBUG("Vertices are in units of: %f m.\n", scale);
}

TreeNode* CopyTree(FltDocument& document, const TreeNode* from, TreeNode* parent);

// Copies a whole sibling list in order, with the subfaces below it. TransformFaces changes
// vertices in place, so two references to one instance cannot share faces.
Face* CopyFaces(FltDocument& document, const Face* from, Face* parent, TreeNode* owner) {
  Face* first = nullptr;
  Face* last = nullptr;
  for (; from && !document.failed; from = from->next) {
    if (++document.copies > MaxCopies) {
      document.fail(1);
      break;
    }
    Face* f = NewFltRecord<Face>(*from);
    // The copied links still lead into the original list and must be cut before the new ones are
    // set.
    f->next = f->previous = nullptr;
    f->parent = parent;
    f->owner = first ? nullptr : owner;
    f->firstSubface = CopyFaces(document, from->firstSubface, f, nullptr);
    if (last) {
      last->next = f;
      f->previous = last;
    } else {
      first = f;
    }
    last = f;
  }
  return first;
}

TreeNode* CopyTree(FltDocument& document, const TreeNode* from, TreeNode* parent) {
  if (++document.copies > MaxCopies) {
    document.fail(1);
    return nullptr;
  }
  TreeNode* n = NewFltRecord<TreeNode>();
  n->kind = from->kind;
  n->name = from->name;
  CopyMatrix(n->matrix, from->matrix);
  n->parent = parent;
  n->faces = CopyFaces(document, from->faces, nullptr, n);
  TreeNode* last = nullptr;
  for (const TreeNode* c = from->firstChild; c && !document.failed; c = c->next) {
    TreeNode* copy = CopyTree(document, c, n);
    if (!copy) break;
    if (last) {
      last->next = copy;
      copy->previous = last;
    } else {
      n->firstChild = copy;
    }
    last = copy;
  }
  return n;
}

bool ReadDatabase(FltDocument& document, FILE* f, Database* db, bool instance, int depth);

void InstanceDefinition(Reading& in, Record& r) {
  int number = r.i16(field::InstanceNumber);
  DEBUG("\n\nReading instance definition #%d\n", number);
  if (in.failed()) return;
  if (in.depth >= MaxNesting) {
    in.fail(1);
    return;
  }
  Database* definition = NewFltRecord<Database>(*in.db);
  if (ReadDatabase(in.document, in.file, definition, true, in.depth + 1))
    in.db->instances.push_back({number, definition->root});
  else
    DEBUG("Error during instance definition\n");
}

void InstanceReference(Reading& in, Record& r) {
  Database* db = in.db;
  int number = r.i16(field::InstanceNumber);
  DEBUG("Instance reference %d\n", number);
  TreeNode* definition = nullptr;
  // Searched from the newest, so a later definition with the same number wins. A reference has to
  // come after its definition, and those of an enclosing database are not seen, because
  // ReadDatabase starts with an empty list.
  for (auto i = db->instances.rbegin(); i != db->instances.rend() && !definition; ++i)
    if (i->first == number) definition = i->second;
  if (!definition || !db->current) {
    DEBUG("...not found!\n");
    in.fail(1);
    return;
  }
  TreeNode* copy = CopyTree(in.document, definition, db->current);
  if (!copy) return;
  // The copy, the definition's root included, becomes the first child of the current node whether
  // or not a push came before. The current node stays, so two references in a row hang side by
  // side under it, the later one in front.
  copy->next = db->current->firstChild;
  if (copy->next) copy->next->previous = copy;
  db->current->firstChild = copy;
}

void ExternalReference(Reading& in, Record& r) {
  FltDocument& document = in.document;
  NewNode(in, ExternalNode, "External");
  std::string text = r.text(field::ReferenceName, field::ReferenceNameSize);
  if (in.failed()) return;
  TreeNode* node = in.db->current;
  // A file already read is shared, not read again. The whole text is compared, so two spellings of
  // one path count as two files.
  for (ExternalRef* e : ExternalRefList)
    if (e->text == text) {
      DEBUG("External reference: %s already in memory\n", text.c_str());
      node->external = e;
      return;
    }
  // A file that refers to itself, directly or through others, has no end.
  if (document.referencesBeingRead.count(text) || in.depth >= MaxNesting) {
    in.fail(1);
    return;
  }
  FILE* f = OpenFile(document, text);
  if (!f) {
    printf("***Warning: external reference %s not found***\a\n", text.c_str());
    // A missing file is not fatal: the node stays as a plain group and the reading goes on.
    node->kind = GroupNode;
    return;
  }
  fprintf(stderr, "Reading external reference: %s\n", text.c_str());
  document.referencesBeingRead.insert(text);
  Database* external = NewFltRecord<Database>();
  bool ok = ReadDatabase(document, f, external, false, in.depth + 1);
  document.referencesBeingRead.erase(text);
  fclose(f);
  if (!ok) return;
  ExternalRef* entry = NewFltRecord<ExternalRef>();
  entry->text = text;
  entry->objectName = SussExrefName(text);
  entry->database = external;
  ExternalRefList.insert(ExternalRefList.begin(), entry);
  node->external = entry;
}

void TextureReference(Reading& in, Record& r) {
  Database* db = in.db;
  std::string name = r.text(field::ReferenceName, field::ReferenceNameSize);
  int32_t index = r.i32(field::TextureIndex);
  // Faces name textures by a 16-bit number; larger indices are never used.
  if (in.failed() || index < 0 || index > 32767) return;
  if (size_t(index) >= db->textures.size()) db->textures.resize(size_t(index) + 100);
  db->textures[size_t(index)] = name;
  DEBUG("Texture %d is %s\n", index, name.c_str());
}

void ColourTable(Reading& in, Record& r) {
  Database* db = in.db;
  for (int i = 0; i < 32; ++i)
    for (int c = 0; c < 3; ++c) db->colours[size_t(i)][size_t(c)] = r.u16(field::Colours + size_t(i * 6 + c * 2));
  for (int i = 0; i < 56; ++i)
    for (int c = 0; c < 3; ++c)
      db->fixedColours[size_t(i)][size_t(c)] = r.u16(field::FixedColours + size_t(i * 6 + c * 2));
}

// The last word read ends at 4 + 63 * 184 + 56 = 11652, the least length a table may have. The
// flag set below tells a table from the defaults of ReadDatabase.
void MaterialTable(Reading& in, Record& r) {
  Database* db = in.db;
  for (size_t i = 0; i < 64; ++i)
    for (size_t k = 0; k < 14; ++k) db->materials[i][k] = r.f32(field::Materials + i * field::MaterialSize + k * 4);
  db->materialsLoaded = true;
}

// Belongs to the current node, so a matrix written after a push still applies to the node that was
// pushed into. Several matrices on one node are multiplied together.
void MatrixRecord(Reading& in, Record& r) {
  Database* db = in.db;
  MMatrix m;
  for (size_t k = 0; k < 16; ++k) m[k / 4][k % 4] = r.f32(field::Matrix + 4 * k);
  // Row 3 holds the translation, in file units like the coordinates; 5 units of 0.6096 m become
  // 3.048.
  for (int k = 0; k < 3; ++k) m[3][k] *= db->unitScale;
  if (db->current) MultMatrix(db->current->matrix, m, db->current->matrix);
}

void LevelOfDetail(Reading& in, Record& r) {
  std::string name = r.text(field::Name, field::NameSize);
  real switchIn = real(r.i32(field::SwitchIn)) * in.db->unitScale;
  real switchOut = real(r.i32(field::SwitchOut)) * in.db->unitScale;
  // The values are not kept; this read and the next check make sure the record reaches byte 40.
  r.i32(field::LodFlags);
  r.has(field::LodCentre, 12);
  NewNode(in, LodNode, name);
  if (!in.failed()) {
    in.db->current->switchIn = switchIn;
    in.db->current->switchOut = switchOut;
  }
}

// Nothing is entered yet: the flag waits for the next node, face or vertex, which uses it up.
void Push(Reading& in, Record&) {
  if (!in.db->face) DEBUG("*Push*\n");
  in.db->push = true;
}

// Registered for known records whose content is not used; with an empty entry instead,
// ReadDatabase would refuse the file.
void PassOver(Reading&, Record&) {}

using Handler = void (*)(Reading&, Record&);

// The handler of each opcode; an opcode without one is a damaged file.
const std::array<Handler, OpLast + 1> Handlers = [] {
  std::array<Handler, OpLast + 1> h{};
  h[OpHeader] = Header;
  h[OpGroup] = [](Reading& in, Record& r) { NewNode(in, GroupNode, r.text(field::Name, field::NameSize)); };
  h[OpLevelOfDetail] = LevelOfDetail;
  h[OpObject] = [](Reading& in, Record& r) { NewNode(in, ObjectNode, r.text(field::Name, field::NameSize)); };
  h[OpFace] = NewFace;
  h[OpVertex] = [](Reading& in, Record& r) { NewVertex(in, r, field::VertexUv, 1); };
  h[OpShadedVertex] = [](Reading& in, Record& r) { NewVertex(in, r, field::ShadedVertexUv, 2); };
  h[OpNormalVertex] = [](Reading& in, Record& r) { NewVertex(in, r, field::NormalVertexUv, 2); };
  h[OpPush] = Push;
  h[OpPop] = [](Reading& in, Record&) { Pop(in); };
  h[OpPushSubface] = [](Reading& in, Record&) { in.db->push = true; };
  h[OpPopSubface] = [](Reading& in, Record&) { PopSubface(in); };
  h[OpColourTable] = ColourTable;
  h[OpMatrix] = MatrixRecord;
  h[OpInstanceReference] = InstanceReference;
  h[OpInstanceDefinition] = InstanceDefinition;
  h[OpExternalReference] = ExternalReference;
  h[OpTextureReference] = TextureReference;
  h[OpMaterialTable] = MaterialTable;
  for (int op : {OpComment, OpVector, OpBoundingBox, OpReplicate, OpEyepoint}) h[size_t(op)] = PassOver;
  for (int op = OpFirstTransform; op <= OpLastTransform; ++op) h[size_t(op)] = PassOver;
  return h;
}();

void TransformFaces(Face* f, const MMatrix m) {
  for (; f; f = f->next) {
    for (FltVertex& v : f->vertices) {
      real p[3];
      TransformPoint(v.coordinate, m, p);
      memcpy(v.coordinate, p, sizeof p);
    }
    TransformFaces(f->firstSubface, m);
  }
}

// Replaces each node's matrix by its product with the parent's before the children and faces use
// it. Databases behind external nodes are not entered, as their own ReadDatabase has done this
// already.
void ApplyMatrices(TreeNode* node, const MMatrix parent) {
  for (; node; node = node->next) {
    MMatrix m;
    MultMatrix(parent, node->matrix, m);
    CopyMatrix(node->matrix, m);
    ApplyMatrices(node->firstChild, node->matrix);
    TransformFaces(node->faces, node->matrix);
  }
}

// Reads from the current place in f until the pop that returns to the root. Tree, textures,
// materials and instances start afresh, but unit scale and colours stay as the caller left them,
// which is how an instance definition inherits them.
bool ReadDatabase(FltDocument& document, FILE* f, Database* db, bool instance, int depth) {
  db->root = NewFltRecord<TreeNode>();
  db->root->name = "db";
  db->current = db->root;
  db->face = nullptr;
  db->lastVertex = nullptr;
  db->push = false;
  db->done = false;
  db->instances.clear();
  db->textures.clear();
  db->materialsLoaded = false;
  MaterialValues defaults = {0.3f, 0.3f, 0.3f, 0.7f, 0.7f, 0.7f, 0.8f, 0.8f, 0.8f, 0, 0, 0, 64, 1};
  db->materials.fill(defaults);
  Reading in{document, f, db, instance, depth};
  Record r;
  // The done flag is tested before the next read; otherwise an instance definition would swallow a
  // record of the database around it.
  while (!db->done && !in.failed() && ReadRecord(in, r)) {
    Handler handle = Handlers[size_t(r.opcode)];
    if (handle) {
      handle(in, r);
    } else {
      DEBUG("Unknown packet %d\n", r.opcode);
      in.fail(1);
    }
  }
  if (!in.failed() && !db->done) in.fail(0);  // the file ended before the last pop
  if (in.failed()) return false;
  MMatrix identity;
  IdentityMatrix(identity);
  ApplyMatrices(db->root, identity);
  return true;
}

}  // namespace

// A node without a matrix record then takes over its parent's matrix unchanged, and MatrixRecord
// has something to multiply.
TreeNode::TreeNode() { IdentityMatrix(matrix); }

// Drops the folder and a final .flt in lower case: parts/wheel.flt gives wheel, while
// wheel.flt.old keeps its name.
std::string SussExrefName(const std::string& reference) {
  size_t slash = reference.rfind('/');
  std::string name = slash == std::string::npos ? reference : reference.substr(slash + 1);
  size_t dot = name.rfind(".flt");
  if (dot != std::string::npos && dot + 4 == name.size()) name.erase(dot);
  return name;
}

// Starts each conversion from empty lists, so a tree returned earlier is not to be used after
// another call. The result is null on failure, with the reason in FileErrorType.
Database* ReadFlt(const char* source, const char*) {
  ExternalRefList.clear();  // the files and records of an earlier conversion
  FltRecords.clear();
  FltDocument document;
  std::string path = source;
  size_t slash = path.rfind('/');
  document.sourceFolder = slash == std::string::npos ? "" : path.substr(0, slash);
  FILE* f = OpenFile(document, slash == std::string::npos ? path : path.substr(slash + 1));
  if (!f) {
    FileErrorType = 3;
    return nullptr;
  }
  Database* db = NewFltRecord<Database>();
  bool ok = ReadDatabase(document, f, db, false, 0);
  fclose(f);
  // On success this is 0, which is also the code of an unexpected end, so the null result has to
  // tell the two apart.
  FileErrorType = document.errorType;
  DEBUG(ok ? "File read ok...\n\n" : "Error during read...\n");
  return ok ? db : nullptr;
}
