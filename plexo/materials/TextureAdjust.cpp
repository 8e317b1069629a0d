/*
 * Runs the texture adjust window in two forms, chosen by state.qstrip: moving the texture
 * coordinates of one polygon, or feeding a range of the texture along a selected quad strip. An
 * undo copy is taken before the first change; OpenAdjustTextureWindow then builds the gadgets and
 * installs the click, key and texture-change hooks. Drags and typed fields change the shared
 * state, from which DrawAdjustImage paints and FeedTextureToQstrip recomputes the strip. Edits go
 * straight into the model, so a close without Done has to call Undo.
 */
#include "materials/TextureAdjust.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "irisgl/gl.h"
#include "materials/TextureCommands.h"
#include "materials/TextureGizmo.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/Records.h"
#include "store/Storage.h"
#include "tools/PolygonCreation.h"
#include "store/Selection.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/ModelDrawing.h"
#include "materials/BoardDefinitions.h"
#include "views/Picking.h"

Window *ManualTexture = nullptr;
int ManTexX = 0, ManTexY = 0, ManTexW = 0, ManTexH = 0, ManualTextureOpened = 0;
int QTexX = 0, QTexY = 0, QTexW = 0, QTexH = 0, QstripTextureOpened = 0;

namespace {

const int CancelCode = 149;
int adjustDone = 0;  // Done closed the window
AdjustState state = {0, nullptr, nullptr, 0, 0.99f, 0.99f, 0, 1.0f, 0, 0, 0, 1, 1};
// Set when the caller has already taken the undo copy. PickAdjustPolygon then takes none, and
// SelectAdjustPolygon does not move on to another polygon.
int copied = 0;
std::vector<float> startCoords;
char fields[5][21];
Gooey *fieldNodes[5];

const short ManualStatus[] = {87, 90, 98, 99, 0};
const short PlainStatus[] = {90, 98, 99, 0};

// Falls back to 1 without a texture or with an aspect of zero or less, since callers divide by the
// result.
float Aspect() {
  Texture *t = *CurrentTexture();
  return t && t->Aspect > 0 ? t->Aspect : 1.0f;
}

// The buffer is written even when no window is open. It shows two decimals while state keeps the
// full value, so entering an untouched field stores the rounded number.
void ShowRange(int field, float value) {
  snprintf(fields[field], sizeof fields[field], "%.2f", value);
  if (ManualTexture && fieldNodes[field]) {
    PushToWindow(ManualTexture);
    ChangeText(fieldNodes[field], fields[field]);
    PopWindow();
  }
}

void ShowRanges() {
  ShowRange(0, state.uL);
  ShowRange(1, state.uR);
  if (!state.qstrip) {
    ShowRange(2, state.vT);
    ShowRange(3, state.vB);
  }
}

void ShowBeadCoords() {
  if (!state.bead) return;
  snprintf(fields[4], sizeof fields[4], "%.3f , %.3f", state.bead->TextureCoord[0], state.bead->TextureCoord[1]);
  if (ManualTexture && fieldNodes[4]) {
    PushToWindow(ManualTexture);
    ChangeText(fieldNodes[4], fields[4]);
    ActivateText(fieldNodes[4], 0);
    PopWindow();
  }
}

void Dirty() {
  if (ManualTexture) DirtyWindow(ManualTexture);
  DirtyModelWindows();
}

// Maps texture coordinates to window pixels by the range shown. With uL -0.3, uR 1.3, x0 6 and w
// 320, u 0.5 gives 0.8 / 1.6 * 320 + 6 = 166. The ends of each range must differ, or this divides
// by zero; callers check that first.
void ToWindow(float u, float v, float *px, float *py) {
  *px = (u - state.uL) / (state.uR - state.uL) * float(state.w) + float(state.x0);
  *py = (v - state.vB) / (state.vT - state.vB) * float(state.h) + float(state.y0);
}

// Inverse of ToWindow. It divides only by w and h, which DrawAdjustImage keeps at 1 or more, so an
// empty range is allowed here and yields its single value.
void ToTexture(float px, float py, float *u, float *v) {
  *u = (px - float(state.x0)) / float(state.w) * (state.uR - state.uL) + state.uL;
  *v = (py - float(state.y0)) / float(state.h) * (state.vT - state.vB) + state.vB;
}

// ---- Image area --------------------------------------------------------------------
void DrawAdjustImage(Gooey *) {
  // Drawing also lays out the window: the x0, y0, w and h set here are what the mouse code uses
  // until the next redraw. The manual form leaves room at the right for the two v fields.
  int W = CurrentWindow->width, H = CurrentWindow->height, ih = InputHeight(0);
  int fw = state.qstrip ? W - 8 : W - 92, fh = H - (ih + 8) - 40;
  SetColour(0xffffff);
  DrawFrame(4, ih + 8, fw, fh, 15);
  DrawFrame(5, ih + 9, fw - 2, fh - 2, 0);
  state.x0 = 6;
  state.y0 = ih + 10;
  state.w = state.qstrip ? W - 12 : W - 96;
  state.h = H - ih - 52;
  if (state.w < 1) state.w = 1;
  if (state.h < 1) state.h = 1;
  if (state.qstrip) {
    // The strip form derives its v range so that the texture keeps its proportions. With h 144, w
    // 288, a u span of 0.5 and stretch 2, vT is 144 * 0.5 / 288 / 2 = 0.125 before the aspect
    // correction, which is inverted when the strip is fed sideways.
    state.vB = 0;
    state.vT = state.uR == state.uL ? 0 : (float(state.h) * fabsf(state.uR - state.uL) / float(state.w)) / state.stretch;
    state.vT = state.sideways ? state.vT / Aspect() : state.vT * Aspect();
  }
  lmbind(MATERIAL, 0);
  BindTexture(*CurrentTexture());
  cpack(0xffffff);
  const float corner[4][2] = {{float(state.x0), float(state.y0)},
                              {float(state.x0 + state.w - 1), float(state.y0)},
                              {float(state.x0 + state.w - 1), float(state.y0 + state.h - 1)},
                              {float(state.x0), float(state.y0 + state.h - 1)}};
  // An empty range shows the texture flat rather than dividing by zero.
  bool flat = state.vT == state.vB || state.uR == state.uL;
  bgnpolygon();
  for (const auto &c : corner) {
    float uv[2];
    if (flat) {
      uv[0] = state.uL, uv[1] = state.vB;
    } else {
      ToTexture(c[0], c[1], &uv[0], &uv[1]);
    }
    // uL and uR are the range across the strip. Sideways, that is the texture's second coordinate,
    // so the pair is exchanged just before it is sent.
    if (state.qstrip && state.sideways) std::swap(uv[0], uv[1]);
    t2f(uv);
    v2f(c);
  }
  endpolygon();
  BindTexture(nullptr);
  // ToWindow would divide by zero for an empty range, so neither outline nor handles are drawn.
  if (flat) return;
  if (!state.qstrip && state.polygon) {
    Subpixelling(1);
    for (int pass = 0; pass < 2; ++pass) {
      linewidth(pass == 0 ? 4 : 2);
      cpack(pass == 0 ? 0x000000 : 0xffffff);
      bgnclosedline();
      for (PolygonBead *b = state.polygon->FirstBead; b; b = b->Next) {
        float p[2];
        ToWindow(b->TextureCoord[0], b->TextureCoord[1], &p[0], &p[1]);
        v2f(p);
      }
      endclosedline();
    }
    linewidth(1);
    Subpixelling(0);
    if (state.bead) {
      float px, py;
      ToWindow(state.bead->TextureCoord[0], state.bead->TextureCoord[1], &px, &py);
      int x = int(px), y = int(py);
      cpack(0x000000);
      rectfi(x - 3, y - 3, x + 3, y + 3);
      cpack(0xffffff);
      recti(x - 2, y - 2, x + 2, y + 2);
    }
  } else if (state.qstrip) {
    for (int x : {state.x0 + 1, state.x0 + state.w - 2})
      for (int pass = 0; pass < 2; ++pass) {
        linewidth(pass == 0 ? 4 : 2);
        cpack(pass == 0 ? 0x000000 : 0xffffff);
        move2i(x, state.y0 - 5 + pass);
        draw2i(x, state.y0 + state.h + 5 - pass);
      }
    linewidth(1);
  }
}

// Shared between a press and its repeat steps. moved stays set once the mouse has left the dead
// zone, and handle is a field number: 0 for uL, 1 for uR.
int pressX = 0, pressY = 0, moved = 0, handle = 0;
// The u under the mouse at the last step; it enters the range only when the drag ends.
float dragU = 0;

float &RangeEnd(int field) {
  switch (field) {
    case 0: return state.uL;
    case 1: return state.uR;
    case 2: return state.vT;
    default: return state.vB;
  }
}

void DragBeadStep(void *) {
  // Up to 2 pixels of movement counts as a click, so picking a bead does not shift it. Once moved
  // is set, the bead may also return to its start.
  if (!moved && abs(MouseX - pressX) <= 2 && abs(MouseY - pressY) <= 2) return;
  moved = 1;
  ToTexture(float(MouseX), float(MouseY), &state.bead->TextureCoord[0], &state.bead->TextureCoord[1]);
  WorkSaved = 0;
  ShowBeadCoords();
  RedrawCurrentWindow();
  for (Window *v : Viewport)
    if (v) RedrawWindow(v);
}

void DragAdjustBead() {
  if (!state.polygon || state.uR == state.uL || state.vT == state.vB) return;
  PolygonBead *nearest = nullptr;
  float best = FLT_MAX;
  for (PolygonBead *b = state.polygon->FirstBead; b; b = b->Next) {
    float px, py;
    ToWindow(b->TextureCoord[0], b->TextureCoord[1], &px, &py);
    float d = hypotf(px - float(MouseX), py - float(MouseY));
    if (d < best) best = d, nearest = b;
  }
  // The press must fall within 10 pixels of a bead; otherwise selection and coordinates stay as
  // they are.
  if (!nearest || best >= 10) return;
  DeselectAllVertices();
  state.bead = nearest;
  nearest->Vertex->Selected = 1;
  ConnectSelectedVertices();
  ShowBeadCoords();
  pressX = MouseX, pressY = MouseY, moved = 0;
  StartMove();
  ButtonRepeat(DragBeadStep, nullptr);
  StopMove();
  Dirty();
}

// The image area keeps the range of the press while the handle moves; the
// strip is fed with the moved end at each step.
void DragHandleStep(void *) {
  if (!moved && abs(MouseX - pressX) <= 2) return;
  moved = 1;
  float v;
  ToTexture(float(MouseX), float(state.y0), &dragU, &v);
  ShowRange(handle, dragU);
  if (fieldNodes[handle]) ActivateText(fieldNodes[handle], 0);
  // The end is replaced just long enough to feed the strip, then put back, because ToTexture must
  // go on using the range of the press. With x0 6, w 288 and range 0 to 0.99, mouse x 150 then
  // means 0.495 throughout the drag; a stored end would rescale the window under the mouse.
  float &end = RangeEnd(handle), kept = end;
  end = dragU;
  FeedTextureToQstrip();
  end = kept;
  for (Window *w : Viewport)
    if (w) RedrawWindow(w);
}

void DragQstripHandle() {
  int left = abs(MouseX - state.x0), right = abs(MouseX - (state.x0 + state.w - 1));
  if (left > 10 && right > 10) return;
  // With both ends in reach the nearer one wins, and the right one on a tie.
  handle = right <= left ? 1 : 0;
  for (int f : {0, 1, 4})
    if (fieldNodes[f]) DeactivateText(fieldNodes[f]);
  pressX = MouseX, moved = 0;
  StartMove();
  ButtonRepeat(DragHandleStep, nullptr);
  StopMove();
  // Without movement dragU may still hold the value of an earlier drag, so it must not be stored.
  if (moved) {
    RangeEnd(handle) = dragU;
    FeedTextureToQstrip();
  }
  Dirty();
}

int ClickAdjustImage(Gooey *) {
  // Four pixels round the image count too, because the strip's handles lie at its very edges.
  if (!MouseInBox(state.x0 - 4, state.y0 - 4, state.w + 8, state.h + 8)) return 0;
  if (state.qstrip) {
    DragQstripHandle();
  } else {
    DragAdjustBead();
  }
  return 1;
}

// ---- Fields ---------------------------------------------------------------------------
int BeadFilter(int *key, int, const char *) {
  // The limit of 128 matters because strchr converts its argument to char: code 301 would
  // otherwise pass as '-', which is 45.
  return *key < 128 && (isdigit(*key) || strchr("-., ", *key) != nullptr);
}

void EnteredUL() { AdjustFieldEntered(0); }
void EnteredUR() { AdjustFieldEntered(1); }
void EnteredVT() { AdjustFieldEntered(2); }
void EnteredVB() { AdjustFieldEntered(3); }
void EnteredBead() { AdjustFieldEntered(4); }

void ResetButton() { ResetTextureToStart(); }
void FitButton() { FitTextureToWindow(); }

// ---- Mode ------------------------------------------------------------------------------
MenuEntry Popup[] = {{"Adjust texture", MenuTitle, 0, 0, nullptr, nullptr},
                     {"Done", MenuItem, 1, 32, nullptr, nullptr},
                     {"Cancel", MenuItemThenLine, 2, 0, nullptr, nullptr},
                     {"View", MenuItem, 0, 0, nullptr, nullptr},
                     {"Settings", MenuLast, 0, 0, nullptr, nullptr}};

int AdjustMenu(View *view) {
  Popup[3].submenu = ToolDispatch.ViewMenu();
  Popup[4].submenu = ToolDispatch.MainSettingsMenu();
  int id = ToolDispatch.DoPopup(Popup);
  if (id == 1) {
    AdjustKeyCheck(view, 32);
  } else if (id == 2) {
    AdjustKeyCheck(view, CancelCode);
  } else if (id > 0) {
    ToolDispatch.DealWithPopup(view, id);
  }
  return 1;
}

int SelectAdjustPolygon(View *view) {
  if (state.qstrip || copied) return 1;
  Polygon *p = SelectSinglePolygon(view);
  if (!p || !p->Texture) {
    RingBell();
  } else if (p->Flags & 1) {
    TellUser(192);
  } else {
    PickAdjustPolygon(p);
  }
  return 1;
}

void Controls() { AddText(8, -23, "Texture adjust:", 1); }
void Buttons() { BasicButtonChoice(AdjustKeyCheck); }

void SaveStartCoords() {
  // Pairs are stored in bead order, and ResetTextureToStart relies on that order staying the same.
  startCoords.clear();
  if (!state.polygon) return;
  for (PolygonBead *b = state.polygon->FirstBead; b; b = b->Next) {
    startCoords.push_back(b->TextureCoord[0]);
    startCoords.push_back(b->TextureCoord[1]);
  }
}

void CloseAdjustTextureWindow() {
  // Only Done keeps the work: Cancel and the window manager's close undo it
  // (not while the program quits).
  if (!adjustDone && !Quitting) Undo();
  int *place[4] = {&ManTexX, &ManTexY, &ManTexW, &ManTexH};
  int *qplace[4] = {&QTexX, &QTexY, &QTexW, &QTexH};
  int **p = state.qstrip ? qplace : place;
  *p[0] = CurrentWindow->originX;
  *p[1] = CurrentWindow->originY;
  *p[2] = CurrentWindow->width;
  *p[3] = CurrentWindow->height;
  (state.qstrip ? QstripTextureOpened : ManualTextureOpened) = 1;
  ManualTexture = nullptr;
  memset(fieldNodes, 0, sizeof fieldNodes);
  DeselectAllVertices();
  startCoords.clear();
  startCoords.shrink_to_fit();
  ToolDispatch.ClearControl();
  EnableTextureGizmo();
  // The hook goes with the mode, so TextureAppChange no longer writes to the polygon that is let
  // go below.
  ApplyingTexture = 0;
  AppChangeCallback = nullptr;
  state.polygon = nullptr;
  state.bead = nullptr;
  DirtyTextureGizmo();
  DirtyModelWindows();
}

void OpenAdjustTextureWindow() {
  int known = state.qstrip ? QstripTextureOpened : ManualTextureOpened;
  int minW = state.qstrip ? 300 : 400, minH = state.qstrip ? 200 : 400;
  if (known) {
    int x = state.qstrip ? QTexX : ManTexX, y = state.qstrip ? QTexY : ManTexY;
    int w = state.qstrip ? QTexW : ManTexW, h = state.qstrip ? QTexH : ManTexH;
    prefposition(x, x + w - 1, y, y + h - 1);
  } else {
    prefsize(minW, minH);
  }
  PushWindow();
  // Cleared at opening, so that a close by the window manager counts as Cancel.
  adjustDone = 0;
  ManualTexture = OpenWindow(state.qstrip ? "Apply to Qstrip" : " Adjust texture ",
                             LoadsOfColours && FastTexture ? WindowDoubleBuffer : 0, 0, nullptr, nullptr,
                             nullptr, CloseAdjustTextureWindow, 0, MainWindow);
  minsize(minW, minH);
  winconstraints();
  AddBackdrop();
  AddGadget(DrawAdjustImage, ClickAdjustImage, 0);
  int ih = InputHeight(0);
  fieldNodes[0] = AddTextInput(12, 4, 80, 0, nullptr, fields[0], 21, FPFilter, fields[0], EnteredUL);
  fieldNodes[1] = AddTextInput(state.qstrip ? -68 : -152, 4, 80, 0, nullptr, fields[1], 21, FPFilter,
                               fields[1], EnteredUR);
  if (!state.qstrip) {
    fieldNodes[4] = AddTextInput(4, -34, 250, 0, "Texture (x,y) =", fields[4], 21, BeadFilter, fields[4],
                                 EnteredBead);
    static const char *const reset[1] = {"Reset to start"}, *const fit[1] = {"Fit to window"};
    AddButtons(250, -31, 120, ButtonsFixedWidth | ButtonsSmall | ButtonsNarrow, 1, reset, ResetButton, nullptr,
               nullptr);
    AddButtons(100, 8, 0, ButtonsSmall, 1, fit, FitButton, nullptr, nullptr);
    fieldNodes[2] = AddTextInput(-72, -40 - ih, 80, 0, nullptr, fields[2], 21, FPFilter, fields[2], EnteredVT);
    fieldNodes[3] = AddTextInput(-72, ih + 4, 80, 0, nullptr, fields[3], 21, FPFilter, fields[3], EnteredVB);
  } else {
    snprintf(fields[4], sizeof fields[4], "1.0");
    fieldNodes[4] = AddTextInput(8, -34, 125, 0, "Stretch", fields[4], 21, PositiveFPFilter, fields[4],
                                 EnteredBead);
    AddCheckBox(GooeyRight + 8, -27, 0, 0, 0, msg(194), [](int) { ToggleSideways(); }, &state.sideways);
  }
  PopWindow();
  if (!state.qstrip) {
    // The fields must exist by now, because picking a polygon fills them in. The undo copy is
    // taken inside, unless copied is set.
    PickAdjustPolygon(state.polygon);
    StatusList = copied ? PlainStatus : ManualStatus;
  } else {
    state.stretch = 1.0f;
    state.sideways = 0;
    state.uL = 0, state.uR = 0.99f, state.vB = 0, state.vT = 0.99f;
    ShowRanges();
    StatusList = PlainStatus;
    FeedTextureToQstrip();
  }
  TextureOn = 1;
  ShowVertices = 0;
  ApplyingTexture = 1;
  // From here on, a texture chosen in the gizmo's palette reaches this window through
  // TextureAppChange.
  AppChangeCallback = AdjustTextureChanged;
  LeftClickFunc = SelectAdjustPolygon;
  RightClickFunc = AdjustMenu;
  KeyCheckFunc = AdjustKeyCheck;
  GenerateToolBar(Controls, Buttons);
  DisableTextureGizmo();
  DirtyModelWindows();
  DirtyTextureGizmo();
}

struct StripRun {
  int first;
  double distance, scale;
};

// Textures one quad. b0 and b1 form its near end, b3 and b2 its far end; b0 and b3 get uL, b1 and
// b2 get uR, and the other coordinate grows with the distance along the strip.
void QstripQuadTexture(PolygonBead *b0, PolygonBead *b1, PolygonBead *b2, PolygonBead *b3, void *arg) {
  StripRun *run = static_cast<StripRun *>(arg);
  Polygon *p = b0->Owner;
  p->TextureMaterial = *CurrentMaterial();
  p->Texture = *CurrentTexture();
  p->Flags &= ~1;
  const double *v0 = b0->Vertex->Coordinate, *v1 = b1->Vertex->Coordinate, *v2 = b2->Vertex->Coordinate,
               *v3 = b3->Vertex->Coordinate;
  auto length = [](const double *a, const double *b) {
    return sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
  };
  // The first quad fixes the scale for the whole strip, so the texture does not change size
  // between quads. A near edge 2 long over a u span of 0.5 gives 4; with aspect and stretch 1 the
  // scale becomes 0.25, and 3 units along the strip advance the texture by 0.75.
  if (run->first) {
    run->first = 0;
    if (state.uL == state.uR) {
      run->scale = 0;
    } else {
      run->scale = length(v0, v1) / fabs(double(state.uR) - double(state.uL));
      run->scale = state.sideways ? run->scale * Aspect() : run->scale / Aspect();
      // A first edge of no length keeps scale 0, which gives one value along the strip instead of
      // a division by zero.
      if (run->scale != 0) run->scale = 1 / (run->scale * state.stretch);
    }
  }
  auto put = [](PolygonBead *b, float across, double along) {
    b->TextureCoord[state.sideways ? 1 : 0] = across;
    b->TextureCoord[state.sideways ? 0 : 1] = float(along);
  };
  double t = run->distance * run->scale;
  put(b0, state.uL, t);
  put(b1, state.uR, t);
  // Length is measured between the midpoints of the two ends, so a quad in a bend counts its
  // middle line. The distance reached here is where the next quad starts, which keeps the texture
  // continuous.
  double m01[3], m23[3];
  for (int k = 0; k < 3; ++k) m01[k] = (v0[k] + v1[k]) / 2, m23[k] = (v2[k] + v3[k]) / 2;
  run->distance += length(m01, m23);
  t = run->distance * run->scale;
  put(b3, state.uL, t);
  put(b2, state.uR, t);
}

}  // namespace

