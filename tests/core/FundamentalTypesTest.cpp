/*
 * Checks what the type registry knows about basic types: names, sizes, constructors and the
 * conversions between them. The fixture has the registry reflect its types before each test,
 * because lookups by name and conversions depend on it. Values are boxed in an Any and taken out
 * as another type with AnyCast, which applies a registered conversion when the types differ.
 * Conversions are direct and one-way, and a missing one throws std::runtime_error. The same
 * conversions also serve arguments of a constructor called through its ZFunction, but not
 * assignment to an existing box.
 */
#include "core/Any.h"
#include "core/RegisterType.h"
#include "core/ZTypeManager.h"
#include "math/ZColor.h"
#include "math/ZInterval.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>

namespace
{
class FundamentalTypes : public ::testing::Test
{
protected:
    // Runs again for every test of the fixture, so ReflectAllTypes has to bear repeated calls in
    // one process.
    void SetUp() override { ZTypeManager::Instance().ReflectAllTypes(); }
};

// Asking for a type other than the boxed one is what triggers the conversion under test.
template <typename T>
T As(const Any& value)
{
    return AnyCast<T>(value);
}

std::string Text(const Any& value)
{
    return AnyCast<std::string>(value);
}
} // namespace

TEST_F(FundamentalTypes, AreRegisteredUnderTheirShortNamesWithTheirSizes)
{
    struct Case { const char* name; ZMetaData* meta; uint64_t size; };
    // The sizes assume a platform with an 8-byte size_t and a 4-byte wchar_t, such as 64-bit
    // Linux; with a 2-byte wchar_t that row would fail.
    const Case cases[] = {
        {"float", GetMetaData<float>(), 4},       {"int", GetMetaData<int>(), 4},
        {"uint16_t", GetMetaData<uint16_t>(), 2}, {"size_t", GetMetaData<size_t>(), 8},
        {"double", GetMetaData<double>(), 8},     {"string", GetMetaData<std::string>(), sizeof(std::string)},
        {"char", GetMetaData<char>(), 1},         {"wchar_t", GetMetaData<wchar_t>(), 4},
        {"bool", GetMetaData<bool>(), 1},         {"ZTypeManager", GetMetaData<ZTypeManager>(), sizeof(ZTypeManager)},
        {"ZColor", GetMetaData<ZColor>(), 16},    {"ZInterval", GetMetaData<ZInterval>(), 8},
    };
    for (const Case& c : cases)
    {
        // Compares record addresses: the lookup by name and the lookup by C++ type must lead to
        // the same ZMetaData object.
        EXPECT_EQ(ZTypeManager::Instance().FindByName(c.name), c.meta) << c.name;
        EXPECT_EQ(c.meta->GetTypeName(), c.name);
        EXPECT_EQ(c.meta->GetSize(), c.size) << c.name;
    }
    // Only results of conversions: never registered, they keep their compiler names.
    EXPECT_NE(GetMetaData<unsigned>()->GetTypeName(), "unsigned int");
    EXPECT_EQ(ZTypeManager::Instance().FindByName(GetMetaData<std::wstring>()->GetTypeName()), nullptr);
}

