// Object kits into plain nodes for other programs and the clipboard: each
// object becomes a separator of its meaningful parts.
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoLOD.h>
#include <Inventor/nodes/SoLevelOfDetail.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoWWWAnchor.h>

#include <string>
#include <vector>

#include "YqnFullPath.h"
#include "YqnPhotorealInfoKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqnVRMLUtil.h"

namespace {

// A node without any fields counts as default too, so a caller that must keep such a node has to
// test for it first.
bool allDefault(SoNode* node) {
  SoFieldList fields;
  node->getFields(fields);
  for (int i = 0; i < fields.getLength(); i++)
    if (!fields[i]->isDefault()) return false;
  return true;
}

// Every path to a node of the type, every child and hidden object searched.
void findAll(SoNode* root, SoType type, SoPathList& result) {
  SoSearchAction search;
  search.setType(type, TRUE);
  search.setInterest(SoSearchAction::ALL);
  search.setSearchingAll(TRUE);
  search.apply(root);
  result = search.getPaths();
}

// A name that no class is registered under gives a bad type, and nothing is removed then. A path
// of one node is skipped, since it holds no parent to remove the node from.
void removeAll(SoNode* root, SoType type) {
  if (type.isBad()) return;
  SoPathList paths;
  findAll(root, type, paths);
  for (int i = 0; i < paths.getLength(); i++) {
    SoPath* path = paths[i];
    if (yqnFullLength(path) < 2) continue;
    SoGroup* parent = (SoGroup*)yqnFullNodeFromTail(path, 1);
    int index = parent->findChild(yqnFullTail(path));
    if (index >= 0) parent->removeChild(index);
  }
}

SoNode* firstSeparatorAlternate(YqnTarvoKit* kit) {
  return kit->getAlternate(SoSeparator::getClassTypeId(), 0);
}

}  // namespace

