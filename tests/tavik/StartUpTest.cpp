// What the static initialisers of every linked library have done before main runs.
#include "application/ZApplication.h"
#include "core/ZMetaData.h"
#include "core/ZTypeManager.h"
#include "platform/ZPlatform.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(StartUp, GlobalObjectsExistBeforeMain)
{
    EXPECT_NE(gApplication, nullptr);
    EXPECT_NE(gPlatform, nullptr);
}

TEST(StartUp, EveryRegisteredClassIsPresent)
{
    // One line per class that registers from a static initialiser; a class the linker dropped
    // would be missing here.
    const char* const registered[] = {
        // core
        "ZObject", "Any", "float", "string", "vector<int>", "ZDynamicObject", "StringAnyMap", "ZArray",
        // geometry values
        "vec2", "ZColor", "ZRectF", "ZInterval",
        // platform, audio, resources
        "FirebaseParam", "ZAudioManager", "ZComponentWwiseSoundSource", "ZResource",
        // scene graph and widgets
        "ZNode2D", "ZComponent", "ZComponentSet", "ZScene", "ZUICanvas",
        // editor
        "ZSelection", "ZToolEx",
    };
    for (const char* name : registered)
    {
        ZMetaData* meta = ZTypeManager::Instance().FindByName(name);
        ASSERT_NE(meta, nullptr) << name;
        EXPECT_EQ(meta->GetTypeName(), name);
    }

    // Every registered type is found again under its own name, and no name is listed twice.
    std::set<std::string> names;
    size_t count = 0;
    ZTypeManager::Instance().ForEachType([&](ZMetaData* meta) {
        ++count;
        names.insert(meta->GetTypeName());
        EXPECT_EQ(ZTypeManager::Instance().FindByName(meta->GetTypeName()), meta) << meta->GetTypeName();
    });
    EXPECT_EQ(names.size(), count);
    for (const char* name : registered)
        EXPECT_EQ(names.count(name), 1u) << name;
}
