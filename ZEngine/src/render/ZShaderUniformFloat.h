/*
 * Float uniform that remembers its value: SetFloat stores and sends, Reset only stores 0, and
 * Resend puts the stored value into GL.
 */
#pragma once

#include "render/ZShaderUniformParameter.h"

class ZShaderUniformFloat : public ZShaderUniformParameter
{
public:
    explicit ZShaderUniformFloat(const std::string& name) : ZShaderUniformParameter(name) {}

    void SetFloat(float v) override;
    void Reset() override { mValue = 0.0f; }
    void Resend() override;
    ZShaderUniformFloat* AsFloat() override { return this; }

    float GetValue() const { return mValue; }

private:
    float mValue = 0.0f;
};
