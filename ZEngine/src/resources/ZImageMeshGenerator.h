// ZImageMeshGenerator: turns the opaque area of an image into polygon outlines and a triangle mesh, so
// that an atlas frame can be drawn as a tight polygon instead of a rectangle. Marching squares traces
// every opaque region, Ramer-Douglas-Peucker thins the trace, Clipper grows it by the tolerance and
// clips it to the image, overlapping outlines are merged, and CGAL's constrained Delaunay triangulation
// fills each outline. All the work happens in the constructor; the object then only hands out results.
#pragma once

#include "core/ptr.h"
#include "math/ZRectF.h"
#include "math/vec2.h"
#include "resources/ZImageData.h"
#include "resources/ZTriangleMesh2D.h"

#include <cstdint>
#include <vector>

class ZImageMeshGenerator
{
public:
    using Polygon = std::vector<vec2>;

    // Pixels whose alpha exceeds alphaThreshold inside rect are opaque. epsilon is the simplification
    // tolerance and the growth of every outline, in pixels. The caller's image is left unchanged.
    ZImageMeshGenerator(const ZImageData& image, const ZRectF& rect, float epsilon, float alphaThreshold);

    const ZTriangleMesh2D& GetMesh() const { return mMesh; }
    // The final outlines in pixels relative to the rectangle's origin, the largest region first.
    const std::vector<Polygon>& GetOutlines() const { return mOutlines; }

    // Triangulates one simple outline into the mesh: its triangles as a new part, its points appended to
    // the contour points in every case. An outline that crosses itself, or whose vertices would take the
    // mesh past what 16-bit indices reach, gets no triangles and one error line; false then.
    static bool AppendOutline(ZTriangleMesh2D& mesh, const Polygon& outline);

private:
    bool IsOpaque(int64_t x, int64_t y) const;
    bool FindStartPixel(int64_t& x, int64_t& y) const;
    Polygon TraceContour(int64_t startX, int64_t startY) const;
    // The next contour in scan order; false when no opaque pixel is left. startX/startY receive the
    // contour's start pixel.
    bool Trace(Polygon& contour, int64_t& startX, int64_t& startY) const;
    Polygon Simplify(const Polygon& polygon, float epsilon) const;
    Polygon OffsetAndClip(const Polygon& polygon, float epsilon) const;
    void Erase(const Polygon& polygon);
    // Simplifies, grows and clips the contour and erases the result from the working image. The start
    // pixel is erased as well, so every call removes at least that pixel and the scans always end.
    Polygon Process(const Polygon& contour, int64_t startX, int64_t startY);
    void MergeOverlapping();

    ptr<ZImageData> mImage;
    int64_t mWidth = 0;
    int64_t mHeight = 0;
    uint64_t mAlphaThreshold = 0;
    ZTriangleMesh2D mMesh;
    std::vector<Polygon> mOutlines;

    // The scanned rectangle in whole pixels, and the threshold and tolerance as they were passed.
    int64_t mX0 = 0;
    int64_t mY0 = 0;
    int64_t mRectWidth = 0;
    int64_t mRectHeight = 0;
    float mThreshold = 0.0f;
    float mEpsilon = 0.0f;
};
