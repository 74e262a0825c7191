/*
 * Registers the built-in vector types for reflection under fixed names, each with the constructors
 * and list methods that ReflectVector adds.
 */
#include "core/VectorTypes.h"

#include "math/ZColor.h"
#include "math/vec2.h"

#include <cstdint>
#include <string>

void RegisterVectorTypes()
{
    RegisterType<std::vector<int>>("vector<int>", &ReflectVector<int>);
    RegisterType<std::vector<uint16_t>>("vector<uint16_t>", &ReflectVector<uint16_t>);
    RegisterType<std::vector<float>>("vector<float>", &ReflectVector<float>);
    RegisterType<std::vector<vec2>>("vector<vec2>", &ReflectVector<vec2>);
    RegisterType<std::vector<std::string>>("vector<string>", &ReflectVector<std::string>);
    RegisterType<std::vector<std::vector<int>>>("vector<vector<int>>", &ReflectVector<std::vector<int>>);
    RegisterType<std::vector<std::vector<vec2>>>("vector<vector<vec2>>", &ReflectVector<std::vector<vec2>>);
    // For Any elements ImplementVector switches form: "At" returns an Any by value instead of a
    // reference, and "Erase" rebuilds the list from moved handles.
    RegisterType<std::vector<Any>>("vector<Any>", &ReflectVector<Any>);
    RegisterType<std::vector<ZColor>>("vector<ZColor>", &ReflectVector<ZColor>);
}
