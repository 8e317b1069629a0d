// Opens a plain Inventor scene into Tarvo's objects as Tarvo's Load does
// (the file read, then every shape made an object carrying its state),
// as one whole process for the benchmark. With -o OUT the objects are also
// written as Inventor text, to compare one build's objects with another's;
// with -r the scene is only read (through the guard every scene from outside
// passes), to tell the reading's share. Prints the number of objects.
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>

#include <cstdio>
#include <cstring>

#include "YqnTarvoKit.h"
#include "YqnUtil.h"

int main(int argc, char** argv) {
  const char* output = nullptr;
  bool readOnly = argc == 3 && strcmp(argv[1], "-r") == 0;
  if (argc == 4 && strcmp(argv[1], "-o") == 0) output = argv[2];
  if (argc != 2 && !output && !readOnly) {
    fprintf(stderr, "usage: open_scene [-o OUT.iv | -r] SCENE.iv\n");
    return 2;
  }
  const char* scene = argv[argc - 1];
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqnUtil::init();
  // As Tarvo does, the objects' kits are made while the guard's child reads.
  if (!readOnly) YqnTarvoKit::makeSparesWhileReading();
  SoNode* root = YqnUtil::readFile(scene);
  if (!root) return 1;
  root->ref();
  if (readOnly) return 0;
  YqnTarvoKit* objects = YqnTarvoKit::makeTarvoKit(root, 1, scene);
  if (!objects) return 1;
  objects->ref();
  SoNodeKitListPart* list = (SoNodeKitListPart*)objects->getPart("childList", FALSE);
  printf("%d\n", list ? list->getNumChildren() : 1);
  if (output && !YqnUtil::writeFile(output, objects, 0, 6)) return 1;
  return 0;
}
