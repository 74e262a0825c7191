// ZDelaunayNode: fills its rectangle with a Delaunay triangulation of the corners and random points
// inside, and colours each facet by its distance to a light node, fading towards the target colour
// over time. The point set is drawn anew when the size in points or the point count changes.
#pragma once

#include "render/ZMesh.h"
#include "scene/ZNode2D.h"

#include <optional>
#include <string>

class ZDelaunayNode : public ZNode2D
{
public:
    // With the four corners on the hull, N points give 2N + 2 triangles: this keeps a mesh of three
    // vertices per triangle within 16-bit vertex numbers.
    static constexpr int kMaxPoints = 10921;

    ZDelaunayNode();
    ~ZDelaunayNode() override;
    ZMetaData* GetMetaData() const override;

    void SetSize(const vec2& size) override;
    void Draw() override;

    int GetPointsCount() const { return mPointsCount; }
    void SetPointsCount(int count);
    const ZMesh& GetMesh() const { return mMesh; }
    ZNode2D* GetLight() const { return mLight.get(); }

    static void Reflect(ZMetaData& meta);

    std::string mLightName = "@light";
    float mLightRadius = 30.0f;
    float mFadeCoeff = 1.5f;

private:
    void Build();
    void UpdateColors();

    ZMesh mMesh;
    ptr<ZNode2D> mLight;
    int32_t mPointsCount = 0;
    bool mRebuildNeeded = false;
    std::optional<vec2> mBuiltSize;
};
