// Object JSON over rapidjson. The writer walks a value's fields, properties and container elements;
// the reader parses (recursing no deeper than kMaxJsonDepth), upgrades old documents, then reads
// with a per-call cache of what each type offers. Both recurse once per nesting level, so both stop
// at kMaxJsonDepth.
#include "core/ObjectJson.h"

#include "core/JsonDocument.h"
#include "core/ZFileUtils.h"
#include "core/StringConversions.h"
#include "core/ZClassField.h"
#include "core/ZClassMember.h"
#include "core/ZLog.h"
#include "core/ZMetaData.h"
#include "core/ZMetaMethod.h"
#include "core/ZMetaProperty.h"
#include "core/ZTypeManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
// A member the writer writes; a field of a JSON scalar type is read straight from the object.
struct WrittenMember
{
    ZClassMember* member = nullptr;
    ZMetaData* scalarType = nullptr;
    ZMetaData* declaringType = nullptr;
    size_t offset = 0;
};

bool IsJsonScalar(ZMetaData* type)
{
    return type == GetMetaData<int>() || type == GetMetaData<uint16_t>() || type == GetMetaData<float>() ||
           type == GetMetaData<bool>() || type == GetMetaData<std::string>();
}

// A list method ("PushBack", "At") of a list that stands as it is (not computed) is called on the
// list itself, as its bound reference would call it for each element; anything else goes through
// the bound reference.
struct ListCall
{
    const ZFunction* function = nullptr;
    void* list = nullptr;
    Any bound;
};

ListCall PrepareListCall(ZClassMember* member, const Any& instance)
{
    ListCall call;
    if (member->GetKind() == ZMemberKind_Method && instance.HasBox() && !instance.GetBox()->IsComputed())
        call.function = static_cast<ZMetaMethod*>(member)->GetFunction();
    if (!call.function)
    {
        call.bound = member->Bind(instance);
        return call;
    }
    if (call.function->GetOwnerType())
        call.list = instance.GetBox()->CastTo(call.function->GetOwnerType());
    return call;
}

// Whether a number read from a document rounds to a finite float. The writer's shortest digits of the
// largest float (3.4028235e38) lie a little above FLT_MAX and still round to it; only from half a unit
// above it does a number round to infinity.
bool FitsFloat(double value)
{
    static const double limit = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
    return std::fabs(value) < limit;
}

// What object JSON needs of a type, found once per call.
struct TypeFacts
{
    ZClassMember* range = nullptr;
    ZClassMember* pushBack = nullptr;
    ZClassMember* at = nullptr;
    ZClassMember* size = nullptr;
    ZClassMember* set = nullptr;
    ZClassMember* erase = nullptr;
    bool memberless = false;
    // A list of engine objects, holding one reference per element that only "Erase" gives back.
    bool objectList = false;
    bool vectorLike = false;
    bool mapLike = false;
    std::vector<WrittenMember> writtenMembers;
    bool afterLooked = false;
    std::string afterDeserialize;
    std::unordered_map<std::string_view, ZClassMember*> membersByName;
    // The keys of the last object of the type read, in its order, with what each names: objects of
    // one type mostly list the same keys in the same order.
    std::vector<std::pair<std::string_view, ZClassMember*>> lastKeys;
};

// Equal texts. Keys and type names are mostly short: those are compared a word or two at a time in
// place, without a call.
inline bool SameText(std::string_view a, std::string_view b)
{
    const size_t size = a.size();
    if (size != b.size())
        return false;
    const auto word = [](const char* text, size_t at, auto kind) {
        decltype(kind) value;
        std::memcpy(&value, text + at, sizeof(value));
        return value;
    };
    if (size >= 8 && size <= 16)
        return word(a.data(), 0, uint64_t()) == word(b.data(), 0, uint64_t()) &&
               word(a.data(), size - 8, uint64_t()) == word(b.data(), size - 8, uint64_t());
    if (size >= 4 && size < 8)
        return word(a.data(), 0, uint32_t()) == word(b.data(), 0, uint32_t()) &&
               word(a.data(), size - 4, uint32_t()) == word(b.data(), size - 4, uint32_t());
    return a == b;
}

