// The one dispatcher of action codes, the menu-id table, the view's mouse
// and key dispatch through the tool slots, and the mode switches.
#include "shell/Actions.h"
#include "tools/Alignment.h"
#include "objects/DimensionWindow.h"
#include "objects/ObjectBrowser.h"
#include "objects/ObjectOperations.h"
#include "objects/SceneBuilder.h"
#include "objects/SceneOperations.h"
#include "objects/ScenePlacement.h"
#include "objects/SceneTools.h"
#include "objects/StructureEditor.h"
#include "store/SceneClipboard.h"
#include "tools/DoublePolygons.h"
#include "tools/MirrorPolygons.h"
#include "tools/PeakTool.h"
#include "views/Picking.h"
#include "tools/PolygonClipboard.h"
#include "tools/PolygonPlacement.h"
#include "tools/PolygonPositioning.h"
#include "tools/SlicePolygons.h"
#include "tools/Tablet.h"
#include "tools/SubPolygons.h"
#include "tools/VertexClipboard.h"
#include "tools/VertexEdits.h"
#include "tools/VertexTools.h"
#include "tools/PolygonCreation.h"
#include "solids/Revolve.h"
#include "solids/SphereTool.h"
#include "solids/TextGenerator.h"
#include "solids/VolumeSweeper.h"
#include "views/ViewMoves.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "irisgl/gl.h"
#include "materials/MaterialPalette.h"
#include "materials/TextureGizmo.h"
#include "shell/Defaults.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/PackedImages.h"
#include "shell/LastSession.h"
#include "toolkit/ProgramState.h"
#include "shell/RotationCentre.h"
#include "toolkit/WindowManager.h"
#include "store/Converters.h"
#include "store/FileInfoWindow.h"
#include "store/FileOperations.h"
#include "store/ObjectServices.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "store/SceneTree.h"
#include "store/SceneServices.h"
#include "store/CleanUp.h"
#include "store/Selection.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"
#include "views/Projection.h"
#include "views/GridGizmo.h"
#include "views/WorkArea.h"
#include "store/ViewRecord.h"


