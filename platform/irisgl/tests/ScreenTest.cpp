// The graphics layer on a real (virtual) X display: windows and subwindows,
// the merged event queue, pixel-exact 2D drawing, patterns, fonts and the
// pop-up planes.
#include <gtest/gtest.h>

// Draws with the graphics layer on the display named by DISPLAY and judges most results by reading
// pixels back from the front buffer. Drawing tests open windows with openAt, which makes one unit
// one pixel, and ask screenPixels or screenPixel for the colours. Input tests use Sender, a second
// X client that finds a window by its title and sends it events for the layer's queue. The current
// window, colour, modes and queue are shared state of the process, so a test selects its window
// before drawing or reading, and the Screen fixture clears up after it.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "irisgl/fonts.h"
#include "irisgl/gl.h"

namespace {

// Readbacks of a whole default window are indexed as y * kWidth + x.
const int kWidth = 300, kHeight = 200;

int openAt(const char* title, int x, int y, int width = kWidth, int height = kHeight) {
  // Edges are inclusive: x 100 with width 300 asks for columns 100 to 399. The preference must
  // come before winopen, which uses it.
  prefposition(x, x + width - 1, y, y + height - 1);
  int gid = winopen(title);
  RGBmode();
  gconfig();
  mmode(MVIEWING);
  viewport(0, width - 1, 0, height - 1);
  // The half-unit margins put whole coordinates on pixel centres: for width 300 the range -0.5 to
  // 299.5 spans 300 units, so x 5 is the middle of column 5.
  ortho2(-0.5f, width - 0.5f, -0.5f, height - 0.5f);
  return gid;
}

// The picture on the screen, as composed from the planes.
std::vector<uint32_t> screenPixels(int x, int y, int width, int height) {
  // Other tests share the display: bring the window up and let it show
  // itself again where another window covered it.
  winpop();
  finish();
  qtest();
  gflush();
  std::vector<uint32_t> pixels(size_t(width) * height);
  GLint fbo = 0;
  // GL_FRAMEBUFFER binds both drawing and reading, so the old draw binding is saved here and put
  // back after the read; without that, later drawing would go to the window's own buffer instead.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_FRONT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  // Dropping alpha leaves red in the low byte, the order cpack takes, so results compare directly
  // with cpack colours.
  for (uint32_t& p : pixels) p &= 0xffffff;
  return pixels;
}

// Coordinates count from the lower left corner of the current window, so winset must have chosen
// the window first.
uint32_t screenPixel(int x, int y) { return screenPixels(x, y, 1, 1)[0]; }

// Both end pixels are expected to be drawn, and the colour stays current afterwards.
void line(int x1, int y1, int x2, int y2, uint32_t colour) {
  cpack(colour);
  move2i(x1, y1);
  draw2i(x2, y2);
}

// i runs from 0 to 15 in steps of 17: shade(5) is 85, or 0x555555. From 16 on the value would pass
// 255 and spill into the next channel.
uint32_t shade(int i) {  // grey ramp of white
  uint32_t c = 255u * i / 15;
  return c | c << 8 | c << 16;
}

// The raised bevel of the modeller's toolkit: four rings, bottom, right,
// left and top edges in turn.
void raisedBorder(int x, int y, int w, int h) {
  int right = x + w - 1, top = y + h - 1;
  // Ring i lies i pixels inside the outline. Edges share corner pixels, so the drawing order
  // decides them: the lower left one is first 5 + i from the bottom edge and ends as 7 + i from
  // the left edge.
  for (int i = 0; i < 4; ++i) {
    line(x + i, y + i, right - i, y + i, shade(5 + i));
    line(right - i, y + i, right - i, top - i, shade(13 - i));
    line(x + i, y + i, x + i, top - i, shade(7 + i));
    line(x + i, top - i, right - i, top - i, shade(15 - i));
  }
}

// Leaves no windows, queued devices, ties or pending events behind, so that a test's result does
// not depend on the one before it.
class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
  }
  void TearDown() override {
    while (int gid = winget()) winclose(gid);
    // Queued devices are not tied to one window, so closing the windows is not enough to stop
    // their events.
    for (int dev = 1; dev < 1024; ++dev) unqdevice(Device(dev));
    tie(LEFTMOUSE, 0, 0);
    // Comes last, to drop also what closing the windows may have queued.
    qreset();
  }
};

