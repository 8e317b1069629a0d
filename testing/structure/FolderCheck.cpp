#include "FolderCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "IncludeLines.h"
#include "StaticRegistrations.h"

namespace fs = std::filesystem;

namespace structure {

namespace {

using Names = std::vector<std::string>;

bool codeFile(const fs::path& p) {
  static const std::set<std::string> extensions{".h", ".hpp", ".c", ".cc", ".cpp", ".cxx"};
  return extensions.count(p.extension().string()) != 0;
}

std::string stemOf(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string joined(const Names& names, const char* between) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : between) + n;
  return out;
}

// What the check derives from the model once: who compiles what, and the
// targets and libraries of each folder.
class Index {
 public:
  explicit Index(const BuildModel& model) : model_(model) {
    for (const auto& [name, target] : model.targets) {
      for (const std::string& dir : target.includeDirs)
        if (dir.compare(0, model.sourceDir.size() + 1, model.sourceDir + "/") == 0) allIncludeDirs_.insert(dir);
      folderTargets_[target.folder].insert(name);
      if (target.library()) folderLibraries_[target.folder].insert(name);
      for (const std::string& source : target.sources) {
        compiledBy_[source].insert(name);
        std::string folder = model.folderOf(source);
        folderTargets_[folder].insert(name);
        if (target.library()) {
          folderOwners_[folder].insert(name);
          stemLibraries_[stemOf(source)].insert(name);
        }
      }
    }
  }

  // The code files of the build's folders; a subfolder holding a
  // CMakeLists.txt is a folder of its own or no part of the build, and a
  // build tree inside the source tree is none of it either.
  Names codeFiles() const {
    Names files;
    for (const std::string& folder : model_.folders) {
      fs::path root = folder == "." ? fs::path(model_.sourceDir) : fs::path(model_.sourceDir) / folder;
      std::vector<fs::path> todo{root};
      while (!todo.empty()) {
        fs::path dir = todo.back();
        todo.pop_back();
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
          const fs::path& p = entry.path();
          if (entry.is_directory(ec)) {
            bool apart = p.filename().string()[0] == '.' || fs::exists(p / "CMakeLists.txt") ||
                         fs::exists(p / "CMakeCache.txt");
            if (!apart) todo.push_back(p);
          } else if (codeFile(p)) {
            files.push_back(relative(p.string()));
          }
        }
      }
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  std::string relative(const std::string& path) const {
    const std::string& root = model_.sourceDir;
    return path.compare(0, root.size() + 1, root + "/") == 0 ? path.substr(root.size() + 1) : path;
  }

  // The targets a file is built for: those that compile it; for a header,
  // those that compile the source of the same name, else its folder's
  // libraries, else its folder's targets. `all` says whether each of them
  // builds the file (else any one).
  Names targetsOf(const std::string& file, const std::string& folder, bool& all) const {
    all = true;
    if (const std::set<std::string>* s = find(compiledBy_, file)) return Names(s->begin(), s->end());
    all = false;
    for (const char* ext : {".cpp", ".c", ".cc", ".cxx"})
      if (const std::set<std::string>* s = find(compiledBy_, stemOf(file) + ext)) return Names(s->begin(), s->end());
    if (const std::set<std::string>* s = find(folderLibraries_, folder)) return Names(s->begin(), s->end());
    if (const std::set<std::string>* s = find(folderOwners_, folder)) return Names(s->begin(), s->end());
    if (const std::set<std::string>* s = find(folderTargets_, folder)) return Names(s->begin(), s->end());
    return {};
  }

  // The libraries that hold a header: that compile its source of the same
  // name, else those of its folder, else those that compile its folder's files.
  Names librariesOf(const std::string& header, const std::string& folder) const {
    if (const std::set<std::string>* s = find(stemLibraries_, stemOf(header))) return Names(s->begin(), s->end());
    if (const std::set<std::string>* s = find(folderLibraries_, folder)) return Names(s->begin(), s->end());
    if (const std::set<std::string>* s = find(folderOwners_, folder)) return Names(s->begin(), s->end());
    return {};
  }

  // Where an include resolves, relative to the source tree; empty when it
  // is outside the tree or not found. First as the file's own targets
  // compile it; else, as a header is compiled in whatever includes it,
  // through any include folder of the build that holds that name alone.
  std::string resolve(const std::string& file, const IncludeLine& include, const Names& targets) const {
    Names dirs;
    if (include.quoted) dirs.push_back((fs::path(model_.sourceDir) / file).parent_path().string());
    for (const std::string& t : targets)
      for (const std::string& dir : model_.targets.at(t).includeDirs) dirs.push_back(dir);
    for (const std::string& dir : dirs) {
      std::string found = inTree(fs::path(dir) / include.name);
      if (!found.empty()) return found == "-" ? std::string() : found;
    }
    auto known = anywhere_.find(include.name);
    if (known != anywhere_.end()) return known->second;
    std::set<std::string> found;
    for (const std::string& dir : allIncludeDirs_) {
      std::string path = inTree(fs::path(dir) / include.name);
      if (!path.empty() && path != "-") found.insert(path);
    }
    return anywhere_[include.name] = found.size() == 1 ? *found.begin() : std::string();
  }

 private:
  const BuildModel& model_;
  std::map<std::string, std::set<std::string>> compiledBy_, folderTargets_, folderLibraries_, folderOwners_,
      stemLibraries_;
  std::set<std::string> allIncludeDirs_;  // those in the source tree
  mutable std::map<std::string, std::string> anywhere_;  // include name -> its one header, or empty

  // A file's path relative to the source tree; "-" for a file outside it,
  // empty for none.
  std::string inTree(const fs::path& candidate) const {
    std::error_code ec;
    if (!fs::is_regular_file(candidate, ec)) return {};
    std::string found = relative(fs::weakly_canonical(candidate, ec).string());
    return found.empty() || found[0] == '/' ? "-" : found;
  }

  static const std::set<std::string>* find(const std::map<std::string, std::set<std::string>>& m,
                                          const std::string& key) {
    auto it = m.find(key);
    return it == m.end() || it->second.empty() ? nullptr : &it->second;
  }
};

void checkIncludes(const BuildModel& model, const Index& index, const std::string& file,
                   std::vector<Fault>& faults) {
  std::string folder = model.folderOf(file);
  bool all = false;
  Names targets = index.targetsOf(file, folder, all);
  if (targets.empty()) return;  // nothing builds it
  for (const IncludeLine& include : includeLines(model.sourceDir + "/" + file)) {
    std::string header = index.resolve(file, include, targets);
    if (header.empty()) continue;
    std::string to = model.folderOf(header);
    if (to == folder) continue;
    Names libraries = index.librariesOf(header, to);
    std::string text = file + " includes " + header + ", but ";
    if (libraries.empty()) {
      faults.push_back({Fault::Include, folder, to, text + to + " holds no library"});
      continue;
    }
    Names lacking;
    for (const std::string& t : targets) {
      const std::set<std::string>& closure = model.linkClosure(t);
      bool links = std::any_of(libraries.begin(), libraries.end(),
                               [&](const std::string& l) { return closure.count(l) != 0; });
      if (!links) lacking.push_back(t);
    }
    if (all ? !lacking.empty() : lacking.size() == targets.size())
      faults.push_back({Fault::Include, folder, to, text + lacking.front() + " does not link " + joined(libraries, " or ")});
  }
}

void checkAliases(const BuildModel& model, std::vector<Fault>& faults) {
  static const std::regex alias(R"(^\s*add_library\s*\(\s*([^\s()]+)\s+ALIAS\s+([^\s()]+)\s*\))",
                                std::regex::icase);
  for (const std::string& file : model.cmakeFiles) {
    std::ifstream in(model.sourceDir + "/" + file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, alias)) continue;
      auto target = model.targets.find(m[2]);
      if (target == model.targets.end() || target->second.type == "INTERFACE_LIBRARY") continue;
      faults.push_back({Fault::Alias, model.folderOf(file), target->second.folder,
                        file + ":" + std::to_string(n) + ": " + m[1].str() + " is an ALIAS of " + m[2].str()});
    }
  }
}

