// The support window's layout: a bulletin board with the customer fields,
// the machine information, type and priority, the description, the log file
// and the mail and print fields, and the buttons.
#pragma once

#include <X11/Intrinsic.h>

extern Widget yqiSupport;
extern Widget yqiSupportMsgLabel;
extern Widget yqiSupportToLabel;
extern Widget yqiSupportID;
extern Widget yqiSupportName;
extern Widget yqiSupportVersion;
extern Widget yqiSupportInfo;
extern Widget yqFeedbackType;
extern Widget yqPriorityType;
extern Widget yqiSupportTypeItems[4];      // Comment, Defect Report, Feature Request, Question
extern Widget yqiSupportPriorityItems[4];  // Low, Medium, High, Very High
extern Widget yqiSupportText;
extern Widget yqiSupportLogFile;
extern Widget yqiSupportSave;
extern Widget yqiSupportEmail;
extern Widget yqiSupportEmailLog;
extern Widget yqiSupportPrint;
extern Widget yqiSupportPrintLog;
extern Widget yqiSupportClearLog1;
extern Widget yqiSupportEdit;
extern Widget yqiSupportHelp;
extern Widget yqiSupportClearLog;

// Builds the window in the shell, wires its controls to the Yqc callbacks and
// returns the bulletin board, unmanaged.
Widget CreateyqiSupport(Widget parent);
