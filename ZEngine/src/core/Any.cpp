/*
 * Reads, conversions, calls and member lookups start from GetValue, which evaluates a computed box
 * and shares a plain one, so they work on a current value. Writes go to the box's own Assign. An
 * unknown type, an unknown member or an impossible conversion gives an empty Any, not an
 * exception.
 */
#include "core/Any.h"

#include "core/RegisterType.h"
#include "core/ZTypeManager.h"

#include <stdexcept>

void zdetail::ThrowInvalidConversion()
{
    throw std::runtime_error("Invalid type conversion!");
}

Any::Any(const char* text)
{
    // Null text leaves the Any empty; other text is boxed as std::string.
    if (text)
        mBox = MakeValue<std::string>(std::string(text)).get();
}

Any::Any(const Any& other)
{
    // Stores the result of the evaluation, so the copy no longer follows the property it came
    // from.
    if (other.mBox && other.mBox->IsComputed())
        mBox = other.mBox->Evaluate().mBox;
    else
        mBox = other.mBox;
}

Any& Any::operator=(const Any& source)
{
    // Evaluated before the write, so a computed source is read once. An empty target then shares
    // the resulting box, and later writes through either handle show in both.
    Any value = source.GetValue();
    if (mBox)
        mBox->Assign(value);
    else
        mBox = value.mBox;
    return *this;
}

Any& Any::AssignConverted(const Any& source)
{
    if (!mBox)
        return *this = source;
    Any converted = source.ConvertTo(GetType());
    mBox->Assign(converted);
    return *this;
}

Any Any::GetValue() const
{
    if (!mBox)
        return Any();
    if (mBox->IsComputed())
        return mBox->Evaluate();
    // The result shares the box, so assigning to it changes the original value too.
    Any same;
    same.mBox = mBox;
    return same;
}

bool Any::IsNull() const
{
    return !GetValue().mBox;
}

ZMetaData* Any::GetType() const
{
    Any value = GetValue();
    return value.mBox ? value.mBox->GetType() : nullptr;
}

Any Any::ConvertTo(ZMetaData* type) const
{
    if (!type)
        return Any();
    // Any and void as targets accept every value as it is.
    if (type == ::GetMetaData<Any>() || type == ::GetMetaData<void>())
        return GetValue();
    Any value = GetValue();
    ZMetaData* from = value.mBox ? value.mBox->GetType() : nullptr;
    if (!from)
        return Any();
    // No conversion is needed, and the result still shares the source's box.
    if (from == type)
        return value;
    ZTypeManager& types = ZTypeManager::Instance();
    if (!types.CanConvert(from, type))
        return Any();
    Any converted = types.Convert(value, type);
    // A conversion may itself return a computed box; evaluating it gives the caller a plain value.
    if (converted.mBox && converted.mBox->IsComputed())
        return converted.GetValue();
    return converted;
}

Any Any::Invoke() const
{
    Any value = GetValue();
    return value.mBox ? value.mBox->Invoke() : Any();
}

Any Any::InvokeWithArgs(const std::vector<Any>& args) const
{
    Any value = GetValue();
    return value.mBox ? value.mBox->InvokeWithArgs(args) : Any();
}

Any Any::GetMember(const std::string& name) const
{
    Any value = GetValue();
    ZMetaData* type = value.mBox ? value.mBox->GetType() : nullptr;
    if (!type)
        return Any();
    ZClassMember* member = type->FindMember(name);
    if (!member)
        return Any();
    return member->Bind(value);
}

Any Any::New(const std::string& typeName)
{
    ZMetaData* type = ZTypeManager::Instance().FindByName(typeName);
    if (!type)
        return Any();
    return type->CreateInstance();
}

Value<Any, void>::Value(const Any& value) : ZBoxedValue(::GetMetaData<Any>()), mPayload(new Any(value))
{
    static_assert(sizeof(Value) <= kBoxBlockSize, "every box must fit one pool block");
}

Value<Any, void>::~Value()
{
    delete mPayload;
    mPayload = nullptr;
}

void* Value<Any, void>::CastTo(ZMetaData* type) const
{
    return CastPointer(mType, mPayload, type);
}

void Value<Any, void>::Assign(const Any& source)
{
    ZBoxedValue* box = source.GetBox();
    if (!box || box->GetType() != mType)
        return;
    // Assigning the payload to itself is skipped. Otherwise the write goes through the inner Any,
    // into the box it already holds.
    if (Any* held = static_cast<Any*>(box->CastTo(mType)); held && held != mPayload)
        *mPayload = *held;
}

namespace
{
// The boxed-value pool is built on first use (GetBoxPool); this registers the type "Any".
const bool sAnyRegistered = [] {
    GetBoxPool();
    RegisterType<Any>("Any");
    return true;
}();
} // namespace
