/*
 * Drives std::vector types through the reflection layer, the way a caller does that knows them
 * only by name. A vector is boxed in an Any, a method is looked up by its name and invoked with
 * Any arguments, and the real contents are then read straight from the box. The point throughout
 * is what is copied and what is shared: elements come out as copies, except that elements which
 * are themselves Any share their box. Arguments are converted where a conversion exists; otherwise
 * the call throws and the vector stays unchanged.
 */
#include "core/Any.h"
#include "core/RegisterType.h"
#include "core/VectorTypes.h"
#include "core/ZTypeManager.h"
#include "math/ZColor.h"
#include "math/vec2.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
class VectorTypes : public ::testing::Test
{
protected:
    // Runs before each test, since the lookups by name or type need the types reflected first; it
    // therefore has to bear repeated calls.
    void SetUp() override { ZTypeManager::Instance().ReflectAllTypes(); }
};

template <typename T>
Any NewVector(std::vector<T> values = {})
{
    return Any(values);
}

// Returns a reference into the box, not a copy, so it is valid only while the box lives and writes
// through it change the vector. T must be the real element type, as the cast result is
// dereferenced unchecked.
template <typename T>
std::vector<T>& Contents(const Any& vector)
{
    return *static_cast<std::vector<T>*>(vector.GetBox()->CastTo(GetMetaData<std::vector<T>>()));
}

Any Call(const Any& object, const char* method, std::vector<Any> args = {})
{
    return object.GetMember(method).InvokeWithArgs(args);
}

// Exposes the same numbers twice, as a field and as a property whose getter returns a copy, so
// that the two kinds of access can be compared.
struct Holder : ZObject
{
    // The leading :: is needed because the plain name would find this member function instead of
    // the global template.
    ZMetaData* GetMetaData() const override { return ::GetMetaData<Holder>(); }
    std::vector<int> GetNumbers() const { return mNumbers; }
    void SetNumbers(std::vector<int> numbers) { mNumbers = std::move(numbers); }
    std::vector<int> mNumbers{1, 2};
};

// The comma expression turns the registration into the initial value of a constant, so it runs
// during static initialization, before the fixture reflects the types.
const bool gHolderRegistered = (RegisterType<Holder>("VectorTestHolder",
                                                     [](ZMetaData& meta) {
                                                         meta.AddBase<ZObject, Holder>()
                                                             .AddConstructor<Holder>()
                                                             .AddField("mNumbers", &Holder::mNumbers)
                                                             .AddProperty("Numbers", &Holder::GetNumbers,
                                                                          &Holder::SetNumbers);
                                                     }),
                                true);
} // namespace

TEST_F(VectorTypes, AreRegisteredInOrderWithTheListProtocol)
{
    const char* names[] = {"vector<int>",    "vector<uint16_t>",     "vector<float>",
                           "vector<vec2>",   "vector<string>",       "vector<vector<int>>",
                           "vector<vector<vec2>>", "vector<Any>",    "vector<ZColor>"};
    for (const char* name : names)
    {
        ZMetaData* meta = ZTypeManager::Instance().FindByName(name);
        ASSERT_NE(meta, nullptr) << name;
        const std::vector<ZMetaMethod*>& methods = meta->GetMethods();
        ASSERT_EQ(methods.size(), 7u) << name;
        const char* members[] = {"PushBack", "Set", "At", "Erase", "Size"};
        for (int i = 0; i < 5; ++i)
        {
            // The list methods start at index 2, after two other entries of which index 1 is the
            // copy constructor. As external functions they take the vector itself as argument 0.
            EXPECT_EQ(methods[2 + i]->GetName(), members[i]) << name;
            EXPECT_EQ(methods[2 + i]->GetFunction()->GetKind(), ZFunctionKind_External) << name;
            EXPECT_EQ(methods[2 + i]->GetFunction()->GetArgType(0), meta) << name;
        }
        EXPECT_EQ(meta->GetFieldCount() + meta->GetPropertyCount(), 0u);
    }
    EXPECT_EQ(GetMetaData<std::vector<int>>()->FindMember("At")->GetType(), GetMetaData<int>());
    EXPECT_EQ(GetMetaData<std::vector<std::vector<vec2>>>()->FindMember("At")->GetType(),
              GetMetaData<std::vector<vec2>>());
}

TEST_F(VectorTypes, PushBackConvertsOrThrowsAndLeavesTheVector)
{
    Any ints = NewVector<int>();
    // The float is cut to 2 and the text is parsed to 42, but a bool has no way into an int
    // vector. The refused call must not leave an extra element behind.
    Call(ints, "PushBack", {Any(2.7f)});
    Call(ints, "PushBack", {Any(std::string("42"))});
    EXPECT_THROW(Call(ints, "PushBack", {Any(true)}), std::runtime_error);
    EXPECT_EQ(Contents<int>(ints), (std::vector<int>{2, 42}));

    Any shorts = NewVector<uint16_t>();
    // Values too large for 16 bits wrap around: 70000 - 65536 = 4464.
    Call(shorts, "PushBack", {Any(70000)});
    EXPECT_EQ(Contents<uint16_t>(shorts), (std::vector<uint16_t>{4464}));

    Any floats = NewVector<float>();
    // Conversion is not symmetric: a float goes into an int vector, but an int is refused by a
    // float vector.
    EXPECT_THROW(Call(floats, "PushBack", {Any(1)}), std::runtime_error);
    Call(floats, "PushBack", {Any(1.0f)});
    EXPECT_EQ(Contents<float>(floats), (std::vector<float>{1.0f}));

    Any colors = NewVector<ZColor>();
    Call(colors, "PushBack", {Any(std::string("1 0 0 1"))});
    ASSERT_EQ(Contents<ZColor>(colors).size(), 1u);
    EXPECT_EQ(Contents<ZColor>(colors)[0], ZColor(1, 0, 0, 1));
}

