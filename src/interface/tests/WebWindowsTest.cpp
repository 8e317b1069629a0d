// The WWW Inline and WWW Anchor windows, the VR Browser entry and their
// tools in the running modeller, driven through their widgets.
#include <gtest/gtest.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoWWWAnchor.h>
#include <Inventor/nodes/SoWWWInline.h>
#include <Xm/FileSB.h>
#include <Xm/PushB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "SceneTestWindow.h"
#include "WindowClose.h"
#include "tvtest/XEvents.h"
#include "YqcAnchor.h"
#include "YqcCommands.h"
#include "YqcInline.h"
#include "YqcLod.h"
#include "YqiTitleBar.h"
#include "YqmAnchor.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"
#include "YqsInline.h"
#include "YqtUndo.h"
#include "tvtest/LoopbackHttp.h"
#include "tvtest/ScratchDir.h"

using namespace scenetest;

namespace {

// Drives the inline and anchor windows through their buttons, fields and callbacks, then checks
// the scene objects, messages and files that result. Before a test body runs, the fixture makes a
// new scene and saves it in a folder named after the test, so relative paths and generated object
// names are predictable. A shell script put in the previewer's place logs its arguments, and a
// loopback server answers the remote fetches. The suite's start has to come first, because the
// scene and the project manager depend on it. Teardown cancels both windows and drops the publish
// folder, which are shared by the whole process.
class WebWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start();
    // Proxy settings inherited from the environment are neutralised, so that requests to the
    // loopback server are not routed elsewhere.
    setenv("no_proxy", "*", 1);
    for (const char* proxy : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(proxy);
  }
  void SetUp() override {
    newScene();
    // A scene file of the test's own: its folder is the scene folder.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    mkdir(scratch->file(name).c_str(), 0755);
    std::string scene = scratch->write(name + "/web.scene.iv", "#Inventor V2.1 ascii\nSeparator {}\n");
    // A fatal failure here makes gtest skip the test body, so no test works on a scene that did
    // not load; TearDown still runs.
    ASSERT_EQ(manager()->newProject(scene.c_str(), 0), 1);
    // The publish folder is static state that outlasts a test. It starts out invalid, and a test
    // that needs one calls publishIn.
    YqmProject::_publishDirValid = 0;
    log = scratch->file("preview.log");
    // With the old log gone, the mere existence of the file shows that the previewer ran during
    // this test.
    unlink(log.c_str());
    // A run logs its arguments in brackets, so the two arguments "a b" and "c" give "[a b][c]",
    // and writes the newline last. A reader that waits for the newline therefore sees the complete
    // list.
    std::string fake = writeFile(root + "/bin/vrmlpreview",
                   "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >> " + log +
                       "\necho >> " + log + "\n");
    // fopen creates the script without execute permission, so it could not be run without this.
    chmod(fake.c_str(), 0755);
  }
  // Runs after a failed assertion too, so a window left open by a test that stopped early does not
  // reach the next one. Some tests have closed their window by now, so both cancels are also
  // called with nothing open.
  void TearDown() override {
    YqcCancelInline(nullptr, nullptr, nullptr);
    YqcCancelAnchor(nullptr, nullptr, nullptr);
    YqmProject::_publishDirValid = 0;
  }
  // Replaces a file that is already there. A failure to open is recorded but does not stop the
  // test, since a fatal assertion needs a void function; the path comes back either way, so calls
  // can be nested in expressions.
  static std::string writeFile(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "w");
    EXPECT_NE(f, nullptr) << path;
    if (f) {
      fputs(text.c_str(), f);
      fclose(f);
    }
    return path;
  }
  static YqsInline* inlineTool() { return YqmToolMgr::toolOf<YqsInline>(YqmToolMgr::INLINE); }
  static YqmAnchor* anchorTool() { return YqmToolMgr::toolOf<YqmAnchor>(YqmToolMgr::ANCHOR); }
  static std::string sceneDir() { return manager()->getProject()->sceneDir; }
  static std::string publishIn(const std::string& folder) {
    std::string path = scratch->path() + "/" + folder;
    std::string partial;
    // Makes the parents from the top down, as mkdir creates one level at a time. For "/t/a/b/pub"
    // it tries "/t", "/t/a" and "/t/a/b", and the call after the loop makes "pub". Searching from
    // at + 1 skips the leading slash, and levels that exist merely make mkdir fail, which is
    // ignored.
    for (size_t at = 0; (at = path.find('/', at + 1)) != std::string::npos;)
      mkdir(path.substr(0, at).c_str(), 0755);
    mkdir(path.c_str(), 0755);
    YqmProject::_publishDirName = path;
    YqmProject::_publishDirValid = 1;
    return path;
  }
  // A file picked in a window's browser: chosen in its list, then "Ok".
  static void pick(Widget box, XtCallbackProc browse, const std::string& file) {
    // The browse callback runs before the choice, the order in which a user opens the browser and
    // then picks.
    browse(nullptr, nullptr, nullptr);
    XmString value = XmStringCreateLocalized((char*)file.c_str());
    XmFileSelectionBoxCallbackStruct call = {};
    call.reason = XmCR_OK;
    call.value = value;
    XtCallCallbacks(box, XmNokCallback, &call);
    // The string belongs to this function and is freed once the callbacks have returned, so they
    // can use it during the call only.
    XmStringFree(value);
  }
  // Looks for the text inside any line of the history, old lines included. A text that an earlier
  // step could also have written therefore proves nothing about the latest step.
  static bool infoSaid(const std::string& text) {
    for (const std::string& line : YQM_MAIN.info->getHistory())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::string log;
};

