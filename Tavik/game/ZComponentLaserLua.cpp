// The script class "ZComponentLaser": the last trace's points and hit records, the active switch and
// a fresh trace on demand. The other settings reach scripts through the reflected properties.
#include "game/ZComponentLaser.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
void RegisterComponentLaserLua(ZLuaState* state)
{
    if (!state)
        return;
    using T = ZComponentLaser;
    ZLuaClass<T>(state->GetLuaState(), "ZComponentLaser")
        .Bases<ZComponent>()
        .Constructors<ZLuaCtor<>>()
        .Field("Points", &T::Points)
        .Field("Infos", &T::Infos)
        .Method("SetActive", &T::SetActive)
        .Method("GetActive", &T::IsActive)
        .Method("UpdateLaserPoints", &T::UpdateLaserPoints);
}

const bool sOperations = [] {
    ZLuaFillObjectOperations<ZComponentLaser>(GetMetaData<ZComponentLaser>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZComponentLaser>(&RegisterComponentLaserLua);
} // namespace
