/*
 * Keeps both components so that Resend can repeat the last pair.
 */
#include "render/ZShaderUniformFloat2.h"

void ZShaderUniformFloat2::SetFloat2(float x, float y)
{
    mX = x;
    mY = y;
    glUniform2f(mLocation, x, y);
}

void ZShaderUniformFloat2::Resend()
{
    glUniform2f(mLocation, mX, mY);
}
