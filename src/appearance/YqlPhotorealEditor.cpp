/*
 * Edits four photo-real values of the selected objects and stores them as comment lines in
 * material files. Selecting an object attaches its render kit, which supplies the values shown in
 * the dialog, while changes are written to the selected objects found by traversal. With automatic
 * update off, set holds a value and marks it changed until update writes it. The dialog pointer,
 * set by activate and cleared by deactivate, decides whether the controls may be used: saving,
 * reading and refreshing do nothing without it.
 */
#include "YqlPhotorealEditor.h"

#include <Inventor/SoPath.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>

#include "YqcDialogHelpers.h"
#include "YqcMaterialEditor.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqnFullPath.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YquString.h"

namespace {

// The order must follow the Value enumeration, because readValues uses the position of a key as
// the index of its value.
const char* const kKeys[YqlPhotorealEditor::VALUES] = {"reflectivity", "refractivity", "translucency",
                                                       "extinction"};

int sliderValue(Widget scale) {
  int value = 0;
  if (scale) XmScaleGetValue(scale, &value);
  return value;
}

// Refractivity has no slider and gives null; it is shown in a text field by showRefraction.
Widget sliderOf(int which) {
  switch (which) {
    case YqlPhotorealEditor::REFLECTIVITY: return yqiPhotorealReflectivity;
    case YqlPhotorealEditor::TRANSLUCENCY: return yqiPhotorealTranslucency;
    case YqlPhotorealEditor::EXTINCTION: return yqiPhotorealExtinction;
    default: return nullptr;
  }
}

void showRefraction(float value) {
  if (!yqiPhotorealRefractionText) return;
  char text[64];
  snprintf(text, sizeof text, "%.2f", value);
  XmTextFieldSetString(yqiPhotorealRefractionText, text);
}

}  // namespace

YqlPhotorealEditor::YqlPhotorealEditor(SoSelection* sel)
    : YqmSelOperation(sel), automaticUpdate(1), held{0, 1, 0, 0}, dialog(nullptr), renderKit(nullptr),
      changed{0, 0, 0, 0} {
  strcpy(toolName, "Photoreal Material");
}

// A kit may still be attached here, since detach leaves it alone while the dialog is set.
YqlPhotorealEditor::~YqlPhotorealEditor() {
  if (renderKit) renderKit->unref();
}

int YqlPhotorealEditor::activate() {
  dialog = YqcMaterialEditorGetDialog();
  YqmSelOperation::activate();
  return 1;
}

int YqlPhotorealEditor::deactivate() {
  dialog = nullptr;
  YqmSelOperation::deactivate();
  return 1;
}

int YqlPhotorealEditor::selectionCallback(SoPath* path) {
  SoNode* tail = path ? yqnFullTail(path) : nullptr;
  if (!active || !tail || !tail->isOfType(YqnTarvoKit::getClassTypeId())) return 0;
  // TRUE makes the kit create its "render" part if it has none yet.
  attach((YqnRenderKit*)((YqnTarvoKit*)tail)->getPart("render", TRUE));
  return 1;
}

int YqlPhotorealEditor::deselectionCallback(SoPath*) {
  if (!active) return 0;
  detach();
  return 1;
}

// The held values start from the kit's own, so that Update writes only what
// the user changed since.
void YqlPhotorealEditor::attach(YqnRenderKit* kit) {
  if (renderKit) detach();
  // detach does nothing while the dialog is set, so the reference to the previous kit is dropped
  // here in that case.
  if (renderKit) renderKit->unref();
  renderKit = kit;
  if (renderKit) {
    renderKit->ref();
    held[REFLECTIVITY] = renderKit->reflect.getValue();
    held[REFRACTIVITY] = renderKit->refract.getValue();
    held[TRANSLUCENCY] = renderKit->translucency.getValue();
    held[EXTINCTION] = renderKit->extinction.getValue();
  }
  // Changes held for the previous object are dropped, so a later update cannot write them into the
  // new one.
  for (int& c : changed) c = 0;
  updateUI();
}

