// A typed uniform of a shader: remembers its GL location and last value and sends a new value
// to GL at once. The caller must have the owning program in use.
#pragma once

#include "math/mat4x4.h"

#include <GLES3/gl3.h>

#include <string>

class ZShader;
class ZShaderUniformInt;
class ZShaderUniformFloat;
class ZShaderUniformFloat2;
class ZShaderUniformMatrix4;

class ZShaderUniformParameter
{
public:
    explicit ZShaderUniformParameter(const std::string& name) : mName(name) {}
    virtual ~ZShaderUniformParameter() = default;

    virtual void SetInt(int) {}
    virtual void SetFloat(float) {}
    virtual void SetFloat2(float, float) {}
    virtual void SetMatrix4(const mat4x4&) {}
    // Back to the default value, without sending it.
    virtual void Reset() = 0;
    // Sends the stored value again (after a rebuild of the program).
    virtual void Resend() = 0;

    virtual ZShaderUniformInt* AsInt() { return nullptr; }
    virtual ZShaderUniformFloat* AsFloat() { return nullptr; }
    virtual ZShaderUniformFloat2* AsFloat2() { return nullptr; }
    virtual ZShaderUniformMatrix4* AsMatrix4() { return nullptr; }

    const std::string& GetName() const { return mName; }
    GLint GetLocation() const { return mLocation; }
    ZShader* GetOwner() const { return mOwner; }
    void SetLocation(GLint location, ZShader* owner)
    {
        mLocation = location;
        mOwner = owner;
    }

protected:
    GLint mLocation = -1;
    std::string mName;
    ZShader* mOwner = nullptr;
};
