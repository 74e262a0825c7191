// The script classes of the physics core: "ZBody", "ZParticle", "ZSpring" and the particle vector.
#pragma once

class ZLuaState;

void RegisterBodyLua(ZLuaState* state);
