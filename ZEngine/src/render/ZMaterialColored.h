// The coloured material of untextured geometry and every debug shape: the vertex colour.
#pragma once

#include "render/ZShader.h"

class ZMaterialColored : public ZShader
{
public:
    ZMaterialColored();
    void Setup() override;
};
