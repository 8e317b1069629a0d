// Puts a Faces object's surface back from a snapshot copy of it: its points,
// its strip set's coordinate and material indices and its material binding.
// The object stays the same node, so what edits it keeps working.
#pragma once

class SoNode;
class SoShapeKit;

namespace YqtFacesSnapshot {
void restore(SoShapeKit* kit, SoNode* snapshot);
}
