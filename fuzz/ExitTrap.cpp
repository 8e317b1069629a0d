#include "ExitTrap.h"

#include <fcntl.h>
#include <unistd.h>

#include <bitset>
#include <cstddef>
#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TV_LEAK_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TV_LEAK_CHECKER 1
#endif

#ifdef TV_LEAK_CHECKER
// The sanitizer runtime's own calls (GCC does not install all its headers).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*allocate)(const volatile void*, size_t),
                                                         void (*release)(const volatile void*));
extern "C" void __lsan_ignore_object(const void* p);
#endif

namespace {

bool trapping = false;

#ifdef TV_LEAK_CHECKER
// The blocks allocated during the trapped call and not yet freed: an open
// hash set that allocates nothing (it lives inside the allocator's hooks).
constexpr int Bits = 18;
constexpr size_t Slots = size_t(1) << Bits;
const void* const Removed = reinterpret_cast<const void*>(1);
const void* held[Slots];
size_t used = 0;  // slots not empty: blocks held and blocks freed since
bool recording = false;

size_t slotOf(const void* p) { return (reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> (64 - Bits); }

void onAllocate(const volatile void* block, size_t) {
  if (!recording) return;
  const void* p = const_cast<const void*>(block);
  if (used >= Slots / 4 * 3) {  // a call this busy is not traced further
    recording = false;
    return;
  }
  size_t i = slotOf(p);
  while (held[i] && held[i] != Removed) i = (i + 1) & (Slots - 1);
  if (!held[i]) ++used;
  held[i] = p;
}

void onFree(const volatile void* block) {
  if (!recording) return;
  const void* p = const_cast<const void*>(block);
  for (size_t i = slotOf(p); held[i]; i = (i + 1) & (Slots - 1))
    if (held[i] == p) {
      held[i] = Removed;
      return;
    }
}

void startRecording() {
  static bool installed = __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree) != 0;
  (void)installed;
  for (const void*& slot : held) slot = nullptr;
  used = 0;
  recording = true;
}

void stopRecording(bool exited) {
  recording = false;
  if (!exited) return;
  for (const void* p : held)
    if (p && p != Removed) __lsan_ignore_object(p);
}
#else
void startRecording() {}
void stopRecording(bool) {}
#endif

// Descriptors open before the call: the ones it opened and left open when
// it exited would have been closed by the end of the program.
constexpr int Descriptors = 1024;
std::bitset<Descriptors> openBefore;

bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

}  // namespace

namespace fuzzing::detail {

void startTrap() {
  for (int fd = 0; fd < Descriptors; ++fd) openBefore[size_t(fd)] = isOpen(fd);
  trapping = true;
  startRecording();
}

void endTrap(bool exited) {
  trapping = false;
  stopRecording(exited);
  if (exited)
    for (int fd = 3; fd < Descriptors; ++fd)
      if (!openBefore[size_t(fd)] && isOpen(fd)) close(fd);
}

}  // namespace fuzzing::detail

extern "C" [[noreturn]] void __real_exit(int status);

extern "C" [[noreturn]] void __wrap_exit(int status) {
  if (trapping) {
    trapping = false;
    throw fuzzing::ProgramExit{status};
  }
  __real_exit(status);
}
