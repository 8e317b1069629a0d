/*
 * Shows one scene through up to four toolkit viewers that share a form, a root node and a render
 * action. In the root the background image, when there is one, and the camera come first, then the
 * environment, the grid, the draw-style switch and the scene. setViewer detaches the old viewer,
 * builds or reuses the one for the new kind, places that kind's camera and carries the settings
 * over. View settings are then passed on to the current viewer. getCameraHeadlight and
 * setCameraHeadlight move the camera and head light into and out of a saved scene's switch.
 */
#include "YqxViewer.h"
#include "YqxViewHooks.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPath.h>
#include <Inventor/Xt/SoXt.h>
#include <Inventor/actions/SoBoxHighlightRenderAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "YqmHelp.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YqnBackgroundImage.h"
#include "YqnUtil.h"
#include "YqxGrid.h"
#include "YqmXt.h"
#include "YqxColorEditor.h"
#include "YqxDriverLoad.h"
#include "YqxUtil.h"
#include "YqxViewerKinds.h"

namespace {

// A rotation as a scene file holds it (axis and angle) and reads it back,
// turned until it reads back the same: a scene read and saved again then
// writes the values it was read from.
SbRotation asStored(SbRotation rotation) {
  // The loop is bounded at four turns; if the values have not settled by then, the last reading is
  // used.
  for (int i = 0; i < 4; i++) {
    SbVec3f axis;
    float angle = 0;
    rotation.getValue(axis, angle);
    SbRotation back(axis, angle);
    if (back == rotation) break;
    rotation = back;
  }
  return rotation;
}

// For 12.345 the unit is 0.1, so it rounds to 123 units and gives 12.3; 0.012345 gives 0.0123 in
// the same way. Zero, negative and non-finite values have no usable logarithm and come back
// unchanged.
float toThreeFigures(float value) {
  if (!(value > 0) || !std::isfinite(value)) return value;
  double unit = std::pow(10.0, std::floor(std::log10((double)value)) - 2);
  return (float)(std::round(value / unit) * unit);
}

// Indexed by kind. The names serve as window titles, button names and button pictures, so their
// order must follow the kinds.
const char* const kKindNames[] = {"Front", "Right", "Top", "Back", "Left",
                                  "Bottom", "Examiner", "Walk", "Fly", "None"};
// Marks a camera that has not been framed yet: viewAll with a kind places the camera only while
// its z is still this large.
const float kUnplaced = 1.0e30f;

// The logo shown in the overlay: a caption and an outline of 36 points.
const char* const kLogoScene =
    "#Inventor V2.1 ascii\n"
    "Separator {\n"
    "  LightModel { model BASE_COLOR }\n"
    "  ColorIndex { index 1 }\n"
    "  DrawStyle { lineWidth 1 }\n"
    "  Separator {\n"
    "    Translation { translation -0.8 -0.7 0 }\n"
    "    Font { name \"Times-Roman\" size 10 }\n"
    "    Text2 { string \"Tarvo\" }\n"
    "  }\n"
    "  Translation { translation -0.2 0.2 0 }\n"
    "  Scale { scaleFactor 1.5 1.5 1 }\n"
    "  Coordinate3 { point [ %s ] }\n"
    "  LineSet { numVertices 36 }\n"
    "}\n";

// The slot of the toolkit viewer that shows a kind.
int slotOf(int kind) {
  // The six plane kinds share one viewer and differ in camera and grid plane; kinds 6, 7 and 8
  // give slots 1, 2 and 3.
  if (kind >= 0 && kind <= 5) return 0;
  if (kind >= 6 && kind <= 8) return kind - 5;
  return -1;
}

// Fires the overlay's drawing viewport.
void overlayViewportCB(void* data, SoAction* action) {
  // A callback node is called for other actions too, and the viewport is to be changed only while
  // drawing.
  if (!action->isOfType(SoGLRenderAction::getClassTypeId())) return;
  short* size = (short*)data;
  SbViewportRegion region;
  region.setViewportPixels(0, 0, size[0], size[1]);
  SoViewportRegionElement::set(action->getState(), region);
}

Pixmap buttonPicture(Widget w, const char* text) {
  Display* d = XtDisplay(w);
  Window root = RootWindowOfScreen(XtScreen(w));
  Pixmap p = XCreatePixmap(d, root, 24, 24, 1);
  GC gc = XCreateGC(d, p, 0, nullptr);
  // A new pixmap has undefined contents, so it is cleared before the frame and the first two
  // letters of the text are drawn, "Front" giving "Fr".
  XSetForeground(d, gc, 0);
  XFillRectangle(d, p, gc, 0, 0, 24, 24);
  XSetForeground(d, gc, 1);
  XDrawRectangle(d, p, gc, 1, 1, 21, 21);
  XDrawString(d, p, gc, 5, 16, text, (int)strlen(text) > 2 ? 2 : (int)strlen(text));
  XFreeGC(d, gc);
  return p;
}

}  // namespace


const char* YqxViewer::kindName(int kind) {
  return (kind >= 0 && kind <= 9) ? kKindNames[kind] : "None";
}

