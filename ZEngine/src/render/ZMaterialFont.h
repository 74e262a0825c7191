// The font material: glyph coverage from the alpha of the texture on unit 0, in the vertex colour.
#pragma once

#include "render/ZShader.h"

class ZMaterialFont : public ZShader
{
public:
    ZMaterialFont();
    void Setup() override;
};