namespace {

// Turns menu choices and keys into integer codes and carries them out. MenuAction looks a menu id
// up in IdTable and hands the code to DoModelAction, which offers it first to CheckActionKeys, for
// edits and mode changes, and then to SafeKeys, for views, display settings and side windows. One
// code can mean different work, as ObjectIsolated tells object mode from scene mode and WorkMode
// vertices from polygons. ActionView holds the view a command came from and has to be set before
// the dispatch. Tools that took over the views' buttons and keys give them back through
// ClearControl.
View *ActionView = nullptr;

// Menu id -> action code, ending with -1.
const short IdTable[][2] = {
    {11, 168}, {12, 172}, {13, 257}, {14, 258}, {15, 259}, {16, 260}, {18, 262}, {19, 179},
    {20, 177}, {21, 156}, {22, 175}, {23, 120}, {24, 154}, {25, 116}, {26, 102}, {27, 108},
    {28, 117}, {29, 98},  {30, 114}, {31, 51},  {32, 119}, {33, 46},  {34, 44},  {35, 263},
    {36, 148}, {37, 264}, {38, 265}, {39, 266}, {40, 270}, {41, 272}, {42, 273}, {43, 163},
    {44, 274}, {45, 275}, {46, 276}, {47, 159}, {48, 167}, {49, 277}, {50, 283}, {51, 282},
    {52, 286}, {53, 146}, {54, 145}, {55, 290}, {56, 291}, {57, 292}, {58, 293}, {59, 287},
    {60, 288}, {61, 289}, {62, 158}, {63, 294}, {64, 295}, {65, 296}, {66, 297}, {67, 298},
    {68, 299}, {69, 300}, {70, 301}, {71, 302}, {72, 303}, {73, 304}, {74, 284}, {75, 285},
    {76, 111}, {77, 107}, {78, 306}, {79, 305}, {80, 307}, {81, 308}, {82, 309}, {83, 310},
    {84, 323}, {85, 169}, {86, 324}, {87, 325}, {88, 326}, {89, 327}, {90, 113}, {91, 311},
    {92, 312}, {93, 313}, {94, 314}, {95, 315}, {96, 316}, {97, 317}, {98, 318}, {99, 319},
    {100, 320}, {101, 321}, {102, 322}, {103, 103}, {104, 109}, {105, 101}, {106, 99},
    {107, 9},  {108, 173}, {109, 176}, {110, 328}, {111, 329}, {112, 330}, {113, 334},
    {114, 335}, {115, 333}, {116, 336}, {117, 331}, {118, 332}, {119, 337}, {-1, -1}};

void Toggle(int *setting, int dirty) {
  *setting = !*setting;
  if (dirty) DirtyModelWindows();
}

// Nothing ends here: the request joins the event queue and is dealt with when the event loop reads
// it. Without a main window the value sent is 0.
void Quit() { qenter(WINQUIT, MainWindow ? short(MainWindow->gid) : 0); }

// The view commands of object mode and scene mode: the same keys on the
// object's views or on the scene's.
int CheckSafeModeKeys(int code) {
  void (*setDefault)(View *, int) = ObjectIsolated ? SetDefaultObjectView : SetDefaultSceneView;
  View *views = ObjectIsolated ? ObjectView(0) : SceneView;
  // The small view of the current window: the third when that is current.
  View *small = CurrentWindow && CurrentWindow == Viewport[2] ? &views[2] : &views[1];
  bool inSmallView = CurrentWindow && (CurrentWindow == Viewport[1] || CurrentWindow == Viewport[2]);
  static const char axes[] = "tulrfb";  // top, under, left, right, front, back
  switch (code) {
    case '.':
      // A small view in use is swapped into the main place before the number of viewports changes,
      // so that it is the one that stays on screen.
      if (NoViewports == 3 && inSmallView) {
        SwapViews(&views[0], small);
        DirtyModelWindows();
      }
      ChangeNoViewports();
      DirtyAllWindows();
      return 1;
    case '3':
      if (ActionView) setDefault(ActionView, 61);
      DirtyModelWindows();
      return 1;
    case 't': case 'u': case 'l': case 'r': case 'f': case 'b':
      // The offset in axes is the view number: 't' gives 0, 'l' gives 2 and 'b' gives 5. The case
      // labels admit only letters of that string, so strchr always finds one.
      if (ActionView) setDefault(ActionView, int(strchr(axes, code) - axes));
      DirtyModelWindows();
      return 1;
    case 'w':
      if (NoViewports != 1) {
        SwapViews(&views[0], small);
        DirtyModelWindows();
      }
      return 1;
    default:
      return 0;
  }
}

}  // namespace


// Searches from the top, so the first match wins, and stops at the -1 row. Some codes are also key
// characters, so that a menu entry and a key share one case: id 23 gives 120, which is 'x'. Id 55
// gives 290, which CheckActionKeys turns into MirrorPolygons with 0.
int MenuIdAction(int id) {
  for (const auto &entry : IdTable) {
    if (entry[0] == -1) break;
    if (entry[0] == id) return entry[1];
  }
  return -1;
}

void ModelPopup(View *view) {
  ActionView = view;
  MenuAction(DoPopup(ViewMenu));
}

void ModelAction(View *view, int key) {
  ActionView = view;
  DoModelAction(key);
}

bool DoModelAction(int code) {
  // Both run whatever the first returns, hence the two variables: a plain || of the calls would
  // skip the second. No code is handled in both, so a choice acts once.
  bool action = CheckActionKeys(code);
  bool safe = SafeKeys(code);
  return action || safe;
}

