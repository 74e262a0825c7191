/*
 * Checks that reflected values survive the trip through SerializeToJson and DeserializeFromJson,
 * and pins the written text, the lines printed on failure and the depth limit. Two classes are
 * registered while statics are initialised, and the fixture reflects them before each test body,
 * because the reader finds a class by the name in "Type". The larger tests start from BuildTree or
 * from literal JSON, pass it through Read, which pairs the value with whatever was printed, and
 * look inside with Probe. Saving to a file is checked against a mounted writable root, where a
 * failed save has to leave the earlier bytes alone.
 */
#include "core/Any.h"
#include "core/ObjectJson.h"
#include "core/RegisterType.h"
#include "core/StringAnyMap.h"
#include "core/ZArray.h"
#include "core/ZDynamicObject.h"
#include "core/ZFileUtils.h"
#include "core/ZTypeManager.h"
#include "math/ZColor.h"
#include "math/vec2.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// A reflected object with a member of every built-in kind, lists, a map, children and dynamic fields.
class JsonProbe : public ZObject, public ZDynamicObjectProtocol
{
public:
    // The leading :: selects the free function template; inside the class the plain name would
    // find this member first and hide it.
    ZMetaData* GetMetaData() const override { return ::GetMetaData<JsonProbe>(); }

    const std::string& GetLabel() const { return mLabel; }
    void SetLabel(const std::string& label) { mLabel = label; }
    // Reflected with the tag "AfterDeserialize", so the reader calls it once an object has been
    // read; the tests expect one call per object.
    void OnLoaded() { ++mLoadedCount; }

    float mFloat = 0.0f;
    int mInt = 0;
    uint16_t mShort = 0;
    size_t mSize = 0;
    double mDouble = 0.0;
    std::string mText;
    char mChar = 0;
    wchar_t mWideChar = 0;
    bool mFlag = false;
    std::wstring mWideText;
    ZColor mColor;
    std::vector<int> mInts;
    std::vector<std::vector<int>> mNested;
    std::vector<std::string> mNames;
    std::vector<ZColor> mColors;
    std::vector<std::vector<vec2>> mPaths;
    StringAnyMap mMap;
    // Elements are Any, so one list can mix objects, plain values and empty slots, which a list of
    // JsonProbe pointers could not.
    std::vector<Any> mChildren;
    // Reflected as the property "Label" through the getter and setter, not as a field, so its JSON
    // key differs from the member name.
    std::string mLabel;
    // Left out of ReflectProbe, so it never travels in the JSON. A count of 1 after reading
    // therefore comes from the hook and not from the document.
    int mLoadedCount = 0;
};

// The strings given here are the JSON keys and also appear in the expected error paths such as
// /mFloat. Renaming one means changing the literal documents in the tests below.
void ReflectProbe(ZMetaData& meta)
{
    meta.AddBase<ZObject, JsonProbe>()
        .AddBase<ZDynamicObjectProtocol, JsonProbe>()
        .AddConstructor<JsonProbe>()
        .AddField("mFloat", &JsonProbe::mFloat)
        .AddField("mInt", &JsonProbe::mInt)
        .AddField("mShort", &JsonProbe::mShort)
        .AddField("mSize", &JsonProbe::mSize)
        .AddField("mDouble", &JsonProbe::mDouble)
        .AddField("mText", &JsonProbe::mText)
        .AddField("mChar", &JsonProbe::mChar)
        .AddField("mWideChar", &JsonProbe::mWideChar)
        .AddField("mFlag", &JsonProbe::mFlag)
        .AddField("mWideText", &JsonProbe::mWideText)
        .AddField("mColor", &JsonProbe::mColor)
        .AddField("mInts", &JsonProbe::mInts)
        .AddField("mNested", &JsonProbe::mNested)
        .AddField("mNames", &JsonProbe::mNames)
        .AddField("mColors", &JsonProbe::mColors)
        .AddField("mPaths", &JsonProbe::mPaths)
        .AddField("mMap", &JsonProbe::mMap)
        .AddField("mChildren", &JsonProbe::mChildren)
        .AddProperty("Label", &JsonProbe::GetLabel, &JsonProbe::SetLabel)
        .AddMethod("OnLoaded", &JsonProbe::OnLoaded, {"AfterDeserialize"});
}

