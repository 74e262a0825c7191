// ZSprite2DMesh: a texture stretched over a grid of HSegments x VSegments vertices that spans the node's
// size, so that components (cloth) can move the vertices one by one. The grid is rebuilt, discarding
// such changes, whenever the size or a segment count changes; the texture can change without touching it.
#pragma once

#include "core/ptr.h"
#include "render/ZMesh.h"
#include "resources/ZTexture.h"
#include "scene/ZNode2D.h"

#include <cstdint>
#include <functional>
#include <string>

class ZSprite2DMesh : public ZNode2D
{
public:
    ZSprite2DMesh();
    ~ZSprite2DMesh() override;
    ZMetaData* GetMetaData() const override;

    ZBlendMode GetBlendMode() const override;
    void SetSize(const vec2& size) override;
    void OnUpdateColor() override;
    ZNode2D* PickNode(const vec2& point, bool recursive) override;
    void DrawDebug() override;
    void Draw() override;
    virtual void RebuildMesh();

    // Counts below 1 are ignored; a count of 1 leaves the grid without triangles.
    void SetHSegments(int count);
    void SetVSegments(int count);
    int GetHSegments() const { return mHSegments; }
    int GetVSegments() const { return mVSegments; }

    // Loads on the loader thread; neither the size nor the grid changes.
    void SetTexture(const std::string& path);
    std::string GetTexturePath() const;
    ZTexture* GetTexture() const { return mTexture.get(); }

    ZMesh& GetMesh() { return mMesh; }
    // Called after every rebuild of the grid.
    void SetRebuildCallback(std::function<void()> callback) { mRebuildCallback = std::move(callback); }

    static void Reflect(ZMetaData& meta);

private:
    ptr<ZTexture> mTexture;
    ZMesh mMesh;
    int32_t mHSegments = 6;
    int32_t mVSegments = 6;
    std::function<void()> mRebuildCallback;
};
