// Keys and channels: evaluation across the eight value types, missing interpolators, key lookup,
// the stable key order, key creation and the channel factory.
#include "animation/ZAnimationChannel.h"
#include "animation/ZInterpolatorLinear.h"
#include "core/ZTypeManager.h"
#include "math/ZColor.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Types are reflected once before the first test, since the channels and the type names checked
// here depend on the type data. Channel builds the input through the public key calls, and At
// reads a channel at one time.
class AnimationChannelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ZTypeManager::Instance().ReflectAllTypes(); }

    // A channel of T with keys (time, value) in the given order, each with the given interpolator.
    template <typename T>
    static ptr<ZAnimationChannel<T>> Channel(std::initializer_list<std::pair<float, T>> keys, bool linear = true)
    {
        ptr<ZAnimationChannel<T>> channel(new ZAnimationChannel<T>());
        for (const auto& [time, value] : keys)
        {
            // Keys may be given in any order: CreateKey returns the place where the key was sorted
            // in. That index is good only until the next key is created, so the value and the
            // interpolator are set right away.
            const int index = channel->CreateKey(time);
            channel->SetKeyValue(index, Any(value));
            // Without this the key keeps the Bezier curve it was created with.
            if (linear)
                static_cast<ZAnimationKey<T>*>(channel->GetKeys()[index])->SetInterpolator(new ZInterpolatorLinear());
        }
        return channel;
    }

    template <typename T>
    static T At(const ZAnimationChannel<T>& channel, float t, T start = T{})
    {
        // Evaluate may leave the value unwritten, so what comes back is then the start value;
        // tests pass an unlikely one to notice that.
        T value = start;
        channel.Evaluate(&value, t);
        return value;
    }
};

