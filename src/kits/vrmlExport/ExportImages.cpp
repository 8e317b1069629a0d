/*
 * Searches a scene for the first inline image that fails the size and component checks, and
 * describes it in words. The walk keeps its own stack instead of recursing, so a deeply nested
 * scene cannot exhaust the call stack. It follows both node-valued fields and child lists, and
 * hands each image field to problemOf, whose empty answer means carry on.
 */
#include "ExportImages.h"

#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoSFImage.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoTexture2.h>

#include <cstdio>
#include <unordered_set>
#include <vector>

namespace {

std::string problemOf(SoNode* node, SoSFImage* image) {
  SbVec2s size;
  int components = 0;
  image->getValue(size, components);
  bool pixels = size[0] > 0 && size[1] > 0;
  // An image without pixels may have no components: 0 x 0 of 0 passes, while 1 x 1 of 0 is
  // refused.
  if (size[0] >= 0 && size[1] >= 0 && components >= 0 && components <= 4 && (!pixels || components >= 1))
    return "";
  const char* name = node->getName().getString();
  // The program's own texture class is written as Inventor's.
  bool texture = node->isOfType(SoTexture2::getClassTypeId());
  std::string which = std::string(texture ? "Texture2" : node->getTypeId().getName().getString()) + " node";
  // Gives Texture2 node "Wall" for a named node and a Texture2 node for an unnamed one.
  which = *name ? which + " \"" + name + "\"" : "a " + which;
  char text[200];
  snprintf(text, sizeof text, " (%d x %d pixels of %d components) cannot be written as VRML 1.0", size[0], size[1],
           components);
  return "the image of " + which + text;
}

}  // namespace

std::string unwritableImage(SoNode* root) {
  std::vector<SoNode*> pending{root};
  std::unordered_set<SoNode*> seen;
  while (!pending.empty()) {
    SoNode* node = pending.back();
    pending.pop_back();
    // A node field may hold null, and a node may be reached by several paths; checking each node
    // once also ends the walk on a cycle.
    if (!node || !seen.insert(node).second) continue;
    const SoFieldData* fields = node->getFieldData();
    for (int i = 0; fields && i < fields->getNumFields(); i++) {
      SoField* field = fields->getField(node, i);
      if (field->isOfType(SoSFImage::getClassTypeId())) {
        std::string problem = problemOf(node, (SoSFImage*)field);
        if (!problem.empty()) return problem;
      } else if (field->isOfType(SoSFNode::getClassTypeId())) {
        pending.push_back(((SoSFNode*)field)->getValue());
      } else if (field->isOfType(SoMFNode::getClassTypeId())) {
        for (int k = 0; k < ((SoMFNode*)field)->getNum(); k++) pending.push_back((*(SoMFNode*)field)[k]);
      }
    }
    SoChildList* children = node->getChildren();
    for (int i = 0; children && i < children->getLength(); i++) pending.push_back((*children)[i]);
  }
  return "";
}
