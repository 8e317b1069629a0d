// The accelerator's register window: one page of 1024 words. Word 8 tells the
// free entries of the input queue. While logging, the page is read-only: a
// store faults, the fault handler opens the page and single-steps the store,
// and the trap after it records (tag, value) and closes the page again. So
// the driver's registers stay plain memory stores and every one is seen.
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "rlhost/host.h"

namespace rlhost {
namespace {

const size_t WindowBytes = 4096;
const uint64_t TrapFlag = 0x100;

uint32_t* page = nullptr;
bool logging = true;
std::vector<RegisterWrite> writes;
volatile uint32_t* pending = nullptr;
struct sigaction previousSegv, previousTrap;

bool inWindow(const void* address) {
  auto* byte = static_cast<const char*>(address);
  auto* start = reinterpret_cast<const char*>(page);
  return page && byte >= start && byte < start + WindowBytes;
}

void onSegv(int signal, siginfo_t* info, void* context) {
  if (!inWindow(info->si_addr) || pending) {
    // Not a register store: let the earlier handler (or the default) have it.
    sigaction(SIGSEGV, &previousSegv, nullptr);
    (void)signal;
    return;
  }
  pending = reinterpret_cast<uint32_t*>(reinterpret_cast<uintptr_t>(info->si_addr) & ~uintptr_t(3));
  mprotect(page, WindowBytes, PROT_READ | PROT_WRITE);
  static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_EFL] |= TrapFlag;
}

void onTrap(int signal, siginfo_t* info, void* context) {
  auto* machine = &static_cast<ucontext_t*>(context)->uc_mcontext;
  if (!pending) {
    sigaction(SIGTRAP, &previousTrap, nullptr);
    raise(signal);
    (void)info;
    return;
  }
  machine->gregs[REG_EFL] &= ~TrapFlag;
  uint32_t word = static_cast<uint32_t>(pending - page);
  writes.push_back({word - 512, *pending});
  pending = nullptr;
  mprotect(page, WindowBytes, PROT_READ);
}

void install() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  action.sa_sigaction = onSegv;
  sigaction(SIGSEGV, &action, &previousSegv);
  action.sa_sigaction = onTrap;
  sigaction(SIGTRAP, &action, &previousTrap);
}

void makePage() {
  if (page) return;
  void* memory = mmap(nullptr, WindowBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    std::perror("register window");
    std::abort();
  }
  page = static_cast<uint32_t*>(memory);
  page[8] = 256;
  writes.reserve(1 << 16);
  install();
  mprotect(page, WindowBytes, logging ? PROT_READ : PROT_READ | PROT_WRITE);
}

}  // namespace

volatile uint32_t* registerWindow() {
  makePage();
  return page;
}

const std::vector<RegisterWrite>& registerLog() { return writes; }
void clearRegisterLog() { writes.clear(); }

void setRegisterLogging(bool on) {
  makePage();
  logging = on;
  mprotect(page, WindowBytes, logging ? PROT_READ : PROT_READ | PROT_WRITE);
}

void setInputSpace(uint32_t entries) {
  makePage();
  mprotect(page, WindowBytes, PROT_READ | PROT_WRITE);
  page[8] = entries;
  mprotect(page, WindowBytes, logging ? PROT_READ : PROT_READ | PROT_WRITE);
}

std::string formatRegisterLog(const std::vector<RegisterWrite>& log) {
  std::string text;
  char line[32];
  for (const RegisterWrite& w : log) {
    std::snprintf(line, sizeof line, "%03X %08X\n", w.tag, w.value);
    text += line;
  }
  return text;
}

}  // namespace rlhost
