// Readers that end the program on bad input, as their programs do, return to
// the fuzz target instead: a target linked with TRAP_EXIT has exit() wrapped
// at link time, and while `trapExit` runs a call, exit throws ProgramExit.
// What the call allocated and still holds when it exits would have been
// released by the end of the program: the leak checker ignores it.
#pragma once

namespace fuzzing {

struct ProgramExit {
  int status;
};

namespace detail {
void startTrap();
void endTrap(bool exited);
}  // namespace detail

// Runs `call`; true when it returned, false when it called exit().
template <class Call>
bool trapExit(Call call) {
  detail::startTrap();
  try {
    call();
  } catch (const ProgramExit&) {
    detail::endTrap(true);
    return false;
  }
  detail::endTrap(false);
  return true;
}

}  // namespace fuzzing
