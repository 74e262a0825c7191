// ZBezierMesh: a texture drawn on a grid bounded by four cubic Bezier edges that share four corners;
// each edge has two inner control points of its own. Moving any of the twelve points bends the picture.
// The grid's topology and texture coordinates are made on reset; the vertex positions are recomputed
// from the points when they changed, at the next draw or when a writer forces it.
#pragma once

#include "core/ptr.h"
#include "render/ZMesh.h"
#include "resources/ZTexture.h"
#include "scene/ZNode2D.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class ZBezierMesh : public ZNode2D
{
public:
    ZBezierMesh();
    ~ZBezierMesh() override;
    ZMetaData* GetMetaData() const override;

    ZBlendMode GetBlendMode() const override;
    // Resets the points to the straight edges of the new size.
    void SetSize(const vec2& size) override;
    void OnUpdateColor() override;
    void DrawDebug() override;
    void Draw() override;

    // Vertices along the top and bottom edges; values of 0 and below are ignored, others reset.
    int GetRows() const { return mRows; }
    void SetRows(int rows);
    // Vertices along the left and right edges; as SetRows.
    int GetCols() const { return mCols; }
    void SetCols(int cols);
    std::string GetTexturePath() const;
    void SetTexture(const std::string& path);
    ZTexture* GetTexture() const { return mTexture.get(); }

    // Each setter marks the vertex positions for recomputation.
    vec2 GetTopLeft() const { return mTopLeft; }
    void SetTopLeft(const vec2& point) { mTopLeft = point; mDirty = true; }
    vec2 GetTopRight() const { return mTopRight; }
    void SetTopRight(const vec2& point) { mTopRight = point; mDirty = true; }
    vec2 GetBottomLeft() const { return mBottomLeft; }
    void SetBottomLeft(const vec2& point) { mBottomLeft = point; mDirty = true; }
    vec2 GetBottomRight() const { return mBottomRight; }
    void SetBottomRight(const vec2& point) { mBottomRight = point; mDirty = true; }
    vec2 GetCPTop0() const { return mCPTop0; }
    void SetCPTop0(const vec2& point) { mCPTop0 = point; mDirty = true; }
    vec2 GetCPTop1() const { return mCPTop1; }
    void SetCPTop1(const vec2& point) { mCPTop1 = point; mDirty = true; }
    vec2 GetCPBottom0() const { return mCPBottom0; }
    void SetCPBottom0(const vec2& point) { mCPBottom0 = point; mDirty = true; }
    vec2 GetCPBottom1() const { return mCPBottom1; }
    void SetCPBottom1(const vec2& point) { mCPBottom1 = point; mDirty = true; }
    vec2 GetCPLeft0() const { return mCPLeft0; }
    void SetCPLeft0(const vec2& point) { mCPLeft0 = point; mDirty = true; }
    vec2 GetCPLeft1() const { return mCPLeft1; }
    void SetCPLeft1(const vec2& point) { mCPLeft1 = point; mDirty = true; }
    vec2 GetCPRight0() const { return mCPRight0; }
    void SetCPRight0(const vec2& point) { mCPRight0 = point; mDirty = true; }
    vec2 GetCPRight1() const { return mCPRight1; }
    void SetCPRight1(const vec2& point) { mCPRight1 = point; mDirty = true; }

    const std::vector<vec2*>& GetTopCurve() const { return mTopCurve; }
    const std::vector<vec2*>& GetBottomCurve() const { return mBottomCurve; }
    const std::vector<vec2*>& GetLeftCurve() const { return mLeftCurve; }
    const std::vector<vec2*>& GetRightCurve() const { return mRightCurve; }
    // The twelve distinct points of the edges.
    std::set<vec2*> GetEdgePoints() const;
    // The point under a short name ("TL", "CpT0", ...), null for any other name.
    vec2* GetControlPoint(const std::string& key) const;
    const std::map<std::string, vec2*>& GetControlPoints() const { return mControlPoints; }

    // A new grid, every point back on the straight edges of the node's size.
    void Reset();
    // Recomputes the vertex positions when a point changed through its setter, or always with force
    // (writers through the point pointers force it).
    void UpdateMesh(bool force);
    const ZMesh& GetMesh() const { return mMesh; }
    bool IsDirty() const { return mDirty; }
    // Whether the last draw put the mesh on screen (visible and with its texture loaded).
    bool WasDrawn() const { return mDrawn; }

    static void Reflect(ZMetaData& meta);

private:
    ZMesh mMesh;
    vec2 mCPTop0, mCPTop1;
    vec2 mCPBottom0, mCPBottom1;
    vec2 mCPLeft0, mCPLeft1;
    vec2 mCPRight0, mCPRight1;
    vec2 mTopLeft, mTopRight, mBottomLeft, mBottomRight;
    std::vector<vec2*> mTopCurve;
    std::vector<vec2*> mBottomCurve;
    std::vector<vec2*> mLeftCurve;
    std::vector<vec2*> mRightCurve;
    std::map<std::string, vec2*> mControlPoints;
    int32_t mRows = 5;
    int32_t mCols = 5;
    ptr<ZTexture> mTexture;
    bool mDirty = true;
    bool mDrawn = false;
    // The grid still carries plain 0..1 coordinates for a texture that was loading at its reset.
    bool mUVPending = false;
};
