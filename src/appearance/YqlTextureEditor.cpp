/*
 * Edits the textures of the selected object on a preview copy and carries the result over to the
 * object itself. A selection passes through setObjectGeometry, which makes the copy, and attach,
 * which loads layer 0 into editTexture. The setters change editTexture or the copy's render kit
 * and end in updateMainScene, which stores the current layer in the copy and, when automatic or
 * forced, writes the layers to mainObject. updatePending marks edits the object has not received,
 * and mappingChanged marks changed texture coordinates. The window can be closed while the editor
 * lives on, so the refresh methods check dialogOpen first.
 */
#include "YqlTextureEditor.h"

#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqcTextureEditor.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmSettings.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnFullPath.h"
#include "YqnNormTexKit.h"
#include "YqnPotterKit.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqnVRMLUtil.h"
#include "YquImageUtil.h"
#include "YquSystem.h"
#include "YqxDesktop.h"
#include "YqxGrid.h"
#include "YqxPalette.h"
#include "YqxViewer.h"
#include "sgwidgets/SgThumbWheel.h"

namespace {

std::string userTexturesDefault() {
  char folder[1024] = "";
  YqmSettings::isUserDirCreated(folder);
  return std::string(folder) + "/textures";
}

bool dialogOpen() { return YqcTextureEditorGetDialog() != nullptr; }

// A null widget is skipped, so callers need not know whether that part of the window was built.
void sensitive(Widget w, int on) {
  if (w) XtSetSensitive(w, on ? True : False);
}

// Applied to the preview copy and the default object, so the draw style and light model of the
// object in the main scene stay as they are.
void setPreviewLook(YqnTarvoKit* kit) {
  ((SoDrawStyle*)kit->getPart("appearance.drawStyle", TRUE))->style = SoDrawStyle::FILLED;
  ((SoLightModel*)kit->getPart("appearance.lightModel", TRUE))->model = SoLightModel::PHONG;
  ((SoComplexity*)kit->getPart("appearance.complexity", TRUE))->type = SoComplexity::OBJECT_SPACE;
}

// The transform of layer i; the transform list is filled up to it, so that
// layers made by texture alone still get theirs.
SoTexture2Transform* layerTransform(YqnRenderKit* render, int i) {
  SoTexture2Transform* transform = nullptr;
  for (int k = 0; k <= i; k++) transform = render->getTextureTransform(k);
  return transform;
}

}  // namespace

// texturable has three states: 1 when the object takes a texture, 0 when it does not and the
// default object stands in, and -1 when the selection went away with the window closed.
YqlTextureEditor::YqlTextureEditor(SoSelection* sel)
    : YqmSelOperation(sel), tileContext(nullptr), selectedTile(-1), pointedTile(-1), tilesOnPage(0),
      pageStart(0), automaticUpdate(0), updatePending(0), mappingChanged(0), texturable(1),
      tiles(new YqlTextureTile[TILES]), paletteBuilt(0), palette(nullptr), editTexture(nullptr),
      mainTexture(nullptr), attachedPath(nullptr), viewer(nullptr), previewRoot(nullptr), defaultObject(nullptr),
      previewObject(nullptr), mainObject(nullptr), dialog(nullptr), paletteDrop(nullptr), tileArea(nullptr),
      fileSelector(nullptr), cannotTextureShown(0), currentLayer(0), lastScaleXWheel(0), lastScaleYWheel(0),
      lastSizeWheel(0), scaleXWheel(nullptr), scaleYWheel(nullptr), sizeWheel(nullptr), storageType(0),
      editMapping(0), lastPressTime(0), buttonDown(0), moreImages(0), fileListPointed(0) {
  strcpy(toolName, "Texture");
  cancelCB = YqcCancelTextureEditor;
  showTitle = 1;
  // Three bytes per pixel; the trailing parentheses zero the buffer, so a tile that was not loaded
  // yet holds defined pixels.
  for (int i = 0; i < TILES; i++) tiles[i].thumbnail = new unsigned char[TILE_SIZE * TILE_SIZE * 3]();
  char folder[1024] = "";
  // The user folder is made before userTexturesDefault asks for its path below.
  if (!YqmSettings::isUserDirCreated(folder)) YqmSettings::createUserDir(nullptr);
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) {
    std::string personal = userTexturesDefault();
    int zero = 0;
    r->create("Texture.paletteDir", resourceCB, YqmResourceMgr::STRING, personal.c_str(), this, resourceUpdateCB);
    // No callback reads this value when it changes: makePalette fetches it at the moment the
    // palette is built.
    r->create("Texture.curPalette", nullptr, YqmResourceMgr::STRING, "Tarvo_gallery", this, resourceUpdateCB);
    r->create("Texture.autoUpdate", resourceCB, YqmResourceMgr::BOOLEAN, &zero, this, resourceUpdateCB);
    r->create("Texture.linkType", resourceCB, YqmResourceMgr::INT, &zero, this, resourceUpdateCB);
  }
}

