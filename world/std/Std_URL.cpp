/*
 * Splits a URL text into its parts and opens what it names as a stdio stream. parse fills the
 * parts and sets valid; open then chooses a way by protocol and host. A local path is opened
 * directly, while an HTTP body is first downloaded whole to a temporary file; both end in
 * open_descriptor, which puts a decompressing child in between when the suffix asks for one. close
 * undoes all of this: stream, child and temporary file. A failed open leaves file null and reports
 * through std_assert.
 */
#include "Std_URL.h"
#include "Std_Env.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "Std_Assert.h"
#include "tv_process.h"
#include "Std_Common.h"


const char* const URL_FILE_PROTOCOL = "file";
const char* const URL_FTP_PROTOCOL = "ftp";
const char* const URL_NEWS_PROTOCOL = "news";
const char* const URL_HTTP_PROTOCOL = "http";
const char* const URL_TELNET_PROTOCOL = "telnet";
const char* const URL_GOPHER_PROTOCOL = "gopher";
const char* const URL_WAIS_PROTOCOL = "wais";
const char* const URL_LOCAL_PROTOCOL = "local";

namespace {

const int REQUEST_SIZE = 512;
const int BLOCK_SIZE = 4096;
const int HEADER_LIMIT = 16384;
const int WAIT_MILLISECONDS = 20000;
const int PROGRESS_STEP = 51200;
// The pipe from the decompressing child, when the system grants it.
const int PIPE_SIZE = 1 << 20;

// Both buffers are shared by all Std_URL objects, so http_open must not run in two threads at
// once.
char request_buffer[REQUEST_SIZE];
char block_buffer[BLOCK_SIZE];

void info(const char* text) { std_assert(STD_INFO, text, "Std_URL", __LINE__); }
void warning(const char* text, int line) { std_assert(STD_WARNING, text, "Std_URL", line); }

// The last component of a path.
Std_String last_component(const Std_String& path) {
  // A start of -1 searches backwards from the last character. A path ending in a slash gives an
  // empty component.
  int slash = path.index('/', -1);
  return slash < 0 ? path : Std_String(path.chars() + slash + 1);
}

// The path with every byte that cannot stand in a request line escaped.
Std_String request_path(const char* path) {
  Std_String escaped("");
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) {
    // The bytes are read as unsigned so that those from 0x80 up pass the second test and print as
    // two digits: "a b" becomes "a%20b". A percent sign is left alone, so a path that is already
    // escaped is not escaped twice.
    if (*p <= 0x20 || *p >= 0x7F) escaped += str_format("%%%02X", *p);
    else escaped += static_cast<char>(*p);
  }
  return escaped;
}

// 0 when connected, else the error.
int connect_socket(int fd, const sockaddr_in& address) {
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
  return errno;
}

