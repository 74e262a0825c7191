// Script class "ZSequence": ZSequence.Create(action, ...) makes the finite actions run one after another,
// typed as a finite action; nil for no actions or one that is not a finite action.
#include "animation/actions/ZSequence.h"
#include "script/ZActionLua.h"
#include "script/ZLuaBindType.h"

#include <vector>

namespace
{
void RegisterSequenceLua(ZLuaState* state)
{
    ZActionLua::BindAction<ZSequence>(state, "ZSequence", [](ZLuaVariadic args) -> ZFiniteAction* {
        std::vector<ZFiniteAction*> actions;
        for (int i = 0; i < args.mCount; ++i)
            actions.push_back(ZActionLua::Finite(args, i));
        return ZSequence::Make(actions);
    });
}

const bool sOperations = ZActionLua::FillOperations<ZSequence>();
const bool sBound = ZLuaBindType<ZSequence>(&RegisterSequenceLua);
} // namespace
