// ZImageMeshGenerator: the outline pipeline over Clipper's integer polygons (pixels times ten) and the
// triangulation through CGAL. CGAL is header-only and slow to compile, so it stays in this one file.
#include "resources/ZImageMeshGenerator.h"

#include "core/ZLog.h"
#include "math/PolygonGeometry.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_face_base_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace
{
using Polygon = ZImageMeshGenerator::Polygon;

// Clipper works on pixels times ten, truncated towards zero.
constexpr float kScale = 10.0f;
// Mesh indices are 16 bits wide.
constexpr size_t kMaxMeshVertices = 65535;

// Fractions below a tenth of a pixel are dropped: x = 12.37 becomes 123, and FromPath turns that
// back into 12.3.
ClipperLib::Path ToPath(const Polygon& polygon)
{
    ClipperLib::Path path;
    path.reserve(polygon.size());
    for (const vec2& p : polygon)
        path.emplace_back(static_cast<ClipperLib::cInt>(p.x * kScale), static_cast<ClipperLib::cInt>(p.y * kScale));
    return path;
}

// Inverse of ToPath up to its truncation: an outline that came out of Clipper has coordinates in
// tenths of a pixel.
Polygon FromPath(const ClipperLib::Path& path)
{
    Polygon polygon;
    polygon.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path)
        polygon.emplace_back(static_cast<float>(p.X) / kScale, static_cast<float>(p.Y) / kScale);
    return polygon;
}

// The contour of the first node of the tree that is not a hole; false when there is none.
bool FirstOuter(const ClipperLib::PolyTree& tree, ClipperLib::Path& contour)
{
    // GetNext visits a parent before its children, so an outer contour comes before its own holes.
    // Holes and further separate outers are dropped: one operation yields at most one outline.
    for (const ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext())
        if (!node->IsHole())
        {
            contour = node->Contour;
            return true;
        }
    return false;
}

