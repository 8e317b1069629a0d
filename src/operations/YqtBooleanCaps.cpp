// End caps: the cut segments are chained into closed loops; a loop inside
// another's box becomes its hole; each outer loop with its holes is
// triangulated over the cut points and turned to face along the plane's
// normal, away from the kept part.
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>

#include <unordered_map>
#include <utility>
#include <vector>

#include "YqnFacesUtil.h"
#include "YqtBooleanTool.h"

namespace {

struct Loop {
  std::vector<int32_t> points;  // ended by -1
  int state = 0;                // 0 free, 1 outer boundary, 2 hole
  SbVec3f min, max;
};

void getExtents(const SoMFVec3f& coords, Loop& loop) {
  loop.min = loop.max = coords[loop.points[0]];
  for (int32_t i : loop.points) {
    if (i < 0) break;
    const SbVec3f& p = coords[i];
    for (int k = 0; k < 3; k++) {
      if (p[k] < loop.min[k]) loop.min[k] = p[k];
      if (p[k] > loop.max[k]) loop.max[k] = p[k];
    }
  }
}

bool isWithinBounds(const Loop& inner, const Loop& outer) {
  const float tolerance = 0.001f;
  for (int k = 0; k < 3; k++)
    if (inner.min[k] < outer.min[k] - tolerance || inner.max[k] > outer.max[k] + tolerance)
      return false;
  return true;
}

// The first free loop not lying within another free loop's box, or -1.
int getOuterLoop(const std::vector<Loop>& loops) {
  for (size_t i = 0; i < loops.size(); i++) {
    if (loops[i].state != 0) continue;
    bool inside = false;
    for (size_t j = 0; j < loops.size() && !inside; j++)
      inside = j != i && loops[j].state == 0 && isWithinBounds(loops[i], loops[j]) &&
               !isWithinBounds(loops[j], loops[i]);
    if (!inside) return (int)i;
  }
  return -1;
}

}  // namespace

void YqtBooleanTool::orientCap(SoMFInt32& index, int from) const {
  // The triangulator winds one cap consistently, slivers of points in line
  // included: the cap is turned as a whole by its summed area.
  SbVec3f facing(0, 0, 0);
  for (int i = from; i + 3 < index.getNum(); i += 4) {
    const SbVec3f& a = (*outPoints)[index[i]];
    facing += ((*outPoints)[index[i + 1]] - a).cross((*outPoints)[index[i + 2]] - a);
  }
  if (facing.dot(cutPlane.getNormal()) >= 0.0f) return;
  int32_t* ix = index.startEditing();
  for (int i = from; i + 3 < index.getNum(); i += 4) std::swap(ix[i + 1], ix[i + 2]);
  index.finishEditing();
}

void YqtBooleanTool::healPolygons() {
  int numSegments = (int)segments.size() / 2;
  if (numSegments == 0) return;
  // Which segments touch each point.
  std::unordered_map<int32_t, std::vector<int>> touching;
  touching.reserve((size_t)numSegments * 2);
  for (int s = 0; s < numSegments; s++) {
    touching[segments[2 * s]].push_back(s);
    touching[segments[2 * s + 1]].push_back(s);
  }
  std::vector<char> used((size_t)numSegments, 0);
  std::vector<Loop> loops;
  for (int start = 0; start < numSegments; start++) {
    if (used[start]) continue;
    used[start] = 1;
    Loop loop;
    int32_t first = segments[2 * start], end = segments[2 * start + 1];
    loop.points.push_back(first);
    if (end != first) loop.points.push_back(end);
    for (;;) {
      int next = -1;
      for (int s : touching[end])
        if (!used[s]) {
          next = s;
          break;
        }
      if (next < 0) break;
      used[next] = 1;
      end = segments[2 * next] == end ? segments[2 * next + 1] : segments[2 * next];
      if (end == first) break;
      if (end != loop.points.back()) loop.points.push_back(end);
    }
    // An open chain or a sliver is no opening to close.
    if (loop.points.size() < 3) continue;
    loop.points.push_back(-1);
    getExtents(*outPoints, loop);
    loops.push_back(std::move(loop));
  }

  for (int outer; (outer = getOuterLoop(loops)) >= 0;) {
    loops[outer].state = 1;
    std::vector<const int32_t*> holes;
    for (size_t j = 0; j < loops.size(); j++)
      if (loops[j].state == 0 && isWithinBounds(loops[j], loops[outer])) {
        loops[j].state = 2;
        holes.push_back(loops[j].points.data());
      }
    int from = outIndex->getNum();
    const char* error =
        YqnFacesUtil::triangulate(*outPoints, loops[outer].points.data(),
                                  holes.empty() ? nullptr : holes.data(), (int)holes.size(), *outIndex, 0);
    if (error) {
      outIndex->setNum(from);
      continue;
    }
    orientCap(*outIndex, from);
    numCapLoops++;
  }
}