class FactsCache
{
public:
    TypeFacts& Get(ZMetaData* type, bool forWriting)
    {
        // Documents are mostly runs of one type (a list's elements): the last answer is kept at hand.
        if (type == mLastType)
            return *mLastFacts;
        auto [entry, inserted] = mFacts.try_emplace(type);
        mLastType = type;
        mLastFacts = &entry->second;
        TypeFacts& facts = entry->second;
        if (inserted)
        {
            facts.range = type->FindMember("Range");
            facts.pushBack = type->FindMember("PushBack");
            facts.at = type->FindMember("At");
            facts.size = type->FindMember("Size");
            facts.set = type->FindMember("Set");
            facts.erase = type->FindMember("Erase");
            const size_t fields = type->GetFieldCount();
            const size_t properties = type->GetPropertyCount();
            facts.memberless = fields == 0 && properties == 0;
            facts.vectorLike = facts.pushBack && facts.at && facts.size;
            facts.mapLike = !facts.vectorLike && facts.at && facts.size && facts.set && facts.range;
            if (facts.vectorLike && facts.erase)
            {
                ZMetaData* element = facts.at->GetType();
                ZMetaData* object = GetMetaData<ZObject>();
                facts.objectList = element && (element == object || element->DerivesFrom(object));
            }
            if (forWriting)
            {
                facts.writtenMembers.reserve(fields + properties);
                for (size_t i = 0; i < fields; ++i)
                {
                    ZClassFieldBase* field = type->GetFieldByIndex(i);
                    WrittenMember written{field};
                    if (IsJsonScalar(field->GetType()))
                    {
                        written.scalarType = field->GetType();
                        written.declaringType = field->GetDeclaringType();
                        written.offset = field->GetOffset();
                    }
                    facts.writtenMembers.push_back(written);
                }
                for (size_t i = 0; i < properties; ++i)
                    facts.writtenMembers.push_back(WrittenMember{type->GetPropertyByIndex(i)});
            }
        }
        return facts;
    }

    // The registry's answer for a "Type" text, remembered for the call (the text lives in the document).
    ZMetaData* FindType(std::string_view name)
    {
        // Runs of one type again: the last text found is compared before any hashing.
        if (mLastTypeFound && SameText(name, mLastTypeName))
            return mLastTypeFound;
        auto found = mTypes.find(name);
        ZMetaData* type = nullptr;
        if (found != mTypes.end())
            type = found->second;
        else
        {
            type = ZTypeManager::Instance().FindByName(std::string(name));
            mTypes.emplace(name, type);
        }
        mLastTypeName = name;
        mLastTypeFound = type;
        return type;
    }

private:
    // The map's entries never move, so the last one found stays valid.
    std::unordered_map<ZMetaData*, TypeFacts> mFacts;
    ZMetaData* mLastType = nullptr;
    TypeFacts* mLastFacts = nullptr;
    std::unordered_map<std::string_view, ZMetaData*> mTypes;
    std::string_view mLastTypeName;
    ZMetaData* mLastTypeFound = nullptr;
};

// Thrown to end a reading whose error is already logged.
struct ReadAborted
{
};

// Thrown when a value nests deeper than the writer goes (a cycle of objects, most likely).
struct WriteTooDeep
{
};

// Where a value sits in the document, built on the stack and only formatted for an error line.
struct JsonPath
{
    const JsonPath* parent = nullptr;
    std::string_view key;
    int index = -1;

    std::string Format() const
    {
        if (!parent)
            return std::string();
        return parent->Format() + "/" + (index >= 0 ? std::to_string(index) : std::string(key));
    }
};

std::string Where(const JsonPath& path)
{
    return path.parent ? " at " + path.Format() : std::string();
}


std::string_view NameOf(const rapidjson::Value& value)
{
    return std::string_view(value.GetString(), value.GetStringLength());
}

// The value of the object's first member named `key` (as FindMember finds it), or null. "Type" mostly
// comes first, so the search mostly ends at once.
const rapidjson::Value* FindKeyMember(const rapidjson::Value& json, std::string_view key)
{
    for (const auto& member : json.GetObject())
        if (SameText(NameOf(member.name), key))
            return &member.value;
    return nullptr;
}

