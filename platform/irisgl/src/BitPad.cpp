// The bit-pad's packets and its device: opened raw with termios on first
// use, read without blocking as the queue is pumped.
#include "irisgl/bitpad.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "State.h"

namespace irisgl {

namespace {

int32_t Field(const uint8_t* b) {
  int32_t v = int32_t(b[0]) | int32_t(b[1]) << 7 | int32_t(b[2]) << 14;
  if (v & (1 << 20)) v -= 1 << 21;  // the sign of 21 bits
  return v;
}

short Clamp16(int32_t v) { return short(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

int tabletFd = -1;
bool tried = false;
BitPadDecoder decoder;

}  // namespace

int BitPadDecoder::feed(uint8_t byte, BitPadReport* out) {
  if (byte & 0x80) {
    have_ = 0;  // a first byte starts a packet, whatever came before
    if (byte & 0x78) return 0;
  } else if (have_ == 0) {
    return 0;  // in the middle of a packet we did not see begin
  }
  packet_[have_++] = byte;
  if (have_ < 7) return 0;
  have_ = 0;
  out->button = packet_[0] & 3;
  out->pressed = (packet_[0] >> 2) & 1;
  out->x = Clamp16(Field(packet_ + 1));
  out->y = Clamp16(Field(packet_ + 4));
  return 1;
}

void encodeBitPad(int button, int pressed, int32_t x, int32_t y, uint8_t out[7]) {
  out[0] = uint8_t(0x80 | (pressed ? 4 : 0) | (button & 3));
  uint32_t ux = uint32_t(x), uy = uint32_t(y);
  for (int i = 0; i < 3; i++) {
    out[1 + i] = uint8_t((ux >> (7 * i)) & 0x7f);
    out[4 + i] = uint8_t((uy >> (7 * i)) & 0x7f);
  }
}

void openBitPad() {
  if (tried) return;
  tried = true;
  const char* device = getenv("TV_BITPAD");
  if (!device || !*device) return;
  int fd = open(device, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    fprintf(stderr, "Bit pad %s: %s\n", device, strerror(errno));
    return;
  }
  termios t;
  if (tcgetattr(fd, &t) == 0) {
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    tcsetattr(fd, TCSANOW, &t);
  }
  tabletFd = fd;
}

void closeBitPad() {
  if (tabletFd >= 0) close(tabletFd);
  tabletFd = -1;
  tried = false;
  decoder = BitPadDecoder();
}

int bitPadFd() { return tabletFd; }

void pumpBitPad() {
  if (tabletFd < 0) return;
  State& s = state();
  uint8_t bytes[256];
  for (;;) {
    ssize_t n = read(tabletFd, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; i++) {
      BitPadReport r;
      if (!decoder.feed(bytes[i], &r)) continue;
      s.valuator[BPADX] = r.x;
      s.valuator[BPADY] = r.y;
      bitPadButton(BPAD0 + r.button, r.pressed);
    }
  }
}

}  // namespace irisgl
