// 1,000,000 puts, finds and removals of text keys in Hash_Table beside
// std::unordered_map, and 100,000 small boxes put into and walked in the
// split-box tree beside Boost.Geometry's R-tree.
#include <benchmark/benchmark.h>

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

namespace {

const int KEY_COUNT = 1000000;
const int BOX_COUNT = 100000;

const std::vector<std::string>& keys() {
  static std::vector<std::string> k = [] {
    std::vector<std::string> v;
    v.reserve(KEY_COUNT);
    std::mt19937 random(7);
    for (int i = 0; i < KEY_COUNT; ++i) v.push_back("node_" + std::to_string(random()) + "_" + std::to_string(i));
    return v;
  }();
  return k;
}

void BM_Hash_Table_Put_Find_Remove(benchmark::State& state) {
  const std::vector<std::string>& k = keys();
  for (int run = -1; run < 0 || state.KeepRunning(); run = 1) {  // the first run is the warm-up
    Hash_Table<const char*, unsigned int> table(charptr_hash, charptr_equal);
    for (int i = 0; i < KEY_COUNT; ++i) table.put(static_cast<unsigned int>(i), k[i].c_str());
    unsigned long sum = 0;
    for (int i = 0; i < KEY_COUNT; ++i)
      if (table.find(k[i].c_str())) sum += table.found_item();
    for (int i = 0; i < KEY_COUNT; ++i) table.remove(k[i].c_str());
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 3 * KEY_COUNT);
}

void BM_Unordered_Map_Put_Find_Remove(benchmark::State& state) {
  const std::vector<std::string>& k = keys();
  for (int run = -1; run < 0 || state.KeepRunning(); run = 1) {  // the first run is the warm-up
    std::unordered_map<std::string_view, unsigned int> map;
    for (int i = 0; i < KEY_COUNT; ++i) map[k[i]] = static_cast<unsigned int>(i);
    unsigned long sum = 0;
    for (int i = 0; i < KEY_COUNT; ++i) {
      auto found = map.find(k[i]);
      if (found != map.end()) sum += found->second;
    }
    for (int i = 0; i < KEY_COUNT; ++i) map.erase(k[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 3 * KEY_COUNT);
}

const std::vector<Bbox>& boxes() {
  static std::vector<Bbox> b = [] {
    std::vector<Bbox> v;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> position(-9990, 9990), extent(0.5f, 5);
    for (int i = 0; i < BOX_COUNT; ++i) {
      Point p(position(random), position(random), position(random));
      v.push_back(Bbox(p, p + Vector(extent(random), extent(random), extent(random))));
    }
    return v;
  }();
  return b;
}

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
    float c = -9000 + 180.0f * i;
    q.push_back(Bbox(Point(c, c, c), Point(c + 200, c + 200, c + 200)));
  }
  return q;
}

namespace bg = boost::geometry;
using RPoint = bg::model::point<float, 3, bg::cs::cartesian>;
using RBox = bg::model::box<RPoint>;
using RValue = std::pair<RBox, const Bbox*>;

RBox rbox(const Bbox& b) {
  return RBox(RPoint(b[0][0], b[0][1], b[0][2]), RPoint(b[1][0], b[1][1], b[1][2]));
}

long treeVisits = 0, rtreeVisits = 0;

void BM_Split_Box_Tree_Put_And_Walk(benchmark::State& state) {
  const std::vector<Bbox>& b = boxes();
  std::vector<Bbox> q = queries();
  Bbox world(Point(-10000, -10000, -10000), Point(10000, 10000, 10000));
  auto once = [&] {
    Split_Box_Tree<const Bbox*> tree(2, 16, 4, world);
    for (int i = 0; i < BOX_COUNT; ++i) tree.put(&b[i], b[i]);
    long visited = 0;
    tree.apply(Conv<long*>::to_univ(&visited), count_visit);
    for (const Bbox& query : q) tree.apply(Conv<long*>::to_univ(&visited), query, count_visit);
    return visited;
  };
  once();  // warm-up
  for (auto _ : state) treeVisits = once();
  state.SetItemsProcessed(state.iterations() * BOX_COUNT);
}

// The peer: Boost.Geometry's R-tree (quadratic split, 16 a node) filled one
// box at a time, walked whole, then queried with the same boxes.
void BM_Boost_Rtree_Put_And_Walk(benchmark::State& state) {
  const std::vector<Bbox>& b = boxes();
  std::vector<Bbox> q = queries();
  auto once = [&] {
    bg::index::rtree<RValue, bg::index::quadratic<16, 4>> tree;
    for (int i = 0; i < BOX_COUNT; ++i) tree.insert(RValue(rbox(b[i]), &b[i]));
    long visited = 0;
    for (auto it = tree.begin(); it != tree.end(); ++it) ++visited;
    for (const Bbox& query : q)
      for (auto it = tree.qbegin(bg::index::intersects(rbox(query))); it != tree.qend(); ++it) ++visited;
    return visited;
  };
  once();  // warm-up
  for (auto _ : state) rtreeVisits = once();
  state.SetItemsProcessed(state.iterations() * BOX_COUNT);
}

void BM_Split_Box_Tree_Box_Walks(benchmark::State& state) {
  const std::vector<Bbox>& b = boxes();
  std::vector<Bbox> q = queries();
  Bbox world(Point(-10000, -10000, -10000), Point(10000, 10000, 10000));
  Split_Box_Tree<const Bbox*> tree(2, 16, 4, world);
  for (int i = 0; i < BOX_COUNT; ++i) tree.put(&b[i], b[i]);
  for (auto _ : state) {
    long visited = 0;
    for (const Bbox& query : q) tree.apply(Conv<long*>::to_univ(&visited), query, count_visit);
    benchmark::DoNotOptimize(visited);
  }
  state.SetItemsProcessed(state.iterations() * q.size());
}

void BM_Boost_Rtree_Box_Walks(benchmark::State& state) {
  const std::vector<Bbox>& b = boxes();
  std::vector<Bbox> q = queries();
  bg::index::rtree<RValue, bg::index::quadratic<16, 4>> tree;
  for (int i = 0; i < BOX_COUNT; ++i) tree.insert(RValue(rbox(b[i]), &b[i]));
  for (auto _ : state) {
    long visited = 0;
    for (const Bbox& query : q)
      for (auto it = tree.qbegin(bg::index::intersects(rbox(query))); it != tree.qend(); ++it) ++visited;
    benchmark::DoNotOptimize(visited);
  }
  state.SetItemsProcessed(state.iterations() * q.size());
}

}  // namespace

BENCHMARK(BM_Hash_Table_Put_Find_Remove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Unordered_Map_Put_Find_Remove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Split_Box_Tree_Put_And_Walk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Boost_Rtree_Put_And_Walk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Split_Box_Tree_Box_Walks)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_Boost_Rtree_Box_Walks)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

int main(int argc, char** argv) {
  tvbench::describePeer("Hash_Table: std::unordered_map; the split-box tree: Boost.Geometry's R-tree (quadratic, "
                        "16 a node) holding the same boxes; all in this process");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  tvbench::checkCounts("boxes visited", treeVisits, rtreeVisits);
  return tvbench::comparisonStatus();
}
