// Reads an OpenFlight database of the integer-vertex revisions (up to 13)
// into a tree of nodes, faces and vertices, with its instances and the
// external files it references, and applies the matrices to the vertices.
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
constexpr long MaxCopies = 5000000;

bool FileError = false;
std::string sourceFolder;
std::set<std::string> referencesBeingRead;
long copies = 0;

// A trace routine: prints nothing in the delivered program.
void DEBUG(const char*, ...) {}

void SetFileError(int code) {
  if (FileError) return;
  FileError = true;
  FileErrorType = code;
}

// One record: opcode, length and the whole record (header included), so
// that offsets count from its start as the format does.
struct Record {
  int opcode = 0;
  std::vector<unsigned char> bytes;

  bool has(size_t offset, size_t size) {
    if (offset + size <= bytes.size()) return true;
    SetFileError(1);  // reading past the end of the body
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

FILE* OpenFile(const std::string& name) {
  if (FILE* f = fopen(name.c_str(), "rb")) return f;
  if (sourceFolder.empty()) return nullptr;
  return fopen((sourceFolder + "/" + name).c_str(), "rb");
}

// Reads one record; false at the end of the file.
bool ReadRecord(FILE* f, Record& r) {
  unsigned char header[4];
  size_t got = fread(header, 1, 4, f);
  if (got == 0) return false;
  if (got < 4) {
    SetFileError(0);
    return false;
  }
  r.opcode = int16_t(header[0] << 8 | header[1]);
  int length = int16_t(header[2] << 8 | header[3]);
  if (r.opcode < 0 || r.opcode > 66 || length < 4) {
    SetFileError(1);
    return false;
  }
  r.bytes.assign(header, header + 4);
  r.bytes.resize(size_t(length));
  if (fread(&r.bytes[4], 1, size_t(length) - 4, f) != size_t(length) - 4) {
    DEBUG("<EOF>\n");
    SetFileError(0);
    return false;
  }
  return true;
}

int Depth(const TreeNode* n) {
  int depth = 0;
  for (; n && n->parent; n = n->parent) ++depth;
  return depth;
}

void NewNode(Database* db, NodeKind kind, const std::string& name) {
  TreeNode* current = db->current;
  if (!current) {
    DEBUG("Current node is NULL in MakeNewTreeNode\n");
    SetFileError(1);
    return;
  }
  TreeNode* node = NewFltRecord<TreeNode>();
  node->kind = kind;
  node->name = name;
  if (db->push) {
    if (Depth(current) >= MaxNesting) {
      SetFileError(1);
      return;
    }
    node->parent = current;
    node->next = current->firstChild;
    if (node->next) node->next->previous = node;
    current->firstChild = node;
    db->push = false;
  } else {
    if (current == db->root) {  // the root has no siblings
      SetFileError(1);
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

void NewFace(Database* db, Record& r) {
  Face* face = NewFltRecord<Face>();
  Face* current = db->face;
  if (current) {
    if (db->push) {
      if (FaceDepth(current) >= MaxNesting) {
        SetFileError(1);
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
    SetFileError(1);
    return;
  }
  int code = r.u16(20);
  if (code < 4096) {
    face->colour = code / 128;
    face->intensity = code % 128;
  } else {
    face->colour = code;
    face->fixedColour = true;
  }
  face->templateByte = r.u8(25);
  face->textureIndex = r.i16(28);
  face->materialIndex = r.i16(30);
  db->face = face;
}

Face* vertexFace = nullptr;  // the face whose vertex list is open

void NewVertex(Database* db, Record& r, size_t uvAt, int shading) {
  FltVertex v;
  for (int k = 0; k < 3; ++k) v.coordinate[k] = real(r.i32(4 + 4 * size_t(k))) * db->unitScale;
  Face* face = nullptr;
  if (db->push && db->face) {
    face = db->face;
    face->vertices.clear();
    db->push = false;
  } else if (db->lastVertex && vertexFace) {
    face = vertexFace;
  }
  if (!face || FileError) return;  // a vertex without a place
  if (r.bytes.size() >= uvAt + 8) {
    v.uv[0] = r.f32(uvAt);
    v.uv[1] = r.f32(uvAt + 4);
  } else {
    face->textureIndex = -1;
  }
  face->vertices.push_back(v);
  face->shading = shading;
  vertexFace = face;
  db->lastVertex = &face->vertices.back();
}

void Pop(Database* db) {
  db->push = false;
  if (db->lastVertex) {
    db->lastVertex = nullptr;
    vertexFace = nullptr;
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
      SetFileError(1);
    }
    return;
  }
  DEBUG("*Pop*\n");
  TreeNode* first = db->current;
  while (first->previous) first = first->previous;
  if (!first->parent) {
    DEBUG("Too many pops!\n");
    SetFileError(1);
    return;
  }
  db->current = first->parent;
  if (db->current == db->root) {
    DEBUG("Pop reached root node...\n");
    db->done = true;
  }
}

void PopSubface(Database* db) {
  if (!db->face) {
    DEBUG("Unexpected polypop\n");
    SetFileError(1);
    return;
  }
  Face* first = FirstOfList(db->face);
  if (!first->parent) {
    DEBUG("Too many polypops\n");
    SetFileError(1);
    return;
  }
  db->face = first->parent;
}

void Header(Database* db, Record& r, bool instance) {
  if (instance) {
    SetFileError(1);
    return;
  }
  int revision = r.i32(12);
  if (revision > 13) {
    DEBUG("Revision not supported!\n");
    SetFileError(4);
    return;
  }
  int multiplier = r.i16(60), units = r.u8(62);
  real scale = units == 1 ? 1000 : units == 4 ? 0.3048f : units == 5 ? 0.0254f : units == 8 ? 1852 : 1;
  if (multiplier > 0) scale *= real(multiplier);
  if (multiplier < 0) scale /= real(-multiplier);
  db->unitScale = scale;
  DEBUG("Vertices are in units of: %f m.\n", scale);
}

TreeNode* CopyTree(const TreeNode* from, TreeNode* parent);

Face* CopyFaces(const Face* from, Face* parent, TreeNode* owner) {
  Face* first = nullptr;
  Face* last = nullptr;
  for (; from && !FileError; from = from->next) {
    if (++copies > MaxCopies) {
      SetFileError(1);
      break;
    }
    Face* f = NewFltRecord<Face>(*from);
    f->next = f->previous = nullptr;
    f->parent = parent;
    f->owner = first ? nullptr : owner;
    f->firstSubface = CopyFaces(from->firstSubface, f, nullptr);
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

TreeNode* CopyTree(const TreeNode* from, TreeNode* parent) {
  if (++copies > MaxCopies) {
    SetFileError(1);
    return nullptr;
  }
  TreeNode* n = NewFltRecord<TreeNode>();
  n->kind = from->kind;
  n->name = from->name;
  CopyMatrix(n->matrix, from->matrix);
  n->parent = parent;
  n->faces = CopyFaces(from->faces, nullptr, n);
  TreeNode* last = nullptr;
  for (const TreeNode* c = from->firstChild; c && !FileError; c = c->next) {
    TreeNode* copy = CopyTree(c, n);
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

bool ReadDatabase(FILE* f, Database* db, bool instance, int depth);

void InstanceDefinition(FILE* f, Database* db, Record& r, int depth) {
  int number = r.i16(6);
  DEBUG("\n\nReading instance definition #%d\n", number);
  if (FileError) return;
  if (depth >= MaxNesting) {
    SetFileError(1);
    return;
  }
  Database* definition = NewFltRecord<Database>(*db);
  if (ReadDatabase(f, definition, true, depth + 1))
    db->instances.push_back({number, definition->root});
  else
    DEBUG("Error during instance definition\n");
}

void InstanceReference(Database* db, Record& r) {
  int number = r.i16(6);
  DEBUG("Instance reference %d\n", number);
  TreeNode* definition = nullptr;
  for (auto i = db->instances.rbegin(); i != db->instances.rend() && !definition; ++i)
    if (i->first == number) definition = i->second;
  if (!definition || !db->current) {
    DEBUG("...not found!\n");
    SetFileError(1);
    return;
  }
  TreeNode* copy = CopyTree(definition, db->current);
  if (!copy) return;
  copy->next = db->current->firstChild;
  if (copy->next) copy->next->previous = copy;
  db->current->firstChild = copy;
}

void ExternalReference(Database* db, Record& r, int depth) {
  NewNode(db, ExternalNode, "External");
  std::string text = r.text(4, 80);
  if (FileError) return;
  TreeNode* node = db->current;
  for (ExternalRef* e : ExternalRefList)
    if (e->text == text) {
      DEBUG("External reference: %s already in memory\n", text.c_str());
      node->external = e;
      return;
    }
  // A file that refers to itself, directly or through others, has no end.
  if (referencesBeingRead.count(text) || depth >= MaxNesting) {
    SetFileError(1);
    return;
  }
  FILE* f = OpenFile(text);
  if (!f) {
    printf("***Warning: external reference %s not found***\a\n", text.c_str());
    node->kind = GroupNode;
    return;
  }
  fprintf(stderr, "Reading external reference: %s\n", text.c_str());
  referencesBeingRead.insert(text);
  Database* external = NewFltRecord<Database>();
  bool ok = ReadDatabase(f, external, false, depth + 1);
  referencesBeingRead.erase(text);
  fclose(f);
  if (!ok) return;
  ExternalRef* entry = NewFltRecord<ExternalRef>();
  entry->text = text;
  entry->objectName = SussExrefName(text);
  entry->database = external;
  ExternalRefList.insert(ExternalRefList.begin(), entry);
  node->external = entry;
}

void TextureReference(Database* db, Record& r) {
  std::string name = r.text(4, 80);
  int32_t index = r.i32(84);
  // Faces name textures by a 16-bit number; larger indices are never used.
  if (FileError || index < 0 || index > 32767) return;
  if (size_t(index) >= db->textures.size()) db->textures.resize(size_t(index) + 100);
  db->textures[size_t(index)] = name;
  DEBUG("Texture %d is %s\n", index, name.c_str());
}

void ColourTable(Database* db, Record& r) {
  for (int i = 0; i < 32; ++i)
    for (int c = 0; c < 3; ++c) db->colours[size_t(i)][size_t(c)] = r.u16(4 + size_t(i * 6 + c * 2));
  for (int i = 0; i < 56; ++i)
    for (int c = 0; c < 3; ++c) db->fixedColours[size_t(i)][size_t(c)] = r.u16(196 + size_t(i * 6 + c * 2));
}

void MaterialTable(Database* db, Record& r) {
  for (size_t i = 0; i < 64; ++i)
    for (size_t k = 0; k < 14; ++k) db->materials[i][k] = r.f32(4 + i * 184 + k * 4);
  db->materialsLoaded = true;
}

void MatrixRecord(Database* db, Record& r) {
  MMatrix m;
  for (size_t k = 0; k < 16; ++k) m[k / 4][k % 4] = r.f32(4 + 4 * k);
  for (int k = 0; k < 3; ++k) m[3][k] *= db->unitScale;
  if (db->current) MultMatrix(db->current->matrix, m, db->current->matrix);
}

void Handle(FILE* f, Database* db, Record& r, bool instance, int depth) {
  switch (r.opcode) {
    case 1: Header(db, r, instance); break;
    case 2: NewNode(db, GroupNode, r.text(4, 8)); break;
    case 3: {
      std::string name = r.text(4, 8);
      real in = real(r.i32(12)) * db->unitScale, out = real(r.i32(16)) * db->unitScale;
      r.i32(24);
      r.has(28, 12);  // the centre, not used
      NewNode(db, LodNode, name);
      if (!FileError) {
        db->current->switchIn = in;
        db->current->switchOut = out;
      }
      break;
    }
    case 4: NewNode(db, ObjectNode, r.text(4, 8)); break;
    case 5: NewFace(db, r); break;
    case 7: NewVertex(db, r, 16, 1); break;
    case 8: NewVertex(db, r, 20, 2); break;
    case 9: NewVertex(db, r, 32, 2); break;
    case 10:
      if (!db->face) DEBUG("*Push*\n");
      db->push = true;
      break;
    case 11: Pop(db); break;
    case 19: db->push = true; break;
    case 20: PopSubface(db); break;
    case 31: case 50: case 51: case 60: case 65: break;
    case 32: ColourTable(db, r); break;
    case 40: case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48: break;
    case 49: MatrixRecord(db, r); break;
    case 61: InstanceReference(db, r); break;
    case 62: InstanceDefinition(f, db, r, depth); break;
    case 63: ExternalReference(db, r, depth); break;
    case 64: TextureReference(db, r); break;
    case 66: MaterialTable(db, r); break;
    default:
      DEBUG("Unknown packet %d\n", r.opcode);
      SetFileError(1);
  }
}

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

void ApplyMatrices(TreeNode* node, const MMatrix parent) {
  for (; node; node = node->next) {
    MMatrix m;
    MultMatrix(parent, node->matrix, m);
    CopyMatrix(node->matrix, m);
    ApplyMatrices(node->firstChild, node->matrix);
    TransformFaces(node->faces, node->matrix);
  }
}

bool ReadDatabase(FILE* f, Database* db, bool instance, int depth) {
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
  Record r;
  while (!db->done && !FileError && ReadRecord(f, r)) Handle(f, db, r, instance, depth);
  if (!FileError && !db->done) SetFileError(0);  // the file ended before the last pop
  if (FileError) return false;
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

Database* ReadFlt(const char* source, const char*) {
  ExternalRefList.clear();  // the files and records of an earlier conversion
  FltRecords.clear();
  FileError = false;
  FileErrorType = 0;
  std::string path = source;
  size_t slash = path.rfind('/');
  sourceFolder = slash == std::string::npos ? "" : path.substr(0, slash);
  FILE* f = OpenFile(slash == std::string::npos ? path : path.substr(slash + 1));
  if (!f) {
    SetFileError(3);
    return nullptr;
  }
  Database* db = NewFltRecord<Database>();
  bool ok = ReadDatabase(f, db, false, 0);
  fclose(f);
  DEBUG(ok ? "File read ok...\n\n" : "Error during read...\n");
  return ok ? db : nullptr;
}
