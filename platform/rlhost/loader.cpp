// Driver libraries, the module chain and execute buffers.
#include "rlhost/loader.h"

#include <dlfcn.h>

#include <cmath>
#include <cstring>

namespace rlhost {

// Loads a driver library, joins its modules into one service chain and lays out the instruction
// stream that chain executes. A request sent through ModuleChain enters at the transform module,
// whose next pointers lead through lighting and the rasteriser to a link that hands it to the
// device. ExecuteBuffer collects instructions in one growing block, and record describes that
// block once the stream is ended. hostValue and readValue convert numbers to and from the raw bits
// of either host build.
const char* const VersionExport = "RLDDIGetVersion";
const char* const LibraryEntryExport = "DllMain";

DriverLibrary::~DriverLibrary() {
  if (!handle_) return;
  // Detach runs only after a successful attach, and before dlclose, because the entry's code lives
  // in the library being unloaded.
  if (attached_) entry(handle_, LibraryDetach, nullptr);
  dlclose(handle_);
}

// A failed open leaves the handle set, so the destructor closes a library that lacks an export or
// refused to attach.
bool DriverLibrary::open(const std::string& path, std::string* error) {
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    *error = dlerror();
    return false;
  }
  entry = reinterpret_cast<LibraryEntry>(dlsym(handle_, LibraryEntryExport));
  version = reinterpret_cast<VersionEntry>(dlsym(handle_, VersionExport));
  createOnSurfaces = reinterpret_cast<DDrawCreateEntry>(dlsym(handle_, "RLDDIDDrawCreateDriver2"));
  createOnWindow = reinterpret_cast<WinCreateEntry>(dlsym(handle_, "RLDDIWinCreateDriver2"));
  if (!entry || !version || !createOnSurfaces || !createOnWindow) {
    *error = path + ": not a display driver (an entry is missing)";
    return false;
  }
  attached_ = entry(handle_, LibraryAttach, nullptr) != 0;
  if (!attached_) *error = path + ": the library entry refused the load";
  return attached_;
}

namespace {

// Stands in for the device at the chain's end, so the device's own next pointer stays untouched.
int forward(DdiModule* module, unsigned code, int arg, void* data) {
  DdiModule* next = module->next;
  return next ? next->service(next, code, arg, data) : DDI_ERR_UNSERVED;
}

}  // namespace

ModuleChain::ModuleChain(DdiModule* device, int colourModel) : device(device) {
  DdiModuleConstructors constructors{};
  if (device->service(device, DDI_GET_MODULE_CONSTRUCTORS, colourModel, &constructors) != DDI_OK) return;
  transform = constructors.transform ? constructors.transform(0, 0) : nullptr;
  lighting = constructors.lighting ? constructors.lighting(0, 0) : nullptr;
  rasteriser = constructors.rasteriser ? constructors.rasteriser(0, 0) : nullptr;
  if (!ok()) return;
  link.service = forward;
  link.next = device;
  rasteriser->next = &link;
  lighting->next = rasteriser;
  transform->next = lighting;
  // All modules fill the same table, device first, so a slot written twice keeps the entry of the
  // module nearer the transform.
  for (DdiModule* m : {device, rasteriser, lighting, transform}) m->service(m, DDI_FILL_FUNCTIONS, 0, &functions);
}

ModuleChain::~ModuleChain() {
  if (lighting && ok()) lighting->service(lighting, DDI_ACKNOWLEDGE, 0, nullptr);
  // The device is not destroyed here; it stays with whoever passed it in.
  for (DdiModule* m : {transform, lighting, rasteriser})
    if (m) m->destroy(m);
}

int ModuleChain::send(unsigned code, int arg, void* data) { return transform->service(transform, code, arg, data); }

// Rounds up to whole 8-byte words, so 20 bytes take 24, and the new words start as zero. Growing
// may move the block, so the returned pointer holds only until the next append.
void* ExecuteBuffer::append(size_t bytes) {
  size_t rounded = (bytes + 7) & ~size_t(7);
  words_.resize((bytes_ + rounded) / 8, 0);
  void* at = reinterpret_cast<char*>(words_.data()) + bytes_;
  bytes_ += rounded;
  return at;
}

void ExecuteBuffer::state(const DdiRenderState& state) {
  auto* i = static_cast<DdiStateInstruction*>(append(sizeof(DdiStateInstruction)));
  i->head = DdiInstruction{DDI_OP_STATE, uint8_t(sizeof *i), 0};
  i->state = state;
}

void ExecuteBuffer::triangles(DdiOpcode opcode, DdiTriangle* first, uint32_t count, uint32_t stride) {
  auto* i = static_cast<DdiTriangleInstruction*>(append(sizeof(DdiTriangleInstruction)));
  i->head = DdiInstruction{opcode, uint8_t(sizeof *i), 0};
  i->count = count;
  i->stride = stride;
  i->first = first;
}

void ExecuteBuffer::rect(DdiTextureRef* texture, int x0, int y0, int x1, int y1, int depthFlag, int depth) {
  auto* i = static_cast<DdiRectInstruction*>(append(sizeof(DdiRectInstruction)));
  i->head = DdiInstruction{DDI_OP_TEXTURED_RECT, uint8_t(sizeof *i), 0};
  i->texture = texture;
  i->x0 = x0, i->y0 = y0, i->x1 = x1, i->y1 = y1;
  i->depthFlag = depthFlag;
  i->depth = depth;
}

// Stores the length as given, even 0 or an odd one, while the space taken is at least a header,
// rounded up to 8.
void ExecuteBuffer::raw(uint16_t opcode, uint8_t length) {
  auto* i = static_cast<DdiInstruction*>(append(length < sizeof(DdiInstruction) ? sizeof(DdiInstruction) : length));
  *i = DdiInstruction{opcode, length, 0};
}

void ExecuteBuffer::end() { raw(DDI_OP_EXIT, sizeof(DdiInstruction)); }

// Call it after the last append: the record points into the buffer, which later growth may move.
DdiExecute* ExecuteBuffer::record() {
  record_.first = reinterpret_cast<DdiInstruction*>(words_.data());
  record_.bytes = uint32_t(bytes_);
  record_.clipData = nullptr;
  return &record_;
}

uint32_t hostValue(double v, bool fixed, int fraction) {
  uint32_t bits;
  if (fixed) {
    // With 16 fraction bits 1.5 becomes 98304, or 0x18000; the float branch ignores the fraction.
    int32_t i = int32_t(std::llround(std::ldexp(v, fraction)));
    std::memcpy(&bits, &i, 4);
  } else {
    float f = float(v);
    std::memcpy(&bits, &f, 4);
  }
  return bits;
}

double readValue(const void* field, bool fixed, int fraction) {
  if (fixed) {
    int32_t i;
    std::memcpy(&i, field, 4);
    return std::ldexp(double(i), -fraction);
  }
  float f;
  std::memcpy(&f, field, 4);
  return f;
}

}  // namespace rlhost
