// Matrix, vector and plane maths. Matrices are 16 values, row-major, applied
// to row vectors (p' = p . M) with the translation in row 3; a . b applies a
// first. Angles are degrees. Functions that return a matrix return static
// storage that their next call overwrites (ScaleMatrix alternates two).
// A plane is (a, b, c, d) with a . x + b . y + c . z + d = 0; a line is a
// start point followed by a direction.
#pragma once

typedef double RealMatrix[16];
typedef float FloatMatrix[16];

extern const double IdentityMatrix[16];

void CopyMatrix(double *destination, const double *source);
void CopyMatrixf(float *destination, const float *source);
void RealMatrixToFloat(const double *source, float *destination);
void FloatMatrixToReal(const float *source, double *destination);
void MultMatrix(const double *a, const double *b, double *result);
void MultMatrixf(const float *a, const float *b, float *result);
double *MatrixInverse(const double *m);
double *MatrixTranspose(const double *m);
void PrintMatrix(const double *m);
void PrintMatrixf(const float *m);

double *YawMatrix(double degrees);
double *PitchMatrix(double degrees);
double *RollMatrix(double degrees);
double *TranslationMatrix(double x, double y, double z);
double *ScaleMatrix(double x, double y, double z);
float *YawMatrixf(double degrees);
float *PitchMatrixf(double degrees);
float *RollMatrixf(double degrees);
float *TranslationMatrixf(double x, double y, double z);
float *ScaleMatrixf(double x, double y, double z);

void TransformCoordinate(const double *point, const double *m, double *out);
void Transform3d(const double *point, const double *m, double *out);
void Transform3df(const float *point, const float *m, float *out);
void Transform4dCoordinate(const double *point, const double *m, double *out);
void Transform4d(const double *point, const double *m, double *out);
void Transform4df(const float *point, const float *m, float *out);
void RotateVector(const double *vector, const double *m, double *out);
void Rotate3d(const double *vector, const double *m, double *out);
void Rotate3df(const float *vector, const float *m, float *out);
void TransformLine(const double *line, const double *m, double *out);

double Dot(const double *a, const double *b);
double Dotf(const float *a, const float *b);
void Cross(const double *a, const double *b, double *out);
void Crossf(const float *a, const float *b, float *out);
double LengthOfVector(const double *v);
double DistanceBetweenCoords(const double *a, const double *b);
int Normalise(double *v);
int Normalisef(float *v);

void CalcPlaneD(double *plane, const double *point);
void GetPlaneFromTransformation(const double *m, double *plane);
double DistanceFromPointToPlane(const double *point, const double *plane);
void FindNearestPointOnPlane(const double *point, const double *plane, double *out);
void ReflectCoordinateInPlane(const double *point, const double *plane, double *out);
int DistanceToPlaneAlongLine(const double *line, const double *plane, double *t);
int IntersectLineWithPlane(const double *line, const double *plane, double *out);
int DoubleCross(double *a, double *b, double *c);
int RotateToAxis(const double *v, double *m);
void RotateToXAxis(const double *v, double *m);
