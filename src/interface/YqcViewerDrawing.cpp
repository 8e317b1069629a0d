// The Antialiasing and Transparency dialogs: each edits the view handed to
// its opener, one view at a time, through the toolkit viewer the view uses
// at the moment of each change; nothing is stored elsewhere.
#include "YqcViewerDrawing.h"

#include <Inventor/SoSceneManager.h>
#include <Inventor/Xt/viewers/SoXtViewer.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>

#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmXt.h"
#include "YqxViewer.h"

namespace {

const char* const kAntialiasing = "Antialiasing";
const char* const kTransparency = "TransparencyOptions";
// Each shell pointer doubles as the open flag of its dialog: while it is set a second opening is
// refused, and the cancel callback puts it back to null.
Widget antialiasingShell = nullptr, transparencyShell = nullptr;
YqxViewer* antialiasingView = nullptr;
YqxViewer* transparencyView = nullptr;

// Gives null both before a view has been handed over and when the view has no toolkit viewer; the
// apply functions then change nothing.
SoXtViewer* viewerOf(YqxViewer* view) { return view ? view->getToolkitViewer() : nullptr; }

// Takes the new state from the callback data when there is some, else from the toggle itself. The
// transparency callbacks need this test because a Motif radio box reports the button that goes off
// as well as the one that goes on, and only the latter may change the view.
bool isSet(Widget w, XtPointer callData) {
  XmToggleButtonCallbackStruct* data = (XmToggleButtonCallbackStruct*)callData;
  return data ? data->set != 0 : XmToggleButtonGetState(w) != 0;
}

// The last False keeps Motif from calling the toggle's value-changed callback, so filling a dialog
// from a view does not write back to that view.
void setToggle(Widget w, int on) { XmToggleButtonSetState(w, on ? True : False, False); }

int sliderValue() {
  int value = 1;
  XmScaleGetValue(yqiAntialiasingNumPasses, &value);
  return value;
}

// The viewer takes smoothing and passes in one call, so smoothing is read from its toggle here
// while the caller supplies the passes. One pass means no multipass.
void applyAntialiasing(int passes) {
  if (SoXtViewer* viewer = viewerOf(antialiasingView))
    viewer->setAntialiasing(XmToggleButtonGetState(yqiAntialiasingSmoothing) ? TRUE : FALSE, passes);
}

void setPassesText(int n) {
  char text[16];
  snprintf(text, sizeof text, "%d", n);
  XmTextFieldSetString(yqiAntialiasingNumPassesText, text);
}

// Pairs the six alpha types with their toggles, for both directions: showing a type and finding
// the type of a pressed toggle. Type 0, screen door, has no toggle here and gives null.
Widget alphaToggle(int type) {
  switch (type) {
    case 1: return yqiTranspAAdditive;
    case 2: return yqiTranspADelayedAdditive;
    case 3: return yqiTranspASortedDelayedAdditive;
    case 4: return yqiTranspAMultip;
    case 5: return yqiTranspADelayedMultip;
    case 6: return yqiTranspASortedDelayedMultip;
    default: return nullptr;
  }
}

// Walks through all six so that just the matching toggle ends up on: for 4, toggles 1, 2, 3, 5 and
// 6 are cleared.
void showAlphaType(int type) {
  for (int t = 1; t <= 6; t++) setToggle(alphaToggle(t), t == type);
}

// The number is cast straight to Inventor's enum, so the cases in alphaToggle have to keep that
// enum's numbering.
void applyTransparency(int type) {
  if (SoXtViewer* viewer = viewerOf(transparencyView))
    viewer->setTransparencyType((SoGLRenderAction::TransparencyType)type);
}

}  // namespace

Widget YqcAntialiasingGetDialog() { return antialiasingShell; }
Widget YqcTransparencyGetDialog() { return transparencyShell; }

// ---- antialiasing ------------------------------------------------------------------------------

void YqcAntialiasing(Widget, XtPointer view, XtPointer) {
  if (!YqcHelpModeRule(kAntialiasing)) return;
  // One set of widgets and one view pointer serve the dialog, so another view has to wait until
  // this dialog is cancelled.
  if (antialiasingShell) {
    YqmError::userError("Cannot set antialiasing type for more than one viewer at the same time!");
    return;
  }
  YqmXt::createShell(antialiasingShell, "Antialiasing effects", CreateyqiAntialiasing,
                     YqcAntialiasingCancel, 1);
  if (!view) return;
  antialiasingView = (YqxViewer*)view;
  SoXtViewer* viewer = viewerOf(antialiasingView);
  if (!viewer) return;
  SbBool smoothing = FALSE;
  int passes = 1;
  // The dialog starts from what the scene manager now uses. With 4 passes the multipass toggle
  // goes on, the number frame becomes usable and the slider moves to 4; with 1 pass the toggle is
  // off and the frame is greyed.
  viewer->getSceneManager()->getAntialiasing(smoothing, passes);
  setToggle(yqiAntialiasingSmoothing, smoothing);
  setToggle(yqiAntialiasingMultipass, passes != 1);
  XtSetSensitive(yqiAntialiasingNumPassesFrame, passes != 1 ? True : False);
  if (passes != 1) YqcSliderSetValue(yqiAntialiasingNumPasses, passes);
}

