// Vectors as reflected lists: a default and a copy constructor and the list protocol "PushBack",
// "Set", "At", "Erase", "Size", which object JSON, the editor and scripts find by name. Any subsystem
// registers a vector of its own element type with RegisterType<std::vector<T>>(name, &ReflectVector<T>).
#pragma once

#include "core/RegisterType.h"

#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace zdetail
{
// Indices come from scripts through reflection, so they are checked.
template <typename T>
size_t CheckedIndex(const std::vector<T>& vector, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= vector.size())
        throw std::runtime_error("Vector index out of range!");
    return static_cast<size_t>(index);
}

// Removes one element. Any elements are moved as handles: Any's assignment writes through into the
// box it holds, which std::vector::erase would use to shift the later elements.
template <typename T>
void EraseAt(std::vector<T>& vector, size_t index)
{
    if constexpr (std::is_same_v<T, Any>)
    {
        std::vector<Any> rest;
        rest.reserve(vector.capacity());
        for (size_t i = 0; i < vector.size(); ++i)
            if (i != index)
                rest.emplace_back(std::move(vector[i]));
        vector.swap(rest);
    }
    else
    {
        vector.erase(vector.begin() + static_cast<std::ptrdiff_t>(index));
    }
}
} // namespace zdetail

template <typename T>
void ImplementVector(ZMetaData& meta)
{
    using V = std::vector<T>;
    // An Any element is handed out as a copy sharing its box; a reference would be moved from.
    using AtResult = std::conditional_t<std::is_same_v<T, Any>, Any, T&>;
    meta.AddExternalMethod<V>("PushBack", std::function<void(V*, const T&)>([](V* v, const T& value) {
            v->push_back(value);
        }))
        .template AddExternalMethod<V>("Set", std::function<void(V*, const int&, const T&)>(
            [](V* v, const int& index, const T& value) { (*v)[zdetail::CheckedIndex(*v, index)] = value; }))
        .template AddExternalMethod<V>("At", std::function<AtResult(V*, const int&)>([](V* v, const int& index) -> AtResult {
            return (*v)[zdetail::CheckedIndex(*v, index)];
        }))
        .template AddExternalMethod<V>("Erase", std::function<void(V*, const int&)>([](V* v, const int& index) {
            zdetail::EraseAt(*v, zdetail::CheckedIndex(*v, index));
        }))
        .template AddExternalMethod<V>("Size", std::function<size_t(V*)>([](V* v) { return v->size(); }));
}

template <typename T>
void ReflectVector(ZMetaData& meta)
{
    using V = std::vector<T>;
    meta.AddConstructor<V>().template AddConstructor<V, const V&>();
    ImplementVector<T>(meta);
}

// The nine vector types of the built-in values, registered right after those values.
void RegisterVectorTypes();
