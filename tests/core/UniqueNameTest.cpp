#include "core/ZUniqueName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(UniqueName, NumbersAfterTheBaseName)
{
    struct Case
    {
        std::set<std::string> names;
        const char* base;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "Sprite", "Sprite"},
        {{"Sprite"}, "Sprite", "Sprite_1"},
        {{"Sprite", "Sprite_1", "Sprite_7"}, "Sprite", "Sprite_8"},
        {{"Sprite_3"}, "Sprite", "Sprite_4"},
        {{"Sprite_x"}, "Sprite", "Sprite_1"},       // no number reads as 0
        {{"Sprite_-5"}, "Sprite", "Sprite"},        // N stays below 0
        {{"Sprite_ 12abc"}, "Sprite", "Sprite_13"}, // blanks skipped, digits up to the first other character
        {{"Sprite_+2"}, "Sprite", "Sprite_3"},
        {{"Sprite_99999999999"}, "Sprite", "Sprite_2147483648"}, // out of range reads as the limit
        {{"Spr_4", "Sprites_9", "sprite_5"}, "Sprite", "Sprite"},
        {{"a_b_2"}, "a_b", "a_b_3"},
        {{"a_b"}, "a", "a_1"}, // "b" is no number and reads as 0
        {{"a_b"}, "a_b", "a_b_1"}, // the base itself counts as 0
    };
    for (const Case& c : cases)
    {
        std::set<std::string> names = c.names;
        EXPECT_EQ(MakeUniqueName(names, c.base), c.expected) << c.base << " in a set of " << c.names.size();
        EXPECT_EQ(names.count(c.expected), 1u);
    }
}

TEST(UniqueName, RepeatedCallsGiveDistinctNames)
{
    std::set<std::string> names;
    EXPECT_EQ(MakeUniqueName(names, "Node"), "Node");
    EXPECT_EQ(MakeUniqueName(names, "Node"), "Node_1");
    EXPECT_EQ(MakeUniqueName(names, "Node"), "Node_2");
    EXPECT_EQ(names.size(), 3u);
}
