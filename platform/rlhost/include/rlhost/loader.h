// Loading a display driver library, creating a driver through its exports,
// linking the module chain the driver offers, and building execute buffers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rlhost/ddraw.h"
#include "rlhost/rlddi.h"

namespace rlhost {

typedef void (*VersionEntry)(int* major, int* minor);
typedef DdiModule* (*DDrawCreateEntry)(int* status, int unused, HWND window, IDirectDraw* directDraw,
                                       IDirectDrawSurface* primary, IDirectDrawSurface* back,
                                       IDirectDrawSurface* depth, int unused2, int updateMode);
// The library entry, which the host calls as the library is loaded
// (reason LibraryAttach) and before it is unloaded (LibraryDetach); it
// returns nonzero when the library can be used.
typedef int (*LibraryEntry)(void* library, unsigned reason, void* reserved);
enum : unsigned { LibraryDetach = 0, LibraryAttach = 1 };
typedef DdiModule* (*WinCreateEntry)(HWND window, int unused, int* status, unsigned width, unsigned height);

// The name of the version export, ordinal 1 of the original interface.
extern const char* const VersionExport;
// The name of the library entry.
extern const char* const LibraryEntryExport;

class DriverLibrary {
 public:
  DriverLibrary() = default;
  DriverLibrary(const DriverLibrary&) = delete;
  DriverLibrary& operator=(const DriverLibrary&) = delete;
  ~DriverLibrary();

  // Opens the library, resolves its entries and runs its library entry;
  // false with a message.
  bool open(const std::string& path, std::string* error);
  void* handle() const { return handle_; }

  LibraryEntry entry = nullptr;
  VersionEntry version = nullptr;
  DDrawCreateEntry createOnSurfaces = nullptr;
  WinCreateEntry createOnWindow = nullptr;

 private:
  void* handle_ = nullptr;
  bool attached_ = false;
};

// The module chain transform -> lighting -> rasteriser -> host link -> device,
// made with the constructors the device offers for a colour model (1 = RGB,
// 0 = ramp). The host link forwards everything; it stands between the
// rasteriser and the device so that the rasteriser's next module leads to the
// device.
class ModuleChain {
 public:
  ModuleChain(DdiModule* device, int colourModel);
  ModuleChain(const ModuleChain&) = delete;
  ModuleChain& operator=(const ModuleChain&) = delete;
  ~ModuleChain();  // destroys the modules, not the device

  bool ok() const { return transform && lighting && rasteriser; }
  // Sends a service code to the head of the chain.
  int send(unsigned code, int arg, void* data);

  DdiModule* device;
  DdiModule* transform = nullptr;
  DdiModule* lighting = nullptr;
  DdiModule* rasteriser = nullptr;
  DdiModule link{};
  DdiFunctionTable functions{};
};

// An execute buffer under construction; instructions are laid out on 8 bytes.
class ExecuteBuffer {
 public:
  void state(const DdiRenderState& state);
  void triangles(DdiOpcode opcode, DdiTriangle* first, uint32_t count,
                 uint32_t stride = sizeof(DdiTriangle));
  void rect(DdiTextureRef* texture, int x0, int y0, int x1, int y1, int depthFlag = 0, int depth = 0);
  // An instruction of any opcode and length, the body zero (for malformed streams).
  void raw(uint16_t opcode, uint8_t length);
  void end();
  // The record for DDI_EXECUTE; valid until the buffer changes.
  DdiExecute* record();

 private:
  void* append(size_t bytes);
  std::vector<uint64_t> words_;
  size_t bytes_ = 0;
  DdiExecute record_{};
};

// A value in the number format of a driver build: float bits, or fixed point
// with the given fraction bits.
uint32_t hostValue(double v, bool fixed, int fraction = 16);
template <typename Field>
void putValue(Field& field, double v, bool fixed, int fraction = 16) {
  uint32_t bits = hostValue(v, fixed, fraction);
  static_assert(sizeof(Field) == 4, "a host value is one word");
  __builtin_memcpy(&field, &bits, 4);
}
double readValue(const void* field, bool fixed, int fraction = 16);

}  // namespace rlhost
