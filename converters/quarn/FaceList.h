// One indexed face set seen as a polygon mesh: which faces share an edge or
// a vertex, consistent outward orientation, closedness, connected bodies,
// and facet or crease-angle vertex normals.
#pragma once

#include <Inventor/SbLinear.h>
#include <Inventor/SbPList.h>

#include <cstdint>
#include <vector>

class SoIndexedFaceSet;
class SoNormal;
class FaceList;

struct Face {
  enum Orientation { UNKNOWN = 0, REVERSED = 1, AS_STORED = 2 };

  int count = 0;
  int32_t* vertices = nullptr;  // the face's run inside the face set's coordinate index
  int* normalIndices = nullptr;  // kept by the list that found the vertex normals
  bool degenerate = false;
  int body = -1;
  SbVec3f normal;
  Orientation orientation = UNKNOWN;

  // Newell's normal; returns the raw normal's length.
  float findNormal(const SbVec3f* coords, int coordCount);
  void orientFace(int32_t a, int32_t b);
};

// Open-addressing hash table from an edge to the faces that use it.
class EdgeDict {
 public:
  // An edge and its faces, which sit in a chain of links in adding order.
  struct Entry {
    int32_t lo = -1, hi = -1;
    int first = -1, last = -1;
    int count = 0;
  };
  struct Link {
    Face* face;
    int next;
  };

  explicit EdgeDict(int initialSize);
  ~EdgeDict();
  void Add(Face* face, int32_t a, int32_t b);
  void OtherFaces(Face* face, int32_t a, int32_t b, SbPList& out);
  Entry* Enter(int32_t a, int32_t b);
  Entry* Find(int32_t a, int32_t b);
  int HashFunc(int32_t lo, int32_t hi) const;
  void ReHash(int newSize);
  int count() const { return count_; }
  // The face of a link, and the link after it (-1 at the end).
  const Link& link(int i) const { return links_[i]; }

 private:
  std::vector<Link> links_;
  Entry* entries_;
  int size_;    // a power of two
  int shift_;   // 64 less its bits
  int count_ = 0;
};

class FaceList : public SbPList {
 public:
  FaceList();
  FaceList(const SbVec3f* coords, EdgeDict* edges);
  FaceList(const SbVec3f* coords, int coordCount, SoIndexedFaceSet* faceSet, bool verbose);
  // The faces of a coordinate index of `n` entries, which orienting the
  // faces changes in place. FacesOnly: their edges and normals wait for
  // findEdges() (finding bodies needs neither).
  enum Build { Whole, FacesOnly };
  FaceList(const SbVec3f* coords, int coordCount, int32_t* index, int n, bool verbose, Build what = Whole);
  ~FaceList();
  // The faces' normals and the table of their edges, once.
  void findEdges();

  Face* face(int i) const { return (Face*)(*this)[i]; }
  void append(Face* f) { SbPList::append(f); }
  double volume() const;
  void reverseOrientation();
  void orientOutward();
  void correctOrientation();
  void findOrientation();
  void findShapeInfo();
  void findFacetNormals(SoNormal* normals);
  void findFacetNormals(std::vector<SbVec3f>& vectors);
  int findBodies();
  void recursivelyMarkBody(Face* f);
  // The faces of the body in list order and its vertices in index order;
  // vertexMap() then maps a vertex index to its number in the body, or -1.
  void extractBody(int body, std::vector<int>& faceList, std::vector<int>& vertexList);
  const std::vector<int>& vertexMap() const { return vertexMap_; }
  void buildVertexDict();
  void findVertexNormals(SoNormal* normals, SoIndexedFaceSet* faceSet, float creaseAngle);
  // The normals, equal ones shared, and the normal index beside the faces'
  // coordinate index.
  void findVertexNormals(float creaseAngle, std::vector<SbVec3f>& vectors, std::vector<int32_t>& normalIndex);

  // The point of a coordinate index; (0, 0, 0) for one out of range.
  SbVec3f point(int32_t index) const;

  bool allTriangles = true;
  bool closed = true;
  int vertexDictSize() const { return vertexDictSize_; }

 private:
  void build(int32_t* index, int n);
  void recursivelyOrient(Face* f);

  const SbVec3f* coords_ = nullptr;
  int coordCount_ = 0;
  int entries_ = 0;  // of the coordinate index
  EdgeDict* edges_ = nullptr;
  std::vector<Face> storage_;  // the faces of a list that owns them
  std::vector<int> normalIndices_;
  // The faces at each vertex: those of vertex v from vertexStart_[v] on.
  bool hasVertexDict_ = false;
  std::vector<int> vertexStart_;
  std::vector<Face*> vertexFaces_;
  int vertexDictSize_ = 0;
  SoIndexedFaceSet* faceSet_ = nullptr;
  std::vector<std::vector<int>> bodyFaces_;
  std::vector<int> vertexMap_;
  std::vector<int> lastVertexList_;
  bool verbose_ = false;
  bool owned_ = false;  // the faces and the edge table are this list's
};
