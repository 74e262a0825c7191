/*
 * Keeps an editable polygon and derives from it a compact outline, bounds and convex parts. Edits
 * touch only the raw points and outline indices and set mDirty; queries on derived data go through
 * ProcessIfDirty, which runs Process when the flag is set. Process also rewrites the raw lists, so
 * a point index obtained before it may name another point afterwards. Nearest-point and
 * nearest-vertex searches work on the raw lists and do not trigger it.
 */
#include "scene/ZIndexedPolygon.h"

#include "core/RegisterType.h"
#include "core/ZBoxedHolder.h"
#include "core/ZLog.h"
#include "math/PolygonGeometry.h"
#include "render/ZRender.h"

#include <algorithm>
#include <limits>
#include <string>

namespace
{
const bool sRegistered = [] {
    RegisterType<ZIndexedPolygon>("ZIndexedPolygon", &ZIndexedPolygon::Reflect);
    return true;
}();

// The tolerance with which cut points are placed onto outline edges.
constexpr float kOnEdgeTolerance = 0.01f;

// The second modulo is needed because % keeps the sign of a negative operand: with count 4, -1
// gives -1, then 3, and 5 gives 1, then 5, then 1. A count of zero would divide by zero, so
// callers return early on an empty list.
int Wrap(int i, int count)
{
    return ((i % count) + count) % count;
}

// Gives GetConvex something that outlives the call to return by reference when the index is out of
// range.
const std::vector<int> kNoIndexes;
} // namespace

ZMetaData* ZIndexedPolygon::GetMetaData() const
{
    return ::GetMetaData<ZIndexedPolygon>();
}

// The fields are written directly, without setting mDirty. The flag itself is not reflected, so a
// newly constructed polygon still has it set and rebuilds the derived lists at its first query.
void ZIndexedPolygon::Reflect(ZMetaData& meta)
{
    meta.AddConstructor<ZIndexedPolygon>()
        .AddProperty("SafeRadius", &ZIndexedPolygon::GetSafeRadius, &ZIndexedPolygon::SetSafeRadius)
        .AddProperty("mIsDecomposeEnabled", &ZIndexedPolygon::IsDecomposeEnabled, &ZIndexedPolygon::SetDecomposeEnabled)
        .AddField("mVertices", &ZIndexedPolygon::mVertices)
        .AddField("mProcessed", &ZIndexedPolygon::mProcessed)
        .AddField("mIndexes", &ZIndexedPolygon::mIndexes)
        .AddField("mProcessedIndexes", &ZIndexedPolygon::mProcessedIndexes)
        .AddField("mConvexes", &ZIndexedPolygon::mConvexes)
        .AddField("mPointConvexes", &ZIndexedPolygon::mPointConvexes);
}

const std::vector<vec2>& ZIndexedPolygon::GetProcessedVertices()
{
    ProcessIfDirty();
    return mProcessed;
}

const std::vector<int>& ZIndexedPolygon::GetConvex(int i)
{
    ProcessIfDirty();
    if (i < 0 || static_cast<size_t>(i) >= mConvexes.size())
        return kNoIndexes;
    return mConvexes[static_cast<size_t>(i)];
}

const std::vector<std::vector<vec2>>& ZIndexedPolygon::GetPointConvexes()
{
    ProcessIfDirty();
    return mPointConvexes;
}

const std::vector<int>& ZIndexedPolygon::GetProcessedIndexes()
{
    ProcessIfDirty();
    return mProcessedIndexes;
}

int ZIndexedPolygon::GetConvexesCount()
{
    ProcessIfDirty();
    return static_cast<int>(mConvexes.size());
}

bool ZIndexedPolygon::IsPointInside(const vec2& p)
{
    ProcessIfDirty();
    // mBounds hangs down from its top-left corner.
    const float left = mBounds.GetLeft();
    const float right = mBounds.GetRight();
    const float top = mBounds.GetY();
    const float bottom = mBounds.GetYMinusHeight();
    // An outline whose box has no width or height encloses nothing, so the point is rejected
    // before the costlier outline test.
    if (left == right || top == bottom)
        return false;
    if (p.x < left || p.x > right || p.y < bottom || p.y > top)
        return false;
    return IsPointInPolygon(mProcessed, mProcessedIndexes, p);
}

