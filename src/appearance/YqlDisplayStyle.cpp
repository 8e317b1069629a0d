/*
 * Applies draw style, line width and the standard appearance parts to YqnTarvoKit objects, and
 * mirrors the attached object's state in the dialog. A selection attaches one kit and refreshes
 * the toggles. A change made through the tool then goes to every selected kit, with groups broken
 * down into their leaves, and ends in the static setters that write the scene nodes. The static
 * defaults, loaded through resourceCB and replaced by useAsDefaults, are what setDefaultParts
 * gives to a new object.
 */
#include "YqlDisplayStyle.h"

#include <Inventor/SoLists.h>
#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <cstring>

#include "YqcDialogHelpers.h"
#include "YqcDisplayStyle.h"
#include "YqlMaterialEditor.h"
#include "YqlShading.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqnFullPath.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"

int YqlDisplayStyle::_defaultStyle = 0;
int YqlDisplayStyle::_defaultLineWidth = 1;

namespace {

// The leaves of an object: itself, or every non-group member of a group.
void leaves(YqnTarvoKit* kit, SoBaseList& out) {
  // Callers reuse one list for successive objects, so the members of the previous object must go
  // first.
  out.truncate(0);
  kit->getGroupedChildren(out);
  // An object that is no group stands for itself. A group without members leaves the list empty,
  // so the callers' loops do nothing for it.
  if (out.getLength() == 0 && !YqnTarvoKit::isGroupObj(kit)) out.append(kit);
}

}  // namespace

YqlDisplayStyle::YqlDisplayStyle(SoSelection* sel)
    : YqmSelOperation(sel), dialog(nullptr), attached(nullptr), currentStyle(0),
      currentLineWidth(1) {
  strcpy(toolName, "Display Style");
  showTitle = 1;
  cancelCB = YqcDisplayStyleDismiss;
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) {
    // The user data is null because resourceCB writes only static members and needs no tool
    // object.
    r->create("Display.drawStyle", resourceCB, YqmResourceMgr::INT, &_defaultStyle, nullptr);
    r->create("Display.lineWidth", resourceCB, YqmResourceMgr::INT, &currentLineWidth, nullptr);
  }
}

YqlDisplayStyle::~YqlDisplayStyle() { detach(); }

int YqlDisplayStyle::activate() {
  dialog = YqcDisplayStyleGetDialog();
  YqmSelOperation::activate();
  return 1;
}

// The attached kit and its reference are kept. With dialog null, updateUI stops touching the
// widgets.
int YqlDisplayStyle::deactivate() {
  dialog = nullptr;
  YqmSelOperation::deactivate();
  return 1;
}

// Only a path that ends in a YqnTarvoKit attaches and returns 1. A null path or any other tail
// releases the previous kit and returns 0.
int YqlDisplayStyle::selectionCallback(SoPath* path) {
  SoNode* tail = path ? yqnFullTail(path) : nullptr;
  if (tail && tail->isOfType(YqnTarvoKit::getClassTypeId())) {
    attach((YqnTarvoKit*)tail);
    return 1;
  }
  detach();
  return 0;
}

int YqlDisplayStyle::deselectionCallback(SoPath*) {
  detach();
  return 1;
}

void YqlDisplayStyle::attach(YqnTarvoKit* kit) {
  detach();
  attached = kit;
  // This reference keeps the kit alive while the tool points at it. detach gives it back.
  if (attached) attached->ref();
  updateUI();
}

// Clearing the pointer makes repeated calls harmless: the destructor may follow a deselection
// without a second unref.
void YqlDisplayStyle::detach() {
  if (attached) attached->unref();
  attached = nullptr;
}

