/*
 * Declares the font shader sources, the texture and matrix uniforms, then builds the program.
 */
#include "render/ZMaterialFont.h"

ZMaterialFont::ZMaterialFont() : ZShader("matFont")
{
}

void ZMaterialFont::Setup()
{
    SetSources("shaders/font.vp", "shaders/font.fp");
    AddUniformInt("vTexture");
    AddUniformMatrix4("vMVPMatrix");
    Build();
}
