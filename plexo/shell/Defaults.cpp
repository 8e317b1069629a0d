// The home folder search, the defaults file (read at start, written at the
// end and when the preferences close) and its key table.
#include "shell/Defaults.h"

#include "objects/DimensionWindow.h"
#include "objects/ObjectBrowser.h"
#include "objects/SceneBuilder.h"
#include "objects/StructureEditor.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "materials/MaterialEditor.h"
#include "materials/MaterialPalette.h"
#include "materials/TextureAdjust.h"
#include "materials/TextureGizmo.h"
#include "shell/LastSession.h"
#include "solids/Revolve.h"
#include "solids/TextGenerator.h"
#include "solids/VolumeSweeper.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/FileNames.h"
#include "store/MaterialServices.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "tools/Ruler.h"
#include "tools/Tablet.h"
#include "tools/VertexTools.h"
#include "views/GridGizmo.h"
#include "views/MainWindow.h"
#include "views/WorkArea.h"

// Finds the program's home folder and carries settings from one run to the next in a text file of
// "key = value" lines. ReadDefaults tries several folders and then calls ReadDefaultsFile, which
// splits each line into lineKey and lineValue, offers it to one reader after another, replaces
// unusable values and copies window places into the windows' own globals. WriteDefaults goes the
// other way, from the globals through the positions table to the file. DefaultFile links the two:
// reading sets the path that writing uses, so reading has to come first.
char DefaultFile[PathBufferSize] = "";

int PrefsX = 0, PrefsY = 0, PreferencesOpened = 0;

