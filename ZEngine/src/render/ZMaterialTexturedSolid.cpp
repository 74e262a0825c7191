/*
 * Pairs the vertex shader of the textured material with a fragment shader of its own, then builds.
 */
#include "render/ZMaterialTexturedSolid.h"

ZMaterialTexturedSolid::ZMaterialTexturedSolid() : ZShader("matTexturedSolid")
{
}

void ZMaterialTexturedSolid::Setup()
{
    SetSources("shaders/textured.vp", "shaders/texturedSolid.fp");
    AddUniformInt("vTexture");
    AddUniformMatrix4("vMVPMatrix");
    Build();
}
