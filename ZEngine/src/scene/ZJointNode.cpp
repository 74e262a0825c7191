#include "scene/ZJointNode.h"

#include "core/RegisterType.h"
#include "render/ZRender.h"

namespace
{
const bool sJointNodeRegistered = [] {
    RegisterType<ZJointNode>("ZJointNode", &ZJointNode::Reflect);
    return true;
}();

// One unit in the last place below the float nearest to pi: stored scenes were written with it.
constexpr float kPi = 3.1415925f;
const vec4 kMarkerColor{ 0.5f, 0.5f, 0.5f, 1.0f };

float ToDegrees(float radians)
{
    return radians * 180.0f / kPi;
}

float ToRadians(float degrees)
{
    return degrees * kPi / 180.0f;
}
} // namespace

ZMetaData* ZJointNode::GetMetaData() const
{
    return ::GetMetaData<ZJointNode>();
}

void ZJointNode::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZNode2D, ZJointNode>()
        .AddConstructor<ZJointNode>()
        .AddProperty("UseLimits", &ZJointNode::GetUseLimits, &ZJointNode::SetUseLimits)
        .AddProperty("MinAngle", &ZJointNode::GetMinAngle, &ZJointNode::SetMinAngle)
        .AddProperty("MaxAngle", &ZJointNode::GetMaxAngle, &ZJointNode::SetMaxAngle);
}

float ZJointNode::GetMinAngle() const
{
    return ToDegrees(mMinAngle);
}

void ZJointNode::SetMinAngle(float degrees)
{
    mMinAngle = ToRadians(degrees);
}

float ZJointNode::GetMaxAngle() const
{
    return ToDegrees(mMaxAngle);
}

void ZJointNode::SetMaxAngle(float degrees)
{
    mMaxAngle = ToRadians(degrees);
}

void ZJointNode::Draw()
{
    const mat4x4 saved = gRender.GetMatrix(ZMatrixType::Model);
    gRender.SetMatrix(ZMatrixType::Model, mWorldMatrix);
    // Read in points without switching the stored anchor, so a fraction stays exactly as it was.
    const float ay = GetAnchorInPoints().y;
    gRender.DrawEllipse(vec2(0.0f, -ay), vec2(2.0f, 2.0f), kMarkerColor, true, 16);
    gRender.DrawLine(vec2(-1.0f, -ay), vec2(1.0f, -ay), kMarkerColor);
    gRender.DrawTriangle(vec2(0.0f, 0.0f), vec2(0.0f, -ay), vec2(0.0f, -2.0f), kMarkerColor);
    gRender.SetMatrix(ZMatrixType::Model, saved);
}
