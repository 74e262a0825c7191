// ZPolygonInterface: the shape that colliders, physical components and renderers ask for geometry:
// outline points, a cleaned copy, convex parts, an inside test and a closest-point query. Subscribers
// of mChangedSignal hear each time the shape was processed anew.
#pragma once

#include "core/ZObject.h"
#include "core/ZSignal.h"
#include "math/vec2.h"

#include <vector>

class ZPolygonInterface : public ZObject
{
public:
    ZPolygonInterface() = default;
    ~ZPolygonInterface() override;

    virtual const std::vector<vec2>& GetVertices() = 0;
    virtual const std::vector<vec2>& GetProcessedVertices() = 0;
    virtual const std::vector<int>& GetConvex(int i) = 0;
    virtual const std::vector<std::vector<vec2>>& GetPointConvexes() = 0;
    virtual const std::vector<int>& GetProcessedIndexes() = 0;
    virtual int GetConvexesCount() = 0;
    virtual bool IsPointInside(const vec2& /*p*/) { return false; }
    // The last argument is kept for implementations that want a hint; none reads it.
    virtual bool GetClosestPoint(const vec2& /*p*/, vec2& /*closest*/, int& /*indexA*/, int& /*indexB*/, bool /*unused*/)
    {
        return false;
    }

    ZSignal mChangedSignal;
};
