// Engine key codes. Codes 0 to 255 index the keyboard table of ZKeyboard; the one mapping from
// physical keys to these codes lives in the platform shell (see README, "Keys").
#pragma once

#include <cstdint>

enum ZKey : int32_t
{
    KEY_NONE = 0,
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_RETURN = 13,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    // Digits and letters use their upper-case ASCII codes: '0'..'9' (48..57), 'A'..'Z' (65..90).
    KEY_0 = '0',
    KEY_9 = '9',
    KEY_A = 'A',
    KEY_B = 'B',
    KEY_C = 'C',
    KEY_R = 'R',
    KEY_T = 'T',
    KEY_Z = 'Z',
    KEY_SHIFT = 129,
    KEY_CONTROL = 130,
    KEY_LEFT = 139,
    KEY_UP = 140,
    KEY_RIGHT = 141,
    KEY_DOWN = 142,
    KEY_DELETE = 144,
    // Function keys F1..F7 give the debug codes 165..171.
    KEY_F1 = 165,
    KEY_F2 = 166,
    KEY_F3 = 167,
    KEY_F4 = 168,
    KEY_F5 = 169,
    KEY_F6 = 170,
    KEY_F7 = 171,
};
