/*
 * Translates the layer's key ids to SDL scancodes and back through one constant table whose row
 * index is the key id. The rows must follow the numbering in key_id.h: Key::A is 25 and row 25
 * holds SDL_SCANCODE_A, Key::Z is 50 and row 50 holds SDL_SCANCODE_Z, and Key::PageDown, 99, is
 * the last row. Inserting or moving a row shifts the meaning of every id after it, so the
 * constants and the table have to change together.
 */
#include <SDL_scancode.h>

#include "media/input/key_id.h"

namespace {

// Row index = key id.
constexpr SDL_Scancode kKeyTable[Key::Count] = {
    SDL_SCANCODE_LEFT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT,  // 0-3
    SDL_SCANCODE_SPACE,                                                         // 4
    SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT,                                   // 5, 6
    SDL_SCANCODE_RETURN,                                                        // 7
    SDL_SCANCODE_RCTRL, SDL_SCANCODE_LCTRL,                                     // 8, 9
    SDL_SCANCODE_F1, SDL_SCANCODE_F2, SDL_SCANCODE_F3, SDL_SCANCODE_F4,         // 10-13
    SDL_SCANCODE_F5, SDL_SCANCODE_F6, SDL_SCANCODE_F7, SDL_SCANCODE_F8,         // 14-17
    SDL_SCANCODE_F9, SDL_SCANCODE_F10, SDL_SCANCODE_F11, SDL_SCANCODE_F12,      // 18-21
    SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_TAB, SDL_SCANCODE_ESCAPE,              // 22-24
    SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C, SDL_SCANCODE_D,             // 25-28
    SDL_SCANCODE_E, SDL_SCANCODE_F, SDL_SCANCODE_G, SDL_SCANCODE_H,             // 29-32
    SDL_SCANCODE_I, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L,             // 33-36
    SDL_SCANCODE_M, SDL_SCANCODE_N, SDL_SCANCODE_O, SDL_SCANCODE_P,             // 37-40
    SDL_SCANCODE_Q, SDL_SCANCODE_R, SDL_SCANCODE_S, SDL_SCANCODE_T,             // 41-44
    SDL_SCANCODE_U, SDL_SCANCODE_V, SDL_SCANCODE_W, SDL_SCANCODE_X,             // 45-48
    SDL_SCANCODE_Y, SDL_SCANCODE_Z,                                             // 49, 50
    SDL_SCANCODE_0, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3,             // 51-54
    SDL_SCANCODE_4, SDL_SCANCODE_5, SDL_SCANCODE_6, SDL_SCANCODE_7,             // 55-58
    SDL_SCANCODE_8, SDL_SCANCODE_9,                                             // 59, 60
    SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3,  // 61-64
    SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7,  // 65-68
    SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9,                                        // 69, 70
    SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_MINUS,       // 71-73
    SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_KP_DIVIDE,                              // 74, 75
    SDL_SCANCODE_CLEAR,                                                          // 76
    SDL_SCANCODE_LALT,                                                           // 77
    SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI,                                        // 78, 79
    SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK,                          // 80, 81
    SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_EQUALS, SDL_SCANCODE_COMMA,             // 82-84
    SDL_SCANCODE_MINUS, SDL_SCANCODE_PERIOD, SDL_SCANCODE_SLASH,                 // 85-87
    SDL_SCANCODE_GRAVE,                                                          // 88
    SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_RIGHTBRACKET,  // 89-91
    SDL_SCANCODE_APOSTROPHE,                                                      // 92
    SDL_SCANCODE_END, SDL_SCANCODE_HOME,                                          // 93, 94
    SDL_SCANCODE_DELETE, SDL_SCANCODE_INSERT,                                     // 95, 96
    SDL_SCANCODE_PRINTSCREEN,                                                     // 97
    SDL_SCANCODE_PAGEUP, SDL_SCANCODE_PAGEDOWN,                                   // 98, 99
};

}  // namespace

int platformCodeForKey(KeyId id) {
  // Negative ids and every id from Key::Count up, Key::None (100) included, fall outside the table
  // and map to SDL_SCANCODE_UNKNOWN.
  if (id < 0 || id >= Key::Count) return SDL_SCANCODE_UNKNOWN;
  // The scancode is returned as a plain int, the number the sampler indexes its key controls by.
  return kKeyTable[id];
}

KeyId keyIdForVirtualKey(int code) {
  // A linear scan over all 100 rows; the first row holding the code wins, so if a scancode were
  // listed twice only the lower id could come back.
  for (KeyId id = 0; id < Key::Count; ++id) {
    if (kKeyTable[id] == code) return id;
  }
  // Codes that no row holds give Key::None, which lies outside every valid id.
  return Key::None;
}
