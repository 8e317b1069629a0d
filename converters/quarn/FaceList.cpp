/*
 * Works on the faces of an indexed face set: it orients them consistently and outward, divides
 * them into connected bodies, and computes facet and vertex normals. Faces are runs of vertex
 * numbers inside the caller's index array, so turning a face round rewrites that array. An
 * EdgeDict links each edge to the faces on it and drives orientation and the closedness test; a
 * vertex dictionary, built on first use, serves bodies and vertex normals. The edges must have
 * been found before orientation or shape tests, and findBodies must run before extractBody.
 */
#include "FaceList.h"

#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoNormal.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "QuietChanges.h"
#include "VectorIndex.h"

namespace {

// An index outside the coordinates stands for the origin, so bad numbers in a face set do not read
// past the array.
SbVec3f pointAt(const SbVec3f* coords, int coordCount, int32_t index) {
  return index >= 0 && index < coordCount ? coords[index] : SbVec3f(0, 0, 0);
}

// Normals gathered for a normal node; equal normals are shared.
struct NormalTable {
  std::vector<SbVec3f> vectors;
  VectorIndex lookup;
  // The vector is offered under the index it would get. A result below zero means that it is new
  // and now recorded under that index, so it has to be appended at just that place.
  int getIdx(const SbVec3f& v) {
    int index = (int)vectors.size();
    int found = lookup.findOrAdd(v, index, vectors.data());
    if (found >= 0) return found;
    vectors.push_back(v);
    return index;
  }
};

}  // namespace

// ---- Face ----

float Face::findNormal(const SbVec3f* coords, int coordCount) {
  // Sums a cross term over each edge, which also works for concave and slightly bent faces. The
  // unit square (0,0), (1,0), (1,1), (0,1) gives (0,0,2): the direction is the normal by the
  // right-hand rule and the length is twice the area.
  double nx = 0, ny = 0, nz = 0;
  for (int i = 0; i < count; i++) {
    int32_t a = vertices[i], b = vertices[(i + 1) % count];
    if (a == b) continue;
    SbVec3f p = pointAt(coords, coordCount, a), q = pointAt(coords, coordCount, b);
    nx += (double)(p[1] - q[1]) * (p[2] + q[2]);
    ny += (double)(p[2] - q[2]) * (p[0] + q[0]);
    nz += (double)(p[0] - q[0]) * (p[1] + q[1]);
  }
  normal.setValue((float)nx, (float)ny, (float)nz);
  if (orientation == REVERSED) normal.negate();
  float length = normal.length();
  // The length is twice the area, so faces smaller than 5e-6 count as degenerate. Their normal is
  // left unscaled, as dividing by a length near zero would give noise or no number at all.
  degenerate = length < 1e-5f;
  if (!degenerate) normal /= length;
  return length;
}

// Chooses the orientation in which the face runs from a to b. For vertices 4 7 9 and the edge 9 to
// 7, the vertex after 9 is 4 and the one before it is 7, so the face becomes REVERSED. The edge
// must be one of the face's own.
void Face::orientFace(int32_t a, int32_t b) {
  for (int i = 0; i < count; i++) {
    if (vertices[i] != a) continue;
    if (vertices[(i + 1) % count] == b) {
      orientation = AS_STORED;
      return;
    }
    if (vertices[(i + count - 1) % count] == b) {
      orientation = REVERSED;
      return;
    }
  }
  assert(!"v1_i != nv");
  orientation = AS_STORED;
}

// ---- EdgeDict ----

EdgeDict::EdgeDict(int initialSize) {
  assert(initialSize > 0 && "initial_size > 0");
  // A power of two, so that a slot is a shift and a mask away.
  size_ = 2;
  // The shift keeps as many high bits of a 64-bit key as the slot number needs: an initial size of
  // 100 gives 128 slots and a shift of 57, leaving 7 bits. Size and shift must change together.
  shift_ = 63;
  while (size_ < initialSize) size_ *= 2, shift_--;
  entries_ = new Entry[size_];
}

EdgeDict::~EdgeDict() { delete[] entries_; }

int EdgeDict::HashFunc(int32_t lo, int32_t hi) const {
  // Both ends mixed into the high bits, which pick the slot: the edges of a
  // grid of points, numbered row by row, otherwise fall into long runs of
  // neighbouring slots.
  uint64_t key = (uint64_t)(uint32_t)lo << 32 | (uint32_t)hi;
  key *= 0x9E3779B97F4A7C15ull;
  return (int)(key >> shift_);
}

