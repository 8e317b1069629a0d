// The world tools' URL fetcher: the input is the server's whole reply to one
// request; what the fetcher hands on is read to its end.
#include <cstdio>

#include "FuzzSupport.h"
#include "ReplyServer.h"
#include "Std_URL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();  // the fetcher's scratch files go there
  fuzzing::setReply(data, size);
  Std_URL url(fuzzing::serverUrl("/world.3d").c_str());
  url.open();
  if (FILE* file = url.get_file()) {
    char block[4096];
    while (fread(block, 1, sizeof block, file) > 0) {
    }
  }
  url.close();
  return 0;
}
