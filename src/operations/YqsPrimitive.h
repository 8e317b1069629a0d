// The primitives operation: makes primitive objects from the primitive files
// of the installation, sets their complexity, fits a complexity to a wanted
// triangle count, and turns a cube, sphere, cone or cylinder into a lathe
// object of the same size that the lathe operation can edit.
#pragma once

#include <Inventor/SoLists.h>

#include <string>
#include <vector>

#include "YqmOperation.h"
#include "YqsSettings.h"

class YqnTarvoKit;
class YqtUndoData;

class YqsPrimitive : public YqmOperation {
 public:
  // The kinds of shape whose triangle counts the fitting knows.
  enum shapeKind { CONE_ALL = 0, CONE_SOME = 1, CYLINDER_ALL = 2, CYLINDER_SOME = 3, CUBE = 4,
                   SPHERE = 5, OTHER = -1 };

  explicit YqsPrimitive(SoSelection* selection);
  ~YqsPrimitive() override;

  SoSeparatorKit* canEditObject(SoNode* node, int ask) override;
  void activateOp(SoNode* node) override;
  int selectionCallback(SoPath* path) override;
  void removeObj(SoSeparatorKit* kit) override;
  // A primitive is never empty: its shape needs no points.
  int isEmptyObj(SoSeparatorKit*) override { return 0; }

  // A new primitive object read (once) from its file, or null.
  YqnTarvoKit* createInstance(const char* name, int isPrivate);
  // Makes the primitive, adds it to the scene and selects it; 0 when its
  // file cannot be read.
  int create(const char* name);
  void info(const char* name);

  void setComplexity(float value, YqnTarvoKit* kit, int withUndo);
  float getComplexity(YqnTarvoKit* kit);
  // Sets the complexity that gives about fraction x the kit's triangles; 1
  // when the count changed.
  int changeComplexity(YqnTarvoKit* kit, float fraction);
  // The kit as a lathe object of its size, the kit itself for other shapes,
  // or null when the lathe form cannot be read.
  YqnTarvoKit* makeVertexObj(YqnTarvoKit* kit);

  static shapeKind getShapeKind(SoNode* shape);
  static void undoCB(void* primitive, YqtUndoData* step);
  // How often a primitive file was read (each name once per run).
  int getFilesRead() const { return filesRead; }

 protected:
  std::vector<std::string> loadedNames;
  SoNodeList prototypes;
  float complexity;
  int filesRead;
  YqsFloatSetting setting;

  YqnTarvoKit* currentPrimitive();
  void setObject(SoSeparatorKit* kit);
  void recordComplexity(YqnTarvoKit* kit);
};
