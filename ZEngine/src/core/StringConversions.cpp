/*
 * Converts numbers, flags, vectors, colours and intervals to text, most of them back again, trims
 * and splits strings, and recodes between UTF-8 and wide text. Vector and colour readers share
 * ParseFloats and the matching writers share FloatsToString, so both directions agree on one
 * layout: components in order, parted by white space. Nothing is kept between calls. Malformed
 * text gives a fallback value, except in the int reader, which lets std::stoi throw.
 */
#include "core/StringConversions.h"

#include "math/ZColor.h"
#include "math/ZInterval.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

namespace
{
const char* const kWhiteSpace = " \t\n\v\f\r";

std::ostringstream ClassicOutput()
{
    // A new stream starts with the global locale, which may group digits and print 1000 as
    // "1,000"; imbuing before the first write prevents that.
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    return stream;
}

template <typename T>
std::string StreamText(const T& value)
{
    std::ostringstream stream = ClassicOutput();
    stream << value;
    return stream.str();
}

// The standard readers stop at a NUL byte; so do these conversions.
std::string UpToNul(const std::string& text)
{
    return std::string(text.c_str());
}
} // namespace

template <>
void FromString<bool>(const std::string& text, bool& out)
{
    // The match is exact: "True", "1" and " true" all give false.
    out = text == "true";
}

template <>
void FromString<int>(const std::string& text, int& out)
{
    // Base 10 is fixed, so "0x10" gives 0; "12px" gives 12. When std::stoi throws, `out` keeps its
    // old value.
    out = std::stoi(UpToNul(text), nullptr, 10);
}

template <>
void FromString<float>(const std::string& text, float& out)
{
    // Text without a number gives 0, and whatever follows the number is ignored: "3px" gives 3.
    out = std::strtof(text.c_str(), nullptr);
}

template <>
std::string ToString<int>(const int& value)
{
    return StreamText(value);
}

template <>
std::string ToString<unsigned>(const unsigned& value)
{
    return StreamText(value);
}

template <>
std::string ToString<bool>(const bool& value)
{
    return value ? "true" : "false";
}

template <>
std::string ToString<float>(const float& value)
{
    // Six significant digits do not always read back to the same float: 1234567 becomes
    // "1.23457e+06".
    return StreamText(static_cast<double>(value));
}

template <>
std::string ToString<double>(const double& value)
{
    return StreamText(value);
}

template <>
void FromString<vec2>(const std::string& text, vec2& out)
{
    float c[2];
    // ParseFloats writes every component, so `c` needs no initial values; "5" gives (5, 0).
    ParseFloats(text, c, 2);
    out = vec2(c[0], c[1]);
}

template <>
void FromString<vec3>(const std::string& text, vec3& out)
{
    float c[3];
    ParseFloats(text, c, 3);
    out = vec3(c[0], c[1], c[2]);
}

template <>
void FromString<ZColor>(const std::string& text, ZColor& out)
{
    float c[4];
    // A missing fourth component becomes 0, not 1: "1 1 1" gives 1, 1, 1, 0.
    ParseFloats(text, c, 4);
    out = ZColor(c[0], c[1], c[2], c[3]);
}

template <>
std::string ToString<vec2>(const vec2& value)
{
    const float c[] = {value.x, value.y};
    return FloatsToString(c, 2);
}

template <>
std::string ToString<vec3>(const vec3& value)
{
    const float c[] = {value.x, value.y, value.z};
    return FloatsToString(c, 3);
}

template <>
std::string ToString<ZColor>(const ZColor& value)
{
    const float c[] = {value.r, value.g, value.b, value.a};
    return FloatsToString(c, 4);
}

template <>
std::string ToString<ZInterval>(const ZInterval& value)
{
    const float c[] = {value.mMin, value.mMax};
    return FloatsToString(c, 2);
}

std::string IntToString(int value)
{
    return ToString<int>(value);
}

float ParseFloat(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    float value = 0.0f;
    stream >> value;
    return value;
}

