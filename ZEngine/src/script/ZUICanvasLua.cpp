#include "script/ZUICanvasLua.h"

#include "scene/ZUICanvas.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sCanvasOperations = [] {
    ZLuaFillObjectOperations<ZUICanvas>(GetMetaData<ZUICanvas>()->GetTypeOperations());
    return true;
}();
} // namespace

void RegisterUICanvasLua(ZLuaState* state)
{
    if (!state)
        return;
    // A canvas made by "new" belongs to the script, which holds one reference until it collects it;
    // a tree it is attached to holds its own.
    ZLuaClass<ZUICanvas>(state->GetLuaState(), "ZUICanvas")
        .Bases<ZNode2D>()
        .Constructors<ZLuaCtor<>>()
        .Method("SetCanvasZOrder", &ZUICanvas::SetCanvasZOrder)
        .Method("GetCanvasZOrder", &ZUICanvas::GetCanvasZOrder);
}
