// Shader loading, linking and the uniform table.
#include "render/ZShader.h"

#include "core/NotificationManager.h"
#include "core/ZFileUtils.h"
#include "render/ZRender.h"
#include "render/ZShaderUniformFloat.h"
#include "render/ZShaderUniformFloat2.h"
#include "render/ZShaderUniformInt.h"
#include "render/ZShaderUniformMatrix4.h"

#include <cstdio>
#include <vector>

namespace
{
// One row ties a GL uniform type to the two names printed for it when Build lists a program's
// active uniforms.
struct GLTypeName
{
    GLenum mType;
    const char* mGLName;
    const char* mEngineName;
};

// Engine type names are those of the reflection records of the mapped types.
const GLTypeName* FindGLType(GLenum type)
{
    static const GLTypeName sTable[] = {
        {GL_FLOAT, "GL_FLOAT", "float"},
        {GL_FLOAT_VEC2, "GL_FLOAT_VEC2", "vec2"},
        {GL_FLOAT_VEC3, "GL_FLOAT_VEC3", "vec3"},
        {GL_FLOAT_VEC4, "GL_FLOAT_VEC4", "vec4"},
        {GL_INT, "GL_INT", "int"},
        {GL_INT_VEC2, "GL_INT_VEC2", "void"},
        {GL_INT_VEC3, "GL_INT_VEC3", "void"},
        {GL_INT_VEC4, "GL_INT_VEC4", "void"},
        {GL_BOOL, "GL_BOOL", "bool"},
        {GL_BOOL_VEC2, "GL_BOOL_VEC2", "void"},
        {GL_BOOL_VEC3, "GL_BOOL_VEC3", "void"},
        {GL_BOOL_VEC4, "GL_BOOL_VEC4", "void"},
        {GL_FLOAT_MAT2, "GL_FLOAT_MAT2", "void"},
        {GL_FLOAT_MAT3, "GL_FLOAT_MAT3", "void"},
        {GL_FLOAT_MAT4, "GL_FLOAT_MAT4", "mat4x4"},
        {GL_SAMPLER_2D, "GL_SAMPLER_2D", "ZTexture"},
        {GL_SAMPLER_CUBE, "GL_SAMPLER_CUBE", "void"},
    };
    for (const GLTypeName& entry : sTable)
        if (entry.mType == type)
            return &entry;
    // A type outside the table gives null, which Build prints as empty names.
    return nullptr;
}
// Driver logs end in line breaks (and may hold several lines); printed as one line.
std::string TrimLog(const std::string& log)
{
    // Going through c_str() cuts the text at the first NUL, dropping the terminator and any unused
    // tail of the buffer the driver filled.
    std::string text(log.c_str());
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}
} // namespace

// The subscription captures this, so the destructor has to remove it before the object goes. When
// the context is recreated, the shader rebuilds itself from the paths kept by SetSources.
ZShader::ZShader(const std::string& name) : mName(name)
{
    NotificationManager::Instance().Subscribe("ContextRecreated", this, [this](Any) {
        std::printf("Reloading shader: '%s', '%s'\n", mVertexPath.c_str(), mFragmentPath.c_str());
        Build();
    });
}

// The table owns its parameters through raw pointers, so they are deleted here.
ZShader::~ZShader()
{
    NotificationManager::Instance().Unsubscribe("ContextRecreated", this);
    for (auto& entry : mUniforms)
        delete entry.second;
}

// Gives every program the same attribute locations, so one vertex layout serves them all. The
// count pointer may be null; the table is static and must not be freed.
const ZShaderAttribute* ZShader::GetAttributeTable(int* count)
{
    static const ZShaderAttribute sAttributes[] = {
        {0, "vPosition"},
        {1, "vNormal"},
        {2, "vColor"},
        {3, "vTexCoord"},
    };
    if (count)
        *count = 4;
    return sAttributes;
}

// Only records the paths and the attribute table; nothing is compiled until Build, which does
// nothing while mHasSources is false.
void ZShader::SetSources(const std::string& vertexPath, const std::string& fragmentPath)
{
    mVertexPath = vertexPath;
    mFragmentPath = fragmentPath;
    mHasSources = true;
    mAttributes = GetAttributeTable(&mAttributeCount);
}

