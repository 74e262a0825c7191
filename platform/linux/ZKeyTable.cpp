/*
 * Turns SDL key codes and typed key names into engine key codes, with no state and KEY_NONE as the
 * answer for what neither lookup knows. Both lookups compute letters and digits by offset, so the
 * ZKey values must stay equal to the ASCII capitals and digits.
 */
#include "ZKeyTable.h"

#include <cctype>

ZKey ZKeyFromSDL(SDL_Keycode key)
{
    // SDL's letter codes are lowercase ASCII: SDLK_c is two past SDLK_a, so it gives 'A' + 2, the
    // code of 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<ZKey>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<ZKey>('0' + (key - SDLK_0));
    switch (key)
    {
    case SDLK_BACKSPACE: return KEY_BACKSPACE;
    case SDLK_TAB: return KEY_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KEY_RETURN;
    case SDLK_ESCAPE: return KEY_ESCAPE;
    case SDLK_SPACE: return KEY_SPACE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return KEY_CONTROL;
    case SDLK_LEFT: return KEY_LEFT;
    case SDLK_UP: return KEY_UP;
    case SDLK_RIGHT: return KEY_RIGHT;
    case SDLK_DOWN: return KEY_DOWN;
    case SDLK_DELETE: return KEY_DELETE;
    case SDLK_F1: return KEY_F1;
    case SDLK_F2: return KEY_F2;
    case SDLK_F3: return KEY_F3;
    case SDLK_F4: return KEY_F4;
    case SDLK_F5: return KEY_F5;
    case SDLK_F6: return KEY_F6;
    case SDLK_F7: return KEY_F7;
    default: return KEY_NONE;
    }
}

ZKey ZKeyFromName(const std::string& name)
{
    std::string lower;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 can be.
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z')
        return static_cast<ZKey>('A' + (lower[0] - 'a'));
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9')
        return static_cast<ZKey>(lower[0]);
    // The offset needs KEY_F1 to KEY_F7 to be consecutive: "F3" gives KEY_F1 + 2, while "f8" falls
    // through to KEY_NONE.
    if (lower.size() == 2 && lower[0] == 'f' && lower[1] >= '1' && lower[1] <= '7')
        return static_cast<ZKey>(KEY_F1 + (lower[1] - '1'));
    static const struct
    {
        const char* mName;
        ZKey mKey;
    } kNamed[] = {
        { "left", KEY_LEFT },     { "up", KEY_UP },         { "right", KEY_RIGHT },   { "down", KEY_DOWN },
        { "space", KEY_SPACE },   { "shift", KEY_SHIFT },   { "control", KEY_CONTROL }, { "ctrl", KEY_CONTROL },
        { "return", KEY_RETURN }, { "enter", KEY_RETURN },  { "escape", KEY_ESCAPE }, { "tab", KEY_TAB },
        { "backspace", KEY_BACKSPACE }, { "delete", KEY_DELETE },
    };
    for (const auto& named : kNamed)
        if (lower == named.mName)
            return named.mKey;
    return KEY_NONE;
}
