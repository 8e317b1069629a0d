/*
 * Takes away six of a transform manipulator's handles for a locked axis by putting an empty
 * separator in place of each.
 */
#include "YqnManipUtil.h"

#include <Inventor/draggers/SoDragger.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/nodes/SoSeparator.h>

void YqnManipUtil::setDOF(SoTransformManip* manip, int x, int y, int z) {
  if (!manip || !manip->getDragger()) return;
  static const char* const noZ[] = {"translator1", "translator2", "translator3",
                                    "translator4", "rotator5", "rotator6"};
  static const char* const noX[] = {"translator3", "translator4", "translator5",
                                    "translator6", "rotator1", "rotator2"};
  static const char* const noY[] = {"translator1", "translator2", "translator5",
                                    "translator6", "rotator3", "rotator4"};
  // With x, y, z = 1, 1, 0 the list is noZ, so translators 1 to 4 and rotators 5 and 6 go; with 1,
  // 1, 1 nothing changes.
  const char* const* parts = !z ? noZ : !x ? noX : !y ? noY : nullptr;
  if (!parts) return;
  SoDragger* dragger = manip->getDragger();
  for (int i = 0; i < 6; i++) dragger->setPart(parts[i], new SoSeparator);
}

