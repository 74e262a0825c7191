// ZIndexedPolygon: an editable point list with a separate outline index list, processed lazily (at
// the first query after a change) into a compact outline, its bounds and, optionally, convex parts.
// Each successful processing emits mChangedSignal. Reflected, so it travels in object JSON inside
// its collider. Main thread only.
#pragma once

#include "math/ZRectF.h"
#include "scene/ZPolygonInterface.h"

class ZIndexedPolygon : public ZPolygonInterface
{
public:
    ZIndexedPolygon() = default;
    ~ZIndexedPolygon() override = default;
    ZMetaData* GetMetaData() const override;

    const std::vector<vec2>& GetVertices() override { return mVertices; }
    const std::vector<vec2>& GetProcessedVertices() override;
    // An index outside the parts gives an empty list.
    const std::vector<int>& GetConvex(int i) override;
    const std::vector<std::vector<vec2>>& GetPointConvexes() override;
    const std::vector<int>& GetProcessedIndexes() override;
    int GetConvexesCount() override;
    bool IsPointInside(const vec2& p) override;
    // The nearest point of the raw outline; indexA and indexB receive the edge's vertex indices.
    bool GetClosestPoint(const vec2& p, vec2& closest, int& indexA, int& indexB, bool unused) override;

    int GetVerticesCount() const { return static_cast<int>(mVertices.size()); }
    // i wraps into the point list (negative counts from the end); (0, 0) for a polygon without points.
    vec2 GetVertex(int i) const;
    void SetVertex(int i, const vec2& p);
    // Ignored when p lies closer than the safe radius to an existing point.
    void AddVertex(const vec2& p);
    // Inserts a new point before outline entry position (0..entry count); false when out of range.
    bool InsertVertex(int position, const vec2& p);
    // Removes outline entry i (wrapping); its point goes at the next processing.
    void RemoveIndex(int i);
    void Clear();
    void Process();

    // The index in the point list of the point nearest to p, -1 when none (within maxDistance when limited).
    int GetClosestVertexIndex(const vec2& p, bool limited, float maxDistance) const;
    bool HasCrossingEdges();
    void DrawDebug();

    float GetSafeRadius() const { return mSafeRadius; }
    void SetSafeRadius(float radius);
    bool IsDecomposeEnabled() const { return mIsDecomposeEnabled; }
    void SetDecomposeEnabled(bool enabled);
    bool IsDirty() const { return mDirty; }
    const ZRectF& GetBounds() const { return mBounds; }

    static void Reflect(ZMetaData& meta);

private:
    void ProcessIfDirty();
    // Drops outline entries that name no point (a hand-edited or hostile file), with one logged line.
    void DropInvalidIndexes();

    std::vector<int> mIndexes;
    std::vector<int> mProcessedIndexes;
    std::vector<std::vector<int>> mConvexes;
    std::vector<std::vector<vec2>> mPointConvexes;
    bool mIsDecomposeEnabled = true;
    float mSafeRadius = 0.01f;
    // Always mSafeRadius squared.
    float mSafeRadiusSquared = 0.0001f;
    ZRectF mBounds;
    std::vector<vec2> mVertices;
    std::vector<vec2> mProcessed;
    bool mDirty = true;
};
