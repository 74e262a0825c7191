/*
 * Gathers runs of vertices and indices in two fixed arrays until a flush draws them together. Add
 * and AddIndexed refuse what cannot be batched, let BeginRun flush whatever cannot share a draw
 * with the new run, then append and advance the counters. Pending runs therefore share one mode
 * and one kind. Flush hands the arrays back to ZRender's own draw methods, and mFlushing makes the
 * batch refuse runs meanwhile, so that draw cannot re-enter it.
 */
#include "render/ZRenderBatch.h"

#include "render/ZEngineStats.h"
#include "render/ZRender.h"

#include <cstring>

ZRenderBatch::ZRenderBatch(ZRender& render)
    : mRender(render), mVertices(new ZVertex[kMaxVertices]), mIndices(new uint16_t[kMaxIndices]())
{
}

void ZRenderBatch::BeginRun(GLenum mode, Kind kind, uint32_t vertexCount, uint32_t indexCount)
{
    ZEngineStats::Instance()->mBatchedDraws++;
    if (mode != mMode || kind != mKind)
        Flush();
    // With 65,000 vertices pending, a run of 1,000 would reach 66,000, above 65,536, so the
    // pending runs go first.
    if (mVertexCount + vertexCount > kMaxVertices || mIndexCount + indexCount > kMaxIndices ||
        mRunCount >= kMaxRuns)
        Flush();
    // Set only after the flushes above, because Flush draws the old runs with the old kind and
    // mode.
    mKind = kind;
    mMode = mode;
}

bool ZRenderBatch::Add(GLenum mode, const ZVertex* vertices, int count)
{
    if (mFlushing || !IsBatchableMode(mode) || count < 0 || uint32_t(count) > kMaxVertices)
        return false;
    BeginRun(mode, Plain, uint32_t(count), 0);
    mIndexCount = 0;

    CopyTransformed(mVertices.get() + mVertexCount, vertices, uint32_t(count));
    mVertexCount += uint32_t(count);
    ++mRunCount;
    ZEngineStats::Instance()->mBatchedVertices += uint64_t(count);
    return true;
}

bool ZRenderBatch::AddIndexed(GLenum mode, const ZVertex* vertices, int vertexCount, const uint16_t* indices,
                              int indexCount)
{
    if (mFlushing || !IsBatchableMode(mode) || vertexCount < 0 || indexCount < 0 ||
        uint32_t(vertexCount) > kMaxVertices || uint32_t(indexCount) > kMaxIndices)
        return false;
    BeginRun(mode, Indexed, uint32_t(vertexCount), uint32_t(indexCount));

    // Rebased indices stay within 16 bits: BeginRun flushed when the vertices would not fit.
    const uint32_t base = mVertexCount;
    // Each run numbers its vertices from 0: with 100 vertices pending, its index 2 becomes 102.
    uint16_t* out = mIndices.get() + mIndexCount;
    for (int k = 0; k < indexCount; ++k)
        out[k] = uint16_t(base + indices[k]);

    CopyTransformed(mVertices.get() + base, vertices, uint32_t(vertexCount));
    mVertexCount += uint32_t(vertexCount);
    mIndexCount += uint32_t(indexCount);
    ++mRunCount;
    ZEngineStats::Instance()->mBatchedVertices += uint64_t(vertexCount);
    return true;
}

void ZRenderBatch::CopyTransformed(ZVertex* out, const ZVertex* in, uint32_t count) const
{
    // Column-major matrix with the translation in m[12] to m[14]; w is taken as 1 and not
    // computed. Other vertex fields are copied unchanged.
    const float* m = mRender.mModelMatrix.m;
    for (uint32_t i = 0; i < count; ++i)
    {
        out[i] = in[i];
        const float x = in[i].mPosition.x, y = in[i].mPosition.y, z = in[i].mPosition.z;
        out[i].mPosition.x = m[0] * x + m[4] * y + m[8] * z + m[12];
        out[i].mPosition.y = m[1] * x + m[5] * y + m[9] * z + m[13];
        out[i].mPosition.z = m[2] * x + m[6] * y + m[10] * z + m[14];
    }
}

void ZRenderBatch::TransformPending()
{
    // Runs are transformed as they are added; what is pending is in place already.
    mTransformedCount = mRunCount;
}

void ZRenderBatch::Flush()
{
    if (mVertexCount == 0 || mFlushing)
        return;
    mFlushing = true;

    // The vertices already carry their model transforms, so the caller's matrix is set aside
    // during the draw. Writing the field directly requires marking the MVP dirty, here and after
    // the restore.
    mRender.PushState(ZRenderState::Model);
    mRender.mModelMatrix = mat4x4();
    mRender.mMVPDirty = true;

    TransformPending();
    ZEngineStats::Instance()->mBatches++;
    if (mKind == Plain)
        mRender.DrawArrays(mMode, mVertices.get(), int(mVertexCount));
    else
        mRender.DrawElements(mMode, mVertices.get(), int(mVertexCount), mIndices.get(), int(mIndexCount));

    mVertexCount = 0;
    mIndexCount = 0;
    mRunCount = 0;
    mTransformedCount = 0;

    mRender.PopState(ZRenderState::Model);
    mRender.mMVPDirty = true;
    mFlushing = false;
}
