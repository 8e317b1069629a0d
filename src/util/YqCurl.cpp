/*
 * Binds libcurl at run time instead of at link time. load() opens the library and looks up each
 * call by name into one static table, which is handed out complete or not at all. The first
 * YqCurlLibrary() call runs it and the answer is kept, so a failed load is not tried again.
 */
#include "YqCurl.h"

#include <dlfcn.h>

namespace {

template <class F>
bool find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

const YqCurl* load() {
  static YqCurl curl;
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  // The chain stops at the first missing name; the half-filled table is then never returned.
  bool all = find(library, "curl_global_init", curl.global_init) &&
             find(library, "curl_global_cleanup", curl.global_cleanup) &&
             find(library, "curl_easy_init", curl.easy_init) &&
             find(library, "curl_easy_setopt", curl.easy_setopt) &&
             find(library, "curl_easy_perform", curl.easy_perform) &&
             find(library, "curl_easy_getinfo", curl.easy_getinfo) &&
             find(library, "curl_easy_cleanup", curl.easy_cleanup) &&
             find(library, "curl_easy_strerror", curl.easy_strerror) &&
             find(library, "curl_slist_append", curl.slist_append) &&
             find(library, "curl_slist_free_all", curl.slist_free_all) &&
             find(library, "curl_version", curl.version);
  if (all) return &curl;
  dlclose(library);
  return nullptr;
}

}  // namespace

const YqCurl* YqCurlLibrary() {
  static const YqCurl* library = load();
  return library;
}