// The members an object assigns, kept to know when one is given again. Objects mostly have a handful
// of members: those stay on the stack.
class AssignedMembers
{
public:
    // False when the member is assigned already; otherwise it is added.
    bool Add(ZClassMember* member)
    {
        ZClassMember** inlineEnd = mFirst + std::min(mCount, kInline);
        if (std::find(mFirst, inlineEnd, member) != inlineEnd ||
            std::find(mMore.begin(), mMore.end(), member) != mMore.end())
            return false;
        if (mCount < kInline)
            mFirst[mCount] = member;
        else
            mMore.push_back(member);
        ++mCount;
        return true;
    }

private:
    static constexpr size_t kInline = 16;
    ZClassMember* mFirst[kInline];
    size_t mCount = 0;
    std::vector<ZClassMember*> mMore;
};

// Types whose "Value" text has no conversion back from text: read here, so their values round-trip.
bool ReadBuiltInText(ZMetaData* type, const std::string& text, Any& instance)
{
    void* payload = instance.GetBox()->CastTo(type);
    if (!payload)
        return false;
    if (type == GetMetaData<double>())
        *static_cast<double*>(payload) = std::strtod(text.c_str(), nullptr);
    else if (type == GetMetaData<size_t>())
        *static_cast<size_t*>(payload) = static_cast<size_t>(std::strtoull(text.c_str(), nullptr, 10));
    else if (type == GetMetaData<char>())
        *static_cast<char*>(payload) = text.empty() ? '\0' : text[0];
    else if (type == GetMetaData<wchar_t>())
    {
        const std::wstring wide = UTF8ToWide(text);
        *static_cast<wchar_t*>(payload) = wide.empty() ? L'\0' : wide[0];
    }
    else
        return false;
    return true;
}

// The instance seen as the declaring type of the field assigned last.
struct OwnerCast
{
    ZMetaData* type = nullptr;
    char* owner = nullptr;
};

class Reader
{
public:
    // The reader's three object failures keep their own text wherever they are met; the other lines say
    // where in the document they arose.
    void Error(const std::string& message)
    {
        ++mErrors;
        LogError("Deserializer: " + message);
    }

    void Error(const std::string& message, const JsonPath& path) { Error(message + Where(path)); }

    // A value that already failed with a line of its own fails its assignment quietly.
    [[noreturn]] void AssignmentFailed(const std::exception& error, int errorsBefore, const std::string& what,
                                       const JsonPath& path)
    {
        if (mErrors == errorsBefore)
            Error(std::string(error.what()) + " (" + what + ")", path);
        throw ReadAborted();
    }

    Any Read(const rapidjson::Value& json, const JsonPath& path, int depth)
    {
        if (depth > kMaxJsonDepth)
        {
            Error("document nested deeper than " + std::to_string(kMaxJsonDepth) + " levels", path);
            throw ReadAborted();
        }
        switch (json.GetType())
        {
        case rapidjson::kNullType:
            return Any();
        case rapidjson::kFalseType:
            return Any(false);
        case rapidjson::kTrueType:
            return Any(true);
        case rapidjson::kStringType:
            return Any(std::string(json.GetString(), json.GetStringLength()));
        case rapidjson::kNumberType:
            return ReadNumber(json, path);
        case rapidjson::kArrayType:
            Error("an array cannot be read as a value", path);
            return Any();
        case rapidjson::kObjectType:
            return ReadObject(json, path, depth);
        }
        return Any();
    }

private:
    Any ReadNumber(const rapidjson::Value& json, const JsonPath& path)
    {
        if (json.IsInt())
            return Any(json.GetInt());
        if (json.IsDouble())
        {
            const double value = json.GetDouble();
            if (FitsFloat(value))
                return Any(static_cast<float>(value));
            Error("number " + ToString<double>(value) + " is beyond the float range", path);
            return Any();
        }
        Error("integer " + (json.IsUint64() ? std::to_string(json.GetUint64()) : std::to_string(json.GetInt64())) +
                      " is beyond the 32-bit range",
                  path);
        return Any();
    }