TEST_F(Screen, TwoWindowsAndASubwindowKeepTheirGeometryAndPictures) {
  int a = openAt("A", 100, 500);
  int b = openAt("B", 500, 500);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  winset(a);
  int sub = swinopen(a);
  ASSERT_GT(sub, 0);
  // A subwindow is placed relative to its parent's lower left corner: columns 20 to 119 give width
  // 100 and screen x 100 + 20 = 120, rows 30 to 99 give height 70 and screen y 530.
  winposition(20, 119, 30, 99);
  RGBmode();
  gconfig();
  int32_t x, y, w, h;
  getorigin(&x, &y);
  getsize(&w, &h);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 530);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 70);
  cpack(0x0000ff);
  clear();

  // The parent is cleared after its subwindow, so the red read from the subwindow below also shows
  // that the parent's clear left it alone.
  winset(a);
  getorigin(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 500);
  cpack(0x00ff00);
  clear();
  winset(b);
  cpack(0xff0000);
  clear();

  winset(a);
  EXPECT_EQ(screenPixel(5, 5), 0x00ff00u);
  winset(sub);
  EXPECT_EQ(screenPixel(5, 5), 0x0000ffu);
  winset(b);
  EXPECT_EQ(screenPixel(150, 100), 0xff0000u);
  winclose(a);  // takes its subwindow along
  EXPECT_EQ(winget(), b);
  // Selecting a closed window must change nothing, so b stays current.
  winset(sub);
  EXPECT_EQ(winget(), b);
}

TEST_F(Screen, DoubleBufferingShowsTheBackBufferOnlyAfterTheSwap) {
  openAt("buffers", 100, 100);
  cpack(0x00ff00);
  clear();
  EXPECT_EQ(screenPixel(10, 10), 0x00ff00u);
  doublebuffer();
  // The buffer mode takes effect only with gconfig; from here on clear draws into the back buffer.
  gconfig();
  cpack(0xff0000);
  clear();
  EXPECT_EQ(screenPixel(10, 10), 0x00ff00u) << "the back buffer is not shown yet";
  swapbuffers();
  EXPECT_EQ(screenPixel(10, 10), 0xff0000u);
  // Drawing now reaches the front buffer too, so the next clear must show without a swap.
  frontbuffer(TRUE);
  cpack(0x0000ff);
  clear();
  EXPECT_EQ(screenPixel(10, 10), 0x0000ffu);
  singlebuffer();
  gconfig();
  EXPECT_EQ(getdisplaymode(), DMRGB);
}

