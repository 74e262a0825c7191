/*
 * Exercises the containers that hold Any values by name or by index: dynamic objects, string maps
 * and arrays. Some tests call them directly, others go through reflection, where a type is found
 * by name, an instance is created and its methods are called through Call. The thread running
 * through them is the shared box: copies of an Any refer to one box, and an assignment writes into
 * it, subject to the type it already holds. Tracked objects count their destructions, which shows
 * when a container lets go of what it held.
 */
#include "core/Any.h"
#include "core/RegisterType.h"
#include "core/StringAnyMap.h"
#include "core/ZArray.h"
#include "core/ZDynamicObject.h"
#include "core/ZTypeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
class DynamicObjects : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, so the call has to stand being repeated within one
    // process.
    void SetUp() override { ZTypeManager::Instance().ReflectAllTypes(); }
};

// Looks the method up by name on the object and passes the arguments as a list. The result comes
// back as an Any, which can still share a box with the container, so a caller may assign through
// it.
Any Call(const Any& object, const char* method, std::vector<Any> args = {})
{
    return object.GetMember(method).InvokeWithArgs(args);
}

// Adds one to the caller's counter when it is destroyed, so that counter must outlive the object.
struct Tracked : ZObject
{
    explicit Tracked(int* destroyed) : mDestroyed(destroyed) {}
    ~Tracked() override { ++*mDestroyed; }
    int* mDestroyed;
};
} // namespace

TEST_F(DynamicObjects, FieldsAreSetReadAndRemovedByName)
{
    ptr<ZDynamicObject> object(new ZDynamicObject());
    EXPECT_TRUE(object->Empty());
    object->SetField("a", Any(1));
    EXPECT_EQ(object->GetFieldsCount(), 1u);
    EXPECT_TRUE(object->HasField("a"));
    EXPECT_FALSE(object->HasField("A"));
    EXPECT_FALSE(object->Empty());

    object->SetField("b", Any());
    EXPECT_EQ(object->GetFieldsCount(), 1u) << "an empty value on a missing field changes nothing";
    // On a field that exists, an empty value removes it, whereas on a missing one it did nothing.
    object->SetField("a", Any());
    EXPECT_FALSE(object->HasField("a"));

    EXPECT_FALSE(object->GetField("missing").HasBox());
    EXPECT_FALSE(object->HasField("missing")) << "GetField creates nothing";
    EXPECT_FALSE(object->RemoveField("missing"));
}

TEST_F(DynamicObjects, AFieldKeepsItsBoxAndItsType)
{
    ptr<ZDynamicObject> object(new ZDynamicObject());
    object->SetField("a", Any(1));
    Any earlier = object->GetField("a");
    object->SetField("a", Any(2));
    EXPECT_EQ(AnyCast<int>(earlier), 2) << "the new value is written into the same box";

    object->SetField("a", Any(std::string("7")));
    EXPECT_EQ(AnyCast<int>(object->GetField("a")), 7) << "converted to the field's type";
    object->SetField("a", Any(true));
    EXPECT_EQ(AnyCast<int>(object->GetField("a")), 7) << "no conversion: ignored";

    int destroyed = 0;
    auto* first = new Tracked(&destroyed);
    object->SetField("o", Any(first));
    // The field already holds an object and does not take another, even of the same type. The
    // temporary Any is the new object's last owner, so the object dies within this statement and
    // the counter reads 1.
    object->SetField("o", Any(new Tracked(&destroyed)));
    EXPECT_EQ(AnyCast<ZObject*>(object->GetField("o")), first);
    EXPECT_EQ(destroyed, 1) << "the refused object was released";
    // Released by hand because the counter was declared after the object and would go out of scope
    // first; the destructor would then write to a dead variable.
    object = nullptr;
    EXPECT_EQ(destroyed, 2) << "destroying the object releases its fields";
}

TEST_F(DynamicObjects, FieldNamesListEachNameOnce)
{
    ptr<ZDynamicObject> object(new ZDynamicObject());
    EXPECT_TRUE(object->GetFieldNames().empty());
    for (const char* name : {"x", "", "long name", "x"})
        object->SetField(name, Any(1.0f));
    // Sorted before comparing, so the test does not depend on the order in which names are listed.
    // The empty string is a valid name, and the repeated "x" appears once.
    std::vector<std::string> names = object->GetFieldNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"", "long name", "x"}));
}

