/*
 * Drives the support window: it moves text between the widgets, the current entry record and the
 * log functions of supportlog. YqcSupportInit must run once the widgets exist; it picks a log file
 * and fills the fields. The menu callbacks only store a type or priority, which YqcSupportAdd
 * later combines with the text read from the fields. Saving, clearing, mailing, printing and
 * closing all go through YqcSupportAdd first, so a description still in the window reaches the log
 * before the log is used. The last appended description is remembered to keep it from being
 * written twice in a row.
 */
#include "YqcSupport.h"

#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "YqcDialogHelpers.h"
#include "YqcSupportLog.h"
#include "YqcSupportText.h"
#include "YqiSupport.h"
#include "YquScratch.h"
#include "YquSystem.h"
#include "YquUtil.h"

YqcSupportEntryRecord yqcSupportEntry;
Widget YqiSupport = nullptr;

namespace {

// The description appended last in this run.
std::string lastDescription;

const char* const YES_NO[] = {"Yes", "No"};

// "Yes" is entry 0 of YES_NO, so any result other than 0 counts as a no.
bool askYes(const char* question) { return YquUtil::userConfirm(2, YES_NO, question) == 0; }

// Motif returns an allocated copy that the caller must release with XtFree, so it is copied into a
// string first. A null widget reads as empty text.
std::string textOf(Widget w) {
  if (!w) return "";
  char* text = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

void setText(Widget w, const char* text) {
  if (!w) return;
  if (XmIsTextField(w))
    XmTextFieldSetString(w, (char*)(text ? text : ""));
  else
    XmTextSetString(w, (char*)(text ? text : ""));
}

// The field must be null or hold memory from malloc. The old value is freed before the copy is
// made, so `value` must not point into it.
void replace(char*& field, const char* value) {
  free(field);
  field = strdup(value);
}

std::string home() {
  const char* value = getenv("HOME");
  return value ? value : "";
}

}  // namespace

void YqcSetLabel(Widget label, const char* text) { YqcLabelSetString(label, text); }

void YqcGetCustomerInfo() {
  replace(yqcSupportEntry.customerID, " ");
  replace(yqcSupportEntry.licenseeName, "Quennel Customer");
  replace(yqcSupportEntry.version, "2.0");
}

// Type and priority are not touched, so the next entry keeps the choices shown in the menus.
void YqcResetEntry() {
  YqcGetCustomerInfo();
  replace(yqcSupportEntry.machineInfo, supportlog::machineInformation().c_str());
  setText(yqiSupportID, yqcSupportEntry.customerID);
  setText(yqiSupportName, yqcSupportEntry.licenseeName);
  setText(yqiSupportVersion, yqcSupportEntry.version);
  setText(yqiSupportInfo, yqcSupportEntry.machineInfo);
  // A single space stands for an emptied description; YqcSupportAdd treats exactly this text as
  // nothing to append.
  setText(yqiSupportText, " ");
}

void YqcSupportInit() {
  YqcSetLabel(yqiSupportToLabel, yqcSupportContact);
  YqcSetLabel(yqiSupportMsgLabel, "We like to hear from you ...");
  std::string folder = home();
  if (folder.empty()) {
    fprintf(stderr, "$HOME not set\n");
    exit(1);
  }
  // The settings file is named without a folder, so the working folder has to be the home folder
  // before it is read. A failure is reported and the start goes on.
  if (chdir(folder.c_str()) != 0) perror(folder.c_str());

  supportlog::Settings settings = supportlog::readSettings(".tarvoSupportrc");
  yqcSupportEntry.email = settings.email;
  std::string log;
  // A log named in the settings is used only if it can be written now; otherwise the search below
  // begins.
  if (!settings.logFile.empty() && supportlog::canWrite(settings.logFile)) log = settings.logFile;
  if (log.empty()) {
    std::vector<std::string> candidates;
    // With HOME=/home/u the order is /home/u/Tarvo_projects/TARVO_SUPPORT, provided that folder
    // exists, then /home/u/TARVO_SUPPORT, then the scratch path.
    if (YquSystem::fileExists(folder.c_str(), "Tarvo_projects", 0))
      candidates.push_back(folder + "/Tarvo_projects/TARVO_SUPPORT");
    candidates.push_back(folder + "/TARVO_SUPPORT");
    char scratch[1024];
    candidates.push_back(YquScratch::path("TARVO_SUPPORT", scratch));
    bool found = false;
    for (const std::string& candidate : candidates) {
      log = candidate;  // the last one tried stays in the field
      if ((found = supportlog::canWrite(candidate))) break;
    }
    if (!found)
      YquUtil::userError("Unable to create a log file\nPlease specify a writeable Log File");
  }
  setText(yqiSupportLogFile, log.c_str());
  setText(yqiSupportPrintLog, "lp %s");
  setText(yqiSupportEmailLog, yqcSupportAddress);

  // The record and both menus start at index 0, so what is shown agrees with what would be logged.
  yqcSupportEntry.type = 0;
  yqcSupportEntry.priority = 0;
  YqcSetOption(0, yqFeedbackType, yqiSupportTypeItems[0], yqiSupportTypeItems[1],
               yqiSupportTypeItems[2], yqiSupportTypeItems[3]);
  YqcSetOption(0, yqPriorityType, yqiSupportPriorityItems[0], yqiSupportPriorityItems[1],
               yqiSupportPriorityItems[2], yqiSupportPriorityItems[3]);
  YqcResetEntry();
}

// True means the caller may go on, not that something was written: an empty or repeated
// description also gives true. Callers that get false stop and leave the text in the window,
// except when closing.
bool YqcSupportAdd() {
  std::string description = textOf(yqiSupportText);
  if (description.empty() || description == " " || description == lastDescription) return true;
  std::string log = textOf(yqiSupportLogFile);
  if (log.empty()) {
    YquUtil::userError("Please specify a Log File");
    return false;
  }
  // The description counts as appended only once it is in the log, so a
  // failed attempt can be repeated.
  if (!supportlog::appendEntry(log, textOf(yqiSupportID), textOf(yqiSupportName),
                               textOf(yqiSupportInfo), textOf(yqiSupportVersion),
                               yqcSupportEntry.type, yqcSupportEntry.priority, description)) {
    YquUtil::userError("Could not open Log File: \n");
    return false;
  }
  lastDescription = description;
  setText(yqiSupportText, " ");
  return true;
}

// The fields are reset only after success, so a description that could not be logged stays for
// another attempt.
void YqcSupportClear(Widget, XtPointer, XtPointer) {
  if (YqcSupportAdd()) YqcResetEntry();
}

void YqcSupportClearLog(Widget w, XtPointer, XtPointer) {
  if (!YqcSupportAdd()) return;
  // The mail and print callbacks pass a null widget because they have already asked their own
  // question.
  if (w && !askYes("Have you printed or e-mailed the current log file?\n"
                   "Are you sure you want to clear all entries in the log file?"))
    return;
  std::string log = textOf(yqiSupportLogFile);
  if (log.empty()) {
    YquUtil::userError("Invalid Log file name");
    return;
  }
  // A log that does not exist is as good as cleared. The file is removed, not truncated, and the
  // next entry creates it again with its header.
  if (unlink(log.c_str()) != 0 && errno != ENOENT) {
    YquUtil::userError("Could not clear log file");
    return;
  }
  YqcResetEntry();
}

void YqcSupportEmail(Widget, XtPointer, XtPointer) {
  // A yes is kept in the record and saved on closing, so the question does not return in later
  // runs that read it back.
  if (!yqcSupportEntry.email) {
    if (!askYes("Are you sure you have direct external E-mail access to Internet?")) return;
    yqcSupportEntry.email = 1;
  }
  if (!YqcSupportAdd()) return;
  std::string log = textOf(yqiSupportLogFile);
  if (log.empty()) {
    YquUtil::userError("Please specify a Log File");
    return;
  }
  std::string address = textOf(yqiSupportEmailLog);
  if (address.empty()) {
    YquUtil::userError("Please specify an E-mail address");
    return;
  }
  if (YquSystem::mail("Tarvo support", address.c_str(), log.c_str()) != 0) {
    YquUtil::userError("Could not e-mail log file");
    return;
  }
  if (askYes("Now that you have e-mailed the log file,\nDo you want to clear the file?"))
    YqcSupportClearLog(nullptr, nullptr, nullptr);
}

void YqcSupportPrint(Widget, XtPointer, XtPointer) {
  if (!YqcSupportAdd()) return;
  std::string log = textOf(yqiSupportLogFile);
  if (log.empty()) {
    YquUtil::userError("Please specify a valid Log File");
    return;
  }
  std::string command = textOf(yqiSupportPrintLog);
  // Without "%s" the command would never name the log, so it is refused; the default "lp %s"
  // passes.
  if (command.find("%s") == std::string::npos) {
    YquUtil::userError("Please specify a valid Print command");
    return;
  }
  if (YquSystem::system(supportlog::printCommand(command, log).c_str(), 1) != 0) {
    YquUtil::userError("Could not print log file");
    return;
  }
  if (askYes("Now that you have printed the log file,\nDo you want to clear the file?"))
    YqcSupportClearLog(nullptr, nullptr, nullptr);
}

// Unlike the other log actions this one does not append first, so the editor shows only entries
// already saved.
void YqcSupportEdit(Widget, XtPointer, XtPointer) {
  std::string log = textOf(yqiSupportLogFile);
  if (log.empty()) {
    YquUtil::userError("Please specify a valid Log File");
    return;
  }
  if (!YquSystem::editFile(log.c_str(), nullptr))
    YquUtil::userError("Could not invoke editor on Log file");
}

void YqcSupportHelp(Widget, XtPointer, XtPointer) { YquUtil::userInfo(yqcSupportHelpText); }

void YqcSupportDismiss(Widget, XtPointer, XtPointer) {
  YqcSupportAdd();
  std::string folder = home();
  // The settings name is relative, so the home folder is made current again to write the same file
  // that was read at the start.
  if (!folder.empty() && chdir(folder.c_str()) != 0) perror(folder.c_str());
  if (!supportlog::writeSettings(".tarvoSupportrc", textOf(yqiSupportLogFile),
                                 yqcSupportEntry.email))
    perror(".tarvoSupportrc");
  exit(0);
}

// The numbers are indexes into supportlog::TYPE_NAMES, so they must change together with that
// array.
void YqcMoldComment(Widget, XtPointer, XtPointer) { yqcSupportEntry.type = 0; }
void YqcMoldDefect(Widget, XtPointer, XtPointer) { yqcSupportEntry.type = 1; }
void YqcMoldRequest(Widget, XtPointer, XtPointer) { yqcSupportEntry.type = 2; }
void YqcMoldQuestion(Widget, XtPointer, XtPointer) { yqcSupportEntry.type = 3; }
// These index supportlog::PRIORITY_NAMES in the same way.
void YqcMoldPriorityLow(Widget, XtPointer, XtPointer) { yqcSupportEntry.priority = 0; }
void YqcMoldPriorityMedium(Widget, XtPointer, XtPointer) { yqcSupportEntry.priority = 1; }
void YqcMoldPriorityHigh(Widget, XtPointer, XtPointer) { yqcSupportEntry.priority = 2; }
void YqcMoldPriorityVeryHigh(Widget, XtPointer, XtPointer) { yqcSupportEntry.priority = 3; }
