#include "game/assets.h"

#include <string>

#include "game/game_context.h"
#include "media/package/resource_package.h"
#include "media/picture/picture.h"
#include "media/sound/sound.h"
#include "media/text/truetype_text.h"
#include "media/tools/program_folder.h"
#include "media/window/render_window.h"
#include "puzzle/rule_sound.h"

namespace {

// An entry of the resource package: its size first, then its bytes. A name the package does
// not hold raises ResourcePackageError, which ends the program with its message.
struct PackageBytes {
  const uint8_t* data = nullptr;
  int size = 0;
};

PackageBytes packageEntry(const char* name) {
  PackageBytes bytes;
  bytes.size = static_cast<int>(game.resourcePackage->getResourceSize(name));
  bytes.data = static_cast<const uint8_t*>(game.resourcePackage->getResourceData(name));
  if (bytes.data == nullptr) bytes.size = 0;  // damaged entry: the loaders report it
  return bytes;
}

constexpr const char* kSplashEntry = "txsplash.tga";

// The entry is fetched before the object is made: a missing entry raises the package's error
// with nothing half-made left behind.
Picture* pictureFromPackage(const char* name) {
  PackageBytes bytes = packageEntry(name);
  Picture* picture = createPicture();
  picture->loadPictureFromMemory(name, bytes.data, bytes.size, true, true);
  // The picture holds its own pixels now; the package's unpacked copy is not needed again.
  game.resourcePackage->releaseResourceData(name);
  return picture;
}

Sound* effect(const char* file) {
  Sound* sound = new Sound();
  sound->loadSample(makeAssetPath(file), 100, false, 1);
  return sound;
}

TrueTypeText* font(int points, float r, float g, float b, float a) {
  TrueTypeText* text = new TrueTypeText(makeAssetPath("data/font.ttf"));
  text->setHeight(points);
  text->setColor(r, g, b, a);
  return text;
}

void loadSpriteSheet() {
  game.spriteSheet = createPicture();
  // makeAssetPath answers in one shared buffer: keep the first path before asking for the next.
  const std::string colourPath = makeAssetPath("data/Sprites.tga");
  const std::string alphaPath = makeAssetPath("data/SpritesALPHA.jpg");
  game.spriteSheet->loadPictureWithAlphaFile(colourPath.c_str(), alphaPath.c_str(), true);
  game.spriteSheet->setBlendMode(1);
}

void playEffect(Sound* sound) {
  if (sound != nullptr) sound->playSample();
}

// The rules ask for their sounds by name; these are the effects that answer.
void connectRuleSounds() {
  game.puzzle.playSound = [](RuleSound which) {
    switch (which) {
      case RuleSound::GroupSelect:
        playEffect(game.groupSelectSound);
        break;
      case RuleSound::GroupClear:
        playEffect(game.groupClearSound);
        break;
      case RuleSound::ShiftTiles:
        playEffect(game.shiftTilesSound);
        break;
      case RuleSound::BadClick:
        playEffect(game.badClickSound);
        break;
      case RuleSound::Remain:
        playEffect(game.remainSound);
        break;
      case RuleSound::LevelUp:
        playEffect(game.levelUpSound);
        break;
      case RuleSound::GameOver:
        playEffect(game.gameOverSound);
        break;
    }
  };
}

template <typename T>
void release(T*& object) {
  delete object;
  object = nullptr;
}

}  // namespace

Sound* loadMusicFromPackage(const char* name) {
  PackageBytes bytes = packageEntry(name);
  Sound* sound = new Sound();
  sound->loadStreamFromMemory(bytes.data, bytes.size);
  return sound;
}

void loadSplashPictureOnce() {
  if (game.splashPicture == nullptr) game.splashPicture = pictureFromPackage(kSplashEntry);
}

void loadStartupPictures() {
  game.logoPicture = pictureFromPackage("logo.jpg");
  game.loadingPicture = pictureFromPackage("load.tga");
}

