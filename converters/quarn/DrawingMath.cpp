/*
 * Computes on plain arrays that the caller owns, without allocation. The result may be the same
 * array as an input, because components are independent or go through a temporary; dm_crossp() and
 * dm_transpose() are the exceptions and assert it. The dm-prefixed root and inverse trigonometric
 * functions catch arguments that rounding has pushed just out of range, and the vector functions
 * build on them. dm_arbaxis() and dm_ecs2wcs() derive a whole coordinate system from a single
 * normal.
 */
#include "DrawingMath.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>

const double DM_TWO_PI = 6.283185307179586;
const double DM_DEG_TO_RAD = 0.017453292519943295;

static const double worldY[3] = {0, 1, 0};
static const double worldZ[3] = {0, 0, 1};
static const double origin[3] = {0, 0, 0};

double dm_dotp(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Returns 1 when the vectors agree, not 0 as strcmp does. The tolerance is absolute and applies to
// each axis by itself.
int dm_compvec(const double a[3], const double b[3]) {
  return std::fabs(a[0] - b[0]) < 1e-6 && std::fabs(a[1] - b[1]) < 1e-6 && std::fabs(a[2] - b[2]) < 1e-6;
}

int dm_addvec(double r[3], const double a[3], const double b[3]) {
  for (int i = 0; i < 3; i++) r[i] = a[i] + b[i];
  return 3;
}

int dm_subvec(double r[3], const double a[3], const double b[3]) {
  for (int i = 0; i < 3; i++) r[i] = a[i] - b[i];
  return 3;
}

int dm_scal(double r[3], double s, const double a[3]) {
  for (int i = 0; i < 3; i++) r[i] = s * a[i];
  return 3;
}

int dm_sumvec(double r[3], double s, const double a[3], double t, const double b[3]) {
  for (int i = 0; i < 3; i++) r[i] = s * a[i] + t * b[i];
  return 3;
}

double dm_sqabsv(const double a[3]) { return dm_dotp(a, a); }
double dm_fabsv(const double a[3]) { return dmsqrt(dm_sqabsv(a)); }

// A vector no longer than 1e-10 yields the z axis and 0, so r has unit length even then. Otherwise
// (3, 0, 4) has the square 25 and gives (0.6, 0, 0.8).
int dm_univec(double r[3], const double a[3]) {
  double sq = dm_sqabsv(a);
  if (sq <= 1e-20) {
    r[0] = 0, r[1] = 0, r[2] = 1;
    return 0;
  }
  double len = dmsqrt(sq);
  for (int i = 0; i < 3; i++) r[i] = a[i] / len;
  return 1;
}

// The direction runs from b to a.
int dm_unisub(double r[3], const double a[3], const double b[3]) {
  double d[3];
  dm_subvec(d, a, b);
  return dm_univec(r, d);
}

int dm_crossp(double r[3], const double a[3], const double b[3]) {
  // Writing r[0] over a[0] would spoil r[1], which still reads it.
  assert(r != a && r != b);
  r[0] = a[1] * b[2] - a[2] * b[1];
  r[1] = a[2] * b[0] - a[0] * b[2];
  r[2] = a[0] * b[1] - a[1] * b[0];
  return 3;
}

double dm_dist(const double a[3], const double b[3]) {
  double d[3];
  dm_subvec(d, a, b);
  return dm_fabsv(d);
}

void dm_copy_vec(double d[3], const double s[3]) { std::memmove(d, s, 3 * sizeof(double)); }

int dm_colinear(const double a[3], const double b[3], const double c[3]) {
  double u[3], v[3];
  dm_unisub(u, b, a);
  dm_unisub(v, c, a);
  return std::fabs(dm_dotp(u, v)) >= 1.0;
}

void dm_pconvt(double x, double y, double angle, double radius, double* outX, double* outY) {
  *outX = x + radius * std::cos(angle);
  *outY = y + radius * std::sin(angle);
}

// Brings an angle to the range from 0 to a full turn. For 5 pi the quotient 2.5 is cut to 2,
// leaving pi; for -pi/2 it is -0.25 - 1, cut to -1, giving 3 pi/2. A negative whole turn such as
// -2 pi comes out as 2 pi, not 0.
double dm_fixangle(double a) {
  return a - DM_TWO_PI * std::trunc(a / DM_TWO_PI - (a < 0 ? 1 : 0));
}

double dm_angle(const double p[3], const double q[3]) { return dmatan2(q[1] - p[1], q[0] - p[0]); }

// With both arguments practically zero the answer is a fixed pi/2, so dm_angle() of two coinciding
// points is pi/2 too.
double dmatan2(double y, double x) {
  if (std::fabs(y) < 1e-20 && std::fabs(x) < 1e-20) return M_PI / 2;
  return std::atan2(y, x);
}

// A value such as 1.0000000001, left by rounding, would give NaN from std::asin.
double dmasin(double x) {
  if (x > 1) return M_PI / 2;
  if (x < -1) return -M_PI / 2;
  return std::asin(x);
}

double dmacos(double x) {
  if (x > 1) return 0;
  if (x < -1) return M_PI;
  return std::acos(x);
}

double dmsqrt(double x) {
  // Only tiny negative values count as zero; a larger one still gives NaN.
  if (x < 0 && -x < 1e-12) return 0;
  return std::sqrt(x);
}

void dm_identity(DmMat m) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) m[i][j] = i == j ? 1.0 : 0.0;
}