    // The member `name` names, at position `position` among the object's looked-up keys.
    ZClassMember* FindMemberAt(ZMetaData* type, TypeFacts& facts, std::string_view name, size_t position)
    {
        auto& keys = facts.lastKeys;
        if (position < keys.size() && SameText(keys[position].first, name))
            return keys[position].second;
        ZClassMember* member = FindMember(type, facts, name);
        // The key views text that outlives the call (the member's name or the document's).
        const std::pair<std::string_view, ZClassMember*> entry(facts.membersByName.find(name)->first, member);
        if (position < keys.size())
            keys[position] = entry;
        else if (position == keys.size())
            keys.push_back(entry);
        return member;
    }

    ZClassMember* FindMember(ZMetaData* type, TypeFacts& facts, std::string_view name)
    {
        auto found = facts.membersByName.find(name);
        if (found != facts.membersByName.end())
            return found->second;
        // The key views either the member's own name or the document's text; both outlive the call.
        ZClassMember* member = type->FindMember(std::string(name));
        facts.membersByName.emplace(member ? std::string_view(member->GetName()) : name, member);
        return member;
    }

    Any ReadObject(const rapidjson::Value& json, const JsonPath& path, int depth)
    {
        const rapidjson::Value* typeText = FindKeyMember(json, "Type");
        if (!typeText)
        {
            Error("Object value has no 'Type' member!");
            return Any();
        }
        if (!typeText->IsString())
        {
            Error("Object value's 'Type' member is not a string", path);
            return Any();
        }
        ZMetaData* type = mCache.FindType(NameOf(*typeText));
        if (!type)
        {
            Error("Unable to deserialize object of unexisting type: '" + std::string(NameOf(*typeText)) + "'");
            return Any();
        }
        const std::string& typeName = type->GetTypeName();
        Any instance = type->CreateInstance();
        if (!instance.HasBox())
        {
            Error("Unable to create object of type: '" + typeName + "'");
            return Any();
        }
        TypeFacts& facts = mCache.Get(type, false);

        // "Value" counts only for a type without members and "Elements" only for a container:
        // neither is looked for in other objects.
        const bool textual = facts.memberless && !facts.vectorLike && !facts.mapLike;
        const rapidjson::Value* text = textual ? FindKeyMember(json, "Value") : nullptr;
        if (text)
        {
            ReadText(type, typeName, *text, instance, path);
        }
        else
        {
            size_t position = 0;
            // A member given twice is assigned twice, the last value winning; an object list assigned
            // over the one read before it gives that one's references back first.
            AssignedMembers assigned;
            OwnerCast cast;
            for (const auto& member : json.GetObject())
            {
                if (member.value.IsArray())
                    continue;
                const std::string_view name = NameOf(member.name);
                // Only fields and properties take values; a member named like a method is skipped as an
                // unknown one, before its value is made (an object list made for it would be dropped
                // with the references it holds).
                ZClassMember* reflected = FindMemberAt(type, facts, name, position++);
                if (!reflected ||
                    (reflected->GetKind() != ZMemberKind_Field && reflected->GetKind() != ZMemberKind_Property))
                    continue;
                if (!assigned.Add(reflected))
                    ReleaseReadList(reflected, instance);
                if (AssignScalarField(reflected, member.value, instance, cast))
                    continue;
                const JsonPath memberPath{&path, name};
                const int errorsBefore = mErrors;
                Any value = Read(member.value, memberPath, depth + 1);
                try
                {
                    Any bound = reflected->Bind(instance);
                    bound = value;
                    if (!KeptList(reflected, instance, value))
                        ReleaseObjectList(value);
                }
                catch (const std::exception& error)
                {
                    ReleaseObjectList(value);
                    AssignmentFailed(error, errorsBefore, "member '" + std::string(name) + "' of '" + typeName + "'",
                                     memberPath);
                }
            }
        }

        const rapidjson::Value* elements =
            facts.vectorLike || facts.mapLike ? FindKeyMember(json, "Elements") : nullptr;
        if (elements)
        {
            const JsonPath elementsPath{&path, "Elements"};
            if (!elements->IsArray())
                Error("'Elements' of '" + typeName + "' is not an array", elementsPath);
            else if (facts.vectorLike)
                ReadListElements(facts, typeName, *elements, instance, elementsPath, depth + 1);
            else
                ReadMapElements(facts, typeName, *elements, instance, elementsPath, depth + 1);
        }

        CallAfterDeserialize(type, facts, typeName, instance, path);
        return instance;
    }

