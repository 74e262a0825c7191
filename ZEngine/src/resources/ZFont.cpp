/*
 * Loads font faces through FreeType, renders glyphs on first use and lays text out for drawing or
 * for a mesh. InitLibrary must succeed before Load, and Load before a glyph can be made. GetGlyph
 * caches each glyph with a texture of its own and offers its pixels to the font's atlas. LayOut
 * walks the characters and reports each placed quad to a sink: DrawText's sink pairs quads with
 * the glyphs' own textures, BuildTextMesh's with atlas coordinates. The library handle, file bytes
 * and face count are shared by all fonts without locking.
 */
#include "resources/ZFont.h"

#include "core/ZFileUtils.h"
#include "render/ZMesh.h"
#include "render/ZRender.h"
#include "render/ZVertex.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace
{
FT_Library sLibrary = nullptr;
bool sLibraryReady = false;
int sLiveFaces = 0;

// Font file bytes by path: several sizes of one file share one copy, and faces point into it until exit.
std::map<std::string, std::shared_ptr<std::string>>& FileCache()
{
    // Never deleted, so no static destructor can free the bytes under a font that is still alive
    // at exit.
    static auto* cache = new std::map<std::string, std::shared_ptr<std::string>>();
    return *cache;
}

constexpr int kLineFeed = 10;
} // namespace

ZFont::ZFont()
{
    mGlyphs.max_load_factor(1.0f);
}

ZFont::~ZFont()
{
    ReleaseFace();
}

// Does nothing without a face, so it serves both the destructor and a first Load, and the live
// count drops once per face.
void ZFont::ReleaseFace()
{
    if (!mFace)
        return;
    FT_Done_Face(mFace);
    mFace = nullptr;
    --sLiveFaces;
}

int ZFont::GetLiveFaceCount()
{
    return sLiveFaces;
}

bool ZFont::InitLibrary()
{
    // A second call keeps the handle already made instead of leaking it.
    if (sLibraryReady)
        return true;
    sLibraryReady = FT_Init_FreeType(&sLibrary) == 0;
    if (!sLibraryReady)
        sLibrary = nullptr;
    return sLibraryReady;
}

bool ZFont::IsLibraryReady()
{
    return sLibraryReady;
}

