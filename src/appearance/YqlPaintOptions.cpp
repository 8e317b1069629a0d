/*
 * Keeps a list of paint program records, one of them current, and runs the current one on an image
 * file. The constructor creates the two resources and then fills the list from the installation's
 * folders; programs named later are appended to it and become current. A record has a folder name,
 * a title and a path: lookups go by folder name, while the resources hold title and path. The
 * current program is an index into the list, with -1 for none, so it stays valid when the list
 * grows, but pointers handed out by the lookups do not.
 */
#include "YqlPaintOptions.h"
#include "YqlWindowHooks.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmResourceMgr.h"
#include "YquString.h"
#include "YquSystem.h"
#include "tv_process.h"


namespace {

// An unset or empty variable gives ".", which makes the paths built from it relative to the
// working directory.
const char* installRoot() {
  const char* root = getenv("VADADEVIZ");
  return root && *root ? root : ".";
}

}  // namespace

YqlPaintOptions::YqlPaintOptions(SoSelection* sel) : YqmTool(sel) {
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) {
    r->create("Paint.programName", nullptr, YqmResourceMgr::STRING, "imgworks", this);
    r->create("Paint.programPath", resourceCB, YqmResourceMgr::STRING, "/usr/sbin/imgworks", this);
  }
  // Comes after the resources are created, because it asks for the stored program name.
  readPrograms();
}

// The hook receives the folder names, not the titles, in the order of the records.
int YqlPaintOptions::activate() {
  YqmTool::activate();
  std::vector<std::string> names;
  for (const Program& p : records) names.push_back(p.name);
  YQU_HOOK(YqlWindowHooks, paintPrograms)(names);
  return 1;
}

int YqlPaintOptions::deactivate(int) { return YqmTool::deactivate(0); }

std::string YqlPaintOptions::paintFolder() { return std::string(installRoot()) + "/subsystems/paint"; }

void YqlPaintOptions::readPrograms() {
  std::vector<std::string> names;
  if (DIR* folder = opendir(paintFolder().c_str())) {
    while (dirent* entry = readdir(folder))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(folder);
  }
  // A directory is read in no fixed order; sorting keeps the order of the records, and so the
  // default program, the same from run to run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) createProgram(name.c_str());
  const char* chosen = YQM_MAIN.resourceMgr ? YQM_MAIN.resourceMgr->getString("Paint.programName") : nullptr;
  // The first record is the default when the stored name matches none, and -1 marks an empty list.
  current = records.empty() ? -1 : 0;
  for (size_t i = 0; chosen && i < records.size(); i++)
    if (records[i].name == chosen) current = (int)i;
}

// For a folder "draw" this reads "draw/draw.pnt" under the paint folder. The first line with
// exactly two words, title and then path, makes the record and ends the reading. Lines without
// words are passed over, and others are reported with their number and skipped.
int YqlPaintOptions::createProgram(const char* folderName) {
  std::string file = paintFolder() + "/" + folderName + "/" + folderName + ".pnt";
  FILE* in = fopen(file.c_str(), "r");
  if (!in) {
    YqmError::userError("Error opening paint program file: ", file.c_str());
    return 0;
  }
  char line[1024];
  char* words[520];
  int number = 0, made = 0;
  while (!made && fgets(line, sizeof line, in)) {
    number++;
    int count = YquString::parseLine(line, words, '#');
    if (count == 0) continue;
    if (count == 2) {
      records.push_back({folderName, words[0], words[1]});
      made = 1;
    } else if (YQM_MAIN.info) {
      char text[1200];
      snprintf(text, sizeof text, "Error parsing file %s at line %d", file.c_str(), number);
      YQM_MAIN.info->info(text, nullptr, nullptr, nullptr, 1);
    }
  }
  fclose(in);
  return made;
}

// The title "Paint Pro (v2)" gives the folder name "Paint_Pro__v2_", while the record keeps the
// title unchanged. The new record lives in memory; no folder or ".pnt" file is written. A non-null
// name must point to at least 1024 bytes.
int YqlPaintOptions::createProgram(const char* title, const char* path, char* name) {
  char folder[1024];
  snprintf(folder, sizeof folder, "%s", title ? title : "");
  for (char* c = folder; *c; c++)
    if (strchr(" ()[]", *c)) *c = '_';
  records.push_back({folder, title ? title : "", path ? path : ""});
  current = (int)records.size() - 1;
  if (name) snprintf(name, 1024, "%s", folder);
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) {
    // The title is stored before the path, since resourceCB pairs a new path with whatever title
    // is stored at that moment.
    r->setString("Paint.programName", title ? title : "");
    r->setString("Paint.programPath", path ? path : "");
  }
  return 1;
}

