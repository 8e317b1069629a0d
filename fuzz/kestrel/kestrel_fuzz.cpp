// The accelerator driver as an application drives it through the host: the
// input picks the build (float or fixed), the screen's pixel format and size,
// then a sequence of service calls with the application's own numbers:
// viewports, matrices and transforms, lights and lighting, textures from
// application pixmaps, backgrounds, clears and updates, state overrides,
// quality, colour keys and execute buffers of any opcode and length. Each
// execute buffer lies in a heap block of its own, freed after the call. The
// application keeps its side of the interface: every pointer it hands over
// points at memory it owns, of the size the call reads, for as long as the
// driver may use it.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "rlhost/host.h"
#include "rlhost/loader.h"

namespace {

// Turns one byte string into a session with a display driver, read front to back by a single
// cursor that every choice draws from. The entry point sets up a host display and window, creates
// the driver and wraps it in a chain, then lets call() pick up to 64 service calls. Each call
// builds its request from the Application, whose vertex and triangle pools carry results from one
// call to the next: vertices, transform and lighting fill them, execute draws from them. Teardown
// runs in reverse order of dependence, and a host block still alive at the end aborts the run.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
  bool more() const { return at_ < end_; }
  // Past the end this yields 0, so a call begun on the last bytes still completes with defined
  // values.
  uint8_t byte() { return at_ < end_ ? *at_++ : 0; }
  // The first byte is the lowest: bytes 01 02 00 00 give 0x0201, or 513.
  uint32_t word() {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w |= uint32_t(byte()) << (8 * i);
    return w;
  }
  // Gives 0 to range - 1 from one byte, so range must not be 0 and no result exceeds 255, however
  // large the range.
  int32_t small(int range) { return int32_t(byte() % range); }
  void bytes(void* out, size_t count) {
    auto* o = static_cast<uint8_t*>(out);
    for (size_t i = 0; i < count; ++i) o[i] = byte();
  }
  // A value of the build's number format: a raw word (any bits, NaN and
  // infinities included) or a number in -16 .. 16 or in pixels.
  uint32_t value(bool fixed) {
    // Of the 256 kinds, 64 give a raw word, 96 a small number and 96 a pixel-like one. An
    // exhausted input gives kind 0 and then the word 0.
    uint8_t kind = byte();
    if (kind < 64) return word();
    // Steps of an eighth: byte 0 gives -16, 128 gives 0 and 255 gives 15.875.
    if (kind < 160) return rlhost::hostValue((int(byte()) - 128) / 8.0, fixed);
    // Ten bits less 128 span -128 to 895, and four more bits add sixteenths, so the largest value
    // is 895.9375. Coordinates can thus fall on either side of a screen edge.
    return rlhost::hostValue(int(byte() | (byte() & 3) << 8) - 128 + (byte() & 15) / 16.0, fixed);
  }
  template <typename Field>
  void put(Field& field, bool fixed) {
    // The value is already encoded for the chosen build, so its four bytes are copied as they
    // stand; an assignment could convert them to the field's own type.
    uint32_t v = value(fixed);
    std::memcpy(&field, &v, 4);
  }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

// Each build is opened on first request and stays open for the life of the process; false selects
// kestrelf.so and true kestreli.so. A build that cannot be opened aborts, since no input could be
// run on it.
rlhost::DriverLibrary* library(bool fixed) {
  static rlhost::DriverLibrary builds[2];
  static bool opened[2] = {};
  rlhost::DriverLibrary& l = builds[fixed];
  if (!opened[fixed]) {
    std::string error;
    if (!l.open(std::string(TV_STAGE_DIR) + (fixed ? "/bin/kestreli.so" : "/bin/kestrelf.so"), &error)) abort();
    opened[fixed] = true;
  }
  return &l;
}

// Both builds are loaded before the first input, so that the fuzzer counts
// their coverage from the start.
const bool Loaded = library(false) && library(true);

const int PoolVertices = 48, PoolTriangles = 48;

// What the application owns for one session.
struct Application {
  bool fixed = false;
  int model = 0;
  DdiModule* driver = nullptr;
  // Made after the driver and reset before the driver is destroyed, because it is built on that
  // driver.
  std::unique_ptr<rlhost::ModuleChain> chain;
  DdiTLVertex vertices[PoolVertices] = {};
  DdiTriangle triangles[PoolTriangles] = {};
  // Held by pointer so that a pixmap's address stays the same when the vector grows.
  std::vector<std::unique_ptr<RLDDIPixmap>> pixmaps;
  // Growth of the outer vector moves the inner ones without moving their bytes, so the pixel and
  // palette pointers into them stay valid.
  std::vector<std::vector<uint8_t>> pixelBlocks;
  // Handles are kept apart by the route that created them, through the chain or straight to the
  // driver, and are destroyed by the same route.
  std::vector<void*> chainTextures, deviceTextures;
  // Execute buffers hold the addresses of these records, which stay until the session ends even
  // though each buffer is freed after its call.
  std::vector<std::unique_ptr<DdiTextureRef>> refs;
  std::vector<std::unique_ptr<DdiLight[]>> lights;
  DdiBackground background{};

