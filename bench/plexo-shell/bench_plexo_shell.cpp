// plexo's shell: the file selector's listing of a folder of 10,000 entries
// (whole process) beside `ls -f | sort -f` (the peer lists the same folder
// unsorted and sorts it ignoring case, without looking at each entry); and a
// torus of 80,000 triangles imported through the OBJ plug-in (the converter
// run as a program, then its model read) beside running the converter
// directly and reading its model, so the difference is the plug-in's own cost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "shell/Allocator.h"
#include "shell/ProgramState.h"
#include "store/Accessors.h"
#include "store/Converters.h"
#include "store/ModelFileIO.h"
#include "store/ModelReader.h"
#include "store/Records.h"
#include "store/Storage.h"
#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/Scratch.h"
#include "tvbench/TorusObj.h"

namespace {

const int Entries = 10000;
const int Rings = 200, Segments = 200;  // 80,000 triangles

std::string Folder() {
  static std::string folder = [] {
    std::string f = tvbench::scratchFolder("plexo_shell") + "/many";
    mkdir(f.c_str(), 0755);
    for (int i = 0; i < Entries; ++i) {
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
  }();
  return folder;
}

long Lines(const std::string &path) {
  std::ifstream in(path);
  long n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

void BM_SelectorListing(benchmark::State &state) {
  std::string out = tvbench::scratchFolder("plexo_shell") + "/listing";
  tvbench::run({LIST_FOLDER, Folder()}, out);  // warm-up
  tvbench::runEach(state, {LIST_FOLDER, Folder()}, out);
  state.counters["entries"] = double(Lines(out));
}

void BM_LsSortPeer(benchmark::State &state) {
  std::string out = tvbench::scratchFolder("plexo_shell") + "/peer";
  std::vector<std::string> words = {"sh", "-c", "ls -f \"$0\" | sort -f", Folder()};
  tvbench::run(words, out);
  tvbench::runEach(state, words, out);
  state.counters["entries"] = double(Lines(out) - 2);  // ls -f lists . and .. too
}

std::string Obj() {
  static std::string path = [] {
    std::string p = tvbench::scratchFolder("plexo_shell") + "/torus.obj";
    tvbench::writeTorusObj(p, Rings, Segments, false);
    return p;
  }();
  return path;
}

std::string ConverterPath() { return tvbench::stagePath("plexo/converters/to_Plexo/obj_to_Plexo"); }

long Polygons() {
  long n = 0;
  for (Object *o = *FirstObject(); o; o = o->Next)
    for (Polygon *p = o->FirstPolygon; p; p = p->Next) ++n;
  return n;
}

void BM_ImportThroughPlugin(benchmark::State &state) {
  setenv("TMPDIR", tvbench::scratchFolder("plexo_shell").c_str(), 1);
  ::Converter importer = {nullptr, CopyOfString(ConverterPath().c_str()), CopyOfString("OBJ"),
                        CopyOfString(".obj")};
  Importer = &importer;
  std::string folder = tvbench::scratchFolder("plexo_shell");
  DoImport(folder.c_str(), "torus.obj");  // warm-up
  for (auto _ : state) {
    ResetStorage();
    DoImport(folder.c_str(), "torus.obj");
  }
  state.counters["polygons"] = double(Polygons());
  Importer = nullptr;
}

void BM_ConverterThenRead(benchmark::State &state) {
  // Run by hand, the converter writes torus.plexo beside torus.obj.
  std::string model = tvbench::scratchFolder("plexo_shell") + "/torus.plexo";
  tvbench::run({ConverterPath(), Obj()});
  for (auto _ : state) {
    if (!tvbench::run({ConverterPath(), Obj()})) state.SkipWithError("converter failed");
    ResetStorage();
    PlexoError = 0;
    if (!ReadPlexo(model.c_str())) state.SkipWithError("read failed");
  }
  state.counters["polygons"] = double(Polygons());
}

BENCHMARK(BM_SelectorListing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LsSortPeer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ImportThroughPlugin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ConverterThenRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
  InitialiseStorage();
  FileErrorOk = 1;
  (void)Obj();
  tvbench::describePeer("the listing: ls -f | sort -f of the same folder; the import: the converter run directly "
                        "and its model read, both whole processes");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