// A class with nothing to write but its (missing) text form.
class Opaque : public ZObject
{
public:
    ZMetaData* GetMetaData() const override { return ::GetMetaData<Opaque>(); }
};

// The lambda runs as the initialiser of this constant, which is what gets both classes registered
// without a call from any test. The value true has no use beyond giving the constant something to
// hold.
const bool gProbeRegistered = [] {
    RegisterType<JsonProbe>("JsonProbe", &ReflectProbe);
    // Only a constructor is reflected: with no members and no text conversion, writing an Opaque
    // has to fail.
    RegisterType<Opaque>("JsonOpaque", [](ZMetaData& meta) { meta.AddConstructor<Opaque>(); });
    return true;
}();

class ObjectJson : public ::testing::Test
{
protected:
    // Runs before every test of the fixture, so within one process ReflectAllTypes has to cope
    // with types it has already reflected.
    void SetUp() override { ZTypeManager::Instance().ReflectAllTypes(); }
};

// Returns the pointer held in the Any, not a copy, so the checks look at the very object the
// reader built.
JsonProbe* Probe(const Any& value)
{
    return AnyCast<JsonProbe*>(value);
}

// Fills nearly every member with a value that a careless conversion would damage, then adds two
// child objects, a string and an empty Any. The round trip test relies on these exact values, so
// change both together.
Any BuildTree()
{
    auto* root = new JsonProbe();
    root->mFloat = 0.1f;
    root->mInt = -5;
    // The largest uint16_t; a detour through a signed 16-bit type would turn it into -1.
    root->mShort = 65535;
    // Equals 1099511627779, which needs more than 32 bits: cut to 32 bits it would become 3. The
    // cast comes before the shift because shifting a 32-bit int by 40 is undefined.
    root->mSize = (size_t(1) << 40) + 3;
    root->mDouble = 0.25;
    // The newline and the quotes must be escaped in JSON, and the last two bytes are one character
    // in UTF-8 that must not be split or encoded twice.
    root->mText = "line\n\"quoted\" \xC3\xA9";
    root->mChar = 'q';
    // Does not fit in one byte; as UTF-8 it takes three, so the writer cannot treat it like mChar.
    root->mWideChar = wchar_t(0x263A);
    root->mFlag = true;
    root->mWideText = L"h\u00e9llo \u263a";
    root->mColor = ZColor(1.0f, 0.5f, 0.0f, 0.75f);
    root->mInts = {1, -2, 3};
    // The empty inner list has to come back as an element of its own, so the outer list keeps two
    // entries.
    root->mNested = {{1, 2}, {}};
    root->mNames = {"a", "", "c"};
    root->mColors = {ZColor(0.0f, 0.0f, 1.0f, 1.0f)};
    root->mPaths = {{vec2(1.0f, 2.5f), vec2(-3.0f, 0.125f)}, {}};
    root->mMap["b"] = Any(2);
    root->mMap["a"] = Any(std::string("x"));
    root->mMap["list"] = Any(std::vector<int>{7});
    root->mLabel = "root";
    // "speed" is not a C++ member. It exists only in the dynamic object that the protocol base
    // brings along, so it tests a separate path through writer and reader.
    root->DynamicObject->SetField("speed", Any(2.5f));
    for (int i = 0; i < 2; ++i)
    {
        auto* child = new JsonProbe();
        child->mInt = i;
        child->mLabel = "child" + std::to_string(i);
        root->mChildren.push_back(Any(child));
    }
    root->mChildren.push_back(Any(std::string("not an object")));
    // An empty Any still occupies a slot: the list must come back with four elements, the last
    // without a box.
    root->mChildren.push_back(Any());
    return Any(root);
}

