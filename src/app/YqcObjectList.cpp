// The Object List window's functions. The list keeps one line per listed
// object; a map from each name to its line answers the scene's selection
// changes without reading the lines again.
#include "YqcObjectList.h"

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmObjectList.h"
#include "YqmProjectMgr.h"
#include "YqmWindowHooks.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"

namespace {

// The key under which the window's callbacks ask the help rule, and which both cancel callbacks
// unregister.
const char* const kContext = "ObjectList";
Widget listShell = nullptr;
Widget renameShell = nullptr;
// 0 only while YqcObjectListSelect passes a click on to the scene. yqcSelectObject and
// yqcDeselectObject then return at once, so calls coming back from the scene can't change the list
// in the middle of the click. Each way out of that callback must set it to 1 again.
int syncFlag = 1;
// The name as it was when the rename was asked for. YqcObjectRenameAccept renames this one, even
// if the selection has changed since.
char oldName[1024] = "";
int refills = 0;
// The display type kept for a refill put off while the program waits; 0 when no special type was
// asked for.
int pendingDisplay = 0;

// The lines as listed (0-based here, 1-based in the list widget) and each
// name's line; the map is rebuilt after lines are inserted or deleted.
std::vector<std::string> lines;
std::unordered_map<std::string, int> lineOfName;
// Set when line numbers have moved. The next lineOf rebuilds the map, so a run of removals with no
// lookup between them costs one rebuild.
bool mapStale = false;

YqmProjectMgr* manager() { return YQM_MAIN.projectMgr; }

// Object names are plain identifiers, so a line is made as one segment in
// the default font without parsing it character by character for the
// locale: ten times faster for a list of many thousand lines.
XmString text(const char* t) { return XmStringCreate((char*)t, (char*)XmFONTLIST_DEFAULT_TAG); }

// A line's marker and name, when it has exactly these two words.
bool splitLine(const std::string& line, std::string& marker, std::string& name) {
  // For "  v box" the marker starts at 2 and ends at 3, and the name runs from 4 to the end,
  // giving "v" and "box". The indentation is not returned.
  const size_t none = std::string::npos;
  size_t markerAt = line.find_first_not_of(' ');
  size_t markerEnd = markerAt == none ? none : line.find(' ', markerAt);
  size_t nameAt = markerEnd == none ? none : line.find_first_not_of(' ', markerEnd);
  // An empty line, a blank one and one with a single word all end here, with marker and name left
  // as they were.
  if (nameAt == none) return false;
  size_t nameEnd = line.find(' ', nameAt);
  // Spaces after the name are accepted, a third word is not.
  if (nameEnd != none && line.find_first_not_of(' ', nameEnd) != none) return false;
  marker.assign(line, markerAt, markerEnd - markerAt);
  name.assign(line, nameAt, (nameEnd == none ? line.size() : nameEnd) - nameAt);
  return true;
}

// Lines that don't split get no entry, and of two lines with the same name emplace keeps the
// first.
void rebuildMap() {
  lineOfName.clear();
  std::string marker, name;
  for (size_t i = 0; i < lines.size(); i++)
    if (splitLine(lines[i], marker, name)) lineOfName.emplace(name, (int)i + 1);
  mapStale = false;
}

// The 1-based line of the name, or -1.
int lineOf(const char* name) {
  if (!name) return -1;
  // The rebuild waits until a line is really asked for.
  if (mapStale) rebuildMap();
  auto it = lineOfName.find(name);
  return it == lineOfName.end() ? -1 : it->second;
}

int selectedCount() {
  int count = 0;
  XtVaGetValues(yqiObjectSelectionBox, XmNselectedItemCount, &count, nullptr);
  return count;
}

// Remove takes any number of objects from one up, Rename needs exactly one.
void updateObjectMenu(int count) {
  YqcSetSensitive(yqiObjectListRemove, count >= 1);
  YqcSetSensitive(yqiObjectListRename, count == 1);
}

// XmStringUnparse returns an allocated string, copied and freed here; XtFree accepts null, so a
// failed conversion simply gives an empty string.
std::string itemText(XmString item) {
  if (!item) return "";
  char* s = (char*)XmStringUnparse(item, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                   XmOUTPUT_ALL);
  std::string result = s ? s : "";
  XtFree(s);
  return result;
}

// The walk's listing callback: each line goes where the walk asks.
struct Fill {
  std::vector<int> selected;  // lines to select, as the walk marked them
};

int collectLine(void* data, const char* line, int selected, int position) {
  Fill* fill = (Fill*)data;
  int at = position > 0 && position <= (int)lines.size() ? position : (int)lines.size() + 1;
  if (at <= (int)lines.size()) {
    lines.insert(lines.begin() + (at - 1), line);
    // Marked lines at or below the insertion move down with their text.
    for (int& s : fill->selected)
      if (s >= at) s++;
    mapStale = true;
  } else {
    // Appending moves no other line, so a map that is still good gets just this one entry instead
    // of a rebuild.
    lines.push_back(line);
    std::string marker, name;
    if (!mapStale && splitLine(lines.back(), marker, name)) lineOfName.emplace(std::move(name), at);
  }
  if (selected) fill->selected.push_back(at);
  return at;
}

// Selects without notifying, so YqcObjectListSelect doesn't run for a selection that came from the
// scene. A name without a line gives -1 and selects nothing.
int selectNameLine(void*, const char* name, int, int) {
  int at = lineOf(name);
  if (at > 0) XmListSelectPos(yqiObjectSelectionBox, at, False);
  return at;
}

// Collects all lines in memory first, then replaces the widget's items in one call, and last puts
// the scene's selection back. The selection has to come last because it looks up line numbers in
// the finished map.
void refill(int displayType) {
  if (!listShell || !manager()) return;
  refills++;
  // Lines and map are emptied together, so the map starts out matching and collectLine can extend
  // it.
  lines.clear();
  lineOfName.clear();
  mapStale = false;
  Fill fill;
  manager()->traverseObjectNames(collectLine, &fill, displayType);
  std::vector<XmString> items;
  items.reserve(lines.size());
  for (const std::string& line : lines) items.push_back(text(line.c_str()));
  XmListDeleteAllItems(yqiObjectSelectionBox);
  // Position 0 adds at the end of the list, which has just been emptied.
  if (!items.empty()) XmListAddItemsUnselected(yqiObjectSelectionBox, items.data(), (int)items.size(), 0);
  // The list keeps its own copies, so these strings are freed here.
  for (XmString item : items) XmStringFree(item);
  XmListDeselectAllItems(yqiObjectSelectionBox);
  // The menu follows the count returned by the walk over the scene's selection, not the widget's
  // own count.
  int count = manager()->traverseSelectedObjectNames(selectNameLine, nullptr);
  YqcSetSensitive(yqiObjectListRemove, count >= 1);
  YqcSetSensitive(yqiObjectListRename, count == 1);
}

// The last False keeps the toggle's callback from running, so showing a stored option doesn't set
// it again or start a refill.
void setToggle(Widget toggle, bool on) { XmToggleButtonSetState(toggle, on ? True : False, False); }

// The callback data holds the new state; without it the widget is asked, so the callbacks can also
// be called directly.
bool toggleOn(Widget w, XtPointer callData) {
  if (callData) return ((XmToggleButtonCallbackStruct*)callData)->set != 0;
  return XmToggleButtonGetState(w) != 0;
}

// Key and button events hold their time at the same place, so the button view reads both. Without
// an event the result is CurrentTime.
unsigned long eventTime(XtPointer callData) {
  XmAnyCallbackStruct* data = (XmAnyCallbackStruct*)callData;
  if (data && data->event) return data->event->xbutton.time;
  return CurrentTime;
}

}  // namespace

