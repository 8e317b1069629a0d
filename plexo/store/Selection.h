// Selection sets: the selected flags of vertices, polygons and branches, the
// lazily rebuilt chains, whole-model selection, connected selection and quad
// strips.
#pragma once

#include "store/Records.h"
#include "toolkit/Modifiers.h"

extern int LastSelectionWasQstrip;

void DeselectAllVertices();
void DeselectAllPolygons();
void DeselectEverything();
void ClearAllVertexFlags();
void SetAllPolygonFlags();
void ClearAllPolygonFlags();
void FlagPolygonsInLod(int value);
void ConnectSelectedVertices();
void ConnectSelectedPolygons();
void SelectVerticesFromPolygons();
void FlagVisibleSubObjects();
void SelectPolygonsFromVertices();
void SelectSubObject(SubObject *sub);
void SelectAllPolygons();
void SelectAllVertices();
void ClearAllSceneFlags();
// The modifier rule on one polygon: Shift inverts, Alt clears, else set;
// skipped for polygons the material and texture masks exclude.
void ApplyPolygonSelectModifiers(Polygon *polygon);
void SelectConnectedPolygons(Polygon *start);
void SelectConnectedLighting(Polygon *start);
int CountPolygonSides(Polygon *polygon);
int SearchStrip(Polygon *polygon, Polygon *target, PolygonBead *bead);
void SelectQstrip(View *view);
// The strip step of SelectQstrip once the second quad has been picked.
void SelectQstripTo(Polygon *target);
void FeedBackQstrip(void (*function)(PolygonBead *, PolygonBead *, PolygonBead *, PolygonBead *, void *),
                    void *arg);
