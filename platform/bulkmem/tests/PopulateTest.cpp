// Populating ahead never changes memory, even while its owner fills it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tv_bulkmem.h"
#include "tv_populate.h"

TEST(PagePopulator, OwnersWritesSurviveConcurrentPopulating) {
  const size_t bytes = size_t(16) << 20;
  auto *words = static_cast<uint64_t *>(tvmem::mapZeroed(bytes));
  ASSERT_NE(words, nullptr);
  const size_t count = bytes / sizeof(uint64_t);
  {
    tvmem::PagePopulator populator;
    // The owner writes each region as it asks for the next ones, so the
    // helper is often inside a region that is being written.
    const size_t step = (size_t(1) << 20) / sizeof(uint64_t);
    for (size_t at = 0; at < count; at += step) {
      populator.Populate(words + at, bytes - at * sizeof(uint64_t));
      for (size_t i = at; i < at + step; i++) words[i] = i * 2654435761u + 1;
    }
  }
  size_t wrong = 0;
  for (size_t i = 0; i < count; i++)
    if (words[i] != i * 2654435761u + 1) wrong++;
  EXPECT_EQ(wrong, 0u);
  tvmem::unmapZeroed(words, bytes);
}

TEST(PagePopulator, QueuedRegionsBeyondItsLifeAreDropped) {
  const size_t bytes = size_t(4) << 20;
  char *region = static_cast<char *>(tvmem::mapZeroed(bytes));
  ASSERT_NE(region, nullptr);
  {
    tvmem::PagePopulator populator;
    for (int i = 0; i < 200; i++) populator.Populate(region, bytes);  // more than the queue holds
  }  // joins without waiting for every region
  for (size_t i = 0; i < bytes; i += 4096) EXPECT_EQ(region[i], 0) << i;
  tvmem::unmapZeroed(region, bytes);
}