bool CheckActionKeys(int code) {
  // The change stays local: SafeKeys still gets the space and does nothing with it. It applies
  // only in scene mode, so the space bar enters object mode but does not leave it.
  if (code == ' ' && DeveloperMachine && !ObjectIsolated) code = 's';
  switch (code) {
    case 'i': ShowObjectInfo(); return true;
    case 'p': SetPolygonMode(); return true;
    case 's': ChangeObjectIsolation(); return true;
    case 'v': SetVertexMode(); return true;
    case 168: DoFileOperation(1); return true;
    case 172: DoFileOperation(2); return true;
    case 257: DoFileOperation(3); return true;
    case 258: DoFileOperation(0); return true;
    case 259: DoFileOperation(4); return true;
    case 260: ShowFileComment(); return true;
    case 262: Quit(); return true;
    case 311:
      ToggleBillboard();
      DirtyModelWindows();
      // Only the scene views turn a billboard, so here the change would not show.
      if (ObjectIsolated)
        TellUserS(*ObjectAttributes() & 1 ? "Billboard on: in the scene views this object turns about "
                                            "its vertical axis to face the viewer."
                                          : "Billboard off: in the scene views this object keeps its "
                                            "placement's turn.");
      return true;
    case 'o': OpenObjectBrowser(); return true;
    case 'k': OpenStructureEditor(); return true;
    case 'c': OpenSceneBuilder(); return true;
    case 'q': QuerySceneObjects(); return true;
    case 169: PlantObject(); return true;
    case 305: CreateNewObject(); return true;
    case 306: ChuckObjectAway(); return true;
    case 307: RenameObject(); return true;
    case 308: MakeCopyOfObject(); return true;
    case 309: DeleteAllButObject(); return true;
    case 310: SetObjectDimensions(); return true;
    case 323: AttachObjectToBranch(0, 0); return true;
    case 324: ReplaceObjectInScene(); return true;
    case 325: ResetScene(); return true;
    case 326: CentraliseScene(); return true;
    case 327: QuerySceneVertices(); return true;
    case 276: CreatePolysByConnecting(); return true;
    case 159: CreatePolysFreehand(); return true;
    case 167: CreateCircularPolys(); return true;
    case 158: DoVolumeSweep(); return true;
    case 287: CreateSphere(); return true;
    case 288: DoRevolve(); return true;
    case 289: OpenTextGenerator(); return true;
    case 277: DeletePolygons(); return true;
    case 281: MovePolygons(); return true;
    case 163: JoinVertices(); return true;
    case 264: CreateVerticesOnGrid(); return true;
    case 265: DigitiseVertices(0, nullptr); return true;
    case 266: ReadVerticesFromFile(); return true;
    case 270: DeleteUnusedVertices(); return true;
    case 271: MoveVertices(); return true;
    case 272: Query_AdjustVertices(); return true;
    case 273: StickVerticesToGrid(ActionView ? ActionView : MainView()); return true;
    case 274: AmalgamateVertices(); return true;
    case 275: {
      // The copy has to come before the merge, so that it holds the object as it was; the windows
      // are marked for redrawing once the vertices have changed.
      CopyCurrentObject();
      unsigned merged = RemoveDuplicateVertices();
      DirtyModelWindows();
      char text[80];
      if (merged == 0) {
        snprintf(text, sizeof text, "This object has no duplicate vertices.");
      } else {
        snprintf(text, sizeof text, "Deleted %u duplicate vert%s.", merged, merged == 1 ? "ex" : "ices");
      }
      TellUserS(text);
      return true;
    }
    case 282: LiftPolygons(); return true;
    case 283: PeakPolygons(); return true;
    case 284: ReversePolygons(); return true;
    case 285: DoublePolygons(); return true;
    case 286: SlicePolygons(ActionView ? ActionView : MainView()); return true;
    case 145: PopPolygon(); return true;
    case 146: PushPolygon(); return true;
    default: break;
  }
  // These blocks of codes carry their argument as an offset: 290 to 293 become 0 to 3, and further
  // down 294 to 304 and 312 to 322 both become 0 to 10. A code added inside a block is taken as a
  // variant of that block's command.
  if (code >= 290 && code <= 293) {
    MirrorPolygons(ActionView ? ActionView : MainView(), code - 290);
    return true;
  }
  if (code >= 294 && code <= 304) {
    AlignPolygons(code - 294);
    return true;
  }
  if (code >= 312 && code <= 322) {
    AlignObject(code - 312);
    return true;
  }
  // Scene mode's Enter, move, cut, copy and paste work on the scene.
  if (!ObjectIsolated) switch (code) {
      case 13: AddSceneObject(); return true;
      case 'x': MoveScene(1); return true;
      case 177: CutScene(); return true;
      case 156: CopyScene(1); return true;
      case 175: PasteScene(0, 0); return true;
      default: break;
    }
  // Object mode's Backspace, move, cut, copy and paste: on vertices in
  // vertex mode, on polygons in polygon mode.
  if (ObjectIsolated && !WorkMode) switch (code) {
      case 8: DeletePolygons(); return true;
      case 'x': MovePolygons(); return true;
      case 177: CutPolygons(); return true;
      case 156: CopyPolygons(); return true;
      case 175: PastePolygons(); return true;
      default: break;
    }
  // WorkMode nonzero means vertices. A code that none of these three switches takes breaks out and
  // reaches the shared one below, which is how select all and undo work in each mode.
  if (ObjectIsolated && WorkMode) switch (code) {
      case 8: DeleteUnusedVertices(); return true;
      case 'x': MoveVertices(); return true;
      case 177: CutVertices(); return true;
      case 156: CopyVertices(); return true;
      case 175: PasteVertices(); return true;
      default: break;
    }
  switch (code) {
    case 154:
      if (!ObjectIsolated) {
        SelectScene(*Scene());
      } else if (WorkMode) {
        SelectAllVertices();
      } else {
        SelectAllPolygons();
      }
      DirtyModelWindows();
      return true;
    case 179:
      if (ObjectIsolated) {
        Undo();
      } else {
        UndoScene();
      }
      DirtyModelWindows();
      return true;
    default:
      // Codes nothing acts on.
      return false;
  }
}

