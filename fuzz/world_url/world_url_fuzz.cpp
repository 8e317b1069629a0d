// The world tools' URL fetcher: the input is the server's whole reply to one
// request; what the fetcher hands on is read to its end.
#include <cstdio>

#include "FuzzSupport.h"
#include "ReplyServer.h"
#include "Std_GC.h"
#include "Std_URL.h"

namespace {

void fetch(const uint8_t* data, size_t size) {
  fuzzing::setReply(data, size);
  Std_URL url(fuzzing::serverUrl("/world.3d").c_str());
  url.open();
  if (FILE* file = url.get_file()) {
    char block[4096];
    while (fread(block, 1, sizeof block, file) > 0) {
    }
  }
  url.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();  // the fetcher's scratch files go there
  // A first fetch makes what lives as long as the program (the messager's
  // history); only what each input makes after it is released.
  static const bool warm = (fetch(nullptr, 0), true);
  size_t mark = std_gc_collected_mark();
  fetch(data, size);
  std_gc_release_collected(mark);
  return warm ? 0 : 0;
}
