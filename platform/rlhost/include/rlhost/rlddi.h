// The driver interface of the retained-mode host: the module protocol, the
// records the host hands to driver modules, the hooks it exports and the
// colour services it offers. A driver built for the 16.16 fixed-point host
// defines RLDDI_FIXED before including this header: every RLDDIValue is then
// an int32 with 16 fraction bits (depth 24) instead of a float.
#pragma once

#include <cstdint>

#ifdef RLDDI_FIXED
typedef int32_t RLDDIValue;
#else
typedef float RLDDIValue;
#endif

// ---- module protocol -------------------------------------------------------

struct DdiModule;
typedef int (*DdiService)(DdiModule* module, unsigned code, int arg, void* data);
typedef void (*DdiDestroy)(DdiModule* module);
typedef DdiModule* (*DdiConstructor)(int arg1, int arg2);

struct DdiModule {
  int32_t reserved0;
  DdiModule* next;
  int32_t reserved1;
  int32_t createArg1, createArg2;  // the device module keeps width and height here
  DdiDestroy destroy;
  DdiService service;
};

enum DdiServiceCode : unsigned {
  DDI_FILL_FUNCTIONS = 0,
  DDI_GET_MODULE_CONSTRUCTORS = 1,
  DDI_ACKNOWLEDGE = 2,
  DDI_SET_QUALITY = 3,
  DDI_SET_VIEWPORT = 4,
  DDI_SET_MATRIX = 5,
  DDI_TRANSFORM = 6,
  DDI_SET_LIGHTS = 7,
  DDI_LIGHT_VERTICES = 8,
  DDI_CONSTANT_COLOUR = 9,
  DDI_CHECK_RAMPS = 10,
  DDI_EXECUTE = 11,
  DDI_GET_COLOUR_TABLE = 16,
  DDI_CREATE_RAMP_MAP = 17,
  DDI_DESTROY_RAMP_MAP = 18,
  DDI_GET_INDEX_MAP = 19,
  DDI_UPDATE = 20,
  DDI_CLEAR = 22,
  DDI_GET_SURFACE_INFO = 23,
  DDI_SET_BACKGROUND = 24,
  DDI_CHOOSE_TEXTURE_FORMAT = 26,
  DDI_SET_AMBIENT = 28,
  DDI_CREATE_TEXTURE = 29,
  DDI_DESTROY_TEXTURE = 30,
  DDI_TEXTURE_NOTIFY = 31,
  DDI_SET_TEXTURE_KEY = 32,
  DDI_LOOKUP_COLOUR = 33,
  DDI_SET_STATE_OVERRIDE = 34,
  DDI_FUNCTION_SLOTS = 40,
};

enum DdiResult : int {
  DDI_OK = 0,
  DDI_ERR_NO_RAMP_MAP = 3,
  DDI_ERR_UNSERVED = 5,
  DDI_ERR_BAD_VIEWPORT = 6,  // a viewport the chip cannot draw
};

// Error codes reported through the raise hook.
enum RLDDIError : int {
  RLDDI_ERR_TEXTURE_SURFACE = 3,
  RLDDI_ERR_DIRECTDRAW = 9,
  RLDDI_ERR_VERSION = 11,
  RLDDI_ERR_MINOR_VERSION = 12,
};

struct DdiFunctionTable {
  DdiService slot[DDI_FUNCTION_SLOTS];
};
struct DdiModuleConstructors {
  DdiConstructor transform, rasteriser, lighting;
};

struct DdiViewport {
  int32_t x, y, width, height;
  RLDDIValue scaleX, scaleY, guardX, guardY, depthFloor;
  int32_t unused;
};

// Transformed and lit vertex: colour and specular from lighting, screen values
// and clip-space values from the transform, texture coordinates from the host.
struct DdiTLVertex {
  uint32_t colour, specular;
  RLDDIValue sx, sy, sz, w;
  RLDDIValue u, v;
  int32_t clipFlags;
  RLDDIValue cx, cy, cz;
};

enum : int32_t {
  DDI_CLIP_LEFT = 0x01,
  DDI_CLIP_RIGHT = 0x02,
  DDI_CLIP_BOTTOM = 0x04,
  DDI_CLIP_TOP = 0x08,
  DDI_CLIP_FRONT = 0x10,
  DDI_CLIP_BACK = 0x20,
};

struct DdiTransformRequest {
  const void* input;  // starts with x, y, z
  int32_t inputStride;
  DdiTLVertex* output;
  int32_t outputStride;
  int32_t clip;
  int32_t minX, minY, maxX, maxY;  // screen bounding box, 16.16
};

