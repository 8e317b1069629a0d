// The database tree that the OpenFlight reader builds: nodes (groups, levels
// of detail, objects, external references) with their faces and vertices,
// and per database its colour, material and texture tables.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ModelMatrix.h"
#include "PlexoLibrary.h"

enum NodeKind { GroupNode = 1, LodNode = 2, ObjectNode = 3, ExternalNode = 4 };

struct FltVertex {
  real coordinate[3] = {0, 0, 0};
  real uv[2] = {0, 0};
};

struct MaterialEntry;
struct TextureEntry;
struct TreeNode;

struct Face {
  Face* next = nullptr;
  Face* previous = nullptr;
  Face* firstSubface = nullptr;
  Face* parent = nullptr;
  TreeNode* owner = nullptr;  // held by the first face of a node's list
  std::vector<FltVertex> vertices;
  int colour = 0, intensity = 0;  // or a fixed-colour code (4096 and up) in `colour`
  bool fixedColour = false;
  int materialIndex = -1;
  int shading = 1;  // 1 flat, 2 shaded or normal vertices
  int textureIndex = -1;
  int templateByte = 0;
  MaterialEntry* material = nullptr;
  TextureEntry* texture = nullptr;
};

struct ExternalRef;

struct TreeNode {
  NodeKind kind = GroupNode;
  std::string name;
  TreeNode* next = nullptr;
  TreeNode* previous = nullptr;
  TreeNode* firstChild = nullptr;
  TreeNode* parent = nullptr;
  Face* faces = nullptr;
  MMatrix matrix;
  real switchIn = 0, switchOut = 0;
  ExternalRef* external = nullptr;
  TreeNode();
};

typedef std::array<real, 14> MaterialValues;  // ambient, diffuse, specular, emissive, shine, alpha

struct Database {
  TreeNode* root = nullptr;
  TreeNode* current = nullptr;
  Face* face = nullptr;
  FltVertex* lastVertex = nullptr;
  bool push = false;
  bool done = false;
  real unitScale = 1;
  std::vector<std::pair<int, TreeNode*>> instances;  // most recent last
  bool materialsLoaded = false;
  std::array<std::array<int, 3>, 32> colours{};
  std::array<std::array<int, 3>, 56> fixedColours{};
  std::array<MaterialValues, 64> materials{};
  std::vector<std::string> textures;  // by texture index; empty: none
  std::vector<TextureEntry*> textureEntries;
};

struct ExternalRef {
  std::string text;        // as written in the record
  std::string objectName;  // after the last '/', without ".flt"
  Database* database = nullptr;
  PlexoObjectPtr object = nullptr;
  real pivot[3] = {0, 0, 0};
};

// Every record of a conversion (nodes, faces, databases, references,
// material and texture entries) is kept here, and released when the next
// conversion starts.
extern std::vector<std::shared_ptr<const void>> FltRecords;
template <class T, class... Args>
T* NewFltRecord(Args&&... args) {
  std::shared_ptr<T> record = std::make_shared<T>(std::forward<Args>(args)...);
  FltRecords.push_back(record);
  return record.get();
}

// Every external reference file read, most recent first.
extern std::vector<ExternalRef*> ExternalRefList;

extern int FileErrorType;
extern const char* const Ferr[5];

// Reads the file and everything it references; null on failure.
Database* ReadFlt(const char* source, const char* trace);
std::string SussExrefName(const std::string& reference);

// The conversion of a database tree into the library's model.
bool ConvertToPlexo(Database* db);
// Materials for every face, merged down to at most 32 (FltMaterials.cpp).
void MakeMaterials(const std::vector<Database*>& databases);

struct MaterialEntry {
  MaterialValues values;
  long uses = 0;
  MaterialEntry* mergedInto = nullptr;
  MMaterialPtr material = nullptr;
};

struct TextureEntry {
  std::string name;
  MTexturePtr texture = nullptr;
};

// A node's children first, then the node itself.
template <typename Fn>
void ScanTree(TreeNode* node, Fn fn) {
  for (TreeNode* c = node->firstChild; c; c = c->next) ScanTree(c, fn);
  fn(node);
}
