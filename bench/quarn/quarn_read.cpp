// Reads a DXF drawing the way quarn does and stops before the scene passes
// and the writing: the whole-process reader that bench_quarn times beside
// assimp's import alone and `wc -l`. It opens the drawing (mapped, or read
// from standard input), reads the header, tables and blocks, walks every
// entity through the group reader and builds what quarn builds while
// reading: the layers' separators, colours, and the compact line and face
// groups with their shared points. No normals, no bodies, no output.
// Usage: quarn_read [--count] FILE (--count, untimed, then turns the groups
// into nodes and prints the faces and line segments they hold, which assimp
// counts as faces)
#include <Inventor/SoDB.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "CompactScene.h"
#include "DrawingModel.h"
#include "DxfToSceneGraph.h"
#include "tvbench/ReaderArgs.h"

namespace {

// Calls `each` with the coordIndex of every node of the type under `root`.
template <class Node, class Each>
void forEachIndex(SoNode* root, Each each) {
  SoSearchAction search;
  search.setInterest(SoSearchAction::ALL);
  search.setType(Node::getClassTypeId());
  search.apply(root);
  for (int i = 0; i < search.getPaths().getLength(); i++)
    each(((Node*)search.getPaths()[i]->getTail())->coordIndex);
}

// The faces (runs ended by -1 or the end) of the indexed face sets, and the
// segments of the indexed line sets' runs.
void countPrimitives(SoNode* root, long& faces, long& segments) {
  faces = segments = 0;
  forEachIndex<SoIndexedFaceSet>(root, [&](const SoMFInt32& index) {
    for (int k = 0; k < index.getNum(); k++)
      if (index[k] < 0 || k == index.getNum() - 1) faces++;
  });
  forEachIndex<SoIndexedLineSet>(root, [&](const SoMFInt32& index) {
    long run = 0;
    for (int k = 0; k <= index.getNum(); k++) {
      if (k == index.getNum() || index[k] < 0) {
        if (run > 1) segments += run - 1;
        run = 0;
      } else {
        run++;
      }
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  bool count = false;
  const char* file = tvbench::readerFile(argc, argv, "quarn_read", &count);
  if (!file) return 2;
  dm_init();
  SoDB::init();
  std::unique_ptr<CompactScene> compact;
  SoSeparator* drawing = DxfToCompactScene(file, true, compact);
  if (!drawing) return 1;
  drawing->ref();
  if (count) {
    compact->materializeAll();
    long faces, segments;
    countPrimitives(drawing, faces, segments);
    std::printf("faces %ld\nsegments %ld\nprimitives %ld\n", faces, segments, faces + segments);
  }
  // Like quarn, the scene is left for the process's end to take apart.
  return 0;
}