std::string vrml(const std::string& request) {
  // A match at position 0 means the request starts with this text. The space after the path ends
  // it, so a longer path such as "/chair.wrl2" gets the 404 answer.
  bool found = request.rfind("GET /chair.wrl ", 0) == 0;
  // The length header is computed from whichever body is chosen: 25 bytes for the cube, 20 for the
  // missing page.
  std::string body = found ? "#VRML V1.0 ascii\nCube {}\n" : "<html>missing</html>";
  return std::string("HTTP/1.0 ") + (found ? "200 OK" : "404 Not Found") +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
         body;
}

TEST_F(WebWindows, ANewInlineIsARedUnitCubeOutlineAndGoesWhenLeftWithoutURL) {
  press(yqiTitleInline);
  ASSERT_NE(YqcInlineGetDialog(), nullptr);
  // The number 001 can be relied on because SetUp has just made a new scene.
  YqnTarvoKit* made = (YqnTarvoKit*)manager()->getObj("WWWInline001");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(YqnTarvoKit::getType(made), YqnTarvoKit::WWWINLINE);
  EXPECT_TRUE(XmToggleButtonGetState(yqiInlineShowBox));
  EXPECT_TRUE(XmToggleButtonGetState(yqiInlineShowObject));
  EXPECT_EQ(fieldText(yqiInlineURLField), "http://");
  EXPECT_EQ(fieldText(yqiInlineObjectName), "WWWInline001");
  SoNode* shape = made->getPart("shape", FALSE);
  ASSERT_TRUE(shape && shape->isOfType(SoIndexedLineSet::getClassTypeId()));
  const SoMFInt32& index = ((SoIndexedLineSet*)shape)->coordIndex;
  // One unbroken line of six closed faces with five indices each, hence 30, and no -1 between
  // them. The steps from one face to the next, such as 0 to 1 after the first and 0 to 3 after the
  // third, run along cube edges too, so no diagonal is drawn.
  const int32_t outline[30] = {0, 4, 5, 1, 0, 1, 5, 6, 2, 1, 0, 4, 7, 3, 0,
                               3, 7, 6, 2, 3, 0, 1, 2, 3, 0, 4, 5, 6, 7, 4};
  ASSERT_EQ(index.getNum(), 30);
  for (int i = 0; i < 30; i++) EXPECT_EQ(index[i], outline[i]) << i;
  const SoMFVec3f& corners = ((SoCoordinate3*)made->getPart("coordinate3", FALSE))->point;
  ASSERT_EQ(corners.getNum(), 8);
  // Corners 0 and 6 are diagonally opposite and differ by 1 on each axis, which fixes both the
  // unit size and the centre at the origin.
  EXPECT_EQ(corners[0], SbVec3f(-0.5f, 0.5f, 0.5f));
  EXPECT_EQ(corners[6], SbVec3f(0.5f, -0.5f, -0.5f));
  toggle(yqiInlineShowBox, false);
  EXPECT_EQ(inlineTool()->isBoundingBoxDisplayed(), 0);
  toggle(yqiInlineShowBox, true);

  press(XtNameToWidget(yqiInlineForm, "close"));
  EXPECT_EQ(YqcInlineGetDialog(), nullptr);
  EXPECT_EQ(manager()->getObj("WWWInline001"), nullptr);
  EXPECT_TRUE(infoSaid("Empty object not added to scene\n"));
}

