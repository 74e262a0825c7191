// ZBoxedHolder: a box that lends an object to reflected code without owning it or counting it
// (the Lua state handed to "RegisterTypeLua", a node or image handed to a reflected function).
#pragma once

#include "core/ZBoxedValue.h"

class ZBoxedHolder final : public ZBoxedValue
{
public:
    ZBoxedHolder(ZMetaData* type, void* object) : ZBoxedValue(type), mObject(object) {}

    void* CastTo(ZMetaData* type) const override;
    // The held object takes the source's value (the type's assignment).
    void Assign(const Any& source) override;

    void* GetObject() const { return mObject; }

private:
    void* mObject;
};
