// Growing and shrinking a zeroed region keeps what was written and adds
// only zeros, whatever sizes it passes through.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>

#include "tv_bulkmem.h"

namespace {

void fill(uint32_t *words, size_t count) {
  for (size_t i = 0; i < count; i++) words[i] = uint32_t(i * 2654435761u + 1);
}

// The first `written` words hold fill's values and the rest up to `count`
// are zero; returns the number of words that do not.
size_t wrongWords(const uint32_t *words, size_t written, size_t count) {
  size_t wrong = 0;
  for (size_t i = 0; i < count; i++)
    if (words[i] != (i < written ? uint32_t(i * 2654435761u + 1) : 0u)) wrong++;
  return wrong;
}

}  // namespace

TEST(ResizeZeroed, KeepsContentsThroughSmallAndHugeSizes) {
  // From one small page, across the huge page size, to sizes that are no
  // whole number of huge pages, and back down.
  const size_t sizes[] = {100, 5000, 1 << 20, (3 << 20) + 12, (7 << 20) + 4096, 24 << 20, 3 << 20, 8000};
  uint32_t *words = nullptr;
  size_t bytes = 0, written = 0;
  for (size_t next : sizes) {
    words = static_cast<uint32_t *>(tvmem::resizeZeroed(words, bytes, next));
    ASSERT_NE(words, nullptr) << next;
    size_t count = next / sizeof(uint32_t);
    if (written > count) written = count;
    EXPECT_EQ(wrongWords(words, written, count), 0u) << next;
    fill(words, count);
    bytes = next, written = count;
  }
  EXPECT_EQ(tvmem::resizeZeroed(words, bytes, 0), nullptr);
}

TEST(ResizeZeroed, CopiesARegionThatIsNoLongerOneMapping) {
  const size_t bytes = size_t(4) << 20;
  auto *words = static_cast<uint32_t *>(tvmem::mapZeroed(bytes));
  ASSERT_NE(words, nullptr);
  fill(words, bytes / sizeof(uint32_t));
  // Another protection on a middle page splits the mapping in three.
  ASSERT_EQ(mprotect(reinterpret_cast<char *>(words) + (1 << 20), 4096, PROT_READ), 0);
  auto *grown = static_cast<uint32_t *>(tvmem::resizeZeroed(words, bytes, 2 * bytes));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(wrongWords(grown, bytes / sizeof(uint32_t), 2 * bytes / sizeof(uint32_t)), 0u);
  grown[0] = 0, grown[(1 << 20) / sizeof(uint32_t)] = 0;  // writable again
  tvmem::unmapZeroed(grown, 2 * bytes);
}
