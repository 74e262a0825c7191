// ZDynamicAtlas: a one-channel 1024 x 1024 image that glyph bitmaps are packed into, row by row from
// the top-left, and the one texture it is uploaded to. Placed images never move, and a full atlas is
// neither cleared nor enlarged: later images simply get no item. Main thread only.
#pragma once

#include "core/ptr.h"
#include "math/ZRectF.h"
#include "math/ZRectI.h"
#include "math/vec2i.h"
#include "resources/ZImageData.h"
#include "resources/ZTexture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct ZDynamicAtlasItem
{
    // Pixels inside the atlas.
    ZRectI mRect;
    // Position holds the lower corner (umin, vmin), size the upper corner (umax, vmax).
    ZRectF mUV;
};

class ZDynamicAtlas
{
public:
    ZDynamicAtlas();
    ~ZDynamicAtlas();
    ZDynamicAtlas(const ZDynamicAtlas&) = delete;
    ZDynamicAtlas& operator=(const ZDynamicAtlas&) = delete;

    // Places the image's first channel under the key. False for a known key, an empty image or one that
    // no longer fits.
    bool Add(const std::string& key, const ZImageData& image);
    // The item under the key (uploading pending changes first), or null.
    ZDynamicAtlasItem* Find(const std::string& key);
    // Uploads the whole image when it changed since the last upload.
    void Upload();

    ZTexture* GetTexture() const { return mTexture.get(); }
    const ZImageData* GetImage() const { return mImage.get(); }
    bool IsDirty() const { return mDirty; }
    size_t GetItemCount() const { return mItems.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<ZDynamicAtlasItem>> mItems;
    ptr<ZTexture> mTexture;
    bool mDirty = false;
    ptr<ZImageData> mImage;
    vec2i mUsed;
    vec2i mCursor;
    uint64_t mWidth = 1024;
    uint64_t mHeight = 1024;
};