bool write_all(int fd, const char* data, size_t n) {
  while (n > 0) {
    // write may take only part of the data or be interrupted by a signal; the loop carries on with
    // what is left.
    ssize_t written = write(fd, data, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}

// The status code of an HTTP status line, or 0 when it is none.
int status_code(const char* line) {
  if (strncmp(line, "HTTP/", 5) != 0) return 0;
  const char* space = strchr(line, ' ');
  // "HTTP/1.0 200 OK" has its first space before the 2 and gives 200.
  if (space == nullptr || !isdigit(static_cast<unsigned char>(space[1]))) return 0;
  return atoi(space + 1);
}

}  // namespace

Std_URL::Std_URL(const char* text) : valid(0), port(0), file(nullptr), child(-1) { parse(text); }

Std_URL::~Std_URL() {
  if (is_open()) close();
}

void Std_URL::invalidate() {
  valid = 0;
  protocol = "";
  host = "";
  port = 0;
  path = "";
  name = "";
  extension = "";
  compression = "";
}

void Std_URL::parse(const char* text) {
  const char* begin = text ? text : "";
  while (*begin && isspace(static_cast<unsigned char>(*begin))) ++begin;
  const char* end = begin + strlen(begin);
  while (end > begin && isspace(static_cast<unsigned char>(end[-1]))) --end;
  url_string = Std_String(begin, static_cast<int>(end - begin));
  // The parts are emptied before the text is examined, so each early return below leaves the
  // object invalid with nothing left over from an earlier parse.
  invalidate();

  int separator = url_string.index("://");
  int colon = url_string.index(':');
  if (separator > 0) {
    Std_String word(url_string.before(separator));
    Std_String rest(url_string.after(separator + 2));
    bool http = word == URL_HTTP_PROTOCOL;
    if (!http && word != URL_FILE_PROTOCOL && word != URL_FTP_PROTOCOL) {
      warning(str_format("Unsupported protocol %s in URL %s", word.chars(), url_string.chars()),
              __LINE__);
      return;
    }
    int slash = rest.index('/');
    Std_String host_part(slash >= 0 ? Std_String(rest.before(slash)) : rest);
    if (slash >= 0) path = rest.after(slash);
    if (host_part.empty()) {
      path = "";
      warning(str_format("No file spec in URL %s", url_string.chars()), __LINE__);
      return;
    }
    int port_colon = host_part.index(':');
    Std_String port_text(port_colon >= 0 ? Std_String(host_part.after(port_colon)) : Std_String(""));
    // Without a port in the text, http gets 80 and the other two protocols get 21.
    port = port_text.empty() ? (http ? 80 : 21) : static_cast<int>(strtol(port_text.chars(), nullptr, 10));
    host = port_colon >= 0 ? Std_String(host_part.before(port_colon)) : host_part;
    protocol = word;
  } else if (colon > 0) {
    Std_String word(url_string.before(colon));
    if (word != URL_FILE_PROTOCOL) {
      warning(str_format("Only file and local protocol are valid without host for URL: %s",
                         url_string.chars()),
              __LINE__);
      return;
    }
    protocol = word;
    path = url_string.after(colon);
  } else {
    protocol = URL_LOCAL_PROTOCOL;
    path = url_string;
  }
  valid = 1;
  split_path();
}

void Std_URL::split_path() {
  int dot = path.index('.', -1);
  Std_String suffix(dot >= 0 ? Std_String(path.after(dot)) : Std_String(""));
  // A slash after the last dot means that the dot belongs to a directory: "a.b/c" has the name "c"
  // and no extension.
  if (dot < 0 || suffix.contains('/')) {
    name = last_component(path);
    return;
  }
  if (suffix == "Z" || suffix == "gz" || suffix == "z") {
    compression = suffix;
    // The compression suffix is taken off before the extension is looked for: "d/x.tar.gz" gives
    // compression "gz", extension "tar" and name "x".
    Std_String rest(last_component(Std_String(path.before(dot))));
    int inner_dot = rest.index('.', -1);
    if (inner_dot < 0) {
      name = rest;
    } else {
      extension = rest.after(inner_dot);
      name = rest.before(inner_dot);
    }
    return;
  }
  extension = suffix;
  Std_String last(last_component(path));
  // The suffix holds no slash, so the last dot of the path lies in this component and the search
  // finds it.
  name = last.before(last.index('.', -1));
}

Std_URL* Std_URL::composed_with(const Std_URL* other) const {
  if (!other->valid || other->protocol != URL_LOCAL_PROTOCOL)
    return new Std_URL(other->url_string.chars());
  Std_String text("");
  if (protocol != URL_LOCAL_PROTOCOL && !protocol.empty()) {
    text += protocol;
    text += ":";
    if (!host.empty()) {
      text += "//";
      text += host;
      text += str_format(":%d/", port);
    }
  }
  int slash = path.index('/', -1);
  if (slash >= 0) text += Std_String(path.chars(), slash + 1);
  text += other->path;
  return new Std_URL(text.chars());
}

void Std_URL::open() {
  if (is_open()) close();
  // A file URL with a host is not local; it takes the same branch as ftp.
  bool local = protocol == URL_LOCAL_PROTOCOL || (protocol == URL_FILE_PROTOCOL && host.empty());
  if (valid && local) {
    local_open();
  } else if (valid && (protocol == URL_FILE_PROTOCOL || protocol == URL_FTP_PROTOCOL)) {
    ftp_open();
  } else if (valid && protocol == URL_HTTP_PROTOCOL) {
    http_open();
  } else {
    warning(str_format("Unsupported protocol %s in URL %s", protocol.chars(), url_string.chars()),
            __LINE__);
  }
}

bool Std_URL::close() {
  bool complete = true;
  if (file) {
    // The error flag has to be read before fclose, which ends the stream's life.
    complete = !ferror(file);
    fclose(file);
    file = nullptr;
  }
  if (child > 0) {
    // The stream is closed before this wait, since a child blocked on a full pipe would otherwise
    // never end. The wait stands first in the expression so that the child is reaped even when
    // reading has already failed.
    complete = tvproc::wait(child).succeeded() && complete;
    child = -1;
  }
  if (!temporary_file.empty()) {
    if (unlink(temporary_file.chars()) != 0) info("Problems unlinking temporary file");
    temporary_file = "";
  }
  if (!complete) warning(str_format("Reading %s failed", url_string.chars()), __LINE__);
  return complete;
}

// The path "-" means standard input. It is duplicated, so that closing the stream later leaves
// descriptor 0 open.
void Std_URL::local_open() {
  temporary_file = "";
  // The input is opened once and read from what was opened: a fifo's writer
  // is met once.
  int fd = path == "-" ? fcntl(0, F_DUPFD_CLOEXEC, 0) : ::open(path.chars(), O_RDONLY | O_CLOEXEC);
  open_error = fd < 0 ? errno : 0;
  if (fd >= 0) open_descriptor(fd);
}

void Std_URL::ftp_open() { warning("ftp_open not implemented", __LINE__); }

// Takes over fd: it ends up inside file, with the child, or closed, also on failure. The caller
// must not close it again.
bool Std_URL::open_descriptor(int fd) {
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    warning(str_format("%s is a directory", path.chars()), __LINE__);
    ::close(fd);
    open_error = EISDIR;
    return false;
  }
  if (compression != "Z" && compression != "gz" && compression != "z") {
    file = fdopen(fd, "r");
    if (file == nullptr) ::close(fd);
    return file != nullptr;
  }
  // The decompressor reads the descriptor as its standard input and is
  // started without a shell.
  const char* argv[3] = {nullptr, nullptr, nullptr};
  if (compression == "Z") {
    argv[0] = "zcat";
  } else if (compression == "gz") {
    argv[0] = "gunzip", argv[1] = "-c";
  } else {
    argv[0] = "gzip", argv[1] = "-dc";  // reads packed files; pcat is not at hand
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    ::close(fd);
    return false;
  }
  // A larger pipe lets the child and the reader run with fewer switches;
  // the default size serves when the system refuses.
  fcntl(fds[1], F_SETPIPE_SZ, PIPE_SIZE);
  tvproc::Spawn how;
  how.stdinFd = fd;
  how.stdoutFd = fds[1];
  pid_t pid;
  // The parent has to close its write end once the child is started, or the reader would never see
  // the end of the data. The child keeps its own copies of both descriptors.
  int error = tvproc::start(argv, how, &pid);
  ::close(fds[1]);
  ::close(fd);
  if (error != 0) {
    ::close(fds[0]);
    return false;
  }
  file = fdopen(fds[0], "r");
  if (file == nullptr) {
    ::close(fds[0]);
    // With the read end closed the child cannot block on writing, so this wait can finish.
    tvproc::wait(pid);
    return false;
  }
  child = pid;
  return true;
}

