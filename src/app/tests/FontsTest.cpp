// The installation's fonts: Tarvo points Inventor at them unless the user
// named another folder, and each name the modeller offers draws 3D text,
// the Helvetica and Courier faces apart from the fallback.
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "SceneTestSetup.h"
#include "YqmXt.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// Measures the x extent of the sample as 3D text at size 1, so the thresholds in the test are
// fractions of the font size. Text without any geometry counts as width 0.
float widthOf(const char* fontName, const char* sample = "Tarvo Wig") {
  SoSeparator* root = new SoSeparator;
  // Without this reference, applying the action would bring the count back to zero and delete the
  // scene.
  root->ref();
  SoFont* font = new SoFont;
  font->name = fontName;
  font->size = 1.0f;
  root->addChild(font);
  SoText3* text = new SoText3;
  text->string = sample;
  root->addChild(text);
  SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
  box.apply(root);
  root->unref();
  if (box.getBoundingBox().isEmpty()) return 0;
  float x, y, z;
  box.getBoundingBox().getSize(x, y, z);
  return x;
}

TEST(InstalledFonts, EveryOfferedNameDrawsTextInItsOwnFace) {
  std::string stage = tvtest::stageDir();
  setenv("VADADEVIZ", stage.c_str(), 1);
  setenv("FL_FONT_PATH", "/somewhere/of/the/users", 1);
  YqmXt::useInstalledFonts();
  EXPECT_STREQ(getenv("FL_FONT_PATH"), "/somewhere/of/the/users") << "the user's folder is kept";
  // The variable has to go first, as the call above has just shown that a value already set is
  // kept. It stays unset through the next case, so the last call starts from nothing.
  unsetenv("FL_FONT_PATH");
  setenv("VADADEVIZ", "/no/installation/here", 1);
  YqmXt::useInstalledFonts();
  EXPECT_EQ(getenv("FL_FONT_PATH"), nullptr) << "without the fallback face Inventor keeps its own folder";
  setenv("VADADEVIZ", stage.c_str(), 1);
  YqmXt::useInstalledFonts();
  ASSERT_NE(getenv("FL_FONT_PATH"), nullptr);
  EXPECT_EQ(std::string(getenv("FL_FONT_PATH")), stage + "/fonts");

  // Comes after FL_FONT_PATH is settled, so the text below is measured with the installation's
  // folder in place.
  initSceneClasses();
  const char* names[21] = {"Utopia-Regular", "Utopia-Italic", "Utopia-Bold", "Utopia-BoldItalic", "Helvetica",
                           "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique", "Helvetica-Narrow",
                           "Helvetica-Narrow-Bold", "Helvetica-Narrow-Oblique", "Helvetica-Narrow-BoldOblique",
                           "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique", "Symbol",
                           "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // An empty outline would give 0 and fail here. A fallback face would pass, which is why the
    // font file is checked separately above.
    EXPECT_TRUE(tvtest::fileExists(stage + "/fonts/" + name));
    // Symbol has no Latin letters: its digits and signs show it.
    EXPECT_GT(widthOf(name, "123 +="), 0.5f);
  }
  float fallback = widthOf("Utopia-Regular");
  // Establishes that a missing face measures exactly like Utopia-Regular. The differences checked
  // next therefore show that Helvetica and Courier were really found and not replaced.
  EXPECT_FLOAT_EQ(widthOf("No-Such-Font"), fallback) << "an unknown name falls back to Utopia-Regular";
  EXPECT_GT(std::abs(widthOf("Helvetica") - fallback), 0.05f);
  EXPECT_GT(std::abs(widthOf("Courier") - fallback), 0.05f);
  EXPECT_GT(std::abs(widthOf("Helvetica-Narrow") - widthOf("Helvetica")), 0.05f);
}

}  // namespace