struct ReadResult
{
    Any value;
    std::string log;
};

// Finish is called after the parse, so log holds what the reader printed during it. An empty log
// means that it reported nothing.
ReadResult Read(const std::string& text)
{
    ztest::CaptureStdout capture;
    Any value = DeserializeFromJson(text);
    return {value, capture.Finish()};
}
} // namespace

TEST_F(ObjectJson, TreeRoundTripsByteIdentical)
{
    const std::string first = SerializeToJson(BuildTree());
    ReadResult read = Read(first);
    ASSERT_TRUE(read.value.HasBox()) << read.log;
    EXPECT_EQ(read.log, "");
    // Comparing the two texts also covers members without a check of their own below, such as
    // mInts, mColors and mFlag. It cannot notice a value that the writer drops both times, which
    // is why the members are checked one by one as well.
    EXPECT_EQ(SerializeToJson(read.value), first);

    JsonProbe* probe = Probe(read.value);
    ASSERT_NE(probe, nullptr);
    EXPECT_FLOAT_EQ(probe->mFloat, 0.1f);
    EXPECT_EQ(probe->mShort, 65535);
    EXPECT_EQ(probe->mSize, (size_t(1) << 40) + 3);
    EXPECT_EQ(probe->mDouble, 0.25);
    EXPECT_EQ(probe->mText, "line\n\"quoted\" \xC3\xA9");
    EXPECT_EQ(probe->mChar, 'q');
    EXPECT_EQ(probe->mWideChar, wchar_t(0x263A));
    EXPECT_EQ(probe->mWideText, L"h\u00e9llo \u263a");
    EXPECT_EQ(probe->mColor, ZColor(1.0f, 0.5f, 0.0f, 0.75f));
    EXPECT_EQ(probe->mNested, (std::vector<std::vector<int>>{{1, 2}, {}}));
    EXPECT_EQ(probe->mNames, (std::vector<std::string>{"a", "", "c"}));
    ASSERT_EQ(probe->mPaths.size(), 2u);
    EXPECT_EQ(probe->mPaths[0], (std::vector<vec2>{vec2(1.0f, 2.5f), vec2(-3.0f, 0.125f)}));
    EXPECT_EQ(AnyCast<int>(probe->mMap["b"]), 2);
    EXPECT_EQ(AnyCast<std::vector<int>>(probe->mMap["list"]), std::vector<int>{7});
    EXPECT_EQ(probe->mLabel, "root");
    EXPECT_FLOAT_EQ(AnyCast<float>(probe->DynamicObject->GetField("speed")), 2.5f);
    ASSERT_EQ(probe->mChildren.size(), 4u);
    EXPECT_EQ(Probe(probe->mChildren[1])->mLabel, "child1");
    EXPECT_EQ(AnyCast<std::string>(probe->mChildren[2]), "not an object");
    EXPECT_FALSE(probe->mChildren[3].HasBox());
    // Exactly one hook call for the root and one for its child: reading nested objects must not
    // trigger the parent's hook again.
    EXPECT_EQ(probe->mLoadedCount, 1);
    EXPECT_EQ(Probe(probe->mChildren[0])->mLoadedCount, 1);
}