void Std_URL::http_open() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    info("Unable to open socket");
    return;
  }
  info(str_format("Connecting to host %s:%d", host.chars(), port));

  sockaddr_in address;
  memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  // A numeric IPv4 address is used as it stands; any other host goes through a name lookup, of
  // which the first result is taken.
  if (inet_pton(AF_INET, host.chars(), &address.sin_addr) != 1) {
    addrinfo hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.chars(), nullptr, &hints, &found) != 0 || found == nullptr) {
      ::close(fd);
      info("Unable to get host address by name");
      return;
    }
    address.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
  }

  int error = connect_socket(fd, address);
  if (error == ETIMEDOUT) {
    info("Retrying...");
    ::close(fd);
    // A socket whose connect has failed is not reused; the single retry gets a new one.
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    error = fd < 0 ? errno : connect_socket(fd, address);
  }
  if (error != 0) {
    info(str_format("Unable to connect to host: %s", strerror(error)));
    if (fd >= 0) ::close(fd);
    return;
  }

  Std_String wanted(request_path(path.chars()));
  Std_String host_field(port == 80 ? host : Std_String(host + str_format(":%d", port)));
  int request_length = snprintf(request_buffer, sizeof request_buffer,
                                "GET /%s HTTP/1.0\r\nHost: %s\r\nConnection: close\r\n\r\n",
                                wanted.chars(), host_field.chars());
  // snprintf returns the length the whole request needs, so a value of 512 or more means that it
  // was cut short.
  if (request_length < 0 || request_length >= REQUEST_SIZE) {
    warning(str_format("HTTP request too long for URL %s", url_string.chars()), __LINE__);
    ::close(fd);
    return;
  }
  info(str_format("Sending HTTP request for /%s", path.chars()));
  // MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a SIGPIPE
  // that would end the process. A partial send counts as a failure.
  if (send(fd, request_buffer, request_length, MSG_NOSIGNAL) != request_length) {
    info("Unable to send HTTP request");
    ::close(fd);
    return;
  }

  info("Waiting for response...");
  pollfd readable = {fd, POLLIN, 0};
  int ready = poll(&readable, 1, WAIT_MILLISECONDS);
  if (ready == 0) {
    info("Retrying...");
    // The first bytes of the reply thus get two waits of 20 seconds each.
    ready = poll(&readable, 1, WAIT_MILLISECONDS);
  }
  if (ready <= 0) {
    info(ready < 0 ? "Unable to select" : "Connection Timeout.");
    ::close(fd);
    return;
  }

  info("Beginning data transfert");
  Std_String name_template(Std_String(std_scratch_dir()) + "/Std_URLXXXXXX");
  char* download_name = const_cast<char*>(name_template.chars());
  // mkostemp writes the name it chose over the X characters in place, so download_name then names
  // the created file.
  int out = mkostemp(download_name, O_CLOEXEC);
  if (out < 0) {
    info("Unable to open local tmp file");
    ::close(fd);
    return;
  }

  // The reply's status line and headers are read first; only the body is kept.
  Std_String header("");
  bool in_header = true;
  bool failed = false;
  long total = 0, reported = 0;
  while (true) {
    ssize_t n = read(fd, block_buffer, BLOCK_SIZE);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      break;
    }
    // The request asks for the connection to be closed, so the end of the stream marks the end of
    // the body.
    if (n == 0) break;
    const char* body = block_buffer;
    size_t body_length = static_cast<size_t>(n);
    if (in_header) {
      // The limit keeps header well below the 32758 characters a Std_String can hold. It counts
      // whole blocks, including any body bytes that arrive along with the last headers.
      if (header.length() + n > HEADER_LIMIT) {
        failed = true;
        break;
      }
      int before = header.length();
      header += Std_String(block_buffer, static_cast<int>(n));
      int end = header.index("\r\n\r\n");
      int marker = 4;
      int bare_end = header.index("\n\n");
      // Lines ending in a bare newline are accepted too, and whichever blank line comes first ends
      // the headers.
      if (end < 0 || (bare_end >= 0 && bare_end < end)) {
        end = bare_end;
        marker = 2;
      }
      if (end < 0) continue;
      in_header = false;
      Std_String status_line(header.before(header.index('\n')));
      if (status_line.contains('\r')) status_line = status_line.before('\r');
      int code = status_code(status_line.chars());
      if (code < 200 || code > 299) {
        info(str_format("Server answered: %s", status_line.chars()));
        failed = true;
        break;
      }
      // end counts from the start of header, while the body has to be found in the current block.
      // With 100 characters held before this block and the marker at 148, the body starts at 148 +
      // 4 - 100 = 52.
      int body_start = end + marker - before;
      body = block_buffer + body_start;
      body_length = static_cast<size_t>(n - body_start);
    }
    if (!write_all(out, body, body_length)) {
      info("Problem writing to tmpfile");
      ::close(fd);
      ::close(out);
      unlink(download_name);
      return;
    }
    total += static_cast<long>(body_length);
    // A total of 53248 bytes with nothing reported yet is past the step of 51200 and reports 52
    // Kbytes.
    if (total - reported > PROGRESS_STEP) {
      info(str_format("%d Kbytes transferred so far", static_cast<int>(total / 1024)));
      reported = total;
    }
  }
  if (in_header) failed = true;  // the reply ended before its headers did
  ::close(fd);
  ::close(out);
  if (failed) {
    info("Transfert error");
    unlink(download_name);
    return;
  }
  info("Data transfert completed.");
  // From here on close removes the file, so it lasts as long as the stream that reads it.
  temporary_file = download_name;
  int downloaded = ::open(temporary_file.chars(), O_RDONLY | O_CLOEXEC);
  if (downloaded < 0 || !open_descriptor(downloaded)) {
    unlink(temporary_file.chars());
    temporary_file = "";
  }
}

std::ostream& operator<<(std::ostream& s, const Std_URL& url) {
  s << "URL {\n";
  s << "  url_string = " << url.get_url_string() << "\n";
  if (url.is_valid()) {
    s << "  protocol    = " << url.get_protocol() << "\n";
    s << "  host        = " << url.get_host() << "\n";
    s << "  port        = " << url.get_port() << "\n";
    s << "  path        = " << url.get_path() << "\n";
    s << "  name        = " << url.get_name() << "\n";
    s << "  extension   = " << url.get_extension() << "\n";
    s << "  compression = " << url.get_compression() << "\n";
    if (url.is_open()) s << " FILE Open \n";
  } else {
    s << " INVALID!\n";
  }
  return s << "}\n";
}

std::ostream& operator<<(std::ostream& s, const Std_URL* url) {
  if (url == nullptr) return s << "Nil\n";
  return s << *url;
}