struct DdiLight {
  int32_t type;  // 1 point, 2 spot, 3 or 4 directional
  RLDDIValue red, green, blue, intensity;  // intensity: the ramp model's monochrome level
  RLDDIValue position[3];  // direction towards the light for directional lights
  int32_t unused;
  RLDDIValue rangeSquared, penumbra, innerCos, outerCos;
  RLDDIValue attenuation[3];
  RLDDIValue spotDirection[3];
  RLDDIValue halfway[3];
};

enum : int32_t { DDI_LIGHT_POINT = 1, DDI_LIGHT_SPOT = 2, DDI_LIGHT_DIRECTIONAL = 3,
                 DDI_LIGHT_PARALLEL = 4 };

struct DdiMaterial {
  uint32_t diffuse;   // 0xAARRGGBB
  uint32_t ambient;   // 0x..RRGGBB
  uint32_t specular;  // 0x..RRGGBB, 0 = none
  uint32_t emissive;  // 0x..RRGGBB
  RLDDIValue power;
  int32_t mode;       // RGB model: 1 = unlit; ramp model: the shade count
  void* texture;      // RGB model: non-zero = light only; ramp model: the RampTexture
  uint8_t specularTable[257];
  uint8_t pad[3];
};

struct RLDDIPixmap;
struct DdiLightRequest {
  const DdiMaterial* material;
  const void* input;  // normal x, y, z, then position x, y, z
  int32_t inputStride;
  uint32_t* output;   // two words per vertex
  int32_t outputStride;
};

// DDI_SET_BACKGROUND: a colour 0x00RRGGBB and an optional image, a device
// texture (its source is the image).
struct DdiBackground {
  uint32_t colour;
  int32_t unused[5];
  void* image;
};

// DDI_CREATE_TEXTURE: the pixmap in, the module's texture object out (a
// pointer does not fit the int result).
struct DdiTextureRequest {
  RLDDIPixmap* pixmap;
  void* texture;
};
// DDI_SET_TEXTURE_KEY.
struct DdiTextureKey {
  void* texture;
  int32_t keyed;
  uint32_t colour;
  uint32_t extra;
};
// DDI_LOOKUP_COLOUR (ramp model): a material in, its colour word, shade count
// and lit-palette index out.
struct DdiColourLookup {
  const DdiMaterial* material;
  uint32_t colour;
  int32_t shades;
  int32_t litIndex;
};

// ---- execute stream ----------------------------------------------------------

struct DdiRenderState {
  int32_t reserved;
  void* texture;  // GlintTexture (RGB model) or the ramp module's texture (ramp model)
  int32_t wrapU, wrapV;
  int32_t unused[4];
};

struct DdiTriangle {
  DdiTLVertex* v[3];
  uint32_t colour, specular;
};

enum DdiOpcode : uint16_t {
  DDI_OP_EXIT = 0,
  DDI_OP_STATE = 1,
  DDI_OP_TRIANGLES_FLAT = 2,
  DDI_OP_TRIANGLES_TEXTURED = 3,
  DDI_OP_TRIANGLES_TEXTURED_FLAT = 4,
  DDI_OP_TRIANGLES_SMOOTH = 5,
  DDI_OP_TEXTURED_RECT = 8,
};

// Every instruction starts with this header; length counts the whole
// instruction, header included, and instructions are laid out on 8 bytes.
struct DdiInstruction {
  uint16_t opcode;
  uint8_t length;
  uint8_t unused;
};
struct DdiStateInstruction {
  DdiInstruction head;
  int32_t pad;
  DdiRenderState state;
};
struct DdiTriangleInstruction {
  DdiInstruction head;
  uint32_t count;
  uint32_t stride;
  uint32_t pad;
  DdiTriangle* first;
};
struct DdiTextureRef {  // the host's handle of a device texture
  void* host;
  void* device;  // GlintTexture
};
struct DdiRectInstruction {
  DdiInstruction head;
  int32_t pad;
  DdiTextureRef* texture;
  int32_t x0, y0, x1, y1;
  int32_t depthFlag;
  int32_t depth;
};

struct DdiExecute {
  DdiInstruction* first;
  uint32_t bytes;  // size of the instruction buffer starting at first
  void* clipData;  // host data passed through to the clipper
};

// ---- host colour objects -----------------------------------------------------

// A pixel format or image: textures, texture formats and background images.
struct RLDDIPixmap {
  int32_t width, height;
  int32_t aspectX, aspectY;
  int32_t bitsPerPixel;
  int32_t trueColour;
  int32_t bytesPerLine;
  void* pixels;
  int32_t reserved;
  uint32_t redMask, greenMask, blueMask, alphaMask;
  int32_t paletteSize;
  uint8_t* palette;  // red, green, blue and an unused byte per colour
};

// What the colour tables of the palette and the RGB map offer: a pixel value
// for a colour.
struct RLDDIColourTable {
  uint32_t (*allocate)(RLDDIColourTable* table, int red, int green, int blue);
  void (*release)(RLDDIColourTable* table, uint32_t pixel);
};

