/*
 * Turns the tokens of an ASCII Inventor stream into materials, textures and polygons of the model
 * that the caller has already started. ReadInventor hands each word to Dispatch, where property
 * nodes change the innermost Scope and shape nodes draw from it. A shape's fields are gathered
 * whole before a builder passes corners and faces to PolygonMaker, which calls the model library.
 * The tokenizer, the scope stack and the tables of known materials and textures are file-level
 * state, so only one read can run at a time. Errors are recorded in the tokenizer and decide the
 * result at the end.
 */
#include "IvReader.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "IvTokenizer.h"
#include "PlexoFileIO.h"

namespace {

// A trace routine: prints nothing in the delivered program.
void DEBUG(const char*, ...) {}

// The values a material takes for what its node leaves out, and those of a shape with no material
// at all. PolygonMaker::polygon copies the struct bit for bit into a key of 14 words (four colours
// of 3 reals, shine and alpha), so a new field needs a longer key there.
struct MaterialValues {
  real ambient[3] = {0.2f, 0.2f, 0.2f};
  real diffuse[3] = {0.8f, 0.8f, 0.8f};
  real specular[3] = {0, 0, 0};
  real emissive[3] = {0, 0, 0};
  real shine = 64;
  real alpha = 1;
};

// The lists are const behind the pointer: a node installs a new list instead of editing the old
// one. Copying a Scope is therefore cheap, and a change made inside a Separator cannot reach its
// parent's data.
typedef std::shared_ptr<const std::vector<real>> Floats;
typedef std::vector<int32_t> Ints;

// The traversal state of one scope; a Separator's scope starts as a copy of
// its parent's. Large tables are shared until replaced.
struct Scope {
  int depth = 0;
  MTexturePtr texture = nullptr;
  bool textureEnvironment = false;
  bool materialPerFace = false;
  bool normalPerVertex = false;
  std::shared_ptr<const std::vector<MaterialValues>> materials;
  Floats coordinates, normals, textureCoordinates;
  size_t normalCount = 0;  // zero drops the normals
  // Holds no meaningful values until matrixSet is true. Clearing that flag is enough to reset the
  // transform, as ReadTransform starts again from the identity.
  MMatrix matrix;
  bool matrixSet = false;
};

IvTokenizer* tokens = nullptr;
std::vector<Scope> scopes;
int shapeCounter = 1;
// Both tables point to records of the model being built, so ReadInventor empties them at its
// start; entries from an earlier model must not be reused.
std::map<std::array<uint32_t, 14>, MMaterialPtr> materialByValues;
std::map<std::tuple<std::string, int, int>, MTexturePtr> textureByFile;

Scope& Current() { return scopes.back(); }

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Gives Shape a list to refer to when neither the shape nor the scope has one. Its size of zero
// makes the range tests in bead reject every index.
const Floats& Empty() {
  static Floats empty = std::make_shared<std::vector<real>>();
  return empty;
}

// A number token as a list entry; integers are held to their range.
// Read as strtod reads it: from_chars rounds alike and is much faster; what
// it does not take (an empty number, a value out of range) goes to strtod.
template <typename T>
T Number(const std::string& text) {
  const char* end = text.data() + text.size();
  // The whole token must be used up here: "12" returns at once, while "1.5" stops at the point and
  // goes on to the floating-point path, which cuts it to 1.
  if constexpr (std::is_integral_v<T>) {  // a plain integer, the most common
    int32_t whole;
    auto read = std::from_chars(text.data(), end, whole);
    if (read.ec == std::errc() && read.ptr == end) return T(whole);
  }
  double value;
  if (std::from_chars(text.data(), end, value).ec != std::errc()) value = strtod(text.c_str(), nullptr);
  if constexpr (std::is_integral_v<T>) {
    // Converting an out-of-range double to an integer is undefined, so the value is held first:
    // 1e10 becomes 2147483647. The negated test also catches NaN, which fails every comparison and
    // becomes the lowest value.
    if (!(value >= -2147483648.0)) return T(-2147483647 - 1);
    if (value > 2147483647.0) return T(2147483647);
  }
  return T(value);
}

// A list of numbers: in brackets, or bare numbers up to the next other token.
// Only whole tuples of k are kept.
template <typename T>
void ReadList(int k, std::vector<T>& out, int nodeDepth) {
  out.clear();
  const Token& first = tokens->next();
  bool bracketed = first.kind == TokenKind::OpenBracket;
  if (!bracketed) tokens->pushBack();
  for (;;) {
    const Token& t = tokens->next();
    if (t.kind == TokenKind::Number) {
      out.push_back(Number<T>(t.text));
      continue;
    }
    if (bracketed && t.kind == TokenKind::CloseBracket) break;
    // A bare list ends at the first token that is no number, and that token goes back because it
    // is the next field or the closing brace, which ReadFields must see. Inside brackets the same
    // token means a broken list and fails the read.
    if (bracketed || tokens->depth() < nodeDepth) {
      if (bracketed) tokens->fail();  // a word or the node's end inside brackets
      else tokens->pushBack();
      break;
    }
    tokens->pushBack();
    break;
  }
  // Rounds down to whole tuples: seven numbers with k = 3 leave six. The callers can then divide
  // the size by k without a remainder.
  out.resize(out.size() / size_t(k) * size_t(k));
}

// Calls onField(name) for each word of the node that follows, up to its end.
// `start` is the depth before the node's opening brace.
template <typename Fn>
void ReadFields(Fn onField, int start) {
  // Without an opening brace nothing is consumed and onField is not called. ReadShape relies on
  // this when a field name is followed by a node name.
  const Token& open = tokens->next();
  if (open.kind != TokenKind::OpenBrace) {
    tokens->pushBack();
    return;
  }
  while (!tokens->failed()) {
    const Token& t = tokens->next();
    if (t.kind == TokenKind::End) return;
    // The depth falls back to `start` only at the node's own closing brace, so words inside nested
    // braces also reach onField. A handler that reads tokens must put back one it does not use, or
    // this brace could be missed.
    if (tokens->depth() <= start) return;
    if (t.kind != TokenKind::Word) continue;
    // Shared nodes inside fields (ivcat shares vertex properties).
    if (Same(t.text, "DEF")) tokens->define();
    else if (Same(t.text, "USE")) tokens->use();
    else onField(std::string(t.text));
  }
}

template <typename Fn>
void ReadFields(Fn onField) {
  ReadFields(onField, tokens->depth());
}

// The one list field a node must have; its absence is an error.
template <typename T>
bool SearchField(const char* name, int k, std::vector<T>& out) {
  bool found = false;
  // Only the first field of that name is read, but the walk goes on to the node's end so that the
  // tokenizer stands behind the node afterwards.
  ReadFields([&](const std::string& field) {
    if (!found && Same(field, name)) {
      ReadList(k, out, tokens->depth());
      found = true;
    }
  });
  if (!found) tokens->fail();
  return found;
}

void ReadFloats(const char* name, int k, Floats& into) {
  auto list = std::make_shared<std::vector<real>>();
  if (SearchField(name, k, *list)) into = list;
}

// Sets the flag when some word of the node starts with PER_ and the kind, in any case. The prefix
// test lets PER_VERTEX_INDEXED count as PER_VERTEX; a node with no such word, for example OVERALL,
// clears the flag.
void Binding(const char* kind, bool& flag) {
  std::string wanted = std::string("per_") + kind;
  bool perKind = false;
  ReadFields([&](const std::string& word) {
    if (strncasecmp(word.c_str(), wanted.c_str(), wanted.size()) == 0) perKind = true;
  });
  flag = perKind;
}

void ReadMaterials() {
  std::vector<real> ambient, diffuse, specular, emissive, shininess, transparency, rgb;
  ReadFields([&](const std::string& field) {
    int depth = tokens->depth();
    if (Same(field, "ambientColor")) ReadList(3, ambient, depth);
    else if (Same(field, "diffuseColor")) ReadList(3, diffuse, depth);
    else if (Same(field, "specularColor")) ReadList(3, specular, depth);
    else if (Same(field, "emissiveColor")) ReadList(3, emissive, depth);
    else if (Same(field, "shininess")) ReadList(1, shininess, depth);
    else if (Same(field, "transparency")) ReadList(1, transparency, depth);
    else if (Same(field, "rgb")) ReadList(3, rgb, depth);
  });
  // The longest list sets the number of materials, and an entry beyond the end of a shorter list
  // keeps its default. Six diffuse numbers and one shininess give two materials, the second with
  // its own diffuse colour and a shine of 64.
  size_t count = std::max({ambient.size() / 3, diffuse.size() / 3, specular.size() / 3,
                           emissive.size() / 3, shininess.size(), transparency.size(), rgb.size() / 3});
  auto table = std::make_shared<std::vector<MaterialValues>>(count);
  for (size_t i = 0; i < count; ++i) {
    MaterialValues& m = (*table)[i];
    auto set = [i](real* to, const std::vector<real>& from) {
      if (from.size() >= 3 * i + 3) memcpy(to, &from[3 * i], 3 * sizeof(real));
    };
    set(m.ambient, ambient);
    set(m.diffuse, diffuse);
    set(m.specular, specular);
    set(m.emissive, emissive);
    if (shininess.size() > i) m.shine = shininess[i];
    if (transparency.size() > i) m.alpha = 1 - transparency[i];
    // Comes after the other colours because an rgb entry replaces both diffuse and ambient: a red
    // of 0.5 gives diffuse 0.5 and ambient 0.3.
    if (rgb.size() >= 3 * i + 3)
      for (int c = 0; c < 3; ++c) {
        m.diffuse[c] = rgb[3 * i + c];
        m.ambient[c] = 0.6f * rgb[3 * i + c];
      }
  }
  // A node that lists no values leaves the scope's earlier materials in force.
  if (count) Current().materials = table;
}

void ReadTexture() {
  // Taken before the brace is looked at, since ReadFields needs the depth outside the node to
  // recognise its end.
  int start = tokens->depth();
  if (tokens->next().kind != TokenKind::OpenBrace) {
    tokens->fail();
    return;
  }
  tokens->pushBack();
  std::string file;
  bool named = false;
  int clampX = 0, clampY = 0;
  ReadFields([&](const std::string& field) {
    if (Same(field, "filename")) {
      const Token& t = tokens->next();
      if (t.kind == TokenKind::Word) {
        file = t.text;
        named = true;
      } else {
        tokens->pushBack();
      }
    } else if (Same(field, "wrapS") || Same(field, "wrapT")) {
      const Token& t = tokens->next();
      bool clamp = t.kind == TokenKind::Word && Same(t.text, "CLAMP");
      // A word such as REPEAT goes back and is then passed over as an unknown field. Putting it
      // back also keeps a closing brace from being swallowed when the value is absent.
      if (!clamp) tokens->pushBack();
      (Same(field, "wrapS") ? clampX : clampY) = clamp;
    }
  }, start);
  if (!named) {
    Current().texture = nullptr;
    return;
  }
  // Clamping is stored in the texture record, so one image used with different wrapping needs a
  // record for each combination.
  auto key = std::make_tuple(file, clampX, clampY);
  auto found = textureByFile.find(key);
  if (found == textureByFile.end()) {
    MTexturePtr t = Plexo_AddTexture(file.c_str());
    t->ClampX = clampX;
    t->ClampY = clampY;
    found = textureByFile.emplace(key, t).first;
  }
  Current().texture = found->second;
}

// Points are row vectors, so the factor put in front acts on them before the transforms read
// earlier. After a translation by 1 in x and then a scale by 2, x = 1 becomes 2 and then 3. The
// product is built in a separate matrix because each result row needs the old values.
void MultiplyFirst(const MMatrix factor) {  // matrix := factor times matrix
  Scope& s = Current();
  MMatrix t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      t[r][c] = 0;
      for (int k = 0; k < 4; ++k) t[r][c] += factor[r][k] * s.matrix[k][c];
    }
  memcpy(s.matrix, t, sizeof t);
}

