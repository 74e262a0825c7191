// Boolean operations on two closed outlines through Clipper, which works on integers: coordinates are
// scaled by 100 and truncated toward zero, so two decimal places survive. Each returns false, leaving
// *result untouched, when the result is empty (a difference that removes everything, disjoint
// intersections, degenerate or non-finite input) or when result is null.
// fillType follows Clipper's numbering: 0 even-odd, 1 non-zero, 2 positive, 3 negative.
#pragma once

#include "math/vec2.h"

#include <vector>

using ZPolygonSet = std::vector<std::vector<vec2>>;

bool PolygonUnion(const std::vector<vec2>& subject, const std::vector<vec2>& clip, const int& fillType, ZPolygonSet* result);
bool PolygonDifference(const std::vector<vec2>& subject, const std::vector<vec2>& clip, const int& fillType,
                       ZPolygonSet* result);
bool PolygonIntersection(const std::vector<vec2>& subject, const std::vector<vec2>& clip, const int& fillType,
                         ZPolygonSet* result);
bool PolygonXor(const std::vector<vec2>& subject, const std::vector<vec2>& clip, const int& fillType, ZPolygonSet* result);
