#include "YqtUtil.h"

#include "YqnManipUtil.h"
#include "YqnUtil.h"
#include "YqtBoxManip.h"
#include "YqtCoordinate3Manip.h"
#include "YqtEventCallback.h"
#include "YqtFacesManip.h"
#include "YqtLazyTransformerManip.h"
#include "YqtLineManip.h"
#include "YqtPlaneManip.h"
#include "YqtSplineManip.h"
#include "YqtSurroundScale.h"

void YqtUtil::init() {
  YqnUtil::init();
  YqnManipUtil::init();
  if (!YqtBoxManip::getClassTypeId().isBad()) return;  // registered once per process
  YqtFacesManip::initClass();
  YqtSplineManip::initClass();
  YqtLineManip::initClass();
  YqtPlaneManip::initClass();
  YqtBoxManip::initClass();
  YqtCoordinate3Manip::initClass();
  YqtLazyTransformerManip::initClass();
  YqtSurroundScale::initClass();
  // Scene files may hold the double-click node; nothing hooks it into event
  // handling, so it only measures the events that reach it.
  YqtEventCallback::initClass();
}
