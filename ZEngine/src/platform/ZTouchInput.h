// The touch table: up to 15 live touches in numbered slots, each with its ZTouchInfo record.
// The view turns each batch of platform touches (window pixels, origin top left, y down) into one
// call here; every touch change becomes a ZTouchEvent for the dispatcher.
#pragma once

#include "core/ptr.h"
#include "platform/ZTouchEvent.h"
#include "platform/ZTouchInfo.h"

#include <cstdint>
#include <map>

class ZTouchInput
{
public:
    static constexpr int32_t kSlotCount = 15;

    static void TouchesBegan(int32_t count, const int64_t* ids, const float* xs, const float* ys);
    // Either force array may be null: 0 for every touch.
    static void TouchesMoved(int32_t count, const int64_t* ids, const float* xs, const float* ys,
                             const float* forces, const float* maxForces);
    static void TouchesEnded(int32_t count, const int64_t* ids, const float* xs, const float* ys);
    static void TouchesCancelled(int32_t count, const int64_t* ids, const float* xs, const float* ys);

    // The record in a slot (null while free) and the occupancy mask, bit n for slot n.
    static ZTouchInfo* GetSlot(int32_t slot);
    static int32_t GetMask();
    // Frees every slot and forgets every touch (used when the view goes away).
    static void Reset();

private:
    static void Finish(ZTouchEventType type, int32_t count, const int64_t* ids, const float* xs, const float* ys);
};
