// Counts the triangles and line segments an Inventor file draws, so that a
// converter's Inventor output can be checked against a peer's face count.
// Usage: iv_primitives FILE
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>

#include <cstdio>

namespace {

long triangles = 0, segments = 0;

void countTriangle(void*, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*,
                   const SoPrimitiveVertex*) {
  triangles++;
}

void countSegment(void*, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*) { segments++; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: iv_primitives FILE\n");
    return 2;
  }
  SoDB::init();
  SoInput input;
  if (!input.openFile(argv[1])) return 1;
  SoSeparator* root = SoDB::readAll(&input);
  if (!root) return 1;
  root->ref();
  SoCallbackAction action;
  action.addTriangleCallback(SoShape::getClassTypeId(), countTriangle, nullptr);
  action.addLineSegmentCallback(SoShape::getClassTypeId(), countSegment, nullptr);
  action.apply(root);
  root->unref();
  std::printf("triangles %ld\nsegments %ld\nprimitives %ld\n", triangles, segments, triangles + segments);
  return 0;
}
