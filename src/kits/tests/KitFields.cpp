/*
 * Searches a scene for its nodes, with the insides of kits opened for the search, and turns what
 * it finds into text. A node's type name comes first, then one name=value line per field, in the
 * order the search reached the nodes.
 */
#include "KitFields.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodekits/SoBaseKit.h>

#include <set>

std::string allKitFields(SoNode* root) {
  SbBool searching = SoBaseKit::isSearchingChildren();
  // This setting is shared by the whole program, so the caller's value is kept and put back once
  // the search is done.
  SoBaseKit::setSearchingChildren(TRUE);
  SoSearchAction search;
  search.setType(SoNode::getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::ALL);
  search.apply(root);
  SoBaseKit::setSearchingChildren(searching);
  std::string text;
  std::set<SoNode*> seen;
  for (int i = 0; i < search.getPaths().getLength(); i++) {
    SoNode* node = search.getPaths()[i]->getTail();
    // A node used in several places is reached by several paths; only its first appearance is
    // written.
    if (!seen.insert(node).second) continue;
    text += std::string(node->getTypeId().getName().getString()) + "\n";
    SoFieldList fields;
    node->getFields(fields);
    for (int f = 0; f < fields.getLength(); f++) {
      // The nodes that such a field points to are left to the search.
      if (fields[f]->isOfType(SoSFNode::getClassTypeId())) continue;
      SbName name;
      node->getFieldName(fields[f], name);
      SbString value;
      fields[f]->get(value);
      text += std::string(name.getString()) + "=" + value.getString() + "\n";
    }
  }
  return text;
}
