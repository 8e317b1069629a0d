// 1, 2 and 4 million puts, finds and removals of text keys in Hash_Table,
// taking turns with std::unordered_map; and 100,000, 200,000 and 400,000
// small boxes put into and walked in the split-box tree, and box walks of a
// filled tree, taking turns with Boost.Geometry's R-tree. All in this
// process, a warm-up of each and five rounds, medians and growth.
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Hash_Table.h"
#include "Split_Box_Tree.h"
#include "Std_Compare.h"
#include "tvbench/Compare.h"
#include "tvbench/Turns.h"

namespace {

// The keys and boxes double with each step of main, giving 1, 2 and 4 million keys and 100,000,
// 200,000 and 400,000 boxes.
const int KEY_COUNT = 1000000;  // at 1x
const int BOX_COUNT = 100000;

// The generator has a fixed seed, so a given count always yields the same keys. The index at the
// end keeps keys distinct even where the random number repeats, so no put replaces an earlier one
// and both tables hold count entries.
std::vector<std::string> makeKeys(int count) {
  std::vector<std::string> v;
  v.reserve(size_t(count));
  std::mt19937 random(7);
  for (int i = 0; i < count; ++i) v.push_back("node_" + std::to_string(random()) + "_" + std::to_string(i));
  return v;
}

// The table is given pointers into the strings of k, so k must stay unchanged while the table
// lives. The sum lets main compare the answers with the peer's: with every key found it is
// n(n-1)/2, or 499,999,500,000 for a million keys, which needs a 64-bit long.
unsigned long hashTableRun(const std::vector<std::string>& k) {
  Hash_Table<const char*, unsigned int> table(charptr_hash, charptr_equal);
  const int n = int(k.size());
  for (int i = 0; i < n; ++i) table.put(static_cast<unsigned int>(i), k[i].c_str());
  unsigned long sum = 0;
  // found_item() takes no key and refers to the find just made, so nothing may use the table
  // between the two calls.
  for (int i = 0; i < n; ++i)
    if (table.find(k[i].c_str())) sum += table.found_item();
  for (int i = 0; i < n; ++i) table.remove(k[i].c_str());
  return sum;
}

// Does the same puts, finds and removals in the same order as hashTableRun. The string_view keys
// refer to the text in k instead of copying it, so the peer is not charged for string copies.
unsigned long unorderedMapRun(const std::vector<std::string>& k) {
  std::unordered_map<std::string_view, unsigned int> map;
  const int n = int(k.size());
  for (int i = 0; i < n; ++i) map[k[i]] = static_cast<unsigned int>(i);
  unsigned long sum = 0;
  for (int i = 0; i < n; ++i) {
    auto found = map.find(k[i]);
    if (found != map.end()) sum += found->second;
  }
  for (int i = 0; i < n; ++i) map.erase(k[i]);
  return sum;
}

// Positions stay within 9990 of the origin and extents are at most 5, so no coordinate passes 9995
// and every box lies inside kWorld. Extents of at least 0.5 keep the boxes from being flat.
std::vector<Bbox> makeBoxes(int count) {
  std::vector<Bbox> v;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> position(-9990, 9990), extent(0.5f, 5);
  for (int i = 0; i < count; ++i) {
    Point p(position(random), position(random), position(random));
    v.push_back(Bbox(p, p + Vector(extent(random), extent(random), extent(random))));
  }
  return v;
}
// env carries the address of the caller's counter, wrapped with Conv<long*>::to_univ, and must be
// unwrapped with the same Conv type. The counter is added to and never reset here.
bool count_visit(SUniv* env, SUniv*, const Bbox&) {
  ++*Conv<long*>::from_univ(env);
  return false;
}

// Items are pointers, as the world database's nodes are: the tree's default
// hash takes them by address.

// Query boxes of 200 units a side spread over the world.
std::vector<Bbox> queries() {
  std::vector<Bbox> q;
  for (int i = 0; i < 100; ++i) {
    // The boxes follow the world's diagonal, from -9000 to -8800 for the first and from 8820 to
    // 9020 for the last. The step of 180 is less than the side of 200, so neighbours overlap by 20
    // on each axis and an item there can count twice, for both trees alike.
    float c = -9000 + 180.0f * i;
    q.push_back(Bbox(Point(c, c, c), Point(c + 200, c + 200, c + 200)));
  }
  return q;
}

namespace bg = boost::geometry;
using RPoint = bg::model::point<float, 3, bg::cs::cartesian>;
using RBox = bg::model::box<RPoint>;
using RValue = std::pair<RBox, const Bbox*>;

// Corner 0 becomes the minimum and corner 1 the maximum, the order Boost's box expects; makeBoxes
// and queries both build their boxes low corner first.
RBox rbox(const Bbox& b) {
  return RBox(RPoint(b[0][0], b[0][1], b[0][2]), RPoint(b[1][0], b[1][1], b[1][2]));
}

using RTree = bg::index::rtree<RValue, bg::index::quadratic<16, 4>>;
const Bbox kWorld(Point(-10000, -10000, -10000), Point(10000, 10000, 10000));

// The items are addresses of elements of b, so the vector must not grow or move its elements while
// the tree is in use. The result is the count of the whole walk plus the hits of all the queries,
// which rtreePutAndWalk has to match.
long treePutAndWalk(const std::vector<Bbox>& b, const std::vector<Bbox>& q) {
  Split_Box_Tree<const Bbox*> tree(2, 16, 4, kWorld);
  for (const Bbox& box : b) tree.put(&box, box);
  long visited = 0;
  tree.apply(Conv<long*>::to_univ(&visited), count_visit);
  for (const Bbox& query : q) tree.apply(Conv<long*>::to_univ(&visited), query, count_visit);
  return visited;
}

// The peer: Boost.Geometry's R-tree (quadratic split, 16 a node) filled one
// box at a time, walked whole, then queried with the same boxes.
long rtreePutAndWalk(const std::vector<Bbox>& b, const std::vector<Bbox>& q) {
  RTree tree;
  for (const Bbox& box : b) tree.insert(RValue(rbox(box), &box));
  long visited = 0;
  for (auto it = tree.begin(); it != tree.end(); ++it) ++visited;
  for (const Bbox& query : q)
    for (auto it = tree.qbegin(bg::index::intersects(rbox(query))); it != tree.qend(); ++it) ++visited;
  return visited;
}

}  // namespace

