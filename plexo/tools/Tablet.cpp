/*
 * Runs the digitiser window as a small state machine: phase 0 chooses, 1 aligns the drawings, 2
 * enters vertices into the object and 3 collects a fixed number of points for a caller. Pad
 * buttons reach CheckTablet, which takes the pen position from the event queue and hands it to the
 * current phase's handler. The handlers count clicks in step and pair a reading from each view,
 * which CalcTabletXYZ turns into a point. However the window goes, FreeTablet releases the gadgets
 * and the pad and answers a caller still waiting.
 */
#include "tools/Tablet.h"

#include <cstdio>
#include <initializer_list>

#include "irisgl/gl.h"
#include "toolkit/Settings.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "tools/TabletMaths.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"
#include "views/Projection.h"

Window *TabletBase = nullptr;
int TabletOpened = 0, TabletX = 0, TabletY = 0;

namespace {

const char *ChooseInstructions =
    "To enter object vertices using a bit pad or digitiser:\n\n\n1)   You must have two different orthographic "
    "views of the object  (eg. a top view and a front view,  or a front view and a side view), each of which can "
    "be turned  into the other by a SINGLE rotation.  If your views need more than one rotation,  you need to get "
    "some scissors, cut the two drawings out, and rearrange them on the tablet.\n\n\n2)   Choose 'Align drawing' "
    "to tell the program where you have placed the two views on the digitiser bed.If you have previously aligned "
    "this drawing  (even in a different session),  do NOT do this,  proceed straight to step 3 instead.\n\n\n3)   "
    "Choose 'Enter vertices' to enter some vertices.";
const char *AlignInstructions1 =
    "Align drawing:\n\n1)  Using the pen/puck, enter two points which form a horizontal line  (left to right)  on "
    "the first of your two views.  For accuracy, try to make the points as far apart as you can.\n\n";
const char *AlignInstructions2 = "2)  Now enter two points which form a horizontal line on the second of your two views.\n\n";
const char *AlignCentreInstructions =
    "3)  Now find a vertex near the centre of the object  (If there isn't one, you might like to invent one...).  "
    "Click once on this vertex on the first of your two views.  Then click once on the SAME vertex on the second "
    "of your two views.\n\n";
const char *SetRotateInstructions = "4)  To turn the first view into the second view,  how would you rotate it ?";
const char *EnterInstructions = "Enter vertices:\n\n";
const char *EnterInstructionsA =
    "For each vertex:\n\n1)  Click once on the vertex on the first of your two views.\n\n2)  Click once on the same "
    "vertex on the second view.\n";
const char *EnterInstructionsB =
    "Enter horizontal rows of vertices:\n\n1)  On either of your two views,  select a point which is shared by "
    "several vertices.\n\n2)  On the other view,  enter all vertices which share this point.\n";
const char *EnterNumber[3] = {"First vertex:", "Second vertex:", "Third vertex:"};
const char *EnterNInstructions =
    "\nClick once on the vertex on the first of your two views,  then once on the SAME vertex on the second "
    "view...\n\n\n";

const int Width = 660, Height = 480;

// While aligning, step counts the clicks taken so far; while entering pairs, 0 awaits the first
// view and 1 the second.
int phase = 0, step = 0;
// One gadget list per phase, indexed by phase. The window borrows the current one, and FreeTablet
// frees all four.
Gooey *lists[4] = {nullptr, nullptr, nullptr, nullptr};
Gooey *rotationRow = nullptr;
int choice = -1, rotationChoice = -1, cancelChoice = -1;
int firstView[2] = {0, 0}, secondView[2] = {0, 0};
// The vertices entered in phase 2, in order, so that the puck's delete button can take back the
// last one.
PolygonBead *digitised = nullptr;
// Method B only: 1 when the shared point was picked on view 2, so that the clicks after it are
// readings on view 1.
int sharedOnSecond = 0;
int wanted = 0, entered = 0;
double points[3][3];
// Cleared before it is called, so that a request is answered once even though closing the window
// leads to FreeTablet, which also looks at it.
void (*whenDone)(double points[][3]) = nullptr;

void Bell() {
  if (!SoundEffects) return;
  setbell(1);
  ringbell();
}

// The check matters because handlers still ask for a redraw after they may have closed the window.
void Redraw() {
  if (TabletBase) DirtyWindow(TabletBase);
}

// Has to follow each change of phase: it swaps in that phase's gadgets and sets the mouse lock,
// which is lifted only in the choose phase.
void SetGooeyPhase() {
  if (!TabletBase) return;
  TabletBase->gadgets = lists[phase];
  choice = cancelChoice = -1;
  switch (phase) {
    case 0: ClearWindowLock(); break;
    case 1:
      rotationChoice = -1;
      // The rotation buttons stay off until AlignEvent has taken all six points.
      if (rotationRow) rotationRow->active = 0;
      LockMouseToWindow(TabletBase);
      break;
    case 2:
      LockMouseToWindow(TabletBase);
      if (!ObjectIsolated) {
        ObjectIsolated = 1;
        DirtyModelWindows();
      }
      break;
    default: LockMouseToWindow(TabletBase); break;
  }
  Redraw();
}

void Close() {
  if (TabletBase) CloseWindow(TabletBase);
}

void DrawChooseText(Gooey *) { WindowWrite(ChooseInstructions); }

// Instructions pile up as the clicks come in: the second part after two, the centre after four,
// the rotation question after six.
void DrawAlignText(Gooey *) {
  WindowWrite(AlignInstructions1);
  if (step > 1) WriteMore(AlignInstructions2);
  if (step > 3) WriteMore(AlignCentreInstructions);
  if (step > 5) WriteMore(SetRotateInstructions);
}

// x, y is the left corner of a diamond 32 pixels wide, not its centre; DrawPuck's offsets allow
// for that.
void DrawPuckButton(int x, int y, int i) {
  // cpack takes blue in the high byte and red in the low one, so 0x00ffff is yellow and 0xff0000
  // is blue, the one fill that gets a white digit.
  static const uint32_t fills[4] = {0x00ffff, 0xffffff, 0xff0000, 0x00ff00};
  const int32_t corners[4][2] = {{x, y}, {x + 16, y - 16}, {x + 32, y}, {x + 16, y + 16}};
  cpack(fills[i & 3]);
  bgnpolygon();
  for (const auto &c : corners) v2i(c);
  endpolygon();
  cpack(0);
  bgnclosedline();
  for (const auto &c : corners) v2i(c);
  endclosedline();
  char digit[2] = {char('0' + (i & 3)), 0};
  DrawText(x + 17 - StringWidth(digit) / 2, y - 5, digit, i == 2 ? 0xffffff : 0);
}

void DrawPuck(int x, int y) {
  DrawPuckButton(x - 16, y + 16, 0);
  DrawPuckButton(x - 32, y, 1);
  DrawPuckButton(x - 16, y - 16, 2);
  DrawPuckButton(x, y, 3);
}

void PuckInstruct(int button, const char *text) {
  DrawPuckButton(WWriteX, WWriteY, button);
  DrawText(WWriteX + 40, WWriteY - 11, text, 0xffffff);
  // Moves the write position down, so that successive calls stack their rows.
  WWriteY -= 40;
}

void DrawEnterText(Gooey *) {
  WindowWrite(EnterInstructions);
  DrawPuck(Width / 2 - 30, Height - 48);
  int half = Width / 2;
  WWriteX = 8;
  WWriteY = Height - 104;
  ColumnWriteMore(EnterInstructionsA, 0, half - 30);
  PuckInstruct(0, "Enter point");
  PuckInstruct(2, "Delete last vertex entered");
  WWriteX = half - 30 + 8;
  WWriteY = Height - 104;
  ColumnWriteMore(EnterInstructionsB, half - 30, half + 30);
  PuckInstruct(1, "Select shared point on view 1");
  PuckInstruct(3, "Select shared point on view 2");
  PuckInstruct(0, "Enter vertices which share the point");
  PuckInstruct(2, "Delete last vertex entered");
}

void DrawEnterNText(Gooey *) {
  WindowWrite(EnterNumber[0]);
  WriteMore(EnterNInstructions);
  // The test against wanted keeps the index inside EnterNumber once the last point is in: with 3
  // of 3 entered, i stops at 2.
  for (int i = 1; i <= entered && i < wanted; i++) {
    WriteMore(EnterNumber[i]);
    WriteMore(EnterNInstructions);
  }
}

void ChoiceButtons() { ChooseTabletPhase(choice); }
void RotationButtons() { ChooseTabletRotation(rotationChoice); }
void MethodA(int) { ChooseEnterMethod(0); }
void MethodB(int) { ChooseEnterMethod(1); }

// The Add calls build up the window's current list. Each finished list is moved to lists and the
// window's pointer cleared, so that the next phase starts empty.
void BuildLists() {
  static const char *const chooseLabels[] = {"Align drawing", "Enter vertices", "Cancel"};
  static const char *const rotations[] = {"Around X  (up and down)", "Around Y  (left to right)"};
  static const int cancel[] = {5}, done[] = {6};
  // choose
  AddBackdrop();
  AddGadget(DrawChooseText, nullptr, 0);
  AddButtons(0, 16, Width, 0, 3, chooseLabels, ChoiceButtons, &choice, nullptr);
  lists[0] = TabletBase->gadgets;
  TabletBase->gadgets = nullptr;
  // align
  AddBackdrop();
  AddGadget(DrawAlignText, nullptr, 0);
  rotationRow = AddButtons(8, 66, Width - 16, 0, 2, rotations, RotationButtons, &rotationChoice, nullptr);
  AddIntCheck(16, 16, 0, 0, 0, 9, nullptr, &SoundEffects);
  AddIntButtons(440, 16, 220, 0, 1, cancel, TabletCancel, &cancelChoice, nullptr);
  lists[1] = TabletBase->gadgets;
  TabletBase->gadgets = nullptr;
  // enter
  AddBackdrop();
  AddGadget(DrawEnterText, nullptr, 0);
  AddIntCheck(0, Height - 66, Width / 2, 0, 0, 10, MethodA, &EnterMethodA);
  AddIntCheck(Width / 2, Height - 66, Width / 2, 0, 1, 11, MethodB, &EnterMethodB);
  AddIntCheck(16, 16, 0, 0, 0, 9, nullptr, &SoundEffects);
  AddIntButtons(440, 16, 220, 0, 1, done, TabletCancel, &cancelChoice, nullptr);
  lists[2] = TabletBase->gadgets;
  TabletBase->gadgets = nullptr;
  // enter N
  AddBackdrop();
  AddGadget(DrawEnterNText, nullptr, 0);
  AddIntCheck(16, 16, 0, 0, 0, 9, nullptr, &SoundEffects);
  AddIntButtons(440, 16, 220, 0, 1, cancel, TabletCancel, &cancelChoice, nullptr);
  lists[3] = TabletBase->gadgets;
  TabletBase->gadgets = nullptr;
}

void AlignEvent(int x, int y) {
  // Indexed by step: two points along the horizontal of view A, two along that of view B, then the
  // common centre on each view. The clicks go straight into the alignment globals;
  // ChooseTabletRotation writes the settings afterwards.
  int *targets[6][2] = {{&AlignAX1, &AlignAY1}, {&AlignAX2, &AlignAY2}, {&AlignBX1, &AlignBY1},
                        {&AlignBX2, &AlignBY2}, {&AlignCX1, &AlignCY1}, {&AlignCX2, &AlignCY2}};
  if (step >= 7) return;
  if (step < 6) {
    *targets[step][0] = x;
    *targets[step][1] = y;
  }
  // step is still 5 while the sixth point is handled, so this is the moment the alignment has all
  // its points.
  if (step == 5 && rotationRow) rotationRow->active = 1;
  step++;
  if (step < 7) {
    Bell();
    Redraw();
  }
}

void AddDigitisedVertex() {
  int xyz[3];
  if (!CalcTabletXYZ(firstView, secondView, xyz)) {
    RingBell();  // on the centre line, or too far: no vertex
    return;
  }
  // Done only while the ring is empty, so a run of vertices shares one copy of the object instead
  // of making one for each.
  if (!digitised) CopyCurrentObject();
  Vertex *v = AddVertex(xyz[0], xyz[1], xyz[2]);
  AddPolygonBead(&digitised, v);
  BoxView(ObjectView(0), *ObjectRadius());
  DirtyModelWindows();
}

void DeleteLastDigitised() {
  if (digitised) DeleteLastPolygonBead(&digitised, 1);
  // Also drops a half-entered pair, so the next click counts as a reading on the first view.
  step = 0;
  DirtyModelWindows();
  Bell();
}

// Method A takes button 0 alternately on the first and second view. Method B fixes a shared point
// with button 1 (view 1) or 3 (view 2), and each button 0 after it gives a vertex from that point
// and a reading on the other view. Button 2 deletes in both.
void EnterEvent(int button, int x, int y) {
  int b = button - BPAD0;
  if (b == 2) {
    DeleteLastDigitised();
  } else if (EnterMethodA) {
    if (b == 0) {
      if (step == 0) {
        firstView[0] = x, firstView[1] = y;
        step = 1;
      } else {
        secondView[0] = x, secondView[1] = y;
        AddDigitisedVertex();
        step = 0;
      }
      Bell();
    }
  } else if (b == 1) {
    firstView[0] = x, firstView[1] = y;
    sharedOnSecond = 0;
    Bell();
  } else if (b == 3) {
    secondView[0] = x, secondView[1] = y;
    sharedOnSecond = 1;
    Bell();
  } else if (b == 0) {
    // Only the other view's reading is replaced; the shared one stays for the whole row.
    int *other = sharedOnSecond ? firstView : secondView;
    other[0] = x, other[1] = y;
    AddDigitisedVertex();
    Bell();
  }
  Redraw();
}

void EnterNEvent(int x, int y) {
  if (step == 0) {
    firstView[0] = x, firstView[1] = y;
    step = 1;
  } else {
    secondView[0] = x, secondView[1] = y;
    int xyz[3];
    if (!CalcTabletXYZ(firstView, secondView, xyz)) {
      RingBell();
      // A pair that gives no point is started again from the first view, and entered does not
      // advance.
      step = 0;
      Redraw();
      return;
    }
    for (int i = 0; i < 3; i++) points[entered][i] = xyz[i];
    entered++;
    step = 0;
    if (entered == wanted) {
      void (*done)(double[][3]) = whenDone;
      whenDone = nullptr;
      if (done) done(points);
      Close();
    }
  }
  Bell();
  Redraw();
}

// The pad's reading that follows a button: the valuator asked for, or -1
// (logged) when the queue holds something else.
int ReadPad(Device expected, short *value) {
  // qtest only looks at the head of the queue, so an entry of another kind stays there for the
  // main loop.
  if (qtest() != expected) {
    fprintf(stderr, "Bad queue, %s expected, got %ld\n", expected == BPADX ? "BPADX" : "BPADY", long(qtest()));
    return 0;
  }
  qread(value);
  return 1;
}

void FreeTablet() {
  ClearWindowLock();
  TabletOpened = 1;
  int32_t x = 0, y = 0;
  getorigin(&x, &y);
  TabletX = x;
  TabletY = y;
  TabletBase = nullptr;
  for (Device d : {BPAD0, BPAD1, BPAD2, BPAD3}) unqdevice(d);
  // The window must let go of its list before the loop below frees it.
  if (CurrentWindow) CurrentWindow->gadgets = nullptr;
  for (Gooey *&list : lists) {
    FreeGooeyList(list);
    list = nullptr;
  }
  rotationRow = nullptr;
  if (digitised) DeletePolygonBeadList(digitised, 0);
  digitised = nullptr;
  // Reached with a callback still set when the window was closed without an answer, for instance
  // by the space bar; null then tells the caller that there are no points.
  if (whenDone && !Quitting) {
    void (*done)(double[][3]) = whenDone;
    whenDone = nullptr;
    done(nullptr);
  }
}

}  // namespace

