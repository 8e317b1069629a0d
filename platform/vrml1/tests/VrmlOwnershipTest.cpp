// Every node the kit reads is deleted with its input: after a read error,
// for the values of described fields it skips, for nodes used inside
// themselves, and for scenes read whole. The program's operator new counts
// the blocks alive, so a leak shows without the leak checker too.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "QvDB.h"
#include "QvNodes.h"

namespace {
std::atomic<long> liveBlocks{0};
}

void* operator new(size_t bytes) {
  void* block = std::malloc(bytes ? bytes : 1);
  if (!block) throw std::bad_alloc();
  ++liveBlocks;
  return block;
}
void operator delete(void* block) noexcept {
  if (!block) return;
  --liveBlocks;
  std::free(block);
}
void operator delete(void* block, size_t) noexcept { operator delete(block); }

namespace {

// The blocks a read of the text leaves alive once its input is gone.
long blocksLeftBy(const std::string& text) {
  ::testing::internal::CaptureStderr();
  long before = liveBlocks;
  {
    QvInput in;
    in.setBuffer("#VRML V1.0 ascii\n" + text);
    QvNode* node = nullptr;
    while (QvDB::read(&in, node) && node) {
    }
  }
  long left = liveBlocks - before;
  ::testing::internal::GetCapturedStderr();
  return left;
}

TEST(VrmlOwnership, NodesGoWithTheirInputWhateverTheReadMet) {
  const std::string cases[] = {
      "Separator { DEF A Cube { } Separator { USE A Sphere { } } }\nCone { }\n",
      "Separator { Cube { } Separator { Sphere { radius 2 } Cone { height } } }\n",
      "Separator { Cube { } }\nGroup { Sphere { } Bogus { } }\n",
      "Extended { fields [ SFNode part, MFNode parts ] part Cube { } parts [ Sphere { }, Cone { } ] }\n",
      "DEF Self Group { USE Self Cube { } }\n",
      "Separator { Cube { }\n",
  };
  for (const std::string& text : cases) EXPECT_EQ(blocksLeftBy(text), 0) << text;
}

}  // namespace
