// Every kit class goes to ASCII and binary scene files under its class name
// with its fields declaration, and comes back with every field.
#include <gtest/gtest.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoLOD.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include <cstdlib>
#include <string>

#include "KitInit.h"
#include "YqnNormTexKit.h"
#include "YqnPhotorealInfoKit.h"
#include "YqnRenderKit.h"
#include "YqnSplineKit.h"
#include "YqnSplineSetKit.h"
#include "YqnTarvoKit.h"
#include "tvtest/ScratchDir.h"

namespace {

class KitFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
  tvtest::ScratchDir dir;

  // Writes the node in one of the two formats and returns the path. The formats have different
  // file names, so a test can write both into the same directory.
  std::string write(SoNode* node, bool binary) {
    std::string path = dir.path() + (binary ? "/kit.bin.iv" : "/kit.iv");
    SoOutput out;
    EXPECT_TRUE(out.openFile(path.c_str()));
    out.setBinary(binary);
    SoWriteAction writer(&out);
    writer.apply(node);
    // The file is closed before its path is handed out, so that a reader finds the complete
    // contents.
    out.closeFile();
    return path;
  }
  // Reads a file that must hold exactly one top-level node, and returns that node without a
  // reference of its own. The caller has to ref it before use and unref it to free it.
  SoNode* read(const std::string& path) {
    SoInput in;
    EXPECT_TRUE(in.openFile(path.c_str()));
    SoSeparator* root = SoDB::readAll(&in);
    EXPECT_NE(root, nullptr);
    // readAll puts what it reads under a separator, so a file with one kit gives a root with one
    // child. A failed read or another number of children gives null, which the callers check for.
    if (!root || root->getNumChildren() != 1) return nullptr;
    SoNode* node = root->getChild(0);
    // Releasing the root also drops its hold on the child. The extra reference keeps the node
    // alive through that, and unrefNoDelete then takes the count back down without deleting it.
    node->ref();
    root->ref();
    root->unref();
    node->unrefNoDelete();
    return node;
  }
};

// Every field of a node, written as text, to compare two nodes field by field.
std::string fieldText(SoNode* node) {
  // Covers the node's own fields and does not go down into its parts. A field that holds a node
  // still adds its name, with nothing after the equals sign, so parts have to be compared
  // separately.
  SoFieldList fields;
  node->getFields(fields);
  std::string text;
  for (int i = 0; i < fields.getLength(); i++) {
    SbName name;
    node->getFieldName(fields[i], name);
    // Node fields are not written out here: writing shared parts through a
    // second output leaves the library's reference marks behind, and the
    // next binary write of the kit then loses them.
    SbString value;
    if (!fields[i]->isOfType(SoSFNode::getClassTypeId())) fields[i]->get(value);
    text += std::string(name.getString()) + "=" + value.getString() + "\n";
  }
  return text;
}

TEST_F(KitFiles, ObjectKitKeepsItsClassFieldsAndParts) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  kit->ref();
  kit->isGrouped = 1;
  kit->isLOD = 1;
  kit->isDuplicate = 1;
  kit->isHidden = 1;
  ((YqnNormTexKit*)kit->getPart("normTex", TRUE))->texCoordType = 3;
  ((YqnRenderKit*)kit->getPart("render", TRUE))->reflect = 0.75f;
  // Asking with TRUE makes a part that is not there yet, so the files have these parts to carry.
  kit->getPart("data", TRUE);
  kit->getPart("alternate", TRUE);
  // The result is not needed; the call is made so that the kit has the axis part that is looked
  // for after reading.
  kit->getAxis();
  // The same kit is written twice, first as text and then as binary, so the second round also
  // shows that the first writing left it whole.
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "ascii");
    std::string path = write(kit, binary);
    if (!binary) {
      std::string text = tvtest::readFile(path);
      // The line breaks, tabs and spaces in these strings are part of the check: they follow the
      // way the fields declaration is wrapped in the text file. A field added or moved in the
      // class changes the expected text.
      EXPECT_NE(text.find("YqnTarvoKit {\n    fields [ SFEnum renderCaching"), std::string::npos);
      EXPECT_NE(text.find("SFShort type, SFShort isGrouped, SFShort isLOD, SFShort isDuplicate,"
                          "\n\t    SFShort isHidden, SFNode coordinate3"),
                std::string::npos)
          << text;
      EXPECT_NE(text.find("YqnNormTexKit {"), std::string::npos);
      EXPECT_NE(text.find("YqnRenderKit {"), std::string::npos);
      EXPECT_NE(text.find("YqnSplineSetKit {"), std::string::npos);
    }
    SoNode* back = read(path);
    ASSERT_NE(back, nullptr);
    back->ref();
    ASSERT_TRUE(back->isOfType(YqnTarvoKit::getClassTypeId()));
    YqnTarvoKit* copy = (YqnTarvoKit*)back;
    // This compares the kit's plain fields; the parts have no value in the text and are looked at
    // one by one below.
    EXPECT_EQ(fieldText(copy), fieldText(kit));
    EXPECT_EQ(copy->isPacked(), 1);
    EXPECT_EQ(((YqnNormTexKit*)copy->getPart("normTex", FALSE))->texCoordType.getValue(), 3);
    EXPECT_FLOAT_EQ(((YqnRenderKit*)copy->getPart("render", FALSE))->reflect.getValue(), 0.75f);
    // With FALSE a missing part comes back as null instead of being made on the spot, so a part
    // lost in the file is noticed.
    EXPECT_NE(copy->getPart("data", FALSE), nullptr);
    EXPECT_NE(copy->getPart("alternate", FALSE), nullptr);
    EXPECT_NE(copy->getPart("axis", FALSE), nullptr);
    back->unref();
  }
  kit->unref();
}

