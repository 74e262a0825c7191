// Draws the demo level's sprite images as PNG files, so the repository holds no image it cannot
// regenerate. Usage: zorvane_sprite_generator <output folder>; writes <folder>/sprites/*.png.
// Each image is a shape function sampled 4 x 4 times per pixel for smooth edges.
#include "PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
struct Color
{
    float r = 0, g = 0, b = 0, a = 0;
};

// The colour of a point (x, y in pixels from the top-left) of an image of width w and height h.
using Shader = std::function<Color(float x, float y, float w, float h)>;

bool Render(const std::string& path, int w, int h, const Shader& shader)
{
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    const int n = 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx)
                {
                    const Color c = shader(x + (sx + 0.5f) / n, y + (sy + 0.5f) / n, float(w), float(h));
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            const float coverage = a / (n * n);
            // Straight alpha: the colour is the coverage-weighted mean of the samples.
            p[0] = uint8_t(std::lround(a > 0 ? 255 * r / a : 0));
            p[1] = uint8_t(std::lround(a > 0 ? 255 * g / a : 0));
            p[2] = uint8_t(std::lround(a > 0 ? 255 * b / a : 0));
            p[3] = uint8_t(std::lround(255 * coverage));
        }
    return WritePng(path, w, h, rgba);
}

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

Color Creature(float x, float y, float w, float h)
{
    const float cx = w / 2, cy = h / 2 + 4, radius = w / 2 - 4;
    const float d = Length(x - cx, (y - cy) * 1.1f);
    if (d > radius)
        return {};
    for (float ex : {cx - 20.0f, cx + 20.0f})
    {
        const float e = Length(x - ex, y - (cy - 14));
        if (e < 7)
            return {0.05f, 0.05f, 0.1f, 1};
        if (e < 15)
            return {1, 1, 1, 1};
    }
    if (d > radius - 5)
        return {0.1f, 0.45f, 0.15f, 1};
    const float shade = 0.75f + 0.25f * (1 - (y / h));
    return {0.25f * shade, 0.85f * shade, 0.3f * shade, 1};
}

Color Crate(float x, float y, float w, float h)
{
    const float border = 8;
    if (x < border || y < border || x > w - border || y > h - border)
        return {0.35f, 0.2f, 0.08f, 1};
    // A diagonal brace and planks.
    if (std::fabs((x - border) - (y - border)) < 6)
        return {0.45f, 0.27f, 0.1f, 1};
    const bool seam = std::fmod(y - border, 20.0f) < 2;
    return seam ? Color{0.5f, 0.3f, 0.12f, 1} : Color{0.78f, 0.55f, 0.28f, 1};
}

Color Star(float x, float y, float w, float h)
{
    const float cx = w / 2, cy = h / 2 + 3;
    const float dx = x - cx, dy = y - cy;
    const float angle = std::atan2(dy, dx) + 3.14159265f / 2;
    const float r = Length(dx, dy);
    // Outer radius at the five points, inner radius between them.
    const float sector = std::fmod(angle + 8 * 3.14159265f, 2 * 3.14159265f / 5) / (2 * 3.14159265f / 5);
    const float t = std::fabs(sector - 0.5f) * 2;
    const float edge = (w / 2 - 3) * (0.45f + 0.55f * t * t);
    if (r > edge)
        return {};
    if (r > edge - 4)
        return {0.85f, 0.5f, 0.0f, 1};
    return {1.0f, 0.85f, 0.15f, 1};
}

Color Ground(float x, float y, float w, float h)
{
    (void)w;
    (void)h;
    if (y < 10)
        return {0.2f, 0.75f, 0.25f, 1};
    const bool pebble = std::fmod(x * 0.37f + y * 1.3f, 23.0f) < 1.5f;
    return pebble ? Color{0.45f, 0.32f, 0.2f, 1} : Color{0.55f, 0.38f, 0.22f, 1};
}

Color Panel(float x, float y, float w, float h)
{
    const float radius = 14;
    const float qx = std::max(std::fabs(x - w / 2) - (w / 2 - radius), 0.0f);
    const float qy = std::max(std::fabs(y - h / 2) - (h / 2 - radius), 0.0f);
    const float d = Length(qx, qy);
    if (d > radius)
        return {};
    if (d > radius - 4)
        return {0.85f, 0.92f, 1.0f, 1};
    return {0.15f, 0.35f + 0.25f * (1 - y / h), 0.85f, 0.9f};
}

