/*
 * Reads a text font description into glyph records, fetches the texture page it names and lays out
 * strings with both. Load reads the whole file, lets Parse fill the records and the page name, and
 * only then asks for the texture. Measuring and drawing share Layout, which walks the text and
 * hands each visible glyph's rectangle to a callback, so the measured extent matches the drawn
 * quads. Records stay in file units; Layout scales them by the requested size over the header's
 * size.
 */
#include "scene/ZBitmapFont.h"

#include "core/StringConversions.h"
#include "core/ZFileSystem.h"
#include "core/ZPathUtils.h"
#include "render/ZRender.h"
#include "render/ZVertex.h"
#include "resources/ZTexture.h"
#include "resources/ZTextureManager.h"

#include <algorithm>

namespace
{
constexpr size_t kGlyphFields = 17;
constexpr int32_t kBlank = 32;
constexpr int32_t kLineFeed = 10;

// One line at a time up to each line feed; the last line may have none.
class LineReader
{
public:
    explicit LineReader(const std::string& text) : mText(text) {}
    // A line feed at the very end yields no extra empty line: "a\n" gives one line, while "a\n\nb"
    // gives "a", an empty line and "b".
    bool Next(std::string& line)
    {
        if (mPos >= mText.size())
            return false;
        const size_t end = mText.find('\n', mPos);
        const size_t stop = end == std::string::npos ? mText.size() : end;
        line.assign(mText, mPos, stop - mPos);
        mPos = end == std::string::npos ? mText.size() : end + 1;
        return true;
    }

private:
    // Borrowed, so the text must outlive the reader and stay unchanged while it is in use.
    const std::string& mText;
    size_t mPos = 0;
};

// False means only that the file could not be opened; an empty file succeeds with an empty string.
bool ReadAll(const std::string& path, std::string& out)
{
    ZFileSystem* files = ZFileSystem::Instance();
    ZFile* file = files->Open(path.c_str(), "rb");
    if (!file)
        return false;
    ZFile::Seek(file, 0, SEEK_END);
    const int64_t size = ZFile::Tell(file);
    ZFile::Seek(file, 0, SEEK_SET);
    out.clear();
    if (size > 0)
    {
        out.resize(static_cast<size_t>(size));
        const int read = ZFile::Read(out.data(), 1, static_cast<int>(size), file);
        // Cuts the buffer to the bytes really read, so a short or failed read leaves no zero
        // padding to be parsed.
        out.resize(read > 0 ? static_cast<size_t>(read) : 0);
    }
    files->Close(file);
    return true;
}
} // namespace

ZBitmapFont::ZBitmapFont() = default;
ZBitmapFont::~ZBitmapFont() = default;

bool ZBitmapFont::Load(const std::string& path)
{
    std::string text;
    if (!ReadAll(path, text))
    {
        // Glyphs and texture from an earlier load stay in place; only the flag tells that this one
        // failed.
        mLoaded = false;
        return false;
    }
    Parse(std::move(text));
    // A file that names no page keeps no texture rather than asking for its folder, and a page name
    // that climbs out of the content folders is not followed.
    const std::string page = GetDirectory(path) + mTextureName;
    mTexture = mTextureName.empty() || !IsContainedRelativePath(page)
                   ? nullptr
                   : ZTextureManager::Instance().GetTexture(page, 1, 2);
    // Loaded means that the description was read; it is set even when no texture was obtained.
    mLoaded = true;
    return true;
}

