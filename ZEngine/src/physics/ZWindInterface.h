// ZWindInterface: what reacts to wind. Wind areas hand every listener of the wind controller their
// node and the push of this tick. A listener that goes leaves the controller's list on its own, so one
// destroyed while still added (a started tree dropped without a stop) is never pushed again.
#pragma once

#include "math/vec2.h"

class ZNode2D;

class ZWindInterface
{
public:
    ZWindInterface() = default;
    ZWindInterface(const ZWindInterface&) = default;
    ZWindInterface& operator=(const ZWindInterface&) = default;
    virtual ~ZWindInterface();
    virtual void ApplyWind(ZNode2D* area, const vec2& force) = 0;
};
