// Reads a DXF drawing into an Inventor scene graph.
#pragma once

#include <memory>

class CompactScene;
class SoSeparator;

// The drawing's root separator, without references, or null when the
// drawing cannot be read. A null path reads standard input. Unless `quiet`,
// warns about entity types that were skipped.
SoSeparator* DxfToSceneGraph(const char* path, bool quiet);
// The same, with the bulk of the layers' content left in `compact`.
SoSeparator* DxfToCompactScene(const char* path, bool quiet, std::unique_ptr<CompactScene>& compact);
