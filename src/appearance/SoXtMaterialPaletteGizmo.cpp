/*
 * Builds a Motif form holding an Inventor render area and a name label, fills 36 sphere slots with
 * materials read from palette folders, and turns pointer events into a hovered and a selected
 * slot. Construction runs in a fixed order: widgets, scene nodes, then the folder scan, which
 * needs the scene's switch node. A slot number ties everything together: it indexes the switch's
 * children, the names and the outline places. Events change pointerSlot and selectedSlot, where -1
 * means none, and the label and the outlines are then derived from those two. A left click also
 * passes the selected material, and after it the name, to the material editor tool.
 */
#include "SoXtMaterialPaletteGizmo.h"

#include <GL/glx.h>
#include <Inventor/SoLists.h>
#include <Inventor/Xt/SoXtRenderArea.h>
#include <Inventor/Xt/devices/SoXtInputFocus.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <dirent.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "YqlMaterialEditor.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YquSystem.h"
#include "YqnUtil.h"

namespace {

// The camera sees 6.2 units centred on 3.5, so 0.4 to 6.6 each way, which holds sphere centres at
// 1 to 6. The Array starts at (1, 6) and steps six to the right, then down: slot 0 is top left,
// slot 35 is at (6, 1). The Switch with whichChild -2 inherits its child index from the Array, so
// copy n is drawn with the switch's child n as its material. Changing the array's order or size
// breaks the slot arithmetic in findCurrentItem and updateOverlayFeedback.
const char* const kGrid =
    "#Inventor V2.1 ascii\n"
    "Separator {\n"
    "  OrthographicCamera { position 3.5 3.5 5 nearDistance 1 farDistance 10 height 6.2 }\n"
    "  Separator {\n"
    "    LightModel { model BASE_COLOR }\n"
    "    BaseColor { rgb 0.4 0.4 0.4 }\n"
    "    DrawStyle { lineWidth 2 }\n"
    "    Coordinate3 { point [0 1 0, 7 1 0, 0 2 0, 7 2 0, 0 3 0, 7 3 0, 0 4 0, 7 4 0, 0 5 0, 7 5 0,\n"
    "      0 6 0, 7 6 0, 1 0 0, 1 7 0, 2 0 0, 2 7 0, 3 0 0, 3 7 0, 4 0 0, 4 7 0, 5 0 0, 5 7 0,\n"
    "      6 0 0, 6 7 0] }\n"
    "    LineSet { numVertices [2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2] }\n"
    "  }\n"
    "  LightModel { model PHONG }\n"
    "  DirectionalLight { intensity 0.7 direction 0.556 -0.551 -0.623 }\n"
    "  DirectionalLight { intensity 0.7 direction -0.556 -0.551 -0.623 }\n"
    "  Complexity { value 0.4 }\n"
    "  Translation { translation 1 6 0 }\n"
    "  Array {\n"
    "    numElements1 6 numElements2 6 separation1 1 0 0 separation2 0 -1 0 origin FIRST\n"
    "    Separator { Switch { whichChild -2 } Sphere { radius 0.43 } }\n"
    "  }\n"
    "}\n";

// The outlines; the colour node comes first (index 1 in the overlay planes,
// the same red in the normal planes).
const char* const kOutlines =
    "#Inventor V2.1 ascii\n"
    "Separator {\n"
    "  LightModel { model BASE_COLOR }\n"
    "  Coordinate3 { point [-0.5 -0.5 0, 0.5 -0.5 0, 0.5 0.5 0, -0.5 0.5 0, -0.5 -0.5 0] }\n"
    "  Separator { Translation { translation -10 -10 0 } DrawStyle { lineWidth 3 } LineSet {} }\n"
    "  Separator { Translation { translation -10 -10 0 } DrawStyle { lineWidth 1 } LineSet {} }\n"
    "}\n";

// The gizmo's own scene text, always a separator.
SoSeparator* readText(const char* text) { return (SoSeparator*)YqnUtil::readString(text); }

// Despite the name, a zero last returns the first match. The result is null when nothing matches,
// and otherwise carries no reference of its own: it lives as long as root holds it.
SoNode* findLast(SoNode* root, SoType type, int last) {
  SoSearchAction search;
  search.setType(type);
  search.setInterest(last ? SoSearchAction::LAST : SoSearchAction::FIRST);
  search.apply(root);
  return search.getPath() ? search.getPath()->getTail() : nullptr;
}

// Asks GLX for a visual at frame buffer level 1, the layer above the normal planes; a null answer
// means the screen has none. The pointer is only compared after XFree, not followed.
bool hasOverlayVisual(Display* d) {
  int attributes[] = {GLX_LEVEL, 1, None};
  XVisualInfo* v = glXChooseVisual(d, DefaultScreen(d), attributes);
  if (v) XFree(v);
  return v != nullptr;
}

}  // namespace

