/*
 * Int uniform that remembers its value: SetInt stores and sends, Reset only stores 0, and Resend
 * puts the stored value into GL.
 */
#pragma once

#include "render/ZShaderUniformParameter.h"

class ZShaderUniformInt : public ZShaderUniformParameter
{
public:
    explicit ZShaderUniformInt(const std::string& name) : ZShaderUniformParameter(name) {}

    void SetInt(int v) override;
    void Reset() override { mValue = 0; }
    void Resend() override;
    ZShaderUniformInt* AsInt() override { return this; }

    int GetValue() const { return mValue; }

private:
    int mValue = 0;
};
