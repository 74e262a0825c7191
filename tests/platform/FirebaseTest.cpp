/*
 * Follows an analytics event from ZFirebase::LogEvent to the installed ZAnalyticsClient and checks
 * what is printed on the way, how typed parameters are converted, and what still arrives when a
 * parameter is unusable. The fixture reflects the types, installs a recording client and removes
 * it afterwards, so a test can compare the captured output with the recorded events. Parameters
 * are FirebaseParam values boxed in Any and keyed by name in a StringAnyMap. The last test leaves
 * the event path and works on the members of FirebaseParam through reflection.
 */
#include "core/ZClassField.h"
#include "core/ZMetaData.h"
#include "core/ZObject.h"
#include "core/ptr.h"
#include "core/ZTypeManager.h"
#include "platform/ZFirebase.h"
#include "support/CaptureOutput.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Keeps a copy of what LogEvent hands over, so that a test can inspect it after the call has
// returned.
class RecordingAnalytics : public ZAnalyticsClient
{
public:
    void Configure() override {}
    void SetCollectionEnabled(bool enabled) override { mCollecting = enabled; }
    bool IsCollectionEnabled() const override { return mCollecting; }
    void LogEvent(const std::string& name, const std::optional<ZAnalyticsParameters>& parameters) override
    {
        mEvents.push_back({name, parameters});
    }

    struct Event
    {
        std::string name;
        // An unset optional means the event went out without parameters, which the tests keep
        // apart from a map that is present but empty.
        std::optional<ZAnalyticsParameters> parameters;
    };
    std::vector<Event> mEvents;
    bool mCollecting = true;
};

class FirebaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Done before anything is logged, because values turn into text through the reflected
        // conversions.
        ZTypeManager::Instance().ReflectAllTypes();
        // The client is registered by address and lives in the fixture, so TearDown has to
        // unregister it before the fixture is destroyed.
        SetAnalyticsClient(&mClient);
    }
    void TearDown() override { SetAnalyticsClient(nullptr); }

    // Boxes twice: the inner Any holds the raw value and the outer one the FirebaseParam. The type
    // name is independent of the value's C++ type, so a float can be declared as "double".
    static Any Param(const Any& value, const std::string& type) { return Any(FirebaseParam(value, type)); }

    RecordingAnalytics mClient;
};
} // namespace

TEST_F(FirebaseTest, EmptyNamePrintsAndSendsNothing)
{
    ztest::CaptureStdout out;
    // The parameter is a valid one, so the empty name alone accounts for the silence.
    ZFirebase::LogEvent("", StringAnyMap{{"a", Param(Any(1), "int")}});
    EXPECT_EQ(out.Finish(), "");
    EXPECT_TRUE(mClient.mEvents.empty());
}

TEST_F(FirebaseTest, TypedParametersArePrintedInKeyOrderAndConverted)
{
    // Written out of key order on purpose of the check: the output below must run coins, level,
    // name, ratio, speed.
    StringAnyMap parameters{{"level", Param(Any(3), "int")},
                            {"coins", Param(Any(70000), "long")},
                            {"speed", Param(Any(2.5f), "float")},
                            {"ratio", Param(Any(0.1f), "double")},
                            {"name", Param(Any(std::string("cave")), "String")}};
    ztest::CaptureStdout out;
    ZFirebase::LogEvent("level_done", parameters);
    EXPECT_EQ(out.Finish(), "ZFirebase::LogEvent('level_done', ...)\n"
                            " - 'coins' -> '70000' ('long')\n"
                            " - 'level' -> '3' ('int')\n"
                            " - 'name' -> 'cave' ('String')\n"
                            " - 'ratio' -> '0.1' ('double')\n"
                            " - 'speed' -> '2.5' ('float')\n");
    ASSERT_EQ(mClient.mEvents.size(), 1u);
    ASSERT_TRUE(mClient.mEvents[0].parameters.has_value());
    const ZAnalyticsParameters& sent = *mClient.mEvents[0].parameters;
    EXPECT_EQ(std::get<int32_t>(sent.at("level")), 3);
    // A "long" arrives as int32_t. std::get throws when the variant holds another alternative, so
    // these lines check the converted type as well as the value.
    EXPECT_EQ(std::get<int32_t>(sent.at("coins")), 70000);
    EXPECT_EQ(std::get<float>(sent.at("speed")), 2.5f);
    // A "double" goes out with a float's precision.
    EXPECT_EQ(std::get<double>(sent.at("ratio")), static_cast<double>(0.1f));
    // 0.1f widened to double is about 0.10000000149, so it must differ from the double literal
    // 0.1.
    EXPECT_NE(std::get<double>(sent.at("ratio")), 0.1);
    EXPECT_EQ(std::get<std::string>(sent.at("name")), "cave");
}