// Compares exactly, so a product that is the identity but for rounding does not count.
int dm_is_identity(const DmMat m) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      if (m[i][j] != (i == j ? 1.0 : 0.0)) return 0;
  return 1;
}

void dm_copy_mat(DmMat d, const DmMat s) { std::memmove(d, s, sizeof(DmMat)); }

void dm_translate(double x, double y, double z, DmMat m) {
  dm_identity(m);
  m[0][3] = x, m[1][3] = y, m[2][3] = z;
}

void dm_scale(double x, double y, double z, DmMat m) {
  dm_identity(m);
  m[0][0] = x, m[1][1] = y, m[2][2] = z;
}

void dm_rotx(double degrees, DmMat m) {
  double a = degrees * DM_DEG_TO_RAD;
  dm_identity(m);
  m[1][1] = m[2][2] = std::cos(a);
  m[1][2] = -std::sin(a);
  m[2][1] = std::sin(a);
}

// The signs are the reverse of those in dm_rotx() and dm_rotz() because a positive turn about y
// leads from z to x: 90 degrees take (0, 0, 1) to (1, 0, 0).
void dm_roty(double degrees, DmMat m) {
  double a = degrees * DM_DEG_TO_RAD;
  dm_identity(m);
  m[0][0] = m[2][2] = std::cos(a);
  m[0][2] = std::sin(a);
  m[2][0] = -std::sin(a);
}

void dm_rotz(double degrees, DmMat m) {
  double a = degrees * DM_DEG_TO_RAD;
  dm_identity(m);
  m[0][0] = m[1][1] = std::cos(a);
  m[0][1] = -std::sin(a);
  m[1][0] = std::sin(a);
}

// Slants x by y: at 45 degrees (0, 1, 0) goes to (1, 1, 0).
void dm_oblique(double degrees, DmMat m) {
  dm_identity(m);
  m[0][1] = std::tan(degrees * DM_DEG_TO_RAD);
}

void dm_compose(const DmMat a, const DmMat b, DmMat r) {
  DmMat t;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      double s = 0;
      for (int k = 0; k < 4; k++) s += a[i][k] * b[k][j];
      t[i][j] = s;
    }
  dm_copy_mat(r, t);
}

void dm_transpose(DmMat d, const DmMat s) {
  assert(d != s);
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) d[i][j] = s[j][i];
}

// Holds for a rotation with a translation only, where the transposed 3 x 3 part is the inverse;
// scale or shear would need a real inversion.
void dm_inv_rm(const DmMat m, DmMat r) {
  DmMat t;
  dm_identity(t);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) t[i][j] = m[j][i];
  // The offset is turned back by the transposed part, already in t, and negated: a plain shift by
  // (5, 0, 0) becomes (-5, 0, 0).
  for (int i = 0; i < 3; i++) t[i][3] = -(t[i][0] * m[0][3] + t[i][1] * m[1][3] + t[i][2] * m[2][3]);
  dm_copy_mat(r, t);
}

void dm_vtx_matmul(double r[3], const DmMat m, const double p[3]) {
  double t[3];
  for (int i = 0; i < 3; i++) t[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3];
  dm_copy_vec(r, t);
}

