// Builds the Inventor scene of a drawing from the drawing walk's calls: one
// separator per layer, materials for colour changes, lines and polygons
// gathered into indexed sets that share their points, texts, and inserted
// blocks whose transforms are baked into their geometry when they end.
#pragma once

#include <Inventor/SbLinear.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "DrawingMath.h"
#include "VectorIndex.h"

class SoCoordinate3;
class SoGroup;
class SoNode;
class SoSeparator;

class IVBack {
 public:
  IVBack();
  ~IVBack();

  // The drawing's root separator, with all gathered geometry in its nodes.
  SoSeparator* getRoot();
  SoSeparator* getSep(const char* layerName);
  SoSeparator* getBlockSep();
  void setColor(const char* layerName, float r, float g, float b);
  void addLine(const char* layerName, float x0, float y0, float z0, float x1, float y1, float z1);
  void addPolygon(const char* layerName, int count, const float* x, const float* y, const float* z);
  void addTransform(const DmMat matrix);
  void addText(const char* layerName, const char* text, const char* styleName, const double position[3],
               double rotation, const double size[3], double oblique, const DmMat matrix);
  void startBlock(const char* layerName, const char* blockName);
  void endBlock();
  void orient();
  int getCoordIdx(SoCoordinate3* coords, const SbVec3f& point);

  // The name a layer's or block's separator gets: the name itself when it
  // starts with a letter, else "group" and the name; characters that scene
  // files do not allow in names become underscores.
  static std::string nodeName(const char* name);

 private:
  // Points and indices of a line or face group, kept here while it grows and
  // written into its nodes in one piece.
  struct GroupBuffer {
    std::vector<SbVec3f> points;
    std::vector<int32_t> index;
    VectorIndex lookup;
    SoNode* shape = nullptr;
    SoSeparator* block = nullptr;  // the block open when the group was made
  };
  struct Block {
    SoSeparator* sep;
    SoSeparator* parent;
  };
  // What the builder last added to a separator: its last material and the
  // line and face groups after it, so that no child list is scanned.
  struct SepState {
    SoNode* lastMaterial = nullptr;
    SoSeparator* lines = nullptr;
    SoSeparator* faces = nullptr;
  };

  GroupBuffer& bufferOf(SoCoordinate3* coords);
  SoSeparator* newGroup(SoSeparator* parent, bool faces);
  void flush(SoCoordinate3* coords, GroupBuffer& buffer);
  void flushBlock(SoSeparator* block);
  void bake(SoSeparator* block);
  SepState& stateOf(SoSeparator* sep);

  SoSeparator* root_;
  std::vector<Block> blocks_;  // innermost last
  std::map<std::string, SoSeparator*> layers_;
  std::unordered_map<SoCoordinate3*, GroupBuffer> buffers_;
  std::unordered_map<SoSeparator*, SepState> states_;  // by the group's coordinates
};
