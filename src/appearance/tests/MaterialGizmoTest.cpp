// The simple material editor's formulas both ways: from base colour,
// metalness, smoothness and transparency to the material's colours and
// shininess, and back.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoMaterial.h>

#include <cmath>

#include "SoXtMaterialEditorGizmo.h"
#include "YqlMaterialEditor.h"

namespace {

class MaterialGizmo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SoDB::init(); }
  void SetUp() override {
    material = new SoMaterial;
    material->ref();
  }
  void TearDown() override { material->unref(); }
  SoMaterial* material = nullptr;
};

void expectColor(const SbColor& got, double r, double g, double b) {
  EXPECT_NEAR(got[0], r, 1e-6);
  EXPECT_NEAR(got[1], g, 1e-6);
  EXPECT_NEAR(got[2], b, 1e-6);
}

TEST_F(MaterialGizmo, FactorsGiveTheMaterialAndBack) {
  struct Case {
    float r, g, b, metal, smooth, transparency;
  };
  const Case cases[] = {{1.0f, 0.5f, 0.25f, 0.0f, 0.5f, 0.0f}, {0.2f, 0.4f, 1.0f, 1.0f, 1.0f, 0.0f},
                        {1.0f, 0.0f, 0.0f, 0.3f, 0.7f, 0.4f},  {0.5f, 1.0f, 0.5f, 0.6f, 0.2f, 0.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.r << " " << c.g << " " << c.b << " M " << c.metal << " S " << c.smooth
                                      << " T " << c.transparency);
    material->transparency.setValue(c.transparency);
    material->emissiveColor.setValue(0.1f, 0.2f, 0.3f);
    SbColor base(c.r, c.g, c.b);
    SoXtMaterialEditorGizmo::factorsToMaterial(material, base, c.metal, c.smooth);
    double k = 0.8 * c.smooth, T = c.transparency, D = (1 - k) * (1 - T);
    double diffuseScale = D * (1 - c.metal * k), specularScale = (1 - T) - D;
    expectColor(material->diffuseColor[0], c.r * diffuseScale, c.g * diffuseScale, c.b * diffuseScale);
    expectColor(material->ambientColor[0], c.r * diffuseScale * 0.25, c.g * diffuseScale * 0.25,
                c.b * diffuseScale * 0.25);
    expectColor(material->specularColor[0], (1 + c.metal * (c.r - 1)) * specularScale,
                (1 + c.metal * (c.g - 1)) * specularScale, (1 + c.metal * (c.b - 1)) * specularScale);
    EXPECT_NEAR(material->shininess[0], std::pow(c.smooth, 1.2), 1e-6);
    expectColor(material->emissiveColor[0], 0.1, 0.2, 0.3);  // untouched
    EXPECT_FLOAT_EQ(material->transparency[0], c.transparency);
    // And back: the base colour at full value, the metalness and smoothness.
    SbColor back;
    float metal = -1, smooth = -1;
    SoXtMaterialEditorGizmo::materialToFactors(material, back, metal, smooth);
    EXPECT_NEAR(smooth, c.smooth, 1e-5);
    EXPECT_NEAR(metal, c.metal, 1e-5);
    expectColor(back, c.r, c.g, c.b);
  }
}

TEST_F(MaterialGizmo, EdgeCasesOfTheInverse) {
  SbColor base;
  float metal = -1, smooth = -1;
  // Shininess 0: S = 0 and, with no specular share, M = 0.
  material->shininess.setValue(0);
  material->specularColor.setValue(0.9f, 0.1f, 0.1f);
  SoXtMaterialEditorGizmo::materialToFactors(material, base, metal, smooth);
  EXPECT_EQ(smooth, 0.0f);
  EXPECT_EQ(metal, 0.0f);
  // Moving only the colour then gives a purely diffuse material.
  SoXtMaterialEditorGizmo::factorsToMaterial(material, SbColor(0.2f, 0.9f, 0.3f), metal, smooth);
  expectColor(material->specularColor[0], 0, 0, 0);
  expectColor(material->diffuseColor[0], 0.2, 0.9, 0.3);
  // A white diffuse colour gives no estimate: M = 0.
  material->diffuseColor.setValue(1, 1, 1);
  material->shininess.setValue(0.5f);
  material->specularColor.setValue(0.2f, 0.2f, 0.2f);
  SoXtMaterialEditorGizmo::materialToFactors(material, base, metal, smooth);
  EXPECT_EQ(metal, 0.0f);
  // Estimates are clamped: brighter than white-based plastic gives M = 0,
  // darker than a full metal of that colour gives M = 1.
  material->diffuseColor.setValue(0.5f, 0.25f, 0.1f);
  material->specularColor.setValue(1, 1, 1);
  SoXtMaterialEditorGizmo::materialToFactors(material, base, metal, smooth);
  EXPECT_EQ(metal, 0.0f);
  material->specularColor.setValue(0, 0, 0);
  SoXtMaterialEditorGizmo::materialToFactors(material, base, metal, smooth);
  EXPECT_EQ(metal, 1.0f);
}

TEST_F(MaterialGizmo, FullTransparencyMakesEveryColourBlack) {
  material->transparency.setValue(1.0f);
  SoXtMaterialEditorGizmo::factorsToMaterial(material, SbColor(0.8f, 0.6f, 0.4f), 0.5f, 0.5f);
  expectColor(material->diffuseColor[0], 0, 0, 0);
  expectColor(material->ambientColor[0], 0, 0, 0);
  expectColor(material->specularColor[0], 0, 0, 0);
}

// Copying between a per-face material and the working one: a source field
// shorter than the index gives its last value.
TEST_F(MaterialGizmo, CopyingAtAnIndexBeyondAShortFieldTakesItsLastValue) {
  SoMaterial* perFace = material;
  perFace->ambientColor.setValue(0.1f, 0.1f, 0.1f);
  const SbColor diffuse[3] = {SbColor(1, 0, 0), SbColor(0, 1, 0), SbColor(0, 0, 1)};
  perFace->diffuseColor.setValues(0, 3, diffuse);
  perFace->shininess.setValue(0.25f);
  SoMaterial* working = new SoMaterial;
  working->ref();
  YqlMaterialEditor::copyMaterial(working, perFace, 0, 2);
  EXPECT_EQ(working->diffuseColor[0], SbColor(0, 0, 1));
  EXPECT_EQ(working->ambientColor[0], SbColor(0.1f, 0.1f, 0.1f));
  EXPECT_FLOAT_EQ(working->shininess[0], 0.25f);
  // Into index 4 of the per-face material: only diffuse and transparency grow.
  working->diffuseColor.setValue(0.5f, 0.5f, 0.5f);
  YqlMaterialEditor::copyMaterial(perFace, working, 4, 0);
  EXPECT_EQ(perFace->diffuseColor.getNum(), 5);
  EXPECT_EQ(perFace->diffuseColor[4], SbColor(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(perFace->ambientColor.getNum(), 1);
  // The same node, or a missing one, changes nothing.
  YqlMaterialEditor::copyMaterial(perFace, perFace, 0, 4);
  EXPECT_EQ(perFace->diffuseColor[0], SbColor(1, 0, 0));
  YqlMaterialEditor::copyMaterial(nullptr, perFace, 0, 0);
  working->unref();
}

}  // namespace
