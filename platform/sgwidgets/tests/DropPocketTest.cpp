// The drop pocket under a real Motif drag from another X client: the pocket
// asks for a file list (text/uri-list before FILE_NAME, whatever type the
// data comes as), takes a copy, reports each local file with its type words,
// and tells the drag source when it refused a drop.
#include <gtest/gtest.h>
#include <Xm/DrawingA.h>
#include <Xm/Xm.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "sgwidgets/SgDropPocket.h"
#include "tvtest/DragOnto.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

// Drags offers from another X client onto one drop pocket and compares what the pocket reports
// with what the drag source saw. SetUpTestSuite puts the pocket on a private display once, and the
// tests share it. Each dragOnto() runs a whole drag, during which droppedCB appends to the global
// `dropped`; SetUp empties that list, and a test that checks several drags separately must empty
// it between them.
struct Dropped {
  std::string file, words;
};
std::vector<Dropped> dropped;

void droppedCB(Widget, void*, const char* file, const char* words) {
  // `words` is null for a file of no known type, and a std::string cannot be made from null.
  dropped.push_back({file, words ? words : ""});
}

XtAppContext app;
Widget pocket;

class DropPocket : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static, because the pocket's connection is used by all the tests long after this function
    // returns.
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    int argc = 1;
    char name[] = "droptest";
    char* argv[] = {name, nullptr};
    Widget top = XtVaOpenApplication(&app, "DropTest", nullptr, 0, &argc, argv, nullptr,
                                     applicationShellWidgetClass, XmNx, 100, XmNy, 100, nullptr);
    pocket = XtVaCreateManagedWidget("pocket", xmDrawingAreaWidgetClass, top, XmNwidth, 300,
                                     XmNheight, 300, nullptr);
    sg::registerDropPocket(pocket, droppedCB, nullptr);
    XtRealizeWidget(top);
    // Mapping is asynchronous, and a drop needs a window that is on screen. IsViewable also
    // requires every ancestor to be mapped.
    ASSERT_TRUE(tvtest::processEventsUntil(app, [] {
      XWindowAttributes a;
      return XGetWindowAttributes(XtDisplay(pocket), XtWindow(pocket), &a) && a.map_state == IsViewable;
    }));
  }
  void SetUp() override { dropped.clear(); }
  tvtest::ScratchDir scratch;
};

TEST_F(DropPocket, LocalFilesArriveWithTheirTypeWordsWhateverTypeTheListComesAs) {
  std::string scene = scratch.write("a scene.iv", "#Inventor V2.1 ascii\nCube {}\n");
  mkdir(scratch.file("folder").c_str(), 0755);
  std::string folder = scratch.file("folder");
  // The blank in the file's name is written %20 here, so a report equal to `scene` proves the URI
  // was decoded.
  std::string encoded = scratch.path() + "/a%20scene.iv";
  // The first case offers FILE_NAME ahead of the list, so the choice cannot follow the source's
  // order, and its list has a comment line to skip. The second ends in a plain path without a
  // newline.
  struct Case {
    const char* what;
    std::vector<tvtest::DragOffer> offers;
    const char* asked;
    bool moveToo;
  } cases[] = {
      {"a list of this host's URIs, and a file name",
       {{"FILE_NAME", "/ignored"},
        {"text/uri-list", "# dragged\r\nfile://localhost" + encoded + "\r\nfile://" + folder + "\r\n"}},
       "text/uri-list", false},
      {"a list that comes as UTF8_STRING", {{"text/uri-list", "file://" + encoded + "\r\n" + folder, "UTF8_STRING"}},
       "text/uri-list", false},
      // A file manager offers a move too: the pocket takes a copy (no
      // DELETE asked for), so the source never deletes the file.
      {"a file name that comes as STRING, copy or move", {{"FILE_NAME", scene, "STRING"}}, "FILE_NAME", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dropped.clear();
    tvtest::DragResult result = tvtest::dragOnto(app, pocket, c.offers, c.moveToo);
    EXPECT_EQ(result.status, 0) << result.errors;
    // Equality with this one line also shows that nothing else was converted, DELETE included.
    EXPECT_EQ(result.converted, std::string("converted ") + c.asked + "\n");
    ASSERT_GE(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].file, scene);
    EXPECT_EQ(dropped[0].words, "File \"" + scene + "\" Type:Inventor");
    // The two list cases carry the scene and the folder, in that order; FILE_NAME carries the
    // scene alone.
    if (c.offers.back().target == "text/uri-list") {
      ASSERT_EQ(dropped.size(), 2u);
      EXPECT_EQ(dropped[1].file, folder);
      EXPECT_EQ(dropped[1].words, "File \"" + folder + "\" Type:Directory");
    }
  }
}

TEST_F(DropPocket, RefusedDropsFailAtTheDragSource) {
  // The file really exists, so a refusal comes from how it is named and not from its absence.
  std::string scene = scratch.write("x.iv", "#Inventor V2.1 ascii\nCube {}\n");
  struct Case {
    const char* what;
    std::vector<tvtest::DragOffer> offers;
    // The first three cases offer a target the pocket reads, but no local file in it, and end in
    // 1; the last offers only STRING and ends in 3.
    int status;
  } cases[] = {
      {"another host's file", {{"text/uri-list", "file://otherhost.example" + scene + "\r\n"}}, 1},
      {"a web address", {{"text/uri-list", "http://example.org" + scene + "\r\n"}}, 1},
      {"a relative file name", {{"FILE_NAME", "x.iv"}}, 1},
      {"no file at all", {{"STRING", scene}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tvtest::DragResult result = tvtest::dragOnto(app, pocket, c.offers);
    EXPECT_EQ(result.status, c.status) << result.errors;
  }
  // Nothing clears the list inside the loop, so this covers all four drops.
  EXPECT_TRUE(dropped.empty());
}

}  // namespace