// The separator takes the kit's own part nodes, not copies, and child objects go in still as kits,
// for the static overload to replace. It is returned without a reference. With vrml the base class
// tessellate runs, whatever a subclass overrides, and the shape is renamed below, so the object
// itself changes.
SoSeparator* YqnTarvoKit::makeNonTarvoKit(int vrml, int, const char*) {
  if (vrml) YqnTarvoKit::tessellate(nullptr);
  SoSeparator* result = new SoSeparator;
  result->setName(getName());
  int objType = type.getValue();
  // Property nodes act on the siblings that follow them, so these go in ahead of the children and
  // the shape. A WWWInline object stops at row 2 and gives only its data and transform.
  static const char* const kParts[] = {
      "data", "transform", "lightModel", "environment", "complexity", "texture2", "font",
      "material", "drawStyle", "shapeHints", "materialBinding", "normalBinding",
      "textureCoordinateBinding", "texture2Transform", "coordinate3", "coordinate4", "normal",
      "textureCoordinate2", "textureCoordinateFunction", "profileCoordinate2",
      "profileCoordinate3"};
  for (int row = 0; row < (int)(sizeof kParts / sizeof kParts[0]); row++) {
    if (objType == WWWINLINE && row >= 2) break;
    SoNode* part = getPart(kParts[row], FALSE);
    if (!part) continue;
    // A texture coordinate function may have no fields at all, yet its presence alone changes the
    // mapping, so it is kept even when it counts as default.
    if (strcmp(kParts[row], "textureCoordinateFunction") != 0 && allDefault(part)) continue;
    result->addChild(part);
  }
  if (objType != WWWINLINE) {
    SoNodeKitListPart* profiles = (SoNodeKitListPart*)getPart("profileList", FALSE);
    for (int i = 0; profiles && i < profiles->getNumChildren(); i++)
      result->addChild(profiles->getChild(i));
  }
  int wrapper = objType == FOREIGN || objType == LOD || objType == WWWINLINE;
  SoNodeKitListPart* children = (SoNodeKitListPart*)getPart("childList", FALSE);
  // Child 0 of a wrapper object is the wrapper kit, whose content is added further down: an LOD
  // object with 3 list entries adds only entries 1 and 2 here.
  for (int i = wrapper ? 1 : 0; children && i < children->getNumChildren(); i++)
    result->addChild(children->getChild(i));
  if (!wrapper && !isGroupObj(this)) {
    // Placed after the children, so that it acts on the shape alone.
    SoNode* local = getPart("localTransform", FALSE);
    if (local && !allDefault(local)) result->addChild(local);
    SoNode* shape = getPart("shape", FALSE);
    if (shape) {
      std::string name = std::string("Tarvo_") + YqnUtil::getName(this);
      // The prefix takes 6 characters, so at most 1017 of the object's own name remain.
      if (name.size() > 1023) name.resize(1023);
      YqnUtil::setName(shape, name.c_str());
      SoNode* added = shape;
      // Text and font change together or not at all: the converted text is used only when a font
      // was exported and became a font style. A font part left out as default gives no font here,
      // and the 3D text stays.
      if (vrml && shape->isOfType(SoText3::getClassTypeId())) {
        SoNode* ascii = YqnVRMLUtil::convertToAsciiText(shape);
        if (ascii != shape) {
          SoNode* font = YqnUtil::getChildByType(result, SoFont::getClassTypeId(), 0);
          SoNode* style = font ? YqnVRMLUtil::convertToFontStyle(font) : font;
          if (font && style != font) {
            result->replaceChild(font, style);
            added = ascii;
          } else {
            // Nothing has taken the converted text, so one reference taken and dropped frees it.
            ascii->ref();
            ascii->unref();
          }
        }
      }
      result->addChild(added);
    }
  } else if (wrapper) {
    SoNode* wrapped = getWrapNode(this);
    if (wrapped) result->addChild(wrapped);
    // A wrapped SoLOD is combined with the holder, so only one of them is in the result. Otherwise
    // the holder must come directly after the wrapped node, because the static overload looks for
    // it at the next index.
    SoNode* holder = objType == LOD ? getAlternate(SoLOD::getClassTypeId(), 0) : nullptr;
    if (holder) {
      if (wrapped && wrapped->isOfType(SoLOD::getClassTypeId()))
        YqnVRMLUtil::setFromLOD((SoLOD*)holder, wrapped);
      else
        result->addChild(holder);
    }
  }
  return result;
}

