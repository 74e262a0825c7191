// Type metadata: identity, member lists over bases, lookup, attribute queries, casts, instances.
#include "core/RegisterType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Two plain bases (three and two members) and a class deriving from both.
struct MetaBaseA
{
    // The virtual destructor makes the type polymorphic, and with two polymorphic bases the second
    // cannot start at the address of the whole object.
    virtual ~MetaBaseA() = default;
    float mA1 = 1, mA2 = 2, mA3 = 3;
};
struct MetaBaseB
{
    virtual ~MetaBaseB() = default;
    int mB1 = 10;
    int GetB2() const { return mB2; }
    void SetB2(int value) { mB2 = value; }
    int mB2 = 20;
};
// MetaBaseB is the second base, so a pointer to it must be adjusted on every cast. Tests that go
// through it would show a lost adjustment as a wrong address or value.
struct MetaTwoBases : MetaBaseA, MetaBaseB
{
    float mOwn = 5;
    // Hides MetaBaseA's "mA1".
    float mShadow = 7;
};
// MetaTwoBases reached as the second base of a further class: each link's cast applies in turn.
struct MetaPad
{
    virtual ~MetaPad() = default;
    // Puts distance between the start of MetaFurther and its MetaTwoBases part, so leaving out
    // either link of a cast gives a different address.
    double mPad[3] = {};
};
struct MetaFurther : MetaPad, MetaTwoBases
{
};
struct MetaUnrelated
{
    virtual ~MetaUnrelated() = default;
    int mValue = 0;
};
// Declaring the constructor from int removes the implicit default one, which leaves nothing to
// create an instance from without arguments.
struct MetaOnlyCopyConstructible
{
    MetaOnlyCopyConstructible(int v) : mValue(v) {}
    int mValue;
};

void ReflectBaseA(ZMetaData& meta)
{
    meta.AddField("mA1", &MetaBaseA::mA1, { "CanBeAnimated" })
        .AddField("mA2", &MetaBaseA::mA2)
        .AddField("mA3", &MetaBaseA::mA3, { "Hidden" });
}

void ReflectBaseB(ZMetaData& meta)
{
    meta.AddField("mB1", &MetaBaseB::mB1)
        .AddProperty("B2", &MetaBaseB::GetB2, &MetaBaseB::SetB2, { "Hidden", "RangeBar" });
}

// The order matters: bases are listed in the order they are added here, and own members follow
// them. The field mShadow goes by the name "mA1" on purpose, to clash with the one from MetaBaseA.
void ReflectTwoBases(ZMetaData& meta)
{
    meta.AddBase<MetaBaseA, MetaTwoBases>()
        .AddBase<MetaBaseB, MetaTwoBases>()
        .AddConstructor<MetaTwoBases>()
        .AddField("mOwn", &MetaTwoBases::mOwn, { "Hidden" })
        .AddField("mA1", &MetaTwoBases::mShadow);
}

void ReflectOnlyCopy(ZMetaData& meta)
{
    // The one registered constructor takes an argument, so the type has a constructor record but
    // none that CreateInstance() can use.
    meta.AddConstructor<MetaOnlyCopyConstructible, const MetaOnlyCopyConstructible&>();
}

// Registration runs during static initialisation. MetaUnrelated and MetaPad pass no reflection
// function, and MetaFurther adds only its base links.
const bool sRegistered = [] {
    RegisterType<MetaBaseA>("MetaBaseA", &ReflectBaseA);
    RegisterType<MetaBaseB>("MetaBaseB", &ReflectBaseB);
    RegisterType<MetaTwoBases>("MetaTwoBases", &ReflectTwoBases);
    RegisterType<MetaUnrelated>("MetaUnrelated");
    RegisterType<MetaPad>("MetaPad");
    RegisterType<MetaFurther>("MetaFurther", [](ZMetaData& meta) {
        meta.AddBase<MetaPad, MetaFurther>().AddBase<MetaTwoBases, MetaFurther>();
    });
    RegisterType<MetaOnlyCopyConstructible>("MetaOnlyCopyConstructible", &ReflectOnlyCopy);
    return true;
}();

class ZMetaDataTest : public ::testing::Test
{
protected:
    void SetUp() override { ZTypeManager::Instance().ReflectAllTypes(); }
};

