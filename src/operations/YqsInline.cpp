/*
 * Makes inline objects, fills them from a URL and draws a box outline around what was fetched. A
 * kit holds the outline as its own shape, while the wrapped inline node carries the URL, the
 * fetched contents and the measured box. The methods share the current kit in object and its
 * wrapped node in node, and both must be set before the display or measuring methods are called.
 * Loading a URL replaces the contents first, then reapplies visibility and redraws the outline,
 * since the outline is computed from the contents.
 */
#include "YqsInline.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoWWWInline.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "YqcInline.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqnVRMLUtil.h"
#include "YqtUndo.h"
#include "YqtUndoNode.h"
#include "YquString.h"
#include "YquSystem.h"
#include "YqxGrid.h"
#include "YqxViewer.h"

namespace {

bool isKit(SoNode* node) { return node && node->isOfType(YqnTarvoKit::getClassTypeId()); }

bool isInlineObject(SoNode* node) {
  return isKit(node) && YqnTarvoKit::getType(node) == YqnTarvoKit::WWWINLINE;
}

// A unit cube about the origin: corners 0 to 3 are the top, and corner i + 4 lies straight below
// corner i.
const float kCorners[8][3] = {{-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, -0.5f},
                              {-0.5f, 0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                              {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}};
const float kNormals[6][3] = {{0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}};
// Six closed loops of five indices, one per cube face, in the order of kNormals. There are no -1
// separators, so this is a single polyline; the joins between loops also run along cube edges, so
// no diagonal appears.
const int32_t kOutline[30] = {0, 4, 5, 1, 0, 1, 5, 6, 2, 1, 0, 4, 7, 3, 0,
                              3, 7, 6, 2, 3, 0, 1, 2, 3, 0, 4, 5, 6, 7, 4};

YqmProjectMgr* manager() { return YQM_MAIN.projectMgr; }

SbViewportRegion mainViewport() {
  YqxViewer* viewer = YQM_MAIN.mainWindow ? YQM_MAIN.mainWindow->getViewer() : nullptr;
  SoXtViewer* toolkit = viewer ? viewer->getToolkitViewer() : nullptr;
  return toolkit ? toolkit->getViewportRegion() : SbViewportRegion(400, 400);
}

}  // namespace

YqsInline::YqsInline(SoSelection* sel) : YqmOperation(sel, 0), showBoundingBox(1), showObject(1) {
  snprintf(toolName, sizeof toolName, "%s", "WWW Inline");
  cancelCB = YqcCancelInline;
}

YqsInline::~YqsInline() {}

// With ask at 0 any separator kit is accepted as it is. Otherwise an object that is not an inline
// is written out as a VRML file and replaced by an inline of that file, if the user agrees; the
// result is the new kit, or null when the user refuses or the file cannot be written.
SoSeparatorKit* YqsInline::canEditObject(SoNode* node, int ask) {
  if (!node || !node->isOfType(SoSeparatorKit::getClassTypeId())) return nullptr;
  if (!ask || isInlineObject(node)) return (SoSeparatorKit*)node;
  if (!YqmError::userYesNo("Selected object is not of type \"WWWInline\".\nDo you want to "
                           "automatically \"inline\" the object?"))
    return nullptr;
  YqmProjectMgr* m = manager();
  YqmProject* project = m ? m->getProject() : nullptr;
  if (!project || !isKit(node)) return nullptr;
  YqnTarvoKit* old = (YqnTarvoKit*)node;
  // Keeps the old kit alive while it is swapped out of the scene, until the matching unref at the
  // end.
  old->ref();
  YqtUndoNode* step = new YqtUndoNode("Auto-Inline", old, nullptr, YqmOperation::undoCB, nullptr, 1, 0, 1, 0);
  YqmXt::setCursor(YqmXt::BUSY);
  m->deselectAll();
  std::string name = YqnUtil::getName(old);
  std::string file = name + ".wrl";
  std::string path = std::string(project->getPublishPath()) + "/" + file;
  YqnTarvoKit* result = nullptr;
  // access returns 0 when the file exists, so the question is skipped for a new name. A refusal
  // also short-circuits the write below.
  bool refused = access(path.c_str(), F_OK) == 0 &&
                 !YqmError::userYesNo("File by that name already exists. Overwrite?");
  if (!refused && m->writeFile(path.c_str(), old, 0, "VRML.wrl")) {
    // Built outside the scene, because replaceObj puts it where the old kit was.
    result = createNew(0);
    result->ref();
    result->isLOD = old->isLOD.getValue();
    result->isGrouped = old->isGrouped.getValue();
    YqnUtil::setName(result, name.c_str());
    m->replaceObj(old, result, 1);
    // setURLOp and the display methods work through these two members, so they have to name the
    // new kit before the URL is set.
    object = result;
    YqtVRMLTool::node = YqnTarvoKit::getWrapNode(result);
    setURL(path.c_str(), file.c_str());
    if (YQM_MAIN.info) YQM_MAIN.info->info("Auto-inlined selected object as: ", file.c_str(), "\n");
    // The replacement did not exist when the step was built, so it is filled in before the step is
    // registered.
    step->callbackData = result;
    YqtUndo::set(step, 0);
    // Drops the reference taken above without destroying the kit, even if the count reaches zero,
    // since it is still to be returned.
    result->unrefNoDelete();
  } else {
    delete step;
  }
  YqmXt::setCursor(YqmXt::NORMAL);
  old->unref();
  return result;
}

// The box is drawn through the node and object members, so these point to the new kit meanwhile.
// They stay that way if it joins the scene and are put back otherwise.
YqnTarvoKit* YqsInline::createNew(int addToScene) {
  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::WWWINLINE);
  ((SoDrawStyle*)kit->getPart("appearance.drawStyle", TRUE))->lineWidth = 3.0f;
  // Red of its own: the part holds the material every new object shares.
  SoMaterial* red = new SoMaterial;
  red->diffuseColor.setValue(1, 0, 0);
  YqnUtil::setName(red, "Tarvo_Material");
  kit->setPart("appearance.material", red);
  SoWWWInline* wrapped = new SoWWWInline;
  YqnTarvoKit::setWrapNode(kit, wrapped);
  showBoundingBox = showObject = 1;
  SoNode* oldNode = node;
  SoSeparatorKit* oldObject = object;
  node = wrapped;
  object = kit;
  // Nothing has been fetched yet, so this draws the plain unit cube as a placeholder.
  setDisplayBoundingBox(1);
  if (addToScene) {
    create("WWWInline", kit, 1);
  } else {
    node = oldNode;
    object = oldObject;
  }
  return kit;
}