YqxViewer::YqxViewer(Widget parent, viewerType kind, SoSelection* selection, const char* name,
                     int buildInsideParent, int flags)
    : SoXtComponent(parent, name, buildInsideParent ? TRUE : FALSE),
      form(nullptr),
      root(new SoSeparator),
      shown(nullptr),
      overlayRoot(nullptr),
      overlayWidth(-1),
      overlayHeight(-1),
      grid(new YqxGrid(this)),
      backgroundImage(nullptr),
      colorEditor(nullptr),
      logoShown(0),
      menuFlags(flags),
      initialKind(kind),
      currentKind(CURRENT),
      current(nullptr),
      viewers{},
      editCursor(0),
      ptEditMode(0),
      highlight(nullptr),
      redrawOnSelection(1),
      buttons{} {
  // The view keeps its own reference, since a toolkit viewer lets go of the root whenever the kind
  // changes to another viewer.
  root->ref();
  // The scene's environment, drawn again before the grid: the grid lies in
  // the scene's fog, not in what the frame before left.
  environment = new SoGroup;
  root->addChild(environment);
  if (SoNode* gridScene = grid->getSceneGraph()) root->addChild(gridScene);
  // Keeps a place for the toolkit viewer's draw-style switch, which setViewerDrawStyle looks up by
  // this name. It stands after the grid, so a draw style such as wireframe affects the scene and
  // not the grid.
  SoSwitch* drawStyle = new SoSwitch;
  drawStyle->setName("Tarvo_viewerDrawStyle");
  root->addChild(drawStyle);

  // An unturned camera looks along -z. Kind 1 turns it 90 degrees about y, so it looks along -x
  // from the right; kind 2 turns it -90 degrees about x, so it looks straight down; kinds 6 and up
  // are tilted down by 22.5 degrees.
  orientations[0] = SbRotation::identity();
  orientations[1] = SbRotation(SbVec3f(0, 1, 0), (float)M_PI / 2);
  orientations[2] = SbRotation(SbVec3f(1, 0, 0), -(float)M_PI / 2);
  orientations[3] = SbRotation(SbVec3f(0, 1, 0), (float)M_PI);
  orientations[4] = SbRotation(SbVec3f(0, 1, 0), -(float)M_PI / 2);
  orientations[5] = SbRotation(SbVec3f(1, 0, 0), (float)M_PI / 2);
  for (int k = 6; k < 10; k++) orientations[k] = SbRotation(SbVec3f(1, 0, 0), -(float)M_PI / 8);
  // Each kind has a camera of its own, orthographic for the planes and perspective for the rest.
  // The references taken here keep them alive while they are not in the root.
  for (int k = 0; k < 9; k++) {
    SoCamera* camera = k < 6 ? (SoCamera*)new SoOrthographicCamera
                             : (SoCamera*)new SoPerspectiveCamera;
    camera->ref();
    camera->position.setValue(0, 0, kUnplaced);
    cameras.push_back(camera);
  }

  // No toolkit viewer exists yet, so this only appends the scene to the root, behind the grid and
  // the draw-style switch.
  setSceneGraph(selection);
  // One render action serves all the toolkit viewers, so the highlight setting holds across a
  // change of kind.
  highlight = new SoBoxHighlightRenderAction;
  highlight->setColor(SbColor(0, 1, 0));
  highlight->setVisible(FALSE);

  // The toolkit viewer made in buildWidget needs a GL visual, so the helper thread must have the
  // driver open first.
  YqxDriverLoad::waitForVisuals();
  Widget w = buildWidget(getParentWidget(), name);
  setBaseWidget(w);

  if (YqmResourceMgr* store = YQM_MAIN.resourceMgr) {
    int zero = 0;
    // The settings are registered by the first view; later views find them and keep the values
    // already chosen.
    if (!store->getData("BackgroundImage.interactive")) {
      store->create("BackgroundImage.interactive", nullptr, YqmResourceMgr::BOOLEAN, &zero, this);
      store->create("BackgroundImage.scaleType", nullptr, YqmResourceMgr::INT, &zero, this);
      store->create("BackgroundImage.maintainAspect", nullptr, YqmResourceMgr::BOOLEAN, &zero,
                    this);
    }
  }
}


YqxViewer::~YqxViewer() {
  // The background dialog may edit this view: it closes with any view that
  // has an image node.
  if (backgroundImage) YQU_HOOK(YqxViewHooks, backgroundDialogClose)(nullptr, nullptr, nullptr);
  if (editCursor && form) XFreeCursor(XtDisplay(form), editCursor);
  delete colorEditor;
  hide();
  // The viewers go first, each detached from the scene and deleted through its own class, because
  // they still use the root, the cameras and the render action that are released below.
  for (int slot = 0; slot < 4; slot++) {
    SoXtViewer* v = viewers[slot];
    if (!v) continue;
    v->setSceneGraph(nullptr);
    switch (slot) {
      case 0: delete static_cast<YqxPlaneViewer*>(v); break;
      case 1: delete static_cast<YqxExaminerViewer*>(v); break;
      case 2: delete static_cast<YqxWalkViewer*>(v); break;
      default: delete static_cast<YqxFlyViewer*>(v); break;
    }
    viewers[slot] = nullptr;
  }
  root->unref();
  if (backgroundImage) backgroundImage->unref();
  if (overlayRoot) overlayRoot->unref();
  delete highlight;
  for (SoCamera* c : cameras) c->unref();
  delete grid;
}

Widget YqxViewer::buildWidget(Widget parent, const char* name) {
  form = XtVaCreateWidget(name ? name : "YqxViewer", xmFormWidgetClass, parent,
                          XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                          XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                          nullptr);
  SbVec2s size = getSize();
  if (size[0] > 0 && size[1] > 0)
    XtVaSetValues(form, XmNwidth, size[0], XmNheight, size[1], nullptr);
  // The form has to exist by now, as it is the parent of the toolkit viewer built here.
  setViewer(initialKind);
  return form;
}

