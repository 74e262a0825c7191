// The one mapping from physical keys (SDL key codes) to engine key codes (ZKey). Documented in
// README.md, section "Keys". Keys without an engine code give KEY_NONE and are not sent.
#pragma once

#include "platform/ZKey.h"

#include <SDL.h>

#include <string>

ZKey ZKeyFromSDL(SDL_Keycode key);

// The same keys by name, for the command line: "Left", "Up", "Right", "Down", "Space", "Shift",
// "Control", "Return", "Escape", "Tab", "Backspace", "Delete", "F1" ... "F7", a letter or a digit
// (any case). KEY_NONE for anything else.
ZKey ZKeyFromName(const std::string& name);
