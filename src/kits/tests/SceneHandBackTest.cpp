// The program's side of the hand-back of a scene read in a child process:
// a child that claims more than the scene can hold, ends before it has sent
// what it claimed, or stops sending gives a reason, soon, and costs nothing
// for what it claimed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "YqnSceneHandBack.h"

namespace {

using testing::HasSubstr;

// A child's answer: "B", the length it claims and the bytes it sends.
std::string sceneAnswer(uint64_t claimed, const std::string& bytes) {
  return "B" + std::string((const char*)&claimed, sizeof claimed) + bytes;
}

// The answer written by a child process, which then ends or, when it
// stops sending, waits to be ended.
YqnSceneHandBack::Answer receiveFromChild(const std::string& sent, bool stopsSending, size_t sceneBytes = 100) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    if (write(ends[1], sent.data(), sent.size()) != (ssize_t)sent.size()) _exit(1);
    if (stopsSending) pause();
    _exit(0);
  }
  close(ends[1]);
  YqnSceneHandBack::Answer answer = YqnSceneHandBack::receive(ends[0], sceneBytes, 50);
  close(ends[0]);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return answer;
}

TEST(SceneHandBack, AWholeAnswerIsTakenAsSent) {
  const std::string scene = "#Inventor V2.1 binary  \n" + std::string(300, 'x');
  YqnSceneHandBack::Answer answer = receiveFromChild(sceneAnswer(scene.size(), scene), false);
  EXPECT_EQ(answer.kind, 'B');
  EXPECT_EQ(answer.text, scene);
  EXPECT_EQ(answer.why, "");
  answer = receiveFromChild("Eno such node", false);
  EXPECT_EQ(answer.kind, 'E');
  EXPECT_EQ(answer.text, "no such node");
}

TEST(SceneHandBack, ALyingOrSilentChildGivesAReason) {
  const size_t longest = YqnSceneHandBack::longestBinaryForm(100);
  struct Case {
    const char* what;
    std::string sent;
    bool stopsSending;
    const char* why;
  } cases[] = {
      {"claims more than the scene can hold", sceneAnswer(longest + 1, "abc"), true,
       "the reader of the scene claimed "},
      {"claims 3 GiB", sceneAnswer(3ull << 30, ""), true, "more than a scene of 100 bytes can take"},
      {"ends mid-send", sceneAnswer(1000, std::string(10, 'x')), false,
       "the reader of the scene ended after 10 of the 1000 bytes it claimed"},
      {"ends before the length", "B\x01\x02", false, "ended before it said the scene's length"},
      {"sends more than it claimed", sceneAnswer(3, "abcd"), false, "sent more than it claimed"},
      {"stops sending mid-scene", sceneAnswer(1000, std::string(10, 'x')), true,
       "the reader of the scene sent nothing for 0.05 seconds"},
      {"stops before its answer", "", true, "sent nothing for 0.05 seconds"},
      {"stops mid-error", "Ea read error", true, "sent nothing for 0.05 seconds"},
      {"answers what it may not", "Q", false, "answered what it may not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YqnSceneHandBack::Answer answer = receiveFromChild(c.sent, c.stopsSending);
    EXPECT_EQ(answer.kind, 0);
    EXPECT_EQ(answer.text, "");
    EXPECT_THAT(answer.why, HasSubstr(c.why));
  }
}

// The bound grows with the scene and never wraps; the time allowed grows
// with it too.
TEST(SceneHandBack, TheBoundsGrowWithTheScene) {
  EXPECT_GT(YqnSceneHandBack::longestBinaryForm(1000), 64 * 1000u);
  EXPECT_EQ(YqnSceneHandBack::longestBinaryForm(SIZE_MAX / 2), SIZE_MAX);
  EXPECT_EQ(YqnSceneHandBack::silenceLimitMs(0), 60000);
  EXPECT_EQ(YqnSceneHandBack::silenceLimitMs(100u << 20), 160000);
}

}  // namespace
