// What the grid's axes draw, rendered into a window of the test display: the
// axis lines in one blue and the three letters in green, pixel for pixel the
// picture of lines coloured blue part by part.
#include <gtest/gtest.h>
#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstring>
#include <vector>

#include "PrivateDisplay.h"
#include "YqtUtil.h"
#include "YqxGrid.h"

namespace {

// The axes with a colour for each of the three line parts, all blue.
const char* const partColouredAxes =
    "#Inventor V2.1 ascii\n"
    "Separator {\n"
    "  Transform { scaleFactor 1 1 1 }\n"
    "  LightModel { model BASE_COLOR }\n"
    "  MaterialBinding { value OVERALL }\n"
    "  BaseColor { rgb 0 1 0 }\n"
    "  Separator { Translation { translation 0.2 0 0 } Text2 { string \"X\" } }\n"
    "  Separator { Translation { translation 0 0.2 0 } Text2 { string \"Y\" } }\n"
    "  Separator { Translation { translation 0 0 0.2 } Text2 { string \"Z\" } }\n"
    "  Transform { scaleFactor 0.2 0.2 0.2 }\n"
    "  MaterialBinding { value PER_PART }\n"
    "  Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0, 0 0 1, -1 0 0, 0 -1 0, 0 0 -1 ] }\n"
    "  BaseColor { rgb [ 0 0 1, 0 0 1, 0 0 1 ] }\n"
    "  IndexedLineSet { coordIndex [ 1, 0, 2, -1, 0, 3 ] }\n"
    "  IndexedLineSet { coordIndex [ 4, 0, 5, -1, 0, 6 ] }\n"
    "}\n";

// A mapped 200 x 200 window with a double-buffered RGB GL context.
struct GLWindow {
  // Each step in the constructor needs the one before it, and a failure returns early with context
  // still null, which is what the test checks.
  Display* display = XOpenDisplay(nullptr);
  Window window = 0;
  GLXContext context = nullptr;
  GLWindow() {
    if (!display) return;
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 16, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!visual) return;
    XSetWindowAttributes settings = {};
    settings.colormap = XCreateColormap(display, RootWindow(display, visual->screen),
                                        visual->visual, AllocNone);
    window = XCreateWindow(display, RootWindow(display, visual->screen), 0, 0, 200, 200, 0,
                           visual->depth, InputOutput, visual->visual, CWColormap, &settings);
    XMapWindow(display, window);
    XSync(display, False);
    context = glXCreateContext(display, visual, nullptr, True);
    XFree(visual);
    if (context) glXMakeCurrent(display, window, context);
  }
  // Undoes the constructor in reverse: the context is released before it is destroyed, and the
  // display is closed last because the other calls need it.
  ~GLWindow() {
    if (!display) return;
    if (context) {
      glXMakeCurrent(display, None, nullptr);
      glXDestroyContext(display, context);
    }
    if (window) XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
};

// The RGB pixels of the axes seen from a corner.
std::vector<unsigned char> picture(SoNode* axes) {
  SbViewportRegion region(200, 200);
  SoSeparator* root = new SoSeparator;
  // Held for the length of the function: a node without references would be deleted as soon as the
  // first action applied to it lets go.
  root->ref();
  SoOrthographicCamera* camera = new SoOrthographicCamera;
  // Seen straight on, the Z axis would shrink to a point; turning the camera by 0.6 radians about
  // (1, -1, 0) brings the three axes apart.
  camera->orientation.setValue(SbRotation(SbVec3f(1, -1, 0), 0.6f));
  root->addChild(camera);
  root->addChild(axes);
  camera->viewAll(axes, region, 1.2f);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SoGLRenderAction render(region);
  render.apply(root);
  glFinish();
  std::vector<unsigned char> pixels(200 * 200 * 3);
  // Leaves no padding between rows, so the 200 x 200 x 3 = 120000 bytes follow one another as
  // count() expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Nothing here swaps the buffers, so the picture is still in the back one.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, 200, 200, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // Deletes the root and camera, and the axes with them unless someone else holds a reference.
  root->unref();
  return pixels;
}

// Counts exact matches of the three bytes, so a pixel blended with the background is left out.
int count(const std::vector<unsigned char>& pixels, unsigned char r, unsigned char g,
          unsigned char b) {
  int n = 0;
  for (size_t i = 0; i + 2 < pixels.size(); i += 3)
    n += pixels[i] == r && pixels[i + 1] == g && pixels[i + 2] == b;
  return n;
}

TEST(GridPicture, TheAxesDrawOneBlueForTheirLinesAndGreenLetters) {
  static PrivateDisplay display;
  ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqtUtil::init();
  // The constructor makes the context current and both pictures are drawn in it, so they are made
  // under the same conditions. Being local, the window is gone before the static display it
  // depends on.
  GLWindow window;
  ASSERT_NE(window.context, nullptr);
  SoInput input;
  input.setBuffer((void*)partColouredAxes, strlen(partColouredAxes));
  SoSeparator* reference = SoDB::readAll(&input);
  ASSERT_NE(reference, nullptr);
  // Without this reference picture() would delete the scene when it lets go of its root.
  reference->ref();

  std::vector<unsigned char> ours = picture(YqxGrid::geometry(4));
  std::vector<unsigned char> expected = picture(reference);
  // The two counts give the comparison below its meaning, as two empty pictures would be equal as
  // well.
  EXPECT_GT(count(ours, 0, 0, 255), 100) << "the axis lines";
  EXPECT_GT(count(ours, 0, 255, 0), 10) << "the letters";
  EXPECT_TRUE(ours == expected) << "the same picture as lines coloured part by part";
  reference->unref();
}

}  // namespace
