// Arithmetic on the build's values: floats in kestrelf, 16.16 fixed point
// (depth 24 fraction bits) in kestreli.
#pragma once

#include "kestrel.h"

#ifdef RLDDI_FIXED
inline RLDDIValue vMul(RLDDIValue a, RLDDIValue b) { return fxMul(a, b, 16); }
inline RLDDIValue vDiv(RLDDIValue a, RLDDIValue b) { return fxDiv(a, b, 16); }
inline RLDDIValue vFromInt(int32_t i) { return i * 65536; }
inline RLDDIValue vOne() { return 0x10000; }
inline RLDDIValue vDepth(RLDDIValue z, RLDDIValue w) { return fxDiv(z, w, 24); }
inline double vReal(RLDDIValue v) { return v / 65536.0; }
// Sums of application values wrap in 32 bits, as the chip's adders do.
inline RLDDIValue vAdd(RLDDIValue a, RLDDIValue b) { return RLDDIValue(uint32_t(a) + uint32_t(b)); }
inline RLDDIValue vSub(RLDDIValue a, RLDDIValue b) { return RLDDIValue(uint32_t(a) - uint32_t(b)); }
#else
inline RLDDIValue vMul(RLDDIValue a, RLDDIValue b) { return a * b; }
inline RLDDIValue vDiv(RLDDIValue a, RLDDIValue b) { return a / b; }
inline RLDDIValue vFromInt(int32_t i) { return RLDDIValue(i); }
inline RLDDIValue vOne() { return 1.0f; }
inline RLDDIValue vDepth(RLDDIValue z, RLDDIValue w) { return z / w; }
inline double vReal(RLDDIValue v) { return v; }
inline RLDDIValue vAdd(RLDDIValue a, RLDDIValue b) { return a + b; }
inline RLDDIValue vSub(RLDDIValue a, RLDDIValue b) { return a - b; }
#endif