TEST_F(VectorTypes, SetAtEraseAndSize)
{
    Any ints = NewVector<int>({1, 2, 3});
    // The index is converted like any other argument, so 1.9 becomes 1 and the middle element is
    // replaced.
    Call(ints, "Set", {Any(1.9f), Any(9)});
    EXPECT_EQ(Contents<int>(ints), (std::vector<int>{1, 9, 3}));
    EXPECT_EQ(AnyCast<size_t>(Call(ints, "Size")), 3u);
    EXPECT_EQ(Call(ints, "Size").GetType(), GetMetaData<size_t>());

    Any first = Call(ints, "At", {Any(0)});
    // Assigning to an Any writes into the box it holds, so this would change the vector if At
    // handed out a reference to the element.
    first = Any(9);
    EXPECT_EQ(AnyCast<int>(first), 9);
    EXPECT_EQ(Contents<int>(ints)[0], 1) << "At hands out a copy";

    Call(ints, "Erase", {Any(0)});
    EXPECT_EQ(Contents<int>(ints), (std::vector<int>{9, 3}));
    EXPECT_EQ(AnyCast<size_t>(Call(NewVector<int>(), "Size")), 0u);
}

TEST_F(VectorTypes, IndicesOutsideTheVectorThrowAndChangeNothing)
{
    Any ints = NewVector<int>({1, 2, 3});
    // 3 equals the size and is the first index past the end; -1 must be refused rather than turned
    // into a huge unsigned index.
    for (int index : {-1, 3, 1000})
    {
        EXPECT_THROW(Call(ints, "At", {Any(index)}), std::runtime_error) << index;
        EXPECT_THROW(Call(ints, "Set", {Any(index), Any(5)}), std::runtime_error) << index;
        EXPECT_THROW(Call(ints, "Erase", {Any(index)}), std::runtime_error) << index;
    }
    EXPECT_THROW(Call(NewVector<int>(), "At", {Any(0)}), std::runtime_error);
    EXPECT_EQ(Contents<int>(ints), (std::vector<int>{1, 2, 3}));
}

TEST_F(VectorTypes, NestedVectorsHandOutCopies)
{
    Any nested = NewVector<std::vector<int>>({{1, 2}});
    Any inner = Call(nested, "At", {Any(0)});
    EXPECT_EQ(inner.GetType(), GetMetaData<std::vector<int>>());
    Call(inner, "PushBack", {Any(3)});
    EXPECT_EQ(Contents<std::vector<int>>(nested)[0], (std::vector<int>{1, 2}));
    EXPECT_EQ(Contents<int>(inner), (std::vector<int>{1, 2, 3}));
}

TEST_F(VectorTypes, AnyElementsShareTheirBoxes)
{
    Any list = NewVector<Any>();
    Any a(5);
    Call(list, "PushBack", {a});
    // The assignment writes 7 into the box that this variable shares with the list element, so the
    // list sees it without another call.
    a = Any(7);
    EXPECT_EQ(AnyCast<int>(Call(list, "At", {Any(0)})), 7);

    Any element = Call(list, "At", {Any(0)});
    element = Any(8);
    EXPECT_EQ(AnyCast<int>(a), 8);

    // Set also assigns into the existing box instead of replacing it. The box holds an int and the
    // text does not convert, so the 8 stays and no exception is raised.
    Call(list, "Set", {Any(0), Any(std::string("text"))});
    EXPECT_EQ(AnyCast<int>(Call(list, "At", {Any(0)})), 8) << "a text does not go into an int box";

    Any kept(1);
    Any erased = NewVector<Any>();
    Call(erased, "PushBack", {kept});
    Call(erased, "PushBack", {Any(std::string("x"))});
    Call(erased, "PushBack", {Any(2.5f)});
    // Closing the gap by assigning each element to the one before it would write "x" into the int
    // box shared with kept. The remaining elements must keep their own boxes and types, and kept
    // must still be 1.
    Call(erased, "Erase", {Any(0)});
    ASSERT_EQ(Contents<Any>(erased).size(), 2u);
    EXPECT_EQ(AnyCast<std::string>(Contents<Any>(erased)[0]), "x");
    EXPECT_FLOAT_EQ(AnyCast<float>(Contents<Any>(erased)[1]), 2.5f);
    EXPECT_EQ(AnyCast<int>(kept), 1);
}

TEST_F(VectorTypes, CopyConstructorTakesOnlyTheSameVectorType)
{
    ZFunction* copy = GetMetaData<std::vector<int>>()->GetMethods()[1]->GetFunction();
    // A vector of another element type is refused outright; its elements are not converted one by
    // one.
    EXPECT_THROW(copy->CallStatic({NewVector<float>({1.0f})}), std::runtime_error);
    Any source = NewVector<int>({4, 5});
    Any duplicate = copy->CallStatic({source});
    // Changing the source after the copy shows that the two do not share storage.
    Contents<int>(source).push_back(6);
    EXPECT_EQ(Contents<int>(duplicate), (std::vector<int>{4, 5}));
}

TEST_F(VectorTypes, MethodsOnMemberReferencesReachTheFieldButNotAGetterCopy)
{
    Any holder = Any(new Holder());
    // The field member refers to the holder's own vector, so the 3 arrives there. The property's
    // getter returns a copy, so the 4 goes into a temporary and is lost; the setter is not called
    // to write it back.
    Call(holder.GetMember("mNumbers"), "PushBack", {Any(3)});
    Call(holder.GetMember("Numbers"), "PushBack", {Any(4)});
    EXPECT_EQ(AnyCast<Holder*>(holder)->mNumbers, (std::vector<int>{1, 2, 3}));
}
