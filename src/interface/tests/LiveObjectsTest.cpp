// The windows that list or show objects after the tools that remove or
// replace objects: each window opened after each tool points at live
// objects only.
#include <gtest/gtest.h>
#include <Xm/List.h>

#include <string>
#include <vector>

#include "SceneTestWindow.h"
#include "WindowClose.h"
#include "YqcCommands.h"
#include "YqcMoldDialog.h"
#include "YqcObjectList.h"
#include "YqcPrimitives.h"
#include "YqiTitleBar.h"
#include "YqmMain.h"
#include "YqmObjectList.h"
#include "YqmProjectMgr.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "tvtest/XEvents.h"

using namespace scenetest;

namespace {

class LiveObjects : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start(); }
  void SetUp() override { newScene(); }
  void TearDown() override {
    YqcCancelObjectSelector(nullptr, nullptr, nullptr);
    YqcMoldCancel(nullptr, nullptr, nullptr);
    YqcPrimitivesCancel(nullptr, nullptr, nullptr);
    tvtest::processEvents(app, 30);
  }
  static void settle(int ms = 50) { tvtest::processEvents(app, ms); }
  // Model > Primitives..., the entry chosen, Create.
  static YqnTarvoKit* primitive(const char* name) {
    press(yqiTitlePrimitives);
    settle();
    XmListCallbackStruct call = {};
    call.reason = XmCR_DEFAULT_ACTION;
    call.item = XmStringCreateLocalized((char*)name);
    XtCallCallbacks(yqiPrimitivesList, XmNdefaultActionCallback, &call);
    XmStringFree(call.item);
    settle();
    return manager()->getSelectedObj(-1);
  }
};

TEST_F(LiveObjects, ObjectListAfterMoldOfAPrimitive) {
  ASSERT_NE(primitive("Cylinder"), nullptr);
  YqcPrimitivesCancel(nullptr, nullptr, nullptr);
  answers.push_back(0);  // Ok to "may lose Primitive information"
  press(yqiTitleMold);
  settle(200);
  ASSERT_NE(YqcMoldGetDialog(), nullptr);
  ASSERT_TRUE(closeWindowTitled("Mold", 10));
  ASSERT_TRUE(waitFor([] { return YqcMoldGetDialog() == nullptr; }));
  press(yqiTitleObjectList);
  settle();
  ASSERT_NE(YqcObjectListGetDialog(), nullptr);
  EXPECT_EQ(YqcObjectListLines(), (std::vector<std::string>{"o Cylinder001"}));
}

}  // namespace