// The ends are sorted, so an edge is found whichever way a face runs along it. Probing stops at an
// empty slot, marked by -1 in both ends; there is one because Enter keeps the table less than half
// full.
EdgeDict::Entry* EdgeDict::Find(int32_t a, int32_t b) {
  int32_t lo = std::min(a, b), hi = std::max(a, b);
  const int mask = size_ - 1;
  for (int slot = HashFunc(lo, hi);; slot = (slot + 1) & mask) {
    Entry& e = entries_[slot];
    if (e.lo == lo && e.hi == hi) return &e;
    if (e.lo == -1 && e.hi == -1) return nullptr;
  }
}

EdgeDict::Entry* EdgeDict::Enter(int32_t a, int32_t b) {
  assert(a != b);
  if (Entry* e = Find(a, b)) return e;
  count_++;
  // The table grows before a slot is chosen, since the hash and the mask both depend on its size.
  // Growing moves the entries, so pointers from earlier calls to Find or Enter do not outlast
  // this.
  if (2 * count_ >= size_) ReHash(2 * size_);
  int32_t lo = std::min(a, b), hi = std::max(a, b);
  const int mask = size_ - 1;
  int slot = HashFunc(lo, hi);
  while (entries_[slot].lo != -1 || entries_[slot].hi != -1) slot = (slot + 1) & mask;
  entries_[slot].lo = lo;
  entries_[slot].hi = hi;
  return &entries_[slot];
}

void EdgeDict::ReHash(int newSize) {
  Entry* old = entries_;
  int oldSize = size_;
  while (size_ < newSize) size_ *= 2, shift_--;
  entries_ = new Entry[size_];
  const int mask = size_ - 1;
  for (int i = 0; i < oldSize; i++) {
    if (old[i].lo == -1 && old[i].hi == -1) continue;
    int slot = HashFunc(old[i].lo, old[i].hi);
    while (entries_[slot].lo != -1 || entries_[slot].hi != -1) slot = (slot + 1) & mask;
    // The entry is copied with the ends of its face chain. These are positions in links_, which
    // growing the table does not touch.
    entries_[slot] = old[i];
  }
  delete[] old;
}

void EdgeDict::Add(Face* face, int32_t a, int32_t b) {
  if (a == b) {
    std::fprintf(stderr, "Warning: Degenerate edge found (v1 = v2 = %d)\n", a);
    return;
  }
  Entry* e = Enter(a, b);
  // Links refer to each other by position because the vector may move as it grows. New ones go to
  // the end of the chain, so the faces of an edge stay in the order in which they were added.
  links_.push_back({face, -1});
  int added = (int)links_.size() - 1;
  if (e->last >= 0)
    links_[e->last].next = added;
  else
    e->first = added;
  e->last = added;
  e->count++;
}

void EdgeDict::OtherFaces(Face* face, int32_t a, int32_t b, SbPList& out) {
  out.truncate(0);
  if (a == b) return;
  if (Entry* e = Find(a, b))
    for (int l = e->first; l >= 0; l = links_[l].next)
      if (links_[l].face != face) out.append(links_[l].face);
}

// ---- FaceList ----

FaceList::FaceList() = default;

// A list that borrows another's edges. It does not go through build, which is what marks a list as
// owner, so its destructor leaves the edge table alone.
FaceList::FaceList(const SbVec3f* coords, EdgeDict* edges) : coords_(coords), edges_(edges) {}

FaceList::FaceList(const SbVec3f* coords, int coordCount, SoIndexedFaceSet* faceSet, bool verbose)
    : coords_(coords), coordCount_(coordCount), faceSet_(faceSet), verbose_(verbose) {
  // The node is held, and its index open for editing, for the life of the list, because the faces
  // point into that index. The destructor ends both.
  faceSet_->ref();
  int n = faceSet_->coordIndex.getNum();
  build(faceSet_->coordIndex.startEditing(), n);
  findEdges();
}

FaceList::FaceList(const SbVec3f* coords, int coordCount, int32_t* index, int n, bool verbose, Build what)
    : coords_(coords), coordCount_(coordCount), verbose_(verbose) {
  build(index, n);
  if (what == Whole) findEdges();
}

