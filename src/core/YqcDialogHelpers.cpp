/*
 * Moves values between Motif widgets and plain C types: slider numbers, label texts, toggle
 * states, file names and list entries. The folder functions share one path: they set a file-level
 * filter, scandir calls YqcListFilesSelect, which reads it, and shownName then cuts the matched
 * extension off. YqcGetDirectoryList also keeps its scan in file-level variables between calls, so
 * a call with a folder must come before the calls that fetch names. YqcInit and YqcConfirmCB leave
 * a message box's context and answer in globals for the code that runs the box.
 */
#include "YqcDialogHelpers.h"
#include "YquString.h"
#include "YqmHelp.h"
#include "YqmMain.h"

#include <Xm/FileSB.h>
#include <Xm/Protocols.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

Widget yqcTopLevelWidget = nullptr;
// Points at the caller's own context variable, which must therefore outlive every use of this
// pointer.
XtAppContext* yqcAppContext = nullptr;
// The last answer YqcConfirmCB took from a button's client data; a waiting loop sets it to a value
// no button has and watches for a change.
int yqcMessageReturnVal = 0;

namespace {

// Passes the wanted extension to YqcListFilesSelect, since a scandir filter gets no argument of
// its own. Only the pointer is kept, so the string must stay valid while a scan or a
// YqcGetDirectoryList iteration uses it.
const char* extensionFilter = nullptr;
// The scan YqcGetDirectoryList is stepping through. The array and its entries come from scandir's
// malloc and are released with freeEntries.
struct dirent** iteratorEntries = nullptr;
// -1 means that no scan is under way; iteratorNext runs from 0 up to this count.
int iteratorCount = -1;
int iteratorNext = 0;
int iteratorKeep = 0;
// YqcGetDirectoryList returns this buffer itself, so a caller must copy a name before asking for
// the next one.
char iteratorName[1024];

// The caller owns the result and frees it with XmStringFree. That may happen right after a widget
// has been given the string, because Motif widgets keep their own copy.
XmString text(const char* s) { return XmStringCreateLocalized((char*)(s ? s : "")); }

// Releases a scandir result, which is malloc memory and so takes free, not XtFree: first each
// entry, then the array that holds them.
void freeEntries(struct dirent** entries, int count) {
  for (int i = 0; i < count; i++) free(entries[i]);
  free(entries);
}

// Limits value to the scale's own range as it is at this moment: with a range of 0 to 100, 150
// gives 100 and -5 gives 0.
int clampToScale(Widget scale, int value) {
  int minimum = 0, maximum = 0;
  XtVaGetValues(scale, XmNminimum, &minimum, XmNmaximum, &maximum, nullptr);
  if (value < minimum) value = minimum;
  if (value > maximum) value = maximum;
  return value;
}

void writeInt(Widget field, int value) {
  char buffer[32];
  snprintf(buffer, sizeof buffer, "%d", value);
  XmTextSetString(field, buffer);
}

// The name shown for an entry: without the extension when asked.
std::string shownName(const char* name, const char* extension, int keepExtension) {
  // Cuts by length alone and relies on YqcListFilesSelect having matched the extension: "scene.iv"
  // with ".iv" keeps 8 - 3 = 5 characters, "scene". A name longer than 1023 characters is
  // shortened first.
  char buffer[1024];
  snprintf(buffer, sizeof buffer, "%s", name);
  if (extension && !keepExtension) {
    size_t cut = strlen(extension), length = strlen(buffer);
    buffer[length > cut ? length - cut : 0] = '\0';
  }
  return buffer;
}

}  // namespace

// ---- sliders --------------------------------------------------------------

void YqcSliderSetValue(Widget scale, int value) {
  if (scale) XmScaleSetValue(scale, clampToScale(scale, value));
}

// Unlike the overload without a field, this one passes value on unclamped, so the caller keeps it
// within the scale's range; scale and field then show the same number.
void YqcSliderSetValue(Widget scale, Widget field, int value) {
  if (scale) XmScaleSetValue(scale, value);
  if (field) writeInt(field, value);
}

