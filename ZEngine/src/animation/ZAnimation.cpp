/*
 * Plays a descriptor's layers on a node tree. BindToRoot pairs each layer with its node and builds
 * connectors for the channels; AdvanceAnimation turns the timer's elapsed time into a position,
 * which UpdateChannels applies through those connectors. Time changes are signalled after the
 * channels are applied, so handlers find the nodes already updated. mCurrentTime counts forwards
 * even in backward playback and is mirrored when read, so Rewind and SetPlaybackDirection also
 * shift the timer to agree with it.
 */
#include "animation/ZAnimation.h"

#include "core/NotificationManager.h"
#include "core/RegisterType.h"
#include "core/ZKeepAlive.h"
#include "scene/ZNode2D.h"

#include <algorithm>
#include <cmath>

ZAnimation::ZAnimation() = default;

ZAnimation::ZAnimation(ZNode2D* root, const ptr<ZAnimationDescriptor>& descriptor)
{
    BindToRoot(root, descriptor);
}

ZAnimation::~ZAnimation()
{
    // Lent without a reference: one taken and dropped during destruction would try to destroy the
    // animation again.
    NotificationManager::Instance().Notify("ZEngine:AnimationDeleting", MakeHolder(this));
    mLayerInstances.clear();
    if (mDescriptor)
        mDescriptor->RemoveAnimation(this);
}

ZMetaData* ZAnimation::GetMetaData() const
{
    return ::GetMetaData<ZAnimation>();
}

void ZAnimation::BindToRoot(ZNode2D* root, const ptr<ZAnimationDescriptor>& descriptor)
{
    mLayerInstances.clear();
    if (mDescriptor && mDescriptor != descriptor)
        mDescriptor->RemoveAnimation(this);
    mRootNode = root;
    mDescriptor = descriptor;
    if (!root || !descriptor)
        return;
    descriptor->AddAnimation(this);
    for (ZAnimationLayer* layer : descriptor->GetLayers())
    {
        if (!layer)
            continue;
        // The layer's path is appended to the root's name, so the same descriptor works under
        // differently named roots. A layer whose node is not found is skipped and moves nothing.
        ZNode2D* node = root->FindNode(root->GetName() + layer->GetNodePath());
        if (!node)
            continue;
        ptr<ZAnimationLayerInstance> instance(new ZAnimationLayerInstance(node, layer, node != root));
        for (ZAnimationChannelBase* channel : layer->GetChannels())
            instance->AddConnectorFor(channel);
        mLayerInstances.push_back(instance);
    }
}

void ZAnimation::SetRootNode(ZNode2D* root)
{
    BindToRoot(root, mDescriptor);
}

ZNode2D* ZAnimation::GetLayerNode(const ZAnimationLayer* layer) const
{
    for (const ptr<ZAnimationLayerInstance>& instance : mLayerInstances)
        if (instance->GetLayer() == layer)
            return instance->GetNode();
    return nullptr;
}

float ZAnimation::Duration() const
{
    return mDescriptor ? mDescriptor->GetDuration() : 0.0f;
}

float ZAnimation::CurrentTime() const
{
    return IsBackward() ? Duration() - mCurrentTime : mCurrentTime;
}

float ZAnimation::AppliedTime() const
{
    if (!IsBackward())
        return mCurrentTime;
    const float d = Duration();
    // With a duration of 2 and mCurrentTime at 0.5 the channels receive 1.5. The clamp keeps them
    // inside the animation, which CurrentTime does not do.
    return std::clamp(d - mCurrentTime, 0.0f, d);
}

void ZAnimation::Emit(const ZSignal& signal)
{
    // The sender holds a reference, so a handler that drops the last other one cannot delete the
    // animation under the emission. An animation nobody counts yet is lent instead: a reference taken
    // and dropped here would destroy it.
    signal.Emit(GetReferencesCount() > 0 ? MakeObjectValue(this) : MakeHolder(this));
}

void ZAnimation::UpdateChannels()
{
    if (!mRootNode)
        return;
    const float t = AppliedTime();
    for (const ptr<ZAnimationLayerInstance>& instance : mLayerInstances)
        for (const ptr<ZNodeChannelConnectorBase>& connector : instance->GetConnectors())
            if (connector)
                connector->Apply(t);
}

void ZAnimation::Play()
{
    // Held for the emissions after the first: a handler may let the animation go (its animator takes
    // another file, say), and the next emission would then reach a freed animation.
    const ptr<ZAnimation> keep = KeepAlive(this);
    mIsPlaying = true;
    mLoopIndex = 0;
    mTimer.Restart();
    UpdateChannels();
    if (mCurrentTime == 0.0f)
        Emit(mOnPlayFromStart);
    Emit(mOnPlay);
}