TEST_F(FirebaseTest, BadParametersSendTheEventWithoutParameters)
{
    struct Case
    {
        const char* label;
        StringAnyMap parameters;
        // Holds just the text that follows the "ZFirebase::LogEvent" line, which the loop puts in
        // front.
        std::string printed;
    };
    // The first three cases fail in conversion and print the parameter followed by a complaint. An
    // entry that is not a FirebaseParam prints nothing, and an empty key prints its parameter
    // without a complaint.
    const std::vector<Case> cases = {
        {"type name differs in case", {{"level", Param(Any(3), "Int")}},
         " - 'level' -> '3' ('Int')\nInvalid bundle param: 'level'\n"},
        {"unknown type name", {{"level", Param(Any(3), "short")}},
         " - 'level' -> '3' ('short')\nInvalid bundle param: 'level'\n"},
        {"value that does not convert", {{"level", Param(Any(std::string("many")), "int")}},
         " - 'level' -> 'many' ('int')\nInvalid bundle param: 'level'\n"},
        {"not a parameter", {{"plain", Any(5)}}, ""},
        {"empty key", {{"", Param(Any(1), "int")}}, " - '' -> '1' ('int')\n"},
    };
    for (const Case& c : cases)
    {
        // The client is shared by the cases, so without this the count of one event would fail
        // from the second case on.
        mClient.mEvents.clear();
        ztest::CaptureStdout out;
        ZFirebase::LogEvent("event", c.parameters);
        EXPECT_EQ(out.Finish(), "ZFirebase::LogEvent('event', ...)\n" + c.printed) << c.label;
        ASSERT_EQ(mClient.mEvents.size(), 1u) << c.label;
        EXPECT_EQ(mClient.mEvents[0].name, "event");
        EXPECT_FALSE(mClient.mEvents[0].parameters.has_value()) << c.label;
    }
}

// A parameter whose value has no text form (the empty value of "EmptyParam", an engine object) fails
// the call with the conversion's error; the lines printed before it stay and nothing is sent.
TEST_F(FirebaseTest, AValueWithoutATextFormFailsTheCallAndSendsNothing)
{
    // Holds a reference for the whole test, because the table below is given the raw pointer.
    ptr<ZObject> object(new ZObject());
    struct Case
    {
        const char* label;
        Any value;
    };
    const Case cases[] = {
        {"empty", Any(ZFirebase::EmptyParam())},
        {"object", Param(Any(object.get()), "String")},
    };
    for (const Case& c : cases)
    {
        ztest::CaptureStdout out;
        std::string error;
        try
        {
            // "a" sorts before "b", so its line is already printed when the conversion of "b"
            // throws.
            ZFirebase::LogEvent("event", StringAnyMap{{"a", Param(Any(1), "int")}, {"b", c.value}});
        }
        catch (const std::exception& e)
        {
            error = e.what();
        }
        // If nothing is thrown, error stays empty and this comparison fails, so no separate check
        // for the exception is needed.
        EXPECT_EQ(error, "Invalid type conversion!") << c.label;
        EXPECT_EQ(out.Finish(), "ZFirebase::LogEvent('event', ...)\n - 'a' -> '1' ('int')\n") << c.label;
        EXPECT_TRUE(mClient.mEvents.empty()) << c.label;
    }
}

TEST_F(FirebaseTest, NoParametersIsAnEmptyDictionary)
{
    ztest::CaptureStdout out;
    ZFirebase::LogEvent("start", StringAnyMap{});
    EXPECT_EQ(out.Finish(), "ZFirebase::LogEvent('start', ...)\n");
    ASSERT_EQ(mClient.mEvents.size(), 1u);
    // An empty map still counts as parameters, unlike the unusable ones above, which leave the
    // optional unset.
    ASSERT_TRUE(mClient.mEvents[0].parameters.has_value());
    EXPECT_TRUE(mClient.mEvents[0].parameters->empty());
}

// Both members are reflected, "value" first: the value reads back through its member, and assigning
// it stores the new value whatever its type (an empty one too) in place of the old.
TEST_F(FirebaseTest, ValueAndTypeAreReflectedMembers)
{
    ZMetaData* meta = ZTypeManager::Instance().FindByName("FirebaseParam");
    ASSERT_NE(meta, nullptr);
    ASSERT_EQ(meta->GetFieldCount(), 2u);
    EXPECT_EQ(meta->GetFieldByIndex(0)->GetName(), "value");
    EXPECT_EQ(meta->GetFieldByIndex(1)->GetName(), "type");

    Any param = Param(Any(3), "int");
    // Two casts are needed because the member is itself an Any: the first takes the member out of
    // the reflected result, the second takes the int out of the member.
    EXPECT_EQ(AnyCast<int>(AnyCast<Any>(param.GetMember("value"))), 3);
    // This Any stays tied to the member inside param, so the assignments below write through to it
    // instead of replacing a local copy.
    Any value = param.GetMember("value");
    value = Any(std::string("seven"));
    // FirebaseParam is taken out of param anew for each check, so the comparison sees what param
    // holds now.
    EXPECT_EQ(AnyCast<std::string>(AnyCast<FirebaseParam>(param).value), "seven");
    value = Any(2.5f);
    EXPECT_FLOAT_EQ(AnyCast<float>(AnyCast<FirebaseParam>(param).value), 2.5f);
    value = Any();
    EXPECT_FALSE(AnyCast<FirebaseParam>(param).value.HasBox());
}