// Other tests' windows come and go while the tree is walked.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Sends input to one of our windows (found by its title) as another client
// would; other tests may share the display, so the pointer is not used.
class Sender {
 public:
  // The error handler is set for the whole process and stays set. It is needed because Xlib's
  // default one ends the program when a listed window vanishes before its name is fetched.
  explicit Sender(const std::string& title) : d_(XOpenDisplay(nullptr)) {
    XSetErrorHandler(ignoreXErrors);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // Only direct children of the root are searched, so a window that a window manager has put
    // inside a frame is not found, and found() stays false.
    XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
      char* name = nullptr;
      if (XFetchName(d_, children[i], &name) && name) {
        if (title == name) target_ = children[i];
        XFree(name);
      }
    }
    if (children) XFree(children);
  }
  ~Sender() { XCloseDisplay(d_); }
  bool found() const { return target_ != 0; }
  void pointTo(int screenX, int screenY) {
    x_ = screenX;
    // The layer counts y upwards from the bottom of the screen and X downwards from the top: on a
    // display 1024 lines high, 350 becomes 673.
    y_ = DisplayHeight(d_, 0) - 1 - screenY;
  }
  void key(KeySym sym) {
    // Zeroing the event leaves no modifier set, so XK_a arrives as a plain 'a'.
    XEvent e{};
    e.xkey.type = KeyPress;
    fill(e);
    e.xkey.keycode = XKeysymToKeycode(d_, sym);
    XSendEvent(d_, target_, False, KeyPressMask, &e);
    e.xkey.type = KeyRelease;
    XSendEvent(d_, target_, False, KeyReleaseMask, &e);
    // Waits until the server has handled both events, so that whatever the test posts next comes
    // after them.
    XSync(d_, False);
  }
  void click(unsigned button) {
    XEvent e{};
    e.xbutton.type = ButtonPress;
    fill(e);
    e.xbutton.button = button;
    XSendEvent(d_, target_, False, ButtonPressMask, &e);
    e.xbutton.type = ButtonRelease;
    XSendEvent(d_, target_, False, ButtonReleaseMask, &e);
    XSync(d_, False);
  }

 private:
  // Writes through xkey for button events as well, which works because the two event structures
  // have these members at the same places. Only the root coordinates are filled in; x and y stay
  // 0.
  void fill(XEvent& e) {
    e.xkey.display = d_;
    e.xkey.window = target_;
    e.xkey.root = DefaultRootWindow(d_);
    e.xkey.x_root = x_;
    e.xkey.y_root = y_;
    e.xkey.same_screen = True;
  }
  Display* d_;
  Window target_ = 0;
  int x_ = 0, y_ = 0;
};

// The process number keeps a Sender from picking the window of another test program on the same
// display.
std::string uniqueTitle(const char* base) { return base + std::to_string(getpid()); }

TEST_F(Screen, TheQueueMergesXEventsAndPostedEventsInOrder) {
  std::string title = uniqueTitle("queue");
  openAt(title.c_str(), 200, 300);
  // Opening a window can queue these two by itself, and they would mix with the expected sequence.
  unqdevice(REDRAW);
  unqdevice(INPUTCHANGE);
  qdevice(KEYBD);
  qdevice(LEFTMOUSE);
  qdevice(F1KEY);
  // Each LEFTMOUSE entry is now followed by the pointer's x and y, which is why one click makes
  // six entries.
  tie(LEFTMOUSE, MOUSEX, MOUSEY);
  Sender sender(title);
  ASSERT_TRUE(sender.found());
  sender.pointTo(250, 350);
  qreset();
  // Posted before the X events, so it must come out first; the entry posted at the end must come
  // out last.
  qenter(16385, 7);
  sender.key(XK_a);
  sender.click(1);
  sender.key(XK_F1);
  qenter(16384, 0);

  struct Expected { int device; short value; };
  // A key read through KEYBD gives one entry with its character, on the press, while F1KEY acts as
  // a button and gives 1 on the press and 0 on the release.
  std::vector<Expected> expected = {
      {16385, 7},      {KEYBD, 'a'}, {LEFTMOUSE, 1}, {MOUSEX, 250}, {MOUSEY, 350},
      {LEFTMOUSE, 0},  {MOUSEX, 250}, {MOUSEY, 350}, {F1KEY, 1},    {F1KEY, 0},
      {16384, 0}};
  for (const Expected& e : expected) {
    short value = -1;
    // Stops at the first wrong device, because reading on could wait on an empty queue for an
    // event that never comes.
    ASSERT_EQ(qread(&value), e.device);
    EXPECT_EQ(value, e.value) << "device " << e.device;
  }
  EXPECT_EQ(qtest(), 0);
}

TEST_F(Screen, UnqueuedDevicesStayOutOfTheQueue) {
  std::string title = uniqueTitle("quiet");
  openAt(title.c_str(), 200, 300);
  unqdevice(REDRAW);
  unqdevice(INPUTCHANGE);
  qdevice(LEFTMOUSE);
  Sender sender(title);
  ASSERT_TRUE(sender.found());
  sender.pointTo(260, 360);
  qreset();
  sender.key(XK_b);
  sender.click(1);
  // Marks the end: if the click gave fewer entries, a read meets this one instead of waiting.
  qenter(16384, 0);
  short value;
  EXPECT_EQ(qread(&value), LEFTMOUSE) << "no key, and no valuators without a tie";
  EXPECT_EQ(qread(&value), LEFTMOUSE);
  EXPECT_EQ(qread(&value), 16384);
}