// GLSL wants #version ahead of everything but comments and white space, so shader files must not
// carry their own. Version 200 gets only the GLES2 define, while 300 and 320 both get "#version
// 300 es" and GLES3.
std::string ZShader::PrefixSource(const std::string& source, int glVersion)
{
    if (glVersion < 300)
        return "#define GLES2\r\n" + source;
    return "#version 300 es\r\n#define GLES3\r\n" + source;
}

// Returns the compiled stage, which the caller must delete, or 0 when the file cannot be read, the
// object cannot be created or compilation fails. Build carries on after a 0, and the failure then
// shows up at link time.
GLuint ZShader::LoadStage(GLenum stage, const std::string& path)
{
    std::printf("Loading shader: '%s'\n", path.c_str());
    std::string text;
    if (!ReadFile(path, text))
    {
        std::printf("Can not open shader source file: '%s'\n", path.c_str());
        return 0;
    }
    std::string source = PrefixSource(text, gRender.GetGLVersion());

    GLuint shader = glCreateShader(stage);
    if (shader == 0)
        return 0;
    const char* sourceText = source.c_str();
    glShaderSource(shader, 1, &sourceText, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
    {
        std::printf("Shader compiled!\n");
        return shader;
    }

    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating NUL, so a length of 1 is an empty log.
    if (length < 2)
    {
        std::printf("Shader compilation error: no message\n");
    }
    else
    {
        std::string log(size_t(length), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        std::printf("Shader compilation error: %s\n", TrimLog(log).c_str());
    }
    glDeleteShader(shader);
    return 0;
}

// Forgetting the name makes the next Build count as a first one, which does not resend stored
// uniform values. Until then Use does nothing.
void ZShader::ReleaseProgram()
{
    if (mProgram)
        glDeleteProgram(mProgram);
    mProgram = 0;
    mLinked = false;
}

// Compiles, links and installs a new program while the earlier one still exists, then moves the
// uniforms over and deletes the old one. The program that was current on entry is current again on
// return, unless it was the one replaced. Without sources the call does nothing.
void ZShader::Build()
{
    if (!mHasSources)
        return;

    // A rebuild replaces the program of the earlier build; the stored uniform values are sent
    // to the new program so that samplers set once (unit 1 and up) keep their units.
    const GLuint previous = mProgram;
    const bool rebuild = previous != 0;

    GLuint program = glCreateProgram();
    mVertexShader = LoadStage(GL_VERTEX_SHADER, mVertexPath);
    mFragmentShader = LoadStage(GL_FRAGMENT_SHADER, mFragmentPath);
    // A failed stage is not attached: attaching name 0 is a GL error.
    if (mVertexShader)
        glAttachShader(program, mVertexShader);
    if (mFragmentShader)
        glAttachShader(program, mFragmentShader);
    // Locations bound here take effect only at the next link, so this must come before
    // glLinkProgram.
    for (int i = 0; i < mAttributeCount; ++i)
        glBindAttribLocation(program, mAttributes[i].mLocation, mAttributes[i].mName);
    glLinkProgram(program);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    mLinked = linked == GL_TRUE;
    if (!mLinked)
    {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        std::string text = TrimLog(log);
        if (!text.empty())
            std::printf("%s\n", text.c_str());
    }

    // The stages are part of the linked program now; they are not needed on their own.
    for (GLuint* stage : {&mVertexShader, &mFragmentShader})
    {
        if (*stage)
        {
            // A shader deleted while attached is only marked for deletion; detaching first lets GL
            // free it right away.
            glDetachShader(program, *stage);
            glDeleteShader(*stage);
            *stage = 0;
        }
    }

    // This listing is purely diagnostic: the uniform table is filled by the AddUniform calls, not
    // from what the program reports.
    GLint active = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &active);
    for (GLint i = 0; i < active; ++i)
    {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(i), sizeof(name), nullptr, &size, &type, name);
        const GLTypeName* entry = FindGLType(type);
        std::printf("Detected uniform: '%s', type: '%s', mapped type: '%s'\n", name, entry ? entry->mGLName : "",
                    entry ? entry->mEngineName : "");
    }

    // Remembered because uniform values go to the current program, so the new one has to be made
    // current for the steps below.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    mProgram = program;
    // A program that did not link cannot be used; locating then finds nothing and drops all.
    if (mLinked)
        glUseProgram(mProgram);
    // Locations belong to one linked program, so they must be looked up again before any value is
    // resent.
    LocateUniforms();
    if (rebuild && mLinked)
        for (auto& entry : mUniforms)
            entry.second->Resend();
    // Example: program 5 is replaced by 8. If 5 was current, 8 takes its place, or 0 when the link
    // failed; if another shader's program 3 was current, it stays 3.
    if (previous)
    {
        glDeleteProgram(previous);
        // The renderer may have had the old program in use: hand it the new one instead.
        if (GLuint(current) == previous)
            current = mLinked ? GLint(mProgram) : 0;
    }
    // Using a program that did not link is a GL error, so that one case is skipped.
    if (mLinked || GLuint(current) != mProgram)
        glUseProgram(GLuint(current));
}

