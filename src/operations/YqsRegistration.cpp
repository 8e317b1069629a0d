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

template <class Tool>
YqmTool* make(SoSelection* selection) {
  return new Tool(selection);
}

template <class Tool>
Tool* tool(YqmToolMgr::ToolType type) {
  return (Tool*)YQM_MAIN.toolMgr->getTool(type);
}

// Faces objects are reduced by the Face Builder, primitives take the
// complexity that gives the count, lathe and spline-surface objects their
// steps.
int changeComplexity(YqnTarvoKit* object, float complexity) {
  if (YqnTarvoKit::getType(object) == YqnTarvoKit::FACES)
    return tool<YqsFaces>(YqmToolMgr::FACES)->changeComplexity(object, complexity);
  if (YqnTarvoKit::getType(object) == YqnTarvoKit::PRIMITIVE)
    return tool<YqsPrimitive>(YqmToolMgr::PRIMITIVE)->changeComplexity(object, complexity);
  if (YqnTarvoKit::getType(object) == YqnTarvoKit::POTTER && object->isOfType(YqnPotterKit::getClassTypeId()))
    return tool<YqsPotter>(YqmToolMgr::POTTER)->changeComplexity((YqnPotterKit*)object, complexity);
  if (YqnTarvoKit::getType(object) == YqnTarvoKit::SPLINE && object->isOfType(YqnSplineSurfSetKit::getClassTypeId()))
    return tool<YqsSplineSurfer>(YqmToolMgr::SPLINE_SURFER)
        ->changeComplexity((YqnSplineSurfSetKit*)object, complexity);
  return 0;
}

}  // namespace

void YqsRegisterOperations() {
  YqmToolMgr::registerToolMaker(YqmToolMgr::FACES, make<YqsFaces>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::POTTER, make<YqsPotter>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::TEXT3D, make<YqsText3d>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::TEXT2D, make<YqsText2d>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::PRIMITIVE, make<YqsPrimitive>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::SPLINE_SURFER, make<YqsSplineSurfer>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::MOLD, make<YqsMold>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::MIRROR, make<YqsMirror>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::SLICE, make<YqsSlice>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::LOD, make<YqsLod>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::INLINE, make<YqsInline>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::LINE, make<YqsLine>);

  YqmToolHooks::truncateLODFromTail = [](SoPath* path, int checkEdited) {
    return tool<YqsLod>(YqmToolMgr::LOD)->truncateLODFromTail(path, checkEdited);
  };
  YqmToolHooks::changeComplexity = changeComplexity;

  YqlFaceHooks::materialFace = [](SoMaterial* material, int assign) {
    return tool<YqsFaces>(YqmToolMgr::FACES)->getMaterialFace(material, assign);
  };
  YqlFaceHooks::materialVertex = [](SoMaterial* material, int assign) {
    return tool<YqsFaces>(YqmToolMgr::FACES)->getMaterialVertex(material, assign);
  };
  YqlFaceHooks::setMaterialBinding = [](SoShapeKit* kit, SoMaterialBinding::Binding binding) {
    tool<YqsFaces>(YqmToolMgr::FACES)->setMaterialBinding(kit, binding);
  };
  YqlFaceHooks::forgetMaterialIndex = [] { tool<YqsFaces>(YqmToolMgr::FACES)->forgetMaterialIndex(); };
  YqlFaceHooks::numChosen = [](int vertices) { return tool<YqsFaces>(YqmToolMgr::FACES)->numChosen(vertices); };
}
