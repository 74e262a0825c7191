// Class members, reflected functions and member references on a small reflected object.
#include "core/RegisterType.h"
#include "math/vec2.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace
{
// A length in feet converts to Meters through a "(cast)" registered on Feet.
struct Meters
{
    float mValue = 0;
};
struct Feet
{
    float mValue = 0;
    // Ten feet give 10 * 0.3048 = 3.048 metres, the figure the "Length" tests look for.
    static Meters ToMeters(const Feet& feet) { return Meters{ feet.mValue * 0.3048f }; }
};

// The reflected subject of these tests. Its accessors and methods count their calls, so a test can
// tell not only which value came out but how often user code ran to produce it.
class MemberNode : public ZObject
{
public:
    // Reports the type of the actual object. DerivedNode overrides it again, which lets a value
    // made from a DerivedNode carry the derived type.
    ZMetaData* GetMetaData() const override { return ::GetMetaData<MemberNode>(); }
    static void Reflect(ZMetaData& meta);

    float GetSpeed() const
    {
        // The counter is mutable because the getter is const and must still record that it ran.
        ++mGetterCalls;
        return mSpeed;
    }
    void SetSpeed(float speed)
    {
        ++mSetterCalls;
        mSpeed = speed;
    }
    const std::string& GetName() const { return mName; }
    // Takes Meters although the "Length" property reads through GetSpeed, which returns float. The
    // setter's argument type therefore differs from the type read, and an assigned value has to
    // match or convert to Meters.
    void SetLength(Meters length) { mLength = length.mValue; }

    // The bias makes the result depend on the object, so a right sum shows that the call reached
    // the intended instance.
    int Add(int a, int b) { return a + b + mBias; }
    void Touch() { ++mTouches; }
    MemberNode* GetNothing() { return nullptr; }
    MemberNode* GetChild() { return mChild.get(); }
    // A pointer parameter that does not convert receives null.
    bool IsChild(MemberNode* node) { return node != nullptr && node == mChild.get(); }
    // Registered for MemberNode only; DerivedNode overrides it without registering it again, so
    // virtual dispatch alone can give the derived answer.
    virtual int Kind() { return 1; }

    static int Twice(int value)
    {
        // The counter is shared by the whole program, not held per node, so a test must set it to
        // zero before relying on it.
        ++sStaticCalls;
        return value * 2;
    }

    float mField = 1.5f;
    vec2 mPosition{ 1, 2 };
    std::string mText = "text";
    int mBias = 0;
    ptr<MemberNode> mChild;
    float mLength = 0;
    mutable int mGetterCalls = 0;
    int mSetterCalls = 0;
    int mTouches = 0;
    float mSpeed = 0;
    std::string mName = "node";
    static int sStaticCalls;
};
int MemberNode::sStaticCalls = 0;

class DerivedNode : public MemberNode
{
public:
    ZMetaData* GetMetaData() const override { return ::GetMetaData<DerivedNode>(); }
    int Kind() override { return 2; }
};

// Describes the class member by member. Fields are registered by their address in the class,
// properties by a getter and an optional setter, and "Scaled" by a free function that takes the
// node as its first argument. "Name" passes nullptr for its setter, which makes it read-only, and
// "Length" pairs a float getter with a Meters setter.
void MemberNode::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZObject, MemberNode>()
        .AddConstructor<MemberNode>()
        .AddStaticMethod("Twice", &MemberNode::Twice)
        .AddField("mField", &MemberNode::mField, { "CanBeAnimated" })
        .AddField("mPosition", &MemberNode::mPosition)
        .AddField("mText", &MemberNode::mText)
        .AddField("mChild", &MemberNode::mChild)
        .AddProperty("Speed", &MemberNode::GetSpeed, &MemberNode::SetSpeed, { "CanBeAnimated", "RangeBar" })
        .AddProperty("Name", &MemberNode::GetName, nullptr, { "ReadOnly" })
        .AddProperty("Length", &MemberNode::GetSpeed, &MemberNode::SetLength)
        .AddMethod("Add", &MemberNode::Add)
        .AddMethod("Touch", &MemberNode::Touch)
        .AddMethod("GetNothing", &MemberNode::GetNothing)
        .AddMethod("GetChild", &MemberNode::GetChild)
        .AddMethod("IsChild", &MemberNode::IsChild)
        .AddMethod("Kind", &MemberNode::Kind)
        .AddExternalMethod<MemberNode>("Scaled", [](MemberNode* node, float factor) { return node->mField * factor; });
}

