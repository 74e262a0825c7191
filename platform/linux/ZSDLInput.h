// SDL input events into the engine: touches to the touch table, mouse buttons, motion and wheel to
// gMouse, keys (through the key table) and typed text to gKeyboard, dropped files to the application,
// controller hot-plug to the pad backend. The shells' event pumps call HandleEvent; tests inject
// events the same way.
#pragma once

#include <SDL.h>

class ZSDLInput
{
public:
    // Window size in SDL window units and the GL drawable's size in pixels: mouse positions are
    // scaled from the first to the second, normalised touch positions multiplied by the second.
    struct Metrics
    {
        int mWindowWidth = 0;
        int mWindowHeight = 0;
        int mDrawableWidth = 0;
        int mDrawableHeight = 0;
    };

    static Metrics GetMetrics(SDL_Window* window);

    // True when the event was an input event and was passed on.
    static bool HandleEvent(const SDL_Event& event, const Metrics& metrics);
};
