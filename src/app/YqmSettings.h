// The files in which the settings live between runs: the factory file, the
// user resource file under the home folder, or a file the user names.
#pragma once

class YqmSettings {
 public:
  enum windowPositioning { AUTOMATIC = 0, MANUAL = 1 };
  enum settingsType { LOAD = 0, SAVE = 1 };
  enum { TEXT_SIZE = 1024 };

  int loadFrom;  // 0 factory file, 1 user file, 2 a file the user chooses
  char userName[TEXT_SIZE];
  char userFile[TEXT_SIZE];
  char editor[TEXT_SIZE];
  windowPositioning positioning;
  int saveEverySession;

  YqmSettings();
  virtual ~YqmSettings() {}

  void load(const char* fileName);
  void loadUI(const char* fileName);
  int save(const char* path);
  void setWindowPositioning(int kind) { positioning = kind ? MANUAL : AUTOMATIC; }
  void setSaveEverySession(int flag);
  void setUndoLevels(int levels);
  int getUndoLevels();
  void activate(int type);
  void deactivate(int) {}

  // 1 when the file holds only comments and settings lines (or is missing
  // or empty): a file "Save" may write over without asking.
  static int isResourceFile(const char* path);
  static int isUserDirCreated(char* buffer);
  static int createUserDir(const char* path);
  static int isFirstTime();
  static void resourceCB(const char* name, void* userData, void* value);
  static void resourceUpdateCB(const char* name, void* userData, char** value);

 private:
  const char* chooseFile(const char* fileName);
};

class YqmFolders {
 public:
  enum folderKind { PROJECTS = 0, OBJECTS = 1, TEXTURES = 2, MATERIALS = 3, FONTS = 4 };

  virtual ~YqmFolders() {}

  const char* getProjectsFolder(int reset) { return get("Project.directory", reset); }
  const char* getObjectsFolder(int reset) { return get("Object.objectDir", reset); }
  const char* getMaterialFolder(int reset) { return get("Material.paletteDir", reset); }
  const char* getTextureFolder(int reset) { return get("Texture.paletteDir", reset); }
  const char* getFontFolder(int reset) { return get("Text.fontDir", reset); }
  void setProjectsFolder(const char* path) { set("Project.directory", path, 1); }
  void setObjectsFolder(const char* path) { set("Object.objectDir", path, 0); }
  void setMaterialFolder(const char* path) { set("Material.paletteDir", path, 1); }
  void setTextureFolder(const char* path) { set("Texture.paletteDir", path, 1); }
  void setFontFolder(const char* path) { set("Text.fontDir", path, 1); }
  void activate();
  void deactivate() {}

 private:
  const char* get(const char* key, int reset);
  void set(const char* key, const char* path, int callCB);
};
