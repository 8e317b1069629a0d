/*
 * Fills three tables of function pointers, StoreHooks, ViewHooks and ToolDispatch, and registers
 * WriteDefaults as the settings writer. Code in the store, view and tool folders can then reach
 * functions of other folders through the tables without including their headers. ConnectSubsystems
 * has to run before anything calls through an entry set here.
 */
#include "shell/StartUp.h"

#include "materials/BoardDefinitions.h"
#include "materials/TextureGizmo.h"
#include "objects/MergeWindow.h"
#include "objects/ObjectBrowser.h"
#include "objects/SceneBuilder.h"
#include "objects/StructureEditor.h"
#include "shell/Actions.h"
#include "shell/Defaults.h"
#include "solids/TextGenerator.h"
#include "store/StoreHooks.h"
#include "toolkit/Settings.h"
#include "views/MainWindow.h"
#include "views/Picking.h"
#include "views/ViewHooks.h"
#include "materials/MaterialEditor.h"
#include "materials/ThreePointProjection.h"
#include "objects/Planting.h"
#include "objects/SceneTools.h"
#include "objects/StructurePrototype.h"
#include "solids/SphereTool.h"
#include "solids/Spheres.h"
#include "solids/VolumeSweeper.h"
#include "tools/PolygonCreation.h"
#include "tools/PositionController.h"
#include "views/ToolSlots.h"

namespace {

// The dispatch table takes functions, not menus, so these two small functions hand over the menu
// arrays.
MenuEntry *TheViewMenu() { return ViewMenu; }
MenuEntry *TheSettingsMenu() { return MainSettingsMenu; }

// Nonzero locks the five windows and 0 frees them. The two lists must name the same windows, or
// one locked here would not be freed by the matching call.
void LockCompanionWindows(int locked) {
  if (locked) {
    DisableSceneBuilder();
    DisableObjectBrowser();
    DisableStructureEditor();
    DisableTextureGizmo();
    DisableTextGenerator();
  } else {
    EnableSceneBuilder();
    EnableObjectBrowser();
    EnableStructureEditor();
    EnableTextureGizmo();
    EnableTextGenerator();
  }
}

}  // namespace

void ConnectSubsystems() {
  SetSettingsWriter(WriteDefaults);
  // Calls the store makes to redraw, select, lock windows and handle the merge window. The
  // assignments only store addresses, so repeating them changes nothing.
  StoreHooks.DirtyModelWindows = DirtyModelWindows;
  StoreHooks.ChangeNoViewports = ChangeNoViewports;
  StoreHooks.SelectSinglePolygon = SelectSinglePolygon;
  StoreHooks.LockCompanionWindows = LockCompanionWindows;
  StoreHooks.DirtyTextureGizmo = DirtyTextureGizmo;
  StoreHooks.ChangeWindowTitle = ChangeWindowTitle;
  StoreHooks.OpenMergeWindow = OpenMergeWindow;
  StoreHooks.DisableMergeWindow = DisableMergeWindow;
  // Drawing, set-up and freeing calls used by the views.
  ViewHooks.DrawQueryHighlight = DrawQueryHighlight;
  ViewHooks.ShowRotationAxis = ShowRotationAxis;
  ViewHooks.DrawNewPolygon = DrawNewPolygon;
  ViewHooks.DrawNewSolid = DrawNewSolid;
  ViewHooks.DrawNewSweep = DrawNewSweep;
  ViewHooks.DrawTexture3Point = DrawTexture3Point;
  ViewHooks.ForceOffsetUpdate = ForceOffsetUpdate;
  ViewHooks.OpenStructurePrototype = OpenStructurePrototype;
  ViewHooks.RedefineMaterials = RedefineMaterials;
  ViewHooks.InitSpheres = InitSpheres;
  ViewHooks.FreeSpheres = FreeSpheres;
  ViewHooks.FreeSweeper = FreeSweeper;
  ViewHooks.FreeMaterials = FreeMaterials;
  ViewHooks.FreePlantList = FreePlantList;
  // Menu, key and mode calls used by the tools. ViewMenu and MainSettingsMenu get the functions
  // above; the other entries take the program's functions directly.
  ToolDispatch.CheckSafeKeys = CheckSafeKeys;
  ToolDispatch.DealWithPopup = DealWithPopup;
  ToolDispatch.DoPopup = DoPopup;
  ToolDispatch.ClearControl = ClearControl;
  ToolDispatch.ClearGridControl = ClearGridControl;
  ToolDispatch.FreezeSmallWindows = FreezeSmallWindows;
  ToolDispatch.ChangeObjectIsolation = ChangeObjectIsolation;
  ToolDispatch.SimpleMenuCheck = SimpleMenuCheck;
  ToolDispatch.ViewMenu = TheViewMenu;
  ToolDispatch.MainSettingsMenu = TheSettingsMenu;
  ToolDispatch.ModelPopup = ModelPopup;
  ToolDispatch.ModelAction = ModelAction;
  ToolDispatch.MainView = MainView;
  ToolDispatch.SetVertexMode = SetVertexMode;
  ToolDispatch.SetPolygonMode = SetPolygonMode;
  ToolDispatch.AddSingleObjectMenu = AddSingleObjectMenu;
  ToolDispatch.AddSceneModeMenu = AddSceneModeMenu;
}
