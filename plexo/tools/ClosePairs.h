// Pairs of points closer together than a distance, in linear time for
// points spread over space: each point is compared only with those in its
// own and the neighbouring cells of a grid of that distance.
#pragma once

#include <utility>
#include <vector>

// Every pair (i, j), i < j, of points whose squared distance is below
// t * t (points that are not finite have no pair), sorted by i, then j.
std::vector<std::pair<int, int>> FindClosePairs(const std::vector<double> &xyz, double t);
