// The saved camera of a viewport, and the scene's own views.
#pragma once

struct View {
  int defined;        // 1 once set up; an undefined view is rebuilt from the defaults
  int newProjection;  // projectMatrix must be recomputed before the next draw
  int threeDee;       // 0 orthographic view along an axis, else perspective
  int axis;           // 2D direction: 0 top, 1 bottom, 2 left, 3 right, 4 front, 5 back
  double viewMatrix[16];
  double projectMatrix[16];
  double gridMatrix[16];
  double transform[16];  // model to eye, rebuilt before each draw
  double magnification;
  int hasCOG;
  double cog[3];
  float nearClip;
  float farClip;
  float viewRadius;
};

// The views of scene mode.
extern View SceneView[3];
extern View DefaultScene3D;
extern View DefaultScene2D[6];

// Marks the current object's views undefined.
void DevalidateObjectViews();
// Marks the scene's views undefined and the scene's work area unset.
void DevalidateSceneViews();
// New scene's undo step brings the views back with the scene: the views
// are kept before it, forgotten when another step is taken, and swapped with
// the current ones by each undo while kept.
void KeepSceneViewsForUndo();
void ForgetKeptSceneViews();
void SwapKeptSceneViews();
