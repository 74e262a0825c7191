/*
 * Checks how text is turned into bools, numbers, component lists and wide strings and back again,
 * and that the shared random generator follows the sequence of one fixed seed. Tables of inputs
 * and expected results drive much of it, with the edge cases as rows. The readers fail in two
 * ways: FromString<int> throws when it finds no digits or the value does not fit, while ParseInt
 * and ParseFloat fall back to zero or, for ints, the nearest limit. The locale and generator tests
 * touch process-wide state, so the first restores what it found and the second works from whatever
 * position it meets.
 */
#include "core/StringConversions.h"
#include "math/ZRandom.h"

#include <gtest/gtest.h>

#include <locale>
#include <cmath>
#include <limits>
#include <stdexcept>

TEST(StringConversions, BoolReadsOnlyTheExactWordTrue)
{
    struct Case { const char* text; bool expected; };
    const Case cases[] = {
        {"true", true}, {"True", false}, {"TRUE", false}, {"1", false}, {" true", false}, {"yes", false}, {"", false},
    };
    for (const Case& c : cases)
    {
        // Starting from the opposite of the expected value makes a call that never writes its
        // result fail the case.
        bool out = !c.expected;
        FromString<bool>(c.text, out);
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(StringConversions, IntReadsLikeStoiAndThrowsOnNoDigitsOrOverflow)
{
    // The text is a std::string so that one case can hold a NUL: its five characters are 1, 5,
    // NUL, 9, 9, and reading stops at the NUL with 15. The lowest int is written as a subtraction
    // because 2147483648 does not fit in an int before the minus applies.
    struct Case { std::string text; int expected; };
    const Case cases[] = {
        {"42abc", 42}, {"  -7", -7}, {"+12", 12}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {std::string("15\0" "99", 5), 15},
    };
    for (const Case& c : cases)
    {
        int out = 0;
        FromString<int>(c.text, out);
        EXPECT_EQ(out, c.expected) << c.text;
    }

    // The 5 must survive all four failures: a throwing read leaves the caller's variable as it
    // was.
    int out = 5;
    EXPECT_THROW(FromString<int>("abc", out), std::invalid_argument);
    EXPECT_THROW(FromString<int>("", out), std::invalid_argument);
    EXPECT_THROW(FromString<int>("3000000000", out), std::out_of_range);
    EXPECT_THROW(FromString<int>("-2147483649", out), std::out_of_range);
    EXPECT_EQ(out, 5);
}

TEST(StringConversions, FloatReadsLikeStrtof)
{
    struct Case { const char* text; float expected; };
    const Case cases[] = {
        {"2.5abc", 2.5f}, {"1e3", 1000.0f}, {"abc", 0.0f}, {"", 0.0f}, {"  -0.25", -0.25f}, {"0x10", 16.0f},
    };
    for (const Case& c : cases)
    {
        // No case expects -1, so the 0 for "abc" and for the empty text has to be written by the
        // call. Here text without a number is a zero, not an exception as for int.
        float out = -1.0f;
        FromString<float>(c.text, out);
        EXPECT_FLOAT_EQ(out, c.expected) << c.text;
    }
    // 1e60 is beyond the float range (about 3.4e38) and becomes infinity instead of throwing.
    float out = 0.0f;
    FromString<float>("1e60", out);
    EXPECT_TRUE(std::isinf(out) && out > 0);
    FromString<float>("-inf", out);
    EXPECT_TRUE(std::isinf(out) && out < 0);
    FromString<float>("nan", out);
    EXPECT_TRUE(std::isnan(out));
}

TEST(StringConversions, NumbersToTextUseSixSignificantDigits)
{
    // Values are kept as double, and asFloat picks which conversion runs; 1e-300 has to stay a
    // double since it would become 0 as a float. 123456 just fits six digits, while 1234567 is
    // rounded to 1.23457e+06. Exponent form also starts below 0.0001, so 0.00001 gives 1e-05.
    struct Case { double value; bool asFloat; const char* expected; };
    const Case cases[] = {
        {0.1, true, "0.1"},         {100, true, "100"},       {1234567, true, "1.23457e+06"},
        {0.00001, false, "1e-05"},  {0.0001, false, "0.0001"}, {0.5, true, "0.5"},
        {1, true, "1"},             {-2.75, false, "-2.75"},   {123456, true, "123456"},
        {1e-300, false, "1e-300"},  {-0.0, true, "-0"},
    };
    for (const Case& c : cases)
    {
        const std::string text = c.asFloat ? ToString<float>(static_cast<float>(c.value)) : ToString<double>(c.value);
        EXPECT_EQ(text, c.expected) << c.value;
    }
    EXPECT_EQ(ToString<float>(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(ToString<int>(-15), "-15");
    EXPECT_EQ(IntToString(2147483647), "2147483647");
    EXPECT_EQ(ToString<unsigned>(4294967295u), "4294967295");
    EXPECT_EQ(ToString<bool>(true), "true");
    EXPECT_EQ(ToString<bool>(false), "false");
}

namespace
{
// Under this facet a stream would write 2.5 as "2,5" and 1234567 as "1.234.567", so any conversion
// that follows the global locale shows up. The locale built from it owns the facet and deletes it.
struct DecimalComma : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};
} // namespace

TEST(StringConversions, TextFormsIgnoreTheGlobalLocale)
{
    // A global locale with a decimal comma and grouping must change neither writing nor reading.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    // Results are collected while the facet is in force and compared only after the old locale is
    // back, so the checks and their messages run under the usual one.
    const std::string written = ToString<float>(2.5f);
    const std::string big = ToString<int>(1234567);
    const float parsed = ParseFloat("2.5");
    float components[2];
    ParseFloats("1.5 2.5", components, 2);
    std::locale::global(previous);
    EXPECT_EQ(written, "2.5");
    EXPECT_EQ(big, "1234567");
    EXPECT_FLOAT_EQ(parsed, 2.5f);
    EXPECT_FLOAT_EQ(components[1], 2.5f);
}

TEST(StringConversions, ParseFloatAndParseIntGiveZeroOrTheNearestLimit)
{
    EXPECT_FLOAT_EQ(ParseFloat("abc"), 0.0f);
    EXPECT_FLOAT_EQ(ParseFloat(" 3.25 rest"), 3.25f);
    EXPECT_FLOAT_EQ(ParseFloat(""), 0.0f);
    EXPECT_EQ(ParseInt("abc"), 0);
    EXPECT_EQ(ParseInt(" -12x"), -12);
    EXPECT_EQ(ParseInt("99999999999"), std::numeric_limits<int>::max());
    EXPECT_EQ(ParseInt("-99999999999"), std::numeric_limits<int>::min());
}

TEST(StringConversions, ComponentsReadInOrderAndStopAtTheFirstBadOne)
{
    // In "1 x 3" the second component cannot be read, so it and the one after it become 0; the 3
    // is not picked up.
    struct Case { const char* text; int count; float expected[4]; };
    const Case cases[] = {
        {"1 2", 2, {1, 2}},          {"1 2 3", 2, {1, 2}},     {"3", 2, {3, 0}},
        {"", 2, {0, 0}},             {"1 x 3", 3, {1, 0, 0}},  {"1 0 0 1", 4, {1, 0, 0, 1}},
        {"\t0.5\n-2 ", 2, {0.5f, -2}}, {"1 2 3 4 5", 4, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        // The 9s separate written from untouched slots: the first count entries must be
        // overwritten, even if only with 0, and the rest must still be 9.
        float out[4] = {9, 9, 9, 9};
        ParseFloats(c.text, out, c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_FLOAT_EQ(out[i], c.expected[i]) << c.text << " component " << i;
        for (int i = c.count; i < 4; ++i)
            EXPECT_FLOAT_EQ(out[i], 9.0f) << "written past the count";
    }
    const float values[] = {1.0f, -0.5f, 0.1f};
    EXPECT_EQ(FloatsToString(values, 2), "1 -0.5");
    EXPECT_EQ(FloatsToString(values, 3), "1 -0.5 0.1");
}

TEST(StringConversions, TrimAndTokenize)
{
    EXPECT_EQ(Trim("  a b \t"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Trim("\r\n\v\fx\f"), "x");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");

    using Pieces = std::vector<std::string>;
    // Blanks go only at the two ends of the whole text, not around each piece, so "a " and " b "
    // keep theirs. The empty piece between the two commas is dropped.
    EXPECT_EQ(TokenizeString(" a , b ,,c ", ','), (Pieces{"a ", " b ", "c"}));
    EXPECT_EQ(TokenizeString("", ','), Pieces{});
    EXPECT_EQ(TokenizeString(",,,", ','), Pieces{});
    EXPECT_EQ(TokenizeString("one", ','), Pieces{"one"});
    EXPECT_EQ(TokenizeString("a;b;", ';'), (Pieces{"a", "b"}));
}

TEST(StringConversions, Utf8ToWideDecodesAndReplacesWhatItCannot)
{
    // A sequence that cannot be decoded gives one underscore per rejected byte, and reading
    // resumes at the next byte: E2, A, BA becomes "_A_". Some literals are split because a hex
    // escape would otherwise swallow the following A as another digit.
    struct Case { std::string bytes; std::wstring expected; };
    const Case cases[] = {
        {"abc", L"abc"},
        {"\xC3\xA9", std::wstring(1, wchar_t(0xE9))},
        {"\xE2\x98\xBA", std::wstring(1, wchar_t(0x263A))},
        {"\xF0\x9F\x98\x80", L"____"},                    // four-byte sequence
        {"\x80x", L"_x"},                                 // stray continuation byte
        {"\xF8\xFF", L"__"},
        {"a\xC3", L"a_"},                                 // cut short at the end
        {"\xE2\x98", L"__"},                              // cut short at the end
        {"\xC3" "A", L"_A"},                              // continuation missing
        {"\xE2" "A\xBA", L"_A_"},
        {std::string("ab\0cd", 5), L"ab"},                // stops at NUL
        {std::string("\xC3\0\xA9", 3), L"_"},             // NUL inside a sequence is not consumed
        {"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UTF8ToWide(c.bytes), c.expected) << "case of " << c.bytes.size() << " bytes";
}

TEST(StringConversions, WideToUtf8EncodesUpToThreeBytes)
{
    // 0x7FF is the last value that fits two bytes. Values needing more than three bytes, and
    // negative ones, become a single question mark.
    struct Case { std::wstring wide; std::string expected; };
    const Case cases[] = {
        {L"abc", "abc"},
        {std::wstring(1, wchar_t(0xE9)), "\xC3\xA9"},
        {std::wstring(1, wchar_t(0x7FF)), "\xDF\xBF"},
        {std::wstring(1, wchar_t(0x263A)), "\xE2\x98\xBA"},
        {std::wstring(1, wchar_t(0xD800)), "\xED\xA0\x80"},   // surrogates are encoded as they are
        {std::wstring(1, wchar_t(0x1F600)), "?"},
        {std::wstring(1, wchar_t(-5)), "?"},
        {std::wstring(L"ab\0cd", 5), "ab"},
        {L"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WideToUTF8(c.wide), c.expected);

    // The round trip is lossless only because each character here needs at most three bytes.
    const std::string mixed = "h\xC3\xA9llo \xE2\x98\xBA";
    EXPECT_EQ(WideToUTF8(UTF8ToWide(mixed)), mixed);
}

TEST(RandomGenerator, IsOneSharedStreamSeededWith5489)
{
    // Whatever was drawn before this test, the shared state lies on the sequence of seed 5489.
    const std::mt19937 current = GetRandomGenerator();
    // A fresh engine is stepped until its state equals the copy taken above, which draws nothing
    // from the shared one. The cap of 10000 ends the loop if the states never meet.
    std::mt19937 fromSeed(5489u);
    int draws = 0;
    while (!(fromSeed == current) && draws < 10000)
    {
        fromSeed.discard(1);
        ++draws;
    }
    ASSERT_TRUE(fromSeed == current) << "the generator is not on the 5489 sequence";

    // The reference engine gives the next value first and the shared one must match it. The second
    // comparison fetches the generator anew, so it would fail if each call returned a fresh copy.
    const unsigned expected = fromSeed();
    EXPECT_EQ(GetRandomGenerator()(), expected);
    EXPECT_EQ(GetRandomGenerator()(), fromSeed()) << "every caller draws from the same stream";
}