void YqxViewer::show() {
  if (current) current->show();
  SoXtComponent::show();
}

void YqxViewer::hide() { SoXtComponent::hide(); }

// Exchanges the scene in its place among the root's children, or appends it when there was none;
// null removes it. The root's reference is what keeps the node alive, as shown takes none. While
// selection redraws are on, shown is cast to SoSelection, so the scene must then be one.
void YqxViewer::setSceneGraph(SoNode* scene) {
  int at = shown ? root->findChild(shown) : -1;
  if (scene && at >= 0)
    root->replaceChild(at, scene);
  else if (scene)
    root->addChild(scene);
  else if (at >= 0)
    root->removeChild(at);
  shown = scene;
}

void YqxViewer::setEnvironment(SoNode* node) {
  environment->removeAllChildren();
  if (node) environment->addChild(node);
}

int YqxViewer::is3D(int kind) {
  if (kind == CURRENT) kind = currentKind;
  return kind >= EXAMINER && kind <= FLY;
}

void YqxViewer::setViewer(int kind) {
  if (kind < 0 || kind > 8 || kind == currentKind) return;
  openViewerHelpCard(0);
  // From one plane kind to another, such as Front to Top, the same toolkit viewer stays, and the
  // camera, the grid plane and the buttons are all that change.
  if (currentKind != CURRENT && !is3D(currentKind) && !is3D(kind)) {
    setCameraView(kind);
    currentKind = kind;
    updateAppButtons();
    return;
  }
  SoXtViewer* old = current;
  int headlightOn = 1;
  if (old) {
    // The state is read before the light is turned off. The toolkit keeps its head light in the
    // scene beside the camera, so it has to leave the root before another viewer takes the root
    // over. Without an old viewer the light starts on.
    headlightOn = old->isHeadlight();
    old->setHeadlight(FALSE);
    old->setAutoRedraw(FALSE);
    old->setSceneGraph(nullptr);
  }
  int built = buildViewer(kind);
  setCameraView(kind);
  // Each toolkit viewer has a draw-style switch of its own, and the root holds one at a time, so
  // it is exchanged at every change of viewer.
  setViewerDrawStyle(current);
  currentKind = kind;
  if (built) viewAll(1.5f, kind);
  // The toolkit keeps these settings in each viewer separately, so they are copied across for the
  // window to look and behave as before. The casts rely on each of the four viewers being a full
  // viewer.
  if (old && old != current) {
    SoXtFullViewer* from = (SoXtFullViewer*)old;
    SoXtFullViewer* to = (SoXtFullViewer*)current;
    to->setViewing(from->isViewing());
    to->setPopupMenuEnabled(from->isPopupMenuEnabled());
    to->setDecoration(from->isDecoration());
    to->setDrawStyle(SoXtViewer::STILL, from->getDrawStyle(SoXtViewer::STILL));
    to->setDrawStyle(SoXtViewer::INTERACTIVE, from->getDrawStyle(SoXtViewer::INTERACTIVE));
    to->setHeadlight(headlightOn);
    to->setBufferingType(from->getBufferingType());
    to->setAutoClipping(from->isAutoClipping());
    to->setSeekTime(from->getSeekTime());
    to->setDetailSeek(from->isDetailSeek());
    to->setStereoViewing(from->isStereoViewing());
    to->setBackgroundColor(from->getBackgroundColor());
    to->setAutoRedraw(TRUE);
    to->redrawOnSelectionChange(redrawOnSelection ? (SoSelection*)shown : nullptr);
    setPtEditMode(ptEditMode);
  } else if (current) {
    current->setHeadlight(headlightOn);
  }
  updateAppButtons();
  if (current) {
    current->setAutoRedraw(TRUE);
    // The render action is shared, and what it remembers of the GL state comes from the window it
    // drew last, so that is dropped before it draws in this one.
    current->getGLRenderAction()->invalidateState();
    current->show();
  }
  // The old viewer is kept for a later return. It is hidden after the new one is shown, so the
  // form is not left bare in between.
  if (old && old != current) old->hide();
}

// Makes the viewer of a slot on first use and takes the same one afterwards. The result is 1 only
// when this call made it, which tells setViewer to frame the scene.
int YqxViewer::buildViewer(int kind) {
  int slot = slotOf(kind);
  if (slot < 0) return 0;
  int built = 0;
  if (!viewers[slot]) {
    SoXtViewer* v = nullptr;
    switch (slot) {
      case 0: v = new YqxPlaneViewer(this, form); break;
      case 1: v = new YqxExaminerViewer(this, form); break;
      case 2: v = new YqxWalkViewer(this, form); break;
      default: v = new YqxFlyViewer(this, form); break;
    }
    v->setGLRenderAction(highlight);
    // A new scene is drawn in the back buffer and shown whole, as every later
    // picture is: drawn into the front buffer, the software renderer first
    // shows a cleared frame and reads the window back, some 10 ms of the
    // start to the first picture.
    v->setDrawToFrontBufferEnable(FALSE);
    buildAppButtons(v, slot);
    XtVaSetValues(v->getWidget(), XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                  XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                  XmATTACH_FORM, nullptr);
    viewers[slot] = v;
    built = 1;
  }
  current = viewers[slot];
  return built;
}

