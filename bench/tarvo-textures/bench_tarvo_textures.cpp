// The texture tool's two costly paths:
// - a page of 10, 20 and 40 images of 1024 x 1024 (half SGI, half JPEG)
//   fitted into 32 x 32 tiles by tile_page_fit (the tool's own reader, one
//   process), taking turns with one mogrify process making the same
//   thumbnails;
// - `read` of 1,000, 2,000 and 4,000 texture nodes, each naming an image
//   beside the loaded file, into a scene folder that already holds 5,000
//   files (storage type 0: a link each), beside the plain file-system calls
//   (realpath, lstat, symlink) those links need, in the same process,
//   taking turns. A warm-up of each side, five rounds, medians and growth.
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SceneTestSetup.h"
#include "YqcRegistration.h"
#include "YqlTextureEditor.h"
#include "YqmMain.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YquSystem.h"
#include "sgiimage.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/ScaledTurns.h"

namespace {

std::string root;

void makeFolder(const std::string& path) { mkdir(path.c_str(), 0755); }

// An image with smooth colour and some detail, as an SGI file or (through
// cjpeg) a JPEG.
void writeImage(const std::string& path, int size, int seed, bool jpeg) {
  std::string sgi = jpeg ? path + ".ppm" : path;
  if (jpeg) {
    FILE* f = fopen(sgi.c_str(), "wb");
    fprintf(f, "P6\n%d %d\n255\n", size, size);
    std::vector<unsigned char> row(size_t(size) * 3);
    for (int y = 0; y < size; y++) {
      for (int x = 0; x < size; x++) {
        row[size_t(x) * 3] = (unsigned char)(x * 255 / size + seed);
        row[size_t(x) * 3 + 1] = (unsigned char)(y * 255 / size);
        row[size_t(x) * 3 + 2] = (unsigned char)((x ^ y) + seed * 7);
      }
      fwrite(row.data(), 1, row.size(), f);
    }
    fclose(f);
    const char* argv[] = {"cjpeg", "-quality", "85", "-outfile", path.c_str(), sgi.c_str(), nullptr};
    YquSystem::run(argv, 1);
    unlink(sgi.c_str());
    return;
  }
  IMAGE* image = iopen(path.c_str(), "w", RLE(1), 3, size, size, 3);
  std::vector<unsigned short> row((size_t)size);
  for (int y = 0; y < size; y++)
    for (int z = 0; z < 3; z++) {
      for (int x = 0; x < size; x++)
        row[size_t(x)] = (unsigned short)(z == 0 ? x * 255 / size + seed : z == 1 ? y * 255 / size : ((x ^ y) + seed * 7) & 255);
      putrow(image, row.data(), unsigned(y), unsigned(z));
    }
  iclose(image);
}

// The page folders: pages/N holds N images.
std::string pageFolder(int n) {
  std::string folder = root + "/pages/" + std::to_string(n);
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) return folder;
  makeFolder(root + "/pages");
  makeFolder(folder);
  for (int i = 0; i < n; i++) {
    bool jpeg = i % 2 == 1;
    writeImage(folder + "/image" + std::to_string(i) + (jpeg ? ".jpg" : ".rgb"), 1024, i, jpeg);
  }
  return folder;
}

std::string freshOut(const std::string& name) {
  std::string out = root + "/" + name;
  YquSystem::rm(out.c_str(), 1);
  makeFolder(out);
  return out;
}

long filesIn(const std::string& folder) { return YquSystem::numFiles(folder.c_str()); }

// Pages of 10, 20 and 40 images, tile_page_fit taking turns with mogrify;
// false when the tiles made differ.
bool compareTiles() {
  tvbench::ScaledTurns table("images");
  bool same = true;
  for (int n : {10, 20, 40}) {
    std::string in = pageFolder(n), ours = freshOut("ours" + std::to_string(n)), peer = freshOut("peer" + std::to_string(n));
    std::vector<std::string> words = {"mogrify", "-path", peer, "-thumbnail", "32x32!", "-format", "ppm"};
    for (int i = 0; i < n; i++) words.push_back(in + "/image" + std::to_string(i) + (i % 2 ? ".jpg" : ".rgb"));
    std::vector<tvbench::TurnJob> jobs = {{"tile_page_fit", {TILE_PAGE_FIT, in, ours}}, {"mogrify -thumbnail", words}};
    if (!table.measure(std::to_string(n), jobs, {1, -1})) return false;
    same = tvbench::checkCounts("tiles made", filesIn(ours), filesIn(peer)) && same;
  }
  return same;
}

