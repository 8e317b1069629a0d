#include "store/StoreHooks.h"

#include "store/DisplaySettings.h"
#include "toolkit/ProgramState.h"

namespace {

void NoWindows() {}
void SwitchViewportSetting() { NoViewports = NoViewports == 1 ? 3 : 1; }
Polygon *NoPolygonUnderPointer(View *) { return nullptr; }
void NoCompanionWindows(int) {}

[[noreturn]] void NoStoreWindows() {
  ErrorMessage("The store's windows were used before the start-up registered them");
  KillProgram(KillFatalError);
}
void UnregisteredTitle() { NoStoreWindows(); }
void UnregisteredMerge(const char *) { NoStoreWindows(); }
void UnregisteredMergeLock() { NoStoreWindows(); }

}  // namespace

// Entries go by position and must keep StoreHookTable's order; NoWindows serves both
// DirtyModelWindows and DirtyTextureGizmo.
StoreHookTable StoreHooks = {NoWindows,         SwitchViewportSetting, NoPolygonUnderPointer,
                           NoCompanionWindows, NoWindows,             UnregisteredTitle,
                           UnregisteredMerge,  UnregisteredMergeLock};
