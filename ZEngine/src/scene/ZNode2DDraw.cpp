// The node's debug outline: its rectangle in green and its anchor as a small red cross, drawn
// through the renderer's plain-colour material with the node's world matrix.
#include "render/ZRender.h"
#include "scene/ZNode2D.h"

void ZNode2D::DrawDebug()
{
    UpdateMatrixIfNeeded();
    const mat4x4 savedModel = gRender.GetMatrix(ZMatrixType::Model);
    gRender.PushState(ZRenderState::Shader);
    gRender.SetBlendMode(ZBlendMode::Normal);
    gRender.SetShader(gRender.mMaterialColored);
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);

    const vec2 size = GetSizeInPoints();
    const vec4 green(0.0f, 1.0f, 0.0f, 1.0f);
    ZVertex outline[4];
    outline[0].mPosition = vec3(0.0f, 0.0f, 0.0f);
    outline[1].mPosition = vec3(size.x, 0.0f, 0.0f);
    outline[2].mPosition = vec3(size.x, -size.y, 0.0f);
    outline[3].mPosition = vec3(0.0f, -size.y, 0.0f);
    for (ZVertex& v : outline)
        v.SetColor(green);
    static const uint16_t kIndices[8] = { 0, 1, 1, 2, 2, 3, 3, 0 };
    gRender.DrawElements(GL_LINES, outline, 4, kIndices, 8);

    const vec2 anchor = GetAnchorInPoints();
    const vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    gRender.DrawLine(vec2(anchor.x - 1.0f, -anchor.y), vec2(anchor.x + 1.0f, -anchor.y), red);
    gRender.DrawLine(vec2(anchor.x, -anchor.y - 1.0f), vec2(anchor.x, -anchor.y + 1.0f), red);

    gRender.SetMatrix(ZMatrixType::Model, savedModel);
    gRender.PopState(ZRenderState::Shader);
}
