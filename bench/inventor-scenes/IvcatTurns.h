// What the benchmarks of this folder share: their scratch folders, the count
// that open_scene gives, and our programs taking turns beside ivcat.
#pragma once

#include <string>
#include <vector>

#include "tvbench/Turns.h"

namespace ivbench {

// Makes the folder (it may exist) and returns its path.
std::string makeFolder(const std::string& path);

// The objects that open_scene opens from the scene, or -1.
long objectsOpened(const std::string& scene);

struct IvcatTurns {
  bool ok = false;        // false: a program failed (it was said)
  double loadBefore = 0;  // the load average before the runs
  std::vector<tvbench::TurnsResult> medians;  // wall-clock, one per program of ours, beside its ivcat
};

// Each program of ours (labels[k] runs words[k]) takes turns beside an ivcat
// run of its own reading the scene and writing it as text into the folder
// (in Inventor's binary form with `binaryPeer`), so that one slow peer run
// weighs on one ratio only: a warm-up each, then five rounds.
IvcatTurns turnsBesideIvcat(const std::vector<std::string>& labels, const std::vector<std::vector<std::string>>& words,
                            const std::string& scene, const std::string& folder, bool binaryPeer = false);

}  // namespace ivbench
