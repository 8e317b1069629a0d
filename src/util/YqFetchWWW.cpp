// The URL fetcher on libcurl: the raw document, stored as received, with
// the proxies of the environment and the rule file named by $WWW_CONFIG.
#include "YqFetchWWW.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "YqCurl.h"
#include "YquSystem.h"

namespace {

// The messages of the current fetch, joined and ended by a zero byte. Each YqFetchWWW call empties
// it, and any text left in it at the end makes the fetch return 0. Being shared, it allows one
// fetch at a time.
char collector[1024];
size_t collectedLength = 0;

void warn(const char* message, const char* file) {
  char text[1024];
  snprintf(text, sizeof text, "Warning:  %s (%s)\n", message, file ? file : "");
  YqError(text);
}

bool hasScheme(const char* url) {
  if (!isalpha((unsigned char)url[0])) return false;
  const char* p = url + 1;
  while (isalnum((unsigned char)*p) || *p == '+' || *p == '-' || *p == '.') p++;
  return *p == ':';
}

// A name without a scheme is a file relative to the current folder.
std::string resolve(const char* url) {
  if (hasScheme(url)) return url;
  if (url[0] == '/') return std::string("file://") + url;
  return std::string("file://") + YquSystem::getwd() + "/" + url;
}

std::string userAgent(const YqCurl& curl) {
  std::string library = curl.version();
  size_t blank = library.find(' ');
  if (blank != std::string::npos) library.resize(blank);
  return "LineModeBrowser/3.1 " + library;
}

// The size cap of the current fetch (0: none) and what it stored so far.
long storeLimit = 0;
long stored = 0;

size_t store(char* data, size_t size, size_t count, void* file) {
  // Counts the bytes itself, since a server need not announce the size. With a cap of 100 and 60
  // bytes stored, a block of 50 makes 110 and is refused whole; the 60 stay in the file.
  stored += (long)(size * count);
  if (storeLimit > 0 && stored > storeLimit) return 0;  // ends the transfer as failed
  // libcurl expects the number of bytes taken; a short write gives a smaller number and fails the
  // transfer too.
  return fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

// A reachable server that refused the document.
void reportStatus(long status, const std::string& url) {
  const char* reason = "Error";
  switch (status) {
    case 400: reason = "Bad Request"; break;
    case 401: reason = "Unauthorized"; break;
    case 403: reason = "Forbidden"; break;
    case 404: reason = "Not Found"; break;
    case 500: reason = "Internal Server Error"; break;
    case 503: reason = "Service Unavailable"; break;
  }
  char text[1024];
  snprintf(text, sizeof text, "Fatal Error: Can't access `%.400s'\nReason: %ld %s\n", url.c_str(),
           status, reason);
  YqError(text);
}

// The error buffer has the more exact words but may stay empty; then the general text for the code
// is used.
void reportFailure(const YqCurl& curl, CURLcode code, const char* detail,
                   const std::string& url) {
  char text[1024];
  snprintf(text, sizeof text, "Fatal Error: Can't access `%.400s'\nReason: %.400s\n", url.c_str(),
           *detail ? detail : curl.easy_strerror(code));
  YqError(text);
}

}  // namespace

void YqError(const char* text) {
  if (!text || !*text) return;
  size_t length = strlen(text);
  // A message that does not fit with its zero byte is dropped whole: with 1000 characters
  // collected, 23 more fit and 24 do not.
  if (collectedLength + length >= sizeof collector) return;
  memcpy(collector + collectedLength, text, length + 1);
  collectedLength += length;
}

int YqFetchWWW(const char* url, const char* file, char* errorText) {
  return YqFetchWWW(url, file, errorText, 0, 0);
}

int YqFetchWWW(const char* url, const char* file, char* errorText, long timeoutSeconds,
               long maxBytes) {
  // errorText, when given, must have room for 1024 bytes.
  if (errorText) errorText[0] = 0;
  collector[0] = 0;
  collectedLength = 0;
  if (!url) {
    YqError("Fatal Error: no address to fetch\n");
    if (errorText) snprintf(errorText, 1024, "%s", collector);
    return 0;
  }
  std::string address = resolve(url);

  const char* rules = getenv("WWW_CONFIG");
  if (rules && *rules) {
    // The file is opened only to see that it can be. If not, the warning makes the fetch return 0
    // even when the document arrives.
    FILE* ruleFile = fopen(rules, "r");
    if (ruleFile)
      fclose(ruleFile);
    else
      warn("Cant't open rule file", rules);
  }

  bool done = false;
  // Without a local file the document is fetched and dropped: the address
  // is only checked.
  FILE* out = fopen(file ? file : "/dev/null", "wb");
  if (!out) {
    warn("Can't open file for writing", file);
  } else {
    const YqCurl* library = YqCurlLibrary();
    if (library) library->global_init(CURL_GLOBAL_DEFAULT);
    CURL* curl = library ? library->easy_init() : nullptr;
    if (curl) {
      const YqCurl& lib = *library;
      // Must stay alive until the transfer is over, and starts empty so that reportFailure can
      // tell whether libcurl wrote to it.
      char detail[CURL_ERROR_SIZE] = "";
      std::string agent = userAgent(lib);
      lib.easy_setopt(curl, CURLOPT_URL, address.c_str());
      lib.easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
      lib.easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, nullptr);
      lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, store);
      lib.easy_setopt(curl, CURLOPT_WRITEDATA, out);
      lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
      lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
      lib.easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
      lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp,file");
      // A redirect may not lead to a file address, though the caller may ask for one.
      lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
      lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
      if (timeoutSeconds > 0) lib.easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
      if (maxBytes > 0) lib.easy_setopt(curl, CURLOPT_MAXFILESIZE, maxBytes);
      storeLimit = maxBytes > 0 ? maxBytes : 0;
      stored = 0;
      struct curl_slist* headers = lib.slist_append(nullptr, "Accept: */*");
      lib.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
      CURLcode code = lib.easy_perform(curl);
      // An answer such as 404 is no failure to libcurl here, so the status is tested apart. File
      // addresses leave it 0 and count as fetched.
      long status = 0;
      lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
      if (code != CURLE_OK)
        reportFailure(lib, code, detail, address);
      else if (status >= 400)
        reportStatus(status, address);
      else
        done = true;
      lib.slist_free_all(headers);
      lib.easy_cleanup(curl);
    } else {
      YqError("Fatal Error: can't start the web library\n");
    }
    if (library) library->global_cleanup();
    // Buffered bytes may reach the disk only here, so a full disk can show first in this result.
    if (fclose(out) != 0) {
      warn("Can't open file for writing", file);
      done = false;
    }
  }
  if (errorText) snprintf(errorText, 1024, "%s", collector);
  return collectedLength == 0 && done ? 1 : 0;
}
