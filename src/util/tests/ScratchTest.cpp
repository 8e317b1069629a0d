// Protocol files in the scratch folder when several of our programs make the
// same one at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "YquScratch.h"
#include "tvtest/ScratchDir.h"

namespace {

TEST(Scratch, ProgramsMakingOneProtocolFileAtOnceEachGetAFileOfTheirOwn) {
  tvtest::ScratchDir dir;
  const std::string path = dir.path() + "/.tarvoUserConfirm";
  std::atomic<int> failed{0}, mixed{0};
  std::vector<std::thread> askers;
  for (int id = 0; id < 8; id++)
    askers.emplace_back([&, id] {
      for (int round = 0; round < 300; round++) {
        int fd = YquScratch::createFile(path.c_str());
        if (fd < 0) {
          failed++;
          continue;
        }
        // What one writes, it reads back through its descriptor.
        char mine = char('a' + id), back = 0;
        if (write(fd, &mine, 1) != 1 || pread(fd, &back, 1, 0) != 1 || back != mine) mixed++;
        close(fd);
      }
    });
  for (std::thread& asker : askers) asker.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(mixed, 0);
}

}  // namespace
