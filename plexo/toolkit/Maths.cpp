/*
 * Matrix, vector, plane and line arithmetic for 3D work, in double and float forms that share
 * templates. Points are row vectors multiplied from the left, so a matrix keeps its translation in
 * elements 12 to 14 and the product of a and b applies a first. The functions that return a matrix
 * pointer hand out static storage, which a later call to the same function overwrites, so callers
 * copy what they want to keep. Planes are a normal followed by D, and lines are a start point
 * followed by a direction.
 */
#include "toolkit/Maths.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const double DegreesToRadians = 0.017453292519943295;
const double RadiansToDegrees = 57.29577951308232;

template <typename T>
void SetIdentity(T *m) {
  for (int i = 0; i < 16; i++) m[i] = (i % 5 == 0) ? 1 : 0;
}

template <typename T>
void Multiply(const T *a, const T *b, T *result) {
  // The product is built apart from the inputs so that result may be a or b, which RotateToAxis
  // relies on when it multiplies into m.
  T product[16];
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      T sum = 0;
      for (int k = 0; k < 4; k++) sum += a[4 * i + k] * b[4 * k + j];
      product[4 * i + j] = sum;
    }
  memcpy(result, product, sizeof(product));
}

// Turns about the z axis: at 90 degrees (1,0,0) becomes (0,1,0).
template <typename T>
void MakeYaw(T *m, double degrees) {
  double c = cos(degrees * DegreesToRadians), s = sin(degrees * DegreesToRadians);
  SetIdentity(m);
  m[0] = static_cast<T>(c);
  m[1] = static_cast<T>(s);
  m[4] = static_cast<T>(-s);
  m[5] = static_cast<T>(c);
}

// Turns about the x axis: at 90 degrees (0,1,0) becomes (0,0,1).
template <typename T>
void MakePitch(T *m, double degrees) {
  double c = cos(degrees * DegreesToRadians), s = sin(degrees * DegreesToRadians);
  SetIdentity(m);
  m[5] = static_cast<T>(c);
  m[6] = static_cast<T>(s);
  m[9] = static_cast<T>(-s);
  m[10] = static_cast<T>(c);
}

// Turns about the y axis: at 90 degrees (0,0,1) becomes (1,0,0). The signs of the sines are the
// reverse of those in the other two, which keeps the turn right-handed.
template <typename T>
void MakeRoll(T *m, double degrees) {
  double c = cos(degrees * DegreesToRadians), s = sin(degrees * DegreesToRadians);
  SetIdentity(m);
  m[0] = static_cast<T>(c);
  m[2] = static_cast<T>(-s);
  m[8] = static_cast<T>(s);
  m[10] = static_cast<T>(c);
}

template <typename T>
void MakeTranslation(T *m, double x, double y, double z) {
  SetIdentity(m);
  m[12] = static_cast<T>(x);
  m[13] = static_cast<T>(y);
  m[14] = static_cast<T>(z);
}

template <typename T>
void MakeScale(T *m, double x, double y, double z) {
  SetIdentity(m);
  m[0] = static_cast<T>(x);
  m[5] = static_cast<T>(y);
  m[10] = static_cast<T>(z);
}

template <typename T>
void Transform3(const T *point, const T *m, T *out) {
  // The point is copied first so that out may be the same array. Its fourth coordinate is taken as
  // 1 and there is no perspective divide.
  T x = point[0], y = point[1], z = point[2];
  for (int j = 0; j < 3; j++) out[j] = x * m[j] + y * m[4 + j] + z * m[8 + j] + m[12 + j];
}

template <typename T>
void Transform4(const T *point, const T *m, T *out) {
  T x = point[0], y = point[1], z = point[2], w = point[3];
  for (int j = 0; j < 4; j++) out[j] = x * m[j] + y * m[4 + j] + z * m[8 + j] + w * m[12 + j];
}

// Leaves out the translation row, so this is for directions, not positions.
template <typename T>
void Rotate3(const T *v, const T *m, T *out) {
  T x = v[0], y = v[1], z = v[2];
  for (int j = 0; j < 3; j++) out[j] = x * m[j] + y * m[4 + j] + z * m[8 + j];
}

