// The Lines operation on a project of its own, as its window drives it.
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLineSet.h>
#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqnLineSetKit.h"
#include "YqnSplineSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsLine.h"
#include "YqtSplineManip.h"

namespace {

// Opens the Lines tool, changes width, pattern, markers and caps through its setters and reads the
// effect from the draw style of the edited object and of the start markers. Both helpers go
// through op->object or the spline manipulator, so they need a successful activate() first and are
// used only until deactivate().
class Lines : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    op = YqmToolMgr::toolOf<YqsLine>(YqmToolMgr::LINE);
  }
  SoDrawStyle* style() { return (SoDrawStyle*)op->object->getPart("drawStyle", TRUE); }
  float markerSize() {
    return ((SoDrawStyle*)op->getSplineManip()->getStartMarkers()->getPart("drawStyle", TRUE))
        ->pointSize.getValue();
  }
  YqsLine* op = nullptr;
};

TEST_F(Lines, ANewObjectTakesTheStoredStyleAndMarkersFollowTheWidth) {
  ASSERT_EQ(op->activate(), 1);
  ASSERT_NE(op->object, nullptr);
  EXPECT_EQ(YqnTarvoKit::getType(op->object), YqnTarvoKit::LINES);
  EXPECT_STREQ(YqnUtil::getName(op->object), "Lines001");
  EXPECT_FLOAT_EQ(style()->lineWidth.getValue(), 1.0f);
  EXPECT_EQ(style()->linePattern.getValue(), 0xFFFF);
  EXPECT_EQ(op->getSpline()->getNumSteps(), 4);

  op->setWidth(3);
  // The markers are 4 wider than the line: 3 gives 7 and 5 gives 9; switched off they have size 0.
  EXPECT_FLOAT_EQ(markerSize(), 7.0f);
  op->setMarkers(0);
  EXPECT_FLOAT_EQ(markerSize(), 0.0f);
  op->setMarkers(1);
  op->setWidth(5);
  EXPECT_FLOAT_EQ(markerSize(), 9.0f);
  EXPECT_FLOAT_EQ(style()->lineWidth.getValue(), 5.0f);
  // The argument picks a pattern by number; the draw style gets its bits.
  op->setPattern(2);
  EXPECT_EQ(style()->linePattern.getValue(), 0x0303);

  // The caps are kept but draw nothing: the object's style stays as it was.
  op->setStartCap(1);
  op->setEndCap(1);
  EXPECT_EQ(op->getStartCap(), 1);
  EXPECT_EQ(style()->linePattern.getValue(), 0x0303);
  EXPECT_FLOAT_EQ(style()->lineWidth.getValue(), 5.0f);

  // On closing, the object draws the edited curve again.
  SoSeparatorKit* kit = op->object;
  // The kit is examined after the tool lets go of it, so the test holds a reference until the end.
  kit->ref();
  op->deactivate(0);
  // FALSE so that a missing shape shows up as null and is not created by the question itself.
  SoLineSet* shape = (SoLineSet*)kit->getPart("shape", FALSE);
  ASSERT_TRUE(shape && shape->isOfType(SoLineSet::getClassTypeId()));
  EXPECT_GT(shape->numVertices.getNum(), 0) << "the line set emptied while editing is replaced";
  EXPECT_EQ(YQM_MAIN.projectMgr->getSelectedObj(-1), kit);

  // A selected Lines object is edited, not a new one made.
  ASSERT_EQ(op->activate(), 1);
  EXPECT_EQ(op->object, kit);
  kit->unref();
}

TEST_F(Lines, OnlyLinesObjectsAreEditedAndSettingsStoreTheStyle) {
  YqnTarvoKit* faces = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  manager->addObj(faces, "faces", nullptr);
  manager->selectObj(faces);
  EXPECT_EQ(op->activate(), 0);
  EXPECT_STREQ(YqmError::lastMessage(), " Selected object is not of type \"Lines\"");
  manager->deselectAll();

  // Set before activate(), which reads them when it makes the object.
  YQM_MAIN.resourceMgr->setInt("Line.width", 4, 1);
  YQM_MAIN.resourceMgr->setInt("Line.splineSteps", 7, 1);
  ASSERT_EQ(op->activate(), 1);
  EXPECT_FLOAT_EQ(style()->lineWidth.getValue(), 4.0f);
  EXPECT_EQ(op->getSpline()->getNumSteps(), 7);
  op->setPattern(3);
  op->deactivate(0);
  YqmResourceMgr::Resource* setting = YQM_MAIN.resourceMgr->getData("Line.pattern");
  // The callback writes the setting's text through the pointer into this buffer: the pattern's
  // number 3, not its bits.
  char value[YqmResourceMgr::VALUE_SIZE];
  char* text = value;
  setting->updateCB(setting->name, setting->userData, &text);
  EXPECT_STREQ(value, "3");
}

}  // namespace
