// Packing and unpacking a Faces object of 1, 2 and 4 million triangles,
// taking turns with meshoptimizer's stripifier and unstripifier on the same
// triangles; loading an Inventor file of 200, 400 and 800 objects of 5,000
// triangles each into object kits, taking turns with Inventor reading the
// same points and strips as plain separators. All in this process,
// wall-clock, one warm-up of each, five rounds, medians and growth.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <meshoptimizer.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "YqnFacesUtil.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "tvbench/Compare.h"
#include "tvbench/Turns.h"

namespace {

// A grid of quads in row order, two triangles each, unpacked (a, b, c, -1).
std::vector<int32_t> gridTriangles(int columns, int rows) {
  std::vector<int32_t> index;
  // Eight entries a quad: two triangles of three corners and a -1 each.
  index.reserve((size_t)columns * rows * 8);
  for (int row = 0; row < rows; row++)
    for (int col = 0; col < columns; col++) {
      // The grid has one more point than quads in each row, so q lies directly above p in the next
      // row. With 50 columns, row 1 and col 2 give p = 53 and q = 104, hence the triangles 53,
      // 104, 54 and 54, 104, 105, which share the diagonal 104-54 and wind the same way.
      int p = row * (columns + 1) + col, q = p + columns + 1;
      index.insert(index.end(), {p, q, p + 1, -1, p + 1, q, q + 1, -1});
    }
  return index;
}

// Builds an unpacked Faces object over a flat grid, its points numbered row by row as
// gridTriangles expects. The kit comes back with one reference held, which the caller has to
// release with unref.
YqnTarvoKit* gridKit(int columns, int rows) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  kit->ref();
  SoCoordinate3* coords = (SoCoordinate3*)kit->getPart("coordinate3", TRUE);
  // The field gets its full size first, because the pointer from startEditing writes in place and
  // cannot grow it.
  coords->point.setNum((columns + 1) * (rows + 1));
  SbVec3f* points = coords->point.startEditing();
  for (int row = 0; row <= rows; row++)
    for (int col = 0; col <= columns; col++)
      points[row * (columns + 1) + col].setValue((float)col, (float)row, 0);
  coords->point.finishEditing();
  std::vector<int32_t> index = gridTriangles(columns, rows);
  SoIndexedTriangleStripSet* shape = (SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE);
  shape->coordIndex.setValues(0, (int)index.size(), index.data());
  return kit;
}

const int kColumns = 1000, kRows = 500;  // 1,000,000 triangles at 1x

// Replaces the whole index of a kit. setValues alone never shortens a field, so without setNum a
// shorter list would leave the tail of the longer one behind, as when packed strips go back in
// after an unpack.
void setIndex(SoShapeKit* kit, const std::vector<int32_t>& index) {
  SoIndexedTriangleStripSet* shape = (SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE);
  shape->coordIndex.setNum((int)index.size());
  shape->coordIndex.setValues(0, (int)index.size(), index.data());
}

// Triangles a strip index (strips ending at -1) draws, degenerate ones left
// out: counted the same way for our strips and the peer's.
size_t stripTriangles(const int32_t* index, size_t count) {
  // Converting to unsigned turns each -1 into ~0u, the restart index passed to meshopt_unstripify
  // below.
  std::vector<unsigned int> strips(index, index + count);
  std::vector<unsigned int> triangles(meshopt_unstripifyBound(count));
  // meshopt_unstripify returns a number of indices, three per triangle.
  return meshopt_unstripify(triangles.data(), strips.data(), count, ~0u) / 3;
}

// With FALSE, getPart does not create a missing part and may return null, so this is for kits
// whose shape already exists, as gridKit leaves them.
SoIndexedTriangleStripSet* shapeOf(YqnTarvoKit* kit) {
  return (SoIndexedTriangleStripSet*)kit->getPart("shape", FALSE);
}

// Packing and unpacking a grid of columns x rows quads, taking turns with
// meshoptimizer's stripifier and unstripifier on the same triangles.
void compareStrips(int columns, int rows, tvbench::TurnsResult* pack, tvbench::TurnsResult* unpack) {
  const std::vector<int32_t> unpacked = gridTriangles(columns, rows);
  std::vector<unsigned int> triangles;
  // The peer takes a bare triangle list, so the -1 separators are dropped: 1, 2, 3, -1 becomes 1,
  // 2, 3.
  for (int32_t i : unpacked)
    if (i >= 0) triangles.push_back((unsigned int)i);
  const size_t vertices = (size_t)(columns + 1) * (rows + 1);
  YqnTarvoKit* kit = gridKit(columns, rows);
  // Sized for the worst case; only the first `length` entries hold strips after a run.
  std::vector<unsigned int> strips(meshopt_stripifyBound(triangles.size()));
  size_t length = 0;
  *pack = tvbench::takeTurns(
      [&] {
        // Packing overwrites the kit's own index, so every turn has to start again from the loose
        // triangles or later turns would pack strips. The reset stays outside the clock.
        setIndex(kit, unpacked);
        return tvbench::millisecondsOf([&] { YqnFacesUtil::pack(kit); });
      },
      [&] {
        return tvbench::millisecondsOf(
            [&] { length = meshopt_stripify(strips.data(), triangles.data(), triangles.size(), vertices, ~0u); });
      });
  SoMFInt32& index = shapeOf(kit)->coordIndex;
  tvbench::checkCounts("triangles in the strips", (long)stripTriangles(index.getValues(0), index.getNum()),
                       (long)stripTriangles((const int32_t*)strips.data(), length));
  // Copied before the unpack turns begin, since they overwrite the field that `index` refers to.
  std::vector<int32_t> packed(index.getValues(0), index.getValues(0) + index.getNum());
  std::vector<unsigned int> unstripped(meshopt_unstripifyBound(length));
  size_t count = 0;
  *unpack = tvbench::takeTurns(
      [&] {
        // As with packing, each turn needs its strips put back, untimed. Each side unpacks the
        // strips it made itself.
        setIndex(kit, packed);
        return tvbench::millisecondsOf([&] { YqnFacesUtil::unpack(kit); });
      },
      [&] {
        return tvbench::millisecondsOf(
            [&] { count = meshopt_unstripify(unstripped.data(), strips.data(), length, ~0u); });
      });
  // The kit's list takes four entries a triangle with its -1, the peer's three: for 1,000,000
  // triangles, 4,000,000 / 4 against 3,000,000 / 3.
  tvbench::checkCounts("triangles unpacked", (long)shapeOf(kit)->coordIndex.getNum() / 4, (long)count / 3);
  kit->unref();
}

