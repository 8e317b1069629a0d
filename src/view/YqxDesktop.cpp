#include "YqxDesktop.h"

#include <Xm/DrawingA.h>
#include <Xm/Form.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "YquString.h"
#include "sgwidgets/SgDropPocket.h"

namespace {

struct DropRecord {
  Widget pocket;
  YqxDesktop::DropCB callback;
  void* userData;
};

std::vector<DropRecord>& records() {
  static std::vector<DropRecord> all;
  return all;
}

struct TypeRow {
  const char* type;
  int drop;
};

const TypeRow kTypes[] = {{"Script", 7},  {"AsciiTextFile", 7}, {"Tarvo", 0},
                          {"SGIImage", 1}, {"Inventor", 0},      {"Directory", 2},
                          {"html", 3},     {"AIFCSoundFile", 4}};

}  // namespace

Widget YqxDesktop::createDropPocket(const char* name, Widget parent, DropCB callback,
                                    void* userData, int manage, int attach) {
  if (!parent || !callback) return nullptr;
  Widget pocket = parent;
  if (!attach) {
    pocket = XtVaCreateWidget(name ? name : "dropPocket", xmDrawingAreaWidgetClass, parent, nullptr);
    if (manage) XtManageChild(pocket);
  }
  records().push_back({pocket, callback, userData});
  // A pocket's record goes with its widget: a later widget at the same
  // address must not reach a closed viewer.
  XtAddCallback(pocket, XmNdestroyCallback, forgetPocket, nullptr);
  sg::registerDropPocket(pocket, droppedCB, nullptr);
  return pocket;
}

void YqxDesktop::forgetPocket(Widget pocket, XtPointer, XtPointer) {
  std::vector<DropRecord>& all = records();
  for (size_t i = 0; i < all.size();)
    if (all[i].pocket == pocket)
      all.erase(all.begin() + i);
    else
      i++;
}

int YqxDesktop::dropType(const char* typeWords) {
  if (!typeWords || !*typeWords) return 8;
  char* words[64];
  char copy[1024];
  snprintf(copy, sizeof copy, "%s", typeWords);
  // Bounded: at most 60 words are looked at.
  int blanks = 0;
  for (char* p = copy; *p; p++)
    if (*p == ' ' && ++blanks > 60) *p = 0;
  int count = YquString::parseLine(copy, words, '#');
  if (count < 3) return 8;
  for (const TypeRow& row : kTypes) {
    char expected[64];
    snprintf(expected, sizeof expected, "Type:%s", row.type);
    if (strcmp(words[2], expected) == 0) return row.drop;
  }
  return 8;
}

void YqxDesktop::droppedCB(Widget pocket, void*, const char* fileName, const char* typeWords) {
  if (!fileName || !*fileName) return;
  for (const DropRecord& record : records())
    if (record.pocket == pocket) {
      record.callback(record.userData, fileName, dropType(typeWords));
      return;
    }
}