  int send(unsigned code, int arg, void* data) { return chain->send(code, arg, data); }
  int device(unsigned code, int arg, void* data) { return driver->service(driver, code, arg, data); }

  // One choice beyond the list stands for null: with three handles, byte 7 gives 7 % 4 = 3 and so
  // null. An empty list gives null too.
  void* pick(Input& in, const std::vector<void*>& from) {
    int k = in.small(int(from.size()) + 1);
    return k < int(from.size()) ? from[size_t(k)] : nullptr;
  }
};

void viewport(Application& a, Input& in) {
  DdiViewport v{};
  v.x = int16_t(in.word()), v.y = int16_t(in.word());
  v.width = int32_t(in.word() % 2200), v.height = int32_t(in.word() % 2200);
  // Half the time x and width become any 32-bit values, negative ones included, in place of the
  // bounded ones above.
  if (in.byte() & 1) v.x = int32_t(in.word()), v.width = int32_t(in.word());
  in.put(v.scaleX, a.fixed), in.put(v.scaleY, a.fixed), in.put(v.guardX, a.fixed), in.put(v.guardY, a.fixed);
  in.put(v.depthFloor, a.fixed);
  a.send(DDI_SET_VIEWPORT, in.small(4), &v);
}

void texture(Application& a, Input& in) {
  auto p = std::make_unique<RLDDIPixmap>();
  p->width = 1 + in.small(40), p->height = 1 + in.small(40);
  p->bitsPerPixel = in.byte() & 1 ? 32 : 8;
  p->trueColour = p->bitsPerPixel == 32 ? (in.byte() & 7) != 0 : (in.byte() & 7) == 0;
  p->aspectX = p->aspectY = 1;
  // Rows may carry 0, 4 or 8 bytes of padding: 10 pixels of 8 bits with a draw of 2 make 18 bytes.
  p->bytesPerLine = p->width * (p->bitsPerPixel / 8) + in.small(3) * 4;
  p->redMask = 0xFF, p->greenMask = 0xFF00, p->blueMask = 0xFF0000;
  p->paletteSize = in.small(8) == 0 ? 0 : 1 + in.small(256);
  size_t bytes = size_t(p->bytesPerLine) * size_t(p->height);
  // Pixels and palette share one block, the palette of four-byte entries starting right after the
  // last row.
  a.pixelBlocks.emplace_back(bytes + size_t(p->paletteSize) * 4);
  std::vector<uint8_t>& block = a.pixelBlocks.back();
  in.bytes(block.data(), block.size());
  p->pixels = block.data();
  p->palette = p->paletteSize ? block.data() + bytes : nullptr;
  // The block was sized from the earlier row length, so shortening it here leaves the memory large
  // enough. The new value runs from -1 to width - 2.
  if (in.byte() == 0) p->bytesPerLine = in.small(p->width) - 1;  // rows shorter than the image: refused
  DdiTextureRequest request{p.get(), nullptr};
  bool onDevice = in.byte() & 1;
  // A handle is recorded only if the call succeeded and returned one, so teardown destroys just
  // the textures that exist.
  if ((onDevice ? a.device(DDI_CREATE_TEXTURE, 0, &request) : a.send(DDI_CREATE_TEXTURE, 0, &request)) == DDI_OK &&
      request.texture)
    (onDevice ? a.deviceTextures : a.chainTextures).push_back(request.texture);
  // Kept whether or not the call succeeded; the move hands over ownership without changing the
  // pixmap's address.
  a.pixmaps.push_back(std::move(p));
}

void rectangles(Input& in, std::vector<RECT>& rects) {
  int count = in.small(4);
  for (int i = 0; i < count; ++i) {
    RECT r;
    // Either four arbitrary words or four values of 0 to 254. Nothing orders the edges, so a
    // rectangle may be empty or inverted.
    if (in.byte() & 1) r = RECT{int32_t(in.word()), int32_t(in.word()), int32_t(in.word()), int32_t(in.word())};
    else r = RECT{in.small(255), in.small(255), in.small(255), in.small(255)};
    rects.push_back(r);
  }
}

void material(Application& a, Input& in, DdiMaterial& m) {
  m.diffuse = in.word(), m.ambient = in.word(), m.specular = in.word(), m.emissive = in.word();
  in.put(m.power, a.fixed);
  m.mode = in.byte() & 1 ? int32_t(in.word()) : in.small(33);
  m.texture = a.pick(in, a.chainTextures);
  // Each entry is computed from its old value, so a zeroed table becomes 7 throughout before one
  // entry is taken from the input.
  for (uint8_t& s : m.specularTable) s = uint8_t(s * 31 + 7);
  m.specularTable[in.small(257)] = in.byte();
}

void lighting(Application& a, Input& in) {
  int kind = in.small(6);
  if (kind == 0) {
    int count = in.small(5);
    // The extra element gives a count of 0 a real array to point at. The array stays in the
    // session after the call.
    a.lights.emplace_back(new DdiLight[size_t(count) + 1]());
    DdiLight* lights = a.lights.back().get();
    for (int i = 0; i < count; ++i) {
      DdiLight& l = lights[i];
      l.type = in.small(6);
      // Fills four consecutive values starting at red, so it depends on those members lying side
      // by side in DdiLight.
      RLDDIValue* values = &l.red;
      for (int k = 0; k < 4; ++k) in.put(values[k], a.fixed);
      for (RLDDIValue& v : l.position) in.put(v, a.fixed);
      in.put(l.rangeSquared, a.fixed), in.put(l.penumbra, a.fixed), in.put(l.innerCos, a.fixed);
      in.put(l.outerCos, a.fixed);
      for (RLDDIValue& v : l.attenuation) in.put(v, a.fixed);
      for (RLDDIValue& v : l.spotDirection) in.put(v, a.fixed);
      for (RLDDIValue& v : l.halfway) in.put(v, a.fixed);
    }
    a.send(DDI_SET_LIGHTS, count, lights);
    return;
  }
  if (kind == 1) {
    a.send(DDI_SET_AMBIENT, int32_t(in.word()), nullptr);
    return;
  }
  DdiMaterial m{};
  material(a, in, m);
  if (kind == 2) {
    DdiColourLookup lookup{&m, 0, 0, 0};
    a.send(DDI_LOOKUP_COLOUR, 0, &lookup);
    return;
  }
  if (kind == 3) {
    a.send(DDI_CHECK_RAMPS, 0, &m);
    return;
  }
  // Normals and positions for up to the whole pool, colours into the pool.
  int count = in.small(PoolVertices + 1);
  // Six values per vertex, plus six spare so that the pointer is valid for a count of 0: two
  // vertices make 18.
  std::vector<RLDDIValue> input(size_t(count) * 6 + 6);
  for (RLDDIValue& v : input) in.put(v, a.fixed);
  // Results go straight into the pool's colour fields, one vertex apart; the count is at most 48,
  // so the last write stays inside the pool.
  DdiLightRequest request{&m, input.data(), int32_t(6 * sizeof(RLDDIValue)), &a.vertices[0].colour,
                          int32_t(sizeof(DdiTLVertex))};
  a.send(kind == 4 ? DDI_LIGHT_VERTICES : DDI_CONSTANT_COLOUR, count, &request);
}

void transform(Application& a, Input& in) {
  if (in.byte() & 1) {
    RLDDIValue m[16];
    for (RLDDIValue& v : m) in.put(v, a.fixed);
    a.send(DDI_SET_MATRIX, in.small(3), m);
    return;
  }
  int count = in.small(PoolVertices + 1);
  std::vector<RLDDIValue> points(size_t(count) * 3 + 3);
  for (RLDDIValue& v : points) in.put(v, a.fixed);
  // The output lands in the shared pool, where later execute calls meet it through the triangles'
  // corners.
  DdiTransformRequest request{points.data(), int32_t(3 * sizeof(RLDDIValue)), a.vertices,
                              int32_t(sizeof(DdiTLVertex)), int32_t(in.byte() & 1), 0, 0, 0, 0};
  a.send(DDI_TRANSFORM, count, &request);
}

void vertices(Application& a, Input& in) {
  int first = in.small(PoolVertices), count = 1 + in.small(8);
  // The second condition cuts the run at the end of the pool: first 45 with count 8 fills 45 to
  // 47.
  for (int i = first; i < first + count && i < PoolVertices; ++i) {
    DdiTLVertex& v = a.vertices[i];
    v.colour = in.word(), v.specular = in.byte() & 1 ? in.word() : 0;
    in.put(v.sx, a.fixed), in.put(v.sy, a.fixed), in.put(v.sz, a.fixed), in.put(v.w, a.fixed);
    in.put(v.u, a.fixed), in.put(v.v, a.fixed);
    v.clipFlags = in.byte() & 1 ? int32_t(in.byte() & 0x3F) : 0;
    in.put(v.cx, a.fixed), in.put(v.cy, a.fixed), in.put(v.cz, a.fixed);
  }
  int t = in.small(PoolTriangles);
  // Corners are drawn independently, so two may name the same vertex, but each points into the
  // pool.
  for (DdiTLVertex*& corner : a.triangles[t].v) corner = &a.vertices[in.small(PoolVertices)];
  a.triangles[t].colour = in.word();
}

// An execute buffer: instructions of any opcode and length, the pointers in
// those the driver reads set to the application's own records.
void execute(Application& a, Input& in) {
  std::vector<uint8_t> stream;
  int count = 1 + in.small(6);
  for (int n = 0; n < count; ++n) {
    static const uint16_t Opcodes[] = {DDI_OP_EXIT, DDI_OP_STATE, DDI_OP_TRIANGLES_FLAT, DDI_OP_TRIANGLES_TEXTURED,
                                       DDI_OP_TRIANGLES_TEXTURED_FLAT, DDI_OP_TRIANGLES_SMOOTH,
                                       DDI_OP_TEXTURED_RECT};
    uint8_t pick = in.byte();
    // Picks 0 to 223 choose evenly among the seven known opcodes; the remaining 32 make an
    // arbitrary 16-bit one.
    uint16_t opcode = pick < 7 * 32 ? Opcodes[pick % 7] : uint16_t(in.byte() | in.byte() << 8);
    uint8_t length;
    // A quarter of the lengths are arbitrary, a quarter the record's exact size, and half that
    // size rounded up to a multiple of 8, as 20 becomes 24.
    switch (in.small(4)) {
      case 0: length = in.byte(); break;
      case 1: length = opcode == DDI_OP_STATE ? sizeof(DdiStateInstruction)
                       : opcode == DDI_OP_TEXTURED_RECT ? sizeof(DdiRectInstruction)
                                                        : sizeof(DdiTriangleInstruction);
        break;
      default: length = opcode == DDI_OP_STATE ? sizeof(DdiStateInstruction)
                        : opcode == DDI_OP_TEXTURED_RECT ? sizeof(DdiRectInstruction)
                                                         : sizeof(DdiTriangleInstruction);
        length = uint8_t((length + 7) & ~7);
    }
    size_t start = stream.size();
    // A stated length shorter than the header still gets room for a whole header, so writing it
    // stays in bounds. The resize may move the stream, which is why the address is taken
    // afterwards.
    stream.resize(start + (length < sizeof(DdiInstruction) ? sizeof(DdiInstruction) : length));
    uint8_t* at = stream.data() + start;
    in.bytes(at + sizeof(DdiInstruction), stream.size() - start - sizeof(DdiInstruction));
    DdiInstruction head{opcode, length, 0};
    std::memcpy(at, &head, sizeof head);
    // The random body has just filled the pointer field too, so it is overwritten with a real
    // handle or null. The length check keeps this write inside the instruction.
    if (opcode == DDI_OP_STATE && length >= sizeof(DdiStateInstruction)) {
      void* texture = a.pick(in, a.chainTextures);
      std::memcpy(at + offsetof(DdiStateInstruction, state) + offsetof(DdiRenderState, texture), &texture,
                  sizeof texture);
    } else if (opcode >= DDI_OP_TRIANGLES_FLAT && opcode <= DDI_OP_TRIANGLES_SMOOTH &&
               length >= sizeof(DdiTriangleInstruction)) {
      uint32_t stride = uint32_t(sizeof(DdiTriangle)) * uint32_t(1 + in.small(2));
      int first = in.small(PoolTriangles);
      // Rounds up the number of strides that fit, since the last triangle needs only its own size.
      // From first 41 with a stride of two triangles, (7 + 1) / 2 = 4, reaching 41, 43, 45 and 47.
      uint32_t room = uint32_t((PoolTriangles - first) * sizeof(DdiTriangle) + stride - sizeof(DdiTriangle)) / stride;
      uint32_t triangles = uint32_t(in.small(int(room) + 1));
      DdiTriangle* list = &a.triangles[first];
      for (uint32_t i = 0; i < triangles; ++i) {  // every corner of the list is one of the pool's
        auto* t = reinterpret_cast<DdiTriangle*>(reinterpret_cast<char*>(list) + i * stride);
        for (DdiTLVertex*& corner : t->v)
          if (!corner) corner = &a.vertices[0];
      }
      std::memcpy(at + offsetof(DdiTriangleInstruction, count), &triangles, 4);
      std::memcpy(at + offsetof(DdiTriangleInstruction, stride), &stride, 4);
      std::memcpy(at + offsetof(DdiTriangleInstruction, first), &list, sizeof list);
    } else if (opcode == DDI_OP_TEXTURED_RECT && length >= sizeof(DdiRectInstruction)) {
      a.refs.emplace_back(new DdiTextureRef{nullptr, a.pick(in, a.deviceTextures)});
      DdiTextureRef* ref = in.byte() & 7 ? a.refs.back().get() : nullptr;
      std::memcpy(at + offsetof(DdiRectInstruction, texture), &ref, sizeof ref);
    }
  }
  // The buffer in a heap block of exactly its size, freed once the call ends.
  auto* block = static_cast<uint8_t*>(std::malloc(stream.size()));
  std::memcpy(block, stream.data(), stream.size());
  // Only the instructions lie in this block; the triangles, textures and references they point to
  // belong to the session and outlive it.
  DdiExecute e{reinterpret_cast<DdiInstruction*>(block), uint32_t(stream.size()), nullptr};
  a.send(DDI_EXECUTE, in.byte() & 1, &e);
  std::free(block);
}

void call(Application& a, Input& in) {
  // Cases 3 and 4 share a body, giving clears and updates twice the weight of other calls; 11
  // falls to execute.
  switch (in.small(12)) {
    case 0: viewport(a, in); break;
    case 1: texture(a, in); break;
    case 2: {
      a.background.colour = in.word();
      a.background.image = a.pick(in, a.deviceTextures);
      a.send(DDI_SET_BACKGROUND, 0, in.byte() & 7 ? &a.background : nullptr);
      break;
    }
    case 3:
    case 4: {
      std::vector<RECT> rects;
      rectangles(in, rects);
      bool none = in.byte() & 1;
      // The count is sent even when the pointer is withheld, so one to three rectangles may be
      // announced with null data.
      a.send(in.byte() & 1 ? DDI_CLEAR : DDI_UPDATE, int(rects.size()), none || rects.empty() ? nullptr : rects.data());
      break;
    }
    case 5: {
      auto* state = new DdiRenderState{};
      state->texture = a.pick(in, a.chainTextures);
      state->wrapU = in.byte() & 1, state->wrapV = in.byte() & 1;
      a.send(DDI_SET_STATE_OVERRIDE, 0, in.byte() & 3 ? state : nullptr);
      delete state;  // the driver keeps its own copy
      break;
    }
    case 6: {
      int32_t quality[3] = {int32_t(in.word()), int32_t(in.word()), int32_t(in.word())};
      a.send(DDI_SET_QUALITY, 0, quality);
      break;
    }
    case 7: {
      void* t = a.pick(in, a.chainTextures);
      // A null handle ends the call here, so neither the key nor the notification is sent for it.
      if (!t) break;
      DdiTextureKey key{t, int32_t(in.byte() & 1), in.word(), in.word()};
      a.send(DDI_SET_TEXTURE_KEY, 0, &key);
      a.send(DDI_TEXTURE_NOTIFY, in.small(4), t);
      break;
    }
    case 8: lighting(a, in); break;
    case 9: transform(a, in); break;
    case 10: vertices(a, in); break;
    default: execute(a, in); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  Application a;
  a.fixed = in.byte() & 1;
  static const int Bits[] = {8, 8, 16, 32};
  int format = in.small(4);
  int bits = Bits[format];
  // Format 0 is 8 bits with model 0, format 1 is 8 bits with model 1, and the 16 and 32 bit
  // formats use model 1.
  a.model = format == 1 || bits > 8 ? 1 : 0;
  uint8_t shape = in.byte();
  // Without the top bit the width is a multiple of 32 from 32 to 256, so shape 3 gives 128; with
  // it, any width from 1 to 2100.
  int width = shape & 0x80 ? 1 + int(in.word() % 2100) : 32 * (1 + (shape & 7));
  int height = shape & 0x40 ? 1 + int(in.word() % 1100) : 1 + in.small(200);
  rlhost::reset();
  rlhost::setRegisterLogging(false);
  rlhost::configureDisplay(rlhost::Display{width, height, bits});
  rlhost::DriverLibrary* l = Loaded ? library(a.fixed) : nullptr;
  HWND window = rlhost::createWindow(width, height, in.small(64), in.small(64));
  int status = -1;
  // The colour model a driver starts in is the one last chosen.
  if (DdiModule* first = l->createOnWindow(window, 0, &status, unsigned(width), unsigned(height))) {
    // The first driver exists only to choose the model; it is destroyed and a second one is
    // created, which starts in that model. If the first cannot be made, a.driver stays null and
    // the session is skipped.
    DdiModuleConstructors constructors{};
    first->service(first, DDI_GET_MODULE_CONSTRUCTORS, a.model, &constructors);
    first->destroy(first);
    a.driver = l->createOnWindow(window, 0, &status, unsigned(width), unsigned(height));
  }
  if (a.driver) {
    a.chain.reset(new rlhost::ModuleChain(a.driver, a.model));
    // Gives every triangle valid corners, vertices 0, 1 and 2, before any call can put it in a
    // list.
    for (DdiTriangle& t : a.triangles)
      for (int k = 0; k < 3; ++k) t.v[k] = &a.vertices[k];
    if (a.chain->ok())
      for (int calls = 0; calls < 64 && in.more(); ++calls) call(a, in);
    // The background may name a device texture, so it is withdrawn before the textures are
    // destroyed.
    a.send(DDI_SET_BACKGROUND, 0, nullptr);
    for (void* t : a.chainTextures) a.send(DDI_DESTROY_TEXTURE, 0, t);
    for (void* t : a.deviceTextures) a.device(DDI_DESTROY_TEXTURE, 0, t);
    a.chain.reset();
    a.driver->destroy(a.driver);
  }
  rlhost::destroyWindow(window);
  // Counted after the driver and window are gone, when no block should have an owner left; the
  // abort makes the fuzzer keep the input.
  if (rlhost::liveBlocks() != 0) abort();  // the driver leaked host blocks
  return 0;
}
