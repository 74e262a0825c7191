/*
 * Declares the shader sources and the matrix uniform, then builds; there is no texture uniform.
 */
#include "render/ZMaterialColored.h"

ZMaterialColored::ZMaterialColored() : ZShader("matColored")
{
}

void ZMaterialColored::Setup()
{
    SetSources("shaders/colored.vp", "shaders/colored.fp");
    AddUniformMatrix4("vMVPMatrix");
    Build();
}
