// The polygon modeller's reader of the old text model format: the input is
// the body of a version 1.00 file, read into a fresh store.
#include <string>

#include "FuzzSupport.h"
#include "store/ModelReader.h"
#include "shell/standins/StandIns.h"
#include "store/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = "Compatibility: 1.00\n" + std::string(reinterpret_cast<const char*>(data), size);
  std::string path = fuzzing::inputFile(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "old.plexo");
  static bool started = (InitialiseStorage(), true);
  (void)started;
  ReadPlexo(path.c_str());
  ResetStorage();  // releases the model read
  std::vector<std::string>().swap(StandInMessages);  // the messages shown, kept for tests
  return 0;
}
