// ZAnimation: plays one animation descriptor on a tree of nodes. Binding finds each layer's node below
// the root (the root's name followed by the layer's "NodePath") and asks it for one connector per
// channel; the per-frame step reads a stopwatch, folds the time by the playback type (normal, ping-pong,
// loop), mirrors it by the direction and applies it to every connector. Six observer lists report
// play, time changes, completed cycles, pause, starts from the beginning and the end of a run. The
// animation never advances by itself: the animator component or the editor's time line steps it.
#pragma once

#include "animation/ZAnimationDescriptor.h"
#include "animation/ZAnimationLayerInstance.h"
#include "core/ZObject.h"
#include "core/ZSignal.h"
#include "core/ZStopwatch.h"

#include <cstdint>
#include <vector>

class ZNode2D;

enum class ZPlaybackType : int32_t
{
    Normal = 0,
    PingPong = 1,
    Loop = 2
};

enum class ZPlaybackDirection : int32_t
{
    Forward = 0,
    Backward = 1
};

class ZAnimation : public ZObject
{
public:
    ZAnimation();
    ZAnimation(ZNode2D* root, const ptr<ZAnimationDescriptor>& descriptor);
    ~ZAnimation() override;
    ZAnimation(const ZAnimation&) = delete;
    ZAnimation& operator=(const ZAnimation&) = delete;
    ZMetaData* GetMetaData() const override;

    void BindToRoot(ZNode2D* root, const ptr<ZAnimationDescriptor>& descriptor);
    void SetRootNode(ZNode2D* root);
    ZNode2D* GetRootNode() const { return mRootNode; }
    const ptr<ZAnimationDescriptor>& GetDescriptor() const { return mDescriptor; }
    std::vector<ptr<ZAnimationLayerInstance>>& GetLayerInstances() { return mLayerInstances; }
    ZNode2D* GetLayerNode(const ZAnimationLayer* layer) const;

    void Play();
    void Pause();
    void Rewind(float time);
    void UpdateChannels();
    void AdvanceAnimation();

    bool IsActive() const { return mIsPlaying; }
    float CurrentTime() const;
    float Duration() const;
    int GetLoopIndex() const { return mIsPlaying ? mLoopIndex : 0; }
    int GetPlaybackType() const { return mPlaybackType; }
    void SetPlaybackType(int type) { mPlaybackType = type; }
    int GetPlaybackDirection() const { return mPlaybackDirection; }
    void SetPlaybackDirection(int direction);
    void SetTimer(ZStopwatch timer) { mTimer = timer; }
    const ZStopwatch& GetTimer() const { return mTimer; }

    static void Reflect(ZMetaData& meta);

    ZSignal mOnPlay;
    ZSignal mOnTimeChanged;
    ZSignal mOnLoop;
    ZSignal mOnPause;
    ZSignal mOnPlayFromStart;
    ZSignal mOnEnd;

private:
    float AppliedTime() const;
    bool IsBackward() const { return mPlaybackDirection == static_cast<int>(ZPlaybackDirection::Backward); }
    void Emit(const ZSignal& signal);
    void EndRun(float duration);

    ZNode2D* mRootNode = nullptr;
    ZStopwatch mTimer;
    bool mIsPlaying = false;
    float mCurrentTime = 0.0f;
    float mElapsed = 0.0f;
    int32_t mLoopIndex = 0;
    int32_t mPlaybackType = 0;
    int32_t mPlaybackDirection = 0;
    ptr<ZAnimationDescriptor> mDescriptor;
    std::vector<ptr<ZAnimationLayerInstance>> mLayerInstances;
};
