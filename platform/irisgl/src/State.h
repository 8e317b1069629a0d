// Inner state of the graphics layer: the connection, the window records with
// their drawing state, and the definitions shared by all windows.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "irisgl/gl.h"

namespace irisgl {

// 4 x 4 float matrix in the graphics library's memory order (row-vector
// convention, translation in elements 12-14); the same bytes as OpenGL's.
struct Mat {
  float m[16];
  static Mat identity();
};
Mat multiply(const Mat& first, const Mat& then);  // applies first, then then

struct MatrixStack {
  std::vector<Mat> entries{Mat::identity()};
  Mat& top() { return entries.back(); }
};

struct LightingDef {            // one lmdef definition: properties by token
  std::map<int, std::vector<float>> props;
};

struct TextureDef {
  GLuint name = 0;
  int width = 0, height = 0, components = 0;
  std::vector<unsigned char> rgba;     // kept until a window can take it
  GLint minFilter = GL_LINEAR_MIPMAP_LINEAR, magFilter = GL_LINEAR;
  GLint wrapS = GL_REPEAT, wrapT = GL_REPEAT;
};

struct FontDef {
  int height = 0;
  std::vector<Fontchar> chars;
  std::vector<std::vector<unsigned char>> bitmaps;  // per glyph, for glBitmap
};

// A window of the program and the graphics state that belongs to it.
struct WindowRec {
  int gid = 0;
  int parent = 0;                      // parent gid of a subwindow, else 0
  std::string title;
  // Screen position of the lower-left corner and size (kept also without X).
  int x = 0, y = 0, width = 0, height = 0;
  ::Window xwin = 0;
  GLXContext context = nullptr;

  // Off-screen frame buffer: two colour buffers and a z/stencil buffer.
  GLuint fbo = 0, colour[2] = {0, 0}, depth = 0;
  GLuint layerFbo = 0;                 // draws into the pop-up or overlay layer
  int fbWidth = 0, fbHeight = 0;
  int front = 0;                       // index of the front colour buffer
  bool doubleBuffered = false, wantDouble = false;
  bool drawFront = true, drawBack = false;
  int readSource = 0;
  bool needsPresent = false;
  bool fullScreen = false;
  int drawMode = 0x010;

  // Matrices.
  int matrixMode = 0;
  MatrixStack single, viewing, projection, textureMatrix;
  // Viewport and screen mask in window pixels: left, right, bottom, top.
  std::array<int, 4> view{0, 0, 0, 0}, mask{0, 0, 0, 0};
  std::vector<std::pair<std::array<int, 4>, std::array<int, 4>>> viewStack;

  // Colour and primitive state.
  float colourNow[4] = {1, 1, 1, 1};
  int colourIndex = 0;
  int pattern = 0, lineStyle = 0, lineRepeat = 1, lineWidth = 1;
  bool emptyPattern = false;           // the pattern lets no pixel through
  bool cullBack = false, cullFront = false;
  bool depthCue = false;
  int cueNear = 0, cueFar = 0x7fffff;
  float cueMin[3] = {0, 0, 0}, cueMax[3] = {1, 1, 1};
  int depthNear = 0, depthFar = 0x7fffff;
  float rasterX = 0, rasterY = 0;
  bool rasterValid = false;
  int fontNumber = 0;
  int cursor = 0;

  // Lighting and texturing.
  int material = 0, backMaterial = 0, lightModel = 0;
  int lights[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int texture = 0, textureEnv = 0;
};

struct CursorDef {
  int type = 0;                        // C16X1 .. C32X2
  std::vector<unsigned short> rows;
  int hotX = 0, hotY = 0;
  unsigned long xcursor = 0;
};

struct Event {
  int device;
  short value;
};

struct Layer {                          // pop-up or overlay planes of the screen
  GLuint texture = 0;
  float map[16][3] = {};               // colour of each index (0 is transparent)
};

struct State {
  bool noDisplay = false;
  Display* display = nullptr;
  int screen = 0;
  XVisualInfo* visual = nullptr;
  bool visualDouble = false;
  Colormap colormap = 0;
  GLXContext shareContext = nullptr;
  Atom deleteAtom = 0;
  int screenWidth = 1280, screenHeight = 1024;

  std::map<int, std::unique_ptr<WindowRec>> windows;
  int nextGid = 1;
  int current = 0;

