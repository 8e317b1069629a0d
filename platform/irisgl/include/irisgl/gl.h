// The graphics library that the polygon modeller is written on: windows, the
// device event queue, RGB and double-buffered drawing, matrices in the
// row-vector convention, lighting, texturing, patterns, raster fonts,
// cursors and the pop-up and overlay planes. It draws through OpenGL on X.
//
// Every window draws into its own off-screen frame buffer (front and back
// colour buffers and a z-buffer); the pop-up and overlay planes are separate
// screen-sized layers. The window on the screen shows the front buffer with
// the overlay and then the pop-up layer on top, so drawing in those planes and
// erasing it again (colour 0) never changes the picture below.
//
// The board is described by one fixed capability profile, answered by
// getgdesc, getgconfig and gversion:
//   version "GL4DMESA-2.0" (not a RealityEngine, VGX or VGXT; fast texturing),
//   8 bits per colour component single and double buffered, 8 alpha bits,
//   24-bit z-buffer with z from 0 to 0x7fffff, 8 stencil bits,
//   2 pop-up planes, 2 overlay planes, two-plane cursors, 24 bit-planes,
//   blending, antialiased RGB lines, alpha function, 6 clip planes,
//   two-sided lighting and texture mapping available, no multisampling,
//   screen size that of the X screen (1280 x 1024 without a display).
//
// No-display mode (noDisplayMode, before the first window opens) keeps the
// window records, matrices, fonts and the event queue without an X server:
// nothing is drawn, valuators hold what setvaluator stored, and qread returns
// 0 instead of waiting when the queue is empty.
#pragma once

#include <cstdint>

#include "irisgl/device.h"

typedef float Matrix[4][4];
typedef float Coord;
typedef int32_t Icoord;
typedef short Scoord;
typedef short Screencoord;
typedef short Angle;          // tenths of a degree
typedef int32_t Boolean;
typedef unsigned short Colorindex;
typedef unsigned short Pattern16[16];
typedef unsigned short Linestyle;

typedef struct {
  unsigned short offset;      // first raster word of the glyph
  unsigned char w, h;         // bitmap size in pixels
  signed char xoff, yoff;     // bitmap offset from the current position
  short width;                // advance
} Fontchar;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Matrix modes.
#define MSINGLE       0
#define MPROJECTION   1
#define MVIEWING      2
#define MTEXTURE      3

// Drawing modes (planes).
#define NORMALDRAW    0x010
#define PUPDRAW       0x020
#define OVERDRAW      0x040
#define UNDERDRAW     0x080
#define CURSORDRAW    0x100

// Display modes.
#define DMRGB         0
#define DMSINGLE      1
#define DMDOUBLE      2
#define DMRGBDOUBLE   5

// Read sources.
#define SRC_AUTO      0
#define SRC_FRONT     1
#define SRC_BACK      2
#define SRC_ZBUFFER   3
#define SRC_PUP       4
#define SRC_OVER      5

// Shading.
#define FLAT          0
#define GOURAUD       1

// z functions.
#define ZF_NEVER      0
#define ZF_LESS       1
#define ZF_EQUAL      2
#define ZF_LEQUAL     3
#define ZF_GREATER    4
#define ZF_NOTEQUAL   5
#define ZF_GEQUAL     6
#define ZF_ALWAYS     7

// Blend factors.
#define BF_ZERO       0
#define BF_ONE        1
#define BF_DC         2
#define BF_SC         2
#define BF_MDC        3
#define BF_MSC        3
#define BF_SA         4
#define BF_MSA        5
#define BF_DA         6
#define BF_MDA        7

// Alpha functions (same order as the z functions).
#define AF_NEVER      0
#define AF_LESS       1
#define AF_EQUAL      2
#define AF_LEQUAL     3
#define AF_GREATER    4
#define AF_NOTEQUAL   5
#define AF_GEQUAL     6
#define AF_ALWAYS     7

// Line smoothing.
#define SML_OFF       0
#define SML_ON        1
#define SML_SMOOTHER  2

