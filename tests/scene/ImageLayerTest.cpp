// Layered-image import: in-memory layer trees become node trees (names, rectangles, opacity, blend
// names, the folders of the file variant), layer textures are made from the pixels once and refilled
// when they change, and the file reader and exporter do nothing.
#include "scene/DrawableTestFixture.h"

#include "scene/ZImageLayer.h"
#include "scene/ZSprite2D.h"
#include "support/MathPrinters.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
constexpr uint32_t kRedPixel = 0xFF0000FFu;
constexpr uint32_t kGreenPixel = 0x00FF00FFu;
constexpr uint32_t kBluePixel = 0x0000FFFFu;

// Fills the layer with w × h pixels of one RGBA value (R in the lowest byte).
void Fill(ZImageLayer& layer, int w, int h, uint32_t rgba)
{
    std::free(layer.mPixels);
    layer.mPixels = static_cast<uint8_t*>(std::malloc(size_t(w) * h * 4));
    for (int i = 0; i < w * h; ++i)
        std::memcpy(layer.mPixels + 4 * i, &rgba, 4);
    layer.mRect.SetSize(vec2i(w, h));
    layer.mChanged = true;
}

ZImageLayer* Add(ZImageLayer& parent, const std::string& name, ZRectI rect, bool group, float opacity = 1.0f,
                 const std::string& blend = "Normal")
{
    auto layer = std::make_unique<ZImageLayer>();
    layer->mName = name;
    layer->mIsGroup = group;
    layer->mOpacity = opacity;
    layer->mBlendMode = blend;
    if (!group)
        Fill(*layer, rect.GetWidth(), rect.GetHeight(), 0xFF0000FFu);
    layer->mRect = rect;
    parent.mChildren.push_back(std::move(layer));
    return parent.mChildren.back().get();
}

// A document: root group "doc" with a pixel layer "sky" and a group "ui/buttons" holding "star".
struct Document
{
    ZImageLayer root;
    Document()
    {
        root.mIsGroup = true;
        root.mName = "doc";
        root.mRect = ZRectI(0, 0, 200, 100);
        Add(root, "sky", ZRectI(0, 0, 200, 50), false, 0.5f, "Additive");
        ZImageLayer* buttons = Add(root, "ui/buttons", ZRectI(10, 60, 50, 30), true, 0.75f);
        Add(*buttons, "star", ZRectI(12, 62, 8, 6), false, 0.25f, "Multiply");
    }
};

class ImageLayerTest : public DrawableTest
{
};
} // namespace

TEST_F(ImageLayerTest, LayerTreesBecomeNodeTreesWithTheirNamesRectanglesOpacityAndBlendModes)
{
    Document document;
    ptr<ZNode2D> root = document.root.CreateNodes(true);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetMetaData()->GetTypeName(), "ZNode2D");
    EXPECT_EQ(root->GetName(), "doc");
    EXPECT_EQ(root->GetSize(), vec2(200, 100));
    ASSERT_EQ(root->GetChildsCount(), 2);

    auto* sky = dynamic_cast<ZSprite2D*>(root->GetChildNode(0));
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->GetName(), "sky");
    EXPECT_EQ(sky->GetPosition(), vec3(0, 0, 0));
    EXPECT_EQ(sky->GetSize(), vec2(200, 50));
    EXPECT_FLOAT_EQ(sky->GetOpacity(), 0.5f);
    EXPECT_EQ(sky->GetBlendModeName(), "Additive");
    EXPECT_EQ(sky->GetTexture(), document.root.mChildren[0]->mTexture.get());

    ZNode2D* buttons = root->GetChildNode(1);
    EXPECT_EQ(buttons->GetMetaData()->GetTypeName(), "ZNode2D");
    EXPECT_EQ(buttons->GetName(), "ui/buttons");
    EXPECT_EQ(buttons->GetPosition(), vec3(10, 60, 0));
    EXPECT_EQ(buttons->GetSize(), vec2(50, 30));
    // The texture variant leaves a group's opacity alone.
    EXPECT_FLOAT_EQ(buttons->GetOpacity(), 1.0f);
    ASSERT_EQ(buttons->GetChildsCount(), 1);
    auto* star = dynamic_cast<ZSprite2D*>(buttons->GetChildNode(0));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->GetName(), "star");
    EXPECT_EQ(star->GetPosition(), vec3(12, 62, 0));
    EXPECT_EQ(star->GetSize(), vec2(8, 6));
    EXPECT_FLOAT_EQ(star->GetOpacity(), 0.25f);
    EXPECT_EQ(star->GetBlendModeName(), "Multiply");

    // Not recursive: the group alone.
    EXPECT_EQ(document.root.CreateNodes(false)->GetChildsCount(), 0);
}

