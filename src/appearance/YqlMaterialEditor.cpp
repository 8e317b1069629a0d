/*
 * Edits the surface material of the selected objects and writes each change into them as an
 * undoable step. One working material stands between two kinds of editor (a simple and a full
 * one), a palette, a colour window and the objects: a selection is copied into it through
 * selectionCallback() and setIndex(), and a change made in an editor comes back through
 * materialChangedCB() to applyChange(). That spreads it over the leaves of the selected kits,
 * giving a kit that still uses the shared default material a copy of its own first. While a
 * selection is being loaded, materialLoaded is 0 and the echoes of the editors are dropped. Undo
 * steps are filled before anything is written, in the order undoCB() reads them back.
 */
#include "YqlMaterialEditor.h"

#include <Inventor/SoLists.h>
#include <Inventor/SoPath.h>
#include <Inventor/Xt/SoXt.h>
#include <Inventor/Xt/SoXtMaterialEditor.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/TextF.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "SoXtMaterialEditorGizmo.h"
#include "YqcMaterialEditor.h"
#include "YqlFaceHooks.h"
#include "YqlPhotorealEditor.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmSettings.h"
#include "YqmTool.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnFullPath.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtUndo.h"
#include "YqtUndoNode.h"
#include "YqxColorEditor.h"
#include "YqxPalette.h"
#include "sgwidgets/SgThumbWheel.h"

namespace {

// The name is the mark of sharing: editMaterial() and applyChange() know the shared material by
// it, so a material that belongs to one kit must not carry it.
const char* const kDup = "Tarvo_Material_dup";

// May be null, so the callers test the result before using it.
YqlPhotorealEditor* photoreal() {
  return YqmToolMgr::toolOf<YqlPhotorealEditor>(YqmToolMgr::PHOTOREAL);
}

// Null without a tool manager or without the tool; callers use that as the test before they go
// through YqlFaceHooks.
YqmTool* faces() {
  return YQM_MAIN.toolMgr ? YQM_MAIN.toolMgr->getTool(YqmToolMgr::FACES) : nullptr;
}

// The leaves of an object: itself, or every member of a group.
void leaves(YqnTarvoKit* kit, SoBaseList& out) {
  // The caller's list is reused from object to object, so it is emptied first. A group without
  // members leaves it empty, and nothing is then written for that group; a plain object gives a
  // list of one, itself.
  out.truncate(0);
  kit->getGroupedChildren(out);
  if (out.getLength() == 0 && !YqnTarvoKit::isGroupObj(kit)) out.append(kit);
}

// Presses of a mouse button anywhere in the program, counted as they are
// dispatched: a drag continues only while no new press came.
unsigned long pressSerial = 0;
XtEventDispatchProc defaultPressDispatch = nullptr;
// Counts, then passes the press on to the dispatcher that was there before, so the widgets still
// receive it. Without that call button presses would stop here.
Boolean countPress(XEvent* event) {
  pressSerial++;
  return defaultPressDispatch ? defaultPressDispatch(event) : XtDispatchEventToWidget(XtWindowToWidget(event->xany.display, event->xany.window), event);
}
// Runs once. A second installation would get countPress back as the previous dispatcher, and
// countPress would then call itself without end. Without a shell the flag stays unset, so a later
// call tries again.
void installPressCounter() {
  static bool installed = false;
  if (installed || !YQM_MAIN.shell) return;
  installed = true;
  defaultPressDispatch = XtSetEventDispatcher(XtDisplay(YQM_MAIN.shell), ButtonPress, countPress);
}

// Compares value 0 of the six fields; further per-face or per-vertex values play no part.
bool sameFirstValues(const SoMaterial* a, const SoMaterial* b) {
  return a->ambientColor[0] == b->ambientColor[0] && a->diffuseColor[0] == b->diffuseColor[0] &&
         a->specularColor[0] == b->specularColor[0] && a->emissiveColor[0] == b->emissiveColor[0] &&
         a->shininess[0] == b->shininess[0] && a->transparency[0] == b->transparency[0];
}

// Leaves out the emissive colour, which an Overall change does not write: counting it would make
// an undo step for a change that alters nothing.
bool sameOverallValues(const SoMaterial* a, const SoMaterial* b) {
  return a->ambientColor[0] == b->ambientColor[0] && a->diffuseColor[0] == b->diffuseColor[0] &&
         a->specularColor[0] == b->specularColor[0] && a->shininess[0] == b->shininess[0] &&
         a->transparency[0] == b->transparency[0];
}

// The call is made for the folder it writes into the buffer; its result is not used here.
std::string userMaterialsDefault() {
  char folder[1024] = "";
  YqmSettings::isUserDirCreated(folder);
  return std::string(folder) + "/materials";
}

}  // namespace

// Made at the first call and kept by a reference that is not given back, so the node outlives the
// kits that use it. Whoever wants to change such a material goes through editMaterial() or
// ownMaterial() first, or the change would show on every object that shares it.
SoMaterial* YqlMaterialEditor::sharedDefaultMaterial() {
  static SoMaterial* material = nullptr;
  if (!material) {
    material = new SoMaterial;
    material->ref();
    material->setName(kDup);
  }
  return material;
}

