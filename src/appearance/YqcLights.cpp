// The Lights dialog: shows the lights tool's list and its current light,
// and forwards the user's choices to the tool, which changes the scene.
#include "YqcLights.h"

#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqcRenderOptions.h"
#include "YqlLight.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"

namespace {

const char* const kContext = "Lights";
Widget shell = nullptr;
// 1 while the controls stand for an existing light, 0 while they describe one still to be created.
// Renaming, switching on or off and showing the icon act only when it is 1.
int editing = 0;
// 1 only while selectProgrammatically runs, so that YqcLightSelect can tell the program's
// selection from a click on the same entry.
int programmatic = 0;
// The kind that the next created light gets. It follows the kind toggles and the light last
// selected, and it outlives the dialog's closing.
int newKind = YqlLight::POINT;

YqlLight* tool() {
  return YqmToolMgr::toolOf<YqlLight>(YqmToolMgr::LIGHT);
}

bool helpRule() { return YqcHelpModeRule(kContext) != 0; }

XmString compound(const char* text) { return XmStringCreateLocalized((char*)text); }

// The widget returns an allocated string, so it is copied and then released with XtFree.
std::string fieldText() {
  char* text = XmTextFieldGetString(yqiLightName);
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

void setField(const char* text) { XmTextFieldSetString(yqiLightName, (char*)(text ? text : "")); }

// The last False suppresses the toggle's callback; otherwise showing a light's state would send it
// back to the tool as a user's choice.
void setToggle(Widget w, int on) { XmToggleButtonSetState(w, on ? True : False, False); }

void setKindToggle(Widget chosen) {
  for (Widget w : {yqiAmbientLight, yqiHeadLight, yqiDirectionalLight, yqiSpotLight, yqiPointLight})
    setToggle(w, w == chosen);
}

// Selects the entry with notification, as the program (not the user) does.
void selectProgrammatically(const char* name) {
  if (!shell || !name) return;
  XmString item = compound(name);
  programmatic = 1;
  // True runs the list's selection callback before this call returns, so YqcLightSelect fills all
  // the controls while the flag is still 1.
  XmListSelectItem(yqiLightList, item, True);
  programmatic = 0;
  XmStringFree(item);
}

// Empties the list first, so filling it again adds no entry twice; without a tool it stays empty.
void appendEntries() {
  YqlLight* t = tool();
  XmListDeleteAllItems(yqiLightList);
  if (!t) return;
  t->initTraverse();
  while (const char* name = t->traverseLightNames()) YqcLightAddEntry(name);
}

}  // namespace

Widget YqcLightEditorGetDialog() { return shell; }

void YqcLightAddEntry(const char* name) {
  if (!shell || !name) return;
  XmString item = compound(name);
  // Position 0 means the end of the list. The list keeps its own copy of the string.
  XmListAddItemUnselected(yqiLightList, item, 0);
  XmStringFree(item);
}

void YqcLightRemoveEntry(const char* name) {
  if (!shell || !name) return;
  XmString item = compound(name);
  // Motif warns when asked to delete an item that isn't in the list, hence the test.
  if (XmListItemExists(yqiLightList, item)) XmListDeleteItem(yqiLightList, item);
  XmStringFree(item);
}

void YqcLightSelectEntry(const char* name) { selectProgrammatically(name); }

void YqcLightsInit() {
  if (!helpRule()) return;
  if (YqmXt::createShell(shell, "Lights", CreateyqiLightEditor, YqcCancelLightEditor, 1) != 1) return;
  YqlLight* t = tool();
  if (!t) return;
  t->activate();
  appendEntries();
  const char* name = t->getName();
  // A current light that is neither head light nor ambient light is shown for editing; otherwise
  // the dialog starts with the proposal for a new one.
  if (name && !t->isHeadlight(name) && !t->isAmbientlight(name)) {
    // Copied because the selection below runs YqcLightSelect, which calls into the tool that owns
    // the name.
    std::string current = name;
    selectProgrammatically(current.c_str());
    setField(current.c_str());
    XtSetSensitive(yqiLightNameOk, False);
  } else {
    YqcLightCreateNew(1);
  }
}

void YqcLights(Widget, XtPointer, XtPointer) {
  YqmXt::setCursor(YqmXt::BUSY);
  YqcLightsInit();
  YqmXt::setCursor(YqmXt::NORMAL);
}

// With keep 0 the dialog turns to editing the tool's current light, or falls through when there is
// none. With keep 1 it proposes a new light: a fresh name, the toggle of newKind, and no entry
// selected.
void YqcLightCreateNew(int keep) {
  if (!helpRule()) return;
  YqlLight* t = tool();
  if (!shell || !t) return;
  if (!keep) {
    editing = 1;
    XtSetSensitive(yqiLightRemove, True);
    if (const char* name = t->getName()) {
      XmString item = compound(name);
      // Marked without notification: only the highlight is wanted here, not a refill of the
      // controls.
      XmListSelectItem(yqiLightList, item, False);
      XmStringFree(item);
      return;
    }
  }
  // Cleared before the field is set, so that the changed text doesn't enable the OK button through
  // YqcLightNameEditing.
  editing = 0;
  setField(t->createName(newKind));
  setKindToggle(newKind == YqlLight::POINT  ? yqiPointLight
                : newKind == YqlLight::SPOT ? yqiSpotLight
                                            : yqiDirectionalLight);
  for (Widget w : {yqiLightCreate, yqiLightShowIcon, yqiLightName}) XtSetSensitive(w, True);
  for (Widget w : {yqiLightSpotLightAttr, yqiLightRemove}) XtSetSensitive(w, False);
  t->select(nullptr);
  XmListDeselectAllItems(yqiLightList);
}

void YqcLightSelect(Widget, XtPointer, XtPointer callData) {
  if (!helpRule()) return;
  YqlLight* t = tool();
  XmListCallbackStruct* data = (XmListCallbackStruct*)callData;
  char* text = nullptr;
  if (!t || !data || !data->item || !XmStringGetLtoR(data->item, (char*)XmFONTLIST_DEFAULT_TAG, &text) ||
      !text) {
    XtFree(text);
    return;
  }
  std::string name = text;
  XtFree(text);
  const char* current = t->getName();
  // A click on the light already being edited lets go of it and goes back to proposing a new one.
  // The program's own selection is exempt: YqcLightsInit selects just that current light and wants
  // its values shown.
  if (!programmatic && current && name == current) {
    YqcLightCreateNew(1);
    XtSetSensitive(yqiLightNameOk, False);
    return;
  }
  if (!t->select(name.c_str())) {
    XtSetSensitive(yqiLightNameOk, False);
    return;
  }
  editing = 1;
  XtSetSensitive(yqiLightRemove, True);
  setField(name.c_str());
  setToggle(yqiLightOnOff, t->getOnOff());
  setToggle(yqiLightShowIcon, t->getIconSwitch());
  int type = t->getType();
  // Lets Create make another light of the kind just selected; a type outside the range leaves the
  // earlier choice.
  if (type >= YqlLight::DIRECTIONAL && type <= YqlLight::SPOT) newKind = type;
  int head = t->isHeadlight(), ambient = t->isAmbientlight();
  Widget chosen = head                         ? yqiHeadLight
                  : ambient                    ? yqiAmbientLight
                  : type == YqlLight::POINT    ? yqiPointLight
                  : type == YqlLight::SPOT     ? yqiSpotLight
                                               : yqiDirectionalLight;
  setKindToggle(chosen);
  // Head light and ambient light are fixtures: no icon, renaming, removal or creating from them.
  // The head light can still be switched on and off, the ambient light can't.
  int ordinary = !head && !ambient;
  XtSetSensitive(yqiLightCreate, ordinary);
  if (!ordinary) XtSetSensitive(yqiLightSpotLightAttr, False);
  else if (type == YqlLight::SPOT) XtSetSensitive(yqiLightSpotLightAttr, True);
  else if (type == YqlLight::POINT) XtSetSensitive(yqiLightSpotLightAttr, False);
  XtSetSensitive(yqiLightOnOff, !ambient);
  XtSetSensitive(yqiLightShowIcon, ordinary);
  XtSetSensitive(yqiLightName, ordinary);
  XtSetSensitive(yqiLightRemove, ordinary);
  // "Cast Shadows" shows the light's own flag.
  if (ordinary) setToggle(yqiLightCastShadows, t->getCastShadowsOf());
  XtSetSensitive(yqiLightCastShadows, ordinary);
  // Comes last because setting the field above can enable the button, although the user has typed
  // nothing.
  XtSetSensitive(yqiLightNameOk, False);
}

// Only proposes a name for the kind; the light itself is made in YqcLightAccept.
static void chooseKind(int kind) {
  if (!helpRule()) return;
  YqlLight* t = tool();
  if (!shell || !t) return;
  newKind = kind;
  setField(t->createName(kind));
  XtSetSensitive(yqiLightCreate, True);
}

void YqcLightDirectional(Widget, XtPointer, XtPointer) { chooseKind(YqlLight::DIRECTIONAL); }
void YqcLightPoint(Widget, XtPointer, XtPointer) { chooseKind(YqlLight::POINT); }
void YqcLightSpot(Widget, XtPointer, XtPointer) { chooseKind(YqlLight::SPOT); }

void YqcLightAccept(Widget w, XtPointer, XtPointer) {
  if (!helpRule()) return;
  YqlLight* t = tool();
  if (!shell || !t) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  // The list entry uses the name the tool returns, not the typed one. An empty result means no
  // light was made, and the dialog stays as it was.
  const char* made = t->create(newKind, fieldText().c_str());
  std::string name = made ? made : "";
  if (!name.empty()) {
    YqcLightAddEntry(name.c_str());
    setToggle(yqiLightOnOff, t->getOnOff());
    setToggle(yqiLightShowIcon, t->getIconSwitch());
    // Turns the dialog to editing first; the selection after it, with notification, then loads the
    // new light's values through YqcLightSelect.
    YqcLightCreateNew(0);
    YqcLightSelectEntry(name.c_str());
    if (newKind == YqlLight::SPOT) XtSetSensitive(yqiLightSpotLightAttr, True);
  }
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcLightNameEditing(Widget, XtPointer, XtPointer) {
  if (!helpRule()) return;
  // The OK button is for renaming, so typing a name for a light not yet created leaves it off.
  if (editing && yqiLightNameOk && !XtIsSensitive(yqiLightNameOk)) XtSetSensitive(yqiLightNameOk, True);
}

void YqcLightChangeNameOk(Widget, XtPointer, XtPointer) {
  if (!helpRule()) return;
  YqlLight* t = tool();
  if (!editing || !t || !shell) return;
  const char* current = t->getName();
  // Copied before setName, which may change the string behind the pointer, because the old entry
  // is looked up by it afterwards.
  std::string kept = current ? current : "";
  std::string typed = fieldText();
  if (typed.empty() || typed == kept) {
    setField(kept.c_str());
  } else if (t->setName(typed.c_str())) {
    YqcLightRemoveEntry(kept.c_str());
    // The name is asked for again, so the list shows what the tool really holds. The renamed entry
    // moves to the end and is marked without notification, as the tool already has this light.
    const char* now = t->getName();
    std::string renamed = now ? now : "";
    YqcLightAddEntry(renamed.c_str());
    XmString item = compound(renamed.c_str());
    XmListSelectItem(yqiLightList, item, False);
    XmStringFree(item);
    setField(renamed.c_str());
  }
  XtSetSensitive(yqiLightNameOk, False);
}

void YqcLightRemove(Widget w, XtPointer, XtPointer) {
  if (!helpRule()) return;
  YqlLight* t = tool();
  if (!t || !shell) return;
  std::string name = fieldText();
  YqmXt::setCursor(YqmXt::BUSY, w);
  if (!name.empty()) {
    // The tool answers with the name of the light to go to next; on null the list is left alone.
    // That name is copied because selecting it calls into the tool again.
    const char* now = t->remove();
    if (now) {
      std::string next = now;
      YqcLightRemoveEntry(name.c_str());
      selectProgrammatically(next.c_str());
    }
  }
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcLightOnOff(Widget w, XtPointer, XtPointer) {
  if (!helpRule()) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  // Ignored while a new light is being described, since there is no existing one to switch.
  if (editing && tool()) tool()->onOff(XmToggleButtonGetState(w) ? 1 : 0);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcLightShowIcon(Widget w, XtPointer, XtPointer) {
  if (!helpRule()) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  if (editing && tool()) tool()->showIcon(XmToggleButtonGetState(w) ? 1 : 0);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

// The current light's cast-shadows flag and the default for new lights.
void YqcLightCastShadows(Widget w, XtPointer, XtPointer) {
  if (!helpRule()) return;
  // Unlike the two callbacks above this doesn't depend on editing, because it also sets the
  // default for lights still to come.
  if (tool()) tool()->setCastShadows(XmToggleButtonGetState(w) ? 1 : 0);
}

void YqcSpotLightAttr(Widget, XtPointer, XtPointer) {
  if (!helpRule()) return;
  XtManageChild(yqiLightSpotlightOptions);
  // The button stays off while its panel is open; YqcCancelSpotlightOptions and the closing of the
  // dialog turn it on again.
  XtSetSensitive(yqiLightSpotLightAttr, False);
  if (tool()) tool()->updateSpotLightOptions();
}

void YqcCancelSpotlightOptions(Widget, XtPointer, XtPointer) {
  if (!helpRule()) return;
  yqcRenderHideDialog(yqiLightSpotlightOptions);
  XtSetSensitive(yqiLightSpotLightAttr, True);
}

void YqcLightConeAngle(Widget w, XtPointer, XtPointer) {
  if (!helpRule()) return;
  int value = 0;
  XmScaleGetValue(w, &value);
  if (tool()) tool()->setConeAngle(value);
}

void YqcLightDropOff(Widget w, XtPointer, XtPointer) {
  if (!helpRule()) return;
  int value = 0;
  XmScaleGetValue(w, &value);
  // The scale has whole steps, so it holds hundredths: 25 sets a rate of 0.25.
  if (tool()) tool()->setDropOffRate(0.01f * value);
}

void YqcLightPointAtObject(Widget w, XtPointer, XtPointer) {
  if (!helpRule()) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  if (tool()) tool()->pointAtObject();
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

// The tool is deactivated and the options panel hidden while the widgets still exist; only then is
// the shell destroyed and its variable cleared, which turns later entry updates into no-ops.
void YqcCancelLightEditor(Widget, XtPointer clientData, XtPointer) {
  if (!YqcHelpCloseRule(kContext)) return;
  if (!shell) return;
  if (tool()) tool()->deactivate(0);
  // The spot light options act on the dialog's light: they close with it.
  if (yqiLightSpotlightOptions && XtIsManaged(yqiLightSpotlightOptions)) {
    yqcRenderHideDialog(yqiLightSpotlightOptions);
    XtSetSensitive(yqiLightSpotLightAttr, True);
  }
  YqmXt::destroyShell(shell, clientData, 1);
  shell = nullptr;
}