// a op b with strictly simple output and even-odd filling.
bool Combine(ClipperLib::ClipType type, const ClipperLib::Path& a, const ClipperLib::Path& b, ClipperLib::Path& result)
{
    ClipperLib::Clipper clipper;
    // Strictly simple output splits a polygon that touches itself at a vertex.
    clipper.StrictlySimple(true);
    clipper.AddPath(a, ClipperLib::ptSubject, true);
    clipper.AddPath(b, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    // The result of Execute is not read: a failed run leaves this new tree empty, and FirstOuter
    // then returns false, the same as for an empty result.
    clipper.Execute(type, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return FirstOuter(tree, result);
}

// Cheap vertex tests come first; the full intersection runs only when neither outline has a vertex
// inside the other. It is needed for shapes that cross like a plus sign, such as a bar over x
// 0..10, y 4..6 and one over x 4..6, y 0..10. PointInPolygon gives 1 strictly inside and -1 on the
// border, so a shared edge does not count in the first two loops.
bool Overlap(const ClipperLib::Path& a, const ClipperLib::Path& b)
{
    for (const ClipperLib::IntPoint& p : a)
        if (ClipperLib::PointInPolygon(p, b) == 1)
            return true;
    for (const ClipperLib::IntPoint& p : b)
        if (ClipperLib::PointInPolygon(p, a) == 1)
            return true;
    ClipperLib::Path common;
    return Combine(ClipperLib::ctIntersection, a, b, common);
}

// A library's message as one log line.
std::string OneLine(const char* text)
{
    std::string line = text ? text : "";
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

// Perpendicular distance of p from the line through a and b.
float LineDistance(const vec2& p, const vec2& a, const vec2& b)
{
    // Coincident a and b also return here, which keeps a zero length out of the division at the
    // end.
    if (a.x == b.x)
        return std::fabs(p.x - a.x);
    if (a.y == b.y)
        return std::fabs(p.y - a.y);
    const float dx = b.x - a.x, dy = b.y - a.y;
    // Cross product over the length of a to b. For a = (0,0), b = (4,3), p = (4,0): |4*0 - 3*4| /
    // 5 = 2.4.
    return std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / std::sqrt(dx * dx + dy * dy);
}

// The triangulation of one outline: the faces inside it are those at an odd depth of constraint
// crossings from the infinite face.
struct FaceDepth
{
    // -1 marks a face that MarkDepths has not reached yet.
    int depth = -1;
};
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_2<Kernel>;
using FaceInfoBase = CGAL::Triangulation_face_base_with_info_2<FaceDepth, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel, FaceInfoBase>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// No constructed intersection points: an outline that crosses itself is an error, never new vertices.
using Triangulation = CGAL::Constrained_Delaunay_triangulation_2<Kernel, DataStructure,
                                                                 CGAL::No_constraint_intersection_requiring_constructions_tag>;

// Floods the triangulation level by level, starting outside at depth 0. For a simple outline the
// faces within it get depth 1, which is what TriangulateOutline keeps.
void MarkDepths(Triangulation& triangulation)
{
    for (Triangulation::Face_handle face : triangulation.all_face_handles())
        face->info().depth = -1;
    // Faces reached without crossing a constraint share a depth; each crossing adds one.
    std::vector<Triangulation::Face_handle> next{ triangulation.infinite_face() };
    triangulation.infinite_face()->info().depth = 0;
    std::vector<Triangulation::Face_handle> region;
    for (int depth = 0; !next.empty(); ++depth)
    {
        std::vector<Triangulation::Face_handle> beyond;
        region = std::move(next);
        // A moved-from vector has an unspecified state, so it is emptied before the next level is
        // collected.
        next.clear();
        while (!region.empty())
        {
            Triangulation::Face_handle face = region.back();
            region.pop_back();
            for (int i = 0; i < 3; ++i)
            {
                Triangulation::Face_handle neighbour = face->neighbor(i);
                if (neighbour->info().depth != -1)
                    continue;
                // Edge i of a face lies opposite its vertex i, and neighbor(i) is the face across
                // that same edge, so both calls refer to one edge.
                if (triangulation.is_constrained(Triangulation::Edge(face, i)))
                {
                    // Parked without a depth, because the flood may still reach this face at the
                    // current depth by a way round the constraint.
                    beyond.push_back(neighbour);
                    continue;
                }
                neighbour->info().depth = depth;
                region.push_back(neighbour);
            }
        }
        // The depth is tested again here: a parked face may have been reached since, or be listed
        // twice when two of its edges are constrained.
        for (Triangulation::Face_handle face : beyond)
            if (face->info().depth == -1)
            {
                face->info().depth = depth + 1;
                next.push_back(face);
            }
    }
}

// One outline as a mesh part: vertices in the order the triangles first reach them, three indices
// per counter-clockwise triangle. Throws what the triangulation throws.
ZTriangleMesh2D TriangulateOutline(const Polygon& outline)
{
    Triangulation triangulation;
    std::vector<Triangulation::Vertex_handle> corners;
    // Points go in first and their handles are kept in outline order. Inserting a point that is
    // already present returns the existing vertex, so repeated points share a handle.
    corners.reserve(outline.size());
    for (const vec2& p : outline)
        corners.push_back(triangulation.insert(Kernel::Point_2(double(p.x), double(p.y))));
    for (size_t i = 0; i < corners.size(); ++i)
    {
        // The modulo joins the last corner to the first and closes the outline.
        const Triangulation::Vertex_handle a = corners[i], b = corners[(i + 1) % corners.size()];
        // Repeated neighbouring points have equal handles, and a constraint needs two different
        // ends.
        if (a != b)
            triangulation.insert_constraint(a, b);
    }
    MarkDepths(triangulation);

    ZTriangleMesh2D part;
    // Used for lookup only, so the order of the handles in the map has no influence on the mesh.
    std::map<Triangulation::Vertex_handle, uint16_t> indices;
    for (Triangulation::Face_handle face : triangulation.finite_face_handles())
    {
        // Skips the pockets between a concave outline and its convex hull, which the triangulation
        // fills as well.
        if (face->info().depth % 2 != 1)
            continue;
        for (int i = 0; i < 3; ++i)
        {
            const Triangulation::Vertex_handle corner = face->vertex(i);
            // Triangles share corners through this lookup: a square gives 4 vertices and 6
            // indices.
            auto found = indices.find(corner);
            if (found == indices.end())
            {
                // The cast fits because AppendOutline refuses outlines that could take the mesh
                // past kMaxMeshVertices.
                found = indices.emplace(corner, static_cast<uint16_t>(part.mVertices.size())).first;
                part.mVertices.emplace_back(float(corner->point().x()), float(corner->point().y()));
            }
            part.mIndices.push_back(found->second);
        }
    }
    return part;
}
} // namespace

// Works in two passes because Process erases what it handles. The first pass only finds the
// largest region; the second starts from a fresh copy with that region and collects the outlines.
// Merging follows, then triangulation, so that overlapping outlines do not produce overlapping
// triangles.
ZImageMeshGenerator::ZImageMeshGenerator(const ZImageData& image, const ZRectF& rect, float epsilon,
                                         float alphaThreshold)
{
    mWidth = image.GetWidth();
    mHeight = image.GetHeight();
    mThreshold = alphaThreshold;
    mAlphaThreshold = alphaThreshold > 0.0f ? static_cast<uint64_t>(std::min(alphaThreshold, 255.0f)) : 0;
    // An infinite or NaN tolerance counts as zero: no growth, and only points on a straight line
    // are thinned out.
    mEpsilon = std::isfinite(epsilon) ? epsilon : 0.0f;
    const float limit = float(std::numeric_limits<int32_t>::max());
    // Truncates towards zero (12.9 gives 12, -3.7 gives -3) and maps NaN and infinity to 0. The
    // clamp keeps the conversion defined and leaves room for sums such as mX0 + mRectWidth in 64
    // bits.
    auto whole = [&](float v) { return std::isfinite(v) ? int64_t(std::clamp(v, -limit, limit)) : int64_t(0); };
    mX0 = whole(rect.GetLeft());
    mY0 = whole(rect.GetY());
    // A negative size becomes zero, and an empty rectangle has no opaque pixel.
    mRectWidth = std::max<int64_t>(0, whole(rect.GetWidth()));
    mRectHeight = std::max<int64_t>(0, whole(rect.GetHeight()));
    // The alpha test reads the top byte of a 32-bit pixel, so other layouts cannot be traced. An
    // image without pixels gives an empty result silently, a wrong channel count logs an error.
    if (!image.GetPixels() || image.GetChannelCount() != 4)
    {
        if (image.GetPixels())
            gLog->Print(LOG_ERROR, "ImageMesh: an image of ", image.GetChannelCount(),
                        " channels has no alpha to trace; no mesh is made");
        return;
    }
    // Erasing happens on this working image, which is how the caller's image stays unchanged.
    mImage = ptr<ZImageData>(new ZImageData(image));

    // The largest region, by the area of its processed outline.
    Polygon contour, best;
    // Starting at zero with a strict comparison means that an outline without area never wins, and
    // that of two equal regions the first in scan order does.
    double bestArea = 0.0;
    int64_t x = 0, y = 0, bestX = 0, bestY = 0;
    while (Trace(contour, x, y))
    {
        // Must run even for regions that are then skipped: it erases pixels, and that moves the
        // scan on.
        const Polygon processed = Process(contour, x, y);
        if (processed.size() < 3)
            continue;
        // Clipper's area is signed by orientation and in scaled units, so 10 x 10 pixels give
        // 10000. It is used for comparison only.
        const double area = std::fabs(ClipperLib::Area(ToPath(processed)));
        if (area > bestArea)
        {
            bestArea = area;
            // The raw contour is kept rather than the processed one, since the second pass runs
            // Process on it again.
            best = contour;
            bestX = x;
            bestY = y;
        }
    }
    if (best.size() < 3)
        return;

    // Again on a fresh copy, the largest region first, then the others in scan order.
    mImage = ptr<ZImageData>(new ZImageData(image));
    contour = best;
    x = bestX;
    y = bestY;
    // The first round uses the saved contour, later ones use what Trace finds. Taking the largest
    // region first lets its grown outline erase nearby specks before they become outlines of their
    // own.
    do
    {
        Polygon processed = Process(contour, x, y);
        if (processed.size() >= 3)
            mOutlines.push_back(std::move(processed));
    } while (Trace(contour, x, y));

    MergeOverlapping();
    // An outline that cannot be triangulated does not stop the others; its points are still added
    // to the contour points.
    for (const Polygon& outline : mOutlines)
        AppendOutline(mMesh, outline);
}

bool ZImageMeshGenerator::IsOpaque(int64_t x, int64_t y) const
{
    // The last column and the last row of the rectangle are never sampled.
    if (x < mX0 || y < mY0 || x > mX0 + mRectWidth - 2 || y > mY0 + mRectHeight - 2)
        return false;
    // GetPixel has no bounds check, and the rectangle may reach outside the image. Pixels out
    // there count as transparent, which lets a trace close along the image border.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return false;
    // Alpha is the top byte. The comparison is strict: with a threshold of 127, alpha 127 is
    // transparent and 128 opaque.
    return float(mImage->GetPixel(int(x), int(y)) >> 24) > mThreshold;
}

bool ZImageMeshGenerator::FindStartPixel(int64_t& startX, int64_t& startY) const
{
    // The scan is limited to the part of the rectangle within the image, which keeps the unchecked
    // GetPixel below valid.
    const int64_t top = std::max<int64_t>(mY0, 0), bottom = std::min(mY0 + mRectHeight, mHeight);
    const int64_t left = std::max<int64_t>(mX0, 0), right = std::min(mX0 + mRectWidth, mWidth);
    for (int64_t y = top; y < bottom; ++y)
        for (int64_t x = left; x < right; ++x)
        {
            // Written as a negated comparison so that a NaN threshold makes every pixel
            // transparent.
            if (!(float(mImage->GetPixel(int(x), int(y)) >> 24) > mThreshold))
                continue;
            // An opaque pixel in the unsampled last column or row traces no contour: the scan passes
            // over it rather than ending there and losing every region after it.
            if (!IsOpaque(x, y))
                continue;
            // Rows are scanned from the top and each from the left, so no sampled opaque pixel
            // lies above this one or to its left in the row. Its upper left corner is therefore on
            // the region's border.
            startX = x;
            startY = y;
            return true;
        }
    return false;
}

// Walks along pixel corners, where (x, y) is the upper left corner of pixel (x, y), with the
// opaque side on the left hand. A lone pixel at the rectangle's origin gives states 8, 2, 1, 4, so
// the steps are down, right, up, left and the points (0,1), (1,1), (1,0), (0,0). The start corner
// comes last. An empty result means the trace did not close.
ZImageMeshGenerator::Polygon ZImageMeshGenerator::TraceContour(int64_t startX, int64_t startY) const
{
    enum Direction
    {
        None,
        Up,
        Down,
        Left,
        Right
    };
    Polygon points;
    // Corners where two opaque pixels meet diagonally, one list per diagonal. The trace can pass
    // such a corner twice and has to leave it a different way each time.
    std::vector<int64_t> saddles6, saddles9;
    // Toggles a corner in the list: true on the first visit, false on the second, which also
    // removes it.
    auto visit = [](std::vector<int64_t>& cells, int64_t key) {
        auto found = std::find(cells.begin(), cells.end(), key);
        if (found == cells.end())
        {
            cells.push_back(key);
            return true;
        }
        cells.erase(found);
        return false;
    };
    // A closed trace never takes more steps than the rectangle has cell corners times four.
    const int64_t maxSteps = 4 * (mRectWidth + 1) * (mRectHeight + 1);
    int64_t x = startX, y = startY;
    Direction previous = None;
    for (int64_t step = 0;; ++step)
    {
        if (step >= maxSteps)
        {
            gLog->Print(LOG_ERROR, "ImageMesh: the trace from (", startX, ", ", startY, ") did not close after ",
                        maxSteps, " steps; that region is left out");
            return {};
        }
        // One bit per pixel around the corner: 1 upper left, 2 upper right, 4 lower left, 8 lower
        // right. Only the lower right one opaque gives 8, the state at a start pixel found by the
        // scan.
        const int state = int(IsOpaque(x - 1, y - 1)) + 2 * int(IsOpaque(x, y - 1)) + 4 * int(IsOpaque(x - 1, y)) +
                          8 * int(IsOpaque(x, y));
        Direction direction = None;
        switch (state)
        {
        case 1: case 5: case 13: direction = Up; break;
        case 2: case 3: case 7: direction = Right; break;
        case 4: case 12: case 14: direction = Left; break;
        case 8: case 10: case 11: direction = Down; break;
        // Pixels on both sides of the corner are opaque here, so x lies between 1 and mWidth - 1
        // and the key is unique to the corner.
        case 6: direction = visit(saddles6, x + y * mWidth) ? Right : Left; break;
        case 9: direction = visit(saddles9, x + y * mWidth) ? Up : Down; break;
        // States 0 and 15 have no border to follow.
        default: return points;
        }
        switch (direction)
        {
        case Up: --y; break;
        case Down: ++y; break;
        case Left: --x; break;
        default: ++x; break;
        }
        const vec2 point(float(x - mX0), float(y - mY0));
        // A step in the same direction moves the last point instead of adding one: a straight edge
        // three pixels long becomes one point, and only turns are kept.
        if (direction == previous && !points.empty())
            points.back() = point;
        else
            points.push_back(point);
        previous = direction;
        if (x == startX && y == startY)
            return points;
    }
}

bool ZImageMeshGenerator::Trace(Polygon& contour, int64_t& startX, int64_t& startY) const
{
    contour.clear();
    if (!FindStartPixel(startX, startY))
        return false;
    contour = TraceContour(startX, startY);
    // True even when the contour is empty after a failed trace. The caller still passes it to
    // Process, which erases the start pixel, so the next scan gets past it.
    return true;
}

ZImageMeshGenerator::Polygon ZImageMeshGenerator::Simplify(const Polygon& polygon, float epsilon) const
{
    if (polygon.size() < 3)
        return {};
    // Outlines this small keep their exact shape; a lone pixel has four points.
    if (polygon.size() <= 8)
        return polygon;
    const float half = 0.5f * float(std::min(mRectWidth, mRectHeight));
    // The tolerance is at most half the shorter side: in a 10 x 20 rectangle an epsilon of 8 acts
    // as 5.
    const float tolerance = std::clamp(epsilon, 0.0f, half);

    // Ramer-Douglas-Peucker over an explicit stack of runs: a long trace must not exhaust the call stack.
    std::vector<bool> keep(polygon.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<size_t, size_t>> runs{ { 0, polygon.size() - 1 } };
    while (!runs.empty())
    {
        const auto [first, last] = runs.back();
        runs.pop_back();
        // Below any real distance, so a run with inner points always picks one; `at` stays at
        // `first` only when there is nothing between the ends.
        float largest = -1.0f;
        size_t at = first;
        for (size_t i = first + 1; i < last; ++i)
        {
            const float d = LineDistance(polygon[i], polygon[first], polygon[last]);
            if (d > largest)
            {
                largest = d;
                at = i;
            }
        }
        // Inner points within the tolerance are dropped. At tolerance 0 this still removes points
        // exactly on the line.
        if (at == first || !(largest > tolerance))
            continue;
        keep[at] = true;
        // The farthest point becomes an end of both halves, and each half is measured against its
        // own new line.
        runs.emplace_back(first, at);
        runs.emplace_back(at, last);
    }
    Polygon result;
    for (size_t i = 0; i < polygon.size(); ++i)
        if (keep[i])
            result.push_back(polygon[i]);

    // The trace starts below its start point: a last point just below the first closes onto it.
    const vec2 first = result.front(), last = result.back();
    const float dx = last.x - first.x, dy = last.y - first.y;
    if (result.size() >= 2 && last.y > first.y && std::sqrt(dx * dx + dy * dy) < 0.5f * tolerance)
    {
        result.front().y = last.y;
        result.pop_back();
    }
    return result;
}

ZImageMeshGenerator::Polygon ZImageMeshGenerator::OffsetAndClip(const Polygon& polygon, float epsilon) const
{
    if (polygon.size() < 3)
        return {};
    try
    {
        // The miter limit of 2 squares off corners whose tip would reach farther than twice the
        // growth, so sharp angles do not grow long spikes.
        ClipperLib::ClipperOffset offset(2.0, 0.25);
        offset.AddPath(ToPath(polygon), ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::PolyTree grown;
        // The growth is scaled like the points: 1.5 pixels become 15 units.
        offset.Execute(grown, double(epsilon) * kScale);
        ClipperLib::Path contour;
        if (!FirstOuter(grown, contour))
            return polygon;

        // Points are relative to the rectangle's origin, so the clip area starts at (0, 0) and not
        // at mX0, mY0.
        const ClipperLib::cInt w = ClipperLib::cInt(mRectWidth) * ClipperLib::cInt(kScale);
        const ClipperLib::cInt h = ClipperLib::cInt(mRectHeight) * ClipperLib::cInt(kScale);
        const ClipperLib::Path bounds{ { 0, 0 }, { w, 0 }, { w, h }, { 0, h } };
        ClipperLib::Path clipped;
        // Nothing left within the rectangle: the empty result makes the constructor skip the
        // region.
        if (!Combine(ClipperLib::ctIntersection, contour, bounds, clipped))
            return {};
        return FromPath(clipped);
    }
    catch (const std::exception& error)
    {
        gLog->Print(LOG_ERROR, "ImageMesh: growing an outline by ", epsilon, " pixels failed (", OneLine(error.what()),
                    "); that region is left out");
        return {};
    }
}

// Zeroes the working image's pixels under the outline, alpha included, so later scans no longer
// find them. A pixel is tested by its upper left corner. The polygon follows the outer border, so
// opaque islands in a region's holes go too and get no outline.
void ZImageMeshGenerator::Erase(const Polygon& polygon)
{
    if (polygon.size() < 3)
        return;
    float minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
    for (const vec2& p : polygon)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The polygon is relative to the rectangle's origin; only pixels within its bounds can lie inside.
    const int64_t x0 = std::max<int64_t>(0, mX0 + int64_t(std::floor(minX)));
    // Clamped to the image because SetPixel has no bounds check and a rectangle may extend past
    // the image.
    const int64_t x1 = std::min<int64_t>(mWidth - 1, mX0 + int64_t(std::ceil(maxX)));
    const int64_t y0 = std::max<int64_t>(0, mY0 + int64_t(std::floor(minY)));
    const int64_t y1 = std::min<int64_t>(mHeight - 1, mY0 + int64_t(std::ceil(maxY)));
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x)
            if (IsPointInPolygon(polygon, vec2(float(x - mX0), float(y - mY0))))
                mImage->SetPixel(int(x), int(y), 0);
}

ZImageMeshGenerator::Polygon ZImageMeshGenerator::Process(const Polygon& contour, int64_t startX, int64_t startY)
{
    Polygon result = contour;
    // The same limit of 8 as in Simplify, so short contours go straight to growing.
    if (contour.size() > 8)
    {
        Polygon simplified = Simplify(contour, mEpsilon);
        // Thinning may leave fewer than three points; the unthinned contour is then used.
        if (simplified.size() >= 3)
            result = std::move(simplified);
    }
    if (result.size() >= 3)
        result = OffsetAndClip(result, mEpsilon);
    // Erasing the grown shape rather than the traced one also removes specks within the tolerance
    // around it.
    Erase(result);
    // Needed when the result is empty or the point test misses the start pixel; otherwise the next
    // scan would find the same pixel again.
    mImage->SetPixel(int(startX), int(startY), 0);
    return result;
}

// Each merge keeps the lower index and removes the higher one, so the largest region stays first
// and the loop ends once no pair overlaps.
void ZImageMeshGenerator::MergeOverlapping()
{
    try
    {
        // Another pass is needed because a union can reach an outline already passed over. If A
        // overlaps only C, and C overlaps B, then B is skipped before A and C merge, and the next
        // pass joins it.
        for (bool merged = true; merged;)
        {
            merged = false;
            for (size_t i = 0; i < mOutlines.size(); ++i)
            {
                ClipperLib::Path first = ToPath(mOutlines[i]);
                for (size_t j = i + 1; j < mOutlines.size();)
                {
                    const ClipperLib::Path other = ToPath(mOutlines[j]);
                    if (!Overlap(first, other))
                    {
                        // Advances only here: after an erase the next outline has moved into slot
                        // j.
                        ++j;
                        continue;
                    }
                    ClipperLib::Path both;
                    if (Combine(ClipperLib::ctUnion, first, other, both))
                    {
                        mOutlines[i] = FromPath(both);
                        // Refreshed so that the remaining outlines are compared with the union and
                        // not with the old shape.
                        first = ToPath(mOutlines[i]);
                    }
                    mOutlines.erase(mOutlines.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
            }
        }
    }
    catch (const std::exception& error)
    {
        // Merges completed before the exception remain in mOutlines.
        gLog->Print(LOG_ERROR, "ImageMesh: merging outlines failed (", OneLine(error.what()), "); they stay apart");
    }
}

bool ZImageMeshGenerator::AppendOutline(ZTriangleMesh2D& mesh, const Polygon& outline)
{
    // Too few points for a polygon: nothing is added, not even to the contour points.
    if (outline.size() < 3)
        return false;
    bool triangulated = false;
    // Without added points the outline's points are the part's vertices.
    if (mesh.mVertices.size() + outline.size() > kMaxMeshVertices)
    {
        gLog->Print(LOG_ERROR, "ImageMesh: an outline of ", outline.size(), " points would take the mesh past ",
                    kMaxMeshVertices, " vertices; it is not triangulated");
    }
    else
    {
        try
        {
            // Built apart from the mesh, so an exception during triangulation leaves the mesh's
            // triangles as they were.
            const ZTriangleMesh2D part = TriangulateOutline(outline);
            // A part without triangles adds no vertices and gives false without an error line.
            if (!part.mIndices.empty())
            {
                AppendTriangleMesh(mesh, part);
                triangulated = true;
            }
        }
        catch (const std::exception& error)
        {
            gLog->Print(LOG_ERROR, "ImageMesh: an outline of ", outline.size(), " points could not be triangulated (",
                        OneLine(error.what()), "); it is left without triangles");
        }
    }
    // Runs after a failure too, so the contour points can include outlines that have no triangles.
    mesh.mContourPoints.insert(mesh.mContourPoints.end(), outline.begin(), outline.end());
    return triangulated;
}
