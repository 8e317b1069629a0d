// The animation controller of a project's scene: frame range, frame rate,
// duration, play range and the current position (the ramp, 0 to 1), played
// by scene-database engines: a time counter following the clock, or a frame
// counter stepping once per handled ramp change, feeding a calculator that
// turns frames into the ramp.
#pragma once

#include <Inventor/engines/SoEngine.h>
#include <Inventor/fields/SoMFEngine.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFShort.h>
#include <Inventor/fields/SoSFTrigger.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/nodekits/SoInteractionKit.h>

class SoCalculator;
class SoCounter;
class SoFieldSensor;
class SoSensor;
class SoTimeCounter;
class YqnControllerKit;

typedef void YqnControllerCB(void* data, YqnControllerKit* kit);

class YqnControllerKit : public SoInteractionKit {
  SO_KIT_HEADER(YqnControllerKit);

 public:
  enum PlayOption { LOOP = 0, SWING = 1, ONCE = 2 };
  enum Position { START = 0, END = 1, PLAY_START = 2, PLAY_END = 3, PREVIOUS = 4, CURRENT = 6,
                  NEXT = 7 };
  // The largest frame the 16-bit frame fields hold.
  enum { MAX_FRAME = 32767 };

  SoSFFloat frameRate;
  SoSFShort startFrame;
  SoSFShort endFrame;
  SoSFVec2f playRange;
  SoSFFloat duration;
  SoMFEngine globalKeys;
  SoSFFloat ramp;
  SoSFTrigger loopTrigger;

  YqnControllerKit();
  static void initClass();

  int setFrameRate(float rate);
  int setFrame(int position, int frame);
  int setTime(int position, float seconds);
  int setFrameRange(int position, int frame);
  int setCurrRamp(float value);
  int setPlayRange(int position, float value);
  float getRamp(int frame);
  int getFrame(float rampValue);
  float getTime(int frame);
  int getCurrFrame();
  float getCurrTime();
  int gotoFrame(int position);
  int play(int forward);
  int stop();
  int setPlayEveryFrame(int on);
  int setPlayOption(int option);
  int setPlayStep(int step);
  int setValueChangedCB(YqnControllerCB* callback, void* data);
  SoEngine* getGlobalKeys();

  int getPlayState() const { return playState; }
  // The play engines, null until the first play or stop.
  SoTimeCounter* getTimeCounter() const { return timeCounter; }
  SoCounter* getFrameCounter() const { return frameCounter; }

 protected:
  virtual ~YqnControllerKit();

 private:
  void playFrom(int playing, int forward, int position);
  static void rampChangedCB(void* data, SoSensor*);
  static void loopCB(void* data, SoSensor*);

  YqnControllerCB* valueChangedCB;
  void* valueChangedData;
  SoFieldSensor* rampSensor;
  SoFieldSensor* loopSensor;
  int everyFrame;
  SoTimeCounter* timeCounter;
  SoCounter* frameCounter;
  SoCalculator* calculator;
  int playOption;
  int playState;
  int playStep;
};
