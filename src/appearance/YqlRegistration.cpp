#include "YqlRegistration.h"

#include "YqlDisplayStyle.h"
#include "YqlEnvironment.h"
#include "YqlLight.h"
#include "YqlMaterialEditor.h"
#include "YqlPaintOptions.h"
#include "YqlPhotorealEditor.h"
#include "YqlRenderOptions.h"
#include "YqlShading.h"
#include "YqlTextureEditor.h"
#include "YqmMain.h"
#include "YqmToolHooks.h"
#include "YqmToolMgr.h"

namespace {

YqlLight* light() { return YqmToolMgr::toolOf<YqlLight>(YqmToolMgr::LIGHT); }

}  // namespace

void YqlRegisterTools() {
  YqmToolMgr::registerToolMaker(YqmToolMgr::LIGHT, YqmToolMgr::maker<YqlLight>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::ENVIRONMENT, YqmToolMgr::maker<YqlEnvironment>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::RENDER_OPTIONS, YqmToolMgr::maker<YqlRenderOptions>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::PAINT_OPTIONS, YqmToolMgr::maker<YqlPaintOptions>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::DISPLAY_STYLE, YqmToolMgr::maker<YqlDisplayStyle>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::MATERIAL, YqmToolMgr::maker<YqlMaterialEditor>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::PHOTOREAL, YqmToolMgr::maker<YqlPhotorealEditor>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::TEXTURE, YqmToolMgr::maker<YqlTextureEditor>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::SHADING, YqmToolMgr::maker<YqlShading>);

  YqmToolHooks::removeAllLights = [] { return light()->removeAll(); };
  YqmToolHooks::setLightXform = [](SoLightKit* kit, SoTransform* xform) { light()->setLightXform(kit, xform); };
  YqmToolHooks::addRemoveLightNames = [](SoNode* node, int add) { light()->addRemoveNamesUnderNode(node, add); };
  YqmToolHooks::addRemoveLightIcons = [](int add) { light()->addRemoveIcons(add); };
  YqmToolHooks::activateEnvironment = [](SoGroup* environmentSwitch) {
    return YqmToolMgr::toolOf<YqlEnvironment>(YqmToolMgr::ENVIRONMENT)->activateNewProject(environmentSwitch);
  };
  YqmToolHooks::activateRenderOptions = [] {
    YqmToolMgr::toolOf<YqlRenderOptions>(YqmToolMgr::RENDER_OPTIONS)->activateNewProject();
  };
  YqmToolHooks::renderRunning = [](const char* scratchFolder) {
    return YqmToolMgr::toolOf<YqlRenderOptions>(YqmToolMgr::RENDER_OPTIONS)->renderRunning(scratchFolder);
  };
  YqmToolHooks::setTexCoordManip = [](SoTransform* transform) {
    YqmToolMgr::toolOf<YqlTextureEditor>(YqmToolMgr::TEXTURE)->setTexCoordManip(transform);
  };
  YqmToolHooks::removeTextures = YqlTextureEditor::removeAll;
  YqmToolHooks::readTextures = YqlTextureEditor::read;
  YqmToolHooks::writeTextures = YqlTextureEditor::write;
  YqmToolHooks::textureViewer = []() -> YqxViewer* {
    YqlTextureEditor* editor = YqmToolMgr::toolOf<YqlTextureEditor>(YqmToolMgr::TEXTURE);
    return editor ? editor->getViewer() : nullptr;
  };
  YqmToolHooks::materialEditorWindow = []() -> Widget {
    YqlMaterialEditor* editor = YqmToolMgr::toolOf<YqlMaterialEditor>(YqmToolMgr::MATERIAL);
    return editor ? editor->getColorWindow() : nullptr;
  };
  YqmToolHooks::setDrawStyle = [](YqnTarvoKit* kit, int style) { YqlDisplayStyle::setDrawStyle(kit, style); };
  YqmToolHooks::defaultDrawStyle = [] { return YqlDisplayStyle::_defaultStyle; };
  YqmToolHooks::setDefaultParts = YqlDisplayStyle::setDefaultParts;
}
