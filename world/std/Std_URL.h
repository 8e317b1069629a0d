// A resource named by a URL or a plain path: parsed into its parts, resolved
// against another URL, and opened for reading as a stream. A local file, or
// the body fetched from an HTTP server into a temporary file, is read through
// a pipe from a child process that decompresses it by its suffix.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <iosfwd>

#include "Std_Obj.h"
#include "Std_String.h"

extern const char* const URL_FILE_PROTOCOL;
extern const char* const URL_FTP_PROTOCOL;
extern const char* const URL_NEWS_PROTOCOL;
extern const char* const URL_HTTP_PROTOCOL;
extern const char* const URL_TELNET_PROTOCOL;
extern const char* const URL_GOPHER_PROTOCOL;
extern const char* const URL_WAIS_PROTOCOL;
extern const char* const URL_LOCAL_PROTOCOL;

class Std_URL : public Std_Obj {
 public:
  STD_OBJ_IDENTITY(Std_URL, "Std_URL", Std_Obj)

  explicit Std_URL(const char* text);
  virtual ~Std_URL();

  // Replaces every part by those of the text.
  void parse(const char* text);

  const char* get_url_string() const { return url_string.chars(); }
  int is_valid() const { return valid; }
  const char* get_protocol() const { return protocol.chars(); }
  const char* get_host() const { return host.chars(); }
  int get_port() const { return port; }
  const char* get_path() const { return path.chars(); }
  const char* get_name() const { return name.chars(); }
  const char* get_extension() const { return extension.chars(); }
  const char* get_compression() const { return compression.chars(); }
  int is_open() const { return file != nullptr; }
  FILE* get_file() const { return file; }

  // A new URL for other taken relative to this one.
  Std_URL* composed_with(const Std_URL* other) const;

  // Opens for reading; is_open tells whether it worked, and for a local file
  // that could not be opened (or a folder), get_open_error why (an errno
  // value, else 0).
  void open();
  int get_open_error() const { return open_error; }
  // Closes the stream and deletes a downloaded temporary file; false (and
  // said) when the reading failed: a read error, or a decompressor that did
  // not succeed.
  bool close();

 private:
  Std_URL(const Std_URL&);
  Std_URL& operator=(const Std_URL&);

  void invalidate();
  void split_path();
  void local_open();
  void ftp_open();
  void http_open();
  // Reads the open descriptor (taken over): directly, or through the
  // decompressor with its output on a pipe. A folder is refused, named.
  bool open_descriptor(int fd);

  int valid;
  Std_String url_string;
  Std_String protocol;
  Std_String host;
  int port;
  Std_String path;
  Std_String name;
  Std_String extension;
  Std_String compression;
  FILE* file;
  Std_String temporary_file;
  pid_t child;
  int open_error = 0;
};

std::ostream& operator<<(std::ostream& s, const Std_URL& url);
std::ostream& operator<<(std::ostream& s, const Std_URL* url);