// Brings slider and field into step and returns the number they share. With fromScale the slider
// leads and the field is rewritten; otherwise the typed text leads.
int YqcSliderGetValue(Widget scale, Widget field, int fromScale) {
  if (fromScale) {
    int value = 0;
    if (scale) XmScaleGetValue(scale, &value);
    if (field) writeInt(field, value);
    return value;
  }
  char* typed = field ? XmTextGetString(field) : nullptr;
  // Text that does not start with a number counts as 0, which the clamping below may still raise
  // to the scale's minimum.
  int value = typed ? atoi(typed) : 0;
  if (typed) XtFree(typed);
  // Without a scale there is no range to keep to, so the typed number is returned as it is and the
  // field stays untouched.
  if (!scale) return value;
  value = clampToScale(scale, value);
  XmScaleSetValue(scale, value);
  // Written back so that the field shows what was really taken: 150 typed for a scale ending at
  // 100 turns into 100.
  if (field) writeInt(field, value);
  return value;
}

// Motif scales hold whole numbers, so the field shows the scale's value divided by divisor. With
// divisor 100, a slider at 25 writes "0.250", and a typed "0.25" moves the slider to 25.
void YqcSliderGetFloatValue(Widget scale, Widget field, int divisor, int fromScale) {
  // Guards the division below; a divisor of 0 makes the field show the scale's own number.
  if (divisor == 0) divisor = 1;
  if (fromScale) {
    int value = 0;
    if (scale) XmScaleGetValue(scale, &value);
    if (field) {
      char buffer[64];
      snprintf(buffer, sizeof buffer, "%.3f", (double)value / divisor);
      XmTextSetString(field, buffer);
    }
    return;
  }
  char* typed = field ? XmTextGetString(field) : nullptr;
  // The fraction left after multiplying is dropped, not rounded. The field keeps the typed text
  // even when the slider is clamped.
  int value = (int)((typed ? atof(typed) : 0.0) * divisor);
  if (typed) XtFree(typed);
  if (scale) XmScaleSetValue(scale, clampToScale(scale, value));
}

// Returns 0 for a missing field and for unreadable text alike; YqcGetTextNumber is the one that
// tells these apart from a typed 0.
float YqcGetTextValue(Widget field) {
  char* typed = field ? XmTextGetString(field) : nullptr;
  if (!typed) return 0.0f;
  float value = (float)atof(typed);
  XtFree(typed);
  return value;
}

int YqcGetTextNumber(Widget field, float& value) {
  char* typed = field ? XmTextGetString(field) : nullptr;
  if (!typed) return 0;
  int ok = YquString::toFloat(typed, value);
  XtFree(typed);
  return ok;
}

// ---- labels ---------------------------------------------------------------

void YqcLabelSetString(Widget label, const char* value) {
  if (!label) return;
  // XmCHARSET_TEXT generation turns newlines in value into line breaks of the label; the wrapped
  // variant builds on this.
  XmString s = XmStringGenerate((XtPointer)(value ? value : ""), nullptr, XmCHARSET_TEXT, nullptr);
  XtVaSetValues(label, XmNlabelString, s, nullptr);
  XmStringFree(s);
}

namespace {

Dimension textWidth(XmRenderTable table, const std::string& text) {
  XmString s = XmStringGenerate((XtPointer)text.c_str(), nullptr, XmCHARSET_TEXT, nullptr);
  Dimension width = XmStringWidth(table, s);
  XmStringFree(s);
  return width;
}

}  // namespace

