/*
 * Hands the tool manager one maker per tool id and fills two hook tables with functions that let
 * other code reach the tools without knowing their classes. The hooks keep no tool pointer: they
 * look the tool up at the moment of the call, so they can be installed before the tool exists.
 * When the lookup gives null, a hook with a result answers 0 and one without does nothing.
 * Requests to change an object's complexity go through one dispatcher, which picks the tool by the
 * object's type.
 */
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
  // The result is 0 when nothing was changed. A type with no branch here, such as TEXT3D, gets the
  // same 0 as a missing tool.
  int type = YqnTarvoKit::getType(object);
  if (type == YqnTarvoKit::FACES) {
    YqsFaces* faces = YqmToolMgr::toolOf<YqsFaces>(YqmToolMgr::FACES);
    return faces ? faces->changeComplexity(object, complexity) : 0;
  }
  if (type == YqnTarvoKit::PRIMITIVE) {
    YqsPrimitive* primitive = YqmToolMgr::toolOf<YqsPrimitive>(YqmToolMgr::PRIMITIVE);
    return primitive ? primitive->changeComplexity(object, complexity) : 0;
  }
  // The type value alone does not allow the cast, so the node class is tested as well. An object
  // marked POTTER but of another class fails this test and ends at the final 0.
  if (type == YqnTarvoKit::POTTER && object->isOfType(YqnPotterKit::getClassTypeId())) {
    YqsPotter* potter = YqmToolMgr::toolOf<YqsPotter>(YqmToolMgr::POTTER);
    return potter ? potter->changeComplexity((YqnPotterKit*)object, complexity) : 0;
  }
  if (type == YqnTarvoKit::SPLINE && object->isOfType(YqnSplineSurfSetKit::getClassTypeId())) {
    YqsSplineSurfer* surfer = YqmToolMgr::toolOf<YqsSplineSurfer>(YqmToolMgr::SPLINE_SURFER);
    return surfer ? surfer->changeComplexity((YqnSplineSurfSetKit*)object, complexity) : 0;
  }
  return 0;
}

// The Face Builder, none before the tool manager is made.
YqsFaces* faceBuilder() { return YqmToolMgr::toolOf<YqsFaces>(YqmToolMgr::FACES); }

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

  // The function captures nothing; what it needs comes from its arguments and from the tool lookup
  // at call time.
  YqmToolHooks.truncateLODFromTail = [](SoPath* path, int checkEdited) {
    YqsLod* lod = YqmToolMgr::toolOf<YqsLod>(YqmToolMgr::LOD);
    return lod ? lod->truncateLODFromTail(path, checkEdited) : 0;
  };
  // This is the dispatcher above, not the member of the same name that the tools have.
  YqmToolHooks.changeComplexity = changeComplexity;

  YqlFaceHooks.materialFace = [](SoMaterial* material, int assign) {
    return faceBuilder() ? faceBuilder()->getMaterialFace(material, assign) : 0;
  };
  YqlFaceHooks.materialVertex = [](SoMaterial* material, int assign) {
    return faceBuilder() ? faceBuilder()->getMaterialVertex(material, assign) : 0;
  };
  YqlFaceHooks.setMaterialBinding = [](SoShapeKit* kit, SoMaterialBinding::Binding binding) {
    if (faceBuilder()) faceBuilder()->setMaterialBinding(kit, binding);
  };
  YqlFaceHooks.forgetMaterialIndex = [] {
    if (faceBuilder()) faceBuilder()->forgetMaterialIndex();
  };
  YqlFaceHooks.numChosen = [](int vertices) { return faceBuilder() ? faceBuilder()->numChosen(vertices) : 0; };
}
