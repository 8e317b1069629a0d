// Materials with their five property groups, the material stack of the draw
// walk, and render lists: a geometry's lines and polygons sorted into opaque,
// translucent and per-texture sets, drawn in five passes.
#pragma once

#include "quillet/Maths.h"
#include "quillet/Primitives.h"
#include "r3d/r3d.h"

class drawModeClass;
class textureClass;

class materialClass {
 public:
  static constexpr int kNameRoom = 256;
  materialClass();
  ~materialClass();
  materialClass(const materialClass&) = delete;
  materialClass& operator=(const materialClass&) = delete;

  // Names longer than 255 characters are cut to 255.
  void setName(const char* text);
  const char* getName() const { return name; }
  void setDefaults();
  void setProperty(int group, float a, float b, float c, float d);
  void getProperty(int group, float out[4]) const;
  void apply() const;

  float group0[3];
  float group1[4];
  float group2[3];
  float group3[3];
  float group4;
  char name[kNameRoom];
};

class materialStackClass {
 public:
  explicit materialStackClass(int capacity);
  ~materialStackClass();
  materialStackClass(const materialStackClass&) = delete;
  materialStackClass& operator=(const materialStackClass&) = delete;
  void push(materialClass* material);
  // After a refused push, a pop only takes back that push.
  materialClass* pop();
  materialClass* top() const;
  int getDepth() const { return depth; }
  bool isEmpty() const { return depth == 0; }

 private:
  int capacity;
  int depth = 0;
  materialClass** cells;  // capacity + 1, cell 0 holds none
};

materialStackClass& materialStack();
void pushMaterial(materialClass* material);
void popMaterial();
// Forgets what was sent: the next apply sends every group.
void resetMaterialCache();

class renderListClass {
 public:
  renderListClass();
  ~renderListClass();
  renderListClass(const renderListClass&) = delete;
  renderListClass& operator=(const renderListClass&) = delete;
  void rebuild();
  void sortPrimitives(geoPrimSetClass* set);
  void draw(G3dHandle gc, drawModeClass* mode);

  struct textureEntry {
    explicit textureEntry(textureClass* t) : texture(t), polygons(geoPrimSetClass::POLYGONS) {}
    textureClass* texture;
    geoPrimSetClass polygons;
  };

  geoPrimSetClass* opaquePolygons;
  geoPrimSetClass* opaqueLines;
  geoPrimSetClass* translucentPolygons;
  geoPrimSetClass* translucentLines;
  sLinkClass* texturedEntries;
  sLinkClass* blendedTexturedEntries;

 private:
  void create();
  void destroy();
};
