// The real-time 3D library.
#pragma once

#include "quillet/DrawMode.h"
#include "quillet/Geometry.h"
#include "quillet/Kernel.h"
#include "quillet/Material.h"
#include "quillet/Maths.h"
#include "quillet/Primitives.h"
#include "quillet/Report.h"
#include "quillet/Sensor.h"
#include "quillet/Universe.h"