TEST_F(ObjectJson, LayoutIsPrettyWithFourSpacesAndMembersInOrder)
{
    // Floats keep a fractional part, 1.0 and not 1, because the reader takes a bare number without
    // one for an int and refuses it in a float member. Each vec2 element repeats its own "Type"
    // even though the list already names it.
    EXPECT_EQ(SerializeToJson(Any(std::vector<vec2>{vec2(1.0f, 2.5f)})),
              "{\n"
              "    \"Type\": \"vector<vec2>\",\n"
              "    \"Elements\": [\n"
              "        {\n"
              "            \"Type\": \"vec2\",\n"
              "            \"x\": 1.0,\n"
              "            \"y\": 2.5\n"
              "        }\n"
              "    ]\n"
              "}");
    EXPECT_EQ(SerializeToJson(Any(std::vector<ZColor>{ZColor(1.0f, 0.0f, 0.5f, 1.0f)})),
              "{\n"
              "    \"Type\": \"vector<ZColor>\",\n"
              "    \"Elements\": [\n"
              "        {\n"
              "            \"Type\": \"ZColor\",\n"
              "            \"r\": 1.0,\n"
              "            \"g\": 0.0,\n"
              "            \"b\": 0.5,\n"
              "            \"a\": 1.0\n"
              "        }\n"
              "    ]\n"
              "}");

    ptr<ZDynamicObject> object(new ZDynamicObject());
    object->SetField("speed", Any(2.5f));
    // Map entries are written as objects with "Key" and "Value". The float inside stays a bare
    // 2.5, while the object and its map are wrapped with a "Type".
    EXPECT_EQ(SerializeToJson(Any(object.get())),
              "{\n"
              "    \"Type\": \"ZDynamicObject\",\n"
              "    \"mFields\": {\n"
              "        \"Type\": \"StringAnyUMap\",\n"
              "        \"Elements\": [\n"
              "            {\n"
              "                \"Key\": \"speed\",\n"
              "                \"Value\": 2.5\n"
              "            }\n"
              "        ]\n"
              "    }\n"
              "}");
}

TEST_F(ObjectJson, ValuesWithoutMembersAreWrittenAsText)
{
    struct Case { Any value; const char* text; };
    // Kinds the reader would not recognise from bare JSON are wrapped with their type and a text:
    // a bare 0.5 would come back as a float, so a double cannot be written that way. Bare forms
    // can lose the type, as uint16_t(9) gives the same 9 as an int. Floats keep at most five
    // decimals, so 0.987654 becomes 0.98765, and negative zero keeps its sign.
    const Case cases[] = {
        {Any(0.5), "{\n    \"Type\": \"double\",\n    \"Value\": \"0.5\"\n}"},
        {Any(size_t(1) << 33), "{\n    \"Type\": \"size_t\",\n    \"Value\": \"8589934592\"\n}"},
        {Any(char('z')), "{\n    \"Type\": \"char\",\n    \"Value\": \"z\"\n}"},
        {Any(char(0)), "{\n    \"Type\": \"char\",\n    \"Value\": \"\"\n}"},  // one NUL byte, written up to it
        {Any(std::vector<int>{}), "{\n    \"Type\": \"vector<int>\"\n}"},
        {Any(StringAnyMap()), "{\n    \"Type\": \"StringAnyMap\"\n}"},
        {Any(7), "7"},
        {Any(uint16_t(9)), "9"},
        {Any(-0.0f), "-0.0"},
        {Any(0.987654f), "0.98765"},
        {Any(false), "false"},
        {Any(std::wstring(L"\u00e9")), "\"\xC3\xA9\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerializeToJson(c.value), c.text) << c.text;
    // An empty Any gives an empty text, not null, although the reader does accept null as an empty
    // value.
    EXPECT_EQ(SerializeToJson(Any()), "");
    // A value with no text form throws instead of returning an empty string, so a caller of
    // SerializeToJson has two kinds of failure to handle. SaveJsonFile turns this one into a
    // logged line and a false result.
    EXPECT_THROW(SerializeToJson(Any(new Opaque())), std::runtime_error);
    EXPECT_THROW(SerializeToJson(Any(new ZArray())), std::runtime_error);
}

TEST_F(ObjectJson, ReadsPlainValuesAndContainers)
{
    ReadResult ints = Read(R"({"Type": "vector<int>", "Elements": [1, 2]})");
    EXPECT_EQ(AnyCast<std::vector<int>>(ints.value), (std::vector<int>{1, 2}));
    EXPECT_TRUE(AnyCast<std::vector<int>>(Read(R"({"Type": "vector<int>", "Elements": []})").value).empty());

    // The second inner list has no "Elements" at all and reads as empty, which matches how the
    // writer puts down an empty list.
    ReadResult nested = Read(R"({"Type": "vector<vector<int>>", "Elements": [{"Type": "vector<int>", "Elements": [1, 2]},
                                                                           {"Type": "vector<int>"}]})");
    EXPECT_EQ(AnyCast<std::vector<std::vector<int>>>(nested.value), (std::vector<std::vector<int>>{{1, 2}, {}}));

    // Of the four elements, the second lacks a value and the third lacks a key, so two entries
    // remain and nothing is printed.
    ReadResult map = Read(R"({"Type": "StringAnyMap", "Elements": [{"Key": "k", "Value": 5}, {"Key": "lonely"},
                                                                   {"Value": 1}, {"Key": "t", "Value": "x"}]})");
    StringAnyMap read = AnyCast<StringAnyMap>(map.value);
    ASSERT_EQ(read.size(), 2u) << "elements without a key or a value are skipped";
    EXPECT_EQ(AnyCast<int>(read["k"]), 5);
    EXPECT_EQ(map.log, "");

    EXPECT_DOUBLE_EQ(AnyCast<double>(Read(R"({"Type": "double", "Value": "0.125"})").value), 0.125);
    EXPECT_EQ(AnyCast<std::string>(Read(R"({"Type": "string", "Value": "abc"})").value), "abc");
    // Without a "Type" the form of the number decides: no fraction gives an int, a fraction gives
    // a float and not a double.
    EXPECT_EQ(AnyCast<int>(Read("-5").value), -5);
    EXPECT_FLOAT_EQ(AnyCast<float>(Read("2.5").value), 2.5f);
    EXPECT_FALSE(Read("null").value.HasBox());

    // mInts is given as a bare array instead of an object with "Type" and "Elements", so it stays
    // empty, yet the members after it are still set.
    ReadResult probe = Read(R"({"Type": "JsonProbe", "Unknown": 1, "mInts": [1, 2], "mFloat": 2.5, "Label": "set"})");
    ASSERT_TRUE(probe.value.HasBox()) << probe.log;
    EXPECT_EQ(probe.log, "") << "unknown members and bare arrays are skipped quietly";
    EXPECT_FLOAT_EQ(Probe(probe.value)->mFloat, 2.5f);
    EXPECT_TRUE(Probe(probe.value)->mInts.empty());
    EXPECT_EQ(Probe(probe.value)->mLabel, "set");
    EXPECT_EQ(Probe(probe.value)->mLoadedCount, 1);
}

