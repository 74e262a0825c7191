/*
 * Builds atlas pages in two passes over the source files. Generate loads each image once for its
 * size and optional mesh, and Pack then works on sizes alone: it grows a trial page until every
 * rectangle fits, passes what the largest page cannot hold to a recursive call, and lets Shrink
 * trim the result. DrawPage loads the files again to copy their pixels and write the frame
 * records. The packing items point into mImages, so that vector must stay unchanged from the start
 * of Pack until the last page is drawn.
 */
#include "resources/ZSpriteAtlas.h"

#include "core/ZLog.h"
#include "math/MathUtils.h"
#include "math/ZRectF.h"
#include "platform/ZPlatform.h"
#include "resources/ZImageMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
ptr<ZImageData> LoadAtOnce(const std::string& path)
{
    ptr<ZImageData> image(new ZImageData(path, 0));
    // Pages are created with four channels in DrawPage, so an image with another channel count is
    // turned away here just like one that failed to load.
    if (!image->IsLoaded() || image->IsFailed() || image->GetChannelCount() != 4)
        return ptr<ZImageData>();
    return image;
}

std::string RelativePath(const std::string& path)
{
    return gPlatform ? gPlatform->MakeRelativePath(path) : path;
}

// Copies one whole pixel of the page; pixels outside it are left alone (a zero texture border puts the
// edge extrusion outside the page).
void CopyPixel(ZImageData& page, int fromX, int fromY, int toX, int toY)
{
    if (toX < 0 || toY < 0 || toX >= page.GetWidth() || toY >= page.GetHeight())
        return;
    if (fromX < 0 || fromY < 0 || fromX >= page.GetWidth() || fromY >= page.GetHeight())
        return;
    page.SetPixel(toX, toY, page.GetPixel(fromX, fromY));
}

// Repeats the outermost pixels of the frame at (x, y, w, h) one pixel outward, corners included.
void ExtrudeEdges(ZImageData& page, int x, int y, int w, int h)
{
    for (int i = x; i < x + w; ++i)
    {
        CopyPixel(page, i, y, i, y - 1);
        CopyPixel(page, i, y + h - 1, i, y + h);
    }
    for (int j = y; j < y + h; ++j)
    {
        CopyPixel(page, x, j, x - 1, j);
        CopyPixel(page, x + w - 1, j, x + w, j);
    }
    // The loops above cover only the four sides, so the diagonal pixels are copied separately. For
    // a 4 x 4 frame at (2, 2) these are (1, 1), (6, 1), (6, 6) and (1, 6).
    CopyPixel(page, x, y, x - 1, y - 1);
    CopyPixel(page, x + w - 1, y, x + w, y - 1);
    CopyPixel(page, x + w - 1, y + h - 1, x + w, y + h);
    CopyPixel(page, x, y + h - 1, x - 1, y + h);
}
} // namespace

ZSpriteAtlasBin::ZSpriteAtlasBin(int32_t width, int32_t height) : mWidth(width), mHeight(height)
{
    mPoints.push_back({0, 0});
}

bool ZSpriteAtlasBin::Fits(const ZSpriteAtlasItem& item, int32_t x, int32_t y) const
{
    // The sums are widened to 64 bits so that a large position plus a size cannot wrap around and
    // seem to fit.
    if (int64_t(x) + item.width > mWidth || int64_t(y) + item.height > mHeight)
        return false;
    // The comparisons are strict, so rectangles may share an edge: an item at x = 10 does not
    // collide with one that starts at 0 and is 10 wide.
    for (const ZSpriteAtlasItem& other : mPlaced)
        if (x < other.x + other.width && other.x < x + item.width && y < other.y + other.height &&
            other.y < y + item.height)
            return false;
    return true;
}

bool ZSpriteAtlasBin::Insert(ZSpriteAtlasItem& item)
{
    if (mSortPoints)
    {
        // The sort is stable, so of two equally distant points the one nearer the front of the
        // list wins. After a 10 x 10 item at the origin, (10, 0) and (0, 10) tie and (10, 0) is
        // tried first, because Insert puts the right-hand point at the front.
        std::stable_sort(mPoints.begin(), mPoints.end(), [](const Point& a, const Point& b) {
            return std::sqrt(float(a.x * a.x + a.y * a.y)) < std::sqrt(float(b.x * b.x + b.y * b.y));
        });
        mSortPoints = false;
    }
    for (size_t i = 0; i < mPoints.size(); ++i)
    {
        // Taken by value, since the erase and inserts below would invalidate a reference into
        // mPoints.
        const Point point = mPoints[i];
        // A point that is too tight for this item stays in the list, as a smaller item may still
        // fit there.
        if (!Fits(item, point.x, point.y))
            continue;
        item.x = point.x;
        item.y = point.y;
        mPlaced.push_back(item);
        // The used corner gives way to two new ones, at the item's top right and bottom left in
        // page coordinates. Sorting them in is left to the next Insert.
        mPoints.erase(mPoints.begin() + std::ptrdiff_t(i));
        mPoints.insert(mPoints.begin(), Point{point.x + item.width, point.y});
        mPoints.push_back(Point{point.x, point.y + item.height});
        mSortPoints = true;
        return true;
    }
    return false;
}

