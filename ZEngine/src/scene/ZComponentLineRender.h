// ZComponentLineRender: draws its owner, a Bezier curve, as a ribbon whose width and colour blend from
// a start value at the first sample to an end value at the last. The ribbon is rebuilt whenever the
// curve rebuilds its polyline or a width changes, and drawn before the curve itself.
#pragma once

#include "math/ZColor.h"
#include "render/ZMesh.h"
#include "scene/ZComponent.h"

class ZBezierCurve;

class ZComponentLineRender : public ZComponent
{
public:
    ZComponentLineRender();
    ~ZComponentLineRender() override;
    ZMetaData* GetMetaData() const override;

    void OnAdd() override;
    void OnRemove() override;
    void OnDraw(int pass) override;

    float GetStartWidth() const { return mStartWidth; }
    // Negative widths (and NaN) are stored as 0.
    void SetStartWidth(float width);
    float GetEndWidth() const { return mEndWidth; }
    void SetEndWidth(float width);
    void Rebuild();

    const ZMesh& GetMesh() const { return mMesh; }

    static void Reflect(ZMetaData& meta);

    // Plain fields: writing them shows at the next rebuild.
    ZColor mStartColor{ 1.0f, 1.0f, 1.0f, 1.0f };
    ZColor mEndColor{ 1.0f, 1.0f, 1.0f, 1.0f };

private:
    void Unsubscribe();

    // Borrowed: the owner seen as a curve.
    ZBezierCurve* mCurve = nullptr;
    ZMesh mMesh;
    float mStartWidth = 1.0f;
    float mEndWidth = 1.0f;
};