YqlMaterialEditor::YqlMaterialEditor(SoSelection* sel)
    : YqmSelOperation(sel), paletteBuilt(0), dialog(nullptr), editorType(1), working(new SoMaterial),
      fullFrame(nullptr), simpleFrame(nullptr), simpleEditor(nullptr), fullEditor(nullptr),
      paletteView(nullptr), fileList(nullptr), refractionWheel(nullptr), lastWheelAngle(0), palette(nullptr),
      colorEditor(nullptr), colorShown(0), automaticUpdate(1), binding(OVERALL), materialLoaded(0),
      wwwInlineShown(0), dragStep(nullptr), dragWindow(0) {
  strcpy(toolName, "Material");
  cancelCB = YqcCancelMaterialEditor;
  showTitle = 1;
  working->ref();
  sharedDefaultMaterial();
  char folder[1024] = "";
  // The user folder comes before the resources, because the default of Material.paletteDir is
  // built from it.
  if (!YqmSettings::isUserDirCreated(folder)) YqmSettings::createUserDir(nullptr);
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) {
    std::string personal = userMaterialsDefault();
    int one = 1, zero = 0, sliders = 4;
    // Resources with resourceCB are taken over into members or the palette when they are set; the
    // two without it that belong to Material are read when needed, curPalette in makePalette() and
    // browser in activate(). resourceUpdateCB hands the present values back.
    r->create("Material.paletteDir", resourceCB, YqmResourceMgr::STRING, personal.c_str(), this, resourceUpdateCB);
    r->create("Material.curPalette", nullptr, YqmResourceMgr::STRING, "Tarvo_metal", this, resourceUpdateCB);
    r->create("Material.autoUpdate", resourceCB, YqmResourceMgr::BOOLEAN, &one, this, resourceUpdateCB);
    r->create("Material.editorType", resourceCB, YqmResourceMgr::INT, &one, this, resourceUpdateCB);
    r->create("Material.browser", nullptr, YqmResourceMgr::INT, &zero, this, resourceUpdateCB);
    r->create("Color.sliderType", nullptr, YqmResourceMgr::INT, &sliders, this, resourceUpdateCB);
    r->create("Color.wysiwyg", nullptr, YqmResourceMgr::BOOLEAN, &zero, this, resourceUpdateCB);
    r->create("Color.updateFrequency", nullptr, YqmResourceMgr::INT, &zero, this, resourceUpdateCB);
  }
}

YqlMaterialEditor::~YqlMaterialEditor() {
  // The resource manager holds this object as user data of its callbacks, so it is told to let go
  // before the members disappear.
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) r->removeUserData(this);
  if (object) object->unref();
  object = nullptr;
  working->unref();
  delete refractionWheel;
}

// SO_MATERIAL_DIR names the system folder outright; otherwise it is built from VADADEVIZ, so a
// root of /opt/viz gives /opt/viz/subsystems/materials. An empty or absent personal folder becomes
// the current directory.
void YqlMaterialEditor::makePalette() {
  const char* env = getenv("SO_MATERIAL_DIR");
  const char* root = getenv("VADADEVIZ");
  std::string system = env ? env : std::string(root ? root : "") + "/subsystems/materials";
  YqmResourceMgr* r = YQM_MAIN.resourceMgr;
  const char* personal = r ? r->getString("Material.paletteDir") : nullptr;
  const char* current = r ? r->getString("Material.curPalette") : "Tarvo_metal";
  palette = new YqxPalette("Material", system.c_str(), personal && *personal ? personal : ".", paletteSelectCB,
                           paletteSaveCB, this, current);
}

int YqlMaterialEditor::activate() {
  if (active) return 1;
  dialog = YqcMaterialEditorGetDialog();
  Widget form = dialog ? YqmXt::getSubWidget(dialog) : nullptr;
  if (!palette) makePalette();
  // The palette is built into the form once; later activations find it there. The list type is set
  // right after building, from the stored browser choice.
  if (!paletteBuilt && form) {
    palette->build(form, yqiMaterialPaletteLabel1, yqiMaterialPaletteLabel2);
    YqmResourceMgr* r = YQM_MAIN.resourceMgr;
    palette->setListType(r && r->getInt("Material.browser") ? YqxPalette::FILE_LIST : YqxPalette::GRAPHICAL);
    paletteBuilt = 1;
  }
  if (!refractionWheel && yqiMaterialRefractionFrame) {
    refractionWheel = new SgThumbWheel(yqiMaterialRefractionFrame, "refractionWheel", true);
    refractionWheel->addValueChangedCallback(refractionThumbCB, this);
  }
  if (refractionWheel) {
    refractionWheel->setSize(112, 20);
    refractionWheel->show();
    // The wheel reports radians and the editor keeps degrees. Starting from the angle the wheel
    // has now makes the first turn count as a difference and not as a jump from 0.
    lastWheelAngle = refractionWheel->getValue() * 180.0f / float(M_PI);
  }
  if (form) {
    setEditor();
    setListGizmo();
  }
  if (YqlPhotorealEditor* p = photoreal()) p->activate();
  // The base class is activated before the selection is read: selectionCallback() returns at once
  // while the tool is inactive and the colour window is closed.
  YqmTool::activate();
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  selectionCallback(manager ? manager->getSelectedPath(-1) : nullptr);
  showObjectTitle();
  return 1;
}