AdjustState &TextureAdjustState() { return state; }
char *AdjustFieldText(int field) { return fields[field]; }

void AdjustSelectedTexture(int wasCopied) {
  copied = wasCopied;
  if (!APolygonIsSelected()) return;
  Polygon *p = FirstSelectedPolygon();
  // Both refusals come before state is touched, so no window opens for a polygon it cannot edit.
  if (!p->Texture) {
    TellUser(191);
    return;
  }
  if (p->Flags & 1) {
    TellUser(192);
    return;
  }
  state.qstrip = 0;
  state.polygon = p;
  OpenAdjustTextureWindow();
}

void ApplyTextureManually() {
  if (!APolygonIsSelected()) return;
  Polygon *p = FirstSelectedPolygon();
  CopyCurrentObject();
  if (!p->Texture) {
    double r[16], n[3] = {p->Normal[0], p->Normal[1], p->Normal[2]};
    // Turns the polygon so that its normal lies along x; y and z then serve as flat coordinates
    // within its plane.
    RotateToXAxis(n, r);
    double ymin = DBL_MAX, ymax = -DBL_MAX, zmin = DBL_MAX, zmax = -DBL_MAX;
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) {
      double q[3];
      TransformCoordinate(b->Vertex->Coordinate, r, q);
      ymin = fmin(ymin, q[1]), ymax = fmax(ymax, q[1]);
      zmin = fmin(zmin, q[2]), zmax = fmax(zmax, q[2]);
    }
    // The span on each axis maps to 0 to 1: with y from -2 to 2, a corner at 1 gets (1 + 2) / 4 =
    // 0.75. An axis without extent uses divisor 1, which gives coordinate 0.
    double dy = ymax - ymin == 0 ? 1 : ymax - ymin, dz = zmax - zmin == 0 ? 1 : zmax - zmin;
    for (PolygonBead *b = p->FirstBead; b; b = b->Next) {
      double q[3];
      TransformCoordinate(b->Vertex->Coordinate, r, q);
      b->TextureCoord[0] = float((q[1] - ymin) / dy);
      b->TextureCoord[1] = float((q[2] - zmin) / dz);
    }
    p->Texture = *CurrentTexture();
    p->TextureMaterial = *CurrentMaterial();
    p->Flags &= ~1;
    WorkSaved = 0;
  }
  AdjustSelectedTexture(1);
}

