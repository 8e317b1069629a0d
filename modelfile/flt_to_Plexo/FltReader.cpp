// Reads an OpenFlight database of the integer-vertex revisions (up to 13)
// into a tree of nodes, faces and vertices, with its instances and the
// external files it references, and applies the matrices to the vertices.
//
// A file is a stream of records, each an opcode, a length and a body; a
// table of handlers by opcode turns each record into the tree. Everything
// the reading keeps lives in the document it reads into.
#include <array>
#include <cstring>

#include "FltDatabase.h"

const char* const Ferr[5] = {
    "Unexpected end of file",
    "Unsupported file revision.\n\nTry converting the file to use integer vertices...",
    "",
    "File not found",
    "Sorry, only revision 11 flight files supported!",
};

namespace {

namespace Opcode {
constexpr int Header = 1, Group = 2, LevelOfDetail = 3, Object = 4, Face = 5;
constexpr int Vertex = 7, ShadedVertex = 8, NormalVertex = 9;
constexpr int Push = 10, Pop = 11, PushSubface = 19, PopSubface = 20;
constexpr int Comment = 31, ColourTable = 32;
constexpr int FirstTransform = 40, LastTransform = 48;  // summed up by the matrix that follows them
constexpr int Matrix = 49, Vector = 50, BoundingBox = 51, Replication = 60;
constexpr int InstanceReference = 61, InstanceDefinition = 62, ExternalReference = 63, TextureReference = 64;
constexpr int Eyepoint = 65, MaterialTable = 66;
constexpr int Last = 66;
}  // namespace Opcode

// Field offsets count from the start of a record, its header included.
namespace HeaderField {
constexpr size_t FormatRevision = 12, UnitMultiplier = 60, VertexUnits = 62;
}
namespace NodeField {  // groups, levels of detail and objects
constexpr size_t Name = 4, NameSize = 8;
}
namespace LodField {
constexpr size_t SwitchIn = 12, SwitchOut = 16;
constexpr size_t End = 40;  // 24 a word and 28 the centre: not used, but part of the record
}
namespace FaceField {
constexpr size_t ColourCode = 20, TemplateByte = 25, TextureIndex = 28, MaterialIndex = 30;
}
namespace VertexField {
constexpr size_t Coordinate = 4;
// The texture coordinate follows what each kind of vertex holds.
constexpr size_t VertexUv = 16, ShadedVertexUv = 20, NormalVertexUv = 32;
}
namespace InstanceField {
constexpr size_t Number = 6;
}
namespace FileNameField {  // external and texture references
constexpr size_t Name = 4, NameSize = 80;
constexpr size_t TextureIndex = 84;
}
namespace ColourTableField {
constexpr size_t Colours = 4, FixedColours = 196, ColourSize = 6;
}
namespace MaterialTableField {
constexpr size_t Entries = 4, EntrySize = 184;
}
namespace MatrixField {
constexpr size_t Elements = 4;
}

constexpr int FixedColourCodes = 4096;  // face colour codes from here on name a fixed colour

// Nesting deeper than these, or more copied than this, is a damaged file
// rather than a database; it would otherwise exhaust the stack or memory.
constexpr int MaxNesting = 500;
constexpr long MaxCopies = 5000000;

// A trace routine: prints nothing in the delivered program.
void DEBUG(const char*, ...) {}

// One record: opcode, length and the whole record (header included), so
// that offsets count from its start as the format does. Reading past its
// end is an error of the document.
struct Record {
  explicit Record(FltDocument& doc) : doc(doc) {}
  FltDocument& doc;
  int opcode = 0;
  std::vector<unsigned char> bytes;

