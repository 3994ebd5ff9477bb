#pragma once

// The picture layer remembers which texture is bound so that blits from the same picture do not
// rebind it. Drawing that binds textures behind its back (the window's fade veil) makes it
// forget.
void forgetBoundTexture();
