// Proves that tests can drive a real Motif window with an Inventor viewer on
// the test display.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/Xt/SoXt.h>
#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Xm/Xm.h>

#include <cstdlib>

#include "tvtest/XEvents.h"

TEST(XvfbHarness, OpensAndClosesAnExaminerViewerWithAModel) {
  ASSERT_TRUE(std::getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
  Widget top = SoXt::init("tvharness");
  ASSERT_NE(top, nullptr);
  XtAppContext app = XtWidgetToApplicationContext(top);

  SoInput in;
  ASSERT_TRUE(in.openFile("/usr/share/inventor/data/models/bird.iv"));
  SoSeparator* model = SoDB::readAll(&in);
  ASSERT_NE(model, nullptr);
  // A node read from a file starts with no references. This one belongs to the test and keeps the
  // model alive when the viewer drops its own, until the unref at the end.
  model->ref();

  auto* viewer = new SoXtExaminerViewer(top);
  viewer->setSceneGraph(model);
  viewer->show();
  SoXt::show(top);
  // Showing only queues work for the X server, so events must run before the window and size
  // checks below.
  tvtest::processEvents(app, 300);

  EXPECT_TRUE(XtIsRealized(top));
  EXPECT_NE(XtWindow(viewer->getNormalWidget()), 0u);
  SoCamera* camera = viewer->getCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_GT(camera->focalDistance.getValue(), 0.0f);
  EXPECT_GT(viewer->getSize()[0], 0);

  // The viewer goes before the shell widget it was built in, and the events after that let Xt
  // finish the destruction.
  delete viewer;
  XtDestroyWidget(top);
  tvtest::processEvents(app, 50);
  model->unref();
}