TEST_F(ObjectJson, BadDocumentsGiveOneErrorLineAndAnEmptyResult)
{
    // The brackets balance, so this is valid JSON that gets as far as the depth check. The case
    // with only opening brackets is a syntax error instead and prints nothing.
    std::string deepArrays = std::string(100000, '[') + std::string(100000, ']');
    std::string deepObjects;
    // Each list adds two levels, its object and its "Elements" array, so 600 lists make 1200
    // levels against the limit of 512.
    for (int i = 0; i < 600; ++i)
        deepObjects += R"({"Type": "vector<Any>", "Elements": [)";
    deepObjects += "1";
    for (int i = 0; i < 600; ++i)
        deepObjects += "]}";

    // line holds the message without its prefix; an empty line means that nothing at all may be
    // printed.
    struct Case { std::string text; std::string line; };
    // Errors raised while setting a member or element end in a path from the root, with list
    // positions counted from 0, as in /mChildren/Elements/0/mInt. Int and float are not converted
    // into each other, so 3 is refused for mFloat, while 1.5 for the string mText draws no line.
    // 3000000000 exceeds 2147483647, the largest 32-bit int, and is refused rather than wrapped.
    const Case cases[] = {
        // Text that is not JSON (a syntax error, a word after the value) reads as empty without a line.
        {"{", ""},
        {"{\"Type\": \"vector<int>\"} word", ""},
        {std::string(100000, '['), ""},
        {"", ""},
        {deepArrays, "document nested deeper than 512 levels"},
        {deepObjects, "document nested deeper than 512 levels"},
        {R"({"x": 1})", "Object value has no 'Type' member!"},
        {R"({"Type": 5})", "Object value's 'Type' member is not a string"},
        {R"({"Type": "Nope"})", "Unable to deserialize object of unexisting type: 'Nope'"},
        {R"({"Type": "ZTypeManager"})", "Unable to create object of type: 'ZTypeManager'"},
        {R"({"Type": "JsonProbe", "mFloat": 3})",
         "Invalid type conversion! (member 'mFloat' of 'JsonProbe') at /mFloat"},
        {R"({"Type": "JsonProbe", "mText": 1.5, "mChildren": {"Type": "vector<Any>", "Elements": [{"Type": "JsonProbe", "mInt": "x"}]}})",
         "stoi (member 'mInt' of 'JsonProbe') at /mChildren/Elements/0/mInt"},
        {R"({"Type": "vector<float>", "Elements": [1.0, 2]})",
         "Invalid type conversion! (element of 'vector<float>') at /Elements/1"},
        {R"({"Type": "JsonProbe", "mColor": {"Type": "Nope"}})",
         "Unable to deserialize object of unexisting type: 'Nope'"},
        {R"({"Type": "JsonProbe", "mInt": 3000000000})", "integer 3000000000 is beyond the 32-bit range at /mInt"},
        {R"({"Type": "JsonProbe", "mFloat": 1e300})", "number 1e+300 is beyond the float range at /mFloat"},
        {R"([1, 2])", "an array cannot be read as a value"},
    };
    for (const Case& c : cases)
    {
        ReadResult read = Read(c.text);
        // One bad member empties the whole result: a half-filled object is never handed back in
        // these cases.
        EXPECT_FALSE(read.value.HasBox()) << c.line;
        EXPECT_EQ(read.log, c.line.empty() ? std::string() : "[ERR] Deserializer: " + c.line + "\n");
    }
}