void DigitiseVertices(int count, void (*done)(double points[][3])) {
  if (count > 3 || count < 0) {
    ErrorMessage("Tried to digitise too many vertices...");
    return;
  }
  // A window already open is only raised; the new count and callback are not taken.
  if (TabletBase) {
    PushToWindow(TabletBase);
    winpop();
    PopWindow();
    return;
  }
  fprintf(debug, "TabletX,TabletY = %d,%d\n", TabletX, TabletY);
  PushWindow();
  if (TabletOpened) {
    // The bounds are inclusive, hence the - 1: from x 100 the window spans 100 to 759, which is
    // 660 pixels.
    prefposition(TabletX, TabletX + Width - 1, TabletY, TabletY + Height - 1);
  } else {
    prefsize(Width, Height);
  }
  TabletBase = OpenWindow("Digitiser", WindowDoubleBuffer, 0, nullptr, nullptr, CheckTablet, FreeTablet, 0,
                          MainWindow);
  for (Device d : {BPAD0, BPAD1, BPAD2, BPAD3}) {
    qdevice(d);
    // Makes each button event queue the pad's X and then its Y right behind it, the order in which
    // CheckTablet reads them.
    tie(d, BPADX, BPADY);
  }
  step = 0;
  if (count == 0) {
    phase = 0;
    digitised = nullptr;
  } else {
    phase = 3;
    wanted = count;
    entered = 0;
    whenDone = done;
  }
  BuildLists();
  SetGooeyPhase();
  PopWindow();
}

