// Checks the folders of a configured build (see FolderCheck.h) and prints
// one line per fault, then the faults counted per pair of folders.
//   structure_check_folders BUILD_DIR
// Ends with 0 when there is no fault, 1 when there are, 2 when the build
// cannot be read.

#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <utility>

#include "BuildModel.h"
#include "FolderCheck.h"

using structure::Fault;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s BUILD_DIR\n", argv[0]);
    return 2;
  }
  try {
    structure::BuildModel model = structure::BuildModel::read(argv[1]);
    structure::FolderCheckResult result = structure::checkFolders(model);
    static const char* const headings[] = {
        "Includes of a folder whose library is not linked:",
        "ALIAS targets standing for another library:",
        "Sources compiled into a target of another folder:",
        "Registrations by static initialisation:",
    };
    std::map<std::pair<std::string, std::string>, int> pairs[4];
    for (int kind = 0; kind < 4; ++kind) {
      bool first = true;
      for (const Fault& f : result.faults) {
        if (f.kind != kind) continue;
        if (first) std::printf("%s\n", headings[kind]);
        first = false;
        std::printf("  %s\n", f.text.c_str());
        ++pairs[kind][{f.from, f.to}];
      }
    }
    for (int kind : {Fault::Include, Fault::ForeignSources}) {
      if (pairs[kind].empty()) continue;
      std::printf("%s per pair of folders:\n", kind == Fault::Include ? "Includes" : "Foreign sources");
      for (const auto& [pair, count] : pairs[kind])
        std::printf("  %s -> %s: %d\n", pair.first.c_str(), pair.second.c_str(), count);
    }
    size_t n = result.faults.size();
    std::printf("Folder check: %zu fault%s in %zu files of %zu folders\n", n, n == 1 ? "" : "s", result.files,
                model.folders.size());
    return n == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "structure_check_folders: %s\n", e.what());
    return 2;
  }
}
