// Angles for the inverse-kinematics chain: the direction of a vector, and a joint's angle limits.
#pragma once

#include "math/vec2.h"

// The direction of v in degrees, counter-clockwise from +x with y up: atan2 except on the axes,
// where (0, 0) gives 0 and the negative x axis gives -180.
float ZUtils_vec2_Angle2(const vec2& v);

// r when it lies inside the limits min..max (degrees; with min >= max the allowed arc passes through
// ±180), otherwise whichever limit lies nearer the joint's current rotation.
float ApplyJointLimits(float r, float min, float max, float current);
