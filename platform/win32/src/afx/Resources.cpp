/*
 * Holds the program's resource tables behind one pointer and turns their raw entries into strings,
 * pixmaps and menu labels. The pointer starts at an empty set, so lookups made before
 * AfxSetResources find nothing rather than failing. The set is not copied, so it must outlive its
 * use.
 */
#include <X11/xpm.h>

#include "Internal.h"

namespace {
const AfxResources empty;
const AfxResources* current = &empty;
}  // namespace

void AfxSetResources(const AfxResources* resources) { current = resources ? resources : &empty; }
const AfxResources& AfxResources_() { return *current; }

std::string AfxLoadString(UINT id) {
  auto found = current->strings.find(id);
  return found == current->strings.end() ? std::string() : found->second;
}

namespace afx {

std::string prompt(UINT id) {
  std::string text = AfxLoadString(id);
  return text.substr(0, text.find('\n'));
}

std::string tip(UINT id) {
  std::string text = AfxLoadString(id);
  size_t newline = text.find('\n');
  return newline == std::string::npos ? std::string() : text.substr(newline + 1);
}

// The shape mask is freed here because just the pixmap is returned; the caller owns that one. Null
// data or a failed parse gives 0.
Pixmap pixmapFromXpm(Widget widget, const char* const* xpm) {
  if (!xpm) return 0;
  Pixmap pixmap = 0, mask = 0;
  XpmAttributes attributes;
  attributes.valuemask = 0;
  Display* display = XtDisplay(widget);
  if (XpmCreatePixmapFromData(display, RootWindowOfScreen(XtScreen(widget)), const_cast<char**>(xpm),
                              &pixmap, &mask, &attributes) != XpmSuccess)
    return 0;
  if (mask) XFreePixmap(display, mask);
  return pixmap;
}

// Stops at the tab before the key text. "Save &As\tF12" gives "Save As" and 'A'; "&&" gives a
// plain '&' and no mnemonic, and a trailing '&' is kept.
std::string labelText(const char* text, char* mnemonic) {
  std::string label;
  if (mnemonic) *mnemonic = 0;
  for (const char* c = text; *c && *c != '\t'; ++c) {
    if (*c == '&' && c[1]) {
      if (mnemonic && c[1] != '&') *mnemonic = c[1];
      ++c;
    }
    label += *c;
  }
  return label;
}

}  // namespace afx
