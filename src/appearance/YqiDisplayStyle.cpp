// The layout of the Display Style dialog.
#include <Xm/BulletinB.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "YqcDisplayStyle.h"
#include "YqiLayout.h"

// Builds the Display Style board at fixed positions, group by group, and stores the controls that
// other code has to reach in these global variables. Each control is tied to its callback as it is
// made, while starting values are set without running one. CreateyqiDisplayStyle must therefore
// have run before the variables are used.
Widget yqiDisplayDrawShaded, yqiDisplayDrawWireframe, yqiDisplayDrawPoints,
    yqiDisplayDrawBoundingBox, yqiDisplayLineWidthLabel, yqiDisplayLineWidth, yqiShadingType,
    yqiShadingSmooth, yqiShadingFaceted, yqiShadingOutside, yqiShadingInside, yqiShadingBoth,
    yqiShadingAngle, yqiShadingAngleText;

Widget CreateyqiDisplayStyle(Widget parent) {
  using namespace yqi;
  // Created unmanaged, so the board stays hidden until the caller manages it, by which time its
  // children are in place.
  Widget board = XtVaCreateWidget("yqiDisplayStyle", xmBulletinBoardWidgetClass, parent, XmNx, 34,
                                  XmNy, 177, XmNwidth, 314, XmNheight, 332, XmNresizePolicy,
                                  XmRESIZE_GROW, XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
  setTitle(board, "Display Style");
  label(board, "Draw Style", 23, 11, 119, 20);
  Widget radio = radioBox(frame(board, 23, 31, 134, 119), 3, 3, 128, 113);
  yqiDisplayDrawShaded = toggle(radio, "Shaded ", 122, 24, YqcDisplayDrawShaded);
  // The final False suppresses the callback: the button shows the starting style without applying
  // it to the scene.
  XmToggleButtonSetState(yqiDisplayDrawShaded, True, False);
  yqiDisplayDrawWireframe = toggle(radio, "Wireframe", 122, 24, YqcDisplayDrawWireframe);
  yqiDisplayDrawPoints = toggle(radio, "Points", 122, 24, YqcDisplayDrawPoints);
  yqiDisplayDrawBoundingBox = toggle(radio, "Bounding Box", 122, 24, YqcDisplayDrawBoundingBox);

  label(board, "Shading", 180, 10, 80, 20);
  yqiShadingType = frame(board, 180, 30, 95, 63);
  // The variable is reused for each group, so a toggle must be created after its own radio box and
  // before the next one.
  radio = radioBox(yqiShadingType, 3, 3, 89, 57);
  yqiShadingSmooth = toggle(radio, "Smooth", 83, 24, YqcShadingShading);
  yqiShadingFaceted = toggle(radio, "Faceted", 83, 24, YqcShadingShading);

  label(board, "Show Sides", 179, 106, 80, 20);
  radio = radioBox(frame(board, 174, 126, 112, 88), 3, 3, 106, 82);
  // The three sides share one callback, unlike the draw styles above, which have one each.
  yqiShadingOutside = toggle(radio, "Outside", 100, 24, YqcShadingSides);
  yqiShadingInside = toggle(radio, "Inside", 100, 24, YqcShadingSides);
  yqiShadingBoth = toggle(radio, "Both Sides", 100, 24, YqcShadingSides);

  yqiDisplayLineWidthLabel = label(board, "Line\nWidth", 10, 186, 47, 28, XmALIGNMENT_END);
  // Runs from 1 to 10, so a width of 0 can't be chosen.
  yqiDisplayLineWidth = scale(board, 60, 175, 107, 38, 1, 10, 1);
  // Without a drag callback the line width changes once, on release, and not at each step of a
  // drag.
  XtAddCallback(yqiDisplayLineWidth, XmNvalueChangedCallback, YqcDisplayLineWidth, nullptr);

  label(board, "Crease\nAngle", 10, 234, 51, 30, XmALIGNMENT_END);
  yqiShadingAngle = scale(board, 61, 241, 151, 20, 0, 180, 0);
  XtAddCallback(yqiShadingAngle, XmNvalueChangedCallback, YqcShadingAngle, nullptr);
  // The crease angle, 0 to 180, follows the slider during a drag as well as at its end.
  XtAddCallback(yqiShadingAngle, XmNdragCallback, YqcShadingAngle, nullptr);
  yqiShadingAngleText = textField(board, 216, 230, 55, 33);
  // Runs on Enter; typing alone changes nothing.
  XtAddCallback(yqiShadingAngleText, XmNactivateCallback, YqcShadingAngleText, nullptr);

  XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, board, XmNx, 10, XmNy, 266,
                          XmNwidth, 293, XmNheight, 20, nullptr);
  button(board, "Use as Default", 29, 287, 110, 34, YqcDisplayStyleUseAsDefault);
  button(board, "Close", 162, 287, 110, 34, YqcDisplayStyleDismiss);
  return board;
}