  // Placement and constraints for the next winopen or winconstraints.
  bool prefPosition = false, prefSize = false;
  int prefX1 = 0, prefX2 = 0, prefY1 = 0, prefY2 = 0, prefW = 0, prefH = 0;
  int minW = 0, minH = 0, maxW = 0, maxH = 0, aspectX = 0, aspectY = 0;
  int stepX = 0, stepY = 0, fudgeX = 0, fudgeY = 0;

  // Event queue.
  std::deque<Event> queue;
  bool queued[1024] = {};
  std::map<int, std::pair<int, int>> ties;
  int valuator[512] = {};
  bool buttonDown[256] = {};
  bool syntheticDown[256] = {};        // held by sent or posted button events
  int lastInput = -1;                  // gid of the last INPUTCHANGE sent
  void (*pollHook)() = nullptr;        // runs before each look at the input
  bool inPollHook = false;

  // Shared definitions.
  std::map<int, FontDef> fonts;
  std::map<int, std::vector<unsigned short>> patterns;   // 16 rows each
  std::map<int, unsigned short> lineStyles;
  std::map<int, LightingDef> materials, lights, lightModels;
  std::map<int, TextureDef> textures;
  std::map<int, int> textureEnvs;      // mode per environment
  std::map<int, CursorDef> cursors;
  int cursorType = 0;
  Layer pup, over;
  int bellMode = 1;
  int bellsRung = 0;
};

State& state();
extern bool cueing;                      // the current window cues by depth
extern bool live;                        // OpenGL is there (not in no-display mode)
WindowRec* currentWindow();              // null when none
WindowRec* findWindow(int gid);

// Connection and windows (Display.cpp, Windows.cpp).
bool haveDisplay();                      // opens the display on first use
void makeCurrent(WindowRec* w);
void refreshDrawable(WindowRec* w);
void ensureFramebuffer(WindowRec* w);
void bindDrawTarget(WindowRec* w);       // frame buffer and draw buffers of the mode
void applyViewport(WindowRec* w);
void presentWindow(WindowRec* w);
void presentPending();
void markChanged(WindowRec* w);
void screenOrigin(WindowRec* w);         // refreshes x, y from X
void releaseWindowGL(WindowRec* w);
WindowRec* findXWindow(::Window xwin);

// Matrices (Matrices.cpp).
void loadMatricesToGL(WindowRec* w);
Mat currentTransform(WindowRec* w);      // model to clip space

// Event queue (Queue.cpp).
void pumpXEvents(bool wait);
// The bit-pad (BitPad.cpp): opened when a puck button is first queued,
// read as the queue is pumped; a report becomes a button event with its
// ties (Queue.cpp).
void openBitPad();
void closeBitPad();
int bitPadFd();
void pumpBitPad();
void bitPadButton(int device, int value);

// Polygons gathered between bgnpolygon and endpolygon and kept as
// triangles until anything else is drawn or changed (PolygonBatch.cpp); the
// gather functions return false when no polygon is being gathered.
void flushPolygonBatch();
void gatherPolygon();
bool gathering();
void gatherVertex(float x, float y, float z, float w);
bool gatherNormal(const float* n);
bool gatherTexCoord(const float* t);
bool gatherColour(const float* rgba);
void sendGatheredPolygon();
// Floats a vertex of each attribute of the batch: normal, texture
// coordinate, colour.
constexpr int AttributeWidth[3] = {3, 2, 4};

// Polygons kept for drawing again (KeptPolygons.cpp): while keeping, each
// batch is added to the kept arrays (`attributes` null where unused, `last`
// each as last given) and drawn from them (false: not kept, not drawn); any
// drawing but a gathered polygon, and a batch that cannot be drawn again
// alike, spoils the keeping.
bool keepingPolygons();
bool keepBatch(const float* positions, size_t vertices, const float* const attributes[3], const float last[3][4]);
void spoilKeeping();
void noteKeptDrawing();
void noteKeptPolygon();

// Drawing state (Drawing.cpp).
void enterPlanes(WindowRec* w, int mode);
void resetDrawingState(WindowRec* w);
void setGLColour(WindowRec* w, const float* rgba);

// Lighting and texturing (Lighting.cpp, Texturing.cpp).
void applyLightingEnable(WindowRec* w);
void applyTexturingEnable(WindowRec* w);

// Cursors (Cursors.cpp).
void showCursor(WindowRec* w);
void freeCursors();

}  // namespace irisgl