int ParseInt(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    int value = 0;
    // Unlike FromString<int> this never throws on bad text. Extraction stops at the first
    // character that cannot belong to an int, so "3.7" gives 3.
    stream >> value;
    return value;
}

void ParseFloats(const std::string& text, float* out, int count)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    // Only white space separates components: "1 2" gives 1 and 2, but "1,2" gives 1 and 0, because
    // the second extraction meets the comma and fails.
    for (int i = 0; i < count; ++i)
    {
        // After a failed extraction the stream stays failed, so every later component is 0.
        float value = 0.0f;
        if (stream)
            stream >> value;
        out[i] = value;
    }
}

std::string FloatsToString(const float* values, int count)
{
    std::ostringstream stream = ClassicOutput();
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            stream << ' ';
        stream << static_cast<double>(values[i]);
    }
    return stream.str();
}

std::string TrimLeft(const std::string& text)
{
    const size_t first = text.find_first_not_of(kWhiteSpace);
    // The npos test is needed: substr with a start beyond the end throws std::out_of_range.
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimRight(const std::string& text)
{
    const size_t last = text.find_last_not_of(kWhiteSpace);
    // `last` is an index and substr wants a length, hence the + 1: for "ab " it is 1 and two
    // characters stay.
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string Trim(const std::string& text)
{
    return TrimLeft(TrimRight(text));
}

std::vector<std::string> TokenizeString(const std::string& text, char delimiter)
{
    const std::string trimmed = Trim(text);
    std::vector<std::string> pieces;
    size_t start = 0;
    // With ',' the text "a,,b" gives "a" at 0, nothing at 2 and "b" at 3; start then becomes 5,
    // past the size of 4, and the loop ends. Since end is never below start, each pass moves
    // forward.
    while (start <= trimmed.size())
    {
        size_t end = trimmed.find(delimiter, start);
        if (end == std::string::npos)
            end = trimmed.size();
        if (end > start)
            pieces.push_back(trimmed.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::wstring UTF8ToWide(const std::string& text)
{
    // Unsigned bytes keep values from 0x80 up positive, which the comparison and the shifts below
    // rely on.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = std::strlen(text.c_str());
    // The bounds test comes first, so a lead byte at the very end of the text never causes a read
    // past it.
    auto isContinuation = [&](size_t at) { return at < size && (bytes[at] & 0xC0) == 0x80; };

    std::wstring wide;
    wide.reserve(size);
    size_t i = 0;
    while (i < size)
    {
        const unsigned lead = bytes[i];
        if (lead < 0x80)
        {
            wide.push_back(static_cast<wchar_t>(lead));
            i += 1;
        }
        else if ((lead & 0xE0) == 0xC0 && isContinuation(i + 1))
        {
            // Five bits come from the lead and six from the continuation: C3 A9 gives (3 << 6) |
            // 0x29 = 0xE9.
            wide.push_back(static_cast<wchar_t>(((lead & 0x1F) << 6) | (bytes[i + 1] & 0x3F)));
            i += 2;
        }
        else if ((lead & 0xF0) == 0xE0 && isContinuation(i + 1) && isContinuation(i + 2))
        {
            // Four, six and six bits: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
            wide.push_back(static_cast<wchar_t>(((lead & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) |
                                                (bytes[i + 2] & 0x3F)));
            i += 3;
        }
        else
        {
            // A stray continuation byte, a four-byte lead, or a sequence cut short: one '_' per byte,
            // and decoding resumes at the next byte.
            wide.push_back(L'_');
            i += 1;
        }
    }
    return wide;
}

std::string WideToUTF8(const std::wstring& text)
{
    std::string out;
    for (wchar_t character : text)
    {
        const auto cp = static_cast<uint32_t>(character);
        if (cp == 0)
            break;
        if (cp < 0x80)
        {
            out.push_back(static_cast<char>(cp));
        }
        else if (cp < 0x800)
        {
            // The reverse of the two-byte decoding: 0xE9 gives C3, then A9.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
        else if (cp <= 0xFFFF)
        {
            // Sixteen bits are split four, six and six: 0x20AC gives E2, 82, AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
        else
        {
            out.push_back('?');
        }
    }
    return out;
}
