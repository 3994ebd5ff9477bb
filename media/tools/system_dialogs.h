#pragma once

// A modal message box with an OK button; the text is also printed to stderr, so that it is seen
// where no message box can show (no display).
void showMessageBox(const char* caption, const char* text);

// Opens a web address in the desktop's browser. Returns at once; the result is not reported.
// `maximised` is a wish the desktop's browser opener may not honour.
void openUrl(const char* url, bool maximised);

// Tests record the addresses instead of starting a browser (nullptr: the desktop's opener again).
using UrlOpener = void (*)(const char* url, bool maximised);
void setUrlOpenerForTesting(UrlOpener opener);

// What the platform layer last reported as going wrong (for messages to the player).
const char* lastPlatformError();
