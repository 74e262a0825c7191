#include "scene/ZAnimatedSprite2D.h"

#include "core/RegisterType.h"

#include <algorithm>
#include <cmath>

namespace
{
const bool sAnimatedSpriteRegistered = [] {
    RegisterType<ZAnimatedSprite2D>("ZAnimatedSprite2D", &ZAnimatedSprite2D::Reflect);
    return true;
}();
} // namespace

// The node is as large as its frame from the start, as every later frame size makes it.
ZAnimatedSprite2D::ZAnimatedSprite2D()
{
    SetFrameSize(GetFrameSize());
}

ZAnimatedSprite2D::~ZAnimatedSprite2D() = default;

ZMetaData* ZAnimatedSprite2D::GetMetaData() const
{
    return ::GetMetaData<ZAnimatedSprite2D>();
}

void ZAnimatedSprite2D::Reflect(ZMetaData& meta)
{
    using A = ZAnimatedSprite2D;
    meta.AddBase<ZSprite2D, A>()
        .AddConstructor<A>()
        .AddProperty("FrameSize", &A::GetFrameSize, &A::SetFrameSize)
        .AddProperty("FrameCount", &A::GetFrameCount, &A::SetFrameCount)
        .AddProperty("FPS", &A::GetFPS, &A::SetFPS)
        .AddProperty("Loop", &A::IsLoop, &A::SetLoop)
        .AddProperty("Active", &A::IsActive, &A::SetActive);
}

void ZAnimatedSprite2D::SetTexture(ptr<ZTexture> texture)
{
    if (mTexture)
        mTexture->GetListeners().Unsubscribe(this);
    mTexture = std::move(texture);
    if (mTexture)
    {
        mTexture->GetListeners().Subscribe(this, [this](Any, const ZSignal::Arguments&) { OnSheetChanged(); });
        // A sheet still loading leaves the frames and the playback as they are until it emits; a
        // failed one leaves no frames.
        if (!mTexture->IsLoadInFlight() && (mTexture->IsLoaded() || mTexture->IsFailed()))
            mFramesDirty = true;
    }
    mMatrixDirty = true;
    mColorDirty = true;
}

void ZAnimatedSprite2D::OnSheetChanged()
{
    mFramesDirty = true;
    mMatrixDirty = true;
    mColorDirty = true;
}

void ZAnimatedSprite2D::SetFrameSize(const vec2& size)
{
    mFrameSize = vec2(std::max(size.x, 0.0f), std::max(size.y, 0.0f));
    mSize = mFrameSize;
    mMesh = ZMesh::CreateQuad(vec2(0.0f, 0.0f), mFrameSize, vec2(0.0f, 1.0f));
    mBoundingBox = mMesh.GetBounds();
    // The new quad's vertices are white until the colour is written again.
    mMatrixDirty = true;
    mColorDirty = true;
    mFramesDirty = true;
}

void ZAnimatedSprite2D::SetFrameCount(int count)
{
    mFrameCount = std::max(count, 0);
    mFramesDirty = true;
}

void ZAnimatedSprite2D::SetFPS(int rate)
{
    mFPS = std::max(rate, 0);
    mFramesDirty = true;
}

void ZAnimatedSprite2D::StopPlayback()
{
    mActive = false;
    mCurrentFrame = 0;
    mTime = 0.0f;
}

void ZAnimatedSprite2D::SetActive(bool active)
{
    StopPlayback();
    mActive = active;
}

void ZAnimatedSprite2D::Rewind(float time)
{
    mTime = time > 0.0f ? std::min(time, mDuration) : 0.0f;
    if (mRealFrameCount >= 1)
        mCurrentFrame = static_cast<int>(std::floor(mTime * static_cast<float>(mFPS))) % mRealFrameCount;
}

