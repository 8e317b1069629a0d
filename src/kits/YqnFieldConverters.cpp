/*
 * These engines convert a value as it passes through a field connection between two different
 * field types. Each one tells SoDB which pair of types it serves; afterwards evaluate reads the
 * input field and writes the converted value to whatever the output is connected to.
 */
#include "YqnFieldConverters.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFFloat.h>

SO_ENGINE_SOURCE(YqnShortToFloats);

void YqnShortToFloats::initClass() {
  SO_ENGINE_INIT_CLASS(YqnShortToFloats, SoFieldConverter, "FieldConverter");
  SoDB::addConverter(SoSFShort::getClassTypeId(), SoMFFloat::getClassTypeId(), getClassTypeId());
}

YqnShortToFloats::YqnShortToFloats() {
  SO_ENGINE_CONSTRUCTOR(YqnShortToFloats);
  SO_ENGINE_ADD_INPUT(input, (0));
  SO_ENGINE_ADD_OUTPUT(output, SoMFFloat);
}

void YqnShortToFloats::evaluate() {
  float value = input.getValue();
  // setValue on a multiple-value field leaves one value, so the list has length 1.
  SO_ENGINE_OUTPUT(output, SoMFFloat, setValue(value));
}

SO_ENGINE_SOURCE(YqnFloatsToFloat);

void YqnFloatsToFloat::initClass() {
  SO_ENGINE_INIT_CLASS(YqnFloatsToFloat, SoFieldConverter, "FieldConverter");
  SoDB::addConverter(SoMFFloat::getClassTypeId(), SoSFFloat::getClassTypeId(), getClassTypeId());
}

YqnFloatsToFloat::YqnFloatsToFloat() {
  SO_ENGINE_CONSTRUCTOR(YqnFloatsToFloat);
  SO_ENGINE_ADD_INPUT(input, (0.0f));
  SO_ENGINE_ADD_OUTPUT(output, SoSFFloat);
}

void YqnFloatsToFloat::evaluate() {
  float value = input.getNum() > 0 ? input[0] : 0.0f;
  SO_ENGINE_OUTPUT(output, SoSFFloat, setValue(value));
}
