/*
 * Pins down how JSON text becomes typed configuration values and how a config object behaves
 * across loads. ParseConfigJson gives a tree of ZConfigValue nodes, and the tests look up members
 * by name and compare the stored type as well as the value. The load tests put files into a
 * mounted content folder, call Load and compare what it prints on standard output. CountingConfig
 * counts the load notifications, which shows that a failed load raises none.
 */
#include "core/ZConfig.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Compares the type exactly and converts nothing, so an int does not pass as a float. An empty
// value answers false before its type is looked at.
template <typename T>
bool Holds(const Any& value)
{
    return !value.IsNull() && value.GetType() == GetMetaData<T>();
}

class CountingConfig : public ZConfig
{
public:
    int loads = 0;

protected:
    void OnLoaded() override { ++loads; }
};
} // namespace

TEST(Config, JsonValuesBecomeTypedAnys)
{
    const ZConfigValue root =
        ParseConfigJson(R"({"a": 1, "b": 1.5, "c": 1e40, "d": 3000000000, "e": "x", "f": [1, "y"], "g": null,
                            "h": true, "i": 20.0, "j": -2147483648, "k": 123456789012345678901234567890})");
    ASSERT_TRUE(root.IsObject());
    EXPECT_EQ(root.GetKind(), ZConfigValue::kObject);
    EXPECT_TRUE(Holds<int>(root["a"].GetValue()));
    EXPECT_EQ(AnyCast<int>(root["a"].GetValue()), 1);
    EXPECT_TRUE(Holds<float>(root["b"].GetValue()));
    EXPECT_EQ(AnyCast<float>(root["b"].GetValue()), 1.5f);
    // 1e40 is above the largest float, about 3.4e38, so it has to be kept as a double, while 1.5
    // fits and stays a float.
    EXPECT_TRUE(Holds<double>(root["c"].GetValue()));
    EXPECT_TRUE(root["d"].IsNull()) << "an integer beyond 32 bits reads as empty";
    EXPECT_TRUE(Holds<std::string>(root["e"].GetValue()));
    EXPECT_EQ(AnyCast<std::string>(root["e"].GetValue()), "x");
    ASSERT_TRUE(Holds<std::vector<Any>>(root["f"].GetValue()));
    const auto f = AnyCast<std::vector<Any>>(root["f"].GetValue());
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(AnyCast<int>(f[0]), 1);
    EXPECT_EQ(AnyCast<std::string>(f[1]), "y");
    EXPECT_EQ(root["f"].GetKind(), ZConfigValue::kOther);
    EXPECT_TRUE(root["g"].IsNull());
    EXPECT_EQ(root["g"].GetType(), nullptr);
    EXPECT_TRUE(Holds<bool>(root["h"].GetValue()));
    EXPECT_TRUE(Holds<float>(root["i"].GetValue())) << "20.0 is a float, 20 an int";
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so putting a minus
    // sign before it would not give an int.
    EXPECT_EQ(AnyCast<int>(root["j"].GetValue()), -2147483647 - 1);
    EXPECT_TRUE(Holds<float>(root["k"].GetValue())) << "an integer too long for 64 bits reads as a number";
    EXPECT_TRUE(root["missing"].IsNull());
    EXPECT_TRUE(root["a"]["x"].IsNull()) << "members of a non-object are empty";
}

