// The main window's layout, built in one call with explicit positions and
// sizes.
#include "YqiTitleBar.h"

#include <Inventor/Xt/SoXt.h>
#include <Xm/BulletinB.h>
#include <Xm/CascadeB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <cstring>
#include <string>

#include "YqcCommands.h"
#include "YqiFonts.h"
#include "YqiPictures.h"
#include "uibuilder/Uib.h"

// Builds the main window's Motif widget tree from constant tables. CreateyqiTitleBar makes the
// form, then the logo, the central frame, the icon bar, the info text and the menu bar, and sets
// the form attachments last. buildIcon turns one table row into a button; buildMenu and buildItem
// call each other to turn nested menu tables into panes. Widgets that other code needs are handed
// out through global variables, which the rows point at and which stay null until their widget is
// built. The popup arguments shared by the menu panes must be fetched before the first pane is
// made.
Widget yqiTitleBarIconLabel;
// Filled by buildIcon through Icon::variable. Building a second title bar overwrites them, so they
// refer to the latest one.
Widget yqiIconText2D, yqiIconText3D, yqiIconPotter, yqiIconSplineSurfer, yqiIconFaceBuilder,
    yqiIconSlice, yqiIconMirror, yqiIconLine, yqiIconMold, yqiIconImport, yqiIconExport,
    yqiIconLod, yqiIconAnchor, yqiIconPreviewVRML, yqiIconLights, yqiIconTexture,
    yqiIconTransform, yqiIconComplexity, yqiIconInline, yqiIconCamera, yqiIconTestRender,
    yqiIconSnapGrid, yqiIconSave, yqiIconRedo, yqiIconUndo, yqiIconCut, yqiIconDuplicate,
    yqiIconHide, yqiIconObjectList, yqiIconGroup, yqiIconPrimitives, yqiIconMaterial;
// Set in the cascade loop of CreateyqiTitleBar. yqiTitleHelp is read back there at the end, as the
// menu bar's help widget.
Widget yqiTitleFile, yqiTitleEdit, yqiTitleModel, yqiTitleAttribute, yqiTitleScene,
    yqiTitleOptions, yqiTitleHelp;
// Entries of the File menu. Rows such as New and Exit have a null variable in kFile, so no global
// refers to their widgets.
Widget yqiFileSave, yqiFileSaveAs, yqiFileRevert, yqiFileImport, yqiFileExport, yqiFilePublish,
    yqiNotesWidget, yqiPrint, yqiIconize;
// Entries of the Edit menu, stored by buildItem. yqiEditUndo and yqiEditRedo run the same
// callback, so the widget is what tells them apart.
Widget yqiEditUndo, yqiEditRedo, yqiEditCut, yqiEditCopy, yqiEditPaste, yqiTitleGroup,
    yqiTitleUngroup;
Widget yqiTitlePrimitives, yqiTitlePotter, yqiTitleSplineSurfer, yqiTitleFaces, yqiTitleText3D,
    yqiTitleText2D, yqiTitleLines, yqiTitleMerge, yqiTitleMold, yqiTitleSlice, yqiTitleMirror,
    yqiTitleInline;
Widget yqiTitleShading, yqiTitleMaterial, yqiTitleTexture, yqiTitleStatistics, yqiTitleLod,
    yqiTitleAnchor;
Widget yqiTitleObjectList, yqiLightsMenu, yqiEnvironmentMenu, yqiTitleCameraControl,
    yqiBackgroundImageMenu, yqiFootlampRenderOptions, yqiFootlampRenderProcessSheet,
    yqiFootlampRender, yqiTitleVRBrowser;
// Entries of the Options menu. yqiTitleSelect is the cascade button that opens the highlight
// submenu, not one of the radio buttons inside it.
Widget yqiTitleSelect, yqiTitleSnapToGrid, yqiSettingsGrid, yqiFootlampImageUtil,
    yqiSettingsPreferences;
Widget yqiTitleSupport;