// Adds the translation just as dm_vtx_matmul() does. To turn directions without it, use
// dm_xfmpts() with `directions` set.
void dm_vec_matmul(double r[3], const DmMat m, const double p[3]) { dm_vtx_matmul(r, m, p); }

void dm_xfmpts(int count, double (*points)[3], const DmMat m, int directions) {
  for (int n = 0; n < count; n++) {
    double* p = points[n];
    double t[3];
    for (int i = 0; i < 3; i++)
      t[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + (directions ? 0.0 : m[i][3]);
    dm_copy_vec(p, t);
  }
}

void dm_vecs2mat(DmMat m, const double a[3], const double b[3], const double c[3], const double d[3]) {
  dm_identity(m);
  for (int i = 0; i < 3; i++) m[i][0] = a[i], m[i][1] = b[i], m[i][2] = c[i], m[i][3] = d[i];
}

// The x axis of the system belonging to normal n, by DXF's arbitrary axis rule. Near the z axis,
// world Y replaces world Z in the product, which would otherwise shrink towards zero. For n = (0,
// 0, 1), Y x n gives (1, 0, 0).
void dm_arbaxis(double r[3], const double n[3]) {
  const double* w = (std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64) ? worldY : worldZ;
  double c[3];
  dm_crossp(c, w, n);
  dm_univec(r, c);
}

// n goes into the third column as it is, so it must have unit length unless it points straight up,
// where the exact identity is returned. For n = (0, 0, -1) the axes are (-1, 0, 0) and (0, 1, 0),
// so x and z change sign.
void dm_ecs2wcs(DmMat m, const double n[3]) {
  if (n[0] == 0 && n[1] == 0 && n[2] > 0) {
    dm_identity(m);
    return;
  }
  double ax[3], ay[3], c[3];
  dm_arbaxis(ax, n);
  dm_crossp(c, n, ax);
  dm_univec(ay, c);
  dm_vecs2mat(m, ax, ay, n, origin);
}

// Solves the two linear equations that put the centre at equal distance from p1 and p2, and from
// p1 and p3. For (2, 0), (0, 2) and (0, 0), a is 0 and b is 2, which gives the centre (1, 1). The
// points must not lie on one line, as the divisor is then zero.
void dm_arc_center(const double p1[3], const double p2[3], const double p3[3], double centre[3]) {
  if (p1[2] != p2[2] || p1[2] != p3[2]) {
    std::fprintf(stderr, "dm_arc_center: z component not same\n");
    return;
  }
  double x1 = p1[0], y1 = p1[1], x2 = p2[0], y2 = p2[1], x3 = p3[0], y3 = p3[1];
  double d2 = x1 - x2, d3 = x1 - x3, e2 = y1 - y2, e3 = y1 - y3;
  double a = (x1 * x1 + y1 * y1 - x2 * x2 - y2 * y2) / 2;
  double b = (x1 * x1 + y1 * y1 - x3 * x3 - y3 * y3) / 2;
  double cy = (a * d3 - b * d2) / (d3 * e2 - d2 * e3);
  // When p1 and p2 share their x, the first equation has no cx in it and the second is used.
  double cx = d2 == 0 ? (b - cy * e3) / d3 : (a - cy * e2) / d2;
  centre[0] = cx, centre[1] = cy, centre[2] = p1[2];
}

void dm_printpnt(const char* label, const double p[3]) {
  std::fprintf(stderr, "%s: %f %f %f\n", label, p[0], p[1], p[2]);
}

void dm_printmat(const char* label, const DmMat m) {
  std::fprintf(stderr, "%s:\n", label);
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) std::fprintf(stderr, "\t%+f", m[i][j]);
    std::fprintf(stderr, "\n");
  }
  std::fprintf(stderr, "\n");
}

void dm_printhcp(const char* label, const float v[3]) {
  std::fprintf(stderr, "%s = ", label);
  for (int i = 0; i < 3; i++) std::fprintf(stderr, "\t%+#9.4g", v[i]);
  std::fprintf(stderr, "\n");
}

// Goes to standard output, while the other print functions here write to standard error.
void dm_printreal(const char* label, double value) { std::printf("%s = \t%+#9.4g\n", label, value); }
