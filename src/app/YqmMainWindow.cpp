/*
 * Builds the modeller's window around one main viewer, opens and closes extra viewer windows, and
 * carries viewer state to and from the resource store. Calls such as setRedraw and render go to
 * the main viewer, if there is one, and then to every extra one. The store knows viewers by six
 * fixed slots: viewerResourceCreate registers their keys, viewerResourceCB turns stored values
 * into viewer state, and viewerResourceUpdateCB writes the live viewers back. The icon bar keeps
 * its shown flag, the frame's offset, the settings toggle and its stored setting in step.
 */
#include "YqmMainWindow.h"

#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Xm/Form.h>
#include <Xm/Protocols.h>
#include <Xm/ToggleB.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "YqiInfoLine.h"
#include "YqiTitleBarWidgets.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqmWindowHooks.h"
#include "YqmXt.h"
#include "YqxDesktop.h"
#include "YqxGrid.h"
#include "YqxViewer.h"
#include "YquUtil.h"

namespace {

// The index is the viewer kind, both when a name is read and when it is written, so the order must
// match the kinds of YqxViewer. No name begins another one, so matching by prefix finds one kind
// at most.
const char* const kKindNames[] = {"Front", "Right", "Top",      "Back", "Left",
                                  "Bottom", "Examiner", "Walk", "Fly"};
// The switches of a viewer setting, after the viewer kind: "Examiner,VDHGsAr"
// (capital on, small off; the order is the letters'). Without a comma the
// defaults hold.
struct ViewerFlags {
  bool viewing = true, decoration = true, headlight = true, grid = true;
  bool subdivisions = false, axes = true, ruler = false;

  // Searches only after the comma, so a capital in the kind name switches nothing on.
  // "Walk,vDHGsAr" turns viewing, subdivisions and ruler off and the other four on; a comma with
  // nothing behind it turns all seven off.
  static ViewerFlags parse(const char* text) {
    ViewerFlags flags;
    if (const char* comma = strchr(text, ','))
      for (int i = 0; i < kCount; i++) flags.*kFields[i] = strchr(comma + 1, kLetters[i]) != nullptr;
    return flags;
  }

  std::string letters() const {
    std::string text;
    for (int i = 0; i < kCount; i++) text += this->*kFields[i] ? kLetters[i] : (char)tolower(kLetters[i]);
    return text;
  }

 private:
  // kLetters and kFields are walked with one index, so a letter and its field must stand at the
  // same position, and a new switch changes all three constants.
  static constexpr int kCount = 7;
  static constexpr const char* kLetters = "VDHGSAR";
  static constexpr bool ViewerFlags::*kFields[kCount] = {
      &ViewerFlags::viewing, &ViewerFlags::decoration,   &ViewerFlags::headlight,
      &ViewerFlags::grid,    &ViewerFlags::subdivisions, &ViewerFlags::axes,
      &ViewerFlags::ruler};
};
// Slot 0 is the main viewer, slots 1 to 4 are the first four extra viewers and slot 5 is the
// texture viewer. A fifth extra viewer can be open but has no slot to be stored in.
const int kSlotCount = 6;

// Slot names in the order they are registered and saved.
std::string slotName(int slot) {
  if (slot == 0) return "MainViewer";
  if (slot == 5) return "TextureViewer";
  char name[32];
  snprintf(name, sizeof name, "%s%dViewer", "Auxiliary", slot - 1);
  return name;
}

std::string key(const std::string& slot, const char* suffix) { return slot + "." + suffix; }

YqmResourceMgr* store() { return YQM_MAIN.resourceMgr; }

// The viewer of a slot when one exists now.
YqxViewer* slotViewer(YqmMainWindow* window, int slot) {
  if (slot == 0) return window->getViewer();
  if (slot == 5) return YqmToolMgr::textureViewer();
  const std::vector<YqxViewer*>& extra = window->getViewers();
  // Slot 1 stands for the first extra viewer. Closing one moves those after it down a slot.
  return (size_t)(slot - 1) < extra.size() ? extra[slot - 1] : nullptr;
}

}  // namespace

