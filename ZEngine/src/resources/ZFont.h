// ZFont: one true-type font file at one size, rasterised with FreeType. Glyphs are rendered the first
// time a character needs them; each keeps its metrics, a texture of its own and a kerning cache, and
// is also packed into the font's glyph atlas so a whole text draws as one mesh with one texture.
// Text layout (measuring, immediate drawing, text meshes) shares one set of rules: whole pixels,
// y growing downward from the given top-left position. Main thread only.
#pragma once

#include "core/ptr.h"
#include "math/ZRectF.h"
#include "math/vec2.h"
#include "math/vec4.h"
#include "resources/ZDynamicAtlas.h"
#include "resources/ZTexture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

class ZMesh;

struct FT_FaceRec_;

struct ZFontGlyph
{
    ptr<ZTexture> mTexture;
    uint32_t mIndex = 0;
    int64_t mWidth = 0;
    int64_t mHeight = 0;
    int64_t mBearingX = 0;
    int64_t mBearingY = 0;
    int64_t mAdvance = 0;
    // Previous character code → kerning vector in 26.6 fixed point.
    std::unordered_map<int32_t, std::pair<long, long>> mKerning;
};

class ZFont
{
public:
    // The most characters one text mesh holds: four 16-bit-indexed vertices each.
    static constexpr size_t kMaxMeshCharacters = 16383;
    // The most characters ZFont::DrawText draws (its scratch buffers hold 2,048 entries).
    static constexpr size_t kMaxDrawCharacters = 341;

    ZFont();
    ~ZFont();
    ZFont(const ZFont&) = delete;
    ZFont& operator=(const ZFont&) = delete;

    // FT_Init_FreeType into the shared handle; the ready flag records success.
    static bool InitLibrary();
    static bool IsLibraryReady();
    // FreeType faces the fonts hold now: each font releases its face when it goes.
    static int GetLiveFaceCount();

    bool Load(const std::string& path, int size);
    bool LoadGlyph(int code);
    // The record of the character, rendering it on a miss; null when it cannot be rendered.
    ZFontGlyph* GetGlyph(int code);

    ZRectF MeasureText(const std::wstring& text, const vec2& position);
    ZRectF DrawText(const std::wstring& text, const vec2& position, const vec4& color);
    ZRectF BuildTextMesh(ZMesh* mesh, const std::wstring& text, const vec2& position, int alignment);

    int GetLineHeight() const { return mLineHeight; }
    int GetAscender() const { return mAscender; }
    bool IsDistanceField() const { return mDistanceField; }
    void SetDistanceField(bool on) { mDistanceField = on; }
    bool IsLoaded() const { return mLoaded; }
    bool HasKerning() const { return mHasKerning; }
    const std::string& GetPath() const { return mPath; }
    int GetSize() const { return mSize; }
    // Uploads pending glyphs first; null while the font has rendered no glyph.
    ZTexture* GetAtlasTexture();
    ZDynamicAtlas* GetAtlas() const { return mAtlas.get(); }
    size_t GetGlyphCount() const { return mGlyphs.size(); }

private:
    void ReleaseFace();

    // Called per character laid out: its index, its glyph (null for a line feed or a character that
    // cannot be rendered) and its box in pixels.
    using GlyphSink = std::function<void(size_t index, ZFontGlyph* glyph, float left, float top, float right,
                                         float bottom, int penX)>;
    ZRectF LayOut(const std::wstring& text, const vec2& position, size_t count, const GlyphSink& sink);
    long GetKerningX(ZFontGlyph& glyph, int previousCode);

    std::unique_ptr<ZDynamicAtlas> mAtlas;
    bool mHasKerning = false;
    FT_FaceRec_* mFace = nullptr;
    std::unordered_map<int32_t, ZFontGlyph> mGlyphs;
    std::string mPath;
    uint16_t mSize = 0;
    bool mDistanceField = false;
    int32_t mSpread = 5;
    bool mLoaded = false;
    int32_t mAscender = 0;
    int32_t mLineHeight = 0;
};

// A distance field of a coverage bitmap, pad pixels larger on every side: about 128 at the edge,
// brighter inside, darker outside. The caller frees the buffer with free().
uint8_t* MakeDistanceField(const uint8_t* bitmap, int width, int height, int pad);
