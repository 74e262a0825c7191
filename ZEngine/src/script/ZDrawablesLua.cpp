/*
 * Prepares five drawable node classes for scripts. A static initialiser fills the type operations
 * of all five and attaches a registration function to three of them. Those functions run later,
 * when the script host walks the reflected types and passes its state, and each then binds one
 * script class.
 */
#include "script/ZDrawablesLua.h"

#include "core/RegisterType.h"
#include "scene/ZAnimatedSprite2D.h"
#include "scene/ZBezierMesh.h"
#include "scene/ZEmitter.h"
#include "scene/ZSprite2DMesh.h"
#include "scene/ZSpriteFillable.h"
#include "script/ZLuaClass.h"
#include "script/ZLuaTypeOperations.h"

namespace
{
const bool sDrawablesForScripts = [] {
    ZMetaData* fillable = GetMetaData<ZSpriteFillable>();
    ZLuaFillObjectOperations<ZSpriteFillable>(fillable->GetTypeOperations());
    // The host finds this method by its exact name, so a different spelling would leave the class
    // unbound without any error.
    fillable->AddStaticMethod("RegisterTypeLua", &RegisterSpriteFillableLua);
    ZMetaData* animated = GetMetaData<ZAnimatedSprite2D>();
    ZLuaFillObjectOperations<ZAnimatedSprite2D>(animated->GetTypeOperations());
    animated->AddStaticMethod("RegisterTypeLua", &RegisterAnimatedSprite2DLua);
    ZMetaData* bezier = GetMetaData<ZBezierMesh>();
    ZLuaFillObjectOperations<ZBezierMesh>(bezier->GetTypeOperations());
    bezier->AddStaticMethod("RegisterTypeLua", &RegisterBezierMeshLua);
    // These two get operations but no registration function, so nothing here binds a script class
    // for them or adds them to the set of registered types.
    ZLuaFillObjectOperations<ZEmitter>(GetMetaData<ZEmitter>()->GetTypeOperations());
    ZLuaFillObjectOperations<ZSprite2DMesh>(GetMetaData<ZSprite2DMesh>()->GetTypeOperations());
    return true;
}();
} // namespace

void RegisterSpriteFillableLua(ZLuaState* state)
{
    if (!state)
        return;
    ZLuaClass<ZSpriteFillable>(state->GetLuaState(), "ZSpriteFillable")
        .Bases<ZNode2D>()
        .Constructors<ZLuaCtor<>>()
        .Method("SetFillValue", &ZSpriteFillable::SetFillValue)
        .Method("GetFillValue", &ZSpriteFillable::GetFillValue);
}

void RegisterAnimatedSprite2DLua(ZLuaState* state)
{
    if (!state)
        return;
    using A = ZAnimatedSprite2D;
    // The base is ZSprite2D, not ZNode2D as for the other two classes, so an animated sprite also
    // offers scripts what is bound for plain sprites.
    ZLuaClass<A>(state->GetLuaState(), "ZAnimatedSprite2D")
        .Bases<ZSprite2D>()
        .Constructors<ZLuaCtor<>>()
        .Method("GetFrameSize", &A::GetFrameSize)
        .Method("SetFrameSize", &A::SetFrameSize)
        .Method("GetRealFrameCount", &A::GetRealFrameCount)
        .Method("GetFrameCount", &A::GetFrameCount)
        .Method("SetFrameCount", &A::SetFrameCount)
        .Method("GetFPS", &A::GetFPS)
        .Method("SetFPS", &A::SetFPS)
        .Method("IsLoop", &A::IsLoop)
        .Method("SetLoop", &A::SetLoop)
        .Method("Play", &A::Play)
        .Method("Pause", &A::Pause)
        .Method("Stop", &A::Stop)
        .Method("GetDuration", &A::GetDuration)
        .Method("Rewind", &A::Rewind)
        .Method("IsActive", &A::IsActive);
}

void RegisterBezierMeshLua(ZLuaState* state)
{
    if (!state)
        return;
    // No members of its own: scripts reach the rows, columns, texture and points as reflected properties.
    ZLuaClass<ZBezierMesh>(state->GetLuaState(), "ZBezierMesh").Bases<ZNode2D>();
}
