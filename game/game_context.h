#pragma once

#include <cstdint>
#include <memory>

#include "game/daily_challenge.h"
#include "game/screen_state.h"
#include "media/input/key_id.h"
#include "puzzle/board.h"
#include "puzzle/game_record.h"
#include "puzzle/puzzle_state.h"
#include "scores/high_score_table.h"

class RenderWindow;
class NetOnlineScores;
class Picture;
class ResourcePackage;
class Sound;
class TrueTypeText;

// One star of the hover sparkles: where it sits beside the anchor and how it turns and pulses.
struct Sparkle {
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t period = 1;  // a new pulse may start only on counter values divisible by this
  float angle = 0.0f;
  float angleStep = 0.0f;
  float zoomStep = 0.0f;
  float zoom = 0.0f;
  bool growing = true;
  bool waiting = true;
};

// The board's keyboard cursor: the cell it is on, row by row from the top-left, which is also
// the last cell pressed; -1 before any (it then starts on the bottom-left cell). The focus shows
// it (game/ui/focus.h): it is the first control of the play screen.
struct BoardCursor {
  int32_t cell = -1;
};

// The sparkles around the control under the pointer (game/sparkles.cpp): shown or not, the
// anchor they sit around, the stars, and the pulse counter the stars share.
struct HoverSparkles {
  bool shown = false;
  int32_t anchorX = 0;
  int32_t anchorY = 400;
  Sparkle stars[10];
  int32_t counter = 0;  // 1..999 once running
};

// The keyboard focus (game/ui/focus.h): shown or not, the control it is on, and the pointer
// position when a key last moved it (the pointer moving from there hides it).
struct KeyboardFocus {
  bool shown = false;
  int32_t index = 0;
  int32_t pointerX = 0;
  int32_t pointerY = 0;
};

// The loading screen's progress (game/assets.cpp): done once every asset is in, the next
// loading step, the logo's phase (0 while the logo shows, then 1 for the loading picture), and
// whether the title music was started on the frame loading ended.
struct LoadingState {
  bool done = false;
  int32_t step = 0;
  int32_t logoPhase = 0;
  bool musicStarted = false;
};

// The intro and the title's transitions (game/screens/intro.cpp): the falling panel, the
// growing logo, the unfolding buttons and strips, the zoom-out. The slide is shared by the
// unfolding buttons and the unfolding mode-select strips; the panel zoom by the zoom-out and the
// title's buttons (the options panel's buttons reset it).
struct IntroState {
  float panelY = -570.0f;
  float panelSpeed = 0.0f;
  float logoScale = 0.0f;
  float slide = 20.0f;
  int32_t button = 0;  // how many of the title's buttons have unfolded
  float panelZoom = 1.0f;
};

// The title menu's own values (game/screens/title_menu.cpp): the page whose sound last played,
// the mode the high-score page shows (kept for the whole run), and the How To Play animation's
// picture (1..4) with the clock it began at. The page shown is GameContext::titlePage, which the
// screens that return to the title set.
struct TitleState {
  int32_t lastPage = 0;
  int32_t highScoreMode = 2;
  int32_t helpFrame = 1;
  uint32_t helpFrameTime = 0;
};

// The name entry's own values (game/screens/name_entry.cpp): the key it remembers as last
// pressed (the 0 key at start-up), and its key latch: on from an append or removal until that
// key is let go.
struct NameEntryState {
  int32_t lastKey = 51;
  bool keyLatch = false;
};

// Mode select's own values (game/screens/mode_select.cpp): the panel the pointer rests on (0..2),
// or -1.
struct ModeSelectState {
  int32_t hoveredPanel = -1;
};

// Everything the game knows, owned by the program's entry for the whole run. Screens talk to
// each other only through these fields.
struct GameContext {
  // Platform objects, released at shutdown.
  RenderWindow* window = nullptr;
  // Shared with its worker thread, which keeps it alive until the running exchange ends.
  std::shared_ptr<NetOnlineScores> onlineScores;
  ResourcePackage* resourcePackage = nullptr;

  // Assets. Which file fills each slot, how, and at which loading step is the asset table
  // (game/asset_table.cpp), walked by start-up, the loader, applyVolumes and releaseAssets.
  Picture* spriteSheet = nullptr;
  // The title background's plain tile over the fill, made from the frame on first use.
  Picture* backgroundTile = nullptr;
  Picture* logoPicture = nullptr;
  Picture* loadingPicture = nullptr;
  Picture* splashPicture = nullptr;
  Sound* backdropSound = nullptr;
  Sound* whistleSound = nullptr;
  Sound* whopspltSound = nullptr;
  Sound* bloopSound = nullptr;
  Sound* badClickSound = nullptr;
  Sound* groupSelectSound = nullptr;
  Sound* groupClearSound = nullptr;
  Sound* shiftTilesSound = nullptr;
  Sound* levelUpSound = nullptr;
  Sound* gameOverSound = nullptr;
  Sound* removeTilesSound = nullptr;
  Sound* smallBloopSound = nullptr;
  Sound* remainSound = nullptr;
  Sound* musicSound = nullptr;
  const char* musicTrack = nullptr;  // the package entry musicSound plays
  TrueTypeText* fontBlue24 = nullptr;
  TrueTypeText* fontGreen24 = nullptr;
  TrueTypeText* fontBlue16 = nullptr;
  TrueTypeText* fontBlue10 = nullptr;
  TrueTypeText* fontGold10 = nullptr;
  TrueTypeText* fontNavy24 = nullptr;

  // Screen flow.
  ScreenState screenState = IntroPanel;
  int32_t titlePage = 0;
  LoadingState loading;

  // Timing: unsigned milliseconds of the pausable clock.
  uint32_t previousFrameClock = 0;
  uint32_t frameDelta = 0;
  uint32_t frameNow = 0;
  uint32_t startTime = 0;
  float scrollPhase = 0.0f;

  // Input and hover.
  bool clickLatch = false;
  // The keys' own latches (game/ui/key_latch.h), and the screen and overlays they were last
  // read on.
  bool keyLatch[Key::Count] = {};
  uint32_t keyView = 0;
  KeyboardFocus focus;
  HoverSparkles sparkles;

  // Settings.
  bool fullScreen = true;
  int32_t soundVolume = 50;
  int32_t musicVolume = 30;
  char playerName[15] = {};

  // Dialogs and overlays.
  bool optionsOpen = false;
  bool confirmQuit = false;
  bool askUpload = false;

  // Game: the board with its undo colours, the numbers of the game in progress (the game mode
  // among them), and the local high-score tables of the three modes.
  Board board;
  PuzzleState puzzle;
  HighScoreTable highScores;
  // The record of the game in progress (seeds and actions), saved as it grows; and whether a
  // saved game read at start-up waits for Play on the title.
  GameRecord gameRecord;
  bool savedGameWaiting = false;

  // The name that goes with an online submission, copied from playerName when a name is entered.
  char onlinePlayerName[15] = {};

  // Each screen's own values.
  IntroState intro;
  TitleState title;
  NameEntryState nameEntry;
  ModeSelectState modeSelect;
  // Play: the board's keyboard cursor.
  BoardCursor boardCursor;

  // The daily challenge: mode select's switch and the days of the games it dealt and sent.
  DailyChallenge daily;
};

extern GameContext game;
