/*
 * Runs a window where a profile is edited in the left pane and the solid it sweeps out is shown in
 * the right one. Menu choices, the popup, typed keys and keys refused by the text boxes go to
 * RevolveKey, while mouse presses in the panes start their own drags. Edits call
 * MarkRevolveRebuild, which flags the mesh as stale and asks for a redraw. The profile and
 * settings live in RevolveSweep, which outlasts the window, so closing and reopening keeps them.
 * InitRevolve has to run before the record is used; DoRevolve sees to that.
 */
#include "solids/Revolve.h"

#include <cstdio>
#include <cstring>

#include "irisgl/gl.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "solids/ElistMenus.h"
#include "solids/SweepMesh.h"
#include "solids/SweepModel.h"
#include "solids/VolumeSweeper.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/Selection.h"
#include "views/Board.h"
#include "views/GridServices.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "toolkit/Numbers.h"
#include "views/Projection.h"

SweepRecord RevolveSweep;
Window *Revolve = nullptr;
// RevolveClosed stores the window's place here; the other four mean something only once
// RevolveOpened is set.
int RevolveOpened = 0, RevolveX = 0, RevolveY = 0, RevolveW = 0, RevolveH = 0;
int RevolveGridSnap = 1;
double RevolvePreview[16];

namespace {

// Keeps a second InitRevolve from wiping the user's profile, and FreeRevolve from touching a
// record that was never set up.
int initialised = 0;
char repeatText[20], stretchText[20];
Gooey *repeatInput = nullptr, *stretchInput = nullptr;

const int I = MenuItem, T = MenuTitle, L = MenuLast, S = MenuItemThenLine;

Elist *Profile() { return &RevolveSweep.ProfileList; }
// A template argument must match the parameter's function type exactly, and ElistMenus wants a
// function returning a const list, so Profile itself will not do.
const Elist *ProfileOf() { return &RevolveSweep.ProfileList; }
using ProfileMenus = ElistMenus<ProfileOf>;

MenuEntry ProfileMenu[] = {{"Profile", T, 0, 0, nullptr, nullptr},
                           {"Curve point", I, SweepCurvePoint, 151, nullptr, ProfileMenus::CurveCheck},
                           {"Delete point", S, SweepDelete, -'X', nullptr, ProfileMenus::DeleteCheck},
                           {"Close profile", I, 'c', 'C', nullptr, ProfileMenus::ClosedCheck},
                           {"Curve basis", I, 0, 0, ProfileMenus::BasisMenu, nullptr},
                           {"Curve smoothness", L, 0, 0, ProfileMenus::SmoothMenu, nullptr}};
MenuEntry RevolveMenu[] = {{"Revolve", T, 0, 0, nullptr, nullptr},
                           {"New revolve", I, RevolveNew, 0, nullptr, nullptr},
                           {"Add revolve to model", L, 32, ' ', nullptr, nullptr}};
MenuEntry HelpMenu[] = {{"Help", T, 0, 0, nullptr, nullptr}, {"Read manual", L, 63, '?', nullptr, nullptr}};
MenuEntry *const Menus[] = {ProfileMenu, RevolveMenu, HelpMenu, nullptr};

void RevolveMenuChoice(int id) { RevolveKey(id); }

int Width() { return Revolve ? Revolve->width : 620; }
// Both panes are square and come out equal. At a width of 620 this side is 302, the preview starts
// at 314, and its side is 620 - 314 - 4 = 302.
int ProfileSide() { return Width() / 2 - 8; }
int PreviewX() { return Width() / 2 + 4; }
int PreviewSide() { return Width() - PreviewX() - 4; }

void Line(float x1, float y1, float x2, float y2) {
  float a[2] = {x1, y1}, b[2] = {x2, y2};
  bgnline();
  v2f(a);
  v2f(b);
  endline();
}

// The pane shows 16 by 16 units. The translation by (1, 8) puts the profile's origin where the two
// red lines meet, so x runs from -1 to 15 and y from -8 to 8. RevolveMouseToProfile undoes the
// same mapping, so the two must change together.
void DrawRevolveProfile(Gooey *) {
  int d = ProfileSide();
  DrawLoweredBorder(0, 0, d + 8, d + 8);
  viewport(4, short(4 + d - 1), 4, short(4 + d - 1));
  pushmatrix();
  ortho2(0, 16, 0, 16);
  Matrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  loadmatrix(identity);
  zbuffer(FALSE);
  cpack(0);
  clear();
  for (int i = 0; i <= 16; ++i) {
    cpack(i == 8 ? 0xff : 0x808080);
    Line(0, float(i), 16, float(i));
    cpack(i == 1 ? 0xff : 0x808080);
    Line(float(i), 0, float(i), 16);
  }
  translate(1, 8, 0);
  DrawProfileCurve(Profile(), 0.25);
  popmatrix();
  VanillaView();
}

void DrawRevolvePreview(Gooey *) {
  int x1 = PreviewX(), e = PreviewSide();
  DrawLoweredBorder(x1 - 4, 0, e + 8, e + 8);
  viewport(short(x1), short(x1 + e - 1), 4, short(4 + e - 1));
  cls(0);
  SetLighting();
  zbuffer(TRUE);
  Blending(1);
  BindMaterial(*CurrentMaterial());
  pushmatrix();
  // The angle is in tenths of a degree, so this is 40 degrees; the aspect is 1 because the pane is
  // square.
  perspective(400, 1.0f, 0.1f, 1000.0f);
  double m[16];
  MultMatrix(RevolvePreview, PitchMatrix(-90), m);
  Matrix g;
  // Element i goes to row i / 4 and column i % 4, so m[14] becomes g[3][2].
  for (int i = 0; i < 16; ++i) g[i / 4][i % 4] = float(m[i]);
  loadmatrix(g);
  DrawSweep(&RevolveSweep);
  popmatrix();
  zbuffer(FALSE);
  Blending(0);
  // Unbinding the material turns lighting off, so what is drawn next takes its plain colour.
  lmbind(MATERIAL, 0);
  VanillaView();
  char text[32];
  // Read after DrawSweep so that the number belongs to the mesh just drawn.
  snprintf(text, sizeof text, "%d Polygons", RevolveSweep.PolygonCount);
  DrawText(x1 + 4, 8, text, 0xffffff);
}

// A button event has a nonzero value on the press and zero on the release, so releases are ignored
// here.
void RevolveEvent(int device, short value) {
  if (device == RIGHTMOUSE && value) {
    static MenuEntry popup[] = {{"Revolve", T, 0, 0, nullptr, nullptr},
                                {"Add to model", I, 32, ' ', nullptr, nullptr},
                                {"Read Manual", L, 63, '?', nullptr, nullptr}};
    int id = ToolDispatch.DoPopup(popup);
    if (id > 0) RevolveKey(id);
  } else if (device == MIDDLEMOUSE && value) {
    int e = PreviewSide();
    // The box repeats the preview's viewport, including its 4 pixel margin.
    if (MouseInBox(PreviewX(), 4, e, e)) {
      ManipulateMatrix(RevolvePreview, PreviewX(), 4, e, e, ResetRevolveView);
      DirtyCurrentWindow();
    }
  } else if (device == LEFTMOUSE && value) {
    int d = ProfileSide();
    if (MouseInBox(4, 4, d, d)) RevolveProfileClick();
  } else if (device == KEYBD) {
    RevolveKey(value);
  }
}

// The place is read while the window still exists. Clearing the handle makes MarkRevolveRebuild do
// nothing and lets DoRevolve open a new window.
void RevolveClosed() {
  int32_t x, y, w, h;
  getorigin(&x, &y);
  getsize(&w, &h);
  RevolveX = x, RevolveY = y, RevolveW = w, RevolveH = h;
  RevolveOpened = 1;
  Revolve = nullptr;
  repeatInput = stretchInput = nullptr;
}

void Rebuild(int) { MarkRevolveRebuild(); }

const char *GridText(int) { return GridIndexText(RevolveSweep.ProfileGridSize); }
void GridChanged(int, int) {
  ClampGridSize(&RevolveSweep.ProfileGridSize);
  MarkRevolveRebuild();
}

const char *SidesText(int) {
  static char text[16];
  snprintf(text, sizeof text, "%d", RevolveSweep.Sides);
  return text;
}

// A key the number filter refuses is run as a command and kept out of the text, so shortcuts work
// while a box has the focus.
int InputKeyFilter(int *key, int cursor, const char *text) {
  if (PositiveFPFilter(key, cursor, text)) return 1;
  RevolveKey(*key);
  return 0;
}

void RepeatDone() {
  ParseFloatInput(&RevolveSweep.RepeatFactor, repeatText, repeatInput, MarkRevolveRebuild);
}
void StretchDone() {
  ParseFloatInput(&RevolveSweep.TextureStretch, stretchText, stretchInput, MarkRevolveRebuild);
}

}  // namespace