Color Heart(float x, float y, float w, float h)
{
    // The classic implicit heart curve, y up.
    const float u = (x - w / 2) / (w * 0.42f);
    const float v = -(y - h * 0.45f) / (h * 0.42f);
    const float a = u * u + v * v - 1;
    if (a * a * a - u * u * v * v * v > 0)
        return {};
    return {0.9f, 0.12f, 0.2f, 1};
}
// A soft round glow for particles, white so that colour keys tint it.
Color Spark(float x, float y, float w, float h)
{
    const float d = Length(x - w / 2, y - h / 2) / (w / 2);
    if (d >= 1)
        return {};
    const float a = (1 - d) * (1 - d);
    return {1, 1, 1, a};
}

// Four 64 x 64 frames of a coin turning about its vertical axis, left to right.
Color Coin(float x, float y, float w, float h)
{
    (void)w;
    const float frameWidth = h;
    const int frame = static_cast<int>(x / frameWidth);
    const float widths[4] = {1.0f, 0.6f, 0.15f, 0.6f};
    const float u = (std::fmod(x, frameWidth) - frameWidth / 2) / (frameWidth / 2 - 4);
    const float v = (y - h / 2) / (h / 2 - 4);
    const float across = u / widths[std::min(frame, 3)];
    const float d = across * across + v * v;
    if (d > 1)
        return {};
    if (d > 0.7f)
        return {0.8f, 0.5f, 0.05f, 1};
    const float shine = 0.85f + 0.15f * (1 - (y / h));
    return {1.0f * shine, 0.8f * shine, 0.2f * shine, 1};
}

// The health bar's picture: a rounded bar, green with a lighter top, in a dark rim.
Color Bar(float x, float y, float w, float h)
{
    const float radius = h / 2;
    const float qx = std::max(std::fabs(x - w / 2) - (w / 2 - radius), 0.0f);
    const float d = Length(qx, y - h / 2);
    if (d > radius)
        return {};
    if (d > radius - 3)
        return {0.05f, 0.2f, 0.05f, 1};
    return y < h / 2 ? Color{0.45f, 0.95f, 0.4f, 1} : Color{0.2f, 0.75f, 0.2f, 1};
}

// The health bar's fill order: red grows from the left end to the right, so a fill value shows that
// share of the bar from the left.
Color BarGradient(float x, float y, float w, float h)
{
    (void)y;
    (void)h;
    return {x / w, 0, 0, 1};
}

// The cloth banner: a deep blue field with a gold stripe across the middle and a gold hem along the
// bottom, so its waving shows.
Color Banner(float x, float y, float w, float h)
{
    (void)x;
    (void)w;
    if (y > h - 8 || std::fabs(y - h / 2) < 6)
        return {0.95f, 0.75f, 0.15f, 1};
    return {0.15f, 0.25f, 0.7f, 1};
}

// The swaying reed: a green stalk that narrows from its foot to its tip, with a darker edge.
Color Reed(float x, float y, float w, float h)
{
    const float half = (w / 2 - 1) * (0.35f + 0.65f * y / h);
    const float d = std::fabs(x - w / 2);
    if (d > half)
        return {};
    if (d > half - 1.5f)
        return {0.1f, 0.35f, 0.1f, 1};
    return {0.35f, 0.7f, 0.25f, 1};
}

// The flag's pole: a brown post with a lighter stripe down its left side.
Color Pole(float x, float y, float w, float h)
{
    (void)y;
    (void)h;
    return x < w / 3 ? Color{0.6f, 0.42f, 0.25f, 1} : Color{0.42f, 0.28f, 0.15f, 1};
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "sprites";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    struct Image
    {
        const char* name;
        int w, h;
        Shader shader;
    };
    const Image images[] = {
        {"creature.png", 128, 128, Creature}, {"crate.png", 96, 96, Crate},   {"star.png", 96, 96, Star},
        {"ground.png", 256, 48, Ground},      {"panel.png", 220, 64, Panel}, {"heart.png", 48, 48, Heart},
        {"spark.png", 32, 32, Spark},         {"coin.png", 256, 64, Coin},   {"bar.png", 200, 24, Bar},
        {"bar_gradient.png", 200, 24, BarGradient}, {"banner.png", 160, 96, Banner}, {"reed.png", 16, 128, Reed},
        {"pole.png", 12, 274, Pole},
    };
    int failures = 0;
    for (const Image& image : images)
    {
        const std::string path = (folder / image.name).string();
        if (!Render(path, image.w, image.h, image.shader))
        {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