namespace {

// X font pattern: bold upright Times. The 140 is the size in tenths of a point, so 14 point, at 75
// by 75 dots per inch.
const char* const kInfoFont = "-*-times-bold-r-*-*-*-140-75-75-*-*-iso8859-1";
// Same size as kInfoFont, but oblique Helvetica (the "o" in the slant field). It goes on the menu
// bar's titles only; the entries in the panes are not given it here.
const char* const kMenuFont = "-*-helvetica-bold-o-*-*-*-140-75-75-*-*-iso8859-1";

// One button of the icon bar. Its width and height are not here because buildIcon gives each
// button 32 by 32, and its picture number is the row's position in kIcons.
struct Icon {
  // Pixels from the top left corner of the bulletin board, which leaves its children where they
  // ask to be. The bar has two rows: y is 33 in the upper one and 66 to 70 in the lower one.
  int x, y;
  const char* name;
  // Must not be null: buildIcon writes through it unchecked, unlike buildItem with Item::variable.
  Widget* variable;
  // Stored as the label string, but the button's label type is XmPIXMAP, so the picture is drawn
  // and not this text.
  const char* label;
  // Activate callback, registered with null client data. A function used by two rows, as YqcUndo
  // is, can tell them apart only by the widget it receives.
  XtCallbackProc command;
  int picture;       // 48, or 42 for undo and redo
  // False for the VRML and transform icons; for those buildIcon asks for no greyed picture and
  // leaves XmNlabelInsensitivePixmap unset.
  bool greyed;       // has a greyed picture for the insensitive state
  bool margin4;      // margin height 4
  bool insensitive;  // insensitive at start
};

// Row order matters: the position is the number passed to YqiPictures::icon. The potter is row 2,
// so a row inserted above it would make it ask for picture 3 and shift the rows after it as well.
// Reordering or inserting here needs the same change in the pictures.
const Icon kIcons[] = {
    {0, 33, "text2dIcon", &yqiIconText2D, "2D Text", Yqc2DText, 48, true, false, false},
    {32, 33, "text3dIcon", &yqiIconText3D, "3D Text", Yqc3DText, 48, true, false, false},
    {66, 33, "potterIcon", &yqiIconPotter, "Potter", YqcChiselerPotter, 48, true, false, false},
    {99, 33, "splineSurferIcon", &yqiIconSplineSurfer, "SplineSurfer", YqcChiselerSplineSurfer,
     48, true, false, false},
    {132, 33, "facebuilderIcon", &yqiIconFaceBuilder, "Face Builder", YqcChiselerFaces, 48, true,
     false, false},
    {165, 33, "sliceIcon", &yqiIconSlice, "Slice", YqcChiselerSlice, 48, true, false, false},
    {198, 33, "mirrorIcon", &yqiIconMirror, "Mirror", YqcChiselerMirror, 48, true, false, false},
    {230, 33, "lineIcon", &yqiIconLine, "Lines", YqcChiselerLines, 48, true, true, false},
    {263, 33, "moldIcon", &yqiIconMold, "Mold", YqcChiselerMold, 48, true, true, false},
    {332, 33, "importIcon", &yqiIconImport, "Import", YqcLoadFile, 48, true, true, false},
    {365, 33, "exportIcon", &yqiIconExport, "Export", YqcSaveFile, 48, true, true, false},
    {398, 33, "lodIcon", &yqiIconLod, "Level of Detail", YqcLevelOfDetail, 48, true, false, false},
    {432, 33, "anchorIcon", &yqiIconAnchor, "WWW Anchor", YqcAnchor, 48, true, false, false},
    {467, 33, "vrmlIcon", &yqiIconPreviewVRML, "Preview VRML", YqcPreviewVRML, 48, false, false,
     false},
    {498, 33, "lightsIcon", &yqiIconLights, "Light", YqcLights, 48, true, false, false},
    {531, 33, "textureIcon", &yqiIconTexture, "Texture", YqcWardrobeTexture, 48, true, false,
     false},
    {565, 33, "transformIcon", &yqiIconTransform, "Transform", YqcTransform, 48, false, true,
     false},
    {597, 33, "complexityIcon", &yqiIconComplexity, "Complexity", YqcChiselerStatistics, 48, true,
     true, false},
    {630, 33, "inlineIcon", &yqiIconInline, "WWW Inline", YqcInline, 48, true, true, false},
    {660, 33, "cameraIcon", &yqiIconCamera, "Camera Point", YqcCameraControl, 48, true, true,
     false},
    {692, 33, "testRenderIcon", &yqiIconTestRender, "Test Render", YqcTestRender, 48, true, true,
     false},
    {795, 33, "snapGridIcon", &yqiIconSnapGrid, "Snap To Grid", YqcSnapToGridIcon, 48, true, true,
     false},
    {97, 70, "saveIcon", &yqiIconSave, "Save", YqcSave, 48, true, true, false},
    {131, 70, "redoIcon", &yqiIconRedo, "Redo", YqcUndo, 42, true, false, true},
    {164, 68, "undoIcon", &yqiIconUndo, "Undo", YqcUndo, 42, true, false, true},
    {199, 68, "cutIcon", &yqiIconCut, "Cut", YqcCut, 48, true, false, false},
    {233, 67, "duplicateIcon", &yqiIconDuplicate, "Duplicate", YqcDuplicate, 48, true, false,
     false},
    {268, 67, "hideIcon", &yqiIconHide, "Hide", YqcIconHideShow, 48, true, false, false},
    {303, 68, "objectlistIcon", &yqiIconObjectList, "Object List", YqcChiselerObjectList, 48, true,
     false, false},
    {337, 68, "groupIcon", &yqiIconGroup, "Group", YqcIconGroupUngroup, 48, true, false, false},
    {374, 66, "primitivesIcon", &yqiIconPrimitives, "Primitives", YqcChiselerPrimitives, 48, true,
     false, false},
    {411, 66, "materialIcon", &yqiIconMaterial, "Material", YqcWardrobeMaterial, 48, true, false,
     false},
};

// Chooses the widget class and the callback in buildItem. TOGGLE and RADIO are both toggle buttons
// and differ only in the indicator's shape.
enum Kind { PUSH, TOGGLE, RADIO, CASCADE, SEPARATOR };

// One entry of a pulldown menu. Rows may stop early, since aggregate initialisation zeroes the
// rest: a PUSH row ending at its command has a null submenu, indicator size 0 and both flags
// false. The field order is therefore part of each table's meaning.
struct Item {
  const char* label;
  Kind kind;
  const char* name;
  // Where to store the created widget, or null when no global is wanted.
  Widget* variable;
  // Name of an X keysym, such as "S". Null becomes NoSymbol, and the entry then gets no mnemonic.
  const char* mnemonic;
  // The key binding in Xt event syntax, passed through uib::accelerator before Motif sees it. Null
  // means no binding.
  const char* accelerator;
  // Only the text drawn beside the label. It binds nothing, so it has to be changed together with
  // accelerator.
  const char* shown;
  // Runs on activation for PUSH and on a value change for TOGGLE and RADIO. buildItem ignores it
  // for CASCADE and SEPARATOR.
  XtCallbackProc command;
  // Required for a CASCADE, where buildItem dereferences it unchecked, and unused for the other
  // kinds. Menu is only declared here, as its definition in turn needs Item.
  const struct Menu* submenu;
  // In pixels; 0 leaves Motif's own size in place.
  int indicatorSize;  // toggles
  bool set;           // toggles on at start
  bool insensitive;   // insensitive at start
};

// A view of a static Item table. It owns nothing, so the table has to outlive it, as the constants
// here do.
struct Menu {
  const Item* items;
  int count;
};

// Takes the array itself, because sizeof on a pointer would give a wrong count. Adding a row to a
// table thus needs no count changed by hand.
#define ITEMS(table) {table, (int)(sizeof table / sizeof table[0])}
// Spells out all twelve fields of Item; a field added to Item in the middle has to be added here
// too. The null label and the kind make buildItem skip every text resource.
#define SEP(name) {nullptr, SEPARATOR, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, false, false}

const Item kInstall[] = {
    {"Software...", PUSH, "pushButton1", nullptr, "S", nullptr, nullptr, YqcInstallSubsystems},
    {"Desktop icons...", PUSH, "pushButton3", nullptr, nullptr, nullptr, nullptr,
     YqcInstallDesktopIcons},
};
// Submenus are defined before the table that points at them, because a CASCADE row takes their
// address.
const Menu kInstallMenu = ITEMS(kInstall);

// Save, Import and Export run the same callbacks as their icons, so those functions can be entered
// from either widget.
const Item kFile[] = {
    {"New...", PUSH, "nEw", nullptr, "N", "Ctrl <Key> n", "Ctrl+N", YqcNew},
    {"Open...", PUSH, "open", nullptr, "O", "Ctrl <Key> o", "Ctrl+O", YqcOpen},
    {"Save", PUSH, "yqiFileSave", &yqiFileSave, "S", "Ctrl <Key> s", "Ctrl+S", YqcSave},
    {"Save as...", PUSH, "yqiFileSaveAs", &yqiFileSaveAs, "a", nullptr, nullptr, YqcSaveAs},
    {"Revert to Saved", PUSH, "yqiFileRevert", &yqiFileRevert, "R", nullptr, nullptr, YqcRevert},
    SEP("separator"),
    {"Import...", PUSH, "yqiFileImport", &yqiFileImport, "I", "Ctrl <Key> i", "Ctrl+I",
     YqcLoadFile},
    {"Export...", PUSH, "yqiFileExport", &yqiFileExport, "E", "Ctrl <Key> e", "Ctrl+E",
     YqcSaveFile},
    {"Publish...", PUSH, "yqiFilePublish", &yqiFilePublish, "P", "Ctrl Shift <Key> p", "Ctrl+Shift+P",
     YqcPublishFile},
    SEP("separator1"),
    {"Notes...", PUSH, "yqiNotesWidget", &yqiNotesWidget, "t", nullptr, nullptr, YqcNotes},
    {"Print...", PUSH, "yqiPrint", &yqiPrint, "r", "Ctrl <Key> p", "Ctrl+P", YqcPrint},
    SEP("separator2"),
    {"Install", CASCADE, "cascadeButton2", nullptr, "l", nullptr, nullptr, nullptr, &kInstallMenu},
    SEP("separator9"),
    {"Hide All Tools", PUSH, "yqiIconize", &yqiIconize, "H", nullptr, nullptr, YqcHideShowTools},
    {"Exit", PUSH, "exit", nullptr, "x", "Ctrl <Key> q", "Ctrl+Q", YqcExit},
};

const Item kHide[] = {
    {"Selected", PUSH, "thisobject", nullptr, "S", "ctrl <Key> j", "Ctrl+J", YqcHideThisObject},
    {"Unselected", PUSH, "everythingElse", nullptr, "U", "Ctrl <Key> h", "Ctrl+H",
     YqcHideEverythingElse},
};
const Menu kHideMenu = ITEMS(kHide);

// Undo and Redo both run YqcUndo with null client data. The handler has to look at the widget it
// is given to know which was chosen.
const Item kEdit[] = {
    {"Undo", PUSH, "yqiEditUndo", &yqiEditUndo, "U", "Ctrl <Key> z", "Ctrl+Z", YqcUndo},
    {"Redo", PUSH, "yqiEditRedo", &yqiEditRedo, "R", "Ctrl Shift <Key> Z", "Ctrl+Shift+Z", YqcUndo},
    SEP("separator3"),
    {"Cut", PUSH, "yqiEditCut", &yqiEditCut, "t", "Ctrl <Key> x", "Ctrl+X", YqcCut},
    {"Copy", PUSH, "yqiEditCopy", &yqiEditCopy, "C", "Ctrl <Key> c", "Ctrl+C", YqcCopy},
    {"Paste", PUSH, "yqiEditPaste", &yqiEditPaste, "P", "Ctrl <Key> v", "Ctrl+V", YqcPaste},
    {"Delete", PUSH, "deLete", nullptr, "D", "Ctrl Shift <Key> X", "Ctrl+Shift+X", YqcDelete},
    {"Duplicate", PUSH, "duplicateBtn", nullptr, "t", "Ctrl <Key> 2", "Ctrl+2", YqcDuplicate},
    SEP("separator5"),
    {"Select Parent", PUSH, "selectParent", nullptr, "n", nullptr, nullptr, YqcSelectParent},
    {"Select All", PUSH, "selectAll", nullptr, "A", "Ctrl <Key> a", "Ctrl+A", YqcSelectAll},
    {"Deselect All", PUSH, "deselectAll", nullptr, "l", "Ctrl Shift <Key> A", "Ctrl+Shift+A",
     YqcDeselectAll},
    SEP("separator6"),
    {"Group", PUSH, "yqiTitleGroup", &yqiTitleGroup, "G", "Ctrl <Key> g", "Ctrl+G", YqcGroup},
    {"Ungroup", PUSH, "yqiTitleUngroup", &yqiTitleUngroup, "U", "Ctrl Shift <Key> G",
     "Ctrl+Shift+G", YqcUngroup},
    SEP("separator7"),
    {"Hide", CASCADE, "hideBtn", nullptr, "H", nullptr, nullptr, nullptr, &kHideMenu},
    {"Show", PUSH, "show", nullptr, "S", "Ctrl Shift <Key> H", "Ctrl+Shift+H", YqcShow},
    SEP("separator23"),
    {"Show Clipboard...", PUSH, "showClipboard", nullptr, "b", nullptr, nullptr, YqcShowClipboard},
};

// Each command here except YqcMerge also sits behind an icon, so a change to one of these
// callbacks affects both ways in.
const Item kModel[] = {
    {"Primitives...", PUSH, "yqiTitlePrimitives", &yqiTitlePrimitives, "P", nullptr, nullptr,
     YqcChiselerPrimitives},
    {"Potter...", PUSH, "yqiTitlePotter", &yqiTitlePotter, "o", nullptr, nullptr,
     YqcChiselerPotter},
    {"Spline Surfer...", PUSH, "yqiTitleSplineSurfer", &yqiTitleSplineSurfer, "S", nullptr,
     nullptr, YqcChiselerSplineSurfer},
    {"Face Builder...", PUSH, "yqiTitleFaces", &yqiTitleFaces, "F", nullptr, nullptr,
     YqcChiselerFaces},
    {"3D Text...", PUSH, "yqiTitleText3D", &yqiTitleText3D, "3", nullptr, nullptr, Yqc3DText},
    {"2D Text...", PUSH, "yqiTitleText2D", &yqiTitleText2D, "2", nullptr, nullptr, Yqc2DText},
    {"Lines...", PUSH, "yqiTitleLines", &yqiTitleLines, "L", nullptr, nullptr, YqcChiselerLines},
    SEP("separator8"),
    {"Merge", PUSH, "yqiTitleMerge", &yqiTitleMerge, "M", nullptr, nullptr, YqcMerge},
    {"Mold...", PUSH, "yqiTitleMold", &yqiTitleMold, "M", nullptr, nullptr, YqcChiselerMold},
    {"Slice...", PUSH, "yqiTitleSlice", &yqiTitleSlice, "c", nullptr, nullptr, YqcChiselerSlice},
    {"Mirror...", PUSH, "yqiTitleMirror", &yqiTitleMirror, "r", nullptr, nullptr,
     YqcChiselerMirror},
    SEP("separator24"),
    {"WWW Inline...", PUSH, "yqiTitleInline", &yqiTitleInline, "I", nullptr, nullptr, YqcInline},
};

// The Color and Transform rows store no widget, so code that wants to grey them out has no global
// to use.
const Item kAttribute[] = {
    {"Display Style...", PUSH, "yqiTitleShading", &yqiTitleShading, "D", "Ctrl <Key> d",
     "Ctrl+D", YqcWardrobeDisplayStyle},
    {"Color...", PUSH, "yqiTitleColor", nullptr, "C", "Ctrl <Key> k", "Ctrl+K", YqcWardrobeColor},
    {"Material...", PUSH, "yqiTitleMaterial", &yqiTitleMaterial, "M", "Ctrl <Key> m", "Ctrl+M",
     YqcWardrobeMaterial},
    {"Texture...", PUSH, "yqiTitleTexture", &yqiTitleTexture, "T", "Ctrl <Key> t", "Ctrl+T",
     YqcWardrobeTexture},
    SEP("separator11"),
    {"Transform...", PUSH, "transform", nullptr, "T", "Ctrl <Key> f", "Ctrl+F", YqcTransform},
    SEP("separator10"),
    {"Complexity...", PUSH, "yqiTitleStatistics", &yqiTitleStatistics, "C", "Ctrl <Key> y",
     "Ctrl+Y", YqcChiselerStatistics},
    {"Level of Detail...", PUSH, "yqiTitleLod", &yqiTitleLod, "D", nullptr, nullptr,
     YqcLevelOfDetail},
    SEP("separator12"),
    {"WWW Anchor...", PUSH, "yqiTitleAnchor", &yqiTitleAnchor, "A", nullptr, nullptr, YqcAnchor},
};

// Ctrl+R belongs to Render Options. Render and Test Render have no accelerator.
const Item kScene[] = {
    {"Object List...", PUSH, "yqiTitleObjectList", &yqiTitleObjectList, "O", nullptr, nullptr,
     YqcChiselerObjectList},
    SEP("separator13"),
    {"Lights...", PUSH, "yqiLightsMenu", &yqiLightsMenu, "L", "Ctrl <Key> l", "Ctrl+L", YqcLights},
    {"Environment...", PUSH, "yqiEnvironmentMenu", &yqiEnvironmentMenu, "E", nullptr, nullptr,
     YqcEnvironment},
    {"Camera Viewpoints...", PUSH, "yqiTitleCameraControl", &yqiTitleCameraControl, "C", nullptr,
     nullptr, YqcCameraControl},
    {"Background Image...", PUSH, "yqiBackgroundImageMenu", &yqiBackgroundImageMenu, "a", nullptr,
     nullptr, YqcTitleBackgroundImage},
    SEP("separator14"),
    {"Render Options...", PUSH, "yqiFootlampRenderOptions", &yqiFootlampRenderOptions, "n",
     "Ctrl <Key> r", "Ctrl+R", YqcRenderOptions},
    {"Render Process Sheet...", PUSH, "yqiFootlampRenderProcessSheet",
     &yqiFootlampRenderProcessSheet, "P", nullptr, nullptr, YqcRenderProcessSheet},
    {"Test Render", PUSH, "yqiFootlampTestRender", &yqiFootlampTestRender, "T", nullptr, nullptr,
     YqcTestRender},
    {"Render", PUSH, "yqiFootlampRender", &yqiFootlampRender, "R", nullptr, nullptr, YqcRender},
    SEP("separator15"),
    {"VR Browser...", PUSH, "yqiTitleVRBrowser", &yqiTitleVRBrowser, "B", "Ctrl <Key> b", "Ctrl+B",
     YqcTitleVRBrowser},
};

// Each view has a callback of its own, so no client data is needed to say which viewer was asked
// for.
const Item kNewViewer[] = {
    {"Front...", PUSH, "front", nullptr, "F", nullptr, nullptr, Yqc2DViewerFront},
    {"Right...", PUSH, "right", nullptr, "R", nullptr, nullptr, Yqc2DViewerRight},
    {"Top...", PUSH, "top", nullptr, "T", nullptr, nullptr, Yqc2DViewerTop},
    {"Back...", PUSH, "back", nullptr, "B", nullptr, nullptr, Yqc2DViewerBack},
    {"Left...", PUSH, "left", nullptr, "L", nullptr, nullptr, Yqc2DViewerLeft},
    {"Bottom...", PUSH, "bottom", nullptr, "o", nullptr, nullptr, Yqc2DViewerBottom},
    SEP("separator17"),
    {"Examiner...", PUSH, "examiner", nullptr, "E", nullptr, nullptr, Yqc3dViewerExaminer},
    {"Walk...", PUSH, "walk", nullptr, "W", nullptr, nullptr, Yqc3DViewerWalk},
    {"Fly...", PUSH, "fly", nullptr, "l", nullptr, nullptr, Yqc3DViewerFly},
};
const Menu kNewViewerMenu = ITEMS(kNewViewer);

// The four rows share YqcTitleSelect, and Motif reports a toggle going off as well as one coming
// on, so the handler needs the widget and its new state. No row sets the flag for on at start, so
// the initial choice is not made by this table.
const Item kSelect[] = {
    {"3D Manipulator", RADIO, "yqiTitleSelectManip", &yqiTitleSelectManip, "M", nullptr, nullptr,
     YqcTitleSelect},
    {"3D Trackball", RADIO, "yqiTitleSelectTball", &yqiTitleSelectTball, "T", nullptr, nullptr,
     YqcTitleSelect},
    {"Box", RADIO, "yqiTitleSelectHilite", &yqiTitleSelectHilite, "B", nullptr, nullptr,
     YqcTitleSelect},
    {"None", RADIO, "yqiTitleSelectNone", &yqiTitleSelectNone, "N", nullptr, nullptr,
     YqcTitleSelect},
};
const Menu kSelectMenu = ITEMS(kSelect);

// Show Info and Show Icons start on, in step with the info window and icon bar that
// CreateyqiTitleBar creates managed. Setting the state at creation does not run their callbacks.
const Item kOptions[] = {
    {"New Viewer", CASCADE, "cascadeButton1", nullptr, "V", nullptr, nullptr, nullptr,
     &kNewViewerMenu},
    {"Selection Highlight", CASCADE, "yqiTitleSelect", &yqiTitleSelect, "S", nullptr, nullptr,
     nullptr, &kSelectMenu},
    SEP("separator4"),
    {"Snap to Grid", TOGGLE, "yqiTitleSnapToGrid", &yqiTitleSnapToGrid, "r", nullptr, nullptr,
     YqcSnapToGrid, nullptr, 12, false},
    {"Grid Options...", PUSH, "yqiSettingsGrid", &yqiSettingsGrid, "G", nullptr, nullptr,
     YqcGridControl},
    SEP("separator16"),
    {"Image Utilities...", PUSH, "yqiFootlampImageUtil", &yqiFootlampImageUtil, "I", nullptr,
     nullptr, YqcImageUtilities},
    SEP("separator19"),
    {"Show Info", TOGGLE, "yqiSettingsShowInfo", &yqiSettingsShowInfo, "I", nullptr, nullptr,
     YqcShowInfo, nullptr, 12, true},
    {"Show Icons", TOGGLE, "yqiSettingsShowIcons", &yqiSettingsShowIcons, "c", nullptr, nullptr,
     YqcShowIconMenu, nullptr, 12, true},
    {"Preferences...", PUSH, "yqiSettingsPreferences", &yqiSettingsPreferences, "P", nullptr,
     nullptr, YqcPreferences},
};

// The tutorial row writes out the null submenu, the 0 and the false only to reach the last field,
// which makes the entry start insensitive.
const Item kHelp[] = {
    {"On Context...", PUSH, "gethelpOnContext", nullptr, "C", "<Key> F1", "F1",
     YqcGetHelpOnContext},
    {"On Topic...", PUSH, "gethelpOnTopic", nullptr, "T", nullptr, nullptr, YqcGetHelpOnTopic},
    {"On Help...", PUSH, "gethelpOnHelp", nullptr, "u", nullptr, nullptr, YqcAboutHelp},
    {"Help Mode", TOGGLE, "helpmode", nullptr, "M", nullptr, nullptr, YqcHelpMode, nullptr, 14,
     false},
    SEP("separator20"),
    {"On-line Tutorial...", PUSH, "tutorial", nullptr, "l", nullptr, nullptr, YqcHelpTutorial,
     nullptr, 0, false, true},
    {"On-line Manual...", PUSH, "manual", nullptr, "a", nullptr, nullptr, YqcHelpManual},
    SEP("separator22"),
    {"On Tarvo Series...", PUSH, "gethelpOnTarvo", nullptr, "E", nullptr, nullptr, YqcAboutTarvo},
    {"On Quennel Software...", PUSH, "gethelpOnPhilosophy", nullptr, "R", nullptr, nullptr,
     YqcAboutCompany},
    SEP("separator21"),
    {"Quennel Home Page...", PUSH, "homepage", nullptr, "H", nullptr, nullptr, YqcHomePage},
    {"Product Support...", PUSH, "yqiTitleSupport", &yqiTitleSupport, "d", nullptr, nullptr,
     YqcProductSupport},
};

// One title of the menu bar together with the pane it opens. The variable and the mnemonic are
// used unchecked, so neither may be null.
struct Cascade {
  const char* label;
  const char* name;
  Widget* variable;
  const char* mnemonic;
  // Pixels within the menu bar. The titles from File to Options are spaced 7 apart: File covers 5
  // to 46 and Edit starts at 53, Edit ends at 98 and Model starts at 105.
  int x, width;
  Menu menu;
};

// The loop in CreateyqiTitleBar creates the titles in this order. The Help row must stay, since
// yqiTitleHelp is used after the loop.
const Cascade kCascades[] = {
    {"File", "yqiTitleFile", &yqiTitleFile, "F", 5, 41, ITEMS(kFile)},
    {"Edit", "yqiTitleEdit", &yqiTitleEdit, "E", 53, 45, ITEMS(kEdit)},
    {"Model", "yqiTitleModel", &yqiTitleModel, "M", 105, 60, ITEMS(kModel)},
    {"Attribute", "yqiTitleAttribute", &yqiTitleAttribute, "A", 172, 78, ITEMS(kAttribute)},
    {"Scene", "yqiTitleScene", &yqiTitleScene, "S", 257, 60, ITEMS(kScene)},
    {"Options", "yqiTitleOptions", &yqiTitleOptions, "O", 324, 72, ITEMS(kOptions)},
    {"Help", "yqiTitleHelp", &yqiTitleHelp, "H", 849, 48, ITEMS(kHelp)},
};

// Resources that SoXt wants on popup menus, such as the visual and colormap. They are shared by
// each pane buildMenu creates, submenus included.
Arg popupArgs[8];
// Number of entries of popupArgs in use. SoXt::getPopupArgs counts it up, so it is set to 0 before
// each call; otherwise a second title bar would append to the old entries and could run past the
// eight slots.
int popupCount = 0;

// The caller owns the result and frees it with XmStringFree. Widgets copy their string resources,
// so it may be freed as soon as the widget has it.
XmString text(const char* s) { return XmStringCreateLocalized((char*)s); }

// A string resource converted through the toolkit, as the layouts give them.
#define STRING_ARG(resource, value) XtVaTypedArg, resource, XmRString, value, (int)strlen(value) + 1

// Declared ahead because buildItem and buildMenu call each other for nested menus.
Widget buildMenu(Widget parent, const Menu& menu);

// Collects the row's resources, picks the widget class, creates the widget in one call, then adds
// what cannot be a creation argument here: the callback, the sensitivity and the stored pointer.
// For a CASCADE it first builds the whole submenu.
Widget buildItem(Widget menuPane, const Item& item) {
  XmString label = item.label ? text(item.label) : nullptr;
  XmString shown = item.shown ? text(item.shown) : nullptr;
  KeySym mnemonic = item.mnemonic ? XStringToKeysym(item.mnemonic) : NoSymbol;
  // Kept in a local until the end of the function because the argument list holds only its c_str()
  // pointer, which must still be valid when the widget is created.
  std::string key = uib::accelerator(item.accelerator);
  // Every resource goes in at creation: a later XtSetValues on a menu item
  // asks the server where the focus is, one round trip per call.
  Arg args[8];
  // Eight slots are enough: the fullest case is a RADIO row with label, mnemonic, accelerator,
  // accelerator text, set, indicator type and indicator size, which makes seven. The increment
  // stands outside XtSetArg because that macro evaluates its first argument twice.
  Cardinal n = 0;
  WidgetClass kind = xmSeparatorWidgetClass;
  // A separator takes none of these, and its label is null, so it is created with an empty
  // argument list.
  if (item.kind != SEPARATOR) {
    XtSetArg(args[n], XmNlabelString, label), n++;
    if (mnemonic != NoSymbol) XtSetArg(args[n], XmNmnemonic, mnemonic), n++;
    if (item.accelerator) XtSetArg(args[n], XmNaccelerator, key.c_str()), n++;
    if (shown) XtSetArg(args[n], XmNacceleratorText, shown), n++;
  }
  switch (item.kind) {
    case SEPARATOR:
      break;
    case PUSH:
      kind = xmPushButtonWidgetClass;
      break;
    case TOGGLE:
    case RADIO:
      kind = xmToggleButtonWidgetClass;
      XtSetArg(args[n], XmNset, item.set ? True : False), n++;
      // This changes only how the indicator looks. It does not by itself keep just one button of
      // the group on.
      if (item.kind == RADIO) XtSetArg(args[n], XmNindicatorType, XmONE_OF_MANY), n++;
      if (item.indicatorSize) XtSetArg(args[n], XmNindicatorSize, item.indicatorSize), n++;
      break;
    case CASCADE:
      kind = xmCascadeButtonWidgetClass;
      // The submenu pane has to exist before its cascade button, which takes it as a resource.
      // Recursion is harmless to args, as each call has its own.
      XtSetArg(args[n], XmNsubMenuId, buildMenu(menuPane, *item.submenu)), n++;
      break;
  }
  Widget w = XtCreateManagedWidget(item.name, kind, menuPane, args, n);
  if (item.command && item.kind == PUSH) XtAddCallback(w, XmNactivateCallback, item.command, nullptr);
  // Toggle buttons have no activate callback, so their command hangs on the value change.
  if (item.command && (item.kind == TOGGLE || item.kind == RADIO))
    XtAddCallback(w, XmNvalueChangedCallback, item.command, nullptr);
  if (item.insensitive) XtSetSensitive(w, False);
  if (item.variable) *item.variable = w;
  // The widget made its own copies, so these are released here. Both are null for a separator, and
  // shown is null for entries without accelerator text.
  if (label) XmStringFree(label);
  if (shown) XmStringFree(shown);
  return w;
}

// Returns the pane unmanaged on purpose: the cascade button that receives it as XmNsubMenuId pops
// it up. A pane managed here would not wait for its button.
Widget buildMenu(Widget parent, const Menu& menu) {
  Widget pane = XmCreatePulldownMenu(parent, (char*)"pdmenu", popupArgs, popupCount);
  // The popup arguments may give the pane another colormap than the window's, so it is registered
  // with the shell to be loaded for the menu.
  SoXt::registerColormapLoad(pane, SoXt::getShellWidget(parent));
  // Table order is display order, since the pane lays out its children as they were created.
  for (int i = 0; i < menu.count; i++) buildItem(pane, menu.items[i]);
  return pane;
}

// Creates one icon button from its row. The index selects the picture, and board is both the
// parent and the widget the pictures are made for.
Widget buildIcon(Widget board, const Icon& icon, int index) {
  // Every resource at creation: each later change makes the label measure
  // itself again.
  Pixel gray = 0;
  // Converts the colour name by hand because the plain argument list wants a pixel value. The
  // source size includes the closing NUL, 5 bytes for "gray", and the result is written straight
  // into gray, which keeps 0 if the conversion fails.
  XrmValue from = {sizeof "gray", (XPointer) "gray"}, to = {sizeof gray, (XPointer)&gray};
  XtConvertAndStore(board, XmRString, &from, XmRPixel, &to);
  Arg args[16];
  // At most 12 of the 16 slots are used: nine that are always set, the two pictures and the
  // margin.
  int n = 0;
  XmString label = text(icon.label);
  XtSetArg(args[n], XmNbackground, gray), n++;
  XtSetArg(args[n], XmNx, icon.x), n++;
  XtSetArg(args[n], XmNy, icon.y), n++;
  XtSetArg(args[n], XmNwidth, 32), n++;
  XtSetArg(args[n], XmNheight, 32), n++;
  XtSetArg(args[n], XmNlabelType, XmPIXMAP), n++;
  // The pictures are 48 or 42 pixels and the button is 32, so without this a label change could
  // resize the button to its picture and upset the fixed layout.
  XtSetArg(args[n], XmNrecomputeSize, False), n++;
  XtSetArg(args[n], XmNhighlightOnEnter, True), n++;
  XtSetArg(args[n], XmNlabelString, label), n++;
  // A zero Pixmap means there is no picture, and the resource is then left out.
  if (Pixmap normal = YqiPictures::icon(board, index, icon.picture, false))
    XtSetArg(args[n], XmNlabelPixmap, normal), n++;
  if (icon.greyed)
    if (Pixmap grey = YqiPictures::icon(board, index, icon.picture, true))
      XtSetArg(args[n], XmNlabelInsensitivePixmap, grey), n++;
  if (icon.margin4) XtSetArg(args[n], XmNmarginHeight, 4), n++;
  Widget w = XtCreateManagedWidget(icon.name, xmPushButtonWidgetClass, board, args, n);
  XmStringFree(label);
  if (icon.insensitive) XtSetSensitive(w, False);
  XtAddCallback(w, XmNactivateCallback, icon.command, nullptr);
  // The same function serves both calls and is told apart by its client data: 1 when help is asked
  // for, 0 when the button is disarmed.
  XtAddCallback(w, XmNhelpCallback, YqcIconGetHelp, (XtPointer)1);
  XtAddCallback(w, XmNdisarmCallback, YqcIconGetHelp, (XtPointer)0);
  *icon.variable = w;
  return w;
}

}  // namespace

