// The checks of the folders of a configured build:
// - an include of a header of another folder whose library the including
//   file's target does not link (an upward or sideways include);
// - a library target that is an ALIAS of another library of the build;
// - a folder whose sources are compiled into a target of another folder;
// - a registration made by static initialisation.
#pragma once

#include <string>
#include <vector>

#include "BuildModel.h"

namespace structure {

struct Fault {
  enum Kind { Include, Alias, ForeignSources, StaticRegistration };
  Kind kind;
  std::string from, to;  // folders, for the counts per pair (Include, ForeignSources)
  std::string text;      // the line that reports it
};

struct FolderCheckResult {
  std::vector<Fault> faults;
  size_t files = 0;  // C and C++ files read
};

FolderCheckResult checkFolders(const BuildModel& model);

}  // namespace structure
