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

// The list's grid, or -1 when it has none.
int gridIndex(FocusList list) {
  for (int i = 0; i < list.count; ++i) {
    if (list.items[i].columns > 0 && list.items[i].rows > 0 && list.items[i].cell != nullptr) {
      return i;
    }
  }
  return -1;
}

// The grid's focused cell. The board fills from the bottom-left, so the focus starts there.
int gridCell(const FocusItem& grid) {
  const int cell = *grid.cell;
  if (cell < 0 || cell >= grid.columns * grid.rows) return (grid.rows - 1) * grid.columns;
  return cell;
}

ScreenArea cellArea(const FocusItem& grid, int cell) {
  const int width = (grid.area.x2 - grid.area.x1 + 1) / grid.columns;
  const int height = (grid.area.y2 - grid.area.y1 + 1) / grid.rows;
  const int x1 = grid.area.x1 + (cell % grid.columns) * width;
  const int y1 = grid.area.y1 + (cell / grid.columns) * height;
  return {x1, y1, x1 + width - 1, y1 + height - 1};
}

int clampTo(int value, int low, int high) {
  return value < low ? low : (value > high ? high : value);
}

// The arrows on a list with a grid: the first shows the focus on the grid's cell where it is,
// the next ones move it, stopping at the edges. Returns whether an arrow was pressed.
bool takeGridArrows(FocusList list, int grid) {
  int dx = 0;
  int dy = 0;
  if (takeKeyPress(Key::Left)) dx = -1;
  if (takeKeyPress(Key::Right)) dx = 1;
  if (takeKeyPress(Key::Up)) dy = -1;
  if (takeKeyPress(Key::Down)) dy = 1;
  if (dx == 0 && dy == 0) return false;
  const FocusItem& item = list.items[grid];
  const int cell = gridCell(item);
  if (!game.focus.shown || game.focus.index != grid) {
    game.focus.shown = true;
    game.focus.index = grid;
    *item.cell = cell;
    return true;
  }
  const int column = clampTo(cell % item.columns + dx, 0, item.columns - 1);
  const int row = clampTo(cell / item.columns + dy, 0, item.rows - 1);
  *item.cell = row * item.columns + column;
  return true;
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
  const int grid = gridIndex(list);
  if (grid >= 0) {
    // The arrows belong to the grid; Tab alone moves between the controls.
    if (takeGridArrows(list, grid)) {
      step = 0;
      game.focus.pointerX = pointerX;
      game.focus.pointerY = pointerY;
    }
  } else {
    if (takeKeyPress(Key::Down)) step = 1;
    if (takeKeyPress(Key::Up)) step = -1;
    if (takeKeyPress(Key::Right)) (item->volumeBar != 0 && game.focus.shown ? volumeStep : step) = 1;
    if (takeKeyPress(Key::Left)) (item->volumeBar != 0 && game.focus.shown ? volumeStep : step) = -1;
  }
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
  const ScreenArea area = item->cell != nullptr ? cellArea(*item, gridCell(*item)) : item->area;
  int x = (area.x1 + area.x2) / 2;
  int y = (area.y1 + area.y2) / 2;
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
  if (!item->sparkles) drawFocusFrame(area);
}
