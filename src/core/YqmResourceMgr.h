// The typed settings store of the modeller and its resource-file format.
#pragma once

#include <Inventor/SbLinear.h>
#include <X11/Intrinsic.h>
#include <cstdio>
#include <vector>

class YqmResourceMgr {
 public:
  enum resourceType { INT = 0, FLOAT = 1, BOOLEAN = 2, STRING = 3, VECTOR = 4 };

  enum { NAME_SIZE = 1024, VALUE_SIZE = 1024 };

  // Applies a new value to the owning component. `value` is the value text,
  // or the raw value pointer when the value came through setValue().
  typedef void (*ResourceCB)(const char* name, void* userData, void* value);
  // Writes the component's live value as text into *value (a VALUE_SIZE buffer).
  typedef void (*UpdateCB)(const char* name, void* userData, char** value);
  // A window query: the window's shell while it exists, else null.
  typedef Widget (*WindowQuery)();

  struct Resource {
    char name[NAME_SIZE];
    ResourceCB resourceCB;
    UpdateCB updateCB;
    resourceType type;
    char defaultValue[VALUE_SIZE];
    char value[VALUE_SIZE];
    int interface;
    void* userData;
  };

  struct WindowResource {
    char name[NAME_SIZE];
    XtCallbackProc open;
    WindowQuery query;
  };

  YqmResourceMgr();
  virtual ~YqmResourceMgr();

  int create(const char* name, ResourceCB cb, resourceType type, const void* defaultValue,
             void* userData, UpdateCB updateCB = nullptr, int interface = 0);
  void remove(const char* name);
  // Removes the entries registered with this user data (an owner going away).
  void removeUserData(const void* userData);
  Resource* getData(const char* name);
  int getIndex(const char* name);
  int setUserData(const char* name, void* data);
  int setResourceCB(const char* name, ResourceCB cb);
  int setUpdateCB(const char* name, UpdateCB cb);

  int setInt(const char* name, int value, int callCB = 0);
  int setBoolean(const char* name, int value, int callCB = 0);
  int setFloat(const char* name, float value, int callCB = 0);
  int setString(const char* name, const char* value, int callCB = 0);
  int setVector(const char* name, const SbVec3f& value, int callCB = 0);
  int setValue(const char* name, const void* value, int callCB = 0);
  const char* resetValue(const char* name);
  void reset();

  const char* getValue(const char* name);
  int getInt(const char* name);
  int getBoolean(const char* name);
  float getFloat(const char* name);
  const char* getString(const char* name);
  SbVec3f getVector(const char* name);

  static SbVec3f getVectorFromString(const char* text);
  // Writes the text form of *value by `type` into a VALUE_SIZE buffer.
  static void setValue(char* buffer, resourceType type, const void* value);

  int read(const char* fileName) { return readFile(fileName, 0); }
  int readUI(const char* fileName);
  void write(FILE* stream);

  // One window setting per tool window of the modeller; defined with the
  // window table of src/interface (YqcWindowResources.cpp).
  void createWindowResources();
  const std::vector<WindowResource>& windows() const { return windowList; }
  int count() const { return (int)list.size(); }
  int fallback() const { return fallbackFlag; }

  // The factory resource file of the installation, or an empty text without
  // VADADEVIZ.
  static const char* factoryFile();

 private:
  int readFile(const char* fileName, int interface);
  int set(const char* name, resourceType type, const void* value, int callCB);
  Resource* getTyped(const char* name, resourceType type);
  static void windowOpenCB(const char* name, void* userData, void* value);
  static void windowUpdateCB(const char* name, void* userData, char** value);

  int fallbackFlag;
  std::vector<Resource*> list;
  std::vector<WindowResource> windowList;
};