YqmMainWindow::YqmMainWindow(SoSelection* sel, Widget parent)
    : SoXtComponent(parent, "Tarvo", TRUE),
      parentShell(parent),
      mainForm(nullptr),
      mainViewer(nullptr),
      selection(sel) {
  // Runs in the constructor's body because buildWidget hands the selection to the main viewer, so
  // that member must be set first.
  Widget form = buildWidget(parent, "Tarvo");
  setBaseWidget(form);
  // The close goes through the exit command alone, never the component's own
  // default of ending the program.
  setWindowCloseCallback([](void*, SoXtComponent*) {}, nullptr);
}

YqmMainWindow::~YqmMainWindow() {
  delete mainViewer;
  for (YqxViewer* v : viewers) delete v;
}

// Compares only the length of each kind name, so switches behind it do not matter: "Walk,VDH"
// gives 7. The "3D" of the default settings matches no name and so means Examiner.
int YqmMainWindow::viewerKindFromName(const char* text) {
  if (!text) return YqxViewer::EXAMINER;
  for (int kind = 0; kind < 9; kind++)
    if (strncmp(text, kKindNames[kind], strlen(kKindNames[kind])) == 0) return kind;
  return YqxViewer::EXAMINER;
}

Widget YqmMainWindow::buildWidget(Widget parent, const char*) {
  parentShell = parent;
  setProjectTitle(nullptr);
  mainForm = YQU_HOOK(YqmWindowHooks, createTitleBar)(parent);
  YqmXt::setIconPixmap(parent);
  // Motif would by default destroy the shell when the window manager closes it. With XmDO_NOTHING
  // the window stays up and the protocol callback below runs the exit command, so a cancelled exit
  // still has its window.
  XtVaSetValues(parent, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  Atom deleteAtom = XmInternAtom(XtDisplay(parent), (char*)"WM_DELETE_WINDOW", False);
  if (deleteAtom == None)
    fprintf(stderr, "Internal Error: Could not create protocol atom.\n");
  else
    XmAddWMProtocolCallback(parent, deleteAtom, YQU_HOOK(YqmWindowHooks, exitCommand), (XtPointer)1);
  mainViewer = new YqxViewer(yqiFrame, YqxViewer::EXAMINER, selection, nullptr, 1, 7);
  YqxDesktop::createDropPocket("viewerDrop", mainViewer->getDrawArea(), dropCB, mainViewer, 1, 1);
  // Doubling the position moves the camera twice as far from the origin along the same line, for
  // instance from (0, 0, 5) to (0, 0, 10). Its orientation stays.
  if (SoCamera* camera = mainViewer->getCamera())
    camera->position.setValue(camera->position.getValue() * 2.0f);
  mainViewer->show();
  XtManageChild(mainForm);
  return mainForm;
}

void YqmMainWindow::setProjectTitle(const char* projectName) {
  std::string title = std::string(YquUtil::_productName) + "  " + "2.0" + ":    ";
  if (projectName) title += std::string(16, ' ') + projectName;
  setTitle(title.c_str());
  setIconTitle(YquUtil::_productName);
}

// A null name is replaced by one made from the number of extra viewers: with two open, the next is
// called Viewer002. The window owns the new viewer until removeViewer or the destructor deletes
// it.
YqxViewer* YqmMainWindow::addViewer(const char* name, int kind) {
  char generated[32];
  if (!name) {
    snprintf(generated, sizeof generated, "Viewer%.3d", (int)viewers.size());
    name = generated;
  }
  YqxViewer* viewer = new YqxViewer(mainForm, (YqxViewer::viewerType)kind, selection, name, 0, 7);
  viewer->setWindowCloseCallback(
      [](void* data, SoXtComponent* component) {
        ((YqmMainWindow*)data)->removeViewer((YqxViewer*)component);
      },
      this);
  YqxDesktop::createDropPocket("viewerDrop", viewer->getDrawArea(), dropCB, viewer, 1, 1);
  if (viewer->getShellWidget()) YqmXt::setIconPixmap(viewer->getShellWidget());
  viewers.push_back(viewer);
  // Must follow push_back, since the loop over the extra viewers is what reaches the new one. It
  // gives the main viewer's colour to all of them, not just to the newcomer.
  setBackgroundColor(getBackgroundColor(), 0);
  YqmToolMgr::reapplySelectHilite();
  viewer->show();
  return viewer;
}

// Ignores the main viewer and unknown pointers. The entry leaves the vector before the delete, so
// a loop over the viewers cannot meet a dead pointer.
void YqmMainWindow::removeViewer(YqxViewer* viewer) {
  for (size_t i = 0; i < viewers.size(); i++)
    if (viewers[i] == viewer) {
      viewers.erase(viewers.begin() + i);
      delete viewer;
      return;
    }
}

Widget YqmMainWindow::materialEditorWindow() { return YqmToolMgr::materialEditorWindow(); }

int YqmMainWindow::isViewing() { return mainViewer ? mainViewer->isViewing() : 0; }
int YqmMainWindow::isPtEditMode() { return mainViewer ? mainViewer->isPtEditMode() : 0; }

void YqmMainWindow::setViewing(int flag) {
  if (mainViewer) mainViewer->setViewing(flag);
}

void YqmMainWindow::setRedraw(int flag) {
  if (mainViewer) mainViewer->setAutoRedraw(flag);
  for (YqxViewer* v : viewers) v->setAutoRedraw(flag);
}

void YqmMainWindow::render() {
  if (mainViewer) mainViewer->render();
  for (YqxViewer* v : viewers) v->render();
}

void YqmMainWindow::setBackgroundColor(const SbColor& color, int mainOnly) {
  if (mainViewer) mainViewer->setBackgroundColor(color);
  if (mainOnly) return;
  for (YqxViewer* v : viewers) v->setBackgroundColor(color);
}

SbColor YqmMainWindow::getBackgroundColor() {
  return mainViewer ? mainViewer->getBackgroundColor() : SbColor(0, 0, 0);
}

void YqmMainWindow::setVisibleHighlight(int a, int b) {
  if (mainViewer) mainViewer->setVisibleHighlight(a, b);
  for (YqxViewer* v : viewers) v->setVisibleHighlight(a, b);
}

void YqmMainWindow::setViewersPtEditMode(int flag) {
  if (mainViewer) mainViewer->setPtEditMode(flag);
  for (YqxViewer* v : viewers) v->setPtEditMode(flag);
}

SoCamera* YqmMainWindow::getCamera() { return mainViewer ? mainViewer->getCamera() : nullptr; }

void YqmMainWindow::writeViewerGeometry(const std::function<void(const char*, Widget)>& line) {
  for (YqxViewer* v : viewers)
    if (v->getShellWidget() && v->isVisible()) line(v->getWidgetName(), v->getShellWidget());
}

void YqmMainWindow::viewerResourceCreate() {
  YqmResourceMgr* s = store();
  if (!s) return;
  for (int slot = 0; slot < kSlotCount; slot++) {
    std::string name = slotName(slot);
    // Only the main slot starts as visible, and viewerResourceCB stops at a slot that is not, so
    // the defaults alone open no extra viewer.
    int visible = slot == 0 ? 1 : 0, still = 0, move = 2, one = 1, zero = 0, buffer = 1;
    float seek = 2.0f;
    float scale[3] = {1, 1, 0}, origin[3] = {0, 0, 0};
    const char* viewerString = slot == 5 ? "3D,VdHgsAr" : "3D,vDHGsAr";
    // The update callback hangs on the main slot's key alone because one call of it writes all six
    // slots.
    s->create(key(name, "visible").c_str(), nullptr, YqmResourceMgr::BOOLEAN, &visible, this,
              slot == 0 ? viewerResourceUpdateCB : nullptr);
    s->create(key(name, "drawStyleStill").c_str(), nullptr, YqmResourceMgr::INT, &still, nullptr);
    s->create(key(name, "drawStyleMove").c_str(), nullptr, YqmResourceMgr::INT, &move, nullptr);
    s->create(key(name, "seekAnimation").c_str(), nullptr, YqmResourceMgr::FLOAT, &seek, nullptr);
    s->create(key(name, "seekTo").c_str(), nullptr, YqmResourceMgr::BOOLEAN, &one, nullptr);
    s->create(key(name, "autoClipping").c_str(), nullptr, YqmResourceMgr::BOOLEAN, &one, nullptr);
    s->create(key(name, "stereoViewing").c_str(), nullptr, YqmResourceMgr::BOOLEAN, &zero,
              nullptr);
    s->create(key(name, "bufferType").c_str(), nullptr, YqmResourceMgr::INT, &buffer, nullptr);
    s->create(key(name, "image").c_str(), nullptr, YqmResourceMgr::STRING, "", nullptr);
    s->create(key(name, "imageScale").c_str(), nullptr, YqmResourceMgr::VECTOR, scale, nullptr);
    s->create(key(name, "imagePos").c_str(), nullptr, YqmResourceMgr::VECTOR, origin, nullptr);
    s->create(key(name, "imageScaleType").c_str(), nullptr, YqmResourceMgr::INT, &zero, nullptr);
    s->create(key(name, "imageMaintainAspect").c_str(), nullptr, YqmResourceMgr::BOOLEAN, &zero,
              nullptr);
    s->create(key(name, "color").c_str(), nullptr, YqmResourceMgr::VECTOR, origin, nullptr);
    // The one key that gets viewerResourceCB: the callback sets up the whole viewer from this
    // string and fetches the slot's other keys itself, so they are registered first. The null data
    // tells it to find the viewer from the key.
    s->create(key(name, "string").c_str(), viewerResourceCB, YqmResourceMgr::STRING, viewerString,
              nullptr);
  }
}

// Works in two ways. With null data the name is a full key: "Auxiliary1Viewer.string" gives the
// slot "Auxiliary1Viewer", and the text comes from value. With a viewer the name is only the front
// of the slot, so "Main" gives "MainViewer", and the text is read from the store. In the second
// way the visible key is not asked and the viewer keeps its kind.
void YqmMainWindow::viewerResourceCB(const char* name, void* viewerData, void* value) {
  YqmResourceMgr* s = store();
  YqmMainWindow* window = YQM_MAIN.mainWindow;
  if (!s || !name) return;
  YqxViewer* viewer = (YqxViewer*)viewerData;
  std::string slot;
  const char* text;
  if (!viewer) {
    const char* point = strchr(name, '.');
    slot.assign(name, point ? (size_t)(point - name) : strlen(name));
    if (!s->getBoolean(key(slot, "visible").c_str())) return;
    text = (const char*)value;
  } else {
    slot = std::string(name) + "Viewer";
    text = s->getString(key(slot, "string").c_str());
  }
  if (!text || !*text) return;

  int kind = viewerKindFromName(text);
  ViewerFlags flags = ViewerFlags::parse(text);

  bool applyHeadlight = true;
  if (!viewer) {
    if (slot.compare(0, 4, "Main") == 0) {
      if (!window || !(viewer = window->getViewer())) return;
      viewer->setViewer(kind);
      applyHeadlight = false;
    } else if (slot.compare(0, 7, "Texture") == 0) {
      if (!(viewer = YqmToolMgr::textureViewer())) return;
    } else if (slot.compare(0, 9, "Auxiliary") == 0) {
      if (!window) return;
      // Opens a new window on each call, so applying the same slot twice gives two viewers.
      viewer = window->addViewer(nullptr, kind);
    } else {
      return;
    }
  }
  if (applyHeadlight) viewer->setHeadlight(flags.headlight);
  viewer->setDecoration(flags.decoration);
  viewer->setViewing(flags.viewing);
  if (YqxGrid* grid = viewer->getGrid()) {
    grid->set(flags.grid);
    grid->setPart(YqxGrid::SUBDIVISIONS, flags.subdivisions);
    grid->setPart(YqxGrid::AXES, flags.axes);
    grid->setPart(YqxGrid::RULER, flags.ruler);
  }
  if (SoXtViewer* v = viewer->getToolkitViewer()) {
    v->setDrawStyle(SoXtViewer::STILL,
                    (SoXtViewer::DrawStyle)s->getInt(key(slot, "drawStyleStill").c_str()));
    v->setDrawStyle(SoXtViewer::INTERACTIVE,
                    (SoXtViewer::DrawStyle)s->getInt(key(slot, "drawStyleMove").c_str()));
    v->setSeekTime(s->getFloat(key(slot, "seekAnimation").c_str()));
    v->setDetailSeek(s->getBoolean(key(slot, "seekTo").c_str()));
    v->setAutoClipping(s->getBoolean(key(slot, "autoClipping").c_str()));
    v->setStereoViewing(s->getBoolean(key(slot, "stereoViewing").c_str()));
    v->setBufferingType((SoXtViewer::BufferType)s->getInt(key(slot, "bufferType").c_str()));
  }
  const char* image = s->getString(key(slot, "image").c_str());
  // With no stored image the viewer keeps the image it has, and the stored placement is not
  // applied.
  if (image && *image) {
    SbVec3f scale = s->getVector(key(slot, "imageScale").c_str());
    SbVec3f position = s->getVector(key(slot, "imagePos").c_str());
    viewer->setImageScale(scale[0], scale[1]);
    viewer->setImagePosition(position[0], position[1]);
    viewer->setImageScaleType(s->getInt(key(slot, "imageScaleType").c_str()));
    viewer->setImageMaintainAspect(s->getBoolean(key(slot, "imageMaintainAspect").c_str()));
    viewer->setImageName(image);
    viewer->setImageCache(1);
  }
  // Comes after addViewer, which has already given a new viewer the main viewer's colour. The
  // key's default is (0, 0, 0), so a slot never stored turns black.
  SbVec3f color = s->getVector(key(slot, "color").c_str());
  viewer->setBackgroundColor(SbColor(color[0], color[1], color[2]));
}

void YqmMainWindow::viewerResourceUpdateCB(const char*, void* data, char**) {
  YqmResourceMgr* s = store();
  YqmMainWindow* window = (YqmMainWindow*)data;
  if (!s || !window) return;
  for (int slot = 0; slot < kSlotCount; slot++) {
    std::string name = slotName(slot);
    YqxViewer* viewer = slotViewer(window, slot);
    // A slot without a viewer is only marked as not visible; its other keys keep their earlier
    // values.
    s->setBoolean(key(name, "visible").c_str(), viewer ? 1 : 0, 0);
    if (!viewer) continue;
    int kind = viewer->getKind();
    std::string text = std::string(kKindNames[(kind >= 0 && kind < 9) ? kind : 6]) + ",";
    YqxGrid* grid = viewer->getGrid();
    ViewerFlags flags;
    flags.viewing = viewer->isViewing();
    flags.decoration = viewer->isDecoration();
    flags.headlight = viewer->isHeadlight();
    // Without a grid all four grid switches are written as off, so an Examiner with everything
    // else on becomes "Examiner,VDHgsar".
    flags.grid = grid && grid->isShown();
    flags.subdivisions = grid && grid->getPart(YqxGrid::SUBDIVISIONS);
    flags.axes = grid && grid->getPart(YqxGrid::AXES);
    flags.ruler = grid && grid->getPart(YqxGrid::RULER);
    text += flags.letters();
    s->setString(key(name, "string").c_str(), text.c_str(), 0);
    if (SoXtViewer* v = viewer->getToolkitViewer()) {
      s->setInt(key(name, "drawStyleStill").c_str(), v->getDrawStyle(SoXtViewer::STILL), 0);
      s->setInt(key(name, "drawStyleMove").c_str(), v->getDrawStyle(SoXtViewer::INTERACTIVE), 0);
      s->setFloat(key(name, "seekAnimation").c_str(), v->getSeekTime(), 0);
      s->setBoolean(key(name, "seekTo").c_str(), v->isDetailSeek() ? 1 : 0, 0);
      s->setBoolean(key(name, "autoClipping").c_str(), v->isAutoClipping() ? 1 : 0, 0);
      s->setBoolean(key(name, "stereoViewing").c_str(), v->isStereoViewing() ? 1 : 0, 0);
      s->setInt(key(name, "bufferType").c_str(), v->getBufferingType(), 0);
    }
    const char* image = viewer->getImageName();
    if (image && *image) {
      float x, y;
      s->setString(key(name, "image").c_str(), image, 0);
      viewer->getImageScale(x, y);
      s->setVector(key(name, "imageScale").c_str(), SbVec3f(x, y, 0), 0);
      viewer->getImagePosition(x, y);
      s->setVector(key(name, "imagePos").c_str(), SbVec3f(x, y, 0), 0);
      s->setInt(key(name, "imageScaleType").c_str(), viewer->getImageScaleType(), 0);
      s->setBoolean(key(name, "imageMaintainAspect").c_str(), viewer->getImageMaintainAspect(), 0);
    }
    SbColor color = viewer->getBackgroundColor();
    s->setVector(key(name, "color").c_str(), SbVec3f(color[0], color[1], color[2]), 0);
  }
}

// The data is the viewer given to createDropPocket, so an image of type 1 lands in the window it
// was dropped on. Types 0, 7 and 8 load a file into the project whichever viewer was hit, and
// types not listed are ignored.
void YqmMainWindow::dropCB(void* viewerData, const char* fileName, int dropType) {
  YqxViewer* viewer = (YqxViewer*)viewerData;
  switch (dropType) {
    case 0:
    case 7:
    case 8:
      if (YQM_MAIN.projectMgr) YQM_MAIN.projectMgr->loadFile(fileName);
      break;
    case 1:
      if (viewer) viewer->setImageName(fileName);
      break;
    case 3:
    case 4:
    case 5:
      fprintf(stderr, "File: %s  Type: WWWAnchor Internet resource!\n", fileName);
      break;
    default:
      break;
  }
}

YqmIconMenu::YqmIconMenu() : shown(1) {
  int one = 1;
  if (YQM_MAIN.resourceMgr)
    YQM_MAIN.resourceMgr->create("IconMenu.showIcon", resourceCB, YqmResourceMgr::BOOLEAN, &one,
                                 this);
}

void YqmIconMenu::resourceCB(const char*, void* userData, void* value) {
  YqmIconMenu* self = (YqmIconMenu*)userData;
  if (!self || !value) return;
  int flag = atoi((const char*)value);
  if (flag != self->shown) self->showWindow(flag);
}

void YqmIconMenu::showWindow(int flag) {
  if (yqiTitleBarIconFrame && yqiFrame) {
    if (flag) {
      XtManageChild(yqiTitleBarIconFrame);
      // The viewer frame starts below the icon bar, whose second row would
      // otherwise cover the viewer's first buttons.
      Position top = 0;
      Dimension height = 0;
      XtVaGetValues(yqiTitleBarIconFrame, XmNy, &top, XmNheight, &height, nullptr);
      // With the icon bar at y 28 and 60 high, the frame starts 88 below the form's top.
      XtVaSetValues(yqiFrame, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, top + height,
                    nullptr);
    } else {
      XtUnmanageChild(yqiTitleBarIconFrame);
      XtVaSetValues(yqiFrame, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 28, nullptr);
    }
  }
  // Set before the store is written: should that call resourceCB, it finds the flag already equal
  // and does not come back here.
  shown = flag;
  // The last False keeps the toggle's own callbacks from running.
  if (yqiSettingsShowIcons) XmToggleButtonSetState(yqiSettingsShowIcons, flag ? True : False, False);
  if (YQM_MAIN.resourceMgr) YQM_MAIN.resourceMgr->setBoolean("IconMenu.showIcon", flag, 0);
}

Widget YqmIconMenu::getWidget() { return shown ? yqiTitleBarIconFrame : nullptr; }

void YqmIconMenu::printHelp(Widget button, int show) {
  if (!shown || !yqiIconLabel) return;
  XmString text = nullptr;
  // Motif hands out a copy of the label string, so it is freed below once the help label has taken
  // its own.
  if (show && button)
    XtVaGetValues(button, XmNlabelString, &text, nullptr);
  if (show && text) {
    XtVaSetValues(yqiIconLabel, XmNlabelString, text, nullptr);
    XmStringFree(text);
  } else {
    XmString blank = XmStringCreateLocalized((char*)" ");
    XtVaSetValues(yqiIconLabel, XmNlabelString, blank, nullptr);
    XmStringFree(blank);
  }
}