void Identify(MMatrix m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

void ReadTransform() {
  Scope& s = Current();
  if (!s.matrixSet) {
    Identify(s.matrix);
    s.matrixSet = true;
  }
  ReadFields([&](const std::string& field) {
    std::vector<real> v;
    int depth = tokens->depth();
    if (Same(field, "translation")) {
      ReadList(3, v, depth);
      // A list of any other length is read past and leaves the matrix as it was.
      if (v.size() != 3) return;
      MMatrix t;
      Identify(t);
      t[3][0] = v[0];
      t[3][1] = v[1];
      t[3][2] = v[2];
      MultiplyFirst(t);
    } else if (Same(field, "scaleFactor")) {
      ReadList(3, v, depth);
      if (v.size() != 3) return;
      MMatrix t;
      Identify(t);
      t[0][0] = v[0];
      t[1][1] = v[1];
      t[2][2] = v[2];
      MultiplyFirst(t);
    } else if (Same(field, "rotation")) {
      ReadList(4, v, depth);  // read past, not applied
    }
  });
}

void ReadMatrixTransform() {
  std::vector<real> rows;
  if (!SearchField("matrix", 4, rows)) return;
  if (rows.size() != 16) {
    DEBUG("Bad matrix!\n");
    return;
  }
  // Sixteen numbers fill the matrix row by row, which puts the translation in the last four, as
  // MMatrix has it.
  memcpy(Current().matrix, rows.data(), sizeof(MMatrix));
  Current().matrixSet = true;
}

// The fields a shape reads, and the vertex property it may carry.
struct ShapeFields {
  int32_t startIndex = 0;
  Ints numVertices, coordIndex, materialIndex, normalIndex, textureCoordIndex;
  bool hasNumVertices = false, hasCoordIndex = false, hasMaterialIndex = false, hasNormalIndex = false,
       hasTextureCoordIndex = false;
  Floats coordinates, normals, textureCoordinates;  // from a vertex property
};

void ReadVertexProperty(ShapeFields& shape) {
  ReadFields([&](const std::string& field) {
    int depth = tokens->depth();
    auto list = std::make_shared<std::vector<real>>();
    if (Same(field, "vertex")) {
      ReadList(3, *list, depth);
      shape.coordinates = list;
    } else if (Same(field, "normal")) {
      ReadList(3, *list, depth);
      // An empty list is not taken over, so Shape falls back to the scope's normals; texCoord
      // below works the same way.
      if (!list->empty()) shape.normals = list;
    } else if (Same(field, "texCoord")) {
      ReadList(2, *list, depth);
      if (!list->empty()) shape.textureCoordinates = list;
    }
  });
}

ShapeFields ReadShape() {
  ShapeFields shape;
  ReadFields([&](const std::string& field) {
    int depth = tokens->depth();
    std::vector<int32_t> one;
    if (Same(field, "startIndex")) {
      ReadList(1, one, depth);
      if (!one.empty()) shape.startIndex = one[0];
    } else if (Same(field, "numVertices")) {
      ReadList(1, shape.numVertices, depth);
      shape.hasNumVertices = true;
    } else if (Same(field, "coordIndex")) {
      ReadList(1, shape.coordIndex, depth);
      shape.hasCoordIndex = true;
    } else if (Same(field, "materialIndex")) {
      ReadList(1, shape.materialIndex, depth);
      shape.hasMaterialIndex = true;
    } else if (Same(field, "normalIndex")) {
      ReadList(1, shape.normalIndex, depth);
      shape.hasNormalIndex = true;
    } else if (Same(field, "textureCoordIndex")) {
      ReadList(1, shape.textureCoordIndex, depth);
      shape.hasTextureCoordIndex = true;
    } else if (Same(field, "VertexProperty")) {
      // Names are compared without regard to case, so in "vertexProperty VertexProperty { ... }"
      // both words arrive here. The first finds no brace and consumes nothing; the second reads
      // the node.
      ReadVertexProperty(shape);
    }
  });
  return shape;
}

// The tables a shape draws from: its own vertex property, else the scope's.
struct ShapeTables {
  const std::vector<real>& coordinates;
  const std::vector<real>& normals;
  size_t normalCount;
  const std::vector<real>& textureCoordinates;
};

// Collects the corners of one face with bead, then turns them into a polygon with polygon, which
// leaves the maker empty for the next face. `last` is the address of the link that the next bead
// fills, at first the maker's own `beads`, so a maker must not be copied.
struct PolygonMaker {
  const ShapeTables& tables;
  MPolygonBeadPtr beads = nullptr;
  MPolygonBeadPtr* last = &beads;

  void bead(long c, long n, long t) {
    Scope& s = Current();
    // A corner with an index outside the table is left out; the face goes on with the others and
    // is dropped in polygon if fewer than three remain.
    if (c < 0 || size_t(c) >= tables.coordinates.size() / 3) return;
    const real* texture = nullptr;
    // Environment-mapped textures get no coordinates of their own, and a missing or bad index
    // leaves the corner without any.
    if (!s.textureEnvironment && s.texture && t >= 0 && size_t(t) < tables.textureCoordinates.size() / 2)
      texture = &tables.textureCoordinates[size_t(t) * 2];
    real point[3];
    const real* p = &tables.coordinates[size_t(c) * 3];
    if (s.matrixSet)
      for (int j = 0; j < 3; ++j) point[j] = p[0] * s.matrix[0][j] + p[1] * s.matrix[1][j] + p[2] * s.matrix[2][j] + s.matrix[3][j];
    else
      memcpy(point, p, sizeof point);
    MPolygonBeadPtr b = Plexo_AddPolygonBead(last, point, texture);
    last = &b->Next;
    if (s.normalPerVertex && s.normalCount > 0) {
      // One bad index clears the scope's count, so this face and later ones are made without
      // normals until a Normal node or a shape's own normals set it again. The table size is
      // tested too because the count is kept apart from the list that the shape really uses.
      if (n < 0 || size_t(n) >= s.normalCount || size_t(n) * 3 + 3 > tables.normals.size()) {
        DEBUG("bad normal index %d\n", int(n));
        s.normalCount = 0;
      } else {
        memcpy(b->Normal, &tables.normals[size_t(n) * 3], 3 * sizeof(real));
      }
    }
  }

  // The beads of a face that was not finished.
  void discard() {
    Plexo_FreeBeads(beads);
    beads = nullptr;
    last = &beads;
  }

  // Finishes the face with material number m, which counts only under per-face binding and when in
  // range; otherwise the first material is used. Equal materials share one record, found by the
  // bits of their values.
  void polygon(long m) {
    Scope& s = Current();
    MaterialValues values;
    if (s.materials && !s.materials->empty()) {
      size_t index = s.materialPerFace && m > 0 && size_t(m) < s.materials->size() ? size_t(m) : 0;
      values = (*s.materials)[index];
    }
    std::array<uint32_t, 14> key;
    memcpy(key.data(), &values, sizeof key);
    auto found = materialByValues.find(key);
    if (found == materialByValues.end()) {
      MMaterialPtr mm = Plexo_AddMaterial("Unnamed");
      memcpy(mm->Ambient, values.ambient, sizeof values.ambient);
      memcpy(mm->Diffuse, values.diffuse, sizeof values.diffuse);
      memcpy(mm->Specular, values.specular, sizeof values.specular);
      memcpy(mm->Emissive, values.emissive, sizeof values.emissive);
      mm->Shine = values.shine;
      mm->Alpha = values.alpha;
      found = materialByValues.emplace(key, mm).first;
    }
    MPolygonBeadPtr list = beads;
    // The maker lets go of the list before anything is done with it, so a later discard cannot
    // free beads that now belong to a polygon.
    beads = nullptr;
    last = &beads;
    MPolygonPtr p = list && list->Next && list->Next->Next ? Plexo_AddPolygon(list, nullptr) : nullptr;
    if (!p) {
      Plexo_FreeBeads(list);
      return;
    }
    p->NormalMaterial = p->TextureMaterial = found->second;
    p->Texture = s.texture;
    if (s.texture && s.textureEnvironment) p->Flags |= 1;
    p->Lighting = Lit;
    if (s.normalPerVertex && s.normalCount > 0) {
      // Polygons with corner normals carry the number of their shape as light group, so the faces
      // of one shape share a group and different shapes do not.
      p->Lighting = Smooth;
      p->LightGroup = shapeCounter;
    }
  }
};

// Index lists may be shorter than coordIndex. The -1 for a missing entry means no texture
// coordinate to bead, a bad normal index there, and the first material to polygon.
long At(const Ints& list, size_t j) { return j < list.size() ? list[j] : -1; }

// Reads the whole node first because its fields may come in any order, then runs the builder on
// the finished tables. The builder is skipped after a read error, but the shape number still
// advances.
void Shape(void (*build)(const ShapeFields&, PolygonMaker&)) {
  ShapeFields shape = ReadShape();
  Scope& s = Current();
  if (shape.normals) s.normalCount = shape.normals->size() / 3;
  // These references stay valid during the build: the shape and the scope own the lists, and the
  // builders read no tokens that could replace them.
  const std::vector<real>& coordinates = *(shape.coordinates ? shape.coordinates : s.coordinates ? s.coordinates : Empty());
  const std::vector<real>& normals = *(shape.normals ? shape.normals : s.normals ? s.normals : Empty());
  const std::vector<real>& textureCoordinates =
      *(shape.textureCoordinates ? shape.textureCoordinates : s.textureCoordinates ? s.textureCoordinates : Empty());
  ShapeTables tables{coordinates, normals, s.normalCount, textureCoordinates};
  PolygonMaker maker{tables};
  if (!tokens->failed()) build(shape, maker);
  maker.discard();
  ++shapeCounter;
}

void FaceSet(const ShapeFields& shape, PolygonMaker& make) {
  if (!shape.hasNumVertices) return;
  long count = long(make.tables.coordinates.size() / 3);
  long s = shape.startIndex;
  for (size_t i = 0; i < shape.numVertices.size(); ++i) {
    long n = shape.numVertices[i];
    // A negative count or one past the end takes what is left. With 10 vertices and counts of 4
    // and 8, the second face starts at 4 and gets 6 corners instead of 8.
    if (n < 0 || s + n > count) n = std::max(0L, count - s);  // the rest of the vertices
    for (long k = 0; k < n; ++k, ++s) make.bead(s, s, s);
    make.polygon(long(i));
  }
}

// Any negative index closes a face. Normal and texture indices stand at the same positions as
// coordIndex, closing entries included, while materialIndex has one entry per face.
void IndexedFaceSet(const ShapeFields& shape, PolygonMaker& make) {
  if (!shape.hasCoordIndex) return;
  bool normalsByIndex = shape.hasNormalIndex && Current().normalPerVertex;
  long faces = 0;
  bool open = false;
  for (size_t j = 0; j < shape.coordIndex.size(); ++j) {
    long c = shape.coordIndex[j];
    if (c >= 0) {
      make.bead(c, normalsByIndex ? At(shape.normalIndex, j) : -1,
                shape.hasTextureCoordIndex ? At(shape.textureCoordIndex, j) : -1);
      open = true;
    } else {
      // Two closing marks in a row, or a face whose corners were all rejected, make no polygon and
      // do not advance the face number used for materials.
      if (make.beads) {
        make.polygon(shape.hasMaterialIndex ? At(shape.materialIndex, size_t(faces)) : faces);
        ++faces;
      }
      open = false;
    }
  }
  if (open && make.beads)  // a last face without its closing -1
    make.polygon(shape.hasMaterialIndex ? At(shape.materialIndex, size_t(faces)) : faces);
}

// Every strip of the set, one after the other from startIndex.
void TriangleStripSet(const ShapeFields& shape, PolygonMaker& make) {
  if (!shape.hasNumVertices) return;
  long count = long(make.tables.coordinates.size() / 3);
  long s = shape.startIndex, q = 0;
  for (int32_t length : shape.numVertices) {
    long L = length < 0 || s + length > count ? std::max(0L, count - s) : length;
    long a = 0, b = 0;
    for (long k = 0; k < L; ++k, ++s) {
      if (k >= 2) {
        // Each vertex replaces the older of a and b by turns, which keeps all triangles facing one
        // way: vertices 0 1 2 3 4 give (0,1,2), (2,1,3) and (2,3,4).
        for (long v : {a, b, s}) make.bead(v, v, v);
        make.polygon(q++);
      }
      (k % 2 == 0 ? a : b) = s;
    }
  }
}

void IndexedTriangleStripSet(const ShapeFields& shape, PolygonMaker& make) {
  if (!shape.hasCoordIndex) return;
  bool normalsByIndex = shape.hasNormalIndex && Current().normalPerVertex;
  // These are positions in coordIndex, not vertex numbers, so that the normal and texture indices
  // of the same corner can be looked up when a triangle is made.
  size_t a = 0, b = 0;
  long inStrip = 0, q = 0;
  bool odd = false;
  for (size_t j = 0; j < shape.coordIndex.size(); ++j) {
    long c = shape.coordIndex[j];
    if (c == -1) {
      inStrip = 0;
      odd = false;
      continue;
    }
    // Swaps which corner the next vertex replaces, so the strip can turn: 0 1 2 -2 3 4 gives
    // (0,1,2), (2,1,3) and (3,1,4), where without the -2 the last would be (2,3,4).
    if (c == -2) {
      odd = !odd;
      continue;
    }
    if (inStrip >= 2) {
      for (size_t at : {a, b, j})
        make.bead(shape.coordIndex[at], normalsByIndex ? At(shape.normalIndex, at) : -1,
                  shape.hasTextureCoordIndex ? At(shape.textureCoordIndex, at) : -1);
      make.polygon(shape.hasMaterialIndex ? At(shape.materialIndex, size_t(q)) : q);
      ++q;
    }
    (odd ? b : a) = j;
    odd = !odd;
    ++inStrip;
  }
}

// Skips to the Separator's opening brace and opens a scope there. The depth stored is the one
// inside the brace, so ReadInventor drops the scope once the tokenizer's depth falls below it. If
// the stream ends first, no scope is added.
void PushScope() {
  for (;;) {
    const Token& t = tokens->next();
    if (t.kind == TokenKind::End) return;
    if (t.kind == TokenKind::OpenBrace) break;
  }
  Scope copy = Current();
  copy.depth = tokens->depth();
  scopes.push_back(copy);
  DEBUG("Scope pushed\n");
}

void SkipNode() {
  ReadFields([](const std::string&) {});
}

// Words not listed here are ignored, and the main loop goes on into their braces. The children of
// an unlisted grouping node are thus read in the surrounding scope, and their property changes
// last beyond that node.
void Dispatch(const std::string& word) {
  // PushScope may move the scopes in memory, so this reference must not be used after that call.
  Scope& s = Current();
  if (Same(word, "DEF")) tokens->define();
  else if (Same(word, "USE")) tokens->use();
  else if (Same(word, "Separator")) PushScope();
  else if (Same(word, "Label")) SkipNode();
  // ivcat writes vertex properties into shapes; those of the shapes read
  // here are read with them, the others are passed over whole (their field
  // "normal" is no Normal node).
  else if (Same(word, "VertexProperty")) SkipNode();
  else if (Same(word, "Coordinate3")) ReadFloats("point", 3, s.coordinates);
  else if (Same(word, "NormalBinding")) Binding("VERTEX", s.normalPerVertex);
  else if (Same(word, "Normal")) {
    ReadFloats("vector", 3, s.normals);
    s.normalCount = s.normals ? s.normals->size() / 3 : 0;
  } else if (Same(word, "TextureCoordinate2")) ReadFloats("point", 2, s.textureCoordinates);
  else if (Same(word, "MaterialBinding")) Binding("FACE", s.materialPerFace);
  else if (Same(word, "Material") || Same(word, "BaseColor")) ReadMaterials();
  else if (Same(word, "Texture2")) ReadTexture();
  else if (Same(word, "TextureCoordinateEnvironment")) s.textureEnvironment = true;
  else if (Same(word, "MatrixTransform")) ReadMatrixTransform();
  else if (Same(word, "Transform") || Same(word, "Translation") || Same(word, "Rotation") || Same(word, "Scale"))
    ReadTransform();
  else if (Same(word, "ResetTransform")) s.matrixSet = false;
  else if (Same(word, "FaceSet")) Shape(FaceSet);
  else if (Same(word, "IndexedFaceSet")) Shape(IndexedFaceSet);
  else if (Same(word, "TriangleStripSet")) Shape(TriangleStripSet);
  else if (Same(word, "IndexedTriangleStripSet")) Shape(IndexedTriangleStripSet);
}

}  // namespace

// Needs a current model with a selected sub object to receive the polygons. False means a
// non-ASCII Inventor header or a failure noted by the tokenizer; what was added before the failure
// stays in the model.
bool ReadInventor(FILE* in) {
  char line[100];
  // The header line is consumed here, before the tokenizer starts. A first line without the word
  // Inventor is let through, so only one that names Inventor but not ascii is refused.
  if (fgets(line, sizeof line, in) && strstr(line, "Inventor") && !strstr(line, "ascii")) return false;
  IvTokenizer tokenizer(in);
  tokens = &tokenizer;
  // The base scope has depth 0 and the loop below keeps it, so Current() always has a scope to
  // return during the read.
  scopes.assign(1, Scope{});
  shapeCounter = 1;
  materialByValues.clear();
  textureByFile.clear();
  for (;;) {
    const Token& t = tokens->next();
    if (t.kind == TokenKind::End) break;
    if (t.kind == TokenKind::Word) Dispatch(std::string(t.text));
    while (scopes.size() > 1 && tokens->depth() < Current().depth) scopes.pop_back();
  }
  bool ok = !tokens->failed();
  // The tokenizer is local to this call, so the shared pointer must not outlive it.
  tokens = nullptr;
  scopes.clear();
  return ok;
}
