#include "game/ui/key_latch.h"

#include "game/game_context.h"
#include "media/input/input.h"

namespace {

// What the player sees and answers to: the screen, the title's page and the panels over them.
// Any change of these is a new view for the keys.
uint32_t currentView() {
  uint32_t view = static_cast<uint32_t>(game.screenState) & 0xff;
  view |= (static_cast<uint32_t>(game.titlePage) & 0xff) << 8;
  if (game.optionsOpen) view |= 1u << 16;
  if (game.confirmQuit) view |= 1u << 17;
  if (game.askUpload) view |= 1u << 18;
  if (game.puzzle.levelOver) view |= 1u << 19;
  if (game.puzzle.gameOver) view |= 1u << 20;
  if (game.puzzle.nameEntryActive) view |= 1u << 21;
  return view;
}

}  // namespace

bool takeKeyPress(KeyId id) {
  if (id < 0 || id >= Key::Count) return false;
  if (game.keyLatch[id] || !isKeyDown(id)) return false;
  game.keyLatch[id] = true;
  return true;
}

void latchHeldKeys() {
  for (KeyId id = 0; id < Key::Count; ++id) {
    if (isKeyDown(id)) game.keyLatch[id] = true;
  }
}

void releaseKeyLatches() {
  for (KeyId id = 0; id < Key::Count; ++id) {
    if (!isKeyDown(id)) game.keyLatch[id] = false;
  }
}

bool latchKeysOnNewView() {
  const uint32_t view = currentView();
  if (view == game.keyView) return false;
  game.keyView = view;
  latchHeldKeys();
  return true;
}
