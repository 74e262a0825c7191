// Binds pad inputs to numbered actions and reports every change of a bound input to its listener:
// once per action bound to the changed input, in the order the bindings were made, stopping at the
// first call that answers false (handled).
#pragma once

#include "platform/ZPadSource.h"

#include <cstdint>
#include <map>
#include <vector>

class ZPadMapListener
{
public:
    virtual ~ZPadMapListener() = default;
    // True lets the change go on to the next action bound to the same input.
    virtual bool OnUserButtonBool(int32_t action, bool oldValue, bool newValue) = 0;
    virtual bool OnUserButtonFloat(int32_t action, float oldValue, float newValue) = 0;
    virtual int32_t GetPriority() const = 0;
};

class ZPadInputMap
{
public:
    void MapBool(int32_t action, ZPadInput input);
    void MapFloat(int32_t action, ZPadInput input);
    void AddListener(ZPadMapListener* listener) { mListener = listener; }

    // Reads the source and reports the inputs that changed since the last update.
    void Update(ZPadSource& source);

private:
    struct Binding
    {
        int32_t mAction;
        ZPadInput mInput;
        bool mIsBool;
    };

    std::vector<Binding> mBindings;
    // Last value seen of each bound input; buttons as 0 or 1. Inputs start at rest.
    std::map<ZPadInput, float> mValues;
    ZPadMapListener* mListener = nullptr;
};