void FaceList::build(int32_t* index, int n) {
  owned_ = true;
  entries_ = n;
  int faces = 0;
  // Counts the runs of vertices between -1 entries, where the last run may lack its -1: 0 1 2 -1 3
  // 4 5 6 has two faces. The count has to be exact, since the list keeps pointers into storage_
  // and growth would move the faces. Repeated -1 entries make no empty face.
  for (int i = 0; i < n; i++) faces += index[i] != -1 && (i + 1 == n || index[i + 1] == -1);
  storage_.reserve(faces);  // the faces stay where they are
  for (int i = 0; i < n;) {
    int start = i;
    while (i < n && index[i] != -1) i++;
    if (i > start) {
      storage_.emplace_back();
      Face* f = &storage_.back();
      f->vertices = index + start;
      f->count = i - start;
      append(f);
    }
    i++;
  }
}

void FaceList::findEdges() {
  // The edges are found once, so calling this again costs nothing.
  if (edges_) return;
  // A face set has fewer edges than index entries, and a mesh's faces share
  // most of theirs: the table starts with room for half of the entries as
  // edges and grows when they are more (a smaller table misses the
  // processor's caches less).
  edges_ = new EdgeDict(entries_ + 16);
  int degenerateFaces = 0, degenerateEdges = 0;
  for (int k = 0; k < getLength(); k++) {
    Face* f = face(k);
    // This also decides which faces are degenerate. Such faces add no edges, so orientation does
    // not spread through them, and they count as oriented from the start.
    f->findNormal(coords_, coordCount_);
    if (f->degenerate) {
      f->orientation = Face::AS_STORED;
      degenerateFaces++;
      continue;
    }
    for (int i = 0; i < f->count; i++) {
      int32_t a = f->vertices[i], b = f->vertices[(i + 1) % f->count];
      if (a == b)
        degenerateEdges++;
      else
        edges_->Add(f, a, b);
    }
  }
  if (verbose_ && degenerateFaces) std::fprintf(stderr, "Detected %d degenerate faces\n", degenerateFaces);
  if (verbose_ && degenerateEdges) std::fprintf(stderr, "Detected %d degenerate edges\n", degenerateEdges);
}

FaceList::~FaceList() {
  if (owned_) {
    delete edges_;
    if (faceSet_) {
      {
        // Editing is finished while the notices are held back, and the inner block ends before
        // unref, which may delete the node that `quiet` refers to.
        QuietChanges quiet(faceSet_);
        faceSet_->coordIndex.finishEditing();
      }
      faceSet_->unref();
    }
  }
}

SbVec3f FaceList::point(int32_t index) const { return pointAt(coords_, coordCount_, index); }

// Gives six times the signed volume: each face is cut into a fan of triangles from its first
// vertex, and each triangle adds the triple product of its corners. The result is positive when
// the faces of a closed body point outward. Corners are measured from the mean of the face
// vertices, which keeps the products small for a body far from the origin and brings a flat sheet
// to about zero.
double FaceList::volume() const {
  double mx = 0, my = 0, mz = 0;
  long occurrences = 0;
  for (int k = 0; k < getLength(); k++) {
    const Face* f = face(k);
    if (f->degenerate) continue;
    for (int i = 0; i < f->count; i++) {
      SbVec3f p = point(f->vertices[i]);
      mx += p[0], my += p[1], mz += p[2];
      occurrences++;
    }
  }
  if (occurrences == 0) return 0;
  mx /= occurrences, my /= occurrences, mz /= occurrences;
  double v = 0;
  for (int k = 0; k < getLength(); k++) {
    const Face* f = face(k);
    if (f->degenerate) continue;
    assert(f->orientation != Face::UNKNOWN);
    SbVec3f p0 = point(f->vertices[0]);
    double a[3] = {p0[0] - mx, p0[1] - my, p0[2] - mz};
    for (int i = 1; i + 1 < f->count; i++) {
      SbVec3f pi = point(f->vertices[i]), pj = point(f->vertices[i + 1]);
      double b[3] = {pi[0] - mx, pi[1] - my, pi[2] - mz};
      double c[3] = {pj[0] - mx, pj[1] - my, pj[2] - mz};
      double t = (a[1] * b[2] - a[2] * b[1]) * c[0] + (a[2] * b[0] - a[0] * b[2]) * c[1] +
                 (a[0] * b[1] - a[1] * b[0]) * c[2];
      v += f->orientation == Face::REVERSED ? -t : t;
    }
  }
  return v;
}

