/*
 * Molds an object's points with a tool shape that is either made from a named primitive or is
 * another object the user selected. setToolStr is the hub: it has readTool provide toolObject,
 * builds the YqsMoldTool that works on the molded object, and activates it. Activation opens an
 * undo collection that stays open until the tool is switched off, activated again or the session
 * ends. A selected object is borrowed and must get its attributes back, while a made tool is
 * removed from the scene.
 */
#include "YqsMold.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTransform.h>

#include <cstdio>
#include <cstring>

#include "YqcMoldDialog.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsFaces.h"
#include "YqsMoldTool.h"
#include "YqsPrimitive.h"
#include "YqtUndo.h"
#include "YqtUndoCollect.h"
#include "YqtUndoNode.h"

namespace {

const char* kDefaultTool = "Sphere";

bool moldable(int type) {
  return type == YqnTarvoKit::FACES || type == YqnTarvoKit::QMESH || type == YqnTarvoKit::SPLINE ||
         type == YqnTarvoKit::POTTER || type == YqnTarvoKit::PRIMITIVE || type == YqnTarvoKit::TEXT3D;
}

}  // namespace

YqsMold::YqsMold(SoSelection* sel)
    : YqmOperation(sel, 1), mode(MOLD_TOOL), toolObject(nullptr), toolTransform(nullptr), moldTool(nullptr),
      glue(0), toolActive(0), savedNormalBinding(nullptr), savedMaterial(nullptr), collecting(0),
      setting{"Mold.toolName", shapeName, NAME_LENGTH} {
  cancelCB = YqcMoldCancel;
  strcpy(shapeName, kDefaultTool);
  strcpy(YqmTool::toolName, "Mold");
  YqsRegisterSettings(&setting, 1);
}

YqsMold::~YqsMold() {
  // Ended here because the base destructor could no longer call this class's deactivateOp.
  if (active) deactivate(0);
  YqsRemoveSettings(&setting, 1);
}

// ---- taking an object --------------------------------------------------------------------

SoSeparatorKit* YqsMold::canEditObject(SoNode* node, int ask) {
  if (!node) return nullptr;
  int type = YqnTarvoKit::getType(node);
  if (!moldable(type) || !node->isOfType(YqnTarvoKit::getClassTypeId())) {
    if (ask) YqmError::userError("Selected object cannot be molded because \nI can't get at the vertices!");
    return nullptr;
  }
  // Without ask this is a mere test and nothing is converted. With ask the result may be a new
  // Faces object that has replaced the node in the scene, so the caller must go on with the
  // returned pointer.
  if (!ask || type == YqnTarvoKit::FACES) return (SoSeparatorKit*)node;
  if (!YqmError::userYesNo("Selected object is not of type \"Faces\".\nIf you mold the object, you may lose "
                           "Potter, Spline, 3D text\nand other information. Ok?"))
    return nullptr;
  // The undo step is built before the conversion, while the node is still as it was. It is thrown
  // away if no faces come out, and otherwise learns the new object through callbackData.
  YqtUndoNode* step = new YqtUndoNode("Face Builder", node, nullptr, YqmOperation::undoCB, nullptr, 1, 0, 1, 0);
  SoSeparatorKit* faces = YqsFaces::makeFaces((SoSeparatorKit*)node, 1, 1);
  if (!faces) {
    delete step;
    return nullptr;
  }
  step->callbackData = faces;
  YqtUndo::set(step, 0);
  if (faces != node && YQM_MAIN.projectMgr) YQM_MAIN.projectMgr->replaceObj((SoSeparatorKit*)node, faces, 1);
  geomChanged(faces);
  return faces;
}

void YqsMold::activateOp(SoNode* node) {
  YqmOperation::activateOp(node);
  if (!node) return;
  object = (SoSeparatorKit*)node;
  select(object);
  setMode(MOLD_TOOL);
}

void YqsMold::deactivateOp(int) {
  // The mold tool works on toolObject, so it is deleted first. removeTool still needs the pointer
  // to restore or remove the shape, and just then is the reference dropped.
  delete moldTool;
  moldTool = nullptr;
  removeTool();
  if (toolObject) toolObject->unref();
  toolObject = nullptr;
  if (toolTransform) toolTransform->unref();
  toolTransform = nullptr;
  toolActive = 0;
  // An open collection has to be closed, or undo steps recorded after the session would still fall
  // into it.
  if (collecting) YqtUndo::setCollectEnd();
  collecting = 0;
}

// ---- the tool -----------------------------------------------------------------------------

void YqsMold::setMode(int m) {
  mode = m;
  // The old tool is always taken down first, so setting the same mode again starts from a clean
  // state.
  setModeTool(0);
  if (m == MOLD_TOOL) setModeTool(1);
}

int YqsMold::setModeTool(int on) {
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (!on) {
    delete moldTool;
    moldTool = nullptr;
    removeTool();
    return 1;
  }
  if (manager && object) manager->show(object);
  setToolStr(nullptr);
  if (manager) manager->deselectAll();
  if (manager && object) manager->show(object);
  return 1;
}