// Lighting: definitions, targets and properties.
#define DEFMATERIAL   0
#define DEFLIGHT      100
#define DEFLMODEL     200
#define MATERIAL      1000
#define BACKMATERIAL  1001
#define LIGHT0        1100
#define LIGHT1        1101
#define LIGHT2        1102
#define LIGHT3        1103
#define LIGHT4        1104
#define LIGHT5        1105
#define LIGHT6        1106
#define LIGHT7        1107
#define LMODEL        1200
#define LMNULL        0.0f
#define EMISSION      1.0f
#define AMBIENT       2.0f
#define DIFFUSE       3.0f
#define SPECULAR      4.0f
#define SHININESS     5.0f
#define COLORINDEXES  6.0f
#define ALPHA         7.0f
#define LCOLOR        101.0f
#define POSITION      102.0f
#define SPOTDIRECTION 103.0f
#define SPOTLIGHT     104.0f
#define LOCALVIEWER   201.0f
#define ATTENUATION   202.0f
#define ATTENUATION2  203.0f
#define TWOSIDE       204.0f
#define LMC_COLOR     0
#define LMC_EMISSION  1
#define LMC_AMBIENT   2
#define LMC_DIFFUSE   3
#define LMC_SPECULAR  4
#define LMC_AD        5
#define LMC_NULL      6

// Texturing.
#define TX_TEXTURE_0         0
#define TX_NULL              0.0f
#define TX_MINFILTER         0x100
#define TX_MAGFILTER         0x200
#define TX_WRAP              0x300
#define TX_WRAP_S            0x310
#define TX_WRAP_T            0x320
#define TX_INTERNAL_FORMAT   0x600
#define TX_POINT             0x110
#define TX_BILINEAR          0x220
#define TX_BICUBIC           0x230
#define TX_SHARPEN           0x240
#define TX_MIPMAP_POINT      0x121
#define TX_MIPMAP_LINEAR     0x122
#define TX_MIPMAP_BILINEAR   0x123
#define TX_MIPMAP_TRILINEAR  0x124
#define TX_REPEAT            0x301
#define TX_CLAMP             0x302
#define TX_RGBA_4            0x601
#define TX_RGB_5             0x602
#define TV_ENV0              0
#define TV_NULL              0.0f
#define TV_MODULATE          0x101
#define TV_BLEND             0x102
#define TV_DECAL             0x103
#define TV_COLOR             0x200
#define TX_S                 0
#define TX_T                 1
#define TG_OFF               0
#define TG_ON                1
#define TG_CONTOUR           2
#define TG_LINEAR            3
#define TG_SPHEREMAP         4

// Clip planes.
#define CP_OFF        0
#define CP_ON         1
#define CP_DEFINE     2

// Cursor types.
#define C16X1         0
#define C16X2         1
#define C32X1         2
#define C32X2         3
#define CCROSS        4

// Compatibility modes.
#define GLC_OLDPOLYGON    0
#define GLC_ZRANGEMAP     1
#define GLC_MQUEUERATE    2
#define GLC_SOFTATTACH    3
#define GLC_MANAGEBG      4
#define GLC_SLOWMAPCOLORS 5
#define GLC_INPUTCHANGEBUG 6
#define GLC_NOBORDERBUG   7
#define GLC_SET_VSYNC     8
#define GLC_GET_VSYNC     9
#define GLC_VSYNC_SLEEP   10

// Inquiries of getgdesc.
#define GD_XPMAX                 0
#define GD_YPMAX                 1
#define GD_XMMAX                 2
#define GD_YMMAX                 3
#define GD_ZMIN                  4
#define GD_ZMAX                  5
#define GD_BITS_NORM_SNG_RED     6
#define GD_BITS_NORM_SNG_GREEN   7
#define GD_BITS_NORM_SNG_BLUE    8
#define GD_BITS_NORM_DBL_RED     9
#define GD_BITS_NORM_DBL_GREEN   10
#define GD_BITS_NORM_DBL_BLUE    11
#define GD_BITS_NORM_ZBUFFER     16
#define GD_BITS_OVER_SNG_CMODE   17
#define GD_BITS_PUP_SNG_CMODE    19
#define GD_BITS_NORM_SNG_ALPHA   21
#define GD_BITS_NORM_DBL_ALPHA   22
#define GD_BITS_CURSOR           23
#define GD_BLEND                 25
#define GD_DITHER                28
#define GD_LINESMOOTH_RGB        31
#define GD_NVERTEX_POLY          39
#define GD_PNTSMOOTH_RGB         42
#define GD_READSOURCE_ZBUFFER    48
#define GD_SUBPIXEL_LINE         51
#define GD_SUBPIXEL_POLY         53
#define GD_TIMERHZ               66
#define GD_AFUNCTION             68
#define GD_BITS_STENCIL          72
#define GD_CLIPPLANES            73
#define GD_LIGHTING_TWOSIDE      76
#define GD_POLYMODE              77
#define GD_TEXTURE               80
#define GD_TEXTURE_PERSP         82
#define GD_MULTISAMPLE           84