// Reduces records to their names, keeping the order, so that a query can be compared with a plain
// list.
std::vector<std::string> Names(const std::vector<ZMetaProperty*>& members)
{
    std::vector<std::string> names;
    for (auto* member : members)
        names.push_back(member->GetName());
    return names;
}
} // namespace

TEST_F(ZMetaDataTest, IdentifiersStartAtOneAndAreNeverReused)
{
    // The registry holds the records made by the static initialisers, the very first among them.
    uint64_t lowest = UINT64_MAX;
    ZTypeManager::Instance().ForEachType([&](ZMetaData* meta) { lowest = std::min(lowest, meta->GetTypeId()); });
    EXPECT_EQ(lowest, 1u);

    // Records start out uninitialised, and Init() gives them consecutive identifiers, which is why
    // nothing else may be initialised between the two calls below.
    ZMetaData first;
    ZMetaData second;
    EXPECT_FALSE(first.IsInitialized());
    first.Init("first", 4);
    second.Init("second", 8);
    EXPECT_EQ(second.GetTypeId(), first.GetTypeId() + 1);

    // A second Init() changes nothing: name, size and identifier all stay as the first call set
    // them.
    first.Init("renamed", 99);
    EXPECT_EQ(first.GetTypeName(), "first");
    EXPECT_EQ(first.GetSize(), 4u);
    EXPECT_EQ(first.GetTypeId() + 1, second.GetTypeId());
}

TEST_F(ZMetaDataTest, RegisteredNameReplacesTheCompilerName)
{
    ZMetaData* registered = GetMetaData<MetaTwoBases>();
    EXPECT_EQ(registered->GetTypeName(), "MetaTwoBases");
    EXPECT_EQ(registered->GetCompilerTypeName(), typeid(MetaTwoBases).name());
    EXPECT_EQ(registered->GetSize(), sizeof(MetaTwoBases));

    // A type that was never registered still has a record, which falls back to the compiler's name
    // for it.
    struct NeverRegistered
    {
    };
    EXPECT_EQ(GetMetaData<NeverRegistered>()->GetTypeName(), typeid(NeverRegistered).name());
    // The compiler name is the mangled one that GCC and Clang use, where "t" means unsigned short;
    // a compiler with other type names would fail here.
    EXPECT_EQ(GetMetaData<unsigned short>()->GetCompilerTypeName(), "t");
    EXPECT_EQ(GetMetaData<unsigned short>()->GetSize(), 2u);
    EXPECT_EQ(GetMetaData<void>()->GetCompilerTypeName(), "void");
    // void has no size in C++, so its record reports zero.
    EXPECT_EQ(GetMetaData<void>()->GetSize(), 0u);
    // References, const and pointers describe the same type.
    EXPECT_EQ(GetMetaData<const MetaTwoBases&>(), registered);
    EXPECT_EQ(GetMetaData<MetaTwoBases*>(), registered);
}

TEST_F(ZMetaDataTest, PlainMemberIsIgnored)
{
    struct Plain : ZClassMember
    {
        Plain() : ZClassMember("plain", nullptr, ZMemberKind_Plain, {}) {}
    };
    ZMetaData meta;
    meta.Init("plain holder", 1);
    // Static storage lets the member outlive the metadata that is handed its address.
    static Plain sPlain;
    meta.AddMember(&sPlain);
    EXPECT_EQ(meta.GetMemberCount(), 0u);
    EXPECT_EQ(meta.FindMember("plain"), nullptr);
    EXPECT_FALSE(sPlain.Bind(Any(1)).HasBox());
}

