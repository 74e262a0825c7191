// Vectors of engine-object pointers as reflected lists ("vector<ZNode2D*>", "vector<ZComponent*>"):
// the same list protocol as the value vectors, but the list owns one reference per element, taken by
// "PushBack" and "Set" and released by "Set" and "Erase". The raw vector itself holds no references:
// its owner (a node's child list, a component set) releases what it holds.
#pragma once

#include "core/VectorTypes.h"

template <typename T>
void ImplementObjectVector(ZMetaData& meta)
{
    using V = std::vector<T*>;
    meta.AddExternalMethod<V>("PushBack", std::function<void(V*, T*)>([](V* v, T* object) {
            if (object)
                object->Reference();
            v->push_back(object);
        }))
        .template AddExternalMethod<V>("Set", std::function<void(V*, const int&, T*)>([](V* v, const int& index,
                                                                                          T* object) {
            T*& slot = (*v)[zdetail::CheckedIndex(*v, index)];
            if (object)
                object->Reference();
            T* old = slot;
            slot = object;
            if (old)
                old->Dereference();
        }))
        .template AddExternalMethod<V>("At", std::function<T*(V*, const int&)>([](V* v, const int& index) {
            return (*v)[zdetail::CheckedIndex(*v, index)];
        }))
        .template AddExternalMethod<V>("Erase", std::function<void(V*, const int&)>([](V* v, const int& index) {
            const size_t at = zdetail::CheckedIndex(*v, index);
            T* old = (*v)[at];
            v->erase(v->begin() + static_cast<std::ptrdiff_t>(at));
            if (old)
                old->Dereference();
        }))
        .template AddExternalMethod<V>("Size", std::function<size_t(V*)>([](V* v) { return v->size(); }));
}

template <typename T>
void ReflectObjectVector(ZMetaData& meta)
{
    using V = std::vector<T*>;
    meta.AddConstructor<V>().template AddConstructor<V, const V&>();
    ImplementObjectVector<T>(meta);
}
