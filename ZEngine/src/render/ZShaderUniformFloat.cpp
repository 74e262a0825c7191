/*
 * Stores the float before sending it, so Resend can repeat it.
 */
#include "render/ZShaderUniformFloat.h"

void ZShaderUniformFloat::SetFloat(float v)
{
    mValue = v;
    glUniform1f(mLocation, mValue);
}

void ZShaderUniformFloat::Resend()
{
    glUniform1f(mLocation, mValue);
}