void YqcLabelSetStringWrapped(Widget label, const char* value) {
  if (!label) return;
  Boolean recompute = True;
  XtVaGetValues(label, XmNrecomputeSize, &recompute, nullptr);
  // A label that sizes itself has no fixed width to wrap to.
  if (recompute) return YqcLabelSetString(label, value);
  Dimension width = 0, marginWidth = 0, marginLeft = 0, marginRight = 0, shadow = 0, highlight = 0;
  XmRenderTable table = nullptr;
  XtVaGetValues(label, XmNwidth, &width, XmNmarginWidth, &marginWidth, XmNmarginLeft, &marginLeft,
                XmNmarginRight, &marginRight, XmNshadowThickness, &shadow, XmNhighlightThickness, &highlight,
                XmNrenderTable, &table, nullptr);
  // The width left for text once the borders are taken off both sides: a label 200 wide with
  // marginWidth 2, shadow 0, highlight 2 and no left or right margin has 200 - 2 * 4 = 192.
  int room = int(width) - 2 * (marginWidth + shadow + highlight) - marginLeft - marginRight;
  std::string text = value ? value : "", wrapped, line;
  size_t at = 0;
  // Takes one word per round, ended by a blank, a newline or the end of the text. The test is <=
  // so that empty text, or text ending in a separator, still gets its last, empty word.
  while (at <= text.size()) {
    size_t end = text.find_first_of(" \n", at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    std::string longer = line.empty() ? word : line + " " + word;
    // A word goes to a new line only if the current one already holds something, so a word wider
    // than the room stands alone on its line instead of being split.
    if (!line.empty() && table && int(textWidth(table, longer)) > room) {
      wrapped += line + "\n";
      line = word;
    } else {
      line = longer;
    }
    // A newline in the text is kept as a break, and the next line starts empty.
    if (end < text.size() && text[end] == '\n') {
      wrapped += line + "\n";
      line.clear();
    }
    // Steps over the separator; after the last word this is size + 1, which ends the loop.
    at = end + 1;
  }
  wrapped += line;
  XmString s = XmStringGenerate((XtPointer)wrapped.c_str(), nullptr, XmCHARSET_TEXT, nullptr);
  Dimension marginHeight = 0, marginTop = 0, marginBottom = 0;
  XtVaGetValues(label, XmNmarginHeight, &marginHeight, XmNmarginTop, &marginTop, XmNmarginBottom, &marginBottom,
                nullptr);
  // With XmNrecomputeSize off the label does not grow by itself, so the height is worked out from
  // the finished lines plus the same borders as above.
  Dimension height = table ? XmStringHeight(table, s) : 0;
  height += 2 * (marginHeight + shadow + highlight) + marginTop + marginBottom;
  XtVaSetValues(label, XmNlabelString, s, XmNheight, height, nullptr);
  XmStringFree(s);
}

// The caller owns the result and releases it with XtFree; that is why the empty case returns a
// fresh XtNewString and not a literal.
char* YqcLabelGetString(Widget label) {
  XmString s = nullptr;
  XtVaGetValues(label, XmNlabelString, &s, nullptr);
  if (!s) return XtNewString("");
  char* value = (char*)XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                       XmOUTPUT_ALL);
  XmStringFree(s);
  return value ? value : XtNewString("");
}

void YqcLabelSetStringAndResize(Widget label, Widget context, const char* value, int shortLimit,
                                int mediumLimit) {
  if (!label) return;
  int length = value ? (int)strlen(value) : 0;
  // The longer the text, the smaller the font. Both limits are exclusive: with shortLimit 12, a
  // text of 11 characters gets the largest font and one of 12 the middle one.
  const char* font = length < shortLimit    ? "-*-helvetica-bold-r-*-*-*-120-*-*-*-*-iso8859-1"
                     : length < mediumLimit ? "-*-helvetica-bold-r-*-*-*-100-*-*-*-*-iso8859-1"
                                            : "-*-helvetica-medium-r-*-*-*-80-*-*-*-*-iso8859-1";
  XrmValue from, to;
  XmFontList fontList = nullptr;
  from.addr = (XPointer)font;
  from.size = strlen(font) + 1;
  // Gives the converter a place to store its result, so the font list lands directly in fontList.
  to.addr = (XPointer)&fontList;
  to.size = sizeof fontList;
  XmString s = XmStringGenerate((XtPointer)(value ? value : ""), nullptr, XmCHARSET_TEXT, nullptr);
  // If the conversion fails, the text is still set and the label keeps its font. The converted
  // list belongs to Xt's converter cache and is not freed here.
  if (XtConvertAndStore(context ? context : label, XmRString, &from, XmRFontList, &to) && fontList)
    XtVaSetValues(label, XmNlabelString, s, XmNfontList, fontList, nullptr);
  else
    XtVaSetValues(label, XmNlabelString, s, nullptr);
  XmStringFree(s);
}

