// The support tool's behaviour: the entry being written, the log it goes
// into, and the callbacks of the support window's controls. Questions and
// errors are shown through the confirm-box tool.
#pragma once

#include <X11/Intrinsic.h>

struct YqcSupportEntryRecord {
  char* customerID = nullptr;
  char* licenseeName = nullptr;
  char* version = nullptr;
  char* machineInfo = nullptr;  // at most 799 characters
  int type = 0;                 // 0 Comment, 1 Defect, 2 Request, 3 Question
  int priority = 0;             // 0 Low, 1 Medium, 2 High, 3 Very high
  int email = 0;                // the user confirmed direct e-mail access
};
extern YqcSupportEntryRecord yqcSupportEntry;
// The support window (the bulletin board).
extern Widget YqiSupport;

// Reads the settings, chooses the log file and fills the window. Ends the
// program with status 1 when HOME is not set.
void YqcSupportInit();
// Customer fields to their defaults, machine information collected afresh,
// the description emptied.
void YqcResetEntry();
void YqcGetCustomerInfo();
// Appends the description as an entry to the log (nothing when it is empty
// or was appended last). Returns false when the log could not be written.
bool YqcSupportAdd();
// Sets a label's text; "\n" starts a new line.
void YqcSetLabel(Widget label, const char* text);

// Callbacks. YqcSupportClearLog asks first only when a widget calls it.
void YqcSupportClear(Widget, XtPointer, XtPointer);
void YqcSupportClearLog(Widget, XtPointer, XtPointer);
void YqcSupportEmail(Widget, XtPointer, XtPointer);
void YqcSupportPrint(Widget, XtPointer, XtPointer);
void YqcSupportEdit(Widget, XtPointer, XtPointer);
void YqcSupportHelp(Widget, XtPointer, XtPointer);
void YqcSupportDismiss(Widget, XtPointer, XtPointer);
void YqcMoldComment(Widget, XtPointer, XtPointer);
void YqcMoldDefect(Widget, XtPointer, XtPointer);
void YqcMoldRequest(Widget, XtPointer, XtPointer);
void YqcMoldQuestion(Widget, XtPointer, XtPointer);
void YqcMoldPriorityLow(Widget, XtPointer, XtPointer);
void YqcMoldPriorityMedium(Widget, XtPointer, XtPointer);
void YqcMoldPriorityHigh(Widget, XtPointer, XtPointer);
void YqcMoldPriorityVeryHigh(Widget, XtPointer, XtPointer);
