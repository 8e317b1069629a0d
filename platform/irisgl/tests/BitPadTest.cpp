// The bit-pad: its packets, and a tablet on a pseudo-terminal whose reports
// join the queue with their valuators.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

#include "irisgl/bitpad.h"
#include "irisgl/gl.h"

namespace {

using irisgl::BitPadDecoder;
using irisgl::BitPadReport;

std::vector<BitPadReport> Decode(const std::vector<uint8_t> &bytes) {
  BitPadDecoder d;
  std::vector<BitPadReport> out;
  for (uint8_t b : bytes) {
    BitPadReport r;
    if (d.feed(b, &r)) out.push_back(r);
  }
  return out;
}

std::vector<uint8_t> Packet(int button, int pressed, int32_t x, int32_t y) {
  uint8_t p[7];
  irisgl::encodeBitPad(button, pressed, x, y, p);
  return std::vector<uint8_t>(p, p + 7);
}

TEST(BitPad, PacketsDecodeClampAndResynchronise) {
  struct Case {
    int32_t x, y;
    short wantX, wantY;
  } cases[] = {{0, 0, 0, 0},           {123, -456, 123, -456},       {32767, -32768, 32767, -32768},
               {40000, -40000, 32767, -32768}, {(1 << 20) - 1, -(1 << 20), 32767, -32768}};
  for (const Case &c : cases) {
    auto r = Decode(Packet(2, 1, c.x, c.y));
    ASSERT_EQ(r.size(), 1u) << c.x;
    EXPECT_EQ(r[0].button, 2);
    EXPECT_EQ(r[0].pressed, 1);
    EXPECT_EQ(r[0].x, c.wantX);
    EXPECT_EQ(r[0].y, c.wantY);
  }
  // A packet cut short by the next, stray data bytes and a bad first byte
  // are dropped; the packets around them survive.
  std::vector<uint8_t> bytes = {0x05, 0x11};
  auto a = Packet(0, 1, 10, 20), b = Packet(3, 0, -1, 5);
  bytes.insert(bytes.end(), a.begin(), a.begin() + 4);
  bytes.insert(bytes.end(), b.begin(), b.end());
  bytes.push_back(0xc0);  // bits 3-6 set: not a first byte
  bytes.insert(bytes.end(), a.begin() + 1, a.end());
  bytes.insert(bytes.end(), a.begin(), a.end());
  auto r = Decode(bytes);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].button, 3);
  EXPECT_EQ(r[0].pressed, 0);
  EXPECT_EQ(r[0].x, -1);
  EXPECT_EQ(r[1].x, 10);
  EXPECT_EQ(r[1].y, 20);
}

TEST(BitPad, ATabletOnAPseudoTerminalFeedsTheQueueInOrder) {
  noDisplayMode();
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  setenv("TV_BITPAD", ptsname(master), 1);
  for (Device d : {BPAD0, BPAD1, BPAD2, BPAD3}) {
    qdevice(d);
    tie(d, BPADX, BPADY);
  }
  qenter(KEYBD, 'a');  // before the tablet's
  std::vector<uint8_t> bytes = Packet(1, 1, 300, -20);
  auto release = Packet(1, 0, 301, -21);
  bytes.insert(bytes.end(), release.begin(), release.end());
  ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  struct Expected {
    int device;
    short value;
  } expected[] = {{KEYBD, 'a'}, {BPAD1, 1},  {BPADX, 300}, {BPADY, -20},
                  {BPAD1, 0},   {BPADX, 301}, {BPADY, -21}};
  std::vector<Expected> seen;
  // The bytes reach the terminal when the kernel passes them on: wait for
  // them, event by event.
  while (seen.size() < 7) {
    short value = 0;
    if (!qtest()) {
      usleep(1000);
      continue;
    }
    int device = qread(&value);
    seen.push_back({device, value});
  }
  for (size_t i = 0; i < 7; i++) {
    EXPECT_EQ(seen[i].device, expected[i].device) << i;
    EXPECT_EQ(seen[i].value, expected[i].value) << i;
  }
  for (Device d : {BPAD0, BPAD1, BPAD2, BPAD3}) unqdevice(d);
  unsetenv("TV_BITPAD");
  close(master);
}

}  // namespace
