// ZCollider2D: the node that gives a physical shape to its subtree, and ZIndexedPolygonColliderBase,
// the collider whose shape is one ZIndexedPolygon it owns and saves with the scene ("Polygon").
// Polygon coordinates are the node's local ones: origin at the top-left corner, y up. Shape fitting,
// queries and ray casts grow here; for now the colliders hand out their polygon.
#pragma once

#include "scene/ZIndexedPolygon.h"
#include "scene/ZNode2D.h"

class ZCollider2D : public ZNode2D
{
public:
    ZCollider2D();
    ~ZCollider2D() override = default;
    ZMetaData* GetMetaData() const override;

    // The collider's shape, null when it has none.
    virtual ZPolygonInterface* GetPolygon() { return nullptr; }

    static void Reflect(ZMetaData& meta);
};

class ZIndexedPolygonColliderBase : public ZCollider2D
{
public:
    ZIndexedPolygonColliderBase();
    ~ZIndexedPolygonColliderBase() override = default;
    ZMetaData* GetMetaData() const override;

    ZPolygonInterface* GetPolygon() override { return mPolygon.get(); }
    ZIndexedPolygon* GetIndexedPolygon() const { return mPolygon.get(); }

    static void Reflect(ZMetaData& meta);

protected:
    ptr<ZIndexedPolygon> mPolygon;
};