YqlTextureEditor::~YqlTextureEditor() {
  // Deregistered first, so that the resource manager holds no pointer to an editor that is being
  // taken apart.
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) r->removeUserData(this);
  for (int i = 0; i < TILES; i++) delete[] tiles[i].thumbnail;
  delete[] tiles;
  if (attachedPath) attachedPath->unref();
  if (object) object->unref();
  // Cleared because the base class destructor still runs after this one and must not find a
  // released kit.
  object = nullptr;
  if (mainObject) mainObject->unref();
  if (previewObject) previewObject->unref();
  if (defaultObject) defaultObject->unref();
  if (previewRoot) previewRoot->unref();
  if (editTexture) editTexture->unref();
  delete viewer;
  delete scaleXWheel;
  delete scaleYWheel;
  delete sizeWheel;
  delete palette;
}

void YqlTextureEditor::makePalette() {
  const char* env = getenv("SO_TEXTURE_DIR");
  const char* root = getenv("VADADEVIZ");
  // SO_TEXTURE_DIR wins over the folder below the root variable. With neither variable set the
  // path becomes /subsystems/textures.
  std::string system = env ? env : std::string(root ? root : "") + "/subsystems/textures";
  YqmResourceMgr* r = YQM_MAIN.resourceMgr;
  const char* personal = r ? r->getString("Texture.paletteDir") : nullptr;
  const char* current = r ? r->getString("Texture.curPalette") : "Tarvo_gallery";
  // A missing or empty personal folder falls back to the working folder.
  palette = new YqxPalette("Texture", system.c_str(), personal && *personal ? personal : ".", paletteSelectCB,
                           paletteSaveCB, this, current);
  palette->addCustomBtn("separator", nullptr, nullptr, 1, 1);
  palette->addCustomBtn("View", imageViewCB, this, 1, 0);
  palette->addCustomBtn("Paint", imagePaintCB, this, 1, 1);
  palette->addCustomBtn("Monochrome", imageMonochromeCB, this, 1, 1);
  palette->addCustomBtn("separator", nullptr, nullptr, 1, 1);
  palette->addCustomBtn("Inline/remote image", YqcTextureInline, nullptr, 0, 1);
  palette->addCustomBtn("Storage Options", YqcTextureStorageOptions, nullptr, 0, 1);
}

// The window has to exist before this runs, as the palette, the viewer and the wheels are built
// into its widgets. They are made at the first opening that offers their parent widget and reused
// later. The last step replays the current selection through selectionCallback, so opening the
// window and selecting an object with it open take the same path.
int YqlTextureEditor::activate() {
  dialog = YqcTextureEditorGetDialog();
  if (!previewRoot) buildScene();
  Widget form = dialog ? YqmXt::getSubWidget(dialog) : nullptr;
  if (!palette) makePalette();
  if (!paletteBuilt && form) {
    palette->build(form, yqiTexturePaletteLabel1, yqiTexturePaletteLabel2);
    paletteBuilt = 1;
  }
  if (form) setListGizmo();
  bool madeViewer = false;
  if (!viewer && yqiTextureTestWindowFrame) {
    viewer = new YqxViewer(yqiTextureTestWindowFrame, YqxViewer::EXAMINER, nullptr, "textureViewer", 1, 0);
    madeViewer = true;
    if (Widget area = viewer->getDrawArea())
      YqxDesktop::createDropPocket("textureViewerDrop", area, dropViewerCB, this, 1, 1);
  }
  if (viewer) {
    viewer->setSceneGraph(previewRoot);
    if (YqxGrid* grid = viewer->getGrid()) grid->set(0);
    viewer->setDecoration(0);
    viewer->setSize(SbVec2s(AREA_WIDTH, AREA_HEIGHT));
    viewer->show();
    // The stored viewer settings are applied once, when the viewer is made; a later opening keeps
    // what the user changed in it since.
    if (madeViewer) YqmMainWindow::viewerResourceCB("Texture", viewer, nullptr);
  }
  // Each entry holds the address of a member pointer, so the loop can both create a wheel and
  // store it. The callback is added at creation alone, because adding it at each opening would
  // make one turn of the wheel count several times.
  struct WheelPlace {
    SgThumbWheel** wheel;
    Widget frame;
    const char* name;
    SgThumbWheel::Callback cb;
    int width;
  } wheels[3] = {{&scaleXWheel, yqiTextureScaleXFrame, "scaleXWheel", scaleXThumbCB, 115},
                 {&scaleYWheel, yqiTextureScaleYFrame, "scaleYWheel", scaleYThumbCB, 115},
                 {&sizeWheel, yqiTextureBumpSizeFrame, "sizeWheel", sizeThumbCB, 111}};
  for (WheelPlace& w : wheels) {
    if (!*w.wheel && w.frame) {
      *w.wheel = new SgThumbWheel(w.frame, w.name, true);
      (*w.wheel)->addValueChangedCallback(w.cb, this);
    }
    if (*w.wheel) {
      (*w.wheel)->setSize(w.width, 21);
      (*w.wheel)->show();
    }
  }
  lastSizeWheel = 0;
  // "Auto" shows the stored choice.
  if (dialog && yqiTextureAutomaticUpdate)
    XmToggleButtonSetState(yqiTextureAutomaticUpdate, automaticUpdate ? True : False, False);
  updateTextureName();
  cannotTextureShown = 0;
  // The controls are enabled when the preview shows a copy of a real object. Otherwise the default
  // object is shown and there is nothing to update.
  if (texturable == 1 && previewObject != defaultObject) {
    sensitive(yqiTextureUpdate, !automaticUpdate);
    sensitive(yqiTextureLayer, 1);
    sensitive(yqiTextureLayerLabel, 1);
  } else {
    if (previewObject != defaultObject) setPreviewObject(defaultObject);
    sensitive(yqiTextureUpdate, 0);
    if (palette->listType == YqxPalette::GRAPHICAL && texturable == 0) showCannotTexture();
    sensitive(yqiTextureLayer, 0);
    sensitive(yqiTextureLayerLabel, 0);
    viewAll();
  }
  // The refreshes above are not edits by the user, so they must not leave an update pending.
  updatePending = 0;
  mappingChanged = 0;
  YqmTool::activate();
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  // selectionCallback returns at once while active is not set, so the activation of the base comes
  // before it.
  selectionCallback(manager ? manager->getSelectedPath(-1) : nullptr);
  showObjectTitle();
  updatePending = 0;
  return 1;
}

