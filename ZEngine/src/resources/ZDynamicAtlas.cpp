/*
 * Packs one-channel images into a pixel buffer in memory and sends it to one texture on demand.
 * Add reserves a slot, copies the pixels and raises the dirty flag; the GL upload waits for Find
 * or Upload, so a run of additions costs one upload. A recreated context raises the same flag,
 * since the pixels kept in memory can be sent again.
 */
#include "resources/ZDynamicAtlas.h"

#include "core/NotificationManager.h"

#include <algorithm>

namespace
{
// Every image sits in a slot one pixel larger on each side, so linear filtering never reaches a
// neighbour's pixels.
constexpr int kBorder = 2;
} // namespace

ZDynamicAtlas::ZDynamicAtlas()
    : mTexture(ZTexture::Create()),
      mImage(new ZImageData(1024, 1024, 1))
{
    mItems.max_load_factor(1.0f);
    NotificationManager::Instance().Subscribe("ContextRecreated", this, [this](Any) { mDirty = true; });
}

ZDynamicAtlas::~ZDynamicAtlas()
{
    NotificationManager::Instance().Unsubscribe("ContextRecreated", this);
}

bool ZDynamicAtlas::Add(const std::string& key, const ZImageData& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    if (mItems.count(key) || w <= 0 || h <= 0)
        return false;
    const int64_t width = static_cast<int64_t>(mWidth);
    const int64_t height = static_cast<int64_t>(mHeight);
    vec2i p;
    // mCursor is the top-left of the next slot in the current row, mUsed.y the bottom of all rows.
    // With the cursor at (0, 0), a 10 x 12 glyph takes a 12 x 14 slot, its pixels start at (1, 1)
    // and the cursor moves to x = 12.
    if (mCursor.x + w + kBorder <= width)
    {
        // A new row would not help: it starts at mUsed.y, which is never above the current row.
        if (mCursor.y + h + kBorder > height)
            return false;
        p = mCursor;
        mCursor.x += w + kBorder;
        mUsed = vec2i(std::max(mUsed.x, mCursor.x), std::max(mUsed.y, mCursor.y + h + kBorder));
    }
    else
    {
        // A new row below everything placed, with the same border as every other image.
        if (w + kBorder > width || mUsed.y + h + kBorder > height)
            return false;
        p = vec2i(0, mUsed.y);
        mCursor = vec2i(w + kBorder, mUsed.y);
        mUsed = vec2i(std::max(mUsed.x, w + kBorder), mUsed.y + h + kBorder);
    }

    auto item = std::make_shared<ZDynamicAtlasItem>();
    item->mRect = ZRectI(p.x + 1, p.y + 1, w, h);
    const float fw = static_cast<float>(mWidth);
    const float fh = static_cast<float>(mHeight);
    item->mUV.mPosition = vec2(static_cast<float>(p.x + 1) / fw, static_cast<float>(p.y + 1) / fh);
    item->mUV.mSize = vec2(static_cast<float>(p.x + 1 + w) / fw, static_cast<float>(p.y + 1 + h) / fh);
    mImage->PasteChannel(item->mRect, &image);
    mItems[key] = std::move(item);
    mDirty = true;
    return true;
}

ZDynamicAtlasItem* ZDynamicAtlas::Find(const std::string& key)
{
    auto it = mItems.find(key);
    if (it == mItems.end())
        return nullptr;
    Upload();
    return it->second.get();
}

void ZDynamicAtlas::Upload()
{
    if (!mDirty)
        return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    mTexture->CreateFromPixelsInPlace(GL_ALPHA, GL_ALPHA, static_cast<int>(mWidth), static_cast<int>(mHeight),
                                      mImage->GetPixels());
    // 4 is GL's default. The alignment is context state and would otherwise carry over into later
    // uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    mDirty = false;
}
