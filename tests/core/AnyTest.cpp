// Any and the box kinds: shared boxes, write-through assignment, conversions and casts.
#include "core/Any.h"
#include "core/RegisterType.h"
#include "math/ZColor.h"
#include "math/vec2.h"

#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <functional>

#include <stdexcept>
#include <string>

namespace
{
// Runs the body and expects a runtime_error with exactly this text. A body that returns normally
// is reported as a failure, and an exception of another type passes through to the test framework.
void ExpectInvalidConversion(const std::function<void()>& body)
{
    try
    {
        body();
        FAIL() << "expected \"Invalid type conversion!\"";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Invalid type conversion!");
    }
}
} // namespace

TEST(Any, CopiesShareOneBoxAndAssignmentWritesThrough)
{
    Any a = 5;
    // Copying takes over the box, not the value. Assigning 7 to b writes into that shared box, so
    // a reads 7 too.
    Any b = a;
    b = 7;
    EXPECT_EQ(a.GetBox(), b.GetBox());
    EXPECT_EQ(AnyCast<int>(a), 7);
    EXPECT_EQ(AnyCast<int>(b), 7);
}

TEST(Any, ValueOfAnotherTypeIsIgnoredUntilReset)
{
    Any a = 5;
    // The box holds an int and keeps its type, so a float is dropped without an error.
    a = 2.5f;
    EXPECT_EQ(AnyCast<int>(a), 5);
    // Reset lets go of the box, and the next assignment can then bring a new type.
    a.Reset();
    a = 2.5f;
    EXPECT_EQ(AnyCast<float>(a), 2.5f);
}

TEST(Any, EmptyTargetTakesTheSourceBox)
{
    Any source = std::string("text");
    Any target;
    // With no box to write into, the target takes the source's own box. The later write to the
    // target therefore shows in the source.
    target = source;
    EXPECT_EQ(target.GetBox(), source.GetBox());
    target = std::string("changed");
    EXPECT_EQ(AnyCast<std::string>(source), "changed");
}

TEST(Any, CastOfEmptyOrUnrelatedThrows)
{
    ExpectInvalidConversion([] { AnyCast<int>(Any()); });
    ExpectInvalidConversion([] { AnyCast<vec2>(Any(ZColor())); });
    // The pointer form answers null where the value form throws.
    EXPECT_EQ(AnyPointerCast<vec2>(Any(ZColor())), nullptr);
}

TEST(Any, ConvertToAnyOrOwnTypeGivesTheSameBox)
{
    Any a = vec2(1, 2);
    EXPECT_EQ(a.ConvertTo(GetMetaData<Any>()).GetBox(), a.GetBox());
    EXPECT_EQ(a.ConvertTo(GetMetaData<vec2>()).GetBox(), a.GetBox());
    // A conversion that does not exist gives an empty Any rather than an exception.
    EXPECT_FALSE(a.ConvertTo(GetMetaData<ZColor>()).HasBox());
    EXPECT_FALSE(a.ConvertTo(nullptr).HasBox());
}

namespace
{
// A Word converts to a Label through a "(cast)"; a property may hand out an empty Any.
struct Label
{
    std::string mText;
};
struct Word
{
    std::string mText;
    // The angle brackets make it visible in the results that the conversion has run.
    static Label ToLabel(const Word& word) { return Label{ "<" + word.mText + ">" }; }
};

class AnyOwner : public ZObject
{
public:
    ZMetaData* GetMetaData() const override { return ::GetMetaData<AnyOwner>(); }
    Any GetPayload() const { return mPayload; }
    void SetPayload(const Any& payload)
    {
        // Without the reset, the assignment would write into a box that may be shared with others,
        // or be ignored if the type differs.
        mPayload.Reset();
        mPayload = payload;
    }
    int mCount = 0;
    Any mPayload;
    std::vector<Any> mList;
};

// The lambda runs during static initialisation, so the types are registered before a test starts.
// The bool exists just to trigger it.
const bool sAnyTypesRegistered = [] {
    RegisterType<Word>("Word", [](ZMetaData& meta) { meta.AddStaticMethod("(cast)", &Word::ToLabel); });
    RegisterType<Label>("Label");
    RegisterType<AnyOwner>("AnyOwner", [](ZMetaData& meta) {
        meta.AddBase<ZObject, AnyOwner>()
            .AddField("mCount", &AnyOwner::mCount)
            .AddField("mList", &AnyOwner::mList)
            .AddProperty("Payload", &AnyOwner::GetPayload, &AnyOwner::SetPayload);
    });
    return true;
}();

class AnyTest : public ::testing::Test
{
protected:
    // Casts, fields and properties are used by these tests, so reflection has to run first.
    void SetUp() override { ZTypeManager::Instance().ReflectAllTypes(); }
};
} // namespace

