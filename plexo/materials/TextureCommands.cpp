/*
 * Carries out the gizmo's commands for loading, replacing, saving and deleting textures. File
 * selectors and OK/Cancel questions answer through callbacks, where the actual work is done. A
 * changed current texture ends in TextureAppChange, which passes it on to a running mapping. When
 * a texture in use is deleted, polygons lose their references before the record goes, with the
 * shared variable removing telling the scan what to match.
 */
#include "materials/TextureCommands.h"

#include <cstdio>
#include <cstring>

#include "store/ImageReader.h"
#include "store/TextureDefinition.h"
#include "store/TextureFile.h"
#include "materials/TextureGizmo.h"
#include "toolkit/Allocator.h"
#include "toolkit/FileSelector.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/WindowManager.h"
#include "solids/SphereTool.h"
#include "solids/VolumeSweeper.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "views/MainWindow.h"
#include "store/DisplaySettings.h"
#include "views/ModelDrawing.h"
#include "materials/BoardDefinitions.h"

void (*AppChangeCallback)() = nullptr;
Polygon **MappingPolygons = nullptr;
int MappingPolygonCount = 0;

namespace {

// The texture that Detexture strips from polygons; null makes it match any texture, as
// AllTexturesGo needs.
Texture *removing = nullptr;

void Detexture(Polygon *p) {
  if (p->Texture && (!removing || p->Texture == removing)) {
    p->Texture = nullptr;
    WorkSaved = 0;
  }
}

int textureInUse = 0;
void FindTextureUse(Polygon *p) {
  if (p->Texture == removing) textureInUse = 1;
}

void RemovePolygonReferences(int ok) {
  if (ok) FinishTextureDelete();
}

void AllTexturesGo(int ok) {
  if (!ok) return;
  removing = nullptr;
  // Polygons must let go of their textures before the records are freed, or they would keep
  // dangling pointers.
  ScanEverySinglePolygonEver(Detexture);
  FreeAllTextures();
  *CurrentTexture() = nullptr;
  DirtyAllWindows();
  TextureAppChange();
}

void JoinPath(char *path, int size, const char *folder, const char *name) {
  snprintf(path, size_t(size), "%s/%s", folder, name);
}

}  // namespace

// Without a hook the mapping list gets the current texture and material directly. Solids and the
// sweep are refreshed whether or not a mapping runs.
void TextureAppChange() {
  if (ApplyingTexture) {
    if (AppChangeCallback) {
      AppChangeCallback();
    } else {
      for (int i = 0; i < MappingPolygonCount; ++i) {
        MappingPolygons[i]->Texture = *CurrentTexture();
        MappingPolygons[i]->TextureMaterial = *CurrentMaterial();
      }
    }
    DirtyModelWindows();
  }
  DirtySolids();
  RemakeSweep();
}

void TextureImageChosen(int mode, const char *folder, const char *name) {
  if (mode != SelectorOpen) return;
  fprintf(debug, "Load texture %s/%s\n", folder, name);
  // Room for two full buffers, the slash and the terminator.
  char path[2 * PathBufferSize + 2];
  JoinPath(path, int(sizeof path), folder, name);
  Texture *t = AddTexture(path);
  if (!t) {
    // The file chosen and what is wrong with it.
    const char *fault = ImageFileFault(path);
    char text[2 * PathBufferSize + 256];
    snprintf(text, sizeof text, "%s\n\n%s: %s", msg(57), name, fault ? fault : "not read");
    TellErrorS(text);
    return;
  }
  DefineTexture(t);
  ChangeTextureSelection(t);
  DirtyTextureGizmo();
  // Needed although ChangeTextureSelection also calls it: that function returns early when t is
  // already current.
  TextureAppChange();
}

void ReplacementImageChosen(int mode, const char *folder, const char *name) {
  if (mode != SelectorOpen) return;
  char path[2 * PathBufferSize + 2];
  JoinPath(path, int(sizeof path), folder, name);
  Texture *t = *CurrentTexture();
  if (!t || !IsAnImageFile(path)) return;
  RememberTextureFolder(path);
  // The record itself stays, so polygons pointing to it follow the new image. A file that is no
  // image was turned away above, before the old name is freed.
  Free(t->File);
  t->File = CopyOfString(path);
  WorkSaved = 0;
  DefineTexture(t);
  ChangeTextureSelection(t);
  DirtyTextureGizmo();
  TextureAppChange();
  DirtyModelWindows();
}

void LoadTexture() {
  DoFileSelector(SelectorOpen, LastTextureFolder, LastTextureName, "", TextureImageChosen, MainWindow);
}

void ReplaceTexture() {
  DoFileSelector(SelectorOpen, LastTextureFolder, LastTextureName, "", ReplacementImageChosen,
                 MainWindow);
}

void LoadTextureFile() {
  DoFileSelector(SelectorOpen, FilePath, "", TextureExtension,
                 [](int mode, const char *folder, const char *name) {
                   TextureFileChosen(mode, folder, name);
                   DirtyTextureGizmo();
                   DirtyModelWindows();
                 },
                 MainWindow);
}

void SaveTextureFile() {
  DoFileSelector(SelectorSave, FilePath, "", TextureExtension, TextureFileChosen, MainWindow);
}

void DoTextureDelete() {
  removing = *CurrentTexture();
  if (!removing) return;
  textureInUse = 0;
  // removing must be set first, because FindTextureUse compares with it. The question is asked
  // only if some polygon would lose its texture.
  ScanEverySinglePolygonEver(FindTextureUse);
  if (textureInUse) {
    DoOkCancel(msg(58), RemovePolygonReferences);
  } else {
    FinishTextureDelete();
  }
}

void FinishTextureDelete() {
  // Read again, because the answer to the question arrives through a callback.
  removing = *CurrentTexture();
  if (!removing) return;
  ScanEverySinglePolygonEver(Detexture);
  DeleteCurrentTexture();
  removing = nullptr;
  DirtyAllWindows();
  TextureAppChange();
}

void DeleteUnusedTextures() {
  FlagUsedTextures();
  int any = 0;
  for (Texture *t = *FirstTexture(); t;) {
    // Fetched first, since t cannot be relied on after DeleteTexture.
    Texture *next = t->Next;
    if (!t->Used) {
      DeleteTexture(t);
      any = 1;
    }
    t = next;
  }
  if (!any) return;
  TextureAppChange();
  DirtyTextureGizmo();
}

void DeleteAllTextures() { DoOkCancel(msg(154), AllTexturesGo); }