int YqlMaterialEditor::deactivate() {
  if (!active) return 0;
  // Without the dialog setMaterial() no longer feeds the editors; activate() fetches it again.
  dialog = nullptr;
  if (YqlPhotorealEditor* p = photoreal()) p->deactivate();
  YqmTool::deactivate(0);
  // Closed, it holds no object (the Color window goes on with the selection).
  if (!colorShown) removeObj(object);
  return 1;
}

// Loads the object at the end of the path. If that is no Tarvo kit, the object of the first active
// tool from FACES onward is taken. Returns 0, keeping the former object, when no material is
// found.
int YqlMaterialEditor::selectionCallback(SoPath* path) {
  if (!active && !colorShown) return 0;
  SoNode* tail = path ? yqnFullTail(path) : nullptr;
  YqnTarvoKit* kit = nullptr;
  SoMaterial* material = nullptr;
  if (tail && tail->isOfType(YqnTarvoKit::getClassTypeId())) {
    kit = (YqnTarvoKit*)tail;
    material = (SoMaterial*)kit->getPart("appearance.material", TRUE);
  } else if (YQM_MAIN.toolMgr) {
    for (int type = YqmToolMgr::FACES; type < YqmToolMgr::NUM_TOOLS && !kit; type++) {
      YqmTool* tool = YQM_MAIN.toolMgr->getTool((YqmToolMgr::ToolType)type);
      if (tool && tool->active && tool->object && tool->object->isOfType(YqnTarvoKit::getClassTypeId())) {
        kit = (YqnTarvoKit*)tool->object;
        material = (SoMaterial*)kit->getPart("material", TRUE);
      }
    }
  }
  if (kit && YqnTarvoKit::getType(kit) == YqnTarvoKit::WWWINLINE && !wwwInlineShown) {
    wwwInlineShown = 1;
    YqmError::userError("You cannot edit the material properties of an object of type WWWInline!");
  }
  if (!material) return 0;
  // The new kit is referenced before the old one is released: both may be the same node, and the
  // other order could delete it in between.
  kit->ref();
  if (object) object->unref();
  object = kit;
  select(kit);
  // From here until the flag is set again, changes reported by the editors are dropped by
  // materialChangedCB(). Otherwise showing an object's material would write it straight back to
  // the selection and leave an undo step.
  materialLoaded = 0;
  binding = getBinding(kit);
  attach(material);
  if (YqlPhotorealEditor* p = photoreal()) p->attach((YqnRenderKit*)kit->getPart("render", TRUE));
  // After attach() has loaded the first values, this reloads the working material from the face or
  // vertex entry that applies, if the object is bound that way.
  setIndex(-1);
  YqcMaterialEditorUpdateUI();
  materialLoaded = 1;
  return YqmSelOperation::selectionCallback(path);
}

int YqlMaterialEditor::deselectionCallback(SoPath*) { return 1; }

// A kit other than the present object is ignored. The base class is called while the reference
// from selectionCallback() still holds the kit; the reference is given up afterwards.
void YqlMaterialEditor::removeObj(SoSeparatorKit* kit) {
  if (!kit || kit != object) return;
  YqmSelOperation::removeObj(kit);
  object->unref();
  object = nullptr;
}

void YqlMaterialEditor::attach(SoMaterial* material) {
  if (material) setMaterial(*material);
}

void YqlMaterialEditor::setMaterial(const SoMaterial& material) {
  // The editors get the material while the working one still holds the
  // old: with automatic update they apply it (a palette pick colours the
  // selection), and an unchanged material is no change to them.
  if (dialog && YqcMaterialEditorGetDialog()) {
    if (fullEditor) fullEditor->setMaterial(material);
    if (simpleEditor) simpleEditor->setMaterial(&material);
  }
  copyMaterial(working, &material, 0, 0);
  if (colorShown && colorEditor) colorEditor->setColor(material.diffuseColor[0]);
}

// The simple editor keeps a material of its own, while the full editor is attached to the working
// one. Null until the editor of the present type is built, which update() and copyMaterial()
// accept.
SoMaterial* YqlMaterialEditor::getMaterial() {
  if (editorType == 1) return simpleEditor ? simpleEditor->getMaterial() : nullptr;
  return fullEditor ? working : nullptr;
}

