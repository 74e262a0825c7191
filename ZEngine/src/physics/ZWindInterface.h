// ZWindInterface: what reacts to wind. Wind areas hand every listener of the wind controller their
// node and the push of this tick.
#pragma once

#include "math/vec2.h"

class ZNode2D;

class ZWindInterface
{
public:
    virtual ~ZWindInterface() = default;
    virtual void ApplyWind(ZNode2D* area, const vec2& force) = 0;
};