TEST_F(Screen, RaisedBevelIsPixelExact) {
  openAt("bevel", 100, 100);
  cpack(0x605020);
  clear();
  raisedBorder(20, 30, 100, 50);
  // From x 20 and width 100, and from y 30 and height 50, both edges inclusive.
  int right = 119, top = 79;
  EXPECT_EQ(screenPixel(50, 30), shade(5));
  EXPECT_EQ(screenPixel(right, 50), shade(13));
  EXPECT_EQ(screenPixel(20, 50), shade(7));
  EXPECT_EQ(screenPixel(50, top), shade(15));
  // Ring 3 has its bottom edge at y 30 + 3 in shade 5 + 3.
  EXPECT_EQ(screenPixel(50, 33), shade(8)) << "innermost bottom ring";
  EXPECT_EQ(screenPixel(right - 3, 50), shade(10));
  // Later edges overwrite shared corners, ends included.
  EXPECT_EQ(screenPixel(20, 30), shade(7));
  EXPECT_EQ(screenPixel(right, 30), shade(13));
  EXPECT_EQ(screenPixel(right, top), shade(15));
  EXPECT_EQ(screenPixel(20, top), shade(15));
  EXPECT_EQ(screenPixel(50, 50), 0x605020u) << "inside untouched";
  EXPECT_EQ(screenPixel(19, 50), 0x605020u) << "nothing outside";
}

TEST_F(Screen, FilledRectanglesIncludeTheirEdgesAndPatternsMaskPixels) {
  openAt("patterns", 100, 100);
  cpack(0);
  clear();
  cpack(0xffffff);
  rectfi(10, 10, 25, 25);
  // Reads one pixel more on every side, so a rectangle grown beyond 10 to 25 would raise the count
  // above 256.
  std::vector<uint32_t> block = screenPixels(9, 9, 18, 18);
  int lit = 0;
  for (uint32_t p : block) lit += p == 0xffffff;
  EXPECT_EQ(lit, 16 * 16);

  unsigned short checker[16], sparse[16];
  for (int i = 0; i < 16; ++i) {
    checker[i] = i % 2 ? 0xAAAA : 0x5555;
    // Rows 0, 4, 8 and 12 and rows 2, 6, 10 and 14 have four bits set, the odd rows none: 32 of
    // 256 bits.
    sparse[i] = i % 4 == 0 ? 0x8888 : i % 4 == 2 ? 0x2222 : 0;
  }
  defpattern(1, 16, checker);
  defpattern(5, 16, sparse);
  cpack(0);
  clear();
  cpack(0x00ff00);
  setpattern(1);
  // The side of 32 is two whole pattern repeats, so the counts hold wherever the pattern starts:
  // half of 1024 is 512, an eighth is 128.
  rectfi(32, 32, 63, 63);
  setpattern(5);
  rectfi(96, 32, 127, 63);
  setpattern(0);
  auto count = [](const std::vector<uint32_t>& pixels) {
    int n = 0;
    for (uint32_t p : pixels) n += p == 0x00ff00;
    return n;
  };
  std::vector<uint32_t> half = screenPixels(32, 32, 32, 32);
  EXPECT_EQ(count(half), 512);
  EXPECT_NE(half[0], half[1]) << "neighbours alternate";
  // Index 32 is the pixel directly above index 0.
  EXPECT_NE(half[0], half[32]);
  EXPECT_EQ(count(screenPixels(96, 32, 32, 32)), 128) << "one eighth";
}