void YqlPhotorealEditor::detach() {
  // The kit stays attached while the dialog is set, which leaves the dialog with values to show
  // after a deselection.
  if (dialog || !renderKit) return;
  renderKit->unref();
  renderKit = nullptr;
}

void YqlPhotorealEditor::updateUI() {
  if (!renderKit || !dialog || !YqcMaterialEditorGetDialog()) return;
  // Listed in the order of the Value enumeration, as the loop below picks the slider by index.
  float values[VALUES] = {renderKit->reflect.getValue(), renderKit->refract.getValue(),
                          renderKit->translucency.getValue(), renderKit->extinction.getValue()};
  // Sliders count in hundredths and the conversion cuts off the rest: 0.257 is shown as 25.
  for (int i = 0; i < VALUES; i++)
    if (Widget s = sliderOf(i)) YqcSliderSetValue(s, (int)(values[i] * 100));
  showRefraction(values[REFRACTIVITY]);
}

// The getters read the attached kit, so a value still held back by set is not seen here. Without a
// kit they give 0, for refractivity too.
float YqlPhotorealEditor::getReflectivity() { return renderKit ? renderKit->reflect.getValue() : 0; }
float YqlPhotorealEditor::getRefractivity() { return renderKit ? renderKit->refract.getValue() : 0; }
float YqlPhotorealEditor::getExtinction() { return renderKit ? renderKit->extinction.getValue() : 0; }
float YqlPhotorealEditor::getTranslucency() { return renderKit ? renderKit->translucency.getValue() : 0; }

void YqlPhotorealEditor::write(YqnRenderKit* kit, Value which, float value) {
  if (!kit) return;
  switch (which) {
    case REFLECTIVITY: kit->reflect = value; break;
    case REFRACTIVITY: kit->refract = value; break;
    case TRANSLUCENCY: kit->translucency = value; break;
    case EXTINCTION: kit->extinction = value; break;
    default: break;
  }
}

void YqlPhotorealEditor::setReflectivity(YqnRenderKit* kit, float value) { write(kit, REFLECTIVITY, value); }
void YqlPhotorealEditor::setRefractivity(YqnRenderKit* kit, float value) { write(kit, REFRACTIVITY, value); }
void YqlPhotorealEditor::setTranslucency(YqnRenderKit* kit, float value) { write(kit, TRANSLUCENCY, value); }
void YqlPhotorealEditor::setExtinction(YqnRenderKit* kit, float value) { write(kit, EXTINCTION, value); }

// Written into the selected objects themselves; grouped children receive
// nothing.
void YqlPhotorealEditor::set(Value which, float value, int force) {
  if (!renderKit) return;
  // With automatic update off, setting refractivity to 1.33 changes no object; the value waits in
  // held until update passes force. Setting it again before then replaces the waiting value.
  if (!automaticUpdate && !force) {
    held[which] = value;
    changed[which] = 1;
    return;
  }
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (!manager) return;
  // The traversal keeps its position in the project manager, so it has to be started afresh before
  // each round.
  manager->initSelectedTraverse();
  while (SoSeparatorKit* object = manager->traverseSelectedObjects(1))
    if (object->isOfType(YqnTarvoKit::getClassTypeId()))
      write((YqnRenderKit*)((YqnTarvoKit*)object)->getPart("render", TRUE), which, value);
}

void YqlPhotorealEditor::setDefault() {
  if (renderKit) setDefault(renderKit);
}

// Writes to the kit at once, whatever the automatic update setting. The dialog is then refreshed
// from the attached kit, which need not be the one passed in.
void YqlPhotorealEditor::setDefault(YqnRenderKit* kit) {
  if (!kit) return;
  kit->reflect = 0;
  kit->refract = 1;
  kit->extinction = 0;
  kit->translucency = 0;
  kit->specularPower = 0.5f;
  updateUI();
}

