// ZAnimatedSprite2D: a sprite that plays a frame strip. The texture is a sheet of equally sized frames
// laid out in rows from the top; each update picks the frame for the elapsed time and writes its texture
// coordinates into the sprite's quad, which keeps the frame size whatever the sheet's size.
#pragma once

#include "math/ZRectF.h"
#include "scene/ZSprite2D.h"

#include <cstdint>
#include <vector>

class ZAnimatedSprite2D : public ZSprite2D
{
public:
    ZAnimatedSprite2D();
    ~ZAnimatedSprite2D() override;
    ZMetaData* GetMetaData() const override;

    // The node rectangle alone: the sheet's alpha mask is not consulted.
    ZNode2D* PickNode(const vec2& point, bool recursive) override;
    ZNode2D* PickNodesByRay(const vec3& from, const vec3& to, std::vector<RayHit>& hits, bool recursive,
                            uint32_t depth) override;
    void Update(float dt) override;
    using ZSprite2D::SetTexture;
    // Adopts the sheet; the node keeps the frame size and its quad.
    void SetTexture(ptr<ZTexture> texture) override;

    // Negative sizes, counts and rates are stored as 0.
    void SetFrameSize(const vec2& size);
    vec2 GetFrameSize() const { return mFrameSize; }
    void SetFrameCount(int count);
    int GetFrameCount() const { return mFrameCount; }
    // The frames that exist: the requested count limited by what fits in the sheet.
    int GetRealFrameCount() const { return mRealFrameCount; }
    void SetFPS(int rate);
    int GetFPS() const { return mFPS; }
    void SetLoop(bool loop) { mLoop = loop; }
    bool IsLoop() const { return mLoop; }

    // Resumes where it paused.
    void Play() { mActive = true; }
    void Pause() { mActive = false; }
    // Back to the first frame, not playing (scripts call it "Stop"). A name of its own: the node's
    // Stop is the scene's lifecycle, which stops the components and children and keeps playback.
    void StopPlayback();
    // True restarts from the first frame; false stops.
    void SetActive(bool active);
    bool IsActive() const { return mActive; }
    float GetDuration() const { return mDuration; }
    float GetTime() const { return mTime; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    // Texture-coordinate rectangles, lower corner in the position and upper corner in the size.
    const std::vector<ZRectF>& GetFrames() const { return mFrames; }
    // Moves to the time, limited to 0..duration; the playing state is kept.
    void Rewind(float time);

    static void Reflect(ZMetaData& meta);

private:
    void OnSheetChanged();
    void RebuildFrames();
    void ApplyFrame();

    std::vector<ZRectF> mFrames;
    vec2 mFrameSize{ 0.0f, 0.0f };
    int32_t mFrameCount = 0;
    int32_t mRealFrameCount = 0;
    int32_t mFPS = 0;
    bool mLoop = true;
    bool mActive = true;
    int32_t mCurrentFrame = 0;
    float mDuration = 0.0f;
    float mTime = 0.0f;
    bool mFramesDirty = false;
};