// Inquiries of getgconfig.
#define GC_BITS_CMODE      0
#define GC_BITS_RED        1
#define GC_BITS_GREEN      2
#define GC_BITS_BLUE       3
#define GC_BITS_ALPHA      4
#define GC_BITS_ZBUFFER    5
#define GC_ZMIN            6
#define GC_ZMAX            7
#define GC_BITS_STENCIL    8
#define GC_BITS_ACBUF      9
#define GC_MS_SAMPLES      10
#define GC_BITS_MS_ZBUFFER 11
#define GC_MS_ZMIN         12
#define GC_MS_ZMAX         13
#define GC_BITS_MS_STENCIL 14
#define GC_STEREO          15
#define GC_DOUBLE          16

// ---- Windows -------------------------------------------------------------
// Opening a window queues REDRAW and INPUTCHANGE.
int32_t winopen(const char* title);          // -1 when it cannot open
int32_t swinopen(int32_t parent);            // subwindow of parent
void winclose(int32_t gid);
int32_t winset(int32_t gid);                 // returns the previous window
int32_t winget();
void winpop();
void winpush();
void wintitle(const char* title);
void winposition(Icoord x1, Icoord x2, Icoord y1, Icoord y2);
void winmove(Icoord x, Icoord y);
void prefposition(Icoord x1, Icoord x2, Icoord y1, Icoord y2);
void prefsize(Icoord width, Icoord height);
void minsize(Icoord width, Icoord height);
void maxsize(Icoord width, Icoord height);
void keepaspect(int32_t x, int32_t y);
void stepunit(int32_t x, int32_t y);
void fudge(int32_t x, int32_t y);
void winconstraints();
void getorigin(int32_t* x, int32_t* y);
void getsize(int32_t* width, int32_t* height);
void foreground();
void fullscrn();
void endfullscrn();

// ---- Frame buffer configuration ------------------------------------------
void RGBmode();
void doublebuffer();
void singlebuffer();
void gconfig();
int32_t getdisplaymode();
void zbuffer(Boolean on);
void mssize(int32_t samples, int32_t zbits, int32_t stencilbits);
void stensize(int32_t bits);
void multisample(Boolean on);
void msalpha(int32_t mode);
void swapbuffers();
void frontbuffer(Boolean on);
void backbuffer(Boolean on);
Boolean getbuffer();
void drawmode(int32_t mode);
int32_t getdrawmode();
void readsource(int32_t source);
int32_t lrectread(Screencoord x1, Screencoord y1, Screencoord x2, Screencoord y2,
                  uint32_t* pixels);
void lrectwrite(Screencoord x1, Screencoord y1, Screencoord x2, Screencoord y2,
                const uint32_t* pixels);
void gflush();
void finish();
void gsync();

// ---- Event queue ---------------------------------------------------------
void qdevice(Device dev);
void unqdevice(Device dev);
Boolean isqueued(Device dev);
void tie(Device button, Device val1, Device val2);
int32_t qread(short* value);                 // waits for an event
int32_t qtest();                             // device of the next event, or 0
void qenter(Device dev, short value);        // posts an event after those waiting
void qreset();
int32_t getvaluator(Device dev);
void setvaluator(Device dev, short value, short min, short max);
Boolean getbutton(Device dev);