ZSpriteAtlas::ZSpriteAtlas(const ZSpriteAtlasSettings& settings, const std::vector<std::string>& paths)
    : mPaths(paths), mSettings(settings)
{
}

std::vector<ZSpriteAtlasData> ZSpriteAtlas::GenerateAtlases(const ZSpriteAtlasSettings& settings,
                                                           const std::vector<std::string>& paths)
{
    ZSpriteAtlas atlas(settings, paths);
    if (!atlas.Generate())
        return {};
    return atlas.GetResults();
}

bool ZSpriteAtlas::Generate()
{
    mResults.clear();
    mImages.clear();

    struct Candidate
    {
        std::string path, name;
    };
    std::vector<Candidate> candidates;
    for (const std::string& path : mPaths)
    {
        // Without a platform object each path is taken as a file, and RelativePath returns it
        // unchanged as the frame name.
        if (gPlatform && gPlatform->IsDirectory(path))
        {
            gPlatform->EnumerateFiles(path, true, [&](const ZDirectoryEntry& entry) {
                if (!entry.mIsDirectory)
                    candidates.push_back({entry.mPath, RelativePath(entry.mPath)});
            });
        }
        else
            candidates.push_back({path, RelativePath(path)});
    }
    if (candidates.empty())
    {
        std::printf("No images to start generation!");
        std::printf("\n");
        return false;
    }
    std::printf("Processing images (%d total):\n", int(candidates.size()));

    mImages.reserve(candidates.size());
    for (const Candidate& candidate : candidates)
    {
        // Only the names, the size and the mesh outlive this pass. A file that cannot be used is
        // skipped and does not make Generate fail; if none is left, Pack still adds one page
        // without frames.
        ptr<ZImageData> image = LoadAtOnce(candidate.path);
        if (!image)
            continue;
        ZSpriteAtlasImage record;
        record.name = candidate.name;
        record.path = candidate.path;
        record.sourceRect = ZRectI(0, 0, image->GetWidth(), image->GetHeight());
        if (mSettings.GeneratePolygons)
        {
            const ZImageMeshGenerator generator(*image, ZRectF(record.sourceRect), mSettings.PolygonsEpsilon,
                                                float(mSettings.Trim));
            record.mesh = generator.GetMesh();
            std::printf("- polygonal mesh generated for image: '%s', vertices: %d, indices: %d, triangles: %d\n",
                        candidate.path.c_str(), int(record.mesh.mVertices.size()), int(record.mesh.mIndices.size()),
                        int(record.mesh.mIndices.size() / 3));
        }
        mImages.push_back(std::move(record));
    }

    // The pointers are collected only now that mImages has stopped growing, because a reallocation
    // would leave them dangling.
    std::vector<const ZSpriteAtlasImage*> images;
    // With the default settings 4096 - 2 * 2 leaves 4092 pixels, so with the sprite border of 2
    // the longest image side accepted is 4090.
    const int32_t usable = mSettings.MaxSize - 2 * mSettings.TextureBorder;
    for (const ZSpriteAtlasImage& image : mImages)
    {
        // An image that cannot lie on an empty page of the largest size would overflow to new pages forever.
        if (image.sourceRect.GetWidth() + mSettings.SpriteBorder > usable ||
            image.sourceRect.GetHeight() + mSettings.SpriteBorder > usable)
        {
            gLog->Print(LOG_ERROR, "Atlas: image '", image.path, "' (", image.sourceRect.GetWidth(), " x ",
                       image.sourceRect.GetHeight(), ") does not fit on a page of ", mSettings.MaxSize, " x ",
                       mSettings.MaxSize, "; left out");
            continue;
        }
        images.push_back(&image);
    }
    Pack(images);
    return true;
}

