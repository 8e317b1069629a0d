/*
 * Connects the appearance tools to the tool manager in two steps. First it gives the manager a
 * maker for each tool id, so that the manager can create the tools itself. Then it fills the
 * YqmToolHooks table, through which other code can ask something of a tool without including its
 * header. A hook that needs a tool object looks it up by id when it is called and casts it to its
 * class, while the hooks for textures and draw style go to functions that need no object.
 */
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

// Before the tool manager is made there is no tool: the entries then do
// nothing or answer 0.
void YqlRegisterTools() {
  // What is registered here is a way to make each tool, not a tool. The class given for an id has
  // to be the one the hooks below pass to toolOf for that id, since the pointer they get back is
  // used as that class.
  YqmToolMgr::registerToolMaker(YqmToolMgr::LIGHT, YqmToolMgr::maker<YqlLight>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::ENVIRONMENT, YqmToolMgr::maker<YqlEnvironment>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::RENDER_OPTIONS, YqmToolMgr::maker<YqlRenderOptions>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::PAINT_OPTIONS, YqmToolMgr::maker<YqlPaintOptions>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::DISPLAY_STYLE, YqmToolMgr::maker<YqlDisplayStyle>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::MATERIAL, YqmToolMgr::maker<YqlMaterialEditor>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::PHOTOREAL, YqmToolMgr::maker<YqlPhotorealEditor>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::TEXTURE, YqmToolMgr::maker<YqlTextureEditor>);
  YqmToolMgr::registerToolMaker(YqmToolMgr::SHADING, YqmToolMgr::maker<YqlShading>);

  // The tool is fetched inside the function and not captured here, because no tool need exist yet
  // when the hooks are filled in.
  YqmToolHooks.removeAllLights = [] {
    YqlLight* light = YqmToolMgr::toolOf<YqlLight>(YqmToolMgr::LIGHT);
    return light ? light->removeAll() : 0;
  };
  YqmToolHooks.setLightXform = [](SoLightKit* kit, SoTransform* xform) {
    if (YqlLight* light = YqmToolMgr::toolOf<YqlLight>(YqmToolMgr::LIGHT)) light->setLightXform(kit, xform);
  };
  YqmToolHooks.addRemoveLightNames = [](SoNode* node, int add) {
    if (YqlLight* light = YqmToolMgr::toolOf<YqlLight>(YqmToolMgr::LIGHT)) light->addRemoveNamesUnderNode(node, add);
  };
  YqmToolHooks.addRemoveLightIcons = [](int add) {
    if (YqlLight* light = YqmToolMgr::toolOf<YqlLight>(YqmToolMgr::LIGHT)) light->addRemoveIcons(add);
  };
  YqmToolHooks.activateEnvironment = [](SoGroup* environmentSwitch) {
    YqlEnvironment* environment = YqmToolMgr::toolOf<YqlEnvironment>(YqmToolMgr::ENVIRONMENT);
    return environment ? environment->activateNewProject(environmentSwitch) : 0;
  };
  YqmToolHooks.activateRenderOptions = [] {
    if (YqlRenderOptions* options = YqmToolMgr::toolOf<YqlRenderOptions>(YqmToolMgr::RENDER_OPTIONS)) options->activateNewProject();
  };
  YqmToolHooks.renderRunning = [](const char* scratchFolder) {
    YqlRenderOptions* options = YqmToolMgr::toolOf<YqlRenderOptions>(YqmToolMgr::RENDER_OPTIONS);
    return options ? options->renderRunning(scratchFolder) : 0;
  };
  YqmToolHooks.setTexCoordManip = [](SoTransform* transform) {
    if (YqlTextureEditor* editor = YqmToolMgr::toolOf<YqlTextureEditor>(YqmToolMgr::TEXTURE)) editor->setTexCoordManip(transform);
  };
  // These three are assigned directly as functions of the class, so they work whether or not a
  // texture editor has been made.
  YqmToolHooks.removeTextures = YqlTextureEditor::removeAll;
  YqmToolHooks.readTextures = YqlTextureEditor::read;
  YqmToolHooks.writeTextures = YqlTextureEditor::write;
  YqmToolHooks.textureViewer = []() -> YqxViewer* {
    YqlTextureEditor* editor = YqmToolMgr::toolOf<YqlTextureEditor>(YqmToolMgr::TEXTURE);
    return editor ? editor->getViewer() : nullptr;
  };
  YqmToolHooks.materialEditorWindow = []() -> Widget {
    YqlMaterialEditor* editor = YqmToolMgr::toolOf<YqlMaterialEditor>(YqmToolMgr::MATERIAL);
    return editor ? editor->getColorWindow() : nullptr;
  };
  YqmToolHooks.setDrawStyle = [](YqnTarvoKit* kit, int style) { YqlDisplayStyle::setDrawStyle(kit, style); };
  // The default style is read at each call, so a later change of it is seen by callers.
  YqmToolHooks.defaultDrawStyle = [] { return YqlDisplayStyle::_defaultStyle; };
  YqmToolHooks.setDefaultParts = YqlDisplayStyle::setDefaultParts;
}
