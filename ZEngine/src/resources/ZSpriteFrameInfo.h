// ZSpriteFrameInfo: where one frame lies on its atlas page, in page pixels (top-left origin, y down).
// A plain value.
#pragma once

#include "math/ZRectI.h"
#include "math/vec2i.h"
#include "resources/ZTriangleMesh2D.h"

class ZMetaData;

class ZSpriteFrameInfo
{
public:
    static void Reflect(ZMetaData& meta);

    // Position = top-left pixel on the page, size = width and height.
    ZRectI mFrame;
    vec2i mOffset;
    bool mRotated = false;
    ZRectI mSourceColorRect;
    vec2i mSourceSize;
    ZTriangleMesh2D mTriangles;
};