    // A JSON scalar of exactly the field's type is stored straight into the field: what the field
    // reference's assignment would do, without the boxes. Anything else takes the general way.
    bool AssignScalarField(ZClassMember* member, const rapidjson::Value& json, Any& instance, OwnerCast& cast)
    {
        if (member->GetKind() != ZMemberKind_Field)
            return false;
        auto* field = static_cast<ZClassFieldBase*>(member);
        ZMetaData* type = field->GetType();
        const bool matches = (type == mInt && json.IsInt()) || (type == mBool && json.IsBool()) ||
                             (type == mString && json.IsString()) ||
                             (type == mFloat && json.IsDouble() && FitsFloat(json.GetDouble()));
        if (!matches)
            return false;
        // Fields mostly share their declaring type: the object is cast once per run of them.
        if (field->GetDeclaringType() != cast.type)
        {
            cast.type = field->GetDeclaringType();
            cast.owner = static_cast<char*>(instance.GetBox()->CastTo(cast.type));
        }
        char* owner = cast.owner;
        if (!owner)
            return false;
        void* address = owner + field->GetOffset();
        if (type == mInt)
            *static_cast<int*>(address) = json.GetInt();
        else if (type == mBool)
            *static_cast<bool*>(address) = json.GetBool();
        else if (type == mString)
            static_cast<std::string*>(address)->assign(json.GetString(), json.GetStringLength());
        else
            *static_cast<float*>(address) = static_cast<float>(json.GetDouble());
        return true;
    }

    void ReadText(ZMetaData* type, const std::string& typeName, const rapidjson::Value& json, Any& instance,
                  const JsonPath& path)
    {
        const JsonPath valuePath{&path, "Value"};
        if (!json.IsString())
        {
            Error("'Value' of '" + typeName + "' is not a string", valuePath);
            return;
        }
        std::string text(json.GetString(), json.GetStringLength());
        if (type == GetMetaData<std::string>())
        {
            instance = Any(text);
            return;
        }
        if (ReadBuiltInText(type, text, instance))
            return;
        try
        {
            instance.AssignConverted(Any(text));
        }
        catch (const std::exception& error)
        {
            Error(std::string(error.what()) + " ('Value' of '" + typeName + "')", valuePath);
            throw ReadAborted();
        }
    }

    void ReadListElements(TypeFacts& facts, const std::string& typeName, const rapidjson::Value& array, Any& instance,
                          const JsonPath& path, int depth)
    {
        ZMetaData* elementType = facts.at->GetType();
        const bool convert = elementType && elementType != GetMetaData<Any>();
        // A list of objects never takes a null element: the owner (a node's children, say) walks
        // its elements without checking them. Such an element is dropped and the rest is read.
        ZMetaData* const object = GetMetaData<ZObject>();
        const bool objects = convert && (elementType == object || elementType->DerivesFrom(object));
        ListCall pushBack = PrepareListCall(facts.pushBack, instance);
        // A read that stops drops the list; the references its elements hold go back first.
        struct ReleaseOnAbort
        {
            Reader& reader;
            Any& list;
            int uncaught = std::uncaught_exceptions();
            ~ReleaseOnAbort()
            {
                if (std::uncaught_exceptions() > uncaught)
                    reader.ReleaseObjectList(list);
            }
        } releaseOnAbort{*this, instance};
        int index = 0;
        for (const auto& element : array.GetArray())
        {
            const JsonPath elementPath{&path, {}, index++};
            const int errorsBefore = mErrors;
            Any item = Read(element, elementPath, depth + 1);
            if (objects && !item.HasBox())
            {
                if (mErrors == errorsBefore)
                    Error("a null element of '" + typeName + "' is skipped", elementPath);
                continue;
            }
            if (objects)
            {
                Any object = ConvertedObject(item, elementType);
                if (!object.HasBox())
                {
                    Error("an element of type '" + item.GetType()->GetTypeName() + "' cannot be held by '" +
                              typeName + "' and is skipped",
                          elementPath);
                    continue;
                }
                item = std::move(object);
            }
            try
            {
                if (convert && !objects && item.HasBox())
                    item = item.ConvertTo(elementType);
                if (pushBack.function)
                    pushBack.function->CallMember(pushBack.list, &item, 1);
                else
                    pushBack.bound.InvokeWithArgs({item});
            }
            catch (const std::exception& error)
            {
                AssignmentFailed(error, errorsBefore, "element of '" + typeName + "'", elementPath);
            }
        }
    }