TEST_F(ObjectJson, AFailedElementLeavesAPartlyFilledList)
{
    // In a list of Any, an unknown type or a missing "Type" costs only its own slot, which stays
    // empty so that "s" keeps index 3. A bad member inside an element is different: it empties the
    // whole document, as the mChildren case above shows.
    ReadResult read = Read(R"({"Type": "vector<Any>", "Elements": [1, {"Type": "Nope"}, {"x": 0}, "s"]})");
    EXPECT_EQ(read.log,
              "[ERR] Deserializer: Unable to deserialize object of unexisting type: 'Nope'\n"
              "[ERR] Deserializer: Object value has no 'Type' member!\n");
    std::vector<Any> elements = AnyCast<std::vector<Any>>(read.value);
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(AnyCast<int>(elements[0]), 1);
    EXPECT_FALSE(elements[1].HasBox());
    EXPECT_EQ(AnyCast<std::string>(elements[3]), "s");
}

TEST_F(ObjectJson, NonFiniteFloatsAndCyclesStillGiveReadableResults)
{
    ptr<JsonProbe> probe(new JsonProbe());
    // JSON has no form for NaN, so the writer reports it and puts 0.0 in its place, which keeps
    // the document readable.
    probe->mFloat = std::numeric_limits<float>::quiet_NaN();
    std::string text;
    {
        ztest::CaptureStdout capture;
        text = SerializeToJson(Any(probe.get()));
        EXPECT_NE(capture.Finish().find("[ERR] Serializer: a float that is not finite"), std::string::npos);
    }
    EXPECT_NE(text.find("\"mFloat\": 0.0,"), std::string::npos);
    EXPECT_TRUE(Read(text).value.HasBox());

    ptr<ZDynamicObject> loop(new ZDynamicObject());
    // The object now contains itself. What stops the writer is the depth limit: it gives up past
    // 512 levels and returns an empty text.
    loop->SetField("self", Any(loop.get()));
    ztest::CaptureStdout capture;
    EXPECT_EQ(SerializeToJson(Any(loop.get())), "");
    EXPECT_EQ(capture.Finish(),
              "[ERR] Serializer: value nested deeper than 512 levels (does an object contain itself?)\n");
    // Takes the object's hold on itself away again before the ptr goes out of scope.
    loop->RemoveField("self");
}