TEST_F(WebWindows, AutoInlineWritesThePublishedFileAskingBeforeOverwriting) {
  // Has to precede the press: with a valid publish folder and an object selected, the Inline
  // button writes a file instead of making an empty inline.
  std::string publish = publishIn("pub");
  addObject("Table");
  manager()->selectObj("Table");
  press(yqiTitleInline);
  ASSERT_NE(YqcInlineGetDialog(), nullptr) << ::testing::PrintToString(messages);
  ASSERT_TRUE(tvtest::fileExists(publish + "/Table.wrl"));
  // The VRML header is 16 characters long, so only that much of the file is compared.
  EXPECT_EQ(tvtest::readFile(publish + "/Table.wrl").compare(0, 16, "#VRML V1.0 ascii"), 0);
  SoSeparatorKit* table = manager()->getObj("Table");
  EXPECT_EQ(YqnTarvoKit::getType(table), YqnTarvoKit::WWWINLINE);
  EXPECT_EQ(fieldText(yqiInlineURLField), "Table.wrl");
  EXPECT_TRUE(infoSaid("Auto-inlined selected object as: Table.wrl\n"));
  YqtUndo::undo(1);
  // The object is looked up by name again, so the check does not lean on the pointer taken before
  // the undo.
  EXPECT_EQ(YqnTarvoKit::getType(manager()->getObj("Table")), YqnTarvoKit::FACES);
  EXPECT_EQ(YqcInlineGetDialog(), nullptr) << "its object gone, the window closes";

  // The file is there now: "No" to overwriting leaves everything as it was.
  std::string before = tvtest::readFile(publish + "/Table.wrl");
  answers = {0, 1};
  // Deselecting first leaves Table as the sole selection, whatever the undo left selected.
  manager()->deselectAll();
  manager()->selectObj("Table");
  press(yqiTitleInline);
  EXPECT_EQ(lastMessage(), " File by that name already exists. Overwrite?");
  EXPECT_EQ(YqcInlineGetDialog(), nullptr);
  EXPECT_EQ(YqnTarvoKit::getType(manager()->getObj("Table")), YqnTarvoKit::FACES);
  // Comparing the contents, not just the file's existence, shows that it was not written again.
  EXPECT_EQ(tvtest::readFile(publish + "/Table.wrl"), before);
}

