// Core's registration of the math value types: found by name, with their members, boxed and made by name.
#include "core/Any.h"
#include "core/RegisterType.h"
#include "core/ZTypeManager.h"
#include "math/ZRectF.h"
#include "math/ZRectI.h"
#include "math/vec2.h"
#include "math/vec2i.h"
#include "math/vec3.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

TEST(GeometryTypes, RegisteredWithTheirMembers)
{
    // Must come before the lookups by name, which rely on the registered types.
    ZTypeManager::Instance().ReflectAllTypes();
    // One member per type is sampled, not the full member list.
    const struct
    {
        const char* name;
        ZMetaData* meta;
        const char* member;
    } cases[] = {
        { "vec2", GetMetaData<vec2>(), "y" },        { "vec3", GetMetaData<vec3>(), "z" },
        { "vec2i", GetMetaData<vec2i>(), "x" },      { "ZRectI", GetMetaData<ZRectI>(), "Size" },
        { "ZRectF", GetMetaData<ZRectF>(), "Position" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ZTypeManager::Instance().FindByName(c.name), c.meta) << c.name;
        EXPECT_NE(c.meta->FindMember(c.member), nullptr) << c.name;
    }
    Any rect = ZRectF(1, 2, 3, 4);
    // The rectangle takes position (1, 2) and size (3, 4), so "Size" reads back as (3, 4).
    EXPECT_EQ(AnyCast<vec2>(rect["Size"]), vec2(3, 4));
    // Indexing gives access to the member inside the box, not to a detached copy: assigning to it
    // turns the rectangle into (9, 8, 3, 4) and leaves the size alone.
    rect["Position"] = vec2(9, 8);
    EXPECT_EQ(AnyCast<ZRectF>(rect), ZRectF(9, 8, 3, 4));
    // An object made by name starts with zero components.
    EXPECT_EQ(AnyCast<vec3>(Any::New("vec3")), vec3(0, 0, 0));
}
