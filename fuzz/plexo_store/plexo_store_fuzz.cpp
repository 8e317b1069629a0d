// The polygon modeller's reader of model files, into a fresh store.
#include "FuzzSupport.h"
#include "store/ModelReader.h"
#include "shell/standins/StandIns.h"
#include "store/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::inputFile(data, size, "model.plexo");
  static bool started = (InitialiseStorage(), true);
  (void)started;
  ReadPlexo(path.c_str());
  ResetStorage();  // releases the model read
  std::vector<std::string>().swap(StandInMessages);  // the messages shown, kept for tests
  return 0;
}
