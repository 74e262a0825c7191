// The UI manager: the top-level widgets, focus, hover and drag. The application updates it, draws
// it over the scene and routes mouse, keyboard and file-drop events through it. The widget toolkit
// grows it with the widget list; until widgets exist there is nothing to update, draw or hit.
#pragma once

class ZMouseEvent;
class ZKeyboardEvent;
class ZFileDropEvent;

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

private:
    ZUIManager() = default;
};