TEST_F(Screen, TheThreeFontsHaveTheirAdvancesAndDrawInTheCurrentColour) {
  openAt("fonts", 100, 100, 400, 200);
  const RasterFont* fonts[] = {&normalRasterFont(), &smallRasterFont(), &menuRasterFont()};
  for (short n = 1; n <= 3; ++n) {
    const RasterFont& f = *fonts[n - 1];
    defrasterfont(n, f.height, f.count, f.chars, f.rasterWords, f.raster);
  }
  struct Advances { int digit, space, a, w, i, height; };
  // One row for each font, in the order of the fonts array, in pixels.
  Advances table[] = {{10, 4, 13, 19, 5, 22}, {8, 4, 10, 14, 4, 17}, {8, 4, 9, 14, 4, 18}};
  for (short n = 1; n <= 3; ++n) {
    font(n);
    const Advances& t = table[n - 1];
    EXPECT_EQ(strwidth("0123456789"), 10 * t.digit) << "font " << n;
    EXPECT_EQ(strwidth(" "), t.space);
    EXPECT_EQ(strwidth("A"), t.a);
    EXPECT_EQ(strwidth("W"), t.w);
    EXPECT_EQ(strwidth("i"), t.i);
    EXPECT_EQ(strwidth(""), 0);
    EXPECT_EQ(getheight(), t.height);
    EXPECT_LE(getdescender(), n == 1 ? 4 : 3);
  }
  cpack(0);
  clear();
  for (short n = 1; n <= 3; ++n) {
    font(n);
    cmov2i(10, 150 - 40 * n);
    // Set after the position: plain OpenGL fixes the colour of raster text when the position is
    // given, but here charstr must use the colour current when it is called.
    cpack(0x0000ff);
    charstr("W");
    cpack(0x00ff00);
    charstr("W");  // starts one advance further, in its own colour
  }
  for (short n = 1; n <= 3; ++n) {
    int advance = table[n - 1].w, baseline = 150 - 40 * n;
    // Each W is read in a box one advance wide; in font 1 the second begins at 10 + 19 = 29. A
    // wrong advance would push green out of its box.
    std::vector<uint32_t> first = screenPixels(10, baseline, advance, 15);
    std::vector<uint32_t> second = screenPixels(10 + advance, baseline, advance, 15);
    int red = 0, green = 0;
    for (uint32_t p : first) red += p == 0x0000ff;
    for (uint32_t p : second) green += p == 0x00ff00;
    EXPECT_GT(red, 10) << "font " << n;
    EXPECT_GT(green, 10) << "font " << n;
  }
}

TEST_F(Screen, PopupDrawingOnceErasedLeavesThePictureBelow) {
  int gid = openAt("popup", 100, 100);
  int sub = swinopen(gid);
  winposition(150, 249, 20, 119);
  RGBmode();
  gconfig();
  cpack(0x3366cc);
  clear();
  winset(gid);
  // The blocks overlap and climb to the right; the last spans columns 247 to 287 and rows 133 to
  // 163, still inside the window.
  for (int i = 0; i < 20; ++i) {
    cpack(0x010203u * (i * 11) + 0x404000u);
    rectfi(i * 13, i * 7, i * 13 + 40, i * 7 + 30);
  }
  std::vector<uint32_t> before = screenPixels(0, 0, kWidth, kHeight);

  // A menu panel in the pop-up planes, drawn over the whole screen from the
  // window's corner: it reaches into the subwindow as well.
  drawmode(PUPDRAW);
  // Follows drawmode because the colour map changed is that of the planes being drawn. 172 is
  // 0xac, hence 0xacacac below.
  mapcolor(1, 172, 172, 172);
  mapcolor(2, 0, 0, 0);
  fullscrn();
  pushmatrix();
  // fullscrn makes coordinates those of the screen, so the window's origin at 100, 100 is added to
  // place the panel by window coordinates.
  translate(100, 100, 0);
  color(1);
  rectfi(100, 50, 199, 149);
  color(2);
  recti(100, 50, 199, 149);
  popmatrix();
  endfullscrn();
  drawmode(NORMALDRAW);
  std::vector<uint32_t> shown = screenPixels(0, 0, kWidth, kHeight);
  EXPECT_EQ(shown[120 * kWidth + 120], 0xacacacu);
  EXPECT_EQ(shown[50 * kWidth + 120], 0x000000u);
  EXPECT_EQ(shown[10 * kWidth + 10], before[10 * kWidth + 10]);
  winset(sub);
  // Subwindow pixel 10, 60 is window pixel 160, 80, inside the panel; 80, 60 is 230, 80, to the
  // right of it.
  EXPECT_EQ(screenPixel(10, 60), 0xacacacu) << "the panel covers the subwindow";
  EXPECT_EQ(screenPixel(80, 60), 0x3366ccu);

  // Drawing in the normal planes under the panel does not show through it.
  winset(gid);
  cpack(0xff00ff);
  rectfi(110, 60, 130, 80);
  EXPECT_EQ(screenPixel(120, 70), 0xacacacu);

  // Erasing the panel (colour 0) brings back everything below.
  drawmode(PUPDRAW);
  fullscrn();
  pushmatrix();
  translate(100, 100, 0);
  // Index 0 is transparent in the pop-up planes, so filling with it uncovers the normal planes
  // instead of painting them.
  color(0);
  rectfi(100, 50, 199, 149);
  popmatrix();
  endfullscrn();
  drawmode(NORMALDRAW);
  std::vector<uint32_t> after = screenPixels(0, 0, kWidth, kHeight);
  EXPECT_EQ(after[70 * kWidth + 120], 0xff00ffu);
  after[70 * kWidth + 120] = before[70 * kWidth + 120];
  int differing = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    // The rectangle drawn under the panel changed the picture by itself, so its columns 110 to 130
    // and rows 60 to 80 are left out of the comparison.
    bool underNewRect = (i % kWidth) >= 110 && (i % kWidth) <= 130 && i / kWidth >= 60 &&
                        i / kWidth <= 80;
    if (!underNewRect && after[i] != before[i]) ++differing;
  }
  EXPECT_EQ(differing, 0);
  winset(sub);
  EXPECT_EQ(screenPixel(10, 60), 0x3366ccu);
}