void ApplyTextureToQstrip() {
  if (!LastSelectionWasQstrip) {
    TellUser(193);
    return;
  }
  // Must come before the window, whose opening already feeds the strip.
  CopyCurrentObject();
  state.qstrip = 1;
  OpenAdjustTextureWindow();
}

void PickAdjustPolygon(Polygon *p) {
  if (!p) return;
  if (!copied) CopyCurrentObject();
  // Texture and material are then taken over by plain assignment. ChangeTextureSelection would run
  // TextureAppChange, whose hook could give this polygon the previous current material.
  state.polygon = p;
  state.bead = p->FirstBead;
  *CurrentTexture() = p->Texture;
  *CurrentMaterial() = p->TextureMaterial;
  DeselectEverything();
  p->Selected = 1;
  ConnectSelectedPolygons();
  if (state.bead) {
    state.bead->Vertex->Selected = 1;
    ConnectSelectedVertices();
  }
  SaveStartCoords();
  FitTextureToWindow();
  ShowBeadCoords();
  Dirty();
}

void FitTextureToWindow() {
  if (!state.polygon) return;
  float umin = FLT_MAX, umax = -FLT_MAX, vmin = FLT_MAX, vmax = -FLT_MAX;
  for (PolygonBead *b = state.polygon->FirstBead; b; b = b->Next) {
    umin = fminf(umin, b->TextureCoord[0]), umax = fmaxf(umax, b->TextureCoord[0]);
    vmin = fminf(vmin, b->TextureCoord[1]), vmax = fmaxf(vmax, b->TextureCoord[1]);
  }
  float du = umax - umin, dv = vmax - vmin;
  // Equal values would give an empty range: span 1 around them.
  if (du == 0) umin -= 0.5f / 1.6f, umax += 0.5f / 1.6f, du = 1 / 1.6f;
  if (dv == 0) vmin -= 0.5f / 1.6f, vmax += 0.5f / 1.6f, dv = 1 / 1.6f;
  // A margin of 0.3 of the span on each side leaves room to drag beads outwards: 0 to 1 is shown
  // as -0.3 to 1.3. A single value of 0.5 was widened above to 0.1875 to 0.8125 and ends as 0 to
  // 1.
  state.uL = umin - 0.3f * du;
  state.uR = umax + 0.3f * du;
  state.vT = vmax + 0.3f * dv;
  state.vB = vmin - 0.3f * dv;
  ShowRanges();
  if (ManualTexture) DirtyWindow(ManualTexture);
}