bool ZIndexedPolygon::GetClosestPoint(const vec2& p, vec2& closest, int& indexA, int& indexB, bool)
{
    // The outline may name missing points here, because this search runs without Process, and the
    // indices must be valid before they are used to look up mVertices.
    DropInvalidIndexes();
    return GetClosestPointOnPolygon(mVertices, mIndexes, p, &closest, &indexA, &indexB);
}

vec2 ZIndexedPolygon::GetVertex(int i) const
{
    if (mVertices.empty())
        return vec2();
    return PolygonVertexAt(i, mVertices);
}

void ZIndexedPolygon::SetVertex(int i, const vec2& p)
{
    if (mVertices.empty())
        return;
    mVertices[static_cast<size_t>(Wrap(i, GetVerticesCount()))] = p;
    mDirty = true;
}

// The distance is checked against every stored point, including those no longer in the outline.
// The comparison is strict, so a safe radius of 0 accepts even an exact duplicate.
void ZIndexedPolygon::AddVertex(const vec2& p)
{
    for (const vec2& v : mVertices)
        if ((v - p).LengthSq() < mSafeRadiusSquared)
            return;
    // The count is read before the push, which makes it the index the new point is about to get.
    mIndexes.push_back(GetVerticesCount());
    mVertices.push_back(p);
    mDirty = true;
}

bool ZIndexedPolygon::InsertVertex(int position, const vec2& p)
{
    if (mVertices.empty() && position != 0)
        return false;
    if (position < 0 || static_cast<size_t>(position) > mIndexes.size())
        return false;
    // The point itself goes to the end of the list and only its index is placed, so existing
    // indices stay valid: inserting at 1 into the outline 0, 1, 2 gives 0, 3, 1, 2. A position
    // equal to the entry count appends.
    mIndexes.insert(mIndexes.begin() + position, GetVerticesCount());
    mVertices.push_back(p);
    mDirty = true;
    return true;
}

void ZIndexedPolygon::RemoveIndex(int i)
{
    if (mIndexes.empty())
        return;
    mIndexes.erase(mIndexes.begin() + Wrap(i, static_cast<int>(mIndexes.size())));
    mDirty = true;
}

void ZIndexedPolygon::Clear()
{
    mVertices.clear();
    mProcessed.clear();
    mIndexes.clear();
    mProcessedIndexes.clear();
    mConvexes.clear();
    mPointConvexes.clear();
    mDirty = true;
}

void ZIndexedPolygon::DropInvalidIndexes()
{
    const int count = GetVerticesCount();
    const auto invalid = [count](int index) { return index < 0 || index >= count; };
    const auto dropped = std::count_if(mIndexes.begin(), mIndexes.end(), invalid);
    // An outline with nothing to drop must leave mDirty alone, or each closest-point query would
    // force a new processing.
    if (dropped == 0)
        return;
    mIndexes.erase(std::remove_if(mIndexes.begin(), mIndexes.end(), invalid), mIndexes.end());
    LogError("ZIndexedPolygon: dropped " + std::to_string(dropped) + " outline indices outside its " +
             std::to_string(count) + " points");
    mDirty = true;
}

void ZIndexedPolygon::ProcessIfDirty()
{
    if (mDirty)
        Process();
}