// Adds just the base link and a constructor; the members of MemberNode are reached through that
// link.
void ReflectDerived(ZMetaData& meta)
{
    meta.AddBase<MemberNode, DerivedNode>().AddConstructor<DerivedNode>();
}

// The conversion is registered on the source type, Feet, and is found under the name "(cast)" when
// a Meters is wanted.
void ReflectFeet(ZMetaData& meta)
{
    meta.AddStaticMethod("(cast)", &Feet::ToMeters);
}

// The initialiser of this constant registers the types before any test body runs; SetUp() then has
// them reflected, so members can be looked up.
const bool sRegistered = [] {
    RegisterType<MemberNode>("MemberNode", &MemberNode::Reflect);
    RegisterType<DerivedNode>("DerivedNode", &ReflectDerived);
    RegisterType<Meters>("Meters");
    RegisterType<Feet>("Feet", &ReflectFeet);
    return true;
}();

// Gives each test a fresh node, held by an owning pointer and also wrapped in an Any, so that one
// test's writes and call counts do not reach the next.
class ZClassMemberTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the lookups by name, which need the members that the reflection
        // functions add.
        ZTypeManager::Instance().ReflectAllTypes();
        mNode = new MemberNode();
        mAny = MakeObjectValue(mNode.get());
    }

    // Finds a method record by name and returns its function, or null for an unknown name. The
    // cast is unchecked, so the name must belong to a method and not to a field or property.
    ZFunction* Function(const char* name)
    {
        auto* method = static_cast<ZMetaMethod*>(GetMetaData<MemberNode>()->FindMember(name));
        return method ? method->GetFunction() : nullptr;
    }

    ptr<MemberNode> mNode;
    Any mAny;
};

// Runs the body and requires a std::runtime_error with exactly this text. A body that returns
// normally fails the test, and an exception of another kind passes through to the test framework.
void ExpectRuntimeError(const std::function<void()>& body, const std::string& text)
{
    try
    {
        body();
        FAIL() << "expected " << text;
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_EQ(error.what(), text);
    }
}
} // namespace

TEST_F(ZClassMemberTest, FieldReferenceWritesTheObjectAtOnce)
{
    Any field = mAny["mField"];
    field = 3.0f;
    EXPECT_EQ(mNode->mField, 3.0f);
    EXPECT_EQ(AnyCast<float>(mAny["mField"]), 3.0f);
    // A copy of a field reference is another live reference, and points into the object.
    Any copy = field;
    // Both values share one box, so copying a field reference reads nothing out of the object.
    EXPECT_EQ(copy.GetBox(), field.GetBox());
    EXPECT_EQ(AnyPointerCast<float>(copy), &mNode->mField);

    mAny["mText"] = std::string("changed");
    EXPECT_EQ(mNode->mText, "changed");
}

TEST_F(ZClassMemberTest, FieldAssignmentOfAnotherTypeThrowsAndKeepsTheValue)
{
    // None of these is a float. Even the int 3, which C++ itself would convert, is refused, and
    // the field keeps its initial 1.5 through each round.
    const struct
    {
        const char* name;
        Any value;
    } cases[] = { { "int", Any(3) }, { "empty", Any() }, { "bool", Any(true) } };
    for (const auto& c : cases)
    {
        ExpectRuntimeError([&] { mAny["mField"] = c.value; }, "Invalid type conversion!");
        EXPECT_EQ(mNode->mField, 1.5f) << c.name;
    }
}

TEST_F(ZClassMemberTest, FieldOfABoxedValueWritesThroughTheSharedBox)
{
    Any position = vec2(1, 2);
    // Copying an Any that holds a plain value shares its box, so the write to "x" below turns (1,
    // 2) into (5, 2) for both.
    Any shared = position;
    position["x"] = 5.0f;
    EXPECT_EQ(AnyCast<vec2>(shared), vec2(5, 2));
    // A field of a field: the object's own vec2.
    mAny["mPosition"]["y"] = 9.0f;
    EXPECT_EQ(mNode->mPosition, vec2(1, 9));
}

