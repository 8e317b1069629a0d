// The tools of scene mode: planting the current object where the mouse
// points, and the vertex and object queries.
#pragma once

void PlantObject();
void QuerySceneVertices();
void QuerySceneObjects();
// The queried object's box, drawn by the model views.
void DrawQueryHighlight();
// The object the object query picked last, or null.
struct Object;
Object *QueriedObject();
