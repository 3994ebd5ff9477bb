#include "media/picture/texture_binding.h"

namespace {
int boundTexture = -1;
uint64_t bindCount = 0;
}  // namespace

void forgetBoundTexture() {
  boundTexture = -1;
}
int boundTextureId() {
  return boundTexture;
}
void rememberBoundTexture(int texture) {
  boundTexture = texture;
}
uint64_t textureBindCount() {
  return bindCount;
}
void countTextureBind() {
  ++bindCount;
}