Widget YqcObjectListGetDialog() { return listShell; }
Widget YqcObjectRenameGetDialog() { return renameShell; }
int YqcObjectListRefills() { return refills; }

// Reads the widget rather than the lines kept here, so it shows what the list really holds. The
// table belongs to the widget and is not freed.
std::vector<std::string> YqcObjectListLines() {
  std::vector<std::string> result;
  if (!yqiObjectSelectionBox) return result;
  XmStringTable items = nullptr;
  int count = 0;
  XtVaGetValues(yqiObjectSelectionBox, XmNitems, &items, XmNitemCount, &count, nullptr);
  for (int i = 0; i < count; i++) result.push_back(itemText(items[i]));
  return result;
}

void YqcChiselerObjectList(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcObjectListInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcObjectListInit() {
  if (!YqcHelpModeRule(kContext)) return;
  if (!YqmXt::createShell(listShell, "ObjectList", CreateyqiObjectSelector,
                          YqcCancelObjectSelector, 1))
    return;
  // Filled before the toggles are set; these are set without their callbacks, so opening the
  // window asks for one refill only.
  yqcObjectListNames(0);
  XtSetSensitive(yqiObjectListSearchForOk, False);
  setToggle(yqiObjectListAlphabetical, YqmObjectList::_arrangeType == 1);
  setToggle(yqiObjectListChronological, YqmObjectList::_arrangeType != 1);
  setToggle(yqiObjectListCaseSensitive, YqmObjectList::_searchType == 1);
  // The hidden and match flags count the other way round from the rest: 0 stands for a toggle that
  // is on.
  setToggle(yqiObjectListDisplayHidden, YqmObjectList::_hiddenType == 0);
  setToggle(yqiObjectListMatchPattern, YqmObjectList::_matchType == 0);
}

// Takes the kept type and clears it before refilling, so that it serves one refill and a later
// deferred one starts from 0 again.
void _yqcObjectListNames_(void*) {
  int displayType = pendingDisplay;
  pendingDisplay = 0;
  refill(displayType);
}

void yqcObjectListNames(int displayType) {
  if (YqmXt::isWaiting()) {
    // A plain request doesn't wipe out an earlier special one: a nonzero type followed by 0 still
    // refills with the nonzero type. Of two nonzero types the later wins.
    if (displayType) pendingDisplay = displayType;
    YqmXt::addWaitCallback(_yqcObjectListNames_, nullptr);
    return;
  }
  refill(displayType);
}

void yqcSelectObject(const char* name) {
  if (!listShell || !syncFlag) return;
  int at = lineOf(name);
  if (at > 0) {
    // Deselecting first makes the selection start from the same state whether or not the line was
    // selected already.
    XmListDeselectPos(yqiObjectSelectionBox, at);
    XmListSelectPos(yqiObjectSelectionBox, at, False);
  }
  // Done even when the name has no line, so the menu always follows the widget's count.
  updateObjectMenu(selectedCount());
}

void yqcDeselectObject(const char* name) {
  if (!listShell || !syncFlag) return;
  int at = lineOf(name);
  if (at > 0) XmListDeselectPos(yqiObjectSelectionBox, at);
  updateObjectMenu(selectedCount());
}

void yqcCreateObject(const char* name, int flag) {
  if (!listShell || !name) return;
  YqmObjectList* list = manager() ? manager()->getObjectList() : nullptr;
  // A plain object can be added at the end only when the order is chronological and it is neither
  // a group nor a child. All other cases change more than one line or need a place inside the
  // list, and go through a refill.
  if (!flag && list && !list->isAGroup(name) && YqmObjectList::_arrangeType == 0 &&
      !list->isAChild(name)) {
    std::string line = std::string("o ") + name;
    XmString item = text(line.c_str());
    XmListAddItemUnselected(yqiObjectSelectionBox, item, 0);
    XmStringFree(item);
    // The widget and the kept lines must change together, since every later position is looked up
    // in one and used in the other. After the push the size is the new line's 1-based number.
    lines.push_back(line);
    if (!mapStale) lineOfName[name] = (int)lines.size();
    return;
  }
  yqcObjectListNames(0);
}

void yqcRemoveObject(const char* name) {
  if (!listShell) return;
  // Looked up before anything is deleted. Each line below moves up by one, hence the stale map.
  int at = lineOf(name);
  if (at <= 0) return;
  XmListDeletePos(yqiObjectSelectionBox, at);
  lines.erase(lines.begin() + (at - 1));
  mapStale = true;
}

void YqcObjectListSelect(Widget, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule(kContext) || !manager()) return;
  XmListCallbackStruct* call = (XmListCallbackStruct*)callData;
  // From here on the scene's answers to this click are ignored until the flag is 1 again.
  syncFlag = 0;
  std::string line = call ? itemText(call->item) : "", marker, name;
  if (!splitLine(line, marker, name)) {
    syncFlag = 1;
    return;
  }
  // The click took away the last selected line, so the scene's selection is emptied as well.
  if (selectedCount() == 0) {
    manager()->deselectAll();
    updateObjectMenu(0);
    syncFlag = 1;
    return;
  }
  bool nowSelected = call && XmListPosSelected(yqiObjectSelectionBox, call->item_position);
  // Shift mode: the list's help (F1) or a click with Shift held.
  bool shift = YqmObjectList::_selectType == 1 ||
               (call && call->event && (call->event->type == ButtonPress ||
                                        call->event->type == ButtonRelease) &&
                (call->event->xbutton.state & ShiftMask));
  int count;
  // In shift mode the widget has already changed the clicked line, and only that change is passed
  // on to the scene.
  if (shift) {
    if (nowSelected)
      manager()->selectObj(name.c_str());
    else
      manager()->deselectObj(name.c_str());
    count = selectedCount();
  } else {
    // A plain click leaves one object selected. Both sides are cleared and then given the clicked
    // line, since the list may still hold others.
    manager()->deselectAll();
    XmListDeselectAllItems(yqiObjectSelectionBox);
    if (call) XmListSelectPos(yqiObjectSelectionBox, call->item_position, False);
    manager()->selectObj(name.c_str());
    count = 1;
    // Eight leading spaces mark a line deep enough to have its parent selected. A shorter or less
    // indented line compares unequal and turns the button off.
    YqcSetSensitive(yqiObjectListSelectParent, line.compare(0, 8, "        ") == 0);
  }
  updateObjectMenu(count);
  // The shift asked for by YqcObjectListShiftSelect lasts for one selection.
  YqmObjectList::_selectType = 0;
  syncFlag = 1;
}

