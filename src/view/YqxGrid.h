// The construction grid of a view window. Waiting for the grid: this keeps
// the shown flag and the part flags that the viewers and settings read and
// set; its scene comes with the grid itself.
#pragma once

class SoNode;

class YqxGrid {
 public:
  enum Part { FRONT = 0, GROUND = 1, SIDE = 2, AXES = 3, SUBDIVISIONS = 4, RULER = 5 };

  YqxGrid() : shown(1), parts{1, 1, 1, 1, 0, 0} {}
  virtual ~YqxGrid() {}

  void set(int flag) { shown = flag ? 1 : 0; }
  int isShown() const { return shown; }
  void setPart(int part, int flag) {
    if (part >= 0 && part < 6) parts[part] = flag ? 1 : 0;
  }
  int getPart(int part) const { return part >= 0 && part < 6 ? parts[part] : 0; }
  // Sets the parts that apply to a view kind.
  void setViewerType(int) {}
  // The grid's scene, none until the grid is drawn.
  SoNode* getSceneGraph() { return nullptr; }

 private:
  int shown;
  int parts[6];
};
