#include "shell/PendingServices.h"

#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "irisgl/gl.h"
#include "shell/ProgramState.h"
#include "shell/Toolkit.h"
#include "shell/WindowManager.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/Storage.h"
#include "shell/DisplayServices.h"
#include "views/DisplaySettings.h"
#include "store/Records.h"

int DoAutoLoad = 0;
int SceneBuilderOpen = 0, GridOpen = 0, PaletteOpen = 0, ObjectBrowserOpen = 0,
    StructureOpen = 0, TextureGizmoOpen = 0;
Window *GridGizmo = nullptr, *MaterialPalette = nullptr, *ObjectBrowser = nullptr,
       *TextureGizmo = nullptr;

// The home folder: "Plexo" in the user's home directory, else PLEXOHOME,
// else the current folder.
void ReadDefaults(const char *) {
  const char *home = getenv("HOME");
  char candidate[PathBufferSize];
  if (home && *home && CopyBounded(candidate, home, PathBufferSize) &&
      strlen(candidate) + 6 < PathBufferSize) {
    strcat(candidate, "/Plexo");
    if (access(candidate, F_OK) == 0) {
      CopyBounded(HomeDir, candidate, PathBufferSize);
      return;
    }
  }
  const char *plexoHome = getenv("PLEXOHOME");
  if (plexoHome && *plexoHome && CopyBounded(HomeDir, plexoHome, PathBufferSize)) return;
  if (!getcwd(HomeDir, PathBufferSize)) HomeDir[0] = '\0';
}

void WriteDefaults() {}
void FindConverters() {}
int LoadCheckpoint() { return 0; }
void MakeCheckpoint() {}
void DeleteCheckpoint() {}

// No model file can be read yet: the load fails; at start-up a failed load
// makes a new model with the default materials and textures.
int DoFileOp(int, const char *, const char *) {
  if (StartingUp) {
    StartingUp = 0;
    ResetStorage();
    MakeDefaultMaterials();
    LoadDefaultTextures();
  }
  return 0;
}
int DoFileOperation(int) { return 0; }

void PopInfoWindow() {}
void PopMessageWindows() {}

void WindowWrite(const char *text, int x, int y, int width, int height) {
  // Words are laid out in lines of the normal font from the top down.
  const int lineHeight = 18;
  char line[256] = "";
  int baseline = y + height - lineHeight + 4;
  const char *p = text;
  while (*p && baseline >= y) {
    while (*p == ' ') ++p;
    const char *end = p;
    while (*end && *end != ' ') ++end;
    char candidate[256];
    int length = int(end - p);
    if (length > 200) length = 200;
    snprintf(candidate, sizeof candidate, "%s%s%.*s", line, *line ? " " : "", length, p);
    if (*line && StringWidth(candidate) > width) {
      cmov2i(x, baseline);
      font(NormalFont);
      charstr(line);
      baseline -= lineHeight;
      line[0] = '\0';
      continue;
    }
    CopyBounded(line, candidate, sizeof line);
    p = end;
  }
  if (*line && baseline >= y) {
    font(NormalFont);
    cmov2i(x, baseline);
    charstr(line);
  }
}

void SplitFileName(const char *full, char *path, char *name) {
  const char *slash = strrchr(full, '/');
  if (!slash) {
    path[0] = '\0';
    CopyBounded(name, full, PathBufferSize);
    return;
  }
  size_t length = size_t(slash - full);
  if (length >= size_t(PathBufferSize)) length = PathBufferSize - 1;
  memcpy(path, full, length);
  path[length] = '\0';
  CopyBounded(name, slash + 1, PathBufferSize);
}

void RedefineMaterials() {
  for (Material *m = *FirstMaterial(); m; m = m->Next) {
    if (m->GLIndex <= 0) continue;
    float props[] = {AMBIENT,  m->Ambient[0],  m->Ambient[1],  m->Ambient[2],
                     DIFFUSE,  m->Diffuse[0],  m->Diffuse[1],  m->Diffuse[2],
                     SPECULAR, m->Specular[0], m->Specular[1], m->Specular[2],
                     EMISSION, m->Emissive[0], m->Emissive[1], m->Emissive[2],
                     SHININESS, m->Shine, ALPHA, m->Alpha, LMNULL};
    lmdef(DEFMATERIAL, short(m->GLIndex), 0, props);
  }
}

void ChangeNoViewports() { NoViewports = NoViewports == 1 ? 3 : 1; }

void RingBell() {
  setbell(1);
  ringbell();
}

Polygon *SelectSinglePolygon(View *) { return nullptr; }