template <typename T>
void PrintAny(const T *m) {
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) fprintf(stderr, "%10.5f", static_cast<double>(m[4 * i + j]));
    fprintf(stderr, "\n");
  }
  fprintf(stderr, "\n");
}

}  // namespace

const double IdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void CopyMatrix(double *destination, const double *source) { memmove(destination, source, 16 * sizeof(double)); }
void CopyMatrixf(float *destination, const float *source) { memmove(destination, source, 16 * sizeof(float)); }

void RealMatrixToFloat(const double *source, float *destination) {
  for (int i = 0; i < 16; i++) destination[i] = static_cast<float>(source[i]);
}

void FloatMatrixToReal(const float *source, double *destination) {
  for (int i = 0; i < 16; i++) destination[i] = source[i];
}

void MultMatrix(const double *a, const double *b, double *result) { Multiply(a, b, result); }
void MultMatrixf(const float *a, const float *b, float *result) { Multiply(a, b, result); }

// Gauss elimination with partial pivoting on the matrix with an identity beside it; the right half
// ends up as the inverse. A singular matrix prints a message and yields the identity, so the
// caller cannot tell failure from the result's type. Only a pivot of exactly 0 counts as singular.
double *MatrixInverse(const double *m) {
  static double result[16];
  double rows[4][8];
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 8; j++) rows[i][j] = j < 4 ? m[4 * i + j] : (j - 4 == i ? 1.0 : 0.0);
  double *order[4] = {rows[0], rows[1], rows[2], rows[3]};  // order[k] becomes pivot of column k
  for (int k = 0; k < 4; k++) {
    int best = k;
    for (int r = k + 1; r < 4; r++)
      if (fabs(order[r][k]) > fabs(order[best][k])) best = r;
    // Keep the remaining rows in their order after taking the pivot out.
    double *pivot = order[best];
    // Only the row pointers move, and the rows that were passed over keep their relative order.
    for (int r = best; r > k; r--) order[r] = order[r - 1];
    order[k] = pivot;
    if (pivot[k] == 0.0) {
      fprintf(stderr, "InvertMatrix failed: impossible matrix\a\n");
      CopyMatrix(result, IdentityMatrix);
      return result;
    }
    for (int r = k + 1; r < 4; r++) {
      double *row = order[r];
      double factor = row[k] / pivot[k];
      // Column k is not cleared, because later steps never read it below the pivot.
      for (int j = k + 1; j < 8; j++) {
        if (j >= 4 && pivot[j] == 0.0) continue;
        row[j] -= factor * pivot[j];
      }
    }
  }
  // Solves from the last row up: the rows below are finished, so their right halves can be
  // subtracted before dividing by this row's pivot.
  for (int k = 3; k >= 0; k--) {
    double *row = order[k];
    for (int later = k + 1; later < 4; later++)
      for (int j = 4; j < 8; j++) row[j] -= row[later] * order[later][j];
    for (int j = 4; j < 8; j++) row[j] /= row[k];
  }
  // Rows are read through order, since pivoting may have left them in another sequence in storage.
  for (int k = 0; k < 4; k++)
    for (int j = 0; j < 4; j++) result[4 * k + j] = order[k][4 + j];
  return result;
}

double *MatrixTranspose(const double *m) {
  static double result[16];
  double copy[16];
  memcpy(copy, m, sizeof(copy));
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) result[4 * i + j] = copy[4 * j + i];
  return result;
}

void PrintMatrix(const double *m) { PrintAny(m); }
void PrintMatrixf(const float *m) { PrintAny(m); }

double *YawMatrix(double degrees) {
  static double m[16];
  MakeYaw(m, degrees);
  return m;
}

double *PitchMatrix(double degrees) {
  static double m[16];
  MakePitch(m, degrees);
  return m;
}

double *RollMatrix(double degrees) {
  static double m[16];
  MakeRoll(m, degrees);
  return m;
}

double *TranslationMatrix(double x, double y, double z) {
  static double m[16];
  MakeTranslation(m, x, y, z);
  return m;
}

double *ScaleMatrix(double x, double y, double z) {
  static double m[2][16];
  static int toggle = 0;
  // Two buffers take turns, so the results of two successive calls can be used together; a third
  // call overwrites the first.
  toggle = 1 - toggle;
  MakeScale(m[toggle], x, y, z);
  return m[toggle];
}