int YqlTextureEditor::deactivate() {
  // Edits not yet carried over are offered to the user, except when the object cannot be textured
  // or yqiDestroyOnNew is set; then they are dropped without a question.
  if (updatePending && texturable != 0 && !yqiDestroyOnNew) {
    const char* labels[] = {"Yes", "No"};
    // The answer is the index of the label, so 0 means Yes. This has to happen before
    // forgetObject, which lets go of the mainObject that the update writes to.
    if (YqmError::userConfirm(2, labels, "Main scene has not been updated yet. Update?") == 0) updateMainScene(1);
    if (mainObject) YqnTarvoKit::geomChanged(mainObject);
  }
  setEditMapping(0);
  updatePending = 0;
  mappingChanged = 0;
  dialog = nullptr;
  YqmSelOperation::deactivate();
  // Closed, it follows no selection: it holds no object and shows none.
  forgetObject();
  return 1;
}

int YqlTextureEditor::selectionCallback(SoPath* path) {
  if (!active || !path) return 0;
  SoNode* tail = yqnFullTail(path);
  if (!tail || !tail->isOfType(YqnTarvoKit::getClassTypeId())) return 0;
  YqnTarvoKit* kit = (YqnTarvoKit*)tail;
  // This reference is the one that object holds from the end of the method on. Taking it first
  // also keeps the kit alive when it is already the current object and the old reference is
  // released below.
  kit->ref();
  SoPath* toTexture = nullptr;
  // The path is extended when it ends at the kit itself; otherwise it starts
  // at the kit.
  if (kit->getPart("appearance.texture2", TRUE))
    toTexture = kit->createPathToPart("appearance.texture2", TRUE, yqnFullTail(path) == kit ? path : nullptr);
  // A new path starts with no references. This one keeps it alive until attach has taken its own,
  // after which it is released.
  if (toTexture) toTexture->ref();
  // Goes before attach: updateTextureNode reads the layers from mainObject, which is set here.
  setObjectGeometry(kit);
  if (toTexture) {
    attach(toTexture);
    toTexture->unref();
  }
  // object changes after attach on purpose: until then it names the previous kit, which is the one
  // detach has to pack.
  if (object) object->unref();
  object = kit;
  return YqmSelOperation::selectionCallback(path);
}

void YqlTextureEditor::removeObj(SoSeparatorKit* kit) {
  // object and mainObject can differ: a kit that cannot be textured becomes object, while
  // mainObject stays at the last one that could.
  if (!kit || (kit != object && kit != mainObject)) return;
  YqmSelOperation::removeObj(kit);
  forgetObject();
}

// Lets go of the object, the texture and the preview copy: an update
// pending for the object is dropped with it.
void YqlTextureEditor::forgetObject() {
  updatePending = 0;
  // The path is released directly and not through detach, which would keep it while an update is
  // pending and would pack the object.
  if (attachedPath) attachedPath->unref();
  attachedPath = nullptr;
  mainTexture = nullptr;
  if (mainObject) mainObject->unref();
  mainObject = nullptr;
  if (object) object->unref();
  object = nullptr;
  if (previewObject != defaultObject) setPreviewObject(defaultObject);
  if (dialogOpen()) {
    sensitive(yqiTextureUpdate, 0);
    sensitive(yqiTextureLayer, 0);
    sensitive(yqiTextureLayerLabel, 0);
    viewAll();
  }
}

int YqlTextureEditor::deselectionCallback(SoPath* path) {
  // With the window open the preview copy stays on show, since setObjectGeometry does nothing for
  // a null node then.
  if (active) {
    detach();
    setObjectGeometry(nullptr);
  } else if (!path && !dialogOpen()) {
    texturable = -1;
  }
  if (active) YqmSelOperation::deselectionCallback(path);
  return active;
}

// Takes its own reference to the path, so the caller may release its one afterwards. A path that
// does not end in a texture node is reported and not attached.
void YqlTextureEditor::attach(SoPath* path) {
  if (attachedPath) detach();
  if (!path || !yqnFullTail(path)->isOfType(SoTexture2::getClassTypeId())) {
    YqmError::userError("ERROR: Internal error in texture editor.\n");
    return;
  }
  attachedPath = path;
  attachedPath->ref();
  updateTextureNode((SoTexture2*)yqnFullTail(path));
  // Filling the window can reach updateMainScene through the component menu and mark an update
  // pending, although the user changed nothing.
  updatePending = 0;
}