// The fields get their empty values first because buildWidget, called from the body, fills the
// pointers, the palette index and the count of materials found.
SoXtMaterialPaletteGizmo::SoXtMaterialPaletteGizmo(Widget parent, const char* name, SbBool inside,
                                                   const char* root)
    : SoXtComponent(parent, name, inside), paletteRoot(root ? root : "/usr/share/data/materials"),
      renderArea(nullptr), nameLabel(nullptr), currentPalette(-1), materials(nullptr), selectedSlot(-1),
      pointerSlot(-1), lastClick(0), inputDevice(nullptr), selectedOutline(nullptr),
      pointerOutline(nullptr), scene(nullptr), overlay(nullptr), found(0) {
  setClassName("SoXtMaterialPaletteGizmo");
  setBaseWidget(buildWidget(getParentWidget()));
}

// Takes apart in reverse: the device is unregistered while the area still exists, and the
// references taken in createSceneGraph go last, so the nodes outlive the area that draws them.
SoXtMaterialPaletteGizmo::~SoXtMaterialPaletteGizmo() {
  if (renderArea && inputDevice) renderArea->unregisterDevice(inputDevice);
  // The input device stays: the scene library gives it no virtual destructor.
  delete renderArea;
  if (scene) scene->unref();
  if (overlay) overlay->unref();
}

void SoXtMaterialPaletteGizmo::show() { SoXtComponent::show(); }
void SoXtMaterialPaletteGizmo::hide() { SoXtComponent::hide(); }
void SoXtMaterialPaletteGizmo::afterRealizeHook() { SoXtComponent::afterRealizeHook(); }
const char* SoXtMaterialPaletteGizmo::getDefaultWidgetName() const { return "SoXtMaterialPaletteGizmo"; }
const char* SoXtMaterialPaletteGizmo::getDefaultTitle() const { return "Material Palette Gizmo"; }
const char* SoXtMaterialPaletteGizmo::getDefaultIconTitle() const { return "Mat Palette"; }

Widget SoXtMaterialPaletteGizmo::buildWidget(Widget parent) {
  // The size hints suit a shell only. Window managers take the base size off before checking the
  // aspect, so width and height grow by equal amounts: a shell 350 wide is 140 over its base and
  // gets a height of 263 + 140 = 403.
  if (XtIsShell(parent))
    XtVaSetValues(parent, XmNbaseWidth, 210, XmNbaseHeight, 263, XmNminAspectX, 1, XmNminAspectY, 1,
                  XmNmaxAspectX, 1, XmNmaxAspectY, 1, nullptr);
  // Left unmanaged here; the label is created before the render area because the area's bottom
  // edge is attached to it.
  Widget form = XtVaCreateWidget("matPalForm", xmFormWidgetClass, parent, nullptr);
  nameLabel = XtVaCreateManagedWidget("matLabel", xmLabelGadgetClass, form, XmNleftAttachment,
                                      XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                      XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 7,
                                      XmNalignment, XmALIGNMENT_CENTER, nullptr);
  renderArea = new SoXtRenderArea(form, "renderArea", TRUE, TRUE, TRUE);
  renderArea->setSize(SbVec2s(250, 250));
  renderArea->setDoubleBuffer(FALSE);
  // BLEND mixes transparent spheres in as they are traversed, without sorting them.
  renderArea->getGLRenderAction()->setTransparencyType(SoGLRenderAction::BLEND);
  renderArea->setBackgroundColor(SbColor(0.6f, 0.6f, 0.6f));
  renderArea->setEventCallback(eventCB, this);
  XtVaSetValues(renderArea->getWidget(), XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 5, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 5,
                XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, nameLabel, XmNbottomOffset, 5,
                nullptr);
  // Must come after the render area exists and before the palettes load: it sets the area's scene,
  // and fillSlots replaces children of the switch it creates.
  createSceneGraph();
  // Brings enter and leave events to the area; the LeaveNotify case in handleEvent depends on
  // them.
  inputDevice = new SoXtInputFocus;
  renderArea->registerDevice(inputDevice);
  renderArea->show();
  getPaletteNamesAndLoad();
  updateMaterialName(0);
  updateWindowTitle();
  return form;
}