// A level-of-detail object: its levels (placed objects) in an SoLOD that
// the object's wrapper holds. Writing it left inner parts marked unset, and
// copying it afterwards crashed (Save, then Publish or Copy).
TEST_F(KitFiles, AnObjectCanBeCopiedAfterItWasWritten) {
  YqnTarvoKit* whole = YqnTarvoKit::newTarvoKit(YqnTarvoKit::LOD);
  whole->ref();
  SoLOD* levels = new SoLOD;
  // The SoLOD goes into the wrapper while still empty and gets its levels afterwards through the
  // same pointer.
  YqnTarvoKit::setWrapNode(whole, levels);
  for (int i = 0; i < 2; i++) {
    YqnTarvoKit* level = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    ((SoTransform*)level->getPart("transform", TRUE))->translation.setValue(float(i), 0, 0);
    levels->addChild(level);
  }
  std::string file = dir.path() + "/lod.iv";
  // Copies the object and returns the number of levels in the copy. A wrapped node that is missing
  // or not an SoLOD gives -1, so it cannot be mistaken for an SoLOD without children, which gives
  // 0.
  auto copied = [&] {
    SoNode* copy = YqnUtil::copyNode(whole);
    copy->ref();
    SoNode* wrapped = YqnTarvoKit::getWrapNode(copy);
    int count = wrapped && wrapped->isOfType(SoLOD::getClassTypeId())
                    ? ((SoLOD*)wrapped)->getNumChildren()
                    : -1;
    // The levels are counted before this, because the wrapped node is reached through the copy and
    // may go away with it.
    copy->unref();
    return count;
  };
  ASSERT_EQ(YqnUtil::writeFile(file.c_str(), whole, 0, 6), 1);
  EXPECT_EQ(copied(), 2) << "after writing a file";
  SoNode* throughText = YqnUtil::copyNodeWrite(whole);
  ASSERT_NE(throughText, nullptr);
  // Taking and dropping a reference frees the copy; what matters is the state in which making it
  // left the original.
  throughText->ref();
  throughText->unref();
  EXPECT_EQ(copied(), 2) << "after a copy through the scene text";
  whole->unref();
}

TEST_F(KitFiles, PhotorealKitKeepsEveryField) {
  YqnPhotorealInfoKit* kit = new YqnPhotorealInfoKit;
  kit->ref();
  // The values differ from the defaults where a loss should show: width is 389 and imageFile is
  // tarvo.rgb in a new kit, so 640 and out.rgb can only come from the file.
  kit->width = 640;
  kit->imageFile = "out.rgb";
  kit->redContrast = 0.5f;
  kit->minCoord.setValue(0.1f, 0.2f);
  kit->fogColor.setValue(0.25f, 0.5f, 1.0f);
  kit->notifyType = 2;
  kit->notifyEmail = "someone";
  for (bool binary : {false, true}) {
    SoNode* back = read(write(kit, binary));
    ASSERT_NE(back, nullptr);
    back->ref();
    ASSERT_TRUE(back->isOfType(YqnPhotorealInfoKit::getClassTypeId()));
    // One comparison covers the fields set above together with those left at their defaults.
    EXPECT_EQ(fieldText(back), fieldText(kit));
    back->unref();
  }
  kit->unref();
}

