// The VRML helpers and the URL tool: URL kinds, text, font and level-of-
// detail conversions, inline contents and link reports.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoAsciiText.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFontStyle.h>
#include <Inventor/nodes/SoLOD.h>
#include <Inventor/nodes/SoLevelOfDetail.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoWWWInline.h>

#include <string>

#include "YqnUtil.h"
#include "YqnSceneHooks.h"
#include "YqnVRMLUtil.h"
#include "YqtVRMLTool.h"
#include "tvtest/ScratchDir.h"

namespace {

// Checks the static helpers that classify URLs, convert nodes to and from their VRML forms and
// load inline files, and then the tool that holds one URL for a node. The libraries are
// initialised once for the whole suite, since no node can be created before that. Each test builds
// its own nodes and holds a reference to them while it works, because Inventor nodes start with a
// count of zero. The only global a test replaces is the URL reading hook, which it puts back at
// the end.
class VrmlHelpers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoNodeKit::init();
    SoInteraction::init();
    YqnUtil::init();
  }
};

TEST_F(VrmlHelpers, RemoteAndEmptyUrls) {
  struct Case {
    const char* url;
    int remote, empty;
  } cases[] = {{"file:///a/b.wrl", 1, 0}, {"dir/b.wrl", 0, 0},    {"http://", 1, 1},
               {"file://", 1, 1},         {"<Undefined URL>", 0, 1}, {"", 0, 1},
               {"http://host/p.wrl", 1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(YqnVRMLUtil::isRemoteURL(c.url), c.remote) << c.url;
    EXPECT_EQ(YqnVRMLUtil::isEmptyURL(c.url), c.empty) << c.url;
  }
  EXPECT_EQ(YqnVRMLUtil::isEmptyURL(nullptr), 1);
}

TEST_F(VrmlHelpers, TextsAndFontsConvertBothWays) {
  SoAsciiText* ascii = new SoAsciiText;
  ascii->ref();
  ascii->string.set1Value(0, "one");
  ascii->string.set1Value(1, "two");
  ascii->string.set1Value(2, "three");
  SoNode* text = YqnVRMLUtil::convertFromAsciiText(ascii);
  text->ref();
  // Checked with ASSERT because the casts below are not checked and would misread a node of
  // another type.
  ASSERT_TRUE(text->isOfType(SoText3::getClassTypeId()));
  EXPECT_EQ(((SoText3*)text)->string.getNum(), 3);
  EXPECT_EQ(((SoText3*)text)->string[2], SbString("three"));
  ((SoText3*)text)->parts = SoText3::ALL;
  // Text that cannot be converted comes back as the same node, so a caller must not assume that
  // the result is a new one.
  EXPECT_EQ(YqnVRMLUtil::convertToAsciiText(text), text) << "sides are not VRML text";
  SoFontStyle* style = new SoFontStyle;
  style->ref();
  style->family = SoFontStyle::SANS;
  SoNode* font = YqnVRMLUtil::convertFromFontStyle(style);
  font->ref();
  EXPECT_EQ(((SoFont*)font)->name.getValue(), SbString("Helvetica"));
  char name[1024];
  // The name is written into the caller's buffer, which must have room for it.
  YqnVRMLUtil::setFamily(1, 1, 7, name);
  EXPECT_STREQ(name, "Utopia-Regular");
  font->unref();
  style->unref();
  text->unref();
  ascii->unref();
}

TEST_F(VrmlHelpers, LevelsOfDetailShowTheChosenLevel) {
  SoLOD* lod = new SoLOD;
  lod->ref();
  const float ranges[] = {10, 20};
  lod->range.setValues(0, 2, ranges);
  // SoLOD shows the first child whose range exceeds the viewing distance. Raising range[0] from 10
  // to 1e30 therefore selects child 0 at any practical distance.
  YqnVRMLUtil::setLODLevel(lod, 0);
  EXPECT_EQ(lod->range[0], 1e30f);
  // No distance is below 0, so child 0 is passed over and the range of 1e30 selects child 1. The
  // 1e30 left in range[0] by the previous call has to be overwritten, or child 0 would stay
  // visible.
  YqnVRMLUtil::setLODLevel(lod, 1);
  EXPECT_EQ(lod->range[0], 0.0f);
  EXPECT_EQ(lod->range[1], 1e30f);
  SoLevelOfDetail* levels = new SoLevelOfDetail;
  levels->ref();
  levels->addChild(new SoCube);
  // Screen area shrinks as distance grows, so converting areas to ranges turns small into far, and
  // an area of zero needs a case of its own.
  levels->screenArea.set1Value(0, 0.0f);
  SoNode* converted = YqnVRMLUtil::convertToLOD(levels);
  converted->ref();
  EXPECT_EQ(((SoLOD*)converted)->getNumChildren(), 1);
  EXPECT_EQ(((SoLOD*)converted)->range[0], 1e30f) << "a zero area gives the farthest range";
  converted->unref();
  levels->unref();
  lod->unref();
}

TEST_F(VrmlHelpers, InlinesThatCannotBeReadKeepAnInvisibleBox) {
  tvtest::ScratchDir dir;
  dir.write("inner.iv", "#Inventor V2.1 ascii\nCube {}\n");
  SoSeparator* root = new SoSeparator;
  root->ref();
  SoWWWInline* found = new SoWWWInline;
  found->name = "inner.iv";
  SoWWWInline* missing = new SoWWWInline;
  missing->name = "gone.iv";
  SoWWWInline* remote = new SoWWWInline;
  remote->name = "http://127.0.0.1:1/never.wrl";
  root->addChild(found);
  root->addChild(missing);
  root->addChild(remote);
  int calls = 0;
  // Being static, the pointer can be used in the lambda without a capture, which lets the lambda
  // be stored as a plain function in the hook.
  static int* counter = &calls;
  auto old = YqnSceneHooks.readURL;
  // Answers from the name alone: a cube for inner.iv, and null, meaning a failed read, for
  // anything else.
  YqnSceneHooks.readURL = [](const char* url) -> SoNode* {
    (*counter)++;
    return std::string(url).find("inner.iv") != std::string::npos ? (SoNode*)new SoCube : nullptr;
  };
  // Both local names reach the hook, and the failed one does not stop the run. The http inline is
  // not tried, so the test needs no network.
  EXPECT_EQ(YqnVRMLUtil::readInlines(root, dir.path().c_str(), 0), 0);
  EXPECT_EQ(calls, 2) << "the remote inline waits for a request";
  EXPECT_TRUE(found->getChildData()->isOfType(SoCube::getClassTypeId()));
  // The unread inline still has a box to pick and frame.
  ASSERT_NE(missing->getChildData(), nullptr);
  SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
  box.apply(missing);
  EXPECT_FALSE(box.getBoundingBox().isEmpty());
  YqnSceneHooks.readURL = old;
  root->unref();
}

TEST_F(VrmlHelpers, UrlToolStoresAndClassifies) {
  YqtVRMLTool tool;
  EXPECT_STREQ(tool.getURL(), "http://");
  EXPECT_EQ(tool.isEmpty(), 0);
  SoWWWInline* inlineNode = new SoWWWInline;
  inlineNode->ref();
  tool.node = inlineNode;
  EXPECT_EQ(tool.isEmpty(), 1);
  tool.setURL("<Undefined>", nullptr);
  EXPECT_STREQ(tool.getURL(), "http://");
  // When a full URL comes with the short name, getURL returns the full one, and the type follows
  // it: "a.wrl" alone has no remote prefix.
  tool.setURL("a.wrl", "http://h/a.wrl");
  EXPECT_STREQ(tool.getURL(), "http://h/a.wrl");
  EXPECT_EQ(tool.getURLType(), YqtVRMLTool::REMOTE);
  inlineNode->unref();
}

}  // namespace