void YqlTextureEditor::detach() {
  if (!attachedPath) return;
  // With edits still waiting the path is kept, because updateMainScene has yet to write to
  // mainTexture, the node at its end.
  if (updatePending && texturable != 0 && !yqiDestroyOnNew) return;
  // The object is packed unless the tool manager reports it in operation; without a tool manager
  // it is packed.
  if (object && !(YQM_MAIN.toolMgr && YQM_MAIN.toolMgr->inOperation(object, 1)) &&
      object->isOfType(YqnTarvoKit::getClassTypeId()))
    ((YqnTarvoKit*)object)->pack(1);
  attachedPath->unref();
  attachedPath = nullptr;
}

// The new kit takes the place of the old one among the children, which keeps it last under
// previewRoot. viewAll depends on that, as it frames the last child. The old kit is released after
// the swap, and a null kit leaves the preview as it is.
void YqlTextureEditor::setPreviewObject(YqnTarvoKit* kit) {
  if (!previewRoot || !kit) return;
  if (previewObject) {
    int at = previewRoot->findChild(previewObject);
    if (at >= 0)
      previewRoot->replaceChild(at, kit);
    else
      previewRoot->addChild(kit);
    previewObject->unref();
  } else {
    previewRoot->addChild(kit);
  }
  previewObject = kit;
  previewObject->ref();
}

void YqlTextureEditor::showCannotTexture() {
  if (!dialogOpen()) return;
  YqcLabelSetString(yqiTextureNameLabel, "Object cannot be texture mapped.");
  YqcLabelSetString(yqiTextureSizeLabel, "Using default object (cube)");
  cannotTextureShown = 1;
}

// Replaces the preview by a fresh copy of the node, so edits do not touch the main scene before an
// update. A node that cannot be copied or textured leads to the default object and texturable 0. A
// null node leaves the preview alone.
void YqlTextureEditor::setObjectGeometry(SoNode* node) {
  if (!node) {
    if (!dialogOpen()) texturable = -1;
    return;
  }
  YqnTarvoKit::geomChanged(node);
  SoNode* copy = YqnUtil::copyNode(node);
  // Held until setPreviewObject has its own reference. A copy that turns out not to be texturable
  // is freed by the matching unref below.
  if (copy) copy->ref();
  if (!copy || !copy->isOfType(YqnTarvoKit::getClassTypeId()) || !YqnTarvoKit::canBeTextured(copy)) {
    texturable = 0;
    if (dialogOpen() && palette && palette->listType == YqxPalette::GRAPHICAL) {
      sensitive(yqiTextureUpdate, 0);
      showCannotTexture();
    }
    setPreviewObject(defaultObject);
  } else {
    YqnTarvoKit* kit = (YqnTarvoKit*)copy;
    // The copy shares the editTexture node, so a change to that node shows in the preview without
    // further copying.
    kit->setPart("appearance.texture2", editTexture);
    texturable = 1;
    // The labels stop saying that the previous object could not be mapped.
    if (cannotTextureShown) {
      cannotTextureShown = 0;
      updateTextureName();
    }
    // The new node is referenced before the old one is released, and selecting the same object
    // again leaves the count alone.
    if (mainObject != node) {
      node->ref();
      if (mainObject) mainObject->unref();
      mainObject = (YqnTarvoKit*)node;
    }
    if (dialogOpen()) {
      sensitive(yqiTextureUpdate, !automaticUpdate);
      sensitive(yqiTextureLayer, 1);
      sensitive(yqiTextureLayerLabel, 1);
    }
    setPreviewLook(kit);
    setPreviewObject(kit);
  }
  if (copy) copy->unref();
  if (previewObject) {
    YqnNormTexKit* normTex = (YqnNormTexKit*)previewObject->getPart("normTex", TRUE);
    if (dialogOpen() && normTex) {
      // The last argument keeps Motif from calling the toggle's callback, so showing the state is
      // not taken for a user's choice.
      XmToggleButtonSetState(yqiTextureMirrorX, normTex->isMirrorU.getValue() ? True : False, False);
      XmToggleButtonSetState(yqiTextureMirrorY, normTex->isMirrorV.getValue() ? True : False, False);
    }
    YqnUtil::replaceManip(previewObject);
    // A fresh copy agrees with its object, so nothing waits to be carried over.
    mappingChanged = 0;
    updatePending = 0;
    // The mapping mode belongs to the preview object that was just replaced, so the current mode
    // is applied again to the new one.
    setEditMapping(editMapping);
    if (dialogOpen()) YqcTextureEditorInitMapping();
    viewAll();
  }
}

YqnRenderKit* YqlTextureEditor::previewRender() {
  // Null without a preview object; callers test the result before using it.
  return previewObject ? (YqnRenderKit*)previewObject->getPart("render", TRUE) : nullptr;
}

void YqlTextureEditor::showSize(float size) {
  if (!dialogOpen()) return;
  char text[64];
  snprintf(text, sizeof text, "%.2f", size);
  XmTextFieldSetString(yqiTextureBumpSizeText, text);
}

