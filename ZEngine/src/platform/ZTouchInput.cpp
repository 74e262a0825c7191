/*
 * Tracks live touches and turns each change into an event. TouchesBegan ties a platform identifier
 * to the lowest free slot; TouchesMoved and Finish find the slot again through that identifier and
 * skip identifiers they do not know. The identifier map, the record array and sMask describe the
 * same slots and must change together. Records are updated before Deliver runs, so a listener sees
 * the new location.
 */
#include "platform/ZTouchInput.h"

#include "platform/ZApplicationInterface.h"
#include "platform/ZEventDispatcher.h"
#include "platform/ZPlatform.h"

namespace
{
// Platform touch identifier -> slot number.
std::map<int64_t, int32_t>& TouchSlots()
{
    static std::map<int64_t, int32_t> slots;
    return slots;
}

ptr<ZTouchInfo>& Slot(int32_t index)
{
    static ptr<ZTouchInfo> slots[ZTouchInput::kSlotCount];
    return slots[index];
}

int32_t sMask = 0;

float WindowHeight()
{
    // With no platform the height counts as 0, so a reported y of 100 is stored as -100.
    return gPlatform ? static_cast<float>(gPlatform->GetWindowHeight()) : 0.0f;
}

// One event is reused for every touch of a call; its handled flag is cleared before each delivery
// so that a touch handled early in the batch does not hide the later ones.
void Deliver(ZTouchEvent& event, ZTouchInfo* info, float x, float y)
{
    event.SetInfo(info);
    event.mPosition = vec2(x, y);
    event.SetHandled(false);
    // The slots follow every finger; a level held under a dialog hears none of them.
    if (gApplication && gApplication->IsLevelHeld())
        return;
    ZEventDispatcher::Instance()->Dispatch(&event);
}
} // namespace

void ZTouchInput::TouchesBegan(int32_t count, const int64_t* ids, const float* xs, const float* ys)
{
    if (count <= 0 || !ids || !xs || !ys)
        return;
    ZTouchEvent event(ZTouchEventType::Begin);
    auto& map = TouchSlots();
    for (int32_t i = 0; i < count; ++i)
    {
        // A repeated begin for a live identifier is ignored; a second slot would leave the first
        // without an owner.
        if (map.count(ids[i]))
            continue;
        int32_t slot = 0;
        // With slots 0 and 2 taken the mask is 5, bit 1 is clear and the new touch gets slot 1.
        while (slot < kSlotCount && (sMask & (1 << slot)))
            ++slot;
        // A touch that finds the table full is not mapped, so its later moves and end are skipped
        // too.
        if (slot == kSlotCount)
            continue;
        sMask |= 1 << slot;
        // This local reference holds the record through delivery, even if a listener calls Reset.
        ptr<ZTouchInfo> info = new ZTouchInfo();
        Slot(slot) = info;
        info->Update(slot, xs[i], ys[i], WindowHeight(), 0.0f, 0.0f);
        map[ids[i]] = slot;
        Deliver(event, info, xs[i], ys[i]);
    }
}

void ZTouchInput::TouchesMoved(int32_t count, const int64_t* ids, const float* xs, const float* ys,
                               const float* forces, const float* maxForces)
{
    if (count <= 0 || !ids || !xs || !ys)
        return;
    ZTouchEvent event(ZTouchEventType::Move);
    auto& map = TouchSlots();
    for (int32_t i = 0; i < count; ++i)
    {
        auto found = map.find(ids[i]);
        if (found == map.end())
            continue;
        ZTouchInfo* info = Slot(found->second);
        info->Update(found->second, xs[i], ys[i], WindowHeight(), forces ? forces[i] : 0.0f,
                     maxForces ? maxForces[i] : 0.0f);
        Deliver(event, info, xs[i], ys[i]);
    }
}

void ZTouchInput::TouchesEnded(int32_t count, const int64_t* ids, const float* xs, const float* ys)
{
    Finish(ZTouchEventType::End, count, ids, xs, ys);
}

void ZTouchInput::TouchesCancelled(int32_t count, const int64_t* ids, const float* xs, const float* ys)
{
    Finish(ZTouchEventType::Cancel, count, ids, xs, ys);
}

void ZTouchInput::Finish(ZTouchEventType type, int32_t count, const int64_t* ids, const float* xs, const float* ys)
{
    if (count <= 0 || !ids || !xs || !ys)
        return;
    ZTouchEvent event(type);
    auto& map = TouchSlots();
    for (int32_t i = 0; i < count; ++i)
    {
        auto found = map.find(ids[i]);
        if (found == map.end())
            continue;
        const int32_t slot = found->second;
        ZTouchInfo* info = Slot(slot);
        info->Update(slot, xs[i], ys[i], WindowHeight(), 0.0f, 0.0f);
        // The event must take its reference before the slot lets go, since info is a plain
        // pointer.
        event.SetInfo(info);
        // The slot is free before delivery; the event's reference keeps the record alive.
        Slot(slot).reset();
        sMask &= ~(1 << slot);
        // Erased before delivery because a listener could change the map and invalidate the
        // iterator.
        map.erase(found);
        Deliver(event, event.GetInfo(), xs[i], ys[i]);
    }
}

ZTouchInfo* ZTouchInput::GetSlot(int32_t slot)
{
    return slot >= 0 && slot < kSlotCount ? Slot(slot).get() : nullptr;
}

int32_t ZTouchInput::GetMask()
{
    return sMask;
}

void ZTouchInput::Reset()
{
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        Slot(slot).reset();
    sMask = 0;
    TouchSlots().clear();
}