TEST_F(AnyTest, TextBecomesAStringAndNullTextIsEmpty)
{
    EXPECT_EQ(AnyCast<std::string>(Any("abc")), "abc");
    // Text is stored as a std::string and not as a pointer, so the box does not depend on the
    // caller's buffer.
    EXPECT_EQ(Any("abc").GetType(), GetMetaData<std::string>());
    EXPECT_FALSE(Any(static_cast<const char*>(nullptr)).HasBox());
    EXPECT_FALSE(Any(nullptr).HasBox());
}

TEST_F(AnyTest, AssignConvertedConvertsToTheTargetsType)
{
    Any label = Label{ "old" };
    // This second handle shows that the converted value is written into the existing box and not
    // into a new one.
    Any shared = label;
    label.AssignConverted(Any(Word{ "new" }));
    EXPECT_EQ(AnyCast<Label>(shared).mText, "<new>");
    // Plain assignment of another type is ignored; an unconvertible value is ignored too.
    label = Any(Word{ "plain" });
    // An int has no conversion to Label, so the old text stays.
    label.AssignConverted(Any(5));
    EXPECT_EQ(AnyCast<Label>(label).mText, "<new>");
    Any empty;
    // An empty target has no type to convert to and takes the value as it is.
    empty.AssignConverted(Any(5));
    EXPECT_EQ(AnyCast<int>(empty), 5);
}

TEST_F(AnyTest, ConvertToThroughACastGivesANewBox)
{
    Any text = Word{ "x" };
    Any converted = text.ConvertTo(GetMetaData<Label>());
    ASSERT_TRUE(converted.HasBox());
    // The Label is a new value made from the Word, so it cannot live in the Word's box.
    EXPECT_NE(converted.GetBox(), text.GetBox());
    EXPECT_EQ(AnyCast<Label>(text).mText, "<x>");
}

TEST_F(AnyTest, PointerCastKeepsAConvertedValueAliveOnlyWithAHolder)
{
    Any text = Word{ "y" };
    // Same type: a pointer into the source's own box.
    EXPECT_EQ(AnyPointerCast<Word>(text), text.GetBox()->CastTo(GetMetaData<Word>()));
    // A conversion would leave the pointer dangling, so the one-argument form refuses it...
    EXPECT_EQ(AnyPointerCast<Label>(text), nullptr);
    // ...and the two-argument form keeps the converted value alive.
    Any keep;
    // The converted Label lives in keep, and the pointer is valid as long as keep holds it.
    Label* label = AnyPointerCast<Label>(text, keep);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->mText, "<y>");
    // A holder does not make an impossible conversion work; the answer is still null.
    EXPECT_EQ(AnyPointerCast<Label>(Any(3), keep), nullptr);
}

TEST_F(AnyTest, AnyInsideABoxWritesThroughToTheHeldValue)
{
    Any inner = 1;
    // MakeValue puts the Any itself in a box, giving two levels: boxed holds a handle that shares
    // its inner box with the variable inner.
    Any boxed = MakeValue(inner);
    EXPECT_EQ(boxed.GetType(), GetMetaData<Any>());
    Any other = MakeValue(Any(2));
    // The assignment goes through both levels and reaches the int, so inner changes from 1 to 2.
    boxed = other;
    EXPECT_EQ(AnyCast<int>(inner), 2);
    // Only another boxed Any is taken; a plain int is ignored.
    boxed = Any(3);
    EXPECT_EQ(AnyCast<int>(inner), 2);
    // The first cast unpacks the Any, the second the int inside it. A direct cast to int is
    // refused below.
    EXPECT_EQ(AnyCast<int>(AnyCast<Any>(boxed)), 2);
    // An int cannot be seen as an Any's payload, and the other way round.
    EXPECT_EQ(Any(4).GetBox()->CastTo(GetMetaData<Any>()), nullptr);
    EXPECT_THROW(AnyCast<int>(boxed), std::runtime_error);
}

TEST_F(AnyTest, PropertyReturningEmptyIsNull)
{
    ptr<AnyOwner> owner = new AnyOwner();
    Any object = MakeObjectValue(owner.get());
    Any payload = object["Payload"];
    // The property has a box of its own that refers to the owner, so HasBox is true while the
    // value behind it is empty. Test such results with IsNull.
    EXPECT_TRUE(payload.HasBox());
    EXPECT_TRUE(payload.IsNull());
    EXPECT_EQ(payload.GetType(), nullptr);
    // This assignment goes through the setter, which resets the old payload first, so an empty
    // property can take an int.
    payload = Any(5);
    EXPECT_FALSE(payload.IsNull());
    EXPECT_EQ(payload.GetType(), GetMetaData<int>());
    EXPECT_EQ(AnyCast<int>(owner->mPayload), 5);
}