// A source field shorter than the index gives its last value (the first of
// a field that holds one): a per-face material keeps one ambient colour.
void YqlMaterialEditor::copyMaterial(SoMaterial* to, const SoMaterial* from, int d, int s) {
  // Copies entry s of the source to entry d of the target. Negative indices, null and a copy onto
  // itself do nothing, so callers need not test for them.
  if (!to || !from || to == from || d < 0 || s < 0) return;
  auto at = [s](const auto& field) { return field[std::min(s, field.getNum() - 1)]; };
  if (from->diffuseColor.getNum() > 0) to->diffuseColor.set1Value(d, at(from->diffuseColor));
  if (from->transparency.getNum() > 0) to->transparency.set1Value(d, at(from->transparency));
  // Only diffuse colour and transparency vary from entry to entry. With d = 3 those two get a
  // fourth value, while the ambient, specular, emissive and shininess values of the target stay as
  // they are; with d = 0 all six are written.
  if (d != 0) return;
  if (from->ambientColor.getNum() > 0) to->ambientColor.set1Value(0, at(from->ambientColor));
  if (from->specularColor.getNum() > 0) to->specularColor.set1Value(0, at(from->specularColor));
  if (from->emissiveColor.getNum() > 0) to->emissiveColor.set1Value(0, at(from->emissiveColor));
  if (from->shininess.getNum() > 0) to->shininess.set1Value(0, at(from->shininess));
}

// Call this before writing to a kit's material and go on with the returned pointer: if the
// material was the shared one, the kit now holds a copy and the old pointer still means the shared
// node.
SoMaterial* YqlMaterialEditor::editMaterial(SoMaterial* material, SoNode* kit) {
  if (!material || !kit) return material;
  const char* name = YqnUtil::getName(material);
  if (!name || strcmp(name, kDup) != 0) return material;
  return ownMaterial(material, kit);
}

SoMaterial* YqlMaterialEditor::ownMaterial(SoMaterial* material, SoNode* kit) {
  SoMaterial* copy = (SoMaterial*)YqnUtil::copyNode(material);
  ((YqnTarvoKit*)kit)->setPart("appearance.material", copy);
  // With its new name the copy is no longer taken for the shared material, so the next edit writes
  // to it directly instead of copying again.
  YqnUtil::setName(copy, "Tarvo_Material");
  return copy;
}

YqlMaterialEditor::Binding YqlMaterialEditor::getBinding(YqnTarvoKit* kit) {
  if (!kit) return OVERALL;
  // FALSE asks for the part without creating it, so looking at an object adds no binding node. A
  // missing node, or a binding other than the two indexed ones, counts as OVERALL.
  SoMaterialBinding* b = (SoMaterialBinding*)kit->getPart("materialBinding", FALSE);
  int value = b ? b->value.getValue() : SoMaterialBinding::OVERALL;
  return value == SoMaterialBinding::PER_FACE_INDEXED     ? PER_FACE
         : value == SoMaterialBinding::PER_VERTEX_INDEXED ? PER_VERTEX
                                                          : OVERALL;
}

// Per-face and per-vertex materials are offered for an object of type FACES; OVERALL is possible
// even with no object.
int YqlMaterialEditor::canBinding(Binding b) {
  if (b == OVERALL) return 1;
  if (b != PER_FACE && b != PER_VERTEX) return 0;
  return object && YqnTarvoKit::getType(object) == YqnTarvoKit::FACES ? 1 : 0;
}

YqnTarvoKit* YqlMaterialEditor::facesObject() {
  YqmTool* f = faces();
  return f && f->object ? (YqnTarvoKit*)f->object : nullptr;
}

void YqlMaterialEditor::setBinding(Binding b) {
  if (!object || b == binding) return;
  binding = b;
  YqnTarvoKit* kit = (YqnTarvoKit*)object;
  // A shared material is replaced before the step records it and before its fields are cut down
  // below, so other objects keep theirs.
  SoMaterial* material = editMaterial((SoMaterial*)kit->getPart("appearance.material", TRUE), kit);
  SoNode* shape = kit->getPart("shape", TRUE);
  SoNode* bindingNode = kit->getPart("materialBinding", TRUE);
  YqtUndoNode* step = new YqtUndoNode("Material Binding", nullptr, nullptr, undoCB, this, 1, 1, 1, 0);
  // Filled before the first change and in the order undoCB() expects: material, shape, binding.
  // The shape carries the material as partner, not the kit, so undoCB() does not take it for the
  // start of another object.
  step->addNode(material, kit);
  if (shape) step->addNode(shape, material);
  step->addNode(bindingNode, kit);
  YqtUndo::set(step, 0);
  // This step is now the newest, so a drag in progress must not go on writing into its older one.
  dragStep = nullptr;
  // Each field is cut to its first value, so an object with 12 face colours starts the new binding
  // with the first colour as its single one.
  if (material->ambientColor.getNum() > 1) material->ambientColor.setNum(1);
  if (material->diffuseColor.getNum() > 1) material->diffuseColor.setNum(1);
  if (material->specularColor.getNum() > 1) material->specularColor.setNum(1);
  if (material->emissiveColor.getNum() > 1) material->emissiveColor.setNum(1);
  if (material->shininess.getNum() > 1) material->shininess.setNum(1);
  if (material->transparency.getNum() > 1) material->transparency.setNum(1);
  // Indexed by Binding, so the order must follow that enumeration.
  static const SoMaterialBinding::Binding values[3] = {
      SoMaterialBinding::OVERALL, SoMaterialBinding::PER_FACE_INDEXED, SoMaterialBinding::PER_VERTEX_INDEXED};
  if (faces())
    YQU_HOOK(YqlFaceHooks, setMaterialBinding)((SoShapeKit*)kit, values[b]);
  else
    ((SoMaterialBinding*)bindingNode)->value = values[b];
}

