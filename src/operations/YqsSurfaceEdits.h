// What the Potter and the Spline Surfer do alike to a spline surface: switch
// its parts (sides, top cap, bottom cap) by number, and scale its two step
// counts by a complexity factor.
#pragma once

class YqnSplineSurfSetKit;

// Part numbers as both tools number them: 0 sides, 1 top cap, 2 bottom cap.
// 1 when the kit shows the part; 0 without a kit or for another number.
int YqsGetSurfacePart(YqnSplineSurfSetKit* kit, int part);
// Shows or hides the part; 1 when there is a kit (to be tessellated again).
int YqsSetSurfacePart(YqnSplineSurfSetKit* kit, int part, int on);

// Two step counts scaled so that their product follows the factor: each by
// its square root, or one by the whole factor where the other is a single
// step. A single step stays one; any other count stays within 2 to 32767.
void YqsScaleSteps(int a, int b, float factor, int& newA, int& newB);
// Tells the user (through the info window) that the kit keeps its steps:
// more would pass the point limit.
void YqsReportStepsKept(YqnSplineSurfSetKit* kit);