TEST_F(Screen, PixelRectanglesClipPlanesAndDepthCueing) {
  openAt("pixels", 100, 100);
  cpack(0);
  clear();
  // Packed pixels go in and come out unchanged, whatever the matrices.
  std::vector<uint32_t> in(8 * 4);
  // The largest index, 31, gives channels of 217, 155 and 93, so none carries into the next and
  // every pixel differs.
  for (size_t i = 0; i < in.size(); ++i) in[i] = 0xff000000u | uint32_t(i * 0x070503);
  translate(50, 50, 0);
  lrectwrite(10, 20, 17, 23, in.data());
  std::vector<uint32_t> out(in.size());
  EXPECT_EQ(lrectread(10, 20, 17, 23, out.data()), 32);
  for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(out[i] & 0xffffff, in[i] & 0xffffff);
  Matrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  // Undoes the translation, which would otherwise shift the clip plane and the drawing below.
  loadmatrix(identity);

  // A clip plane keeps the side where a x + b y + c z + d >= 0.
  cpack(0);
  clear();
  // Keeps -x + 100 >= 0: x 90 gives 10 and is drawn, x 110 gives -10 and is cut.
  float keepLeft[4] = {-1, 0, 0, 100};
  clipplane(0, CP_DEFINE, keepLeft);
  clipplane(0, CP_ON, nullptr);
  cpack(0xffffff);
  rectfi(50, 50, 149, 99);
  clipplane(0, CP_OFF, nullptr);
  EXPECT_EQ(screenPixel(90, 70), 0xffffffu);
  EXPECT_EQ(screenPixel(110, 70), 0u);

  // Depth cueing shades by z between the cue colours.
  cpack(0);
  clear();
  ortho(-0.5f, kWidth - 0.5f, -0.5f, kHeight - 0.5f, -1, 1);
  lsetdepth(0, 0x7fffff);
  // Black at depth 0 and white at 0x7fffff, so the line gets brighter with distance. At x 25 it
  // has gone 5 of 260 units, about 5 of 255; at x 150 half, about 128; at x 275 about 250.
  lRGBrange(0, 0, 0, 255, 255, 255, 0, 0x7fffff);
  depthcue(TRUE);
  float nearEnd[3] = {20, 100, 1}, farEnd[3] = {280, 100, -1};  // z 1 is the near plane
  bgnline();
  v3f(nearEnd);
  v3f(farEnd);
  endline();
  depthcue(FALSE);
  uint32_t atNear = screenPixel(25, 100), atMiddle = screenPixel(150, 100),
           atFar = screenPixel(275, 100);
  EXPECT_LT(atNear & 0xff, 30u);
  EXPECT_NEAR(int(atMiddle & 0xff), 128, 20);
  EXPECT_GT(atFar & 0xff, 225u);
}

