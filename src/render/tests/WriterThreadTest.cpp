// The stream whose blocks a thread writes on into the file.
#include <gtest/gtest.h>
#include <errno.h>
#include <stdio.h>

#include <string>

#include "YqiWriterThread.h"

namespace {

TEST(WriterThread, EverythingArrivesInOrderAndAFailedWriteIsReported) {
  // Pieces small and large, with more blocks than are ever in flight, so
  // that the program waits for the thread as well.
  FILE* target = tmpfile();
  ASSERT_NE(target, nullptr);
  std::string expected;
  {
    YqiWriterThread writer(target);
    ASSERT_NE(writer.stream(), nullptr);
    for (int i = 0; i < 200000; i++) {
      std::string piece = std::to_string(i) + (i % 7 ? " " : "\n");
      if (i % 50000 == 0) piece += std::string(3 << 20, char('a' + i % 26));
      expected += piece;
      fputs(piece.c_str(), writer.stream());
    }
    EXPECT_TRUE(writer.finish());
  }
  rewind(target);
  std::string written(expected.size() + 1, '\0');
  written.resize(fread(&written[0], 1, written.size(), target));
  fclose(target);
  EXPECT_TRUE(written == expected) << written.size() << " bytes against " << expected.size();

  FILE* full = fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  setvbuf(full, nullptr, _IONBF, 0);
  YqiWriterThread failing(full);
  const char* line = "a corner line of a triangle, sixty-four bytes long..........\n";
  for (int i = 0; i < 5 << 20; i += 64) fputs(line, failing.stream());
  errno = 0;
  EXPECT_FALSE(failing.finish());
  EXPECT_EQ(errno, ENOSPC);
  fclose(full);
}

}  // namespace
