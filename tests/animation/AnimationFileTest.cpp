// The ".zan" format: the worked example written byte for byte, the legacy layout, float text, keys
// without or with other interpolators, key order after reading, and hostile files.
#include "animation/ZAnimationChannel.h"
#include "animation/ZAnimationDescriptor.h"
#include "animation/ZInterpolatorBezier.h"
#include "animation/ZInterpolatorLinear.h"
#include "core/ObjectJson.h"
#include "core/ZTypeManager.h"
#include "math/vec3.h"
#include "support/CaptureOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
// Reads a file under the content source folder whole. A file that can't be opened gives an empty
// string and no error, so a caller that depends on the content has to check for that, as the
// worked example test does.
std::string ReadSource(const std::string& relative)
{
    // Binary mode keeps line endings as they are on disk; a translated "\r\n" would hide or create
    // differences in a byte for byte comparison.
    std::ifstream file(std::string(ZORVANE_CONTENT_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The worked example: one layer on the root, "Opacity" keyed 1 -> 0.2 over half a second.
ptr<ZAnimationDescriptor> FadeExample()
{
    ptr<ZAnimationDescriptor> descriptor(new ZAnimationDescriptor());
    descriptor->SetDuration(0.5f);
    ptr<ZAnimationLayer> layer(new ZAnimationLayer());
    ptr<ZAnimationChannelBase> channel = ZAnimationChannelBase::Create("Opacity", GetMetaData<float>());
    // CreateKey's result names the new key and goes straight into SetKeyValue, so each key is made
    // and filled in one statement.
    channel->SetKeyValue(channel->CreateKey(0.0f), Any(1.0f));
    // A key's interpolator shapes the stretch from that key to the next one, so the first key of
    // the two is the one that matters for this fade.
    channel->GetKeys()[0]->SetInterpolator(new ZInterpolatorLinear());
    channel->SetKeyValue(channel->CreateKey(0.5f), Any(0.2f));
    // The layer has to hold the channel itself: the local ptr is gone when the function returns,
    // while the descriptor is used long after.
    layer->AddChannel(channel.get());
    descriptor->AddLayer(layer.get());
    // The source path is one of the written members, so it must equal the one in the golden file
    // or the comparison fails.
    descriptor->SetSourcePath("fade.zan");
    return descriptor;
}

// The demo's coin: it bobs up and fades back and forth ("PingPong" on its animator) over two seconds.
ptr<ZAnimationDescriptor> CoinDrift()
{
    ptr<ZAnimationDescriptor> descriptor(new ZAnimationDescriptor());
    descriptor->SetName("coin drift");
    descriptor->SetDuration(2.0f);
    ptr<ZAnimationLayer> layer(new ZAnimationLayer());
    ptr<ZAnimationChannelBase> position = ZAnimationChannelBase::Create("Position", GetMetaData<vec3>());
    position->SetKeyValue(position->CreateKey(0.0f), Any(vec3(880, 560, 0)));
    position->SetKeyValue(position->CreateKey(2.0f), Any(vec3(880, 640, 0)));
    // Control A is level with the start and control B level with the end, both at half the time,
    // which makes a symmetric curve that leaves and arrives gently.
    auto* ease = new ZInterpolatorBezier();
    ease->SetControlA(vec2(0.5f, 0.0f));
    ease->SetControlB(vec2(0.5f, 1.0f));
    position->GetKeys()[0]->SetInterpolator(ease);
    ptr<ZAnimationChannelBase> opacity = ZAnimationChannelBase::Create("Opacity", GetMetaData<float>());
    opacity->SetKeyValue(opacity->CreateKey(0.0f), Any(1.0f));
    opacity->SetKeyValue(opacity->CreateKey(2.0f), Any(0.25f));
    // Opacity gets a straight line while Position is eased, so the written file covers both kinds
    // of interpolator.
    opacity->GetKeys()[0]->SetInterpolator(new ZInterpolatorLinear());
    layer->AddChannel(position.get());
    layer->AddChannel(opacity.get());
    descriptor->AddLayer(layer.get());
    descriptor->SetSourcePath("anims/coin.zan");
    return descriptor;
}

// Compares a content file with the text the engine writes for it; with ZORVANE_WRITE_CONTENT set in
// the environment the file is written from that text instead (how the demo's animations are made).
void ExpectContent(const std::string& relative, const std::string& text)
{
    // Only the presence of the variable counts, not its value. In this mode nothing is compared,
    // so a passing run says nothing about the files that were there before.
    if (std::getenv("ZORVANE_WRITE_CONTENT"))
    {
        // The temporary stream is flushed and closed at the end of this statement. It replaces the
        // old content, in binary so that a later comparison sees the same bytes, but it doesn't
        // create a missing folder.
        std::ofstream(std::string(ZORVANE_CONTENT_SOURCE_DIR) + "/" + relative, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(ReadSource(relative), text) << relative;
}

// Turns file text into a descriptor, or null when the text yields no object. Callers assert on the
// result before they use it.
ptr<ZAnimationDescriptor> Read(const std::string& text)
{
    Any value = DeserializeFromJson(text);
    // The ptr takes its hold while the Any is still alive; a raw pointer returned from here could
    // outlive the object.
    return ptr<ZAnimationDescriptor>(value.HasBox() ? AnyCast<ZAnimationDescriptor*>(value) : nullptr);
}

// Replaces each occurrence from left to right. The search goes on behind the inserted text, so a
// replacement that contains the searched text ends too: "aba" with "a" to "aa" gives "aabaa". The
// searched text must not be empty, as that would match at each position without end.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class AnimationFileTest : public ::testing::Test
{
protected:
    // Runs once before the first test here. Channels are created from type metadata and the reader
    // finds classes by the names under "Type", so the types have to be reflected before either is
    // used.
    static void SetUpTestSuite() { ZTypeManager::Instance().ReflectAllTypes(); }
};

TEST_F(AnimationFileTest, WorkedExampleIsWrittenByteForByte)
{
    const std::string golden = ReadSource("anims/fade.zan");
    // Stops here when the golden file is missing or unreadable, instead of comparing against an
    // empty string.
    ASSERT_FALSE(golden.empty());
    // The temporary ptr from FadeExample lives until the end of the whole statement, which keeps
    // the raw pointer valid while the text is made.
    EXPECT_EQ(SerializeToJson(Any(FadeExample().get())), golden);
    // And it reads back into the same file.
    ptr<ZAnimationDescriptor> read = Read(golden);
    ASSERT_TRUE(read);
    EXPECT_EQ(SerializeToJson(Any(read.get())), golden);
    // A borrowed pointer: the channel belongs to the tree under read, which stays alive to the end
    // of the test.
    ZAnimationChannelBase* channel = read->GetLayers()[0]->GetChannels()[0];
    // The text comparison can't show links inside the object tree, so the key's way back to its
    // channel is checked on its own.
    EXPECT_EQ(channel->GetKeys()[0]->GetChannel(), channel);
    // Kind 0 is what the linear interpolator reports, the one FadeExample puts on its first key.
    EXPECT_EQ(channel->GetKeys()[0]->GetInterpolator()->GetKind(), 0);
}

TEST_F(AnimationFileTest, DemoAnimationsAreWhatTheEngineWrites)
{
    ExpectContent("anims/coin.zan", SerializeToJson(Any(CoinDrift().get())));
}

// Derives the old layout from the golden file instead of storing a second one, then expects the
// object read from it to be written in the new layout, equal to the golden text.
TEST_F(AnimationFileTest, LegacyLayoutReadsTheSame)
{
    const std::string golden = ReadSource("anims/fade.zan");
    // The old layout: plain arrays under "Layers", "Channels" and "Keys".
    std::string legacy = golden;
    // The wrapper object around the array is cut away and the member loses its "m". The searched
    // text includes the writer's exact indentation, so a change to that indentation has to be
    // repeated here.
    legacy = Replace(legacy, "\"mLayers\": {\n        \"Type\": \"vector<ZAnimationLayer*>\",\n        \"Elements\": ",
                     "\"Layers\": ");
    legacy = Replace(legacy,
                     "\"mChannels\": {\n                    \"Type\": \"vector<ZAnimationChannelBase*>\",\n"
                     "                    \"Elements\": ",
                     "\"Channels\": ");
    legacy = Replace(legacy,
                     "\"mKeys\": {\n                                \"Type\": \"vector<ZAnimationKeyInterface*>\",\n"
                     "                                \"Elements\": ",
                     "\"Keys\": ");
    // Each vector object's closing brace follows its array's closing bracket.
    legacy = Replace(legacy, "]\n                            },", "],");
    // Indentation tells the three levels apart: the brace has 28 spaces for keys, 16 for channels
    // and 4 for layers. Each pattern matches its own level alone, since the newline must be
    // followed by exactly that many spaces.
    legacy = Replace(legacy, "]\n                },", "],");
    legacy = Replace(legacy, "]\n    },", "],");
    // A replacement that finds nothing changes nothing and reports nothing. This check catches it;
    // otherwise part of the text would still be in the new layout and the test would pass without
    // testing the old one.
    ASSERT_EQ(legacy.find("vector<"), std::string::npos) << legacy;
    ptr<ZAnimationDescriptor> read = Read(legacy);
    ASSERT_TRUE(read);
    EXPECT_EQ(SerializeToJson(Any(read.get())), golden);
}

TEST_F(AnimationFileTest, FloatText)
{
    const struct
    {
        float value;
        // At most five decimals and at least one: 0.123456 becomes 0.12345, where rounding would
        // give 0.12346, and 2 becomes 2.0. The float nearest to 0.7 lies slightly below it, yet
        // the text is 0.7 and not 0.69999. Negative zero keeps its sign.
        const char* text;
    } cases[] = {{2.0f, "2.0"}, {0.123456f, "0.12345"}, {0.7f, "0.7"}, {0.000001f, "0.0"}, {-0.0f, "-0.0"}};
    for (const auto& c : cases)
    {
        ptr<ZAnimationKey<float>> key(new ZAnimationKey<float>());
        key->SetEndValue(Any(c.value));
        const std::string text = SerializeToJson(Any(key.get()));
        // The comma and line break belong to the searched text, so extra digits such as 0.70 don't
        // pass as 0.7.
        EXPECT_NE(text.find(std::string("\"EndValue\": ") + c.text + ",\n"), std::string::npos) << text;
    }
    ptr<ZAnimationKey<int>> key(new ZAnimationKey<int>());
    key->SetEndValue(Any(3));
    // An int key writes its value without a decimal point.
    EXPECT_NE(SerializeToJson(Any(key.get())).find("\"EndValue\": 3,"), std::string::npos);
}

TEST_F(AnimationFileTest, InterpolatorsRoundTrip)
{
    ptr<ZAnimationChannel<float>> channel(new ZAnimationChannel<float>());
    channel->SetName("Rotation");
    channel->CreateKey(0.0f);
    channel->CreateKey(1.0f);
    // A new key comes with an interpolator, so null has to be set explicitly. It must survive the
    // round trip as null and not turn back into the default.
    channel->GetKeys()[0]->SetInterpolator(nullptr);
    ZInterpolatorBezier* curve = new ZInterpolatorBezier();
    curve->SetControlA(vec2(0.42f, 0.0f));
    channel->GetKeys()[1]->SetInterpolator(curve);
    const std::string text = SerializeToJson(Any(channel.get()));
    EXPECT_NE(text.find("\"Interpolator\": null"), std::string::npos) << text;
    Any read = DeserializeFromJson(text);
    // The object is still owned by read; copy only borrows it.
    auto* copy = AnyCast<ZAnimationChannelBase*>(read);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetKeysCount(), 2);
    EXPECT_FALSE(copy->GetKeys()[0]->GetInterpolator());
    auto* bezier = dynamic_cast<ZInterpolatorBezier*>(copy->GetKeys()[1]->GetInterpolator().get());
    ASSERT_NE(bezier, nullptr);
    // Compared with a tolerance because the written text carries no more than five decimals.
    EXPECT_NEAR(bezier->GetControlA().x, 0.42f, 1e-4f);
}

TEST_F(AnimationFileTest, ReadingSortsKeysAndAppliesTheSetters)
{
    // The keys stand out of order at 2.0, -0.5, 1.0 and 1.0, and several values are outside their
    // range, to show that reading applies the same limits as the setters.
    const std::string text = R"({"Type": "ZAnimationDescriptor", "Name": "", "Duration": -1.0,
        "mLayers": {"Type": "vector<ZAnimationLayer*>", "Elements": [
          {"Type": "ZAnimationLayer", "NodePath": "/A", "mChannels": {"Type": "vector<ZAnimationChannelBase*>",
           "Elements": [{"Type": "ZAnimationChannel<vec2>", "Name": "Anchor", "mKeys": {
             "Type": "vector<ZAnimationKeyInterface*>", "Elements": [
               {"Type": "ZAnimationKey<vec2>", "Time": 2.0, "EndValue": {"Type": "vec2", "x": 2.0, "y": 0.0}},
               {"Type": "ZAnimationKey<vec2>", "Time": -0.5, "EndValue": {"Type": "vec2", "x": 9.0, "y": 0.0}},
               {"Type": "ZAnimationKey<vec2>", "Time": 1.0, "EndValue": {"Type": "vec2", "x": 1.0, "y": 0.0},
                "Interpolator": {"Type": "ZInterpolatorBezier", "ControlA": {"Type": "vec2", "x": 1.5, "y": -0.2}}},
               {"Type": "ZAnimationKey<vec2>", "Time": 1.0, "EndValue": {"Type": "vec2", "x": 5.0, "y": 0.0}}
             ]}}]}}]}})";
    ptr<ZAnimationDescriptor> read = Read(text);
    ASSERT_TRUE(read);
    // An empty name is refused, so the one from the constructor stays.
    EXPECT_EQ(read->GetName(), "default");
    EXPECT_EQ(read->GetDuration(), 0.0f);
    ZAnimationChannelBase* channel = read->GetLayers()[0]->GetChannels()[0];
    ASSERT_EQ(channel->GetKeysCount(), 4);
    // The key at -0.5 moves to 0 and comes first. The two keys at 1.0 are both kept, in file
    // order, so x reads 9, 1, 5, 2.
    const float times[] = {0.0f, 1.0f, 1.0f, 2.0f};
    const float xs[] = {9.0f, 1.0f, 5.0f, 2.0f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(channel->GetKeyTime(i), times[i]) << i;
        EXPECT_EQ(AnyCast<vec2>(channel->GetKeys()[i]->GetEndValue()).x, xs[i]) << i;
    }
    // The curve belonged to the third key in the text and has to travel with it to index 1.
    auto* bezier = dynamic_cast<ZInterpolatorBezier*>(channel->GetKeys()[1]->GetInterpolator().get());
    ASSERT_NE(bezier, nullptr);
    // Control A is limited to the range 0 to 1 on both axes: 1.5 becomes 1 and -0.2 becomes 0.
    EXPECT_EQ(bezier->GetControlA().x, 1.0f);
    EXPECT_EQ(bezier->GetControlA().y, 0.0f);
}

TEST_F(AnimationFileTest, EmptyVectorsAreWrittenAsTheirTypeAlone)
{
    ptr<ZAnimationDescriptor> empty(new ZAnimationDescriptor());
    empty->SetDuration(2.0f);
    const std::string text = SerializeToJson(Any(empty.get()));
    // No "Elements" member is written for an empty vector, so the reader must accept its absence
    // and leave the vector empty.
    EXPECT_EQ(text, "{\n    \"Type\": \"ZAnimationDescriptor\",\n    \"mLayers\": {\n        \"Type\": "
                    "\"vector<ZAnimationLayer*>\"\n    },\n    \"SourcePath\": \"\",\n    \"Name\": \"default\",\n"
                    "    \"Duration\": 2.0\n}");
    ptr<ZAnimationDescriptor> read = Read(text);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->GetLayers().empty());
}

TEST_F(AnimationFileTest, HostileFilesGiveNoAnimation)
{
    ztest::MountedRoots roots;
    // The loader adds no line of its own: text that is not JSON and a document of another type read
    // without one (the readers have nothing to report), and give no animation.
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        {"broken.zan", "{\"Type\": \"ZAnimationDescriptor\", "},
        {"layer.zan", "{\"Type\": \"ZAnimationLayer\", \"NodePath\": \"\"}"},
        {"number.zan", "42"},
    };
    for (const auto& c : cases)
    {
        roots.content.Put(c.name, c.text);
        // Capturing starts after the file is put in place, so only output of the load itself is
        // compared.
        ztest::CaptureStdout capture;
        EXPECT_FALSE(LoadAnimationCached(c.name)) << c.name;
        EXPECT_EQ(capture.Finish(), "") << c.name;
        // A failed load leaves no entry behind, not even a null one.
        EXPECT_EQ(GetAnimationCache().count(c.name), 0u);
    }
    EXPECT_FALSE(LoadAnimationCached("missing.zan"));

    // Keys of another type (the reader's error line) and empty entries are dropped, the rest is kept.
    roots.content.Put("mixed.zan", R"({"Type": "ZAnimationDescriptor", "mLayers": {"Type": "vector<ZAnimationLayer*>",
        "Elements": [null, {"Type": "ZAnimationEventLayer"}, {"Type": "ZAnimationLayer", "mChannels": {
          "Type": "vector<ZAnimationChannelBase*>", "Elements": [null, {"Type": "ZAnimationChannel<float>",
            "Name": "Opacity", "mKeys": {"Type": "vector<ZAnimationKeyInterface*>", "Elements": [
              {"Type": "ZAnimationKey<int>", "Time": 0.0, "EndValue": 3}, null,
              {"Type": "ZAnimationKey<float>", "Time": 0.5, "EndValue": 0.5}]}}]}}]}})");
    ztest::CaptureStdout capture;
    ptr<ZAnimationDescriptor> mixed = LoadAnimationCached("mixed.zan");
    const std::string log = capture.Finish();
    ASSERT_TRUE(mixed) << log;
    // Of the three entries only the ZAnimationLayer is left: the null and the ZAnimationEventLayer
    // are gone.
    ASSERT_EQ(mixed->GetLayers().size(), 1u);
    ASSERT_EQ(mixed->GetLayers()[0]->GetChannels().size(), 1u);
    // The int key doesn't fit a float channel and the null is no key, which leaves the one at 0.5.
    EXPECT_EQ(mixed->GetLayers()[0]->GetChannels()[0]->GetKeysCount(), 1);
    EXPECT_NE(log.find("Deserializer: "), std::string::npos);
    EXPECT_EQ(log.find("empty layer"), std::string::npos) << log;

    // A key's "Offset" holds any value its key type takes and ignores the rest: a list of keys there
    // is dropped with the keys read into it (the leak checker sees any that stay).
    roots.content.Put("offset.zan", R"({"Type": "ZAnimationDescriptor", "mLayers": {"Type": "vector<ZAnimationLayer*>",
        "Elements": [{"Type": "ZAnimationLayer", "mChannels": {"Type": "vector<ZAnimationChannelBase*>", "Elements": [
          {"Type": "ZAnimationChannel<float>", "Name": "Opacity", "mKeys": {"Type": "vector<ZAnimationKeyInterface*>",
            "Elements": [{"Type": "ZAnimationKey<float>", "Time": 0.0, "EndValue": 0.5, "Offset": {
              "Type": "vector<ZAnimationKeyInterface*>", "Elements": [{"Type": "ZAnimationKey<float>", "Time": 1.0,
                "Interpolator": {"Type": "ZInterpolatorBezier"}}]}}]}}]}}]}})");
    ptr<ZAnimationDescriptor> offset = LoadAnimationCached("offset.zan");
    ASSERT_TRUE(offset);
    // The key nested under "Offset" must not find its way into the channel, so only the outer one
    // counts.
    ASSERT_EQ(offset->GetLayers()[0]->GetChannels()[0]->GetKeysCount(), 1);
    // The cache is shared by the whole process and would keep these descriptors alive beyond the
    // test.
    GetAnimationCache().clear();
}
} // namespace