TEST_F(AnyTest, EmptyAndMemberlessValuesGiveEmptyResults)
{
    Any empty;
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(empty.GetType(), nullptr);
    EXPECT_FALSE(empty.Invoke().HasBox());
    EXPECT_FALSE(empty.InvokeWithArgs({ Any(1) }).HasBox());
    // Looking up a member on an empty value is harmless and gives another empty value, so lookups
    // can be chained.
    EXPECT_FALSE(empty["anything"].HasBox());
    EXPECT_FALSE(Any(5)["anything"].HasBox());
    EXPECT_FALSE(Any(5).Invoke().HasBox());
    // Null pointers give an empty Any instead of a box around null.
    EXPECT_FALSE(MakeOwnedValue<int>(nullptr).HasBox());
    EXPECT_FALSE(MakeObjectValue<ZObject>(nullptr).HasBox());
}

TEST_F(AnyTest, ObjectBoxHoldsOneReferenceOnItsObject)
{
    ptr<AnyOwner> owner = new AnyOwner();
    {
        Any object = owner.get();
        Any copy = object;
        // One reference belongs to owner and one to the box. The copy shares the box and adds
        // none, so the count is 2 and not 3.
        EXPECT_EQ(owner->GetReferencesCount(), 2);
        EXPECT_EQ(object.GetType(), GetMetaData<AnyOwner>());
        EXPECT_EQ(AnyCast<ZObject*>(copy), owner.get());
        // Assigning into an object box does nothing.
        object = Any(5);
        EXPECT_EQ(AnyCast<AnyOwner*>(object), owner.get());
    }
    // Both handles are gone after the scope, and the box has given its reference back.
    EXPECT_EQ(owner->GetReferencesCount(), 1);
}

TEST_F(AnyTest, HolderLendsWithoutAReferenceAndAssignsThroughTheType)
{
    ptr<AnyOwner> owner = new AnyOwner();
    // A holder takes no reference, so the object must outlive it.
    Any lent = MakeHolder(owner.get());
    EXPECT_EQ(owner->GetReferencesCount(), 1);
    EXPECT_EQ(AnyCast<AnyOwner*>(lent), owner.get());

    Label label{ "held" };
    Any holder = MakeHolder(&label);
    // The label is a local variable, and assigning to the holder overwrites it in place.
    holder = Label{ "copied" };
    EXPECT_EQ(label.mText, "copied");
}

TEST_F(AnyTest, WholeVectorOfAnyAssignmentReplacesTheElementHandles)
{
    ptr<AnyOwner> owner = new AnyOwner();
    std::vector<Any> plain;
    // Three ways to assign a whole vector: its own box, a field reference and a holder.
    struct Way
    {
        const char* name;
        // The target is fetched through a function because boxed is filled anew in each round,
        // after this table is built.
        std::function<Any()> target;
        std::function<std::vector<Any>(const Any&)> read;
    };
    Any boxed;
    const Way ways[] = {
        { "box", [&] { return boxed; }, [](const Any& a) { return AnyCast<std::vector<Any>>(a); } },
        { "field", [&] { return Any(owner.get()).GetMember("mList"); }, [&](const Any&) { return owner->mList; } },
        { "holder", [&] { return MakeHolder(&plain); }, [&](const Any&) { return plain; } },
    };
    for (const Way& way : ways)
    {
        Any shared(5);
        const std::vector<Any> old{ shared, Any(std::string("old")) };
        boxed = Any(old);
        owner->mList = old;
        plain = old;

        Any keeper(9);
        const std::vector<Any> source{ Any(std::string("new")), Any(2.5f), keeper };
        Any target = way.target();
        // The handles themselves must be replaced. Assigning element by element through Any would
        // drop the string meant for the int's place, since a value of another type is ignored.
        target = Any(source);

        const std::vector<Any> result = way.read(target);
        ASSERT_EQ(result.size(), 3u) << way.name;
        EXPECT_EQ(AnyCast<std::string>(result[0]), "new") << way.name << ": an element of another type is replaced";
        EXPECT_FLOAT_EQ(AnyCast<float>(result[1]), 2.5f) << way.name;
        EXPECT_EQ(AnyCast<int>(shared), 5) << way.name << ": the old element's box is not written";
        // Writing 11 into keeper reaches the third element, which shows that the copied vector
        // shares boxes with its source.
        keeper = 11;
        EXPECT_EQ(AnyCast<int>(result[2]), 11) << way.name << ": the element shares the source's box";
    }
}

TEST(ZObjectType, RegisteredAsZObjectAndReportedByPlainObjects)
{
    ZObject object;
    EXPECT_EQ(object.GetMetaData(), GetMetaData<ZObject>());
    EXPECT_EQ(ZTypeManager::Instance().FindByName("ZObject"), GetMetaData<ZObject>());
    EXPECT_EQ(GetMetaData<ZObject>()->GetTypeName(), "ZObject");
    EXPECT_TRUE(GetMetaData<ZObject>()->GetTypeOperations().Delete);
    ZObject* doomed = new ZObject();
    // Delete takes the address of a variable that holds the object pointer, not the object pointer
    // itself, hence the extra slot.
    void* slot = doomed;
    GetMetaData<ZObject>()->GetTypeOperations().Delete(&slot);
}
