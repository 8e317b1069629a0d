// Run-time utilities of the UI builder: what the generated layout functions
// call to turn the texts, colour and font names and pictures of a layout into
// Motif values.
#pragma once

#include <Xm/Xm.h>

#include <string>

namespace uib {

// --- texts

// A compound string of the text; each "\n" starts a new line. Null gives an
// empty string. The caller frees it with XmStringFree.
XmString compoundString(const char* text);
// A table of compound strings of the texts; free it with freeStringTable.
XmStringTable stringTable(const char* const* texts, int count);
void freeStringTable(XmStringTable table, int count);
// The text of a compound string, its lines joined with "\n" (empty for null).
// The caller frees it with XtFree.
char* plainText(XmString string);
// Sets a label's (or button's) text from a text with "\n" line breaks.
void setLabelText(Widget label, const char* text);

// --- colours and fonts

// The pixel of a colour name ("#c1c1c1", "Blue") in the widget's colour
// map; `fallback` when the name is unknown or no cell is left.
Pixel colour(Widget w, const char* name, Pixel fallback);
// A font list of the X font name, or null when the server has no such font.
// The caller frees it with XmFontListFree.
XmFontList fontList(Widget w, const char* fontName);
// Gives the widget the named font; a font the server lacks leaves the
// widget's font as it is. Returns whether the font was set.
bool setFont(Widget w, const char* fontName);

// --- pictures

// A pixmap of the XPM picture on the widget's screen and depth; the
// picture's transparent colour ("None") becomes the widget's background.
// XmUNSPECIFIED_PIXMAP when the data are bad or the colours can't be had.
// The pixmap lives as long as the display; free it with XFreePixmap when done.
Pixmap picture(Widget w, const char* const* xpm);
// Width and height of an XPM picture from its values line; false when the
// data don't start with one.
bool pictureSize(const char* const* xpm, int* width, int* height);

// --- keys

// A menu accelerator of a layout ("ctrl <Key> j") as Motif reads it
// ("Ctrl <Key>j"): modifier names capitalised and no space before the key,
// either of which makes Motif drop the accelerator without a word. The key
// is matched by its key code, so "Ctrl <Key>P" is Ctrl+P; Shift is only held
// where the text names it.
std::string accelerator(const char* layoutKey);

// --- resource converters

// Registers the converter from String to XmString ("\n" starts a line),
// replacing Motif's own, so that resource files and typed arguments give
// multi-line labels. Safe to call more than once.
void registerConverters();

}  // namespace uib
