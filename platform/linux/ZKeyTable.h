// The one mapping from physical keys (SDL key codes) to engine key codes (ZKey). Documented in
// README.md, section "Keys". Keys without an engine code give KEY_NONE and are not sent.
#pragma once

#include "platform/ZKey.h"

#include <SDL.h>

ZKey ZKeyFromSDL(SDL_Keycode key);
