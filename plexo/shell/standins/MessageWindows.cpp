// Headless message windows: the texts go to the error stream and are kept
// for inspection; DoOkCancel answers with StandInOkAnswer.
#include <cstdio>

#include "toolkit/DisplayServices.h"
#include "toolkit/Messages.h"
#include "shell/standins/StandIns.h"

std::vector<std::string> StandInMessages;
int StandInOkAnswer = 0;

namespace {

void Show(const char *kind, const char *text) {
  StandInMessages.push_back(text);
  fprintf(stderr, "%s: %s\n", kind, text);
}

}  // namespace

void TellUser(int message) { Show("Error", msg(message)); }
void WarnUser(int message) { Show("Warning", msg(message)); }
void TellUserS(const char *text) { Show("Notice", text); }
void TellErrorS(const char *text) { Show("Error", text); }

void DoOkCancel(const char *text, void (*callback)(int ok)) {
  Show("Warning", text);
  if (callback) callback(StandInOkAnswer);
}

void OpenManual(const char *page) { Show("Manual", page ? page : "TutorIndex"); }
