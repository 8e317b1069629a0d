// Tarvo's resource file reader: the input read as a user resource file and
// as an interface resource file, into resources of every type whose
// callbacks read their values back.
#include <string>

#include "FuzzSupport.h"
#include "YqmResourceMgr.h"

namespace {

YqmResourceMgr* manager = nullptr;

// Each resource's callback reads the value back with the getter of its type.
void readInt(const char* name, void*, void*) { manager->getInt(name); }
void readBoolean(const char* name, void*, void*) { manager->getBoolean(name); }
void readFloat(const char* name, void*, void*) { manager->getFloat(name); }
void readString(const char* name, void*, void*) { manager->getString(name); }
void readVector(const char* name, void*, void*) { manager->getVector(name); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::inputFile(data, size, "Tarvo2rc");
  YqmResourceMgr resources;
  manager = &resources;
  int number = 20, flag = 1;
  float fraction = 0.5f;
  SbVec3f position(1, 2, 3);
  resources.create("Settings.undoLevels", readInt, YqmResourceMgr::INT, &number, nullptr);
  resources.create("Settings.saveEverySession", readBoolean, YqmResourceMgr::BOOLEAN, &flag, nullptr);
  resources.create("Settings.editor", readString, YqmResourceMgr::STRING, "jot", nullptr);
  resources.create("Light.intensity", readFloat, YqmResourceMgr::FLOAT, &fraction, nullptr);
  resources.create("Camera.position", readVector, YqmResourceMgr::VECTOR, &position, nullptr);
  resources.create("Window.main", readString, YqmResourceMgr::STRING, "closed", nullptr, nullptr, 1);
  resources.read(path.c_str());
  resources.readUI(path.c_str());
  manager = nullptr;
  return 0;
}