void YqlTextureEditor::updateTextureNode(SoTexture2* texture) {
  mainTexture = texture;
  // Without a main object the texture node is merely remembered, and the window is not refreshed.
  if (!mainObject) return;
  SoComplexity* mainComplexity = (SoComplexity*)mainObject->getPart("appearance.complexity", TRUE);
  if (previewObject && mainComplexity)
    YqnUtil::copyFields(previewObject->getPart("appearance.complexity", TRUE), mainComplexity);
  YqnRenderKit* render = (YqnRenderKit*)mainObject->getPart("render", TRUE);
  short component = 0;
  float size = 1.0f;
  if (render && render->getNumTextures() > 0) {
    currentLayer = 0;
    component = render->getTextureComponent(0);
    size = render->getTextureSize(0);
    SoTexture2* layer = render->getTexture(0);
    if (!layer) return;
    copyTexture(editTexture, layer, nullptr, 1);
    if (YqnRenderKit* own = previewRender()) {
      // updateMainScene writes these two fields back to the object with layer 0. Without this copy
      // an update would replace them by the preview's own values.
      own->originalTexturePath = render->originalTexturePath.getValue();
      own->originalFormat = render->originalFormat.getValue();
    }
  }
  if (!dialogOpen()) return;
  // The channel count is derived from the stored component and not from the image: component 0 is
  // shown as a three-channel colour image, another component as a single channel.
  updateTextureComponentUI(component == 0 ? 3 : 1);
  updateTextureUI(nullptr, mainComplexity, render);
  updateTextureLayerUI();
  showSize(size);
  deselectCurrentItem(1);
}

// Builds the preview scene in an order that matters: the lights and editTexture come before the
// object they act on, and the object comes last for viewAll. The light switch is the project's own
// node, not a copy, so changes to the project's lights show in the preview too.
void YqlTextureEditor::buildScene() {
  previewRoot = new SoSelection;
  previewRoot->ref();
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (SoSwitch* lights = manager ? manager->getLightsSwitch() : nullptr) previewRoot->addChild(lights);
  previewRoot->addChild(new SoGroup);
  editTexture = (SoTexture2*)SoTexture2::getClassTypeId().createInstance();
  editTexture->ref();
  previewRoot->addChild(editTexture);
  defaultObject = YqnPotterKit::newDefault();
  defaultObject->ref();
  setPreviewLook(defaultObject);
  defaultObject->setPart("appearance.texture2", editTexture);
  setPreviewObject(defaultObject);
  mainTexture = nullptr;
}

void YqlTextureEditor::viewAll() {
  if (!viewer || !previewRoot || previewRoot->getNumChildren() == 0) return;
  viewer->viewAll(previewRoot->getChild(previewRoot->getNumChildren() - 1), 1.5f);
}

// ---- editing the current layer ------------------------------------------------------------

void YqlTextureEditor::selectTexture(const char* name) {
  // The name goes into both the current layer and editTexture, which keeps the stored layer and
  // the edited node in step. The render kit is handed along for layer 0 alone, since the original
  // path and format are carried over with that layer.
  if (!name) return;
  YqnRenderKit* render = previewRender();
  YqnRenderKit* origin = currentLayer == 0 ? render : nullptr;
  if (render)
    if (SoTexture2* layer = render->getTexture(currentLayer)) setFilename(layer, name, nullptr, origin);
  setFilename(editTexture, name, nullptr, origin);
  SbVec2s size;
  int channels = 0;
  editTexture->image.getValue(size, channels);
  int width = size[0], height = size[1];
  bool known = width > 0 && height > 0;
  // An image already in the node gives the size; otherwise the file is asked. When both fail, the
  // channel count 0 makes updateTextureComponentUI leave the menu alone.
  if (!known) known = YquImageUtil::getImageSize(name, width, height, channels) != 0;
  if (!known) channels = 0;
  if (known && dialogOpen() && palette && palette->listType == YqxPalette::GRAPHICAL && !cannotTextureShown) {
    YqcLabelSetStringAndResize(yqiTextureNameLabel, dialog, name, 30, 40);
    char text[128];
    snprintf(text, sizeof text, "%d x %d  (%d components)", width, height, channels);
    YqcLabelSetString(yqiTextureSizeLabel, text);
  }
  updateTextureComponentUI(channels);
  updateTextureUI(nullptr, previewObject ? (SoComplexity*)previewObject->getPart("appearance.complexity", TRUE) : nullptr,
                  nullptr);
  computeTexCoords(nullptr);
  updateMainScene(0);
}

void YqlTextureEditor::setWrap(textureOption option) {
  // Both directions are set together, so one pair of buttons can show them. Another option changes
  // neither.
  if (option == REPEAT) {
    editTexture->wrapS = SoTexture2::REPEAT;
    editTexture->wrapT = SoTexture2::REPEAT;
  } else if (option == CLAMP) {
    editTexture->wrapS = SoTexture2::CLAMP;
    editTexture->wrapT = SoTexture2::CLAMP;
  }
  updateMainScene(0);
}

void YqlTextureEditor::setModel(textureOption option) {
  // DECAL is accepted when editTexture names an image file; without one the model stays as it was.
  if (option == MODULATE) editTexture->model = SoTexture2::MODULATE;
  else if (option == DECAL && editTexture->filename.getValue().getLength() > 0) editTexture->model = SoTexture2::DECAL;
  else if (option == BLEND) editTexture->model = SoTexture2::BLEND;
  updateMainScene(0);
}

void YqlTextureEditor::setComponent(short component) {
  if (YqnRenderKit* render = previewRender()) render->setTextureComponent(currentLayer, component);
  updateMainScene(0);
}