void ResetTextureToStart() {
  if (!state.polygon) return;
  size_t i = 0;
  // Each step uses a pair, hence i + 1: a triangle stores 6 numbers and i runs 0, 2, 4.
  for (PolygonBead *b = state.polygon->FirstBead; b && i + 1 < startCoords.size(); b = b->Next, i += 2) {
    b->TextureCoord[0] = startCoords[i];
    b->TextureCoord[1] = startCoords[i + 1];
  }
  FitTextureToWindow();
  Dirty();
}

void FeedTextureToQstrip() {
  if (!state.qstrip) return;
  // A fresh run for each feed: no distance covered yet, and the scale is left to the first quad.
  StripRun run = {1, 0, 1};
  FeedBackQstrip(QstripQuadTexture, &run);
  WorkSaved = 0;
}

void AdjustTextureChanged() {
  if (state.qstrip) {
    for (Polygon *p = FirstSelectedPolygon(); p; p = p->NextSelected) {
      p->Texture = *CurrentTexture();
      p->TextureMaterial = *CurrentMaterial();
    }
  } else if (state.polygon) {
    state.polygon->Texture = *CurrentTexture();
    state.polygon->TextureMaterial = *CurrentMaterial();
  }
  Dirty();
}

void AdjustFieldEntered(int field) {
  if (field < 4) {
    float value = 0;
    if (sscanf(fields[field], "%f", &value) != 1) {
      RingBell();
      return;
    }
    // An end equal to the other end would leave the range empty.
    if (value == RangeEnd(field ^ 1)) {
      RingBell();
      return;
    }
    // In the test above, field ^ 1 pairs 0 with 1 and 2 with 3. A left end greater than the right
    // one is accepted and mirrors the image.
    RangeEnd(field) = value;
    if (state.qstrip && field < 2) {
      FeedTextureToQstrip();
      DirtyModelWindows();
    }
    if (ManualTexture) DirtyWindow(ManualTexture);
    return;
  }
  if (state.qstrip) {
    float value = 0;
    if (sscanf(fields[4], "%f", &value) != 1) {
      RingBell();
      return;
    }
    // Stretch is a divisor in DrawAdjustImage and QstripQuadTexture, so an entry of 0 becomes
    // 0.01.
    state.stretch = value < 0.01f ? 0.01f : value;
    if (fieldNodes[4]) DeactivateText(fieldNodes[4]);
    FeedTextureToQstrip();
    Dirty();
    return;
  }
  float u = 0, v = 0;
  // Both numbers are needed, or the bell rings and the bead stays put. Spaces around the comma are
  // optional: 0.5,0.25 reads like 0.5 , 0.25.
  if (!state.bead || sscanf(fields[4], "%f , %f", &u, &v) != 2) {
    RingBell();
    return;
  }
  state.bead->TextureCoord[0] = u;
  state.bead->TextureCoord[1] = v;
  WorkSaved = 0;
  if (fieldNodes[4]) DeactivateText(fieldNodes[4]);
  Dirty();
}

// Only recomputes: the check box was given the address of state.sideways, and nothing here changes
// it.
void ToggleSideways() {
  FeedTextureToQstrip();
  Dirty();
}

int AdjustKeyCheck(View *view, int key) {
  if (key == 32 || key == CancelCode) {
    // Must be set before CloseWindow, because CloseAdjustTextureWindow reads it to choose between
    // keeping and undoing the work.
    adjustDone = key == 32;
    if (ManualTexture) CloseWindow(ManualTexture);
  } else if (key == '?') {
    OpenManual("R_TextureGizmo");
  } else {
    ToolDispatch.CheckSafeKeys(view, key);
  }
  return 1;
}
