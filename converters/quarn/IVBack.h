// Builds the Inventor scene of a drawing from the drawing walk's calls: one
// separator per layer, materials for colour changes, lines and polygons
// gathered into indexed sets that share their points, texts, and inserted
// blocks whose transforms are baked into their geometry when they end.
// Colours and line and face groups are kept compact (see CompactScene) until
// asked for as nodes; so are a block's when it holds nothing else (else they
// become nodes when it ends). A block kept compact can be prepared for later
// inserts, which then place moved copies of its groups.
#pragma once

#include <Inventor/SbLinear.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CompactScene.h"
#include "DrawingMath.h"
#include "VectorIndex.h"

class SoNode;
class SoSeparator;

// A block's geometry as the first insert of it left it, before the insert's
// own transforms: its colours and unplaced copies of its groups.
struct PreparedBlock {
  std::vector<CompactScene::Item> items;
  std::vector<SbMatrix> transforms;  // the block's own (its base point), after the insert's
};

class IVBack {
 public:
  IVBack();
  ~IVBack();

  // The drawing's root separator, with all gathered geometry in its nodes.
  SoSeparator* getRoot();
  // The gathered colours and line and face groups outside blocks, kept
  // compact for the root's separators; the builder keeps none of them after.
  std::unique_ptr<CompactScene> takeCompact();
  SoSeparator* getSep(const char* layerName);
  SoSeparator* getBlockSep();
  void setColor(const char* layerName, float r, float g, float b);
  void addLine(const char* layerName, float x0, float y0, float z0, float x1, float y1, float z1);
  void addPolygon(const char* layerName, int count, const float* x, const float* y, const float* z);
  void addTransform(const DmMat matrix);
  void addText(const char* layerName, const char* text, const char* styleName, const double position[3],
               double rotation, const double size[3], double oblique, const DmMat matrix);
  void startBlock(const char* layerName, const char* blockName);
  // The transforms added to the open block so far are the insert's own.
  void markInsertTransforms();
  // Ends the open block. When `prepared` is given and the block stays
  // compact, fills it and returns true.
  bool endBlock(PreparedBlock* prepared = nullptr);
  // A block as startBlock(), the insert's transforms and endBlock() would
  // leave it, from what endBlock() prepared for the same block.
  void placeBlock(const char* layerName, const char* blockName, const PreparedBlock& block, const DmMat ecs,
                  const DmMat compose);
  void orient();

  // The name a layer's or block's separator gets: the name itself when it
  // starts with a letter, else "group" and the name; characters that scene
  // files do not allow in names become underscores.
  static std::string nodeName(const char* name);

 private:
  // Points and indices of a line or face group, kept here while it grows and
  // then stored compact in one piece.
  struct GroupBuffer {
    std::vector<SbVec3f> points;
    std::vector<int32_t> index;
    VectorIndex lookup;
    SoSeparator* sep = nullptr;  // the separator that holds the group
    // The points looked up last and their indices: neighbouring faces share
    // corners, which are then not looked for in the (large) table.
    static const int kRecent = 4;
    SbVec3f recent[kRecent];
    int recentIndex[kRecent] = {-1, -1, -1, -1};
    int recentNext = 0;
  };
  struct Block {
    SoSeparator* sep;
    SoSeparator* parent;
    std::vector<SbMatrix> transforms;  // in the order of the separator's children
    size_t insertTransforms = 0;       // how many of them the insert gave
    bool transformAfterGeometry = false;
  };
  // What the builder last added to a separator: its last colour and the
  // line and face groups after it (-1: none), so that no item list is scanned.
  struct SepState {
    int64_t lastColour = -1;
    int64_t lines = -1;
    int64_t faces = -1;
  };

  GroupBuffer& bufferOf(uint32_t group, SoSeparator* sep);
  int coordIndexOf(GroupBuffer& buffer, const SbVec3f& point);
  uint32_t newGroup(SoSeparator* sep, bool faces);
  void store(uint32_t group);
  void storeAll(SoSeparator* sep);
  void addChild(SoSeparator* sep, SoNode* child);
  void bake(SoSeparator* block);
  bool staysCompact(const Block& block);
  void moveCompactBlock(const Block& block, PreparedBlock* prepared);
  void materializeTree(SoSeparator* sep);
  SepState& stateOf(SoSeparator* sep);
  void forgetStates();
  static void scanItems(const CompactScene& compact, const std::vector<CompactScene::Item>& items, SepState& state);

  SoSeparator* root_;
  std::unique_ptr<CompactScene> compact_;
  std::vector<Block> blocks_;  // innermost last
  std::map<std::string, SoSeparator*, std::less<>> layers_;  // found by C string, not copied
  // The layer found last: entities come mostly in runs of one layer.
  std::string lastLayer_;
  SoSeparator* lastLayerSep_ = nullptr;
  std::unordered_map<uint32_t, GroupBuffer> open_;  // the groups being added to
  std::unordered_map<SoSeparator*, SepState> states_;
  // The state found last (entities come in runs of one separator): a map's
  // entries stay where they are until erased.
  SoSeparator* lastStateSep_ = nullptr;
  SepState* lastState_ = nullptr;
};
