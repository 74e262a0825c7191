// Glyph distance fields: the anti-aliased Euclidean distance transform of Gustavson and Strand,
// which reads sub-pixel edge positions from the coverage and its gradient.
#include "resources/ZFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr double kSqrt2 = 1.4142136;
// Marks a pixel with no edge found yet. It is far larger than a distance inside a glyph bitmap, so
// the first real candidate replaces it.
constexpr double kFar = 1000000.0;
// A candidate must beat the stored distance by more than this, so rounding noise cannot keep the
// sweeps in DistanceTransform running forever.
constexpr double kTolerance = 0.001;

// Fills unit vectors pointing towards higher coverage, for partly covered pixels only. The
// outermost rows and columns are skipped because they lack neighbours; their gradient stays zero,
// which EdgeDistance accepts.
void ComputeGradient(const std::vector<double>& image, int w, int h, std::vector<double>& gx, std::vector<double>& gy)
{
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
        {
            const int k = y * w + x;
            if (image[k] <= 0.0 || image[k] >= 1.0)
                continue;
            double dx = -image[k - w - 1] - kSqrt2 * image[k - 1] - image[k + w - 1] + image[k - w + 1] +
                        kSqrt2 * image[k + 1] + image[k + w + 1];
            double dy = -image[k - w - 1] - kSqrt2 * image[k - w] - image[k - w + 1] + image[k + w - 1] +
                        kSqrt2 * image[k + w] + image[k + w + 1];
            const double length = std::sqrt(dx * dx + dy * dy);
            if (length > 0.0)
            {
                dx /= length;
                dy /= length;
            }
            gx[k] = dx;
            gy[k] = dy;
        }
}

// Distance from a pixel's centre to the edge through it, from its coverage a and the edge direction.
double EdgeDistance(double gx, double gy, double a)
{
    // The edge is parallel to a pixel side, or the direction is unknown: coverage 0.75 puts the
    // centre 0.25 inside the edge, giving -0.25.
    if (gx == 0.0 || gy == 0.0)
        return 0.5 - a;
    const double length = std::sqrt(gx * gx + gy * gy);
    gx = std::fabs(gx / length);
    gy = std::fabs(gy / length);
    // Folding the direction into one octant by symmetry lets the three cases below serve every
    // angle.
    if (gx < gy)
        std::swap(gx, gy);
    // Below a1 the edge cuts off only a corner triangle, above 1 - a1 it leaves one uncovered, and
    // between them the distance is linear in the coverage. At 45 degrees a1 is 0.5, so coverage
    // 0.125 gives 0.707 - 0.354 = 0.354.
    const double a1 = 0.5 * gy / gx;
    if (a < a1)
        return 0.5 * (gx + gy) - std::sqrt(2.0 * gx * gy * a);
    if (a < 1.0 - a1)
        return (0.5 - a) * gx;
    return -0.5 * (gx + gy) + std::sqrt(2.0 * gx * gy * (1.0 - a));
}

// Adds the centre-to-centre distance to the sub-pixel edge offset at the closest pixel. Away from
// that pixel, the offset (dx, dy) stands in for the edge direction. Three pixels right of a fully
// covered one this gives 3 - 0.5 = 2.5.
double DistanceTo(const std::vector<double>& image, const std::vector<double>& gx, const std::vector<double>& gy,
                  int closest, int dx, int dy)
{
    const double a = std::clamp(image[closest], 0.0, 1.0);
    if (a == 0.0)
        return kFar;
    const double di = std::sqrt(double(dx) * dx + double(dy) * dy);
    const double df = di == 0.0 ? EdgeDistance(gx[closest], gy[closest], a) : EdgeDistance(dx, dy, a);
    return di + df;
}

std::vector<double> DistanceTransform(const std::vector<double>& image, int w, int h)
{
    const size_t n = size_t(w) * h;
    std::vector<double> gx(n, 0.0), gy(n, 0.0), distance(n, 0.0);
    std::vector<int> vx(n, 0), vy(n, 0);
    ComputeGradient(image, w, h, gx, gy);
    for (size_t i = 0; i < n; ++i)
    {
        if (image[i] <= 0.0)
            distance[i] = kFar;
        else if (image[i] < 1.0)
            distance[i] = EdgeDistance(gx[i], gy[i], image[i]);
    }

    // Each pixel tries the closest edge pixel of each of its eight neighbours.
    auto relax = [&](int x, int y) {
        // vx and vy hold the offset from a pixel's closest edge pixel to the pixel itself, so
        // stepping from the neighbour back to k subtracts ox and oy, and k minus the offset finds
        // the edge pixel again.
        const int k = y * w + x;
        bool changed = false;
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox)
            {
                if ((ox == 0 && oy == 0) || x + ox < 0 || x + ox >= w || y + oy < 0 || y + oy >= h)
                    continue;
                const int neighbour = k + oy * w + ox;
                const int dx = vx[neighbour] - ox;
                const int dy = vy[neighbour] - oy;
                const int closest = k - dx - dy * w;
                if (closest < 0 || closest >= static_cast<int>(n))
                    continue;
                const double candidate = DistanceTo(image, gx, gy, closest, dx, dy);
                if (candidate < distance[k] - kTolerance)
                {
                    distance[k] = candidate;
                    vx[k] = dx;
                    vy[k] = dy;
                    changed = true;
                }
            }
        return changed;
    };
    for (bool changed = true; changed;)
    {
        // The forward sweep carries distances right and down, the backward one left and up. Each
        // change lowers a distance by more than kTolerance, so the loop ends.
        changed = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                changed |= relax(x, y);
        for (int y = h - 1; y >= 0; --y)
            for (int x = w - 1; x >= 0; --x)
                changed |= relax(x, y);
    }
    // Edge pixels more than half covered come out negative; the inverted pass in MakeDistanceField
    // measures that side.
    for (double& d : distance)
        d = std::max(d, 0.0);
    return distance;
}
} // namespace

uint8_t* MakeDistanceField(const uint8_t* bitmap, int width, int height, int pad)
{
    const int w = width + 2 * pad;
    const int h = height + 2 * pad;
    // The zero padding leaves room for the field outside the glyph, and with pad of at least 1
    // keeps the glyph's own border pixels off the image border, where no gradient is computed.
    std::vector<double> image(size_t(w) * h, 0.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image[size_t(y + pad) * w + x + pad] = bitmap[size_t(y) * width + x] / 255.0;
    const std::vector<double> outside = DistanceTransform(image, w, h);
    for (double& v : image)
        v = 1.0 - v;
    const std::vector<double> inside = DistanceTransform(image, w, h);
    auto* field = static_cast<uint8_t*>(std::malloc(size_t(w) * h));
    // Sixteen levels per pixel: 3 pixels outside gives 128 - 48 = 80, and 8 pixels outside reaches
    // 0. The clamp also absorbs kFar, so an empty bitmap becomes all 0.
    for (size_t i = 0; i < image.size(); ++i)
        field[i] = static_cast<uint8_t>(std::clamp(128.0 - 16.0 * (outside[i] - inside[i]), 0.0, 255.0));
    return field;
}
