/*
 * Owns a box geometry, turns it one step per update and deletes it in the destructor.
 */
#include "shell/SpinningBox.h"

spinningBox::spinningBox(float angle_, int axis_, float sizeX, float sizeY, float sizeZ)
    : frameObjectClass(1, 1), geometry(new geometryClass(sizeX, sizeY, sizeZ, 1, 1)), angle(angle_), axis(axis_) {}

spinningBox::~spinningBox() { delete geometry; }

void spinningBox::update() { geometry->rotateOwnAxis(axis, angle); }
