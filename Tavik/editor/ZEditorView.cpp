/*
 * Draws the edited scene and turns pointer, key and file-drop input into work on it. DrawContent
 * sizes the cameras to the view, and the conversion from window to world relies on those sizes, so
 * input matches what was last drawn. A mouse event first turns a flight-mode camera, then goes to
 * the active tool, and pans if it is still unhandled. While the tools see it, the event carries a
 * world position; the window position is put back at the end.
 */
#include "editor/ZEditorView.h"

#include "core/ObjectJson.h"
#include "core/StringConversions.h"
#include "core/Value.h"
#include "core/ZFileUtils.h"
#include "core/ZLog.h"
#include "core/ZPathUtils.h"
#include "core/ZUniqueName.h"
#include "editor/ZGameEditorScene.h"
#include "editor/ZSelection.h"
#include "editor/tools/ZToolManager.h"
#include "math/ZRay2D.h"
#include "physics/ZBody.h"
#include "physics/ZCollider2D.h"
#include "physics/ZCollision.h"
#include "physics/ZPhysicsManager.h"
#include "physics/ZParticle.h"
#include "physics/ZSpring.h"
#include "platform/ZFileDropEvent.h"
#include "platform/ZKeyboard.h"
#include "platform/ZKeyboardEvent.h"
#include "platform/ZMouseEvent.h"
#include "platform/ZPlatform.h"
#include "render/ZRender.h"
#include "scene/NodeGeometry.h"
#include "scene/ZCameraNode.h"
#include "scene/ZSprite2D.h"
#include "widgets/ZUIManager.h"

#include <cmath>
#include <exception>
#include <set>

