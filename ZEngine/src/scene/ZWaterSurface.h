// ZWaterSurface: a water plane simulated on the GPU. The state is a 128 x 128 float image kept in two
// render targets used in turn: each draw runs the update shader from the current state into the other
// target, then draws a 128 x 128-vertex grid in the node's x-z plane through the render shader, which
// samples the new state. What the channels mean is the shaders' business. It answers the node's
// metadata and registers no name of its own, so it is stored as a plain node.
#pragma once

#include "resources/ZFrameBufferObject.h"
#include "render/ZMesh.h"
#include "scene/ZNode2D.h"

#include <memory>

class ZShader;

class ZWaterSurface : public ZNode2D
{
public:
    static constexpr int kStateSize = 128;

    ZWaterSurface();
    ~ZWaterSurface() override;

    // No simulation here, and no update of components or children: each draw is one step.
    void Update(float dt) override;
    // Draws only while depth testing is on.
    void Draw() override;

    // Writes the initial state into the current target: (1, 0, 0, 1) everywhere (unless kept) and a
    // small disc of (0, 0.15, 0, 1) in the middle.
    void ResetState(bool keep);

    ZFrameBufferObject* GetFront() const { return mFront; }
    ZFrameBufferObject* GetBack() const { return mBack; }
    const ZMesh& GetMesh() const { return mMesh; }

private:
    // Binds the target with the state projection and viewport, runs `pass`, then puts back everything
    // of the renderer it changed.
    template <typename Pass>
    void DrawIntoTarget(ZFrameBufferObject& target, Pass pass);

    ZMesh mMesh;
    ZFrameBufferObject mTargetA;
    ZFrameBufferObject mTargetB;
    std::unique_ptr<ZShader> mUpdateShader;
    std::unique_ptr<ZShader> mRenderShader;
    ZFrameBufferObject* mFront = &mTargetA;
    ZFrameBufferObject* mBack = &mTargetB;
};