void YqsMold::resetTool() {
  if (mode == MOLD_TOOL) setToolStr(nullptr);
}

void YqsMold::setToolStr(const char* name) {
  // A null name keeps the present shape name. When no tool results, toolObject is null and the
  // method ends below without a mold tool.
  readTool(name);
  delete moldTool;
  moldTool = nullptr;
  if (!toolObject || !object) return;
  moldTool = new YqsMoldTool(selection, object, toolObject, 1, glue, this, toolValCB);
  setToolActive(1);
}

// The tool's present place and size, kept for the next tool.
void YqsMold::keepTransform() {
  if (!toolObject) return;
  SoTransform* now = (SoTransform*)toolObject->getPart("transform", TRUE);
  if (!toolTransform) {
    toolTransform = new SoTransform;
    toolTransform->ref();
  }
  // The values are copied rather than the node being kept, so later changes to the old tool's
  // transform do not reach the next tool.
  toolTransform->translation = now->translation.getValue();
  toolTransform->rotation = now->rotation.getValue();
  toolTransform->scaleFactor = now->scaleFactor.getValue();
  toolTransform->scaleOrientation = now->scaleOrientation.getValue();
  toolTransform->center = now->center.getValue();
}

SoSeparatorKit* YqsMold::makeToolShape(const char* name) {
  YqsPrimitive* primitives =
      YqmToolMgr::toolOf<YqsPrimitive>(YqmToolMgr::PRIMITIVE);
  YqnTarvoKit* made = primitives && name && *name ? primitives->createInstance(name, 0) : nullptr;
  if (!made) return nullptr;
  // A copy of its own: the tool's colours must not reach the primitive.
  made->ref();
  // The copy is returned without a reference of its own, which readTool adds. A null result covers
  // a missing primitive operation, an empty name and a shape that cannot be made.
  YqnTarvoKit* tool = (YqnTarvoKit*)YqnUtil::copyNode(made);
  made->unref();
  tool->isDuplicate = 0;
  tool->tessellate(nullptr);
  YqnUtil::setName(tool, "MoldTool");
  return tool;
}

void YqsMold::readTool(const char* name) {
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (name) snprintf(shapeName, sizeof shapeName, "%s", name);
  // The selected object is read before the old tool goes: that deselects.
  YqnTarvoKit* chosen = isToolSel() && manager ? manager->getSelectedObj(-1) : nullptr;
  if (toolObject) {
    // The placement is saved before the old tool goes, so a new shape appears where the last one
    // was.
    keepTransform();
    removeTool();
    toolObject->unref();
    toolObject = nullptr;
  }
  if (isToolSel()) {
    int type = chosen ? YqnTarvoKit::getType(chosen) : 0;
    // The molded object cannot be its own tool.
    if (!chosen || chosen == object) {
      YqmError::userError("Please select an object to use as the mold tool");
    } else if (type < YqnTarvoKit::FACES || type > YqnTarvoKit::POTTER || !YqsMoldTool::canMakeTool(chosen)) {
      YqmError::userError("Mold tool should be of type \"Potter\", \"Spline\", or \"Faces\"");
    } else {
      toolObject = chosen;
      toolObject->ref();
      // A borrowed object stays where it is in the scene; its material and normal binding are put
      // aside so that removeTool can give them back.
      saveToolAttr(0);
    }
    if (manager) manager->deselectAll();
    // With a usable selection the work is done. After an error the code carries on with the
    // default shape, so the user still has a tool.
    if (toolObject) return;
    strcpy(shapeName, kDefaultTool);
    YqcMoldToolStrInit();
  }
  SoSeparatorKit* tool = makeToolShape(shapeName);
  // A name that cannot be made, for instance one from the settings, falls back to the default
  // once. If the default was the one that failed, there is no second try.
  if (!tool && strcmp(shapeName, kDefaultTool) != 0) {
    if (YQM_MAIN.info) YQM_MAIN.info->info("No mold tool \"", shapeName, "\": using \"Sphere\"\n");
    strcpy(shapeName, kDefaultTool);
    YqcMoldToolStrInit();
    tool = makeToolShape(shapeName);
  }
  if (!tool) {
    YqmError::userError("The mold tool \"Sphere\" cannot be made: the primitive file is missing");
    return;
  }
  SoTransform* place = (SoTransform*)tool->getPart("transform", TRUE);
  if (toolTransform) {
    place->copyFieldValues(toolTransform);
  } else {
    SbBox3f box;
    YqnUtil::computeBBoxCoords(((SoCoordinate3*)object->getPart("coordinate3", TRUE))->point, box);
    float c = box.isEmpty() ? 0.0f : box.getCenter()[0];
    float w = box.isEmpty() ? 0.0f : box.getMax()[0] - box.getMin()[0];
    place->scaleFactor.setValue(0.25f, 0.25f, 0.25f);
    // The first tool stands beside the object at a quarter of its size, one full width from the
    // centre along x. For a box from x = 2 to x = 6 the centre is 4 and the width 4, so the tool
    // goes to x = 8. An empty box puts it at the origin.
    place->translation.setValue(c + w, 0, 0);
  }
  toolObject = tool;
  toolObject->ref();
  if (manager) manager->addObjToParent(toolObject, object, 0, 0);
}

