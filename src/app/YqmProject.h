// One project on disk: a ".tarvo" folder (scene, image and tmp folders, the
// notes and the open or closed marker) or a single ".scene.iv" file. Makes
// new projects, marks them open, asks to save, copies and removes them.
#pragma once

#include <Inventor/SbString.h>

#include <string>

class SoNode;

class YqmProject {
 public:
  enum { PATH_SIZE = 1024 };

  int isSceneFile;
  std::string pathName;
  std::string sceneDir;
  std::string tmpDir;
  std::string imageDir;
  std::string sceneFileName;
  int hasName;
  int changed;
  int autoSaveChanged;
  SoNode* preReadScene;
  // Set when the project's scene file could not be read: saving would write
  // an empty scene over it, so saving is refused.
  int sceneUnreadable;

  static std::string _projectDirName;
  static int _projectCurrDir;
  static std::string _publishDirName;
  static int _publishDirValid;

  YqmProject();
  virtual ~YqmProject();

  int open(const char* name, int showErrors);
  int close();
  int name(const char* newName);
  int done(int cancelAllowed);
  int remove(const char* path, int showErrors);
  int save();
  int openSceneFile(SbString& path);
  SoNode* readSceneFile(const char* path);
  int removeFile(const char* name, int noEffect, int inSceneDir);
  int copyFile(const char* source, char*& result, int keepApart);
  void setActive(int open);
  char* getNotes();
  int setNotes(const char* text);
  void setHasName(int flag);
  const char* getName() const;
  const char* getSceneFileName(int autoSave);
  const char* getPublishPath() const;
  int isValidProject1(const char* path, int showErrors);
  int getFullPathName(const char* name, char (&result)[PATH_SIZE], int sceneFileForm);
  int setPathName(const char* path, int sceneFileForm);
  void setChanged(int flag) { changed = flag; }
  int isChanged() const { return changed; }

  static void init();
  static void setProjectDirName(const char* folder);
  static void setPublishDirName(const char* folder);
  static const char* getPublishDirName() { return _publishDirName.c_str(); }
  static int canRemoveProject(const char* path, int ask);
  static void resourceCreate();
  static void resourceCB(const char* key, void* userData, void* value);
  static void resourceUpdateCB(const char* key, void* userData, char** value);

 private:
  std::string notesPath() const;
  static void checkProjectDir();
};
