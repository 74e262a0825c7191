// Script class "ZSpawn": ZSpawn.Create(action, ...) makes the finite actions run side by side,
// typed as a finite action; nil for no actions or one that is not a finite action.
#include "animation/actions/ZSpawn.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

#include <vector>

namespace
{
void RegisterSpawnLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZSpawn>(state, "ZSpawn", [](ZLuaVariadic args) -> ZFiniteAction* {
        std::vector<ZFiniteAction*> actions;
        for (int i = 0; i < args.mCount; ++i)
            actions.push_back(ZActionLua::Finite(args, i));
        return ZSpawn::Make(actions);
    });
}

const bool sOperations = ZActionLua::FillOperations<ZSpawn>();
const bool sBound = ZLuaBindType<ZSpawn>(&RegisterSpawnLua);
} // namespace