// Loads one entry of the object's material into the working material; -1 asks the face tool which
// entry applies, and a negative answer falls back to entry 0. Without a loaded object the selected
// one is used.
void YqlMaterialEditor::setIndex(int index) {
  if (!active) return;
  YqnTarvoKit* kit = (YqnTarvoKit*)object;
  if (!kit && YQM_MAIN.projectMgr) kit = YQM_MAIN.projectMgr->getSelectedObj(-1);
  if (!kit) return;
  // Even loading goes through editMaterial(), so a kit with the shared default gets its own copy
  // here, outside any undo step.
  SoMaterial* target = editMaterial((SoMaterial*)kit->getPart("appearance.material", TRUE), kit);
  binding = getBinding(kit);
  YqmTool* f = faces();
  if (index == -1) {
    if (binding == OVERALL || !f)
      index = 0;
    else
      index = binding == PER_VERTEX ? YQU_HOOK(YqlFaceHooks, materialVertex)(target, 0)
                                    : YQU_HOOK(YqlFaceHooks, materialFace)(target, 0);
  }
  copyMaterial(working, target, 0, index < 0 ? 0 : index);
}

// Applies what the visible editor shows, whether or not automatic update is on; it serves the
// manual case and setAutomaticUpdate().
void YqlMaterialEditor::update() {
  if (SoMaterial* m = getMaterial()) applyChange(m);
  if (YqlPhotorealEditor* p = photoreal()) p->update();
}

void YqlMaterialEditor::setAutomaticUpdate(int on) {
  automaticUpdate = on ? 1 : 0;
  if (YqlPhotorealEditor* p = photoreal()) p->automaticUpdate = automaticUpdate;
  if (fullEditor)
    fullEditor->setUpdateFrequency(on ? SoXtMaterialEditor::CONTINUOUS : SoXtMaterialEditor::AFTER_ACCEPT);
  if (simpleEditor) simpleEditor->setApplyOnChange(automaticUpdate);
  // Switching on applies at once what was changed while updating was manual. The update button has
  // no use after that and is greyed.
  if (on) update();
  if (yqiMaterialUpdate && YqcMaterialEditorGetDialog()) XtSetSensitive(yqiMaterialUpdate, on ? False : True);
}

void YqlMaterialEditor::setEditor() {
  Widget form = dialog ? YqmXt::getSubWidget(dialog) : nullptr;
  if (!form) return;
  // A reference, so the widget created below is stored in the member for this editor type. Each
  // type gets its frame and editor at its first use and is afterwards just managed and shown
  // again.
  Widget& frame = editorType == 1 ? simpleFrame : fullFrame;
  if (!frame) {
    frame = XtVaCreateWidget("yqiMaterialEditorFrame", xmFrameWidgetClass, form, XmNx, 17, XmNy, 43, XmNwidth,
                             378, XmNheight, 240, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20,
                             XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20, XmNtopAttachment,
                             XmATTACH_WIDGET, XmNtopWidget, yqiMaterialPaletteLabel2, XmNtopOffset, 4,
                             XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, yqiMaterialSwitchButton,
                             XmNbottomOffset, 4, nullptr);
    if (editorType == 1) {
      simpleEditor = new SoXtMaterialEditorGizmo(frame, nullptr, TRUE);
      simpleEditor->listeners.addCallback((SoCallbackListCB*)materialGizmoChangedCB, this);
    } else {
      fullEditor = new SoXtMaterialEditor(frame, nullptr, TRUE);
      fullEditor->addMaterialChangedCallback(materialChangedCB, this);
    }
  }
  XtManageChild(frame);
  if (editorType == 1) {
    simpleEditor->setSize(SbVec2s(376, 238));
    simpleEditor->setApplyOnChange(automaticUpdate);
    simpleEditor->attach(working);
    simpleEditor->show();
  } else {
    fullEditor->setSize(SbVec2s(376, 238));
    fullEditor->setUpdateFrequency(automaticUpdate ? SoXtMaterialEditor::CONTINUOUS
                                                   : SoXtMaterialEditor::AFTER_ACCEPT);
    fullEditor->attach(working, 0);
    fullEditor->show();
  }
}

void YqlMaterialEditor::switchEditor() {
  // The outgoing editor's state goes into the working material first, because setEditor() attaches
  // the other editor to that. From the full editor this is a copy onto itself and does nothing.
  copyMaterial(working, getMaterial(), 0, 0);
  if (editorType == 1) {
    if (simpleEditor) simpleEditor->hide();
    if (simpleFrame) XtUnmanageChild(simpleFrame);
  } else {
    if (fullEditor) fullEditor->hide();
    if (fullFrame) XtUnmanageChild(fullFrame);
  }
  editorType = editorType == 1 ? 0 : 1;
  setEditor();
}

Widget YqlMaterialEditor::getColorWindow() {
  return colorEditor && colorShown && colorEditor->isVisible() ? colorEditor->getShellWidget() : nullptr;
}