void YqlDisplayStyle::updateUI() {
  // The order follows the drawStyle enum, so a style from 0 to 3 is also the index of its toggle.
  Widget toggles[4] = {yqiDisplayDrawShaded, yqiDisplayDrawWireframe, yqiDisplayDrawPoints,
                       yqiDisplayDrawBoundingBox};
  bool open = dialog && YqcDisplayStyleGetDialog();
  // All toggles are cleared even when nothing is attached. The last False suppresses the toggle
  // callbacks, so showing a state doesn't trigger a style change.
  if (open)
    for (Widget t : toggles)
      if (t) XmToggleButtonSetState(t, False, False);
  if (!attached) return;
  // TRUE creates a missing part, so the values can be read below without null checks.
  SoDrawStyle* style = (SoDrawStyle*)attached->getPart("appearance.drawStyle", TRUE);
  SoComplexity* complexity = (SoComplexity*)attached->getPart("appearance.complexity", TRUE);
  attached->getPart("appearance.lightModel", TRUE);
  int shown = SHADED;
  // Bounding box has to be tested first, since that style also sets the draw style to LINES.
  // Tested the other way round, it would show as wireframe.
  if (complexity->type.getValue() == SoComplexity::BOUNDING_BOX)
    shown = BOUNDING_BOX;
  else if (style->style.getValue() == SoDrawStyle::LINES)
    shown = WIREFRAME;
  else if (style->style.getValue() == SoDrawStyle::POINTS)
    shown = POINTS;
  if (!open) return;
  if (toggles[shown]) XmToggleButtonSetState(toggles[shown], True, False);
  YqcSetLineWidthSensitivity(shown == BOUNDING_BOX || shown == WIREFRAME);
  YqcSetShadingSensitivity(shown == SHADED);
  if (yqiDisplayLineWidth) YqcSliderSetValue(yqiDisplayLineWidth, (int)style->lineWidth.getValue());
}

// The style is remembered even with nothing attached, so getDrawStyle and useAsDefaults see it.
// The attached kit only decides whether anything is applied; the change itself goes to all
// selected kits.
void YqlDisplayStyle::setDrawStyle(int style, int inSelectionOrder) {
  currentStyle = style;
  if (!attached || !YQM_MAIN.projectMgr) return;
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  // Restarts the walk over the selection, which the loop below then advances until it yields null.
  manager->initSelectedTraverse();
  SoBaseList list;
  while (SoSeparatorKit* object = manager->traverseSelectedObjects(inSelectionOrder)) {
    if (!object->isOfType(YqnTarvoKit::getClassTypeId())) continue;
    leaves((YqnTarvoKit*)object, list);
    for (int i = 0; i < list.getLength(); i++) setDrawStyle((YqnTarvoKit*)list[i], style);
  }
}

// Works like setDrawStyle above, but always passes 1 as the traversal argument.
void YqlDisplayStyle::setLineWidth(int width) {
  currentLineWidth = width;
  if (!attached || !YQM_MAIN.projectMgr) return;
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  manager->initSelectedTraverse();
  SoBaseList list;
  while (SoSeparatorKit* object = manager->traverseSelectedObjects(1)) {
    if (!object->isOfType(YqnTarvoKit::getClassTypeId())) continue;
    leaves((YqnTarvoKit*)object, list);
    for (int i = 0; i < list.getLength(); i++) setLineWidth((YqnTarvoKit*)list[i], width);
  }
}

// Updates the statics for objects created from now on and the resource entries alongside them.
// Existing objects keep their looks.
void YqlDisplayStyle::useAsDefaults() {
  _defaultStyle = currentStyle;
  _defaultLineWidth = currentLineWidth;
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) {
    r->setInt("Display.drawStyle", _defaultStyle);
    r->setInt("Display.lineWidth", _defaultLineWidth);
  }
}

// Hidden is read from the pick style, which setDrawStyle makes UNPICKABLE only for HIDDEN. FALSE
// avoids creating the part during a mere query, and a missing part counts as visible.
int YqlDisplayStyle::isHidden(SoNode* node) {
  if (!node || !node->isOfType(YqnTarvoKit::getClassTypeId())) return 0;
  SoPickStyle* pick = (SoPickStyle*)((YqnTarvoKit*)node)->getPart("pickStyle", FALSE);
  return pick && pick->style.getValue() == SoPickStyle::UNPICKABLE ? 1 : 0;
}

