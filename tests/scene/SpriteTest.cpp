// Sprites: texture adoption (at once and in the background), drawing in node space, tint and the
// automatic blend mode, alpha-mask picking by point and by ray, the overlay path and atlas frames.
#include "scene/DrawableTestFixture.h"

#include "core/ObjectJson.h"
#include "core/ZTypeManager.h"
#include "resources/ZFrameBufferObject.h"
#include "resources/ZResourceManager.h"
#include "resources/ZTextureAtlasFrame.h"
#include "resources/ZTextureManager.h"
#include "scene/ZSprite2D.h"
#include "support/CaptureOutput.h"
#include "support/MathPrinters.h"
#include "support/TempFolder.h"

#include <string>

namespace
{
// The tests place sprites in a headless frame and check what they leave behind: pixels read back
// from the frame, or state held by the sprite, its texture or gRender. PutImage writes the image
// file, SetTextureSync or SetTexture adopts it, Place sets the transform, and Visit followed by
// gRender.Flush must run before a pixel is read. A background load reaches its sprite only after
// FinishLoads. Pixel values are packed with red in the highest byte and alpha in the lowest.
constexpr uint32_t kRedPixel = 0xFF0000FFu;
constexpr uint32_t kGreenPixel = 0x00FF00FFu;
constexpr uint32_t kBluePixel = 0x0000FFFFu;
constexpr uint32_t kWhitePixel = 0xFFFFFFFFu;

// The using declaration keeps the base class's PutImage with size and callback visible; the
// one-argument overload below would otherwise hide it and could not call it.
class SpriteTest : public DrawableTest
{
protected:
    using DrawableTest::PutImage;

    // A 4 × 2 image under the content root: top row red, green, green, transparent; bottom row blue,
    // white, white, white.
    std::string PutImage(const std::string& path)
    {
        return PutImage(path, 4, 2, [](int x, int row) {
            static const uint32_t kTop[4] = { RGBA(255, 0, 0), RGBA(0, 255, 0), RGBA(0, 255, 0), RGBA(0, 0, 0, 0) };
            // Only column 0 of the bottom row is blue, so a flipped or mirrored drawing puts a
            // wrong colour at some checked pixel.
            return row == 0 ? kTop[x] : x == 0 ? RGBA(0, 0, 255) : RGBA(255, 255, 255);
        });
    }

    // A sprite scaled 16 times with its top-left corner at (64.5, 192.5), so that frame pixel centres fall on
    // texel centres: image pixel (x, row) covers frame
    // pixels from (64 + 16x, 192 - 16(row + 1)).
    static ptr<ZSprite2D> Place(ZSprite2D* sprite)
    {
        // The extra half pixel lines up the centres: frame pixel 72 has its centre at 72.5, and
        // (72.5 - 64.5) / 16 = 0.5 is the middle of texel 0. The sampled colour is then pure even
        // with linear filtering.
        sprite->SetPosition(vec3(64.5f, 192.5f, 0.0f));
        sprite->SetScale(vec2(16.0f, 16.0f));
        sprite->Update(0.0f);
        return sprite;
    }

    // Reads the middle of the 16 × 16 block, 8 pixels away from its edges, so rounding at the
    // borders does not matter. Image pixel (2, 1) is read at (104, 168).
    static uint32_t ImagePixel(int x, int row) { return Pixel(64 + 16 * x + 8, 192 - 16 * row - 8); }
};
} // namespace

TEST_F(SpriteTest, NewSpriteHasItsOwnUnitQuadAndDrawsNothing)
{
    ptr<ZSprite2D> sprite(new ZSprite2D());
    // Before any texture is set the box runs from 0 to 1 on both axes, whereas a loaded texture
    // gives a box that lies below the origin.
    EXPECT_EQ(sprite->mBoundingBox.mMin, vec2(0.0f, 0.0f));
    EXPECT_EQ(sprite->mBoundingBox.mMax, vec2(1.0f, 1.0f));
    EXPECT_EQ(sprite->GetTexturePath(), "");
    Place(sprite)->Visit();
    gRender.Flush();
    EXPECT_EQ(ImagePixel(0, 0), kBlack);

    // A null texture is accepted: the size drops to zero but the quad keeps its four vertices,
    // unlike a texture that is still loading, which leaves the mesh empty.
    sprite->SetTexture(ptr<ZTexture>());
    EXPECT_EQ(sprite->GetSize(), vec2(0.0f, 0.0f));
    EXPECT_EQ(sprite->GetMesh().GetVertexCount(), 4u);
}