// Everything that can fail runs before the old face is released, so a failed call leaves the font
// with the face and metrics it had. The upper size limit is what mSize, a uint16_t, can hold.
bool ZFont::Load(const std::string& path, int size)
{
    if (!sLibraryReady || size <= 0 || size > 0xFFFF)
        return false;
    // This is a reference into the map: looking up a new path inserts an empty entry, which the
    // failed read below must erase.
    std::shared_ptr<std::string>& bytes = FileCache()[path];
    if (!bytes)
    {
        auto read = std::make_shared<std::string>();
        if (!ReadFile(path, *read))
        {
            FileCache().erase(path);
            return false;
        }
        bytes = read;
    }
    FT_Face face = nullptr;
    // FreeType does not copy the buffer, so the cached string must outlive the face and must not
    // be modified.
    if (FT_New_Memory_Face(sLibrary, reinterpret_cast<const FT_Byte*>(bytes->data()),
                           static_cast<FT_Long>(bytes->size()), 0, &face) != 0)
        return false;
    // FreeType takes sizes in 1/64 point. At 96 dpi a size of 12 gives 12 * 96 / 72 = 16 pixels
    // per em. Without a Unicode charmap, character codes could not be looked up, so such a font is
    // rejected.
    if (FT_Set_Char_Size(face, size * 64, size * 64, 96, 96) != 0 || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
    {
        FT_Done_Face(face);
        return false;
    }
    ReleaseFace();
    mFace = face;
    ++sLiveFaces;
    mHasKerning = FT_HAS_KERNING(face);
    mPath = path;
    mLoaded = true;
    mSize = static_cast<uint16_t>(size);
    // Metrics are in 1/64 pixel; the shift drops the fraction.
    mAscender = static_cast<int32_t>(face->size->metrics.ascender >> 6);
    mLineHeight = static_cast<int32_t>(face->size->metrics.height >> 6);
    return true;
}

bool ZFont::LoadGlyph(int code)
{
    if (!mLoaded)
        return false;
    // Index 0 means the font lacks the character. It is then shown as a space, and if the space is
    // missing too, index 0 remains and selects the font's missing-glyph shape.
    FT_UInt index = FT_Get_Char_Index(mFace, static_cast<FT_ULong>(code));
    if (index == 0)
        index = FT_Get_Char_Index(mFace, 32);
    if (FT_Load_Glyph(mFace, index, FT_LOAD_RENDER) != 0)
        return false;
    FT_GlyphSlot slot = mFace->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    if (!mAtlas)
        mAtlas = std::make_unique<ZDynamicAtlas>();

    // The slot's rows may be padded; the glyph image is tightly packed.
    const FT_Bitmap& source = slot->bitmap;
    const int width = static_cast<int>(source.width);
    const int rows = static_cast<int>(source.rows);
    std::vector<uint8_t> bitmap(size_t(width) * rows);
    for (int r = 0; r < rows && source.buffer; ++r)
    {
        // With a negative pitch the rows are stored bottom to top, so the top row lies last: for 3
        // rows and a pitch of -4, row 0 starts at byte 8.
        const int pitch = source.pitch;
        const uint8_t* from = pitch >= 0 ? source.buffer + size_t(r) * pitch
                                         : source.buffer + size_t(rows - 1 - r) * size_t(-pitch);
        std::memcpy(bitmap.data() + size_t(r) * width, from, size_t(width));
    }

    if (width > 0 && rows > 0)
    {
        if (mDistanceField)
        {
            // The field is larger than the glyph by mSpread on each side: a 10 x 12 bitmap with a
            // spread of 4 becomes 18 x 20.
            uint8_t* field = MakeDistanceField(bitmap.data(), width, rows, mSpread);
            ZImageData image(field, width + 2 * mSpread, rows + 2 * mSpread, 1, true);
            std::free(field);
            // The key is the glyph index, not the character code, so characters that map to the
            // same glyph share one atlas item; adding it again is refused and changes nothing.
            mAtlas->Add(std::to_string(index), image);
        }
        else
        {
            ZImageData image(bitmap.data(), width, rows, 1, true);
            mAtlas->Add(std::to_string(index), image);
        }
    }

    ZFontGlyph glyph;
    // Rows are packed one byte per pixel, so a width that is not a multiple of 4 would be read
    // skewed under the default alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glyph.mTexture = ZTexture::CreateFromPixels(GL_ALPHA, GL_ALPHA, width, rows, bitmap.empty() ? nullptr : bitmap.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glyph.mIndex = index;
    glyph.mWidth = slot->metrics.width >> 6;
    glyph.mHeight = slot->metrics.height >> 6;
    glyph.mBearingX = slot->metrics.horiBearingX >> 6;
    glyph.mBearingY = slot->metrics.horiBearingY >> 6;
    glyph.mAdvance = slot->metrics.horiAdvance >> 6;
    glyph.mKerning.max_load_factor(1.0f);
    mGlyphs[code] = std::move(glyph);
    return true;
}

// The pointer stays valid while more glyphs are added, because unordered_map does not move its
// elements on a rehash. Failures are not cached, so a glyph that could not be made is tried again
// on the next call.
ZFontGlyph* ZFont::GetGlyph(int code)
{
    auto it = mGlyphs.find(code);
    if (it == mGlyphs.end())
    {
        if (!LoadGlyph(code))
            return nullptr;
        it = mGlyphs.find(code);
    }
    return &it->second;
}

ZTexture* ZFont::GetAtlasTexture()
{
    if (!mAtlas)
        return nullptr;
    // Uploading first makes glyphs added since the last upload visible in the texture handed out.
    mAtlas->Upload();
    return mAtlas->GetTexture();
}

// Kerning is cached on the right-hand glyph by the code before it, in 1/64 pixel, and shifted to
// whole pixels on return. A previous glyph that cannot be made is cached as zero kerning.
long ZFont::GetKerningX(ZFontGlyph& glyph, int previousCode)
{
    auto cached = glyph.mKerning.find(previousCode);
    if (cached == glyph.mKerning.end())
    {
        FT_Vector kerning{0, 0};
        const ZFontGlyph* previous = GetGlyph(previousCode);
        if (previous)
            FT_Get_Kerning(mFace, previous->mIndex, glyph.mIndex, FT_KERNING_DEFAULT, &kerning);
        cached = glyph.mKerning.emplace(previousCode, std::make_pair(long(kerning.x), long(kerning.y))).first;
    }
    return cached->second.first >> 6;
}

// The sink, if given, is called once for each of the first count characters, with a null glyph for
// line feeds and failed glyphs and with the pen position after the character. An early return
// calls no sink and gives zero width and one line of height. The caller must keep count within the
// text's length.
ZRectF ZFont::LayOut(const std::wstring& text, const vec2& position, size_t count, const GlyphSink& sink)
{
    const float x0 = std::trunc(position.x);
    const float y0 = std::trunc(position.y);
    ZRectF result(x0, y0, 0.0f, static_cast<float>(mLineHeight));
    if (!sLibraryReady || !mLoaded || text.empty())
        return result;

    const int startX = static_cast<int>(x0);
    int penX = startX;
    int baseline = static_cast<int>(y0 + static_cast<float>(mAscender));
    int height = mLineHeight;
    int widest = 0;
    bool firstInLine = true;
    int previousCode = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const int code = static_cast<int>(text[i]);
        if (code == kLineFeed)
        {
            baseline += mLineHeight;
            height += mLineHeight;
            penX = startX;
            firstInLine = true;
            if (sink)
                sink(i, nullptr, 0, 0, 0, 0, penX);
            continue;
        }
        ZFontGlyph* glyph = GetGlyph(code);
        if (!glyph)
        {
            // A glyph FreeType cannot render takes no room.
            if (sink)
                sink(i, nullptr, 0, 0, 0, 0, penX);
            continue;
        }
        int left;
        int64_t advance;
        if (firstInLine)
        {
            // The first glyph of a line starts exactly at the pen, so its left bearing is dropped
            // from the advance too. From pen 100, a bearing of 2 and an advance of 10 put it at
            // 100 and the pen at 108; a next glyph with bearing 1 starts at 109.
            left = penX;
            advance = glyph->mAdvance - glyph->mBearingX;
        }
        else
        {
            if (mHasKerning && glyph->mIndex != 0)
                penX += static_cast<int>(GetKerningX(*glyph, previousCode));
            left = penX + static_cast<int>(glyph->mBearingX);
            advance = glyph->mAdvance;
        }
        // y grows downwards and the bearing is measured up from the baseline. With baseline 62,
        // bearing 9 and height 11, the quad runs from 53 to 64.
        const float top = static_cast<float>(baseline - glyph->mBearingY);
        const float right = static_cast<float>(left + glyph->mWidth);
        const float bottom = static_cast<float>(baseline + glyph->mHeight - glyph->mBearingY);
        // A glyph without width, such as a space, counts with its advance, so trailing spaces
        // widen the result.
        const int64_t extent = glyph->mWidth != 0 ? glyph->mWidth : glyph->mAdvance;
        widest = std::max(widest, static_cast<int>(left + extent - startX));
        penX += static_cast<int>(advance);
        firstInLine = false;
        previousCode = code;
        if (sink)
            sink(i, glyph, static_cast<float>(left), top, right, bottom, penX);
    }
    result.mSize = vec2(static_cast<float>(widest), static_cast<float>(height));
    return result;
}