void checkForeignSources(const BuildModel& model, std::vector<Fault>& faults) {
  for (const auto& [name, target] : model.targets) {
    std::map<std::string, Names> byFolder;
    for (const std::string& source : target.sources) {
      std::string folder = model.folderOf(source);
      if (folder != target.folder) byFolder[folder].push_back(source);
    }
    for (const auto& [folder, sources] : byFolder) {
      std::string text = folder + " adds " + std::to_string(sources.size()) + " file" +
                         (sources.size() == 1 ? "" : "s") + " to " + name + " of " + target.folder + " (" +
                         sources.front() + (sources.size() > 1 ? ", ..." : "") + ")";
      faults.push_back({Fault::ForeignSources, folder, target.folder, text});
    }
  }
}

}  // namespace

FolderCheckResult checkFolders(const BuildModel& model) {
  FolderCheckResult result;
  Index index(model);
  checkAliases(model, result.faults);
  checkForeignSources(model, result.faults);
  for (const std::string& file : index.codeFiles()) {
    ++result.files;
    checkIncludes(model, index, file, result.faults);
    for (const StaticRegistration& r : staticRegistrations(readText(model.sourceDir + "/" + file))) {
      std::string folder = model.folderOf(file);
      result.faults.push_back({Fault::StaticRegistration, folder, folder,
                               file + ":" + std::to_string(r.line) + ": registers at static initialisation: " +
                                   r.what});
    }
  }
  return result;
}

}  // namespace structure