void FaceList::reverseOrientation() {
  for (int k = 0; k < getLength(); k++) {
    Face* f = face(k);
    if (f->orientation == Face::REVERSED)
      f->orientation = Face::AS_STORED;
    else if (f->orientation == Face::AS_STORED)
      f->orientation = Face::REVERSED;
  }
}

// Orients every face reachable through shared edges against its neighbour,
// depth first, appending each to this list. Runs on an explicit stack so
// that large meshes cannot exhaust the call stack.
void FaceList::recursivelyOrient(Face* start) {
  // One frame for each face on the current path. It remembers how far the face's edges, and the
  // faces on the current edge, have been visited, so the walk resumes there when the frame is on
  // top again.
  struct Frame {
    Face* face;
    int edge;                 // the next edge to look at
    int other;                // the next face of the current edge, as a link, or -1
    int32_t a, b;
  };
  std::vector<Frame> stack;
  stack.push_back({start, 0, -1, 0, 0});
  while (!stack.empty()) {
    Frame& top = stack.back();
    Face* f = top.face;
    if (top.other >= 0) {
      const EdgeDict::Link& link = edges_->link(top.other);
      // The frame moves on before anything is pushed, because push_back may move the stack and
      // leave `top` dangling.
      top.other = link.next;
      Face* g = link.face;
      if (g == f || g->orientation != Face::UNKNOWN) continue;
      // Neighbours that agree run along their common edge in opposite directions. If f is 0 1 2 as
      // stored, it runs from 1 to 2, so g must run from 2 to 1; a g stored as 1 2 3 becomes
      // REVERSED. When f is itself reversed, the directions swap.
      if (f->orientation == Face::AS_STORED)
        g->orientFace(top.b, top.a);
      else
        g->orientFace(top.a, top.b);
      append(g);
      stack.push_back({g, 0, -1, 0, 0});
      continue;
    }
    if (f->degenerate || top.edge >= f->count) {
      stack.pop_back();
      continue;
    }
    top.a = f->vertices[top.edge];
    top.b = f->vertices[(top.edge + 1) % f->count];
    top.edge++;
    // An edge with equal ends was not entered in the table, so it leads to no neighbour.
    EdgeDict::Entry* entry = top.a == top.b ? nullptr : edges_->Find(top.a, top.b);
    top.other = entry ? entry->first : -1;
  }
}

// Each face without an orientation starts a sheet: it is taken as stored, and the faces reached
// over shared edges are made to agree with it. The sign of the sheet's volume then tells whether
// the whole sheet points inward and has to be turned. Sheets that share no edge are judged
// separately.
void FaceList::orientOutward() {
  for (int k = 0; k < getLength(); k++) {
    Face* f = face(k);
    if (f->orientation != Face::UNKNOWN) continue;
    f->orientation = Face::AS_STORED;
    FaceList sheet(coords_, edges_);
    sheet.coordCount_ = coordCount_;
    sheet.append(f);
    sheet.recursivelyOrient(f);
    double v = sheet.volume();
    // A volume within about 1e-5 of zero says nothing about inside and outside, as with a flat
    // sheet, so such a sheet keeps the stored direction of its first face.
    if (!(v * v < 1.0000000000000002e-10) && v < 0) sheet.reverseOrientation();
  }
}

void FaceList::correctOrientation() {
  for (int k = 0; k < getLength(); k++) {
    Face* f = face(k);
    if (f->orientation != Face::REVERSED) continue;
    // Turns the vertices round in the index array itself: 4 7 9 marked REVERSED becomes 9 7 4
    // marked AS_STORED. The face's normal is not updated here; the functions that deliver normals
    // compute it again.
    std::reverse(f->vertices, f->vertices + f->count);
    f->orientation = Face::AS_STORED;
  }
}

void FaceList::findOrientation() {
  orientOutward();
  correctOrientation();
}

// Clears the two flags and does not set them, and stops as soon as both are false. A list stays
// closed while each edge of its faces, degenerate faces and edges aside, also belongs to another
// face: a cube passes, and with one side missing it fails.
void FaceList::findShapeInfo() {
  for (int k = 0; k < getLength() && (allTriangles || closed); k++) {
    Face* f = face(k);
    if (f->degenerate) continue;
    if (f->count > 3) allTriangles = false;
    for (int i = 0; i < f->count && closed; i++) {
      int32_t a = f->vertices[i], b = f->vertices[(i + 1) % f->count];
      if (a == b) continue;
      EdgeDict::Entry* e = edges_->Find(a, b);
      bool shared = false;
      for (int l = e ? e->first : -1; l >= 0 && !shared; l = edges_->link(l).next) shared = edges_->link(l).face != f;
      if (!shared) closed = false;
    }
  }
}

