#include "core/JsonDocument.h"

#include "core/ZLog.h"

#include <rapidjson/error/en.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <utility>
#include <vector>

namespace
{
struct LegacyArray
{
    const char* oldName;
    const char* newName;
    const char* typeName;
};

const LegacyArray kLegacyArrays[] = {
    {"Childs", "mChilds", "vector<ZNode2D*>"},
    {"Layers", "mLayers", "vector<ZAnimationLayer*>"},
    {"Channels", "mChannels", "vector<ZAnimationChannelBase*>"},
    {"Keys", "mKeys", "vector<ZAnimationKeyInterface*>"},
};

void LineAndColumn(const std::string& text, size_t offset, size_t& line, size_t& column)
{
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ++line;
            column = 1;
        }
        else
        {
            ++column;
        }
    }
}
} // namespace

bool ParseJsonDocument(const std::string& text, rapidjson::Document& document, std::string& error)
{
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (!document.HasParseError())
        return true;
    size_t line = 0;
    size_t column = 0;
    LineAndColumn(text, document.GetErrorOffset(), line, column);
    error = std::string(rapidjson::GetParseError_En(document.GetParseError())) + " (line " +
            std::to_string(line) + ", column " + std::to_string(column) + ")";
    return false;
}

namespace
{
// The document's own handler, refusing any object or array below `limit` levels: the recursive
// parser then ends at once, before its recursion goes any deeper.
class DepthBoundHandler
{
public:
    DepthBoundHandler(rapidjson::Document& document, int limit) : mDocument(document), mLimit(limit) {}

    bool Null() { return mDocument.Null(); }
    bool Bool(bool value) { return mDocument.Bool(value); }
    bool Int(int value) { return mDocument.Int(value); }
    bool Uint(unsigned value) { return mDocument.Uint(value); }
    bool Int64(int64_t value) { return mDocument.Int64(value); }
    bool Uint64(uint64_t value) { return mDocument.Uint64(value); }
    bool Double(double value) { return mDocument.Double(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy)
    {
        return mDocument.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return mDocument.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return mDocument.Key(text, length, copy); }
    bool StartObject() { return ++mDepth <= mLimit && mDocument.StartObject(); }
    bool EndObject(rapidjson::SizeType count)
    {
        --mDepth;
        return mDocument.EndObject(count);
    }
    bool StartArray() { return ++mDepth <= mLimit && mDocument.StartArray(); }
    bool EndArray(rapidjson::SizeType count)
    {
        --mDepth;
        return mDocument.EndArray(count);
    }

private:
    rapidjson::Document& mDocument;
    int mLimit;
    int mDepth = 0;
};

// Feeds the document through the bounded handler; the result says how the parse ended.
struct BoundedParse
{
    const std::string& text;
    int limit;
    rapidjson::ParseResult result;

    bool operator()(rapidjson::Document& document)
    {
        rapidjson::MemoryStream memory(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(memory);
        DepthBoundHandler handler(document, limit);
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseDefaultFlags>(input, handler);
        return !result.IsError();
    }
};
} // namespace

JsonParseResult ParseJsonDocumentWithin(const std::string& text, int limit, rapidjson::Document& document,
                                        std::string& error)
{
    BoundedParse parse{text, limit, {}};
    document.Populate(parse);
    if (!parse.result.IsError())
        return JsonParseResult::Parsed;
    // Stopped for its depth or refused: the heap parser has the last word, as it always had.
    if (!ParseJsonDocument(text, document, error))
        return JsonParseResult::Failed;
    return JsonDepthExceeds(document, limit) ? JsonParseResult::TooDeep : JsonParseResult::Parsed;
}

bool JsonDepthExceeds(const rapidjson::Value& value, int limit)
{
    std::vector<std::pair<const rapidjson::Value*, int>> pending;
    pending.emplace_back(&value, 1);
    while (!pending.empty())
    {
        auto [current, depth] = pending.back();
        pending.pop_back();
        if (depth > limit)
            return true;
        if (current->IsObject())
        {
            for (const auto& member : current->GetObject())
                if (member.value.IsObject() || member.value.IsArray())
                    pending.emplace_back(&member.value, depth + 1);
        }
        else if (current->IsArray())
        {
            for (const auto& element : current->GetArray())
                if (element.IsObject() || element.IsArray())
                    pending.emplace_back(&element, depth + 1);
        }
    }
    return false;
}

void UpgradeLegacyArrays(rapidjson::Value& value, rapidjson::Document::AllocatorType& allocator)
{
    if (!value.IsObject())
        return;
    for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member)
    {
        if (!member->value.IsArray())
            continue;
        for (const LegacyArray& legacy : kLegacyArrays)
        {
            if (member->name != legacy.oldName)
                continue;
            // Moved, not copied: a rapidjson copy recurses once per nesting level.
            rapidjson::Value elements(rapidjson::kArrayType);
            elements.Swap(member->value);
            value.EraseMember(member);
            for (auto& element : elements.GetArray())
                UpgradeLegacyArrays(element, allocator);

            rapidjson::Value container(rapidjson::kObjectType);
            container.AddMember("Type", rapidjson::StringRef(legacy.typeName), allocator);
            container.AddMember("Elements", elements, allocator);
            value.AddMember(rapidjson::StringRef(legacy.newName), container, allocator);
            return;
        }
    }
}

ZJsonWriter::ZJsonWriter(rapidjson::StringBuffer& buffer) : PrettyWriter(buffer)
{
    SetIndent(' ', 4);
    SetMaxDecimalPlaces(5);
}

namespace
{
// Whether a float's own exact value is its shortest decimal: an integer below 2^24, or a short binary
// fraction (a half, a quarter, ...: N / 2^k with N odd, whose decimals end in a 5 at the k-th place)
// whose spacing is finer than that place. Any shorter decimal then lies at least half a step of its last
// place away, beyond the float's own rounding interval.
bool IsOwnShortestDecimal(float value)
{
    const float magnitude = std::fabs(value);
    float scaled = magnitude;
    int places = 0;
    while (scaled != std::trunc(scaled))
    {
        if (++places > 8)
            return false;
        scaled *= 2.0f;
    }
    if (places == 0)
        return magnitude < 16777216.0f;
    static const double kLastPlace[9] = {0.0, 1.0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7};
    const double spacing = static_cast<double>(std::nextafter(magnitude, INFINITY) - magnitude);
    return spacing < kLastPlace[places];
}
} // namespace

void ZJsonWriter::WriteFloat(float value)
{
    if (!std::isfinite(value))
    {
        LogError("Serializer: a float that is not finite (" + std::to_string(value) + ") is written as 0.0");
        value = 0.0f;
    }
    // The digits are the float's own shortest ones, not those of the double it widens to: 0.06f
    // widens to 0.0599999986..., which the five decimals would cut to 0.05999, read back as another
    // float and cut again to 0.05998 at the next save. From the float's digits, what is written reads
    // back to text that is written the same way again. A float that is its own shortest decimal (0.5,
    // 3.0) widens to that very double, and its digits need not be formed.
    if (IsOwnShortestDecimal(value))
    {
        Double(static_cast<double>(value));
        return;
    }
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof(digits), value);
    double widened = 0.0;
    std::from_chars(digits, written.ptr, widened);
    Double(widened);
}

void ZJsonWriter::WriteString(const std::string& text)
{
    String(text.c_str(), static_cast<rapidjson::SizeType>(std::strlen(text.c_str())));
}
