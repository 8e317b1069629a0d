// The layout of the Mold dialog.
#include <Xm/BulletinB.h>
#include <Xm/List.h>
#include <Xm/ScrolledW.h>

#include "YqcMoldDialog.h"
#include "YqiLayout.h"

// Builds a small bulletin board with a scrolling list of mold tools, a toggle and a Close button.
// The list is created without items, so it has to be filled through yqiMoldToolList once
// CreateyqiMold has returned.
Widget yqiMold, yqiMoldToolList, yqiMoldActive;

Widget CreateyqiMold(Widget parent) {
  using namespace yqi;
  yqiMold = XtVaCreateWidget("yqiMold", xmBulletinBoardWidgetClass, parent, XmNx, 199, XmNy, 149, XmNwidth, 192,
                             XmNheight, 260, XmNresizePolicy, XmRESIZE_GROW, nullptr);
  setTitle(yqiMold, "Mold");
  label(yqiMold, "Mold Tool", 15, 12, 80, 20);
  // Under the application-defined policy the list inside supplies its own scroll bars and does its
  // own scrolling.
  Widget scrolled = XtVaCreateManagedWidget("scrolledWindow", xmScrolledWindowWidgetClass, yqiMold, XmNx, 15, XmNy,
                                            39, XmNwidth, 168, XmNheight, 131, XmNscrollingPolicy,
                                            XmAPPLICATION_DEFINED, nullptr);
  // XmCONSTANT stops long items from widening the list, XmSTATIC keeps the vertical bar in view
  // even when the items fit, and browse selection holds one item at a time.
  yqiMoldToolList = XtVaCreateManagedWidget("yqiMoldToolList", xmListWidgetClass, scrolled, XmNwidth, 150,
                                            XmNheight, 113, XmNlistSizePolicy, XmCONSTANT, XmNscrollBarDisplayPolicy,
                                            XmSTATIC, XmNselectionPolicy, XmBROWSE_SELECT, nullptr);
  XtAddCallback(yqiMoldToolList, XmNbrowseSelectionCallback, YqcMoldToolSelect, nullptr);
  yqiMoldActive = toggleAt(yqiMold, "yqiMoldActive", "Hot", 65, 178, 54, 20, YqcMoldActive);
  // XmNrecomputeSize off keeps the toggle at 54 by 20 if its label changes later.
  XtVaSetValues(yqiMoldActive, XmNset, False, XmNsensitive, True, XmNrecomputeSize, False, nullptr);
  button(yqiMold, "Close", 50, 214, 80, 34, YqcMoldCancel, "close");
  return yqiMold;
}
