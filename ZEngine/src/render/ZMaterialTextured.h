// The textured material of sprites and meshes: the texture on unit 0 tinted by the vertex colour.
#pragma once

#include "render/ZShader.h"

class ZMaterialTextured : public ZShader
{
public:
    ZMaterialTextured();
    void Setup() override;
};