void ZAnimatedSprite2D::RebuildFrames()
{
    mFrames.clear();
    if (!mTexture)
    {
        mFramesDirty = false;
        return;
    }
    if (mTexture->IsLoaded() && !mTexture->IsLoadInFlight())
        mTexture->GetId();
    if (mTexture->IsFailed())
    {
        mFramesDirty = false;
        return;
    }
    mFramesDirty = false;
    // A sheet still loading marks the frames dirty again when it finishes.
    if (!mTexture->IsLoaded() || mTexture->IsLoadInFlight())
        return;

    const float w = static_cast<float>(mTexture->GetWidth());
    const float h = static_cast<float>(mTexture->GetHeight());
    const float fw = mFrameSize.x;
    const float fh = mFrameSize.y;
    // A frame without width or height gives no frames rather than a division by zero; one narrower or
    // lower than a pixel of the sheet counts as a pixel, so a sheet holds at most one frame per pixel.
    const auto fit = [](float sheet, float frame) {
        return frame > 0.0f && sheet > 0.0f ? static_cast<int>(std::min(std::floor(sheet / frame), sheet)) : 0;
    };
    const int columns = fit(w, fw);
    const int rows = fit(h, fh);
    mRealFrameCount = static_cast<int>(std::min<int64_t>(mFrameCount, int64_t(columns) * rows));
    mFrames.resize(static_cast<size_t>(mRealFrameCount));
    mCurrentFrame = mRealFrameCount >= 1 ? std::min(mCurrentFrame, mRealFrameCount - 1) : 0;

    // Coordinates of the whole sheet, mapped into the texture's own rectangle (the whole texture or an
    // atlas frame's part of its page).
    const ZRectF& uv = mTexture->GetUVRect();
    const float du = uv.mSize.x - uv.mPosition.x;
    const float dv = uv.mSize.y - uv.mPosition.y;
    for (int k = 0; k < mRealFrameCount; ++k)
    {
        const int r = k / columns;
        const int c = k % columns;
        const float u0 = c * fw / w, u1 = (c + 1) * fw / w;
        const float v0 = 1.0f - (r + 1) * fh / h, v1 = 1.0f - r * fh / h;
        mFrames[size_t(k)] = ZRectF(vec2(uv.mPosition.x + u0 * du, uv.mPosition.y + v0 * dv),
                                    vec2(uv.mPosition.x + u1 * du, uv.mPosition.y + v1 * dv));
    }
    if (mFPS > 0)
    {
        mDuration = static_cast<float>(mRealFrameCount) / static_cast<float>(mFPS);
    }
    else
    {
        mCurrentFrame = 0;
        mDuration = 0.0f;
        mTime = 0.0f;
    }
}

void ZAnimatedSprite2D::Update(float dt)
{
    ZSprite2D::Update(dt);
    if (mPaused)
        return;
    if (mFramesDirty)
        RebuildFrames();
    if (mActive && mFrameCount != 0 && mRealFrameCount != 0 && mFPS != 0 && !mFrames.empty())
    {
        mTime += dt;
        if (mTime > mDuration)
        {
            if (!mLoop)
            {
                mTime = mDuration;
                mCurrentFrame = static_cast<int>(mFrames.size()) - 1;
                mActive = false;
                ApplyFrame();
                return;
            }
            // Once, as a frame's step; a longer step (a script's) is wrapped into the animation.
            mTime -= mDuration;
            if (mTime > mDuration)
                mTime = std::fmod(mTime, mDuration);
        }
        // A step back before the start or one that is not a number starts the animation again.
        if (!(mTime >= 0.0f))
            mTime = 0.0f;
        mCurrentFrame = static_cast<int>(std::floor(mTime * static_cast<float>(mFPS))) % static_cast<int>(mFrames.size());
    }
    ApplyFrame();
}

void ZAnimatedSprite2D::ApplyFrame()
{
    if (mCurrentFrame < 0 || static_cast<size_t>(mCurrentFrame) >= mFrames.size() || mMesh.GetVertexCount() != 4)
        return;
    const ZRectF& frame = mFrames[size_t(mCurrentFrame)];
    const float u0 = frame.mPosition.x, v0 = frame.mPosition.y, u1 = frame.mSize.x, v1 = frame.mSize.y;
    // The quad's corners: lower-left, upper-left, upper-right, lower-right.
    mMesh.GetVertex(0)->mTexCoord = vec2(u0, v0);
    mMesh.GetVertex(1)->mTexCoord = vec2(u0, v1);
    mMesh.GetVertex(2)->mTexCoord = vec2(u1, v1);
    mMesh.GetVertex(3)->mTexCoord = vec2(u1, v0);
}

ZNode2D* ZAnimatedSprite2D::PickNode(const vec2& point, bool recursive)
{
    return ZNode2D::PickNode(point, recursive);
}

ZNode2D* ZAnimatedSprite2D::PickNodesByRay(const vec3& from, const vec3& to, std::vector<RayHit>& hits,
                                           bool recursive, uint32_t depth)
{
    return ZNode2D::PickNodesByRay(from, to, hits, recursive, depth);
}
