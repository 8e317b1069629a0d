/*
 * Looks up colours and fonts by name for a widget, giving back the fallback pixel, a null list or
 * false where a name cannot be resolved.
 */
#include "uibuilder/Uib.h"
#include "WindowedWidget.h"

namespace uib {

Pixel colour(Widget w, const char* name, Pixel fallback) {
  if (!w || !name) return fallback;
  w = windowedWidget(w);
  Display* display = XtDisplay(w);
  Colormap map = None;
  XtVaGetValues(w, XmNcolormap, &map, nullptr);
  if (map == None) map = DefaultColormapOfScreen(XtScreen(w));
  XColor exact, cell;
  // The cell holds the pixel allocated in this map and the colour the screen really shows; exact
  // holds the named values.
  if (!XAllocNamedColor(display, map, name, &cell, &exact)) return fallback;
  return cell.pixel;
}

XmFontList fontList(Widget w, const char* fontName) {
  if (!w || !fontName) return nullptr;
  // Asking the server first keeps Motif from warning about missing fonts.
  XFontStruct* font = XLoadQueryFont(XtDisplayOfObject(w), fontName);
  if (!font) return nullptr;
  XmFontListEntry entry = XmFontListEntryCreate((char*)XmFONTLIST_DEFAULT_TAG, XmFONT_IS_FONT, font);
  XmFontList list = XmFontListAppendEntry(nullptr, entry);
  XmFontListEntryFree(&entry);
  // The list belongs to the caller, who frees it as setFont does.
  return list;
}

bool setFont(Widget w, const char* fontName) {
  XmFontList list = fontList(w, fontName);
  if (!list) return false;
  XtVaSetValues(w, XmNfontList, list, nullptr);
  XmFontListFree(list);
  return true;
}

}  // namespace uib