TEST_F(SpriteTest, TextureDrawsInNodeSpaceWithItsPixelSize)
{
    ptr<ZSprite2D> sprite(new ZSprite2D());
    sprite->SetTextureSync(PutImage("sprites/corner.png"));
    EXPECT_EQ(sprite->GetTexturePath(), "sprites/corner.png");
    EXPECT_EQ(sprite->GetSize(), vec2(4.0f, 2.0f));
    // The y axis points up and the image hangs from the origin, so a height of 2 gives a box from
    // -2 to 0.
    EXPECT_EQ(sprite->mBoundingBox.mMin, vec2(0.0f, -2.0f));
    EXPECT_EQ(sprite->mBoundingBox.mMax, vec2(4.0f, 0.0f));

    Place(sprite)->Visit();
    gRender.Flush();
    EXPECT_EQ(ImagePixel(0, 0), kRedPixel);
    EXPECT_EQ(ImagePixel(1, 0), kGreenPixel);
    EXPECT_EQ(ImagePixel(3, 0), kBlack) << "transparent pixel";
    EXPECT_EQ(ImagePixel(0, 1), kBluePixel);
    EXPECT_EQ(ImagePixel(2, 1), kWhitePixel);
    EXPECT_EQ(Pixel(60, 180), kBlack) << "left of the sprite";
    EXPECT_EQ(Pixel(80, 196), kBlack) << "above the sprite";
}

TEST_F(SpriteTest, BackgroundLoadGivesZeroSizeFirstAndKeepsTheTint)
{
    const std::string path = PutImage("sprites/async.png");
    ptr<ZSprite2D> sprite(new ZSprite2D());
    // The tint is set before the texture, so it has to survive both the empty mesh during loading
    // and the mesh made when the load finishes.
    sprite->SetColor(ZColor(1.0f, 0.0f, 0.0f, 1.0f));
    sprite->SetTexture(path);
    EXPECT_EQ(sprite->GetSize(), vec2(0.0f, 0.0f));
    EXPECT_EQ(sprite->GetMesh().GetVertexCount(), 0u);
    Place(sprite)->Visit();
    gRender.Flush();
    EXPECT_EQ(ImagePixel(2, 1), kBlack) << "nothing drawn while loading";

    // Nothing is called on the sprite between this and the size check; the finished load alone has
    // to bring it the new size and box.
    FinishLoads();
    EXPECT_EQ(sprite->GetSize(), vec2(4.0f, 2.0f));
    EXPECT_EQ(sprite->mBoundingBox.mMax, vec2(4.0f, 0.0f));
    sprite->Update(0.0f);
    sprite->Visit();
    gRender.Flush();
    EXPECT_EQ(ImagePixel(2, 1), kRedPixel) << "white tinted red";
    // The tint multiplies per channel: (0, 1, 0) times (1, 0, 0) leaves no colour, while white in
    // the check above keeps its red.
    EXPECT_EQ(ImagePixel(1, 0), kBlack) << "green tinted red";
}