void FaceList::findFacetNormals(std::vector<SbVec3f>& vectors) {
  vectors.clear();
  // One vector for each face, in list order, so that vector k belongs to face k. Degenerate faces
  // keep their place with a vector that is not of unit length.
  vectors.reserve(getLength());
  for (int k = 0; k < getLength(); k++) {
    face(k)->findNormal(coords_, coordCount_);
    vectors.push_back(face(k)->normal);
  }
}

void FaceList::findFacetNormals(SoNormal* normals) {
  assert(normals != NULL && faceSet_ != NULL && "n != NULL && faceSet != NULL");
  std::vector<SbVec3f> vectors;
  findFacetNormals(vectors);
  QuietChanges quiet(normals);
  normals->vector.setNum(0);
  if (!vectors.empty()) normals->vector.setValues(0, (int)vectors.size(), vectors.data());
}

// Stores the faces at each vertex in one array, with vertexStart_ marking where each vertex
// begins. For triangles 0 1 2 and 2 1 3 the starts are 0 1 3 5 6, so vertex 1 has entries 1 and 2,
// one for each triangle. It is built once: faces appended later would be missing, while turning a
// face round changes nothing in it. Negative vertex numbers are left out.
void FaceList::buildVertexDict() {
  if (hasVertexDict_) return;
  hasVertexDict_ = true;
  int largest = -1;
  for (int k = 0; k < getLength(); k++)
    for (int i = 0; i < face(k)->count; i++) largest = std::max(largest, (int)face(k)->vertices[i]);
  vertexDictSize_ = largest + 1;
  // Counted, then filled in face order.
  vertexStart_.assign((size_t)vertexDictSize_ + 1, 0);
  for (int k = 0; k < getLength(); k++)
    for (int i = 0; i < face(k)->count; i++)
      if (face(k)->vertices[i] >= 0) vertexStart_[face(k)->vertices[i] + 1]++;
  for (int v = 0; v < vertexDictSize_; v++) vertexStart_[v + 1] += vertexStart_[v];
  vertexFaces_.resize(vertexStart_[vertexDictSize_]);
  // A moving copy of the starts tells where the next face of each vertex goes; the starts
  // themselves must stay as they are for lookups.
  std::vector<int> next(vertexStart_.begin(), vertexStart_.end() - 1);
  for (int k = 0; k < getLength(); k++)
    for (int i = 0; i < face(k)->count; i++)
      if (face(k)->vertices[i] >= 0) vertexFaces_[next[face(k)->vertices[i]]++] = face(k);
}

// Numbers the bodies by their first face in the list. Faces belong together when they share a
// vertex number, so touching at one corner is enough, while equal points under different numbers
// do not connect. Repeated calls begin afresh.
int FaceList::findBodies() {
  buildVertexDict();
  for (int k = 0; k < getLength(); k++) face(k)->body = -1;
  bodyFaces_.clear();
  for (int k = 0; k < getLength(); k++) {
    Face* f = face(k);
    if (f->body != -1) continue;
    f->body = (int)bodyFaces_.size();
    bodyFaces_.emplace_back();
    recursivelyMarkBody(f);
  }
  for (int k = 0; k < getLength(); k++) bodyFaces_[face(k)->body].push_back(k);
  return (int)bodyFaces_.size();
}

// Spreads the face's body number to every face that shares a vertex with a
// marked face, on an explicit stack.
void FaceList::recursivelyMarkBody(Face* start) {
  buildVertexDict();
  std::vector<Face*> stack{start};
  while (!stack.empty()) {
    Face* f = stack.back();
    stack.pop_back();
    for (int i = 0; i < f->count; i++) {
      int32_t v = f->vertices[i];
      if (v < 0) continue;
      for (int j = vertexStart_[v]; j < vertexStart_[v + 1]; j++) {
        Face* g = vertexFaces_[j];
        assert(g->body == -1 || g->body == start->body);
        if (g->body != -1) continue;
        // The number is set before the face is pushed, so a face enters the stack once however
        // many vertices it shares.
        g->body = start->body;
        stack.push_back(g);
      }
    }
  }
}