void YqxViewer::setCameraView(int kind) {
  if (!current) return;
  // The head light is off while the camera is exchanged and gets its former state afterwards, so
  // the toolkit places it beside the new camera.
  SbBool light = current->isHeadlight();
  current->setHeadlight(FALSE);
  grid->setViewerType(kind);
  while ((int)cameras.size() <= kind) {
    SoCamera* camera = new SoPerspectiveCamera;
    camera->ref();
    cameras.push_back(camera);
  }
  setCamera(cameras[kind], kind);
  viewAll(1.5f, kind);
  current->setHeadlight(light);
}

// Makes the camera the one kept for its kind, so a return to that kind finds it where it was left.
// CURRENT stands for the kind being shown, or the examiner before there is one. Null changes
// nothing and returns 0.
int YqxViewer::setCamera(SoCamera* camera, int kind) {
  if (!camera) return 0;
  if (kind == CURRENT) kind = currentKind == CURRENT ? EXAMINER : currentKind;
  if (kind >= 0 && kind < (int)cameras.size() && cameras[kind] != camera) {
    // The new camera is referenced before the old one is released, and the list holds that
    // reference until the camera is replaced or the view ends.
    camera->ref();
    cameras[kind]->unref();
    cameras[kind] = camera;
  }
  // The background image, when there is one, is child 0; the camera follows.
  int first = backgroundImage && root->getNumChildren() > 0 && root->getChild(0) == backgroundImage
                  ? 1
                  : 0;
  // A camera already in this place is replaced, so cameras do not pile up in the root and the last
  // one placed is the one in force.
  if (root->getNumChildren() > first &&
      root->getChild(first)->isOfType(SoCamera::getClassTypeId()))
    root->replaceChild(first, camera);
  else
    root->insertChild(camera, first);
  if (current) {
    // The camera must be in the root by now: given a scene, the toolkit viewer searches it for a
    // camera and makes its own if it finds none. setCamera then names the wanted one.
    current->setSceneGraph(root);
    current->setCamera(camera);
  }
  return 1;
}

SoCamera* YqxViewer::getCamera() { return current ? current->getCamera() : nullptr; }

// With CURRENT the scene is framed anew at each call. With a kind, the camera is turned and framed
// only while it is unplaced, so a view the user has moved keeps its position when the kind is
// chosen again.
void YqxViewer::viewAll(float slack, int kind) {
  if (!shown || !current) return;
  SoCamera* camera = current->getCamera();
  if (!camera) return;
  if (kind == CURRENT) {
    camera->viewAll(shown, current->getViewportRegion(), slack);
    return;
  }
  if (camera->position.getValue()[2] >= kUnplaced) {
    camera->orientation = orientations[kind >= 0 && kind < 10 ? kind : 9];
    camera->viewAll(shown, current->getViewportRegion(), slack);
  }
  // Home becomes the position the camera has on entering the kind, which need not be the first
  // framing.
  current->saveHomePosition();
  YqxUtil::setTitles(this, kindName(kind), nullptr);
}

void YqxViewer::viewAll(SoNode* node, float slack) {
  if (!current || !node || !current->getCamera()) return;
  current->getCamera()->viewAll(node, current->getViewportRegion(), slack);
}

// A toolkit viewer keeps its draw-style switch ahead of the scene it is given, where it would
// govern the grid as well. Here it is moved into the root, behind the grid. A dummy that is
// switched off takes its old place and holds it as a child, so the switch is found again when this
// viewer next becomes current.
void YqxViewer::setViewerDrawStyle(SoXtViewer* viewer) {
  if (!viewer) return;
  SoNode* own = viewer->getSceneManager()->getSceneGraph();
  if (!own || !own->isOfType(SoGroup::getClassTypeId())) return;
  SoGroup* ownRoot = (SoGroup*)own;
  SoSwitch* drawStyle = nullptr;
  if (ownRoot->getNumChildren() > 0 &&
      strcmp(ownRoot->getChild(0)->getName().getString(), "Tarvo_viewerDrawStyle_Dummy") == 0) {
    SoSwitch* dummy = (SoSwitch*)ownRoot->getChild(0);
    if (dummy->getNumChildren() > 0) drawStyle = (SoSwitch*)dummy->getChild(0);
  } else {
    // The viewer's own draw-style switch is the first switch of its scene.
    for (int i = 0; i < ownRoot->getNumChildren() && !drawStyle; i++)
      if (ownRoot->getChild(i)->isOfType(SoSwitch::getClassTypeId())) {
        drawStyle = (SoSwitch*)ownRoot->getChild(i);
        // Replacing the child drops the parent's reference, so this one keeps the switch alive
        // until the dummy holds it.
        drawStyle->ref();
        SoSwitch* dummy = new SoSwitch;
        dummy->whichChild = SO_SWITCH_NONE;
        YqnUtil::setName(dummy, "Tarvo_viewerDrawStyle_Dummy");
        ownRoot->replaceChild(i, dummy);
        dummy->addChild(drawStyle);
        drawStyle->unref();
      }
  }
  if (!drawStyle) return;
  YqnUtil::setName(drawStyle, "Tarvo_viewerDrawStyle");
  int at = YqnUtil::getChildByName(root, "Tarvo_viewerDrawStyle");
  if (at >= 0 && root->getChild(at) != drawStyle) root->replaceChild(at, drawStyle);
}

void YqxViewer::setViewing(int on) {
  if (current) current->setViewing(on ? TRUE : FALSE);
}

void YqxViewer::setPopupMenuEnabled(int on) {
  if (current) ((SoXtFullViewer*)current)->setPopupMenuEnabled(on ? TRUE : FALSE);
}

