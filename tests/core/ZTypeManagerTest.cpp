// The type registry: registration by name, the reflection pass, and conversions between types.
#include "core/RegisterType.h"

#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Checks the process-wide type registry from registration to conversion. Small value types, two
// ZObject classes and two types sharing one name are registered by a static initializer; the
// fixture then runs the reflection pass before each test, and the tests look types up, count
// reflect calls and convert boxed values. A conversion is a one-argument static method registered
// as "(cast)", and several types here miss that shape in one detail each. Registrations and
// counters outlive a single test, so what one test adds stays in the registry.
struct Kelvin
{
    float mDegrees = 0;
};
struct Celsius
{
    float mDegrees = 0;
    static Kelvin ToKelvin(const Celsius& c) { return Kelvin{ c.mDegrees + 273.15f }; }
};
struct Rankine
{
    float mDegrees = 0;
};
struct Fahrenheit
{
    float mDegrees = 0;
    // The float operand keeps the whole expression in floating point, so 5 / 9 is never an integer
    // division: 212 gives 180 * 5 / 9 = 100.
    static Celsius ToCelsius(const Fahrenheit& f) { return Celsius{ (f.mDegrees - 32) * 5 / 9 }; }
    // Ignored as conversions: two arguments, or a member method.
    static Kelvin TwoArguments(const Fahrenheit& f, int) { return Kelvin{ f.mDegrees }; }
    Rankine AsMember(const Fahrenheit& f) const { return Rankine{ f.mDegrees }; }
};
// Derives from Fahrenheit but registers no conversion of its own.
struct FahrenheitReading : Fahrenheit
{
};
struct Celsius2
{
};
struct Kelvin2
{
    static Celsius2 ToCelsius(const Kelvin2&) { return {}; }
};

class RegistryBase : public ZObject
{
public:
    // The leading :: is needed: inside the class the plain name finds this member, which hides the
    // global template.
    ZMetaData* GetMetaData() const override { return ::GetMetaData<RegistryBase>(); }
};
class RegistryDerived : public RegistryBase
{
public:
    ZMetaData* GetMetaData() const override { return ::GetMetaData<RegistryDerived>(); }
};

struct FirstOfName
{
};
struct SecondOfName
{
};
struct WithoutReflect
{
};

// Counts runs of the reflect functions registered under "SharedName", which shows whose function
// the pass called and how often.
int sFirstReflected = 0;
int sSecondReflected = 0;

// The lambda is called on the spot to initialize the constant, so the registrations are made
// during static initialization, ahead of the tests.
const bool sRegistered = [] {
    RegisterType<Celsius>("Celsius", [](ZMetaData& meta) { meta.AddStaticMethod("(cast)", &Celsius::ToKelvin); });
    RegisterType<Kelvin>("Kelvin");
    RegisterType<Rankine>("Rankine");
    RegisterType<Fahrenheit>("Fahrenheit", [](ZMetaData& meta) {
        meta.AddStaticMethod("(cast)", &Fahrenheit::ToCelsius)
            .AddStaticMethod("(cast)", &Fahrenheit::TwoArguments)
            .AddMethod("(cast)", &Fahrenheit::AsMember);
    });
    // Records the inheritance link only. The base's "(cast)" is not taken over, so a reading
    // converts to Fahrenheit but not to Celsius.
    RegisterType<FahrenheitReading>("FahrenheitReading",
                                    [](ZMetaData& meta) { meta.AddBase<Fahrenheit, FahrenheitReading>(); });
    // "(cast )" is not the conversion name.
    RegisterType<Kelvin2>("Kelvin2", [](ZMetaData& meta) { meta.AddStaticMethod("(cast )", &Kelvin2::ToCelsius); });
    RegisterType<Celsius2>("Celsius2");
    RegisterType<RegistryBase>("RegistryBase", [](ZMetaData& meta) { meta.AddBase<ZObject, RegistryBase>(); });
    RegisterType<RegistryDerived>("RegistryDerived", [](ZMetaData& meta) {
        meta.AddBase<RegistryBase, RegistryDerived>().AddConstructor<RegistryDerived>();
    });
    // The order of these two lines decides the winner: the first keeps the name, and the second
    // type's reflect function is not run.
    RegisterType<FirstOfName>("SharedName", [](ZMetaData&) { ++sFirstReflected; });
    RegisterType<SecondOfName>("SharedName", [](ZMetaData&) { ++sSecondReflected; });
    RegisterType<WithoutReflect>("WithoutReflect");
    return true;
}();

class ZTypeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ZTypeManager::Instance().ReflectAllTypes(); }
    ZTypeManager& mTypes = ZTypeManager::Instance();
};
} // namespace

TEST_F(ZTypeManagerTest, FirstRegistrationOfANameWins)
{
    EXPECT_EQ(mTypes.FindByName("SharedName"), GetMetaData<FirstOfName>());
    EXPECT_EQ(sFirstReflected, 1);
    EXPECT_EQ(sSecondReflected, 0);
    // The loser still carries the name it asked for.
    EXPECT_EQ(GetMetaData<SecondOfName>()->GetTypeName(), "SharedName");
    // Lookup respects case. ZObject and Any below are found although nothing here registers them.
    EXPECT_EQ(mTypes.FindByName("sharedname"), nullptr);
    EXPECT_EQ(mTypes.FindByName("ZObject"), GetMetaData<ZObject>());
    EXPECT_EQ(mTypes.FindByName("Any"), GetMetaData<Any>());
}

TEST_F(ZTypeManagerTest, ReflectionPassLogsEachReflectedTypeOnceAndRunsOnce)
{
    struct LateType
    {
        int mValue = 0;
    };
    // The fixture has already run the pass, so this type is the only one still waiting with a
    // reflect function. Celsius2, registered again without one, adds no line to the log.
    RegisterType<LateType>("LateType", [](ZMetaData& meta) { meta.AddField("mValue", &LateType::mValue); });
    RegisterType<Celsius2>("Celsius2");

    ztest::CaptureStdout capture;
    mTypes.ReflectAllTypes();
    // A second pass finds nothing waiting; were LateType reflected again, the log would hold two
    // lines.
    mTypes.ReflectAllTypes();
    const std::string output = capture.Finish();

    EXPECT_EQ(output, "[MSG] Reflecting: LateType\n");
    EXPECT_EQ(GetMetaData<LateType>()->GetMemberCount(), 1u);
    EXPECT_EQ(sFirstReflected, 1);
}

TEST_F(ZTypeManagerTest, ReflectionPassSkipsTypesWithoutReflectFunction)
{
    EXPECT_NE(mTypes.FindByName("WithoutReflect"), nullptr);
    // A type without a reflect function can be found by name, yet the pass leaves it unreflected.
    EXPECT_FALSE(GetMetaData<WithoutReflect>()->IsReflected());
}

TEST_F(ZTypeManagerTest, ForEachTypeVisitsEveryRegisteredTypeAndIgnoresAnEmptyFunction)
{
    int visits = 0;
    bool sawFahrenheit = false;
    mTypes.ForEachType([&](ZMetaData* meta) {
        ++visits;
        sawFahrenheit |= meta == GetMetaData<Fahrenheit>();
    });
    // The initializer above registers eleven distinct names, so the bound holds without counting
    // types from elsewhere.
    EXPECT_GT(visits, 10);
    EXPECT_TRUE(sawFahrenheit);
    // Calling an empty std::function throws std::bad_function_call, so this passes only if the
    // function is checked before use.
    mTypes.ForEachType(std::function<void(ZMetaData*)>());
}

