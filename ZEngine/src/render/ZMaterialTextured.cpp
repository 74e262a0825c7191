/*
 * Declares the textured shader sources with their texture and matrix uniforms, then builds the
 * program.
 */
#include "render/ZMaterialTextured.h"

ZMaterialTextured::ZMaterialTextured() : ZShader("matTextured")
{
}

void ZMaterialTextured::Setup()
{
    SetSources("shaders/textured.vp", "shaders/textured.fp");
    AddUniformInt("vTexture");
    AddUniformMatrix4("vMVPMatrix");
    Build();
}
