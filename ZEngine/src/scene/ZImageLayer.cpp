/*
 * Turns a tree of image layers into a matching tree of scene nodes. Both builders recurse in the
 * same way: a group gives a plain node that holds its children's nodes, and a pixel layer gives a
 * sprite with the layer's blend mode and opacity. They differ in where the texture comes from,
 * which is either the pixels uploaded through GetTexture or a PNG path put together from the group
 * names.
 */
#include "scene/ZImageLayer.h"

#include "scene/ZNode2D.h"
#include "scene/ZSprite2D.h"

#include <cstdlib>

ZImageLayer::ZImageLayer() = default;

ZImageLayer::~ZImageLayer()
{
    FreePixels();
}

void ZImageLayer::FreePixels()
{
    std::free(mPixels);
    // Nulling the pointer lets this run again, as the destructor may do, because free accepts
    // null. It also makes GetTexture see a layer without pixels.
    mPixels = nullptr;
    mChanged = false;
    mRect = ZRectI();
}

bool ZImageLayer::Load(const std::string& /*path*/, bool /*withPixels*/)
{
    return false;
}

void ZImageLayer::ExportLayers(const std::string& /*folder*/, bool /*recursive*/, bool /*overwrite*/)
{
}

ptr<ZTexture> ZImageLayer::GetTexture()
{
    const int width = mRect.GetWidth(), height = mRect.GetHeight();
    // A rectangle without area has no pixels to upload, whatever the buffer holds.
    const bool hasPixels = mPixels && width > 0 && height > 0;
    if (mTexture)
    {
        // The existing texture object is refilled rather than replaced, so sprites already holding
        // it stay tied to this layer.
        if (mChanged && hasPixels)
            mTexture->CreateFromPixelsInPlace(GL_RGBA, GL_RGBA, width, height, mPixels);
    }
    else if (hasPixels)
    {
        mTexture = ZTexture::CreateFromPixels(GL_RGBA, GL_RGBA, width, height, mPixels);
    }
    mChanged = false;
    return mTexture;
}

void ZImageLayer::Place(ZNode2D& node) const
{
    node.SetName(mName);
    node.SetPosition(vec3(float(mRect.GetX()), float(mRect.GetY()), 0.0f));
    node.SetSize(vec2(float(mRect.GetWidth()), float(mRect.GetHeight())));
}

ptr<ZNode2D> ZImageLayer::CreateNodes(bool recursive)
{
    if (mIsGroup)
    {
        ptr<ZNode2D> group(new ZNode2D());
        Place(*group);
        if (recursive)
            for (const auto& child : mChildren)
                group->AttachChild(child->CreateNodes(true).get());
        return group;
    }
    ptr<ZSprite2D> sprite(new ZSprite2D());
    Place(*sprite);
    sprite->SetTexture(GetTexture());
    sprite->SetBlendModeName(mBlendMode);
    sprite->SetOpacity(mOpacity);
    return sprite;
}

ptr<ZNode2D> ZImageLayer::CreateNodesWithFiles(bool recursive, const std::string& folder)
{
    if (mIsGroup)
    {
        // Only the part after the last slash or backslash counts: a group named "a/b" under the
        // folder "out" gives its children "out/b", and under an empty folder just "b".
        const size_t slash = mName.find_last_of("/\\");
        const std::string own = slash == std::string::npos ? mName : mName.substr(slash + 1);
        const std::string childFolder = folder.empty() ? own : folder + "/" + own;
        ptr<ZNode2D> group(new ZNode2D());
        Place(*group);
        group->SetOpacity(mOpacity);
        if (recursive)
            for (const auto& child : mChildren)
                group->AttachChild(child->CreateNodesWithFiles(true, childFolder).get());
        return group;
    }
    ptr<ZSprite2D> sprite(new ZSprite2D());
    Place(*sprite);
    sprite->SetTexture(folder + "/" + mName + ".png");
    sprite->SetBlendModeName(mBlendMode);
    sprite->SetOpacity(mOpacity);
    return sprite;
}
