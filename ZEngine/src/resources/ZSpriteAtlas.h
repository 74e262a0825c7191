// ZSpriteAtlas: packs source images into atlas pages. Every page is a ZSpriteAtlasData holding the
// page image and one frame record per image (with the polygon mesh of its opaque area when asked).
// Pages are held to powers of two and to a square when asked, never wider or higher than MaxSize;
// images that do not fit on one page of that size go to further pages. One run is synchronous and
// reports its progress on standard output.
#pragma once

#include "core/ptr.h"
#include "math/ZRectI.h"
#include "resources/ZImageData.h"
#include "resources/ZSpriteAtlasData.h"
#include "resources/ZTriangleMesh2D.h"

#include <cstdint>
#include <string>
#include <vector>

// The generator's settings; the editor reads them from the "AtlasGenerator.*" keys of its configuration.
struct ZSpriteAtlasSettings
{
    // Margin on every side of the page that no frame occupies.
    int32_t TextureBorder = 2;
    // Added to each image's width and height while packing.
    int32_t SpriteBorder = 2;
    // Alpha threshold of the polygon meshes.
    int32_t Trim = 0;
    bool ForcePOT = true;
    bool ForceSquared = false;
    bool GeneratePolygons = true;
    // Outline simplification tolerance of the polygon meshes, in pixels.
    float PolygonsEpsilon = 20.0f;
    int32_t MaxSize = 4096;
    bool BleedColorToTransparency = true;
};

// One source image on its way to a page. The image itself is held only while its mesh is built.
struct ZSpriteAtlasImage
{
    ptr<ZImageData> image;
    std::string name;
    std::string path;
    ZRectI sourceRect;
    ZTriangleMesh2D mesh;
};

// One image during packing: its place in the bin and its size with the sprite border.
struct ZSpriteAtlasItem
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    const ZSpriteAtlasImage* image = nullptr;
};

// The free space of one packing attempt: candidate corner points, nearest to the origin first.
class ZSpriteAtlasBin
{
public:
    ZSpriteAtlasBin(int32_t width, int32_t height);

    // Places the item at the first candidate point where it fits; false when there is none.
    bool Insert(ZSpriteAtlasItem& item);
    const std::vector<ZSpriteAtlasItem>& GetPlaced() const { return mPlaced; }

private:
    struct Point
    {
        int32_t x, y;
    };
    bool Fits(const ZSpriteAtlasItem& item, int32_t x, int32_t y) const;

    int32_t mWidth;
    int32_t mHeight;
    std::vector<ZSpriteAtlasItem> mPlaced;
    std::vector<Point> mPoints;
    bool mSortPoints = false;
};

class ZSpriteAtlas
{
public:
    ZSpriteAtlas(const ZSpriteAtlasSettings& settings, const std::vector<std::string>& paths);

    // One run; the pages in page order, or an empty list when no path names a file.
    static std::vector<ZSpriteAtlasData> GenerateAtlases(const ZSpriteAtlasSettings& settings,
                                                         const std::vector<std::string>& paths);

    // Lists, loads and packs; false only when no path yields a file.
    bool Generate();
    std::vector<ZSpriteAtlasData>& GetResults() { return mResults; }

private:
    struct Attempt
    {
        std::vector<ZSpriteAtlasItem> placed;
        std::vector<ZSpriteAtlasItem> unplaced;
    };
    Attempt Place(int32_t width, int32_t height, const std::vector<ZSpriteAtlasItem>& items) const;
    void Pack(const std::vector<const ZSpriteAtlasImage*>& images);
    void Shrink(int32_t& width, int32_t& height, const std::vector<ZSpriteAtlasItem>& items,
                std::vector<ZSpriteAtlasItem>& kept) const;
    void DrawPage(int32_t width, int32_t height, const std::vector<ZSpriteAtlasItem>& placed);

    std::vector<std::string> mPaths;
    ZSpriteAtlasSettings mSettings;
    std::vector<ZSpriteAtlasImage> mImages;
    std::vector<ZSpriteAtlasData> mResults;
};
