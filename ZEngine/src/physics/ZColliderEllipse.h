// ZColliderEllipse: a collider whose polygon is PointNumber points on the ellipse inscribed in the
// node's size, counter-clockwise from the middle of the right edge, rebuilt whenever the size changes.
#pragma once

#include "physics/ZCollider2D.h"

#include <string>

class ZColliderEllipse : public ZIndexedPolygonColliderBase
{
public:
    ZColliderEllipse() = default;
    // Anchor in percent.
    explicit ZColliderEllipse(const std::string& name);
    ZMetaData* GetMetaData() const override;

    void SetSize(const vec2& size) override;
    void RebuildPolygon() override;

    int GetPointNumber() const { return mPointNumber; }
    // 3 to 100; any other value is ignored. An accepted value rebuilds the polygon.
    void SetPointNumber(int count);
    // Used by the editor's ellipse tool: the count is taken as given.
    void Setup(const vec2& size, int pointCount, const vec3& position);

    static void Reflect(ZMetaData& meta);

private:
    void AddEllipsePoints(const vec2& size, int count);

    int mPointNumber = 0;
};