void YqcObjectListShiftSelect(Widget, XtPointer, XtPointer) { YqmObjectList::_selectType = 1; }

void YqcObjectListDefaultAction(Widget, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule(kContext) || !manager()) return;
  XmListCallbackStruct* call = (XmListCallbackStruct*)callData;
  std::string marker, name;
  if (!call || !splitLine(itemText(call->item), marker, name)) return;
  // A line with a fold marker opens or closes its children; one with any other marker goes to the
  // editor.
  if (marker == "v" || marker == ">") {
    if (YqmObjectList* list = manager()->getObjectList()) list->toggleShowChildren(name.c_str());
    // Refilled before the object is selected, so that the line looked up for it is one of the new
    // list.
    yqcObjectListNames(0);
    manager()->deselectAll();
    manager()->selectObj(name.c_str());
    return;
  }
  manager()->deselectAll();
  manager()->selectObj(name.c_str());
  YQU_HOOK(YqmWindowHooks, editObject)(0);
}

void YqcObjectListChronological(Widget w, XtPointer, XtPointer callData) {
  // Turning one arrangement on turns the other off, which may call back too; only the one turned
  // on acts, so the list is refilled once.
  if (!toggleOn(w, callData)) return;
  YqmObjectList::_arrangeType = 0;
  yqcObjectListNames(0);
}