TEST_F(Screen, TheBoardAnswersTheFixedProfile) {
  char version[16] = {0};
  gversion(version);
  EXPECT_STREQ(version, "GL4DMESA-2.0");
  EXPECT_EQ(getgdesc(GD_XPMAX), 1280);
  EXPECT_EQ(getgdesc(GD_YPMAX), 1024);
  EXPECT_EQ(getgdesc(GD_BITS_NORM_ZBUFFER), 24);
  EXPECT_EQ(getgdesc(GD_BITS_NORM_DBL_RED), 8);
  EXPECT_EQ(getgdesc(GD_TEXTURE), 1);
  EXPECT_EQ(getgdesc(GD_BLEND), 1);
  EXPECT_EQ(getgdesc(GD_CLIPPLANES), 6);
  EXPECT_EQ(getgdesc(GD_LIGHTING_TWOSIDE), 1);
  EXPECT_EQ(getgdesc(GD_MULTISAMPLE), 0);
  // The same farthest depth that the depth cueing test gives lsetdepth.
  EXPECT_EQ(getgconfig(GC_ZMAX), 0x7fffff);
  EXPECT_EQ(getgconfig(GC_MS_SAMPLES), 0);
  EXPECT_EQ(getplanes(), 24);
}

TEST_F(Screen, LitTexturedPolygonsAreDrawn) {
  openAt("lit", 100, 100);
  zbuffer(TRUE);
  // Clears colour and depth together; the depth must start at the farthest value for the polygon
  // to pass the depth test.
  czclear(0, getgdesc(GD_ZMAX));
  // Property lists are a token followed by its values, and the null token must end them because no
  // length is passed.
  float material[] = {AMBIENT, 0.2f, 0.2f, 0.2f, DIFFUSE, 0.8f, 0.8f, 0.8f, LMNULL};
  // The fourth position value, 0, makes this a light from the direction of +z rather than from a
  // point.
  float light[] = {LCOLOR, 1, 1, 1, POSITION, 0, 0, 1, 0, LMNULL};
  float model[] = {AMBIENT, 0.2f, 0.2f, 0.2f, LMNULL};
  lmdef(DEFMATERIAL, 1, 0, material);
  lmdef(DEFLIGHT, 1, 0, light);
  lmdef(DEFLMODEL, 1, 0, model);
  lmbind(MATERIAL, 1);
  lmbind(LMODEL, 1);
  lmbind(LIGHT0, 1);
  unsigned char texels[4 * 4 * 3];
  for (int i = 0; i < 16; ++i) {  // blue, green, red bytes: pure green
    texels[i * 3] = 0;
    texels[i * 3 + 1] = 255;
    texels[i * 3 + 2] = 0;
  }
  float texprops[] = {TX_MINFILTER, TX_POINT, TX_MAGFILTER, TX_POINT, TX_NULL};
  texdef2d(1, 3, 4, 4, texels, 0, texprops);
  tevdef(1, 0, nullptr);
  texbind(TX_TEXTURE_0, 1);
  tevbind(TV_ENV0, 1);
  float n[3] = {0, 0, 1};
  float corners[4][2] = {{20, 20}, {120, 20}, {120, 120}, {20, 120}};
  bgnpolygon();
  for (auto& c : corners) {
    float v[3] = {c[0], c[1], 0};
    n3f(n);
    // Pixel positions serve as texture coordinates; all texels are alike, so it does not matter
    // which are hit.
    t2f(c);
    v3f(v);
  }
  endpolygon();
  uint32_t p = screenPixel(70, 70);
  EXPECT_EQ(p & 0xff, 0u);
  EXPECT_EQ((p >> 16) & 0xff, 0u);
  // Ambient 0.2 * 0.2 plus diffuse 0.8 gives 0.84, about 214 of 255, and the texture lets only
  // green through.
  EXPECT_GT((p >> 8) & 0xff, 200u) << "lit white times the green texture";
  lmbind(MATERIAL, 0);
  texbind(TX_TEXTURE_0, 0);
}

