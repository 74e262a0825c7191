// Registration of the built-in value types ("float" ... "bool", "ZTypeManager") and of the vector
// types, with their constructors and the "(cast)" conversions between them. The registry converts
// only through these direct functions; nothing here chains two of them.

#include "core/RegisterType.h"
#include "core/StringConversions.h"
#include "core/VectorTypes.h"
#include "core/ZTypeManager.h"
#include "math/ZColor.h"
#include "math/ZInterval.h"
#include "math/vec2.h"
#include "math/vec3.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// Saturating: a NaN gives 0, values beyond the range give its nearest end.
template <typename F>
int FloatingToInt(F value)
{
    // NaN compares false with both limits, so without this test it would reach the cast, where the
    // behaviour is undefined.
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<F>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // As a float the largest int rounds up to 2147483648, which no longer fits an int, so the
    // comparison has to include equality.
    if (value >= static_cast<F>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    // Drops the fraction towards zero: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<int>(value);
}

// Each conversion function below receives a pointer to the source value, which must not be null,
// and returns a new value, leaving the source unchanged.
std::string FloatToString(float* v) { return ToString<float>(*v); }
int FloatToInt(float* v) { return FloatingToInt(*v); }
double FloatToDouble(float* v) { return static_cast<double>(*v); }

std::string IntToText(int* v) { return ToString<int>(*v); }
// Negative values wrap around: -1 becomes 4294967295 with a 32-bit unsigned.
unsigned IntToUnsigned(int* v) { return static_cast<unsigned>(*v); }
// Keeps the low 16 bits, so 70000 becomes 4464. Unlike the floating-point conversions, the integer
// ones do not saturate.
uint16_t IntToUint16(int* v) { return static_cast<uint16_t>(*v); }

// Widened to unsigned to use that type's text conversion; no value is lost.
std::string Uint16ToString(uint16_t* v) { return ToString<unsigned>(*v); }
unsigned Uint16ToUnsigned(uint16_t* v) { return *v; }
int Uint16ToInt(uint16_t* v) { return *v; }

std::string SizeToString(size_t* v) { return std::to_string(*v); }
// Cut to the low 32 bits first, then read as signed: 4294967295 gives -1.
int SizeToInt(size_t* v) { return static_cast<int>(static_cast<uint32_t>(*v)); }
// Only the low 16 bits survive, so 65537 becomes 1.
uint16_t SizeToUint16(size_t* v) { return static_cast<uint16_t>(*v); }

std::string DoubleToString(double* v) { return ToString<double>(*v); }
// Saturates through FloatingToInt: 1e12 gives 2147483647.
int DoubleToInt(double* v) { return FloatingToInt(*v); }
float DoubleToFloat(double* v) { return static_cast<float>(*v); }

// The outcome of FromString is not passed on. The starting value, false here and 0 for the numbers
// below, is what the caller gets if nothing is written to it.
bool StringToBool(std::string* v) { bool out = false; FromString<bool>(*v, out); return out; }
int StringToInt(std::string* v) { int out = 0; FromString<int>(*v, out); return out; }
float StringToFloat(std::string* v) { float out = 0; FromString<float>(*v, out); return out; }
vec2 StringToVec2(std::string* v) { vec2 out; FromString<vec2>(*v, out); return out; }
vec3 StringToVec3(std::string* v) { vec3 out; FromString<vec3>(*v, out); return out; }
ZColor StringToColor(std::string* v) { ZColor out; FromString<ZColor>(*v, out); return out; }
ZInterval StringToInterval(std::string* v)
{
    ZInterval out;
    float components[2];
    ParseFloats(*v, components, 2);
    // The first number is the minimum and the second the maximum. They are not sorted, so a larger
    // first number leaves mMin above mMax.
    out.mMin = components[0];
    out.mMax = components[1];
    return out;
}
std::wstring StringToWide(std::string* v) { return UTF8ToWide(*v); }

// Gives exactly one character, even for a zero char, because the length is passed explicitly.
std::string CharToString(char* v) { return std::string(1, *v); }
std::string WideCharToString(wchar_t* v) { return WideToUTF8(std::wstring(1, *v)); }
std::string BoolToString(bool* v) { return ToString<bool>(*v); }
std::string WideToString(std::wstring* v) { return WideToUTF8(*v); }

// Registers construction without arguments and from another value of the same type.
template <typename T>
void AddConstructors(ZMetaData& meta)
{
    meta.AddConstructor<T>().template AddConstructor<T, const T&>();
}

void ReflectFloat(ZMetaData& meta)
{
    AddConstructors<float>(meta);
    // The conversions share the name "(cast)" and sit on the source type, so only the return type
    // tells their targets apart. A new target needs its own function here.
    meta.AddStaticMethod("(cast)", &FloatToString)
        .AddStaticMethod("(cast)", &FloatToInt)
        .AddStaticMethod("(cast)", &FloatToDouble);
}

void ReflectInt(ZMetaData& meta)
{
    AddConstructors<int>(meta);
    meta.AddStaticMethod("(cast)", &IntToText)
        .AddStaticMethod("(cast)", &IntToUnsigned)
        .AddStaticMethod("(cast)", &IntToUint16);
}

void ReflectUint16(ZMetaData& meta)
{
    AddConstructors<uint16_t>(meta);
    meta.AddStaticMethod("(cast)", &Uint16ToString)
        .AddStaticMethod("(cast)", &Uint16ToUnsigned)
        .AddStaticMethod("(cast)", &Uint16ToInt);
}

void ReflectSize(ZMetaData& meta)
{
    AddConstructors<size_t>(meta);
    meta.AddStaticMethod("(cast)", &SizeToString)
        .AddStaticMethod("(cast)", &SizeToInt)
        .AddStaticMethod("(cast)", &SizeToUint16);
}

void ReflectDouble(ZMetaData& meta)
{
    AddConstructors<double>(meta);
    meta.AddStaticMethod("(cast)", &DoubleToString)
        .AddStaticMethod("(cast)", &DoubleToInt)
        .AddStaticMethod("(cast)", &DoubleToFloat);
}

void ReflectString(ZMetaData& meta)
{
    AddConstructors<std::string>(meta);
    // These are the conversions from text. Those to text are registered on the other types, so
    // supporting both directions takes an entry in each place.
    meta.AddStaticMethod("(cast)", &StringToBool)
        .AddStaticMethod("(cast)", &StringToInt)
        .AddStaticMethod("(cast)", &StringToFloat)
        .AddStaticMethod("(cast)", &StringToVec2)
        .AddStaticMethod("(cast)", &StringToVec3)
        .AddStaticMethod("(cast)", &StringToColor)
        .AddStaticMethod("(cast)", &StringToInterval)
        .AddStaticMethod("(cast)", &StringToWide);
    // Wide text is never registered, but object JSON and the property grid turn it into text: its one
    // conversion, the counterpart of the one above, is given here.
    ::GetMetaData<std::wstring>()->AddStaticMethod("(cast)", &WideToString);
}

void ReflectChar(ZMetaData& meta)
{
    AddConstructors<char>(meta);
    meta.AddStaticMethod("(cast)", &CharToString);
}

void ReflectWideChar(ZMetaData& meta)
{
    AddConstructors<wchar_t>(meta);
    meta.AddStaticMethod("(cast)", &WideCharToString);
}

void ReflectBool(ZMetaData& meta)
{
    AddConstructors<bool>(meta);
    // Text is the only target given to bool here. A number is not reached by way of text, since
    // conversions are not chained.
    meta.AddStaticMethod("(cast)", &BoolToString);
}

// Adds no constructors and no conversions: the type manager gets a registered name and nothing
// more.
void ReflectTypeManager(ZMetaData&)
{
}

// Initialising this constant runs the registrations once, during static initialisation. Code that
// runs in that phase in another source file cannot count on these types being registered yet.
const bool gFundamentalTypesRegistered = [] {
    RegisterType<float>("float", &ReflectFloat);
    RegisterType<int>("int", &ReflectInt);
    RegisterType<uint16_t>("uint16_t", &ReflectUint16);
    RegisterType<size_t>("size_t", &ReflectSize);
    RegisterType<double>("double", &ReflectDouble);
    RegisterType<std::string>("string", &ReflectString);
    RegisterType<char>("char", &ReflectChar);
    RegisterType<wchar_t>("wchar_t", &ReflectWideChar);
    RegisterType<bool>("bool", &ReflectBool);
    RegisterType<ZTypeManager>("ZTypeManager", &ReflectTypeManager);
    // Called last, when the value types above already have their names, constructors and
    // conversions.
    RegisterVectorTypes();
    return true;
}();
} // namespace