// Where ramps set their colours: entry index -> colour.
struct RLDDIColourTarget {
  void (*setColour)(RLDDIColourTarget* target, int index, int red, int green, int blue);
};

typedef void (*RLDDIPaletteHook)(void* driver, int index, int red, int green, int blue);

enum RLDDIEntryState : uint8_t {
  RLDDI_ENTRY_FREE = 0,      // may be handed out for a colour
  RLDDI_ENTRY_RESERVED = 1,  // set by the owner (system colours)
  RLDDI_ENTRY_SHARED = 2,    // handed out for a colour; users counts them
};

struct RLDDIPaletteEntry {
  uint8_t red, green, blue;
  uint8_t state;
  int32_t users;
};

struct RLDDIPalette {
  RLDDIColourTable colours;  // the colour table of the ramp model
  int32_t size;
  RLDDIPaletteEntry entries[256];
  void* driver;               // the driver that shows this palette
  RLDDIPaletteHook setEntry;  // told of every colour change, when set
};

struct RLDDIRGBMap {
  RLDDIColourTable colours;  // the colour table of the RGB model
  uint32_t redMask, greenMask, blueMask;
};

// Indices 0..size-1 standing for colours of a colour table; map[i] is the
// pixel value of index i. One block: it may be freed with the free hook.
struct RLDDIIndirectColourmap {
  RLDDIColourTarget target;
  RLDDIColourTable* table;
  int32_t size;
  int32_t map[4096];
  uint8_t assigned[4096];
};

struct RLDDIRamp {
  RLDDIRamp* next;
  int32_t reserved;
  int32_t base;  // first index
  int32_t size;
};

// Hands out runs of consecutive indices of a colour target.
struct RLDDIRampmap {
  RLDDIColourTarget* target;
  int32_t size;
  RLDDIRamp* ramps;  // in the order of their first index
};

// ---- host services -------------------------------------------------------------

typedef void (*DdiRenderer)(DdiModule* module, int unused1, int unused2, int count, int stride,
                            DdiTriangle* first);
typedef void* (*DdiInterpolator)(void* context, DdiModule* module, DdiTLVertex* out,
                                 DdiTLVertex* from, DdiTLVertex* to, RLDDIValue numerator,
                                 RLDDIValue denominator);

extern "C" {
// Hooks every driver module allocates and reports through; the host sets them
// before it loads a driver.
extern int (*lpRLDDIMalloc)(void** result, unsigned bytes);
extern int (*lpRLDDIRealloc)(void** block, unsigned bytes);
extern void (*lpRLDDIFree)(void* block);
extern void (*lpRLDDIRaise)(int error);
// 1/sqrt(n / 4096) with 12 fraction bits for n below 0x4000 (fixed-point host).
extern int32_t* lpRLDDIFInvSqrtTable;

RLDDIPalette* RLDDICreatePalette(int size);
void RLDDIDestroyPalette(RLDDIPalette* palette);
void RLDDIPaletteSetColour(RLDDIPalette* palette, int index, int red, int green, int blue);
void RLDDIPaletteFreeColour(RLDDIPalette* palette, int index);

RLDDIRGBMap* RLDDICreateRGBMap(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
void RLDDIDestroyRGBMap(RLDDIRGBMap* map);

RLDDIIndirectColourmap* RLDDICreateIndirectColourmap(RLDDIColourTable* table, int size);
int32_t* RLDDIIndirectColourmapGetMap(RLDDIIndirectColourmap* map);

RLDDIRampmap* RLDDICreateRampmap(RLDDIIndirectColourmap* colours);
void RLDDIDestroyRampmap(RLDDIRampmap* map);
RLDDIRamp* RLDDIRampmapAllocate(RLDDIRampmap* map, int size);
void RLDDIRampmapFree(RLDDIRampmap* map, RLDDIRamp* ramp);

void RLDDIDestroyPixmap(RLDDIPixmap* pixmap);

// Number-format services: the floating-point host (rlddf) and the fixed-point
// host (rlddi) each export their own.
RLDDIValue RLDDIFInvSqrt(RLDDIValue x);
// Cuts the triangle against the viewport's clip volume (clip-space values of
// the vertices), makes each new vertex's attributes with the interpolator when
// one is given, and draws the visible pieces through the renderer.
int RLDDIClipTriangle(DdiModule* module, DdiViewport* viewport, int unused1, int unused2,
                      DdiTriangle* triangle, void* clipData, DdiRenderer renderer,
                      DdiInterpolator interpolator);
// Difference from one texture coordinate to another (raw float bits), the
// short way round a repeat when wrap is 16.
float RLDDITextureDiff(uint32_t from, uint32_t to, int wrap);
}