TEST_F(Screen, LightingTakesNormalsAtUnitLengthUnderAScale) {
  openAt("scaled", 100, 100);
  czclear(0, getgdesc(GD_ZMAX));
  float material[] = {AMBIENT, 0.1f, 0.1f, 0.1f, DIFFUSE, 0.8f, 0.8f, 0.8f, LMNULL};
  float light[] = {LCOLOR, 1, 1, 1, POSITION, 0, 0, 1, 0, LMNULL};
  float model[] = {AMBIENT, 0.2f, 0.2f, 0.2f, LMNULL};
  lmdef(DEFMATERIAL, 1, 0, material);
  lmdef(DEFLIGHT, 1, 0, light);
  lmdef(DEFLMODEL, 1, 0, model);
  lmbind(MATERIAL, 1);
  lmbind(LMODEL, 1);
  lmbind(LIGHT0, 1);
  // The same unit normal on a square drawn at its size and on one scaled up.
  auto square = [](float x, float y, float side) {
    float n[3] = {0, 0, 1};
    float corners[4][2] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    bgnpolygon();
    for (auto &c : corners) {
      n3f(n);
      v2f(c);
    }
    endpolygon();
  };
  square(20, 20, 40);
  pushmatrix();
  scale(40, 40, 40);
  // Scaled by 40 this covers 80 to 120 by 20 to 60, as large as the first square. Without bringing
  // the normal back to unit length its diffuse part would shrink with the scale.
  square(2, 0.5f, 1);
  popmatrix();
  uint32_t plain = screenPixel(40, 40), scaled = screenPixel(100, 40);
  EXPECT_GT((plain >> 8) & 0xff, 150u);
  EXPECT_EQ(scaled, plain);
  lmbind(MATERIAL, 0);
}

TEST_F(Screen, ANormalGivenBetweenPolygonsLightsOnlyThoseAfterIt) {
  openAt("facets", 100, 100);
  czclear(0, getgdesc(GD_ZMAX));
  float material[] = {AMBIENT, 0.1f, 0.1f, 0.1f, DIFFUSE, 0.8f, 0.8f, 0.8f, LMNULL};
  float light[] = {LCOLOR, 1, 1, 1, POSITION, 0, 0, 1, 0, LMNULL};
  float model[] = {AMBIENT, 0.2f, 0.2f, 0.2f, LMNULL};
  lmdef(DEFMATERIAL, 1, 0, material);
  lmdef(DEFLIGHT, 1, 0, light);
  lmdef(DEFLMODEL, 1, 0, model);
  lmbind(MATERIAL, 1);
  lmbind(LMODEL, 1);
  lmbind(LIGHT0, 1);
  // A facet towards the light, then one turned away from it.
  auto facet = [](float x, const float n[3]) {
    // Given before bgnpolygon, so a polygon still kept for later drawing must hold on to its
    // earlier normal.
    n3f(n);
    float corners[3][2] = {{x, 20}, {x + 40, 20}, {x, 60}};
    bgnpolygon();
    for (auto &c : corners) v2f(c);
    endpolygon();
  };
  // Both have length 1. The second meets the light at a cosine of 0.6, giving 0.02 + 0.48 = 0.5
  // against 0.82 for the first.
  const float towards[3] = {0, 0, 1}, away[3] = {0, 0.8f, 0.6f};
  facet(20, towards);
  facet(100, away);
  uint32_t lit = screenPixel(30, 30), turned = screenPixel(110, 30);
  EXPECT_GT((lit >> 8) & 0xff, (turned >> 8) & 0xff) << "each facet lit by its own normal";
  lmbind(MATERIAL, 0);
}

}  // namespace
