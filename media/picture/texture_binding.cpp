#include "media/picture/texture_binding.h"

void forgetBoundTexture() {}
