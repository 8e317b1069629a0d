// A palette manager: palettes are folders whose files are their items. It
// finds the system, personal, project and remote palettes, keeps which one is
// current and which item is selected, offers the Palette and item menus with
// their dialogs, and leaves showing and writing items to its owner through
// two callbacks. The material and texture tools each own one.
#pragma once

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

struct YqxPaletteEntry {
  std::string name;  // shown in the menus; for system and personal palettes the folder's name
  std::string path;  // the folder holding it; "." for the project palette; a remote palette's own folder
  int kind;
  Widget selectEntry;
  Widget copyEntry;
};

struct YqxPaletteButton {
  std::string name;  // "separator" makes a separator line
  XtCallbackProc callback;
  XtPointer clientData;
  int needsSelection;
  int needsWritable;
  Widget widget;
};

class YqxPalette {
 public:
  enum paletteListType { GRAPHICAL = 0, FILE_LIST = 1 };
  enum Kind { SYSTEM = 0, PERSONAL = 1, PROJECT = 2, REMOTE = 3 };
  enum LoadMode { LINK = 0, COPY = 1, SESSION = 2 };
  typedef void (*SelectCB)(void* data, const char* folder);
  typedef void (*SaveCB)(void* data, const char* folder, const char* name);

  YqxPalette(const char* kindName, const char* systemRoot, const char* personalFolder,
             SelectCB selectCB, SaveCB saveCB, void* callbackData, const char* defaultName);
  virtual ~YqxPalette();

  Widget build(Widget parent, Widget nameLabel, Widget statusLabel);
  virtual Widget buildWidget(Widget parent);
  int addCustomBtn(const char* name, XtCallbackProc callback, XtPointer clientData,
                   int needsSelection, int needsWritable);

  void createPalettes();
  void getPaletteNamesAndLoad();
  void switchPalette(int index);
  void loadPaletteItems();
  void select(const char* itemName);
  void setListType(paletteListType type);

  const char* getPalettePath();
  const char* getPalettePath(int index);
  const char* getPaletteName();
  int getType();
  void setPersonalPalDir(const char* folder);

  int createNewPalette(const char* name, int switchToIt);
  int loadNewPalette(const char* sourceFolder, const char* name);
  int renamePalette(const char* newName);
  int removePalette();
  int loadNewObject(const char* file);
  void saveObject(const char* name);
  void removeObject();
  int transfer(int destination);

  // A name that is one path component: not empty, no "/", not "." or "..".
  static int isPlainName(const char* name);
  // Refuses, with an error, a path longer than the system takes.
  static int pathFits(const std::string& path);

  // State the owners and the tests read.
  int getCurrent() const { return current; }
  const std::vector<YqxPaletteEntry*>& entries() const { return palettes; }
  const std::string& getSelected() const { return selected; }
  const std::string& getPersonalDir() const { return personalFolder; }
  const std::string& getSystemRoot() const { return systemRoot; }
  const std::string& getKindName() const { return kindName; }
  // The load mode the "Load Palette" window chose.
  int loadMode;
  paletteListType listType;

  // Menu entries and dialog parts, none before `build` or while a dialog is
  // closed.
  Widget topWidget, projectToggle, systemMenu, personalMenu, transferMenu;
  Widget itemRemove, transferCascade, itemLoad, itemSave, paletteRemoveButton, paletteRenameButton,
      paletteNewButton, paletteLoadButton;
  Widget newDialog, loadDialog, renameDialog, saveDialog, loadItemDialog;
  Widget newNameField, saveNameField, loadNameField, renameNameField, loadPaletteSelector,
      loadObjectSelector;
  std::vector<YqxPaletteButton> buttons;

 private:
  std::string kindName;
  std::string defaultName;
  Widget parentWidget;
  Widget nameLabel, statusLabel;
  int current;
  std::string selected;
  std::vector<YqxPaletteEntry*> palettes;
  int rebuildPending;
  std::string personalFolder;
  std::string systemRoot;
  std::string pathBuffer;
  SelectCB selectCB;
  SaveCB saveCB;
  void* callbackData;

  void clearList();
  void readRoot(const std::string& root, int kind, size_t firstPlace);
  void addPaletteMenuEntry(int index);
  void removePaletteMenuEntry(int index);
  void updatePaletteName();
  void updateSensitivity();
  int writable() const;
  int refuseKind(const char* verb);
  int findProjectPalette() const;
  bool placeFree(const std::string& target, const char* what);

  Widget createDialog(const char* name, const char* title, int width, int height, int x, int y,
                      Widget& dialog, Widget entry);
  void closeDialog(Widget& dialog, Widget entry);
  friend struct YqxPaletteMenus;
};
