// ZArray: a reference-counted, reflected list of Any values, shared by reference (drag payloads,
// scripts). Elements share their boxes with what they were appended from. Main thread only.
#pragma once

#include "core/Any.h"
#include "core/ZObject.h"

#include <vector>

class ZArray : public ZObject
{
public:
    ZArray() = default;
    ~ZArray() override;
    ZMetaData* GetMetaData() const override;

    // The element sharing its box; an index outside 0 to Size() - 1 gives an empty Any.
    Any ElementAt(int index) const;
    int Size() const { return static_cast<int>(mElements.size()); }
    // Appends the value's current value (an empty value too).
    void PushBack(Any value);
    // Releases the elements from the last to the first; the capacity stays.
    void Clear();

    std::vector<Any>::const_iterator begin() const { return mElements.begin(); }
    std::vector<Any>::const_iterator end() const { return mElements.end(); }

private:
    std::vector<Any> mElements;
};