TEST(Config, NestedObjectsAndDuplicateKeys)
{
    const ZConfigValue root = ParseConfigJson(R"({"a": 1, "a": "x", "n": null, "n": 2, "o": {"z": 1, "y": {"q": 3}}})");
    EXPECT_EQ(AnyCast<int>(root["a"].GetValue()), 1) << "a later value of another type leaves the first";
    EXPECT_EQ(AnyCast<int>(root["n"].GetValue()), 2) << "an empty first value takes the later one";
    EXPECT_TRUE(root["o"].IsObject());
    EXPECT_EQ(AnyCast<int>(root["o"]["y"]["q"].GetValue()), 3);
    std::vector<std::string> names;
    for (const auto& [name, value] : root["o"].GetObject())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"y", "z"})) << "members are ordered by name";
    EXPECT_TRUE(root["a"].GetObject().empty());

    const ZConfigValue arrays = ParseConfigJson(R"({"v": [1, "s"], "v": ["x", 2, 3]})");
    // The first array is dropped as a whole, not merged by position: element 0 is "x" although the
    // first array had the int 1 there, and the size is 3, not 5.
    const auto list = AnyCast<std::vector<Any>>(arrays["v"].GetValue());
    ASSERT_EQ(list.size(), 3u) << "a repeated array key reads as its last array";
    EXPECT_EQ(AnyCast<std::string>(list[0]), "x");
    EXPECT_EQ(AnyCast<int>(list[2]), 3);

    // A vector of strings supplied by code has a kind of its own, whereas an array parsed from
    // JSON holds Any elements and is kOther.
    const ZConfigValue strings(Any(std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(strings.GetKind(), ZConfigValue::kStringVector);
    EXPECT_TRUE(strings["x"].IsNull());
    EXPECT_EQ(ZConfigValue().GetKind(), ZConfigValue::kOther);
    EXPECT_TRUE(ZConfigValue().IsNull());
}

TEST(Config, StrictDocumentsOnly)
{
    const char* rejected[] = {
        "{\"a\": 1,}", "{\"a\": 1} // note", "{\"a\": 1} {}", "", "{'a': 1}", "{\"a\": 01}", "{\"a\": NaN}",
    };
    for (const char* text : rejected)
        EXPECT_TRUE(ParseConfigJson(text).IsNull()) << text;
    // The length is given because a string built from the pointer alone would already stop at the
    // NUL. The 17 are 8 for the object, 1 for the NUL, 7 for the word after it and 1 for the
    // literal's own terminator.
    EXPECT_TRUE(ParseConfigJson(std::string("{\"a\": 1}\0garbage", 17)).IsObject()) << "read up to the first NUL";

    // Every bracket opens one more level, and 100000 of them could exhaust the stack of a
    // recursive parser that has no depth limit. The refusal gives an empty value and one printed
    // line.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    ztest::CaptureStdout capture;
    EXPECT_TRUE(ParseConfigJson("{\"a\": " + deep + "}").IsNull());
    EXPECT_EQ(capture.Finish(), "[ERR] Config: the document is nested too deeply\n");
}

TEST(Config, LoadPrintsAndTypedReadsKeepTheirDefaults)
{
    ztest::MountedRoots roots;
    roots.content.Put("gameConfig.json", R"({"AutoStart": true, "DesignWidth": 1920, "Gravity": 9.8})");
    CountingConfig config;
    EXPECT_FALSE(config.IsLoaded());
    EXPECT_TRUE(config.GetAny("AutoStart").IsNull()) << "nothing loaded yet";
    {
        ztest::CaptureStdout capture;
        ASSERT_TRUE(config.Load("gameConfig.json"));
        EXPECT_EQ(capture.Finish(), "Config loaded: 'gameConfig.json'\n");
    }
    EXPECT_TRUE(config.IsLoaded());
    EXPECT_EQ(config.loads, 1);
    EXPECT_EQ(config.GetPath(), "gameConfig.json");

    // A typed read takes a member only when its type is exactly the one asked for.
    auto readFloat = [&config](const char* key, float fallback) {
        const Any value = config.GetAny(key);
        return Holds<float>(value) ? AnyCast<float>(value) : fallback;
    };
    EXPECT_FLOAT_EQ(readFloat("Gravity", 1.0f), 9.8f);
    EXPECT_FLOAT_EQ(readFloat("DesignWidth", 1280.0f), 1280.0f) << "1920 is an int, so the default stays";
    EXPECT_FLOAT_EQ(readFloat("Missing", 2.0f), 2.0f);
    EXPECT_TRUE(AnyCast<bool>(config.GetAny("AutoStart")));
}

TEST(Config, FailedLoadsKeepTheOldRoot)
{
    ztest::MountedRoots roots;
    roots.content.Put("good.json", R"({"key": 7})");
    roots.content.Put("array.json", "[1, 2]");
    roots.content.Put("broken.json", "{\"key\": ");
    CountingConfig config;
    ASSERT_TRUE(config.Load("good.json"));

    struct Case
    {
        const char* path;
        const char* output;
    };
    // Three ways to fail: valid JSON whose root is not an object, text that ends too early, and a
    // file that is not there. Load itself prints nothing for the first two, so a caller has to
    // check its result.
    const Case cases[] = {
        {"array.json", ""},
        {"broken.json", ""},
        {"missing.json", "File not found: 'missing.json'\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        ztest::CaptureStdout capture;
        EXPECT_FALSE(config.Load(c.path));
        EXPECT_EQ(capture.Finish(), c.output);
        // The loaded flag and the path are cleared while the old root stays readable. Code that
        // reads values after a failed load needs IsLoaded to tell that they are from an earlier
        // file.
        EXPECT_FALSE(config.IsLoaded());
        EXPECT_EQ(config.GetPath(), "");
        EXPECT_EQ(AnyCast<int>(config.GetAny("key")), 7) << "answers from the previous root";
    }
    EXPECT_EQ(config.loads, 1);

    roots.content.Put("second.json", R"({"other": "x"})");
    {
        ztest::CaptureStdout capture;
        ASSERT_TRUE(config.Load("second.json"));
    }
    EXPECT_TRUE(config.GetAny("key").IsNull()) << "a reload replaces the root";
    EXPECT_EQ(AnyCast<std::string>(config.GetAny("other")), "x");
    EXPECT_EQ(config.loads, 2);

    // With no earlier root to fall back on, a failed first load leaves the reads empty.
    ZConfig never;
    EXPECT_FALSE(never.Load("array.json"));
    EXPECT_TRUE(never.GetAny("key").IsNull());
}