// ---- Matrices ------------------------------------------------------------
void mmode(short mode);
int32_t getmmode();
void loadmatrix(const Matrix m);
void multmatrix(const Matrix m);
void getmatrix(Matrix m);
void pushmatrix();
void popmatrix();
void translate(Coord x, Coord y, Coord z);
void rotate(Angle tenths, char axis);
void rot(float degrees, char axis);
void scale(float x, float y, float z);
void ortho(Coord left, Coord right, Coord bottom, Coord top, Coord near_, Coord far_);
void ortho2(Coord left, Coord right, Coord bottom, Coord top);
void perspective(Angle fovy, float aspect, Coord near_, Coord far_);
void window(Coord left, Coord right, Coord bottom, Coord top, Coord near_, Coord far_);
void lookat(Coord vx, Coord vy, Coord vz, Coord px, Coord py, Coord pz, Angle twist);
void polarview(Coord distance, Angle azimuth, Angle incidence, Angle twist);

// ---- Viewport and screen mask ---------------------------------------------
void viewport(Screencoord left, Screencoord right, Screencoord bottom, Screencoord top);
void getviewport(Screencoord* left, Screencoord* right, Screencoord* bottom,
                 Screencoord* top);
void pushviewport();
void popviewport();
void scrmask(Screencoord left, Screencoord right, Screencoord bottom, Screencoord top);
void getscrmask(Screencoord* left, Screencoord* right, Screencoord* bottom,
                Screencoord* top);

// ---- Colour and clearing --------------------------------------------------
void cpack(uint32_t abgr);
void c3f(const float rgb[3]);
void c4f(const float rgba[4]);
void c3i(const int32_t rgb[3]);
void RGBcolor(short red, short green, short blue);
void color(Colorindex index);                 // pop-up and overlay planes
void mapcolor(Colorindex index, short red, short green, short blue);
void clear();
void zclear();
void czclear(uint32_t abgr, int32_t z);

// ---- Primitives ------------------------------------------------------------
void bgnpoint();
void endpoint();
void bgnline();
void endline();
void bgnclosedline();
void endclosedline();
void bgnpolygon();
void endpolygon();
void bgntmesh();
void endtmesh();
void bgnqstrip();
void endqstrip();
void v2f(const float v[2]);
void v3f(const float v[3]);
void v4f(const float v[4]);
void v2i(const int32_t v[2]);
void v3i(const int32_t v[3]);
void v2s(const short v[2]);
void v3s(const short v[3]);
void v2d(const double v[2]);
void v3d(const double v[3]);
void n3f(const float n[3]);
void t2f(const float t[2]);

void move2(Coord x, Coord y);
void draw2(Coord x, Coord y);
void move2i(Icoord x, Icoord y);
void draw2i(Icoord x, Icoord y);
void move(Coord x, Coord y, Coord z);
void draw(Coord x, Coord y, Coord z);
void pnt2(Coord x, Coord y);
void pnt2i(Icoord x, Icoord y);
void rect(Coord x1, Coord y1, Coord x2, Coord y2);
void recti(Icoord x1, Icoord y1, Icoord x2, Icoord y2);
void rectf(Coord x1, Coord y1, Coord x2, Coord y2);
void rectfi(Icoord x1, Icoord y1, Icoord x2, Icoord y2);
void sboxf(Coord x1, Coord y1, Coord x2, Coord y2);
void sboxfi(Icoord x1, Icoord y1, Icoord x2, Icoord y2);
void circ(Coord x, Coord y, Coord radius);
void circf(Coord x, Coord y, Coord radius);
void circi(Icoord x, Icoord y, Icoord radius);
void circfi(Icoord x, Icoord y, Icoord radius);
void arc(Coord x, Coord y, Coord radius, Angle start, Angle end);
void arcf(Coord x, Coord y, Coord radius, Angle start, Angle end);

