// ZColliderShape: a collider with a free polygon drawn by the editor's tools. The node's size and
// anchor follow the polygon; setting the size scales the outline.
#pragma once

#include "physics/ZCollider2D.h"

#include <string>

class ZColliderShape : public ZIndexedPolygonColliderBase
{
public:
    ZColliderShape() = default;
    // Anchor in percent.
    explicit ZColliderShape(const std::string& name);
    ZMetaData* GetMetaData() const override;

    // Scales every vertex by new size / present size per axis, then fits the node to the outline. An
    // axis whose present size is zero is left unscaled.
    void SetSize(const vec2& size) override;
    void DrawDebug() override;

    static void Reflect(ZMetaData& meta);
};