// Returns whether the code was taken. That is true even where the command finds nothing to do,
// such as ',' while a work area is already being set.
bool SafeKeys(int code) {
  if (CheckSafeModeKeys(code)) return true;
  switch (code) {
    case 9: Toggle(&Backface, 1); break;
    case 27:
      // Escape that the running tool leaves alone works its Cancel button.
      if (!KeyCheckFunc || !PressToolBarCancel()) return false;
      break;
    case ',':
      if (!SettingWorkArea) DoWorkArea();
      break;
    case 'g': OpenGridGizmo(); break;
    case 'm': OpenMaterialPalette(); break;
    case 'e': OpenTextureGizmo(); break;
    case 148: ResetRotationCentre(ActionView); break;
    case 263: SetRotationCentre(ActionView); break;
    case '?': OpenManual(nullptr); break;
    case 173: Toggle(&TextureOn, 1); break;
    case 176: Toggle(&SolidView, 1); break;
    case 328: Toggle(&SelectionsOnTop, 1); break;
    case 329: Toggle(&OutlinePolygons, 1); break;
    case 330: Toggle(&ShowVertices, 1); break;
    case 331: Toggle(&WindowLabels, 1); break;
    case 332: Toggle(&FastUpdates, 0); break;
    case 333: Toggle(&MoveWire, 0); break;
    case 334: Toggle(&SelectionsSolid, 1); break;
    case 335:
      Toggle(&SingleWhenStill, 1);
      ConfigureBuffers();
      break;
    case 336: Toggle(&MoveTexture, 0); break;
    case 337: SetPreferences(); break;
    default: return false;
  }
  return true;
}

// Drops the result and leaves out CheckActionKeys, so codes that edit the model or change the mode
// do nothing when they come this way.
void CheckSafeKeys(View *view, int code) {
  ActionView = view;
  SafeKeys(code);
}