TEST_F(ZMetaDataTest, TwoBasesLayOutTheirIndexSpacesInBaseOrder)
{
    ZMetaData* meta = GetMetaData<MetaTwoBases>();
    // Three from MetaBaseA, two from MetaBaseB and three of its own: the constructor, "mOwn" and
    // the second "mA1".
    ASSERT_EQ(meta->GetMemberCount(), 3u + 2u + 3u);
    const struct
    {
        // Indices 0 and 7 both name "mA1". Hiding affects lookup by name only, and the base's
        // entry keeps its place in the list.
        size_t index;
        const char* name;
    } cases[] = { { 0, "mA1" }, { 2, "mA3" }, { 3, "mB1" }, { 4, "B2" }, { 5, "MetaTwoBases" }, { 6, "mOwn" }, { 7, "mA1" } };
    for (const auto& c : cases)
    {
        ZClassMember* member = meta->GetMemberByIndex(c.index);
        ASSERT_NE(member, nullptr) << c.index;
        EXPECT_EQ(member->GetName(), c.name) << c.index;
    }
    EXPECT_EQ(meta->GetMemberByIndex(meta->GetMemberCount()), nullptr);

    // "B2" is a property and is not counted among the fields, so "mB1" has field index 3 and
    // "mOwn" follows directly at 4.
    EXPECT_EQ(meta->GetFieldCount(), 3u + 1u + 2u);
    EXPECT_EQ(meta->GetFieldByIndex(3)->GetName(), "mB1");
    EXPECT_EQ(meta->GetFieldByIndex(4)->GetName(), "mOwn");
    EXPECT_EQ(meta->GetFieldByIndex(6), nullptr);
    EXPECT_EQ(meta->GetPropertyCount(), 1u);
    EXPECT_EQ(meta->GetPropertyByIndex(0)->GetName(), "B2");
    EXPECT_EQ(meta->GetPropertyByIndex(1), nullptr);
}

TEST_F(ZMetaDataTest, OwnMemberHidesTheBaseMemberOfTheSameName)
{
    MetaTwoBases object;
    // The holder refers to the object on the stack, so the object is declared first and outlives
    // the value.
    Any value = MakeHolder(&object);
    ZClassMember* member = GetMetaData<MetaTwoBases>()->FindMember("mA1");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(static_cast<ZClassFieldBase*>(member)->GetDeclaringType(), GetMetaData<MetaTwoBases>());
    // The result is 7 from mShadow, not the 1 in the hidden base field.
    EXPECT_EQ(AnyCast<float>(value["mA1"]), 7.0f);
    // Members of the second base are reached through the right sub-object.
    EXPECT_EQ(AnyCast<int>(value["mB1"]), 10);
    EXPECT_EQ(AnyCast<int>(value["B2"]), 20);
    EXPECT_EQ(GetMetaData<MetaTwoBases>()->FindMember("missing"), nullptr);
    // Lookup distinguishes upper and lower case.
    EXPECT_EQ(GetMetaData<MetaTwoBases>()->FindMember("mb1"), nullptr);

    ZClassMember* constructor = GetMetaData<MetaTwoBases>()->FindMember("MetaTwoBases");
    ASSERT_NE(constructor, nullptr);
    EXPECT_EQ(constructor->GetKind(), ZMemberKind_Method);
    EXPECT_EQ(static_cast<ZMetaMethod*>(constructor)->GetFunction()->GetKind(), ZFunctionKind_Constructor);
}

TEST_F(ZMetaDataTest, AttributeQueriesListBasesFirst)
{
    ZMetaData* meta = GetMetaData<MetaTwoBases>();
    // The fields "mA3" and "mOwn" carry "Hidden" too, but this query looks at properties alone.
    EXPECT_EQ(Names(meta->GetPropertiesWithAttribute("Hidden")), std::vector<std::string>{ "B2" });
    EXPECT_TRUE(meta->GetPropertiesWithAttribute("FilePath").empty());
    EXPECT_TRUE(meta->GetMethodsWithAttribute("Hidden").empty());

    ZClassMember* hidden = meta->FindMember("mOwn");
    EXPECT_TRUE(hidden->HasAttribute("Hidden"));
    EXPECT_FALSE(hidden->HasAttribute("hidden"));
    EXPECT_FALSE(hidden->HasAttribute("ReadOnly"));
}

