// plexo's textures: ReadImage of run-length RGB images of 1024, 1448 and
// 2048 pixels square (1x, 2x and 4x the pixels), a whole process writing
// its pixels as PPM, taking turns with netpbm's sgitopnm decoding the same
// file to PPM (a warm-up of each, five rounds, medians, growth); and the
// redraws of the material palette with 500 materials and of the texture
// gizmo with 200 textures (goal under 16 ms each, cells in view only drawn).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ImageFiles.h"
#include "irisgl/gl.h"
#include "materials/BoardDefinitions.h"
#include "store/MaterialFile.h"
#include "materials/MaterialPalette.h"
#include "materials/TextureGizmo.h"
#include "shell/Defaults.h"
#include "toolkit/ProgramState.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Display.h"
#include "tvbench/ScaledTurns.h"
#include "tvbench/Scratch.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"

namespace {

const int Runs = 5;
const int Sizes[3] = {1024, 1448, 2048};  // 1x, 2x and 4x the pixels

double Milliseconds(const std::function<void()> &work) {
  std::vector<double> times;
  for (int run = 0; run <= Runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    work();
    auto end = std::chrono::steady_clock::now();
    if (run > 0) times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Photographs have runs and detail: flat blocks with gradients and a
// scattering of single pixels.
unsigned Photo(int x, int y, int z) {
  unsigned block = unsigned((x / 37) * 7 + (y / 23) * 13 + z * 50) & 255;
  if ((x * 7 + y * 13) % 11 == 0) return (block + unsigned(x * y)) & 255;
  return (block + unsigned(y % 23)) & 255;
}

// sgitopnm wants the header's pixel range: 0 to 255.
std::string WithPixelRange(std::string bytes) {
  bytes[16] = bytes[17] = bytes[18] = 0;
  bytes[19] = char(255);
  return bytes;
}

std::string Image(int size) {
  static std::string folder = tvbench::scratchFolder("plexo_textures");
  ImageSpec spec;
  spec.Width = spec.Height = size;
  spec.RunLength = true;
  std::string path = folder + "/photo" + std::to_string(size) + ".rgb";
  std::string bytes = WithPixelRange(ImageBytes(spec).Make(Photo));
  FILE *f = fopen(path.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  return path;
}

long Size(const std::string &path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0 ? long(s.st_size) : -1;
}

// The decoders at 1x, 2x and 4x the pixels, taking turns.
void CompareDecoders() {
  std::string folder = tvbench::scratchFolder("plexo_textures");
  tvbench::ScaledTurns table("pixels");
  for (int size : Sizes) {
    std::string image = Image(size), ours = folder + "/ours.ppm", peer = folder + "/peer.ppm";
    std::vector<tvbench::TurnJob> jobs = {{"ReadImage (plexo_read_image)", {READ_IMAGE, image}},
                                          {"sgitopnm", {"sgitopnm", image}}};
    jobs[0].outputPath = ours;
    jobs[1].outputPath = peer;
    if (!table.measure(std::to_string(size) + "x" + std::to_string(size), jobs, {1, -1})) return;
    tvbench::checkCounts("PPM bytes written", Size(ours), Size(peer));
  }
}

void Settle() {
  for (int i = 0; i < 8; ++i) CheckEvents();
}

void RedrawWindows() {
  InitialiseStorage();
  FirstLod();
  MainWindowOpened = 1;
  MainX = 8, MainY = 8, MainW = 750, MainH = 525;
  NoViewports = 1;
  OpenMainWindow();
  WindowChange = ChangeWindow;
  SpecialEvent = HandleSpecialEvents;
  Settle();
  for (int i = 0; i < 500; ++i) {
    Material *m = NewMaterial();
    MakeFallbackMaterial(m, i % 7);
    AddMaterial(m);
  }
  RedefineMaterials();
  std::string folder = tvbench::scratchFolder("plexo_textures");
  for (int i = 0; i < 200; ++i) {
    ImageSpec spec;
    spec.Width = spec.Height = 32;
    spec.RunLength = true;
    std::string path = folder + "/swatch" + std::to_string(i) + ".rgb";
    std::string bytes = ImageBytes(spec).Make([i](int x, int y, int z) { return unsigned(x * 8 + y * i + z * 80) & 255; });
    FILE *f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    AddTexture(path.c_str());
  }
  DefineAllTextures();
  *CurrentTexture() = *FirstTexture();
  MaterialPaletteOpened = 1;
  MatpalX = 8, MatpalY = 560, MatpalW = 28 + 74 * 8, MatpalH = 183 + 91 * 4;
  OpenMaterialPalette();
  TextureGizmoOpened = 1;
  TextureX = 640, TextureY = 8, TextureW = 28 + 100 * 6, TextureH = 183 + 100 * 4;
  OpenTextureGizmo();
  Settle();
  double palette = Milliseconds([] {
    RedrawWindow(MaterialPalette);
    finish();
  });
  printf("%-34s %5d materials %9.3f ms  (goal under 16 ms)\n", "material palette redraw", 500, palette);
  if (TextureGizmo) {
    double gizmo = Milliseconds([] {
      RedrawWindow(TextureGizmo);
      finish();
    });
    printf("%-34s %5d textures  %9.3f ms  (goal under 16 ms)\n", "texture gizmo redraw", 200, gizmo);
  }
  CloseAllWindows();
  Settle();
}

}  // namespace

int main() {
  tvbench::describePeer("the decoding: netpbm's sgitopnm turning the same run-length SGI file into PPM, both whole "
                        "processes writing a file (plexo has no program that only reads an image: ours is its "
                        "ReadImage in a program of the bench's); the redraws have no peer (goal under 16 ms)");
  CompareDecoders();
  if (!tvbench::requireDisplay()) {
    std::filesystem::remove_all(tvbench::scratchFolder("plexo_textures"));
    return tvbench::comparisonStatus();
  }
  RedrawWindows();
  std::filesystem::remove_all(tvbench::scratchFolder("plexo_textures"));
  return tvbench::comparisonStatus();
}