TEST_F(ZClassMemberTest, ReferenceKeepsItsOwnerAlive)
{
    Any field = mAny["mField"];
    // With the fixture's value and pointer both dropped, the field reference alone keeps the node
    // alive; without that, the write below would touch freed memory.
    mAny.Reset();
    mNode = nullptr;
    field = 4.0f;
    EXPECT_EQ(AnyCast<float>(field), 4.0f);
}

TEST_F(ZClassMemberTest, PointerFieldEvaluatesToTheObject)
{
    EXPECT_TRUE(mAny["mChild"].IsNull());
    ptr<MemberNode> child = new MemberNode();
    mAny["mChild"] = MakeObjectValue(child.get());
    EXPECT_EQ(mNode->mChild.get(), child.get());
    // One count belongs to the local pointer and one to the field. The temporary value that
    // carried the pointer has already let go.
    EXPECT_EQ(child->GetReferencesCount(), 2);
    Any read = mAny["mChild"];
    EXPECT_EQ(AnyCast<MemberNode*>(read), child.get());
    // An empty value does not stand for null here: assigning it throws, and the field goes on
    // holding the child.
    ExpectRuntimeError([&] { mAny["mChild"] = Any(); }, "Invalid type conversion!");
    EXPECT_EQ(mNode->mChild.get(), child.get());
}

TEST_F(ZClassMemberTest, PropertyCopyCallsTheGetterOnceAndAssignmentTheSetterOnce)
{
    mNode->mSpeed = 2.0f;
    Any property = mAny["Speed"];
    // Looking a property up only binds it to the object; the getter waits until a value is needed.
    EXPECT_EQ(mNode->mGetterCalls, 0);
    Any copy = property;
    EXPECT_EQ(mNode->mGetterCalls, 1);
    // Unlike a copied field reference, the copy has a box of its own with the value read at that
    // moment, which is why the later 6 does not show in it.
    EXPECT_NE(copy.GetBox(), property.GetBox());
    EXPECT_EQ(AnyCast<float>(copy), 2.0f);

    property = 6.0f;
    EXPECT_EQ(mNode->mSetterCalls, 1);
    EXPECT_EQ(mNode->mSpeed, 6.0f);
    // The copy is a plain value now, not a reference.
    EXPECT_EQ(AnyCast<float>(copy), 2.0f);
}

