// Emitters bind no members of their own for scripts; their type operations carry them to scripts as
// references to the node.
#include "core/RegisterType.h"
#include "scene/ZEmitter.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sEmitterOperations = [] {
    ZLuaFillObjectOperations<ZEmitter>(GetMetaData<ZEmitter>()->GetTypeOperations());
    return true;
}();
} // namespace