void SoXtMaterialPaletteGizmo::createSceneGraph() {
  scene = readText(kGrid);
  scene->ref();
  // One default material per slot is added at once, so fillSlots can replace a child at every
  // index from 0 to 35 without checking that it exists.
  materials = (SoSwitch*)findLast(scene, SoSwitch::getClassTypeId(), 1);
  for (int i = 0; i < SLOTS; i++) materials->addChild(new SoMaterial);
  overlay = readText(kOutlines);
  overlay->ref();
  // The outlines share the grid's camera node itself, not a copy, so both graphs use one view.
  // Inserting it at 0 moves the light model to 1 and the coordinates to 2, which the insert
  // positions below count on.
  SoNode* camera = findLast(scene, SoCamera::getClassTypeId(), 0);
  overlay->insertChild(camera, 0);
  SoSearchAction search;
  search.setType(SoTranslation::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  search.apply(overlay);
  // Paths come in traversal order: the first translation belongs to the thick outline (line width
  // 3) for the selection, the second to the thin one for the pointer. Swapping the two separators
  // in kOutlines would swap their roles.
  selectedOutline = (SoTranslation*)search.getPaths()[0]->getTail();
  pointerOutline = (SoTranslation*)search.getPaths()[1]->getTail();
  // Without overlay planes the outlines are drawn over the grid in the
  // normal planes, in the overlay's colour.
  if (hasOverlayVisual(XtDisplay(renderArea->getWidget()))) {
    // Position 2 is after the camera and the light model and before the lines, so the index
    // applies to both outlines. It names entry 1 of the overlay colour map, which is set to red
    // next.
    if (SoNode* node = YqnUtil::readString("#Inventor V2.1 ascii\n ColorIndex { index 1 }"))
      overlay->insertChild(node, 2);
    SbColor red(0.9f, 0.2f, 0.2f);
    renderArea->setOverlayColorMap(1, 1, &red);
    renderArea->setOverlaySceneGraph(overlay);
  } else {
    SoSeparator* outlines = new SoSeparator;
    // Starts at 1 to leave out the camera, which the scene already has. The nodes are shared with
    // the overlay graph, so the two translation pointers stay valid for both.
    for (int i = 1; i < overlay->getNumChildren(); i++) outlines->addChild(overlay->getChild(i));
    outlines->insertChild(YqnUtil::readString("#Inventor V2.1 ascii\n BaseColor { rgb 0.9 0.2 0.2 }"), 1);
    scene->addChild(outlines);
  }
  renderArea->setSceneGraph(scene);
  updateOverlayFeedback();
}

// Null for a slot outside 0 to 35. The pointer is borrowed from the switch: the next fillSlots
// replaces the child, so a caller that keeps it longer needs its own reference.
SoMaterial* SoXtMaterialPaletteGizmo::slotMaterial(int slot) const {
  return slot >= 0 && slot < SLOTS ? (SoMaterial*)materials->getChild(slot) : nullptr;
}

// Only the first node read from the file counts: a file that begins with a separator gives null
// even if a material lies inside it. Directories and files that fail the Inventor check are turned
// away before reading.
SoMaterial* SoXtMaterialPaletteGizmo::getMaterialFromFile(const char* path) {
  if (!path || YquSystem::isADirectory(path) || !YqnUtil::isValidIvFile(path)) return nullptr;
  // The item's first node, read through the scene guard: palette folders
  // hold files from anywhere (the open project's scene folder among them).
  SoNodeList nodes;
  if (!YqnUtil::readFileNodes(path, nodes) || nodes.getLength() == 0) return nullptr;
  SoNode* node = nodes[0];
  if (!node->isOfType(SoMaterial::getClassTypeId())) return nullptr;
  // The list drops its references when it goes out of scope, so the node needs one of its own to
  // survive the return. The caller must release it.
  node->ref();
  return (SoMaterial*)node;
}

// The folder's entries in the order it lists them; at most 35 materials.
int SoXtMaterialPaletteGizmo::fillSlots(const char* folder, const char* filler) {
  // Files that hold no material use up no slot. With three materials in the folder, slots 0 to 2
  // get them with their file names, slots 3 to 35 get default materials, and the result is 3. A
  // null folder, or one that can't be opened, gives 0 and fills every slot that way. Since the
  // loop stops at 35, slot 35 always stays a filler.
  int count = 0;
  if (DIR* dir = folder ? opendir(folder) : nullptr) {
    while (count < MAX_MATERIALS) {
      struct dirent* entry = readdir(dir);
      if (!entry) break;
      if (entry->d_name[0] == '.') continue;
      std::string path = std::string(folder) + "/" + entry->d_name;
      SoMaterial* material = getMaterialFromFile(path.c_str());
      if (!material) continue;
      // The switch takes its own reference here, so the one from getMaterialFromFile can be
      // dropped right after; the reverse order could delete the node.
      materials->replaceChild(count, material);
      material->unref();
      slots[count++] = entry->d_name;
    }
    closedir(dir);
  }
  // Overwrites the remaining slots too, so nothing of a longer palette shown before stays behind.
  for (int i = count; i < SLOTS; i++) {
    materials->replaceChild(i, new SoMaterial);
    slots[i] = filler ? filler : "no_name_" + std::to_string(i);
  }
  return count;
}

// The count is kept in found because the click handling uses it to tell real materials from
// fillers. A null title leaves the window title alone, and the count text stays until the next
// label update.
void SoXtMaterialPaletteGizmo::setPalette(const char* folder, const char* title) {
  found = fillSlots(folder, "<empty>");
  if (title) setTitle(title);
  char text[64];
  snprintf(text, sizeof text, "%d materials found.", found);
  setLabel(text);
}

void SoXtMaterialPaletteGizmo::getPaletteNamesAndLoad() {
  // The environment variable wins even over a root given to the constructor. The fallback below is
  // tried only when the folder chosen so far isn't a directory.
  if (const char* env = getenv("SO_MATERIAL_DIR")) paletteRoot = env;
  // Nothing is installed under /usr: without that folder the view takes the
  // installation's own palettes.
  const char* installation = getenv("VADADEVIZ");
  if (!YquSystem::isADirectory(paletteRoot.c_str()) && installation)
    paletteRoot = std::string(installation) + "/subsystems/materials";
  palettes.clear();
  // Each subfolder of the root becomes a palette; names starting with a dot, and so the folder's
  // own and parent entries, are skipped.
  auto scan = [&](const std::string& root, int personal) {
    DIR* dir = opendir(root.c_str());
    if (!dir) return;
    while (struct dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      if (!YquSystem::isADirectory((root + "/" + entry->d_name).c_str())) continue;
      Record* existing = nullptr;
      if (personal)
        for (Record& r : palettes)
          if (r.name == entry->d_name) existing = &r;
      // A personal palette with the name of an installed one takes over its record instead of
      // adding a second, so loadPaletteItems then reads the folder under HOME. This works only
      // because the installed root is scanned first.
      if (existing)
        existing->personal = 1;
      else
        palettes.push_back({entry->d_name, personal, personal ? 0 : 1});
    }
    closedir(dir);
  };
  scan(paletteRoot, 0);
  const char* home = getenv("HOME");
  if (home) scan(std::string(home) + "/.materials", 1);
  // The first record is the one loaded. The order is that of readdir, which is not sorted.
  currentPalette = 0;
  if (!palettes.empty()) {
    loadPaletteItems();
    return;
  }
  // With no palette at all, a placeholder record gives the window title a name. The switch keeps
  // its default materials and found stays 0, so clicks hand out no material.
  palettes.push_back({"default", 1, 0});
  for (int i = 0; i < SLOTS; i++) slots[i] = "no_name_" + std::to_string(i);
}

void SoXtMaterialPaletteGizmo::loadPaletteItems() {
  if (currentPalette < 0 || currentPalette >= (int)palettes.size()) return;
  const Record& r = palettes[currentPalette];
  const char* home = getenv("HOME");
  // A personal palette called wood is read from .materials/wood under HOME, any other from a
  // folder of that name under paletteRoot.
  std::string folder = r.personal ? std::string(home ? home : "") + "/.materials/" + r.name
                                  : paletteRoot + "/" + r.name;
  found = fillSlots(folder.c_str(), nullptr);
}

// Outside the area (a grab may report such places) nothing changes.
void SoXtMaterialPaletteGizmo::findCurrentItem(int x, int y) {
  Dimension w = 0, h = 0;
  XtVaGetValues(renderArea->getNormalWidget(), XmNwidth, &w, XmNheight, &h, nullptr);
  if (!w || !h || x < 0 || y < 0 || x >= w || y >= h) return;
  // X counts y downwards, so row 0 is the top row, as in the scene. In an area of 300 by 300, the
  // point (120, 260) gives column floor(2.4) = 2 and row floor(5.2) = 5, so slot 2 + 6 * 5 = 32.
  // The limit of 5 catches a quotient rounded up to 6 at the far edge.
  int column = std::min(5, (int)floorf(6.0f * x / w));
  int row = std::min(5, (int)floorf(6.0f * y / h));
  int slot = column + 6 * row;
  // Motion within one sphere's cell ends here, which spares a label change and a redraw for every
  // pointer event.
  if (slot == pointerSlot) return;
  pointerSlot = slot;
  updateMaterialName(0);
  updateOverlayFeedback();
}

void SoXtMaterialPaletteGizmo::outlinePlaces(float selected[2], float pointer[2]) const {
  SbVec3f s = selectedOutline->translation.getValue(), p = pointerOutline->translation.getValue();
  selected[0] = s[0], selected[1] = s[1], pointer[0] = p[0], pointer[1] = p[1];
}

void SoXtMaterialPaletteGizmo::updateOverlayFeedback() {
  // The inverse of the slot arithmetic in findCurrentItem: slot 32 gives x = 32 % 6 + 1 = 3 and y
  // = 6 - 32 / 6 = 1.
  auto centre = [](int slot) { return SbVec3f(float(slot % 6 + 1), float(6 - slot / 6), 0); };
  SbVec3f away(-10, -10, 0);
  selectedOutline->translation = selectedSlot >= 0 ? centre(selectedSlot) : away;
  // The thin outline is put out of sight when the pointer is on the selected slot, so that the
  // thick one stands there alone.
  pointerOutline->translation = pointerSlot >= 0 && pointerSlot != selectedSlot ? centre(pointerSlot) : away;
}

// Keeps a plain copy for getLabel, since the widget holds a compound string. The label makes its
// own copy of that, so it is freed here.
void SoXtMaterialPaletteGizmo::setLabel(const char* text) {
  labelText = text;
  XmString s = XmStringCreateLocalized((char*)text);
  XtVaSetValues(nameLabel, XmNlabelString, s, nullptr);
  XmStringFree(s);
}

// The slot under the pointer takes precedence over the selected one, and with neither the label is
// blank. Only a nonzero notify reaches the tool, so hovering changes nothing there.
void SoXtMaterialPaletteGizmo::updateMaterialName(int notify) {
  int slot = pointerSlot >= 0 ? pointerSlot : selectedSlot;
  std::string name = slot >= 0 ? slots[slot] : " ";
  setLabel(name.c_str());
  if (!notify) return;
  // An empty slot is shown as such but names nothing to load or save as.
  if (slot >= found) name = "";
  YqlMaterialEditor* tool =
      YqmToolMgr::toolOf<YqlMaterialEditor>(YqmToolMgr::MATERIAL);
  if (tool) tool->selectMaterial(name.c_str());
}

void SoXtMaterialPaletteGizmo::updateWindowTitle() {
  if (currentPalette < 0 || currentPalette >= (int)palettes.size()) return;
  std::string title = "Material Palette: " + palettes[currentPalette].name;
  setTitle(title.c_str());
}

// Gets back the object registered with setEventCallback. TRUE tells the render area that the event
// is dealt with, so it is not passed on to the scene graph.
SbBool SoXtMaterialPaletteGizmo::eventCB(void* self, XAnyEvent* event) {
  return ((SoXtMaterialPaletteGizmo*)self)->handleEvent((XEvent*)event) ? TRUE : FALSE;
}

int SoXtMaterialPaletteGizmo::handleEvent(XEvent* event) {
  YqlMaterialEditor* tool =
      YqmToolMgr::toolOf<YqlMaterialEditor>(YqmToolMgr::MATERIAL);
  switch (event->type) {
    case MotionNotify:
      findCurrentItem(event->xmotion.x, event->xmotion.y);
      break;
    case LeaveNotify:
      // The selection survives the pointer's leaving: the label falls back to the selected slot's
      // name and only the thin outline goes.
      pointerSlot = -1;
      updateMaterialName(0);
      updateOverlayFeedback();
      break;
    case ButtonPress: {
      if (event->xbutton.button != Button1) break;
      // A press can arrive with no motion before it, so the slot is then taken from the press
      // position.
      if (pointerSlot == -1) findCurrentItem(event->xbutton.x, event->xbutton.y);
      Time now = event->xbutton.time;
      // Event times are in milliseconds, and 0 in lastClick means no earlier press. Presses at
      // 1000 and 1200 make a double click: the second leaves the selection alone but still sends
      // the material and name again.
      bool doubleClick = lastClick && now - lastClick < 300;
      if (!doubleClick && pointerSlot != selectedSlot && pointerSlot >= 0) {
        selectedSlot = pointerSlot;
        updateOverlayFeedback();
      }
      // An empty slot holds no material to give (the default grey would
      // colour the selection).
      if (tool && selectedSlot >= 0 && selectedSlot < found) tool->setMaterial(*slotMaterial(selectedSlot));
      updateMaterialName(1);
      lastClick = now;
      break;
    }
    default:
      break;
  }
  return 1;
}
