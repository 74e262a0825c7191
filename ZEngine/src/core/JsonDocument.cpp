#include "core/JsonDocument.h"

#include "core/ZLog.h"

#include <rapidjson/error/en.h>

#include <cmath>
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

void ZJsonWriter::WriteFloat(float value)
{
    if (!std::isfinite(value))
    {
        LogError("Serializer: a float that is not finite (" + std::to_string(value) + ") is written as 0.0");
        value = 0.0f;
    }
    Double(static_cast<double>(value));
}

void ZJsonWriter::WriteString(const std::string& text)
{
    String(text.c_str(), static_cast<rapidjson::SizeType>(std::strlen(text.c_str())));
}
