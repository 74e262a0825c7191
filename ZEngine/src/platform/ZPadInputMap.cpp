/*
 * Polls a pad source once per update and turns differences from the last seen values into listener
 * calls. The Map calls fill two stores: the binding list, which keeps order and duplicates, and
 * the value table, with one entry per input. Update walks the table and looks up the bindings of
 * each changed input, so bindings must exist before an input can be noticed.
 */
#include "platform/ZPadInputMap.h"

void ZPadInputMap::MapBool(int32_t action, ZPadInput input)
{
    mBindings.push_back({action, input, true});
    // emplace leaves an existing entry alone, so binding a second action to the same input keeps
    // the last seen value.
    mValues.emplace(input, 0.0f);
}

void ZPadInputMap::MapFloat(int32_t action, ZPadInput input)
{
    mBindings.push_back({action, input, false});
    mValues.emplace(input, 0.0f);
}

void ZPadInputMap::Update(ZPadSource& source)
{
    source.Update();
    // Inputs in ascending input number; for each, its actions in binding order.
    for (auto& [input, last] : mValues)
    {
        bool isBool = false;
        for (const Binding& binding : mBindings)
            if (binding.mInput == input)
                isBool = binding.mIsBool;
        const float now = isBool ? (source.GetBool(input) ? 1.0f : 0.0f) : source.GetFloat(input);
        if (now == last)
            continue;
        const float old = last;
        // Stored before the listener is called, and even when there is none, so a change is
        // consumed once and not reported again next update.
        last = now;
        if (!mListener)
            continue;
        for (const Binding& binding : mBindings)
        {
            if (binding.mInput != input)
                continue;
            const bool goOn = binding.mIsBool ? mListener->OnUserButtonBool(binding.mAction, old != 0.0f, now != 0.0f)
                                              : mListener->OnUserButtonFloat(binding.mAction, old, now);
            if (!goOn)
                break;
        }
    }
}
