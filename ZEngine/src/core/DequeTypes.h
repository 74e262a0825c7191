// Double-ended queues as reflected lists, with the same list protocol as the reflected vectors
// ("PushBack", "Set", "At", "Erase", "Size"), so object JSON and scripts handle them alike:
// RegisterType<std::deque<T>>(name, &ReflectDeque<T>).
#pragma once

#include "core/RegisterType.h"

#include <deque>
#include <functional>
#include <stdexcept>

namespace zdetail
{
// Indices come from scripts through reflection, so they are checked.
template <typename T>
size_t CheckedDequeIndex(const std::deque<T>& deque, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= deque.size())
        throw std::runtime_error("Deque index out of range!");
    return static_cast<size_t>(index);
}
} // namespace zdetail

template <typename T>
void ImplementDeque(ZMetaData& meta)
{
    using D = std::deque<T>;
    meta.AddExternalMethod<D>("PushBack", std::function<void(D*, const T&)>([](D* d, const T& value) {
            d->push_back(value);
        }))
        .template AddExternalMethod<D>("Set", std::function<void(D*, const int&, const T&)>(
            [](D* d, const int& index, const T& value) { (*d)[zdetail::CheckedDequeIndex(*d, index)] = value; }))
        .template AddExternalMethod<D>("At", std::function<T&(D*, const int&)>([](D* d, const int& index) -> T& {
            return (*d)[zdetail::CheckedDequeIndex(*d, index)];
        }))
        .template AddExternalMethod<D>("Erase", std::function<void(D*, const int&)>([](D* d, const int& index) {
            d->erase(d->begin() + static_cast<std::ptrdiff_t>(zdetail::CheckedDequeIndex(*d, index)));
        }))
        .template AddExternalMethod<D>("Size", std::function<size_t(D*)>([](D* d) { return d->size(); }));
}

template <typename T>
void ReflectDeque(ZMetaData& meta)
{
    using D = std::deque<T>;
    meta.AddConstructor<D>().template AddConstructor<D, const D&>();
    ImplementDeque<T>(meta);
}