TEST_F(ImageLayerTest, TheFileVariantRefersToOnePngPerLayerUnderTheGroupsLastNameComponent)
{
    PutImage("sprites/doc/sky.png", 2, 2, [](int, int) { return RGBA(1, 2, 3); });
    PutImage("sprites/buttons/star.png", 8, 6, [](int, int) { return RGBA(4, 5, 6); });
    Document document;
    ptr<ZNode2D> root = document.root.CreateNodesWithFiles(true, "sprites");
    ASSERT_EQ(root->GetChildsCount(), 2);
    EXPECT_FLOAT_EQ(root->GetOpacity(), 1.0f);
    auto* sky = dynamic_cast<ZSprite2D*>(root->GetChildNode(0));
    ASSERT_NE(sky, nullptr);
    // Each group adds its own name to its children's folder, the root group too.
    EXPECT_EQ(sky->GetTexturePath(), "sprites/doc/sky.png");
    EXPECT_EQ(sky->GetBlendModeName(), "Additive");
    ZNode2D* buttons = root->GetChildNode(1);
    EXPECT_EQ(buttons->GetName(), "ui/buttons");
    EXPECT_FLOAT_EQ(buttons->GetOpacity(), 0.75f) << "the file variant sets a group's opacity";
    auto* star = dynamic_cast<ZSprite2D*>(buttons->GetChildNode(0));
    ASSERT_NE(star, nullptr);
    // "ui/buttons" contributes only its last component.
    EXPECT_EQ(star->GetTexturePath(), "sprites/doc/buttons/star.png");
    EXPECT_EQ(star->GetBlendModeName(), "Multiply");
    EXPECT_FLOAT_EQ(star->GetOpacity(), 0.25f);

    // The buttons group under "sprites" gives sprites/buttons/star.png, which loads.
    ptr<ZNode2D> group = document.root.mChildren[1]->CreateNodesWithFiles(true, "sprites");
    auto* loaded = dynamic_cast<ZSprite2D*>(group->GetChildNode(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetTexturePath(), "sprites/buttons/star.png");
    {
        ztest::CaptureStdout quiet;
        FinishLoads();
    }
    EXPECT_EQ(loaded->GetSize(), vec2(8, 6));
    ASSERT_NE(loaded->GetTexture(), nullptr);
    EXPECT_EQ(loaded->GetTexture()->GetWidth(), 8);
    // From an empty folder the root's children live in "doc".
    ztest::CaptureStdout quiet;
    ptr<ZNode2D> bare = document.root.CreateNodesWithFiles(true, "");
    EXPECT_EQ(dynamic_cast<ZSprite2D*>(bare->GetChildNode(1)->GetChildNode(0))->GetTexturePath(), "doc/buttons/star.png");
    FinishLoads();
}

TEST_F(ImageLayerTest, TexturesAreMadeFromThePixelsOnceAndRefilledWhenTheyChange)
{
    ZImageLayer empty;
    EXPECT_FALSE(empty.GetTexture());
    EXPECT_FALSE(empty.mTexture);

    ZImageLayer layer;
    layer.mName = "paint";
    Fill(layer, 4, 2, 0);
    // Left half red, right half blue (R in the lowest byte).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint32_t rgba = x < 2 ? 0xFF0000FFu : 0xFFFF0000u;
            std::memcpy(layer.mPixels + 4 * (y * 4 + x), &rgba, 4);
        }
    const ptr<ZTexture> first = layer.GetTexture();
    ASSERT_TRUE(first);
    EXPECT_FALSE(layer.mChanged);
    EXPECT_EQ(first->GetWidth(), 4);
    EXPECT_EQ(first->GetHeight(), 2);
    EXPECT_EQ(layer.GetTexture().get(), first.get()) << "unchanged pixels keep the texture";

    ptr<ZNode2D> node = layer.CreateNodes(false);
    auto* sprite = dynamic_cast<ZSprite2D*>(node.get());
    ASSERT_NE(sprite, nullptr);
    sprite->SetPosition(vec3(64.5f, 192.5f, 0.0f));
    sprite->SetScale(vec2(16.0f, 16.0f));
    sprite->Update(0.0f);
    sprite->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(64 + 8, 192 - 8), kRedPixel);
    EXPECT_EQ(Pixel(64 + 56, 192 - 24), kBluePixel);

    // New pixels: the same texture object, refilled.
    Fill(layer, 4, 2, 0xFF00FF00u);
    EXPECT_EQ(layer.GetTexture().get(), first.get());
    EXPECT_FALSE(layer.mChanged);
    gRender.Clear(GL_COLOR_BUFFER_BIT);
    sprite->Visit();
    gRender.Flush();
    EXPECT_EQ(Pixel(64 + 8, 192 - 8), kGreenPixel);
    EXPECT_EQ(Pixel(64 + 56, 192 - 24), kGreenPixel);

    // Freeing the pixels zeroes the rectangle; the texture stays until the layer goes.
    layer.FreePixels();
    EXPECT_EQ(layer.mPixels, nullptr);
    EXPECT_EQ(layer.mRect, ZRectI());
    EXPECT_EQ(layer.GetTexture().get(), first.get());
}

TEST_F(ImageLayerTest, TheLayeredFileReaderAndExporterDoNothing)
{
    mRoots.content.Put("art/doc.psd", "8BPS not really");
    ZImageLayer root;
    ztest::CaptureStdout capture;
    EXPECT_FALSE(root.Load("art/doc.psd", true));
    root.ExportLayers("sprites", true, true);
    EXPECT_EQ(capture.Finish(), "");
    EXPECT_FALSE(root.mIsGroup);
    EXPECT_TRUE(root.mChildren.empty());
    EXPECT_FALSE(mRoots.writable.Exists("sprites"));
}