ZRectF ZFont::MeasureText(const std::wstring& text, const vec2& position)
{
    return LayOut(text, position, text.size(), nullptr);
}

ZRectF ZFont::DrawText(const std::wstring& text, const vec2& position, const vec4& color)
{
    // Each character owns four vertices in the fixed arrays below, which have room for 2048 / 4 =
    // 512 characters, so the limit must not exceed that. Longer texts are not drawn at all.
    if (text.size() > kMaxDrawCharacters)
        return ZRectF(std::trunc(position.x), std::trunc(position.y), 0.0f, static_cast<float>(mLineHeight));
    static ZVertex sVertices[2048];
    static ZTexture* sTextures[2048 / 4];
    // The arrays are static and still hold the previous call's data; a stale texture pointer would
    // make the loop below draw an old glyph where this text has a line feed.
    std::fill(std::begin(sVertices), std::end(sVertices), ZVertex());
    std::fill(std::begin(sTextures), std::end(sTextures), nullptr);
    const ZRectF result = LayOut(text, position, text.size(),
                                 [&](size_t i, ZFontGlyph* glyph, float left, float top, float right, float bottom, int) {
                                     if (!glyph)
                                         return;
                                     ZVertex* v = &sVertices[4 * i];
                                     v[0].mPosition = vec3(left, top, 0.0f);
                                     v[1].mPosition = vec3(right, top, 0.0f);
                                     v[2].mPosition = vec3(right, bottom, 0.0f);
                                     v[3].mPosition = vec3(left, bottom, 0.0f);
                                     v[0].mTexCoord = vec2(0.0f, 0.0f);
                                     v[1].mTexCoord = vec2(1.0f, 0.0f);
                                     v[2].mTexCoord = vec2(1.0f, 1.0f);
                                     v[3].mTexCoord = vec2(0.0f, 1.0f);
                                     for (int k = 0; k < 4; ++k)
                                         v[k].SetColor(color);
                                     sTextures[i] = glyph->mTexture.get();
                                 });
    if (text.empty() || !mLoaded)
        return result;
    static const uint16_t kQuad[6] = {0, 1, 3, 3, 2, 1};
    gRender.SetShader(gRender.mMaterialFont);
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (!sTextures[i])
            continue;
        gRender.BindTexture(sTextures[i], 0);
        gRender.DrawElements(GL_TRIANGLES, &sVertices[4 * i], 4, kQuad, 6);
    }
    return result;
}

