// The UI manager: the top-level widgets, focus, hover and drag. The application updates it, draws
// it over the scene and routes mouse, keyboard and file-drop events through it. The widget toolkit
// grows it with focus, hover and drag; here it keeps the top-level widgets and draws them in window
// pixels (origin top-left, y down).
#pragma once

#include "core/ptr.h"

#include <vector>

class ZMouseEvent;
class ZKeyboardEvent;
class ZFileDropEvent;
class ZNode2D;

class ZUIManager
{
public:
    static ZUIManager* Instance();

    void Update();
    void Draw();
    // Releases every top-level widget.
    void Clear();
    // Sets the event's handled flag when a widget takes it.
    void OnMouseEvent(ZMouseEvent* event);
    void OnKeyEvent(ZKeyboardEvent* event);
    void OnFilesDropped(ZFileDropEvent* event);

    // Top-level widgets, drawn in the order they were added; each holds one reference.
    void AddWidget(ZNode2D* widget);
    void RemoveWidget(ZNode2D* widget);
    const std::vector<ptr<ZNode2D>>& GetWidgets() const { return mWidgets; }

private:
    ZUIManager() = default;

    std::vector<ptr<ZNode2D>> mWidgets;
};