// Runs one packing attempt from scratch in an empty bin. The bin is the page without its texture
// border, so placed positions are relative to that inner area and DrawPage adds the border back.
// Items are copied, which lets the caller retry the same list at another size.
ZSpriteAtlas::Attempt ZSpriteAtlas::Place(int32_t width, int32_t height,
                                          const std::vector<ZSpriteAtlasItem>& items) const
{
    ZSpriteAtlasBin bin(width - 2 * mSettings.TextureBorder, height - 2 * mSettings.TextureBorder);
    Attempt attempt;
    for (ZSpriteAtlasItem item : items)
        if (!bin.Insert(item))
            attempt.unplaced.push_back(item);
    attempt.placed = bin.GetPlaced();
    return attempt;
}

void ZSpriteAtlas::Pack(const std::vector<const ZSpriteAtlasImage*>& images)
{
    std::printf("Packing in rectangles mode\n");
    const ZSpriteAtlasSettings& s = mSettings;

    std::vector<ZSpriteAtlasItem> items;
    int32_t total = 0;
    for (const ZSpriteAtlasImage* image : images)
    {
        const int32_t w = image->sourceRect.GetWidth(), h = image->sourceRect.GetHeight();
        ZSpriteAtlasItem item;
        item.width = w + s.SpriteBorder;
        item.height = h + s.SpriteBorder;
        item.image = image;
        items.push_back(item);
        // Sums the image areas with 2% on top, leaving out the sprite border. This is only a first
        // guess for the page size; the growth loop below makes up for what it misses.
        total = int32_t(float(w * h) * 1.02f + float(total));
    }
    // Larger areas go first, so that small items can fill the gaps left over. Equal areas keep
    // their input order.
    std::stable_sort(items.begin(), items.end(), [](const ZSpriteAtlasItem& a, const ZSpriteAtlasItem& b) {
        return a.width * a.height > b.width * b.height;
    });

    const int32_t side = int32_t(std::sqrt(double(total)));
    const int32_t start = side < s.MaxSize ? side : s.MaxSize;
    int32_t width = s.ForcePOT ? NextPowerOfTwo(start) : start;
    int32_t height = width;
    // A step of at least one pixel, so that small pages still grow.
    const int32_t step = std::max(1, (width + height) / 20);
    auto grow = [&](int32_t value) {
        // The lower bound of 1 lets a side of zero start doubling. The clamp to MaxSize lets the
        // overflow test below be reached, even when MaxSize is not a power of two.
        const int32_t grown = s.ForcePOT ? std::max(1, value * 2) : value + step;
        return std::min(grown, s.MaxSize);
    };

    Attempt attempt = Place(width, height, items);
    bool growWidth = true;
    bool overflow = false;
    while (!attempt.unplaced.empty())
    {
        if (width == s.MaxSize && height == s.MaxSize)
        {
            overflow = true;
            break;
        }
        // Without the square rule the sides take turns, for example 128 x 128, 256 x 128, 256 x
        // 256. A side already at MaxSize stays there on its turn while the other catches up.
        if (s.ForceSquared)
            height = width = grow(width);
        else if (growWidth)
            width = grow(width);
        else
            height = grow(height);
        growWidth = !growWidth;
        attempt = Place(width, height, items);
    }
    std::vector<ZSpriteAtlasItem> kept = attempt.placed;
    if (overflow)
    {
        std::vector<const ZSpriteAtlasImage*> rest;
        for (const ZSpriteAtlasItem& item : attempt.unplaced)
            rest.push_back(item.image);
        // The recursion ends because Generate dropped the images too large for an empty page, so
        // each level places at least its first item and passes on a shorter list.
        Pack(rest);
    }
    Shrink(width, height, items, kept);
    DrawPage(width, height, kept);
}

