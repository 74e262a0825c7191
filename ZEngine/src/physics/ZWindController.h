// ZWindController: the one list of wind listeners, in order of addition and without duplicates.
// Wind-reacting components add themselves while they are active; wind areas read the list.
#pragma once

#include "core/ZObject.h"
#include "physics/ZWindInterface.h"

#include <cstdint>
#include <vector>

class ZWindController : public ZObject
{
public:
    static ZWindController* Instance();

    // Appended unless already present.
    void Add(ZWindInterface* listener);
    // The first occurrence goes; an absent listener changes nothing.
    void Remove(ZWindInterface* listener);
    const std::vector<ZWindInterface*>& GetListeners() const { return mListeners; }
    // Additions so far. A listener that was freed and a new one added at its address tell apart by it.
    uint64_t GetAdditionCount() const { return mAdditions; }
    // True when the listener is present and was added by the time the count was read.
    bool HoldsSince(ZWindInterface* listener, uint64_t additions) const;

private:
    ZWindController() = default;
    ~ZWindController() override;

    // Borrowed.
    std::vector<ZWindInterface*> mListeners;
    std::vector<uint64_t> mAddedAt; // beside mListeners: the addition that put each there
    uint64_t mAdditions = 0;
};