void YqxViewer::setDecoration(int on) {
  if (current) ((SoXtFullViewer*)current)->setDecoration(on ? TRUE : FALSE);
}

void YqxViewer::setAutoRedraw(int on) {
  if (!current) return;
  current->setAutoRedraw(on ? TRUE : FALSE);
  // What changed while redraws were off has not been drawn, so one redraw is asked for.
  if (on) current->scheduleRedraw();
}

void YqxViewer::render() {
  if (current) current->render();
}

int YqxViewer::isViewing() { return current && current->isViewing() ? 1 : 0; }
int YqxViewer::isDecoration() {
  return current && ((SoXtFullViewer*)current)->isDecoration() ? 1 : 0;
}
int YqxViewer::isHeadlight() { return current && current->isHeadlight() ? 1 : 0; }
void YqxViewer::setHeadlight(int on) {
  if (current) current->setHeadlight(on ? TRUE : FALSE);
}

SbColor YqxViewer::getBackgroundColor() {
  return current ? current->getBackgroundColor() : SbColor(0, 0, 0);
}

void YqxViewer::setBackgroundColor(const SbColor& color) {
  if (current) current->setBackgroundColor(color);
}

Widget YqxViewer::getDrawArea() { return current ? current->getNormalWidget() : nullptr; }

// The mode is stored even without a viewer, and setViewer applies it again after changing to
// another one. Turning it on stops viewing; turning it off does not start viewing again.
void YqxViewer::setPtEditMode(int on) {
  ptEditMode = on;
  if (!current) return;
  if (on) {
    setViewing(0);
  } else if (!current->isViewing()) {
    // Viewing ends up off, as it was, but the toolkit viewer has gone through its change of mode.
    current->setViewing(TRUE);
    current->setViewing(FALSE);
  }
}

// Only mode 0, which stands for not viewing, acts: the drawing area gets the crosshair while
// ptEditMode is set and its inherited cursor otherwise. Before the area has a window there is
// nothing to set it on.
void YqxViewer::setCursor(int mode) {
  if (mode != 0) return;
  Widget area = getDrawArea();
  if (!area || !XtWindow(area)) return;
  Display* d = XtDisplay(area);
  if (!editCursor) {
    // A red 16 by 16 crosshair with a diamond gap at the centre.
    static const unsigned char bits[32] = {
        0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x3f, 0x7e, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x80, 0x00,
        0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00};
    Pixmap p = XCreateBitmapFromData(d, XtWindow(area), (const char*)bits, 16, 16);
    XColor red;
    red.red = 65535;
    red.green = red.blue = 0;
    red.flags = DoRed | DoGreen | DoBlue;
    // The bitmap is also the mask, and both colours are the same red, so only its set pixels show;
    // the hot spot is at 7, 7. The cursor is made once for the view and freed in the destructor,
    // while the pixmap can go at once.
    editCursor = XCreatePixmapCursor(d, p, p, &red, &red, 7, 7);
    XFreePixmap(d, p);
  }
  if (ptEditMode)
    XDefineCursor(d, XtWindow(area), editCursor);
  else
    XUndefineCursor(d, XtWindow(area));
}

void YqxViewer::setCursor(Cursor cursor) {
  Widget area = getDrawArea();
  if (!area || !XtWindow(area)) return;
  if (cursor)
    XDefineCursor(XtDisplay(area), XtWindow(area), cursor);
  else {
    XUndefineCursor(XtDisplay(area), XtWindow(area));
    // isViewing returns an int, so this reaches the mode overload and not this one again. When the
    // view is not in viewing mode, that brings the crosshair back where it is due.
    setCursor(isViewing());
  }
}

void YqxViewer::setVisibleHighlight(int visible, int redraw) {
  highlight->setVisible(visible ? TRUE : FALSE);
  redrawOnSelection = redraw;
  if (current) current->redrawOnSelectionChange(redraw ? (SoSelection*)shown : nullptr);
}

// Detaches the viewer from the selection while hold is set and attaches it again afterwards. When
// setVisibleHighlight has turned selection redraws off, nothing happens, so letting go cannot
// switch them on.
void YqxViewer::holdSelectionRedraws(int hold, int redraw) {
  if (!current || !redrawOnSelection) return;
  current->redrawOnSelectionChange(hold ? nullptr : (SoSelection*)shown);
  // With automatic redraws off (a command's busy spell) the area would draw
  // at once; turning them back on draws it then.
  if (!hold && redraw && current->isAutoRedraw()) current->scheduleRedraw();
}

// Null takes the overlay away. Otherwise the overlay root is built on the first call, with a
// viewport callback if a size was given, and later calls exchange its last child. A size given
// while an overlay exists therefore has no effect until the overlay has been cleared.
void YqxViewer::setOverlaySceneGraph(SoNode* node, int width, int height) {
  if (!current) return;
  if (!node) {
    if (overlayRoot) overlayRoot->unref();
    overlayRoot = nullptr;
    current->setOverlaySceneGraph(nullptr);
    return;
  }
  if (!overlayRoot) {
    overlayRoot = new SoSeparator;
    overlayRoot->ref();
    if (width != -1 && height != -1) {
      overlayWidth = (short)width;
      overlayHeight = (short)height;
      SoCallback* viewport = new SoCallback;
      static short size[2];
      size[0] = overlayWidth;
      size[1] = overlayHeight;
      viewport->setCallback(overlayViewportCB, size);
      overlayRoot->addChild(viewport);
    }
    // Stands in as the last child, so the replacement below also works on the first call.
    overlayRoot->addChild(new SoSeparator);
    SbColor white(1, 1, 1);
    // Colour index 1, with which the logo scene draws, becomes white.
    current->setOverlayColorMap(1, 1, &white);
    current->setOverlaySceneGraph(overlayRoot);
  }
  overlayRoot->replaceChild(overlayRoot->getNumChildren() - 1, node);
}

