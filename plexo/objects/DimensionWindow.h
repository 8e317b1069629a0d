// The " Object Dimensions " window: the current object's size and the new
// size typed for one axis, applied uniformly in the chosen unit.
#pragma once

struct Window;
extern Window *DimensionBase;
extern int DimensionsOpened, DimensionX, DimensionY;

void SetObjectDimensions();
// Enter in the field of an axis (0 width, 1 length, 2 height).
void DimReturn(int field);
// The text of an axis's field.
char *DimensionField(int field);
// The action of "Done" (choice 0) and "Cancel" (1).
void FinishDim(int cancel);
