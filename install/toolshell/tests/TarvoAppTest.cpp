// The tools' shared start-up: the temporary resource file that gives the
// look, the icon, and the close through the window manager.
#include <gtest/gtest.h>

#include <Xm/Xm.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "TarvoApp.h"
#include "TestWindows.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

using tvtest::ScratchDir;

// Cuts the last component off a path. Applied twice to the resource file it gives the folder that
// was passed in, past the private one.
std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool isFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(TarvoApp, TheResourceFileGivesTheLookWhileTheToolkitStartsAndGoesAfter) {
  ScratchDir scratch;
  ASSERT_EQ(TarvoAppInitIn(scratch.path().c_str(), "TvShellTest"), 1);
  // Copied now, because TarvoAppClose empties the buffer and the path is still needed to check
  // that the file is gone.
  std::string file = appDefaultsFile;
  std::string folder = folderOf(file);
  EXPECT_EQ(folderOf(folder), scratch.path());
  EXPECT_EQ(file.substr(file.rfind('/')), "/TvShellTest");
  EXPECT_EQ(tvtest::readFile(file), tarvoFallbackResources);
  struct stat info;
  // lstat looks at the entry itself, so a symbolic link in the file's place would not pass with
  // its target's mode.
  ASSERT_EQ(lstat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(std::string(getenv("XFILESEARCHPATH")),
            "/usr/lib/X11/app-defaults/%N:" + folder + "/%N");

  ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
  ASSERT_TRUE(installtest::holdDisplay());
  int argc = 1;
  char name[] = "tvshelltest";
  char* argv[] = {name, nullptr};
  XtAppContext app;
  // The class name must equal the one given to TarvoAppInitIn, since Xt looks for a resource file
  // named after the class.
  Widget top = XtVaOpenApplication(&app, "TvShellTest", nullptr, 0, &argc, argv, nullptr,
                                   applicationShellWidgetClass, nullptr);
  ASSERT_NE(top, nullptr);
  // The toolkit has read the file into its resource database by now, so removing it doesn't affect
  // the colours checked below.
  TarvoAppClose();
  EXPECT_FALSE(tvtest::fileExists(file));
  EXPECT_FALSE(isFolder(folder));
  EXPECT_STREQ(appDefaultsFile, "");

  // The look came from the file: the grey background of every widget.
  Pixel background;
  Colormap map;
  XtVaGetValues(top, XmNbackground, &background, XmNcolormap, &map, nullptr);
  XColor colour;
  // XQueryColor takes the pixel as input and fills in channels of 16 bits. Shifting by 8 keeps the
  // upper byte, so 0xc1c1 becomes 0xc1.
  colour.pixel = background;
  XQueryColor(XtDisplay(top), map, &colour);
  EXPECT_EQ(colour.red >> 8, 0xc1);
  EXPECT_EQ(colour.blue >> 8, 0xc1);
  // Closes this test's display connection as well, while the one from holdDisplay stays open and
  // keeps the server from resetting.
  XtDestroyApplicationContext(app);
}

TEST(TarvoApp, AFolderThatCannotTakeTheFileLeavesTheEnvironmentAlone) {
  ScratchDir scratch;
  setenv("XFILESEARCHPATH", "before", 1);
  // The missing folder makes mkdtemp fail, while the class with a slash is refused before anything
  // is created. Both returns come ahead of setenv, so the old value stays.
  EXPECT_EQ(TarvoAppInitIn(scratch.file("missing").c_str(), "TvShellTest"), 0);
  EXPECT_EQ(TarvoAppInitIn(scratch.path().c_str(), "bad/name"), 0);
  EXPECT_STREQ(getenv("XFILESEARCHPATH"), "before");
  EXPECT_STREQ(appDefaultsFile, "");
  TarvoAppClose();  // nothing to remove
}

TEST(TarvoApp, TheFallbackResourcesGiveTheLookOfTheTools) {
  std::string text = tarvoFallbackResources;
  for (const char* line :
       {"*sgiMode: True\n", "*background: #c1c1c1\n", "*XmList*background: #999999\n",
        "*XmText.background: #c19797\n", "*highlightThickness: 0\n",
        "*install.geometry: +80+50\n", "*XmScrollBar*width: 18\n", "*selectColor: red\n",
        "*XmText.fontList: -*-lucidatypewriter-medium-r-*-*-14-*-*-*-*-*-iso8859-1\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // Mode first, the installer's geometry last.
  EXPECT_LT(text.find("*sgiMode"), text.find("fontList"));
  // The line is 26 characters long with its newline, so finding it at size - 26 proves that the
  // text ends with it.
  EXPECT_EQ(text.rfind("*install.geometry: +80+50\n"), text.size() - 26);
}

// Counts calls in a global, because the close callback is registered without client data.
int closes = 0;
void countClose(Widget, XtPointer, XtPointer) { closes++; }

TEST(TarvoApp, TheCloseBoxRunsTheCallbackAndNothingElse) {
  ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
  ASSERT_TRUE(installtest::holdDisplay());
  int argc = 1;
  char name[] = "tvshelltest";
  char* argv[] = {name, nullptr};
  XtAppContext app;
  Widget top = XtVaOpenApplication(&app, "TvShellClose", nullptr, 0, &argc, argv, nullptr,
                                   applicationShellWidgetClass, XmNwidth, 60, XmNheight, 40,
                                   nullptr);
  ASSERT_NE(top, nullptr);
  // Sets icon and callback before the shell is realized, so its window starts out with both.
  TarvoAppSetCloseCB(top, countClose);
  XtRealizeWidget(top);
  tvtest::processEvents(app, 50);

  Pixmap icon = 0;
  XtVaGetValues(top, XmNiconPixmap, &icon, nullptr);
  ASSERT_NE(icon, 0u);
  Window root;
  int x, y;
  unsigned width, height, border, depth;
  // A pixmap has no resources to ask, so its size and depth come from the server.
  ASSERT_TRUE(XGetGeometry(XtDisplay(top), icon, &root, &x, &y, &width, &height, &border, &depth));
  EXPECT_EQ(width, 48u);
  EXPECT_EQ(height, 52u);
  EXPECT_EQ(depth, 1u);

  Display* display = XtDisplay(top);
  // Imitates a window manager's close: a WM_PROTOCOLS message in 32-bit format whose first item
  // names the delete protocol.
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = XtWindow(top);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers to the client that created the window, which is
  // this process. The event loop below then picks it up.
  XSendEvent(display, XtWindow(top), False, NoEventMask, &event);
  tvtest::processEvents(app, 100);
  EXPECT_EQ(closes, 1);
  // A default close would have destroyed the shell. It must still be realized and on view after
  // the callback has run once.
  EXPECT_TRUE(XtIsRealized(top));
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(display, XtWindow(top), &attributes));
  EXPECT_EQ(attributes.map_state, IsViewable);
  XtDestroyApplicationContext(app);
}

}  // namespace