void YqlTextureEditor::setSize(float value, int relative) {
  if (YqnRenderKit* render = previewRender()) {
    if (!relative) {
      render->setTextureSize(currentLayer, value);
    } else {
      // A relative value is added to the stored size: 1.00 and a step of 0.25 give 1.25, which is
      // then shown in the text field. An absolute value is stored without rewriting the field.
      float size = render->getTextureSize(currentLayer) + value;
      render->setTextureSize(currentLayer, size);
      showSize(size);
    }
  }
  updateMainScene(0);
}

void YqlTextureEditor::setQuality(int quality) {
  // The slider counts in tenths: 7 stands for a texture quality of about 0.7.
  if (!previewObject) return;
  ((SoComplexity*)previewObject->getPart("appearance.complexity", TRUE))->textureQuality = 0.1f * quality;
}

void YqlTextureEditor::setLayer(int layer) {
  // Switching layers is not an edit, yet the refresh below may reach updateMainScene and set the
  // flag. The earlier state is therefore kept and put back at the end.
  int pending = updatePending;
  YqnRenderKit* render = previewRender();
  SoTexture2* texture = nullptr;
  short component = 0;
  float size = 1.0f;
  if (render) {
    int count = render->getNumTextures();
    // A layer equal to the count is let through, one past the last index; a higher one is cut to
    // it. With 2 textures a request for 5 gives layer 2.
    if (layer > count) {
      currentLayer = count;
      if (dialogOpen()) XmScaleSetValue(yqiTextureLayer, count > 20 ? 20 : count);
    } else {
      currentLayer = layer < 0 ? 0 : layer;
    }
    texture = render->getTexture(currentLayer);
    // When the render kit yields no texture for the layer, the editor goes back to layer 0 without
    // loading anything.
    if (!texture) {
      currentLayer = 0;
      if (dialogOpen()) XmScaleSetValue(yqiTextureLayer, 0);
      return;
    }
    component = render->getTextureComponent(currentLayer);
    size = render->getTextureSize(currentLayer);
    copyTexture(editTexture, texture, nullptr, 1);
    // The preview object has one texture transform for editing, so it has to receive that of the
    // layer now shown. updateMainScene copies it back the other way.
    if (SoTexture2Transform* transform = layerTransform(render, currentLayer))
      YqnUtil::copyFields(previewObject->getPart("texture2Transform", TRUE), transform);
  }
  // Showing a layer never changes what it stores: the component menu
  // follows the layer's component (see updateTextureUI) and no stored code
  // is rewritten here.
  if (dialogOpen()) {
    // A count of 0 matches neither case in updateTextureComponentUI, so the component menu is not
    // forced to another entry.
    updateTextureComponentUI(0);
    updateTextureUI(texture, previewObject ? (SoComplexity*)previewObject->getPart("appearance.complexity", TRUE) : nullptr,
                    render);
    updateTextureLayerUI();
    showSize(render ? size : 1.0f);
  }
  (void)component;
  updatePending = pending;
}

void YqlTextureEditor::setAutomaticUpdate(int on) {
  automaticUpdate = on ? 1 : 0;
  // Switching it on carries waiting edits over at once, as the update button is disabled from then
  // on.
  if (automaticUpdate) updateMainScene(1);
  if (dialogOpen()) sensitive(yqiTextureUpdate, !automaticUpdate && texturable == 1);
}

