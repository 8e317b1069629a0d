/*
 * Plays an animation by moving the ramp field between 0 and 1, from which current frame and time
 * are derived. playFrom wires a counter engine through a calculator into ramp: the time counter
 * runs by the clock, the frame counter advances when triggered. A sensor on ramp reports changes
 * through rampChangedCB, and the counter's sync output reaches loopCB, which starts the next pass
 * or ends play. Setters that would disturb a running pass stop it first, and some resume it
 * afterwards.
 */
#include "YqnControllerKit.h"

#include <Inventor/engines/SoCalculator.h>
#include <Inventor/engines/SoCounter.h>
#include <Inventor/engines/SoTimeCounter.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <algorithm>

#include "YqnMessage.h"

SO_KIT_SOURCE(YqnControllerKit);

namespace {
const float eps = 1e-6f;
bool nearZero(float v) { return v > -eps && v < eps; }
// Snaps values within eps of an end to exactly 0 or 1, as well as clamping those outside.
float limitRamp(float v) { return v < eps ? 0.0f : v > 1.0f - eps ? 1.0f : v; }

// Frames beyond the 16-bit fields are clamped, with a message.
short toFrame(double frame) {
  if (frame > YqnControllerKit::MAX_FRAME) {
    YqnMessage::report(YqnMessage::LOWERED,
                       "Frame %.0f is past the last frame %d; the animation ends there", frame,
                       (int)YqnControllerKit::MAX_FRAME);
    return YqnControllerKit::MAX_FRAME;
  }
  if (frame < -YqnControllerKit::MAX_FRAME) return -YqnControllerKit::MAX_FRAME;
  // The cast drops the fraction: 249.9 becomes 249.
  return (short)frame;
}
}  // namespace

void YqnControllerKit::initClass() {
  SO_KIT_INIT_CLASS(YqnControllerKit, SoInteractionKit, "InteractionKit");
}

// playState is 0 when stopped, 1 when playing forward and 2 when playing backward. The engines
// stay null until the first playFrom, which stop also goes through.
YqnControllerKit::YqnControllerKit()
    : valueChangedCB(nullptr), valueChangedData(nullptr), rampSensor(nullptr),
      loopSensor(nullptr), everyFrame(0), timeCounter(nullptr), frameCounter(nullptr),
      calculator(nullptr), playOption(LOOP), playState(0), playStep(1) {
  SO_KIT_CONSTRUCTOR(YqnControllerKit);
  SO_KIT_ADD_FIELD(frameRate, (0.0f));
  SO_KIT_ADD_FIELD(startFrame, (0));
  SO_KIT_ADD_FIELD(endFrame, (1000));
  SO_KIT_ADD_FIELD(playRange, (0.0f, 1.0f));
  SO_KIT_ADD_FIELD(duration, (10.0f));
  SO_KIT_ADD_FIELD(globalKeys, (nullptr));
  SO_KIT_ADD_FIELD(ramp, (0.0f));
  SO_KIT_ADD_FIELD(loopTrigger, ());
  SO_KIT_INIT_INSTANCE();
}

YqnControllerKit::~YqnControllerKit() {
  // The sensors go first, so that the disconnects below cannot schedule a callback on a kit being
  // destroyed.
  delete rampSensor;
  delete loopSensor;
  if (calculator) ramp.disconnect(), loopTrigger.disconnect();
  for (SoEngine* engine : {(SoEngine*)timeCounter, (SoEngine*)frameCounter, (SoEngine*)calculator})
    if (engine) engine->unref();
}

// ---- conversions ------------------------------------------------------------

float YqnControllerKit::getRamp(int frame) {
  float span = endFrame.getValue() - startFrame.getValue();
  return nearZero(span) ? 0.0f : (frame - startFrame.getValue()) / span;
}

// Adding 0.5 before the cast rounds frames from zero up to the nearest, so a ramp slightly low
// from float error still gives its own frame.
int YqnControllerKit::getFrame(float r) {
  return (int)(startFrame.getValue() + (endFrame.getValue() - startFrame.getValue()) * r + 0.5f);
}

float YqnControllerKit::getTime(int frame) { return duration.getValue() * getRamp(frame); }
int YqnControllerKit::getCurrFrame() { return getFrame(ramp.getValue()); }
float YqnControllerKit::getCurrTime() { return duration.getValue() * ramp.getValue(); }

// ---- settings -------------------------------------------------------------------