// ---- toggles and option menus ---------------------------------------------

void YqcSetRadio(int index, Widget b0, Widget b1, Widget b2, Widget b3, Widget b4, Widget b5,
                 Widget b6, Widget b7, Widget b8, Widget b9) {
  // Null slots are skipped, so a group may have fewer than ten buttons. An index that matches no
  // slot switches every given button off. The final False keeps the buttons' value-changed
  // callbacks from running.
  Widget slots[10] = {b0, b1, b2, b3, b4, b5, b6, b7, b8, b9};
  for (int i = 0; i < 10; i++)
    if (slots[i]) XmToggleButtonSetState(slots[i], i == index ? True : False, False);
}

void YqcSetOption(int index, Widget option, Widget b0, Widget b1, Widget b2, Widget b3, Widget b4,
                  Widget b5, Widget b6, Widget b7, Widget b8, Widget b9) {
  Widget slots[10] = {b0, b1, b2, b3, b4, b5, b6, b7, b8, b9};
  // An index out of range or an empty slot leaves the option menu showing its present choice.
  if (index < 0 || index > 9 || !slots[index] || !option) return;
  XtVaSetValues(option, XmNmenuHistory, slots[index], nullptr);
}

// ---- file selection boxes -------------------------------------------------

void YqcFileSelectorSetDirectory(Widget box, const char* folder) {
  if (!box || !folder) return;
  std::string directory = std::string(folder) + "/";
  std::string mask = directory + "/*";
  XmString dir = text(directory.c_str()), spec = text(directory.c_str()),
           dirMask = text(mask.c_str());
  // Set in one call, so the box does not search with only some of them changed.
  XtVaSetValues(box, XmNdirectory, dir, XmNdirSpec, spec, XmNdirMask, dirMask, XmNpattern, nullptr,
                nullptr);
  XmStringFree(dir);
  XmStringFree(spec);
  XmStringFree(dirMask);
}

// Reads the folder out of the box and sends it through YqcFileSelectorSetDirectory, which also
// puts the mask back to "*", so a narrower mask set before is lost.
void YqcFileSelectorUpdate(Widget box) {
  if (!box) return;
  XmString dir = nullptr;
  XtVaGetValues(box, XmNdirectory, &dir, nullptr);
  if (!dir) return;
  char* folder = (char*)XmStringUnparse(dir, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                        XmOUTPUT_ALL);
  XmStringFree(dir);
  if (!folder) return;
  YqcFileSelectorSetDirectory(box, folder);
  XtFree(folder);
  // The same folder set again is no change to the box: it is read anew.
  XmFileSelectionDoSearch(box, nullptr);
}

// buffer must hold at least 1024 bytes: longer text is cut to 1023 characters. It is emptied
// first, so a box without text leaves "".
void YqcWidgetGetTextString(Widget box, char* buffer) {
  buffer[0] = '\0';
  XmString value = nullptr;
  XtVaGetValues(box, XmNtextString, &value, nullptr);
  if (!value) return;
  char* s = (char*)XmStringUnparse(value, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                   XmOUTPUT_ALL);
  XmStringFree(value);
  if (!s) return;
  snprintf(buffer, 1024, "%s", s);
  XtFree(s);
}

