#include "shell/StartUp.h"

#include "shell/Actions.h"
#include "shell/Defaults.h"
#include "toolkit/Settings.h"
#include "views/ToolSlots.h"

namespace {

MenuEntry *TheViewMenu() { return ViewMenu; }
MenuEntry *TheSettingsMenu() { return MainSettingsMenu; }

}  // namespace

void ConnectSubsystems() {
  SetSettingsWriter(WriteDefaults);
  ToolDispatch.CheckSafeKeys = CheckSafeKeys;
  ToolDispatch.DealWithPopup = DealWithPopup;
  ToolDispatch.DoPopup = DoPopup;
  ToolDispatch.ClearControl = ClearControl;
  ToolDispatch.ClearGridControl = ClearGridControl;
  ToolDispatch.FreezeSmallWindows = FreezeSmallWindows;
  ToolDispatch.ChangeObjectIsolation = ChangeObjectIsolation;
  ToolDispatch.SimpleMenuCheck = SimpleMenuCheck;
  ToolDispatch.ViewMenu = TheViewMenu;
  ToolDispatch.MainSettingsMenu = TheSettingsMenu;
  ToolDispatch.StartLeftModel = StartLeftModel;
  ToolDispatch.StartMiddleModel = StartMiddleModel;
  ToolDispatch.StartRightModel = StartRightModel;
  ToolDispatch.CheckModelKey = CheckModelKey;
  ToolDispatch.MainView = MainView;
  ToolDispatch.SetVertexMode = SetVertexMode;
  ToolDispatch.SetPolygonMode = SetPolygonMode;
  ToolDispatch.AddSingleObjectMenu = AddSingleObjectMenu;
  ToolDispatch.AddSceneModeMenu = AddSceneModeMenu;
}