// Times outside the keys hold the nearest end value: -1 gives 0 and 2 gives 10. The default curve
// must give the same results as the linear one, for example 2.5 at 0.25.
TEST_F(AnimationChannelTest, FloatCases)
{
    const auto channel = Channel<float>({{0.0f, 0.0f}, {1.0f, 10.0f}});
    const auto bezier = Channel<float>({{0.0f, 0.0f}, {1.0f, 10.0f}}, false);
    const struct
    {
        float t, value;
    } cases[] = {{0.25f, 2.5f}, {-1.0f, 0.0f}, {2.0f, 10.0f}, {1.0f, 10.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(At(*channel, c.t), c.value) << c.t;
        EXPECT_FLOAT_EQ(At(*bezier, c.t), c.value) << "default curve at " << c.t;
    }
    // One key has no segment to blend, so its value holds at any time.
    const auto single = Channel<float>({{0.5f, 7.0f}});
    for (float t : {-3.0f, 0.5f, 9.0f})
        EXPECT_EQ(At(*single, t), 7.0f);
}

TEST_F(AnimationChannelTest, EvaluateAcrossTheValueTypes)
{
    // vec2 and vec3 per component.
    const auto v2 = Channel<vec2>({{0.0f, vec2(0, 0)}, {2.0f, vec2(4, -2)}});
    // The keys are 2 s apart, so time 1 is halfway: x goes from 0 to 2 and y from 0 to -1.
    EXPECT_EQ(At(*v2, 1.0f).x, 2.0f);
    EXPECT_EQ(At(*v2, 1.0f).y, -1.0f);
    const auto v3 = Channel<vec3>({{0.0f, vec3(1, 2, 3)}, {1.0f, vec3(3, 2, 1)}});
    const vec3 mid = At(*v3, 0.5f);
    EXPECT_EQ(mid.x, 2.0f);
    EXPECT_EQ(mid.y, 2.0f);
    EXPECT_EQ(mid.z, 2.0f);

    // int: blended in float, truncated toward zero.
    EXPECT_EQ(At(*Channel<int>({{0.0f, 0}, {1.0f, 3}}), 0.5f), 1);
    // Halfway to -3 is -1.5; truncation gives -1, where rounding down would give -2.
    EXPECT_EQ(At(*Channel<int>({{0.0f, 0}, {1.0f, -3}}), 0.5f), -1);

    // bool and strings step at the later key.
    const auto flag = Channel<bool>({{0.0f, false}, {1.0f, true}});
    for (float t : {-1.0f, 0.0f, 0.5f, 0.999f})
        EXPECT_FALSE(At(*flag, t)) << t;
    for (float t : {1.0f, 1.5f})
        EXPECT_TRUE(At(*flag, t)) << t;
    const auto text = Channel<std::string>({{0.0f, std::string("a")}, {1.0f, std::string("b")}});
    EXPECT_EQ(At(*text, 0.9f), "a");
    EXPECT_EQ(At(*text, 1.0f), "b");
    const auto wide = Channel<std::wstring>({{0.0f, std::wstring(L"x")}, {1.0f, std::wstring(L"y")}});
    EXPECT_EQ(At(*wide, 0.5f), L"x");
    EXPECT_EQ(At(*wide, 3.0f), L"y");

    // Colours blend and clamp.
    const auto colour = Channel<ZColor>({{0.0f, ZColor(1, 0, 0, 1)}, {1.0f, ZColor(0, 0, 1, 1)}});
    const ZColor half = At(*colour, 0.5f);
    EXPECT_FLOAT_EQ(half.r, 0.5f);
    EXPECT_FLOAT_EQ(half.g, 0.0f);
    EXPECT_FLOAT_EQ(half.b, 0.5f);
    EXPECT_FLOAT_EQ(half.a, 1.0f);
    // Both keys hold 2, so the blend is 2 as well and only the clamp can bring it to 1.
    const auto bright = Channel<ZColor>({{0.0f, ZColor(2, 2, 2, 2)}, {1.0f, ZColor(2, 2, 2, 2)}});
    EXPECT_FLOAT_EQ(At(*bright, 0.5f).r, 1.0f);
}

// A segment is blended by the interpolator of its earlier key. Clearing that of key 0 therefore
// affects only the times between 0 and 1: at 0.5 nothing is written and -42 stays, while 1.0 still
// gives 10 and 1.5 still gives 15.
TEST_F(AnimationChannelTest, MissingInterpolatorLeavesTheValueUntouched)
{
    auto channel = Channel<float>({{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}});
    channel->GetKeys()[0]->SetInterpolator(nullptr);
    EXPECT_EQ(At(*channel, 0.5f, -42.0f), -42.0f);
    EXPECT_EQ(At(*channel, 1.0f, -42.0f), 10.0f);
    EXPECT_EQ(At(*channel, 1.5f, -42.0f), 15.0f);
    // GetValueAt starts from the type's starting value.
    EXPECT_EQ(AnyCast<float>(channel->GetValueAt(0.5f)), 0.0f);
    // An empty channel gives the starting value too, and a colour starts opaque.
    EXPECT_EQ(AnyCast<ZColor>(ZAnimationChannel<ZColor>().GetValueAt(0.0f)).a, 1.0f);
}

TEST_F(AnimationChannelTest, EqualTimesKeepTheirOrder)
{
    // Sorted, the values are 0, 5, 7 and 9: the two keys at time 1 stay in the order in which they
    // were created.
    auto channel = Channel<float>({{1.0f, 5.0f}, {0.0f, 0.0f}, {1.0f, 7.0f}, {2.0f, 9.0f}});
    ASSERT_EQ(channel->GetKeysCount(), 4);
    EXPECT_EQ(channel->GetKeyTime(0), 0.0f);
    EXPECT_EQ(At(*channel, 1.0f), 5.0f);   // the first of the two at 1
    // Halfway between 7 at time 1 and 9 at time 2, which is 8; starting from the key with 5 would
    // give 7.
    EXPECT_EQ(At(*channel, 1.5f), 8.0f);   // the segment from the second one
    // A key created at an existing time stands right after it.
    EXPECT_EQ(channel->CreateKey(2.0f), 4);
    // Changing a time does not reorder until SortKeys.
    channel->GetKeys()[0]->SetTime(3.0f);
    EXPECT_EQ(channel->GetKeyTime(0), 3.0f);
    channel->SortKeys();
    EXPECT_EQ(channel->GetKeyTime(4), 3.0f);
    // The keys with 5 and 7 still share time 1, and the one with 5 still comes first, so the sort
    // must be stable.
    EXPECT_EQ(static_cast<ZAnimationKey<float>*>(channel->GetKeys()[0])->mEndValue, 5.0f);
}

// The greatest distance is inclusive and a tie goes to the earlier key: 1.5 is 0.5 away from both
// keys and finds the first. At 1.2 the nearest key is 0.2 away, more than the 0.1 allowed, so none
// is found. A negative distance means no limit, so 100 still finds the second key.
TEST_F(AnimationChannelTest, FindNearestKey)
{
    auto channel = Channel<float>({{1.0f, 0.0f}, {2.0f, 0.0f}});
    ZAnimationKeyInterface* first = channel->GetKeys()[0];
    ZAnimationKeyInterface* second = channel->GetKeys()[1];
    const struct
    {
        float t, max;
        ZAnimationKeyInterface* expected;
    } cases[] = {{1.5f, 0.5f, first}, {5.0f, 1.0f, nullptr}, {3.0f, 1.0f, second},
                 {100.0f, -1.0f, second}, {1.2f, 0.1f, nullptr}, {0.0f, 1.0f, first}};
    for (const auto& c : cases)
        EXPECT_EQ(channel->FindNearestKey(c.t, c.max), c.expected) << c.t << " within " << c.max;
    EXPECT_EQ(ZAnimationChannel<float>().FindNearestKey(0.0f, -1.0f), nullptr);
}

TEST_F(AnimationChannelTest, KeyTimesIndicesAndValues)
{
    auto channel = Channel<float>({{0.0f, 1.0f}});
    // An index out of range gives -1 on either side of the list.
    EXPECT_EQ(channel->GetKeyTime(-1), -1.0f);
    EXPECT_EQ(channel->GetKeyTime(1), -1.0f);
    const int early = channel->CreateKey(-2.0f);
    EXPECT_EQ(early, 0);
    EXPECT_EQ(channel->GetKeyTime(0), -2.0f);
    // CreateKey keeps a negative time, but SetTime raises it to 0, even when the time passed is
    // the one the key already has.
    channel->GetKeys()[0]->SetTime(-2.0f);
    EXPECT_EQ(channel->GetKeyTime(0), 0.0f);
    EXPECT_EQ(channel->GetKeys()[0]->GetChannel(), channel.get());

    // Three calls that must change nothing: an empty value, an index past the end, and a vec2
    // given to a float channel. The key, moved to index 1 by the earlier one, keeps its value of
    // 1.
    channel->SetKeyValue(1, Any());
    channel->SetKeyValue(5, Any(3.0f));
    channel->SetKeyValue(1, Any(vec2(3.0f, 4.0f)));
    EXPECT_EQ(static_cast<ZAnimationKey<float>*>(channel->GetKeys()[1])->mEndValue, 1.0f);

    // An index out of range is ignored; the next two calls remove both keys, as the second key
    // moves to index 0 after the first removal.
    channel->RemoveKey(7);
    channel->RemoveKey(0);
    channel->RemoveKey(0);
    EXPECT_EQ(channel->GetKeysCount(), 0);
    // Without keys Evaluate writes nothing, so the start value of 4 comes back.
    EXPECT_EQ(At(*channel, 0.0f, 4.0f), 4.0f);

    // New keys: zero values, opaque black colours, an identity Bezier of their own.
    ZAnimationKey<ZColor> colourKey;
    EXPECT_EQ(colourKey.mStartValue.a, 1.0f);
    EXPECT_EQ(colourKey.GetInterpolator()->GetKind(), 1);
    // Each key owns its curve, so changing the curve of one key cannot alter another.
    EXPECT_NE(colourKey.GetInterpolator(), ZAnimationKey<ZColor>().GetInterpolator());
}

// A key of another value type and a null key are both refused without an error. The casts from a
// channel's keys to ZAnimationKey<T> in these tests rely on that rule.
TEST_F(AnimationChannelTest, AChannelKeepsOnlyKeysOfItsOwnType)
{
    ZAnimationChannel<float> channel;
    ptr<ZAnimationKey<int>> stranger(new ZAnimationKey<int>());
    channel.AddKey(stranger.get());
    channel.AddKey(nullptr);
    EXPECT_EQ(channel.GetKeysCount(), 0);
}

TEST_F(AnimationChannelTest, CreateByValueType)
{
    const struct
    {
        ZMetaData* type;
        const char* name;
    } cases[] = {{GetMetaData<float>(), "ZAnimationChannel<float>"},   {GetMetaData<vec2>(), "ZAnimationChannel<vec2>"},
                 {GetMetaData<vec3>(), "ZAnimationChannel<vec3>"},     {GetMetaData<int>(), "ZAnimationChannel<int>"},
                 {GetMetaData<bool>(), "ZAnimationChannel<bool>"},
                 {GetMetaData<std::string>(), "ZAnimationChannel<string>"},
                 {GetMetaData<std::wstring>(), "ZAnimationChannel<wstring>"},
                 {GetMetaData<ZColor>(), "ZAnimationChannel<ZColor>"}};
    for (const auto& c : cases)
    {
        ptr<ZAnimationChannelBase> channel = ZAnimationChannelBase::Create("Opacity", c.type);
        // Stops the test on a null channel, which the next lines would dereference.
        ASSERT_TRUE(channel) << c.name;
        EXPECT_EQ(channel->GetMetaData()->GetTypeName(), c.name);
        EXPECT_EQ(channel->GetName(), "Opacity");
    }
    // A type outside the eight gives null, whether it is a plain number type, a reflected class or
    // no type at all, so callers have to check the result.
    EXPECT_FALSE(ZAnimationChannelBase::Create("x", GetMetaData<double>()));
    EXPECT_FALSE(ZAnimationChannelBase::Create("x", GetMetaData<ZAnimationChannelBase>()));
    EXPECT_FALSE(ZAnimationChannelBase::Create("x", nullptr));
}
} // namespace
