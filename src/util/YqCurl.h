// libcurl, loaded when the first document is fetched: programs that never
// fetch one do not load it and the two dozen libraries it needs at start-up.
#pragma once

#include <curl/curl.h>

struct YqCurl {
  CURLcode (*global_init)(long flags);
  void (*global_cleanup)();
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...);
  CURLcode (*easy_perform)(CURL* curl);
  CURLcode (*easy_getinfo)(CURL* curl, CURLINFO info, ...);
  void (*easy_cleanup)(CURL* curl);
  const char* (*easy_strerror)(CURLcode code);
  curl_slist* (*slist_append)(curl_slist* list, const char* text);
  void (*slist_free_all)(curl_slist* list);
  char* (*version)();
};

// The library's calls, or null when it cannot be loaded.
const YqCurl* YqCurlLibrary();
