/*
 * Checks how the generator derives a free name from a base and the names recorded so far, and in
 * what order a node tree feeds names into it. A result of GetUniqueName is normally recorded
 * itself, so repeated calls with one base count upwards. Each test builds its own generator,
 * because the recorded list is the state that decides every answer.
 */
#include "core/ZTypeManager.h"
#include "editor/ZUniqueNameGenerator.h"
#include "scene/ZNode2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(UniqueNameGenerator, AnEmptyListGivesTheBaseThenNumbers)
{
    ZUniqueNameGenerator generator;
    EXPECT_EQ(generator.GetUniqueName("Sprite"), "Sprite");
    EXPECT_EQ(generator.GetUniqueName("Sprite"), "Sprite_1");
    EXPECT_EQ(generator.GetUniqueName("Sprite"), "Sprite_2");
    EXPECT_EQ(generator.GetNames(), (std::vector<std::string>{ "Sprite", "Sprite_1", "Sprite_2" }));
}

TEST(UniqueNameGenerator, RecordedNamesDecideTheNextNumber)
{
    struct Case
    {
        std::vector<std::string> recorded;
        std::string base;
        std::string expected;
    };
    // The result is the highest number found for the base plus one: 12 and 3 give 13, whatever
    // their order. A bare "Sprite" or a suffix without digits counts as 0, hence "Sprite_1". A
    // negative suffix does not count as a use, so the plain base comes back.
    const Case cases[] = {
        { { "Sprite_7" }, "Sprite", "Sprite_8" },
        { { "Sprite", "Sprite_x" }, "Sprite", "Sprite_1" },
        { { "Sprite_x" }, "Sprite", "Sprite_1" },
        { { "Sprite_-3" }, "Sprite", "Sprite" },
        { { "Other" }, "Sprite", "Sprite" },
        { { "Sprite_12", "Sprite_3" }, "Sprite", "Sprite_13" },
        // Only the last underscore counts.
        { { "a_b_2" }, "a_b", "a_b_3" },
        { { "a_b_2" }, "a", "a" },
        { { "Sprite_4abc" }, "Sprite", "Sprite_5" },
        // A suffix beyond an int reads as the limit, which still has a successor.
        { { "Sprite", "Sprite_99999999999" }, "Sprite", "Sprite_2147483648" },
        { { "Sprite_2147483647" }, "Sprite", "Sprite_2147483648" },
    };
    for (const Case& c : cases)
    {
        ZUniqueNameGenerator generator;
        // Passing false stores the name without a duplicate check.
        for (const std::string& name : c.recorded)
            generator.AddName(name, false);
        EXPECT_EQ(generator.GetUniqueName(c.base), c.expected) << c.recorded.front() << " / " << c.base;
    }
}

TEST(UniqueNameGenerator, AddNameChecksOnlyWhenAsked)
{
    ZUniqueNameGenerator generator;
    // An empty name is refused even when no duplicate check is requested.
    EXPECT_EQ(generator.AddName("", false), 0);
    EXPECT_EQ(generator.AddName("Sprite", true), 1);
    EXPECT_EQ(generator.AddName("Sprite", true), 0);
    EXPECT_EQ(generator.GetNames().size(), 1u);
    EXPECT_EQ(generator.AddName("Sprite", false), 1);
    EXPECT_EQ(generator.GetNames(), (std::vector<std::string>{ "Sprite", "Sprite" }));

    // With recording off the answer is not added to the list, so the same call yields "Sprite_1"
    // twice.
    generator.SetRecordResults(false);
    EXPECT_EQ(generator.GetUniqueName("Sprite"), "Sprite_1");
    EXPECT_EQ(generator.GetUniqueName("Sprite"), "Sprite_1");
    generator.Clear();
    EXPECT_EQ(generator.GetUniqueName("Sprite"), "Sprite");
}

TEST(UniqueNameGenerator, RegisteringASubtreeRecordsChildrenLastFirstBeforeTheNode)
{
    ZTypeManager::Instance().ReflectAllTypes();
    ptr<ZNode2D> root(new ZNode2D());
    root->SetUniqueName("root");
    const char* names[] = { "a", "b" };
    for (const char* name : names)
    {
        ZNode2D* child = new ZNode2D();
        child->SetName(name);
        child->SetUniqueName(name);
        root->AttachChild(child);
    }
    ZNode2D* grandChild = new ZNode2D();
    grandChild->SetUniqueName("a_child");
    root->GetChildNode(0)->AttachChild(grandChild);

    ZUniqueNameGenerator generator;
    RegisterNodeNamesRecursive(root.get(), generator, true);
    // Node "a" is child 0 and "b" child 1. Walking backwards gives "b" first, then the subtree of
    // "a" with its child ahead of it, and the root last.
    EXPECT_EQ(generator.GetNames(), (std::vector<std::string>{ "b", "a_child", "a", "root" }));
}