int YqlPaintOptions::setProgram(const char* title, const char* path, char* name) {
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) {
    r->setString("Paint.programName", title ? title : "");
    r->setString("Paint.programPath", path ? path : "");
  }
  for (size_t i = 0; i < records.size(); i++) {
    // Title and path must both match, so a known title with another path becomes a new record.
    // Null counts as empty in the comparison.
    if (records[i].title == (title ? title : "") && records[i].path == (path ? path : "")) {
      current = (int)i;
      if (name) snprintf(name, 1024, "%s", records[i].name.c_str());
      return 0;
    }
  }
  return createProgram(title, path, name);
}

// A null name means the current program. If two records share a folder name, the first one is
// found.
const YqlPaintOptions::Program* YqlPaintOptions::find(const char* name) const {
  if (!name) return getCurrentProgram();
  for (const Program& p : records)
    if (p.name == name) return &p;
  return nullptr;
}

// The text belongs to the record, so copy it before adding programs: a growing list can move its
// records. Null means no such program.
const char* YqlPaintOptions::getProgramTitle(const char* name) const {
  const Program* p = find(name);
  return p ? p->title.c_str() : nullptr;
}

const char* YqlPaintOptions::getProgramPath(const char* name) const {
  const Program* p = find(name);
  return p ? p->path.c_str() : nullptr;
}

const YqlPaintOptions::Program* YqlPaintOptions::getCurrentProgram() const {
  return current >= 0 && current < (int)records.size() ? &records[current] : nullptr;
}

int YqlPaintOptions::isAProgramTitle(const char* title) const {
  for (const Program& p : records)
    if (title && p.title == title) return 1;
  return 0;
}

int YqlPaintOptions::isAProgramPath(const char* path) const {
  for (const Program& p : records)
    if (path && p.path == path) return 1;
  return 0;
}

void YqlPaintOptions::programInfo(const char* title) {
  for (const Program& p : records) {
    if (title && p.title == title) {
      // The title finds the record, but the file is located by the record's folder name.
      std::string file = paintFolder() + "/" + p.name + "/" + p.name + ".info";
      YqmError::userInfoText(file.c_str(), nullptr);
      return;
    }
  }
  YqmError::userError("Could not find paint program: ", title ? title : "");
}

int YqlPaintOptions::paint(const char* image) {
  const Program* p = getCurrentProgram();
  if (!p) {
    YqmError::userError("Current paint program not set. Please select a paint program from the "
                        "\"Paint Options Setup\" menu.");
    return 0;
  }
  std::string file = image && *image ? image : std::string(installRoot()) + "/resources/Tarvo.rgb";
  // A bare program name is looked for in the installation's programs first.
  std::string program = p->path;
  // A path with a slash is used as it is. The bare name "draw" becomes "bin/draw" under the
  // installation root if that file is readable, and otherwise stays bare.
  if (program.find('/') == std::string::npos) {
    std::string own = std::string(installRoot()) + "/bin/" + program;
    if (YquSystem::fileIsReadable(own.c_str())) program = own;
  }
  // The array borrows the text of both strings, so they must stay alive and unchanged until the
  // run returns.
  const char* argv[] = {program.c_str(), file.c_str(), nullptr};
  tvproc::Outcome outcome = tvproc::run(argv);
  // Only a failed start counts as an error; the program's own exit status is not looked at.
  if (!outcome.started()) {
    YqmError::userError("Could not start paint program: ", program.c_str());
    return 0;
  }
  return 1;
}

// Reacts to the path alone and takes the title from the stored resource. A pair already known just
// becomes current; otherwise setProgram adds it.
void YqlPaintOptions::resourceCB(const char* key, void* data, void* value) {
  YqlPaintOptions* tool = (YqlPaintOptions*)data;
  if (!tool || !key || !value || strcmp(key, "Paint.programPath") != 0) return;
  const char* title = YQM_MAIN.resourceMgr ? YQM_MAIN.resourceMgr->getString("Paint.programName") : "";
  tool->setProgram(title, (const char*)value, nullptr);
}