void YqcObjectListAlphabetical(Widget w, XtPointer, XtPointer callData) {
  if (!toggleOn(w, callData)) return;
  YqmObjectList::_arrangeType = 1;
  yqcObjectListNames(0);
}

void YqcObjectListDisplayAllChildren(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  yqcObjectListNames(YqmObjectList::SHOW_ALL);
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcObjectListDisplayNoChildren(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  yqcObjectListNames(YqmObjectList::FOLD_ALL);
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqcObjectListDisplayHidden(Widget w, XtPointer, XtPointer callData) {
  // This changes which lines are listed, hence the refill; the two search options below leave the
  // list as it is.
  YqmObjectList::_hiddenType = toggleOn(w, callData) ? 0 : 1;
  yqcObjectListNames(0);
}

void YqcObjectListCaseSensitive(Widget w, XtPointer, XtPointer callData) {
  YqmObjectList::_searchType = toggleOn(w, callData) ? 1 : 0;
}

void YqcObjectListMatchPattern(Widget w, XtPointer, XtPointer callData) {
  YqmObjectList::_matchType = toggleOn(w, callData) ? 0 : 1;
}

void YqcObjectListSelectParent(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext) || !manager()) return;
  YqmObjectList* list = manager()->getObjectList();
  YqnTarvoKit* first = manager()->getSelectedObj(0);
  if (!list || !first) return;
  std::string member = YqnUtil::getName((SoBase*)first);
  char parent[YqmObject::NAME_SIZE];
  if (!list->getParent(member.c_str(), parent)) return;
  int memberLine = lineOf(member.c_str()), parentLine = lineOf(parent);
  // Both lines must be listed before either side is touched, so a parent without a line leaves the
  // selection unchanged.
  if (memberLine <= 0 || parentLine <= 0) return;
  // syncFlag stays 1 here. If the manager reports these changes back, the same lines are
  // deselected and selected again with the same result.
  XmListDeselectPos(yqiObjectSelectionBox, memberLine);
  manager()->deselectObj(member.c_str());
  XmListSelectPos(yqiObjectSelectionBox, parentLine, False);
  manager()->selectObj(parent);
}

