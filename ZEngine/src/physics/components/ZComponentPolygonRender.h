// ZComponentPolygonRender: fills its owner, a polygon collider, with flat colour: a triangle fan per
// convex part of the collider's polygon, rebuilt whenever the polygon is processed again and drawn
// before the owner in the owner's displayed colour.
#pragma once

#include "core/ptr.h"
#include "math/ZBoundingBox.h"
#include "render/ZMesh.h"
#include "scene/ZComponent.h"

class ZCollider2D;
class ZPolygonInterface;

class ZComponentPolygonRender : public ZComponent
{
public:
    ZComponentPolygonRender();
    ~ZComponentPolygonRender() override;
    ZMetaData* GetMetaData() const override;

    void OnAdd() override;
    void OnRemove() override;
    void OnDraw(int pass) override;
    void Rebuild();

    const ZMesh& GetMesh() const { return mMesh; }

    static void Reflect(ZMetaData& meta);

private:
    void Unsubscribe();

    // Borrowed: the owner seen as a collider.
    ZCollider2D* mCollider = nullptr;
    // The polygon subscribed to, held so that leaving its signal is safe whatever goes first.
    ptr<ZPolygonInterface> mPolygon;
    ZMesh mMesh;
    ZBoundingBox mBounds;
};
