#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoLists.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <string>
#include <vector>

#include "YqnNameTable.h"

namespace {

// The wider tables keep every name given before, and names given, changed
// and taken away after work as before.
TEST(NameTable, WideningKeepsEveryNameAndNamesStillWork) {
  SoDB::init();
  std::vector<SoNode*> nodes;
  for (int i = 0; i < 600; i++) {
    SoNode* node = i % 3 ? (SoNode*)new SoCube : (SoNode*)new SoSeparator;
    node->ref();
    node->setName(("widen" + std::to_string(i % 300)).c_str());
    nodes.push_back(node);
  }
  const int wider = YqnNameTable::chains() * 2 + 1;
  YqnNameTable::widen(wider);
  EXPECT_EQ(YqnNameTable::chains(), wider);
  YqnNameTable::widen(wider / 2);
  EXPECT_EQ(YqnNameTable::chains(), wider) << "never narrowed";
  for (int i = 0; i < 600; i++) {
    std::string name = "widen" + std::to_string(i % 300);
    EXPECT_EQ(nodes[i]->getName(), SbName(name.c_str()));
    SoNodeList named;
    EXPECT_EQ(SoNode::getByName(name.c_str(), named), 2) << name;
  }
  nodes[0]->setName("renamed");
  EXPECT_EQ(SoNode::getByName("renamed"), nodes[0]);
  SoNodeList left;
  EXPECT_EQ(SoNode::getByName("widen0", left), 1);
  nodes[1]->setName("");
  EXPECT_EQ(nodes[1]->getName().getLength(), 0);
  for (SoNode* node : nodes) node->unref();
  EXPECT_EQ(SoNode::getByName("widen5"), nullptr) << "a deleted node leaves no name behind";
  SoCube* later = new SoCube;
  later->ref();
  later->setName("later");
  EXPECT_EQ(SoNode::getByName("later"), later);
  later->unref();
}

// Naming stays as quick a node with many thousands named: no chain of the
// tables holds more than a few entries (with Inventor's own 251 chains,
// naming 200,000 nodes leaves chains of hundreds, walked at every naming).
TEST(NameTable, NamingManyNodesKeepsEveryChainShort) {
  SoDB::init();
  YqnNameTable::widen();
  std::vector<SoNode*> nodes;
  for (int i = 0; i < 200000; i++) {
    nodes.push_back(new SoGroup);
    nodes.back()->ref();
    nodes.back()->setName(("many" + std::to_string(i)).c_str());
  }
  int lost = 0;
  for (int i = 0; i < 200000; i++) lost += SoNode::getByName(("many" + std::to_string(i)).c_str()) != nodes[i];
  EXPECT_EQ(lost, 0) << "of 200,000 named nodes";
  EXPECT_LT(YqnNameTable::longestChain(), 40);
  for (SoNode* node : nodes) node->unref();
}

}  // namespace
