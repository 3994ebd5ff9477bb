#pragma once

// The layer's own key numbers, 0..99, in the order of the key table; 100 is "no key".
using KeyId = int;

namespace Key {
constexpr KeyId Left = 0, Up = 1, Down = 2, Right = 3, Space = 4;
constexpr KeyId LeftShift = 5, RightShift = 6, Enter = 7, RightControl = 8, LeftControl = 9;
constexpr KeyId F1 = 10, F12 = 21;
constexpr KeyId Backspace = 22, Tab = 23, Escape = 24;
constexpr KeyId A = 25, Z = 50;
constexpr KeyId Digit0 = 51, Digit9 = 60;
constexpr KeyId Keypad0 = 61, Keypad9 = 70;
constexpr KeyId End = 93, Home = 94, Delete = 95, Insert = 96, PrintScreen = 97;
constexpr KeyId PageUp = 98, PageDown = 99;
constexpr KeyId None = 100;
constexpr int Count = 100;
}  // namespace Key

// The platform code of each key id (an SDL scancode: the key's position on a US keyboard).
int platformCodeForKey(KeyId id);

// The first key id whose platform code is `code`, or Key::None.
KeyId keyIdForVirtualKey(int code);
