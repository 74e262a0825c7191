/*
 * Turns JSON text into nested boxed values and reads them back by kind. ParseConfigJson lets
 * rapidjson build its document, ToAny converts that recursively, and the wrapping ZConfigValue
 * derives its kind from the type in the box. A lookup wraps the member it finds in the same way,
 * so keys can be chained with operator[], and the chain ends in an empty value once one is
 * missing.
 */
#include "core/ZConfigValue.h"

#include "core/ZLog.h"

#include <rapidjson/document.h>

#include <cmath>
#include <vector>

namespace
{
// Deeper documents are refused rather than converted by unbounded recursion.
constexpr int kMaxDepth = 256;

// ToAny boxes arrays as std::vector<Any>, so a parsed array has kind kOther even when it holds
// nothing but strings. kStringVector needs a box of exactly std::vector<std::string>.
int32_t KindOf(const Any& value)
{
    if (value.IsNull())
        return ZConfigValue::kOther;
    ZMetaData* type = value.GetType();
    if (type == GetMetaData<ZConfigValue::Object>())
        return ZConfigValue::kObject;
    if (type == GetMetaData<std::vector<std::string>>())
        return ZConfigValue::kStringVector;
    return ZConfigValue::kOther;
}

bool ToAny(const rapidjson::Value& json, int depth, Any& out)
{
    // The root has depth 0, so a value inside 256 nested arrays still converts, while one inside
    // 257 fails the whole document.
    if (depth > kMaxDepth)
        return false;
    switch (json.GetType())
    {
    case rapidjson::kNullType:
        out = Any();
        return true;
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
        out = Any(json.GetBool());
        return true;
    case rapidjson::kStringType:
        // The explicit length keeps a NUL that was written as an escape inside the string.
        out = Any(std::string(json.GetString(), json.GetStringLength()));
        return true;
    case rapidjson::kNumberType:
        // For example 7 becomes an int, 3000000000 an empty value and 1.5 a float. An integer too
        // large even for 64 bits is parsed as a double and takes the last branch.
        if (json.IsInt())
            out = Any(json.GetInt());
        else if (json.IsInt64() || json.IsUint64())
            out = Any(); // an integer beyond 32 bits that still fits 64 has no configuration value
        else
        {
            const double number = json.GetDouble();
            // The bound is the top of the float range: 1e38 is narrowed, 1e39 stays a double
            // because a float cannot hold it.
            if (std::fabs(number) <= 3.4028234e38)
                out = Any(static_cast<float>(number));
            else
                out = Any(number);
        }
        return true;
    case rapidjson::kArrayType:
    {
        std::vector<Any> elements;
        elements.reserve(json.Size());
        for (const auto& element : json.GetArray())
        {
            Any value;
            if (!ToAny(element, depth + 1, value))
                return false;
            elements.push_back(value);
        }
        out = Any(elements);
        return true;
    }
    case rapidjson::kObjectType:
    {
        ZConfigValue::Object members;
        for (const auto& member : json.GetObject())
        {
            Any value;
            if (!ToAny(member.value, depth + 1, value))
                return false;
            auto [entry, inserted] =
                members.try_emplace(std::string(member.name.GetString(), member.name.GetStringLength()), value);
            // A repeated name assigns into the first entry: a value of another type leaves it in place.
            if (!inserted)
                entry->second = value;
        }
        out = Any(members);
        return true;
    }
    }
    return false;
}
} // namespace

ZConfigValue::ZConfigValue(const Any& any) : mKind(KindOf(any)), mValue(any) {}

ZConfigValue ZConfigValue::operator[](const std::string& key) const
{
    if (mValue.IsNull() || mKind != kObject)
        return ZConfigValue();
    const Object& object = GetObject();
    auto found = object.find(key);
    return found == object.end() ? ZConfigValue() : ZConfigValue(found->second);
}

const ZConfigValue::Object& ZConfigValue::GetObject() const
{
    // Static because the result is a reference: callers can search or iterate it without a null
    // check, whatever the value holds.
    static const Object kEmpty;
    if (mKind != kObject || !mValue.HasBox())
        return kEmpty;
    const auto* object = static_cast<const Object*>(mValue.GetBox()->CastTo(GetMetaData<Object>()));
    return object ? *object : kEmpty;
}

ZConfigValue ParseConfigJson(const std::string& text)
{
    rapidjson::Document document;
    // Iterative parsing: nesting depth cannot exhaust the stack. The C string stops at the first NUL.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str());
    if (document.HasParseError())
        return ZConfigValue();
    Any root;
    if (!ToAny(document, 0, root))
    {
        LogError("Config: the document is nested too deeply");
        return ZConfigValue();
    }
    return ZConfigValue(root);
}
