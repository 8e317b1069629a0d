/*
 * Sets widget fonts by X font name, loading each name from the server once and sharing the font
 * list afterwards.
 */
#include "YqiFonts.h"

#include <map>
#include <string>

void YqiSetFont(Widget w, const char* fontName) {
  static std::map<std::string, XmFontList> made;
  if (!w || !fontName) return;
  auto found = made.find(fontName);
  XmFontList list = nullptr;
  if (found != made.end()) {
    list = found->second;
  } else {
    XFontStruct* font = XLoadQueryFont(XtDisplay(w), fontName);
    if (font) list = XmFontListCreate(font, (char*)XmSTRING_DEFAULT_CHARSET);
    // A failed load is stored as null too, so the server is not asked again for a font it lacks.
    // Stored lists are never freed.
    made[fontName] = list;
  }
  if (list) XtVaSetValues(w, XmNfontList, list, nullptr);
}