void ZIndexedPolygon::Process()
{
    mConvexes.clear();
    DropInvalidIndexes();

    // Rebuilds the points in outline order, leaving out those the outline does not use. Points A,
    // B, C, D with indices 0, 2, 3 become A, C, D with indices 0, 1, 2.
    std::vector<vec2> compact;
    compact.reserve(mIndexes.size());
    for (int index : mIndexes)
        compact.push_back(mVertices[static_cast<size_t>(index)]);
    mVertices.swap(compact);
    for (size_t i = 0; i < mIndexes.size(); ++i)
        mIndexes[i] = static_cast<int>(i);

    mProcessed = mVertices;
    mProcessedIndexes = mIndexes;
    // Fewer than three points enclose no area. The function returns with mDirty still set and
    // without a signal, so the next query tries again.
    if (mVertices.size() < 3)
    {
        mPointConvexes.clear();
        return;
    }
    mBounds = GetPolygonBounds(mProcessed, mProcessedIndexes);

    // A self-crossing outline is not decomposed; its part lists stay empty.
    if (mIsDecomposeEnabled && !IsSelfIntersecting(mProcessed))
    {
        const size_t outlineCount = mProcessed.size();
        // Decomposition can append cut points to mProcessed, and those from outlineCount onwards
        // are the new ones handled below.
        mConvexes = DecomposeConvex(mProcessed, mProcessedIndexes);
        // Cut points that lie on an outline edge join the outline between the edge's ends.
        for (size_t added = outlineCount; added < mProcessed.size(); ++added)
        {
            const vec2 point = mProcessed[added];
            const size_t count = mProcessedIndexes.size();
            for (size_t j = 0; j < count; ++j)
            {
                // Entry 0 pairs with the last entry, which covers the closing edge. With the
                // outline 0, 1, 2, 3 and cut point 4 on the edge from 1 to 2, the match comes at j
                // = 2 and gives 0, 1, 4, 2, 3.
                const vec2& a = mProcessed[static_cast<size_t>(mProcessedIndexes[j == 0 ? count - 1 : j - 1])];
                const vec2& b = mProcessed[static_cast<size_t>(mProcessedIndexes[j])];
                if (IsPointOnSegment(a, b, point, kOnEdgeTolerance))
                {
                    mProcessedIndexes.insert(mProcessedIndexes.begin() + static_cast<std::ptrdiff_t>(j),
                                             static_cast<int>(added));
                    break;
                }
            }
        }
    }

    mPointConvexes.clear();
    for (const std::vector<int>& part : mConvexes)
    {
        // Skipped parts leave no gap, so an index into mPointConvexes need not match the same
        // index in mConvexes.
        if (part.size() <= 2)
            continue;
        std::vector<vec2>& points = mPointConvexes.emplace_back();
        points.reserve(part.size());
        for (int index : part)
            points.push_back(mProcessed[static_cast<size_t>(index)]);
    }
    // Cleared before the signal so that a handler can query the polygon without starting Process
    // again, and so that an edit made by a handler stays marked for the next query.
    mDirty = false;
    // A holder lends the polygon to the handlers without counting it.
    mChangedSignal.Emit(MakeHolder(this));
}

int ZIndexedPolygon::GetClosestVertexIndex(const vec2& p, bool limited, float maxDistance) const
{
    // Distances are compared squared, which avoids roots. The test is strict: a point exactly at
    // maxDistance is not found, and among equally near points the lowest index wins.
    float best = limited ? maxDistance * maxDistance : std::numeric_limits<float>::infinity();
    int result = -1;
    for (size_t i = 0; i < mVertices.size(); ++i)
    {
        const float d = (mVertices[i] - p).LengthSq();
        if (d < best)
        {
            best = d;
            result = static_cast<int>(i);
        }
    }
    return result;
}

bool ZIndexedPolygon::HasCrossingEdges()
{
    ProcessIfDirty();
    return IsSelfIntersecting(mProcessed, mProcessedIndexes);
}

void ZIndexedPolygon::DrawDebug()
{
    ProcessIfDirty();
    auto drawOutline = [](const std::vector<vec2>& points, const std::vector<int>& indices, const vec4& color) {
        for (size_t i = 0; i < indices.size(); ++i)
        {
            // The modulo joins the last entry back to the first, closing the outline.
            const size_t next = (i + 1) % indices.size();
            gRender.DrawLine(points[static_cast<size_t>(indices[i])], points[static_cast<size_t>(indices[next])], color);
        }
    };
    drawOutline(mProcessed, mProcessedIndexes, vec4(0.0f, 1.0f, 0.0f, 1.0f));
    for (const std::vector<int>& part : mConvexes)
        drawOutline(mProcessed, part, vec4(0.0f, 0.0f, 1.0f, 1.0f));
}

void ZIndexedPolygon::SetSafeRadius(float radius)
{
    mSafeRadius = radius;
    mSafeRadiusSquared = radius * radius;
}

void ZIndexedPolygon::SetDecomposeEnabled(bool enabled)
{
    // Only switching on needs new work; after switching off, existing parts remain until the next
    // processing.
    if (enabled && !mIsDecomposeEnabled)
        mDirty = true;
    mIsDecomposeEnabled = enabled;
}
