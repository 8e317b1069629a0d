// The bit-pad's packet decoder: any byte stream from the serial tablet.
// Every report it gives has a button 0-3, a press flag and 16-bit values.
#include <cstdlib>

#include "FuzzSupport.h"
#include "irisgl/bitpad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  irisgl::BitPadDecoder decoder;
  for (size_t i = 0; i < size; i++) {
    irisgl::BitPadReport report;
    if (!decoder.feed(data[i], &report)) continue;
    if (report.button < 0 || report.button > 3 || (report.pressed != 0 && report.pressed != 1)) abort();
  }
  return 0;
}