// Values that were not touched are left out, so selected objects that differ in them keep their
// own.
void YqlPhotorealEditor::update() {
  for (int i = 0; i < VALUES; i++)
    if (changed[i]) {
      set((Value)i, held[i], 1);
      changed[i] = 0;
    }
}

// Takes the values from the controls, not from the kit, so they have the precision of the display:
// a reflectivity of 0.257 shown as 25 is written as 0.250000. The leading "#" makes the lines
// comments to an Inventor reader. With append 0 an existing file is emptied first.
int YqlPhotorealEditor::save(const char* path, int append) {
  if (!dialog || !path) return 0;
  FILE* file = fopen(path, append ? "a" : "w");
  if (!file) return 0;
  float refraction = 1.0f;
  if (yqiPhotorealRefractionText) {
    char* text = XmTextFieldGetString(yqiPhotorealRefractionText);
    refraction = text ? (float)atof(text) : 1.0f;
    XtFree(text);
  }
  // Ends a last line that may lack its newline, so that the first "#" starts a line of its own.
  fprintf(file, "\n");
  fprintf(file, "# reflectivity\t%f\n", sliderValue(yqiPhotorealReflectivity) * 0.01);
  fprintf(file, "# refractivity\t%f\n", refraction);
  fprintf(file, "# translucency\t%f\n", sliderValue(yqiPhotorealTranslucency) * 0.01);
  fprintf(file, "# extinction\t%f\n", sliderValue(yqiPhotorealExtinction) * 0.01);
  // Buffered text may reach the disk only at the close, so a full disk can show up here.
  return fclose(file) == 0 ? 1 : 0;
}

// Returns 1 whenever the file could be opened, even if it holds no photo-real line. Entries of
// values are filled only where found is 1, so callers must test found first. If a key occurs
// twice, the last usable line wins.
int YqlPhotorealEditor::readValues(const char* path, float values[VALUES], int found[VALUES]) {
  for (int i = 0; i < VALUES; i++) found[i] = 0;
  FILE* file = path ? fopen(path, "r") : nullptr;
  if (!file) return 0;
  // Lines of any length; one holding a NUL byte is no photo-real line.
  char* line = nullptr;
  size_t room = 0;
  ssize_t length;
  while ((length = getline(&line, &room, file)) > 0) {
    if (line[0] != '#' || strlen(line) != size_t(length)) continue;
    char words[3][256];
    // A line needs exactly three words, as in "# reflectivity 0.250000"; the next scan rejects a
    // fourth. The widths leave room for the terminating NUL in each buffer.
    if (sscanf(line, "%255s %255s %255s", words[0], words[1], words[2]) != 3) continue;
    char extra[2];
    if (sscanf(line, "%*s %*s %*s %1s", extra) == 1) continue;
    for (int i = 0; i < VALUES; i++) {
      if (strcmp(words[1], kKeys[i])) continue;
      float v = (float)atof(words[2]);
      // Written as a negated comparison so that NaN, which fails every comparison, is rejected
      // along with the huge values.
      if (!(std::fabs(v) <= 1e6f)) break;  // no value a slider or field can show
      values[i] = v;
      found[i] = 1;
    }
  }
  free(line);
  fclose(file);
  return 1;
}

// Each value found is shown in its control and then passed to set without force, so with automatic
// update off it is only held. Values missing from the file leave both control and objects as they
// were.
int YqlPhotorealEditor::read(const char* path) {
  if (!dialog || !path) return 0;
  float values[VALUES];
  int found[VALUES];
  if (!readValues(path, values, found)) return 0;
  for (int i = 0; i < VALUES; i++) {
    if (!found[i]) continue;
    if (i == REFRACTIVITY)
      showRefraction(values[i]);
    else if (Widget s = sliderOf(i))
      YqcSliderSetValue(s, (int)(values[i] * 100));
    set((Value)i, values[i], 0);
  }
  return 1;
}
