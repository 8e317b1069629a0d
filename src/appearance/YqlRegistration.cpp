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

template <class Tool>
YqmTool* make(SoSelection* selection) {
  return new Tool(selection);
}

template <class Tool>
Tool* tool(YqmToolMgr::ToolType type) {
  return YQM_MAIN.toolMgr ? (Tool*)YQM_MAIN.toolMgr->getTool(type) : nullptr;
}

YqlLight* light() { return tool<YqlLight>(YqmToolMgr::LIGHT); }

}  // namespace

void YqlRegisterTools() {
  YqmToolMgr::registerToolMaker(YqmToolMgr::LIGHT, make<YqlLight>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::ENVIRONMENT, make<YqlEnvironment>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::RENDER_OPTIONS, make<YqlRenderOptions>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::PAINT_OPTIONS, make<YqlPaintOptions>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::DISPLAY_STYLE, make<YqlDisplayStyle>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::MATERIAL, make<YqlMaterialEditor>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::PHOTOREAL, make<YqlPhotorealEditor>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::TEXTURE, make<YqlTextureEditor>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::SHADING, make<YqlShading>);

  YqmToolHooks::removeAllLights = [] { return light()->removeAll(); };
  YqmToolHooks::setLightXform = [](SoLightKit* kit, SoTransform* xform) { light()->setLightXform(kit, xform); };
  YqmToolHooks::addRemoveLightNames = [](SoNode* node, int add) { light()->addRemoveNamesUnderNode(node, add); };
  YqmToolHooks::addRemoveLightIcons = [](int add) { light()->addRemoveIcons(add); };
  YqmToolHooks::activateEnvironment = [](SoGroup* environmentSwitch) {
    return tool<YqlEnvironment>(YqmToolMgr::ENVIRONMENT)->activateNewProject(environmentSwitch);
  };
  YqmToolHooks::activateRenderOptions = [] {
    tool<YqlRenderOptions>(YqmToolMgr::RENDER_OPTIONS)->activateNewProject();
  };
  YqmToolHooks::renderRunning = [](const char* scratchFolder) {
    return tool<YqlRenderOptions>(YqmToolMgr::RENDER_OPTIONS)->renderRunning(scratchFolder);
  };
  YqmToolHooks::setTexCoordManip = [](SoTransform* transform) {
    tool<YqlTextureEditor>(YqmToolMgr::TEXTURE)->setTexCoordManip(transform);
  };
  YqmToolHooks::removeTextures = YqlTextureEditor::removeAll;
  YqmToolHooks::readTextures = YqlTextureEditor::read;
  YqmToolHooks::writeTextures = YqlTextureEditor::write;
  YqmToolHooks::textureViewer = []() -> YqxViewer* {
    YqlTextureEditor* editor = tool<YqlTextureEditor>(YqmToolMgr::TEXTURE);
    return editor ? editor->getViewer() : nullptr;
  };
  YqmToolHooks::materialEditorWindow = []() -> Widget {
    YqlMaterialEditor* editor = tool<YqlMaterialEditor>(YqmToolMgr::MATERIAL);
    return editor ? editor->getColorWindow() : nullptr;
  };
  YqmToolHooks::setDrawStyle = [](YqnTarvoKit* kit, int style) { YqlDisplayStyle::setDrawStyle(kit, style); };
  YqmToolHooks::defaultDrawStyle = [] { return YqlDisplayStyle::_defaultStyle; };
  YqmToolHooks::setDefaultParts = YqlDisplayStyle::setDefaultParts;
}
