// The bit-pad digitiser: a serial tablet with a four-button puck, on the
// device that the setting TV_BITPAD names (a serial port or a terminal;
// unset or empty: no tablet). Once a program queues one of BPAD0 to BPAD3,
// the device is opened raw and its packets join the one event queue in the
// order they arrive: each press or release of a puck button is the button's
// event, followed by the valuators tied to it (BPADX, BPADY).
//
// A packet is 7 bytes:
//   byte 0      1 0 0 0 0 P B B   P 1 pressed, 0 released; B B the button 0-3
//   bytes 1-3   x, 21-bit two's complement, 7 bits a byte, lowest first
//   bytes 4-6   y, likewise
// Only the first byte has its top bit set, so a reader that starts in the
// middle finds the next packet; a packet whose first byte has any of bits
// 3-6 set, or that a new first byte cuts short, is dropped. x and y are
// clamped to 16 bits (-32768 to 32767).
#pragma once

#include <cstddef>
#include <cstdint>

namespace irisgl {

struct BitPadReport {
  int button;   // 0-3
  int pressed;  // 1 press, 0 release
  short x, y;
};

class BitPadDecoder {
 public:
  // 1 when the byte completes a packet, which is written to `out`.
  int feed(uint8_t byte, BitPadReport* out);

 private:
  uint8_t packet_[7] = {};
  int have_ = 0;
};

// The 7 bytes of a report (x and y as given, before any clamping).
void encodeBitPad(int button, int pressed, int32_t x, int32_t y, uint8_t out[7]);

}  // namespace irisgl
