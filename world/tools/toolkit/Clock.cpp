/*
 * Measures real and processor time as differences of process tick counts. start takes a base
 * stamp, update adds the ticks since then to the totals saved by the last stop, and the getters
 * call update first, so a running clock reads current and a stopped one stays still.
 */
#include "Clock.h"

#include <sys/times.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace {

float ticks_per_ms = 0.0f;

// The process times; on failure the message through perror, then abort.
clock_t read_times(struct tms* t, const char* message) {
  clock_t now = times(t);
  if (now == static_cast<clock_t>(-1)) {
    perror(message);
    abort();
  }
  return now;
}

}  // namespace

Clock::Clock()
    : started(0), user(0), real(0), user_at_stop(0), real_at_stop(0), processor_stamp(0),
      real_stamp(0) {}

// Does not update o first, so the copy has the times o held at its last update.
Clock::Clock(const Clock& o)
    : Std_Obj(o), started(0), user(o.user), real(o.real), user_at_stop(o.user_at_stop),
      real_at_stop(o.real_at_stop), processor_stamp(o.processor_stamp), real_stamp(o.real_stamp) {}

Clock& Clock::operator=(const Clock& o) {
  started = o.started;
  user = o.user;
  real = o.real;
  user_at_stop = o.user_at_stop;
  real_at_stop = o.real_at_stop;
  processor_stamp = o.processor_stamp;
  real_stamp = o.real_stamp;
  return *this;
}

// The totals at the last stop stay, which lets a second run add to the first; restart clears them
// by calling terminate before.
void Clock::start() {
  started = 1;
  user = 0;
  real = 0;
  reset();
}

void Clock::stop() {
  // Must come before started is cleared, since update leaves a stopped clock alone.
  update();
  started = 0;
  user_at_stop = user;
  real_at_stop = real;
}

void Clock::terminate() {
  started = 0;
  user = real = user_at_stop = real_at_stop = 0;
  processor_stamp = real_stamp = 0;
}

void Clock::restart() {
  terminate();
  start();
}

void Clock::reset() {
  struct tms t;
  real_stamp = read_times(&t, "Clock reset error");
  processor_stamp = t.tms_utime + t.tms_stime;
}

void Clock::update() {
  if (ticks_per_ms == 0.0f) ticks_per_ms = static_cast<float>(sysconf(_SC_CLK_TCK) / 1000.0);
  if (!started) return;
  struct tms t;
  long now = read_times(&t, "Clock update error");
  // With 100 ticks a second ticks_per_ms is 0.1, so 25 ticks give 250 ms.
  real = real_at_stop + static_cast<float>(now - real_stamp) / ticks_per_ms;
  user = user_at_stop + static_cast<float>(t.tms_utime + t.tms_stime - processor_stamp) / ticks_per_ms;
}

float Clock::get_user_elapsed_ms() {
  update();
  return user;
}

float Clock::get_real_elapsed_ms() {
  update();
  return real;
}

std::ostream& operator<<(std::ostream& os, Clock& c) {
  os << "Clock" << (c.is_started() ? " (running)" : " (stopped)");
  os << " real " << static_cast<double>(c.get_real_elapsed_ms()) << " ms";
  os << " user " << static_cast<double>(c.get_user_elapsed_ms()) << " ms" << "\n";
  return os;
}