TEST_F(SpriteTest, OneSubscriptionPerTextureAndNoneAfterASwitch)
{
    ptr<ZTexture> first = ZTextureManager::Instance().GetTexture(PutImage("sprites/a.png"), 0, 2);
    ptr<ZTexture> second = ZTextureManager::Instance().GetTexture(PutImage("sprites/b.png"), 0, 2);
    // Later counts are compared with this baseline, so listeners the texture already has do not
    // disturb the check.
    const size_t before = first->GetListeners().GetEntryCount();
    {
        // The inner scope holds the sprite's only ptr, so the sprite is destroyed before the
        // checks that follow the block.
        ptr<ZSprite2D> sprite(new ZSprite2D());
        sprite->SetTexture(first);
        // Setting the same texture again must not add a second entry, or one would remain after
        // the switch to the other texture.
        sprite->SetTexture(first);
        EXPECT_EQ(first->GetListeners().GetEntryCount(), before + 1);
        sprite->SetTexture(second);
        EXPECT_EQ(first->GetListeners().GetEntryCount(), before);
        EXPECT_TRUE(second->GetListeners().HasOwner(sprite.get()));
    }
    EXPECT_EQ(second->GetListeners().GetEntryCount(), 0u) << "the destructor unsubscribes";
    // Emitting after the sprite is gone would call into a destroyed object if its entry were still
    // in the list.
    second->GetListeners().Emit(Any());
}

TEST_F(SpriteTest, AutoBlendFollowsThePremultipliedTexture)
{
    ptr<ZSprite2D> sprite(new ZSprite2D());
    sprite->SetTextureSync(PutImage("sprites/premultiplied.png"));
    sprite->SetColor(ZColor(1.0f, 0.5f, 1.0f, 1.0f));
    sprite->SetOpacity(0.5f);
    sprite->Update(0.0f);
    ASSERT_TRUE(sprite->GetTexture()->IsPremultiplied());
    EXPECT_EQ(sprite->GetBlendMode(), ZBlendMode::Premultiplied);
    // With premultiplied alpha the opacity scales all four channels: (1, 0.5, 1, 1) times 0.5 is
    // (0.5, 0.25, 0.5, 0.5).
    EXPECT_EQ(sprite->GetMesh().GetVertex(0)->mColor, vec4(0.5f, 0.25f, 0.5f, 0.5f));

    // A mode set by name takes precedence over the one derived from the texture.
    sprite->SetBlendModeName("Additive");
    EXPECT_EQ(sprite->GetBlendMode(), ZBlendMode::Additive);

    const uint8_t straight[4] = {255, 255, 255, 255};
    ptr<ZSprite2D> plain(new ZSprite2D());
    // A texture made from raw pixels counts as straight alpha, so the automatic mode is Normal and
    // the opacity goes into the vertex alpha only, leaving the colour at 1.
    plain->SetTexture(ZTexture::CreateFromPixels(GL_RGBA, GL_RGBA, 1, 1, straight));
    plain->SetOpacity(0.5f);
    plain->Update(0.0f);
    EXPECT_EQ(plain->GetBlendMode(), ZBlendMode::Normal);
    EXPECT_EQ(plain->GetMesh().GetVertex(0)->mColor, vec4(1.0f, 1.0f, 1.0f, 0.5f));
}

