/*
 * Checks that Inventor still finds nodes by name after YqmNameTables::widen has enlarged its
 * tables. A single test runs the steps in order: names are given first, the tables are widened,
 * and then old names are looked up and names are changed, cleared, freed and newly given.
 */
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoLists.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>

#include <string>
#include <vector>

#include "YqmNameTables.h"

// The wider tables keep every name given before, and names given, changed
// and taken away after work as before.
TEST(NameTables, WideningKeepsEveryNameAndNamesStillWork) {
  SoDB::init();
  std::vector<SoNode*> nodes;
  for (int i = 0; i < 600; i++) {
    SoNode* node = i % 3 ? (SoNode*)new SoCube : (SoNode*)new SoSeparator;
    node->ref();
    // Two nodes share a name: 5 and 305 both become widen5, hence the count of 2 expected below.
    node->setName(("widen" + std::to_string(i % 300)).c_str());
    nodes.push_back(node);
  }
  YqmNameTables::widen(1021);
  EXPECT_EQ(YqmNameTables::buckets(), 1021);
  YqmNameTables::widen(509);
  EXPECT_EQ(YqmNameTables::buckets(), 1021) << "never narrowed";
  for (int i = 0; i < 600; i++) {
    std::string name = "widen" + std::to_string(i % 300);
    EXPECT_EQ(nodes[i]->getName(), SbName(name.c_str()));
    SoNodeList named;
    EXPECT_EQ(SoNode::getByName(name.c_str(), named), 2) << name;
  }
  nodes[0]->setName("renamed");
  EXPECT_EQ(SoNode::getByName("renamed"), nodes[0]);
  // Node 300 still carries widen0 after node 0 was renamed.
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