// Works in two stages. The first stores editTexture and the transform in the preview's current
// layer, even if the object is not updated, so that a change of layer does not lose them. The
// second writes the layers, and a changed mapping, to mainObject; it runs when updates are
// automatic or force is set. An error return in the second stage leaves updatePending and
// mappingChanged as they were, so the update can be tried again.
void YqlTextureEditor::updateMainScene(int force) {
  YqnRenderKit* render = previewRender();
  if (render) {
    SoTexture2* layer = render->getTexture(currentLayer);
    if (!layer) return;
    copyTexture(layer, editTexture, nullptr, 1);
    if (SoTexture2Transform* transform = layerTransform(render, currentLayer))
      YqnUtil::copyFields(transform, previewObject->getPart("texture2Transform", TRUE));
  }
  if (!mainTexture || texturable == 0) return;
  if (!automaticUpdate && !force) {
    updatePending = 1;
    return;
  }
  // Below, layer 0 is written together with the preview object's texture transform, which must
  // then be the one of layer 0. The current layer was stored above, so switching loses nothing.
  if (currentLayer != 0) setLayer(0);
  YqnRenderKit* main = mainObject ? (YqnRenderKit*)mainObject->getPart("render", TRUE) : nullptr;
  if (!main || !render) return;
  for (int i = 0; i < render->getNumTextures(); i++) {
    SoTexture2* from = render->getTexture(i);
    SoTexture2* to = main->getTexture(i);
    SoTexture2Transform* fromTransform = layerTransform(render, i);
    SoTexture2Transform* toTransform = layerTransform(main, i);
    if (!from || !to) break;
    std::string name = from->filename.getValue().getString();
    // Remote addresses and bare names are kept. A local path is split: /pics/wood.rgb becomes the
    // name wood.rgb, with the full path kept as source for the copy or link.
    if (!YqnVRMLUtil::isRemoteURL(name.c_str()) && name.find('/') != std::string::npos) {
      std::string source = name;
      name = name.substr(name.rfind('/') + 1);
      YqmProject* project = YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getProject() : nullptr;
      if (!project || project->sceneDir.empty()) {
        YqmError::userError("Could not open scene directory in current project.");
        return;
      }
      const std::string& scenes = project->sceneDir;
      // When the scene folder already has a file of that name, it is used as it stands and nothing
      // is copied or linked.
      if (!YquSystem::fileExists(scenes.c_str(), name.c_str(), 0)) {
        std::string place = scenes + "/" + name;
        if (storageType == COPY) {
          if (YquSystem::cp(source.c_str(), place.c_str(), 0) != 1) {
            YqmError::userError(
                "ERROR: Could not copy image to project palette. Please check for write permissions in directory: ",
                scenes.c_str());
            return;
          }
        } else if (storageType != ENCODE) {
          if (YquSystem::ln(source.c_str(), place.c_str()) != 1) {
            YqmError::userError(
                "ERROR: Could not link image to project palette. Please check for write permissions in directory: ",
                scenes.c_str());
            return;
          }
        }
      }
      // The layer now names the file in the scene folder by its bare name,
      // which the working folder (the scene folder) resolves and a saved
      // scene keeps wherever its project moves.
      if (storageType == ENCODE) name = source;
    }
    if (i == 0) {
      main->originalTexturePath = render->originalTexturePath.getValue();
      main->originalFormat = render->originalFormat.getValue();
    }
    copyTexture(to, from, name.c_str(), 1);
    if (fromTransform && toTransform) YqnUtil::copyFields(toTransform, fromTransform);
    main->setTextureComponent(i, render->getTextureComponent(i));
    main->setTextureSize(i, render->getTextureSize(i));
    // With a nonzero texture mode the object's own texture node, transform and complexity follow
    // layer 0 as well, besides the layer list of its render kit.
    if (i == 0 && main->getTextureMode()) {
      copyTexture(mainTexture, from, name.c_str(), 1);
      YqnUtil::copyFields(mainObject->getPart("texture2Transform", TRUE), previewObject->getPart("texture2Transform", TRUE));
      YqnUtil::copyFields(mainObject->getPart("appearance.complexity", TRUE),
                          previewObject->getPart("appearance.complexity", TRUE));
    }
  }
  // The mapping is copied when it was edited, which spares the object new texture coordinates
  // after a mere change of image. The type, the mirroring and the transform are set before
  // computeTexCoords uses them.
  if (mappingChanged) {
    YqnNormTexKit* mainNormTex = (YqnNormTexKit*)mainObject->getPart("normTex", TRUE);
    YqnNormTexKit* ownNormTex = (YqnNormTexKit*)previewObject->getPart("normTex", TRUE);
    mainNormTex->texCoordType = ownNormTex->texCoordType.getValue();
    mainNormTex->isMirrorU = ownNormTex->isMirrorU.getValue();
    mainNormTex->isMirrorV = ownNormTex->isMirrorV.getValue();
    mainNormTex->copyXform(ownNormTex);
    computeTexCoords(mainObject);
  }
  updatePending = 0;
  mappingChanged = 0;
}

// ---- dialog refresh ----------------------------------------------------------------------

void YqlTextureEditor::updateTextureUI(SoTexture2* texture, SoComplexity* complexity, YqnRenderKit* render) {
  if (!dialogOpen()) return;
  // A null texture stands for the one being edited.
  if (!texture) texture = editTexture;
  for (int option = SCALE_X; option <= ROTATE; option++) updateTextureFieldAndSlider((textureOption)option);
  // One pair of buttons shows both directions, so it is left alone when they differ.
  if (texture->wrapS.getValue() == texture->wrapT.getValue()) {
    bool repeat = texture->wrapS.getValue() == SoTexture2::REPEAT;
    XmToggleButtonSetState(yqiTextureWrapRepeat, repeat ? True : False, False);
    XmToggleButtonSetState(yqiTextureWrapClamp, repeat ? False : True, False);
  }
  // BLEND has no button in this pair, and with it both keep their state.
  if (texture->model.getValue() == SoTexture2::MODULATE) {
    XmToggleButtonSetState(yqiTextureModelModulate, True, False);
    XmToggleButtonSetState(yqiTextureModelDecal, False, False);
  } else if (texture->model.getValue() == SoTexture2::DECAL) {
    XmToggleButtonSetState(yqiTextureModelModulate, False, False);
    XmToggleButtonSetState(yqiTextureModelDecal, True, False);
  }
  // Setting the menu's history shows the entry without going through setComponent. A component
  // without an entry, such as 2, leaves the menu as it was.
  if (render && render->textureComponent.getNum() > 0) {
    Widget shown = nullptr;
    switch (render->getTextureComponent(currentLayer)) {
      case 0: shown = yqiTextureComponentIntensity; break;
      case 1: shown = yqiTextureComponentTransparency; break;
      case 3: shown = yqiTextureComponentReflectivity; break;
      case 4: shown = yqiTextureComponentShininess; break;
      case 5: shown = yqiTextureComponentBump; break;
      default: break;
    }
    if (shown) XtVaSetValues(yqiTextureComponent, XmNmenuHistory, shown, nullptr);
  }
  if (render) showSize(render->getTextureSize(currentLayer));
  if (complexity) {
    float quality = complexity->textureQuality.getValue() * 10;
    // The test is written as a negation so that a value that is not a number also gives 0, since
    // converting it to int would be undefined. The rest is cut to 0 to 10 and truncated: 0.73
    // shows as 7.
    XmScaleSetValue(yqiTextureQuality, !(quality >= 0) ? 0 : quality > 10 ? 10 : (int)quality);
  }
  // The slider is given 20 at most, while currentLayer itself may be higher.
  XmScaleSetValue(yqiTextureLayer, currentLayer > 20 ? 20 : currentLayer);
}

