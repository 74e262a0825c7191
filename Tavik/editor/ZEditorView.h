// ZEditorView: the editor's viewport. A scene view that draws its scene through the active camera:
// the world, then (outside editor mode) the UI canvases on top. The editor's tools and gizmos grow
// here; in play it is the game's screen.
#pragma once

#include "scene/ZCamera.h"
#include "widgets/ZSceneView.h"

class ZScene;

class ZEditorView : public ZSceneView
{
public:
    explicit ZEditorView(ZScene* scene);

    void DrawContent() override;

    // The camera frames the visible design area: world (0, 0) is the design area's lower-left.
    ZCamera& GetEditorCamera() { return mEditorCamera; }
    void UpdateEditorCamera();

private:
    ZScene* mScene;
    ZCamera mEditorCamera;
};