TEST_F(DynamicObjects, ReflectedMembers)
{
    Any object = ZTypeManager::Instance().FindByName("ZDynamicObject")->CreateInstance();
    Call(object, "SetField", {Any(std::string("speed")), Any(2.5f)});
    EXPECT_TRUE(AnyCast<bool>(Call(object, "HasField", {Any(std::string("speed"))})));
    EXPECT_FLOAT_EQ(AnyCast<float>(Call(object, "GetField", {Any(std::string("speed"))})), 2.5f);
    // The cast asks for size_t here, while the Size methods of the maps and of ZArray are read as
    // int.
    EXPECT_EQ(AnyCast<size_t>(Call(object, "GetFieldsCount")), 1u);
    EXPECT_FALSE(AnyCast<bool>(Call(object, "Empty")));
    EXPECT_EQ(AnyCast<std::vector<std::string>>(Call(object, "GetFieldNames")), std::vector<std::string>{"speed"});
    ZClassMember* fields = GetMetaData<ZDynamicObject>()->FindMember("mFields");
    ASSERT_NE(fields, nullptr);
    EXPECT_TRUE(fields->HasAttribute("Hidden"));
    EXPECT_TRUE(GetMetaData<ZDynamicObject>()->DerivesFrom(GetMetaData<ZObject>()));
}

TEST_F(DynamicObjects, ProtocolCopiesShareOneObject)
{
    ZDynamicObjectProtocol first;
    ASSERT_NE(first.DynamicObject.get(), nullptr);
    ZDynamicObjectProtocol second = first;
    second.DynamicObject->SetField("k", Any(3));
    EXPECT_EQ(AnyCast<int>(first.DynamicObject->GetField("k")), 3);
}

TEST_F(DynamicObjects, ProtocolMemberRefusesAnEmptyValueAndKeepsItsObject)
{
    Any protocol = GetMetaData<ZDynamicObjectProtocol>()->CreateInstance();
    ASSERT_TRUE(protocol.HasBox());
    auto* raw = AnyPointerCast<ZDynamicObjectProtocol>(protocol);
    ZDynamicObject* before = raw->DynamicObject.get();
    Any member = protocol.GetMember("DynamicObject");
    EXPECT_EQ(AnyCast<ZDynamicObject*>(member), before);
    // The assignment writes through to the protocol's own member and does not rebind the local
    // variable. That is why it can throw, and why the later assignment of the replacement shows up
    // in raw.
    EXPECT_THROW(member = Any(), std::runtime_error);
    EXPECT_EQ(raw->DynamicObject.get(), before);

    ptr<ZDynamicObject> replacement(new ZDynamicObject());
    member = Any(replacement.get());
    EXPECT_EQ(raw->DynamicObject.get(), replacement.get());
}

TEST_F(DynamicObjects, MapsSetOnlyWhatTheEntryTakes)
{
    for (const char* name : {"StringAnyMap", "StringAnyUMap"})
    {
        Any map = ZTypeManager::Instance().FindByName(name)->CreateInstance();
        ASSERT_TRUE(map.HasBox()) << name;
        const Any key(std::string("k"));
        EXPECT_FALSE(Call(map, "At", {key}).HasBox());
        EXPECT_EQ(AnyCast<int>(Call(map, "Size")), 1) << name << ": At inserts the missing key";

        // The entry that At created is empty, so it takes 5 and is an int from then on. "x" does
        // not convert and is ignored, 6 replaces 5, and an empty value leaves 6 in place, where
        // SetField on a dynamic object would remove the field.
        Call(map, "Set", {key, Any(5)});
        Call(map, "Set", {key, Any(std::string("x"))});
        EXPECT_EQ(AnyCast<int>(Call(map, "At", {key})), 5) << name;
        Call(map, "Set", {key, Any(6)});
        EXPECT_EQ(AnyCast<int>(Call(map, "At", {key})), 6) << name;
        Call(map, "Set", {key, Any()});
        EXPECT_EQ(AnyCast<int>(Call(map, "At", {key})), 6) << name;

        // The key is added although its value is empty, so the size goes from 1 to 2.
        Call(map, "Set", {Any(std::string("empty")), Any()});
        EXPECT_EQ(AnyCast<int>(Call(map, "Size")), 2) << name;
        EXPECT_THROW(Call(map, "Set", {Any(std::vector<int>{}), Any(1)}), std::runtime_error) << name;
        Call(map, "Set", {Any(1.5f), Any(1)});
        EXPECT_EQ(AnyCast<int>(Call(map, "At", {Any(std::string("1.5"))})), 1) << name << ": a float key is its text";
    }
}

