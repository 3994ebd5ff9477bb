#include "game/screens/online_scores.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/background.h"
#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/ui/button.h"
#include "game/ui/dialog.h"
#include "game/ui/key_latch.h"
#include "game/ui/sprite_blit.h"
#include "game/ui/sprite_text.h"
#include "game/web_pages.h"
#include "media/text/truetype_text.h"
#include "online/net_online_scores.h"

namespace {

const LabelledButton kBackButton{
    {{522, 649, 724, 691}, 509, 636}, 520, 645, sheet::kLabelClose, 600, 655};
constexpr ScreenArea kWebPageButton{806, 628, 908, 712};

// The four columns of the list: rank, name and level from their left edges, the score ending at
// its right edge.
constexpr int kRankX = 200;
constexpr int kNameX = 325;
constexpr int kLevelX = 570;
constexpr int kScoreRight = 822;
constexpr int kFirstRowY = 160;
constexpr int kRowPitch = 17;
constexpr int kListLength = 20;

// Where the mode's title sits under the list, by mode.
constexpr int kModeTitleX[3] = {185, 180, 160};

void drawFrame() {
  constexpr int kPieceX[2] = {112, 512};
  constexpr int kPieceY[4] = {95, 315, 415, 515};
  for (int i = 0; i < 8; ++i) {
    blitSpriteZoomed(sheet::kOnlineFrame[i], kPieceX[i % 2], kPieceY[i / 2], 1.0f, 1.0f);
  }
  blitSpriteZoomed(sheet::kOnlineBanner, 155, 20, 1.0f, 1.0f);
}

void drawHeadings() {
  TrueTypeText& font = *game.fontNavy24;
  font.drawString("Rank", 195, 120, 0);
  font.drawString("Name", 320, 120, 0);
  font.drawString("Level", 540, 120, 0);
  font.drawStringRight("Score", kScoreRight, 120, 0);
}

// The strengths are whole steps of 255, the bytes the renderer blends with: a strength between two
// steps is rounded one way on one of its drawing paths and the other way on another.
void drawPanels() {
  fillRect(187, 157, 833, 539, 0.0f, 0.0f, 0.0f, 230 / 255.0f);
  fillRect(187, 541, 833, 563, 0.0f, 0.0f, 0.0f, 230 / 255.0f);
  fillRect(187, 565, 833, 608, 0.0f, 0.0f, 0.0f, 191 / 255.0f);
}

void drawRow(TrueTypeText& font, int y, const std::string& rank, const std::string& name,
             const std::string& level, const std::string& score) {
  font.drawString(rank.c_str(), kRankX, y, 0);
  font.drawString(name.c_str(), kNameX, y, 0);
  font.drawString(level.c_str(), kLevelX, y, 0);
  font.drawStringRight(score.c_str(), kScoreRight, y, 0);
}

std::string number(int32_t value) {
  return formatThousands(static_cast<uint32_t>(value));
}

void drawList(const NetOnlineScores& online) {
  const int rows = std::clamp(online.entryCount(), 0, kListLength);
  const int32_t position = online.playerPosition();
  for (int i = 0; i < rows; ++i) {
    const ScoreEntry& entry = online.entries()[static_cast<size_t>(i)];
    // The name arrives in a fixed field; it ends at its first zero byte or at the field's end.
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    TrueTypeText& font = i + 1 == position ? *game.fontGold10 : *game.fontBlue10;
    drawRow(font, kFirstRowY + kRowPitch * i, number(i + 1), name, number(entry.level),
            number(entry.score));
  }
  if (position > kListLength) {
    drawRow(*game.fontBlue10, kFirstRowY + kRowPitch * rows, "...", "...", "...", "...");
    drawRow(*game.fontGold10, kFirstRowY + kRowPitch * (rows + 1), number(position),
            game.onlinePlayerName, number(game.puzzle.level), formatThousands(game.puzzle.score));
  }
  game.fontBlue10->drawString(online.purgeLine(), 200, 543, 0);
  game.fontGold10->drawString(online.noticeLine1(), 200, 567, 0);
  game.fontGold10->drawString(online.noticeLine2(), 200, 587, 0);
}

void drawContent() {
  const NetOnlineScores& online = *game.onlineScores;
  switch (online.state()) {
    case RequestState::Done:
      drawList(online);
      break;
    case RequestState::Busy:
      game.fontBlue10->drawString("Retrieving highscores from server...", 200, 160, 0);
      break;
    case RequestState::Failed:
      game.fontBlue10->drawString(online.errorCode() == 99 ? "Server refused username submission!"
                                                           : "Could not connect to server!",
                                  200, 160, 0);
      break;
    case RequestState::Ready:
      break;
  }
}

void drawLowerPictures() {
  blitSprite(sheet::kOrnamentLeft, 150, 620);
  blitSprite(sheet::kOrnamentRight, 350, 620);
  const int mode = game.puzzle.gameMode;
  if (mode >= 1 && mode <= 3) {
    blitSprite(sheet::kModeTitles[mode - 1], kModeTitleX[mode - 1], 605);
  }
  blitSprite(sheet::kWebPageButton, 770, 595);
  drawLabelledButton(kBackButton);
}

}  // namespace

void drawOnlineScores() {
  drawScrollingBackground();
  drawFrame();
  drawHeadings();
  drawPanels();
  drawContent();
  drawLowerPictures();
}

FocusList onlineScoresFocus() {
  static const FocusItem kItems[] = {focusOn(kBackButton.button), framedFocus(kWebPageButton)};
  return focusList(kItems);
}

void onlineScoresInput(int x, int y) {
  // Escape closes the screen as Back does.
  if (takeKeyPress(Key::Escape)) {
    game.screenState = ModeSelect;
    return;
  }
  // Neither button waits for, stops or resets an exchange still running.
  switch (updateButton(kBackButton, x, y)) {
    case ButtonEvent::Pressed:
      game.screenState = ModeSelect;
      return;
    case ButtonEvent::Hovered:
      return;
    case ButtonEvent::Away:
      break;
  }
  hideSparkles();
  if (isPressedOn(kWebPageButton, x, y)) {
    game.screenState = ModeSelect;
    game.clickLatch = true;
    openWebPage(kOnlineScorePage);
  }
}