// Builds the whole window content below parent and returns the form unmanaged, so the caller has
// to manage it to make it appear. The children get explicit positions first and attachments at the
// end, which take over when the window is resized.
Widget CreateyqiTitleBar(Widget parent) {
  popupCount = 0;
  SoXt::getPopupArgs(XtDisplay(parent), 0, popupArgs, &popupCount);

  // The initial heights add up: the frame runs from 63 to 643 and the bottom strip of 45 ends at
  // 688.
  Widget form = XtVaCreateWidget("yqiTitleBar", xmFormWidgetClass, parent, XmNx, 49, XmNy, 72,
                                 XmNwidth, 900, XmNheight, 688, XmNresizePolicy, XmRESIZE_GROW,
                                 STRING_ARG(XmNbackground, "gray"), nullptr);

  XmString logoText = text("Tarvo");
  yqiLogoIcon = XtVaCreateManagedWidget("yqiLogoIcon", xmLabelWidgetClass, form, XmNx, 0, XmNy,
                                        643, XmNwidth, 57, XmNheight, 45, XmNlabelString,
                                        logoText, XmNsensitive, True, XmNrecomputeSize, False,
                                        nullptr);
  XmStringFree(logoText);
  // If there is no picture, the label type is left alone and the text label stays visible.
  if (Pixmap logo = YqiPictures::logo(form))
    XtVaSetValues(yqiLogoIcon, XmNlabelType, XmPIXMAP, XmNlabelPixmap, logo, nullptr);

  yqiFrame = XtVaCreateManagedWidget("yqiFrame", xmFrameWidgetClass, form, XmNx, 0, XmNy, 63,
                                     XmNwidth, 900, XmNheight, 580,
                                     STRING_ARG(XmNbackground, "Black"), nullptr);

  yqiTitleBarIconFrame = XtVaCreateManagedWidget("yqiTitleBarIconFrame", xmFrameWidgetClass, form,
                                                 XmNx, 0, XmNy, 27, XmNwidth, 902, XmNheight, 108,
                                                 nullptr);
  // The margins are 0 because a bulletin board keeps its children out of its margins, and the
  // first icon sits at x 0. The size is the frame's 902 by 108 less 3 on each side.
  Widget board = XtVaCreateManagedWidget("form", xmBulletinBoardWidgetClass, yqiTitleBarIconFrame,
                                         XmNx, 3, XmNy, 3, XmNwidth, 896, XmNheight, 102,
                                         XmNmarginWidth, 0, XmNmarginHeight, 0, XmNresizePolicy,
                                         XmRESIZE_GROW, nullptr);
  // Counts along with the loop so that each button gets the picture number matching its row.
  int index = 0;
  for (const Icon& icon : kIcons) buildIcon(board, icon, index++);
  yqiIconLabel = XtVaCreateManagedWidget("yqiIconLabel", xmLabelWidgetClass, board, XmNx, 709,
                                         XmNy, 3, XmNwidth, 150, XmNheight, 24, XmNalignment,
                                         XmALIGNMENT_END, XmNrecomputeSize, False,
                                         nullptr);
  YqiSetFont(yqiIconLabel, kInfoFont);
  // One string serves both labels and is freed once the second has been created.
  XmString empty = text("");
  XtVaSetValues(yqiIconLabel, XmNlabelString, empty, nullptr);
  yqiTitleBarIconLabel = XtVaCreateManagedWidget(
      "yqiTitleBarIconLabel", xmLabelWidgetClass, board, XmNx, 694, XmNy, 10, XmNwidth, 118,
      XmNheight, 15, XmNalignment, XmALIGNMENT_END, XmNrecomputeSize, False, XmNlabelString,
      empty, nullptr);
  XmStringFree(empty);

  yqiInfoWindow = XtVaCreateManagedWidget("yqiInfoWindow", xmFrameWidgetClass, form, XmNx, 56,
                                          XmNy, 643, XmNwidth, 845, XmNheight, 45, nullptr);
  // With the application-defined policy the scrolled window does not scroll by itself; the text
  // widget inside it handles its own scrolling.
  Widget scroll = XtVaCreateManagedWidget("scrollWindow", xmScrolledWindowWidgetClass,
                                          yqiInfoWindow, XmNx, 3, XmNy, 3, XmNwidth, 839,
                                          XmNheight, 39, XmNscrollingPolicy, XmAPPLICATION_DEFINED,
                                          nullptr);
  // Word wrap takes effect only with multi-line editing and horizontal scrolling turned off, so
  // these three settings belong together.
  yqiInfoText = XtVaCreateManagedWidget(
      "yqiInfoText", xmTextWidgetClass, scroll, XmNeditable, False, XmNeditMode, XmMULTI_LINE_EDIT,
      XmNwordWrap, True, XmNscrollHorizontal, False, STRING_ARG(XmNbackground, "Gray"),
      XmNvalue, "Tarvo Version 1.0\n(c) Quennel Software. All rights reserved.", nullptr);
  YqiSetFont(yqiInfoText, kInfoFont);
  XtVaSetValues(scroll, XmNworkWindow, yqiInfoText, nullptr);

  Widget menuBar = XmCreateMenuBar(form, (char*)"menuBar", nullptr, 0);
  XtVaSetValues(menuBar, XmNx, 0, XmNy, 0, XmNwidth, 902, XmNheight, 26, XmNentryAlignment,
                XmALIGNMENT_BEGINNING, XmNadjustLast, False, nullptr);
  XtManageChild(menuBar);
  // Called while the menu bar is still empty. On the first build the globals for menu titles and
  // entries are null at this point, so it cannot use them.
  YqcCreateTitleBar(menuBar, nullptr, nullptr);
  for (const Cascade& c : kCascades) {
    // The pane comes first, because the title button below takes it as its XmNsubMenuId.
    Widget pane = buildMenu(menuBar, c.menu);
    XmString label = text(c.label);
    *c.variable = XtVaCreateManagedWidget(
        c.name, xmCascadeButtonWidgetClass, menuBar, XmNlabelString, label, XmNmnemonic,
        XStringToKeysym(c.mnemonic), XmNx, c.x, XmNy, 2, XmNwidth, c.width, XmNheight, 22,
        XmNsubMenuId, pane, nullptr);
    YqiSetFont(*c.variable, kMenuFont);
    XmStringFree(label);
  }
  // The opposite-form attachment ties the top edge to the form's bottom, 45 pixels above it: 688 -
  // 45 = 643, the y given at creation. The logo thus keeps its height and stays in the corner when
  // the window grows.
  XtVaSetValues(yqiLogoIcon, XmNtopAttachment, XmATTACH_OPPOSITE_FORM, XmNtopOffset, -45,
                XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 0, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 0, nullptr);
  // Attached on all four sides, so this frame takes up the growth. At the initial height it gets
  // 688 - 63 - 45 = 580 pixels.
  XtVaSetValues(yqiFrame, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 63, XmNbottomAttachment,
                XmATTACH_FORM, XmNbottomOffset, 45, XmNleftAttachment, XmATTACH_FORM,
                XmNleftOffset, 0, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 0, nullptr);
  // Only the sides are attached here, so the bar follows the window's width and not its height.
  XtVaSetValues(yqiTitleBarIconFrame, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 0,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 0, nullptr);
  // Uses the same bottom strip as the logo. The left offset of 56 starts it beside the logo, and
  // the right attachment makes it widen with the window.
  XtVaSetValues(yqiInfoWindow, XmNtopAttachment, XmATTACH_OPPOSITE_FORM, XmNtopOffset, -45,
                XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 0, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 56, XmNrightAttachment, XmATTACH_FORM,
                XmNrightOffset, 0, nullptr);
  // Has to follow the cascade loop, which sets yqiTitleHelp. Naming it as the help widget makes
  // Motif place that title at the far end of the bar, whatever the width.
  XtVaSetValues(menuBar, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 0, XmNleftAttachment,
                XmATTACH_FORM, XmNleftOffset, 0, XmNrightAttachment, XmATTACH_FORM,
                XmNrightOffset, 0, XmNmenuHelpWidget, yqiTitleHelp, nullptr);
  return form;
}
