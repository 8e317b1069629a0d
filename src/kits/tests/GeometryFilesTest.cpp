// Lines, lathe and spline-surface objects written to scene files (text and
// binary) read back with every field of every kit; ivcat reads them too.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include "KitFields.h"
#include "KitInit.h"
#include "YqnLineSetKit.h"
#include "YqnPotterKit.h"
#include "YqnSplineKit.h"
#include "YqnSplineSetKit.h"
#include "YqnSplineSurfCatRomKit.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// Writes a scene with a lines object, a lathe and a spline surface to a file, once as text and
// once as binary, reads it back and compares the fields of the kits. The list of fields is taken
// once from the scene in memory, and both files are held against it. Each file is then given to
// the separate program ivcat, which must manage without the kit classes. The files go into a
// scratch folder that belongs to the fixture.
class GeometryFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
  tvtest::ScratchDir dir;

  std::string write(SoNode* root, bool binary) {
    std::string path = dir.path() + (binary ? "/scene.bin.iv" : "/scene.iv");
    SoOutput out;
    EXPECT_TRUE(out.openFile(path.c_str()));
    // Must be set before anything is written, because the file's header already says which of the
    // two forms follows.
    out.setBinary(binary);
    SoWriteAction writer(&out);
    writer.apply(root);
    // The file has to be closed before the path is returned, as the caller opens it at once and
    // needs all of it on disk.
    out.closeFile();
    return path;
  }
};

TEST_F(GeometryFiles, ObjectsKeepEveryKitField) {
  SoSeparator* root = new SoSeparator;
  root->ref();
  YqnLineSetKit* lines = YqnLineSetKit::newDefault();
  root->addChild(lines);
  YqnPotterKit* lathe = YqnPotterKit::newDefault();
  lathe->setDoTwist(1);
  // Comes after the twist is switched on, so the shape that gets written is built with it.
  lathe->tessellate(nullptr);
  root->addChild(lathe);
  YqnPotterKit* surface = YqnPotterKit::newDefault();
  // The same class serves for both: with this at 0 the kit is the surface object and not the
  // lathe.
  surface->setIsPotter(0);
  root->addChild(surface);
  EXPECT_EQ(YqnTarvoKit::getTypeName(lines), std::string("Lines"));
  EXPECT_TRUE(lines->getPart("shape", FALSE)->isOfType(SoLineSet::getClassTypeId()));
  EXPECT_EQ(((SoCoordinate3*)lines->getPart("coordinate3", FALSE))->point.getNum(), 2);
  // Done before the fields are listed, so whatever this sets is part of the comparison.
  for (int i = 0; i < root->getNumChildren(); i++) YqnTarvoKit::setCache(root->getChild(i), 1, 1);
  std::string before = allKitFields(root);
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    std::string path = write(root, binary);
    SoInput in;
    ASSERT_TRUE(in.openFile(path.c_str()));
    SoSeparator* back = SoDB::readAll(&in);
    ASSERT_NE(back, nullptr);
    back->ref();
    ASSERT_EQ(back->getNumChildren(), 3);
    EXPECT_EQ(allKitFields(back), before);
    YqnSplineSetKit* curve =
        (YqnSplineSetKit*)((SoBaseKit*)back->getChild(0))->getPart("spline", FALSE);
    ASSERT_NE(curve, nullptr);
    // The spline and its set must share one node of control points after reading too. Two equal
    // copies would hold the same values, but moving a point in one would no longer move it in the
    // other.
    EXPECT_EQ(curve->getSpline(0)->getPart("ctrlCoordinate3", FALSE),
              curve->getPart("ctrlCoordinate3", FALSE));
    back->unref();
    // A reader without our classes takes them from the field declarations.
    tvtest::ProgramRun request;
    request.program = "ivcat";
    request.args = {path};
    tvtest::ProgramResult result = tvtest::run(request);
    EXPECT_EQ(result.status, 0) << result.err;
    // The class names must still be in what ivcat prints, which shows that it kept the kits and
    // did not drop them as unknown.
    EXPECT_NE(result.out.find("YqnPotterKit"), std::string::npos);
    EXPECT_NE(result.out.find("YqnLineSetKit"), std::string::npos);
  }
  root->unref();
}

}  // namespace
