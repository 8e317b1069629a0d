// The utility library's URL fetcher: the input is the server's whole reply
// to one request, stored into a file in the scratch folder.
#include <cstdlib>

#include "FuzzSupport.h"
#include "ReplyServer.h"
#include "YqFetchWWW.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    for (const char* proxy : {"http_proxy", "HTTP_PROXY", "https_proxy", "all_proxy", "ALL_PROXY"})
      unsetenv(proxy);
    unsetenv("WWW_CONFIG");
    return true;
  }();
  (void)started;
  fuzzing::setReply(data, size);
  std::string file = fuzzing::scratch() + "/document";
  char errorText[1024];
  YqFetchWWW(fuzzing::serverUrl("/document.wrl").c_str(), file.c_str(), errorText);
  return 0;
}