void runStagedLoader() {
  switch (game.loading.step) {
    case 0:
      loadSpriteSheet();
      break;
    case 1:
      // The splash picture waits for the exit screen (loadSplashPictureOnce). A package without
      // it still fails here, while loading, with the package's own error: asking for the data
      // of a name the package does not hold raises it.
      if (game.resourcePackage->getResourceSize(kSplashEntry) == 0)
        game.resourcePackage->getResourceData(kSplashEntry);
      break;
    case 2:
      game.backdropSound = effect("data/backdrop.ogg");
      break;
    case 3:
      game.whistleSound = effect("data/whistle.ogg");
      break;
    case 4:
      game.whopspltSound = effect("data/whopsplt.ogg");
      break;
    case 5:
      game.bloopSound = effect("data/bloop.ogg");
      break;
    case 6:
      game.badClickSound = effect("data/snd_bad_click.ogg");
      break;
    case 7:
      game.groupSelectSound = effect("data/snd_group_select.ogg");
      break;
    case 8:
      game.groupClearSound = effect("data/snd_group_clear.ogg");
      break;
    case 9:
      game.shiftTilesSound = effect("data/snd_shift_tiles.ogg");
      break;
    case 10:
      game.levelUpSound = effect("data/snd_level_up.ogg");
      break;
    case 11:
      game.gameOverSound = effect("data/snd_game_over.ogg");
      break;
    case 12:
      game.removeTilesSound = effect("data/snd_remove_tiles.ogg");
      break;
    case 13:
      game.musicSound = loadMusicFromPackage("theme.ogg");
      game.musicTrack = "theme.ogg";
      break;
    case 14:
      game.smallBloopSound = effect("data/snd_small_bloop.ogg");
      break;
    case 15:
      game.remainSound = effect("data/snd_remain.ogg");
      break;
    case 16:
      game.fontBlue24 = font(24, 0.19f, 0.47f, 0.80f, 1.0f);
      break;
    case 17:
      game.fontGreen24 = font(24, 0.0f, 0.5f, 0.0f, 1.0f);
      break;
    case 18:
      game.fontBlue16 = font(16, 0.19f, 0.47f, 0.80f, 1.0f);
      break;
    case 19:
      game.fontBlue10 = font(10, 0.19f, 0.47f, 0.80f, 1.0f);
      break;
    case 20:
      game.fontGold10 = font(10, 0.99f, 0.80f, 0.33f, 0.80f);
      break;
    case 21:
      game.fontNavy24 = font(24, 0.09f, 0.37f, 0.70f, 1.0f);
      break;
    case 22:
      // The play music is read once here so that its first use later does not stall a frame.
      packageEntry("theme2.ogg");
      break;
    default:
      return;  // loading is complete
  }
  ++game.loading.step;
  if (game.loading.step == 1) runStagedLoader();  // the first loading frame does two steps
}

void drawLoadingScreen() {
  if (game.loading.logoPhase == 0) {
    game.logoPicture->drawFilledRect(0, 0, 1024, 768, 0, 0, 0, 1.0f);
    game.logoPicture->blitNoBlend(0, 0, 717, 100, 153, 334, false, false);
    if (game.frameNow - game.startTime > 1000u) game.loading.logoPhase = 1;
  } else {
    game.loadingPicture->drawFilledRect(0, 0, 1024, 768, 0, 0, 0, 1.0f);
    game.loadingPicture->blitNoBlend(0, 0, 513, 252, 255, 258, false, false);
    runStagedLoader();
    const float barEnd = 48.0f + 22.0f * static_cast<float>(game.loading.step);
    game.loadingPicture->blitAlpha(48, 262, barEnd, 302, 304, 431, false, false);
  }
  if (game.loading.step > kLastLoadStep) {
    applyVolumes();
    connectRuleSounds();
    game.loading.done = true;
  }
}

void applyVolumes() {
  Sound* const effects[] = {
      game.backdropSound,   game.whistleSound, game.whopspltSound,    game.bloopSound,
      game.badClickSound,   game.remainSound,  game.groupSelectSound, game.groupClearSound,
      game.shiftTilesSound, game.levelUpSound, game.gameOverSound,    game.removeTilesSound,
      game.smallBloopSound,
  };
  for (Sound* sound : effects) {
    if (sound != nullptr) sound->setVolume(game.soundVolume);
  }
  if (game.musicSound != nullptr) game.musicSound->setVolume(game.musicVolume);
}

void startTitleMusic() {
  if (game.musicSound != nullptr) game.musicSound->playStream(true);
}

void releaseLoadingPictures() {
  if (!game.loading.done || game.loadingPicture == nullptr) return;
  release(game.logoPicture);
  release(game.loadingPicture);
}

void releaseAssets() {
  release(game.backdropSound);
  release(game.whistleSound);
  release(game.whopspltSound);
  release(game.spriteSheet);
  release(game.backgroundTile);
  release(game.splashPicture);
  release(game.logoPicture);
  release(game.loadingPicture);
  release(game.bloopSound);
  release(game.badClickSound);
  release(game.groupSelectSound);
  release(game.groupClearSound);
  release(game.shiftTilesSound);
  release(game.levelUpSound);
  release(game.gameOverSound);
  release(game.removeTilesSound);
  release(game.musicSound);
  release(game.remainSound);
  release(game.smallBloopSound);
  release(game.fontBlue24);
  release(game.fontGreen24);
  release(game.fontBlue16);
  release(game.fontBlue10);
  release(game.fontGold10);
  release(game.fontNavy24);
  release(game.window);
}
