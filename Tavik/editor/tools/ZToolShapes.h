// The shape tools, which make collider nodes with the mouse. Polygon ("Polygon") places the points
// of a free polygon collider by left clicks and finishes it with a right click; in its other modes
// it adds, moves and erases points of the selected polygon collider. Ellipse ("Ellipse") and quad
// ("Quad") drag out a box; holding key 130 makes it square. New nodes are children of the root,
// named by the editor's name generator and announced with "RefreshTreeView".
#pragma once

#include "core/ptr.h"
#include "editor/tools/ZToolEx.h"
#include "physics/ZColliderShape.h"


class ZToolPolygonEx : public ZToolEx
{
public:
    enum Mode : int
    {
        kCreate = 0,
        kAddPoint = 1,
        kMovePoint = 2,
        kErasePoint = 3,
    };

    ZToolPolygonEx();
    ~ZToolPolygonEx() override;
    ZMetaData* GetMetaData() const override;

    void Draw() override;
    void DrawOverlay() override;
    void OnMouseEvent(ZToolMouseInput* input) override;
    // Drops a half-drawn shape from the scene and returns to creation.
    void Reset() override;
    ZWidget* GetGUI() override;

    ZColliderShape* GetShape() const { return mShape.get(); }

    static void Reflect(ZMetaData& meta);

    ptr<ZColliderShape> mShape;
    int mMode = kCreate;
    int mPointIndex = -1;

private:
    void Create(ZToolMouseInput* input);
    void Edit(ZToolMouseInput* input);
    void Discard();
};

// The drag of a box-shaped collider, shared by the ellipse and quad tools.
class ZToolBoxShapeEx : public ZToolEx
{
public:
    void Draw() override;
    void OnMouseEvent(ZToolMouseInput* input) override;
    void Reset() override;

    ZNode2D* GetShape() const { return mShape.get(); }

    bool mCreating = false;
    ptr<ZNode2D> mShape;
    vec3 mStart{ 0.0f, 0.0f, 0.0f };
    vec3 mCurrent{ 0.0f, 0.0f, 0.0f };
    vec3 mCorner{ 0.0f, 0.0f, 0.0f };
    vec2 mSize{ 0.0f, 0.0f };

protected:
    ZToolBoxShapeEx() = default;
    ~ZToolBoxShapeEx() override;
    virtual ZNode2D* MakeShape(const std::string& name) = 0;
    virtual const char* BaseName() const = 0;
    virtual void Setup() = 0;
};

class ZToolEllipseEx : public ZToolBoxShapeEx
{
public:
    ZToolEllipseEx() = default;
    ZMetaData* GetMetaData() const override;
    // Also returns the point count to its default.
    void Reset() override;

    int GetPointNumber() const { return mPointNumber; }
    // Values outside 3 ... 120 are ignored.
    void SetPointNumber(int count);

    static void Reflect(ZMetaData& meta);

    int mPointNumber = 25;

protected:
    ZNode2D* MakeShape(const std::string& name) override;
    const char* BaseName() const override { return "newEllipse"; }
    void Setup() override;
};

class ZToolQuadEx : public ZToolBoxShapeEx
{
public:
    ZToolQuadEx() = default;
    ZMetaData* GetMetaData() const override;

    static void Reflect(ZMetaData& meta);

protected:
    ZNode2D* MakeShape(const std::string& name) override;
    const char* BaseName() const override { return "newQuad"; }
    void Setup() override;
};
