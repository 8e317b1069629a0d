// The solid tool: a solid dragged out on the construction grid (centre,
// then radius), previewed in the model views and added on Done; and its
// sphere, Solids > "Sphere".
#pragma once

struct View;

void CreateSphere();
void CreateSolid(void (*start)(), void (*draw)(), void (*create)());
int SolidCreateLeft(View *view);
int SolidCreateRight(View *view);
int SolidCreateKey(View *view, int key);
void UpdateSolidRadius(double saved);
void DrawNewSolid();
void DirtySolids();
void DrawNewSphere();
void CreateNewSphere();
void ChangeSphereSides();

// The tool's state, for tests.
extern int SolidActive;
extern double SolidCentre[3];
extern double SolidRadius;
extern int SphereTexture;
