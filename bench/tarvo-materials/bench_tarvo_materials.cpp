// Material editing in a running Tarvo, without the redraw (no events are
// processed between the timed steps):
// - a drag step of the simple editor's metal slider with automatic update on
//   100, 200 and 400 selected objects; the peer is Inventor's own SoMaterial
//   writes of the same five values into as many materials, the floor;
// - a drag step with per-face binding on a Faces object of 50,000, 100,000
//   and 200,000 triangles with 1,000 faces chosen in the Face Builder; the
//   peer writes the same value at the same index of one SoMaterial;
// - showing a palette folder of 9, 18 and 35 item files as spheres; the peer
//   is Inventor reading the same files.
// Ours and the peer take turns: a warm-up of each, then 7 rounds of one step
// each; medians, wall-clock, with the growth from each size to the next.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Xm/Scale.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BoxAnswers.h"
#include "SoXtMaterialEditorGizmo.h"
#include "SoXtMaterialPaletteGizmo.h"
#include "TarvoStart.h"
#include "YqcCommands.h"
#include "YqcFaceBuilder.h"
#include "YqcMaterialEditor.h"
#include "YqlMaterialEditor.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"
#include "YqsFaces.h"
#include "YqtFacesManip.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"
#include "tvbench/Display.h"
#include "tvbench/Turns.h"

