// The textured material of the depth pre-pass: only nearly opaque texels are drawn.
#pragma once

#include "render/ZShader.h"

class ZMaterialTexturedSolid : public ZShader
{
public:
    ZMaterialTexturedSolid();
    void Setup() override;
};
