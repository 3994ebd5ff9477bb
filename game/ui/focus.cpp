#include "game/ui/focus.h"

#include "game/game_context.h"
#include "game/ui/key_latch.h"
#include "game/ui/sprite_blit.h"
#include "media/input/input.h"

namespace {

// A name box takes Space and Enter as typing and submitting, not as presses of the focus.
bool nameBoxOpen() {
  return game.askUpload ||
         (game.screenState == Playing && game.puzzle.gameOver && game.puzzle.nameEntryActive);
}

// The selection highlight's colour, three pixels wide around the area.
void drawFocusFrame(const ScreenArea& a) {
  constexpr float r = 0.5f, g = 0.9f, b = 1.0f;
  fillRect(a.x1 - 3, a.y1 - 3, a.x2 + 4, a.y1, r, g, b, 1.0f);
  fillRect(a.x1 - 3, a.y2 + 1, a.x2 + 4, a.y2 + 4, r, g, b, 1.0f);
  fillRect(a.x1 - 3, a.y1, a.x1, a.y2 + 1, r, g, b, 1.0f);
  fillRect(a.x2 + 1, a.y1, a.x2 + 4, a.y2 + 1, r, g, b, 1.0f);
}

// Where a press sets a volume bar to `volume`: a segment of the bar, or the speaker for 0.
void volumePressPoint(const FocusItem& item, int volume, int& x, int& y) {
  if (volume <= 0) {
    x = (item.mute.x1 + item.mute.x2) / 2;
    y = (item.mute.y1 + item.mute.y2) / 2;
    return;
  }
  x = 462 + 27 * (volume / 10 - 1) + 13;
  y = (item.area.y1 + item.area.y2) / 2;
}

}  // namespace

void runInputWithFocus(void (*input)(int x, int y), FocusList list, bool newView) {
  const int pointerX = getMouseX();
  const int pointerY = getMouseY();
  if (list.count == 0) {
    if (input != nullptr) input(pointerX, pointerY);
    return;
  }
  if (newView) game.focus.index = 0;
  if (game.focus.index >= list.count) game.focus.index = 0;
  if (game.focus.shown && (pointerX != game.focus.pointerX || pointerY != game.focus.pointerY)) {
    game.focus.shown = false;  // the pointer moved: it takes over
  }
  const FocusItem* item = &list.items[game.focus.index];
  const bool shift = isKeyDown(Key::LeftShift) || isKeyDown(Key::RightShift);
  int step = 0;
  int volumeStep = 0;
  if (takeKeyPress(Key::Tab)) step = shift ? -1 : 1;
  if (takeKeyPress(Key::Down)) step = 1;
  if (takeKeyPress(Key::Up)) step = -1;
  if (takeKeyPress(Key::Right)) (item->volumeBar != 0 && game.focus.shown ? volumeStep : step) = 1;
  if (takeKeyPress(Key::Left)) (item->volumeBar != 0 && game.focus.shown ? volumeStep : step) = -1;
  if (step != 0 || volumeStep != 0) {
    if (!game.focus.shown) {
      game.focus.shown = true;  // the first key shows the focus where it is
      volumeStep = 0;
    } else if (step != 0) {
      game.focus.index = (game.focus.index + step + list.count) % list.count;
    }
    game.focus.pointerX = pointerX;
    game.focus.pointerY = pointerY;
  }
  if (!game.focus.shown) {
    if (input != nullptr) input(pointerX, pointerY);
    return;
  }
  item = &list.items[game.focus.index];
  const bool press = !nameBoxOpen() && (takeKeyPress(Key::Enter) || takeKeyPress(Key::Space));
  int x = (item->area.x1 + item->area.x2) / 2;
  int y = (item->area.y1 + item->area.y2) / 2;
  bool down = press;
  if (volumeStep != 0) {
    int volume = (item->volumeBar == 1 ? game.soundVolume : game.musicVolume) + 10 * volumeStep;
    volume = volume < 0 ? 0 : (volume > 100 ? 100 : volume);
    volumePressPoint(*item, volume, x, y);
    down = true;
  }
  overridePointer(x, y, down);
  if (input != nullptr) input(x, y);
  clearPointerOverride();
  if (!item->sparkles) drawFocusFrame(item->area);
}
