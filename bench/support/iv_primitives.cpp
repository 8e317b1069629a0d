// Counts the faces of the face sets in an Inventor file, and the triangles
// and line segments it draws, so that a converter's Inventor output can be
// checked against a peer's face count.
// Usage: iv_primitives [--faces] FILE (--faces: the faces only, no triangles
// cut from the face sets)
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>

#include <cstdio>
#include <cstring>

namespace {

long triangles = 0, segments = 0;

void countTriangle(void*, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*,
                   const SoPrimitiveVertex*) {
  triangles++;
}

void countSegment(void*, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*) { segments++; }

// Faces as the file gives them: the -1 ended runs of an indexed face set,
// the entries of a face set's numVertices.
long countFaces(SoNode* root) {
  long faces = 0;
  SoSearchAction search;
  search.setInterest(SoSearchAction::ALL);
  search.setType(SoIndexedFaceSet::getClassTypeId());
  search.apply(root);
  for (int i = 0; i < search.getPaths().getLength(); i++) {
    const SoMFInt32& index = ((SoIndexedFaceSet*)search.getPaths()[i]->getTail())->coordIndex;
    for (int k = 0; k < index.getNum(); k++)
      if (index[k] < 0 || k == index.getNum() - 1) faces++;
  }
  search.reset();
  search.setInterest(SoSearchAction::ALL);
  search.setType(SoFaceSet::getClassTypeId());
  search.apply(root);
  for (int i = 0; i < search.getPaths().getLength(); i++)
    faces += ((SoFaceSet*)search.getPaths()[i]->getTail())->numVertices.getNum();
  return faces;
}

}  // namespace

int main(int argc, char** argv) {
  bool facesOnly = argc == 3 && std::strcmp(argv[1], "--faces") == 0;
  if (argc != 2 && !facesOnly) {
    std::fprintf(stderr, "usage: iv_primitives [--faces] FILE\n");
    return 2;
  }
  SoDB::init();
  SoInput input;
  if (!input.openFile(argv[argc - 1])) return 1;
  SoSeparator* root = SoDB::readAll(&input);
  if (!root) return 1;
  root->ref();
  if (!facesOnly) {
    SoCallbackAction action;
    action.addTriangleCallback(SoShape::getClassTypeId(), countTriangle, nullptr);
    action.addLineSegmentCallback(SoShape::getClassTypeId(), countSegment, nullptr);
    action.apply(root);
  }
  long faces = countFaces(root);
  root->unref();
  std::printf("faces %ld\ntriangles %ld\nsegments %ld\nprimitives %ld\n", faces, triangles, segments,
              triangles + segments);
  return 0;
}