int YqlMaterialEditor::activateColor() {
  if (!colorEditor) {
    colorEditor = new YqxColorEditor(SoXt::getTopLevelWidget(), "materialColorEditor", FALSE);
    colorEditor->setSize(SbVec2s(360, 160));
    colorEditor->applyResourceVal();
    colorEditor->addColorChangedCallback(colorChangedCB, this);
    colorEditor->setWindowCloseCallback(deactivateColor, this);
  }
  // The colour window edits the first diffuse colour of the working material in place;
  // colorChangedCB() relies on this.
  colorEditor->attach(&working->diffuseColor, 0, working);
  colorEditor->show();
  if (Widget shell = colorEditor->getShellWidget()) YqmXt::setIconPixmap(shell);
  // Set before the selection is read, since selectionCallback() accepts either an active tool or a
  // shown colour window.
  colorShown = 1;
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  selectionCallback(manager ? manager->getSelectedPath(-1) : nullptr);
  return 1;
}

// Hides the window but keeps the editor, so activateColor() can show it again. Without user data
// the tool is looked up in the tool manager.
void YqlMaterialEditor::deactivateColor(void* data, SoXtComponent*) {
  YqlMaterialEditor* self = (YqlMaterialEditor*)data;
  if (!self) self = YqmToolMgr::toolOf<YqlMaterialEditor>(YqmToolMgr::MATERIAL);
  if (!self) return;
  self->colorShown = 0;
  if (self->colorEditor) self->colorEditor->hide();
}

// The colour passed in is not needed: the editor has already written it into the working material,
// which is applied as a whole.
void YqlMaterialEditor::colorChangedCB(void* data, const SbColor*) {
  YqlMaterialEditor* self = (YqlMaterialEditor*)data;
  materialChangedCB(data, self ? self->working : nullptr);
}

void YqlMaterialEditor::materialGizmoChangedCB(void* data, SoXtMaterialEditorGizmo* editor) {
  YqlMaterialEditor* self = (YqlMaterialEditor*)data;
  // The editor follows the working material; its echo of a material just
  // loaded is no change.
  if (!self || !editor || sameFirstValues(editor->getMaterial(), self->working)) return;
  materialChangedCB(data, editor->getMaterial());
}

void YqlMaterialEditor::materialChangedCB(void* data, const SoMaterial* material) {
  YqlMaterialEditor* self = (YqlMaterialEditor*)data;
  if (!self && YQM_MAIN.toolMgr) self = YqmToolMgr::toolOf<YqlMaterialEditor>(YqmToolMgr::MATERIAL);
  // The gate for the reports of all three editors: nothing is applied until selectionCallback()
  // has finished loading an object.
  if (!self || !material || !self->materialLoaded) return;
  self->applyChange(material);
}

// A change continues the drag whose step is the newest undo step: the
// program's last event moves a pressed pointer (or releases it) in the same
// window, and no new press came since that step.
int YqlMaterialEditor::recordingContinues() {
  installPressCounter();
  Display* d = YQM_MAIN.shell ? XtDisplay(YQM_MAIN.shell) : nullptr;
  XEvent* e = d ? XtLastEventProcessed(d) : nullptr;
  static unsigned long dragPress = 0;
  bool moving = e && e->type == MotionNotify && (e->xmotion.state & (Button1Mask | Button2Mask | Button3Mask));
  bool releasing = e && e->type == ButtonRelease;
  bool pressing = e && e->type == ButtonPress;
  Window w = e ? e->xany.window : 0;
  // Example: after a press the count is 4. The first motion finds no dragStep, so a new step is
  // made and window and count are kept; the next motion in that window still finds 4 and
  // continues. A further press makes it 5, and the next change opens a step of its own.
  int continues = (moving || releasing) && dragStep && w == dragWindow && dragPress == pressSerial &&
                  YqtUndo::getData(1, -1) == dragStep;
  if (!continues) dragStep = nullptr;
  // Zero after a release or any other event. The release itself may still continue the drag, but
  // the change after it cannot, and applyChange() keeps no step for one.
  dragWindow = (moving || pressing) ? w : 0;
  dragPress = pressSerial;
  return continues;
}