TEST_F(SpriteTest, PointPickingFollowsTheAlphaMask)
{
    ptr<ZSprite2D> sprite(new ZSprite2D());
    sprite->SetTextureSync(PutImage("sprites/pick.png"));
    Place(sprite);
    struct Case
    {
        vec2 point;
        bool hit;
    };
    // The points are in world space and map back through the transform. For (120, 184), x gives
    // (120 - 64.5) / 16 = 3.47, column 3, and y gives (192.5 - 184) / 16 = 0.53, row 0, the
    // transparent pixel.
    const Case cases[] = {
        {vec2(64 + 8, 192 - 8), true},        // red
        {vec2(64 + 48 + 8, 192 - 8), false},  // transparent
        {vec2(64 + 48 + 8, 192 - 24), true},  // white below it
        {vec2(40, 190), false},               // outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(sprite->PickNode(c.point, false) == sprite.get(), c.hit) << c.point;
    sprite->SetVisible(false);
    EXPECT_EQ(sprite->PickNode(vec2(72, 184), false), sprite.get()) << "point picking ignores visibility";

    // A texture cached without a mask is never picked, even on an opaque pixel.
    const std::string path = PutImage("sprites/nomask.png");
    // The order matters: this request puts the texture into the manager without a mask, and
    // SetTextureSync then gets that cached entry for the same path.
    ZTextureManager::Instance().GetTexture(path, 0, 0);
    ptr<ZSprite2D> unmasked(new ZSprite2D());
    unmasked->SetTextureSync(path);
    Place(unmasked);
    EXPECT_EQ(unmasked->PickNode(vec2(72, 184), false), nullptr);

    // Without a loaded texture the node rectangle decides.
    ptr<ZSprite2D> bare(new ZSprite2D());
    // The unit rectangle hangs below the position, covering x 10 to 11 and y 9 to 10, so (10.5,
    // 9.5) is its middle.
    bare->SetPosition(vec3(10, 10, 0));
    bare->Update(0.0f);
    EXPECT_EQ(bare->PickNode(vec2(10.5f, 9.5f), false), bare.get());
}

// A sprite scaled towards 0 maps a point beside it far beyond any pixel: it is missed, by point and by
// ray, never turned into a pixel index that does not fit.
TEST_F(SpriteTest, PickingASpriteScaledTowardsZeroMisses)
{
    const std::string path = PutImage("sprites/tiny.png");
    // Each scale breaks the inverse mapping differently: 100 / 1e-30 is 1e32, which a float holds
    // but an integer does not; 100 / 1e-38 is beyond the float range; and a scale of 0 has no
    // inverse at all.
    for (float scale : { 1e-30f, 1e-38f, 0.0f })
    {
        ptr<ZSprite2D> sprite(new ZSprite2D());
        sprite->SetTextureSync(path);
        sprite->SetScale(vec2(scale, scale));
        sprite->Update(0.0f);
        EXPECT_EQ(sprite->PickNode(vec2(100.0f, -100.0f), false), nullptr) << scale;
        std::vector<ZNode2D::RayHit> hits;
        EXPECT_EQ(sprite->PickNodesByRay(vec3(100, -100, 100), vec3(100, -100, -100), hits, false, 0), nullptr)
            << scale;
    }
}

TEST_F(SpriteTest, RayPickingReturnsTheNearestSprite)
{
    const std::string path = PutImage("sprites/ray.png");
    // The root has no texture, and its unit rectangle does not reach (8, -8), so it adds no hit of
    // its own.
    ptr<ZSprite2D> root(new ZSprite2D());
    ptr<ZSprite2D> far(new ZSprite2D()), nearer(new ZSprite2D()), twin(new ZSprite2D());
    for (ZSprite2D* s : {far.get(), nearer.get(), twin.get()})
    {
        s->SetTextureSync(path);
        s->SetScale(vec2(16, 16));
        // The order of attachment decides ties: children are asked last to first, so twin comes
        // before nearer.
        root->AttachChild(s);
    }
    // The ray starts at z = 100, which puts this sprite 110 away and the other two 95 away.
    far->SetPosition(vec3(0, 0, -10));
    nearer->SetPosition(vec3(0, 0, 5));
    twin->SetPosition(vec3(0, 0, 5));
    root->Update(0.0f);
    std::vector<ZNode2D::RayHit> hits;
    // Through image pixel (0, 0), opaque in all three.
    ZNode2D* picked = root->PickNodesByRay(vec3(8, -8, 100), vec3(8, -8, -100), hits, true, 0);
    EXPECT_EQ(hits.size(), 3u);
    // The two at the same distance come back in collection order (children asked last to first).
    EXPECT_EQ(picked, twin.get());
    // Hits are ordered by distance, and equal distances keep the order in which they were
    // collected.
    EXPECT_EQ(hits[1].first, nearer.get());
    EXPECT_EQ(hits[2].first, far.get());

    hits.clear();
    // 56 / 16 = 3.5 falls in column 3 of the top row, which is transparent in all three sprites,
    // so the ray passes through them.
    EXPECT_EQ(root->PickNodesByRay(vec3(56, -8, 100), vec3(56, -8, -100), hits, true, 0), nullptr) << "transparent";
    nearer->SetVisible(false);
    twin->SetVisible(false);
    hits.clear();
    // Unlike the point picking above, this ray call skips hidden sprites and reaches the one
    // behind them.
    EXPECT_EQ(root->PickNodesByRay(vec3(8, -8, 100), vec3(8, -8, -100), hits, true, 0), far.get());
}

TEST_F(SpriteTest, OverlayWithoutFetchGrabsTheScreenAndLeavesBothUnitsUnbound)
{
    // gRender is shared between tests, so the flag is remembered here and put back after the
    // flush.
    const bool fetch = gRender.mFramebufferFetch;
    gRender.mFramebufferFetch = false;
    ptr<ZSprite2D> sprite(new ZSprite2D());
    sprite->SetTextureSync(PutImage("sprites/overlay.png"));
    sprite->SetBlendModeName("Overlay");
    // What was drawn before the sprite reaches the grab target.
    gRender.FillRect(vec2(0, 0), vec2(256, 256), vec4(0, 0, 1, 1));
    Place(sprite)->Visit();
    ASSERT_NE(gRender.GetGrabTarget(), nullptr);
    EXPECT_TRUE(gRender.GetGrabTarget()->IsValid());
    EXPECT_EQ(gRender.GetCurrentShader(), gRender.mShaderTexturedGrab);
    // Overlay depends on the colour already on screen in a way fixed blending cannot express. The
    // grab shader is used for it, and its result is drawn with the Normal mode.
    EXPECT_EQ(gRender.GetBlendMode(), ZBlendMode::Normal);
    EXPECT_EQ(gRender.GetBoundTextureId(0), 0u);
    // Both units are released after the draw, whereas the plain path below leaves the image bound
    // to unit 0.
    EXPECT_EQ(gRender.GetBoundTextureId(1), 0u);
    gRender.Flush();
    gRender.mFramebufferFetch = fetch;

    // The blend mode is still Overlay here; selection takes precedence over it and picks the
    // shader.
    sprite->SetSelected(true);
    sprite->Visit();
    EXPECT_EQ(gRender.GetCurrentShader(), gRender.mShaderTexturedSelected) << "a selected overlay sprite draws plainly";
    EXPECT_NE(gRender.GetBoundTextureId(0), 0u);
    gRender.Flush();
}

TEST_F(SpriteTest, SpriteOutsideTheViewIssuesNoDraw)
{
    ptr<ZSprite2D> sprite(new ZSprite2D());
    sprite->SetTextureSync(PutImage("sprites/culled.png"));
    sprite->SetPosition(vec3(1000, 1000, 0));
    sprite->Update(0.0f);
    // A known shader serves as a marker: drawing the sprite would replace it, so finding it
    // unchanged after Visit shows that the draw was skipped.
    gRender.SetShader(gRender.mMaterialColored);
    sprite->Visit();
    EXPECT_EQ(gRender.GetCurrentShader(), gRender.mMaterialColored);
    // The model matrix is set even for a culled sprite.
    EXPECT_EQ(gRender.GetMatrix(ZMatrixType::Model), sprite->GetWorldMatrix());
}

TEST_F(SpriteTest, AtlasFrameDrawsItsPartOfThePage)
{
    // The page is the 4 × 2 image; the frame is its left half (2 × 2 pixels from the top-left).
    ptr<ZTexture> page = ZTextureManager::Instance().GetTexture(PutImage("atlases/page.png"), 0, 0);
    ZSpriteFrameInfo info;
    info.mFrame = ZRectI(0, 0, 2, 2);
    info.mSourceSize = vec2i(2, 2);
    ptr<ZSprite2D> sprite(new ZSprite2D());
    // The path given to the frame names no image file that exists here; the pixels come from the
    // page, whose 4 × 2 size is passed along.
    sprite->SetTexture(ptr<ZTexture>(new ZTextureAtlasFrame("sprites/half.png", info, vec2i(4, 2), page)));
    EXPECT_EQ(sprite->GetSize(), vec2(2.0f, 2.0f));
    EXPECT_EQ(sprite->GetBlendMode(), ZBlendMode::Premultiplied);
    Place(sprite)->Visit();
    gRender.Flush();
    EXPECT_EQ(ImagePixel(0, 0), kRedPixel);
    EXPECT_EQ(ImagePixel(1, 0), kGreenPixel);
    EXPECT_EQ(ImagePixel(0, 1), kBluePixel);
    // This column is green in the page, so black shows that the quad ends at the frame's edge.
    EXPECT_EQ(ImagePixel(2, 0), kBlack) << "the rest of the page is not drawn";
}

TEST_F(SpriteTest, TextureIsAReflectedPathReadFromObjectJson)
{
    const std::string path = PutImage("sprites/json.png");
    ptr<ZSprite2D> sprite(new ZSprite2D());
    sprite->SetTextureSync(path);
    Any reflected(sprite.get());
    EXPECT_EQ(AnyCast<std::string>(reflected.GetMember("Texture").GetValue()), "sprites/json.png");

    // Size comes before Texture in the text and disagrees with the image on purpose. The image is
    // already cached, so its size applies without waiting for a load.
    Any back = DeserializeFromJson("{\"Type\": \"ZSprite2D\", \"Size\": {\"Type\": \"vec2\", \"x\": 9.0, \"y\": 9.0}, "
                                   "\"Texture\": \"sprites/json.png\"}");
    ZSprite2D* read = nullptr;
    ASSERT_NO_THROW(read = AnyCast<ZSprite2D*>(back));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTexturePath(), "sprites/json.png");
    EXPECT_EQ(read->GetTexture(), sprite->GetTexture()) << "shared through the texture manager";
    EXPECT_EQ(read->GetSize(), vec2(4.0f, 2.0f)) << "the loaded texture decides the size";

    // A scene's sprite whose texture is still loading takes its size when the load finishes.
    const std::string later = PutImage("sprites/json_async.png");
    // This path has not been requested before, so reading the object starts a background load and
    // the size stays zero until FinishLoads.
    Any pending = DeserializeFromJson("{\"Type\": \"ZSprite2D\", \"Texture\": \"" + later + "\"}");
    ZSprite2D* waiting = AnyCast<ZSprite2D*>(pending);
    EXPECT_EQ(waiting->GetSize(), vec2(0.0f, 0.0f));
    FinishLoads();
    EXPECT_EQ(waiting->GetSize(), vec2(4.0f, 2.0f));
}

