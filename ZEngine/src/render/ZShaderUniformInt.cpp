/*
 * Stores the int before sending it, so Resend can repeat it.
 */
#include "render/ZShaderUniformInt.h"

void ZShaderUniformInt::SetInt(int v)
{
    mValue = v;
    glUniform1i(mLocation, mValue);
}

void ZShaderUniformInt::Resend()
{
    glUniform1i(mLocation, mValue);
}
