// The texture adjust window: one polygon's texture coordinates edited by
// hand over the texture (the manual form), or a chosen range of the texture
// fed along a selected quad strip (the Qstrip form).
#pragma once

struct Window;
struct Polygon;
struct PolygonBead;

extern Window *ManualTexture;
extern int ManTexX, ManTexY, ManTexW, ManTexH, ManualTextureOpened;
extern int QTexX, QTexY, QTexW, QTexH, QstripTextureOpened;

// The gizmo's "Adjust texture" (copied 0) and the Apply menu's entries.
void AdjustSelectedTexture(int copied);
void ApplyTextureManually();
void ApplyTextureToQstrip();
void PickAdjustPolygon(Polygon *polygon);
void FitTextureToWindow();
void ResetTextureToStart();
void FeedTextureToQstrip();
void AdjustTextureChanged();
int AdjustKeyCheck(struct View *view, int key);

// What the window holds, for its drawing and for tests.
struct AdjustState {
  int qstrip;
  Polygon *polygon;
  PolygonBead *bead;
  float uL, uR, vT, vB;
  float stretch;
  int sideways;
  int x0, y0, w, h;
};
AdjustState &TextureAdjustState();
// The window's text fields, completed: 0 uL, 1 uR, 2 vT, 3 vB, 4 the bead
// ("Texture (x,y) =") or Stretch field. Text is the field's buffer.
char *AdjustFieldText(int field);
void AdjustFieldEntered(int field);
void ToggleSideways();