void FaceList::extractBody(int body, std::vector<int>& faceList, std::vector<int>& vertexList) {
  // Resets just the entries of the body extracted before, which saves clearing the whole map for
  // each of many small bodies.
  for (int v : lastVertexList_) vertexMap_[v] = -1;
  if ((int)vertexMap_.size() < vertexDictSize_) vertexMap_.assign(vertexDictSize_, -1);
  faceList = bodyFaces_.at(body);
  vertexList.clear();
  for (int k : faceList)
    for (int i = 0; i < face(k)->count; i++)
      if (face(k)->vertices[i] >= 0) vertexList.push_back(face(k)->vertices[i]);
  // The vertices end up sorted and without repeats, and vertexMap_ gives each its place in that
  // list: a body using 5, 7 and 9 has them mapped to 0, 1 and 2.
  std::sort(vertexList.begin(), vertexList.end());
  vertexList.erase(std::unique(vertexList.begin(), vertexList.end()), vertexList.end());
  for (size_t i = 0; i < vertexList.size(); i++) vertexMap_[vertexList[i]] = (int)i;
  lastVertexList_ = vertexList;
}

void FaceList::findVertexNormals(SoNormal* normals, SoIndexedFaceSet* faceSet, float creaseAngle) {
  std::vector<SbVec3f> vectors;
  std::vector<int32_t> normalIndex;
  findVertexNormals(creaseAngle, vectors, normalIndex);
  QuietChanges quietNormals(normals), quietFaces(faceSet);
  // Emptied first because setValues does not shorten a field, and old normals would remain behind
  // fewer new ones.
  normals->vector.setNum(0);
  if (!vectors.empty()) normals->vector.setValues(0, (int)vectors.size(), vectors.data());
  faceSet->normalIndex.setNum(0);
  if (!normalIndex.empty()) faceSet->normalIndex.setValues(0, (int)normalIndex.size(), normalIndex.data());
}

void FaceList::findVertexNormals(float creaseAngle, std::vector<SbVec3f>& vectors, std::vector<int32_t>& normalIndex) {
  buildVertexDict();
  size_t entries = 0;
  for (int k = 0; k < getLength(); k++) entries += face(k)->count + 1;
  // One array serves all faces, sized in advance because each face keeps a pointer into it. It has
  // one spare entry for each face, matching the -1 that ends the face in the output.
  normalIndices_.assign(entries, -1);
  for (int k = 0, at = 0; k < getLength(); k++) {
    Face* f = face(k);
    f->findNormal(coords_, coordCount_);
    f->normalIndices = normalIndices_.data() + at;
    at += f->count + 1;
  }
  // Normals are compared by their dot product, so the angle becomes a cosine: a crease angle of
  // 0.5 gives about 0.878, and faces 20 degrees apart, at 0.940, are smoothed together.
  const float k = std::cos(creaseAngle);
  NormalTable table;
  normalIndex.clear();
  normalIndex.reserve(entries);
  std::vector<Face*> group;
  for (int n = 0; n < getLength(); n++) {
    Face* f = face(n);
    for (int j = 0; j < f->count; j++) {
      int32_t v = f->vertices[j];
      // Corners that have no usable normal refer to a shared zero vector, so the index keeps an
      // entry for each vertex.
      if (f->degenerate || v < 0) {
        normalIndex.push_back(table.getIdx(SbVec3f(0, 0, 0)));
        continue;
      }
      if (f->normalIndices[j] == -1) {
        // The smoothing group: faces at v whose normals lie within the crease angle.
        group.clear();
        SbVec3f sum(0, 0, 0);
        for (int i = vertexStart_[v]; i < vertexStart_[v + 1]; i++) {
          Face* g = vertexFaces_[i];
          if (g->degenerate || (g != f && f->normal.dot(g->normal) < k)) continue;
          group.push_back(g);
          sum += g->normal;
        }
        // The group contains at least f itself, so this does not divide by zero.
        sum /= (float)group.size();
        sum.normalize();
        int index = table.getIdx(sum);
        // The index goes to each face of the group, so a later face at v finds it set and forms no
        // group of its own. Groups thus depend on the order of the faces, as each is measured
        // against the normal of the face that started it.
        for (Face* g : group)
          for (int i = 0; i < g->count; i++)
            if (g->vertices[i] == v) g->normalIndices[i] = index;
      }
      normalIndex.push_back(f->normalIndices[j]);
    }
    normalIndex.push_back(-1);
  }
  vectors = std::move(table.vectors);
}
