#include "game/assets.h"

#include <string>

#include "game/asset_table.h"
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

template <typename T>
void release(T*& object) {
  delete object;
  object = nullptr;
}

Sound* effect(const char* file) {
  Sound* sound = new Sound();
  sound->loadSample(makeAssetPath(file), 100, false, 1);
  return sound;
}

TrueTypeText* font(const char* file, const FontStyle& style) {
  TrueTypeText* text = new TrueTypeText(makeAssetPath(file));
  text->setHeight(style.points);
  text->setColor(style.r, style.g, style.b, style.a);
  return text;
}

Picture* spriteSheet(const AssetEntry& entry) {
  Picture* sheet = createPicture();
  // makeAssetPath answers in one shared buffer: keep the first path before asking for the next.
  const std::string colourPath = makeAssetPath(entry.file);
  const std::string alphaPath = makeAssetPath(entry.alphaFile);
  sheet->loadPictureWithAlphaFile(colourPath.c_str(), alphaPath.c_str(), true);
  sheet->setBlendMode(1);
  return sheet;
}

// Makes the asset of one loading step and puts it in its slot.
void loadAsset(const AssetEntry& entry) {
  switch (entry.kind) {
    case AssetKind::SpriteSheet:
      game.*entry.picture = spriteSheet(entry);
      break;
    case AssetKind::DeferredPicture:
      // The picture waits for its first use (the splash: loadSplashPictureOnce). A package
      // without it still fails here, while loading, with the package's own error: asking for
      // the data of a name the package does not hold raises it.
      if (game.resourcePackage->getResourceSize(entry.file) == 0)
        game.resourcePackage->getResourceData(entry.file);
      break;
    case AssetKind::Effect:
      game.*entry.sound = effect(entry.file);
      break;
    case AssetKind::Music:
      game.*entry.sound = loadMusicFromPackage(entry.file);
      game.musicTrack = entry.file;
      break;
    case AssetKind::Font:
      game.*entry.text = font(entry.file, entry.font);
      break;
    case AssetKind::Prefetch:
      packageEntry(entry.file);
      break;
    case AssetKind::StartupPicture:
    case AssetKind::MadePicture:
      break;  // not loaded by a step
  }
}

// Deletes the asset in the entry's slot and empties the slot.
void releaseAsset(const AssetEntry& entry) {
  if (entry.picture != nullptr) release(game.*entry.picture);
  if (entry.sound != nullptr) release(game.*entry.sound);
  if (entry.text != nullptr) release(game.*entry.text);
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

}  // namespace

Sound* loadMusicFromPackage(const char* name) {
  PackageBytes bytes = packageEntry(name);
  Sound* sound = new Sound();
  // The package keeps a music entry's bytes for the whole run (switching tracks must not stall
  // a frame on inflating them), so the stream reads them there rather than from a second copy.
  sound->loadStreamFromLastingMemory(bytes.data, bytes.size);
  return sound;
}

void loadSplashPictureOnce() {
  if (game.splashPicture == nullptr) game.splashPicture = pictureFromPackage(kSplashEntry);
}

void loadStartupPictures() {
  for (const AssetEntry& entry : assetTable()) {
    if (entry.kind == AssetKind::StartupPicture)
      game.*entry.picture = pictureFromPackage(entry.file);
  }
}

void runStagedLoader() {
  const AssetEntry* entry = assetAtLoadingStep(game.loading.step);
  if (entry == nullptr) return;  // loading is complete
  loadAsset(*entry);
  ++game.loading.step;
  if (game.loading.step == 1) runStagedLoader();  // the first loading frame does two steps
}

void drawLoadingScreen() {
  if (game.loading.logoPhase == 0) {
    game.logoPicture->drawFilledRect(0, 0, 1024, 768, 0, 0, 0, 1.0f);
    game.logoPicture->blitNoBlend(0, 0, 717, 100, 153, 334, false, false);
    if (game.frameNow - game.startTime > 1000u) game.loading.logoPhase = 1;
  } else {
    // The frame before was the last to draw the logo and is on screen: the loading picture has
    // taken its place for good, so its 4 MiB texture goes now rather than when loading ends.
    release(game.logoPicture);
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
  for (const AssetEntry& entry : assetTable()) {
    if (entry.sound == nullptr || game.*entry.sound == nullptr) continue;
    (game.*entry.sound)
        ->setVolume(entry.kind == AssetKind::Music ? game.musicVolume : game.soundVolume);
  }
}

void startTitleMusic() {
  if (game.musicSound != nullptr) game.musicSound->playStream(true);
}

void releaseLoadingPictures() {
  if (!game.loading.done || game.loadingPicture == nullptr) return;
  for (const AssetEntry& entry : assetTable()) {
    if (entry.kind == AssetKind::StartupPicture) releaseAsset(entry);
  }
}

void releaseAssets() {
  for (const AssetEntry& entry : assetTable()) releaseAsset(entry);
  release(game.window);
}