TEST_F(KitFiles, PartKitsKeepTheirFields) {
  YqnSplineSetKit* curve = new YqnSplineSetKit;
  curve->ref();
  curve->isJoinEnds = 1;
  YqnSplineKit* piece = new YqnSplineKit;
  piece->numCtrlPts = 4;
  piece->isStartNew = 1;
  // Dropping the list part first means that the next getPart makes a new one, so the piece added
  // to it is the only spline and the count after reading is 1.
  curve->setPart("splineList", nullptr);
  ((SoNodeKitListPart*)curve->getPart("splineList", TRUE))->addChild(piece);
  for (bool binary : {false, true}) {
    SoNode* back = read(write(curve, binary));
    ASSERT_NE(back, nullptr);
    back->ref();
    YqnSplineSetKit* copy = (YqnSplineSetKit*)back;
    EXPECT_EQ(copy->isJoinEnds.getValue(), 1);
    ASSERT_EQ(copy->getNumSplines(), 1);
    EXPECT_EQ(copy->getSpline(0)->numCtrlPts.getValue(), 4);
    EXPECT_EQ(copy->getSpline(0)->isStartNew.getValue(), 1);
    back->unref();
  }
  curve->unref();
}

TEST_F(KitFiles, AFileWithoutSomePhotorealFieldsReadsTheirDefaults) {
  std::string path = dir.path() + "/old.iv";
  // The declaration names just two fields of the class, as a file from a class with fewer fields
  // would.
  tvtest::writeFile(path,
                    "#Inventor V2.1 ascii\n"
                    "YqnPhotorealInfoKit { fields [ SFInt32 width, SFShort shadow ]\n"
                    "  width 100 shadow 0 }\n");
  SoNode* back = read(path);
  ASSERT_NE(back, nullptr);
  back->ref();
  YqnPhotorealInfoKit* kit = (YqnPhotorealInfoKit*)back;
  EXPECT_EQ(kit->width.getValue(), 100);
  EXPECT_EQ(kit->shadow.getValue(), 0);
  // Height and imageDir are not in the file, so they must hold what the constructor gave them.
  EXPECT_EQ(kit->height.getValue(), 267);
  EXPECT_EQ(kit->imageDir.getValue(), SbName("/usr/tmp"));
  back->unref();
}

TEST_F(KitFiles, NewPhotorealKitHasItsDefaults) {
  const char* saved = getenv("LOGNAME");
  // The text is copied because changing the environment may invalidate the pointer from getenv.
  // After that, the pointer is only tested for null, to tell an unset variable from an empty one.
  std::string keep = saved ? saved : "";
  unsetenv("LOGNAME");
  YqnPhotorealInfoKit* kit = new YqnPhotorealInfoKit;
  kit->ref();
  // Without LOGNAME the notify name falls back to root.
  EXPECT_EQ(kit->notifyEmail.getValue(), SbName("root"));
  EXPECT_EQ(kit->width.getValue(), 389);
  EXPECT_EQ(kit->height.getValue(), 267);
  EXPECT_EQ(kit->renderToFile.getValue(), 1);
  EXPECT_EQ(kit->imageFile.getValue(), SbName("tarvo.rgb"));
  EXPECT_EQ(kit->imageFormat.getValue(), SbName("rgb"));
  EXPECT_EQ(kit->samples.getValue(), 3);
  EXPECT_FLOAT_EQ(kit->greenContrast.getValue(), 0.2f);
  EXPECT_FLOAT_EQ(kit->blueContrast.getValue(), 0.4f);
  EXPECT_EQ(kit->gridSize.getValue(), 5);
  EXPECT_FLOAT_EQ(kit->cutOff.getValue(), 0.002f);
  EXPECT_EQ(kit->rayDepth.getValue(), 3);
  EXPECT_EQ(kit->boxFilter.getValue(), 1);
  EXPECT_EQ(kit->maxCoord.getValue(), SbVec2f(0.95f, 0.95f));
  EXPECT_FLOAT_EQ(kit->fogDensity.getValue(), 0.1f);
  EXPECT_EQ(kit->notifyType.getValue(), 1);
  kit->unref();
  // The variable is set before the second kit is made, since the default is looked up again for a
  // new kit.
  setenv("LOGNAME", "tester", 1);
  kit = new YqnPhotorealInfoKit;
  kit->ref();
  EXPECT_EQ(kit->notifyEmail.getValue(), SbName("tester"));
  kit->unref();
  // Puts the environment back for the tests that follow, with an unset variable unset again. The
  // checks above are EXPECTs, which carry on after a failure, so this is still reached.
  if (saved) setenv("LOGNAME", keep.c_str(), 1);
  else unsetenv("LOGNAME");
}

}  // namespace
