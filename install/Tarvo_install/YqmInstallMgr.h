// The installer's state and work: where the system is installed, the source
// it comes from (tape, remote tape, tar files or the distribution folder),
// the install-info file, the optional subsystems and editions, installing and
// removing. Static members only; the installer window (YqiInstall.h) shows
// the state and its callbacks call in here.
#pragma once

#include <X11/Intrinsic.h>

#include <string>

// One optional subsystem: a folder under "subsystems" of the installation.
struct YqmSubsystem {
  Widget (*toggle)();
  const char* label;
  const char* folder;
  float size;     // megabytes
  int installed;  // the folder is in the installation
  int selected;   // wanted: to be installed, or kept
  int exclusion;  // the edition number whose choice deselects the row; 0 none
};

// One edition of the product.
struct YqmEdition {
  Widget (*toggle)();
  const char* code;     // passed to the install script
  const char* program;  // the edition's program file, PROGRAM of the info file
  int number;
};

// The install state. Texts are at most 1023 characters.
struct YqmInstallInfo {
  int installed;
  int installedThisRun;
  int edition;  // row of the edition table
  char version[1024];
  char date[1024];
  char location[1024];  // the folder that holds "Tarvo_system"
  char source[1024];    // the text under "Device to read from:"
  char host[1024];
  // YqmInstallMgr::Tape ... CdRom; CD-ROM (the distribution's folder) at
  // start: this system reads no tapes.
  int sourceKind = 3;
  // The folder of the installer's own file: the distribution it installs.
  char distributionFolder[1024];
  int editionChanged;
  int subsystemsAdded;
  int subsystemsRemoved;
};

class YqmInstallMgr {
 public:
  enum SourceKind { Tape = 0, RemoteTape = 1, TarFile = 2, CdRom = 3 };
  static constexpr int kSubsystems = 10;
  static constexpr int kEditions = 4;

  static YqmInstallInfo _info;
  static char _infoFile[1024];
  static int _isRoot;
  static char _progName[1024];
  // The outermost folder this run made for the location (empty: none); the
  // removal takes it away again when it is left empty.
  static std::string _madeFolder;
  static YqmSubsystem _subsystems[kSubsystems];
  static YqmEdition _editions[kEditions];

  // --- state, sources and the install-info file
  static void start(int argc, char** argv);
  static void init();
  static int initInfo();
  static int initDiskSpace();
  static float requiredSpace();
  // Status line: the joined texts into the label, and onto the standard
  // output when they differ from the last ones.
  static void info(Widget label, const char* t1, const char* t2 = nullptr,
                   const char* t3 = nullptr, const char* t4 = nullptr);
  // Deletes the progress file and ends the program with status 0.
  static void close();
  static int checkIfRoot();
  static int getInstallInfo();
  static int writeInstallInfo(const char* path);
  // The PATH value of an install-info file; empty when there is none.
  static std::string recordedPath(const char* file);
  // The user's own install-info file, "$HOME/.Tarvo_inst".
  static std::string userInfoFile();
  static void setInstallInfo(const char* root);
  static int setLocation(const char* location);
  static int isValidInstallPath(const char* location);
  static void setReadText(const char* text);
  static void setReadFrom(int kind);
  static int isInstalled(Widget = nullptr) { return _info.installed; }
  static int isRunningOnServer();
  static const char* getPath() { return _info.location; }
  static const char* getInstallHostname() { return _info.host; }
  static int getReadFrom() { return _info.sourceKind; }
  static int installedInThisSession() { return _info.installedThisRun; }
  // "<location>/Tarvo_system".
  static std::string root();

  // --- subsystems, editions, removal, icons, desktop and translators
  static int setSubsystem(Widget toggle, int on);
  static void setProduct();
  static int getProduct();
  static void setProductUI();
  static const char* getProductName();
  static const char* getProductName(const char* code);
  static const char* getProductCode();
  static const char* getProductCode(const char* program);
  static void remove();
  static int removeSubsystems();
  static int removeAll();
  static void listUsers();
  static void selectUser(const char* user);
  static const char* getHomeDir(const char* user);
  static void installIcon_icon();
  static void installDesktop();
  static void installTranslators();
  static void runApp();
  // The name of an executable of the installation that runs now, or empty.
  static std::string runningProgram();

  // --- installing
  static int install();
  static int copyInstall(const char* source, int ask);
  // The progress file of this run (empty until it is written).
  static const char* progressFile();
};