namespace {

// Positions of windows that other parts of the modeller open; kept here so
// that the defaults file keeps them.
struct Position {
  const char *key;
  int count;  // 2 x,y; 3 x,y,h; 4 x,y,w,h
  int values[4];
  // Set once the place has been read from the file or taken from an opened window; only known
  // places are written.
  int known;
};
// The places table and the enum below index this one by number, so its order is fixed: an entry
// put in the middle would shift those after it, such as 10, the object browser. New windows go at
// the end. OffsetGizmo1 has no globals here and just travels from the file read to the file
// written.
Position positions[] = {
    {"MainWindowPosition", 4, {0}, 0}, {"SceneBuilderWindow", 4, {0}, 0},
    {"MaterialPalette", 4, {0}, 0},    {"MaterialEditor", 2, {0}, 0},
    {"StructureEditor", 2, {0}, 0},    {"GridGizmo", 2, {0}, 0},
    {"OffsetGizmo1", 2, {0}, 0},       {"RulerGizmo", 2, {0}, 0},
    {"Tablet", 2, {0}, 0},             {"Dimension", 2, {0}, 0},
    {"ObjectBrowser", 3, {0}, 0},      {"TextureGizmo", 4, {0}, 0},
    {"PreferencesWindow", 2, {0}, 0},  {"AmalgamateWindow", 2, {0}, 0},
    {"RevolveWindow1", 4, {0}, 0},     {"MergeWindow", 4, {0}, 0},
    {"WorkAreaWindow1", 4, {0}, 0},    {"SweeperWindow1", 4, {0}, 0},
    {"TextGeneratorWindow", 2, {0}, 0}, {"ManualTextureWindow", 4, {0}, 0},
    {"QstripTextureWindow", 4, {0}, 0}};
const int PositionCount = int(sizeof positions / sizeof positions[0]);
enum { MainPosition = 0, PreferencesPosition = 12, MergePosition = 15 };

// The places of the object and scene windows: the entry of the table, the
// globals of its values (a size not kept is null) and the opened flag.
struct Place {
  int entry;
  int *values[4];
  int *opened;
};
const Place places[] = {
    {1, {&SceneBuilderX, &SceneBuilderY, &SceneBuilderW, &SceneBuilderH}, &SceneBuilderOpened},
    {4, {&StructX, &StructY, nullptr, nullptr}, &StructureEditorOpened},
    {9, {&DimensionX, &DimensionY, nullptr, nullptr}, &DimensionsOpened},
    {10, {&ObjectBrowserX, &ObjectBrowserY, &ObjectBrowserH, nullptr}, &ObjectBrowserOpened},
    {5, {&GridX, &GridY, nullptr, nullptr}, &GridGizmoOpened},
    {7, {&RulerX, &RulerY, nullptr, nullptr}, &RulerGizmoOpened},
    {13, {&AmalgamateX, &AmalgamateY, nullptr, nullptr}, &AmalgamateOpened},
    {8, {&TabletX, &TabletY, nullptr, nullptr}, &TabletOpened},
    {16, {&WorkAreaX, &WorkAreaY, &WorkAreaW, &WorkAreaH}, &WorkAreaOpened},
    {14, {&RevolveX, &RevolveY, &RevolveW, &RevolveH}, &RevolveOpened},
    {17, {&SweeperX, &SweeperY, &SweeperW, &SweeperH}, &SweeperOpened},
    {18, {&TextGenX, &TextGenY, nullptr, nullptr}, &TextGeneratorOpened},
    {2, {&MatpalX, &MatpalY, &MatpalW, &MatpalH}, &MaterialPaletteOpened},
    {3, {&MateditX, &MateditY, nullptr, nullptr}, &MaterialEditorOpened},
    {11, {&TextureX, &TextureY, &TextureW, &TextureH}, &TextureGizmoOpened},
    {19, {&ManTexX, &ManTexY, &ManTexW, &ManTexH}, &ManualTextureOpened},
    {20, {&QTexX, &QTexY, &QTexW, &QTexH}, &QstripTextureOpened}};

struct Boolean {
  const char *key;
  int *value;
};
// The writer's order. "SelectionsSolid" and "MoveWire" hold each other's
// setting, as files written by earlier versions do.
const Boolean booleans[] = {
    {"SoundEffects", &SoundEffects},       {"WindowLabels", &WindowLabels},
    {"OutlinePolygons", &OutlinePolygons}, {"SolidView", &SolidView},
    {"FastUpdates", &FastUpdates},         {"SelectionsSolid", &MoveWire},
    {"MoveWire", &SelectionsSolid},        {"SingleWhenStill", &SingleWhenStill},
    {"TextureOn", &TextureOn},             {"MoveTexture", &MoveTexture},
    {"BackFace", &Backface},               {"ShowGrid", &GridVisible},
    {"GridOnTop", &GridOnTop},             {"GridSnap", &GridSnap},
    {"HideVertices", &HideVertices},       {"LodScale", &LodScale},
    {"FileBackups", &FileBackups},         {"MatEditGang", &MatEditGang},
    {"Checkpoints", &MakeCheckpointFiles}, {"LoadMaterialsOnNew", &LoadMaterialsOnNew},
    {"LoadTexturesOnNew", &LoadTexturesOnNew}, {"DoAutoLoad", &DoAutoLoad},
    {"SceneBuilderOpen", &SceneBuilderOpen}, {"GridOpen", &GridOpen},
    {"PaletteOpen", &PaletteOpen},         {"ObjectBrowserOpen", &ObjectBrowserOpen},
    {"StructureOpen", &StructureOpen},     {"TextureGizmoOpen", &TextureGizmoOpen}};

// One byte more than the 1000 characters that the scan in ReadDefaultsFile may store, for the
// terminator. ReadKey and the readers below it work on the line last split into these two.
char lineKey[1001], lineValue[1001];

int ReadKey(const char *key) { return strcmp(lineKey, key) == 0; }

// Needs at least count numbers and leaves values untouched otherwise: with count 4, "10,20" yields
// 2 and is refused, as is an empty value, where sscanf returns -1. Extra numbers are ignored. v
// holds four, so count must not exceed 4.
int ReadInts(const char *key, int *values, int count) {
  if (!ReadKey(key)) return 0;
  int v[4];
  int n = sscanf(lineValue, "%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]);
  if (n < count) return 0;
  for (int i = 0; i < count; ++i) values[i] = v[i];
  return 1;
}

// Anything but exactly TRUE, be it "true" or no value at all, switches the setting off.
int ReadBoolean(const char *key, int *value) {
  if (!ReadKey(key)) return 0;
  *value = strcmp(lineValue, "TRUE") == 0;
  return 1;
}

int ReadWord(const char *key, char *buffer) {
  if (!ReadKey(key)) return 0;
  CopyBounded(buffer, lineValue, PathBufferSize);
  return 1;
}

// No space follows the commas, because the reader's %s stops at white space and would lose the
// numbers after it.
void WriteInts(FILE *f, const char *key, const int *values, int count) {
  fprintf(f, "%s = %d", key, values[0]);
  for (int i = 1; i < count; ++i) fprintf(f, ",%d", values[i]);
  fputc('\n', f);
}

void WriteBoolean(FILE *f, const char *key, int value) {
  fprintf(f, "%s = %s\n", key, value ? "TRUE" : "FALSE");
}

// stat follows links, so a link to a folder counts as a folder, as choice b of the installation
// message needs. The -1 for a missing path matches no file type.
int FileType(const char *path) {
  struct stat info;
  if (stat(path, &info) != 0) return -1;
  return int(info.st_mode & S_IFMT);
}

void MigrateDefaults(const char *oldName) {
  std::string old = std::string(HomeDir) + "/" + oldName;
  if (FILE *f = fopen(old.c_str(), "r")) {
    fclose(f);
    rename(old.c_str(), DefaultFile);
  }
}

// The user's home directory: HOME, else the password entry's.
void FindUserHome() {
  const char *home = getenv("HOME");
  if (!home || !*home) {
    struct passwd *pw = getpwuid(getuid());
    home = pw && pw->pw_dir ? pw->pw_dir : "";
  }
  CopyBounded(HomeDir, home, PathBufferSize);
}

int TryHome(const std::string &folder) {
  // PlexoDir is filled before the folder is checked, so after a failure it may hold a rejected
  // candidate; its value counts only once this returns 1.
  if (folder.empty() || !CopyBounded(PlexoDir, folder.c_str(), PathBufferSize)) return 0;
  return CheckHomeFolder(PlexoDir);
}

// The folder of the running program: its own path when it has one, else the
// path the system gives for it.
std::string ProgramFolder(const char *programPath) {
  std::string path = programPath ? programPath : "";
  // A name with no slash was found along the shell's search path and says nothing about the
  // folder, so the system's link to the running program is read instead. readlink adds no
  // terminator, hence the length given to assign.
  if (path.find('/') == std::string::npos) {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    path.assign(buffer, size_t(n));
  }
  char *folder = nullptr, *name = nullptr;
  SplitFileName(path.c_str(), &folder, &name);
  std::string result = folder;
  if (!result.empty() && result[0] != '/') {
    char cwd[PathBufferSize];
    if (!getcwd(cwd, sizeof cwd)) return "";
    result = std::string(cwd) + "/" + result;
  }
  return result;
}

[[noreturn]] void InstallationError() {
  fprintf(stderr,
          "\n\n\n\n\n\n\n\n\n\n\n\n\n\nInstallation error:\a\n"
          "Plexo has not been installed correctly, the Plexo executable and documentation\n"
          "could not be found.\n\n"
          "You should either:\n"
          "a) Place the folder \"Plexo\" in your home directory (/usr/people/yourname)\n"
          "b) Make a link to the folder \"Plexo\", and place that in your home directory\n"
          "   (with the name \"Plexo\")\n");
  exit(1);
}

}  // namespace

// The folder must hold a regular file named Plexo, while a missing manual only brings a warning
// and clears ManualFound. As the program file is tested first, folders without it are turned down
// with no warning.
int CheckHomeFolder(const char *folder) {
  if (FileType(folder) != S_IFDIR) return 0;
  std::string marker = std::string(folder) + "/Plexo";
  if (FileType(marker.c_str()) != S_IFREG) return 0;
  std::string manual = std::string(folder) + "/manual";
  if (FileType(manual.c_str()) != S_IFDIR) {
    fprintf(stderr, "\n\nWarning: could not find Plexo documentation\n");
    ManualFound = 0;
  } else {
    ManualFound = 1;
  }
  return 1;
}

void ReadDefaults(const char *programPath) {
  CrazyColours = 0;
  TextureOn = TextureAvailable;
  MoveTexture = FastTexture;
  FindUserHome();
  // The first folder that passes wins, and the later places are not looked at. PLEXOHOME therefore
  // counts only when the home directory has no usable Plexo folder, and the current directory only
  // when both fail.
  int found = TryHome(std::string(HomeDir) + "/Plexo");
  if (!found) {
    const char *plexoHome = getenv("PLEXOHOME");
    if (plexoHome && *plexoHome) found = TryHome(plexoHome);
  }
  if (!found) {
    char cwd[PathBufferSize];
    if (getcwd(cwd, sizeof cwd)) found = TryHome(cwd);
  }
  if (!found) {
    // The program's own folder, then the installation tree's plexo folder
    // beside the bin folder that holds the program.
    std::string folder = ProgramFolder(programPath);
    char real[PATH_MAX];
    found = TryHome(folder) ||
            (realpath((folder + "/../plexo").c_str(), real) && TryHome(real));
  }
  if (!found) InstallationError();
  ReadDefaultsFile();
}

void ReadDefaultsFile() {
  snprintf(DefaultFile, sizeof DefaultFile, "%s/.plexorc", HomeDir);
  FILE *f = fopen(DefaultFile, "r");
  if (!f) {
    // The old names are tried in turn, and as each rename replaces the one before, the last in
    // this list wins when several exist.
    for (const char *old : {".plexo_defaults", ".Plexo_defaults", ".Plexo_init"})
      MigrateDefaults(old);
    f = fopen(DefaultFile, "r");
  }
  // With no file the checks further down do not run and the settings keep the values they had.
  // DefaultFile is set all the same, so WriteDefaults can create the file.
  if (!f) {
    fprintf(debug, "Defaults file not found...\n");
    return;
  }
  int align1 = 0, align2 = 0, centre = 0, rotation = 0, pathRead = 0, nameRead = 0;
  int circleRead = 0, sphereRead = 0, backgroundRead = 0;
  char line[1001];
  while (fgets(line, sizeof line, f)) {
    // Cleared for each line, because a line with a key but no value stores only the key and would
    // otherwise take the value of the line before. Blank lines make sscanf return less than 1 and
    // are skipped.
    lineKey[0] = lineValue[0] = '\0';
    if (sscanf(line, "%1000s = %1000s", lineKey, lineValue) < 1) continue;
    int v[4];
    if (ReadBoolean("CrazyColours", &CrazyColours)) continue;
    if (ReadInts("BackgroundColour", v, 1)) {
      // WriteDefaults stores the colour as a signed int, and the conversion here brings back the
      // same 32 bits, even from a negative number. The fallback 0x605020, for example, is written
      // as 6311968.
      DefaultWindowBackground = uint32_t(v[0]);
      backgroundRead = 1;
      continue;
    }
    bool matched = false;
    for (Position &p : positions)
      if (ReadInts(p.key, p.values, p.count)) {
        p.known = 1;
        matched = true;
        break;
      }
    if (matched) continue;
    if (ReadInts("RulerSize", &RulerSize, 1)) continue;
    if (ReadInts("TabletAlign1", v, 4)) {
      AlignAX1 = v[0], AlignAY1 = v[1], AlignAX2 = v[2], AlignAY2 = v[3];
      align1 = 1;
      continue;
    }
    if (ReadInts("TabletAlign2", v, 4)) {
      AlignBX1 = v[0], AlignBY1 = v[1], AlignBX2 = v[2], AlignBY2 = v[3];
      align2 = 1;
      continue;
    }
    if (ReadInts("TabletCentre", v, 4)) {
      AlignCX1 = v[0], AlignCY1 = v[1], AlignCX2 = v[2], AlignCY2 = v[3];
      centre = 1;
      continue;
    }
    if (ReadInts("TabletRotation", &TabletRotation, 1)) {
      rotation = 1;
      continue;
    }
    if (ReadKey("EnterMethod")) {
      if (lineValue[0] == 'B') EnterMethodB = 1, EnterMethodA = 0;
      continue;
    }
    if (ReadInts("Mixer", v, 3)) {
      SpectrumY = v[0], MixerX = v[1], MixerY = v[2];
      continue;
    }
    if (ReadInts("NoViewports", &NoViewports, 1)) continue;
    if (ReadInts("CheckpointTime", &CheckpointTime, 1)) continue;
    if (ReadInts("CircleSides", &CircleSides, 1)) {
      circleRead = 1;
      continue;
    }
    if (ReadInts("NewSphereDepth", &NewSphereDepth, 1)) {
      sphereRead = 1;
      continue;
    }
    if (ReadInts("TestVar", &TestVar, 1)) continue;
    if (ReadWord("FilePath", FilePath)) {
      pathRead = 1;
      continue;
    }
    if (ReadWord("FileName", FileName)) {
      nameRead = 1;
      continue;
    }
    if (ReadWord("TextureDir", TextureDir)) continue;
    for (const Boolean &b : booleans)
      if (ReadBoolean(b.key, b.value)) break;
  }
  fclose(f);
  // The tablet's alignment counts only as a whole: one missing line resets all of it, so that
  // values from the file do not mix with leftover ones. The A and B values then become 0, 0, 100,
  // 0.
  if (!(align1 && align2 && centre && rotation)) {
    AlignAX1 = AlignAY1 = AlignAY2 = AlignBX1 = AlignBY1 = AlignBY2 = 0;
    AlignCX1 = AlignCY1 = AlignCX2 = AlignCY2 = 0;
    AlignAX2 = AlignBX2 = 100;
    TabletRotation = 0;
  }
  if (!(pathRead && nameRead)) FilePath[0] = FileName[0] = '\0';
  // Values out of range fall back to the default and are not clamped: 300 sides give 4, not 256.
  // In the same way NewSphereDepth becomes 3 outside 1 to 32.
  if (!circleRead || CircleSides < 3 || CircleSides > 256) CircleSides = 4;
  if (!sphereRead || NewSphereDepth < 1 || NewSphereDepth > 32) NewSphereDepth = 3;
  if (NoViewports != 1 && NoViewports != 3) NoViewports = 1;
  if (!backgroundRead) DefaultWindowBackground = 0x605020;
  Position &main = positions[MainPosition];
  if (main.known) {
    MainX = main.values[0], MainY = main.values[1], MainW = main.values[2], MainH = main.values[3];
    MainWindowOpened = 1;
  }
  Position &prefs = positions[PreferencesPosition];
  if (prefs.known) PrefsX = prefs.values[0], PrefsY = prefs.values[1], PreferencesOpened = 1;
  Position &merge = positions[MergePosition];
  if (merge.known) {
    MergeX = merge.values[0], MergeY = merge.values[1], MergeW = merge.values[2],
    MergeH = merge.values[3], MergeOpened = 1;
  }
  // The windows' globals are set only for places the file held, and the opened flag then makes
  // WriteDefaults record them again. A null slot stands for a size that is not kept.
  for (const Place &place : places) {
    Position &p = positions[place.entry];
    if (!p.known) continue;
    for (int i = 0; i < p.count; ++i)
      if (place.values[i]) *place.values[i] = p.values[i];
    *place.opened = 1;
  }
}

void WriteDefaults() {
  // The windows of this part of the program record their places first.
  if (MainWindowOpened) {
    int v[4] = {MainX, MainY, MainW, MainH};
    memcpy(positions[MainPosition].values, v, sizeof v);
    positions[MainPosition].known = 1;
  }
  if (PreferencesOpened) {
    positions[PreferencesPosition].values[0] = PrefsX;
    positions[PreferencesPosition].values[1] = PrefsY;
    positions[PreferencesPosition].known = 1;
  }
  if (MergeOpened) {
    int v[4] = {MergeX, MergeY, MergeW, MergeH};
    memcpy(positions[MergePosition].values, v, sizeof v);
    positions[MergePosition].known = 1;
  }
  for (const Place &place : places) {
    // A window that was not opened keeps the place read from the file, which is then written again
    // unchanged.
    if (!*place.opened) continue;
    Position &p = positions[place.entry];
    for (int i = 0; i < p.count; ++i)
      if (place.values[i]) p.values[i] = *place.values[i];
    p.known = 1;
  }
  // Opening with "w" empties the old file. The path comes from ReadDefaultsFile, which must have
  // run before.
  FILE *f = fopen(DefaultFile, "w");
  if (!f) {
    fprintf(stderr, "\nCouldn't create defaults file:\n%s\nReason:%s\n\a\n", DefaultFile,
            strerror(errno));
    return;
  }
  WriteBoolean(f, "CrazyColours", CrazyColours);
  fprintf(f, "%s = %d\n", "BackgroundColour", int(DefaultWindowBackground));
  for (int i = 0; i < PositionCount; ++i) {
    const Position &p = positions[i];
    // Places never learned are left out; written as zeros they would be taken for real ones at the
    // next start.
    if (!p.known) continue;
    WriteInts(f, p.key, p.values, p.count);
    if (strcmp(p.key, "RulerGizmo") == 0) fprintf(f, "%s = %d\n", "RulerSize", RulerSize);
  }
  int a1[4] = {AlignAX1, AlignAY1, AlignAX2, AlignAY2}, a2[4] = {AlignBX1, AlignBY1, AlignBX2, AlignBY2},
      c[4] = {AlignCX1, AlignCY1, AlignCX2, AlignCY2};
  WriteInts(f, "TabletAlign1", a1, 4);
  WriteInts(f, "TabletAlign2", a2, 4);
  WriteInts(f, "TabletCentre", c, 4);
  fprintf(f, "%s = %d\n", "TabletRotation", TabletRotation);
  fprintf(f, "%s = %c\n", "EnterMethod", EnterMethodA ? 'A' : 'B');
  int mixer[3] = {SpectrumY, MixerX, MixerY};
  WriteInts(f, "Mixer", mixer, 3);
  fprintf(f, "%s = %d\n", "NoViewports", NoViewports);
  fprintf(f, "%s = %d\n", "CheckpointTime", CheckpointTime);
  fprintf(f, "%s = %d\n", "CircleSides", CircleSides);
  fprintf(f, "%s = %d\n", "NewSphereDepth", NewSphereDepth);
  fprintf(f, "%s = %d\n", "TestVar", TestVar);
  fprintf(f, "%s = %s\n", "FilePath", FilePath);
  fprintf(f, "%s = %s\n", "FileName", FileName);
  fprintf(f, "%s = %s\n", "TextureDir", TextureDir);
  // The reader goes through the same table, so the crossed pair SelectionsSolid and MoveWire comes
  // back to the variables it was written from; change both rows or neither.
  for (const Boolean &b : booleans) WriteBoolean(f, b.key, *b.value);
  // Output is buffered, so a full disk may show only when the file is closed.
  if (fclose(f) != 0)
    fprintf(stderr, "\nCouldn't create defaults file:\n%s\nReason:%s\n\a\n", DefaultFile,
            strerror(errno));
}
