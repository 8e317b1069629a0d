// Upward queries: the groups whose child lists hold a node, and the nearest
// object kits above a node, through its parents and the kit parts holding
// it. The scene library keeps each node's parents and holding fields as its
// auditors, so these cost the depth of the scene, not its size.
#pragma once

#include <vector>

class SoGroup;
class SoNode;
class SoNodeKitListPart;
class YqnTarvoKit;

std::vector<SoGroup*> yqnParentGroups(SoNode* node);

// The object kits first met going up from `node` (none past a kit).
std::vector<YqnTarvoKit*> yqnHoldingKits(SoNode* node);

// `group` is the node holding `list`'s children.
bool yqnIsListContainer(SoNodeKitListPart* list, SoNode* group);
