// ZWindController: the one list of wind listeners, in order of addition and without duplicates.
// Wind-reacting components add themselves while they are active; wind areas read the list.
#pragma once

#include "core/ZObject.h"
#include "physics/ZWindInterface.h"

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

private:
    ZWindController() = default;
    ~ZWindController() override;

    // Borrowed.
    std::vector<ZWindInterface*> mListeners;
};
