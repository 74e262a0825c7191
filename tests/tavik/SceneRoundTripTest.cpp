// What the object writer writes of a scene the reader takes back whole: a default instance of every
// registered node and component type, and the demo level, written, read back without a reader's error
// and written again to the same text.
#include "scene/TTFTextTestFixture.h"

#include "core/ObjectJson.h"
#include "core/ZMetaData.h"
#include "core/ZTypeManager.h"
#include "resources/ZResourceManager.h"
#include "scene/ZComponent.h"
#include "scene/ZNode2D.h"
#include "support/CaptureOutput.h"
#include "support/DemoLevel.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The text written again from what `text` reads back as, with everything the reading printed.
std::string WrittenAgain(const std::string& text, std::string& log)
{
    ztest::CaptureStdout capture;
    Any read = DeserializeFromJson(text);
    ZResourceManager::Instance().WaitUntilIdle();
    ZResourceManager::Instance().Update();
    std::string again = read.IsNull() ? std::string() : SerializeToJson(read);
    log = capture.Finish();
    return again;
}
std::vector<std::string> SortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}
} // namespace

TEST_F(TTFTextTest, EveryNodeAndComponentTypeReadsBackWhatItWrites)
{
    ZMetaData* node = GetMetaData<ZNode2D>();
    ZMetaData* component = GetMetaData<ZComponent>();
    std::vector<ZMetaData*> types;
    ZTypeManager::Instance().ForEachType([&](ZMetaData* type) {
        if (type == node || type == component || type->DerivesFrom(node) || type->DerivesFrom(component))
            types.push_back(type);
    });
    ASSERT_GT(types.size(), 20u);
    for (ZMetaData* type : types)
    {
        SCOPED_TRACE(type->GetTypeName());
        Any instance = type->CreateInstance();
        if (!instance.HasBox())
            continue;
        // Widgets that build children of their own in their constructors are left out: the child list
        // read for them takes the place of the one the constructor made.
        auto* node = dynamic_cast<ZNode2D*>(AnyCast<ZObject*>(instance));
        if (node && node->GetChildsCount() > 0)
            continue;
        const std::string written = SerializeToJson(instance);
        ASSERT_FALSE(written.empty());
        std::string log;
        EXPECT_EQ(WrittenAgain(written, log), written);
        EXPECT_EQ(log.find("Deserializer: "), std::string::npos) << log;
    }
}

TEST_F(TTFTextTest, TheDemoLevelReadsBackWhatItWrites)
{
    std::string log;
    Any level = ztest::LoadDemoLevel(&log);
    ASSERT_TRUE(level.HasBox()) << log;
    const std::string written = SerializeToJson(level);
    ASSERT_FALSE(written.empty());
    // The scripts' properties are a hash map, written in its own order: the lines are compared as a
    // whole, that order aside.
    EXPECT_EQ(SortedLines(WrittenAgain(written, log)), SortedLines(written));
    // The reader's lines; the scripts, run here without the game's script API, may have their own.
    EXPECT_EQ(log.find("Deserializer: "), std::string::npos) << log;
}