void ZAnimation::Pause()
{
    mIsPlaying = false;
    Emit(mOnPause);
}

void ZAnimation::EndRun(float duration)
{
    const ptr<ZAnimation> keep = KeepAlive(this);
    mCurrentTime = duration;
    // Cleared before the signals go out, so a handler that calls Play leaves the animation
    // playing.
    mIsPlaying = false;
    UpdateChannels();
    Emit(mOnTimeChanged);
    Emit(mOnLoop);
    Emit(mOnPause);
    Emit(mOnEnd);
}

void ZAnimation::AdvanceAnimation()
{
    if (!mIsPlaying)
        return;
    const float d = Duration();
    const float elapsed = mTimer.GetElapsed();
    // Kept because Rewind and SetPlaybackDirection work from the elapsed time of the last step.
    mElapsed = elapsed;
    float p = mCurrentTime;
    int32_t n = 0;
    const auto type = static_cast<ZPlaybackType>(mPlaybackType);
    if (type == ZPlaybackType::Normal)
    {
        p = elapsed;
        mCurrentTime = p;
    }
    else if (type == ZPlaybackType::Loop || type == ZPlaybackType::PingPong)
    {
        // A cycle of no length has no count of cycles: such a run ends at its first step, as a
        // normal run of no length does.
        if (!(d > 0.0f))
        {
            EndRun(d);
            return;
        }
        const double cycles = std::floor(static_cast<double>(elapsed / d));
        // Limited before the cast, since converting a double outside the range of int32_t is
        // undefined.
        n = cycles >= 2147483647.0 ? 2147483647 : (cycles <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(cycles));
        const float r = elapsed - d * static_cast<float>(n);
        // Odd ping-pong cycles run back: with d = 2, an elapsed 2.5 gives n = 1, r = 0.5 and p =
        // 1.5, where a loop would give 0.5.
        p = (type == ZPlaybackType::Loop || n % 2 == 0) ? r : d - r;
        // A position equal to d becomes 0, so a cycling run does not meet the end test below.
        if (p >= d)
            p = d - p;
        mCurrentTime = p;
    }
    if (p >= d)
    {
        EndRun(d);
        return;
    }
    const ptr<ZAnimation> keep = KeepAlive(this);
    UpdateChannels();
    Emit(mOnTimeChanged);
    // mLoopIndex counts the cycles already signalled, so a long frame that passes three of them
    // emits three times.
    while (mLoopIndex < n)
    {
        Emit(mOnLoop);
        ++mLoopIndex;
    }
}

void ZAnimation::Rewind(float time)
{
    const float d = Duration();
    const float p = IsBackward() ? d - time : time;
    if (p == mCurrentTime)
        return;
    mCurrentTime = std::clamp(p, 0.0f, d);
    if (mIsPlaying)
    {
        const float cycles = d > 0.0f ? std::floor(mElapsed / d) : 0.0f;
        const float whole = d * cycles;
        const bool backwardLeg = mPlaybackType == static_cast<int>(ZPlaybackType::PingPong) &&
                                 std::fmod(cycles, 2.0f) != 0.0f;
        // Finished cycles are kept and only the place within the present one changes. With d = 2,
        // an mElapsed of 3 and a new time of 0.5, a ping-pong run is on its way back, so target is
        // 2 + 2 - 0.5 = 3.5, which AdvanceAnimation maps to 0.5 again.
        const float target = backwardLeg ? whole + d - mCurrentTime : whole + mCurrentTime;
        mTimer.ShiftStart(mElapsed - target);
    }
    UpdateChannels();
    Emit(mOnTimeChanged);
}

void ZAnimation::SetPlaybackDirection(int direction)
{
    if (direction == mPlaybackDirection)
        return;
    mPlaybackDirection = direction;
    const float d = Duration();
    const float e = mElapsed;
    const float whole =
        (mPlaybackType != static_cast<int>(ZPlaybackType::Normal) && d > 0.0f) ? d * std::floor(e / d) : 0.0f;
    // Mirrors the position so that the nodes stay where they are: a normal run with d = 2, turned
    // backward at 0.5, gets 1.5 here, and AppliedTime reads that as 0.5.
    mCurrentTime = d - (e - whole);
    mTimer.ShiftStart(e - (whole + mCurrentTime));
    if (!mIsPlaying)
        return;
    UpdateChannels();
    Emit(mOnTimeChanged);
}

void ZAnimation::Reflect(ZMetaData& meta)
{
    meta.AddConstructor<ZAnimation>();
}