void YqcObjectListSearchForChanged(Widget, XtPointer, XtPointer) {
  XtSetSensitive(yqiObjectListSearchForOk, True);
}

void YqcObjectListSearchFor(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext) || !manager()) return;
  XtSetSensitive(yqiObjectListSearchForOk, False);
  YqmXt::setCursor(YqmXt::BUSY, w);
  // The text is an allocated copy, freed only after the message below has been built from it.
  char* search = XmTextFieldGetString(yqiObjectListSearchText);
  if (!manager()->searchSelect(search)) {
    std::string quoted = std::string("\"") + search + "\"!";
    YqmError::userError("No object name matches string ", quoted.c_str());
  }
  XtFree(search);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcObjectRemove(Widget w, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule(kContext) || !manager()) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  // The question is asked only when something is selected, and a refusal leaves scene and menu
  // alone.
  if (manager()->getNumSelected() > 0 &&
      YqmError::userYesNo("Are you sure you want to remove the selected object(s)?")) {
    manager()->deleteSel(eventTime(callData));
    updateObjectMenu(0);
  }
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcObjectRename(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext) || !manager()) return;
  YqnTarvoKit* first = manager()->getSelectedObj(0);
  if (!first) {
    YqmError::userError("Selected object is a member of a group and cannot be renamed.");
    return;
  }
  // Copied, because the name is needed until the rename is accepted; names longer than 1023
  // characters are cut.
  snprintf(oldName, sizeof oldName, "%s", YqnUtil::getName((SoBase*)first));
  YqmXt::createShell(renameShell, "ObjectRename", CreateyqiObjectRename, YqcCancelObjectRename, 1);
  YqcLabelSetString(yqiObjectOldNameLabel, oldName);
}

void YqcObjectRenameAccept(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext) || !manager()) return;
  // Read before the window, and the field with it, is destroyed.
  char* name = XmTextFieldGetString(yqiObjectNewName);
  manager()->replaceName(oldName, name);
  XtFree(name);
  yqcObjectListNames(0);
  YqmXt::destroyShell(renameShell, nullptr, 1);
  renameShell = nullptr;
}

void YqcCancelObjectRename(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule(kContext)) return;
  if (YQM_MAIN.help) YQM_MAIN.help->unregisterContext(kContext);
  if (!renameShell) return;
  YqmXt::destroyShell(renameShell, nullptr, 1);
  renameShell = nullptr;
}

void YqcCancelObjectSelector(Widget, XtPointer clientData, XtPointer) {
  if (!YqcHelpModeRule(kContext)) return;
  if (YQM_MAIN.help) YQM_MAIN.help->unregisterContext(kContext);
  if (!listShell) return;
  YqmXt::destroyShell(listShell, clientData, 1);
  // With the shell null again, refills and the scene's calls return early until the window is next
  // opened.
  listShell = nullptr;
}
