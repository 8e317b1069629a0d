// The 2D and 3D text operations on a project of their own, as their windows
// drive them.
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoLinearProfile.h>
#include <Inventor/nodes/SoProfileCoordinate2.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTexture2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqnMessage.h"
#include "YqsText2d.h"
#include "YqsText3d.h"
#include "YqtSplineManip.h"

namespace {

// Drives the 2D and 3D text tools through activate, their setters and deactivate, then reads the
// scene nodes to see what arrived there. linesOf turns a node's string field into plain strings,
// so that a whole text compares in one expectation, and the fixture gets the tools from
// YqmToolMgr. A test that looks at a kit after the tool is closed holds a reference on it, since
// closing can drop the kit from the project.
std::vector<std::string> linesOf(const SoMFString& field) {
  std::vector<std::string> lines;
  for (int i = 0; i < field.getNum(); i++) lines.push_back(field[i].getString());
  return lines;
}

class Text : public ProjectFixture {
 protected:
  YqsText2d* text2d() { return YqmToolMgr::toolOf<YqsText2d>(YqmToolMgr::TEXT2D); }
  YqsText3d* text3d() { return YqmToolMgr::toolOf<YqsText3d>(YqmToolMgr::TEXT3D); }
  // TRUE has the kit make the font part when it is not there yet, so the result can be read even
  // if no font was set.
  static SoFont* fontOf(SoSeparatorKit* kit) { return (SoFont*)kit->getPart("appearance.font", TRUE); }
};

TEST_F(Text, TypedTextReachesTheNodeOneLinePerTypedLine) {
  YqsText2d* op = text2d();
  ASSERT_EQ(op->activate(), 1);
  ASSERT_NE(op->getTextNode(), nullptr);
  std::string longLine;
  for (int i = 0; i < 60; i++) longLine += "word ";  // 300 characters
  // Quotes and tabs come out as one blank each, typed backslashes, brackets and commas stay, and
  // an empty line disappears: "one\n\ntwo" gives two strings, not three.
  struct Case {
    std::string typed;
    std::vector<std::string> lines;
  } cases[] = {
      {"say \"hi\"", {"say  hi "}},
      {"C:\\path\\n", {"C:\\path\\n"}},
      {"tab\there", {"tab here"}},
      {"one\n\ntwo", {"one", "two"}},
      {"Font \"x\" name [a, b]", {"Font  x  name [a, b]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The 1 forces the update, so the node can be read right after the call.
    op->setText(c.typed.c_str(), 1);
    EXPECT_EQ(linesOf(op->getTextNode()->string), c.lines);
  }
  // A line longer than 256 characters keeps its first wrapped line.
  op->setText((longLine + "\nshort").c_str(), 1);
  std::vector<std::string> lines = linesOf(op->getTextNode()->string);
  ASSERT_EQ(lines.size(), 2u);
  // The exact place of the break is left open: a first line of 250 to 256 characters passes, which
  // leaves room for a break at a blank.
  EXPECT_LE(lines[0].size(), 256u);
  EXPECT_GE(lines[0].size(), 250u);
  // rfind from position 0 can only match at the start, so 0 means that the node's line is a true
  // beginning of the typed one.
  EXPECT_EQ(longLine.rfind(lines[0], 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "short");

  // Without force and automatic update, the node waits.
  op->setText("later", 0);
  EXPECT_NE(linesOf(op->getTextNode()->string), std::vector<std::string>{"later"});
  op->setAutoUpdate(1);
  op->setText("now", 0);
  EXPECT_EQ(linesOf(op->getTextNode()->string), std::vector<std::string>{"now"});
  // Back to 0, the state the waiting text above relied on.
  op->setAutoUpdate(0);

  // A font name with blanks and quotes is set as it is.
  op->setFontName("My \"odd\" font");
  EXPECT_STREQ(fontOf(op->object)->name.getValue().getString(), "My \"odd\" font");
  op->deactivate(0);
}

// Stands outside the fixture because keepSaid is a plain function with no object to keep its
// messages in. The test clears it before it listens.
std::vector<std::string> said;
void keepSaid(int, const char* text) { said.push_back(text); }

// A typed size above the limit is lowered, and the user is told.
TEST_F(Text, TwoDStyleIsHeldToItsLimitsAndCarriedToTheNextObject) {
  YqsText2d* op = text2d();
  ASSERT_EQ(op->activate(), 1);
  op->setText("first", 1);
  op->setSpacing(12);
  // The route in use is put back after the two calls, so later messages do not land in said. The
  // 72 must give one message and the 40 none, as it is below 50.
  YqnMessage::Route route = YqnMessage::getRoute();
  YqnMessage::setRoute(keepSaid);
  said.clear();
  op->setFontSize(72);
  op->setFontSize(40);
  YqnMessage::setRoute(route);
  EXPECT_EQ(said, std::vector<std::string>{"A 2D text size of 72 is lowered to 50, the largest 2D text takes"});
  // The 40 above replaced the held size, so 72 is set again to leave the size at its limit for the
  // checks below.
  op->setFontSize(72);
  op->setJustify(3);
  op->setFontName("Courier");
  // Spacing has a limit as well: the 12 set above arrives as 10.
  EXPECT_FLOAT_EQ(op->getTextNode()->spacing.getValue(), 10.0f);
  EXPECT_FLOAT_EQ(fontOf(op->object)->size.getValue(), 50.0f);
  SoSeparatorKit* first = op->object;
  // Keeps first alive after the tool lets go of it, so that its address can be compared and the
  // object selected again later.
  first->ref();
  op->deactivate(0);

  // With nothing selected, activate makes a new object instead of editing first, and gives it the
  // text and style used last.
  manager->deselectAll();
  ASSERT_EQ(op->activate(), 1);
  EXPECT_NE(op->object, first);
  EXPECT_EQ(linesOf(op->getTextNode()->string), std::vector<std::string>{"first"});
  EXPECT_EQ(op->getTextNode()->justification.getValue(), SoText2::CENTER);
  EXPECT_STREQ(fontOf(op->object)->name.getValue().getString(), "Courier");
  EXPECT_FLOAT_EQ(fontOf(op->object)->size.getValue(), 50.0f);

  // An object left empty is dropped on close.
  op->setText("\n\n", 1);
  SoSeparatorKit* empty = op->object;
  // Closing drops the object, and without this reference the pointer searched for afterwards could
  // name freed memory.
  empty->ref();
  op->deactivate(0);
  EXPECT_EQ(manager->getSelection()->findChild(empty), -1);
  empty->unref();

  // Editing the first again reads its text back.
  manager->selectObj(first);
  ASSERT_EQ(op->activate(), 1);
  EXPECT_EQ(op->object, first);
  // Text read back from the node carries a newline after its line, so "first" returns as
  // "first\n".
  EXPECT_EQ(op->getText(), "first\n");
  op->deactivate(0);
  first->unref();
}

TEST_F(Text, ThreeDTextStartsEmptyWithAStraightProfileThatFollowsTheCurve) {
  YqsText3d* op = text3d();
  ASSERT_EQ(op->activate(), 1);
  SoText3* node = op->getTextNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->string.getNum(), 0);
  EXPECT_FLOAT_EQ(fontOf(op->object)->size.getValue(), 1.0f);
  EXPECT_EQ(node->parts.getValue(), SoText3::FRONT);
  // FALSE fetches the part only if it exists: activate must have made it, not this call.
  SoProfileCoordinate2* coords = (SoProfileCoordinate2*)op->object->getPart("profileCoordinate2", FALSE);
  ASSERT_NE(coords, nullptr);
  ASSERT_EQ(coords->point.getNum(), 2);
  // The profile runs along x from -0.2 to 0.2; y is 0 at both ends, which gives straight sides.
  EXPECT_EQ(coords->point[0], SbVec2f(-0.2f, 0));
  EXPECT_EQ(coords->point[1], SbVec2f(0.2f, 0));
  SoNodeKitListPart* profiles = (SoNodeKitListPart*)op->object->getPart("profileList", FALSE);
  ASSERT_EQ(profiles->getNumChildren(), 1);
  SoLinearProfile* profile = (SoLinearProfile*)profiles->getChild(0);
  EXPECT_EQ(profile->index.getNum(), 2);

  // A third point on the curve: three coordinates, indices 0, 1, 2.
  YqtSplineManip* manip = op->getProfileManip();
  ASSERT_NE(manip, nullptr);
  // The new point goes between the two ends and becomes point 1, which moves the old end to index
  // 2. The profile's index list has to grow with the coordinates, or the profile would stop at the
  // new point.
  manip->addVert(1, SbVec3f(0, 0.1f, 0), 0, 0);
  ASSERT_EQ(coords->point.getNum(), 3);
  EXPECT_EQ(coords->point[1], SbVec2f(0, 0.1f));
  ASSERT_EQ(profile->index.getNum(), 3);
  EXPECT_EQ(profile->index[2], 2);
  manip->delVert(1, 0);
  EXPECT_EQ(coords->point.getNum(), 2) << "older extra points are dropped";

  // Parts follow the settings at any time, the node while active.
  YQM_MAIN.resourceMgr->setBoolean("Text3d.back", 1, 1);
  // FRONT was on from the start; the setting adds its bit to the mask and does not replace it.
  EXPECT_EQ(op->getParts(), SoText3::FRONT | SoText3::BACK);
  EXPECT_EQ(node->parts.getValue(), SoText3::FRONT | SoText3::BACK);
  op->setText("Hi", 1);
  op->setSpacing(2.5f);
  EXPECT_FLOAT_EQ(node->spacing.getValue(), 2.5f);
  SoSeparatorKit* kit = op->object;
  kit->ref();
  op->deactivate(0);
  YqmResourceMgr::Resource* setting = YQM_MAIN.resourceMgr->getData("Text3d.back");
  // updateCB writes the value through the pointer it is given, so it needs a buffer of VALUE_SIZE.
  // The tool is closed by now, and the setting must still read 1.
  char value[YqmResourceMgr::VALUE_SIZE];
  char* text = value;
  setting->updateCB(setting->name, setting->userData, &text);
  EXPECT_STREQ(value, "1");

  // Reopening reads text, parts and profile back.
  manager->selectObj(kit);
  ASSERT_EQ(op->activate(), 1);
  EXPECT_EQ(op->getText(), "Hi\n");
  EXPECT_EQ(op->getProfileManip()->getCoords()->point.getNum(), 2);
  op->deactivate(0);
  kit->unref();
}

TEST_F(Text, ThreeDTextRefusesOtherObjectsAndTexturedOnes) {
  YqsText3d* op = text3d();
  // Any object kit used to pass as 3D text.
  YqnTarvoKit* faces = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  manager->addObj(faces, "faces", nullptr);
  EXPECT_EQ(YqsText3d::isOfType(faces), 0);
  YqnTarvoKit* flat = YqmProjectMgr::newTarvoKit(YqnTarvoKit::TEXT2D);
  flat->setPart("shape", new SoText2);
  EXPECT_EQ(YqsText3d::isOfType(flat), 0);
  EXPECT_EQ(YqsText2d::isOfType(flat), 1);
  // flat was not added to the project, so this pair of calls is what frees it.
  flat->ref();
  flat->unref();
  manager->selectObj(faces);
  EXPECT_EQ(op->activate(), 0);
  EXPECT_STREQ(YqmError::lastMessage(), " Selected object is not of type \"3D Text\"");

  YqnTarvoKit* solid = YqmProjectMgr::newTarvoKit(YqnTarvoKit::TEXT3D);
  solid->setPart("shape", new SoText3);
  ((YqnRenderKit*)solid->getPart("render", TRUE))->getTexture(0)->filename = "bricks.rgb";
  // A file name on the texture is enough to count as textured. Checked here so that the refusal
  // below has the cause the test is after.
  ASSERT_EQ(YqnTarvoKit::hasTexture(solid), 1);
  manager->addObj(solid, "solid", nullptr);
  // Clears the selection first, so that activate finds solid and not the faces refused above.
  manager->deselectAll();
  manager->selectObj(solid);
  EXPECT_EQ(op->activate(), 0);
  EXPECT_NE(std::string(YqmError::lastMessage()).find("Selected 3D text object is texture mapped."),
            std::string::npos);
  EXPECT_FALSE(op->active);
}

}  // namespace
