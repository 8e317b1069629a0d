/*
 * Brings up one driver build on the simulated host and gives tests the means to drive it and see
 * what it writes to the chip. A Session opens the library, creates the driver in the wanted colour
 * model and joins it to a module chain; requests then go through that chain. The register log is
 * shared by the whole process, so it is cleared around each piece of recorded work. Textures made
 * here live as long as the session, whose destructor takes things down in the reverse order.
 */
#include "Harness.h"

#include <gtest/gtest.h>

namespace kestreltest {

std::string driverPath(bool fixed) {
  return std::string(TV_STAGE_DIR) + (fixed ? "/bin/kestreli.so" : "/bin/kestrelf.so");
}

namespace {

DdiModule* create(rlhost::DriverLibrary& library, HWND window, const Screen& screen) {
  int status = -1;
  return library.createOnWindow(window, 0, &status, unsigned(screen.width), unsigned(screen.height));
}

}  // namespace

Session::Session(bool fixed, Screen screen) : fixed(fixed), screen(screen) {
  rlhost::reset();
  rlhost::configureDisplay(rlhost::Display{screen.width, screen.height, screen.bits});
  std::string error;
  if (!library.open(driverPath(fixed), &error)) {
    ADD_FAILURE() << error;
    return;
  }
  window = rlhost::createWindow(screen.width, screen.height, 0, 0);
  // Only an 8-bit screen can start in model 0; deeper screens use model 1 whatever rgb says.
  int model = screen.rgb || screen.bits > 8 ? 1 : 0;
  // The colour model a driver starts in is the one last chosen.
  DdiModule* first = create(library, window, screen);
  if (!first) return;
  DdiModuleConstructors constructors{};
  first->service(first, DDI_GET_MODULE_CONSTRUCTORS, model, &constructors);
  first->destroy(first);
  // Drops the writes of the first, throwaway driver, so that creationTrace holds a single
  // creation.
  rlhost::clearRegisterLog();
  driver = create(library, window, screen);
  creationTrace = rlhost::registerLog();
  if (!driver) return;
  chain.reset(new rlhost::ModuleChain(driver, model));
  rlhost::clearRegisterLog();
}

Session::~Session() {
  // Textures are destroyed through the chain, so this has to come before the chain and the driver
  // go.
  if (chain && chain->ok())
    for (void* t : textures_) send(DDI_DESTROY_TEXTURE, 0, t);
  chain.reset();
  if (driver) driver->destroy(driver);
  if (window) rlhost::destroyWindow(window);
}

DdiViewport Session::viewport(int x, int y, int width, int height) {
  DdiViewport v{};
  v.x = x, v.y = y, v.width = width, v.height = height;
  put(v.scaleX, width / 2.0);
  put(v.scaleY, height / 2.0);
  put(v.guardX, 1);
  put(v.guardY, 1);
  put(v.depthFloor, 0);
  return v;
}

int Session::setViewport(int x, int y, int width, int height) {
  DdiViewport v = viewport(x, y, width, height);
  return send(DDI_SET_VIEWPORT, 1, &v);
}

DdiTLVertex Session::vertex(double x, double y, double z, uint32_t colour, double u, double v, double w) const {
  DdiTLVertex t{};
  t.colour = colour;
  put(t.sx, x);
  put(t.sy, y);
  // Depth gets its own precision argument, 24 in the fixed build, so a vertex is valid only for
  // the build of the session that made it.
  put(t.sz, z, fixed ? 24 : 16);
  put(t.w, w);
  put(t.u, u);
  put(t.v, v);
  return t;
}

// Clears before the work, so earlier writes don't count, and again after it, so these don't leak
// into the next check.
std::vector<rlhost::RegisterWrite> Session::record(const std::function<void()>& work) {
  rlhost::clearRegisterLog();
  work();
  std::vector<rlhost::RegisterWrite> log = rlhost::registerLog();
  rlhost::clearRegisterLog();
  return log;
}

std::vector<rlhost::RegisterWrite> Session::execute(rlhost::ExecuteBuffer& buffer, bool clipped) {
  return record([&] { send(DDI_EXECUTE, clipped ? 1 : 0, buffer.record()); });
}

void* Session::texture(int width, int height) {
  // The session keeps both pixels and pixmap, because the pixmap refers to the pixels by pointer.
  texels_.emplace_back(size_t(width) * size_t(height));
  std::vector<uint32_t>& texels = texels_.back();
  // Gives neighbouring texels different values: texel 2 is 0x020406.
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint32_t(i * 0x010203u);
  pixmaps_.emplace_back(new RLDDIPixmap{});
  RLDDIPixmap* p = pixmaps_.back().get();
  p->width = width, p->height = height, p->aspectX = p->aspectY = 1;
  p->bitsPerPixel = 32, p->trueColour = 1, p->bytesPerLine = width * 4;
  p->pixels = texels.data();
  p->redMask = 0xFF, p->greenMask = 0xFF00, p->blueMask = 0xFF0000;
  DdiTextureRequest request{p, nullptr};
  send(DDI_CREATE_TEXTURE, 0, &request);
  if (request.texture) textures_.push_back(request.texture);
  return request.texture;
}

// Both ends of each range count, so 0x0F8 is in and 0x0F9 is not.
bool isFixed16Register(uint32_t tag) {
  return tag <= 0x003 || (tag >= 0x0F0 && tag <= 0x0F8) || (tag >= 0x071 && tag <= 0x076);
}

}  // namespace kestreltest