// Ids from 126 up are file conversions and are passed on unchanged, those in IdTable become codes,
// and the few handled in the switch open manual pages or the about box. An id that is none of
// these, such as 17 or -1, does nothing.
void MenuAction(int id) {
  if (id >= 126) {
    DoFileConversion(id);
    return;
  }
  int code = MenuIdAction(id);
  if (code != -1) {
    DoModelAction(code);
    return;
  }
  switch (id) {
    case 120: OpenManual("TutorIndex"); break;
    case 121: OpenManual("ReferenceIndex"); break;
    case 123: OpenManual("WhatsNew"); break;
    case 124: OpenManual("LastMinute"); break;
    case 125: ShowProgramInfo(); break;
    default: break;
  }
}

View *MainView() { return ObjectIsolated ? ObjectView(0) : &SceneView[0]; }

void DealWithPulldown(int id) {
  // The main window is made current for the length of the command, because CheckSafeModeKeys picks
  // the small view from CurrentWindow. A pulldown command therefore does not count as coming from
  // a small view.
  PushToWindow(MainWindow);
  ActionView = MainView();
  MenuAction(id);
  PopWindow();
}

void DealWithPopup(View *view, int id) {
  ActionView = view;
  MenuAction(id);
}

// Puts back what a tool may have taken: toolbar, status, mouse and key functions, disabled
// commands, grid and small windows. The tests of BadStuffDisabled here and of WindowsFrozen in
// UnfreezeSmallWindows skip those steps when nothing was taken.
void ClearControl() {
  ClearToolBar();
  StatusList = nullptr;
  LeftClickFunc = MiddleClickFunc = RightClickFunc = nullptr;
  KeyCheckFunc = nullptr;
  DirtyOnTextureChange = DirtyOnLightingChange = DirtyOnMaterialChange = 0;
  if (BadStuffDisabled) EnableBadStuff();
  EnableGridGizmo();
  UnfreezeSmallWindows();
  DirtyModelWindows();
  // The modifier flags are dropped so that a key held during the tool does not still count as down
  // for the next command.
  LeftShift = RightShift = LeftAlt = RightAlt = LeftCtrl = RightCtrl = 0;
}

// Clears only the grid's functions; the slots of the views belong to ClearControl.
void ClearGridControl() {
  GridStatus = nullptr;
  LeftGridFunc = MiddleGridFunc = RightGridFunc = nullptr;
  GridKeyFunc = nullptr;
  DirtyModelWindows();
  fprintf(debug, "Grid control cleared...\n");
}

// The selection is carried over in a fixed order: the vertices are worked out from the polygons
// before the polygons are deselected. Only a change of mode does this, since in vertex mode it
// would start from polygons that are no longer selected.
void SetVertexMode() {
  if (!WorkMode) {
    SelectVerticesFromPolygons();
    DeselectAllPolygons();
  }
  WorkMode = EditMode = 1;
  DirtyModelWindows();
}

void SetPolygonMode() {
  if (WorkMode) {
    SelectPolygonsFromVertices();
    DeselectAllVertices();
  }
  WorkMode = EditMode = 0;
  DirtyModelWindows();
}

void ChangeObjectIsolation() {
  // While the system is busy the call does nothing, so the mode cannot change under running work.
  if (SystemBusy()) return;
  ObjectIsolated = !ObjectIsolated;
  // Objects edited meanwhile may have changed the scene's size and the boxes
  // of the branches that show them.
  if (!ObjectIsolated) SceneChangedSize = 1;
  SwitchMainMenuBar();
  DirtyModelWindows();
  DirtyGrid();
}

// WindowsFrozen makes repeated calls count once, so that disabling and enabling stay paired.
// Viewport[0], the main one, is left in use, and a small viewport that does not exist is skipped.
void FreezeSmallWindows() {
  if (WindowsFrozen) return;
  WindowsFrozen = 1;
  for (int i = 1; i < 3; ++i)
    if (Viewport[i]) DisableWindow(Viewport[i]);
}

void UnfreezeSmallWindows() {
  if (!WindowsFrozen) return;
  WindowsFrozen = 0;
  for (int i = 1; i < 3; ++i)
    if (Viewport[i]) EnableWindow(Viewport[i]);
}