// Each step measures the keys, then filling and walking the trees, then walks alone. The results
// stay in arrays so that a line can show growth from the step before. The exit status comes from
// comparisonStatus, as the results of checkCounts are not used here.
int main() {
  tvbench::describePeer("Hash_Table: std::unordered_map; the split-box tree: Boost.Geometry's R-tree (quadratic, "
                        "16 a node) holding the same boxes; all in this process, taking turns");
  tvbench::TurnsResult keyRuns[3], putRuns[3], walkRuns[3];
  const std::vector<Bbox> q = queries();
  for (int step = 0; step < 3; ++step) {
    int scale = 1 << step;
    double startLoad = tvbench::loadAverageNow();
    {
      // The inner block frees the keys before the boxes are made, so up to four million strings do
      // not take up memory during the tree runs.
      std::vector<std::string> k = makeKeys(KEY_COUNT * scale);
      unsigned long ours = 0, peer = 0;
      // Each run overwrites ours or peer, so the check after the turns compares the last run of
      // each side.
      keyRuns[step] = tvbench::takeTurns([&] { return tvbench::millisecondsOf([&] { ours = hashTableRun(k); }); },
                                      [&] { return tvbench::millisecondsOf([&] { peer = unorderedMapRun(k); }); });
      tvbench::checkCounts("sum of the values found", long(ours), long(peer));
    }
    std::vector<Bbox> b = makeBoxes(BOX_COUNT * scale);
    long ours = 0, peer = 0;
    putRuns[step] = tvbench::takeTurns([&] { return tvbench::millisecondsOf([&] { ours = treePutAndWalk(b, q); }); },
                                    [&] { return tvbench::millisecondsOf([&] { peer = rtreePutAndWalk(b, q); }); });
    tvbench::checkCounts("boxes visited", ours, peer);
    // These trees are filled outside the timed lambdas so that walkRuns covers the queries alone.
    // Both hold pointers into b, which is declared before them and so outlives them.
    Split_Box_Tree<const Bbox*> tree(2, 16, 4, kWorld);
    for (const Bbox& box : b) tree.put(&box, box);
    RTree rtree;
    for (const Bbox& box : b) rtree.insert(RValue(rbox(box), &box));
    walkRuns[step] = tvbench::takeTurns(
        [&] {
          return tvbench::millisecondsOf([&] {
            // The visitor adds to ours through its address, so without this reset the counts of
            // successive runs would pile up.
            ours = 0;
            for (const Bbox& query : q) tree.apply(Conv<long*>::to_univ(&ours), query, count_visit);
          });
        },
        [&] {
          return tvbench::millisecondsOf([&] {
            peer = 0;
            for (const Bbox& query : q)
              for (auto it = rtree.qbegin(bg::index::intersects(rbox(query))); it != rtree.qend(); ++it) ++peer;
          });
        });
    tvbench::checkCounts("boxes found by the walks", ours, peer);
    // The first step has no smaller size to compare with, so it passes a null pointer in place of
    // earlier results.
    tvbench::printTurnsLine(std::to_string(KEY_COUNT * scale) + " keys", keyRuns[step], step ? &keyRuns[step - 1] : nullptr,
                            "ms");
    tvbench::printTurnsLine(std::to_string(BOX_COUNT * scale) + " boxes, put+walk", putRuns[step],
                            step ? &putRuns[step - 1] : nullptr, "ms");
    tvbench::printTurnsLine(std::to_string(BOX_COUNT * scale) + " boxes, 100 walks", walkRuns[step],
                            step ? &walkRuns[step - 1] : nullptr, "ms");
    std::printf("  (load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
  }
  return tvbench::comparisonStatus();
}
