/*
 * Times our programs against ivcat through one flat job list, in which an ivcat run precedes each
 * program. Failures come back as -1 or as a result whose ok stays false.
 */
#include "IvcatTurns.h"

#include <sys/stat.h>

#include <fstream>

#include "tvbench/Command.h"

namespace ivbench {

std::string makeFolder(const std::string& path) {
  // The result is ignored, which lets an existing folder pass; the parent must already exist.
  mkdir(path.c_str(), 0700);
  return path;
}

long objectsOpened(const std::string& scene) {
  std::string out = scene + ".count";
  if (!tvbench::run({TV_OPEN_SCENE, scene}, out)) return -1;
  std::ifstream in(out);
  long n = -1;
  in >> n;
  return n;
}

IvcatTurns turnsBesideIvcat(const std::vector<std::string>& labels, const std::vector<std::vector<std::string>>& words,
                            const std::string& scene, const std::string& folder, bool binaryPeer) {
  IvcatTurns result;
  std::vector<tvbench::TurnJob> jobs;
  std::vector<std::string> peer = {"ivcat", "-o", folder + "/ivcat_out.iv", scene};
  if (binaryPeer) peer.insert(peer.begin() + 1, "-b");
  for (size_t k = 0; k < labels.size(); k++) {
    jobs.push_back({"ivcat", peer});
    jobs.push_back({labels[k], words[k]});
  }
  result.loadBefore = tvbench::loadAverageNow();
  if (!tvbench::runTurns(jobs, 5)) return result;
  // Jobs alternate peer, ours: labels[1] has its ivcat at index 2 and itself at index 3.
  for (size_t k = 0; k < labels.size(); k++)
    result.medians.push_back({tvbench::median(jobs[2 * k + 1].wallMs), tvbench::median(jobs[2 * k].wallMs)});
  result.ok = true;
  return result;
}

}  // namespace ivbench