void YqsMold::removeTool() {
  if (!toolObject) return;
  // Saved attributes are the mark of a borrowed object, which is restored and left in the scene.
  // Without them the tool was made here and is removed.
  if (savedMaterial || savedNormalBinding) {
    saveToolAttr(1);
  } else if (YQM_MAIN.projectMgr) {
    YQM_MAIN.projectMgr->deselectAll();
    YQM_MAIN.projectMgr->removeObj(toolObject, object, 0);
    // The tool's own shape leaves the scene: the windows that took it up
    // from the selection (the Material editor) let go of it.
    YQM_MAIN.projectMgr->announceLeaving(toolObject);
  }
}

void YqsMold::saveToolAttr(int restore) {
  YqnTarvoKit* tool = (YqnTarvoKit*)toolObject;
  if (!tool) return;
  if (!restore) {
    // Saving and restoring come in pairs: pack(0) here is matched by pack(1) at the restore, and
    // both saved nodes hold a reference until then.
    tool->pack(0);
    savedNormalBinding = YqnUtil::copyNode(tool->getPart("normalBinding", TRUE));
    savedNormalBinding->ref();
    // The object keeps its own material node (which other objects may
    // share); the tool's colours go into a copy while it molds.
    savedMaterial = tool->getPart("appearance.material", TRUE);
    savedMaterial->ref();
    tool->setPart("appearance.material", YqnUtil::copyNode(savedMaterial));
    return;
  }
  if (savedNormalBinding) tool->setPart("normalBinding", savedNormalBinding);
  if (savedMaterial) tool->setPart("appearance.material", savedMaterial);
  tool->setPart("pickStyle", nullptr);
  tool->pack(1);
  if (savedNormalBinding) savedNormalBinding->unref();
  if (savedMaterial) savedMaterial->unref();
  // Clearing the pointers matters beyond tidiness, because removeTool would otherwise take the
  // next made tool for a borrowed one.
  savedNormalBinding = savedMaterial = nullptr;
}

void YqsMold::setToolGlue(int on) {
  // Kept in the field even without a tool, since setToolStr hands it to the next one it builds.
  glue = on ? 1 : 0;
  if (moldTool) moldTool->setGlue(glue);
}

void YqsMold::setToolActive(int on) {
  toolActive = on ? 1 : 0;
  if (moldTool) moldTool->setActive(toolActive);
  YqcMoldActiveInit(toolActive);
  // Each activation starts a new undo collection, so the molding between switching on and off is
  // undone as one step.
  if (toolActive) {
    setUndoData();
  } else if (collecting) {
    YqtUndo::setCollectEnd();
    collecting = 0;
  }
}

// ---- undo ---------------------------------------------------------------------------------

void YqsMold::setUndoData() {
  if (!moldTool || !toolActive || !object) return;
  // An earlier collection is closed before the next is opened, and collecting records that one is
  // open.
  if (collecting) YqtUndo::setCollectEnd();
  YqtUndo::setCollect(new YqtUndoCollect("Mold with Tool", nullptr, nullptr), 0);
  collecting = 1;
  // The coordinate node is recorded with the molded object as its partner; undoMoldCB relies on
  // that pairing when it reads copies[0] and partners[0].
  YqtUndo::set(new YqtUndoNode("Mold with Tool", object->getPart("coordinate3", TRUE), object, undoMoldCB, this, 1,
                               0, 1, 0),
               0);
}

// The saved points go back; a mold tool still on that object follows them.
void YqsMold::undoMoldCB(void* data, YqtUndoData* undone) {
  YqsMold* self = (YqsMold*)data;
  YqtUndoNode* step = (YqtUndoNode*)undone;
  if (!step || step->copies.getLength() == 0 || step->partners.getLength() == 0) return;
  SoSeparatorKit* molded = (SoSeparatorKit*)step->partners[0];
  SoCoordinate3* copy = (SoCoordinate3*)step->copies[0];
  // The inverse step is made before setPart, while the object still holds the molded points,
  // because redo needs them.
  YqtUndo::setInverse(YqtUndoNode::swapBack(step, copy, molded, molded->getPart("coordinate3", TRUE)));
  molded->setPart("coordinate3", copy);
  YqnTarvoKit::geomChanged(molded);
  if (self && self->moldTool && self->object == molded) {
    // setPart has replaced the node whose points the mold tool was using, so the tool is pointed
    // at the restored field before it computes again.
    self->moldTool->setTargetPoints(&copy->point);
    self->moldTool->computeReset();
  }
}

void YqsMold::toolValCB(void* data, YqsMoldTool*) {
  YqsMold* self = (YqsMold*)data;
  // The data pointer is the operation that setToolStr passed when it built the tool. The object is
  // told of its new geometry here, while undo steps are handled on activation.
  if (self && self->object) YqnTarvoKit::geomChanged(self->object);
}