namespace {

// The number of timed rounds in the three groups of measurements. It is odd, so a median is one of
// the measured times and not a mean of two.
const int kRuns = 7;
// Set by main once Tarvo has started; the event waits in the functions below need it, so none of
// them can run before that.
XtAppContext app;

YqlMaterialEditor* tool() { return YqmToolMgr::toolOf<YqlMaterialEditor>(YqmToolMgr::MATERIAL); }

// Builds an X event by hand and gives it straight to Xt, so the widget's handlers have run when
// this returns and the time falls inside a timed step. The widget must be realized, as its window
// goes into the event. A type other than MotionNotify is filled in as an event of button 1.
void dispatch(Widget w, int type, int x, unsigned state) {
  XEvent e = {};
  e.xany.type = type;
  e.xany.display = XtDisplay(w);
  e.xany.window = XtWindow(w);
  e.xany.serial = NextRequest(XtDisplay(w));
  if (type == MotionNotify) e.xmotion.x = x, e.xmotion.y = 5, e.xmotion.state = state;
  else e.xbutton.x = x, e.xbutton.y = 5, e.xbutton.button = Button1;
  XtDispatchEvent(&e);
}

// One drag of the metal slider: the press, then steps as the pointer moves.
struct Drag {
  Widget slider;
  int value = 0;
  void start() {
    dispatch(slider, ButtonPress, 5, 0);
    step();
  }
  void step() {
    // Steps of 37 modulo 1000 give a new value at each call: 37, 74 and so on to 999, then 36. As
    // 37 and 1000 share no factor, a value comes back only after 1000 steps.
    value = (value + 37) % 1000;
    dispatch(slider, MotionNotify, value / 10, Button1Mask);
    // XmScaleSetValue moves the slider without calling its callbacks, so the drag callback is
    // called by hand below with the same value.
    XmScaleSetValue(slider, value);
    XmScaleCallbackStruct call = {};
    call.reason = XmCR_DRAG;
    call.value = value;
    XtCallCallbacks(slider, XmNdragCallback, &call);
  }
  void end() { dispatch(slider, ButtonRelease, value / 10, Button1Mask); }
};

void clearScene() {
  YqmProjectMgr* m = YQM_MAIN.projectMgr;
  m->deselectAll();
  SoSwitch* objects = m->getObjectsSwitch();
  std::vector<SoSeparatorKit*> kits;
  // The pointers are collected first because removing objects changes the switch's children, and
  // an index running over them would skip some.
  for (int i = 0; i < objects->getNumChildren(); i++) kits.push_back((SoSeparatorKit*)objects->getChild(i));
  for (SoSeparatorKit* k : kits) m->removeObj(k, nullptr, 0);
}

// Times a drag step on count selected cubes, then checks that the values arrived. The peer's
// materials stand outside the scene, so their writes cost no notification of a scene graph.
void objects(int count, Drag& drag) {
  clearScene();
  std::vector<SoMaterial*> floor;
  std::vector<YqnTarvoKit*> kits;
  for (int i = 0; i < count; i++) {
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
    kit->setPart("shape", new SoCube);
    YQM_MAIN.projectMgr->addObj(kit, ("cube" + std::to_string(i)).c_str(), nullptr);
    kits.push_back(kit);
    floor.push_back(new SoMaterial);
    // No parent holds these materials, so this reference keeps them alive until the unref at the
    // end.
    floor.back()->ref();
  }
  YQM_MAIN.projectMgr->deselectAll();  // a new object is selected alone
  for (YqnTarvoKit* kit : kits) YQM_MAIN.projectMgr->selectObj(kit);
  tvtest::processEvents(app, 50);
  // The press and the first step come before the turns and are not in the medians.
  drag.start();
  // The peer reads its values from the editor's own material, so it writes what the drag step just
  // before it has set.
  SoMaterial* edited = tool()->getSimpleEditor()->getMaterial();
  int run = 0;
  tvbench::TurnsResult turns = tvbench::takeTurns([&] { return tvbench::millisecondsOf([&] { drag.step(); }); },
                                                  [&] {
                                                    return tvbench::millisecondsOf([&] {
                                                      run++;
                                                      for (SoMaterial* m : floor) {
                                                        // The factor run grows by one a turn, so the ambient
                                                        // colour written is multiplied by 1, 2, 3 and so on;
                                                        // the other four values are copied as they are.
                                                        m->ambientColor.set1Value(0, edited->ambientColor[0] * float(run));
                                                        m->diffuseColor.set1Value(0, edited->diffuseColor[0]);
                                                        m->specularColor.set1Value(0, edited->specularColor[0]);
                                                        m->shininess.set1Value(0, edited->shininess[0]);
                                                        m->transparency.set1Value(0, edited->transparency[0]);
                                                      }
                                                    });
                                                  },
                                                  kRuns);
  drag.end();
  // Every object took the last step's values.
  int written = 0;
  SoSwitch* all = YQM_MAIN.projectMgr->getObjectsSwitch();
  for (int i = 0; i < all->getNumChildren(); i++) {
    // TRUE makes the part where it is missing, so an object without a material is compared by a
    // default one instead of giving a null pointer.
    SoMaterial* m = (SoMaterial*)((YqnTarvoKit*)all->getChild(i))->getPart("appearance.material", TRUE);
    if (m->diffuseColor[0] == edited->diffuseColor[0]) written++;
  }
  // Kept between calls for the growth from the size before. It starts with no time in it, so the
  // first size prints no growth; main must therefore call with sizes going up.
  static tvbench::TurnsResult before;
  tvbench::printTurnsLine(std::to_string(count) + " objects", turns, before.ours > 0 ? &before : nullptr, "ms");
  before = turns;
  printf("  written %d / %d; load average %.1f\n", written, count, tvbench::loadAverageNow());
  for (SoMaterial* m : floor) m->unref();
}

// A grid of 2 * side * side triangles.
YqnTarvoKit* facesObject(int side) {
  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  points.setNum((side + 1) * (side + 1));
  // The pointer leads into the field's own memory, so setNum must come first; finishEditing then
  // notifies once for all the points.
  SbVec3f* p = points.startEditing();
  for (int r = 0; r <= side; r++)
    for (int c = 0; c <= side; c++) p[r * (side + 1) + c].setValue(float(c) / side, float(r) / side, 0);
  points.finishEditing();
  std::vector<int32_t> index;
  // A cell takes two strips of three indices and a closing -1, eight in all.
  index.reserve(size_t(side) * side * 8);
  for (int r = 0; r < side; r++)
    for (int c = 0; c < side; c++) {
      // The cell's lower left point, with side + 1 points to a row. For side 2, row 1, column 0 it
      // is 3, and the strips are 3, 4, 7 and 3, 7, 6, both counterclockwise. As a strip holds one
      // triangle, strips and triangles count alike.
      int a = r * (side + 1) + c;
      index.insert(index.end(), {a, a + 1, a + side + 2, -1, a, a + side + 2, a + side + 1, -1});
    }
  SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
  // The field copies the indices, so the vector may go when the function returns.
  strips->coordIndex.setValues(0, (int)index.size(), index.data());
  kit->setPart("shape", strips);
  return kit;
}

void perFace(int side, Drag& drag) {
  clearScene();
  YqnTarvoKit* kit = facesObject(side);
  YQM_MAIN.projectMgr->addObj(kit, "faces", nullptr);
  YQM_MAIN.projectMgr->selectObj(kit);
  YqcChiselerFaces(nullptr, nullptr, nullptr);
  YqsFaces* faces = YqmToolMgr::toolOf<YqsFaces>(YqmToolMgr::FACES);
  // The wait can end without a manipulator, hence the null check before it is used.
  tvtest::processEventsUntil(app, [&] { return faces->active && faces->getFacesManip(); });
  YqtFacesManip* manip = faces->getFacesManip();
  if (!manip) {
    printf("  the Face Builder did not start\n");
    return;
  }
  // Takes triangles 0, 7, 14 up to 6993, which exist even in the smallest grid of 49,928. The
  // second argument is false for the first of them alone.
  for (int f = 0; f < 1000; f++) manip->selectFace(f * 7, f > 0);
  // The last True makes Motif call the toggle's callbacks, as a click would; without it only the
  // button's look would change.
  XmToggleButtonSetState(yqiMaterialFace, True, True);
  tvtest::processEvents(app, 30);
  auto first = std::chrono::steady_clock::now();
  drag.start();  // the drag's first step records its undo step with the shape
  double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
  SoMaterial* floor = new SoMaterial;
  floor->ref();
  SoMaterial* edited = tool()->getSimpleEditor()->getMaterial();
  int run = 0;
  tvbench::TurnsResult turns = tvbench::takeTurns(
      [&] { return tvbench::millisecondsOf([&] { drag.step(); }); },
      [&] {
        return tvbench::millisecondsOf([&] {
          // The index is at least 1 here. A new SoMaterial holds one value, so the first write
          // makes the field longer and later ones at that index replace a value in place.
          int at = std::max(faces->getCurrentMaterialIndex(), 1);
          run++;
          floor->diffuseColor.set1Value(at, edited->diffuseColor[0] * float(run));
          floor->transparency.set1Value(at, edited->transparency[0]);
        });
      },
      kRuns);
  drag.end();
  int index = faces->getCurrentMaterialIndex();
  SoMaterial* target = (SoMaterial*)kit->getPart("appearance.material", TRUE);
  // The range is tested before the value is read, so an index of 0 or one past the end counts as
  // not written.
  bool written = index > 0 && index < target->diffuseColor.getNum() &&
                 target->diffuseColor[index] == edited->diffuseColor[0];
  floor->unref();
  static tvbench::TurnsResult before;
  tvbench::printTurnsLine(std::to_string(2 * side * side) + " triangles", turns, before.ours > 0 ? &before : nullptr,
                          "ms");
  before = turns;
  printf("  1000 faces chosen; first step %.2f ms; written: %s; load average %.1f\n", firstMs, written ? "yes" : "NO",
         tvbench::loadAverageNow());
  // Puts the binding back to overall, as the toggle outlives this call and the next size starts
  // from it.
  XmToggleButtonSetState(yqiMaterialOverall, True, True);
  YqcChiselCancelFaces(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 30);
}

void palette(int count, const tvtest::ScratchDir& scratch) {
  std::string folder = scratch.file("palette" + std::to_string(count));
  mkdir(folder.c_str(), 0755);
  std::vector<std::string> files;
  for (int i = 0; i < count; i++) {
    char text[256];
    // Red goes from 0 in steps of 0.025, up to 0.85 in a folder of 35, so the items differ.
    // Inventor takes the # lines after the node as comments, and the peer reads just the Material.
    snprintf(text, sizeof text,
             "#Inventor V2.1 ascii\n\nMaterial {\n    diffuseColor\t%g 0.4 0.2\n    shininess\t0.5\n}\n\n"
             "# reflectivity\t0.000000\n# refractivity\t1.000000\n# translucency\t0.000000\n"
             "# extinction\t0.000000\n",
             i / 40.0);
    files.push_back(folder + "/item" + std::to_string(i));
    tvtest::writeFile(files.back(), text);
  }
  SoXtMaterialPaletteGizmo* view = tool()->getPaletteView();
  // Both counts are set anew in each turn, so the line printed at the end tells of the last one.
  int found = 0, read = 0;
  tvbench::TurnsResult turns = tvbench::takeTurns(
      [&] {
        return tvbench::millisecondsOf([&] {
          view->setPalette(folder.c_str(), "bench");
          found = view->getFound();
        });
      },
      [&] {
        return tvbench::millisecondsOf([&] {
          read = 0;
          for (const std::string& f : files) {
            SoInput input;
            // TRUE keeps Inventor from reporting a file it cannot find; the file is skipped and is
            // missing from read.
            if (!input.openFile(f.c_str(), TRUE)) continue;
            SoSeparator* root = SoDB::readAll(&input);
            // The root comes with no reference, so the ref and unref pair frees it. Freeing is
            // thus part of the peer's time.
            if (root) read++, root->ref(), root->unref();
          }
        });
      },
      kRuns);
  static tvbench::TurnsResult before;
  tvbench::printTurnsLine(std::to_string(count) + " items", turns, before.ours > 0 ? &before : nullptr, "ms");
  before = turns;
  printf("  items %d / %d; load average %.1f\n", found, read, tvbench::loadAverageNow());
}

}  // namespace

