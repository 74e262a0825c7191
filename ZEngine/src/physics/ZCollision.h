// The default collision test of body pairs: a separating-axis test of every pair of convex parts,
// giving one contact per colliding part pair (the deepest vertex of the incident part against the
// reference edge of least overlap).
#pragma once

#include "physics/ZContact.h"

#include <vector>

class ZBody;

bool CollideBodies(ZBody* a, ZBody* b, std::vector<ZContact>& out);
// The same test with every particle of a read at position + *offsetA and of b at position + *offsetB
// (a null offset reads as zero). The bodies are not moved.
bool CollideBodiesWithOffsets(ZBody* a, const vec2* offsetA, ZBody* b, const vec2* offsetB, std::vector<ZContact>& out);
