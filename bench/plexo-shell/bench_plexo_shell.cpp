// plexo's shell: the file selector's listing of folders of 10,000, 20,000
// and 40,000 entries (whole process, the selector's code in a program of the
// bench's) taking turns with `ls -f | sort -f` (the peer lists the same
// folder unsorted and sorts it ignoring case, without looking at each
// entry); and tori of 80,000, 160,000 and 320,000 triangles imported through
// the OBJ plug-in (the converter run as a program, then its model read)
// taking turns with running the converter directly and reading its model, so
// that the difference is the plug-in's own cost. A warm-up of each side,
// five rounds, medians, growth.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "toolkit/Allocator.h"
#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/Converters.h"
#include "store/ModelFileIO.h"
#include "store/ModelReader.h"
#include "store/Records.h"
#include "store/Storage.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/ScaledTurns.h"
#include "tvbench/Scratch.h"
#include "tvbench/TorusObj.h"

namespace {

const int Entries = 10000;  // at 1x
const int Rings = 200, Segments = 200;  // 80,000 triangles at 1x

// A folder of `entries` entries, one in ten a folder, the names in mixed case.
std::string MakeFolder(int entries) {
  std::string f = tvbench::scratchFolder("plexo_shell") + "/many" + std::to_string(entries);
  mkdir(f.c_str(), 0755);
  for (int i = 0; i < entries; ++i) {
    char name[64];
    snprintf(name, sizeof name, "/%c%05d%s", "aBcD"[i % 4], i, i % 10 ? ".plexo" : "");
    std::string path = f + name;
    if (i % 10 == 0) {
      mkdir(path.c_str(), 0755);
    } else {
      close(open(path.c_str(), O_WRONLY | O_CREAT, 0644));
    }
  }
  return f;
}

long Lines(const std::string &path) {
  std::ifstream in(path);
  long n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

void CompareListings() {
  tvbench::ScaledTurns table("entries");
  for (int scale : {1, 2, 4}) {
    std::string folder = MakeFolder(Entries * scale), ours = tvbench::scratchFolder("plexo_shell") + "/listing",
                peer = tvbench::scratchFolder("plexo_shell") + "/peer";
    std::vector<tvbench::TurnJob> jobs = {{"selector listing", {LIST_FOLDER, folder}},
                                          {"ls -f | sort -f", {"sh", "-c", "ls -f \"$0\" | sort -f", folder}}};
    jobs[0].outputPath = ours;
    jobs[1].outputPath = peer;
    if (!table.measure(std::to_string(Entries * scale), jobs, {1, -1})) return;
    tvbench::checkCounts("entries listed", Lines(ours), Lines(peer) - 2);  // ls -f lists . and .. too
    std::filesystem::remove_all(folder);
  }
}

std::string ConverterPath() { return tvbench::stagePath("plexo/converters/to_Plexo/obj_to_Plexo"); }

long Polygons() {
  long n = 0;
  for (Object *o = *FirstObject(); o; o = o->Next)
    for (Polygon *p = o->FirstPolygon; p; p = p->Next) ++n;
  return n;
}

void CompareImports() {
  std::string folder = tvbench::scratchFolder("plexo_shell"), obj = folder + "/torus.obj",
              model = folder + "/torus.plexo";
  setenv("TMPDIR", folder.c_str(), 1);
  ::Converter importer = {nullptr, CopyOfString(ConverterPath().c_str()), CopyOfString("OBJ"), CopyOfString(".obj")};
  tvbench::TurnsResult before;
  for (int scale : {1, 2, 4}) {
    tvbench::writeTorusObj(obj, Rings * scale, Segments, false);
    long ours = 0, peer = 0;
    auto plugIn = [&] {
      ResetStorage();
      Importer = &importer;
      double ms = tvbench::millisecondsOf([&] { DoImport(folder.c_str(), "torus.obj"); });
      Importer = nullptr;
      ours = Polygons();
      return ms;
    };
    auto direct = [&] {
      ResetStorage();
      PlexoError = 0;
      double ms = tvbench::millisecondsOf([&] {
        if (tvbench::run({ConverterPath(), obj})) ReadPlexo(model.c_str());
      });
      peer = Polygons();
      return ms;
    };
    double startLoad = tvbench::loadAverageNow();
    tvbench::TurnsResult now = tvbench::takeTurns(plugIn, direct);
    tvbench::printTurnsLine(std::to_string(2 * Rings * scale * Segments) + " triangles", now,
                            scale == 1 ? nullptr : &before, "ms");
    printf("  (import through the plug-in / converter run and model read; load average %.1f before, %.1f after)\n",
           startLoad, tvbench::loadAverageNow());
    tvbench::checkCounts("polygons", ours, peer);
    before = now;
    unlink(obj.c_str());
    unlink(model.c_str());
  }
  ResetStorage();
}

}  // namespace

int main() {
  InitialiseStorage();
  FileErrorOk = 1;
  tvbench::describePeer("the listing: ls -f | sort -f of the same folder; the import: the converter run directly "
                        "and its model read, both whole processes");
  CompareListings();
  CompareImports();
  std::filesystem::remove_all(tvbench::scratchFolder("plexo_shell"));
  return tvbench::comparisonStatus();
}
