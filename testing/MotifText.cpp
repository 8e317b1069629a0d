/*
 * Reads the text of Motif widgets as plain strings, from a compound string resource or from a
 * list's items.
 */
#include "tvtest/MotifText.h"

#include <Xm/Xm.h>

namespace tvtest {
namespace {

std::string plain(XmString s) {
  char* text = nullptr;
  // A null compound string leaves text null and so gives an empty result.
  if (s) XmStringGetLtoR(s, (char*)XmFONTLIST_DEFAULT_TAG, &text);
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

}  // namespace

std::string compoundText(Widget w, const char* resource) {
  XmString s = nullptr;
  XtVaGetValues(w, resource, &s, nullptr);
  std::string result = plain(s);
  if (s) XmStringFree(s);
  return result;
}

std::string labelText(Widget w) { return compoundText(w, XmNlabelString); }

// The item table remains the list widget's own, so unlike the string in compoundText it is not
// freed.
std::vector<std::string> listItems(Widget list) {
  XmStringTable items = nullptr;
  int count = 0;
  XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
  std::vector<std::string> result;
  for (int i = 0; i < count; i++) result.push_back(plain(items[i]));
  return result;
}

}  // namespace tvtest
