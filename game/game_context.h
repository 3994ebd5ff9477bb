#pragma once

#include <cstdint>
#include <memory>

#include "game/daily_challenge.h"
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

// The screens of the game; the current one is GameContext::screenState.
enum ScreenState : int32_t {
  IntroPanel = 0,
  IntroLogo = 1,
  IntroButtons = 2,
  TitleMenu = 3,
  TitleZoomOut = 4,
  ModeSlideIn = 5,
  ModeSelect = 6,
  NewGame = 7,
  Playing = 8,
  HighScores = 9,
  OnlineScores = 10,
  ExitScreen = 11,
};
constexpr int kScreenStateCount = 12;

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

// Everything the game knows, owned by the program's entry for the whole run. Screens talk to
// each other only through these fields.
struct GameContext {
  // Platform objects, released at shutdown.
  RenderWindow* window = nullptr;
  // Shared with its worker thread, which keeps it alive until the running exchange ends.
  std::shared_ptr<NetOnlineScores> onlineScores;
  ResourcePackage* resourcePackage = nullptr;

  // Assets, made by start-up and the staged loader, released by releaseAssets.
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
  int32_t screenState = IntroPanel;
  int32_t titlePage = 0;
  bool loadingDone = false;
  int32_t loadStep = 0;
  int32_t logoPhase = 0;
  bool musicStarted = false;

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
  // The keyboard focus (game/ui/focus.h): shown or not, the control it is on, and the pointer
  // position when a key last moved it (the pointer moving from there hides it).
  bool focusShown = false;
  int32_t focusIndex = 0;
  int32_t focusPointerX = 0;
  int32_t focusPointerY = 0;
  bool hoverSparkles = false;
  int32_t hoverX = 0;
  int32_t hoverY = 400;
  Sparkle sparkles[10];
  int32_t sparkleCounter = 0;  // shared by the stars, 1..999 once running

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

  // The key the name entry remembers as last pressed (the 0 key at start-up), and its key
  // latch: on from an append or removal until that key is let go.
  int32_t nameEntryLastKey = 51;
  bool nameEntryKeyLatch = false;

  // The name that goes with an online submission, copied from playerName when a name is entered.
  char onlinePlayerName[15] = {};

  // Title menu: the page whose sound last played, the mode the high-score page shows (kept for
  // the whole run), and the How To Play animation's picture (1..4) with the clock it began at.
  int32_t lastTitlePage = 0;
  int32_t highScorePageMode = 2;
  int32_t helpFrame = 1;
  uint32_t helpFrameTime = 0;

  // Intro and the title's transitions. The slide is shared by the unfolding buttons and the
  // unfolding mode-select strips; the panel zoom by the zoom-out and the title's buttons (the
  // options panel's buttons reset it).
  float panelY = -570.0f;
  float panelSpeed = 0.0f;
  float logoScale = 0.0f;
  float slide = 20.0f;
  int32_t introButton = 0;
  float panelZoom = 1.0f;

  // Mode select: the panel the pointer rests on (0..2), or -1.
  int32_t hoveredModePanel = -1;

  // The daily challenge: mode select's switch and the days of the games it dealt and sent.
  DailyChallenge daily;
};

extern GameContext game;
