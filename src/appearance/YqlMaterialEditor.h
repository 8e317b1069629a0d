// The material tool: edits the materials of the selected objects through a
// private working copy shown in the simple or the full material editor,
// with undo; binds Faces objects' materials overall, per face or per vertex
// together with the Face Builder; keeps materials in palettes of item files;
// and owns the colour editor window.
#pragma once

#include <X11/Intrinsic.h>

#include <unordered_set>

#include "YqmSelOperation.h"

class SbColor;
class SgThumbWheel;
class SoMaterial;
class SoNode;
class SoXtComponent;
class SoXtMaterialEditor;
class SoXtMaterialEditorGizmo;
class SoXtMaterialPaletteGizmo;
class YqnTarvoKit;
class YqtUndoData;
class YqtUndoNode;
class YqxColorEditor;
class YqxPalette;

class YqlMaterialEditor : public YqmSelOperation {
 public:
  enum Binding { OVERALL = 0, PER_FACE = 1, PER_VERTEX = 2 };

  explicit YqlMaterialEditor(SoSelection* selection);
  ~YqlMaterialEditor() override;

  int activate() override;
  int deactivate() override;
  using YqmSelOperation::deactivate;
  int selectionCallback(SoPath* path) override;
  int deselectionCallback(SoPath* path) override;
  void removeObj(SoSeparatorKit* kit) override;
  static void initClass() {}

  // Editing.
  void attach(SoMaterial* material);
  void detach() {}
  void setMaterial(const SoMaterial& material);
  SoMaterial* getMaterial();
  static void copyMaterial(SoMaterial* destination, const SoMaterial* source, int destinationIndex,
                           int sourceIndex);
  static SoMaterial* editMaterial(SoMaterial* material, SoNode* kit);
  // Gives the kit its own copy of a shared material.
  static SoMaterial* ownMaterial(SoMaterial* material, SoNode* kit);
  void setIndex(int index);
  void update();
  void setAutomaticUpdate(int on);
  void switchEditor();
  void setEditor();
  int activateColor();
  static Binding getBinding(YqnTarvoKit* kit);
  int canBinding(Binding binding);
  void setBinding(Binding binding);
  // With shared, the materials named as shared duplicates (else each is asked).
  void materialChangedSetValue(YqnTarvoKit* kit, SoMaterial* material, YqtUndoNode* step,
                               const std::unordered_set<SoNode*>* shared = nullptr);

  // The palette side.
  void setListGizmo();
  void switchListType();
  void save(const char* folder, const char* name);
  void readMaterial(const char* path);
  void selectMaterial(const char* name);
  void selectMaterialFile(const char* name) { selectMaterial(name); }

  static void materialChangedCB(void* data, const SoMaterial* material);
  static void materialGizmoChangedCB(void* data, SoXtMaterialEditorGizmo* editor);
  static void colorChangedCB(void* data, const SbColor* colour);
  static void deactivateColor(void* data, SoXtComponent* component);
  static void refractionThumbCB(void* data, float value);
  static void undoCB(void* data, YqtUndoData* step);
  static void paletteSelectCB(void* data, const char* folder);
  static void paletteSaveCB(void* data, const char* folder, const char* name);
  static void fileDialogOkCB(Widget, XtPointer data, XtPointer call);
  static void resourceCB(const char* key, void* data, void* value);
  static void resourceUpdateCB(const char* key, void* data, char** value);

  // The one material new objects share until they get their own.
  static SoMaterial* sharedDefaultMaterial();

  // State the dialog and the tests read.
  int getEditorType() const { return editorType; }
  int getAutomaticUpdate() const { return automaticUpdate; }
  Binding getBindingField() const { return binding; }
  SoMaterial* getWorkingMaterial() const { return working; }
  SoXtMaterialEditorGizmo* getSimpleEditor() const { return simpleEditor; }
  SoXtMaterialEditor* getFullEditor() const { return fullEditor; }
  SoXtMaterialPaletteGizmo* getPaletteView() const { return paletteView; }
  Widget getFileList() const { return fileList; }
  SgThumbWheel* getRefractionWheel() const { return refractionWheel; }
  YqxPalette* getPalette() const { return palette; }
  YqxColorEditor* getColorEditor() const { return colorEditor; }
  int isColorShown() const { return colorShown; }
  Widget getColorWindow();

 private:
  int paletteBuilt;
  Widget dialog;
  int editorType;
  SoMaterial* working;
  Widget fullFrame, simpleFrame;
  SoXtMaterialEditorGizmo* simpleEditor;
  SoXtMaterialEditor* fullEditor;
  SoXtMaterialPaletteGizmo* paletteView;
  Widget fileList;
  SgThumbWheel* refractionWheel;
  float lastWheelAngle;
  YqxPalette* palette;
  YqxColorEditor* colorEditor;
  int colorShown;
  int automaticUpdate;
  Binding binding;
  int materialLoaded;
  int wwwInlineShown;
  // One drag of one control is one undo step: the step recorded at the
  // drag's first change and the window the drag runs in.
  YqtUndoData* dragStep;
  Window dragWindow;

  void applyChange(const SoMaterial* material);
  YqnTarvoKit* facesObject();
  int recordingContinues();
  void makePalette();
};
