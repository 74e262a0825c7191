/*
 * Matrix uniform that holds its own copy: SetMatrix4 stores and sends, Reset only stores a
 * default-constructed matrix, and Resend puts the stored one into GL.
 */
#pragma once

#include "math/mat4x4.h"
#include "render/ZShaderUniformParameter.h"

class ZShaderUniformMatrix4 : public ZShaderUniformParameter
{
public:
    explicit ZShaderUniformMatrix4(const std::string& name) : ZShaderUniformParameter(name) {}

    void SetMatrix4(const mat4x4& value) override;
    void Reset() override { mValue = mat4x4(); }
    void Resend() override;
    ZShaderUniformMatrix4* AsMatrix4() override { return this; }

    const mat4x4& GetValue() const { return mValue; }

private:
    mat4x4 mValue;
};