TEST_F(DynamicObjects, OrderedMapRangeIsByteOrder)
{
    Any map = Any(StringAnyMap());
    // std::string compares bytes as unsigned, so 0x42 for "B" comes before 0x61 for "a", and 0xC3
    // comes last. A signed comparison would put it first.
    for (const char* key : {"b", "a", "B", "\xC3\xA9", "ab"})
        Call(map, "Set", {Any(std::string(key)), Any(1)});
    std::vector<Any> keys = AnyCast<std::vector<Any>>(Call(map, "Range"));
    std::vector<std::string> texts;
    for (const Any& key : keys)
        texts.push_back(AnyCast<std::string>(key));
    EXPECT_EQ(texts, (std::vector<std::string>{"B", "a", "ab", "b", "\xC3\xA9"}));
    EXPECT_TRUE(AnyCast<std::vector<Any>>(Call(Any(StringAnyUMap()), "Range")).empty());
}

TEST_F(DynamicObjects, MapCopiesShareTheValueBoxes)
{
    StringAnyMap original;
    original["v"] = Any(1);
    // Picks the copy function by its position in the list of registered methods, so registering
    // another method ahead of it breaks this test.
    Any copy = GetMetaData<StringAnyMap>()->GetMethods()[1]->GetFunction()->CallStatic({Any(original)});
    Call(copy, "At", {Any(std::string("v"))}) = Any(4);
    EXPECT_EQ(AnyCast<int>(original["v"]), 4);
    EXPECT_THROW(GetMetaData<StringAnyMap>()->GetMethods()[1]->GetFunction()->CallStatic({Any(3)}), std::runtime_error);
}

TEST(Arrays, ElementsShareTheirBoxesAndOutOfRangeIsEmpty)
{
    ZTypeManager::Instance().ReflectAllTypes();
    ptr<ZArray> array(new ZArray());
    EXPECT_EQ(array->Size(), 0);
    EXPECT_TRUE(array->begin() == array->end());

    Any a(1);
    array->PushBack(a);
    array->PushBack(Any(std::string("b")));
    // An empty element counts towards the size, so an empty result from ElementAt does not by
    // itself mean that the index is out of range.
    array->PushBack(Any());
    EXPECT_EQ(array->Size(), 3);
    EXPECT_EQ(AnyCast<std::string>(array->ElementAt(1)), "b");
    EXPECT_FALSE(array->ElementAt(2).HasBox());
    for (int index : {-1, 3, 1 << 30})
        EXPECT_FALSE(array->ElementAt(index).HasBox()) << index;

    Any element = array->ElementAt(0);
    // Writes into the box that the array shares with the variable a, which therefore reads 7 as
    // well.
    element = Any(7);
    EXPECT_EQ(AnyCast<int>(a), 7);
    EXPECT_EQ(std::distance(array->begin(), array->end()), 3);
}

TEST(Arrays, ClearReleasesTheElements)
{
    int destroyed = 0;
    ptr<ZArray> array(new ZArray());
    array->PushBack(Any(new Tracked(&destroyed)));
    array->PushBack(Any(new Tracked(&destroyed)));
    array->Clear();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(array->Size(), 0);
}

TEST(Arrays, ReflectedMembersWorkThroughAny)
{
    ZTypeManager::Instance().ReflectAllTypes();
    Any array = ZTypeManager::Instance().FindByName("ZArray")->CreateInstance();
    ASSERT_TRUE(array.HasBox());
    Call(array, "PushBack", {Any(2.5f)});
    EXPECT_EQ(AnyCast<int>(Call(array, "Size")), 1);
    EXPECT_FLOAT_EQ(AnyCast<float>(Call(array, "ElementAt", {Any(0)})), 2.5f);
    EXPECT_FALSE(Call(array, "ElementAt", {Any(5)}).HasBox());
    // A bool is not converted to an int index, so the call throws instead of reading element 1.
    EXPECT_THROW(Call(array, "ElementAt", {Any(true)}), std::runtime_error);
    Call(array, "Clear");
    EXPECT_EQ(AnyCast<int>(Call(array, "Size")), 0);
    EXPECT_EQ(GetMetaData<ZArray>()->FindMember("At"), nullptr) << "not a list to object JSON";
}
