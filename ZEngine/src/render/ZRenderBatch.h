// The global vertex batch: triangle and line lists from every drawable, each run transformed on the
// CPU by the model matrix that is current when it is added, and drawn with one GL call when the
// state that decides how they look is about to change.
// Main thread only: runs are added and flushed on the thread that owns the GL context.
#pragma once

#include "math/mat4x4.h"
#include "render/ZVertex.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>

class ZRender;

class ZRenderBatch
{
public:
    static constexpr uint32_t kMaxVertices = 65536;
    static constexpr uint32_t kMaxIndices = 65536;
    static constexpr uint32_t kMaxRuns = 2048;

    enum Kind : int32_t
    {
        Indexed = 0,
        Plain = 1,
    };

    explicit ZRenderBatch(ZRender& render);

    // Take a run, or refuse it (false) while flushing, for another primitive than triangles or
    // lines, or when the run alone is larger than the batch; a refused run is drawn directly.
    // A run that does not fit beside what is pending flushes the pending runs first.
    bool Add(GLenum mode, const ZVertex* vertices, int count);
    bool AddIndexed(GLenum mode, const ZVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount);

    void Flush();
    // Runs are transformed as they are added: this only marks every pending run as transformed.
    void TransformPending();

    bool IsFlushing() const { return mFlushing; }
    uint32_t GetVertexCount() const { return mVertexCount; }
    uint32_t GetIndexCount() const { return mIndexCount; }
    uint32_t GetRunCount() const { return mRunCount; }
    Kind GetKind() const { return mKind; }
    GLenum GetMode() const { return mMode; }
    const ZVertex* GetVertices() const { return mVertices.get(); }
    const uint16_t* GetIndices() const { return mIndices.get(); }

private:
    static bool IsBatchableMode(GLenum mode) { return mode == GL_TRIANGLES || mode == GL_LINES; }
    void BeginRun(GLenum mode, Kind kind, uint32_t vertexCount, uint32_t indexCount);
    // The vertices with their positions through the current model matrix.
    void CopyTransformed(ZVertex* out, const ZVertex* in, uint32_t count) const;

    ZRender& mRender;
    std::unique_ptr<ZVertex[]> mVertices;
    std::unique_ptr<uint16_t[]> mIndices;
    // Counts are kept wider than 16 bits so that a full batch of 65,536 is representable.
    uint32_t mVertexCount = 0;
    uint32_t mIndexCount = 0;
    uint32_t mRunCount = 0;
    uint32_t mTransformedCount = 0;
    Kind mKind = Indexed;
    GLenum mMode = GL_TRIANGLES;
    bool mFlushing = false;
};