    // Empties a list of engine objects through its "Erase", which gives back each element's reference;
    // anything else is left alone. For lists that a stopped read drops.
    void ReleaseObjectList(Any& list) noexcept
    {
        if (!list.HasBox() || !list.GetType())
            return;
        try
        {
            TypeFacts& facts = mCache.Get(list.GetType(), false);
            if (!facts.objectList)
                return;
            Any erase = facts.erase->Bind(list);
            for (int count = AnyCast<int>(facts.size->Bind(list).Invoke()); count > 0; --count)
                erase.InvokeWithArgs({Any(count - 1)});
        }
        catch (const std::exception&)
        {
        }
    }

    // Whether the member kept an object list it was given. A member of the list's own type copies it; a
    // member that holds any value (an Any field, or a property whose getter gives back what its setter
    // stored) keeps it only when it now shares the list's box: one that ignores a value of the wrong
    // type leaves the list to the read, which gives back its references.
    bool KeptList(ZClassMember* member, const Any& instance, const Any& list)
    {
        if (!list.HasBox() || member->GetType() != GetMetaData<Any>())
            return true;
        if (!mCache.Get(list.GetType(), false).objectList)
            return true;
        Any now = member->ReadBound(instance);
        if (now.HasBox() && !now.GetBox()->IsComputed() && now.GetBox()->GetType() == GetMetaData<Any>())
        {
            const auto* held = static_cast<const Any*>(now.GetBox()->CastTo(GetMetaData<Any>()));
            return held && held->GetBox() == list.GetBox();
        }
        return now.GetBox() == list.GetBox();
    }

    // Empties the object list a field holds from an earlier member of the document. A property is left
    // to its setter: what it gives is a copy, whose elements the object still holds.
    void ReleaseReadList(ZClassMember* member, Any& instance)
    {
        if (member->GetKind() != ZMemberKind_Field)
            return;
        Any bound = member->Bind(instance);
        if (bound.HasBox() && !bound.GetBox()->IsComputed())
            ReleaseObjectList(bound);
    }

    // The element seen as the list's object pointer, or empty when it is not one (or is null).
    static Any ConvertedObject(const Any& item, ZMetaData* elementType)
    {
        try
        {
            Any object = item.ConvertTo(elementType);
            return object.IsNull() ? Any() : object;
        }
        catch (const std::exception&)
        {
            return Any();
        }
    }

    void ReadMapElements(TypeFacts& facts, const std::string& typeName, const rapidjson::Value& array, Any& instance,
                         const JsonPath& path, int depth)
    {
        Any set = facts.set->Bind(instance);
        int index = 0;
        for (const auto& element : array.GetArray())
        {
            const JsonPath elementPath{&path, {}, index++};
            if (!element.IsObject())
            {
                Error("an element of '" + typeName + "' is not an object", elementPath);
                continue;
            }
            auto key = element.FindMember("Key");
            auto value = element.FindMember("Value");
            if (key == element.MemberEnd() || value == element.MemberEnd())
                continue;
            const int errorsBefore = mErrors;
            Any keyValue = Read(key->value, JsonPath{&elementPath, "Key"}, depth + 1);
            Any itemValue = Read(value->value, JsonPath{&elementPath, "Value"}, depth + 1);
            try
            {
                set.InvokeWithArgs({keyValue, itemValue});
            }
            catch (const std::exception& error)
            {
                AssignmentFailed(error, errorsBefore, "element of '" + typeName + "'", elementPath);
            }
        }
    }