ZRectF ZFont::BuildTextMesh(ZMesh* mesh, const std::wstring& text, const vec2& position, int alignment)
{
    // Laying out an empty string gives the truncated position, zero width and one line of height.
    if (!mesh)
        return LayOut(std::wstring(), position, 0, nullptr);
    mesh->Clear();
    // Four vertices per character must stay addressable by 16-bit indices: longer texts are cut.
    const size_t count = std::min(text.size(), kMaxMeshCharacters);
    // Slots are addressed by character position, so line feeds and failed glyphs keep their places
    // too.
    mesh->ResizeVertices(count * 4);
    mesh->ResizeIndices(count * 6);

    struct Line
    {
        std::vector<size_t> characters;
        int width = 0;
    };
    std::vector<Line> lines(1);
    const int startX = static_cast<int>(std::trunc(position.x));
    const ZRectF result =
        LayOut(text, position, count, [&](size_t i, ZFontGlyph* glyph, float left, float top, float right, float bottom, int penX) {
            if (static_cast<int>(text[i]) == kLineFeed)
            {
                lines.emplace_back();
                return;
            }
            if (!glyph)
                return;
            ZVertex* v = mesh->GetVertex(4 * i);
            v[0].mPosition = vec3(left, top, 0.0f);
            v[1].mPosition = vec3(right, top, 0.0f);
            v[2].mPosition = vec3(right, bottom, 0.0f);
            v[3].mPosition = vec3(left, bottom, 0.0f);
            // Find uploads pending atlas changes before it returns. Without an item, as for a
            // space, the texture coordinates are left alone.
            if (ZDynamicAtlasItem* item = mAtlas ? mAtlas->Find(std::to_string(glyph->mIndex)) : nullptr)
            {
                const vec2 lo = item->mUV.mPosition;
                const vec2 hi = item->mUV.mSize;
                v[0].mTexCoord = vec2(lo.x, lo.y);
                v[1].mTexCoord = vec2(hi.x, lo.y);
                v[2].mTexCoord = vec2(hi.x, hi.y);
                v[3].mTexCoord = vec2(lo.x, hi.y);
            }
            // Character 3 owns vertices 12 to 15 and fills indices 18 to 23 with 12, 13, 15, 15,
            // 14, 13.
            const uint16_t base = static_cast<uint16_t>(4 * i);
            const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 3), uint16_t(base + 3), uint16_t(base + 2),
                                      uint16_t(base + 1)};
            std::copy(std::begin(quad), std::end(quad), mesh->GetIndex(6 * i));
            lines.back().characters.push_back(i);
            // Overwritten by each glyph, so the last one leaves the line's full pen travel.
            lines.back().width = penX - startX;
        });

    const int widest = static_cast<int>(result.mSize.x);
    if (lines.size() > 1 && alignment != 0)
    {
        for (const Line& line : lines)
        {
            // Pen travel includes the last glyph's advance while widest is measured to glyph
            // edges, so a line can exceed it; the test keeps the shift from turning negative.
            if (line.width >= widest)
                continue;
            float shift = static_cast<float>(widest - line.width);
            // Alignment 2 centres, other non-zero values push lines to the right edge. With a
            // widest line of 100 and a line of 60, the shift is 20 or 40.
            if (alignment == 2)
                shift *= 0.5f;
            for (size_t i : line.characters)
                for (size_t k = 0; k < 4; ++k)
                    mesh->GetVertex(4 * i + k)->mPosition.x += shift;
        }
    }
    return result;
}
