// ivcount: prints how many nodes an Inventor file holds. An example of a
// small program on Open Inventor (unsupported source).
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s FILE.iv\n", argv[0]);
    return 1;
  }
  SoDB::init();
  SoInput in;
  if (!in.openFile(argv[1])) return 1;
  SoSeparator* root = SoDB::readAll(&in);
  if (!root) return 1;
  root->ref();
  SoSearchAction search;
  search.setType(SoNode::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.apply(root);
  printf("%d nodes\n", search.getPaths().getLength());
  root->unref();
  return 0;
}