int YqnControllerKit::setFrameRate(float rate) {
  // stop clears playState, so the old state is kept to resume in the same direction.
  int state = playState;
  stop();
  frameRate = rate;
  if (!nearZero(rate))
    endFrame = toFrame(startFrame.getValue() + (double)rate * duration.getValue());
  if (state) playFrom(1, state == 1, CURRENT);
  return 1;
}

int YqnControllerKit::setFrame(int position, int frame) {
  stop();
  switch (position) {
    case CURRENT: setCurrRamp(getRamp(frame)); break;
    case START:
    case END:
      setFrameRange(position, frame);
      if (!nearZero(frameRate.getValue()))
        duration = (endFrame.getValue() - startFrame.getValue()) / frameRate.getValue();
      break;
    case PLAY_START:
    case PLAY_END: setPlayRange(position, getRamp(frame)); break;
    default: break;
  }
  return 1;
}

int YqnControllerKit::setTime(int position, float seconds) {
  float r = nearZero(duration.getValue()) ? 0.0f : seconds / duration.getValue();
  switch (position) {
    case CURRENT: setCurrRamp(r); break;
    case PLAY_START:
    case PLAY_END: setPlayRange(position, r); break;
    case END:
      // A duration of zero or less is refused before anything changes.
      if (seconds < eps) return 0;
      duration = seconds;
      // Setting the same rate again recomputes the end frame for the new duration and resumes play
      // if it was running.
      setFrameRate(frameRate.getValue());
      break;
    default: break;
  }
  return 1;
}

// Keeps 0 <= start <= end: with start at 100, an end of 50 becomes 100. The duration is not
// adjusted here; setFrame does that.
int YqnControllerKit::setFrameRange(int position, int frame) {
  if (position == START)
    startFrame = frame < eps ? 0 : frame < endFrame.getValue() ? toFrame(frame) : endFrame.getValue();
  else if (position == END)
    endFrame = frame > startFrame.getValue() ? toFrame(frame) : startFrame.getValue();
  return 1;
}

int YqnControllerKit::setCurrRamp(float value) {
  ramp = limitRamp(value);
  return 1;
}

int YqnControllerKit::setPlayRange(int position, float value) {
  SbVec2f range = playRange.getValue();
  if (position == PLAY_START) range[0] = limitRamp(value);
  else if (position == PLAY_END) range[1] = limitRamp(value);
  else return 1;
  // A running counter keeps its old limits; the new range is read the next time playFrom runs, for
  // example at the next loop.
  playRange = range;
  return 1;
}

int YqnControllerKit::gotoFrame(int position) {
  stop();
  int frame = getCurrFrame();
  switch (position) {
    case START: frame = startFrame.getValue(); break;
    case END: frame = endFrame.getValue(); break;
    case PLAY_START: frame = getFrame(playRange.getValue()[0]); break;
    case PLAY_END: frame = getFrame(playRange.getValue()[1]); break;
    case PREVIOUS: frame--; break;
    // Stepping beyond the range is harmless to the ramp: frame 1001 of 1000 gives 1.001, which
    // setCurrRamp limits to 1.
    case NEXT: frame++; break;
    default: break;
  }
  setCurrRamp(getRamp(frame));
  return 1;
}

int YqnControllerKit::setPlayOption(int option) {
  // Read by loopCB when a pass ends, so a change during play needs no restart.
  playOption = option;
  return 1;
}

int YqnControllerKit::setPlayStep(int step) {
  playStep = step;
  // The step is stored unsigned by direction and negated for backward play, as playFrom does, so
  // the running counter keeps its direction.
  short signedStep = playState == 2 ? -step : step;
  if (everyFrame && frameCounter) frameCounter->step = signedStep;
  else if (!everyFrame && timeCounter) timeCounter->step = signedStep;
  return 1;
}

int YqnControllerKit::setPlayEveryFrame(int on) {
  int state = playState;
  stop();
  everyFrame = on;
  // The restart moves play onto the other counter, continuing from the current frame.
  if (state) playFrom(1, state == 1, CURRENT);
  return 1;
}

int YqnControllerKit::setValueChangedCB(YqnControllerCB* callback, void* data) {
  if (!rampSensor) rampSensor = new SoFieldSensor(rampChangedCB, this);
  rampSensor->detach();
  // A null callback leaves the sensor detached, so ramp changes are no longer reported.
  if (!callback) return 1;
  valueChangedCB = callback;
  valueChangedData = data;
  rampSensor->attach(&ramp);
  return 1;
}

SoEngine* YqnControllerKit::getGlobalKeys() {
  // Makes sure entry 0 exists before it is read; the result is null until an engine is set.
  if (globalKeys.getNum() == 0) globalKeys.set1Value(0, nullptr);
  return globalKeys[0];
}