// ---- Drawing state ---------------------------------------------------------
void shademodel(int32_t mode);
void linewidth(short width);
short getlwidth();
void deflinestyle(short n, Linestyle pattern);
void setlinestyle(short n);
void lsrepeat(int32_t factor);
void defpattern(short n, short size, const unsigned short* rows);
void setpattern(short n);
int32_t getpattern();
void zfunction(int32_t func);
void zwritemask(uint32_t mask);
void wmpack(uint32_t mask);
void lsetdepth(int32_t near_, int32_t far_);
void backface(Boolean on);
void frontface(Boolean on);
void blendfunction(int32_t sfactor, int32_t dfactor);
void afunction(int32_t ref, int32_t func);
void linesmooth(uint32_t mode);
void subpixel(Boolean on);
void scrsubdivide(int32_t mode, const float params[]);
void glcompat(int32_t mode, int32_t value);
void depthcue(Boolean on);
void lRGBrange(short rmin, short gmin, short bmin, short rmax, short gmax, short bmax,
               int32_t znear, int32_t zfar);
void clipplane(int32_t index, int32_t mode, const float params[4]);

// ---- Lighting ----------------------------------------------------------------
void lmdef(short deftype, short index, short np, const float props[]);
void lmbind(short target, short index);
void lmcolor(int32_t mode);

// ---- Texturing ---------------------------------------------------------------
// The image is a block of bytes, rows from the bottom, each row padded to a
// multiple of 4 bytes; a texel is `components` bytes: luminance; alpha and
// luminance; blue, green, red; or alpha, blue, green, red.
void texdef2d(int32_t index, int32_t components, int32_t width, int32_t height,
              const void* image, int32_t np, const float props[]);
void texbind(int32_t target, int32_t index);
void tevdef(int32_t index, int32_t np, const float props[]);
void tevbind(int32_t target, int32_t index);
void texgen(int32_t coord, int32_t mode, const float params[]);

// ---- Raster fonts ------------------------------------------------------------
// The raster holds each glyph's rows from the bottom, each row padded to a
// whole number of 16-bit words, the leftmost pixel in the top bit.
void defrasterfont(short n, short height, short nc, const Fontchar chars[], short nr,
                   const unsigned short raster[]);
void font(short n);
int32_t getfont();
void cmov2(Coord x, Coord y);
void cmov2i(Icoord x, Icoord y);
void cmov(Coord x, Coord y, Coord z);
void charstr(const char* text);
int32_t strwidth(const char* text);
int32_t getheight();
int32_t getdescender();

// ---- Cursors -----------------------------------------------------------------
// Cursor rows are given from the bottom, the leftmost pixel in the top bit;
// a two-plane cursor has the second plane's rows after the first's.
void curstype(int32_t type);
void defcursor(short n, const unsigned short* rows);
void curorigin(short n, short x, short y);
void setcursor(short n, Colorindex color, Colorindex writemask);
void getcursor(short* n, Colorindex* color, Colorindex* writemask, Boolean* visible);

// ---- Inquiries and the rest --------------------------------------------------
int32_t getgdesc(int32_t inquiry);
int32_t getgconfig(int32_t inquiry);
int32_t gversion(char version[12]);
int32_t getplanes();
void ringbell();
void setbell(char mode);                       // 0 off, 1 short, 2 long

// ---- Our own additions ---------------------------------------------------------
// Switches to no-display mode; only before the first window opens.
void noDisplayMode();
Boolean inNoDisplayMode();
// How many times ringbell has been called, heard or not.
int32_t bellsrung();
// Runs the hook (none: null) before each look at the input (qtest, getbutton,
// getvaluator): a test's script moves the pointer and posts button events
// there, one step per look, so that a drag loop sees a drag as it happens.
// A button event posted with qenter, or sent to a window by another client,
// holds its button for getbutton until its release.
void setpollhook(void (*hook)());
// Kept polygons, to draw an unchanged model again without sending it again.
// The polygons drawn between keepbgn(id) and keepend() are drawn and also
// kept under id (a number of the caller's, replacing what it held) in buffer
// objects of the window's share group; keepmark() gives how many vertices
// are kept so far. keepend() is FALSE, and nothing is kept, when anything
// else was drawn meanwhile or a polygon could not be kept. drawkept(id,
// first, count) draws the kept vertices from first on with the state and
// matrices of the moment, as the polygons would be drawn; state changes
// between them are the caller's to make again. delkept(id) frees them.
void keepbgn(int32_t id);
int32_t keepmark();
Boolean keepend();
void drawkept(int32_t id, int32_t first, int32_t count);
void delkept(int32_t id);