namespace
{
const vec4 kFocusOuter{ 1.0f, 0.5f, 0.0f, 1.0f };
const vec4 kFocusInner{ 1.0f, 0.5f, 0.0f, 0.5f };
const vec4 kMagenta{ 1.0f, 0.0f, 1.0f, 1.0f };
const vec4 kGreen{ 0.0f, 1.0f, 0.0f, 1.0f };
const vec4 kGrey{ 0.5f, 0.5f, 0.5f, 1.0f };

// The pan drag, shared by every editor view: one pointer, one drag at a time.
bool sPanning = false;
// The pointer's place in the editor camera's local space at the last step of the drag.
vec2 sPanAnchor{ 0.0f, 0.0f };
// Where the right button went down, in viewport units; compared at release to tell a click from a
// drag.
vec2 sPanPressPoint{ 0.0f, 0.0f };

// Changes the bytes A to Z alone, so the multi-byte characters of a UTF-8 text pass through
// intact: ".PNG" becomes ".png".
std::string LowerAscii(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// A relative change below 1e-6 on both axes counts as no movement; a zero denominator counts as 1.
bool Unmoved(const vec2& press, const vec2& now)
{
    // The change is measured against the current value: a press at 300 released at 301 gives
    // 1/301, about 0.003, which counts as movement.
    auto ratio = [](float a, float b) { return std::fabs((a - b) / (b != 0.0f ? b : 1.0f)); };
    return ratio(press.x, now.x) < 1e-6f && ratio(press.y, now.y) < 1e-6f;
}

} // namespace

ZEditorView::ZEditorView(ZGameEditorScene* scene) : mScene(scene)
{
    // The scene may be null; the event handlers and DrawContent test mScene before they use it.
    if (mScene)
        mScene->SetView(this);
    mBorderColor = ZColor(0.0f, 0.0f, 0.0f, 0.0f);
}

ZEditorView::~ZEditorView() = default;

vec2 ZEditorView::GetViewSize()
{
    return IsDesignResolutionUsed() ? GetDesignResolution() : GetSize();
}

vec3 ZEditorView::ScreenToWorld(const vec2& window)
{
    // Without a scene or an active camera the result is the world origin, which looks like any
    // other point. A caller that must tell the two apart has to check the camera itself, as
    // OnFilesDropped does.
    ZCameraNode* camera = mScene ? mScene->GetActiveCamera() : nullptr;
    if (!camera)
        return vec3(0.0f, 0.0f, 0.0f);
    // The camera's own size serves as the viewport, so the ray matches the projection the scene
    // was drawn with.
    const vec2 viewport(camera->GetWidth(), camera->GetHeight());
    return ScreenToWorldOnPlane(camera, WindowToDesign(window), viewport);
}

void ZEditorView::DrawContent()
{
    if (!mScene)
        return;
    const bool editorMode = mScene->IsEditorMode();
    const vec2 size = GetViewSize();
    ZCameraNode* editorCamera = mScene->GetEditorCamera();
    // The editor camera is sized even while another camera is active, so its size is up to date
    // when the view returns to it.
    editorCamera->SetWidth(size.x);
    editorCamera->SetHeight(size.y);
    if (ZCameraNode* camera = mScene->GetActiveCamera())
    {
        camera->SetWidth(size.x);
        camera->SetHeight(size.y);
        camera->UpdateProjection();
        gRender.ResetMatrix(ZMatrixType::Model);
        gRender.SetMatrix(ZMatrixType::View, camera->GetViewMatrix());
        gRender.SetMatrix(ZMatrixType::Projection, camera->GetProjectionMatrix());
    }

    // The scene's clear colour applies to this one clear; the previous colour is put back so that
    // later clears elsewhere are not tinted by it.
    const vec4 previousClear = gRender.GetClearColor();
    // OpenGL's clear obeys the write masks. With colour or depth writes left off by earlier
    // drawing, the old contents would stay.
    gRender.SetColorMask(true);
    gRender.SetDepthWrite(true);
    const ZColor& clear = mScene->mClearColor;
    gRender.SetClearColor(clear.r, clear.g, clear.b, clear.a);
    gRender.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gRender.SetClearColor(previousClear);

    if (mScene->mUseOptimizedRender)
        mScene->DrawRootOptimized();
    else
        mScene->DrawRoot();
    // Play ends here, before the selection, the tools and the inspection overlays.
    if (!editorMode)
    {
        mScene->DrawCanvases();
        mScene->DrawOverlays();
        return;
    }

    // A node's debug drawing may leave its own matrix as the model matrix: what follows is drawn in
    // world space.
    for (ZNode2D* node : mScene->GetSelection()->GetSelection())
    {
        if (node)
            node->DrawDebug();
    }
    gRender.ResetMatrix(ZMatrixType::Model);
    ZToolManager* tools = mScene->GetToolManager();
    tools->Draw();

    // The tools' overlay and the focus frame are drawn in view units, so the camera's three
    // matrices are set aside and restored afterwards.
    gRender.PushState(ZRenderState::Model);
    gRender.PushState(ZRenderState::View);
    gRender.PushState(ZRenderState::Projection);
    gRender.ResetMatrix(ZMatrixType::Model);
    gRender.ResetMatrix(ZMatrixType::View);
    mat4x4 ortho;
    // Maps 0..size to -1..1 with the origin at the bottom left: in a view 800 wide, x = 0 gives -1
    // and x = 800 gives 800 * 2 / 800 - 1 = 1. A size of zero takes the factor 1 to avoid a
    // division by zero.
    ortho.m[0] = size.x != 0.0f ? 2.0f / size.x : 1.0f;
    ortho.m[5] = size.y != 0.0f ? 2.0f / size.y : 1.0f;
    ortho.m[10] = -1.0f;
    ortho.m[12] = -1.0f;
    ortho.m[13] = -1.0f;
    ortho.m[15] = 1.0f;
    gRender.SetMatrix(ZMatrixType::Projection, ortho);
    tools->DrawOverlay();
    if (ZUIManager::Instance()->GetFocus() == this)
    {
        gRender.DrawRectangle(ZRectF(1.0f, 1.0f, size.x - 1.0f, size.y - 1.0f), kFocusOuter);
        gRender.DrawRectangle(ZRectF(2.0f, 2.0f, size.x - 2.0f, size.y - 2.0f), kFocusInner);
    }
    gRender.PopState(ZRenderState::Model);
    gRender.PopState(ZRenderState::View);
    gRender.PopState(ZRenderState::Projection);

    // The selection box is in world coordinates, so it needs the camera's view and projection back
    // and no model transform.
    gRender.ResetMatrix(ZMatrixType::Model);
    gRender.DrawRectangle(mScene->GetSelection()->GetBoundingBox(), kMagenta);
    DrawInspection();
}

void ZEditorView::DrawInspection()
{
    // Under a modal dialog the keys are typed into the dialog.
    if (ZUIManager::Instance()->GetModalWidget())
        return;
    const vec2 mouse = mScene->mMouseWorldPosition;
    if (gKeyboard.IsKeyDown(kKeyBodyOverlay))
    {
        gRender.DrawEllipse(mouse, vec2(0.25f, 0.25f), kGreen, true, 16);
        for (ZBody* body : ZPhysicsManager::Instance()->GetWorld()->mBodies)
        {
            // The edge index found below selects an entry of mOutlineSprings, so a body without
            // outline springs has to be skipped.
            if (!body || body->mGroup != "Solid" || !body->IsPointInside(mouse) || body->mOutlineSprings.empty())
                continue;
            size_t edge = 0;
            float distanceSq = 0.0f;
            const vec2 closest = body->GetClosestEdgePoint(mouse, &edge, &distanceSq);
            const ZSpring* spring = body->mOutlineSprings[edge];
            gRender.DrawLine(spring->mA->mPosition, spring->mB->mPosition, kGreen);
            gRender.FillEllipse(closest, vec2(0.25f, 0.25f), kGreen, true, 16);
            // Extends half a unit beyond the outline, away from the pointer. With the pointer at
            // (0, 0) and the closest point at (3, 4), the distance is 5, the direction (0.6, 0.8)
            // and the end (3.3, 4.4). A pointer exactly on the edge has no direction, hence the
            // test.
            if (distanceSq > 0.0f)
                gRender.DrawLine(closest, closest + (closest - mouse) / std::sqrt(distanceSq) * 0.5f, kGreen);
        }
    }
    if (gKeyboard.IsKeyDown(kKeyRayFan))
    {
        // The colliders are gathered once per frame, not once for each of the 360 rays.
        std::vector<ZCollider2D*> colliders;
        if (ZNode2D* root = mScene->GetRoot())
        {
            for (ZNode2D* node : root->FindNodes([](ZNode2D* n) { return dynamic_cast<ZCollider2D*>(n) != nullptr; }))
                colliders.push_back(static_cast<ZCollider2D*>(node));
        }
        for (int i = 0; i < 360; ++i)
        {
            // One ray per degree, clockwise from straight up: i = 0 gives the direction (0, 1),
            // and i = 90 gives a = -pi/2 and so (1, 0).
            const float a = 3.1415925f * static_cast<float>(i) / -180.0f;
            const ZRay2D ray(mouse, vec2(-std::sin(a), std::cos(a)));
            ZRayCastInfo best;
            for (ZCollider2D* collider : colliders)
            {
                ZRayCastInfo info;
                if (ZPolygonInterface* polygon = collider->GetPolygon())
                {
                    // The hit with the smallest Time wins, so the order of the colliders doesn't
                    // matter. Rays reach 100 units, the length also drawn for a ray that hits
                    // nothing.
                    if (RayCastPolygon(ray, polygon, collider->GetWorldMatrix(), &info, 100.0f) && info.Time < best.Time)
                        best = info;
                }
            }
            if (best.IsNull)
            {
                gRender.DrawLine(mouse, mouse + ray.GetDirection() * 100.0f, kGrey);
            }
            else
            {
                gRender.DrawLine(mouse, best.Point, kGreen);
                gRender.DrawLine(best.Point, best.Point + best.Normal, kGreen);
            }
        }
    }
}

void ZEditorView::OnMouseEvent(ZMouseEvent* e)
{
    if (!mScene || !e)
        return;
    const vec2 p = e->mPosition;
    ZCameraNode* editorCamera = mScene->GetEditorCamera();
    ZUIManager* ui = ZUIManager::Instance();
    if (e->mType == ZMouseEventType::MouseDown)
    {
        if (ui->GetFocus() != this)
            ui->SetFocus(this);
        if (e->mButton == ZMouseButton::Right && editorCamera->GetFlightMode())
        {
            mRotating = true;
            mRotateLastPosition = vec3(p.x, p.y, 0.0f);
            mRotateStartPosition = mRotateLastPosition;
        }
    }
    if (mRotating)
    {
        if (e->mType == ZMouseEventType::MouseMove)
        {
            // Half the pointer's movement since the last event is applied, so 10 across turns by
            // 5.
            editorCamera->Rotate((p.x - mRotateLastPosition.x) * 0.5f, (p.y - mRotateLastPosition.y) * 0.5f);
            mRotateLastPosition = vec3(p.x, p.y, 0.0f);
        }
        else if (e->mType == ZMouseEventType::MouseUp && e->mButton == ZMouseButton::Right)
        {
            mRotating = false;
            const float dx = p.x - mRotateStartPosition.x;
            const float dy = p.y - mRotateStartPosition.y;
            // A release more than one unit from the press was a drag, and marking it handled keeps
            // the context menu from opening. A movement of (1, 1) gives 2 and counts as a drag;
            // (1, 0) gives 1 and is still a click.
            if (dx * dx + dy * dy > 1.0f)
                e->SetHandled(true);
        }
    }

    const vec2 viewSize = GetViewSize();
    ZCameraNode* camera = mScene->GetActiveCamera();
    const float cw = camera ? camera->GetWidth() : viewSize.x;
    const float ch = camera ? camera->GetHeight() : viewSize.y;
    const vec2 d = WindowToDesign(p);

    // The wheel's sign alone counts, not its size, and the steps add up until a pan sets the speed
    // to zero.
    if (e->mType == ZMouseEventType::WheelMove)
        mScene->mScrollSpeed += e->mWheel > 0.0f ? mScene->mScrollStep : -mScene->mScrollStep;

    // Computed after the rotation above, so that a turned camera is already taken into account.
    const vec3 w = ScreenToWorld(p);
    // Tools read the position in world units. There must be no return between here and the last
    // line, which restores the window position for whoever handles the event next.
    e->mPosition = vec2(w.x, w.y);
    mScene->mMouseWorldPosition = e->mPosition;

    if (!e->IsHandled())
    {
        // Scales from the view's size to the camera's: with a view 800 wide and a camera 400 wide,
        // 200 becomes 100.
        const vec2 v(viewSize.x != 0.0f ? cw / viewSize.x * d.x : d.x, viewSize.y != 0.0f ? ch / viewSize.y * d.y : d.y);
        if (mScene->IsEditorMode() && camera)
        {
            ZToolMouseInput input;
            input.mEvent = e;
            bool ok = false;
            // The viewport's y grows upwards while the pointer's grows downwards, so it is
            // flipped: 100 in a height of 600 becomes 500. Depths 0 and 1 give the two ends of the
            // picking ray.
            input.mRayNear = camera->Unproject(vec3(v.x, ch - v.y, 0.0f), ok);
            input.mRayFar = camera->Unproject(vec3(v.x, ch - v.y, 1.0f), ok);
            input.mScreenPoint = vec2(v.x, ch - v.y);
            // The tool comes before the pan, so a tool that handles the event prevents it.
            mScene->GetToolManager()->OnMouseEvent(&input);
        }
        if (!e->IsHandled() && !editorCamera->GetFlightMode())
        {
            if (e->mButton == ZMouseButton::Right && e->mType == ZMouseEventType::MouseDown)
            {
                sPanning = true;
                mScene->mScrollSpeed = 0.0f;
                const vec3 local = editorCamera->WorldToLocal(vec3(w.x, w.y, 0.0f));
                sPanAnchor = vec2(local.x, local.y);
                sPanPressPoint = v;
                e->SetHandled(true);
            }
            else if (e->mButton == ZMouseButton::Right && e->mType == ZMouseEventType::MouseUp)
            {
                sPanning = false;
                // A click without movement is left to the UI manager, which opens the context menu.
                if (!Unmoved(sPanPressPoint, v))
                    e->SetHandled(true);
            }
            else if (sPanning && e->mType == ZMouseEventType::MouseMove)
            {
                mScene->mScrollSpeed = 0.0f;
                const vec3 local = editorCamera->WorldToLocal(vec3(w.x, w.y, 0.0f));
                const vec3 position = editorCamera->GetPosition();
                // The camera moves against the pointer, which keeps the grabbed point under it: an
                // anchor at 2 and a pointer now at 5 move the camera by -3. The pointer's local
                // position is relative to the camera, so it remains valid as the next anchor after
                // the move.
                editorCamera->SetPosition(
                    vec3(position.x - (local.x - sPanAnchor.x), position.y - (local.y - sPanAnchor.y), position.z));
                sPanAnchor = vec2(local.x, local.y);
            }
        }
    }
    e->mPosition = p;
}

void ZEditorView::OnKeyEvent(ZKeyboardEvent* event)
{
    if (mScene && mScene->IsEditorMode())
        mScene->GetToolManager()->OnKeyboardEvent(event);
}

void ZEditorView::OnFilesDropped(ZFileDropEvent* event)
{
    if (!mScene || !event || !mScene->IsEditorMode())
        return;
    ZNode2D* root = mScene->GetRoot();
    ZCameraNode* camera = mScene->GetActiveCamera();
    // Checked before the conversion below, which would otherwise place the files at the origin.
    if (!root || !camera)
        return;
    std::set<std::string> names;
    for (ZNode2D* child : root->GetChilds())
        names.insert(child->GetName());

    // Files land under the pointer as the tools see it, through the design mapping when one is used.
    const vec3 q = ScreenToWorld(event->mPosition);

    bool handled = false;
    for (const std::wstring& wide : event->mPaths)
    {
        const std::string path = WideToUTF8(wide);
        const std::string base = GetFileBaseName(path);
        const std::string extension = LowerAscii(GetFileExtension(path));
        if (extension != ".png" && extension != ".zsc")
            continue;
        // Names handed out in this drop count too, so that siblings keep distinct names.
        if (extension == ".png")
        {
            // A sprite keeps its texture's path and the scene stores it: a path outside the content
            // would not be found on another machine.
            if (!ZGameEditorScene::IsInsideContentRoots(path))
            {
                LogError("Drop refused: '" + path + "' lies outside the content and writable folders");
                if (gPlatform)
                    gPlatform->ShowMessageBox("Warning!", "The image '" + path +
                                                              "' lies outside the content folder: copy it there first.");
                continue;
            }
            ptr<ZSprite2D> sprite(new ZSprite2D());
            // The relative path lets the stored scene find its texture under another installation
            // folder.
            sprite->SetTexture(gPlatform ? gPlatform->MakeRelativePath(path) : path);
            sprite->SetPosition(q);
            sprite->SetName(MakeUniqueName(names, base));
            root->AttachChild(sprite.get());
            handled = true;
            continue;
        }
        // A file that can't be parsed costs its own node alone; the loop goes on with the
        // remaining paths.
        try
        {
            std::string text;
            if (!ZGameEditorScene::ReadChosenFile(path, text))
                continue;
            const Any value = DeserializeFromJson(text);
            if (value.IsNull())
                continue;
            // Takes hold of the node before the value that carries it is destroyed.
            ptr<ZNode2D> node(AnyCast<ZNode2D*>(value));
            if (!node)
                continue;
            // The loaded node must not claim a parent before the root adopts it.
            node->SetParent(nullptr);
            node->SetName(MakeUniqueName(names, base + extension));
            node->SetPosition(q);
            root->AttachChild(node.get());
            handled = true;
        }
        catch (const std::exception&)
        {
            if (gPlatform)
                gPlatform->ShowMessageBox("Zorvane", "Failed to load: " + path);
        }
    }
    // One refresh serves the whole drop. If no file became a node, the event stays unhandled.
    if (handled)
    {
        event->SetHandled(true);
        mScene->RefreshTreeView();
    }
}
