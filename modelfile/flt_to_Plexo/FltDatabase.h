// The database tree that the OpenFlight reader builds: nodes (groups, levels
// of detail, objects, external references) with their faces and vertices,
// and per database its colour, material and texture tables.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PlexoLibrary.h"
#include "PlexoMatrix.h"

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

// The codes of a failed read, indices into Ferr.
enum FltErrorCode { UnexpectedEnd = 0, DamagedFile = 1, SourceNotFound = 3, LaterRevision = 4 };
extern const char* const Ferr[5];

// One conversion's OpenFlight document: the file read, the external files
// it references, every record they are made of, and the state of the read.
// Records live as long as the document.
struct FltDocument {
  Database* database = nullptr;               // the file read, once read without error
  std::vector<ExternalRef*> ExternalRefList;  // every external file read, most recent first

  // Shared by every read of the conversion: an error in an instance
  // definition or an external file ends every enclosing read too.
  bool FileError = false;
  int FileErrorType = 0;
  void fail(FltErrorCode code) {
    if (FileError) return;
    FileError = true;
    FileErrorType = code;
  }

  // What the reader keeps while it reads.
  std::string sourceFolder;                   // searched for files not found as named
  std::set<std::string> referencesBeingRead;  // external files whose read has not ended
  long copies = 0;                            // nodes and faces copied for instances
  Face* vertexFace = nullptr;                 // the face whose vertex list is open

  template <class T, class... Args>
  T* make(Args&&... args) {
    std::shared_ptr<T> record = std::make_shared<T>(std::forward<Args>(args)...);
    records_.push_back(record);
    return record.get();
  }

 private:
  std::vector<std::shared_ptr<const void>> records_;
};

// Reads the file and everything it references into the document; null on
// failure, with the document's FileErrorType telling why.
Database* ReadFlt(FltDocument& doc, const char* source, const char* trace);
std::string SussExrefName(const std::string& reference);

// The conversion of a database tree into the library's model.
bool ConvertToPlexo(FltDocument& doc);
// Materials for every face, merged down to at most 32 (FltMaterials.cpp).
void MakeMaterials(FltDocument& doc, const std::vector<Database*>& databases);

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
