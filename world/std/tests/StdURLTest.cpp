/*
 * Checks Std_URL from parsing to reading: how a text splits into its parts, how two URLs combine,
 * how one prints, and what open() delivers for local files, standard input and HTTP. Files are
 * made in scratch folders and HTTP answers come from a server on the loopback address, so no
 * outside host is needed. The reading tests follow one path: construct, open(), check is_open(),
 * read get_file() to its end, close(). Messages are collected through the current messager,
 * warnings by capturing standard error.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Std_Messager.h"
#include "Std_URL.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/LoopbackHttp.h"
#include "tvtest/ScratchDir.h"

namespace {

// Stops when fread returns 0, which happens at the end of the file and on a read error alike, so a
// failed read shows up as short data. The file stays open for its owner to close.
std::string read_all(FILE* file) {
  std::string data;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) data.append(buffer, n);
  return data;
}

// Collects the information messages of a scope.
class Collecting_Messager : public Std_Messager {
 public:
  // Makes this object the current messager for its lifetime. The destructor sets null and does not
  // bring back an earlier one, so two collectors must not overlap. The tests declare it before the
  // URL, which is therefore destroyed first.
  Collecting_Messager() { std_set_current_messager(this); }
  ~Collecting_Messager() { std_set_current_messager(nullptr); }
  void update_history(const char* text) override { texts.push_back(text); }
  void refresh_after_updating_history() override {}
  bool has(const std::string& text) const {
    for (const std::string& t : texts)
      if (t == text) return true;
    return false;
  }
  std::vector<std::string> texts;
};

// Only the constructor runs inside the capture, so the result holds parsing warnings and nothing
// from open().
std::string warnings_of(const char* text) {
  testing::internal::CaptureStderr();
  Std_URL url(text);
  return testing::internal::GetCapturedStderr();
}

// Skips every name that starts with a dot, which also drops the "." and ".." entries. A folder
// that can't be opened gives an empty list, just like an empty folder.
std::vector<std::string> files_in(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(dir);
  }
  return names;
}

}  // namespace

// The suffixes come off from the right: " models/castle.wdb.gz " loses its blanks, then gz is the
// compression, wdb the extension and castle the name. A dot in a folder name, as in "dir.d/file",
// starts no extension. Where no port is written, http gives 80 and ftp 21. An invalid URL must
// leave all its parts empty and its port 0.
TEST(StdURL, Parsing) {
  struct Case {
    const char* text;
    int valid;
    const char* protocol;
    const char* host;
    int port;
    const char* path;
    const char* name;
    const char* extension;
    const char* compression;
  } cases[] = {
      {" models/castle.wdb.gz ", 1, "local", "", 0, "models/castle.wdb.gz", "castle", "wdb", "gz"},
      {"models/castle.gz", 1, "local", "", 0, "models/castle.gz", "castle", "", "gz"},
      {"a.Z", 1, "local", "", 0, "a.Z", "a", "", "Z"},
      {"pack.rgb.z", 1, "local", "", 0, "pack.rgb.z", "pack", "rgb", "z"},
      {"http://H/a/b.wdb", 1, "http", "H", 80, "a/b.wdb", "b", "wdb", ""},
      {"http://H:8080", 1, "http", "H", 8080, "", "", "", ""},
      {"ftp://H/pub/x.wdb", 1, "ftp", "H", 21, "pub/x.wdb", "x", "wdb", ""},
      {"file:/abs/w.wdb", 1, "file", "", 0, "/abs/w.wdb", "w", "wdb", ""},
      {"file:///abs/w.wdb", 0, "", "", 0, "", "", "", ""},
      {"news://H/group", 0, "", "", 0, "", "", "", ""},
      {"mailto:someone", 0, "", "", 0, "", "", "", ""},
      {"dir.d/file", 1, "local", "", 0, "dir.d/file", "file", "", ""},
      {":odd", 1, "local", "", 0, ":odd", ":odd", "", ""},
      {"-", 1, "local", "", 0, "-", "-", "", ""},
  };
  // The invalid rows print warnings while they are parsed; the capture keeps them out of the test
  // log. ParsingWarnings checks their text.
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    Std_URL url(c.text);
    // Adds the URL text to a failure message, since all rows share the same expectations.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(url.is_valid(), c.valid);
    EXPECT_STREQ(url.get_protocol(), c.protocol);
    EXPECT_STREQ(url.get_host(), c.host);
    EXPECT_EQ(url.get_port(), c.port);
    EXPECT_STREQ(url.get_path(), c.path);
    EXPECT_STREQ(url.get_name(), c.name);
    EXPECT_STREQ(url.get_extension(), c.extension);
    EXPECT_STREQ(url.get_compression(), c.compression);
  }
  testing::internal::GetCapturedStderr();
  Std_URL trimmed(" models/castle.wdb.gz ");
  EXPECT_STREQ(trimmed.get_url_string(), "models/castle.wdb.gz");
}

TEST(StdURL, ParsingWarnings) {
  // The search text ends at "in line ", so what follows it is not compared.
  EXPECT_NE(warnings_of("file:///abs").find("WARNING: No file spec in URL file:///abs in line "),
            std::string::npos);
  EXPECT_NE(warnings_of("news://H/g").find("WARNING: Unsupported protocol news in URL news://H/g"),
            std::string::npos);
  EXPECT_NE(warnings_of("mailto:x").find(
                "WARNING: Only file and local protocol are valid without host for URL: mailto:x"),
            std::string::npos);
  EXPECT_EQ(warnings_of("http://H/a"), "");

  // An ftp URL parses without complaint. Only open() warns, and it must leave the URL closed.
  Std_URL ftp("ftp://H/pub/x.wdb");
  testing::internal::CaptureStderr();
  ftp.open();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("WARNING: ftp_open not implemented"),
            std::string::npos);
  EXPECT_FALSE(ftp.is_open());
}

// A relative URL replaces the last part of the base path: "worlds/a.wdb" with "b.wdb" gives
// "worlds/b.wdb". The protocol and host of the base are kept, with port 80 written out even where
// the base left it out. A second URL with its own protocol and host is taken unchanged.
TEST(StdURL, Composition) {
  struct Case {
    const char* base;
    const char* other;
    const char* result;
  } cases[] = {
      {"worlds/a.wdb", "b.wdb", "worlds/b.wdb"},
      {"a.wdb", "b.wdb", "b.wdb"},
      {"http://H/worlds/a.wdb", "tex/wood.rgb", "http://H:80/worlds/tex/wood.rgb"},
      {"file:/w/a.wdb", "b.wdb", "file:/w/b.wdb"},
      {"worlds/a.wdb", "http://K/x.rgb", "http://K/x.rgb"},
  };
  for (const Case& c : cases) {
    Std_URL base(c.base), other(c.other);
    // The result is a new object that the caller has to delete.
    Std_URL* composed = base.composed_with(&other);
    EXPECT_STREQ(composed->get_url_string(), c.result) << c.base << " + " << c.other;
    delete composed;
  }
}

TEST(StdURL, Printing) {
  Std_URL url("http://H/a/b.wdb");
  std::ostringstream out;
  // Covers the reference and the pointer form of the operator in one go; a null pointer must print
  // "Nil".
  out << url << static_cast<const Std_URL*>(nullptr);
  EXPECT_EQ(out.str(),
            "URL {\n  url_string = http://H/a/b.wdb\n  protocol    = http\n  host        = H\n"
            "  port        = 80\n  path        = a/b.wdb\n  name        = b\n"
            "  extension   = wdb\n  compression = \n}\nNil\n");
  // Takes up the warning of the unsupported protocol, which is not the subject here.
  testing::internal::CaptureStderr();
  Std_URL bad("news://x/y");
  testing::internal::GetCapturedStderr();
  std::ostringstream invalid;
  invalid << &bad;
  EXPECT_EQ(invalid.str(), "URL {\n  url_string = news://x/y\n INVALID!\n}\n");
}

TEST(StdURL, CompressedFormsReadTheSameBytes) {
  tvtest::ScratchDir dir;
  std::string plain = dir.write("w.wdb", "ab");
  // The compressed copies are made by the gzip and compress programs, so both must be installed.
  // The -f makes compress write its format even when two bytes don't get any smaller by it.
  tvtest::writeFile(dir.file("w.wdb.gz"), tvtest::run({"gzip", {"-c", plain}}).out);
  tvtest::writeFile(dir.file("w.wdb.Z"), tvtest::run({"compress", {"-c", "-f", plain}}).out);
  // A packed file of the two bytes "ab".
  tvtest::writeFile(dir.file("w.wdb.z"), std::string("\x1f\x1e\0\0\0\x02\x02\x01\0ab\x88", 13));
  // The blank and the semicolon would split this name if it reached a shell unquoted, so reading
  // it back shows that it is passed on whole.
  std::string odd = dir.write("-odd name;rm x", "ab");

  for (std::string path : {plain, plain + ".gz", plain + ".Z", plain + ".z", odd}) {
    Std_URL url(path.c_str());
    url.open();
    ASSERT_TRUE(url.is_open()) << path;
    EXPECT_EQ(read_all(url.get_file()), "ab") << path;
    url.close();
    EXPECT_FALSE(url.is_open());
  }

  // A file that does not exist is no fatal error: open() returns and is_open() tells the caller.
  Std_URL missing(dir.file("absent.wdb").c_str());
  missing.open();
  EXPECT_FALSE(missing.is_open());
}

TEST(StdURL, DashReadsStandardInput) {
  tvtest::ScratchDir dir;
  std::string path = dir.write("input.wdb", "from standard input\n");
  // Descriptor 0 belongs to the whole process, so a copy is kept while the file takes its place.
  int saved = dup(0);
  int fd = open(path.c_str(), O_RDONLY);
  dup2(fd, 0);
  close(fd);
  Std_URL url("-");
  url.open();
  std::string data = url.is_open() ? read_all(url.get_file()) : "";
  url.close();
  // Comes after url.close(), so that descriptor 0 is the old input again whatever close() did to
  // it, and before the expectation, so that a failure can't leave it redirected.
  dup2(saved, 0);
  close(saved);
  EXPECT_EQ(data, "from standard input\n");
}

namespace {

// Points TMPDIR at an empty scratch folder, which lets the tests count the temporary files a
// download creates and leaves behind.
class StdURLHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("TMPDIR");
    // Copies the text before setenv, which may make the pointer from getenv invalid.
    if (old) saved_tmpdir = old;
    // Tells an unset variable from one set to an empty text, so that TearDown can restore either
    // state.
    had_tmpdir = old != nullptr;
    setenv("TMPDIR", scratch.path().c_str(), 1);
  }
  void TearDown() override {
    if (had_tmpdir) setenv("TMPDIR", saved_tmpdir.c_str(), 1);
    else unsetenv("TMPDIR");
  }
  tvtest::ScratchDir scratch;
  std::string saved_tmpdir;
  bool had_tmpdir = false;
};

}  // namespace

TEST_F(StdURLHttp, BodyArrivesWholeWithProgress) {
  std::string body;
  // Builds 122880 bytes of repeating letters. The size is enough for two progress messages, and a
  // lost or shifted block would usually break the sequence.
  for (int i = 0; body.size() < 120 * 1024; ++i) body += static_cast<char>('A' + i % 26);
  tvtest::LoopbackHttp server("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body);
  std::string text = "http://127.0.0.1:" + std::to_string(server.port()) + "/models/world.wdb";
  Collecting_Messager messages;
  Std_URL url(text.c_str());
  url.open();
  ASSERT_TRUE(url.is_open());
  // While the URL is open, its download is the one file in the folder; close() must remove it.
  EXPECT_EQ(files_in(scratch.path()).size(), 1u);
  EXPECT_EQ(read_all(url.get_file()), body);
  url.close();
  EXPECT_TRUE(files_in(scratch.path()).empty());

  std::string request = server.requests();
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // request begins with the GET line.
  EXPECT_EQ(request.rfind("GET /models/world.wdb HTTP/1.0\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"),
            std::string::npos);

  EXPECT_TRUE(messages.has("Connecting to host 127.0.0.1:" + std::to_string(server.port())));
  EXPECT_TRUE(messages.has("Sending HTTP request for /models/world.wdb"));
  EXPECT_TRUE(messages.has("Waiting for response..."));
  EXPECT_TRUE(messages.has("Beginning data transfert"));
  EXPECT_TRUE(messages.has("Data transfert completed."));
  // Messages of another form make sscanf return something other than 1 and are passed over.
  std::vector<int> progress;
  for (const std::string& t : messages.texts) {
    int kbytes;
    if (sscanf(t.c_str(), "%d Kbytes transferred so far", &kbytes) == 1) progress.push_back(kbytes);
  }
  // A body of 120 Kbytes passes 50 and 100 once each. The upper bounds leave room for a block read
  // that goes a little past the mark.
  ASSERT_EQ(progress.size(), 2u);
  EXPECT_GE(progress[0], 50);
  EXPECT_LE(progress[0], 54);
  EXPECT_GE(progress[1], 100);
  EXPECT_LE(progress[1], 108);
}

TEST_F(StdURLHttp, CompressedBodyIsDecompressed) {
  std::string plain = scratch.write("body.txt", "compressed over the wire\n");
  std::string gz = tvtest::run({"gzip", {"-c", plain}}).out;
  // Removed so that the folder is empty before the download, as the last check needs it to be
  // empty afterwards.
  unlink(plain.c_str());
  tvtest::LoopbackHttp server("HTTP/1.1 200 OK\r\n\r\n" + gz);
  std::string text = "http://127.0.0.1:" + std::to_string(server.port()) + "/body.txt.gz";
  Collecting_Messager messages;
  Std_URL url(text.c_str());
  url.open();
  ASSERT_TRUE(url.is_open());
  EXPECT_EQ(read_all(url.get_file()), "compressed over the wire\n");
  url.close();
  EXPECT_TRUE(files_in(scratch.path()).empty());
}

// The answer has a body, but an error status must keep it from the caller: the URL stays closed
// and no temporary file remains.
TEST_F(StdURLHttp, MissingPageFails) {
  tvtest::LoopbackHttp server("HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<h1>gone</h1>");
  std::string text = "http://127.0.0.1:" + std::to_string(server.port()) + "/absent.wdb";
  Collecting_Messager messages;
  Std_URL url(text.c_str());
  url.open();
  EXPECT_FALSE(url.is_open());
  EXPECT_TRUE(messages.has("Server answered: HTTP/1.0 404 Not Found"));
  EXPECT_TRUE(messages.has("Transfert error"));
  EXPECT_FALSE(messages.has("Data transfert completed."));
  EXPECT_TRUE(files_in(scratch.path()).empty());
}

TEST_F(StdURLHttp, RefusedConnectionFails) {
  // Binding with port 0 lets the system choose a free port, and getsockname reads which one it
  // was. Once the socket is closed, a connection to that port is refused.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);  // nothing listens on the port any more
  std::string text = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x.wdb";
  Collecting_Messager messages;
  Std_URL url(text.c_str());
  url.open();
  EXPECT_FALSE(url.is_open());
  EXPECT_TRUE(messages.has("Unable to connect to host: Connection refused"));
}