// Works on a copy under a temporary separator, which gives even the root a parent to be replaced
// in. Every object is converted first, then the parents are settled, then the kits are swapped for
// their separators; level groups and idle switches are tidied last, once the tree holds plain
// nodes.
SoNode* YqnTarvoKit::makeNonTarvoKit(SoNode* root, int vrml, int, const char*) {
  if (!root) return nullptr;
  SoSeparator* temporary = new SoSeparator;
  temporary->ref();
  temporary->addChild(YqnUtil::copyNode(root));
  removeAll(temporary, YqnPhotorealInfoKit::getClassTypeId());
  removeAll(temporary, SoType::fromName("YqnControllerKit"));
  {
    SoPathList lights;
    findAll(temporary, SoLightKit::getClassTypeId(), lights);
    for (int i = 0; i < lights.getLength(); i++) {
      if (yqnFullLength(lights[i]) < 2) continue;
      SoGroup* parent = (SoGroup*)yqnFullNodeFromTail(lights[i], 1);
      SoNode* plain = YqnUtil::replaceLightManip((SoLightKit*)yqnFullTail(lights[i]));
      int index = parent->findChild(yqnFullTail(lights[i]));
      if (plain && index >= 0) parent->replaceChild(index, plain);
    }
  }
  struct Entry {
    YqnTarvoKit* object;
    YqnTarvoKit* enclosing;
    SoGroup* parent;
    SoNode* replacement;
  };
  std::vector<Entry> entries;
  {
    SoPathList paths;
    findAll(temporary, getClassTypeId(), paths);
    // This loop swaps no object: replacing a child would cut the collected paths that run through
    // it, and the parents are read from those paths.
    for (int i = 0; i < paths.getLength(); i++) {
      SoPath* path = paths[i];
      YqnTarvoKit* object = (YqnTarvoKit*)yqnFullTail(path);
      Entry entry{object, nullptr, nullptr, nullptr};
      // A level of an LOD is replaced in the group that holds it. Any other object inside an
      // object is replaced in the encloser's separator, which may not exist yet, so its parent
      // stays null for now.
      if (!object->isLOD.getValue()) entry.enclosing = getTarvoKitFromTail(path, 1);
      if (!entry.enclosing) entry.parent = (SoGroup*)yqnFullNodeFromTail(path, 1);
      SoSeparator* plain = object->makeNonTarvoKit(vrml, 0, nullptr);
      SoWWWAnchor* anchor = (SoWWWAnchor*)object->getAlternate(SoWWWAnchor::getClassTypeId(), 0);
      if (anchor) {
        anchor->addChild(plain);
        entry.replacement = anchor;
      } else {
        entry.replacement = plain;
      }
      // Both references last until the swaps are done: replacing a kit could otherwise delete it
      // while another entry still names it as its encloser.
      object->ref();
      entry.replacement->ref();
      // Kept among the object's alternates, where an enclosing object's
      // plain separator finds it through its child list.
      object->setAlternate(plain, 1);
      entries.push_back(entry);
    }
  }
  // For Faces object F in Group object G, G's separator lists F as a child, so that separator
  // becomes F's parent and F's own separator takes its place there.
  for (Entry& entry : entries) {
    if (entry.enclosing) entry.parent = (SoGroup*)firstSeparatorAlternate(entry.enclosing);
  }
  for (Entry& entry : entries) {
    if (entry.parent) {
      int index = entry.parent->findChild(entry.object);
      if (index >= 0) entry.parent->replaceChild(index, entry.replacement);
    }
  }
  for (Entry& entry : entries) {
    entry.replacement->unref();
    entry.object->unref();
  }
  {
    SoPathList paths;
    // This has to follow the swaps, so that the levels handed to the SoLOD are plain separators
    // and no longer kits. With the level group at index 4 and the SoLOD at 5, the group is removed
    // and the SoLOD moves to 4.
    findAll(temporary, SoLevelOfDetail::getClassTypeId(), paths);
    for (int i = 0; i < paths.getLength(); i++) {
      if (yqnFullLength(paths[i]) < 2) continue;
      SoGroup* parent = (SoGroup*)yqnFullNodeFromTail(paths[i], 1);
      SoGroup* levels = (SoGroup*)yqnFullTail(paths[i]);
      int index = parent->findChild(levels);
      if (index < 0 || index + 1 >= parent->getNumChildren()) continue;
      SoNode* next = parent->getChild(index + 1);
      if (!next->isOfType(SoLOD::getClassTypeId())) continue;
      YqnUtil::setChildren((SoGroup*)next, levels);
      parent->removeChild(index);
    }
  }
  {
    SoPathList paths;
    findAll(temporary, SoSwitch::getClassTypeId(), paths);
    // Going backwards reaches inner switches before outer ones. An outer switch whose only child
    // was a switch showing nothing is empty by the time it is tested, and goes too.
    for (int i = paths.getLength() - 1; i >= 0; i--) {
      SoSwitch* node = (SoSwitch*)yqnFullTail(paths[i]);
      if (yqnFullLength(paths[i]) < 2) continue;
      if (node->getNumChildren() > 0 && node->whichChild.getValue() != SO_SWITCH_NONE) continue;
      SoGroup* parent = (SoGroup*)yqnFullNodeFromTail(paths[i], 1);
      int index = parent->findChild(node);
      if (index >= 0) parent->removeChild(index);
    }
  }
  SoNode* result = temporary->getChild(0);
  if (result->getName() == "Tarvo_Scene_Tarvo") result->setName("Tarvo_Scene");
  // The extra reference carries the result past the end of its temporary parent; it is returned
  // alive with a count of zero.
  result->ref();
  temporary->unref();
  result->unrefNoDelete();
  return result;
}