TEST_F(WebWindows, APickedFileIsStoredRelativeToTheScenesFetchedAndNamesTheObject) {
  // Two dots in the name show where the object's name is cut: "Chair.old.wrl" gives "Chair", not
  // "Chair.old", while the URL keeps the full file name.
  std::string file = writeFile(sceneDir() + "/Chair.old.wrl", "#VRML V1.0 ascii\nCube {}\n");
  press(yqiTitleInline);
  ASSERT_NE(YqcInlineGetDialog(), nullptr);
  pick(yqiInlineFileSelectionBox, YqcInlineLocalBrowse, file);
  EXPECT_EQ(fieldText(yqiInlineURLField), "Chair.old.wrl");
  EXPECT_EQ(fieldText(yqiInlineObjectName), "Chair");
  SoSeparatorKit* chair = manager()->getObj("Chair");
  ASSERT_NE(chair, nullptr);
  SoWWWInline* node = (SoWWWInline*)YqnTarvoKit::getWrapNode(chair);
  EXPECT_STREQ(node->name.getValue().getString(), "Chair.old.wrl");
  ASSERT_NE(inlineTool()->getChild(), nullptr);
  EXPECT_TRUE(inlineTool()->getChild()->isOfType(SoSwitch::getClassTypeId()));
  // An Inventor Cube without fields is 2 units along each side, hence 2, 2, 2.
  EXPECT_EQ(node->bboxSize.getValue(), SbVec3f(2, 2, 2)) << "the box follows the contents";
  // A second pick keeps the name the object has by now.
  std::string other = writeFile(sceneDir() + "/Sofa.wrl", "#VRML V1.0 ascii\nSphere {}\n");
  pick(yqiInlineFileSelectionBox, YqcInlineLocalBrowse, other);
  EXPECT_EQ(fieldText(yqiInlineObjectName), "Chair");
  // A path typed into the browser's text and its "Ok": a file is taken as
  // if picked, a folder is opened, anything else is reported.
  auto typed = [](const std::string& path) {
    // Unlike pick, which hands the path straight to the box's OK callbacks, this fills the box's
    // text and activates its button, so the typed path goes through the button's own handling.
    Widget text = XmFileSelectionBoxGetChild(yqiInlineFileSelectionBox, XmDIALOG_TEXT);
    XmTextFieldSetString(text, (char*)path.c_str());
    XmPushButtonCallbackStruct press = {};
    press.reason = XmCR_ACTIVATE;
    XtCallCallbacks(XmFileSelectionBoxGetChild(yqiInlineFileSelectionBox, XmDIALOG_OK_BUTTON),
                    XmNactivateCallback, &press);
    tvtest::processEvents(app, 30);
  };
  // The field holds "Sofa.wrl" at this point, so going back to the first file makes the effect of
  // the typed path visible.
  typed(file);
  EXPECT_EQ(fieldText(yqiInlineURLField), "Chair.old.wrl");
  EXPECT_STREQ(node->name.getValue().getString(), "Chair.old.wrl");
  // Emptied so that the next message read can only come from the path that does not exist.
  messages.clear();
  typed(sceneDir() + "/none.wrl");
  EXPECT_EQ(lastMessage(), " Could not open " + sceneDir() + "/none.wrl");
  EXPECT_EQ(fieldText(yqiInlineURLField), "Chair.old.wrl");
  std::string folder = sceneDir() + "/inner";
  mkdir(folder.c_str(), 0755);
  typed(folder);
  XmString shown = nullptr;
  XtVaGetValues(yqiInlineFileSelectionBox, XmNdirectory, &shown, nullptr);
  // Starts as null and is tested below, so a failed conversion gives a failed comparison rather
  // than a string built from null.
  char* shownText = nullptr;
  XmStringGetLtoR(shown, XmFONTLIST_DEFAULT_TAG, &shownText);
  EXPECT_EQ(std::string(shownText ? shownText : ""), folder + "/");
  XtFree(shownText);
  XmStringFree(shown);
  EXPECT_EQ(fieldText(yqiInlineURLField), "Chair.old.wrl");
  press(XtNameToWidget(yqiInlineForm, "close"));
  EXPECT_NE(manager()->getObj("Chair"), nullptr) << "an inline with a URL stays";
}

TEST_F(WebWindows, ARemoteInlineIsFetchedOnlyWhenItsURLIsApplied) {
  tvtest::LoopbackHttp server(vrml);
  press(yqiTitleInline);
  ASSERT_NE(YqcInlineGetDialog(), nullptr);
  XmTextFieldSetString(yqiInlineURLField, (char*)server.url("/chair.wrl").c_str());
  // Setting the text from code also runs the field's value-changed callbacks, so Apply reacts as
  // it would to typing.
  EXPECT_TRUE(XtIsSensitive(yqiInlineApply));
  EXPECT_EQ(server.requests(), "") << "typing fetches nothing";
  press(yqiInlineApply);
  // The server collects its requests as text; the space after the path again makes this the exact
  // path.
  EXPECT_NE(server.requests().find("GET /chair.wrl "), std::string::npos);
  EXPECT_FALSE(XtIsSensitive(yqiInlineApply));
  EXPECT_NE(manager()->getObj("chair"), nullptr) << "named after the URL";
  ASSERT_NE(inlineTool()->getChild(), nullptr);

  // A page the server has not: asked, and "Cancel" leaves "http://".
  answers = {1};
  XmTextFieldSetString(yqiInlineURLField, (char*)server.url("/gone.wrl").c_str());
  press(yqiInlineApply);
  EXPECT_EQ(lastMessage(), " Could not fetch remote URL: " + server.url("/gone.wrl") +
                               ". Still create WWWInline object?");
  SoWWWInline* node = (SoWWWInline*)YqnTarvoKit::getWrapNode(manager()->getObj("chair"));
  // The refused URL is not stored, and the one that had been fetched before it is gone as well.
  EXPECT_STREQ(node->name.getValue().getString(), "http://");
}

