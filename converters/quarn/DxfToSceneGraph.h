// Reads a DXF drawing into an Inventor scene graph.
#pragma once

class SoSeparator;

// The drawing's root separator, without references, or null when the
// drawing cannot be read. A null path reads standard input. Unless `quiet`,
// warns about entity types that were skipped.
SoSeparator* DxfToSceneGraph(const char* path, bool quiet);