void YqlMaterialEditor::applyChange(const SoMaterial* material) {
  // A drag's later steps write only: its first step holds the state before it.
  int continues = recordingContinues();
  YqtUndoNode* step = continues ? nullptr : new YqtUndoNode("Material", nullptr, nullptr, undoCB, this, 1, 1, 1, 0);
  // Every leaf is written from this private copy, so the values stay the same throughout even if
  // writing to one object alters the material that was passed in.
  SoMaterial* change = new SoMaterial;
  change->ref();
  copyMaterial(change, material, 0, 0);
  // The shared materials, looked up once by name: asking each material its
  // name searches the scene database's table of every named node, which the
  // manipulators of the selected objects fill, and cost n times n for n.
  SoNodeList named;
  YqnUtil::getByName(kDup, named);
  std::unordered_set<SoNode*> shared;
  for (int i = 0; i < named.getLength(); i++) shared.insert(named[i]);
  SoBaseList list;
  if (object) {
    leaves((YqnTarvoKit*)object, list);
    for (int i = 0; i < list.getLength(); i++) materialChangedSetValue((YqnTarvoKit*)list[i], change, step, &shared);
  }
  if (YqmProjectMgr* manager = YQM_MAIN.projectMgr) {
    manager->initSelectedTraverse();
    while (SoSeparatorKit* other = manager->traverseSelectedObjects(1)) {
      // The loaded object was handled above and is skipped here, so it is not written twice.
      if (other == object || !other->isOfType(YqnTarvoKit::getClassTypeId())) continue;
      leaves((YqnTarvoKit*)other, list);
      for (int i = 0; i < list.getLength(); i++)
        materialChangedSetValue((YqnTarvoKit*)list[i], change, step, &shared);
    }
  }
  // A continued drag has no step. A step without nodes means that no target differed, and it is
  // deleted so that undo gets no empty entry; otherwise it is handed to YqtUndo and remembered
  // while a button is in play.
  if (!step) {
  } else if (step->nodes.getLength() == 0) {
    delete step;
  } else {
    YqtUndo::set(step, 0);
    if (dragWindow) dragStep = step;
  }
  // The working material holds what was applied, without waking the
  // editors that follow it.
  if (material != working) {
    SbBool notify = working->enableNotify(FALSE);
    copyMaterial(working, change, 0, 0);
    working->enableNotify(notify);
  }
  change->unref();
}

void YqlMaterialEditor::materialChangedSetValue(YqnTarvoKit* kit, SoMaterial* material, YqtUndoNode* step,
                                                const std::unordered_set<SoNode*>* shared) {
  if (!kit || !material) return;
  SoMaterial* target = (SoMaterial*)kit->getPart("appearance.material", TRUE);
  if (!shared) target = editMaterial(target, kit);
  else if (target && shared->count(target)) target = ownMaterial(target, kit);
  if (!target) return;
  Binding b = binding;
  YqmTool* f = faces();
  // Per-face and per-vertex writing applies to the one object that is loaded here and in the face
  // tool as well; other selected objects get the change as a whole.
  if (kit != object || !f || f->object != object) b = OVERALL;
  // Overall writes five fields: only they count as a change.
  int differs = b == OVERALL ? !sameOverallValues(target, material) : !target->fieldsAreEqual(material);
  // Recorded before the write, so the step holds the old values. During a continued drag step is
  // null and the first step's values stand.
  if (differs && step) step->addNode(target, kit);
  if (b == OVERALL) {
    // One notification for the five fields.
    if (!differs) return;
    SbBool notify = target->enableNotify(FALSE);
    target->ambientColor.set1Value(0, material->ambientColor[0]);
    target->diffuseColor.set1Value(0, material->diffuseColor[0]);
    target->specularColor.set1Value(0, material->specularColor[0]);
    target->shininess.set1Value(0, material->shininess[0]);
    target->transparency.set1Value(0, material->transparency[0]);
    target->enableNotify(notify);
    // Makes up for the notifications held back above, unless the material was already silent when
    // this began.
    if (notify) target->touch();
    return;
  }
  // The face tool is certain to exist here: without it b was set to OVERALL above and the method
  // has returned.
  if (!f->active) {
    YqmError::userError("To set per-Vertex or per-Face materials, please edit the object in Face Builder, and "
                        "select vertices or faces respectively");
    return;
  }
  // With nothing chosen the change is refused rather than written into the
  // material every unchosen face shares.
  if (!YQU_HOOK(YqlFaceHooks, numChosen)(b == PER_VERTEX)) {
    YqmError::userError(b == PER_VERTEX ? "Please select one or more vertices to set material"
                                        : "Please select one or more faces to set material");
    return;
  }
  // Must directly follow the material in the step: undoCB() looks for the shape there and takes
  // materialIndex back from it. It is recorded before the face tool is asked for the entry to
  // write.
  if (differs && step) step->addNode(kit->getPart("shape", TRUE), kit);
  int index = b == PER_VERTEX ? YQU_HOOK(YqlFaceHooks, materialVertex)(target, 1)
                               : YQU_HOOK(YqlFaceHooks, materialFace)(target, 1);
  if (index < 0) return;
  copyMaterial(target, material, index, 0);
}