namespace
{
// What assigning `value` to `member` of a fresh node leaves: the error (if any) and the node's state.
template <typename V>
std::string AssignmentOutcome(const char* member, const V& value, bool boxed)
{
    // A new node for each call keeps the outcomes independent, so two returned strings can be
    // compared directly.
    ptr<MemberNode> node = new MemberNode();
    Any object = MakeObjectValue(node.get());
    std::string outcome;
    try
    {
        // The two branches differ only in what reaches the assignment: a ready-made Any, or the
        // plain C++ value with its type known at compile time.
        if (boxed)
            object[member] = Any(value);
        else
            object[member] = value;
    }
    catch (const std::runtime_error& error)
    {
        outcome = error.what();
    }
    // The error text comes first and is absent on success, so a successful outcome starts with a
    // space. Reporting the whole state also exposes a write that landed in the wrong member.
    return outcome + " field " + std::to_string(node->mField) + " speed " + std::to_string(node->mSpeed) +
           " setter calls " + std::to_string(node->mSetterCalls) + " length " + std::to_string(node->mLength) +
           " position " + std::to_string(node->mPosition.x) + "," + std::to_string(node->mPosition.y) + " text " +
           node->mText;
}

// What reading `member` of a fresh node as T gives: the value's text or the error.
template <typename T>
std::string ReadOutcome(const char* member, bool boxed)
{
    ptr<MemberNode> node = new MemberNode();
    // Set directly, without SetSpeed, so that reading "Speed" has a known value, 2.5, to give.
    node->mSpeed = 2.5f;
    Any object = MakeObjectValue(node.get());
    try
    {
        // A copy holds the value read, so the cast of the copy takes the boxed way.
        const T value = boxed ? AnyCast<T>(Any(object[member])) : AnyCast<T>(object[member]);
        // The choice is made at compile time because std::to_string accepts neither a string nor a
        // vec2; an ordinary if would not compile for those types.
        if constexpr (std::is_same_v<T, std::string>)
            return value;
        else if constexpr (std::is_arithmetic_v<T>)
            return std::to_string(value);
        else
            return "a value";
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
}
} // namespace

// A plain value goes straight through a member of its very type, any other value through its box;
// both ways end alike, with the same stored values or the same error.
TEST_F(ZClassMemberTest, PlainValuesAssignAndReadAsTheirBoxesDo)
{
    // A matching type, then three that do not match: int, bool and double. In each pair the boxed
    // and the plain assignment must leave the same text.
    EXPECT_EQ(AssignmentOutcome("mField", 3.0f, true), AssignmentOutcome("mField", 3.0f, false));
    EXPECT_EQ(AssignmentOutcome("mField", 3, true), AssignmentOutcome("mField", 3, false));
    EXPECT_EQ(AssignmentOutcome("mField", true, true), AssignmentOutcome("mField", true, false));
    EXPECT_EQ(AssignmentOutcome("mField", 3.0, true), AssignmentOutcome("mField", 3.0, false));
    EXPECT_EQ(AssignmentOutcome("Speed", 4.0f, true), AssignmentOutcome("Speed", 4.0f, false));
    EXPECT_EQ(AssignmentOutcome("Speed", 4, true), AssignmentOutcome("Speed", 4, false));
    EXPECT_EQ(AssignmentOutcome("Speed", vec2(1, 1), true), AssignmentOutcome("Speed", vec2(1, 1), false));
    // This one needs the conversion from Feet to Meters, so it shows that a plain value is
    // converted just as a boxed one is.
    EXPECT_EQ(AssignmentOutcome("Length", Feet{ 10.0f }, true), AssignmentOutcome("Length", Feet{ 10.0f }, false));
    EXPECT_EQ(AssignmentOutcome("Length", vec2(1, 1), true), AssignmentOutcome("Length", vec2(1, 1), false));
    EXPECT_EQ(AssignmentOutcome("Name", std::string("other"), true),
              AssignmentOutcome("Name", std::string("other"), false));
    EXPECT_EQ(AssignmentOutcome("mText", std::string("other"), true),
              AssignmentOutcome("mText", std::string("other"), false));
    EXPECT_EQ(AssignmentOutcome("mPosition", vec2(3, 4), true), AssignmentOutcome("mPosition", vec2(3, 4), false));
    EXPECT_EQ(AssignmentOutcome("mPosition", 1.0f, true), AssignmentOutcome("mPosition", 1.0f, false));
    // The outcomes themselves: a float reaches the setter once, another type is refused or ignored.
    EXPECT_EQ(AssignmentOutcome("Speed", 4.0f, false),
              " field 1.500000 speed 4.000000 setter calls 1 length 0.000000 position 1.000000,2.000000 text text");
    // The refusal happens before anything is stored: the field still reads 1.5 and no setter has
    // run.
    EXPECT_EQ(AssignmentOutcome("mField", 3, false),
              "Invalid type conversion! field 1.500000 speed 0.000000 setter calls 0 length 0.000000 position "
              "1.000000,2.000000 text text");

    EXPECT_EQ(ReadOutcome<float>("Speed", false), "2.500000");
    EXPECT_EQ(ReadOutcome<float>("Speed", true), ReadOutcome<float>("Speed", false));
    EXPECT_EQ(ReadOutcome<int>("Speed", true), ReadOutcome<int>("Speed", false));
    // Reading as a type the property does not have throws, just as assigning a wrong type to a
    // field does.
    EXPECT_EQ(ReadOutcome<vec2>("Speed", false), "Invalid type conversion!");
    EXPECT_EQ(ReadOutcome<std::string>("Name", false), "node");
    EXPECT_EQ(ReadOutcome<std::string>("Name", true), "node");
    EXPECT_EQ(ReadOutcome<float>("Name", false), ReadOutcome<float>("Name", true));

    // Reading a property reference as its own type calls the getter once; the reference stays live.
    Any speed = mAny["Speed"];
    // Changed after the reference was made; the cast below still gives 7, so the reference holds
    // no earlier value.
    mNode->mSpeed = 7.0f;
    EXPECT_EQ(AnyCast<float>(speed), 7.0f);
    EXPECT_EQ(mNode->mGetterCalls, 1);
    speed = 8.0f;
    EXPECT_EQ(mNode->mSetterCalls, 1);
    // This read calls the getter again and sees the 8 that the setter has just stored.
    EXPECT_EQ(AnyCast<float>(speed), 8.0f);
}

TEST_F(ZClassMemberTest, PropertyWithoutSetterIsNotWriteable)
{
    // The message carries the member's registered name, so the text expected here depends on how
    // Reflect() names the property.
    ExpectRuntimeError([&] { mAny["Name"] = std::string("other"); }, "Property Name is not writeable!");
    EXPECT_EQ(mNode->mName, "node");
    EXPECT_EQ(AnyCast<std::string>(mAny["Name"]), "node");
    EXPECT_TRUE(GetMetaData<MemberNode>()->FindMember("Name")->HasAttribute("ReadOnly"));
}

TEST_F(ZClassMemberTest, SetterArgumentConvertsThroughCast)
{
    mAny["Length"] = Feet{ 10.0f };
    // The comparison allows for rounding in the float product 10 * 0.3048.
    EXPECT_FLOAT_EQ(mNode->mLength, 3.048f);
    // No conversion from a vec2 to Meters.
    ExpectRuntimeError([&] { mAny["Length"] = vec2(1, 1); }, "Invalid type conversion!");
}

TEST_F(ZClassMemberTest, MethodReferenceCallsTheMethodOnItsOwner)
{
    // With the bias, Add(1, 2) gives 1 + 2 + 100 = 103.
    mNode->mBias = 100;
    EXPECT_EQ(AnyCast<int>(mAny["Add"].InvokeWithArgs({ Any(1), Any(2) })), 103);
    // A method that returns nothing yields an empty value, and so does one that returns a null
    // pointer, as GetNothing shows below.
    EXPECT_FALSE(mAny["Touch"].Invoke().HasBox());
    EXPECT_EQ(mNode->mTouches, 1);
    EXPECT_FALSE(mAny["GetNothing"].Invoke().HasBox());
    // The external function receives the node itself as its first argument and 2 as the factor:
    // 1.5 * 2 = 3.
    EXPECT_FLOAT_EQ(AnyCast<float>(mAny["Scaled"].InvokeWithArgs({ Any(2.0f) })), 3.0f);

    mNode->mChild = new MemberNode();
    Any child = mAny["GetChild"].Invoke();
    EXPECT_EQ(AnyCast<MemberNode*>(child), mNode->mChild.get());
    // One count is the field's and one is held by the returned value, so a result can outlive the
    // field that gave it.
    EXPECT_EQ(mNode->mChild->GetReferencesCount(), 2);
}

TEST_F(ZClassMemberTest, VirtualMethodReachesTheOverride)
{
    ptr<DerivedNode> derived = new DerivedNode();
    // The value takes its type from the object's own GetMetaData(), so "Kind" is looked up from
    // DerivedNode and found in its base.
    Any value = MakeObjectValue(derived.get());
    EXPECT_EQ(value.GetType(), GetMetaData<DerivedNode>());
    EXPECT_EQ(AnyCast<int>(value["Kind"].Invoke()), 2);
    EXPECT_EQ(AnyCast<MemberNode*>(value), derived.get());
}

TEST_F(ZClassMemberTest, StaticFunctionsAndConstructorsAreNotCalledThroughAReference)
{
    // Cleared first because the counter outlives each test and the checks below need exact
    // numbers.
    MemberNode::sStaticCalls = 0;
    // No exception is thrown: calling a static function through an object gives an empty value,
    // and the untouched counter proves that its body did not run.
    EXPECT_FALSE(mAny["Twice"].InvokeWithArgs({ Any(4) }).HasBox());
    EXPECT_FALSE(mAny["MemberNode"].Invoke().HasBox());
    EXPECT_EQ(MemberNode::sStaticCalls, 0);

    ZFunction* twice = Function("Twice");
    // CallMember refuses a static function even with a valid object. CallStatic runs it, giving 4
    // * 2 = 8 and a counter of one.
    EXPECT_FALSE(twice->CallMember(mNode.get(), { Any(4) }).HasBox());
    EXPECT_EQ(AnyCast<int>(twice->CallStatic({ Any(4) })), 8);
    EXPECT_EQ(MemberNode::sStaticCalls, 1);
    // A member method called as a static function calls nothing.
    EXPECT_FALSE(Function("Touch")->CallStatic({}).HasBox());
    EXPECT_EQ(mNode->mTouches, 0);
}

TEST_F(ZClassMemberTest, FunctionRecordsDescribeKindsAndTypes)
{
    // A constructor is an ordinary entry in the member list, filed under the type's registered
    // name; only the kind of its function sets it apart.
    ZClassMember* constructor = GetMetaData<MemberNode>()->FindMember("MemberNode");
    ZFunction* make = static_cast<ZMetaMethod*>(constructor)->GetFunction();
    EXPECT_EQ(constructor->GetKind(), ZMemberKind_Method);
    EXPECT_EQ(make->GetKind(), ZFunctionKind_Constructor);
    EXPECT_EQ(make->GetName(), "MemberNode");

    const struct
    {
        const char* name;
        ZFunctionKind kind;
        size_t args;
        // A result type is recorded without its pointer, so GetChild reports MemberNode, and a
        // method without a result reports the record of void.
        ZMetaData* result;
    } cases[] = {
        { "Add", ZFunctionKind_Method, 2, GetMetaData<int>() },
        { "Touch", ZFunctionKind_Method, 0, GetMetaData<void>() },
        { "GetChild", ZFunctionKind_Method, 0, GetMetaData<MemberNode>() },
        { "Twice", ZFunctionKind_Static, 1, GetMetaData<int>() },
        // The owner comes first among an external method's recorded arguments.
        { "Scaled", ZFunctionKind_External, 2, GetMetaData<float>() },
    };
    for (const auto& c : cases)
    {
        ZFunction* function = Function(c.name);
        ASSERT_NE(function, nullptr) << c.name;
        EXPECT_EQ(function->GetKind(), c.kind) << c.name;
        EXPECT_EQ(function->GetArgCount(), c.args) << c.name;
        EXPECT_EQ(function->GetResultType(), c.result) << c.name;
        // Valid positions run from 0 to the argument count less one; the positions just outside
        // either end give null.
        EXPECT_EQ(function->GetArgType(-1), nullptr) << c.name;
        EXPECT_EQ(function->GetArgType(static_cast<int32_t>(c.args)), nullptr) << c.name;
    }
    EXPECT_EQ(Function("Scaled")->GetArgType(0), GetMetaData<MemberNode>());
    // A static function records no owner, whereas "Scaled" keeps its owner as argument 0.
    EXPECT_EQ(Function("Twice")->GetOwnerType(), nullptr);

    auto* speed = static_cast<ZMetaProperty*>(GetMetaData<MemberNode>()->FindMember("Speed"));
    EXPECT_EQ(speed->GetType(), GetMetaData<float>());
    EXPECT_EQ(speed->GetGetter()->GetName(), "");
    EXPECT_EQ(static_cast<ZMetaProperty*>(GetMetaData<MemberNode>()->FindMember("Name"))->GetSetter(), nullptr);
}

TEST_F(ZClassMemberTest, ShortArgumentListsAreReportedNotReadPastTheEnd)
{
    ExpectRuntimeError([&] { mAny["Add"].InvokeWithArgs({ Any(1) }); }, "Invalid type conversion!");
    // Add takes its ints by value, so a missing argument cannot be replaced and the call throws.
    // Pointer parameters differ, as the next checks show.
    ExpectRuntimeError([&] { mAny["Add"].Invoke(); }, "Invalid type conversion!");
    // A missing pointer argument is null.
    mNode->mChild = new MemberNode();
    EXPECT_FALSE(AnyCast<bool>(mAny["IsChild"].Invoke()));
    EXPECT_TRUE(AnyCast<bool>(mAny["IsChild"].InvokeWithArgs({ MakeObjectValue(mNode->mChild.get()) })));
    // A pointer argument of another type is null too.
    EXPECT_FALSE(AnyCast<bool>(mAny["IsChild"].InvokeWithArgs({ Any(5) })));
    // Without an object the call is skipped and the result is empty, although both arguments are
    // present.
    EXPECT_FALSE(Function("Add")->CallMember(nullptr, { Any(1), Any(2) }).HasBox());
}

TEST_F(ZClassMemberTest, ConstructorMakesOwnedInstances)
{
    Any made = Any::New("MemberNode");
    auto* node = AnyCast<MemberNode*>(made);
    ASSERT_NE(node, nullptr);
    // The value returned by Any::New holds the only count, so the node lives as long as that value
    // does.
    EXPECT_EQ(node->GetReferencesCount(), 1);
    Any point = GetMetaData<vec2>()->CreateInstance();
    EXPECT_EQ(AnyCast<vec2>(point), vec2(0, 0));
    // A created plain value belongs to its box, unlike a field reference, whose data lies inside
    // another object.
    EXPECT_TRUE(point.GetBox()->OwnsPayload());
}
