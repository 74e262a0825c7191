// Scalar and vector functions shared by the whole engine: float closeness, angles of directions,
// powers of two, the outer tangents of two circles, and the segment-plane test.
#pragma once

#include "math/vec2.h"
#include "math/vec3.h"

// |a - b| * 100000 <= min(|a|, |b|): zero equals only zero. Rectangle equality uses it.
bool NearlyEqual(float a, float b);
// The 2D cross product a.x * b.y - b.x * a.y (inline: the contact solver calls it per contact).
inline float Cross(const vec2& a, const vec2& b)
{
    return a.x * b.y - b.x * a.y;
}
// v unchanged when not longer than maxLength, else scaled to that length.
vec3 ClampLength(const vec3& v, float maxLength);
// Degrees from +Y towards +X (clockwise with y up), in [-90, 270); 0 for the zero vector.
float DirectionToAngle(const vec2& d);
// The smallest power of two >= n; 0 for n <= 0. Beyond 2^30 no int power of two is large enough:
// those give 2^30 instead of overflowing.
int NextPowerOfTwo(int n);
// The ends of the two side lines joining the circles (c1, r1) and (c2, r2): out[0]-out[1] on one side,
// out[2]-out[3] on the other. When the centres coincide or one circle holds the other there are no
// such lines: the quad collapses to the segment c1, c2, c1, c2.
void GetOuterTangents(const vec2& c1, const vec2& c2, vec2 out[4], float r1, float r2);
// The segment p0-p1 against a plane: 0 no hit, 1 hit (out written), 2 the segment lies in the plane.
int IntersectSegmentPlane(const vec3& p0, const vec3& p1, const vec3& planePoint, const vec3& planeNormal, vec3* out);