float *YawMatrixf(double degrees) {
  static float m[16];
  MakeYaw(m, degrees);
  return m;
}

float *PitchMatrixf(double degrees) {
  static float m[16];
  MakePitch(m, degrees);
  return m;
}

float *RollMatrixf(double degrees) {
  static float m[16];
  MakeRoll(m, degrees);
  return m;
}

float *TranslationMatrixf(double x, double y, double z) {
  static float m[16];
  MakeTranslation(m, x, y, z);
  return m;
}

float *ScaleMatrixf(double x, double y, double z) {
  static float m[2][16];
  static int toggle = 0;
  toggle = 1 - toggle;
  MakeScale(m[toggle], x, y, z);
  return m[toggle];
}

void TransformCoordinate(const double *point, const double *m, double *out) { Transform3(point, m, out); }
void Transform3d(const double *point, const double *m, double *out) { Transform3(point, m, out); }
void Transform3df(const float *point, const float *m, float *out) { Transform3(point, m, out); }
void Transform4dCoordinate(const double *point, const double *m, double *out) { Transform4(point, m, out); }
void Transform4d(const double *point, const double *m, double *out) { Transform4(point, m, out); }
void Transform4df(const float *point, const float *m, float *out) { Transform4(point, m, out); }
void RotateVector(const double *vector, const double *m, double *out) { Rotate3(vector, m, out); }
void Rotate3d(const double *vector, const double *m, double *out) { Rotate3(vector, m, out); }
void Rotate3df(const float *vector, const float *m, float *out) { Rotate3(vector, m, out); }

void TransformLine(const double *line, const double *m, double *out) {
  // Both halves are worked out before out is written, so out may be the line itself.
  double start[3], direction[3];
  TransformCoordinate(line, m, start);
  RotateVector(line + 3, m, direction);
  memcpy(out, start, sizeof(start));
  memcpy(out + 3, direction, sizeof(direction));
}

