// ZColliderQuad: a collider whose polygon is the rectangle of the node's size, rebuilt whenever the
// size changes.
#pragma once

#include "physics/ZCollider2D.h"

#include <string>

class ZColliderQuad : public ZIndexedPolygonColliderBase
{
public:
    ZColliderQuad() = default;
    // Named "newColliderQuad"; the anchor stays in points.
    ZColliderQuad(const vec2& size, const vec3& position);
    // Anchor in percent; the polygon stays empty until the size changes.
    explicit ZColliderQuad(const std::string& name);
    ZMetaData* GetMetaData() const override;

    void SetSize(const vec2& size) override;
    void RebuildPolygon() override;
    void Setup(const vec2& size, const vec3& position);

    static void Reflect(ZMetaData& meta);

private:
    void AddCorners(const vec2& size);
};
