/*
 * Reads a scene's text back into Inventor nodes and gathers counts, points, colours and names for
 * tests to compare. One search per node type gives the paths to its nodes, and from each shape's
 * path the coordinates and material in force there are looked up. Index lists are then cut into
 * polygons or segments at their negative entries. The tree lives only for the call: what is
 * returned is copied out of it.
 */
#include "SceneStats.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoText3.h>

#include "ScenePasses.h"

namespace quarntest {

namespace {

// Every path from the root to a node of the type.
struct Found {
  // Owns the paths handed out below, so a Found must outlive their use.
  SoSearchAction search;
  Found(SoNode* root, SoType type) {
    search.setType(type, TRUE);
    search.setInterest(SoSearchAction::ALL);
    search.apply(root);
  }
  int size() { return search.getPaths().getLength(); }
  SoPath* operator[](int i) { return search.getPaths()[i]; }
};

// A node reachable by two paths counts twice.
int count(SoNode* root, SoType type) { return Found(root, type).size(); }

// Gives -1 in all three parts when no material is found, which no real colour has.
SbColor colourAt(SoPath* path) {
  SoMaterial* m = (SoMaterial*)searchLastType(path, SoMaterial::getClassTypeId());
  return m ? m->diffuseColor[0] : SbColor(-1, -1, -1);
}

void collectNames(SoNode* node, std::vector<std::string>& names) {
  if (node->getName().getLength() > 0) names.push_back(node->getName().getString());
  if (node->isOfType(SoGroup::getClassTypeId()))
    for (int i = 0; i < ((SoGroup*)node)->getNumChildren(); i++) collectNames(((SoGroup*)node)->getChild(i), names);
}

}  // namespace

SceneStats sceneStats(const std::string& text) {
  SoDB::init();
  SceneStats stats;
  SoInput in;
  in.setBuffer((void*)text.data(), text.size());
  SoSeparator* root = SoDB::readAll(&in);
  if (!root) return stats;
  // Without this reference a search could free the tree when it lets go of its paths.
  root->ref();
  stats.readable = true;
  stats.texts = count(root, SoText3::getClassTypeId());
  stats.hints = count(root, SoShapeHints::getClassTypeId());
  stats.normals = count(root, SoNormal::getClassTypeId());
  stats.bindings = count(root, SoNormalBinding::getClassTypeId());
  stats.rotated = count(root, SoRotationXYZ::getClassTypeId()) > 0;
  collectNames(root, stats.names);
  Found faceSets(root, SoIndexedFaceSet::getClassTypeId());
  for (int p = 0; p < faceSets.size(); p++) {
    SoPath* path = faceSets[p];
    stats.faceSets++;
    SoCoordinate3* coords = (SoCoordinate3*)searchLastType(path, SoCoordinate3::getClassTypeId());
    SoIndexedFaceSet* set = (SoIndexedFaceSet*)path->getTail();
    SbColor colour = colourAt(path);
    std::vector<SbVec3f> polygon;
    for (int i = 0; i < set->coordIndex.getNum(); i++) {
      int k = set->coordIndex[i];
      if (k >= 0) polygon.push_back(coords->point[k]);
      // A run also ends with the list, even without a closing -1: 0,1,2,3,-1,4,5,6 gives two
      // polygons and 2 + 1 = 3 triangles.
      if (k < 0 || i + 1 == set->coordIndex.getNum()) {
        if (polygon.size() >= 3) stats.triangles += (int)polygon.size() - 2;
        // Runs of fewer than three points are kept here too, though they add no triangles.
        stats.polygons.push_back(polygon);
        stats.polygonColours.push_back(colour);
        polygon.clear();
      }
    }
  }
  Found lineSets(root, SoIndexedLineSet::getClassTypeId());
  for (int p = 0; p < lineSets.size(); p++) {
    SoPath* path = lineSets[p];
    stats.lineSets++;
    SoCoordinate3* coords = (SoCoordinate3*)searchLastType(path, SoCoordinate3::getClassTypeId());
    SoIndexedLineSet* set = (SoIndexedLineSet*)path->getTail();
    SbColor colour = colourAt(path);
    for (int i = 0; i + 1 < set->coordIndex.getNum(); i++) {
      int a = set->coordIndex[i], b = set->coordIndex[i + 1];
      // A pair touching a -1 joins nothing, so 3,4,5,-1,6,7 gives the segments 3-4, 4-5 and 6-7.
      if (a < 0 || b < 0) continue;
      stats.segments.push_back({coords->point[a], coords->point[b]});
      stats.segmentColours.push_back(colour);
    }
  }
  root->unref();
  return stats;
}

}  // namespace quarntest