  bool has(size_t offset, size_t size) {
    if (offset + size <= bytes.size()) return true;
    doc.fail(DamagedFile);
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

// One database being read (a file, or an instance definition inside one):
// the document, the stream, and where the database sits.
struct DatabaseReading {
  FltDocument& doc;
  Database* db;
  FILE* file;
  bool instance;  // an instance definition
  int depth;      // of instance definitions and external files
};

FILE* OpenFile(const FltDocument& doc, const std::string& name) {
  if (FILE* f = fopen(name.c_str(), "rb")) return f;
  if (doc.sourceFolder.empty()) return nullptr;
  return fopen((doc.sourceFolder + "/" + name).c_str(), "rb");
}

// Reads one record; false at the end of the file.
bool ReadRecord(FILE* f, Record& r) {
  unsigned char header[4];
  size_t got = fread(header, 1, 4, f);
  if (got == 0) return false;
  if (got < 4) {
    r.doc.fail(UnexpectedEnd);
    return false;
  }
  r.opcode = int16_t(header[0] << 8 | header[1]);
  int length = int16_t(header[2] << 8 | header[3]);
  if (r.opcode < 0 || r.opcode > Opcode::Last || length < 4) {
    r.doc.fail(DamagedFile);
    return false;
  }
  r.bytes.assign(header, header + 4);
  r.bytes.resize(size_t(length));
  if (fread(&r.bytes[4], 1, size_t(length) - 4, f) != size_t(length) - 4) {
    DEBUG("<EOF>\n");
    r.doc.fail(UnexpectedEnd);
    return false;
  }
  return true;
}

int Depth(const TreeNode* n) {
  int depth = 0;
  for (; n && n->parent; n = n->parent) ++depth;
  return depth;
}

void NewNode(DatabaseReading& in, NodeKind kind, const std::string& name) {
  Database* db = in.db;
  TreeNode* current = db->current;
  if (!current) {
    DEBUG("Current node is NULL in MakeNewTreeNode\n");
    in.doc.fail(DamagedFile);
    return;
  }
  TreeNode* node = in.doc.make<TreeNode>();
  node->kind = kind;
  node->name = name;
  if (db->push) {
    if (Depth(current) >= MaxNesting) {
      in.doc.fail(DamagedFile);
      return;
    }
    node->parent = current;
    node->next = current->firstChild;
    if (node->next) node->next->previous = node;
    current->firstChild = node;
    db->push = false;
  } else {
    if (current == db->root) {  // the root has no siblings
      in.doc.fail(DamagedFile);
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

Face* FirstOfList(Face* f) {
  while (f->previous) f = f->previous;
  return f;
}

int FaceDepth(Face* f) {
  int depth = 0;
  for (Face* p = FirstOfList(f)->parent; p; p = FirstOfList(p)->parent) ++depth;
  return depth;
}

// Handlers, one per opcode.

void Group(DatabaseReading& in, Record& r) { NewNode(in, GroupNode, r.text(NodeField::Name, NodeField::NameSize)); }

void Object(DatabaseReading& in, Record& r) { NewNode(in, ObjectNode, r.text(NodeField::Name, NodeField::NameSize)); }

void LevelOfDetail(DatabaseReading& in, Record& r) {
  real scale = in.db->unitScale;
  std::string name = r.text(NodeField::Name, NodeField::NameSize);
  real switchIn = real(r.i32(LodField::SwitchIn)) * scale, switchOut = real(r.i32(LodField::SwitchOut)) * scale;
  r.has(0, LodField::End);
  NewNode(in, LodNode, name);
  if (in.doc.FileError) return;
  in.db->current->switchIn = switchIn;
  in.db->current->switchOut = switchOut;
}

void NewFace(DatabaseReading& in, Record& r) {
  Database* db = in.db;
  Face* face = in.doc.make<Face>();
  Face* current = db->face;
  if (current) {
    if (db->push) {
      if (FaceDepth(current) >= MaxNesting) {
        in.doc.fail(DamagedFile);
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
    if (face->next) {
      face->next->previous = face;
      face->next->owner = nullptr;
    }
    db->current->faces = face;
    db->push = false;
  } else {
    DEBUG("Polygon definition without push!\n");
    in.doc.fail(DamagedFile);
    return;
  }
  int code = r.u16(FaceField::ColourCode);
  if (code < FixedColourCodes) {
    face->colour = code / 128;
    face->intensity = code % 128;
  } else {
    face->colour = code;
    face->fixedColour = true;
  }
  face->templateByte = r.u8(FaceField::TemplateByte);
  face->textureIndex = r.i16(FaceField::TextureIndex);
  face->materialIndex = r.i16(FaceField::MaterialIndex);
  db->face = face;
}

void AddVertex(DatabaseReading& in, Record& r, size_t uvAt, int shading) {
  Database* db = in.db;
  FltVertex v;
  for (size_t k = 0; k < 3; ++k) v.coordinate[k] = real(r.i32(VertexField::Coordinate + 4 * k)) * db->unitScale;
  Face* face = nullptr;
  if (db->push && db->face) {
    face = db->face;
    face->vertices.clear();
    db->push = false;
  } else if (db->lastVertex && in.doc.vertexFace) {
    face = in.doc.vertexFace;
  }
  if (!face || in.doc.FileError) return;  // a vertex without a place
  if (r.bytes.size() >= uvAt + 8) {
    v.uv[0] = r.f32(uvAt);
    v.uv[1] = r.f32(uvAt + 4);
  } else {
    face->textureIndex = -1;
  }
  face->vertices.push_back(v);
  face->shading = shading;
  in.doc.vertexFace = face;
  db->lastVertex = &face->vertices.back();
}

void Vertex(DatabaseReading& in, Record& r) { AddVertex(in, r, VertexField::VertexUv, 1); }
void ShadedVertex(DatabaseReading& in, Record& r) { AddVertex(in, r, VertexField::ShadedVertexUv, 2); }
void NormalVertex(DatabaseReading& in, Record& r) { AddVertex(in, r, VertexField::NormalVertexUv, 2); }

void Push(DatabaseReading& in, Record&) {
  if (!in.db->face) DEBUG("*Push*\n");
  in.db->push = true;
}

void PushSubface(DatabaseReading& in, Record&) { in.db->push = true; }

void Pop(DatabaseReading& in, Record&) {
  Database* db = in.db;
  db->push = false;
  if (db->lastVertex) {  // the end of a vertex list
    db->lastVertex = nullptr;
    in.doc.vertexFace = nullptr;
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
      in.doc.fail(DamagedFile);
    }
    return;
  }
  DEBUG("*Pop*\n");
  TreeNode* first = db->current;
  while (first->previous) first = first->previous;
  if (!first->parent) {
    DEBUG("Too many pops!\n");
    in.doc.fail(DamagedFile);
    return;
  }
  db->current = first->parent;
  if (db->current == db->root) {
    DEBUG("Pop reached root node...\n");
    db->done = true;
  }
}

void PopSubface(DatabaseReading& in, Record&) {
  Database* db = in.db;
  if (!db->face) {
    DEBUG("Unexpected polypop\n");
    in.doc.fail(DamagedFile);
    return;
  }
  Face* first = FirstOfList(db->face);
  if (!first->parent) {
    DEBUG("Too many polypops\n");
    in.doc.fail(DamagedFile);
    return;
  }
  db->face = first->parent;
}

void Header(DatabaseReading& in, Record& r) {
  if (in.instance) {
    in.doc.fail(DamagedFile);
    return;
  }
  int revision = r.i32(HeaderField::FormatRevision);
  if (revision > 13) {
    DEBUG("Revision not supported!\n");
    in.doc.fail(LaterRevision);
    return;
  }
  int multiplier = r.i16(HeaderField::UnitMultiplier), units = r.u8(HeaderField::VertexUnits);
  real scale = units == 1 ? 1000 : units == 4 ? 0.3048f : units == 5 ? 0.0254f : units == 8 ? 1852 : 1;
  if (multiplier > 0) scale *= real(multiplier);
  if (multiplier < 0) scale /= real(-multiplier);
  in.db->unitScale = scale;
  DEBUG("Vertices are in units of: %f m.\n", scale);
}

Face* CopyFaces(FltDocument& doc, const Face* from, Face* parent, TreeNode* owner) {
  Face* first = nullptr;
  Face* last = nullptr;
  for (; from && !doc.FileError; from = from->next) {
    if (++doc.copies > MaxCopies) {
      doc.fail(DamagedFile);
      break;
    }
    Face* f = doc.make<Face>(*from);
    f->next = f->previous = nullptr;
    f->parent = parent;
    f->owner = first ? nullptr : owner;
    f->firstSubface = CopyFaces(doc, from->firstSubface, f, nullptr);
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

TreeNode* CopyTree(FltDocument& doc, const TreeNode* from, TreeNode* parent) {
  if (++doc.copies > MaxCopies) {
    doc.fail(DamagedFile);
    return nullptr;
  }
  TreeNode* n = doc.make<TreeNode>();
  n->kind = from->kind;
  n->name = from->name;
  CopyMatrix(n->matrix, from->matrix);
  n->parent = parent;
  n->faces = CopyFaces(doc, from->faces, nullptr, n);
  TreeNode* last = nullptr;
  for (const TreeNode* c = from->firstChild; c && !doc.FileError; c = c->next) {
    TreeNode* copy = CopyTree(doc, c, n);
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

bool ReadDatabase(DatabaseReading& in);

void InstanceDefinition(DatabaseReading& in, Record& r) {
  int number = r.i16(InstanceField::Number);
  DEBUG("\n\nReading instance definition #%d\n", number);
  if (in.doc.FileError) return;
  if (in.depth >= MaxNesting) {
    in.doc.fail(DamagedFile);
    return;
  }
  // The definition starts from a copy of the enclosing database: its scale and colours.
  DatabaseReading definition{in.doc, in.doc.make<Database>(*in.db), in.file, true, in.depth + 1};
  if (ReadDatabase(definition))
    in.db->instances.push_back({number, definition.db->root});
  else
    DEBUG("Error during instance definition\n");
}

void InstanceReference(DatabaseReading& in, Record& r) {
  Database* db = in.db;
  int number = r.i16(InstanceField::Number);
  DEBUG("Instance reference %d\n", number);
  TreeNode* definition = nullptr;
  for (auto i = db->instances.rbegin(); i != db->instances.rend() && !definition; ++i)
    if (i->first == number) definition = i->second;
  if (!definition || !db->current) {
    DEBUG("...not found!\n");
    in.doc.fail(DamagedFile);
    return;
  }
  TreeNode* copy = CopyTree(in.doc, definition, db->current);
  if (!copy) return;
  copy->next = db->current->firstChild;
  if (copy->next) copy->next->previous = copy;
  db->current->firstChild = copy;
}

void ExternalReference(DatabaseReading& in, Record& r) {
  FltDocument& doc = in.doc;
  NewNode(in, ExternalNode, "External");
  std::string text = r.text(FileNameField::Name, FileNameField::NameSize);
  if (doc.FileError) return;
  TreeNode* node = in.db->current;
  for (ExternalRef* e : doc.ExternalRefList)
    if (e->text == text) {
      DEBUG("External reference: %s already in memory\n", text.c_str());
      node->external = e;
      return;
    }
  // A file that refers to itself, directly or through others, has no end.
  if (doc.referencesBeingRead.count(text) || in.depth >= MaxNesting) {
    doc.fail(DamagedFile);
    return;
  }
  FILE* f = OpenFile(doc, text);
  if (!f) {
    printf("***Warning: external reference %s not found***\a\n", text.c_str());
    node->kind = GroupNode;
    return;
  }
  fprintf(stderr, "Reading external reference: %s\n", text.c_str());
  doc.referencesBeingRead.insert(text);
  DatabaseReading external{doc, doc.make<Database>(), f, false, in.depth + 1};
  bool ok = ReadDatabase(external);
  doc.referencesBeingRead.erase(text);
  fclose(f);
  if (!ok) return;
  ExternalRef* entry = doc.make<ExternalRef>();
  entry->text = text;
  entry->objectName = SussExrefName(text);
  entry->database = external.db;
  doc.ExternalRefList.insert(doc.ExternalRefList.begin(), entry);
  node->external = entry;
}

void TextureReference(DatabaseReading& in, Record& r) {
  Database* db = in.db;
  std::string name = r.text(FileNameField::Name, FileNameField::NameSize);
  int32_t index = r.i32(FileNameField::TextureIndex);
  // Faces name textures by a 16-bit number; larger indices are never used.
  if (in.doc.FileError || index < 0 || index > 32767) return;
  if (size_t(index) >= db->textures.size()) db->textures.resize(size_t(index) + 100);
  db->textures[size_t(index)] = name;
  DEBUG("Texture %d is %s\n", index, name.c_str());
}

void ColourTable(DatabaseReading& in, Record& r) {
  auto read = [&r](auto& table, size_t at) {
    for (size_t i = 0; i < table.size(); ++i)
      for (size_t c = 0; c < 3; ++c) table[i][c] = r.u16(at + i * ColourTableField::ColourSize + c * 2);
  };
  read(in.db->colours, ColourTableField::Colours);
  read(in.db->fixedColours, ColourTableField::FixedColours);
}

void MaterialTable(DatabaseReading& in, Record& r) {
  for (size_t i = 0; i < in.db->materials.size(); ++i)
    for (size_t k = 0; k < 14; ++k)
      in.db->materials[i][k] = r.f32(MaterialTableField::Entries + i * MaterialTableField::EntrySize + k * 4);
  in.db->materialsLoaded = true;
}

void Matrix(DatabaseReading& in, Record& r) {
  MMatrix m;
  for (size_t k = 0; k < 16; ++k) m[k / 4][k % 4] = r.f32(MatrixField::Elements + 4 * k);
  for (int k = 0; k < 3; ++k) m[3][k] *= in.db->unitScale;
  if (in.db->current) MultMatrix(in.db->current->matrix, m, in.db->current->matrix);
}

void Skip(DatabaseReading&, Record&) {}

using Handler = void (*)(DatabaseReading&, Record&);

// The handler of each opcode; none for a record these revisions do not have.
const std::array<Handler, Opcode::Last + 1>& Handlers() {
  static const std::array<Handler, Opcode::Last + 1> table = [] {
    std::array<Handler, Opcode::Last + 1> t{};
    t[Opcode::Header] = Header;
    t[Opcode::Group] = Group;
    t[Opcode::LevelOfDetail] = LevelOfDetail;
    t[Opcode::Object] = Object;
    t[Opcode::Face] = NewFace;
    t[Opcode::Vertex] = Vertex;
    t[Opcode::ShadedVertex] = ShadedVertex;
    t[Opcode::NormalVertex] = NormalVertex;
    t[Opcode::Push] = Push;
    t[Opcode::Pop] = Pop;
    t[Opcode::PushSubface] = PushSubface;
    t[Opcode::PopSubface] = PopSubface;
    t[Opcode::ColourTable] = ColourTable;
    t[Opcode::Matrix] = Matrix;
    t[Opcode::InstanceReference] = InstanceReference;
    t[Opcode::InstanceDefinition] = InstanceDefinition;
    t[Opcode::ExternalReference] = ExternalReference;
    t[Opcode::TextureReference] = TextureReference;
    t[Opcode::MaterialTable] = MaterialTable;
    for (int skipped : {Opcode::Comment, Opcode::Vector, Opcode::BoundingBox, Opcode::Replication, Opcode::Eyepoint})
      t[size_t(skipped)] = Skip;
    for (int transform = Opcode::FirstTransform; transform <= Opcode::LastTransform; ++transform)
      t[size_t(transform)] = Skip;
    return t;
  }();
  return table;
}

void TransformFaces(Face* f, const MMatrix m) {
  for (; f; f = f->next) {
    for (FltVertex& v : f->vertices) {
      real p[3];
      TransformCoordinate(v.coordinate, m, p);
      memcpy(v.coordinate, p, sizeof p);
    }
    TransformFaces(f->firstSubface, m);
  }
}

void ApplyMatrices(TreeNode* node, const MMatrix parent) {
  for (; node; node = node->next) {
    MMatrix m;
    MultMatrix(parent, node->matrix, m);
    CopyMatrix(node->matrix, m);
    ApplyMatrices(node->firstChild, node->matrix);
    TransformFaces(node->faces, node->matrix);
  }
}

bool ReadDatabase(DatabaseReading& in) {
  Database* db = in.db;
  db->root = in.doc.make<TreeNode>();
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
  FltDocument& doc = in.doc;
  Record r(doc);
  while (!db->done && !doc.FileError && ReadRecord(in.file, r)) {
    if (Handler handle = Handlers()[size_t(r.opcode)]) {
      handle(in, r);
    } else {
      DEBUG("Unknown packet %d\n", r.opcode);
      doc.fail(DamagedFile);
    }
  }
  if (!doc.FileError && !db->done) doc.fail(UnexpectedEnd);  // the file ended before the last pop
  if (doc.FileError) return false;
  MMatrix identity;
  IdentityMatrix(identity);
  ApplyMatrices(db->root, identity);
  return true;
}

}  // namespace

TreeNode::TreeNode() { IdentityMatrix(matrix); }

std::string SussExrefName(const std::string& reference) {
  size_t slash = reference.rfind('/');
  std::string name = slash == std::string::npos ? reference : reference.substr(slash + 1);
  size_t dot = name.rfind(".flt");
  if (dot != std::string::npos && dot + 4 == name.size()) name.erase(dot);
  return name;
}

Database* ReadFlt(FltDocument& doc, const char* source, const char*) {
  std::string path = source;
  size_t slash = path.rfind('/');
  doc.sourceFolder = slash == std::string::npos ? "" : path.substr(0, slash);
  FILE* f = OpenFile(doc, slash == std::string::npos ? path : path.substr(slash + 1));
  if (!f) {
    doc.fail(SourceNotFound);
    return nullptr;
  }
  DatabaseReading file{doc, doc.make<Database>(), f, false, 0};
  bool ok = ReadDatabase(file);
  fclose(f);
  DEBUG(ok ? "File read ok...\n\n" : "Error during read...\n");
  if (ok) doc.database = file.db;
  return doc.database;
}