void YqxViewer::setOverlayText(const char* text, int width, int height) {
  SoText2* caption = new SoText2;
  caption->string = text ? text : "";
  setOverlaySceneGraph(caption, width, height);
}

void YqxViewer::showLogo(int on) {
  logoShown = on;
  if (!on) {
    setOverlaySceneGraph(nullptr, -1, -1);
    return;
  }
  std::string points;
  for (int i = 0; i < 36; i++) {
    // Dividing by 35 puts the last of the 36 points on the first, which closes the circle. Point 0
    // is "0.300 0.000 0", and all of them take some 600 characters, so the scene fits its buffer.
    double a = 2 * M_PI * i / 35;
    char p[64];
    snprintf(p, sizeof p, "%s%.3f %.3f 0", i ? ", " : "", 0.3 * cos(a), 0.3 * sin(a));
    points += p;
  }
  char scene[4096];
  snprintf(scene, sizeof scene, kLogoScene, points.c_str());
  if (SoNode* logo = YqnUtil::readString(scene)) setOverlaySceneGraph(logo, 80, 80);
}

// ---- background image ---------------------------------------------------------

void YqxViewer::imageWindowSizeCB(void* data, short size[2]) {
  SbVec2s window = ((YqxViewer*)data)->getSize();
  size[0] = window[0];
  size[1] = window[1];
}

// Makes the node on first use, so the image setters add one to the scene. The getters test
// backgroundImage first, so that asking leaves the scene unchanged. At child 0 the image is drawn
// before everything else, and setCamera relies on finding it there.
YqnBackgroundImage* YqxViewer::image() {
  if (!backgroundImage) {
    backgroundImage = new YqnBackgroundImage(imageWindowSizeCB, this);
    backgroundImage->ref();
    root->insertChild(backgroundImage, 0);
  }
  return (YqnBackgroundImage*)backgroundImage;
}

void YqxViewer::setImageName(const char* file) { image()->setFilename(file); }
const char* YqxViewer::getImageName() {
  return backgroundImage ? image()->filename.getValue().getString() : nullptr;
}

// The size type, aspect and interactive choices are remembered for the next
// view that gets an image.
static void rememberImageChoice(const char* key, int value, bool boolean) {
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  if (!store) return;
  if (boolean)
    store->setBoolean(key, value);
  else
    store->setInt(key, value);
}

void YqxViewer::setImageMaintainAspect(int flag) {
  image()->setMaintainAspect(flag);
  rememberImageChoice("BackgroundImage.maintainAspect", flag ? 1 : 0, true);
}
int YqxViewer::getImageMaintainAspect() {
  return backgroundImage ? image()->maintainAspect.getValue() : 0;
}
void YqxViewer::setImageScaleType(int type) {
  image()->setScaleType(type);
  rememberImageChoice("BackgroundImage.scaleType", type, false);
}
int YqxViewer::getImageScaleType() { return backgroundImage ? image()->scaleType.getValue() : 0; }
void YqxViewer::setImageScale(float x, float y) {
  SbVec2f zoom(x, y);
  image()->setScale(zoom);
}
void YqxViewer::getImageScale(float& x, float& y) {
  SbVec2f zoom(1, 1);
  if (backgroundImage) image()->getScale(zoom);
  x = zoom[0];
  y = zoom[1];
}
// Positions run from 0 to 2 across the window; the node keeps the raster
// position, -1 to 1.
void YqxViewer::setImagePosition(float x, float y) { image()->setLocation(SbVec2f(x - 1, y - 1)); }
// Undoes the shift of setImagePosition: raster position 0, the middle of the window, reads as 1.
// Without an image both are 0.
void YqxViewer::getImagePosition(float& x, float& y) {
  x = y = 0;
  if (!backgroundImage) return;
  SbVec2f at;
  image()->getLocation(at);
  x = at[0] + 1;
  y = at[1] + 1;
}
// Whether the view follows the background dialog's sliders while they are
// dragged, or only when they are let go.
void YqxViewer::setImageInteractive(int on) {
  image();
  imageInteractive = on ? 1 : 0;
  rememberImageChoice("BackgroundImage.interactive", imageInteractive, true);
}
int YqxViewer::getImageInteractive() { return backgroundImage ? imageInteractive : 0; }
// A view without an image takes the choices last made.
void YqxViewer::activateBackgroundImage() {
  YqnBackgroundImage* node = image();
  // An image that already has a file keeps its own settings.
  if (node->filename.getValue().getLength() > 0) return;
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  if (!store) return;
  imageInteractive = store->getBoolean("BackgroundImage.interactive") ? 1 : 0;
  node->setMaintainAspect(store->getBoolean("BackgroundImage.maintainAspect"));
  node->setScaleType(store->getInt("BackgroundImage.scaleType"));
}
void YqxViewer::setImageCache(int on) {
  YqnBackgroundImage* node = image();
  if (node->filename.getValue().getLength() > 0 && YQM_MAIN.info)
    YQM_MAIN.info->info("Caching background image. Please wait...\n");
  node->setCache(on);
}