// Every finite float is written as text that reads back without a refusal, into a field and into an
// Any of a map alike: the largest float's shortest digits lie a little above FLT_MAX yet round to it.
// What the five decimals keep reads back to the same float; what lies past them reads back as zero.
TEST_F(ObjectJson, FloatsAtTheEdgesOfTheRangeReadBack)
{
    constexpr float kMax = std::numeric_limits<float>::max();
    struct Case
    {
        const char* name;
        float written;
        float read;
    };
    const Case cases[] = {
        {"largest", kMax, kMax},
        {"lowest", -kMax, -kMax},
        {"large", 3.0e38f, 3.0e38f},
        {"smallest normal", std::numeric_limits<float>::min(), 0.0f},
        {"subnormal", std::numeric_limits<float>::denorm_min(), 0.0f},
        {"negative zero", -0.0f, -0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ptr<JsonProbe> probe(new JsonProbe());
        probe->mFloat = c.written;
        // In the map no declared field type tells the reader what to make, so the written text
        // alone has to lead back to a float.
        probe->mMap["f"] = Any(c.written);
        ztest::CaptureStdout capture;
        const std::string text = SerializeToJson(Any(probe.get()));
        Any value = DeserializeFromJson(text);
        EXPECT_EQ(capture.Finish(), "");
        ASSERT_TRUE(value.HasBox()) << text;
        JsonProbe* read = Probe(value);
        EXPECT_EQ(read->mFloat, c.read);
        // Needed besides the comparison above, because -0.0f == 0.0f is true and a lost sign would
        // go unnoticed.
        EXPECT_EQ(std::signbit(read->mFloat), std::signbit(c.read));
        const Any& inMap = read->mMap["f"];
        ASSERT_EQ(inMap.GetType(), GetMetaData<float>());
        EXPECT_EQ(AnyCast<float>(inMap), c.read);
        if (c.read == c.written)
        {
            EXPECT_EQ(SerializeToJson(value), text);
        }
    }
    // A number that rounds to no float is still refused.
    const ReadResult beyond = Read(R"({"Type": "JsonProbe", "mFloat": 3.403e38})");
    // 3.403e38 lies about 1.8e34 above the largest float, while half the step between floats at
    // that size is only about 1e31, so it cannot round down to it.
    EXPECT_FALSE(beyond.value.HasBox());
    EXPECT_EQ(beyond.log, "[ERR] Deserializer: number 3.403e+38 is beyond the float range at /mFloat\n");
}

TEST_F(ObjectJson, ProtocolFieldsAreReadIntoANewDynamicObject)
{
    // The nesting is the one the layout test pins for a ZDynamicObject, here placed under the
    // protocol's member name. "hp" must end up in the probe's own DynamicObject.
    ReadResult read = Read(R"({"Type": "JsonProbe", "DynamicObject": {"Type": "ZDynamicObject",
        "mFields": {"Type": "StringAnyUMap", "Elements": [{"Key": "hp", "Value": 3}]}}})");
    ASSERT_TRUE(read.value.HasBox()) << read.log;
    EXPECT_EQ(AnyCast<int>(Probe(read.value)->DynamicObject->GetField("hp")), 3);
}