void ZBitmapFont::Parse(std::string text)
{
    // With carriage returns left in, the comparison with the kerning heading and the tests for
    // empty lines would fail on files with CRLF endings.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    mGlyphs.clear();
    mHeader.clear();
    mTextureName.clear();
    mSize = 0.0f;

    LineReader lines(text);
    std::string line;
    if (lines.Next(line))
    {
        // Everything after the first blank is the name, so a page name may itself contain blanks.
        const size_t blank = line.find(' ');
        mTextureName = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    }
    if (lines.Next(line))
    {
        mHeader = line;
        const size_t blank = line.rfind(' ');
        std::string field = blank == std::string::npos ? line : line.substr(blank + 1);
        // The last word ends in a unit of two letters ("48px").
        field = field.size() >= 2 ? field.substr(0, field.size() - 2) : std::string();
        mSize = ParseFloat(field);
    }

    bool kerning = false;
    while (!kerning && lines.Next(line))
    {
        // Empty lines are skipped among the glyph rows, whereas in the kerning section one ends
        // the reading.
        if (line.empty())
            continue;
        if (line == "kerning pairs:")
        {
            kerning = true;
            break;
        }
        const std::vector<std::string> f = TokenizeString(line, '\t');
        // Rows with any other number of columns, such as headings, are passed over, so the indices
        // below are in range.
        if (f.size() != kGlyphFields)
            continue;
        ZBitmapGlyph g;
        g.mCode = ParseInt(f[0]);
        g.mColumn2 = ParseFloat(f[1]);
        g.mColumn3 = ParseFloat(f[2]);
        g.mWidth = ParseFloat(f[3]);
        g.mHeight = ParseFloat(f[4]);
        g.mColumn6 = ParseFloat(f[5]);
        g.mOffsetY = ParseFloat(f[6]);
        g.mSpaceAdvance = ParseFloat(f[7]);
        g.mLineHeight = ParseFloat(f[8]);
        g.mColumn10 = ParseFloat(f[9]);
        g.mColumn11 = ParseFloat(f[10]);
        g.mU0 = ParseFloat(f[11]);
        g.mV0 = ParseFloat(f[12]);
        g.mU1 = ParseFloat(f[13]);
        g.mV1 = ParseFloat(f[14]);
        g.mColumn16 = ParseFloat(f[15]);
        g.mColumn17 = ParseFloat(f[16]);
        mGlyphs.push_back(std::move(g));
    }

    // The section and the file end at the first empty line.
    ZBitmapGlyph* owner = nullptr;
    // Remembers the glyph of the previous row, so a run of pairs with the same first code searches
    // once. The pointer into mGlyphs holds because nothing is added to the vector during this
    // loop.
    int32_t ownerCode = 0;
    while (kerning && lines.Next(line) && !line.empty())
    {
        const std::vector<std::string> f = TokenizeString(line, '\t');
        if (f.size() < 3)
            continue;
        const int32_t first = ParseInt(f[0]);
        if (!owner || ownerCode != first)
        {
            owner = nullptr;
            ownerCode = first;
            for (ZBitmapGlyph& g : mGlyphs)
            {
                if (g.mCode == first)
                {
                    owner = &g;
                    break;
                }
            }
        }
        if (owner)
            owner->mKerning.emplace_back(ParseInt(f[1]), ParseFloat(f[2]));
    }

    // Layout drops characters without a glyph, so line breaks need a record of their own. It is
    // added after the kerning loop, since growing the vector could move the glyph owner points to.
    if (!mGlyphs.empty())
    {
        ZBitmapGlyph lineFeed;
        lineFeed.mCode = kLineFeed;
        lineFeed.mLineHeight = mGlyphs.back().mLineHeight;
        mGlyphs.push_back(std::move(lineFeed));
    }
}

// A linear search; of duplicate codes the first wins, the same one that receives the kerning
// pairs.
const ZBitmapGlyph* ZBitmapFont::FindGlyph(int32_t code) const
{
    for (const ZBitmapGlyph& g : mGlyphs)
    {
        if (g.mCode == code)
            return &g;
    }
    return nullptr;
}