void YqcAntialiasingSmoothing(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kAntialiasing)) return;
  // The slider holds a number even while multipass is off, so it counts only when that toggle is
  // on. Without this test a click on smoothing could switch multipass on.
  applyAntialiasing(XmToggleButtonGetState(yqiAntialiasingMultipass) ? sliderValue() : 1);
}

void YqcAntialiasingMultipass(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kAntialiasing)) return;
  int on = XmToggleButtonGetState(w) ? 1 : 0;
  XtSetSensitive(yqiAntialiasingNumPassesFrame, on ? True : False);
  // Switching on starts at 2, the fewest passes that differ from single-pass drawing; switching
  // off goes back to 1.
  int passes = on ? 2 : 1;
  setPassesText(passes);
  YqcSliderSetValue(yqiAntialiasingNumPasses, passes);
  applyAntialiasing(passes);
}

// Enter in the field, or the slider let go (or moved by a click or a key):
// the slider's number goes into the field first, so both show what applies.
void YqcAntialiasingNumPasses(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kAntialiasing)) return;
  if (w == yqiAntialiasingNumPasses) setPassesText(sliderValue());
  // Motif hands out a copy of the text, which has to be freed here once the number is read.
  char* text = XmTextFieldGetString(yqiAntialiasingNumPassesText);
  if (!text) return;
  // Text that is no number gives 0 and so ends at 1 through the lower bound. An entry of 300 ends
  // at 255, and 12x counts as 12.
  int n = atoi(text);
  XtFree(text);
  if (n >= 256) {
    n = 255;
    setPassesText(n);
  } else if (n < 1) {
    n = 1;
    setPassesText(n);
  }
  // Only an entry from the field has to move the slider; when the slider made the call, it already
  // stands at its number.
  if (w == yqiAntialiasingNumPassesText) YqcSliderSetValue(yqiAntialiasingNumPasses, n);
  applyAntialiasing(n);
}

// During a drag only the number in the field follows. The viewer is not given the values passed on
// the way.
void YqcAntialiasingDragNumPasses(Widget, XtPointer, XtPointer) {
  if (YqcHelpModeRule(kAntialiasing)) setPassesText(sliderValue());
}

void YqcAntialiasingCancel(Widget, XtPointer clientData, XtPointer) {
  YqmXt::destroyShell(antialiasingShell, clientData, 1);
  // With the pointer null again, YqcAntialiasing accepts the next view and
  // YqcAntialiasingGetDialog reports no window.
  antialiasingShell = nullptr;
  YqmHelp* help = YQM_MAIN.help;
  if (help && help->isHelpMode())
    help->onTopic(kAntialiasing);
  else if (help)
    help->unregisterContext(kAntialiasing);
}

// ---- transparency ------------------------------------------------------------------------------

void YqcTransparency(Widget, XtPointer view, XtPointer) {
  if (!YqcHelpModeRule(kTransparency)) return;
  if (transparencyShell) {
    YqmError::userError("Cannot set transparency type for more than one viewer at the same time!");
    return;
  }
  YqmXt::createShell(transparencyShell, "Transparency Type", CreateyqiTransparency,
                     YqcTransparencyCancel, 1);
  if (!view) return;
  transparencyView = (YqxViewer*)view;
  SoXtViewer* viewer = viewerOf(transparencyView);
  if (!viewer) return;
  int type = viewer->getSceneManager()->getGLRenderAction()->getTransparencyType();
  // Both main toggles are cleared first, so that just one of them is on whichever branch follows.
  setToggle(yqiTransparencyScreenDoor, 0);
  setToggle(yqiTransparencyAlphaBlending, 0);
  if (type == 0) {
    setToggle(yqiTransparencyScreenDoor, 1);
    XtSetSensitive(yqiTransparencyAlphaType, False);
  } else {
    XtSetSensitive(yqiTransparencyAlphaType, True);
    setToggle(yqiTransparencyAlphaBlending, 1);
    showAlphaType(type);
  }
}

void YqcTransparencyType(Widget w, XtPointer, XtPointer callData) {
  // This test comes before the help rule, so a toggle that goes off has no effect at all, not even
  // in help mode.
  if (!isSet(w, callData) || !transparencyView) return;
  if (!YqcHelpModeRule(kTransparency)) return;
  if (w == yqiTransparencyScreenDoor) {
    applyTransparency(0);
    XtSetSensitive(yqiTransparencyAlphaType, False);
  } else {
    // Alpha blending needs one of the six types, and 4 is the one it starts with. The same number
    // goes to showAlphaType, so that the toggles and the view agree.
    applyTransparency(4);
    showAlphaType(4);
    XtSetSensitive(yqiTransparencyAlphaType, True);
  }
}

void YqcTransparencyAlphaType(Widget w, XtPointer, XtPointer callData) {
  if (!isSet(w, callData) || !transparencyView) return;
  if (!YqcHelpModeRule(kTransparency)) return;
  // Looks the widget up in alphaToggle to get its number; a widget that is not among the six
  // applies nothing.
  for (int t = 1; t <= 6; t++)
    if (alphaToggle(t) == w) applyTransparency(t);
}

void YqcTransparencyCancel(Widget, XtPointer clientData, XtPointer) {
  if (!YqcHelpModeRule(kTransparency)) return;
  YqmXt::destroyShell(transparencyShell, clientData, 1);
  transparencyShell = nullptr;
  if (YqmHelp* help = YQM_MAIN.help) help->unregisterContext(kTransparency);
}
