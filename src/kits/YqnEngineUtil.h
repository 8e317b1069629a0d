// Helpers for the engines and time curves of an animation. Time curves are
// not kept in this version: the look-ups find nothing and the curve makers
// make nothing; only emptying an engine list does its work.
#pragma once

#include <Inventor/SbString.h>

class SoEngine;
class SoField;
class SoMFEngine;
class SoType;

class YqnEngineUtil {
 public:
  static SoEngine* defaultTimeCurve(SoType type, SoField* from, SoField* to, int count,
                                    const char* name);
  static SoEngine* defaultTimeCurve(SoType type, SoType valueType, int count);
  static void addTimeCurveValue(SoEngine* curve, float value);
  static int setTimeCurveValue(float value, SoField* a, SoField* b, SoField* c, SoField* d,
                               SoField* e, int count);
  static int getEngine(SoMFEngine& engines, const char* name, int start);
  static int disconnectEngine(SoEngine* engine);
  static SoEngine* getConnectedEngine(SoField* field);
  static const char* getConnectedEngineName(SoField* field, int count);
  static SbString getEngineName(SoEngine* engine, int count);
  // Without a name every entry, last first, is disconnected and the list
  // emptied; with one, the entries found by getEngine go.
  static void destroyEngine(SoMFEngine& engines, const char* name);
};
