// The open project and its scene. Waiting for the project on disk and the
// scene and object manager: this holds only what start-up and exit use, an
// untitled project or one scene file shown under the scene selection.
#pragma once

#include <string>

class SoSelection;
class SoSeparator;

class YqmProject {
 public:
  explicit YqmProject(const char* fileName);
  virtual ~YqmProject();

  // Asks to save unsaved changes; 0 when the user cancelled (Cancel offered
  // only when `cancelAllowed`).
  int done(int cancelAllowed);
  void close(int keepAutoSave);
  void setChanged(int flag) { changed = flag; }
  int isChanged() const { return changed; }
  const char* getFileName() const { return fileName.c_str(); }

  // Project-level settings.
  static void init();

 private:
  std::string fileName;
  int changed;
};

class YqmProjectMgr {
 public:
  YqmProjectMgr();
  virtual ~YqmProjectMgr();

  YqmProject* getProject() { return project; }
  SoSelection* getSelection() { return selection; }
  // Opens a project folder or scene file; with a null name a new untitled
  // project. 1 on success.
  int newProject(const char* name, int untitled);
  void loadFile(const char* fileName);

 private:
  YqmProject* project;  // first member: the current project
  SoSelection* selection;
};
