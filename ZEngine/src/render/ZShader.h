// ZShader: one GLSL program from a vertex-stage and a fragment-stage file under "shaders/",
// prefixed at load for GL ES 2 or 3, with the engine's fixed attribute locations and a table of
// typed uniform parameters. Rebuilds itself when "ContextRecreated" is posted.
#pragma once

#include "math/mat4x4.h"
#include "render/ZShaderUniformParameter.h"

#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>
#include <unordered_map>

struct ZShaderAttribute
{
    GLuint mLocation;
    const char* mName;
};

class ZShader
{
public:
    explicit ZShader(const std::string& name);
    virtual ~ZShader();

    ZShader(const ZShader&) = delete;
    ZShader& operator=(const ZShader&) = delete;

    // Materials fix their files and uniforms here; empty for a plain shader.
    virtual void Setup() {}

    void SetSources(const std::string& vertexPath, const std::string& fragmentPath);
    const std::string& GetName() const { return mName; }
    const std::string& GetVertexPath() const { return mVertexPath; }
    const std::string& GetFragmentPath() const { return mFragmentPath; }

    // The source as handed to GL: the version prefix followed by the file.
    static std::string PrefixSource(const std::string& source, int glVersion);
    GLuint LoadStage(GLenum stage, const std::string& path);
    void Build();
    void LocateUniforms();
    void Use();
    void Unuse();

    GLuint GetProgram() const { return mProgram; }
    bool IsLinked() const { return mLinked; }
    bool IsBatchable() const { return mBatchable; }
    void SetBatchable(bool batchable) { mBatchable = batchable; }

    void AddUniformInt(const std::string& name);
    void AddUniformFloat(const std::string& name);
    void AddUniformFloat2(const std::string& name);
    void AddUniformMatrix4(const std::string& name);
    ZShaderUniformParameter* GetUniform(const std::string& name) const;
    size_t GetUniformCount() const { return mUniforms.size(); }

    void SetUniformInt(const std::string& name, int value);
    void SetUniformFloat(const std::string& name, float value);
    void SetUniformFloat2(const std::string& name, float x, float y);
    void SetUniformMatrix4(const std::string& name, const mat4x4* value);
    static void SetUniformFloatOn(ZShaderUniformParameter* parameter, float value);

    static const ZShaderAttribute* GetAttributeTable(int* count);

private:
    void AddUniform(ZShaderUniformParameter* parameter);
    void ReleaseProgram();

    std::string mName;
    bool mHasSources = false;
    std::string mVertexPath;
    std::string mFragmentPath;
    GLuint mProgram = 0;
    GLuint mVertexShader = 0;
    GLuint mFragmentShader = 0;
    bool mLinked = false;
    // Owns its parameters.
    std::unordered_map<std::string, ZShaderUniformParameter*> mUniforms;
    // Replaced or pruned parameters: callers may still hold them, so they live as long as the shader.
    std::vector<std::unique_ptr<ZShaderUniformParameter>> mRetired;
    const ZShaderAttribute* mAttributes = nullptr;
    int mAttributeCount = 0;
    bool mBatchable = true;
};