void YqlDisplayStyle::setDrawStyle(YqnTarvoKit* kit, int style) {
  if (!kit) return;
  SoDrawStyle* draw = (SoDrawStyle*)kit->getPart("appearance.drawStyle", TRUE);
  SoComplexity* complexity = (SoComplexity*)kit->getPart("appearance.complexity", TRUE);
  SoLightModel* light = (SoLightModel*)kit->getPart("appearance.lightModel", TRUE);
  SoPickStyle* pick = (SoPickStyle*)kit->getPart("pickStyle", TRUE);
  // A group gets its parts created but keeps their values. The style belongs on its leaves.
  if (YqnTarvoKit::isGroupObj(kit)) return;
  struct Row { int draw, complexity, light, pick, lineWidth, shading; };
  // One row per style, indexed by the enum. The last two columns say whether the line width and
  // shading controls are usable.
  static const Row rows[4] = {
      {SoDrawStyle::FILLED, SoComplexity::OBJECT_SPACE, SoLightModel::PHONG, SoPickStyle::SHAPE, 0, 1},
      {SoDrawStyle::LINES, SoComplexity::OBJECT_SPACE, SoLightModel::BASE_COLOR, SoPickStyle::SHAPE, 1, 0},
      {SoDrawStyle::POINTS, SoComplexity::OBJECT_SPACE, SoLightModel::BASE_COLOR, SoPickStyle::SHAPE, 0, 0},
      {SoDrawStyle::LINES, SoComplexity::BOUNDING_BOX, SoLightModel::BASE_COLOR,
       SoPickStyle::BOUNDING_BOX, 1, 0}};
  // Complexity and light model stay as they were. A later visible style rewrites all four values:
  // going from hidden to wireframe turns INVISIBLE into LINES and UNPICKABLE into SHAPE.
  if (style == HIDDEN) {
    draw->style = SoDrawStyle::INVISIBLE;
    pick->style = SoPickStyle::UNPICKABLE;
    return;
  }
  // Guards the table index. resourceCB stores any number it is given, so a default of 7 ends here
  // and the kit keeps its values.
  if (style < SHADED || style > BOUNDING_BOX) return;
  const Row& row = rows[style];
  draw->style = row.draw;
  complexity->type = row.complexity;
  light->model = row.light;
  pick->style = row.pick;
  YqcSetLineWidthSensitivity(row.lineWidth);
  YqcSetShadingSensitivity(row.shading);
}

void YqlDisplayStyle::setLineWidth(YqnTarvoKit* kit, int width) {
  if (!kit) return;
  ((SoDrawStyle*)kit->getPart("appearance.drawStyle", TRUE))->lineWidth = float(width);
}

void YqlDisplayStyle::setTextureMode(YqnTarvoKit* kit, int mode) {
  if (!kit) return;
  if (YqnRenderKit* render = (YqnRenderKit*)kit->getPart("render", TRUE))
    render->setTextureMode(kit, mode);
}

// The material tool owns this node and gives an object its own copy when
// its material is first edited.
SoMaterial* YqlDisplayStyle::defaultMaterial() { return YqlMaterialEditor::sharedDefaultMaterial(); }

void YqlDisplayStyle::setDefaultParts(YqnTarvoKit* kit) {
  if (!kit) return;
  kit->setPart("appearance.material", defaultMaterial());
  kit->setPart("appearance.texture2", new SoTexture2);
  kit->setPart("appearance.drawStyle", new SoDrawStyle);
  kit->setPart("appearance.lightModel", new SoLightModel);
  kit->setPart("appearance.complexity", new SoComplexity);
  kit->setPart("pickStyle", new SoPickStyle);
  // Must follow the setPart calls above, because it writes into those nodes. Parts set afterwards
  // would replace the styled ones.
  setDrawStyle(kit, _defaultStyle);
  kit->setPart("render", new YqnRenderKit);
  // The mode is written through the render part, so that part is installed first.
  setTextureMode(kit, 1);
  setLineWidth(kit, _defaultLineWidth);
  setDefaultHints(kit);
  SoSwitch* alternate = new SoSwitch;
  // No child is traversed, so whatever is put under the switch stays undrawn until whichChild
  // changes.
  alternate->whichChild = SO_SWITCH_NONE;
  kit->setPart("alternate", alternate);
  YqlShading::setDefaultParts(kit);
}

void YqlDisplayStyle::setDefaultHints(YqnTarvoKit* kit) {
  if (!kit) return;
  int type = YqnTarvoKit::getType(kit);
  // This relies on the enum order: every type from FACES to POTTER, both included, gets hints.
  if (type >= YqnTarvoKit::FACES && type <= YqnTarvoKit::POTTER) {
    SoShapeHints* hints = new SoShapeHints;
    // The shape type keeps its unknown default, so with an ordering given, both sides are lit and
    // no back faces are culled.
    hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
    hints->faceType = SoShapeHints::CONVEX;
    kit->setPart("shapeHints", hints);
    ((SoComplexity*)kit->getPart("complexity", TRUE))->value = 0.5f;
  } else {
    // Other types have any earlier hints removed.
    kit->setPart("shapeHints", nullptr);
  }
}

// Values arrive as text. atoi turns text that is no number into 0, which for the style means
// SHADED.
void YqlDisplayStyle::resourceCB(const char* name, void*, void* value) {
  if (!name || !value) return;
  if (!strcmp(name, "Display.drawStyle"))
    _defaultStyle = atoi((const char*)value);
  else if (!strcmp(name, "Display.lineWidth"))
    _defaultLineWidth = atoi((const char*)value);
}
