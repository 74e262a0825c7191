/*
 * Combines two outlines through the Clipper library, which computes on integers. Points are scaled
 * by 100 on the way in and divided by 100 on the way out, so results lie on a grid of 0.01 units.
 * The public functions differ only in the operation they hand to Combine, which does the checking,
 * conversion and clipping. `result` is written only after everything has succeeded, so a false
 * return leaves its old contents.
 */
#include "math/PolygonBoolean.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <exception>

namespace
{
// Clipper refuses coordinates beyond about 4.6e18; a float scaled by 100 stays far below this bound
// once the input is finite, and converting a NaN or infinity to an integer is undefined.
constexpr double kLargestCoordinate = 1e15;

// On false the path may already hold the points before the bad one, so the caller must drop it.
bool ToPath(const std::vector<vec2>& points, ClipperLib::Path& path)
{
    path.reserve(points.size());
    for (const vec2& p : points)
    {
        const double x = static_cast<double>(p.x * 100.0f);
        const double y = static_cast<double>(p.y * 100.0f);
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kLargestCoordinate || std::fabs(y) > kLargestCoordinate)
            return false;
        // The cast cuts towards zero: 1.239 becomes 123 and comes back as 1.23.
        path.emplace_back(static_cast<ClipperLib::cInt>(x), static_cast<ClipperLib::cInt>(y));
    }
    return true;
}

bool Combine(ClipperLib::ClipType type, const std::vector<vec2>& subject, const std::vector<vec2>& clip, int fillType,
             ZPolygonSet* result)
{
    // The range 0 to 3 covers Clipper's four fill rules, even-odd, non-zero, positive and
    // negative, which makes the enum cast below valid.
    if (!result || fillType < 0 || fillType > 3)
        return false;
    ClipperLib::Path subjectPath;
    ClipperLib::Path clipPath;
    if (!ToPath(subject, subjectPath) || !ToPath(clip, clipPath))
        return false;
    ClipperLib::Paths solution;
    try
    {
        ClipperLib::Clipper clipper;
        // Asks Clipper for outlines that do not touch themselves at a vertex, at the price of
        // extra work.
        clipper.StrictlySimple(true);
        // The last argument marks the path as closed, so the first point need not be repeated at
        // the end.
        clipper.AddPath(subjectPath, ClipperLib::ptSubject, true);
        clipper.AddPath(clipPath, ClipperLib::ptClip, true);
        const auto fill = static_cast<ClipperLib::PolyFillType>(fillType);
        clipper.Execute(type, solution, fill, fill);
    }
    catch (const std::exception&)
    {
        return false;
    }
    // An empty outcome counts as failure too, for example the intersection of two outlines that
    // lie apart.
    if (solution.empty())
        return false;
    result->clear();
    result->reserve(solution.size());
    // The solution is a flat list: a hole is an outline of its own, told from an outer one only by
    // its winding direction.
    for (const ClipperLib::Path& path : solution)
    {
        std::vector<vec2>& outline = result->emplace_back();
        outline.reserve(path.size());
        for (const ClipperLib::IntPoint& p : path)
            outline.emplace_back(static_cast<float>(p.X) / 100.0f, static_cast<float>(p.Y) / 100.0f);
    }
    return true;
}
} // namespace

bool PolygonUnion(const std::vector<vec2>& subject, const std::vector<vec2>& clip, const int& fillType, ZPolygonSet* result)
{
    return Combine(ClipperLib::ctUnion, subject, clip, fillType, result);
}

bool PolygonDifference(const std::vector<vec2>& subject, const std::vector<vec2>& clip, const int& fillType,
                       ZPolygonSet* result)
{
    return Combine(ClipperLib::ctDifference, subject, clip, fillType, result);
}

bool PolygonIntersection(const std::vector<vec2>& subject, const std::vector<vec2>& clip, const int& fillType,
                         ZPolygonSet* result)
{
    return Combine(ClipperLib::ctIntersection, subject, clip, fillType, result);
}

bool PolygonXor(const std::vector<vec2>& subject, const std::vector<vec2>& clip, const int& fillType, ZPolygonSet* result)
{
    return Combine(ClipperLib::ctXor, subject, clip, fillType, result);
}
