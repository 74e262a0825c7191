// ZEditorView: the editor's viewport, a scene view that draws the editor scene through its active
// camera. With the interface shown it adds the selected nodes' outlines, the active tool's passes, a
// focus frame, the selection box and two inspection overlays (key 66 bodies, key 82 a ray fan); in
// play without the interface it draws the scene and the game's canvases only. The mouse pans (right
// drag), turns a flight-mode camera, zooms (wheel) and reaches the active tool with the world point
// under the pointer; dropped ".png" and ".zsc" files become nodes.
#pragma once

#include "widgets/ZSceneView.h"

class ZGameEditorScene;

class ZEditorView : public ZSceneView
{
public:
    // Key codes held for the inspection overlays.
    static constexpr int kKeyBodyOverlay = 66;
    static constexpr int kKeyRayFan = 82;

    explicit ZEditorView(ZGameEditorScene* scene);
    ~ZEditorView() override;

    void OnContextMenu(ZContextMenu* menu) override;
    void OnMouseEvent(ZMouseEvent* event) override;
    void OnKeyEvent(ZKeyboardEvent* event) override;
    void OnFilesDropped(ZFileDropEvent* event) override;
    void DrawContent() override;

    // The point where the pointer's ray through the active camera meets the plane z = 0.
    vec3 ScreenToWorld(const vec2& window);
    // The design resolution when one is used, else the widget's size.
    vec2 GetViewSize();

private:
    void DrawInspection();

    ZGameEditorScene* mScene;
    bool mRotating = false;
    vec3 mRotateLastPosition{ 0.0f, 0.0f, 0.0f };
    vec3 mRotateStartPosition{ 0.0f, 0.0f, 0.0f };
};