void CheckTablet(int device, short value) {
  if (device >= BPAD0 && device <= BPAD3) {
    short x = 0, y = 0;
    // A button without both readings is logged and dropped.
    if (!ReadPad(BPADX, &x) || !ReadPad(BPADY, &y)) return;
    // A release carries both readings too, so they are taken off the queue before it is ignored.
    if (!value) return;
    fprintf(debug, "Tablet:%d,%d\n", x, y);
    switch (phase) {
      case 1: AlignEvent(x, y); break;
      case 2: EnterEvent(device, x, y); break;
      case 3: EnterNEvent(x, y); break;
      default: break;
    }
    Redraw();
  } else if (device == KEYBD && value == ' ') {
    Close();
  }
}

int TabletPhase() { return phase; }
int TabletStep() { return step; }

void ChooseTabletPhase(int which) {
  if (which == 0) {
    phase = 1;
    step = 0;
  } else if (which == 1) {
    phase = 2;
    step = 0;
  } else {
    Close();
    return;
  }
  SetGooeyPhase();
}

void ChooseTabletRotation(int rotation) {
  TabletRotation = rotation == 1 ? 1 : 0;
  phase = 0;
  SetGooeyPhase();
  WriteSettings();
}

void ChooseEnterMethod(int methodB) {
  // Each check box is bound to its own variable, so both are set here to keep exactly one of them
  // on.
  EnterMethodA = !methodB;
  EnterMethodB = methodB ? 1 : 0;
  Redraw();
}

// What it does depends on the phase: aligning goes back to the choose phase, the others close the
// window, and a caller waiting for points gets null.
void TabletCancel() {
  switch (phase) {
    case 0: Close(); break;
    case 1:
      phase = 0;
      SetGooeyPhase();
      break;
    case 2:
      if (digitised) DeletePolygonBeadList(digitised, 0);
      digitised = nullptr;
      Close();
      break;
    default: {
      void (*done)(double[][3]) = whenDone;
      whenDone = nullptr;
      if (done) done(nullptr);
      Close();
    }
  }
}
