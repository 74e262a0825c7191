/*
 * Translates single SDL events into engine calls, keeping no state of its own. HandleEvent sorts
 * by event type, converts positions to drawable pixels with the metrics it is given, and hands the
 * result to the touch, mouse, keyboard, application or controller code. Its return value tells the
 * caller whether the event is used up; a false one is left for the caller to look at, as the shell
 * does for quit and focus.
 */
#include "ZSDLInput.h"

#include "ZKeyTable.h"
#include "ZSDLGameController.h"
#include "core/StringConversions.h"
#include "platform/ZApplicationInterface.h"
#include "platform/ZFileDropEvent.h"
#include "platform/ZKeyboard.h"
#include "platform/ZMouse.h"
#include "platform/ZTouchInput.h"

#include <cstdint>
#include <string>

namespace
{
float ScaleX(float x, const ZSDLInput::Metrics& m)
{
    // With a window 800 wide and a drawable 1600 wide, x 100 becomes 200. A zero window width, as
    // in default metrics, would divide by zero, so x is then left unscaled.
    return m.mWindowWidth > 0 ? x * static_cast<float>(m.mDrawableWidth) / static_cast<float>(m.mWindowWidth) : x;
}

float ScaleY(float y, const ZSDLInput::Metrics& m)
{
    return m.mWindowHeight > 0 ? y * static_cast<float>(m.mDrawableHeight) / static_cast<float>(m.mWindowHeight) : y;
}

// Returns false for other buttons and leaves `button` unset, so callers must test the result
// before reading it.
bool ButtonOf(Uint8 sdlButton, ZMouseButton& button)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT: button = ZMouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: button = ZMouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: button = ZMouseButton::Middle; return true;
    default: return false;
    }
}

// Decodes UTF-8 typed text; a malformed sequence gives U+FFFD per bad byte.
void SendText(const char* text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (bytes[i])
    {
        const unsigned char lead = bytes[i];
        // The replacement character stands unless the lead byte proves valid. A stray continuation
        // byte matches none of the patterns and so is sent as U+FFFD with length 1.
        uint32_t code = 0xFFFD;
        size_t length = 1;
        if (lead < 0x80)
            code = lead;
        else if ((lead & 0xE0) == 0xC0)
            length = 2;
        else if ((lead & 0xF0) == 0xE0)
            length = 3;
        else if ((lead & 0xF8) == 0xF0)
            length = 4;
        if (length > 1)
        {
            // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2,
            // 3 and 4. For the bytes C3 A9 the lead gives 3, and 3 * 64 + 0x29 is 0xE9, the code
            // of é.
            code = lead & (0xFF >> (length + 1));
            for (size_t k = 1; k < length; ++k)
            {
                // The terminating zero is not a continuation byte either, so a sequence cut off at
                // the end stops here and never reads past the text. Going back to length 1 lets
                // the next byte be decoded afresh: E2 41 gives U+FFFD and then 'A'.
                if ((bytes[i + k] & 0xC0) != 0x80)
                {
                    code = 0xFFFD;
                    length = 1;
                    break;
                }
                code = (code << 6) | (bytes[i + k] & 0x3F);
            }
        }
        i += length;
        ZKeyboardEvent event(ZKeyboardEventType::Char, KEY_NONE, static_cast<wchar_t>(code));
        gKeyboard.OnKeyEvent(&event);
    }
}
} // namespace

ZSDLInput::Metrics ZSDLInput::GetMetrics(SDL_Window* window)
{
    Metrics metrics;
    // Without a window all sizes stay 0, which leaves mouse positions unscaled and puts touches at
    // 0, 0.
    if (!window)
        return metrics;
    SDL_GetWindowSize(window, &metrics.mWindowWidth, &metrics.mWindowHeight);
    SDL_GL_GetDrawableSize(window, &metrics.mDrawableWidth, &metrics.mDrawableHeight);
    return metrics;
}

