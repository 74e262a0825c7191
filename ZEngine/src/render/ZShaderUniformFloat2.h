/*
 * Two-float uniform that remembers its pair: SetFloat2 stores and sends, Reset only stores zeros,
 * so GL keeps the old pair until Resend or another set.
 */
#pragma once

#include "render/ZShaderUniformParameter.h"

class ZShaderUniformFloat2 : public ZShaderUniformParameter
{
public:
    explicit ZShaderUniformFloat2(const std::string& name) : ZShaderUniformParameter(name) {}

    void SetFloat2(float x, float y) override;
    void Reset() override { mX = mY = 0.0f; }
    void Resend() override;
    ZShaderUniformFloat2* AsFloat2() override { return this; }

    float GetX() const { return mX; }
    float GetY() const { return mY; }

private:
    float mX = 0.0f;
    float mY = 0.0f;
};