void ZSpriteAtlas::Shrink(int32_t& width, int32_t& height, const std::vector<ZSpriteAtlasItem>& items,
                          std::vector<ZSpriteAtlasItem>& kept) const
{
    const ZSpriteAtlasSettings& s = mSettings;
    // The kept placement is replaced only by an attempt that places every item; a failed trial
    // leaves it as it was.
    auto tryPlace = [&](int32_t w, int32_t h) {
        Attempt attempt = Place(w, h, items);
        if (!attempt.unplaced.empty())
            return false;
        kept = std::move(attempt.placed);
        return true;
    };

    if (s.ForcePOT)
    {
        // Halves a side while everything still fits; a halving that fails leaves the side with its
        // lowest bit cleared (a side grown to an odd MaxSize becomes even), over the kept placement.
        auto halve = [&](int32_t& side, const auto& place) {
            while (side >= 3)
            {
                const int32_t old = side, half = side / 2;
                if (!place(half))
                {
                    side &= ~int32_t(1);
                    return;
                }
                side = half;
                if (old <= 5)
                    return;
            }
        };
        if (s.ForceSquared)
        {
            halve(width, [&](int32_t w) { return tryPlace(w, w); });
            height = width;
        }
        else
        {
            // The width goes first and the height is then tried against the reduced width. With
            // default borders, a lone 100 x 200 image on a 256 x 256 page needs 102 x 202 inside
            // the border: width 128 offers 124 and fits, 64 does not, and height 128 is too low,
            // so the page ends as 128 x 256.
            halve(width, [&](int32_t w) { return tryPlace(w, height); });
            halve(height, [&](int32_t h) { return tryPlace(width, h); });
        }
        return;
    }

    // Without powers of two: shorten by a step while everything fits, halving the step on a miss.
    int32_t k = std::max(1, (width + height) / 20);
    // The step is kept after a success and halved after a miss, and the search ends when a step of
    // 1 misses. For a lone 100 x 100 image on a 110 x 110 page with default borders, the steps 11
    // and 5 miss, 2 succeeds at 108 and 106, and 1 misses, leaving the minimum of 106 = 100 + 2 +
    // 2 * 2.
    while (width > 0)
    {
        const int32_t w = width - k;
        if (w > 0 && tryPlace(w, s.ForceSquared ? w : height))
        {
            width = w;
            if (s.ForceSquared)
                height = w;
            continue;
        }
        if (k > 1)
            k /= 2;
        else
            break;
    }
    // In square mode the loop above has already shortened both sides together.
    if (s.ForceSquared)
        return;
    k = std::max(1, (height + width) / 20);
    while (height > 0)
    {
        const int32_t h = height - k;
        if (h > 0 && tryPlace(width, h))
        {
            height = h;
            continue;
        }
        if (k > 1)
            k /= 2;
        else
            break;
    }
}

void ZSpriteAtlas::DrawPage(int32_t width, int32_t height, const std::vector<ZSpriteAtlasItem>& placed)
{
    const ZSpriteAtlasSettings& s = mSettings;
    ptr<ZImageData> page(new ZImageData(std::max(0, width), std::max(0, height), 4));
    // Pixels that no frame or extruded edge covers must start out as zero.
    page->Fill(0);

    ZSpriteAtlasData data;
    for (const ZSpriteAtlasItem& item : placed)
    {
        const ZSpriteAtlasImage& record = *item.image;
        ptr<ZImageData> image = LoadAtOnce(record.path);
        if (!image)
        {
            gLog->Print(LOG_ERROR, "Atlas: image '", record.path, "' could not be loaded again; its frame is left out");
            continue;
        }
        const int32_t w = record.sourceRect.GetWidth(), h = record.sourceRect.GetHeight();
        const int32_t x = item.x + s.TextureBorder, y = item.y + s.TextureBorder;

        ZSpriteFrameInfo frame;
        frame.mFrame = ZRectI(x, y, w, h);
        // Generate sets sourceRect to the whole image at (0, 0), so both branches give a zero
        // offset as long as the file still has the same size when it is loaded again.
        if (record.mesh.mIndices.empty())
            frame.mOffset = vec2i(int32_t(float(w - image->GetWidth()) * 0.5f + float(record.sourceRect.GetX())),
                                  int32_t(float(image->GetHeight() - h) * 0.5f - float(record.sourceRect.GetY())));
        else
            frame.mOffset = vec2i(record.sourceRect.GetX(), record.sourceRect.GetY());
        frame.mRotated = false;
        frame.mSourceColorRect = record.sourceRect;
        frame.mSourceSize = image->GetSize();
        frame.mTriangles = record.mesh;

        page->CopyRect(vec2i(x, y), record.sourceRect, image.get());
        // Must follow the copy, as it reads the frame's pixels back from the page. With both
        // borders at 2, a 100 pixel wide frame at x = 2 ends at 101 and extrudes into 102, while a
        // neighbour at 104 extrudes into 103. A smaller sprite border would make these columns
        // overlap.
        ExtrudeEdges(*page, x, y, w, h);
        // Frames are keyed by name, so an image listed twice takes up space twice but keeps only
        // the record drawn last.
        data.mSpriteFrames[record.name] = frame;
    }
    if (s.BleedColorToTransparency)
    {
        std::printf("Bleeding colors\n");
        // Runs once on the finished page, after every frame and its extruded edges are in place.
        page->BleedColors();
    }
    std::printf("Atlas image size will be: %d x %d\n", width, height);
    data.mAtlasImage = page;
    data.mAtlasImageSize = page->GetSize();
    // Pack has already drawn the overflow pages by the time this one is finished, so inserting at
    // the front restores page order.
    mResults.insert(mResults.begin(), std::move(data));
}
