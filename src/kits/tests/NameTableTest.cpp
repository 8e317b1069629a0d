#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoLists.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include <chrono>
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

// Seconds a node to name `count` new nodes, each under a new name of its
// own; every name finds its node afterwards.
double secondsANaming(int count, const char* prefix) {
  std::vector<SoNode*> nodes;
  std::vector<std::string> names;
  for (int i = 0; i < count; i++) {
    nodes.push_back(new SoGroup);
    nodes.back()->ref();
    names.push_back(prefix + std::to_string(i));
  }
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; i++) nodes[i]->setName(names[i].c_str());
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  int lost = 0;
  for (int i = 0; i < count; i++) lost += SoNode::getByName(names[i].c_str()) != nodes[i];
  EXPECT_EQ(lost, 0) << "of " << count << " named nodes";
  for (SoNode* node : nodes) node->unref();
  return took.count() / count;
}

// Naming stays as quick a node with many thousands named: it does not grow
// with the named nodes (it would, 4 times from the first count to the
// second, with a table of few chains).
TEST(NameTable, NamingManyNodesGrowsWithTheirCountOnly) {
  SoDB::init();
  YqnNameTable::widen();
  // Both counts are timed from the same start: the tables and the heap as
  // many namings leave them.
  secondsANaming(200000, "start");
  double few = secondsANaming(50000, "few");
  double many = secondsANaming(200000, "many");
  EXPECT_LT(many, 3 * few) << "seconds a node: " << few << " for 50,000, " << many << " for 200,000";
}

}  // namespace
