// kestrelhost: loads display driver libraries the way the retained-mode host
// does, prints each one's interface version, creates a driver on a 640x480
// 8-bit screen, clears a frame and draws one triangle through the module
// chain, and tells how many accelerator registers were written.
// Usage: kestrelhost [--trace] DRIVER...
// A DRIVER without a slash is looked up beside kestrelhost, then in the
// installation's bin ($VADADEVIZ/bin), with or without its ".so".
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rlhost/host.h"
#include "rlhost/loader.h"

namespace {

// Takes each named driver through one frame and reports its register writes. main reads the
// options, then passes each argument through findDriver to run, which opens the library, resets
// the host, creates the driver on a window and sends viewport, clear, execute and update down a
// ModuleChain. The reset comes before creation so that the log starts empty for each driver.
// Numbers are stored as float or fixed point depending on the library's file name. A driver that
// fails does not keep the following ones from running.
void usage(FILE* to) {
  std::fprintf(to,
               "usage: kestrelhost [--trace] DRIVER...\n"
               "Loads each display driver (kestrelf for floating point, kestreli for fixed point, or a\n"
               "library's path), creates it on a 640x480 8-bit screen, draws one frame and counts the\n"
               "accelerator register writes; --trace prints every write.\n");
}

std::string findDriver(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  std::vector<std::string> folders;
  char self[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::string exe(self, size_t(n));
    folders.push_back(exe.substr(0, exe.find_last_of('/')));
  }
  // An empty variable is treated like an unset one; otherwise the search would go to "/bin".
  if (const char* root = std::getenv("VADADEVIZ"); root && *root) folders.push_back(std::string(root) + "/bin");
  for (const std::string& folder : folders)
    for (const std::string& file : {name, name + ".so"})
      if (access((folder + "/" + file).c_str(), R_OK) == 0) return folder + "/" + file;
  return name;  // the loader says why it is not there
}

bool isFixedBuild(const std::string& path) {
  // Without a slash, find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole
  // name.
  std::string base = path.substr(path.find_last_of('/') + 1);
  size_t dot = base.find('.');
  base = base.substr(0, dot);
  // "bin/kestreli.so" is cut down to "kestreli" and counts as fixed point, while "kestrelf" does
  // not. A library under another name must follow this ending, or its values are written in the
  // wrong format.
  return !base.empty() && base.back() == 'i';
}

int run(const std::string& path, bool trace) {
  rlhost::DriverLibrary library;
  std::string error;
  if (!library.open(path, &error)) {
    std::fprintf(stderr, "kestrelhost: %s\n", error.c_str());
    return 1;
  }
  int major = 0, minor = 0;
  library.version(&major, &minor);
  std::printf("%s: interface version %d.%02d\n", path.c_str(), major, minor);
  bool fixed = isFixedBuild(path);

  rlhost::reset();
  // Must follow reset(), which puts the default display back.
  rlhost::configureDisplay(rlhost::Display{640, 480, 8});
  HWND window = rlhost::createWindow(640, 480);
  int status = -1;
  DdiModule* driver = library.createOnWindow(window, 0, &status, 640, 480);
  if (!driver) {
    std::fprintf(stderr, "kestrelhost: %s: no driver was created\n", path.c_str());
    rlhost::destroyWindow(window);
    return 1;
  }
  uint32_t info[9] = {};
  driver->service(driver, DDI_GET_SURFACE_INFO, 0, info);
  std::printf("driver: %ux%u, %u bits per pixel\n", info[0], info[1], info[2]);
  // The log's length after creation, subtracted later to get the frame's own writes.
  int written = int(rlhost::registerLog().size());
  {
    // The inner scope destroys the chain's modules before driver->destroy, since the chain points
    // to the device without owning it.
    rlhost::ModuleChain chain(driver, 0);
    DdiViewport viewport{};
    viewport.width = 640, viewport.height = 480;
    // Half the screen's width, and half its height below. With 16 fraction bits, 320 is stored as
    // 0x01400000.
    rlhost::putValue(viewport.scaleX, 320, fixed);
    rlhost::putValue(viewport.scaleY, 240, fixed);
    rlhost::putValue(viewport.guardX, 1, fixed);
    rlhost::putValue(viewport.guardY, 1, fixed);
    chain.send(DDI_SET_VIEWPORT, 1, &viewport);
    chain.send(DDI_CLEAR, 0, nullptr);
    DdiTLVertex v[3] = {};
    const double xy[3][2] = {{100, 50}, {300, 200}, {60, 300}};
    for (int i = 0; i < 3; ++i) {
      rlhost::putValue(v[i].sx, xy[i][0], fixed);
      rlhost::putValue(v[i].sy, xy[i][1], fixed);
      // Fixed builds take depth with 24 fraction bits, so 0.5 becomes 0x00800000.
      rlhost::putValue(v[i].sz, 0.5, fixed, fixed ? 24 : 16);
      rlhost::putValue(v[i].w, 1, fixed);
    }
    // The triangle points at the vertices rather than holding them, so v must stay in scope until
    // the buffer has been executed.
    DdiTriangle triangle{{&v[0], &v[1], &v[2]}, 0x00C08040, 0};
    rlhost::ExecuteBuffer buffer;
    buffer.state(DdiRenderState{});
    buffer.triangles(DDI_OP_TRIANGLES_FLAT, &triangle, 1);
    buffer.end();
    // The record is fetched after end(), because changing the buffer makes an earlier record
    // invalid.
    chain.send(DDI_EXECUTE, 0, buffer.record());
    RECT whole{0, 0, 640, 480};
    chain.send(DDI_UPDATE, 1, &whole);
  }
  std::printf("register writes: %d at creation, %d for the frame\n", written,
              int(rlhost::registerLog().size()) - written);
  // Printed before the driver is destroyed, so writes made during destruction do not appear.
  if (trace) std::fputs(rlhost::formatRegisterLog(rlhost::registerLog()).c_str(), stdout);
  driver->destroy(driver);
  rlhost::destroyWindow(window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool trace = false;
  int first = 1;
  // Help is recognised just as the sole argument; beside others, "-h" ends as an unknown option or
  // is taken for a driver name.
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    usage(stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--trace") == 0) trace = true, first = 2;
  if (first >= argc || argv[first][0] == '-') {
    if (first < argc) std::fprintf(stderr, "kestrelhost: unknown option %s\n", argv[first]);
    usage(stderr);
    return 2;
  }
  int status = 0;
  // OR-ing keeps the 1 from any failed driver, whatever the later ones return.
  for (int i = first; i < argc; ++i) status |= run(findDriver(argv[i]), trace);
  return status;
}