TEST_F(ObjectJson, SavingAValueThatCannotBeWrittenKeepsTheFile)
{
    ztest::MountedRoots roots;
    // A good save comes first, so that each failing save below has an earlier file it could
    // destroy.
    ASSERT_TRUE(SaveJsonFile("level.zsc", Any(std::vector<int>{1, 2})));
    const std::string saved = roots.writable.Get("level.zsc");
    EXPECT_EQ(saved, SerializeToJson(Any(std::vector<int>{1, 2})));

    ptr<ZDynamicObject> loop(new ZDynamicObject());
    loop->SetField("self", Any(loop.get()));
    struct Case { Any value; std::string line; };
    // Three ways to fail: an exception from the writer, an empty Any, and a value nested too deep.
    // The last prints two lines, one from the writer and one from the save, since the writer's
    // empty text counts as nothing to write.
    const Case cases[] = {
        {Any(new Opaque()), "[ERR] Serializer: 'level.zsc' is not written: Invalid type conversion!\n"},
        {Any(), "[ERR] Serializer: 'level.zsc' is not written: nothing to write\n"},
        {Any(loop.get()), "[ERR] Serializer: value nested deeper than 512 levels (does an object contain itself?)\n"
                          "[ERR] Serializer: 'level.zsc' is not written: nothing to write\n"},
    };
    for (const Case& c : cases)
    {
        ztest::CaptureStdout capture;
        EXPECT_FALSE(SaveJsonFile("level.zsc", c.value));
        EXPECT_EQ(capture.Finish(), c.line);
        EXPECT_EQ(roots.writable.Get("level.zsc"), saved);
    }
    loop->RemoveField("self");

    std::string text;
    ASSERT_TRUE(ReadFile("level.zsc", text));
    EXPECT_EQ(AnyCast<std::vector<int>>(DeserializeFromJson(text)), (std::vector<int>{1, 2}));
}

TEST_F(ObjectJson, NestingJustWithinTheLimitIsReadAndWrittenBack)
{
    // Each list level is an object and its "Elements" array: 255 lists are 510 levels.
    std::string text;
    for (int i = 0; i < 255; ++i)
        text += R"({"Type": "vector<Any>", "Elements": [)";
    text += "1";
    for (int i = 0; i < 255; ++i)
        text += "]}";
    ReadResult read = Read(text);
    ASSERT_TRUE(read.value.HasBox()) << read.log;
    EXPECT_EQ(read.log, "");
    // The left side has been through one more read and write than the right, so equal texts show
    // that the result has settled.
    EXPECT_EQ(SerializeToJson(DeserializeFromJson(SerializeToJson(read.value))), SerializeToJson(read.value));
}

TEST_F(ObjectJson, WhatTheWriterWritesTheReaderReadsBack)
{
    // A list level is an object and its "Elements" array; a map level adds the element object that
    // holds "Key" and "Value". The writer counts levels as the reader does, so a value it writes is
    // never one the reader refuses: 255 lists around a number fit the 512 levels, and 170 maps.
    // Built from the inside out: each level a new value (assigning an Any writes through its box).
    std::function<Any(int)> lists = [&](int levels) {
        return levels == 0 ? Any(1) : Any(std::vector<Any>{lists(levels - 1)});
    };
    std::function<Any(int)> maps = [&](int levels) {
        // One map level costs three levels of JSON: the object, its "Elements" array and the entry
        // object. So 170 maps take 510 and 171 take 513.
        return levels == 0 ? Any(1) : Any(StringAnyMap{{"k", maps(levels - 1)}});
    };
    struct Case
    {
        const char* name;
        Any value;
        bool written;
    };
    const Case cases[] = {
        {"255 lists", lists(255), true}, {"256 lists", lists(256), false}, {"300 lists", lists(300), false},
        {"170 maps", maps(170), true},   {"171 maps", maps(171), false},   {"200 maps", maps(200), false},
    };
    for (const Case& c : cases)
    {
        ztest::CaptureStdout capture;
        const std::string text = SerializeToJson(c.value);
        if (!c.written)
        {
            EXPECT_EQ(text, "") << c.name;
            EXPECT_EQ(capture.Finish(),
                      "[ERR] Serializer: value nested deeper than 512 levels (does an object contain itself?)\n")
                << c.name;
            // A refused value leaves no text, so there is nothing to read back.
            continue;
        }
        ASSERT_NE(text, "") << c.name;
        ReadResult read = Read(text);
        EXPECT_EQ(capture.Finish(), "") << c.name;
        ASSERT_TRUE(read.value.HasBox()) << c.name << read.log.substr(0, 200);
        EXPECT_EQ(SerializeToJson(read.value), text) << c.name;
    }
}
