/*
 * Copies the matrix before sending it, so Resend never needs the caller's object.
 */
#include "render/ZShaderUniformMatrix4.h"

void ZShaderUniformMatrix4::SetMatrix4(const mat4x4& value)
{
    mValue = value;
    glUniformMatrix4fv(mLocation, 1, GL_FALSE, mValue.m);
}

void ZShaderUniformMatrix4::Resend()
{
    glUniformMatrix4fv(mLocation, 1, GL_FALSE, mValue.m);
}
