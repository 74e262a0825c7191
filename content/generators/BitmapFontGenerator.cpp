// Renders the demo's bitmap font from a true-type font: one glyph page (PNG, white glyphs whose alpha is
// the coverage) and its description file. Usage:
//     zorvane_bitmap_font_generator <font.ttf> <pixel size> <output folder> <name>
// writes <folder>/fonts/<name>.png and <folder>/fonts/<name>.fnt. Description format: line 1 names the
// page after a first word, line 2 is a header whose last word is the size with a two-letter unit, then
// one tab-separated record of 17 fields per glyph, then "kerning pairs:" with one pair per line.
#include <ft2build.h>
#include FT_FREETYPE_H
#include "PngFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int kPageWidth = 512;
constexpr int kPadding = 2;

struct Glyph
{
    uint32_t code = 0;
    FT_UInt index = 0;
    int x = 0, y = 0;          // top-left of the cell in the page, pixels from the top
    int width = 0, height = 0; // the cell: advance wide, bitmap rows high
    int offsetY = 0;           // line top down to the cell top
    int left = 0;              // bitmap left bearing
    std::vector<uint8_t> alpha;
};

int NextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v)
        p *= 2;
    return p;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: %s <font.ttf> <pixel size> <output folder> <name>\n", argv[0]);
        return 2;
    }
    const std::string fontPath = argv[1];
    const int size = std::atoi(argv[2]);
    const std::filesystem::path folder = std::filesystem::path(argv[3]) / "fonts";
    const std::string name = argv[4];
    if (size <= 0 || size > 256)
    {
        std::fprintf(stderr, "pixel size must be 1..256\n");
        return 2;
    }

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, fontPath.c_str(), 0, &face))
    {
        std::fprintf(stderr, "cannot open font %s\n", fontPath.c_str());
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    const int ascender = static_cast<int>(std::lround(face->size->metrics.ascender / 64.0));
    const int lineHeight = static_cast<int>(std::lround(face->size->metrics.height / 64.0));

    // Printable ASCII and the Latin-1 letters the demo's texts use.
    std::vector<uint32_t> codes;
    for (uint32_t c = 32; c < 127; ++c)
        codes.push_back(c);
    for (uint32_t c : { 0xD7u, 0xE4u, 0xE9u, 0xF6u, 0xFCu })
        codes.push_back(c);

    std::vector<Glyph> glyphs;
    int spaceAdvance = size / 3;
    for (uint32_t code : codes)
    {
        Glyph g;
        g.code = code;
        g.index = FT_Get_Char_Index(face, code);
        if (g.index == 0 || FT_Load_Glyph(face, g.index, FT_LOAD_RENDER))
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const int advance = static_cast<int>(std::lround(slot->advance.x / 64.0));
        if (code == 32)
        {
            spaceAdvance = advance;
            g.width = 0;
            glyphs.push_back(g);
            continue;
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        g.width = advance;
        g.height = static_cast<int>(bitmap.rows);
        g.left = slot->bitmap_left;
        g.offsetY = ascender - slot->bitmap_top;
        g.alpha.assign(size_t(g.width) * g.height, 0);
        // The cell is the advance: ink left of the pen or past the advance is clipped.
        for (int y = 0; y < g.height; ++y)
        {
            for (int x = 0; x < static_cast<int>(bitmap.width); ++x)
            {
                const int cx = x + g.left;
                if (cx < 0 || cx >= g.width)
                    continue;
                g.alpha[size_t(y) * g.width + cx] = bitmap.buffer[y * bitmap.pitch + x];
            }
        }
        glyphs.push_back(std::move(g));
    }

    // Shelf packing, left to right, rows as high as their tallest cell.
    int penX = kPadding, penY = kPadding, rowHeight = 0;
    for (Glyph& g : glyphs)
    {
        if (penX + g.width + kPadding > kPageWidth)
        {
            penX = kPadding;
            penY += rowHeight + kPadding;
            rowHeight = 0;
        }
        g.x = penX;
        g.y = penY;
        penX += g.width + kPadding;
        rowHeight = std::max(rowHeight, g.height);
    }
    const int pageHeight = NextPowerOfTwo(penY + rowHeight + kPadding);

    std::vector<uint8_t> rgba(size_t(kPageWidth) * pageHeight * 4, 0);
    for (const Glyph& g : glyphs)
    {
        for (int y = 0; y < g.height; ++y)
        {
            for (int x = 0; x < g.width; ++x)
            {
                uint8_t* p = &rgba[(size_t(g.y + y) * kPageWidth + g.x + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = g.alpha[size_t(y) * g.width + x];
            }
        }
    }

    std::filesystem::create_directories(folder);
    const std::string pngName = name + ".png";
    if (!WritePng((folder / pngName).string(), kPageWidth, pageHeight, rgba))
    {
        std::fprintf(stderr, "cannot write %s\n", (folder / pngName).string().c_str());
        return 1;
    }

    std::ostringstream out;
    out << "page " << pngName << "\n";
    out << "info face=" << face->family_name << " page=" << kPageWidth << "x" << pageHeight << " size " << size
        << "px\n";
    // Textures are uploaded bottom row first: v runs up from the page's bottom edge.
    const double w = kPageWidth, h = pageHeight;
    for (const Glyph& g : glyphs)
    {
        const double u0 = g.x / w, u1 = (g.x + g.width) / w;
        const double vTop = 1.0 - g.y / h, vBottom = 1.0 - (g.y + g.height) / h;
        out << g.code << '\t' << g.x << '\t' << g.y << '\t' << g.width << '\t' << g.height << '\t' << g.left << '\t'
            << g.offsetY << '\t' << spaceAdvance << '\t' << lineHeight << '\t' << kPageWidth << '\t' << pageHeight
            << '\t' << u0 << '\t' << vBottom << '\t' << u1 << '\t' << vTop << '\t' << 0 << '\t' << 0 << "\n";
    }
    if (FT_HAS_KERNING(face))
    {
        out << "kerning pairs:\n";
        for (const Glyph& a : glyphs)
        {
            for (const Glyph& b : glyphs)
            {
                FT_Vector k;
                if (FT_Get_Kerning(face, a.index, b.index, FT_KERNING_DEFAULT, &k) || k.x == 0)
                    continue;
                out << a.code << '\t' << b.code << '\t' << k.x / 64.0 << "\n";
            }
        }
    }
    std::ofstream file(folder / (name + ".fnt"), std::ios::binary);
    file << out.str();
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return file.good() ? 0 : 1;
}
