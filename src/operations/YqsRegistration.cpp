#include "YqsRegistration.h"

#include "YqlFaceHooks.h"
#include "YqmMain.h"
#include "YqmToolHooks.h"
#include "YqmToolMgr.h"
#include "YqnPotterKit.h"
#include "YqnSplineSurfSetKit.h"
#include "YqnTarvoKit.h"
#include "YqsFaces.h"
#include "YqsInline.h"
#include "YqsLine.h"
#include "YqsLod.h"
#include "YqsMirror.h"
#include "YqsMold.h"
#include "YqsPotter.h"
#include "YqsPrimitive.h"
#include "YqsSlice.h"
#include "YqsSplineSurfer.h"
#include "YqsText2d.h"
#include "YqsText3d.h"

namespace {

// Faces objects are reduced by the Face Builder, primitives take the
// complexity that gives the count, lathe and spline-surface objects their
// steps.
int changeComplexity(YqnTarvoKit* object, float complexity) {
  if (YqnTarvoKit::getType(object) == YqnTarvoKit::FACES)
    return YqmToolMgr::toolOf<YqsFaces>(YqmToolMgr::FACES)->changeComplexity(object, complexity);
  if (YqnTarvoKit::getType(object) == YqnTarvoKit::PRIMITIVE)
    return YqmToolMgr::toolOf<YqsPrimitive>(YqmToolMgr::PRIMITIVE)->changeComplexity(object, complexity);
  if (YqnTarvoKit::getType(object) == YqnTarvoKit::POTTER && object->isOfType(YqnPotterKit::getClassTypeId()))
    return YqmToolMgr::toolOf<YqsPotter>(YqmToolMgr::POTTER)->changeComplexity((YqnPotterKit*)object, complexity);
  if (YqnTarvoKit::getType(object) == YqnTarvoKit::SPLINE && object->isOfType(YqnSplineSurfSetKit::getClassTypeId()))
    return YqmToolMgr::toolOf<YqsSplineSurfer>(YqmToolMgr::SPLINE_SURFER)
        ->changeComplexity((YqnSplineSurfSetKit*)object, complexity);
  return 0;
}

}  // namespace

void YqsRegisterOperations() {
  YqmToolMgr::registerToolMaker(YqmToolMgr::FACES, YqmToolMgr::maker<YqsFaces>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::POTTER, YqmToolMgr::maker<YqsPotter>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::TEXT3D, YqmToolMgr::maker<YqsText3d>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::TEXT2D, YqmToolMgr::maker<YqsText2d>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::PRIMITIVE, YqmToolMgr::maker<YqsPrimitive>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::SPLINE_SURFER, YqmToolMgr::maker<YqsSplineSurfer>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::MOLD, YqmToolMgr::maker<YqsMold>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::MIRROR, YqmToolMgr::maker<YqsMirror>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::SLICE, YqmToolMgr::maker<YqsSlice>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::LOD, YqmToolMgr::maker<YqsLod>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::INLINE, YqmToolMgr::maker<YqsInline>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::LINE, YqmToolMgr::maker<YqsLine>);

  YqmToolHooks::truncateLODFromTail = [](SoPath* path, int checkEdited) {
    return YqmToolMgr::toolOf<YqsLod>(YqmToolMgr::LOD)->truncateLODFromTail(path, checkEdited);
  };
  YqmToolHooks::changeComplexity = changeComplexity;

  YqlFaceHooks::materialFace = [](SoMaterial* material, int assign) {
    return YqmToolMgr::toolOf<YqsFaces>(YqmToolMgr::FACES)->getMaterialFace(material, assign);
  };
  YqlFaceHooks::materialVertex = [](SoMaterial* material, int assign) {
    return YqmToolMgr::toolOf<YqsFaces>(YqmToolMgr::FACES)->getMaterialVertex(material, assign);
  };
  YqlFaceHooks::setMaterialBinding = [](SoShapeKit* kit, SoMaterialBinding::Binding binding) {
    YqmToolMgr::toolOf<YqsFaces>(YqmToolMgr::FACES)->setMaterialBinding(kit, binding);
  };
  YqlFaceHooks::forgetMaterialIndex = [] { YqmToolMgr::toolOf<YqsFaces>(YqmToolMgr::FACES)->forgetMaterialIndex(); };
  YqlFaceHooks::numChosen = [](int vertices) { return YqmToolMgr::toolOf<YqsFaces>(YqmToolMgr::FACES)->numChosen(vertices); };
}
