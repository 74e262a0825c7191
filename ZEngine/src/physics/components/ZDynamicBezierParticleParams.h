// ZDynamicBezierParticleParams: the per-point record of the soft meshes: which point ("TL", "CpT0", or a
// cloth's vertex index in decimal), whether its particle is pinned, and where the point lay in the
// node's local space when the record was made.
#pragma once

#include "math/vec2.h"

#include <string>
#include <vector>

class ZMetaData;

struct ZDynamicBezierParticleParams
{
    std::string PointName;
    bool Fixed = false;
    vec2 OriginalPos;

    static void Reflect(ZMetaData& meta);
};

using ZDynamicBezierParticleParamsVector = std::vector<ZDynamicBezierParticleParams>;
