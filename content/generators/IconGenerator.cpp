// Draws the widget and editor icons as PNG files: a rounded square in a colour taken from the icon's
// name, with a one- or two-letter label from the name in white, so every icon is distinct and
// readable without any authored picture. Usage:
//     zorvane_icon_generator <font.ttf> <size> <output folder> <path>...
// writes <folder>/<path>.png for every path (for example "images/editor_icons/save_as").
#include "PngFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// "save_as" gives "SA", "move" gives "Mo", "corner_left_top" gives "CL".
std::string LabelOf(const std::string& name)
{
    // Starting with one empty word keeps back() valid. A new word opens only when the last one has
    // characters, so "_save__as" gives just "save" and "as".
    std::vector<std::string> words(1);
    for (char c : name)
    {
        if (c == '_' || c == '-' || c == ' ')
        {
            if (!words.back().empty())
                words.emplace_back();
        }
        else
            words.back() += c;
    }
    // A trailing separator leaves an empty last word, which must go before words[1][0] is read. An
    // empty name, or one of separators only, ends with no words and an empty label.
    if (words.back().empty())
        words.pop_back();
    std::string label;
    if (words.size() >= 2)
    {
        label += static_cast<char>(std::toupper(static_cast<unsigned char>(words[0][0])));
        label += static_cast<char>(std::toupper(static_cast<unsigned char>(words[1][0])));
    }
    else if (!words.empty())
    {
        // The cast to unsigned char matters because toupper is undefined for negative values,
        // which a plain char can hold.
        label += static_cast<char>(std::toupper(static_cast<unsigned char>(words[0][0])));
        if (words[0].size() > 1)
            label += static_cast<char>(std::tolower(static_cast<unsigned char>(words[0][1])));
    }
    return label;
}

// A hue from the name (FNV-1a), at fixed saturation and value, as RGB in [0, 1].
void ColourOf(const std::string& name, float rgb[3])
{
    uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    // h lies in [0, 6), one unit per 60 degree sector. A hash remainder of 90 gives h = 1.5, so x
    // is half of c and the second branch sets r = x, g = c.
    const float h = static_cast<float>(hash % 360u) / 60.0f;
    const float s = 0.65f, v = 0.75f;
    const float c = v * s;
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    if (h < 1)
        r = c, g = x;
    else if (h < 2)
        r = x, g = c;
    else if (h < 3)
        g = c, b = x;
    else if (h < 4)
        g = x, b = c;
    else if (h < 5)
        r = x, b = c;
    else
        r = c, b = x;
    // Adding v - c = 0.2625 lifts the smallest channel to that value and the largest to v = 0.75.
    rgb[0] = r + v - c;
    rgb[1] = g + v - c;
    rgb[2] = b + v - c;
}

// Coverage of a rounded square of side `size` and corner radius `radius` at pixel (x, y), 4 x 4 samples.
float SquareCoverage(int x, int y, int size, float radius)
{
    float covered = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
        {
            const float px = x + (sx + 0.5f) / 4.0f, py = y + (sy + 0.5f) / 4.0f;
            // (cx, cy) is the nearest point of the square inset by the radius. A sample counts
            // when it is within the radius of that point, which rounds the corners and leaves the
            // sides straight.
            const float cx = std::clamp(px, radius, size - radius);
            const float cy = std::clamp(py, radius, size - radius);
            covered += std::hypot(px - cx, py - cy) <= radius ? 1.0f : 0.0f;
        }
    return covered / 16.0f;
}

bool DrawIcon(FT_Face face, int size, const std::string& name, const std::string& path)
{
    std::vector<float> text(size_t(size) * size, 0.0f);
    const std::string label = LabelOf(name);
    // Lay the label out on one baseline and centre its ink box.
    struct Placed
    {
        std::vector<uint8_t> pixels;
        int width, rows, left, top;
    };
    std::vector<Placed> glyphs;
    // The bounds start inverted so that the first glyph replaces them all.
    int pen = 0, minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
    for (char c : label)
    {
        // A non-zero result is an error: that character is left out and the pen does not move.
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER))
            continue;
        // The face has one slot, overwritten by the next load, so the pixels are copied out here.
        const FT_GlyphSlot slot = face->glyph;
        // bitmap_top counts upwards from the baseline while image rows run downwards, hence the
        // minus sign.
        Placed g{ {}, static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows),
                  pen + slot->bitmap_left, -slot->bitmap_top };
        for (int r = 0; r < g.rows; ++r)
            for (int col = 0; col < g.width; ++col)
                g.pixels.push_back(slot->bitmap.buffer[r * slot->bitmap.pitch + col]);
        minX = std::min(minX, g.left);
        maxX = std::max(maxX, g.left + g.width);
        minY = std::min(minY, g.top);
        maxY = std::max(maxY, g.top + g.rows);
        // The advance is in 1/64 pixel units, so 640 moves the pen 10 pixels.
        pen += static_cast<int>(slot->advance.x >> 6);
        glyphs.push_back(std::move(g));
    }
    // With size 64 and ink from 1 to 31, the offset is (64 - 30) / 2 - 1 = 16, leaving 17 pixels
    // on both sides.
    const int offsetX = (size - (maxX - minX)) / 2 - minX;
    const int offsetY = (size - (maxY - minY)) / 2 - minY;
    for (const Placed& g : glyphs)
        for (int r = 0; r < g.rows; ++r)
            for (int col = 0; col < g.width; ++col)
            {
                const int x = g.left + col + offsetX, y = g.top + r + offsetY;
                // Ink wider or taller than the icon is clipped here, keeping the index inside the
                // buffer.
                if (x >= 0 && x < size && y >= 0 && y < size)
                {
                    float& t = text[size_t(y) * size + x];
                    // Taking the maximum stops the empty part of one glyph's box from erasing a
                    // neighbour it overlaps.
                    t = std::max(t, g.pixels[size_t(r) * g.width + col] / 255.0f);
                }
            }

    float rgb[3];
    ColourOf(name, rgb);
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float t = text[size_t(y) * size + x];
            uint8_t* p = &rgba[(size_t(y) * size + x) * 4];
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<uint8_t>(std::lround(255.0f * (rgb[i] * (1.0f - t) + t)));
            // Only alpha carries the rounded shape; the colour is written unscaled, even in the
            // corners.
            p[3] = static_cast<uint8_t>(std::lround(255.0f * SquareCoverage(x, y, size, size * 0.2f)));
        }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return WritePng(path, size, size, rgba);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s <font.ttf> <size> <output folder> <path>...\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is not a number, which the range check then rejects.
    const int size = std::atoi(argv[2]);
    if (size < 8 || size > 256)
    {
        std::fprintf(stderr, "icon size out of range: %s\n", argv[2]);
        return 2;
    }
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face))
    {
        std::fprintf(stderr, "cannot open font %s\n", argv[1]);
        return 1;
    }
    // Width 0 means the same as the height. Size 64 gives 576 / 20 = 28 pixels.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size * 9 / 20));
    const std::filesystem::path folder(argv[3]);
    int failures = 0;
    for (int i = 4; i < argc; ++i)
    {
        const std::string relative = argv[i];
        // Only the last path component sets label and colour, so equal names in different folders
        // look the same.
        const std::string name = std::filesystem::path(relative).filename().string();
        if (!DrawIcon(face, size, name, (folder / (relative + ".png")).string()))
        {
            std::fprintf(stderr, "cannot write %s.png\n", relative.c_str());
            ++failures;
        }
    }
    // The face belongs to the library, so it is released first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return failures == 0 ? 0 : 1;
}