// The background-colour editor: one window per view, made on first use.
void YqxViewer::editColor(int on) {
  if (!on) {
    if (colorEditor && colorEditor->isVisible()) colorEditor->hide();
    return;
  }
  // An editor that is already open is raised and not set up again, so the colour being edited
  // stays.
  if (colorEditor && colorEditor->isVisible()) {
    Widget shell = colorEditor->getShellWidget();
    if (shell && XtIsRealized(shell)) XRaiseWindow(XtDisplay(shell), XtWindow(shell));
    return;
  }
  if (!colorEditor) {
    colorEditor = new YqxColorEditor(SoXt::getTopLevelWidget(), "backgroundColorEditor", FALSE);
    colorEditor->addColorChangedCallback(backgroundColorCB, this);
  }
  colorEditor->setSize(SbVec2s(360, 260));
  colorEditor->applyResourceVal();
  if (colorEditor->getShellWidget()) YqmXt::setIconPixmap(colorEditor->getShellWidget());
  colorEditor->show();
  // The background may have been set without the editor since it was last open, so it starts from
  // the view's present colour.
  colorEditor->setColor(getBackgroundColor());
}

void YqxViewer::backgroundColorCB(void* view, const SbColor* color) {
  ((YqxViewer*)view)->setBackgroundColor(*color);
}

void YqxViewer::openViewerHelpCard(int onTopic) {
  YqmHelp* help = YQM_MAIN.help;
  if (!YqmMain::_isInit || !help) return;
  if (onTopic)
    help->onTopic("Viewer");
  else
    help->registerContext("Viewer");
}

// Fills a saved scene's switch: child 1 takes the viewer kind, child 2 the background colour, the
// last but one the cameras and the last the head light. Kinds other than walk are written as
// examiner. With fewer than five children or no viewer it returns 0 and changes nothing.
int YqxViewer::getCameraHeadlight(SoSwitch* sw, int viewed) {
  if (!sw || sw->getNumChildren() < 5 || !current) return 0;
  ((SoInfo*)sw->getChild(1))->string = currentKind == WALK ? "walk" : "examiner";
  SbColor color = getBackgroundColor();
  char text[128];
  snprintf(text, sizeof text, "%f %f %f", color[0], color[1], color[2]);
  ((SoInfo*)sw->getChild(2))->string = text;
  // The camera on screen is saved when viewed is set. Otherwise a plane view is represented by the
  // examiner's camera, as the record knows only the examiner and walk kinds.
  SoCamera* camera = viewed && current->getCamera() ? current->getCamera()
                     : is3D(currentKind)              ? cameras[currentKind]
                                                      : cameras[EXAMINER];
  SoSwitch* cams = (SoSwitch*)sw->getChild(sw->getNumChildren() - 2);
  int which = cams->whichChild.getValue();
  if (cams->getNumChildren() == 0) {
    cams->addChild(camera->copy());
    cams->whichChild = 0;
  } else if (which >= 0 && which < cams->getNumChildren()) {
    SoNode* held = cams->getChild(which);
    if (held->getTypeId() == camera->getTypeId()) {
      // Copying the fields keeps the held node itself, and with it its name.
      held->copyFieldValues(camera);
    } else {
      // Fields of one camera kind mean other things in another.
      SoNode* copy = camera->copy();
      copy->setName(held->getName());
      cams->replaceChild(which, copy);
    }
  }
  // The cameras as they read back. The view works its clipping planes out
  // anew each time it draws; the file keeps them to three figures, so that
  // the view read back and saved again writes the same values.
  for (int i = 0; i < cams->getNumChildren(); i++) {
    if (!cams->getChild(i)->isOfType(SoCamera::getClassTypeId())) continue;
    SoCamera* kept = (SoCamera*)cams->getChild(i);
    kept->orientation = asStored(kept->orientation.getValue());
    kept->nearDistance = toThreeFigures(kept->nearDistance.getValue());
    kept->farDistance = toThreeFigures(kept->farDistance.getValue());
  }
  SoSwitch* light = (SoSwitch*)sw->getChild(sw->getNumChildren() - 1);
  light->whichChild = SO_SWITCH_NONE;
  YqnUtil::removeChildren(light);
  if (current->isHeadlight() && current->getCamera()) {
    SbMatrix orientation;
    // The head light's direction is relative to the camera. The first matrix turns the copied
    // light into the scene's space, and the inverse undoes that turn for whatever follows it.
    orientation.setRotate(asStored(current->getCamera()->orientation.getValue()));
    SoMatrixTransform* forward = new SoMatrixTransform;
    forward->matrix = orientation;
    SoMatrixTransform* back = new SoMatrixTransform;
    back->matrix = orientation.inverse();
    light->addChild(forward);
    light->addChild(current->getHeadlight()->copy());
    light->addChild(back);
  }
  return 1;
}

