// Geodesic spheres: each face of an icosahedron cut into n x n triangles
// pushed out onto the unit sphere; a cache of five ready meshes from which
// DrawSphere draws any sphere; and adding a sphere to the current object.
#pragma once

// DrawSphere flags: the two low bits are the style (0 smooth strips, 1 flat
// triangles, 2 wire, 3 nothing: only makes the mesh current).
const int SphereSmooth = 0, SphereFlat = 1, SphereWire = 2, SphereNoDraw = 3;
const int SpherePartial = 4, SphereTwoD = 8, SphereTextured = 16, SpherePolesOnZ = 32;

struct SphereBead {
  double *Point;
  float TextureCoord[2];
  float FacetNormal[3];
  SphereBead *Next;
};

struct SphereStrip {
  SphereBead *FirstBead;
  double *P1, *P2;
  float TextureCoord1[2], TextureCoord2[2];
  SphereStrip *Next;
};

struct SpherePatch {
  double (*Points)[3];
  SphereStrip *FirstStrip;
  SpherePatch *Next;
};

struct SphereMesh {
  int Depth;
  int Partial;   // SpherePartial or 0
  int Textured;  // SphereTextured or 0
  SpherePatch *FirstPatch;
};

void InitSpheres();
void FreeSpheres();
int SpherePolygons(int flags, int depth);
void DrawSphere(float x, float y, float z, float radius, int flags, int depth);
// The cache step of DrawSphere: the mesh of that key, made current (slot 0).
SphereMesh *CurrentSphereMesh(int flags, int depth);
// Meshes built since the program started (the cache's misses).
extern int SphereMeshesBuilt;
// Adds the triangles of a sphere to the current object (no undo copy; the
// vertices are merged). With `textured` the beads get the mesh's texture
// coordinates and the polygons the current texture.
void AddSphereToObject(const double centre[3], double radius, int depth, int textured);
// Texture coordinates of a unit point; u is 100 at a pole.
void SphereTextureCoords(const double point[3], float uv[2]);
