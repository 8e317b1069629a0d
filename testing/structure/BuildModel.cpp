/*
 * Builds a model of a CMake project's targets, sources, folders and links from two records in the
 * build folder: the CMake file API's JSON reply and a tab-separated target list. BuildModel::read
 * finds the newest reply index, follows it to the codemodel, loads the list, then lays each
 * target's JSON over the entry of the same name, so links from both records add up. Missing input
 * ends in a runtime_error. The finished model answers which folder holds a path and what a target
 * links to, directly or through others.
 */
#include "BuildModel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Json.h"

namespace fs = std::filesystem;

namespace structure {

// The size check keeps the subtraction from wrapping on short types. "STATIC_LIBRARY" has 14
// characters, so the comparison starts at 6 and matches.
bool Target::library() const { return type.size() > 8 && type.compare(type.size() - 8, 8, "_LIBRARY") == 0; }

namespace {

std::string relativeTo(const std::string& root, const std::string& path) {
  if (path == root) return ".";
  // The added slash stops a sibling from matching: under root "/src", "/src/lib" gives "lib" but
  // "/src-old/lib" stays as it is.
  if (path.compare(0, root.size() + 1, root + "/") == 0) return path.substr(root.size() + 1);
  return path;  // outside the tree: stays absolute
}

// The newest index file of the reply folder.
std::string replyIndex(const std::string& reply) {
  std::vector<std::string> indexes;
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields no entries and ends in the
  // exception below.
  for (const auto& entry : fs::directory_iterator(reply, ec)) {
    std::string name = entry.path().filename().string();
    if (name.compare(0, 6, "index-") == 0) indexes.push_back(entry.path().string());
  }
  if (indexes.empty()) throw std::runtime_error("no file API reply in " + reply);
  // CMake names index files so that the last in name order is the current one.
  std::sort(indexes.begin(), indexes.end());
  return indexes.back();
}

// The result refers into `index`, which must outlive it.
const Json& replyOf(const Json& index, const char* kind) {
  const Json& reply = index["reply"][kind];
  if (!reply.has("jsonFile")) throw std::runtime_error(std::string("the file API gave no ") + kind + " reply");
  return reply["jsonFile"];
}

// Links from a target's dependencies: what add_dependencies adds orders the
// build only.
void addDependencies(const Json& target, const std::map<std::string, std::string>& nameOfId, Target& out) {
  const Json& graph = target["backtraceGraph"];
  for (const Json& dep : target["dependencies"].items()) {
    if (dep.has("backtrace")) {
      // A dependency holds an index into the nodes, and a node an index into the commands; one
      // without either counts as a link.
      const Json& node = graph["nodes"][static_cast<size_t>(dep["backtrace"].number())];
      if (node.has("command") &&
          graph["commands"][static_cast<size_t>(node["command"].number())].text() == "add_dependencies")
        continue;
    }
    auto it = nameOfId.find(dep["id"].text());
    if (it != nameOfId.end()) out.links.insert(it->second);
  }
}

void readTargetList(const std::string& path, BuildModel& model) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("no target list " + path + " (was ListTargets.cmake read?)");
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
    if (f.size() == 4 && f[0] == "target") {
      // Indexing creates the entry, so a link line may come before its target's line.
      Target& t = model.targets[f[1]];
      t.name = f[1];
      t.type = f[2];
      t.folder = relativeTo(model.sourceDir, f[3]);
    } else if (f.size() == 3 && f[0] == "link") {
      model.targets[f[1]].links.insert(f[2]);
    }
  }
}

}  // namespace

BuildModel BuildModel::read(const std::string& buildDir) {
  std::string reply = buildDir + "/.cmake/api/v1/reply/";
  Json index = Json::parseFile(replyIndex(reply));
  Json codemodel = Json::parseFile(reply + replyOf(index, "codemodel-v2").text());
  BuildModel model;
  // Must be set before the target list is read, which makes its folders relative to this path.
  model.sourceDir = fs::weakly_canonical(codemodel["paths"]["source"].text()).string();
  const Json& config = codemodel["configurations"][0];
  for (const Json& dir : config["directories"].items()) model.folders.push_back(dir["source"].text());

  readTargetList(buildDir + "/structure-targets.txt", model);

  std::map<std::string, std::string> nameOfId;
  // All names are gathered first, since a target may depend on one listed later.
  for (const Json& t : config["targets"].items()) nameOfId[t["id"].text()] = t["name"].text();
  for (const Json& entry : config["targets"].items()) {
    Json target = Json::parseFile(reply + entry["jsonFile"].text());
    Target& t = model.targets[target["name"].text()];
    t.name = target["name"].text();
    t.type = target["type"].text();
    t.folder = target["paths"]["source"].text();
    for (const Json& source : target["sources"].items()) {
      const std::string& path = source["path"].text();
      if (!source["isGenerated"].truth() && !path.empty() && path[0] != '/') t.sources.push_back(path);
    }
    for (const Json& group : target["compileGroups"].items())
      for (const Json& include : group["includes"].items()) {
        const std::string& dir = include["path"].text();
        // Compile groups often repeat a folder; the first occurrence fixes its place in the order.
        if (std::find(t.includeDirs.begin(), t.includeDirs.end(), dir) == t.includeDirs.end())
          t.includeDirs.push_back(dir);
      }
    addDependencies(target, nameOfId, t);
  }

  Json files = Json::parseFile(reply + replyOf(index, "cmakeFiles-v1").text());
  for (const Json& input : files["inputs"].items()) {
    if (input["isExternal"].truth() || input["isCMake"].truth() || input["isGenerated"].truth()) continue;
    const std::string& path = input["path"].text();
    if (!path.empty() && path[0] != '/') model.cmakeFiles.push_back(path);
  }
  return model;
}

std::string BuildModel::folderOf(const std::string& path) const {
  std::string best = ".";
  for (const std::string& folder : folders) {
    bool holds = folder != "." && (path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0);
    // The deepest folder wins: with "lib" and "lib/gui", "lib/gui/a.cpp" belongs to "lib/gui",
    // while "library/a.cpp" falls back to ".".
    if (holds && (best == "." || folder.size() > best.size())) best = folder;
  }
  return best;
}

// The set includes the target itself, even when the name is unknown. Results are cached, so links
// changed after the first call for a target do not show.
const std::set<std::string>& BuildModel::linkClosure(const std::string& target) const {
  auto known = closures_.find(target);
  if (known != closures_.end()) return known->second;
  std::set<std::string> seen;
  std::vector<std::string> todo{target};
  while (!todo.empty()) {
    std::string name = todo.back();
    todo.pop_back();
    // Skipping names already seen lets the walk end when targets link in a circle.
    if (!seen.insert(name).second) continue;
    auto it = targets.find(name);
    if (it != targets.end()) todo.insert(todo.end(), it->second.links.begin(), it->second.links.end());
  }
  return closures_[target] = seen;
}

}  // namespace structure
