// The script class "ZComponentExplosive": only Explode. Force and radius reach scripts through the
// reflected properties.
#include "game/ZComponentExplosive.h"
#include "script/ZLuaBindType.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
void RegisterComponentExplosiveLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZComponentExplosive>(state->GetLuaState(), "ZComponentExplosive")
        .Bases<ZComponent>()
        .Constructors<ZLuaCtor<>>()
        .Method("Explode", &ZComponentExplosive::Explode);
}

const bool sOperations = [] {
    ZLuaFillObjectOperations<ZComponentExplosive>(GetMetaData<ZComponentExplosive>()->GetTypeOperations());
    return true;
}();
const bool sBound = ZLuaBindType<ZComponentExplosive>(&RegisterComponentExplosiveLua);
} // namespace
