#include "YqxDesktop.h"

#include <Xm/DrawingA.h>
#include <Xm/Form.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
  // "File "<path>" Type:<type>": the type is the last word, read from the
  // end, as the path before it may hold any bytes (quotes, blanks, tabs,
  // newlines) and be of any length.
  static const char kFile[] = "File ";
  if (!typeWords || strncmp(typeWords, kFile, strlen(kFile)) != 0) return 8;
  const char* begin = typeWords + strlen(kFile);
  const char* end = begin + strlen(begin);
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (end > begin && blank(end[-1])) end--;
  const char* start = end;
  while (start > begin && !blank(start[-1]) && start[-1] != '"') start--;
  if (start == begin) return 8;  // no path before the type
  std::string last(start, size_t(end - start));
  for (const TypeRow& row : kTypes)
    if (last == std::string("Type:") + row.type) return row.drop;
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