void ResetRevolveView(double *m) { MultMatrix(PitchMatrix(30), TranslationMatrix(0, 50, 0), m); }

void InitRevolve() {
  if (initialised) return;
  InitialiseSweep(&RevolveSweep);
  ResetRevolveView(RevolvePreview);
  // These follow InitialiseSweep so that the window's own defaults are the ones that stand.
  RevolveSweep.CapEnds = 0;
  RevolveSweep.CircularPath = 1;
  RevolveSweep.Sides = 16;
  RevolveSweep.ProfileList.Basis = BSpline;
  initialised = 1;
}

void DoRevolve() {
  InitRevolve();
  // There is one window at most; a second request raises it.
  if (Revolve) {
    PushToWindow(Revolve);
    winpop();
    PopWindow();
    return;
  }
  // The height of the strip of controls, larger by a row of inputs when textures are available.
  int h = TextureAvailable ? 101 + InputHeight(1) + 4 : 101;
  if (!RevolveOpened) {
    prefsize(620, 310 + h);
  } else {
    // The top edge comes from the saved width, not the saved height, so the panes stay half as
    // tall as the window is wide with the strip added.
    prefposition(RevolveX, RevolveX + RevolveW - 1, RevolveY, RevolveY + RevolveW / 2 + h);
  }
  PushWindow();
  Revolve = OpenWindow(" Solid of revolution", LoadsOfColours ? WindowDoubleBuffer : 0, 0, nullptr, nullptr,
                       RevolveEvent, RevolveClosed, 0, MainWindow);
  minsize(310, 310 + h);
  // The extra height is left out of the 2 to 1 proportion, so the strip keeps its size as the
  // window is resized. These settings reach the open window only through winconstraints.
  fudge(0, h);
  keepaspect(2, 1);
  winconstraints();
  AddBackdrop();
  AddPullDownMenu(const_cast<MenuEntry **>(Menus), RevolveMenuChoice);
  AddGadget(DrawRevolveProfile, nullptr, 0);
  AddGadget(DrawRevolvePreview, nullptr, 0);
  AddIntCheck(12, -60, 0, 1, 0, 155, nullptr, &RevolveGridSnap);
  AddText(GooeyRight + 4, -60, msg(196), 0);
  // A box's negative y places its top edge below the window's top.
  AddIncDec(GooeyRight - 4, -42, 110, 0, GridText, GridChanged, &RevolveSweep.ProfileGridSize);
  AddText(12, -94, "Sides = ", 0);
  AddIncDec(GooeyRight - 4, -76, 100, 0, SidesText, SidesChanged, &RevolveSweep.Sides);
  AddIntCheck(GooeyRight, -98, 0, 1, 0, 183, Rebuild, &RevolveSweep.InsideOut);
  AddIntCheck(GooeyRight, -98, 0, 1, 0, 184, Rebuild, &RevolveSweep.DoubleSided);
  AddIntCheck(GooeyRight, -98, 0, 1, 0, 186, Rebuild, &RevolveSweep.CapEnds);
  if (TextureAvailable) {
    int y0 = -98 - InputHeight(1) - 5;
    AddIntCheck(12, y0 + 8, 0, 1, 0, 185, Rebuild, &RevolveSweep.ApplyTexture);
    AddIntCheck(GooeyRight, y0 + 8, 0, 1, 0, 156, Rebuild, &RevolveSweep.Sideways);
    // The buffers are filled before the boxes are made, so a reopened window shows the record's
    // present values.
    snprintf(repeatText, sizeof repeatText, "%.1f", double(RevolveSweep.RepeatFactor));
    snprintf(stretchText, sizeof stretchText, "%.1f", double(RevolveSweep.TextureStretch));
    int label = SmallWidth(msg(157)) + 8;
    repeatInput = AddTextInput(GooeyRight + 8, y0, label + 50, 1, msg(157), repeatText, 20, InputKeyFilter,
                               repeatText, RepeatDone);
    ActivateText(repeatInput, 0);
    label = SmallWidth(msg(187)) + 8;
    stretchInput = AddTextInput(GooeyRight, y0, label + 50, 1, msg(187), stretchText, 20, InputKeyFilter,
                                stretchText, StretchDone);
  }
  PopWindow();
  MarkRevolveRebuild();
}