TEST_F(ZTypeManagerTest, CanConvertAlongSelfAnyInheritanceAndDirectCasts)
{
    // CanConvert answers for types, not for objects: "down" is true although a particular
    // RegistryBase may not be a RegistryDerived, as FailedObjectCastGivesNull shows.
    const struct
    {
        const char* label;
        ZMetaData* from;
        ZMetaData* to;
        bool expected;
    } cases[] = {
        { "self", GetMetaData<Celsius>(), GetMetaData<Celsius>(), true },
        { "to Any", GetMetaData<Celsius>(), GetMetaData<Any>(), true },
        { "from Any", GetMetaData<Any>(), GetMetaData<Celsius>(), true },
        { "up", GetMetaData<RegistryDerived>(), GetMetaData<ZObject>(), true },
        { "down", GetMetaData<RegistryBase>(), GetMetaData<RegistryDerived>(), true },
        { "cast", GetMetaData<Fahrenheit>(), GetMetaData<Celsius>(), true },
        { "cast is one way", GetMetaData<Celsius>(), GetMetaData<Fahrenheit>(), false },
        { "two-argument cast", GetMetaData<Fahrenheit>(), GetMetaData<Kelvin>(), false },
        { "member cast", GetMetaData<Fahrenheit>(), GetMetaData<Rankine>(), false },
        { "misspelt cast", GetMetaData<Kelvin2>(), GetMetaData<Celsius2>(), false },
        { "base's cast", GetMetaData<FahrenheitReading>(), GetMetaData<Celsius>(), false },
        { "missing", nullptr, GetMetaData<Celsius>(), false },
        { "unrelated", GetMetaData<Kelvin>(), GetMetaData<Rankine>(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(mTypes.CanConvert(c.from, c.to), c.expected) << c.label;
}

TEST_F(ZTypeManagerTest, ConvertGivesTheCastResultOrTheSameBoxAlongInheritance)
{
    Any hot = Fahrenheit{ 212 };
    Any converted = mTypes.Convert(hot, GetMetaData<Celsius>());
    EXPECT_FLOAT_EQ(AnyCast<Celsius>(converted).mDegrees, 100.0f);
    // AnyCast converts by itself: hot still holds a Fahrenheit, and its cast runs on the way out.
    EXPECT_FLOAT_EQ(AnyCast<Celsius>(hot).mDegrees, 100.0f);

    ptr<RegistryDerived> object = new RegistryDerived();
    Any derived = MakeObjectValue(object.get());
    // A step along inheritance makes no new value. Comparing the boxes proves that the result
    // shares the original one.
    EXPECT_EQ(mTypes.Convert(derived, GetMetaData<RegistryBase>()).GetBox(), derived.GetBox());
    EXPECT_EQ(derived.ConvertTo(GetMetaData<ZObject>()).GetBox(), derived.GetBox());
    EXPECT_EQ(AnyCast<RegistryBase*>(derived), object.get());

    // Failure is reported as an Any without a box, both for an empty source and for a pair of
    // types with no cast.
    EXPECT_FALSE(mTypes.Convert(Any(), GetMetaData<Celsius>()).HasBox());
    EXPECT_FALSE(mTypes.Convert(Any(Kelvin{}), GetMetaData<Celsius>()).HasBox());
}

TEST_F(ZTypeManagerTest, ConversionsAreNeverChained)
{
    // Fahrenheit -> Celsius -> Kelvin would take two casts.
    EXPECT_FALSE(mTypes.CanConvert(GetMetaData<Fahrenheit>(), GetMetaData<Kelvin>()));
    // Two steps would give 0 degrees Celsius and then 273.15 Kelvin; the result is empty instead.
    // The next line shows the second step working alone.
    EXPECT_FALSE(Any(Fahrenheit{ 32 }).ConvertTo(GetMetaData<Kelvin>()).HasBox());
    EXPECT_FLOAT_EQ(AnyCast<Kelvin>(Any(Celsius{ 0 })).mDegrees, 273.15f);
    // Nor does a base's cast combine with the step along inheritance.
    Any reading = FahrenheitReading{};
    EXPECT_FALSE(reading.ConvertTo(GetMetaData<Celsius>()).HasBox());
    // A cast to a value type has no null to return, so it throws, unlike the pointer casts in the
    // next test.
    EXPECT_THROW(AnyCast<Celsius>(reading), std::runtime_error);
}

TEST_F(ZTypeManagerTest, FailedObjectCastGivesNull)
{
    ptr<RegistryBase> base = new RegistryBase();
    Any value = MakeObjectValue(base.get());
    ztest::CaptureStdout capture;
    // Related types whose cast fails print "Bad cast!"; an unconvertible value is null silently.
    EXPECT_EQ(AnyCast<RegistryDerived*>(value), nullptr);
    EXPECT_EQ(AnyCast<RegistryBase*>(Any(5)), nullptr);
    EXPECT_EQ(capture.Finish(), "Bad cast!\n");
}