// Takes back what getCameraHeadlight wrote. A switch whose child 1 is not named "Viewer" gets a
// title in front, which moves its children up by one: a four-child switch that begins with the
// viewer entry thus reaches the five-child order.
int YqxViewer::setCameraHeadlight(SoSwitch* sw) {
  if (!sw || sw->getNumChildren() < 4) return 0;
  if (strcmp(sw->getChild(1)->getName().getString(), "Viewer") != 0) {
    SoInfo* title = new SoInfo;
    title->setName("Title");
    sw->insertChild(title, 0);
  }
  SoNode* viewerInfo = sw->getChild(1);
  int walk = viewerInfo->isOfType(SoInfo::getClassTypeId()) &&
             ((SoInfo*)viewerInfo)->string.getValue() == "walk";
  setViewer(walk ? WALK : EXAMINER);
  SoSwitch* cams = (SoSwitch*)sw->getChild(sw->getNumChildren() - 2);
  int which = cams->whichChild.getValue();
  // A choice that names no child falls back to the first camera. If there is no camera at all, 0
  // is returned, though the viewer kind has changed by then.
  SoNode* camera = (which >= 0 && which < cams->getNumChildren()) ? cams->getChild(which)
                   : cams->getNumChildren() > 0                   ? cams->getChild(0)
                                                                  : nullptr;
  if (!camera || !camera->isOfType(SoCamera::getClassTypeId())) return 0;
  // The switch's own camera node, not a copy, becomes the view's camera, so moving the view moves
  // that node too.
  setCamera((SoCamera*)camera, CURRENT);
  SoSwitch* light = (SoSwitch*)sw->getChild(sw->getNumChildren() - 1);
  if (current) {
    // Three children are the turn, the light and the inverse turn that getCameraHeadlight writes.
    // The turns are not needed here, because the viewer's own head light follows the camera.
    if (light->getNumChildren() == 3 &&
        light->getChild(1)->isOfType(SoDirectionalLight::getClassTypeId())) {
      current->setHeadlight(TRUE);
      // The head light takes the saved values, and written again holds
      // only those the file held.
      SoDirectionalLight* saved = (SoDirectionalLight*)light->getChild(1);
      SoDirectionalLight* own = current->getHeadlight();
      // Assigning a value marks the field as set, so the default mark has to be copied after the
      // value.
      own->intensity = saved->intensity.getValue();
      own->intensity.setDefault(saved->intensity.isDefault());
      own->color = saved->color.getValue();
      own->color.setDefault(saved->color.isDefault());
    } else {
      current->setHeadlight(FALSE);
    }
  }
  light->whichChild = SO_SWITCH_NONE;
  return 1;
}

// Each toolkit viewer has its own button row, so a set is made for each slot. Buttons 0 to 8
// choose the kind of the same number, 9 switches the grid and 10 opens the background dialog. The
// view travels as the button's user data and the index as client data, and appButtonCB reads both.
void YqxViewer::buildAppButtons(SoXtViewer* viewer, int slot) {
  SoXtFullViewer* full = (SoXtFullViewer*)viewer;
  Widget parent = full->getAppPushButtonParent();
  if (!parent) return;
  for (int i = 0; i < BUTTON_COUNT; i++) {
    const char* text = i < 10 ? kKindNames[i] : "Background";
    char name[64];
    snprintf(name, sizeof name, "viewerButton%s", text);
    XmString label = XmStringCreateLocalized((char*)text);
    Widget b = XtVaCreateWidget(name, xmPushButtonWidgetClass, parent, XmNlabelString, label,
                                XmNuserData, (XtPointer)this, nullptr);
    XmStringFree(label);
    Pixmap picture = buttonPicture(parent, i == 9 ? "#" : i == 10 ? "Bg" : text);
    XtVaSetValues(b, XmNlabelType, XmPIXMAP, XmNlabelPixmap, picture, XmNwidth, 28, XmNheight,
                  28, nullptr);
    XtAddCallback(b, XmNactivateCallback, appButtonCB, (XtPointer)(long)i);
    // The hook is read here, when the button is made, so the table must be filled before the first
    // view is built.
    XtAddCallback(b, XmNarmCallback, YQU_HOOK(YqxViewHooks, iconHelp), (XtPointer)1);
    XtAddCallback(b, XmNdisarmCallback, YQU_HOOK(YqxViewHooks, iconHelp), (XtPointer)0);
    full->addAppPushButton(b);
    buttons[slot][i] = b;
  }
}

void YqxViewer::appButtonCB(Widget w, XtPointer clientData, XtPointer) {
  YqxViewer* self = nullptr;
  XtVaGetValues(w, XmNuserData, &self, nullptr);
  if (!self) return;
  int i = (int)(long)clientData;
  if (i < 9) {
    self->setViewer(i);
  } else if (i == 9) {
    self->grid->set(!self->grid->isShown());
    self->updateAppButtons();
  } else {
    YQU_HOOK(YqxViewHooks, backgroundDialog)(w, (XtPointer)self, nullptr);
  }
}

void YqxViewer::updateAppButtons() {
  int slot = slotOf(currentKind);
  if (slot < 0) return;
  // Only the buttons of the viewer being shown are brought up to date; another set follows when
  // setViewer makes its viewer current.
  for (int i = 0; i < 9; i++)
    if (buttons[slot][i]) XtVaSetValues(buttons[slot][i], XmNshadowType,
                                        i == currentKind ? XmSHADOW_IN : XmSHADOW_OUT, nullptr);
  if (buttons[slot][9])
    XtVaSetValues(buttons[slot][9], XmNshadowType, grid->isShown() ? XmSHADOW_IN : XmSHADOW_OUT,
                  nullptr);
}

// Presses one button and releases the rest, the grid button included, so the row may differ from
// the view's state until updateAppButtons runs again.
void YqxViewer::selectAppButton(int index) {
  int slot = slotOf(currentKind);
  if (slot < 0) return;
  for (int i = 0; i < BUTTON_COUNT; i++)
    if (buttons[slot][i])
      XtVaSetValues(buttons[slot][i], XmNshadowType, i == index ? XmSHADOW_IN : XmSHADOW_OUT,
                    nullptr);
}