// Also serves the new revolve command. It drops the profile and the mesh but leaves `initialised`
// set, so settings such as the number of sides are not reset by InitRevolve afterwards.
void FreeRevolve() {
  if (!initialised) return;
  ResetElist(&RevolveSweep.ProfileList);
  FreeSweepMesh(&RevolveSweep);
}

void MarkRevolveRebuild() {
  // With no window nothing is flagged; DoRevolve makes up for it by calling this once the window
  // is open.
  if (!Revolve) return;
  RevolveSweep.NeedsRebuild = 1;
  DirtyWindow(Revolve);
}

void SidesChanged(int, int) {
  // Three sides are the fewest that enclose an area. A value of 2 becomes 3, and 200 becomes 128.
  if (RevolveSweep.Sides < 3) RevolveSweep.Sides = 3;
  if (RevolveSweep.Sides > 128) RevolveSweep.Sides = 128;
  MarkRevolveRebuild();
}

// The edge list commands get the key first, and the window's own follow. The result is 1 even for
// a key that does nothing.
int RevolveKey(int key) {
  int changed = 0;
  if (EdgeListKey(Profile(), key, &changed)) {
    if (changed) MarkRevolveRebuild();
    return 1;
  }
  switch (key) {
    case 32: {
      double s = OneGridSquare(), m[16];
      View *view = Viewport[0] ? ViewportView(0) : ObjectView(0);
      // The grid's own placement in the model, not its eye-space form.
      MultMatrix(ScaleMatrix(s, s, s), view->gridMatrix, m);
      // The record's mesh is built when the preview is drawn.
      if (RevolveSweep.NeedsRebuild) {
        // The key can arrive after an edit but before the redraw, when the mesh is still that of
        // the earlier profile.
        BuildSweep(&RevolveSweep);
        RevolveSweep.NeedsRebuild = 0;
      }
      AddSweepToModel(&RevolveSweep, m);
      break;
    }
    case 63:
      OpenManual("R_Revolve");
      break;
    case RevolveNew:
      FreeRevolve();
      MarkRevolveRebuild();
      break;
    default:
      break;
  }
  return 1;
}

