// The hooks the host exports to driver modules: allocation that counts live
// blocks (and can be told to fail), and the error report.
#include <cmath>
#include <cstdlib>

#include "rlhost/host.h"
#include "rlhost/rlddi.h"

namespace {

// Supplies the allocation, error and table pointers that driver modules call through, and keeps
// counts for the host. The allocating functions ask mayAllocate first, which spends the budget set
// by failAllocationsAfter, and they share the live count with hostFree. The exported pointers are
// filled in before main runs.
int live = 0;
int allocationsLeft = -1;

bool mayAllocate() {
  if (allocationsLeft < 0) return true;
  if (allocationsLeft == 0) return false;
  // With a budget of 2, two requests pass and later ones fail until the budget is set again.
  --allocationsLeft;
  return true;
}

int hostMalloc(void** result, unsigned bytes) {
  *result = nullptr;
  if (!mayAllocate()) return 1;
  void* block = std::malloc(bytes ? bytes : 1);
  if (!block) return 1;
  ++live;
  *result = block;
  return 0;
}

int hostRealloc(void** block, unsigned bytes) {
  // On failure the caller's block is neither freed nor changed.
  if (!mayAllocate()) return 1;
  void* grown = std::realloc(*block, bytes ? bytes : 1);
  if (!grown) return 1;
  if (!*block) ++live;
  *block = grown;
  return 0;
}

void hostFree(void* block) {
  if (!block) return;
  --live;
  std::free(block);
}

void hostRaise(int error) { rlhost::raisedErrors().push_back(error); }

int32_t* invSqrtTable() {
  static int32_t table[0x4000];
  // Index n stands for n/4096, and the entry is 4096 times its inverse square root: n = 1024 means
  // 0.25 and gives 8192.
  for (int n = 1; n < 0x4000; ++n)
    table[n] = static_cast<int32_t>(std::lround(4096.0 / std::sqrt(n / 4096.0)));
  table[0] = 0x7FFFFFFF;
  return table;
}

}  // namespace

extern "C" {
int (*lpRLDDIMalloc)(void**, unsigned) = hostMalloc;
int (*lpRLDDIRealloc)(void**, unsigned) = hostRealloc;
void (*lpRLDDIFree)(void*) = hostFree;
void (*lpRLDDIRaise)(int) = hostRaise;
int32_t* lpRLDDIFInvSqrtTable = invSqrtTable();
}

namespace rlhost {

std::vector<int>& raisedErrors() {
  static std::vector<int> errors;
  return errors;
}

std::vector<std::string>& messageBoxes() {
  static std::vector<std::string> boxes;
  return boxes;
}

int liveBlocks() { return live; }
void failAllocationsAfter(int count) { allocationsLeft = count; }

}  // namespace rlhost