// Returns the box unmanaged, for the caller to show. Auto-unmanage is off, so pressing Ok runs the
// callback but leaves the box in place.
Widget YqcCreateSimpleFileSelector(Widget parent, const char* name, XtCallbackProc ok,
                                   XtPointer clientData) {
  Widget box = XtVaCreateWidget(name, xmFileSelectionBoxWidgetClass, parent, XmNautoUnmanage,
                                False, XmNmarginWidth, 2, XmNmarginHeight, 2, XmNresizePolicy,
                                XmRESIZE_NONE, nullptr);
  XtAddCallback(box, XmNokCallback, ok, clientData);
  XtUnmanageChild(XmFileSelectionBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  XtUnmanageChild(XmFileSelectionBoxGetChild(box, XmDIALOG_HELP_BUTTON));
  XtUnmanageChild(XmFileSelectionBoxGetChild(box, XmDIALOG_SEPARATOR));
  return box;
}

// ---- lists filled from names ----------------------------------------------

int YqcListNamesCB(void* data, const char* name, int selected, int position) {
  Widget list = (Widget)data;
  XmString item = text(name);
  // Motif counts list positions from 1, and 0 means the end; the item's real position is then the
  // new item count.
  XmListAddItemUnselected(list, item, position);
  int count = 0;
  XtVaGetValues(list, XmNitemCount, &count, nullptr);
  int at = position ? position : count;
  if (selected) XmListSelectPos(list, at, False);
  XmStringFree(item);
  return at;
}

int YqcSelectNamesCB(void* data, const char* name, int select, int) {
  Widget list = (Widget)data;
  XmString item = text(name);
  // The False keeps the list's selection callback from running for a choice made by the program.
  if (select)
    XmListSelectItem(list, item, False);
  else
    XmListDeselectItem(list, item);
  XmStringFree(item);
  int selectedCount = 0;
  XtVaGetValues(list, XmNselectedItemCount, &selectedCount, nullptr);
  return selectedCount;
}

void YqcListItems(Widget list, const char** texts, int count, const char* selected) {
  XmListDeleteAllItems(list);
  for (int i = 0; i < count; i++) {
    XmString item = text(texts[i]);
    XmListAddItemUnselected(list, item, 0);
    XmStringFree(item);
  }
  if (selected) {
    XmString item = text(selected);
    XmListSelectItem(list, item, False);
    XmStringFree(item);
  }
}

// ---- lists filled from folders --------------------------------------------

int YqcListFilesSelect(const struct dirent* entry) {
  const char* name = entry->d_name;
  size_t length = strlen(name), filter = extensionFilter ? strlen(extensionFilter) : 0;
  // The name must be longer than the extension, so that something is left to show: ".iv" is
  // refused for the filter ".iv". This also keeps the pointer arithmetic in the last line within
  // the name.
  if (length <= filter) return 0;
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0 || name[0] == '#') return 0;
  if (!extensionFilter) return 1;
  return strcmp(name + length - filter, extensionFilter) == 0;
}

// Lists a folder without an extension filter. On success the caller owns the array and its
// entries, even when the count is 0; -1 means a null folder or a failed scan.
int YqcGetListFiles(const char* folder, struct dirent*** entries) {
  // An iteration of YqcGetDirectoryList may be under way and still needs its own filter to cut
  // names, so it is put back after the scan.
  const char* saved = extensionFilter;
  extensionFilter = nullptr;
  int n = folder ? scandir(folder, entries, YqcListFilesSelect, alphasort) : -1;
  extensionFilter = saved;
  return n < 0 ? -1 : n;
}

int YqcListFiles(Widget widget, const char* folder, const char* extension, int keepExtension,
                 int plainList, const char* select) {
  // A plain list and a selection box name the same two resources differently.
  const char* countResource = plainList ? XmNitemCount : XmNlistItemCount;
  const char* itemsResource = plainList ? XmNitems : XmNlistItems;
  // Emptied before the scan, so a folder that is missing, unreadable or without matches leaves an
  // empty list, not the previous one.
  XtVaSetValues(widget, itemsResource, nullptr, countResource, 0, nullptr);
  extensionFilter = extension;
  struct dirent** entries = nullptr;
  int n = folder ? scandir(folder, &entries, YqcListFilesSelect, alphasort) : -1;
  if (n <= 0) {
    // scandir may hand out an array even for no matches.
    if (n == 0) free(entries);
    return 0;
  }
  XmString* items = (XmString*)XtMalloc(n * sizeof(XmString));
  for (int i = 0; i < n; i++)
    items[i] = text(shownName(entries[i]->d_name, extension, keepExtension).c_str());
  XtVaSetValues(widget, itemsResource, items, countResource, n, nullptr);
  for (int i = 0; i < n; i++) XmStringFree(items[i]);
  XtFree((char*)items);
  freeEntries(entries, n);
  if (select && plainList) {
    XmString item = text(select);
    // Compares with the names as shown, so select must lack the extension if keepExtension is off.
    // The True runs the list's selection callback, as a user's click would.
    XmListSelectItem(widget, item, True);
    XmStringFree(item);
  }
  return 1;
}

