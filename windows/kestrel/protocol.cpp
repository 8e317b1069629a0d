// What every module shares: the host hooks (copied from the host by the
// library entry, which the host calls when it loads the library), forwarding along the chain, the interface version
// export and the version check of another module, and the out-of-line
// fixed-point arithmetic.
#include <dlfcn.h>

#include "kestrel.h"

int (*ddiMalloc)(void**, unsigned);
int (*ddiRealloc)(void**, unsigned);
void (*ddiFree)(void*);
void (*ddiRaise)(int);
int32_t* ddiInvSqrtTable;

// The library entry: the host calls it at every load and unload
// notification; each call copies the hooks again.
extern "C" __attribute__((visibility("default"))) int DllMain(void*, unsigned, void*) {
  ddiMalloc = lpRLDDIMalloc;
  ddiRealloc = lpRLDDIRealloc;
  ddiFree = lpRLDDIFree;
  ddiRaise = lpRLDDIRaise;
  ddiInvSqrtTable = lpRLDDIFInvSqrtTable;
  return 1;
}

void* ddiAllocZeroed(unsigned bytes) {
  void* block = nullptr;
  if (ddiMalloc(&block, bytes) || !block) return nullptr;
  std::memset(block, 0, bytes);
  return block;
}

int ddiForward(DdiModule* module, unsigned code, int arg, void* data) {
  DdiModule* next = module->next;
  return next ? next->service(next, code, arg, data) : DDI_ERR_UNSERVED;
}

void glintFreeModule(DdiModule* module) { ddiFree(module); }

extern "C" __attribute__((visibility("default"))) void RLDDIGetVersion(int* major, int* minor) {
  *major = 1;
  *minor = 90;
}

// The version check of another loaded module: its version export must say
// major 1, minor 90 or later.
extern "C" __attribute__((visibility("default"))) int glintCheckVersion(void* module) {
  typedef void (*Version)(int*, int*);
  auto version = module ? reinterpret_cast<Version>(dlsym(module, "RLDDIGetVersion")) : nullptr;
  int major = 0, minor = 0;
  if (version) version(&major, &minor);
  if (!version || major != 1) {
    ddiRaise(RLDDI_ERR_VERSION);
    return RLDDI_ERR_VERSION;
  }
  if (minor < 90) {
    ddiRaise(RLDDI_ERR_MINOR_VERSION);
    return RLDDI_ERR_MINOR_VERSION;
  }
  return 0;
}

int32_t fxMul(int32_t a, int32_t b, int shift) { return int32_t((int64_t(a) * b) >> shift); }

int32_t fxMulDiv(int32_t a, int32_t b, int32_t c) { return c ? int32_t(int64_t(a) * b / c) : 0; }

int32_t fxDiv(int32_t a, int32_t b, int shift) {
  return b ? int32_t(int64_t(uint64_t(int64_t(a)) << shift) / b) : 0;
}

int32_t fxLerp(int32_t from, int32_t difference, int32_t numerator, int32_t denominator) {
  return denominator ? int32_t(from + int64_t(difference) * numerator / denominator) : from;
}

int glintCeilLog2(int size) {
  int k = 0;
  while (k < 31 && (1 << k) < size) ++k;
  return k;
}

bool glintViewportFits(const DdiViewport* viewport) {
  // The origin and far edge in 16-bit pixels, so that edges and centres in
  // 16.16 fit 32 bits.
  auto axisFits = [](int64_t origin, int64_t size) { return origin >= -32768 && origin + size <= 32767; };
  return viewport && viewport->width >= 0 && viewport->height >= 0 && viewport->height <= GlintMaxLines &&
         viewport->width <= 2047 && axisFits(viewport->x, viewport->width) &&
         axisFits(viewport->y, viewport->height);
}