TEST_F(WebWindows, AnAnchorFollowsTheSelectionAndGoesWhenLeftUnset) {
  // Nested three deep so that a file can lie beside the publish folder as well as below it.
  std::string publish = publishIn("a/b/pub");
  addObject("Sign");
  addObject("Post", 2);
  manager()->selectObj("Sign");
  press(yqiTitleAnchor);
  ASSERT_NE(YqcAnchorGetDialog(), nullptr);
  YqnTarvoKit* sign = (YqnTarvoKit*)manager()->getObj("Sign");
  // The anchor is attached as soon as the window opens, before a URL is given; whether it stays is
  // decided when the object is left.
  EXPECT_NE(sign->getAlternate(SoWWWAnchor::getClassTypeId(), 0), nullptr);
  EXPECT_EQ(fieldText(yqiAnchorURLField), "http://");
  EXPECT_FALSE(XtIsSensitive(yqiAnchorApply));
  XmTextFieldSetString(yqiAnchorURLField, (char*)"http://example.org/sign.wrl");
  XmTextFieldSetString(yqiAnchorDescription, (char*)"The sign");
  EXPECT_TRUE(XtIsSensitive(yqiAnchorApply));
  press(yqiAnchorApply);
  EXPECT_FALSE(XtIsSensitive(yqiAnchorApply));

  // Another object: Sign keeps its anchor, Post's unset one goes with it.
  manager()->deselectAll();
  manager()->selectObj("Post");
  YqnTarvoKit* post = (YqnTarvoKit*)manager()->getObj("Post");
  EXPECT_NE(post->getAlternate(SoWWWAnchor::getClassTypeId(), 0), nullptr);
  EXPECT_EQ(fieldText(yqiAnchorURLField), "http://");
  manager()->deselectAll();
  EXPECT_EQ(post->getAlternate(SoWWWAnchor::getClassTypeId(), 0), nullptr);
  ASSERT_NE(sign->getAlternate(SoWWWAnchor::getClassTypeId(), 0), nullptr);

  // Picked files are stored relative to the publish folder.
  manager()->selectObj("Post");
  // Neither file is created, as only the path text matters. Seen from "a/b/pub", the first becomes
  // "img/x.wrl"; the second shares only "a/b", so it climbs one level to "../other/x.wrl".
  std::string below = publish + "/img/x.wrl", beside = scratch->path() + "/a/b/other/x.wrl";
  pick(yqiAnchorFileSelectionBox, YqcAnchorLocalBrowse, below);
  EXPECT_EQ(fieldText(yqiAnchorURLField), "img/x.wrl");
  pick(yqiAnchorFileSelectionBox, YqcAnchorLocalBrowse, beside);
  EXPECT_EQ(fieldText(yqiAnchorURLField), "../other/x.wrl");
  SoWWWAnchor* anchor = (SoWWWAnchor*)post->getAlternate(SoWWWAnchor::getClassTypeId(), 0);
  EXPECT_STREQ(anchor->name.getValue().getString(), "../other/x.wrl");

  // The published form keeps URL and description.
  SoNode* published = YqnTarvoKit::makeNonTarvoKit(sign, 1, 0, nullptr);
  // The new graph has no owner yet. Without this reference, applying the search could bring its
  // count back to zero and delete it.
  published->ref();
  SoSearchAction search;
  search.setType(SoWWWAnchor::getClassTypeId());
  search.apply(published);
  ASSERT_NE(search.getPath(), nullptr);
  SoWWWAnchor* out = (SoWWWAnchor*)search.getPath()->getTail();
  EXPECT_STREQ(out->name.getValue().getString(), "http://example.org/sign.wrl");
  EXPECT_STREQ(out->description.getValue().getString(), "The sign");
  // The anchor found belongs to this graph, so its fields are read before the graph is let go.
  published->unref();

  // Post is the selected object here, so it is the one that loses its anchor.
  press(yqiAnchorRemove);
  EXPECT_EQ(YqcAnchorGetDialog(), nullptr) << "Remove closes the window";
  EXPECT_EQ(post->getAlternate(SoWWWAnchor::getClassTypeId(), 0), nullptr);
}