// Gives each parameter its location in the present program. A name the program does not have, or
// one that the linker removed as unused, yields -1, as does every name after a failed link. Such
// parameters leave the table for good: a later Build does not look for them again, so they have to
// be added anew.
void ZShader::LocateUniforms()
{
    for (auto it = mUniforms.begin(); it != mUniforms.end();)
    {
        ZShaderUniformParameter* parameter = it->second;
        GLint location = mProgram && mLinked ? glGetUniformLocation(mProgram, parameter->GetName().c_str()) : -1;
        parameter->SetLocation(location, this);
        if (location == -1)
        {
            // Moved aside rather than deleted here, since callers may still hold the pointer they
            // got from GetUniform. The erase returns the next entry, which keeps the loop valid.
            mRetired.emplace_back(parameter);
            it = mUniforms.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

void ZShader::Use()
{
    // A program that did not link cannot be made current (GL would keep the previous one).
    if (mLinked)
        glUseProgram(mProgram);
}

// Leaves no program current rather than restoring an earlier one; the renderer's cached mShader is
// not touched.
void ZShader::Unuse()
{
    glUseProgram(0);
}

// Takes ownership of the parameter. The location is looked up by LocateUniforms during Build, so
// uniforms are to be added before it. A second parameter of the same name replaces the first,
// which is retired instead of deleted.
void ZShader::AddUniform(ZShaderUniformParameter* parameter)
{
    parameter->Reset();
    auto it = mUniforms.find(parameter->GetName());
    if (it != mUniforms.end())
    {
        mRetired.emplace_back(it->second);
        it->second = parameter;
        return;
    }
    mUniforms.emplace(parameter->GetName(), parameter);
}

void ZShader::AddUniformInt(const std::string& name)
{
    AddUniform(new ZShaderUniformInt(name));
}

void ZShader::AddUniformFloat(const std::string& name)
{
    AddUniform(new ZShaderUniformFloat(name));
}

void ZShader::AddUniformFloat2(const std::string& name)
{
    AddUniform(new ZShaderUniformFloat2(name));
}

void ZShader::AddUniformMatrix4(const std::string& name)
{
    AddUniform(new ZShaderUniformMatrix4(name));
}

// Returns null for a name never added or already dropped by LocateUniforms; the table keeps
// ownership.
ZShaderUniformParameter* ZShader::GetUniform(const std::string& name) const
{
    auto it = mUniforms.find(name);
    return it == mUniforms.end() ? nullptr : it->second;
}

// The setters by name ignore an unknown name or a parameter of another kind without a message, so
// callers can set a uniform that this program does not use.
void ZShader::SetUniformInt(const std::string& name, int value)
{
    ZShaderUniformParameter* parameter = GetUniform(name);
    if (parameter && parameter->AsInt())
        parameter->SetInt(value);
}

void ZShader::SetUniformFloat(const std::string& name, float value)
{
    ZShaderUniformParameter* parameter = GetUniform(name);
    if (parameter && parameter->AsFloat())
        parameter->SetFloat(value);
}

void ZShader::SetUniformFloat2(const std::string& name, float x, float y)
{
    ZShaderUniformParameter* parameter = GetUniform(name);
    if (parameter && parameter->AsFloat2())
        parameter->SetFloat2(x, y);
}

// A null matrix is ignored too, leaving the stored value as it was.
void ZShader::SetUniformMatrix4(const std::string& name, const mat4x4* value)
{
    ZShaderUniformParameter* parameter = GetUniform(name);
    if (value && parameter && parameter->AsMatrix4())
        parameter->SetMatrix4(*value);
}

// Takes a parameter found earlier, which spares the lookup by name; null or a parameter of another
// kind is ignored.
void ZShader::SetUniformFloatOn(ZShaderUniformParameter* parameter, float value)
{
    if (parameter && parameter->AsFloat())
        parameter->SetFloat(value);
}