// Works in two modes. A call with a folder starts a scan and returns null even on success; calls
// with a null folder then return one name each, and null at the end.
char* YqcGetDirectoryList(const char* folder, const char* extension, int keepExtension) {
  if (folder) {
    if (iteratorEntries && iteratorCount > 0) freeEntries(iteratorEntries, iteratorCount);
    iteratorEntries = nullptr;
    extensionFilter = extension;
    iteratorKeep = keepExtension;
    iteratorCount = scandir(folder, &iteratorEntries, YqcListFilesSelect, alphasort);
    if (iteratorCount < 0) iteratorEntries = nullptr;
    iteratorNext = 0;
    return nullptr;
  }
  if (iteratorCount < 0 || !iteratorEntries) return nullptr;
  if (iteratorNext >= iteratorCount) {
    // Reaching the end releases the scan, so further calls return null until a folder is given
    // again.
    freeEntries(iteratorEntries, iteratorCount);
    iteratorEntries = nullptr;
    iteratorCount = -1;
    return nullptr;
  }
  std::string name = shownName(iteratorEntries[iteratorNext++]->d_name, extensionFilter,
                               iteratorKeep);
  snprintf(iteratorName, sizeof iteratorName, "%s", name.c_str());
  return iteratorName;
}

// ---- sensitivity and events -------------------------------------------------

void YqcSetSensitive(Widget widget, int sensitive) {
  if (!widget) return;
  if ((XtIsSensitive(widget) ? 1 : 0) != (sensitive ? 1 : 0))
    XtSetSensitive(widget, sensitive ? True : False);
}

void YqcFlushEvents(Widget widget, XtAppContext context) {
  // Scene sensors may keep timers due; a bound keeps a busy scene from
  // holding the caller here.
  for (int rounds = 0; rounds < 10000 && XtAppPending(context); rounds++)
    XtAppProcessEvent(context, XtIMAll);
  if (widget) XFlush(XtDisplay(widget));
}

void YqcInit(Widget topLevel, XtAppContext* context) {
  yqcTopLevelWidget = topLevel;
  yqcAppContext = context;
}

void YqcConfirmCB(Widget, XtPointer clientData, XtPointer) {
  // The client data is the answer itself, a small number stored in the pointer, not an address.
  yqcMessageReturnVal = (int)(long)clientData;
}

int YqcHelpModeShown(const char* context) {
  YqmHelp* help = YQM_MAIN.help;
  if (!help) return 0;
  if (help->isHelpMode()) {
    help->onTopic(context);
    return 1;
  }
  help->registerContext(context);
  return 0;
}

int YqcTenths(float value) {
  // Worked in double: 0.7f is about 0.69999999, times 10 plus 0.001 gives about 7.001, hence 7,
  // while 0.65 gives 6.501 and stays 6. Results are held within 0 to 10.
  double tenths = value * 10.0 + 1.0e-3;
  return tenths <= 0 ? 0 : tenths >= 10 ? 10 : (int)tenths;
}

namespace {
void pressCloseButton(Widget, XtPointer button, XtPointer) {
  Widget w = (Widget)button;
  // XtCallCallbacks does not look at sensitivity, so a greyed-out button must be checked for here.
  if (!XtIsSensitive(w)) return;
  // There is no X event behind this press, so the button's callbacks get a null event.
  XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
  XtCallCallbacks(w, XmNactivateCallback, &call);
}
}  // namespace

void YqcCloseLikeButton(Widget shell, Widget button) {
  if (!shell || !button) return;
  // Stops Motif from unmapping or destroying the shell itself; from then on only the button's
  // callbacks decide what happens.
  XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  Atom deleteAtom = XmInternAtom(XtDisplay(shell), (char*)"WM_DELETE_WINDOW", False);
  XmAddWMProtocolCallback(shell, deleteAtom, pressCloseButton, (XtPointer)button);
}
