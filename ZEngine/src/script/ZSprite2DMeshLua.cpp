// Sprite meshes bind no members of their own for scripts; their type operations carry them to scripts
// as references to the node.
#include "core/RegisterType.h"
#include "scene/ZSprite2DMesh.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sSpriteMeshOperations = [] {
    ZLuaFillObjectOperations<ZSprite2DMesh>(GetMetaData<ZSprite2DMesh>()->GetTypeOperations());
    return true;
}();
} // namespace