bool ZSDLInput::HandleEvent(const SDL_Event& event, const Metrics& metrics)
{
    switch (event.type)
    {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        const int64_t id = event.tfinger.fingerId;
        // SDL gives finger positions as fractions of the window, so 0.5 on a drawable 1600 wide is
        // pixel 800; the window size plays no part.
        const float x = event.tfinger.x * static_cast<float>(metrics.mDrawableWidth);
        const float y = event.tfinger.y * static_cast<float>(metrics.mDrawableHeight);
        if (event.type == SDL_FINGERDOWN)
            ZTouchInput::TouchesBegan(1, &id, &x, &y);
        else if (event.type == SDL_FINGERUP)
            ZTouchInput::TouchesEnded(1, &id, &x, &y);
        else
        {
            const float force = event.tfinger.pressure;
            // SDL's pressure runs from 0 to 1, so 1 is the matching maximum.
            const float maxForce = 1.0f;
            ZTouchInput::TouchesMoved(1, &id, &x, &y, &force, &maxForce);
        }
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        ZMouseButton button;
        // Mouse events that SDL makes up from touches are refused, since the finger events already
        // carry them. The test of ButtonOf in the same condition ensures `button` is set below.
        if (event.button.which == SDL_TOUCH_MOUSEID || !ButtonOf(event.button.button, button))
            return false;
        ZMouseEvent mouse(event.type == SDL_MOUSEBUTTONDOWN ? ZMouseEventType::MouseDown : ZMouseEventType::MouseUp,
                          button, vec2(ScaleX(static_cast<float>(event.button.x), metrics),
                                       ScaleY(static_cast<float>(event.button.y), metrics)));
        gMouse.OnMouseEvent(&mouse);
        return true;
    }
    case SDL_MOUSEMOTION:
    {
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        ZMouseEvent mouse(ZMouseEventType::MouseMove, ZMouseButton::None,
                          vec2(ScaleX(static_cast<float>(event.motion.x), metrics),
                               ScaleY(static_cast<float>(event.motion.y), metrics)));
        gMouse.OnMouseEvent(&mouse);
        return true;
    }
    case SDL_MOUSEWHEEL:
    {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
            return false;
        // A flipped wheel reports the opposite sign, so negating it gives the same direction on
        // either setting. The event takes the position gMouse already holds, which needs no
        // scaling.
        const float amount = static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                                : event.wheel.y);
        ZMouseEvent mouse(ZMouseEventType::WheelMove, ZMouseButton::None, gMouse.GetMousePosition(), amount);
        gMouse.OnMouseEvent(&mouse);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // A key press and the text it types are separate events: this one carries the key without
        // a character, SendText the character with KEY_NONE.
        const ZKey key = ZKeyFromSDL(event.key.keysym.sym);
        if (key == KEY_NONE)
            return false;
        ZKeyboardEvent keyboard(event.type == SDL_KEYDOWN ? ZKeyboardEventType::KeyDown : ZKeyboardEventType::KeyUp, key);
        gKeyboard.OnKeyEvent(&keyboard);
        return true;
    }
    case SDL_TEXTINPUT:
        SendText(event.text.text);
        return true;
    case SDL_DROPFILE:
    {
        // SDL hands over the text of the path; it is freed here, whoever takes the drop.
        if (!event.drop.file)
            return false;
        // The path is copied before SDL's text is freed. The event still holds the old pointer
        // afterwards, so the same drop event must not be handled twice.
        const std::string path(event.drop.file);
        SDL_free(event.drop.file);
        ZFileDropEvent drop(gMouse.GetMousePosition(), {UTF8ToWide(path)});
        if (gApplication)
            gApplication->DispatchFileDropEvent(&drop);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Before the first pad update there is no backend to tell. Nothing is lost, as that update
        // searches the attached devices itself.
        if (ZSDLGameController* pad = GetSDLGameController())
            pad->OnDeviceAdded(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (ZSDLGameController* pad = GetSDLGameController())
            pad->OnDeviceRemoved(event.cdevice.which);
        return true;
    default:
        return false;
    }
}
