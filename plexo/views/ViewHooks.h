// The calls the views make up into the tools, solids, objects and materials
// above them: the running tools' drawing over the model, the offset gizmo
// following the grid, the structure prototype key, defining the materials
// on the board, and the records those folders keep with the main window
// (made when it opens, freed when it closes). The shell registers them at
// start-up (ConnectSubsystems); the views run only in a program with
// windows, so a call before that ends the program through the fatal path.
#pragma once

struct View;

struct ViewCallsUp {
  // Drawing over the model, in this order.
  void (*DrawQueryHighlight)();
  void (*ShowRotationAxis)(View *view);
  void (*DrawNewPolygon)(View *view);
  void (*DrawNewSolid)();
  void (*DrawNewSweep)(View *view);
  void (*DrawTexture3Point)(View *view);
  // The grid moved: the open offset gizmo shows it.
  void (*ForceOffsetUpdate)();
  void (*OpenStructurePrototype)();
  void (*RedefineMaterials)();
  // The main window's records: the sphere generator's when it opens; the
  // spheres, the sweeper, the material editor's and the planting list when
  // it closes.
  void (*InitSpheres)();
  void (*FreeSpheres)();
  void (*FreeSweeper)();
  void (*FreeMaterials)();
  void (*FreePlantList)();
};
extern ViewCallsUp ViewHooks;
