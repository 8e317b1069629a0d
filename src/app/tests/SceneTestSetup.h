// Scene set-up the modeller's scene tests share.
#pragma once

class SoSeparator;

// Inventor's classes and Tarvo's node kits, once per process.
void initSceneClasses();

// A referenced root holding an orthographic camera that shows x and y from
// -2 to 2 (200 x 200 pixels: pixel = 50 * (v + 2)).
SoSeparator* newOrthographicRoot();
