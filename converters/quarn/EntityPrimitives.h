// Turns the geometry of one entity into line segments and polygons for the
// scene builder: thickness extrudes, widths make bands, arcs and circles are
// divided into segments, bulges become arcs. Points are transformed by the
// current entity coordinate system first.
#pragma once

#include "DrawingModel.h"
#include "DxfEntity.h"

enum { AGR_MAX_POLYGON = 31 };

void agr_line3(DmLayerDef* layer, const double p[3], const double q[3]);
void agr_polygon3(DmLayerDef* layer, int count, const double (*points)[3]);
void agr_polynorm(DmLayerDef* layer, int count, const double (*points)[3]);
void storePolygon(DmLayerDef* layer, int count, const float* x, const float* y, const float* z, const float* normal);
void Draw_Face(DmLayerDef* layer, const double p1[3], const double p2[3], const double p3[3], const double p4[3]);
void Draw_3dLine(DmLayerDef* layer, const double p[3], const double q[3], double thickness, const double extrusion[3]);
void Draw_Line(DmLayerDef* layer, const double p[3], const double q[3], double thickness, double w0, double w1);
void Draw_Solid(DmLayerDef* layer, const double a[3], const double b[3], const double c[3], const double d[3],
                double thickness);
void Draw_Arc(DmLayerDef* layer, const double centre[3], double radius, double start, double end, double thickness,
              double width);
void Draw_Circle(DmLayerDef* layer, const double centre[3], double radius, double thickness);
void Calc_Arc(double bulge, const double p1[3], const double p2[3], double centre[3], double* start, double* end,
              double* radius);
void Draw_IVText(DmLayerDef* layer, const DxfEntity* text);
