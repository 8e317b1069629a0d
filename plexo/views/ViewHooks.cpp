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

[[noreturn]] void NoDispatch() {
  ErrorMessage("A tool called the program's dispatch before the start-up registered it");
  KillProgram(KillFatalError);
}

// One template fits each signature in the table; no return value is needed because NoDispatch
// never comes back.
template <typename Result, typename... Arguments>
Result NoDispatchYet(Arguments...) {
  NoDispatch();
}

}  // namespace

// Entries match the struct's members by position, and one left out at the end would be null.
ViewHookTable ViewHooks = {
    Unregistered<>, Unregistered<View *>, Unregistered<View *>, Unregistered<>, Unregistered<View *>,
    Unregistered<View *>, Unregistered<>, Unregistered<>, Unregistered<>,
    Unregistered<>, Unregistered<>, Unregistered<>, Unregistered<>, Unregistered<>,
};

ToolDispatchTable ToolDispatch = {
    NoDispatchYet<void, View *, int>, NoDispatchYet<void, View *, int>, NoDispatchYet<int, const MenuEntry *>,
    NoDispatchYet<void>, NoDispatchYet<void>, NoDispatchYet<void>, NoDispatchYet<void>, NoDispatchYet<int, int>,
    NoDispatchYet<MenuEntry *>, NoDispatchYet<MenuEntry *>,
    NoDispatchYet<void, View *>, NoDispatchYet<void, View *, int>, NoDispatchYet<View *>, NoDispatchYet<void>,
    NoDispatchYet<void>, NoDispatchYet<void>, NoDispatchYet<void>,
};
