// The URL fetcher against a small HTTP server on the loopback address.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "YqFetchWWW.h"
#include "tvtest/LoopbackHttp.h"
#include "tvtest/ScratchDir.h"

namespace {

// Answers "/page" with a document and anything else with 404.
std::string answer(const std::string& request) {
  // rfind limited to position 0 tests the beginning alone. The blank after the path keeps "/page2"
  // from matching.
  bool page = request.rfind("GET /page ", 0) == 0;
  std::string status = page ? "200 OK" : "404 Not Found";
  std::string body = page ? "#VRML V1.0 ascii\nSeparator {}\n" : "<html>missing</html>";
  return "HTTP/1.0 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

class Fetch : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy set on the machine would take the requests away from the loopback server. WWW_CONFIG
    // is cleared as well because a test below sets it, and the environment outlives a single test.
    for (const char* proxy : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                              "ALL_PROXY", "WWW_CONFIG"})
      unsetenv(proxy);
    setenv("no_proxy", "*", 1);
  }
  tvtest::ScratchDir dir;
  // The fetcher gets this buffer without its size. The test with the long rule file counts on the
  // 1024 bytes.
  char errors[1024];
};

TEST_F(Fetch, StoresTheDocumentAndNamesItself) {
  tvtest::LoopbackHttp server(answer);
  std::string target = dir.file("scene.wrl");
  EXPECT_EQ(YqFetchWWW(server.url("/page").c_str(), target.c_str(), errors), 1);
  EXPECT_STREQ(errors, "");
  EXPECT_EQ(tvtest::readFile(target), "#VRML V1.0 ascii\nSeparator {}\n");
  std::string requests = server.requests();
  EXPECT_NE(requests.find("User-Agent: LineModeBrowser/3.1"), std::string::npos) << requests;
  EXPECT_NE(requests.find("Accept: */*"), std::string::npos);
  // Without a local file the address is only checked.
  EXPECT_EQ(YqFetchWWW(server.url("/page").c_str(), nullptr, errors), 1);
  // A check without a target still tells the two apart: the 404 answer gives 0.
  EXPECT_EQ(YqFetchWWW(server.url("/gone").c_str(), nullptr, errors), 0);
}

TEST_F(Fetch, MissingPageAndRefusedConnectionFail) {
  tvtest::LoopbackHttp server(answer);
  std::string target = dir.file("out");
  EXPECT_EQ(YqFetchWWW(server.url("/missing").c_str(), target.c_str(), errors), 0);
  EXPECT_NE(std::string(errors).find("404 Not Found"), std::string::npos) << errors;

  // A port nobody listens on.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/page";
  EXPECT_EQ(YqFetchWWW(refused.c_str(), target.c_str(), errors), 0);
  EXPECT_NE(std::string(errors).find("Fatal Error: Can't access `" + refused + "'"), std::string::npos)
      << errors;
}

TEST_F(Fetch, LocalFilesAndRuleFile) {
  std::string source = dir.write("local.wrl", "local document\n");
  std::string target = dir.file("copy.wrl");
  // The relative name below is looked up in the current folder. The change lasts for the rest of
  // the process.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  EXPECT_EQ(YqFetchWWW("local.wrl", target.c_str(), errors), 1);
  EXPECT_EQ(tvtest::readFile(target), "local document\n");
  EXPECT_EQ(YqFetchWWW(("file://" + source).c_str(), target.c_str(), errors), 1);

  std::string rules = dir.file("no-rules");
  setenv("WWW_CONFIG", rules.c_str(), 1);
  // The missing rule file alone turns the result to 0; the document itself can be read, as the
  // calls above show.
  EXPECT_EQ(YqFetchWWW("local.wrl", target.c_str(), errors), 0);
  EXPECT_EQ(std::string(errors), "Warning:  Cant't open rule file (" + rules + ")\n");
  EXPECT_EQ(tvtest::readFile(target), "local document\n");   // stored all the same

  // A second message that does not fit is dropped whole.
  std::string longRules = dir.path() + "/" + std::string(900, 'r');
  setenv("WWW_CONFIG", longRules.c_str(), 1);
  EXPECT_EQ(YqFetchWWW("missing.wrl", target.c_str(), errors), 0);
  EXPECT_EQ(std::string(errors), "Warning:  Cant't open rule file (" + longRules + ")\n");
}

TEST_F(Fetch, UnwritableTargetContactsNobody) {
  tvtest::LoopbackHttp server(answer);
  std::string locked = dir.file("locked");
  mkdir(locked.c_str(), 0500);
  std::string target = locked + "/out";
  // Mode 0500 does not stop root, so in that case a folder that doesn't exist makes the opening
  // fail instead.
  if (access(locked.c_str(), W_OK) == 0) target = dir.file("missing-folder/out");   // root writes anywhere
  EXPECT_EQ(YqFetchWWW(server.url("/page").c_str(), target.c_str(), errors), 0);
  EXPECT_EQ(std::string(errors), "Warning:  Can't open file for writing (" + target + ")\n");
  // An empty request log shows that the target is opened before the server is contacted.
  EXPECT_EQ(server.requests(), "");
}

}  // namespace