double Dot(const double *a, const double *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double Dotf(const float *a, const float *b) {
  float sum = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return sum;
}

void Cross(const double *a, const double *b, double *out) {
  // Copies let out be a or b.
  double ax = a[0], ay = a[1], az = a[2], bx = b[0], by = b[1], bz = b[2];
  out[0] = ay * bz - az * by;
  out[1] = az * bx - ax * bz;
  out[2] = ax * by - ay * bx;
}

void Crossf(const float *a, const float *b, float *out) {
  float ax = a[0], ay = a[1], az = a[2], bx = b[0], by = b[1], bz = b[2];
  out[0] = ay * bz - az * by;
  out[1] = az * bx - ax * bz;
  out[2] = ax * by - ay * bx;
}

double LengthOfVector(const double *v) { return sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

double DistanceBetweenCoords(const double *a, const double *b) {
  double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return LengthOfVector(d);
}

// A zero vector is left unchanged and gives 0, which callers such as DoubleCross use to detect a
// degenerate case.
int Normalise(double *v) {
  double squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  if (squared == 0.0) return 0;
  double length = sqrt(squared);
  for (int i = 0; i < 3; i++) v[i] /= length;
  return 1;
}

int Normalisef(float *v) {
  float squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  // The squares can underflow to 0 in float, so a vector with components around 1e-23 is also
  // refused.
  if (squared == 0.0f) return 0;
  float length = sqrtf(squared);
  for (int i = 0; i < 3; i++) v[i] /= length;
  return 1;
}

// Chooses D so that the plane passes through the point: normal (0,0,1) with a point at z 5 gives D
// = -5.
void CalcPlaneD(double *plane, const double *point) { plane[3] = -Dot(plane, point); }

// The plane is the transformed z = 0 plane: its normal is the image of the z axis and it passes
// through the translated origin. The normal has unit length only if the matrix does not scale z.
void GetPlaneFromTransformation(const double *m, double *plane) {
  plane[0] = m[8];
  plane[1] = m[9];
  plane[2] = m[10];
  CalcPlaneD(plane, m + 12);
}

// Signed, positive on the side the normal points to. It is a true distance only for a unit normal,
// which the nearest point and reflection functions below also need. With the plane z = 5, a point
// at z 7 has distance 2, its nearest point is at z 5 and its reflection at z 3.
double DistanceFromPointToPlane(const double *point, const double *plane) { return Dot(plane, point) + plane[3]; }

void FindNearestPointOnPlane(const double *point, const double *plane, double *out) {
  double distance = DistanceFromPointToPlane(point, plane);
  for (int i = 0; i < 3; i++) out[i] = point[i] - plane[i] * distance;
}

void ReflectCoordinateInPlane(const double *point, const double *plane, double *out) {
  double distance = DistanceFromPointToPlane(point, plane);
  for (int i = 0; i < 3; i++) out[i] = point[i] - plane[i] * 2.0 * distance;
}

// The value t counts lengths of the direction vector, not units of distance: from z 1 with
// direction (0,0,2) to the plane z = 5, t is 4 / 2 = 2. A line parallel to the plane gives 0, even
// if it lies within it.
int DistanceToPlaneAlongLine(const double *line, const double *plane, double *t) {
  double denominator = Dot(plane, line + 3);
  if (denominator == 0.0) {
    *t = 0.0;
    return 0;
  }
  *t = -(Dot(plane, line) + plane[3]) / denominator;
  return 1;
}

int IntersectLineWithPlane(const double *line, const double *plane, double *out) {
  double t;
  if (!DistanceToPlaneAlongLine(line, plane, &t)) return 0;
  double point[3];
  for (int i = 0; i < 3; i++) point[i] = line[i] + t * line[3 + i];
  memcpy(out, point, sizeof(point));
  // A hit exactly at the start counts as behind and gives -1; a parallel line has already returned
  // 0 with out untouched.
  return t > 0 ? 1 : -1;
}

// Makes three perpendicular unit vectors: a keeps its direction, c is perpendicular to both
// inputs, and b keeps only its part at right angles to a. For a (0,0,2) and b (0,1,1) the results
// are (0,0,1), (0,1,0) and c (1,0,0). Parallel inputs give 0 after a has been normalised.
int DoubleCross(double *a, double *b, double *c) {
  if (!Normalise(a)) return 0;
  Cross(b, a, c);
  if (!Normalise(c)) return 0;
  Cross(a, c, b);
  return 1;
}

// Builds in m a rotation that carries v onto the positive axis of its largest component, and
// returns that axis as 0, 1 or 2. The first turn clears one of the other components and the
// second, measured on the turned vector, clears the last. Ties go to the later axis, so (1,1,0)
// gives 1.
int RotateToAxis(const double *v, double *m) {
  double ax = fabs(v[0]), ay = fabs(v[1]), az = fabs(v[2]);
  double turned[3];
  if (ax > ay && ax > az) {
    CopyMatrix(m, RollMatrix(atan2(v[2], v[0]) * RadiansToDegrees));
    RotateVector(v, m, turned);
    MultMatrix(m, YawMatrix(-atan2(turned[1], turned[0]) * RadiansToDegrees), m);
    return 0;
  }
  if (ay > az) {
    CopyMatrix(m, YawMatrix(atan2(v[0], v[1]) * RadiansToDegrees));
    RotateVector(v, m, turned);
    MultMatrix(m, PitchMatrix(-atan2(turned[2], turned[1]) * RadiansToDegrees), m);
    return 1;
  }
  CopyMatrix(m, PitchMatrix(atan2(v[1], v[2]) * RadiansToDegrees));
  RotateVector(v, m, turned);
  MultMatrix(m, RollMatrix(-atan2(turned[0], turned[2]) * RadiansToDegrees), m);
  return 2;
}

void RotateToXAxis(const double *v, double *m) {
  switch (RotateToAxis(v, m)) {
    case 0:
      // The vector already lies on positive x, so this half turn about x does not move it; it only
      // sets the other axes. For v (-1,0,0) it brings the z axis back upright.
      if (v[0] < 0) MultMatrix(m, PitchMatrix(180), m);
      break;
    case 1:
      MultMatrix(m, YawMatrix(-90), m);
      break;
    default:
      // The roll takes z to x; the pitch then leaves v in place and completes the cycle x to y, y
      // to z, z to x.
      MultMatrix(m, RollMatrix(90), m);
      MultMatrix(m, PitchMatrix(90), m);
      break;
  }
}