TEST_F(FundamentalTypes, ConversionsToText)
{
    struct Case { Any value; const char* text; };
    // Floating values keep six significant digits, so 1234567 becomes 1.23457e+06, and 0.00001
    // switches to an exponent while 0.0001 does not. The size_t rows show that values beyond 32
    // bits and beyond the signed int range print whole. Wide characters become UTF-8, 0xE9 giving
    // the two bytes C3 A9, but 0x1F600 lies above 0xFFFF and gives "?".
    const Case cases[] = {
        {Any(0.1f), "0.1"},
        {Any(100.0f), "100"},
        {Any(1234567.0f), "1.23457e+06"},
        {Any(0.00001), "1e-05"},
        {Any(0.0001), "0.0001"},
        {Any(-15), "-15"},
        {Any(uint16_t(65535)), "65535"},
        {Any(size_t((1ull << 32) + 5)), "4294967301"},
        {Any(size_t(1ull << 31)), "2147483648"},
        {Any(char('A')), "A"},
        {Any(wchar_t(0xE9)), "\xC3\xA9"},
        {Any(wchar_t(0x263A)), "\xE2\x98\xBA"},
        {Any(wchar_t(0x1F600)), "?"},
        {Any(wchar_t(0)), ""},
        {Any(true), "true"},
        {Any(false), "false"},
        {Any(std::wstring(L"h\u00e9")), "h\xC3\xA9"},
        {Any(ZColor(1.0f, 0.5f, 0.0f, 1.0f)), "1 0.5 0 1"},
        {Any(ZInterval(-1.5f, 2.0f)), "-1.5 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.value), c.text) << c.text;
    // A zero char gives a string of length one, whereas a zero wchar_t gives an empty string. It
    // stands outside the table because a C string cannot show that difference.
    EXPECT_EQ(Text(Any(char(0))), std::string(1, '\0'));
}

TEST_F(FundamentalTypes, ConversionsToNumbers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { Any value; int expected; };
    // Fractions are cut toward zero, so -2.7 gives -2. A size_t keeps its low 32 bits: 4294967301
    // - 4294967296 = 5. Floating values outside the int range stop at its limits, and NaN gives 0.
    // Text yields its leading number, with spaces before it and letters after it ignored.
    const Case toInt[] = {
        {Any(-2.7f), -2},
        {Any(-2.7), -2},
        {Any(2.5), 2},
        {Any(uint16_t(65535)), 65535},
        {Any(size_t((1ull << 32) + 5)), 5},
        {Any(std::string("42abc")), 42},
        {Any(std::string("  -7")), -7},
        {Any(nan), 0},
        {Any(1e20f), std::numeric_limits<int>::max()},
        {Any(-1e300), std::numeric_limits<int>::min()},
    };
    for (const Case& c : toInt)
        EXPECT_EQ(As<int>(c.value), c.expected) << c.expected;

    // Wraps modulo 2^32, so -1 becomes 4294967295.
    EXPECT_EQ(As<unsigned>(Any(-1)), 4294967295u);
    EXPECT_EQ(As<unsigned>(Any(uint16_t(7))), 7u);
    // Only the low 16 bits remain: 70000 - 65536 = 4464.
    EXPECT_EQ(As<uint16_t>(Any(70000)), 4464);
    EXPECT_EQ(As<uint16_t>(Any(size_t((1ull << 16) + 7))), 7);
    EXPECT_DOUBLE_EQ(As<double>(Any(0.5f)), 0.5);
    EXPECT_FLOAT_EQ(As<float>(Any(0.1)), 0.1f);
    EXPECT_FLOAT_EQ(As<float>(Any(std::string("1e3"))), 1000.0f);
    // Text without a number gives 0 here, while the conversion to int throws for the same text.
    EXPECT_FLOAT_EQ(As<float>(Any(std::string("abc"))), 0.0f);
}

TEST_F(FundamentalTypes, ConversionsFromText)
{
    struct BoolCase { const char* text; bool expected; };
    // Only the exact lower-case word counts as true; other text, even "1", quietly gives false.
    for (const BoolCase& c : {BoolCase{"true", true}, BoolCase{"True", false}, BoolCase{"1", false}, BoolCase{"yes", false}})
        EXPECT_EQ(As<bool>(Any(std::string(c.text))), c.expected) << c.text;

    EXPECT_EQ(As<vec2>(Any(std::string("1 2"))), vec2(1, 2));
    // Components that the text does not supply become 0.
    EXPECT_EQ(As<vec2>(Any(std::string("3"))), vec2(3, 0));
    // Reading stops at the "x", so the 3 after it is not picked up and both remaining components
    // are 0.
    EXPECT_EQ(As<vec3>(Any(std::string("1 x 3"))), vec3(1, 0, 0));
    EXPECT_EQ(As<ZInterval>(Any(std::string("3"))), ZInterval(3, 0));
    EXPECT_EQ(As<ZInterval>(Any(std::string(""))), ZInterval(0, 0));
    EXPECT_EQ(As<ZColor>(Any(std::string("1 0 0 1"))), ZColor(1, 0, 0, 1));
    EXPECT_EQ(As<std::wstring>(Any(std::string("\xC3\xA9"))), std::wstring(1, wchar_t(0xE9)));
}

TEST_F(FundamentalTypes, TextToIntThrowsTheStandardErrors)
{
    EXPECT_THROW(As<int>(Any(std::string("abc"))), std::invalid_argument);
    // 3000000000 is above the int maximum of 2147483647. Unlike the floating conversions, text is
    // not held at the limit.
    EXPECT_THROW(As<int>(Any(std::string("3000000000"))), std::out_of_range);
    try
    {
        // No conversion from bool to int exists. The exception is caught as std::runtime_error,
        // which the two standard errors above do not derive from, so callers can tell a missing
        // conversion from bad text.
        As<int>(Any(true));
        FAIL() << "bool converted to int";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Invalid type conversion!");
    }
}

TEST_F(FundamentalTypes, OnlyDirectConversionsExist)
{
    ZTypeManager& types = ZTypeManager::Instance();
    struct Case { ZMetaData* from; ZMetaData* to; bool expected; };
    // Direction matters: float converts to int, as the number tests show, but int does not convert
    // to float.
    const Case cases[] = {
        {GetMetaData<size_t>(), GetMetaData<uint16_t>(), true},
        {GetMetaData<std::string>(), GetMetaData<ZColor>(), true},
        {GetMetaData<bool>(), GetMetaData<int>(), false},
        {GetMetaData<float>(), GetMetaData<unsigned>(), false},  // float -> int -> unsigned is not chained
        {GetMetaData<int>(), GetMetaData<float>(), false},
        {GetMetaData<std::string>(), GetMetaData<double>(), false},
        {GetMetaData<double>(), GetMetaData<size_t>(), false},
        {GetMetaData<char>(), GetMetaData<int>(), false},
        {GetMetaData<float>(), GetMetaData<double>(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(types.CanConvert(c.from, c.to), c.expected)
            << c.from->GetTypeName() << " -> " << c.to->GetTypeName();
}

TEST_F(FundamentalTypes, DefaultConstructorsGiveZeroValues)
{
    EXPECT_EQ(As<float>(GetMetaData<float>()->CreateInstance()), 0.0f);
    EXPECT_EQ(As<int>(GetMetaData<int>()->CreateInstance()), 0);
    EXPECT_EQ(As<uint16_t>(GetMetaData<uint16_t>()->CreateInstance()), 0);
    EXPECT_EQ(As<size_t>(GetMetaData<size_t>()->CreateInstance()), 0u);
    EXPECT_EQ(As<double>(GetMetaData<double>()->CreateInstance()), 0.0);
    EXPECT_EQ(As<std::string>(GetMetaData<std::string>()->CreateInstance()), "");
    EXPECT_EQ(As<char>(GetMetaData<char>()->CreateInstance()), '\0');
    EXPECT_EQ(As<wchar_t>(GetMetaData<wchar_t>()->CreateInstance()), L'\0');
    EXPECT_EQ(As<bool>(GetMetaData<bool>()->CreateInstance()), false);
    // This type is registered without constructors, so creating an instance yields an Any with no
    // box instead of an error.
    EXPECT_FALSE(GetMetaData<ZTypeManager>()->CreateInstance().HasBox());
}

TEST_F(FundamentalTypes, MethodsAreTheConstructorsThenTheConversionsInOrder)
{
    const std::vector<ZMetaMethod*>& methods = GetMetaData<float>()->GetMethods();
    // Index 0 is the default constructor, index 1 the copy constructor, and indexes 2 to 4 the
    // three conversions. ASSERT stops the test before a shorter list could be indexed out of
    // range.
    ASSERT_EQ(methods.size(), 5u);
    EXPECT_EQ(methods[0]->GetFunction()->GetKind(), ZFunctionKind_Constructor);
    EXPECT_EQ(methods[0]->GetFunction()->GetArgCount(), 0u);
    EXPECT_EQ(methods[1]->GetFunction()->GetArgCount(), 1u);
    // The order is part of the check: result i belongs to method 2 + i.
    const ZMetaData* results[] = {GetMetaData<std::string>(), GetMetaData<int>(), GetMetaData<double>()};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(methods[2 + i]->GetName(), "(cast)");
        EXPECT_EQ(methods[2 + i]->GetFunction()->GetKind(), ZFunctionKind_Static);
        EXPECT_EQ(methods[2 + i]->GetFunction()->GetResultType(), results[i]);
    }
    // Ten fits two constructors plus the eight types that the tests above convert text to: int,
    // float, bool, vec2, vec3, ZInterval, ZColor and std::wstring.
    EXPECT_EQ(GetMetaData<std::string>()->GetMethods().size(), 10u);
    EXPECT_TRUE(GetMetaData<ZTypeManager>()->GetMethods().empty());
}

TEST_F(FundamentalTypes, CopyConstructorConvertsOrThrows)
{
    // Index 1 is the copy constructor. Its argument is converted to int first, so "12" gives 12
    // and -3.9f gives -3, while bool has no such conversion and throws.
    ZFunction* copy = GetMetaData<int>()->GetMethods()[1]->GetFunction();
    EXPECT_EQ(As<int>(copy->CallStatic({Any(std::string("12"))})), 12);
    EXPECT_EQ(As<int>(copy->CallStatic({Any(-3.9f)})), -3);
    EXPECT_THROW(copy->CallStatic({Any(true)}), std::runtime_error);
}

TEST_F(FundamentalTypes, AShortBoxIgnoresAnIntAssignment)
{
    Any value(uint16_t(5));
    // AnyCast can turn an int into a uint16_t, but assignment to a filled box does not convert:
    // the box keeps 5 and nothing is thrown. Only a value of the boxed type replaces it.
    value = Any(9);
    EXPECT_EQ(As<uint16_t>(value), 5);
    value = Any(uint16_t(9));
    EXPECT_EQ(As<uint16_t>(value), 9);
}
