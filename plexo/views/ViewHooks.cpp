#include "views/ViewHooks.h"

#include "toolkit/ProgramState.h"

namespace {

[[noreturn]] void NoViewHook() {
  ErrorMessage("The views called up before the start-up registered their calls");
  KillProgram(KillFatalError);
}

template <typename... Arguments>
void Unregistered(Arguments...) {
  NoViewHook();
}

}  // namespace

ViewCallsUp ViewHooks = {
    Unregistered<>, Unregistered<View *>, Unregistered<View *>, Unregistered<>, Unregistered<View *>,
    Unregistered<View *>, Unregistered<>, Unregistered<>, Unregistered<>,
    Unregistered<>, Unregistered<>, Unregistered<>, Unregistered<>, Unregistered<>,
};