// ---- playing ------------------------------------------------------------------

int YqnControllerKit::play(int forward) {
  playFrom(1, forward, CURRENT);
  return 1;
}

int YqnControllerKit::stop() {
  playFrom(0, 1, CURRENT);
  return 1;
}

void YqnControllerKit::playFrom(int playing, int forward, int position) {
  playState = !playing ? 0 : forward ? 1 : 2;
  if (!timeCounter) {
    timeCounter = new SoTimeCounter;
    frameCounter = new SoCounter;
    calculator = new SoCalculator;
    // The kit holds its own references, because the disconnects below would otherwise release the
    // engines between plays.
    timeCounter->ref();
    frameCounter->ref();
    calculator->ref();
    timeCounter->on = FALSE;
    loopSensor = new SoFieldSensor(loopCB, this);
  }
  // The old wiring is cut before the counters are changed, so ramp holds its last value.
  // getCurrFrame reads that value below to resume from CURRENT.
  frameCounter->trigger.disconnect();
  calculator->a.disconnect();
  calculator->b.disconnect();
  calculator->c.disconnect();
  ramp.disconnect();
  loopTrigger.disconnect();
  loopSensor->detach();
  if (!playing) return;
  short first = getFrame(playRange.getValue()[0]), last = getFrame(playRange.getValue()[1]);
  // low is the frame a pass starts from in either direction: backward over 0 to 1000 it is 1000,
  // high is 0 and the step is negative.
  short low = forward ? first : last, high = forward ? last : first;
  short step = forward ? playStep : -playStep;
  SoEngineOutput* output;
  SoEngineOutput* sync;
  if (everyFrame) {
    frameCounter->min = low;
    frameCounter->max = high;
    frameCounter->step = step;
    frameCounter->reset = position == CURRENT ? (short)getCurrFrame() : low;
    output = &frameCounter->output;
    sync = &frameCounter->syncOut;
  } else {
    timeCounter->min = low;
    timeCounter->max = high;
    timeCounter->step = step;
    float pass = (playRange.getValue()[1] - playRange.getValue()[0]) * duration.getValue();
    // Passes per second: a play range of 0.25 to 0.75 of 10 seconds takes 5 seconds, so 0.2. An
    // empty pass gets 0 instead of a division by zero.
    timeCounter->frequency = nearZero(pass) ? 0.0f : 1.0f / pass;
    timeCounter->reset = position == CURRENT ? (short)getCurrFrame() : low;
    output = &timeCounter->output;
    sync = &timeCounter->syncOut;
  }
  loopTrigger.connectFrom(sync);
  // Attached after the connection is made, so that connecting is not taken for the end of a pass.
  loopSensor->attach(&loopTrigger);
  float span = endFrame.getValue() - startFrame.getValue();
  calculator->a.connectFrom(output);
  calculator->b = (float)startFrame.getValue();
  // The same conversion as getRamp: frames 100 to 300 give c = 0.005, so frame 150 yields 0.25.
  calculator->c = nearZero(span) ? 0.0f : 1.0f / span;
  calculator->expression = "oa = (a - b) * c";
  // Connected once the inputs and expression are set, so ramp does not pick up values from the
  // previous setup.
  ramp.connectFrom(&calculator->oa);
  // Starts the first count; rampChangedCB triggers the following ones.
  if (everyFrame) frameCounter->trigger.touch();
  else timeCounter->on = TRUE;
}

void YqnControllerKit::rampChangedCB(void* data, SoSensor*) {
  YqnControllerKit* kit = (YqnControllerKit*)data;
  if (kit->valueChangedCB) kit->valueChangedCB(kit->valueChangedData, kit);
  // The next frame is requested only after the callback has handled this one, so slow handling
  // delays play instead of skipping frames.
  if (kit->everyFrame && kit->frameCounter && kit->playState) kit->frameCounter->trigger.touch();
}

void YqnControllerKit::loopCB(void* data, SoSensor*) {
  YqnControllerKit* kit = (YqnControllerKit*)data;
  if (!kit->playState) return;
  int forward = kit->playState == 1;
  switch (kit->playOption) {
    case LOOP: kit->playFrom(1, forward, START); break;
    // Swinging reverses the direction, and START then means the end just reached.
    case SWING: kit->playFrom(1, !forward, START); break;
    // Any other option ends play: gotoFrame stops the engines and returns to the start of the play
    // range.
    default: kit->gotoFrame(PLAY_START); break;
  }
}