// Fits the controls to the image's channel count, and may change the component of the current
// layer with them. A single channel can drive bump, shininess, reflectivity or transparency; three
// or four channels are treated as colour. Other counts, such as 0 or 2, change nothing.
void YqlTextureEditor::updateTextureComponentUI(int channels) {
  if (!dialogOpen()) return;
  Widget shown = nullptr;
  XtVaGetValues(yqiTextureComponent, XmNmenuHistory, &shown, nullptr);
  auto channelControls = [](int on) {
    sensitive(yqiTextureComponentBump, on);
    sensitive(yqiTextureComponentShininess, on);
    sensitive(yqiTextureComponentReflectivity, on);
    sensitive(yqiTextureBumpSizeFrame, on);
    sensitive(yqiTextureBumpSizeText, on);
    sensitive(yqiTextureBumpSizeLabel, on);
  };
  if (channels == 1) {
    channelControls(1);
    sensitive(yqiTextureComponentTransparency, 1);
    sensitive(yqiTextureModelTypeLabel, 0);
    sensitive(yqiTextureModelTypeFrame, 0);
    XmToggleButtonSetState(yqiTextureModelModulate, True, False);
    XmToggleButtonSetState(yqiTextureModelDecal, False, False);
    // Intensity is not kept for a single channel, so the menu and the layer move to transparency,
    // component 1. setComponent runs updateMainScene, so a caller that merely refreshes the window
    // has to reset or restore updatePending.
    if (shown == yqiTextureComponentIntensity) {
      XtVaSetValues(yqiTextureComponent, XmNmenuHistory, yqiTextureComponentTransparency, nullptr);
      setComponent(1);
    }
  } else if (channels == 3 || channels == 4) {
    channelControls(0);
    sensitive(yqiTextureComponentTransparency, channels == 4);
    sensitive(yqiTextureModelTypeLabel, 1);
    sensitive(yqiTextureModelTypeFrame, 1);
    // Colour images go back to intensity, component 0, whichever entry was shown before.
    if (shown != yqiTextureComponentIntensity) {
      XtVaSetValues(yqiTextureComponent, XmNmenuHistory, yqiTextureComponentIntensity, nullptr);
      setComponent(0);
    }
  }
}

void YqlTextureEditor::updateTextureLayerUI() {
  if (!dialogOpen()) return;
  // Mirroring and the texture model are offered for layer 0 alone and disabled on the layers above
  // it.
  int first = currentLayer == 0;
  sensitive(yqiTextureMirrorX, first);
  sensitive(yqiTextureMirrorY, first);
  sensitive(yqiTextureModel, first);
  sensitive(yqiTextureModelTypeLabel, first);
}

// ---- settings ----------------------------------------------------------------------------

void YqlTextureEditor::resourceCB(const char* key, void* data, void* value) {
  YqlTextureEditor* self = (YqlTextureEditor*)data;
  if (!self || !key || !value) return;
  if (!strcmp(key, "Texture.paletteDir")) {
    // Before the first opening there is no palette to tell; makePalette reads the folder from the
    // resource then. An existing palette is rebuilt if the window exists, so that its list follows
    // the new folder.
    if (self->palette) {
      self->palette->setPersonalPalDir((const char*)value);
      if (Widget shell = YqcTextureEditorGetDialog())
        self->palette->build(YqmXt::getSubWidget(shell), yqiTexturePaletteLabel1, yqiTexturePaletteLabel2);
    }
  } else if (!strcmp(key, "Texture.autoUpdate")) {
    // A nonzero number counts as on. The flag is merely stored, without the immediate update that
    // setAutomaticUpdate makes.
    self->automaticUpdate = atoi((const char*)value) ? 1 : 0;
  } else if (!strcmp(key, "Texture.linkType")) {
    self->storageType = atoi((const char*)value);
  }
}

void YqlTextureEditor::resourceUpdateCB(const char* key, void* data, char** value) {
  YqlTextureEditor* self = (YqlTextureEditor*)data;
  // The opposite direction of resourceCB: the editor's present state is written as text into the
  // resource manager's buffer, limited to VALUE_SIZE. While no palette exists the two palette
  // entries leave the buffer alone, so the stored settings are not overwritten by empty ones.
  if (!self || !key || !value || !*value) return;
  const int size = YqmResourceMgr::VALUE_SIZE;
  YqxPalette* p = self->palette;
  if (!strcmp(key, "Texture.paletteDir") && p)
    snprintf(*value, size, "%s", p->getPersonalDir().c_str());
  else if (!strcmp(key, "Texture.curPalette") && p && p->getPaletteName())
    snprintf(*value, size, "%s", p->getPaletteName());
  else if (!strcmp(key, "Texture.autoUpdate"))
    snprintf(*value, size, "%d", self->automaticUpdate);
  else if (!strcmp(key, "Texture.linkType"))
    snprintf(*value, size, "%d", self->storageType);
}
