// The board from the keyboard: the arrows show and move a cursor over the cells, Enter or Space
// press its cell as a click would, U, Backspace and Ctrl+Z undo, and the pointer's move hides it.
// Keys go through SDL's event queue and the real frame loop.
#include <gtest/gtest.h>

#include "game/game_context.h"
#include "tests/puzzle/board_pictures.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

// Groups: 1s at cells 80, 90, 91; 2s at 82, 92, 93; 3s at 94, 95; 1s at 96, 97; 2s at 98, 99.
// The 3 at cell 72 has no neighbour of its colour. 13 blocks.
const BoardPicture kBoard = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..3.......", "1.2.......", "1122331122",
};
constexpr int kBlocks = 13;

// Where the pointer rests, clear of the board, the Undo button and the options tab.
constexpr int kRestX = 1010;
constexpr int kRestY = 760;

// Light-blue pixels in the 3-pixel ring around the cell, where the cursor's frame goes; the ring
// holds 4 * 3 * 63 pixels.
int cursorFramePixels(const TgaImage& screen, int cell) {
  const int x1 = 212 + 60 * (cell % 10);
  const int y1 = 35 + 60 * (cell / 10);
  return pixelsOfColour(screen, x1 - 3, y1 - 3, 66, 3, 127, 229, 255) +
         pixelsOfColour(screen, x1 - 3, y1 + 60, 66, 3, 127, 229, 255) +
         pixelsOfColour(screen, x1 - 3, y1, 3, 60, 127, 229, 255) +
         pixelsOfColour(screen, x1 + 60, y1, 3, 60, 127, 229, 255);
}
constexpr int kRingPixels = 4 * 3 * 63;

struct CursorCase {
  const char* what;
  // One step a character: the arrows L R U D, Enter E, Space S, the U key u, Backspace b,
  // Ctrl+Z z, Z alone Z, Tab T, the pointer moved m, a click on cell 95 c, and w to let a removal
  // end.
  const char* steps;
  bool shown;
  int cell;
  int marked;
  int blocks;
  int refusedPresses;  // the bad-click sound
};

const CursorCase kCases[] = {
    {"the first arrow shows the cursor on the bottom-left cell", "R", true, 90, 0, kBlocks, 0},
    {"the arrows move it", "URRU", true, 82, 0, kBlocks, 0},
    {"it stops at the left and bottom edges", "LLD", true, 90, 0, kBlocks, 0},
    {"it stops at the top and right edges", "UUUUUUUUUUUURRRRRRRRRRRR", true, 9, 0, kBlocks, 0},
    {"Enter marks the cell's group", "RE", true, 90, 3, kBlocks, 0},
    {"Enter again removes it", "REEw", true, 90, 0, kBlocks - 3, 0},
    {"Space presses as Enter does", "RRS", true, 91, 3, kBlocks, 0},
    {"a lone block is refused", "RUURRE", true, 72, 0, kBlocks, 1},
    {"an empty cell does nothing", "RRUE", true, 81, 0, kBlocks, 0},
    {"U undoes", "REEwu", true, 90, 0, kBlocks, 0},
    {"Backspace undoes", "REEwb", true, 90, 0, kBlocks, 0},
    {"Ctrl+Z undoes", "REEwz", true, 90, 0, kBlocks, 0},
    {"Z alone does not", "REEwZ", true, 90, 0, kBlocks - 3, 0},
    {"the pointer's move hides it", "RRm", false, 91, 0, kBlocks, 0},
    {"the next arrow shows it where it was", "RRmU", true, 91, 0, kBlocks, 0},
    {"hidden, Enter presses nothing", "RmE", false, 90, 0, kBlocks, 0},
    {"it starts on the cell clicked last", "cU", true, 95, 2, kBlocks, 0},
    {"Tab leaves the board for the Undo button, Enter presses it", "REEwTE", false, 90, 0, kBlocks,
     0},
    {"an arrow brings the focus back to the board's cell", "REEwTEL", true, 90, 0, kBlocks, 0},
};

class BoardCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    sounds.install();
  }

  void tap(KeyId key) {
    driver.key(key, true);
    driver.key(key, false);
    driver.frames(2);
  }

  void step(char c) {
    switch (c) {
      case 'L':
        return tap(Key::Left);
      case 'R':
        return tap(Key::Right);
      case 'U':
        return tap(Key::Up);
      case 'D':
        return tap(Key::Down);
      case 'E':
        return tap(Key::Enter);
      case 'S':
        return tap(Key::Space);
      case 'u':
        return tap(Key::A + ('U' - 'A'));
      case 'b':
        return tap(Key::Backspace);
      case 'Z':
        return tap(Key::Z);
      case 'T':
        return tap(Key::Tab);
      case 'z':
        driver.key(Key::LeftControl, true);
        tap(Key::Z);
        driver.key(Key::LeftControl, false);
        return driver.frame();
      case 'm':
        driver.pointAt(kRestX - 5, kRestY);
        driver.frame();
        driver.pointAt(kRestX, kRestY);
        return driver.frame();
      case 'c':
        driver.pointAt(game.board.cells[95].x1 + 30, game.board.cells[95].y1 + 30);
        driver.button(true);
        driver.button(false);
        driver.frames(2);
        driver.pointAt(kRestX, kRestY);  // the pointer would hide part of the frame
        return driver.frame();
      case 'w':
        for (int i = 0; i < 200 && game.puzzle.removing; ++i) driver.frame();
        return;
      default:
        FAIL() << "unknown step " << c;
    }
  }

  GameDriver driver{GameDriverOptions{.sdlEvents = true}};
  SoundLog sounds;
};

TEST_F(BoardCursorTest, ArrowsEnterAndUndoKeysPlayTheBoard) {
  for (const CursorCase& c : kCases) {
    SCOPED_TRACE(c.what);
    driver.pointAt(kRestX, kRestY);
    startGameDirectly(driver, 1);
    putBoard(kBoard);
    game.focus.shown = false;
    driver.frame();
    sounds.sounds.clear();
    for (const char* s = c.steps; *s != '\0'; ++s) step(*s);
    driver.frame();

    EXPECT_EQ(game.focus.shown && game.focus.index == 0, c.shown);
    EXPECT_EQ(game.boardCursor.cell, c.cell);
    EXPECT_EQ(countMarked(game.board), c.marked);
    EXPECT_EQ(countBlocks(game.board), c.blocks);
    EXPECT_EQ(sounds.count(RuleSound::BadClick), c.refusedPresses);
    const int framePixels = cursorFramePixels(grabScreen(driver), c.cell);
    if (c.shown) {
      EXPECT_GT(framePixels, kRingPixels * 9 / 10);
    } else {
      EXPECT_LT(framePixels, kRingPixels / 2);
    }
  }
}

}  // namespace