void YqsInline::activateOp(SoNode* target) {
  object = nullptr;
  manip = nullptr;
  if (isInlineObject(target)) {
    object = (SoSeparatorKit*)target;
    node = YqnTarvoKit::getWrapNode(target);
    // For an existing inline the flags are read back from its nodes, as this tool may last have
    // shown another object.
    showBoundingBox = isBoundingBoxDisplayed();
    showObject = isObjectDisplayed();
  } else {
    createNew(1);
  }
  if (manager()) manager()->deselectAll();
  select(object);
  YqcInlineInitUI();
}

// Leaves the inline node's box fields matching its present contents; no matrix is needed for that.
void YqsInline::deactivateOp(int) { boundingBoxGetSet(nullptr); }

int YqsInline::deactivate(int keepSelection) {
  int result = YqmOperation::deactivate(keepSelection);
  // Cleared last, because deactivateOp reaches the inline through it.
  node = nullptr;
  return result;
}

int YqsInline::isEmptyObj(SoSeparatorKit* kit) { return isInlineObject(kit) ? isEmpty() : 0; }

void YqsInline::removeOp() { node = nullptr; }

void YqsInline::setURLOp(const char* url) {
  if (!object || YqnVRMLUtil::isEmptyURL(url)) return;
  node = YqnTarvoKit::getWrapNode(object);
  SoWWWInline* wrapped = inlineNode();
  if (wrapped && wrapped->isOfType(SoWWWInline::getClassTypeId())) {
    std::string target = url;
    const char* scenes = manager() ? manager()->getCurrProjectScenePath() : nullptr;
    // A relative URL is taken from the project's scene directory: "a/chair.wrl" becomes that path
    // plus "/a/chair.wrl". Remote URLs and absolute paths are read unchanged.
    if (!YqnVRMLUtil::isRemoteURL(url) && url[0] != '/' && scenes) target = std::string(scenes) + "/" + url;
    SoNode* contents = YqnVRMLUtil::readURL(target.c_str());
    if (contents) YqnVRMLUtil::setInlineChildren(wrapped, contents);
    if (contents && manager() && manager()->loadResize)
      if (SoTransform* fit = YqxGrid::resizeScene(contents)) object->setPart("transform", fit);
    // New contents do not know the chosen visibility, so the remembered flag is applied to them.
    setDisplayObject(showObject);
    if (contents) {
      setDisplayBoundingBox(showBoundingBox);
    } else if (getURLType() == REMOTE) {
      std::string question = std::string("Could not fetch remote URL: ") + url +
                             ". Still create WWWInline object?";
      if (!YqmError::userYesNo(question.c_str())) {
        // Declining puts back a bare scheme as the URL and skips the renaming below.
        wrapped->name = "http://";
        return;
      }
      setDisplayBoundingBox(showBoundingBox);
    }
  }
  std::string name = YqnUtil::getName(object);
  const char* slash = strrchr(url, '/');
  // Renames just objects whose name still begins with "WWWInline", so a name given by the user
  // survives. For "a/chair.wrl" the base starts as "chair.wrl" and is cut at the dot; a URL
  // without a slash, or ending in one, changes nothing.
  if (name.compare(0, 9, "WWWInline") == 0 && slash && slash[1]) {
    char base[1024];
    snprintf(base, sizeof base, "%s", slash + 1);
    YquString::truncateAtChar(base, '.', 1);
    setName(base);
    YqcInlineInitUI();
  }
}

