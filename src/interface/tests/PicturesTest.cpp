// The icon bar's pictures: what each pixmap holds, and that a label can learn
// a picture's size from Motif's cache without asking the server.
#include <gtest/gtest.h>
#include <Xm/XmP.h>
#include <X11/Xutil.h>

#include "PrivateDisplay.h"
#include "YqiPictures.h"

namespace {

// Draws icons and the logo on a private X display, reads the pixmaps back from the server and
// compares single pixels and sizes. The suite setup opens one Xt application whose top widget
// supplies the display and screen to both tests and to the helpers, so nothing here works before
// it has run. The second test looks at Motif's pixmap cache instead of the pixels.
XtAppContext app;
Widget top;

unsigned long pixelOf(const char* name) {
  XColor shown, exact;
  Screen* screen = XtScreen(top);
  EXPECT_TRUE(XAllocNamedColor(XtDisplay(top), DefaultColormapOfScreen(screen), name, &shown, &exact));
  return shown.pixel;
}

// Copies a pixmap's contents into client memory and frees the copy when it goes out of scope. If
// the geometry request fails, image stays null and at() must not be called, so the tests assert
// image first.
struct Picture {
  unsigned width = 0, height = 0;
  XImage* image = nullptr;
  explicit Picture(Pixmap pixmap) {
    Window root;
    int x, y;
    unsigned border, depth;
    if (XGetGeometry(XtDisplay(top), pixmap, &root, &x, &y, &width, &height, &border, &depth))
      image = XGetImage(XtDisplay(top), pixmap, 0, 0, width, height, AllPlanes, ZPixmap);
  }
  ~Picture() {
    if (image) XDestroyImage(image);
  }
  unsigned long at(int x, int y) const { return XGetPixel(image, x, y); }
};

class Pictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static, so the server outlives this function; it has to be running before Xt opens its
    // connection below.
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    int argc = 1;
    char name[] = "pictures";
    char* argv[] = {name, nullptr};
    top = XtVaAppInitialize(&app, "Pictures", nullptr, 0, &argc, argv, nullptr, nullptr);
  }
};

TEST_F(Pictures, IconsHoldTheirShapeColoursAndSize) {
  const unsigned long gray = pixelOf("gray"), black = pixelOf("black");
  struct Case {
    int index, size;
    bool greyed;
    const char* fill;
  } cases[] = {
      {0, 48, false, "#3060c0"},  // disc, first colour
      {0, 48, true, "#a0a0a0"},   // the same, greyed
      {0, 42, false, "#3060c0"},  // the same at the smaller size
      {6, 48, false, "#c03030"},  // disc again, second colour, two dots
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << c.size << (c.greyed ? " greyed" : ""));
    Picture p(YqiPictures::icon(top, c.index, c.size, c.greyed));
    ASSERT_TRUE(p.image);
    EXPECT_EQ(p.width, (unsigned)c.size);
    EXPECT_EQ(p.height, (unsigned)c.size);
    EXPECT_EQ(p.at(c.size / 2, c.size / 2), pixelOf(c.fill));
    EXPECT_EQ(p.at(0, 0), gray);
    // The dots under the shape: one per six icons.
    EXPECT_EQ(p.at(2, c.size - 4), c.greyed ? pixelOf("#808080") : black);
    // The second dot sits four pixels right of the first: index 6 has both dots, index 0 only the
    // one at x = 2.
    EXPECT_EQ(p.at(6, c.size - 4), c.index >= 6 ? black : gray);
  }
  Picture logo(YqiPictures::logo(top));
  ASSERT_TRUE(logo.image);
  EXPECT_EQ(logo.width, 48u);
  EXPECT_EQ(logo.at(24, 44), pixelOf("#d0a030"));
  EXPECT_EQ(logo.at(24, 30), black);
  EXPECT_EQ(logo.at(0, 0), gray);
}

TEST_F(Pictures, LabelsLearnAPicturesSizeWithoutAskingTheServer) {
  Display* d = XtDisplay(top);
  for (Pixmap pixmap : {YqiPictures::icon(top, 3, 42, false), YqiPictures::logo(top)}) {
    char* name = nullptr;
    int depth, hotX, hotY;
    Pixel foreground, background;
    unsigned width = 0, height = 0;
    // NextRequest is the serial number of the next request to be sent, so an unchanged value
    // proves that the lookup sent none.
    unsigned long before = NextRequest(d);
    ASSERT_TRUE(XmeGetPixmapData(XtScreen(top), pixmap, &name, &depth, &foreground, &background,
                                 &hotX, &hotY, &width, &height));
    EXPECT_EQ(NextRequest(d), before);
    EXPECT_GT(width, 0u);
    EXPECT_EQ(width, height);
  }
}

}  // namespace
