#pragma once

#include <cstdint>

// The picture layer remembers which texture is bound so that blits from the same picture do not
// rebind it. Drawing that binds textures behind its back (the window's fade veil) makes it
// forget.
void forgetBoundTexture();

// The remembered texture; -1 when unknown, so the next textured draw binds again.
int boundTextureId();
void rememberBoundTexture(int texture);

// Turns texturing on for `target` (2-D or rectangle). Switches the rectangle target off when the
// layer had turned it on and a 2-D texture follows: an enabled rectangle target would win.
void enableTextureTarget(unsigned target);

// Turns texturing off for untextured drawing and forgets the bound texture.
void disableTexturing();

// How many times the layer has bound a texture since the program started (for benchmarks).
uint64_t textureBindCount();
void countTextureBind();
