// Double-precision vector and matrix helpers for drawing coordinates.
// Matrices are 4 x 4, stored row by row and used with column vectors:
// a point p maps to M * (p, 1); A * B applies B first. Angles given to the
// rotation and shear builders are in degrees, all others in radians.
#pragma once

// Array types: as parameters they become pointers, so functions write straight into the caller's
// storage, and they cannot be assigned, hence dm_copy_vec() and dm_copy_mat().
typedef double DmVec[3];
typedef double DmMat[4][4];

// The extern gives these constants external linkage; a const at namespace scope would otherwise be
// private to its source file.
extern const double DM_TWO_PI;     // 6.283185307179586
extern const double DM_DEG_TO_RAD; // 0.017453292519943295

double dm_dotp(const double a[3], const double b[3]);
// Nonzero means equal within the tolerance.
int dm_compvec(const double a[3], const double b[3]);
int dm_addvec(double r[3], const double a[3], const double b[3]);
int dm_subvec(double r[3], const double a[3], const double b[3]);
int dm_scal(double r[3], double s, const double a[3]);
int dm_sumvec(double r[3], double s, const double a[3], double t, const double b[3]);
double dm_sqabsv(const double a[3]);
double dm_fabsv(const double a[3]);
// Returns 0 if the vector was too short to have a direction, else 1; check it where the substitute
// z axis would mislead.
int dm_univec(double r[3], const double a[3]);
int dm_unisub(double r[3], const double a[3], const double b[3]);
// r must be an array other than a and b.
int dm_crossp(double r[3], const double a[3], const double b[3]);
double dm_dist(const double a[3], const double b[3]);
void dm_copy_vec(double d[3], const double s[3]);
int dm_colinear(const double a[3], const double b[3], const double c[3]);
void dm_pconvt(double x, double y, double angle, double radius, double* outX, double* outY);

double dm_fixangle(double a);
double dm_angle(const double p[3], const double q[3]);
double dmatan2(double y, double x);
double dmasin(double x);
double dmacos(double x);
double dmsqrt(double x);

void dm_identity(DmMat m);
int dm_is_identity(const DmMat m);
void dm_copy_mat(DmMat d, const DmMat s);
void dm_translate(double x, double y, double z, DmMat m);
void dm_scale(double x, double y, double z, DmMat m);
void dm_rotx(double degrees, DmMat m);
void dm_roty(double degrees, DmMat m);
void dm_rotz(double degrees, DmMat m);
void dm_oblique(double degrees, DmMat m);
void dm_compose(const DmMat a, const DmMat b, DmMat r);
void dm_transpose(DmMat d, const DmMat s);
// For rigid motions only.
void dm_inv_rm(const DmMat m, DmMat r);
void dm_vtx_matmul(double r[3], const DmMat m, const double p[3]);
void dm_vec_matmul(double r[3], const DmMat m, const double p[3]);
// Changes the points in place; nonzero `directions` leaves the translation out.
void dm_xfmpts(int count, double (*points)[3], const DmMat m, int directions);
void dm_vecs2mat(DmMat m, const double a[3], const double b[3], const double c[3], const double d[3]);
void dm_arbaxis(double r[3], const double n[3]);
void dm_ecs2wcs(DmMat m, const double n[3]);
// The z values must be exactly equal. If not, a message is printed and `centre` stays unwritten,
// with no return value to tell, so set it beforehand.
void dm_arc_center(const double p1[3], const double p2[3], const double p3[3], double centre[3]);

void dm_printpnt(const char* label, const double p[3]);
void dm_printmat(const char* label, const DmMat m);
void dm_printhcp(const char* label, const float v[3]);
void dm_printreal(const char* label, double value);
