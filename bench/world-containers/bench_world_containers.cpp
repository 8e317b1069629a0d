// 1,000,000 puts, finds and removals of text keys in Hash_Table beside
// std::unordered_map, and 100,000 small boxes put into and walked in the
// split-box tree beside a linear scan.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Hash_Table.h"
#include "Split_Box_Tree.h"
#include "Std_Compare.h"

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
  for (auto _ : state) {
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
  for (auto _ : state) {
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

void BM_Split_Box_Tree_Put_And_Walk(benchmark::State& state) {
  const std::vector<Bbox>& b = boxes();
  std::vector<Bbox> q = queries();
  Bbox world(Point(-10000, -10000, -10000), Point(10000, 10000, 10000));
  for (auto _ : state) {
    Split_Box_Tree<const Bbox*> tree(2, 16, 4, world);
    for (int i = 0; i < BOX_COUNT; ++i) tree.put(&b[i], b[i]);
    long visited = 0;
    tree.apply(Conv<long*>::to_univ(&visited), count_visit);
    for (const Bbox& query : q) tree.apply(Conv<long*>::to_univ(&visited), query, count_visit);
    benchmark::DoNotOptimize(visited);
  }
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

// The peer of the box walks: every box tested against every query.
void BM_Linear_Scan_Box_Walks(benchmark::State& state) {
  const std::vector<Bbox>& b = boxes();
  std::vector<Bbox> q = queries();
  for (auto _ : state) {
    long visited = 0;
    for (const Bbox& query : q)
      for (const Bbox& box : b)
        if (box.is_overlapping(query)) ++visited;
    benchmark::DoNotOptimize(visited);
  }
  state.SetItemsProcessed(state.iterations() * q.size());
}

}  // namespace

BENCHMARK(BM_Hash_Table_Put_Find_Remove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unordered_Map_Put_Find_Remove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Split_Box_Tree_Put_And_Walk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Split_Box_Tree_Box_Walks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Linear_Scan_Box_Walks)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