    void CallAfterDeserialize(ZMetaData* type, TypeFacts& facts, const std::string& typeName, Any& instance,
                              const JsonPath& path)
    {
        if (!facts.afterLooked)
        {
            facts.afterLooked = true;
            const std::vector<ZMetaMethod*> methods = type->GetMethodsWithAttribute("AfterDeserialize");
            if (!methods.empty())
                facts.afterDeserialize = methods.front()->GetName();
        }
        if (facts.afterDeserialize.empty())
            return;
        try
        {
            instance.GetMember(facts.afterDeserialize).Invoke();
        }
        catch (const std::exception& error)
        {
            Error(std::string(error.what()) + " ('" + facts.afterDeserialize + "' of '" + typeName + "')", path);
            throw ReadAborted();
        }
    }

    FactsCache mCache;
    int mErrors = 0;
    ZMetaData* const mInt = GetMetaData<int>();
    ZMetaData* const mBool = GetMetaData<bool>();
    ZMetaData* const mFloat = GetMetaData<float>();
    ZMetaData* const mString = GetMetaData<std::string>();
};

class Writer
{
public:
    explicit Writer(ZJsonWriter& writer) : mWriter(writer) {}

    // `depth` is the level the reader gives the value: the root is 1, a member is one below its object,
    // an element two (the "Elements" array between them), a map's key and value three (with the
    // element object). Counted as the reader counts, what is written can always be read back.
    void Write(const Any& input, int depth)
    {
        if (depth > kMaxJsonDepth)
            throw WriteTooDeep();
        // A computed box (a property reference) is read once; any other is written as it stands.
        Any computed;
        const bool isComputed = input.HasBox() && input.GetBox()->IsComputed();
        if (isComputed)
            computed = input.GetValue();
        const Any& value = isComputed ? computed : input;
        if (!value.HasBox())
        {
            mWriter.Null();
            return;
        }
        ZMetaData* type = value.GetBox()->IsComputed() ? value.GetType() : value.GetBox()->GetType();
        if (type == mInt || type == mFloat || type == mString || type == mBool || type == mUint16)
            WriteScalar(type, value.GetBox()->CastTo(type));
        else if (type == mWideString)
            mWriter.WriteString(AnyCast<std::string>(value));
        else
            WriteObject(value, type, depth);
    }

private:
    void WriteScalar(ZMetaData* type, const void* payload)
    {
        if (type == mInt)
            mWriter.Int(*static_cast<const int*>(payload));
        else if (type == mFloat)
            mWriter.WriteFloat(*static_cast<const float*>(payload));
        else if (type == mString)
            mWriter.WriteString(*static_cast<const std::string*>(payload));
        else if (type == mBool)
            mWriter.Bool(*static_cast<const bool*>(payload));
        else
            mWriter.Int(*static_cast<const uint16_t*>(payload));
    }

    void WriteObject(const Any& value, ZMetaData* type, int depth)
    {
        TypeFacts& facts = mCache.Get(type, true);
        mWriter.StartObject();
        mWriter.Key("Type");
        mWriter.WriteString(type->GetTypeName());
        if (facts.memberless && !facts.vectorLike && !facts.mapLike)
        {
            const std::string text = AnyCast<std::string>(value);
            if (!text.empty())
            {
                mWriter.Key("Value");
                mWriter.WriteString(text);
            }
        }
        else
        {
            // Scalar fields mostly share their declaring type: the object is cast once per run of them.
            ZMetaData* castType = nullptr;
            const char* castOwner = nullptr;
            for (const WrittenMember& written : facts.writtenMembers)
            {
                const std::string& name = written.member->GetName();
                mWriter.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
                if (written.scalarType)
                {
                    if (depth + 1 > kMaxJsonDepth)
                        throw WriteTooDeep();
                    // The same value the field reference would give, without making one.
                    if (written.declaringType != castType)
                    {
                        castType = written.declaringType;
                        castOwner = static_cast<const char*>(value.GetBox()->CastTo(castType));
                    }
                    if (castOwner)
                    {
                        WriteScalar(written.scalarType, castOwner + written.offset);
                        continue;
                    }
                }
                Write(written.member->Bind(value), depth + 1);
            }
        }

        if (facts.vectorLike)
            WriteListElements(facts, value, depth);
        else if (facts.mapLike)
            WriteMapElements(facts, value, depth);
        mWriter.EndObject();
    }