TEST_F(SpriteTest, DebugDrawingOutlinesTheMeshTriangles)
{
    ptr<ZSprite2D> sprite(new ZSprite2D());
    sprite->SetTextureSync(PutImage("sprites/debug.png"));
    Place(sprite)->DrawDebug();
    gRender.Flush();
    // The quad's diagonal runs through the inside of the rectangle, in half-transparent red.
    int diagonal = 0;
    // The sprite covers about x 64 to 128 and y 160 to 192; the scan stays several pixels inside,
    // so the node's outline is not counted.
    for (int y = 165; y < 188; ++y)
        for (int x = 70; x < 122; ++x)
        {
            const uint32_t p = Pixel(x, y);
            // Half-transparent red over black gives a red byte near 0x80, with green and blue at
            // zero.
            if ((p >> 24) > 0x40 && ((p >> 16) & 0xFF) == 0 && ((p >> 8) & 0xFF) == 0)
                ++diagonal;
        }
    // The diagonal falls 32 pixels over 64, so the 23 scanned rows hold about 46 of its pixels;
    // the limit leaves room for differences in line rasterisation.
    EXPECT_GT(diagonal, 20);
    EXPECT_EQ(Pixel(64, 168), kGreen) << "the node's own outline follows";
    EXPECT_EQ(gRender.GetBlendMode(), ZBlendMode::Normal);
}