// The pen starts at (0, 0) with y pointing up, so further lines lie at negative y. The returned
// extent is positive in both directions.
template <typename F>
vec2 ZBitmapFont::Layout(const std::wstring& text, float size, float spacing, float lineSpacing, F&& place) const
{
    std::vector<const ZBitmapGlyph*> glyphs;
    glyphs.reserve(text.size());
    for (wchar_t c : text)
    {
        // Characters without a glyph vanish before placement, so their neighbours become adjacent
        // and may be kerned together.
        if (const ZBitmapGlyph* g = FindGlyph(static_cast<int32_t>(c)))
            glyphs.push_back(g);
    }
    // A font whose header gives no size would scale by infinity.
    const float scale = size / (mSize > 0.0f ? mSize : 1.0f);
    float penX = 0.0f;
    float lineTop = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const ZBitmapGlyph& g = *glyphs[i];
        if (g.mCode == kLineFeed)
        {
            // Takes off the spacing after the line's last glyph: two glyphs 10 wide with spacing 2
            // move the pen to 24, but the width is 22.
            width = std::max(width, penX - spacing);
            penX = 0.0f;
            // At scale 0.5, a line height of 60 and a line spacing of 4 lower the next line by 34.
            lineTop -= scale * g.mLineHeight + lineSpacing;
            continue;
        }
        // A blank only moves the pen: it gets no spacing, no rectangle and adds no height, but it
        // can still be kerned with the next glyph.
        if (g.mCode == kBlank)
            penX += scale * g.mSpaceAdvance;
        else
        {
            PlacedGlyph placed{ &g, penX, penX + scale * g.mWidth, lineTop - scale * g.mOffsetY,
                                lineTop - scale * (g.mOffsetY + g.mHeight) };
            place(placed);
            // Measured from the top of the first line: a second line starting at -34 with a scaled
            // line height of 30 makes 64.
            height = std::max(height, scale * g.mLineHeight - lineTop);
            penX = placed.mRight + spacing;
        }
        // The last glyph has no successor, so no kerning distorts the final width.
        if (i + 1 < glyphs.size())
        {
            const int32_t next = glyphs[i + 1]->mCode;
            for (const auto& pair : g.mKerning)
            {
                if (pair.first == next)
                {
                    penX += scale * pair.second;
                    break;
                }
            }
        }
    }
    width = std::max(width, penX - spacing);
    return vec2(width, height);
}

ZRectF ZBitmapFont::MeasureText(const std::wstring& text, const vec2& position, float size, float spacing,
                                float lineSpacing) const
{
    // An empty callback turns the layout into a pure measurement; position is only passed through
    // as the rectangle's origin.
    const vec2 extent = Layout(text, size, spacing, lineSpacing, [](const PlacedGlyph&) {});
    return ZRectF(position, extent);
}

void ZBitmapFont::DrawText(const std::wstring& text, const vec4& color, float size, float spacing,
                           float lineSpacing) const
{
    // Bound before the layout because the callback draws each glyph at once, in a call of its own.
    // Shader, blend mode and matrix are left as the caller set them.
    gRender.BindTexture(mTexture.get(), 0);
    Layout(text, size, spacing, lineSpacing, [&](const PlacedGlyph& p) {
        const ZBitmapGlyph& g = *p.mGlyph;
        // Two triangles sharing the diagonal from top left to bottom right; mV0 belongs to the
        // lower edge and mV1 to the upper.
        ZVertex v[6];
        const auto set = [&](ZVertex& vertex, float x, float y, float u, float t) {
            vertex.mPosition = vec3(x, y, 0.0f);
            vertex.mTexCoord = vec2(u, t);
            vertex.mColor = color;
        };
        set(v[0], p.mLeft, p.mBottom, g.mU0, g.mV0);
        set(v[1], p.mLeft, p.mTop, g.mU0, g.mV1);
        set(v[2], p.mRight, p.mBottom, g.mU1, g.mV0);
        set(v[3], p.mLeft, p.mTop, g.mU0, g.mV1);
        set(v[4], p.mRight, p.mBottom, g.mU1, g.mV0);
        set(v[5], p.mRight, p.mTop, g.mU1, g.mV1);
        gRender.DrawArrays(GL_TRIANGLES, v, 6);
    });
}