TEST_F(ZMetaDataTest, CastFollowsInheritanceAndRefusesUnrelatedTypes)
{
    MetaTwoBases object;
    ZMetaData* derived = GetMetaData<MetaTwoBases>();
    ZMetaData* baseB = GetMetaData<MetaBaseB>();
    MetaBaseB* asB = &object;
    // The casts below are a real test only if the two addresses differ, so that is required first.
    ASSERT_NE(static_cast<void*>(asB), static_cast<void*>(&object));

    EXPECT_EQ(derived->Cast(&object, derived), &object);
    EXPECT_EQ(derived->Cast(&object, baseB), asB);
    // Going down from a base needs the address moved back to the start of the whole object.
    EXPECT_EQ(baseB->Cast(asB, derived), &object);
    // A cast to void keeps the address as it is.
    EXPECT_EQ(derived->Cast(&object, GetMetaData<void>()), &object);
    EXPECT_EQ(derived->Cast(&object, GetMetaData<MetaUnrelated>()), nullptr);

    // A MetaBaseB that is not part of a MetaTwoBases does not down-cast.
    MetaBaseB alone;
    EXPECT_EQ(baseB->Cast(&alone, derived), nullptr);
    // A type is not listed as its own base, although casting it to itself succeeds.
    EXPECT_EQ(derived->FindBaseHelper(derived), nullptr);
    EXPECT_EQ(derived->FindBaseHelper(baseB)->GetBaseType(), baseB);
}

TEST_F(ZMetaDataTest, CastAlongALongerPathAppliesEveryLink)
{
    MetaFurther object;
    ZMetaData* further = GetMetaData<MetaFurther>();
    ZMetaData* baseB = GetMetaData<MetaBaseB>();
    MetaBaseB* asB = &object;
    // MetaFurther has no direct link to MetaBaseB, so the cast goes through MetaTwoBases and has
    // to adjust the address for each of the two steps.
    EXPECT_EQ(further->Cast(&object, baseB), asB);
    EXPECT_EQ(baseB->Cast(asB, further), &object);
    EXPECT_EQ(further->Cast(&object, GetMetaData<MetaBaseA>()), static_cast<MetaBaseA*>(&object));

    // Members of a base two levels up are found and bound through the right sub-object.
    Any value = MakeHolder(&object);
    object.mB1 = 42;
    EXPECT_EQ(AnyCast<int>(value["mB1"]), 42);
    // The write goes through SetB2 on the MetaBaseB part; a wrong address would leave mB2 at 20
    // and damage other memory.
    value["B2"] = 7;
    EXPECT_EQ(object.mB2, 7);
}

TEST_F(ZMetaDataTest, CreateInstanceUsesOnlyAnOwnDefaultConstructor)
{
    Any made = GetMetaData<MetaTwoBases>()->CreateInstance();
    ASSERT_TRUE(made.HasBox());
    EXPECT_EQ(made.GetType(), GetMetaData<MetaTwoBases>());
    // The 5 comes from the member's default initialiser, so the constructor really ran.
    EXPECT_EQ(AnyCast<MetaTwoBases>(made).mOwn, 5.0f);

    EXPECT_FALSE(GetMetaData<MetaOnlyCopyConstructible>()->CreateInstance().HasBox());
    // MetaBaseA has no constructor of its own; its derived class's does not count for it.
    EXPECT_FALSE(GetMetaData<MetaBaseA>()->CreateInstance().HasBox());
    EXPECT_FALSE(Any::New("no such type").HasBox());
    EXPECT_EQ(Any::New("MetaTwoBases").GetType(), GetMetaData<MetaTwoBases>());
}

TEST_F(ZMetaDataTest, AssignCopiesThroughTheTypesOwnAssignment)
{
    MetaBaseB destination;
    MetaBaseB source;
    source.mB1 = 99;
    EXPECT_TRUE(GetMetaData<MetaBaseB>()->Assign(&destination, &source));
    EXPECT_EQ(destination.mB1, 99);
    // A null destination is reported by returning false, and nothing is copied.
    EXPECT_FALSE(GetMetaData<MetaBaseB>()->Assign(nullptr, &source));
}

TEST_F(ZMetaDataTest, PushToLuaWithoutStateOrObjectGivesTheEmptyReference)
{
    MetaBaseA object;
    // Without a Lua state there is nowhere to keep a reference, so the valid object is not enough
    // and the result is empty.
    const ZLuaRef none = GetMetaData<MetaBaseA>()->PushToLua(nullptr, &object);
    EXPECT_EQ(none.mState, nullptr);
    EXPECT_EQ(none.mRef, -2);
    EXPECT_TRUE(none.IsEmpty());
}