    void WriteListElements(TypeFacts& facts, const Any& value, int depth)
    {
        const int count = AnyCast<int>(facts.size->Bind(value).Invoke());
        if (count < 1)
            return;
        ListCall at = PrepareListCall(facts.at, value);
        mWriter.Key("Elements");
        mWriter.StartArray();
        // The elements sit in the "Elements" array, one level below this object.
        // One argument list serves every element; each index gets a box of its own.
        std::vector<Any> args;
        args.reserve(1);
        for (int i = 0; i < count; ++i)
        {
            args.clear();
            args.emplace_back(i);
            Write(at.function ? at.function->CallMember(at.list, args) : at.bound.InvokeWithArgs(args), depth + 2);
        }
        mWriter.EndArray();
    }

    void WriteMapElements(TypeFacts& facts, const Any& value, int depth)
    {
        const std::vector<Any> keys = AnyCast<std::vector<Any>>(facts.range->Bind(value).Invoke());
        if (keys.empty())
            return;
        Any at = facts.at->Bind(value);
        mWriter.Key("Elements");
        mWriter.StartArray();
        // Keys and values sit in an object of the "Elements" array: two levels below this object.
        for (const Any& key : keys)
        {
            mWriter.StartObject();
            mWriter.Key("Key");
            Write(key, depth + 3);
            mWriter.Key("Value");
            Write(at.InvokeWithArgs({key}), depth + 3);
            mWriter.EndObject();
        }
        mWriter.EndArray();
    }

    ZJsonWriter& mWriter;
    FactsCache mCache;
    ZMetaData* const mInt = GetMetaData<int>();
    ZMetaData* const mFloat = GetMetaData<float>();
    ZMetaData* const mString = GetMetaData<std::string>();
    ZMetaData* const mBool = GetMetaData<bool>();
    ZMetaData* const mUint16 = GetMetaData<uint16_t>();
    ZMetaData* const mWideString = GetMetaData<std::wstring>();
};
} // namespace

std::string SerializeToJson(const Any& value)
{
    if (value.IsNull())
        return std::string();
    rapidjson::StringBuffer buffer;
    ZJsonWriter writer(buffer);
    try
    {
        Writer(writer).Write(value, 1);
    }
    catch (const WriteTooDeep&)
    {
        LogError("Serializer: value nested deeper than " + std::to_string(kMaxJsonDepth) +
                 " levels (does an object contain itself?)");
        return std::string();
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

Any DeserializeFromJson(const std::string& text)
{
    rapidjson::Document document;
    std::string error;
    const JsonParseResult parsed = ParseJsonDocumentWithin(text, kMaxJsonDepth, document, error);
    // A text that is not JSON (a syntax error, text after the value) reads as empty without a line.
    if (parsed == JsonParseResult::Failed)
        return Any();
    if (parsed == JsonParseResult::TooDeep)
    {
        LogError("Deserializer: document nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return Any();
    }
    UpgradeLegacyArrays(document, document.GetAllocator());
    try
    {
        Reader reader;
        return reader.Read(document, JsonPath{}, 1);
    }
    catch (const ReadAborted&)
    {
    }
    catch (const std::exception& failure)
    {
        LogError(std::string("Deserializer: ") + failure.what());
    }
    catch (...)
    {
        LogError("Deserializer: unknown exception");
    }
    return Any();
}

bool SaveJsonFile(const std::string& path, const Any& value)
{
    std::string text;
    try
    {
        text = SerializeToJson(value);
    }
    catch (const std::exception& error)
    {
        LogError("Serializer: '" + path + "' is not written: " + error.what());
        return false;
    }
    if (text.empty())
    {
        LogError("Serializer: '" + path + "' is not written: nothing to write");
        return false;
    }
    return WriteFile(path, text);
}