// The window opened on an object and closed, by its Close and by the window
// manager, without a URL given: the object keeps no anchor, and its published
// form is not wrapped in one.
TEST_F(WebWindows, AnAnchorWindowClosedUnsetLeavesNoAnchor) {
  addObject("Plain");
  YqnTarvoKit* plain = (YqnTarvoKit*)manager()->getObj("Plain");
  // Both ways of closing have to give the same result on the same object. Selecting it afresh each
  // round lets the second start like the first.
  for (bool byWindowManager : {false, true}) {
    SCOPED_TRACE(byWindowManager ? "the window manager" : "its Close");
    manager()->deselectAll();
    manager()->selectObj("Plain");
    press(yqiTitleAnchor);
    ASSERT_NE(YqcAnchorGetDialog(), nullptr);
    ASSERT_NE(plain->getAlternate(SoWWWAnchor::getClassTypeId(), 0), nullptr);
    // A description without a URL must not be enough to keep the anchor.
    XmTextFieldSetString(yqiAnchorDescription, (char*)"never linked");
    if (byWindowManager) {
      // The window is looked up by its title on the display, so events are processed first to let
      // it appear.
      tvtest::processEvents(app, 100);
      ASSERT_TRUE(closeWindowTitled("WWWAnchor", 10));
      // The request arrives as an event, so the close happens only while events are processed; the
      // direct call in the other branch needs no wait.
      ASSERT_TRUE(tvtest::processEventsUntil(app, [] { return YqcAnchorGetDialog() == nullptr; }, 10000));
    } else {
      YqcCancelAnchor(nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(plain->getAlternate(SoWWWAnchor::getClassTypeId(), 0), nullptr);
    SoNode* published = YqnTarvoKit::makeNonTarvoKit(plain, 1, 0, nullptr);
    published->ref();
    SoSearchAction search;
    search.setType(SoWWWAnchor::getClassTypeId());
    search.apply(published);
    // The search gives no path when it finds nothing, so null means that no anchor is in the
    // published graph.
    EXPECT_EQ(search.getPath(), nullptr) << "the published object is wrapped in an anchor";
    published->unref();
  }
}

TEST_F(WebWindows, ALevelsAnchorGoesOnItsLevelOfDetailObject) {
  addObject("Car");
  manager()->selectObj("Car");
  // Turns Car into a level-of-detail object whose first level is Car_LOD_1. Cancelling closes the
  // window but keeps the levels.
  YqcLodInit();
  YqcLodCancel(nullptr, nullptr, nullptr);
  manager()->selectObj("Car_LOD_1");
  YqcAnchorInit();
  ASSERT_NE(YqcAnchorGetDialog(), nullptr);
  EXPECT_NE(((YqnTarvoKit*)manager()->getObj("Car"))->getAlternate(SoWWWAnchor::getClassTypeId(), 0),
            nullptr);
  EXPECT_EQ(((YqnTarvoKit*)manager()->getObj("Car_LOD_1"))
                ->getAlternate(SoWWWAnchor::getClassTypeId(), 0),
            nullptr);
  // With nothing selected the window does not stay open.
  YqcCancelAnchor(nullptr, nullptr, nullptr);
  manager()->deselectAll();
  YqcAnchorInit();
  EXPECT_EQ(YqcAnchorGetDialog(), nullptr);
  EXPECT_EQ(lastMessage(), " Please create/select an object first!");
}

TEST_F(WebWindows, PreviewRunsThePreviewerOnAppliedWebURLsOnlyAndVRBrowserOnTheScene) {
  addObject("Sign");
  manager()->selectObj("Sign");
  YqcAnchorInit();
  ASSERT_NE(YqcAnchorGetDialog(), nullptr);
  // Stored URL unset (local): nothing is shown, whatever the field holds.
  XmTextFieldSetString(yqiAnchorURLField, (char*)"http://example.org/a b.wrl");
  press(yqiAnchorPreview);
  EXPECT_FALSE(tvtest::fileExists(log));
  press(yqiAnchorApply);
  press(yqiAnchorPreview);
  // The previewer is a process of its own, so its log may appear some time after the press.
  ASSERT_TRUE(waitFor([&] { return tvtest::readFile(log).find('\n') != std::string::npos; }));
  // The space in the URL shows that it travels as one argument: split by a shell, it would be
  // logged as two bracketed pieces.
  EXPECT_EQ(tvtest::readFile(log).find("[http://example.org/a b.wrl]"), 0u) << tvtest::readFile(log);
  // A scheme the previewer is not given.
  unlink(log.c_str());
  type(yqiAnchorURLField, "gopher://example.org/x");
  press(yqiAnchorPreview);
  EXPECT_FALSE(tvtest::fileExists(log));
  YqcCancelAnchor(nullptr, nullptr, nullptr);

  EXPECT_EQ(menuKey("yqiTitleVRBrowser", "ctrl+b"), "");
  // The log was removed before the refused scheme was tried, so a line in it now comes from the
  // menu entry.
  ASSERT_TRUE(waitFor([&] { return tvtest::readFile(log).find('\n') != std::string::npos; }));
  // Only the end of the argument is compared, as the bracket shows, so the folder in front of the
  // file name does not matter.
  EXPECT_NE(tvtest::readFile(log).find("Preview.scene.wrl]"), std::string::npos);
}

}  // namespace