// Walks the saved nodes object by object. A material whose partner is a kit opens a group, which
// may go on with a triangle strip set and then a binding: material, shape, binding is one round of
// the loop, material, material is two.
void YqlMaterialEditor::undoCB(void* data, YqtUndoData* undone) {
  YqlMaterialEditor* self = (YqlMaterialEditor*)data;
  YqtUndoNode* step = (YqtUndoNode*)undone;
  if (!self || !step) return;
  int count = step->copies.getLength();
  for (int p = 0; p < count; p++) {
    SoNode* partner = step->partners[p];
    if (!partner || !partner->isOfType(YqnTarvoKit::getClassTypeId())) continue;
    YqnTarvoKit* kit = (YqnTarvoKit*)partner;
    // The saved node itself becomes the kit's part, so a material pointer fetched before the undo
    // no longer means the one in use.
    kit->setPart("material", step->copies[p]);
    if (p + 1 < count && step->copies[p + 1]->isOfType(SoIndexedTriangleStripSet::getClassTypeId())) {
      p++;
      SoIndexedTriangleStripSet* snapshot = (SoIndexedTriangleStripSet*)step->copies[p];
      SoNode* shape = kit->getPart("shape", TRUE);
      if (shape && shape->isOfType(SoIndexedTriangleStripSet::getClassTypeId()))
        ((SoIndexedTriangleStripSet*)shape)->materialIndex = snapshot->materialIndex;
    }
    if (p + 1 < count && step->copies[p + 1]->isOfType(SoMaterialBinding::getClassTypeId())) {
      p++;
      kit->setPart("materialBinding", step->copies[p]);
    }
  }
  if (faces()) YQU_HOOK(YqlFaceHooks, forgetMaterialIndex)();
  // The undone step must not be continued by a drag. The working material is then loaded again
  // from what was restored.
  self->dragStep = nullptr;
  self->setIndex(-1);
  YqcMaterialEditorUpdateUI();
}

void YqlMaterialEditor::refractionThumbCB(void* data, float value) {
  YqlMaterialEditor* self = (YqlMaterialEditor*)data;
  if (!self) return;
  float a = value * 180.0f / float(M_PI);
  // One degree of the wheel is 0.01 of refraction: with 1.50 in the text field, a turn from 10 to
  // 35 degrees gives 1.50 + 0.25 = 1.75.
  float change = 0.01f * (a - self->lastWheelAngle);
  float present = 0;
  if (yqiPhotorealRefractionText) {
    char* text = XmTextFieldGetString(yqiPhotorealRefractionText);
    present = text && *text ? (float)atof(text) : 0;
    XtFree(text);
  }
  float next = present + change;
  // A result of zero or less is refused and lastWheelAngle is left alone, so the turn goes on
  // being measured from the last accepted angle. From 0.10, 20 degrees back is ignored; 15 degrees
  // forward again leaves 5 back and gives 0.05.
  if (next <= 0) return;
  if (YqlPhotorealEditor* p = photoreal()) p->setRefractivity(next, 0);
  self->lastWheelAngle = a;
  if (yqiPhotorealRefractionText) {
    char text[64];
    snprintf(text, sizeof text, "%.2f", next);
    XmTextFieldSetString(yqiPhotorealRefractionText, text);
  }
}

// Values arrive as text, numbers too. Before the palette exists its folder needs no handling, as
// makePalette() reads the resource itself. The editor type is just noted; setEditor() acts on it
// when it next runs.
void YqlMaterialEditor::resourceCB(const char* key, void* data, void* value) {
  YqlMaterialEditor* self = (YqlMaterialEditor*)data;
  const char* text = (const char*)value;
  if (!self || !key || !text) return;
  if (!strcmp(key, "Material.paletteDir")) {
    if (!self->palette) return;
    self->palette->setPersonalPalDir(text);
    if (self->dialog && YqcMaterialEditorGetDialog())
      self->palette->build(YqmXt::getSubWidget(self->dialog), yqiMaterialPaletteLabel1, yqiMaterialPaletteLabel2);
  } else if (!strcmp(key, "Material.autoUpdate")) {
    self->automaticUpdate = atoi(text) ? 1 : 0;
  } else if (!strcmp(key, "Material.editorType")) {
    self->editorType = atoi(text) ? 1 : 0;
  }
}

// Writes the present state into the caller's buffer, which must hold VALUE_SIZE characters. If the
// palette or the colour window has not been created, its keys match no branch and the stored value
// stays unchanged.
void YqlMaterialEditor::resourceUpdateCB(const char* key, void* data, char** value) {
  YqlMaterialEditor* self = (YqlMaterialEditor*)data;
  if (!self || !key || !value || !*value) return;
  const int size = YqmResourceMgr::VALUE_SIZE;
  YqxPalette* p = self->palette;
  YqxColorEditor* c = self->colorEditor;
  if (!strcmp(key, "Material.paletteDir") && p)
    snprintf(*value, size, "%s", p->getPersonalDir().c_str());
  else if (!strcmp(key, "Material.curPalette") && p && p->getPaletteName())
    snprintf(*value, size, "%s", p->getPaletteName());
  else if (!strcmp(key, "Material.autoUpdate"))
    snprintf(*value, size, "%d", self->automaticUpdate);
  else if (!strcmp(key, "Material.editorType"))
    snprintf(*value, size, "%d", self->editorType);
  else if (!strcmp(key, "Material.browser") && p)
    snprintf(*value, size, "%d", (int)p->listType);
  else if (!strcmp(key, "Color.sliderType") && c)
    snprintf(*value, size, "%d", (int)c->getCurrentSliders());
  else if (!strcmp(key, "Color.wysiwyg") && c)
    snprintf(*value, size, "%d", c->isWYSIWYG() ? 1 : 0);
  else if (!strcmp(key, "Color.updateFrequency") && c)
    snprintf(*value, size, "%d", (int)c->getUpdateFrequency());
}