int main() {
  if (!tvbench::requireDisplay()) return 1;
  tvtest::ScratchDir scratch;
  std::string root = useTestInstallation(scratch);
  // The installation is completed before Tarvo starts; symlink makes no folders, so the parent
  // comes first.
  mkdir((root + "/subsystems").c_str(), 0755);
  symlink(tvtest::stagePath("subsystems/materials").c_str(), (root + "/subsystems/materials").c_str());
  app = startTarvo();
  startAnsweringBoxes(app);
  YqcWardrobeMaterial(nullptr, nullptr, nullptr);
  // The slider taken below belongs to the editor, so its dialog must exist by then.
  tvtest::processEventsUntil(app, [] { return YqcMaterialEditorGetDialog() != nullptr; });
  tvtest::processEvents(app, 100);
  Drag drag{tool()->getSimpleEditor()->getSlider(SoXtMaterialEditorGizmo::METALNESS)};
  printf("peer: Inventor's own SoMaterial writes of the same values (the floor), Inventor reading the same item "
         "files; wall-clock, taking turns: a warm-up of each, then %d rounds, medians; no redraw\n",
         kRuns);
  printf("metal slider drag step, automatic update, overall:\n");
  for (int n : {100, 200, 400}) objects(n, drag);
  printf("metal slider drag step, per-face binding:\n");
  // A side gives 2 * side * side triangles: 49,928, 100,352 and 199,712, close to the round sizes
  // and about double from one to the next.
  for (int side : {158, 224, 316}) perFace(side, drag);
  printf("palette shown as spheres:\n");
  for (int n : {9, 18, 35}) palette(n, scratch);
  return 0;
}
