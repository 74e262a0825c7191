/*
 * Checks JSON parsing with error positions, limits on nesting, the upgrade of old array members to
 * typed containers, and the writer's text for floats and strings. ParseJsonDocument accepts any
 * depth, so its result must pass JsonDepthExceeds before recursive code walks it;
 * ParseJsonDocumentWithin does both in one call. Documents are compared as compact text, which
 * itself needs a recursive walk and is therefore kept to shallow ones. Writer tests send their
 * output to a string buffer and compare the exact characters.
 */
#include "core/JsonDocument.h"
#include "support/CaptureOutput.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace
{
// Accept descends recursively, one level of calls for each level of nesting, so a very deep
// document would exhaust the stack here.
std::string Compact(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

std::string Upgraded(const std::string& text)
{
    rapidjson::Document document;
    std::string error;
    EXPECT_TRUE(ParseJsonDocument(text, document, error)) << error;
    // The document's own allocator is passed so that members added by the upgrade live as long as
    // the document does.
    UpgradeLegacyArrays(document, document.GetAllocator());
    return Compact(document);
}
} // namespace

TEST(JsonDocument, ParsesOneValueAndNamesWhereItFails)
{
    struct Case { std::string text; bool ok; const char* error; };
    // Lines and columns count from 1 and point at the place where parsing stopped. In the first
    // failing text the object takes columns 1 to 8 and a space column 9, so the stray word is
    // reported at column 10. For "[1, 2" the position is column 6, just past the last character.
    const Case cases[] = {
        {"{\"a\": [1, 2.5, true, null, \"x\"]}", true, ""},
        {"  3  \n", true, ""},
        {"{\"a\": 1} trailing", false, "The document root must not be followed by other values. (line 1, column 10)"},
        {"{\"a\": 1,\n  \"b\" 2}", false, "Missing a colon after a name of object member. (line 2, column 7)"},
        {"", false, "The document is empty. (line 1, column 1)"},
        {"[1, 2", false, "Missing a comma or ']' after an array element. (line 1, column 6)"},
        {std::string("1\0", 2), true, ""},  // the parser's text ends at a NUL byte
    };
    for (const Case& c : cases)
    {
        rapidjson::Document document;
        std::string error;
        EXPECT_EQ(ParseJsonDocument(c.text, document, error), c.ok) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(JsonDocument, HundredThousandBracketsNeitherOverflowNorPassTheDepthLimit)
{
    // Unclosed brackets must end in an ordinary parse error; a parser that called itself for each
    // bracket could run out of stack first.
    const std::string deep(100000, '[');
    rapidjson::Document document;
    std::string error;
    EXPECT_FALSE(ParseJsonDocument(deep, document, error));

    const std::string closed = std::string(100000, '[') + std::string(100000, ']');
    ASSERT_TRUE(ParseJsonDocument(closed, document, error)) << error;
    // The depth check has to stay within the stack as well, since it is given the very documents
    // it is meant to reject.
    EXPECT_TRUE(JsonDepthExceeds(document, kMaxJsonDepth));
    UpgradeLegacyArrays(document, document.GetAllocator());  // arrays at the root are left alone

    // Each round adds an object and an array, so the text nests 200000 levels deep and runs
    // through a member name that the upgrade knows. UpgradeLegacyArrays is not called on this one.
    std::string objects;
    for (int i = 0; i < 100000; ++i)
        objects += "{\"Childs\":[";
    objects += std::string(1, '1');
    for (int i = 0; i < 100000; ++i)
        objects += "]}";
    ASSERT_TRUE(ParseJsonDocument(objects, document, error)) << error;
    EXPECT_TRUE(JsonDepthExceeds(document, kMaxJsonDepth));
}

TEST(JsonDocument, DepthCountsEveryObjectAndArrayLevel)
{
    struct Case { const char* text; int depth; };
    // A lone value counts as depth 1, the same as an empty array, and plain values inside a
    // container add no level. {"a": {"b": [1]}} has two objects and one array, hence 3.
    const Case cases[] = {
        {"1", 1}, {"[]", 1}, {"[[]]", 2}, {"{\"a\": {\"b\": [1]}}", 3}, {"[1, [2, [3]], {}]", 3},
    };
    for (const Case& c : cases)
    {
        rapidjson::Document document;
        std::string error;
        ASSERT_TRUE(ParseJsonDocument(c.text, document, error)) << c.text;
        // The limit is inclusive: a document of depth 3 does not exceed 3 but does exceed 2.
        EXPECT_FALSE(JsonDepthExceeds(document, c.depth)) << c.text;
        EXPECT_TRUE(c.depth == 1 || JsonDepthExceeds(document, c.depth - 1)) << c.text;
    }
}

// The bounded parse answers as the heap parse and the depth check together: the same document, the
// same errors at the same places, and "too deep" only for texts that parse.
TEST(JsonDocument, BoundedParseAnswersAsTheHeapParseAndTheDepthCheck)
{
    struct Case { std::string text; int limit; JsonParseResult result; };
    // "[[[1]]]" has depth 3, so it parses with limit 3 and is too deep with limit 2. Without its
    // last bracket it is Failed even with limit 2, so the bounded parser must read on to the end
    // after passing the limit before it can answer TooDeep. In the text with a NUL, the bracket
    // behind the NUL is not read.
    const Case cases[] = {
        {"{\"a\": [1, 2.5, true, null, \"x\"], \"b\": {\"c\": -3}}", 2, JsonParseResult::Parsed},
        {"[[[1]]]", 3, JsonParseResult::Parsed},
        {"[[[1]]]", 2, JsonParseResult::TooDeep},
        {"[[[[]]], {\"a\": {}}]", 3, JsonParseResult::TooDeep},
        {"[{\"a\": {\"b\": 1}}]", 2, JsonParseResult::TooDeep},
        {"  3  \n", 1, JsonParseResult::Parsed},
        // broken texts fail whether or not they nest too deep, with the heap parser's message
        {"[[[1]]] trailing", 2, JsonParseResult::Failed},
        {"[[[1]]", 2, JsonParseResult::Failed},
        {"[[[1]]", 5, JsonParseResult::Failed},
        {"{\"a\": 1,\n  \"b\" 2}", 4, JsonParseResult::Failed},
        {"", 4, JsonParseResult::Failed},
        {std::string("[1]\0[", 5), 4, JsonParseResult::Parsed},
        {std::string(100000, '['), kMaxJsonDepth, JsonParseResult::Failed},
        {std::string(100000, '[') + std::string(100000, ']'), kMaxJsonDepth, JsonParseResult::TooDeep},
        {std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']'), kMaxJsonDepth, JsonParseResult::Parsed},
    };
    for (const Case& c : cases)
    {
        // Keeps failure messages short for the inputs of 100000 brackets and more.
        const std::string shown = c.text.substr(0, 40);
        rapidjson::Document heap;
        std::string heapError;
        const bool heapParsed = ParseJsonDocument(c.text, heap, heapError);

        rapidjson::Document bounded;
        std::string error;
        const JsonParseResult result = ParseJsonDocumentWithin(c.text, c.limit, bounded, error);
        EXPECT_EQ(result, c.result) << shown;
        // This also covers TooDeep, where the heap parser succeeds: the error text must match that
        // success, so callers have to tell the case by the result.
        EXPECT_EQ(error, heapError) << shown;
        EXPECT_EQ(result == JsonParseResult::Failed, !heapParsed) << shown;
        if (heapParsed)
        {
            EXPECT_EQ(result == JsonParseResult::TooDeep, JsonDepthExceeds(heap, c.limit)) << shown;
        }
        if (result == JsonParseResult::Parsed)  // (writing recurses: only documents within the limit)
        {
            EXPECT_EQ(Compact(bounded), Compact(heap)) << shown;
        }
    }
}

TEST(JsonDocument, LegacyArraysBecomeContainersAtTheEnd)
{
    struct Case { const char* before; const char* after; };
    // The old member is removed and its "m" name is appended after the remaining members, as
    // "Name" before "mChilds" shows in the first row. The array moves unchanged in order into
    // "Elements", beside a "Type" text chosen by the old name. Objects inside a moved array are
    // upgraded in turn, which is why the inner node changes too.
    const Case cases[] = {
        {R"({"Type":"ZNode2D","Childs":[{"Type":"ZNode2D","Childs":[]}],"Name":"a"})",
         R"({"Type":"ZNode2D","Name":"a","mChilds":{"Type":"vector<ZNode2D*>","Elements":[)"
         R"({"Type":"ZNode2D","mChilds":{"Type":"vector<ZNode2D*>","Elements":[]}}]}})"},
        {R"({"Layers":[1]})", R"({"mLayers":{"Type":"vector<ZAnimationLayer*>","Elements":[1]}})"},
        {R"({"Channels":[]})", R"({"mChannels":{"Type":"vector<ZAnimationChannelBase*>","Elements":[]}})"},
        {R"({"Keys":[2],"x":1})", R"({"x":1,"mKeys":{"Type":"vector<ZAnimationKeyInterface*>","Elements":[2]}})"},
        // only the first legacy member of an object is upgraded
        {R"({"Childs":[],"Keys":[]})", R"({"Keys":[],"mChilds":{"Type":"vector<ZNode2D*>","Elements":[]}})"},
        // a legacy name that is not an array, or a name differing in case, stays
        {R"({"Childs":{"a":1},"childs":[]})", R"({"Childs":{"a":1},"childs":[]})"},
        // members that were not upgraded are not looked into
        {R"({"mChilds":{"Elements":[{"Childs":[]}]}})", R"({"mChilds":{"Elements":[{"Childs":[]}]}})"},
        {R"([{"Childs":[]}])", R"([{"Childs":[]}])"},
        {R"("Childs")", R"("Childs")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Upgraded(c.before), c.after) << c.before;
}

TEST(JsonWriter, FloatsKeepAPointAndAtMostFiveDecimals)
{
    struct Case { float value; const char* text; };
    // Digits after the fifth decimal are cut, not rounded: 0.123456 gives 0.12345, where rounding
    // would give 0.12346. Cutting turns 1e-6 into 0.0. Whole numbers get ".0" so they still read
    // as floating values, and the sign of negative zero is kept.
    const Case cases[] = {
        {1.0f, "1.0"},       {0.5f, "0.5"},        {0.1f, "0.1"},      {0.123456f, "0.12345"},
        {0.987654f, "0.98765"}, {0.0f, "0.0"},     {-0.0f, "-0.0"},    {1e-6f, "0.0"},
        {-5.25f, "-5.25"},   {123456.0f, "123456.0"}, {1e30f, "1e30"},
        // The float's own digits: 0.06f is not cut to 0.05999 (what its widened double would give),
        // and what is written reads back to a float written the same way.
        {0.06f, "0.06"},     {0.05999f, "0.05999"}, {0.9f, "0.9"},     {285.5772f, "285.5772"},
    };
    for (const Case& c : cases)
    {
        rapidjson::StringBuffer buffer;
        ZJsonWriter writer(buffer);
        writer.WriteFloat(c.value);
        EXPECT_STREQ(buffer.GetString(), c.text) << c.value;
    }
}

// Whatever way a float takes, its text is the writer's text of the double its shortest digits read back
// to. Binary fractions are where a short cut could go wrong: 2097152.25 has a shorter decimal
// (2097152.2) within its rounding interval, 0.25 has none.
TEST(JsonWriter, AFloatIsWrittenAsTheDoubleOfItsShortestDigits)
{
    // Hand-picked edges: exact binary fractions, the largest and smallest normal floats, and the
    // surroundings of 2^24 = 16777216, beyond which a float can no longer hold every whole number.
    std::vector<float> values = {0.25f, 0.75f, 24.25f, 1.125f, 0.0078125f, 2097152.25f, 1048576.75f, 8388607.5f,
                                 16777215.0f, 16777216.0f, 16777218.0f, 3.0e9f, 0.1f, 0.06f, 1e-3f,
                                 std::numeric_limits<float>::max(), std::numeric_limits<float>::min()};
    // Sweeps 8193 integers over five scales, 40965 values, mixing exact fractions with ones that
    // have no finite binary form.
    for (int i = -4096; i <= 4096; ++i)
        for (float scale : {1.0f / 256.0f, 1.0f / 3.0f, 1.0f, 1021.0f, 65537.0f})
            values.push_back(static_cast<float>(i) * scale);
    // Adds six fractions to each power of two up to 2^23. At the top the fraction no longer fits:
    // floats there are 1 apart, so 8388608.5 rounds to 8388608.
    for (int bits = 0; bits < 24; ++bits)
        for (float fraction : {0.5f, 0.25f, 0.125f, 0.0625f, 0.375f, 0.00390625f})
            values.push_back(std::ldexp(1.0f, bits) + fraction);
    for (float value : values)
    {
        char digits[32];
        // to_chars without a precision gives the shortest digits that read back to the same float.
        // It writes no terminator, so one byte is held back for the NUL that strtod needs.
        const auto written = std::to_chars(digits, digits + sizeof(digits) - 1, value);
        *written.ptr = '\0';
        rapidjson::StringBuffer expected;
        {
            ZJsonWriter reference(expected);
            // The expected text takes the long way through strtod and the writer's Double,
            // independent of any quicker route inside WriteFloat.
            reference.Double(std::strtod(digits, nullptr));
        }
        rapidjson::StringBuffer actual;
        {
            ZJsonWriter writer(actual);
            writer.WriteFloat(value);
        }
        // ASSERT ends the test at the first mismatch instead of reporting up to about 41,000 of
        // them.
        ASSERT_STREQ(actual.GetString(), expected.GetString()) << digits;
    }
}

TEST(JsonWriter, NonFiniteFloatsBecomeZeroWithAnErrorLine)
{
    for (float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()})
    {
        rapidjson::StringBuffer buffer;
        ztest::CaptureStdout capture;
        {
            ZJsonWriter writer(buffer);
            writer.StartArray();
            writer.WriteFloat(value);
            writer.EndArray();
        }
        const std::string log = capture.Finish();
        // JSON has no notation for NaN or infinity; writing 0.0 keeps the array valid and its
        // element count unchanged.
        EXPECT_EQ(std::string(buffer.GetString()), "[\n    0.0\n]");
        // rfind with start position 0 can only match at the beginning, so this is a prefix test.
        // The rest of the line, which depends on the value, is left open.
        EXPECT_EQ(log.rfind("[ERR] Serializer: a float that is not finite (", 0), 0u) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

TEST(JsonWriter, StringsEndAtTheFirstNulAndAreEscaped)
{
    rapidjson::StringBuffer buffer;
    ZJsonWriter writer(buffer);
    // The length of 10 takes in the NUL at index 6 and three bytes after it, so the missing tail
    // is the writer's doing and not the string constructor's.
    writer.WriteString(std::string("a\"b\\\n\x01\0tail", 10));
    EXPECT_STREQ(buffer.GetString(), "\"a\\\"b\\\\\\n\\u0001\"");
}
