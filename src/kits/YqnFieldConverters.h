// Field converters for the connections the animation controller makes
// (counter frame to calculator input, calculator output to the ramp).
// Inventor's own converter creates its input field apart from the engine and
// reaches it through an offset from the engine held in 32 bits; two heap
// blocks further apart than that (as under the address sanitizer's
// allocator) send it to a wild address. These keep both ends inside the
// engine. initClass registers them in place of Inventor's for their pairs.
#pragma once

#include <Inventor/engines/SoFieldConverter.h>
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFShort.h>

class YqnShortToFloats : public SoFieldConverter {
  SO_ENGINE_HEADER(YqnShortToFloats);

 public:
  static void initClass();
  YqnShortToFloats();
  SoSFShort input;
  SoEngineOutput output;  // SoMFFloat
  SoField* getInput(SoType) override { return &input; }
  SoEngineOutput* getOutput(SoType) override { return &output; }

 private:
  ~YqnShortToFloats() override = default;
  void evaluate() override;
};

// Multiple floats to one: the first value, 0 when there is none.
class YqnFloatsToFloat : public SoFieldConverter {
  SO_ENGINE_HEADER(YqnFloatsToFloat);

 public:
  static void initClass();
  YqnFloatsToFloat();
  SoMFFloat input;
  SoEngineOutput output;  // SoSFFloat
  SoField* getInput(SoType) override { return &input; }
  SoEngineOutput* getOutput(SoType) override { return &output; }

 private:
  ~YqnFloatsToFloat() override = default;
  void evaluate() override;
};
