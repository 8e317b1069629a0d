// A stopwatch of real and processor time in milliseconds. A clock stopped
// and started again goes on from its totals at the last stop.
#pragma once

#include <iosfwd>

#include "Std_Obj.h"

class Clock : public Std_Obj {
 public:
  STD_OBJ_IDENTITY(Clock, "Clock", Std_Obj)

  Clock();
  // The copy is stopped.
  Clock(const Clock& o);
  Clock& operator=(const Clock& o);

  void start();
  void stop();
  // Every field back to 0.
  void terminate();
  // A fresh run from zero.
  void restart();
  int is_started() const { return started; }
  // Takes the process times as the base of the current run.
  void reset();
  // Brings the times of a running clock up to date.
  void update();

  float get_user_elapsed_ms();
  float get_real_elapsed_ms();

 private:
  int started;
  float user;
  float real;
  float user_at_stop;
  float real_at_stop;
  long processor_stamp;
  long real_stamp;
};

std::ostream& operator<<(std::ostream& os, Clock& c);
