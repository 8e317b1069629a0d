#include "views/ToolSlots.h"

#include "toolkit/ProgramState.h"

int EditMode = 0;
ViewFunction LeftCOGFunc = nullptr, RightCOGFunc = nullptr, LeftGridFunc = nullptr,
             MiddleGridFunc = nullptr, RightGridFunc = nullptr, WorkAreaLeftFunc = nullptr,
             WorkAreaRightFunc = nullptr, LeftClickFunc = nullptr, MiddleClickFunc = nullptr,
             RightClickFunc = nullptr;
ViewKeyFunction COGKeyFunc = nullptr, GridKeyFunc = nullptr, WorkAreaKeyFunc = nullptr,
                KeyCheckFunc = nullptr;
const short *StatusList = nullptr;
const short *GridStatus = nullptr;
int WindowsFrozen = 0;
int DirtyOnTextureChange = 0, DirtyOnLightingChange = 0, DirtyOnMaterialChange = 0;
Window *OffsetGizmo = nullptr;
int OffsetVertexIndex = 0;
double OffsetVertex[3];
int HidingVertices = 0;

int DummyClickFunc(View *) { return 0; }

namespace {

[[noreturn]] void NoDispatch() {
  ErrorMessage("A tool called the program's dispatch before the start-up registered it");
  KillProgram(KillFatalError);
}

template <typename Result, typename... Arguments>
Result Unregistered(Arguments...) {
  NoDispatch();
}

}  // namespace

ToolDispatchCalls ToolDispatch = {
    Unregistered<void, View *, int>, Unregistered<void, View *, int>, Unregistered<int, const MenuEntry *>,
    Unregistered<void>, Unregistered<void>, Unregistered<void>, Unregistered<void>, Unregistered<int, int>,
    Unregistered<MenuEntry *>, Unregistered<MenuEntry *>,
    Unregistered<void, View *>, Unregistered<void, View *>, Unregistered<void, View *>,
    Unregistered<void, View *, int>, Unregistered<View *>, Unregistered<void>, Unregistered<void>,
    Unregistered<void>, Unregistered<void>,
};