// ---- read into a crowded scene folder ---------------------------------------------------------

struct Project {
  std::string scenes, load;
  Project() {
    initSceneClasses();
    YqmProject::_projectDirName = root + "/projects";
    makeFolder(YqmProject::_projectDirName);
    setenv("HOME", (root + "/home").c_str(), 1);
    makeFolder(root + "/home");
    YqcRegisterCallbacks();
    YQM_MAIN.resourceMgr = new YqmResourceMgr;
    YQM_MAIN.projectMgr = new YqmProjectMgr;
    YQM_MAIN.toolMgr = new YqmToolMgr(YQM_MAIN.projectMgr->getSelection());
    YQM_MAIN.projectMgr->newProject(nullptr, 0);
    scenes = YQM_MAIN.projectMgr->getProject()->sceneDir;
    for (int i = 0; i < 5000; i++) {
      FILE* f = fopen((scenes + "/other" + std::to_string(i)).c_str(), "w");
      if (f) fclose(f);
    }
    load = root + "/load";
    makeFolder(load);
    for (int i = 0; i < 4000; i++) writeImage(load + "/t" + std::to_string(i) + ".rgb", 8, i, false);
    before = YquSystem::numFiles(scenes.c_str());
  }
  // Every link an earlier run made goes.
  void clearLinks() {
    for (int i = 0; i < 4000; i++) unlink((scenes + "/t" + std::to_string(i) + ".rgb").c_str());
  }
  long links() { return (long)YquSystem::numFiles(scenes.c_str()) - before; }
  long before = 0;
};

Project& project() {
  static Project* p = new Project;
  return *p;
}

SoSeparator* texturesNaming(int n) {
  SoSeparator* root = new SoSeparator;
  root->ref();
  for (int i = 0; i < n; i++) {
    SoTexture2* t = new SoTexture2;
    // Named without notification: the names are read by `read`, not here.
    t->filename.enableNotify(FALSE);
    t->filename = ("t" + std::to_string(i) + ".rgb").c_str();
    t->filename.enableNotify(TRUE);
    root->addChild(t);
  }
  return root;
}

// `read` of 1,000, 2,000 and 4,000 texture nodes, taking turns with the
// plain file-system calls of the same links.
void compareReads() {
  Project& p = project();
  tvbench::TurnsResult before;
  for (int n : {1000, 2000, 4000}) {
    long ours = 0, peer = 0;
    auto read = [&] {
      p.clearLinks();
      SoSeparator* scene = texturesNaming(n);
      double ms = tvbench::millisecondsOf([&] { YqlTextureEditor::read(scene, p.load.c_str(), p.scenes.c_str()); });
      ours = p.links();
      scene->unref();
      return ms;
    };
    auto calls = [&] {
      p.clearLinks();
      double ms = tvbench::millisecondsOf([&] {
        for (int i = 0; i < n; i++) {
          std::string name = "t" + std::to_string(i) + ".rgb";
          char resolved[PATH_MAX];
          if (!realpath((p.load + "/" + name).c_str(), resolved)) continue;
          struct stat info;
          std::string place = p.scenes + "/" + name;
          if (lstat(place.c_str(), &info) != 0) symlink(resolved, place.c_str());
        }
      });
      peer = p.links();
      return ms;
    };
    double startLoad = tvbench::loadAverageNow();
    tvbench::TurnsResult now = tvbench::takeTurns(read, calls);
    tvbench::printTurnsLine("read " + std::to_string(n) + " textures", now, n == 1000 ? nullptr : &before, "ms");
    printf("  (load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
    tvbench::checkCounts("links made", ours, peer);
    before = now;
  }
}

}  // namespace

int main() {
  char folder[] = "/tmp/bench_texturesXXXXXX";
  if (!mkdtemp(folder)) return 1;
  root = folder;
  setenv("TMPDIR", root.c_str(), 1);
  tvbench::describePeer(
      "tiles: one mogrify process making the same 32x32 thumbnails of the page (whole processes taking turns); read: "
      "realpath, lstat and symlink for each name, in-process, taking turns");
  int status = compareTiles() ? 0 : 1;
  compareReads();
  YquSystem::rm(root.c_str(), 1);
  return status | tvbench::comparisonStatus();
}
