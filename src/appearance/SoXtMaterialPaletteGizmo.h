// The graphical view of a material palette: a 6-by-6 grid of lit spheres,
// one per material file of a palette folder. Moving the pointer over a
// sphere outlines it and names it; clicking selects it and hands its
// material to the material tool.
#pragma once

#include <Inventor/Xt/SoXtComponent.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

class SoMaterial;
class SoSeparator;
class SoSwitch;
class SoTranslation;
class SoXtInputFocus;
class SoXtRenderArea;

class SoXtMaterialPaletteGizmo : public SoXtComponent {
 public:
  enum { SLOTS = 36, MAX_MATERIALS = 35 };

  SoXtMaterialPaletteGizmo(Widget parent = nullptr, const char* name = nullptr,
                           SbBool buildInsideParent = TRUE, const char* paletteRoot = nullptr);
  ~SoXtMaterialPaletteGizmo() override;

  void show() override;
  void hide() override;
  // Shows the materials of a palette folder.
  void setPalette(const char* folder, const char* title);
  // The Material node in a palette file, or none (referenced by the caller).
  static SoMaterial* getMaterialFromFile(const char* path);
  // Takes one event of the render area; always 1 (handled).
  int handleEvent(XEvent* event);

  // State the material tool and the tests read.
  const std::string& slotName(int slot) const { return slots[slot]; }
  SoMaterial* slotMaterial(int slot) const;
  int getSelectedSlot() const { return selectedSlot; }
  int getPointerSlot() const { return pointerSlot; }
  int getFound() const { return found; }
  const char* getLabel() const { return labelText.c_str(); }
  const char* getPaletteRoot() const { return paletteRoot.c_str(); }
  SoXtRenderArea* getRenderArea() const { return renderArea; }
  // The outline places in scene units (out of sight: -10, -10).
  void outlinePlaces(float selected[2], float pointer[2]) const;

 protected:
  const char* getDefaultWidgetName() const override;
  const char* getDefaultTitle() const override;
  const char* getDefaultIconTitle() const override;
  void afterRealizeHook() override;

 private:
  struct Record {
    std::string name;
    int personal, system;
  };
  std::string paletteRoot;
  SoXtRenderArea* renderArea;
  Widget nameLabel;
  std::vector<Record> palettes;
  std::string slots[SLOTS];
  int currentPalette;
  SoSwitch* materials;
  int selectedSlot;
  int pointerSlot;
  Time lastClick;
  SoXtInputFocus* inputDevice;
  SoTranslation* selectedOutline;
  SoTranslation* pointerOutline;
  SoSeparator* scene;
  SoSeparator* overlay;
  int found;
  std::string labelText;

  Widget buildWidget(Widget parent);
  void createSceneGraph();
  void getPaletteNamesAndLoad();
  void loadPaletteItems();
  int fillSlots(const char* folder, const char* filler);
  void findCurrentItem(int x, int y);
  void updateOverlayFeedback();
  void updateMaterialName(int notify);
  void updateWindowTitle();
  void setLabel(const char* text);
  static SbBool eventCB(void* self, XAnyEvent* event);
};
