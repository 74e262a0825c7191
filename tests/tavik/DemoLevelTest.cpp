// The demo level, script components and the creature included, loads whole: every sprite with its texture, every text
// with its font.
#include "scene/TTFTextTestFixture.h"

#include "core/ObjectJson.h"
#include "core/ZConfig.h"
#include "core/ZFileUtils.h"
#include "core/ZTypeManager.h"
#include "resources/ZFont.h"
#include "resources/ZResourceManager.h"
#include "resources/ZTexture.h"
#include "scene/ZSprite2D.h"
#include "scene/ZTTFText.h"
#include "scene/ZUICanvas.h"
#include "support/CaptureOutput.h"

#include <functional>
#include <string>

// Deserializes the scene that the demo configuration starts with, lets its resource loads finish,
// then walks the node tree from the root. Sprites are counted apart by whether a canvas is above
// them, and each visited sprite or text must have its resource and a positive width. The closing
// counts keep a nearly empty tree from passing.
TEST_F(TTFTextTest, DemoLevelLoadsWithEveryTextureAndFont)
{
    ZConfig config;
    ASSERT_TRUE(config.Load("gameConfig.json"));
    EXPECT_TRUE(AnyCast<bool>(config.GetAny("AutoStart")));
    EXPECT_EQ(AnyCast<std::string>(config.GetAny("AutoStartScene")), "scenes/demo.zsc");
    std::string scenePath;
    ASSERT_TRUE(ReadFile("scenes/demo.zsc", scenePath));

    ztest::CaptureStdout capture;
    Any loaded = DeserializeFromJson(scenePath);
    ZNode2D* root = AnyCast<ZNode2D*>(loaded);
    // Waiting lets the loader finish and Update hands the results to this thread; without both,
    // the walk could meet sprites whose textures are not loaded yet.
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    const std::string log = capture.Finish();
    ASSERT_NE(root, nullptr) << log;
    EXPECT_EQ(log.find("Deserializer: "), std::string::npos) << log;

    int worldSprites = 0, canvasSprites = 0, texts = 0;
    // A std::function so that the lambda can call itself. A failed ASSERT returns from the current
    // call alone: that node's children are skipped, while its siblings are still visited.
    std::function<void(ZNode2D*, bool)> walk = [&](ZNode2D* node, bool inCanvas) {
        if (auto* sprite = dynamic_cast<ZSprite2D*>(node))
        {
            ++(inCanvas ? canvasSprites : worldSprites);
            ASSERT_NE(sprite->GetTexture(), nullptr) << node->GetName();
            EXPECT_TRUE(sprite->GetTexture()->IsLoaded()) << sprite->GetTexturePath();
            EXPECT_GT(sprite->GetSize().x, 0.0f) << node->GetName();
        }
        if (auto* text = dynamic_cast<ZTTFText*>(node))
        {
            ++texts;
            EXPECT_NE(text->GetTextMesh().GetFont(), nullptr) << node->GetName();
            EXPECT_GT(text->GetSize().x, 0.0f) << node->GetName();
        }
        const bool canvas = inCanvas || dynamic_cast<ZUICanvas*>(node) != nullptr;
        for (ZNode2D* child : node->GetChilds())
            walk(child, canvas);
    };
    walk(root, false);
    EXPECT_GE(worldSprites, 3);
    EXPECT_GE(canvasSprites, 1);
    EXPECT_GE(texts, 1);
}