SoNode* YqsInline::getChild() {
  SoWWWInline* wrapped = inlineNode();
  return wrapped ? wrapped->getChildData() : nullptr;
}

// Visibility is switched on the contents' top switch. Without one the wish is still stored, and
// setURLOp applies it after the next load.
void YqsInline::setDisplayObject(int on) {
  SoNode* contents = getChild();
  if (contents && contents->isOfType(SoSwitch::getClassTypeId())) {
    ((SoSwitch*)contents)->whichChild = on ? SO_SWITCH_ALL : SO_SWITCH_NONE;
    if (object) YqnTarvoKit::geomChanged(object);
  }
  showObject = on;
}

int YqsInline::isObjectDisplayed() {
  SoNode* contents = getChild();
  return contents && contents->isOfType(SoSwitch::getClassTypeId()) &&
                 ((SoSwitch*)contents)->whichChild.getValue() != SO_SWITCH_NONE
             ? 1
             : 0;
}

void YqsInline::setDisplayBoundingBox(int on) {
  if (!node || !object) return;
  if (!on) {
    SoIndexedTriangleStripSet* none = new SoIndexedTriangleStripSet;
    // An indexed shape starts with one default index; it must be emptied, because
    // isBoundingBoxDisplayed takes a count above zero as shown.
    none->coordIndex.setNum(0);
    object->setPart("shape", none);
  } else {
    SbMatrix matrix;
    boundingBoxGetSet(&matrix);
    SoCoordinate3* coords = (SoCoordinate3*)object->getPart("coordinate3", TRUE);
    coords->point.setNum(8);
    for (int i = 0; i < 8; i++) {
      SbVec3f corner(kCorners[i][0], kCorners[i][1], kCorners[i][2]);
      // Moves the unit cube's corner onto the measured box.
      matrix.multVecMatrix(corner, corner);
      coords->point.set1Value(i, corner);
    }
    SoNormal* normals = (SoNormal*)object->getPart("normal", TRUE);
    // One normal per outline index, five per face: i = 7 gives 7 / 5 = 1, the +x face, which is
    // the loop that index 7 belongs to.
    normals->vector.setNum(30);
    for (int i = 0; i < 30; i++)
      normals->vector.set1Value(i, kNormals[i / 5][0], kNormals[i / 5][1], kNormals[i / 5][2]);
    SoIndexedLineSet* outline = new SoIndexedLineSet;
    outline->coordIndex.setValues(0, 30, kOutline);
    object->setPart("shape", outline);
  }
  showBoundingBox = on;
}

// Both the outline and the empty strip set are indexed shapes, so the index count tells them
// apart.
int YqsInline::isBoundingBoxDisplayed() {
  SoNode* shape = object ? object->getPart("shape", FALSE) : nullptr;
  return shape && shape->isOfType(SoIndexedShape::getClassTypeId()) &&
                 ((SoIndexedShape*)shape)->coordIndex.getNum() > 0
             ? 1
             : 0;
}

void YqsInline::boundingBoxGetSet(SbMatrix* matrix) {
  SoWWWInline* wrapped = inlineNode();
  if (!wrapped || !wrapped->isOfType(SoWWWInline::getClassTypeId())) return;
  SoNode* contents = getChild();
  if (!contents || !contents->isOfType(SoSwitch::getClassTypeId())) {
    // Without contents the box is the unit cube itself, so the outline stays visible and can be
    // picked out in the scene.
    if (matrix) matrix->makeIdentity();
    wrapped->bboxCenter.setValue(0, 0, 0);
    wrapped->bboxSize.setValue(1, 1, 1);
    return;
  }
  SoSwitch* shown = (SoSwitch*)contents;
  int hidden = shown->whichChild.getValue() == SO_SWITCH_NONE;
  // A switch set to none is not traversed and would measure as empty, so hidden contents are
  // turned on for the measurement and off again after it.
  if (hidden) shown->whichChild = SO_SWITCH_ALL;
  SoGetBoundingBoxAction measure(mainViewport());
  // Applied to the contents alone, so the box is in their own space, without the kit's transform.
  measure.apply(contents);
  SbBox3f box = measure.getBoundingBox();
  if (hidden) shown->whichChild = SO_SWITCH_NONE;
  SbVec3f low(0, 0, 0), high(0, 0, 0);
  // An empty box has inverted bounds; skipping it leaves a zero size at the origin.
  if (!box.isEmpty()) box.getBounds(low, high);
  SbVec3f size = high - low, centre = (low + high) * 0.5f;
  if (matrix) {
    // Inventor multiplies row vectors from the left, so the scale acts before the move. For
    // contents from 0 to 4 in x, size is 4 and centre 2: corner -0.5 goes to -2 and then 0, corner
    // 0.5 to 2 and then 4.
    SbMatrix scale, move;
    scale.setScale(size);
    move.setTranslate(centre);
    *matrix = scale * move;
  }
  wrapped->bboxCenter = centre;
  wrapped->bboxSize = size;
}