// With a side of 302 a unit is 18.875 pixels, so a mouse at (155, 155) gives 8 - 1 = 7 across and
// 8 - 8 = 0 up. The offsets are added before snapping, so it is the bead that lands on the quarter
// grid, not the pointer.
void RevolveMouseToProfile(double out[3], int snap, double ox, double oy) {
  double unit = ProfileSide() / 16.0;
  double x = (MouseX - 4) / unit + ox - 1, y = (MouseY - 4) / unit + oy - 8;
  if (snap && RevolveGridSnap) {
    Snap(&x, 0.25);
    Snap(&y, 0.25);
  }
  // Limiting comes after snapping, so 0.1, which is not on the grid, can still result; it keeps
  // the profile off the axis.
  out[0] = x < 0.1 ? 0.1 : x > 15 ? 15 : x;
  out[1] = y < -8 ? -8 : y > 8 ? 8 : y;
  out[2] = 0;
}

void RevolveProfileClick() {
  double p[3];
  RevolveMouseToProfile(p, 0, 0, 0);
  // About 0.25 times the square root of 2, the distance from a bead to the tips of its drawn
  // cross.
  const double tolerance = 0.3535;
  if (LeftShift || RightShift) {
    // With shift held a click only switches the bead's curve flag; no bead is added or dragged.
    if (Ebead *b = ElistBeadClick(nullptr, Profile(), p, tolerance)) b->CurvePoint = !b->CurvePoint;
    MarkRevolveRebuild();
    return;
  }
  ElistClick(nullptr, Profile(), p, tolerance);
  // The lines below rely on ElistClick leaving a current bead.
  Ebead *bead = Profile()->Current;
  // Keeps the distance between bead and pointer, so a bead gripped off its centre does not jump.
  double ox = bead->Point[0] - p[0], oy = bead->Point[1] - p[1];
  Window *window = CurrentWindow;
  int lastX = MouseX, lastY = MouseY, first = 1;
  do {
    SetWindow(window);
    ReadMousePos();
    // The first pass runs without any movement, so a plain click is snapped and limited too.
    if (first || MouseX != lastX || MouseY != lastY) {
      RevolveMouseToProfile(bead->Point, 1, ox, oy);
      MarkRevolveRebuild();
      RedrawCurrentWindow();
      lastX = MouseX, lastY = MouseY;
      first = 0;
    }
  } while (!ButtonReleased(LEFTMOUSE) && (getbutton(LEFTMOUSE) || qtest()));
  SetWindow(window);
}
