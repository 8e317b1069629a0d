// A session with one build of the accelerator driver: the library loaded by
// the host, a driver created on a memory screen, its module chain, and
// helpers for values in the build's number format and for register traces.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rlhost/host.h"
#include "rlhost/loader.h"

namespace kestreltest {

std::string driverPath(bool fixed);

struct Screen {
  int width = 640, height = 480, bits = 8;
  bool rgb = false;  // at 8 bits: the RGB colour model (else ramp)
};

class Session {
 public:
  explicit Session(bool fixed, Screen screen = Screen());
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool fixed;
  Screen screen;
  rlhost::DriverLibrary library;
  HWND window = nullptr;
  DdiModule* driver = nullptr;
  std::unique_ptr<rlhost::ModuleChain> chain;
  std::vector<rlhost::RegisterWrite> creationTrace;

  bool ok() const { return driver && chain && chain->ok(); }
  int send(unsigned code, int arg, void* data) { return chain->send(code, arg, data); }
  int device(unsigned code, int arg, void* data) { return driver->service(driver, code, arg, data); }

  // A viewport record for (x, y, width, height) with scales width/2 and
  // height/2 and guard 1; sends it when asked.
  DdiViewport viewport(int x, int y, int width, int height);
  int setViewport(int x, int y, int width, int height);

  // A screen vertex: x, y in pixels, z in 0..1, texture u, v.
  DdiTLVertex vertex(double x, double y, double z, uint32_t colour = 0, double u = 0, double v = 0,
                     double w = 1) const;
  uint32_t value(double v, int fraction = 16) const { return rlhost::hostValue(v, fixed, fraction); }
  template <typename Field>
  void put(Field& field, double v, int fraction = 16) const {
    rlhost::putValue(field, v, fixed, fraction);
  }
  double read(const void* field, int fraction = 16) const { return rlhost::readValue(field, fixed, fraction); }

  // The register writes made while `work` runs.
  std::vector<rlhost::RegisterWrite> record(const std::function<void()>& work);
  std::vector<rlhost::RegisterWrite> execute(rlhost::ExecuteBuffer& buffer, bool clipped = false);

  // A 32-bit texture of width x height texels made by the chain.
  void* texture(int width, int height);

 private:
  std::vector<std::unique_ptr<RLDDIPixmap>> pixmaps_;
  std::vector<std::vector<uint32_t>> texels_;
  std::vector<void*> textures_;
};

// Tags that hold 16.16 values in the set-up's writes.
bool isFixed16Register(uint32_t tag);

}  // namespace kestreltest
