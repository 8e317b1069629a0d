// The texturing modes of the texture gizmo's Apply menu that write texture
// coordinates by a rule: painting one square polygon, planar and cubic
// projection placed with the position controller, wrapping round a
// cylinder, and marking polygons for environment mapping.
#pragma once

struct View;

void PaintPolygon();
void ApplyPaintSquare();
void RotatePaintSquare();
// Planar (cubic 0) or cubic (cubic 1) mapping of the selected polygons.
void StartPositionedMapping(int cubic);
void ApplyPlanarTexture(const double *transform, int why);
void ApplyCubicTexture(const double *transform, int why);
void MappingBounds(double min[3], double max[3]);
void MappingCentre(double point[3]);
void FinishPositionedMapping();
void CancelPositionedMapping();
void StartCylindricalMapping();
void SetCylinderFrame();
void ApplyCylindricalTexture();
void ApplyEnvironmentMap();
// The repeat and stretch of the cylindrical method.
extern double CylinderRepeat, CylinderStretch;
// The key handlers of painting and cylindrical mapping (Space ends, the
// Cancel code undoes and ends).
int PaintKeyCheck(View *view, int key);
int CylinderKeyCheck(View *view, int key);
// The cylinder tool bar's two fields, completed (exposed for tests).
char *CylinderRepeatText();
char *CylinderStretchText();
void CylinderRepeatEntered();
void CylinderStretchEntered();