std::string sceneFile, plainSceneFile;

std::string scratchFile() {
  // mkstemp writes the chosen name over the X's, so the pattern must be a writable array. It also
  // creates the file, which is closed at once because Inventor reopens it by path.
  char pattern[] = "/tmp/tarvokits.XXXXXX";
  int fd = mkstemp(pattern);
  if (fd < 0) abort();
  close(fd);
  return pattern;
}

// The root must already be referenced by the caller: applying an action refs and unrefs it, which
// would delete a node with a count of zero.
void writeScene(SoSeparator* root, const std::string& path) {
  SoOutput out;
  if (!out.openFile(path.c_str())) abort();
  SoWriteAction writer(&out);
  writer.apply(root);
  out.closeFile();
}

// Faces objects of 5,000 triangles each, packed, in one ASCII file; and the
// same coordinates and strips as plain separators in another.
void writeSceneFiles(int objects) {
  sceneFile = scratchFile();
  plainSceneFile = scratchFile();
  SoSeparator* root = new SoSeparator;
  SoSeparator* plain = new SoSeparator;
  root->ref();
  plain->ref();
  for (int i = 0; i < objects; i++) {
    YqnTarvoKit* kit = gridKit(50, 50);
    YqnFacesUtil::pack(kit);
    char name[32];
    snprintf(name, sizeof name, "object_%d", i);
    kit->setName(name);
    root->addChild(kit);
    SoSeparator* object = new SoSeparator;
    object->setName(name);
    SoCoordinate3* coordinates = new SoCoordinate3;
    // Assigning the field copies its values, so the plain scene has nodes of its own and shares
    // none with the kit.
    coordinates->point = ((SoCoordinate3*)kit->getPart("coordinate3", FALSE))->point;
    SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
    strips->coordIndex = shapeOf(kit)->coordIndex;
    object->addChild(coordinates);
    object->addChild(strips);
    plain->addChild(object);
    // Drops the reference from gridKit; the one held by root keeps the kit alive until the files
    // are written.
    kit->unref();
  }
  writeScene(root, sceneFile);
  writeScene(plain, plainSceneFile);
  root->unref();
  plain->unref();
}

// Reads a scene and returns its number of objects. readAll hands back a file's single top
// separator without wrapping it, so its children are the objects themselves. The ref and unref
// pair frees the graph, and that freeing falls within the time measured by the caller.
int readObjects(const std::string& path) {
  SoInput input;
  if (!input.openFile(path.c_str())) abort();
  SoSeparator* root = SoDB::readAll(&input);
  if (!root) abort();
  root->ref();
  int objects = root->getNumChildren();
  root->unref();
  return objects;
}

}  // namespace

int main() {
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqnUtil::init();
  tvbench::describePeer("packing: meshopt_stripify; unpacking: meshopt_unstripify of its strips; loading: "
                        "Inventor reading the same points and strips as plain separators; all in this process, "
                        "taking turns, a warm-up of each and five rounds, medians");
  tvbench::TurnsResult pack[3], unpack[3], load[3];
  for (int step = 0; step < 3; step++) {
    // Scales of 1, 2 and 4 give 500, 1,000 and 2,000 rows, so 1, 2 and 4 million triangles, and
    // 200, 400 and 800 objects.
    int scale = 1 << step;
    double startLoad = tvbench::loadAverageNow();
    compareStrips(kColumns, kRows * scale, &pack[step], &unpack[step]);
    // Both files are written before the load turns, so writing is not timed.
    writeSceneFiles(200 * scale);
    int loaded = 0, plain = 0;
    load[step] = tvbench::takeTurns([&] { return tvbench::millisecondsOf([&] { loaded = readObjects(sceneFile); }); },
                                    [&] { return tvbench::millisecondsOf([&] { plain = readObjects(plainSceneFile); }); });
    tvbench::checkCounts("objects loaded", loaded, plain);
    std::string triangles = std::to_string(2 * kColumns * kRows * scale) + " triangles";
    // Each line is given the result of the step before to show growth; the first step has none and
    // passes null.
    tvbench::printTurnsLine("pack " + triangles, pack[step], step ? &pack[step - 1] : nullptr, "ms");
    tvbench::printTurnsLine("unpack " + triangles, unpack[step], step ? &unpack[step - 1] : nullptr, "ms");
    tvbench::printTurnsLine("load " + std::to_string(200 * scale) + " objects", load[step],
                            step ? &load[step - 1] : nullptr, "ms");
    printf("  (load average %.1f before, %.1f after)\n", startLoad, tvbench::loadAverageNow());
    // Removed within the loop because the next step puts new names in both variables, and the old
    // files could no longer be found.
    unlink(sceneFile.c_str());
    unlink(plainSceneFile.c_str());
  }
  return tvbench::comparisonStatus();
}
